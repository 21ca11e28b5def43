// CSV import of a big school's class list into a new stick, and export of all
// pupils of the big school with the names of their class, firm and occupation.
#include "BenchSupport.h"

#include "core/DataAccess.h"
#include "core/PasswordHash.h"
#include "core/Recordset.h"
#include "core/Schema.h"
#include "exchange/CsvExport.h"
#include "exchange/CsvImport.h"
#include "exchange/TextEncoding.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

using namespace quorvan;
using namespace quorvan::bench;
using namespace quorvan::exchange;

namespace {

// These counts shape classList, and importClassList checks the import result against them.
constexpr int kPupils = 1800;
constexpr int kClasses = 60;
constexpr int kFirms = 400;
constexpr int kOccupations = 80;

// There are 24 surnames, matching the modulo 24 used for names and firms.
const char* const kSurnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
                                 "Schulz", "Hoffmann", "Koch", "Richter", "Klein", "Wolf", "Schröder", "Neumann",
                                 "Schwarz", "Braun", "Zimmermann", "Krüger", "Hartmann", "Lange", "Werner", "Krause"};
// There are 15 first names, indexed by (i * 7) % 15.
const char* const kFirstNames[] = {"Anna", "Lena", "Marie", "Sophie", "Laura", "Lukas", "Leon", "Finn", "Jonas",
                                   "Paul", "Ben", "Elias", "Noah", "Felix", "Emre"};

// One pupil line of the class list, as its values.
struct ListRow {
    // The fields are in the column order of the CSV header.
    QString name, vorname, mw, klasse, betrieb, beruf, geburtsdatum, strasse, plz, ort, telefon, email;
};

// 1,800 pupils in 60 classes with 400 firms and 80 occupations, none of which
// the new stick knows yet.
const std::vector<ListRow>& classList()
{
    // The list is built once and shared by the CSV file and the floor.
    static const std::vector<ListRow> rows = [] {
        std::vector<ListRow> out;
        for (int i = 0; i < kPupils; ++i) {
            ListRow r;
            // The first 24 pupils get a plain surname and later ones a suffix; for example, i = 25
            // gives the second surname followed by "-1".
            r.name = QString::fromUtf8(kSurnames[i % 24]) + (i >= 24 ? QStringLiteral("-") + QString::number(i / 24) : QString());
            r.vorname = QString::fromUtf8(kFirstNames[(i * 7) % 15]);
            // The first five entries of kFirstNames get "w", all others "m".
            r.mw = (i * 7) % 15 < 5 ? QStringLiteral("w") : QStringLiteral("m");
            // Because 3 divides 60, i % 3 follows from i % 60, so there are exactly 60 distinct
            // classes; for example, i = 61 gives "K02-24".
            r.klasse = QStringLiteral("K%1-%2").arg(i % kClasses + 1, 2, 10, QLatin1Char('0')).arg(23 + i % 3);
            // 13 shares no factor with 400, so across 1,800 pupils every firm number from 0 to 399
            // appears, giving all 400 firms.
            const int firm = (i * 13) % kFirms;
            r.betrieb = QStringLiteral("%1 GmbH %2").arg(QString::fromUtf8(kSurnames[firm % 24])).arg(firm + 1);
            // 11 shares no factor with 80, so all 80 occupations appear.
            r.beruf = QStringLiteral("Ausbildungsberuf %1").arg((i * 11) % kOccupations + 1);
            // Days stay between 1 and 28, which is valid in every month; for example, i = 13 gives
            // 14.02.2005.
            r.geburtsdatum = QDate(2000 + i % 8, 1 + i % 12, 1 + i % 28).toString(QStringLiteral("dd.MM.yyyy"));
            r.strasse = QStringLiteral("Hauptstraße %1").arg(1 + i % 120);
            r.plz = QString::number(40000 + i * 7);
            r.ort = QStringLiteral("Köln");
            r.telefon = QStringLiteral("0221 %1").arg(100000 + i);
            r.email = QStringLiteral("schueler%1@mail.de").arg(i);
            out.push_back(r);
        }
        return out;
    }();
    return rows;
}

// Builds the header and one line per pupil, separated by ';' and ended by CRLF, then encodes the
// text as Windows-1252.
QByteArray classListFile()
{
    QString text = QStringLiteral("Name;Vorname;MW;Klasse;Betrieb;Beruf;Geburtsdatum;Strasse;PLZ;Ort;Telefon;eMail\r\n");
    for (const ListRow& r : classList())
        text += QStringList{r.name,         r.vorname, r.mw,  r.klasse, r.betrieb,  r.beruf,
                            r.geburtsdatum, r.strasse, r.plz, r.ort,    r.telefon, r.email}
                    .join(QLatin1Char(';')) +
                QStringLiteral("\r\n");
    return TextEncoding::encodeWindows1252(text);
}

