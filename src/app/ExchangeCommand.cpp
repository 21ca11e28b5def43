/*
 * Maps a command-line word to an import target or export source and runs the CSV exchange. parse()
 * collects that word, the file and an optional --system name. run() loads the named foreign-system
 * definition, if one is given. It then either reads the file, builds a mapping from its headers
 * and the definition and imports it, or picks the export columns and writes the file. The result's
 * message goes to out with exit code 0 on success, and to err with 1 on failure.
 */
#include "app/ExchangeCommand.h"

#include "core/AppContext.h"
#include "exchange/CsvImport.h"
#include "exchange/ForeignSystem.h"
#include "exchange/ImportFile.h"

#include <QFileInfo>
#include <QTextStream>

namespace quorvan {

namespace {

// "Schüler", "schueler" and "SCHÜLER" are one word.
QString folded(const QString& word)
{
    // Lowercasing comes first, so "SCHÜLER" becomes "schüler" and then "schueler"; with spaces
    // removed, "Freie Tage" and "freietage" also match.
    QString s = word.trimmed().toLower();
    s.replace(QStringLiteral("ä"), QStringLiteral("ae"));
    s.replace(QStringLiteral("ö"), QStringLiteral("oe"));
    s.replace(QStringLiteral("ü"), QStringLiteral("ue"));
    s.replace(QStringLiteral("ß"), QStringLiteral("ss"));
    s.remove(QLatin1Char(' '));
    return s;
}

// The definition named by --system, or none; false with the reason when it is missing.
bool loadDefinition(AppContext& ctx, const QString& name, exchange::ForeignSystem* definition, QTextStream& err)
{
    // Without --system the definition stays default-constructed, and that is not an error.
    if (name.isEmpty()) return true;
    // The definition is looked up by name in the context's ImportExport folder.
    const auto loaded = exchange::ForeignSystem::load(ctx.folder(QStringLiteral("ImportExport")), name);
    if (!loaded) {
        err << QStringLiteral("Die Beschreibung \"") << name << QStringLiteral("\" gibt es in ImportExport nicht.")
            << Qt::endl;
        return false;
    }
    *definition = *loaded;
    return true;
}

int report(const exchange::ExchangeMessage& m, bool ok, QTextStream& out, QTextStream& err)
{
    QString text = m.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    (ok ? out : err) << text << Qt::endl;
    return ok ? 0 : 1;
}

}  // namespace

QString ExchangeCommand::name() const
{
    return direction_ == Direction::Import ? QStringLiteral("import") : QStringLiteral("export");
}

QString ExchangeCommand::usage() const
{
    if (direction_ == Direction::Import)
        return QString::fromUtf8(
            "  import <Ziel> DATEI [--system NAME]\n"
            "    Liest eine CSV-Datei in Schüler, Klassen, Betriebe oder Berufe ein, wie \"Import von Daten\".\n"
            "    Die Spalten werden nach den Überschriften der Datei zugeordnet oder, mit --system, nach der\n"
            "    Beschreibung NAME.INI in ImportExport. Alles oder nichts: ein Fehler lässt die Daten, wie sie waren.\n");
    return QString::fromUtf8(
        "  export <Quelle> DATEI [--system NAME]\n"
        "    Schreibt eine Tabelle als CSV-Datei (Windows-1252), wie \"Export von Daten\": Schüler (alle), Klassen,\n"
        "    Betriebe, Berufe, Bundesländer, Freie Tage, Fehlgründe, Feiertage, Fehlzeiten oder Textblöcke.\n"
        "    Mit --system nur die Spalten der Beschreibung NAME.INI unter deren Überschriften.\n"
        "    Die Datei ist nicht verschlüsselt.\n");
}

std::optional<exchange::ImportTarget> ExchangeCommand::importTargetOf(const QString& word)
{
    // The word and each entry's caption and table name are all folded, and the first entry that
    // matches either its caption or its table name wins.
    const QString w = folded(word);
    for (const auto& t : exchange::importTargets())
        if (folded(t.caption) == w || folded(t.table) == w) return t.target;
    return std::nullopt;
}

std::optional<exchange::ExportSource> ExchangeCommand::exportSourceOf(const QString& word)
{
    const QString w = folded(word);
    for (const auto& s : exchange::exportSources())
        if (folded(s.caption) == w || folded(s.table) == w) return s.source;
    return std::nullopt;
}

bool ExchangeCommand::parse(const QStringList& args, QString* error)
{
    // Only the file and system name are reset here; target_ or source_ is overwritten below once
    // the word is recognised.
    file_.clear();
    system_.clear();
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        // --system takes the next argument. The form --system=NAME starts with "--", so it is
        // refused as an unknown option.
        if (args[i] == QLatin1String("--system")) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("Nach --system fehlt der Name der Beschreibung.");
                return false;
            }
            system_ = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("Unbekannte Angabe: ") + args[i];
            return false;
        } else {
            positional << args[i];
        }
    }
    // Exactly two plain words are required, the target or source first and then the file, e.g.
    // "import schueler neu.csv".
    if (positional.size() != 2) {
        *error = direction_ == Direction::Import ? QStringLiteral("Erwartet: import <Ziel> DATEI")
                                                 : QStringLiteral("Erwartet: export <Quelle> DATEI");
        return false;
    }
    if (direction_ == Direction::Import) {
        const auto target = importTargetOf(positional[0]);
        if (!target) {
            *error = QStringLiteral("Unbekanntes Ziel: ") + positional[0] +
                     QStringLiteral(" (Schüler, Klassen, Betriebe oder Berufe)");
            return false;
        }
        target_ = *target;
    } else {
        const auto source = exportSourceOf(positional[0]);
        if (!source) {
            *error = QStringLiteral("Unbekannte Quelle: ") + positional[0];
            return false;
        }
        source_ = *source;
    }
    file_ = positional[1];
    return true;
}

int ExchangeCommand::run(AppContext& ctx, QTextStream& out, QTextStream& err)
{
    exchange::ForeignSystem definition;
    if (!loadDefinition(ctx, system_, &definition, err)) return 1;
    // The path is made absolute against the working directory, so the messages name the full file.
    const QString path = QFileInfo(file_).absoluteFilePath();
    if (direction_ == Direction::Import) {
        QString readError;
        const auto file = exchange::ImportFile::read(path, &readError);
        if (!file) {
            err << path << QStringLiteral(": ") << readError << Qt::endl;
            return 1;
        }
        // The mapping is built from the header names read from the file, together with the
        // definition (the default one when --system was not given).
        const auto mapping = exchange::ImportMapping::build(ctx.db, target_, file->headerNames(), definition);
        const exchange::ImportResult result = exchange::CsvImport(ctx).run(*file, mapping);
        return report(result.message(), result.imported(), out, err);
    }
    exchange::CsvExport exporter(ctx);
    // The export columns come from the source and the definition, and the file is written with
    // those columns.
    const auto columns = exporter.columns(source_, definition);
    const exchange::ExportResult result = exporter.run(source_, {}, columns, path);
    return report(result.message(), result.exported(), out, err);
}

}  // namespace quorvan
