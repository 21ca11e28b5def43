/*
 * Generates a large, repeatable school database for the benchmarks. writeBigSchool creates a fresh
 * file, opens it through a context on the silent platform, stores the owner's password hash and
 * establishes the scrambler's key. It then inserts occupations, firms, classes, pupils, absences
 * and calendar entries in one transaction, scrambling text columns with that key. All random
 * choices come from one generator seeded by the caller, so the same seed and size give the same
 * names, links and dates. Tables are filled in an order where later rows refer to IDs 1 to n of
 * earlier ones.
 */
#include "BigSchool.h"

#include "core/AppContext.h"
#include "core/PasswordHash.h"
#include "core/Schema.h"

#include <QDir>
#include <QFile>

#include <random>
#include <set>

namespace quorvan {

namespace {

// Answers Yes wherever Yes is offered and Ok otherwise, declines every file, colour and printer
// dialog, and keeps one fixed date and time.
class SilentPlatform : public Platform {
public:
    MsgAnswer message(const QString&, MsgButtons b, MsgIcon, const QString&) override
    {
        return b == MsgButtons::YesNo || b == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    QString askOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString askSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> askColor(const QColor&) override { return std::nullopt; }
    bool askPrinter(QPrinter&) override { return false; }
    bool openDocument(const QString&) override { return false; }
    void showHelp(HelpCommand, const QString&) override {}
    QDate currentDate() override { return QDate(2025, 3, 10); }
    QDateTime currentDateTime() override { return QDateTime(currentDate(), QTime(8, 0)); }
    void endProgram() override {}
    bool endRequested() const override { return false; }
};

const char* const kSurnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
                                 "Schulz", "Hoffmann", "Koch", "Richter", "Klein", "Wolf", "Schröder", "Neumann",
                                 "Schwarz", "Braun", "Zimmermann", "Krüger", "Hartmann", "Lange", "Werner", "Krause",
                                 "Lehmann", "Köhler", "Maier", "Herrmann", "König", "Walter", "Yılmaz"};
const char* const kFirstF[] = {"Anna", "Lena", "Marie", "Sophie", "Laura", "Lea", "Julia", "Sarah", "Hannah", "Emma",
                               "Mia", "Lina", "Ayşe", "Elif", "Zoe"};
const char* const kFirstM[] = {"Lukas", "Leon", "Finn", "Jonas", "Paul", "Ben", "Elias", "Noah", "Felix", "Luca",
                               "Tim", "Jan", "Emre", "Can", "Max"};
const char* const kStreets[] = {"Hauptstraße", "Schulstraße", "Bahnhofstraße", "Gartenweg", "Lindenallee",
                                "Bergstraße", "Kirchplatz", "Am Markt"};
const char* const kTowns[] = {"Köln", "Bonn", "Düsseldorf", "Essen", "Dortmund", "Aachen", "Münster", "Bielefeld"};
const char* const kTrades[] = {"Kaufmann/-frau für Büromanagement", "Industriemechaniker/-in", "Elektroniker/-in",
                               "Fachinformatiker/-in", "Mechatroniker/-in", "Kfz-Mechatroniker/-in",
                               "Industriekaufmann/-frau", "Tischler/-in"};

// Only characters the scrambler stores reach the database.
QString storable(const char* s)
{
    // Dotless i and s with cedilla become i and s, so Yılmaz becomes Yilmaz and Ayşe becomes Ayse;
    // umlauts and ß pass through unchanged.
    QString t = QString::fromUtf8(s);
    t.replace(QChar(0x0131), QLatin1Char('i')).replace(QChar(0x015F), QLatin1Char('s'));
    return t;
}

}  // namespace

Platform& silentPlatform()
{
    // One instance, built on the first call and shared by every caller.
    static SilentPlatform p;
    return p;
}

void writeBigSchool(const QString& folder, const BigSchoolSize& size, unsigned seed)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/IAS.XLS");
    QFile::remove(path);
    const Settings settings(folder + QStringLiteral("/quorvan.Ini"));
    schema::createNewDatabase(path, settings);

