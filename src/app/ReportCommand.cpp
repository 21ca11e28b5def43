/*
 * Turns "bericht" arguments into one PDF. parse() picks the report kind, exactly one subject, the
 * period and the PDF path, and checks that the subject fits the kind. run() resolves the subject
 * against the database into one or more records and builds one report per record, or one per pupil
 * for a listing of a class. It then loads them all and writes them into one file. Finally it
 * prints the file's path with the page and report counts.
 */
#include "app/ReportCommand.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/ListingTemplateDefaults.h"
#include "print/AbsenceEvaluation.h"
#include "print/AbsenceListing.h"
#include "print/CancellationReport.h"
#include "print/ReportDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <vector>

namespace quorvan {

namespace {

QDate parseDay(const QString& text)
{
    // The formats are tried in order: "1.8.2024" fails dd.MM.yyyy and is taken by d.M.yyyy, and
    // "2024-08-01" is taken by the ISO form.
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text.trimmed(), QLatin1String(format));
        if (d.isValid()) return d;
    }
    // An invalid date tells parse() that the text was not understood.
    return QDate();
}

// The records of a table whose caption is the name (any letter case), or whose
// ID it is; an error text when there is none or more than one.
std::vector<NameEntry> lookUp(AppContext& ctx, const QString& table, const QString& name, const QString& what,
                              QString* error)
{
    // An empty filter reads every record of the table.
    const auto all = readNameList(ctx.db, ctx.scrambler, table, QString());
    std::vector<NameEntry> found;
    for (const auto& e : all)
        if (e.caption.compare(name.trimmed(), Qt::CaseInsensitive) == 0) found.push_back(e);
    if (found.empty()) {
        // The ID is tried only when no caption matched, so a record captioned "12" wins over the
        // record whose ID is 12.
        bool number = false;
        const int id = name.trimmed().toInt(&number);
        for (const auto& e : all)
            if (number && e.id == id) found.push_back(e);
    }
    if (found.empty()) {
        *error = what + QStringLiteral(" nicht gefunden: ") + name;
    } else if (found.size() > 1) {
        *error = what + QStringLiteral(" ist mehrdeutig: ") + name + QStringLiteral(" (IDs");
        for (const auto& e : found) *error += QLatin1Char(' ') + QString::number(e.id);
        *error += QStringLiteral("); bitte die ID angeben.");
        // An ambiguous name returns no records, so the caller sees an empty result and prints this
        // error with the candidate IDs.
        found.clear();
    }
    return found;
}

}  // namespace

std::optional<PrintType> ReportCommand::reportKind(const QString& word)
{
    // "fehlzeitenauswertung" is taken as Fehlzeitendruck before the general text lookup.
    if (word.compare(QLatin1String("fehlzeitenauswertung"), Qt::CaseInsensitive) == 0) return PrintType::Fehlzeitendruck;
    const auto type = printTypeFromText(word);
    // Only these three kinds have a command-line report; any other print type is refused.
    if (type == PrintType::Fehlzeitendruck || type == PrintType::Fehlzeitenauflistung ||
        type == PrintType::Unterrichtsausfall)
        return type;
    return std::nullopt;
}

QString ReportCommand::usage() const
{
    return QString::fromUtf8(
        "  bericht <Art> <Auswahl> --von TT.MM.JJJJ --bis TT.MM.JJJJ --pdf DATEI [--quer]\n"
        "    Schreibt einen Bericht in eine PDF-Datei (DIN A4, hoch oder mit --quer quer).\n"
        "    fehlzeitenauswertung  --klasse NAME | --alle-klassen | --betrieb NAME | --beruf NAME | --alle-schueler\n"
        "                          (--alle-klassen: die Auswertung jeder Klasse, eine nach der anderen)\n"
        "    fehlzeitenauflistung  --schueler \"Name, Vorname\" | --klasse NAME (jeder Schüler der Klasse)\n"
        "    unterrichtsausfall    --klasse NAME | --alle-klassen\n"
        "    NAME ist der Name (Groß- und Kleinschreibung gleich) oder die ID.\n"
        "    Beispiel: quorvan bericht fehlzeitenauswertung --alle-klassen --von 01.08.2024 --bis 31.01.2025 "
        "--pdf Halbjahr.pdf\n");
}

