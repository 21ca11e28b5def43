#include "Reports.h"

#include "AppContext.h"
#include "ClassRegister.h"
#include "print/AbsenceEvaluation.h"
#include "print/AbsenceListing.h"
#include "print/CancellationReport.h"
#include "print/IndexCard.h"

#include <algorithm>

namespace quorvan {

namespace {

// KarteikartePupilKey: the pupil's ID, or "Neu..." for a pupil not yet saved (0).
int pupilIdOfKey(const QString& key)
{
    if (key.contains(QLatin1String("neu"), Qt::CaseInsensitive)) return 0;
    return std::max(0, key.trimmed().toInt());
}

}  // namespace

std::unique_ptr<Report> makeReport(AppContext& ctx, PrintType type)
{
    const HandOver& h = ctx.handOver;
    const print::DateRange period{h.periodFrom, h.periodTo};
    switch (type) {
    case PrintType::Klassenbuch: return std::make_unique<ClassRegister>(ctx, h.selectedClassId);
    case PrintType::Fehlzeitendruck:
        return std::make_unique<print::AbsenceEvaluation>(
            ctx, print::EvaluationScope{h.evaluationScopeKind, h.evaluationScopeId}, period);
    case PrintType::Fehlzeitenauflistung: return std::make_unique<print::AbsenceListing>(ctx, h.printPupilId, period);
    case PrintType::Unterrichtsausfall:
        return std::make_unique<print::CancellationReport>(ctx, h.selectedClassId, period);
    // Without the panel the card reads the stored record (print::openIndexCard passes the panel).
    case PrintType::Karteikarte: return std::make_unique<print::IndexCard>(ctx, pupilIdOfKey(h.karteikartePupilKey));
    // The tabular list needs the list as shown: print::openTabularList hands it over.
    case PrintType::TabellarischeAuflistung: return nullptr;
    default: return nullptr;
    }
}

bool reportAvailable(PrintType type)
{
    switch (type) {
    case PrintType::Klassenbuch:
    case PrintType::Fehlzeitendruck:
    case PrintType::Fehlzeitenauflistung:
    case PrintType::Unterrichtsausfall:
    case PrintType::Karteikarte:
    case PrintType::TabellarischeAuflistung: return true;
    }
    return false;
}

}  // namespace quorvan