// A new stick with its owner set up, copied afresh for every run.
class NewStick {
public:
    // The template is built once: a new schema, the owner password hash on row ID 0, and a data
    // key, after which it is closed. The CSV file is written into the run folder.
    NewStick()
    {
        const QString path = templ_.filePath(QStringLiteral("IAS.XLS"));
        const Settings settings(templ_.filePath(QStringLiteral("quorvan.Ini")));
        schema::createNewDatabase(path, settings);
        AppContext ctx(templ_.path(), QStringLiteral("quorvan"), silentPlatform());
        ctx.openDatabase();
        ctx.db.executeRaw(QStringLiteral("UPDATE t_Passwort SET Passwort = ? WHERE ID = 0"),
                          {makePasswordHash(kBigSchoolPassword)});
        ctx.scrambler.establishDataKey();
        ctx.closeDatabase();
        QFile f(run_.filePath(QStringLiteral("klassenliste.csv")));
        f.open(QIODevice::WriteOnly);
        f.write(classListFile());
    }
    // A context over a fresh copy of the new stick.
    std::unique_ptr<AppContext> fresh()
    {
        // Removing the previous copy first lets QFile::copy succeed, since it does not overwrite;
        // each run then starts from the same empty stick.
        const QString db = run_.filePath(QStringLiteral("IAS.XLS"));
        QFile::remove(db);
        QFile::copy(templ_.filePath(QStringLiteral("IAS.XLS")), db);
        auto ctx = std::make_unique<AppContext>(run_.path(), QStringLiteral("quorvan"), silentPlatform());
        ctx->openDatabase();
        ctx->scrambler.loadKey();
        return ctx;
    }
    QString listPath() const { return run_.filePath(QStringLiteral("klassenliste.csv")); }

private:
    QTemporaryDir templ_;
    QTemporaryDir run_;
};

void importClassList(AppContext& ctx, const QString& path)
{
    const auto file = ImportFile::read(path);
    const ImportResult r =
        CsvImport(ctx).run(*file, ImportMapping::build(ctx.db, ImportTarget::Pupils, file->headerNames()));
    // Any mismatch aborts the whole program, so timings only ever come from a complete import.
    if (!r.imported() || r.added != kPupils || r.createdClasses != kClasses || r.createdFirms != kFirms ||
        r.createdOccupations != kOccupations)
        qFatal("import: %s", qPrintable(r.message().text));
}