bool ReportCommand::parse(const QStringList& args, QString* error)
{
    // Everything the options set is reset, so a repeated parse() keeps nothing from an earlier
    // call.
    subject_ = Subject::None;
    subjectName_.clear();
    period_ = {};
    pdf_.clear();
    landscape_ = false;
    if (args.isEmpty()) {
        *error = QStringLiteral("Welcher Bericht? fehlzeitenauswertung, fehlzeitenauflistung oder unterrichtsausfall");
        return false;
    }
    const auto kind = reportKind(args.front());
    if (!kind) {
        *error = QStringLiteral("Unbekannter Bericht: ") + args.front();
        return false;
    }
    type_ = *kind;

    auto setSubject = [&](Subject s, const QString& name) {
        // A second subject option is refused, also when it is the same option given twice.
        if (subject_ != Subject::None) {
            *error = QStringLiteral("Bitte nur eine Auswahl angeben (Klasse, Betrieb, Beruf, Schüler oder alle).");
            return false;
        }
        subject_ = s;
        subjectName_ = name;
        return true;
    };
    QString von, bis;
    for (int i = 1; i < args.size(); ++i) {
        QString option = args[i];
        QString value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--pdf=a=b.pdf" gives option "--pdf" and value "a=b.pdf";
        // an inline value on "--quer" or the "--alle-" options is ignored.
        if (option.startsWith(QLatin1String("--")) && option.contains(QLatin1Char('='))) {
            value = option.section(QLatin1Char('='), 1);
            option = option.section(QLatin1Char('='), 0, 0);
            inlineValue = true;
        }
        static const QStringList kWithValue{"--von", "--bis", "--pdf", "--klasse", "--betrieb", "--beruf", "--schueler"};
        // Without '=' the value is the next argument, which is used even if it starts with "--".
        if (kWithValue.contains(option) && !inlineValue) {
            if (i + 1 >= args.size()) {
                *error = option + QStringLiteral(" braucht einen Wert.");
                return false;
            }
            value = args[++i];
        }
        bool ok = true;
        if (option == QLatin1String("--von"))
            von = value;
        else if (option == QLatin1String("--bis"))
            bis = value;
        else if (option == QLatin1String("--pdf"))
            pdf_ = value;
        else if (option == QLatin1String("--quer"))
            landscape_ = true;
        else if (option == QLatin1String("--klasse"))
            ok = setSubject(Subject::Class, value);
        else if (option == QLatin1String("--betrieb"))
            ok = setSubject(Subject::Firm, value);
        else if (option == QLatin1String("--beruf"))
            ok = setSubject(Subject::Occupation, value);
        else if (option == QLatin1String("--schueler"))
            ok = setSubject(Subject::Pupil, value);
        else if (option == QLatin1String("--alle-klassen"))
            ok = setSubject(Subject::AllClasses, QString());
        else if (option == QLatin1String("--alle-schueler"))
            ok = setSubject(Subject::AllPupils, QString());
        else {
            *error = QStringLiteral("Unbekannte Option: ") + args[i];
            return false;
        }
        if (!ok) return false;
    }

    // Which subjects each report takes.
    const bool allowed = [&] {
        switch (subject_) {
        case Subject::Class: return true;
        case Subject::AllClasses: return type_ != PrintType::Fehlzeitenauflistung;
        case Subject::Firm:
        case Subject::Occupation:
        case Subject::AllPupils: return type_ == PrintType::Fehlzeitendruck;
        case Subject::Pupil: return type_ == PrintType::Fehlzeitenauflistung;
        default: return false;
        }
    }();
    // A missing subject is reported before one that does not fit the kind.
    if (subject_ == Subject::None) {
        *error = QStringLiteral("Für welche Klasse, welchen Betrieb, Beruf oder Schüler?");
        return false;
    }
    if (!allowed) {
        *error = QStringLiteral("Diese Auswahl passt nicht zum Bericht ") + args.front() + QLatin1Char('.');
        return false;
    }
    // The dates are parsed only after the loop, so --von and --bis may come in any order; the same
    // day for both is a valid one-day period.
    period_ = {parseDay(von), parseDay(bis)};
    if (!period_.from.isValid() || !period_.to.isValid()) {
        *error = QStringLiteral("Bitte den Zeitraum mit --von und --bis als TT.MM.JJJJ angeben.");
        return false;
    }
    if (period_.from > period_.to) {
        *error = QStringLiteral("Der Zeitraum beginnt nach seinem Ende.");
        return false;
    }
    if (pdf_.trimmed().isEmpty()) {
        *error = QStringLiteral("Bitte mit --pdf die Datei angeben, in die der Bericht geschrieben wird.");
        return false;
    }
    // An existing directory is refused, while a file that does not exist yet is accepted.
    if (QFileInfo(pdf_).isDir()) {
        *error = QStringLiteral("--pdf nennt einen Ordner, keine Datei: ") + pdf_;
        return false;
    }
    return true;
}

