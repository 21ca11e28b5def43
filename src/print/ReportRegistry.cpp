/*
 * Holds the one table of reports, an entry per print type with its text and maker function, and
 * answers lookups from it. The table is a function-local static built on the first call.
 * findReport scans it in order, and makeReport, reportAvailable and printTypeText all go through
 * findReport. printTypeFromText scans the texts directly.
 */
#include "print/ReportRegistry.h"

#include "print/AbsenceEvaluation.h"
#include "print/AbsenceListing.h"
#include "print/CancellationReport.h"
#include "print/ClassRegister.h"
#include "print/IndexCard.h"
#include "print/TabularList.h"

namespace quorvan::print {

namespace {

using R = std::unique_ptr<Report>;
using S = ReportSubject;

}  // namespace

const std::vector<ReportEntry>& reportRegistry()
{
    // The lambdas capture nothing, so they convert to the plain function pointer ReportMaker. Each
    // passes only the subject members its report reads.
    static const std::vector<ReportEntry> reports = {
        {PrintType::Karteikarte, "Karteikarte",
         [](AppContext& c, const S& s) -> R { return std::make_unique<IndexCard>(c, s.pupilId, s.shownPanel); }},
        {PrintType::Klassenbuch, "Klassenbuch",
         [](AppContext& c, const S& s) -> R { return std::make_unique<ClassRegister>(c, s.classId); }},
        {PrintType::Fehlzeitenauflistung, "Fehlzeitenauflistung",
         [](AppContext& c, const S& s) -> R { return std::make_unique<AbsenceListing>(c, s.pupilId, s.period); }},
        {PrintType::Fehlzeitendruck, "Fehlzeitendruck",
         [](AppContext& c, const S& s) -> R { return std::make_unique<AbsenceEvaluation>(c, s.scope, s.period); }},
        {PrintType::Unterrichtsausfall, "Unterrichtsausfall",
         [](AppContext& c, const S& s) -> R { return std::make_unique<CancellationReport>(c, s.classId, s.period); }},
        {PrintType::TabellarischeAuflistung, "Tabellarische Auflistung",
         [](AppContext& c, const S& s) -> R { return std::make_unique<TabularList>(c, s.list); }},
    };
    return reports;
}

const ReportEntry* findReport(PrintType type)
{
    for (const ReportEntry& e : reportRegistry())
        if (e.type == type) return &e;
    return nullptr;
}

std::unique_ptr<Report> makeReport(AppContext& ctx, PrintType type, const ReportSubject& subject)
{
    const ReportEntry* e = findReport(type);
    // An entry without a maker yields nullptr, just like an unregistered type.
    return e && e->make ? e->make(ctx, subject) : nullptr;
}

bool reportAvailable(PrintType type) { return findReport(type) != nullptr; }

std::optional<PrintType> printTypeFromText(const QString& text)
{
    for (const ReportEntry& e : reportRegistry())
        if (text.compare(QLatin1String(e.text), Qt::CaseInsensitive) == 0) return e.type;
    return std::nullopt;
}

QString printTypeText(PrintType type)
{
    const ReportEntry* e = findReport(type);
    // An unregistered type gives an empty string.
    return e ? QString::fromUtf8(e->text) : QString();
}

}  // namespace quorvan::print