// The floor: the same rows (pupils, classes, firms, occupations, each with its
// undo log entry) written with prepared statements in one transaction, their
// width-50 texts scrambled, the IDs counted in memory.
void importFloor(AppContext& ctx)
{
    auto& s = ctx.scrambler;
    // The dash is scrambled once and reused for every empty text field.
    const QString dash = s.scramble(QStringLiteral("-"));
    const QString now = storedDateText(QDateTime(QDate(2025, 3, 10), QTime(8, 0)));
    Database::Transaction tx(ctx.db);
    // Log IDs continue from the next free ID and grow by one per written row.
    int logId = nextId(ctx.db, Tables::Log);
    auto log = [&](const QString& table, int id) {
        ctx.db.executeRaw(QStringLiteral("INSERT INTO t_LOG (ID, LFD, KZ, Tabelle, tID, Text, TimeStamp) VALUES "
                                         "(?, 0, 1, ?, ?, '', ?)"),
                          {logId++, table, id, now});
    };
    QHash<QString, int> classes, firms, occupations;
    // Returns the known ID for a name, or assigns the next one (size + 1) and writes the row and
    // its log entry; for example, the first class gets ID 1.
    auto reference = [&](QHash<QString, int>& ids, const QString& table, const QString& name) {
        const auto it = ids.constFind(name);
        if (it != ids.constEnd()) return *it;
        const int id = int(ids.size()) + 1;
        ids.insert(name, id);
        // Firm rows have more text columns, filled with the scrambled dash.
        if (table == Tables::Betrieb)
            ctx.db.executeRaw(QStringLiteral("INSERT INTO t_Betrieb (ID, Name, Strasse, Ort, Telefon, eMail, Handy, Fax) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                              {id, s.scramble(name), dash, dash, dash, dash, dash, dash});
        else
            ctx.db.executeRaw(QStringLiteral("INSERT INTO t_") + table + QStringLiteral(" (ID, Name) VALUES (?, ?)"),
                              {id, s.scramble(name)});
        log(table, id);
        return id;
    };
    const QDate zero(1899, 12, 30);
    // Pupil IDs run from 1 to 1,800 in list order.
    int id = 0;
    for (const ListRow& r : classList()) {
        const int k = reference(classes, Tables::Klasse, r.klasse);
        const int f = reference(firms, Tables::Betrieb, r.betrieb);
        const int b = reference(occupations, Tables::Beruf, r.beruf);
        ctx.db.executeRaw(
            QStringLiteral("INSERT INTO \"t_Schüler\" (ID, Name, Vorname, MW, KlassenID, BetriebsID, BerufsID, Picture, "
                           "Geburtsdatum, SortKey, DatumVon, DatumBis, eMail, Handy, Telefon, Strasse, PLZ, Ort, Fax, "
                           "Internet, Bemerkung, Religion, Staat) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {++id, s.scramble(r.name), s.scramble(r.vorname), r.mw, k, f, b, QStringLiteral("-"),
             QDate::fromString(r.geburtsdatum, QStringLiteral("dd.MM.yyyy")), QStringLiteral("-"), zero, zero,
             s.scramble(r.email), dash, s.scramble(r.telefon), s.scramble(r.strasse), r.plz, s.scramble(r.ort), dash,
             QStringLiteral("-"), QStringLiteral("-"), dash, dash});
        log(Tables::Schueler, id);
    }
    tx.commit();
}

// Median over runs, each on a fresh copy of the new stick; the copy is not timed.
double medianOnFreshStick(NewStick& stick, const std::function<void(AppContext&)>& fn, int runs = 5)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // The fresh copy is made before t0 and is not timed; with the default 5 runs, the median
        // is index 2.
        auto ctx = stick.fresh();
        const auto t0 = std::chrono::steady_clock::now();
        fn(*ctx);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

static void BM_ImportClassList(benchmark::State& state)
{
    NewStick stick;
    for (auto _ : state) {
        state.PauseTiming();
        // The copy runs with timing paused, so each iteration times only the import.
        auto ctx = stick.fresh();
        state.ResumeTiming();
        importClassList(*ctx, stick.listPath());
    }
    // After the loop, both the import and the floor get their own median over fresh copies.
    reportFloor(state, medianOnFreshStick(stick, [&](AppContext& c) { importClassList(c, stick.listPath()); }),
                medianOnFreshStick(stick, importFloor));
}
BENCHMARK(BM_ImportClassList)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ImportClassListFloor(benchmark::State& state)
{
    NewStick stick;
    for (auto _ : state) {
        state.PauseTiming();
        auto ctx = stick.fresh();
        state.ResumeTiming();
        // Runs the floor on its own, so its absolute time appears as a separate case.
        importFloor(*ctx);
    }
}
BENCHMARK(BM_ImportClassListFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// All pupils of the big school, every column, references as names.
static void BM_ExportAllPupils(benchmark::State& state)
{
    auto ctx = openBigSchool();
    // The pupils are counted once, outside timing; every export must write that many rows.
    const int pupils = [&] {
        Statement count = ctx->db.prepare(QStringLiteral("SELECT COUNT(*) FROM \"t_Schüler\""));
        return count.step() ? int(count.columnInt(0)) : 0;
    }();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("schueler.csv"));
    CsvExport exporter(*ctx);
    // The column list is fetched once and reused by every run.
    const auto columns = exporter.columns(ExportSource::Pupils);
    auto run = [&] {
        const ExportResult r = exporter.run(ExportSource::Pupils, {}, columns, path);
        if (r.rows != pupils) qFatal("export: %s", qPrintable(r.message().text));
    };
    // The floor: the pupils and the three named tables read once each with
    // prepared statements, texts unscrambled, lines joined and written.
    auto floor = [&] {
        auto& s = ctx->scrambler;
        QHash<int, QString> names[3];
        // The table order fixes names[0] to classes, names[1] to firms and names[2] to
        // occupations.
        const char* const tables[3] = {"t_Klasse", "t_Betrieb", "t_Beruf"};
        for (int t = 0; t < 3; ++t) {
            Statement st = ctx->db.prepare(QStringLiteral("SELECT ID, Name FROM ") + QLatin1String(tables[t]));
            while (st.step()) names[t].insert(int(st.columnInt(0)), s.unscramble(st.columnText(1)));
        }
        const auto fields = ctx->db.tableFields(QStringLiteral("t_Schüler"));
        QString text;
        // Column 0 is left out of both the header and the rows.
        for (size_t i = 1; i < fields.size(); ++i) text += fields[i].name + QStringLiteral("; ");
        text += QStringLiteral("\r\n");
        Statement st = ctx->db.prepare(QStringLiteral("SELECT * FROM \"t_Schüler\" ORDER BY 1"));
        QDate d;
        QTime t;
        while (st.step()) {
            for (int i = 1; i < st.columnCount(); ++i) {
                const FieldInfo& f = fields[size_t(i)];
                // Columns 4 to 6 are read as IDs into the three name tables in that order; an ID
                // with no match is written as "-".
                if (i >= 4 && i <= 6)
                    text += names[i - 4].value(int(st.columnInt(i)), QStringLiteral("-"));
                else if (f.isWidth50Text())
                    text += s.unscramble(st.columnText(i));
                else if (f.type == FieldType::Date && parseStoredDate(st.columnText(i), &d, &t))
                    text += d.toString(QStringLiteral("dd.MM.yyyy"));
                else
                    text += st.columnText(i);
                text += QStringLiteral("; ");
            }
            text += QStringLiteral("\r\n");
        }
        // The file is overwritten on every run at the same path as the export.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(TextEncoding::encodeWindows1252(text));
    };
    for (auto _ : state) run();
    reportFloor(state, medianMs(run), medianMs(floor));
    state.counters["rows"] = pupils;
}
BENCHMARK(BM_ExportAllPupils)->Unit(benchmark::kMillisecond);