int ReportCommand::run(AppContext& ctx, QTextStream& out, QTextStream& err)
{
    QString error;
    std::vector<NameEntry> subjects;
    switch (subject_) {
    // lookUp fills error whenever it returns no records, including for an ambiguous name.
    case Subject::Class: subjects = lookUp(ctx, Tables::Klasse, subjectName_, QStringLiteral("Klasse"), &error); break;
    case Subject::AllClasses:
        subjects = readNameList(ctx.db, ctx.scrambler, Tables::Klasse, QString());
        if (subjects.empty()) error = QStringLiteral("Es sind keine Klassen angelegt.");
        break;
    case Subject::Firm: subjects = lookUp(ctx, Tables::Betrieb, subjectName_, QStringLiteral("Betrieb"), &error); break;
    case Subject::Occupation: subjects = lookUp(ctx, Tables::Beruf, subjectName_, QStringLiteral("Beruf"), &error); break;
    case Subject::Pupil:
        subjects = lookUp(ctx, Tables::Schueler, subjectName_, QString::fromUtf8("Schüler"), &error);
        break;
    // All pupils needs no lookup: one entry with ID 0 yields exactly one evaluation.
    case Subject::AllPupils: subjects.push_back({0, QString::fromUtf8("Alle Schüler"), 1}); break;
    default: break;
    }
    // A failed lookup, or a database without classes, ends here with the error text and exit code
    // 1.
    if (subjects.empty()) {
        err << error << Qt::endl;
        return 1;
    }

    std::vector<std::unique_ptr<Report>> reports;
    using print::EvaluationScope;
    if (type_ == PrintType::Fehlzeitendruck) {
        for (const auto& s : subjects) {
            // The scope starts as Class and is switched by the subject, so each class of
            // --alle-klassen gets a class scope.
            EvaluationScope scope{EvaluationScope::Class, s.id};
            if (subject_ == Subject::Firm) scope.kind = EvaluationScope::Firm;
            if (subject_ == Subject::Occupation) scope.kind = EvaluationScope::Occupation;
            if (subject_ == Subject::AllPupils) scope.kind = EvaluationScope::AllPupils;
            reports.push_back(std::make_unique<print::AbsenceEvaluation>(ctx, scope, period_));
        }
    } else if (type_ == PrintType::Fehlzeitenauflistung) {
        // The listing templates are added if they are missing, before any listing is built.
        ListingTemplateDefaults::addWhenMissing(ctx);
        std::vector<NameEntry> pupils = subjects;
        if (subject_ == Subject::Class) {
            // For a class, each pupil whose KlassenID is the class's ID gets a report of their
            // own; an empty class is an error.
            pupils = readNameList(ctx.db, ctx.scrambler, Tables::Schueler,
                                  QStringLiteral("WHERE KlassenID = ") + QString::number(subjects.front().id));
            if (pupils.empty()) {
                err << QString::fromUtf8("Die Klasse hat keine Schüler: ") << subjects.front().caption << Qt::endl;
                return 1;
            }
        }
        for (const auto& p : pupils) reports.push_back(std::make_unique<print::AbsenceListing>(ctx, p.id, period_));
    } else {
        for (const auto& s : subjects)
            reports.push_back(std::make_unique<print::CancellationReport>(ctx, s.id, period_));
    }

    std::vector<Report*> pages;
    for (auto& r : reports) {
        // Each report is loaded before it is handed on; the unique_ptrs in reports keep them alive
        // while writePdf uses the raw pointers.
        r->load();
        pages.push_back(r.get());
    }
    const int written = print::ReportDocument::writePdf(pages, pdf_, landscape_, &error);
    // A negative page count means that writing failed, with the reason in error.
    if (written < 0) {
        err << error << Qt::endl;
        return 1;
    }
    // For example, three classes on seven pages print the full path, then ": 7 Seiten, 3
    // Berichte"; a count of one uses the singular.
    out << QDir::toNativeSeparators(QFileInfo(pdf_).absoluteFilePath()) << QStringLiteral(": ") << written
        << (written == 1 ? QStringLiteral(" Seite, ") : QStringLiteral(" Seiten, ")) << reports.size()
        << (reports.size() == 1 ? QStringLiteral(" Bericht") : QStringLiteral(" Berichte")) << Qt::endl;
    return 0;
}

}  // namespace quorvan