    AppContext ctx(folder, QStringLiteral("quorvan"), silentPlatform());
    ctx.openDatabase();
    ctx.db.executeRaw(QStringLiteral("UPDATE t_Passwort SET Passwort = ?, MW = 'W', BesitzerName = 'Berger', "
                                     "BesitzerVorname = 'Ines', Schule = 'Berufskolleg Mitte', Strasse = 'Ring 1', "
                                     "PLZ = '50667', Ort = 'Köln' WHERE ID = 0"),
                      {makePasswordHash(kBigSchoolPassword)});
    // The key is established once the owner row holds the password hash; every scramble() below
    // uses it.
    ctx.scrambler.establishDataKey();

    std::mt19937 rng(seed);
    // pick(n) gives 0 to n−1; the counts passed with the lists match their lengths: 31 surnames,
    // 15 first names each, 8 streets, towns and trades.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto& s = ctx.scrambler;
    Database::Transaction tx(ctx.db);

    // Occupation i takes trade i % 8 plus its number, so occupation 8 gets the first trade
    // followed by 8, which keeps names unique.
    for (int i = 1; i <= size.occupations; ++i)
        ctx.db.executeRaw(QStringLiteral("INSERT INTO t_Beruf (ID, Name) VALUES (?, ?)"),
                          {i, s.scramble(QStringLiteral("%1 %2").arg(storable(kTrades[i % 8])).arg(i))});
    // Postcodes (40000 to 59999), the trainer and the '-' columns stay unscrambled, while the
    // empty mobile and fax texts still go through scramble().
    for (int i = 1; i <= size.firms; ++i)
        ctx.db.executeRaw(QStringLiteral("INSERT INTO t_Betrieb (ID, Name, Strasse, PLZ, Ort, Ausbilder, Telefon, eMail, "
                                         "Handy, Fax, Internet, Bemerkung, BerufsID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                          {i, s.scramble(QStringLiteral("%1 GmbH %2").arg(storable(kSurnames[pick(31)])).arg(i)),
                           s.scramble(QStringLiteral("%1 %2").arg(storable(kStreets[pick(8)])).arg(1 + pick(120))),
                           QString::number(40000 + pick(20000)), s.scramble(storable(kTowns[pick(8)])),
                           QString(QStringLiteral("Herr ") + storable(kSurnames[pick(31)])),
                           s.scramble(QStringLiteral("0221 %1").arg(100000 + pick(800000))),
                           s.scramble(QStringLiteral("info%1@firma.de").arg(i)), s.scramble(QString()),
                           s.scramble(QString()), QStringLiteral("-"), QStringLiteral("-"),
                           1 + pick(size.occupations)});
    for (int i = 1; i <= size.classes; ++i) {
        const int lessons[6] = {0, 0, 0, 0, 0, 0};
        Q_UNUSED(lessons);
        int days[6] = {0, 0, 0, 0, 0, 0};
        // Two picks among the MO to FR columns get 6 to 8 and 4 to 7 lessons. If both hit the same
        // day the second wins, leaving one school day. SA stays 0.
        days[pick(5)] = 6 + pick(3);
        days[pick(5)] = 4 + pick(4);
        // Class 3 is named K03-23 and class 10 is named K10-24.
        ctx.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name, ErsterSchultag, LetzterSchultag, MO, DI, MI, DO, "
                                         "FR, SA) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                          {i, s.scramble(QStringLiteral("K%1-%2").arg(i, 2, 10, QLatin1Char('0')).arg(23 + i % 3)),
                           QDate(2023, 8, 9), QDate(2026, 7, 10), days[0], days[1], days[2], days[3], days[4], days[5]});
    }
    for (int i = 1; i <= size.pupils; ++i) {
        const bool female = pick(2) == 0;
        // Pupils 1 to 35 go to class 1 and the rest round-robin over classes 2 and up: pupil 36 to
        // class 2, pupil 94 to class 60, pupil 95 to class 2 again. This needs at least two
        // classes. Birth days stop at 28, so every month gives a valid date.
        ctx.db.executeRaw(
            QStringLiteral("INSERT INTO t_Schüler (ID, Name, Vorname, MW, KlassenID, BetriebsID, BerufsID, Picture, "
                           "Geburtsdatum, SortKey, DatumVon, DatumBis, eMail, Handy, Telefon, Strasse, PLZ, Ort, Fax, "
                           "Internet, Bemerkung, Religion, Staat) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {i, s.scramble(storable(kSurnames[pick(31)])),
             s.scramble(storable(female ? kFirstF[pick(15)] : kFirstM[pick(15)])), female ? QStringLiteral("w")
                                                                                           : QStringLiteral("m"),
             i <= 35 ? 1 : 2 + (i - 36) % (size.classes - 1), 1 + pick(size.firms), 1 + pick(size.occupations), QString(),
             QDate(2000 + pick(8), 1 + pick(12), 1 + pick(28)), QString::number(i), QDate(2023, 8, 9), QDate(2026, 7, 10),
             s.scramble(QStringLiteral("schueler%1@mail.de").arg(i)), s.scramble(QStringLiteral("0170 %1").arg(pick(9999999))),
             s.scramble(QString()), s.scramble(QStringLiteral("%1 %2").arg(storable(kStreets[pick(8)])).arg(1 + pick(99))),
             QString::number(40000 + pick(20000)), s.scramble(storable(kTowns[pick(8)])), s.scramble(QString()),
             QStringLiteral("-"), QStringLiteral("-"), s.scramble(QString()), s.scramble(QStringLiteral("deutsch"))});
    }
    // Absences: one record per pupil and day, on school days of three school years.
    const QDate first(2023, 8, 9);
    // pick(span) never reaches the last school day itself.
    const int span = int(first.daysTo(QDate(2026, 7, 10)));
    std::set<std::pair<int, int>> used;
    int id = 1;
    // Weekend days and pupil-day pairs already used are redrawn. The loop therefore ends only if
    // absences does not exceed the number of pupil-weekday pairs in the span.
    while (id <= size.absences) {
        const int pupil = 1 + pick(size.pupils);
        QDate day = first.addDays(pick(span));
        if (day.dayOfWeek() > 5) continue;
        if (!used.insert({pupil, int(first.daysTo(day))}).second) continue;
        // Kinds 0 to 4 are whole days. Kinds 5 to 7 set AnfAnzahl to 5..44, with AnfStd 1 only for
        // kind 7. Kinds 8 and 9 set EndAnzahl to 1..3 with EndStd 1. Three in four records are
        // excused, dated 0 to 4 days later with reason 1..6; unexcused ones keep the day and
        // reason 7.
        const int kind = pick(10);
        const bool whole = kind < 5;
        const bool excused = pick(4) != 0;
        ctx.db.executeRaw(QStringLiteral("INSERT INTO t_Gefehlt (ID, SchülerID, Datum, Gefehlt, AnfAnzahl, AnfStd, "
                                         "AnfEntschuldigt, AnfDatumEntschuldigtAm, AnfText, AnfFehlGrundID, EndAnzahl, "
                                         "EndStd, EndEntschuldigt, EndDatumEntschuldigtAm, EndText, EndFehlGrundID) "
                                         "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                          {id, pupil, day, whole ? 1 : 0, whole ? 0 : (kind < 8 ? 5 + pick(40) : 0),
                           kind == 7 ? 1 : 0, excused ? 1 : 0, excused ? day.addDays(pick(5)) : day,
                           QStringLiteral("-"), excused ? 1 + pick(6) : 7, kind >= 8 ? 1 + pick(3) : 0,
                           kind >= 8 ? 1 : 0, excused ? 1 : 0, day, QStringLiteral("-"), excused ? 1 + pick(6) : 7});
        ++id;
    }
    // Every fifth entry is general: it has class 0, lasts up to 13 extra days and has zero counts.
    // The others name one class for a single day, with AnfAnzahl and EndAnzahl 0 to 2.
    for (int i = 1; i <= size.events; ++i) {
        const QDate from = first.addDays(pick(span));
        const bool general = i % 5 == 0;
        ctx.db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, KlassenID, DatumVon, DatumBis, Text, AnfStd, "
                                         "AnfAnzahl, EndStd, EndAnzahl) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                          {i, s.scramble(general ? QStringLiteral("Ferien") : QStringLiteral("Unterrichtsausfall")),
                           general ? 0 : 1 + pick(size.classes), from, from.addDays(general ? pick(14) : 0),
                           QStringLiteral("-"), 1, general ? 0 : pick(3), 1, general ? 0 : pick(3)});
    }
    tx.commit();
    ctx.closeDatabase();
}

}  // namespace quorvan
