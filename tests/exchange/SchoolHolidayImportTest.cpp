#include "IcalFixture.h"

#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "exchange/ICalendarReader.h"
#include "exchange/SchoolHolidayImport.h"

#include <gtest/gtest.h>

namespace quorvan::exchange {
namespace {

using test::IcalFixture;

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

TEST(SchoolHolidayImportName, StorableInAnEntry)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Weihnachtsferien", "Weihnachtsferien"},
        {"  Oster–/Frühjahrs\n ferien ", "Oster-/Frühjahrs ferien"},
        {"Tag d’Einheit „Berlin“ …", "Tag d`Einheit \"Berlin\" ..."},
        {"Ferien ’24 | Ł", "Ferien `24 ? ?"},
        {"Fête in Łódź", "Fête in ?ódz"},
        {"Sommer \xF0\x9F\x8C\x9E", "Sommer ?"},
        {"", "Unterrichtsfrei"},
        {"   ", "Unterrichtsfrei"},
        {"Herbstferien der Beruflichen Schulen im ganzen Bundesland 2024",
         "Herbstferien der Beruflichen Schulen im ganzen Bun"},
    };
    for (const auto& c : cases) {
        const QString out = SchoolHolidayImport::storableName(QString::fromUtf8(c.in));
        EXPECT_EQ(out, QString::fromUtf8(c.out)) << c.in;
        EXPECT_LE(out.size(), 50);
    }
}

class HolidayImport : public IcalFixture {
protected:
    std::vector<CalendarPeriod> readFerien()
    {
        const auto r = ICalendarReader(d(2024, 8, 1), d(2025, 7, 31), QTimeZone("Europe/Berlin"))
                           .readFile(test::icsFixture(QStringLiteral("ferien-2024-25.ics")));
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.periods;
    }
    int logRows() { return countRows(QStringLiteral("SELECT * FROM t_LOG")); }
};

// Each period becomes a general free day stored as the calendar entry dialog stores
// one, each logged as new; the second import of the file adds nothing.
TEST_F(HolidayImport, StoresGeneralFreeDaysOnceEach)
{
    const std::vector<CalendarPeriod> periods = readFerien();
    ASSERT_EQ(periods.size(), 7u);

    SchoolHolidayImport import(ctx());
    const HolidayImportResult first = import.importPeriods(periods);
    EXPECT_EQ(first.added, 7);
    EXPECT_EQ(first.alreadyStored, 0);
    EXPECT_EQ(generalFreeDays(), periods);

    Recordset rs(ctx().db, selectWhereSql(Tables::Event) + QStringLiteral("Name = ") +
                               sqlQuote(ctx().scrambler.scramble(QStringLiteral("Weihnachtsferien"))));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("KlassenID")).toInt(), 0);
    EXPECT_EQ(rs.value(QStringLiteral("DatumVon")).toDate(), d(2024, 12, 23));
    EXPECT_EQ(rs.value(QStringLiteral("DatumBis")).toDate(), d(2025, 1, 6));
    EXPECT_EQ(rs.value(QStringLiteral("AnfAnzahl")).toInt(), 0);
    EXPECT_EQ(rs.value(QStringLiteral("EndAnzahl")).toInt(), 0);

    EXPECT_EQ(countRows(QStringLiteral("SELECT * FROM t_LOG WHERE KZ = 1 AND Tabelle = 'Event'")), 7);
    EXPECT_EQ(ctx().undo.caption(), QStringLiteral("Rückgängig: Event Neu"));

    const int logged = logRows();
    const HolidayImportResult again = import.importPeriods(readFerien());
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyStored, 7);
    EXPECT_EQ(generalFreeDays().size(), 7u);
    EXPECT_EQ(logRows(), logged);
}

// "The same" is the same name without regard to case, and the same days; a period
// given twice in one import is stored once; another name or other days is new.
TEST_F(HolidayImport, SameMeansSameNameAndSameDays)
{
    addEvent(QStringLiteral("Herbstferien"), 0, d(2024, 10, 14), d(2024, 10, 26));
    addClass(7, QStringLiteral("10A"));
    addEvent(QStringLiteral("Osterferien"), 7, d(2025, 4, 14), d(2025, 4, 26));  // a class's, not general

    const std::vector<CalendarPeriod> periods = {
        {QStringLiteral("HERBSTFERIEN"), d(2024, 10, 14), d(2024, 10, 26)},   // same
        {QStringLiteral("Herbstferien"), d(2024, 10, 14), d(2024, 10, 25)},   // other days
        {QStringLiteral("Herbstpause"), d(2024, 10, 14), d(2024, 10, 26)},    // other name
        {QStringLiteral("Osterferien"), d(2025, 4, 14), d(2025, 4, 26)},      // only a class has it
        {QStringLiteral("Osterferien"), d(2025, 4, 14), d(2025, 4, 26)},      // twice in the file
        {QStringLiteral("Ferien ’25"), d(2025, 5, 2), d(2025, 5, 2)},         // stored as "Ferien `25"
        {QStringLiteral("Ferien `25"), d(2025, 5, 2), d(2025, 5, 2)},         // the same once stored
    };
    const HolidayImportResult r = SchoolHolidayImport(ctx()).importPeriods(periods);
    EXPECT_EQ(r.added, 4);
    EXPECT_EQ(r.alreadyStored, 3);
    const std::vector<CalendarPeriod> expected = {
        {QStringLiteral("Herbstferien"), d(2024, 10, 14), d(2024, 10, 26)},
        {QStringLiteral("Herbstferien"), d(2024, 10, 14), d(2024, 10, 25)},
        {QStringLiteral("Herbstpause"), d(2024, 10, 14), d(2024, 10, 26)},
        {QStringLiteral("Osterferien"), d(2025, 4, 14), d(2025, 4, 26)},
        {QStringLiteral("Ferien `25"), d(2025, 5, 2), d(2025, 5, 2)},
    };
    EXPECT_EQ(generalFreeDays(), expected);
}

// The dialog's marks: overlapping a general free day (a class's entry does not
// count), and being stored already.
TEST_F(HolidayImport, MarksOverlapsWithGeneralFreeDays)
{
    addEvent(QStringLiteral("Weihnachtsferien"), 0, d(2024, 12, 23), d(2025, 1, 6));
    addEvent(QStringLiteral("Studientag"), 0, d(2024, 10, 28), d(2024, 10, 28));
    addClass(7, QStringLiteral("10A"));
    addEvent(QStringLiteral("Klassenfahrt"), 7, d(2025, 4, 14), d(2025, 4, 18));

    const std::vector<CalendarPeriod> periods = {
        {QStringLiteral("Herbstferien"), d(2024, 10, 14), d(2024, 10, 27)},   // no overlap, ends the day before
        {QStringLiteral("Herbstferien"), d(2024, 10, 14), d(2024, 10, 28)},   // touches the last day
        {QStringLiteral("weihnachtsferien"), d(2024, 12, 23), d(2025, 1, 6)}, // the same
        {QStringLiteral("Neujahr"), d(2025, 1, 1), d(2025, 1, 1)},            // inside
        {QStringLiteral("Osterferien"), d(2025, 4, 14), d(2025, 4, 26)},      // only a class entry there
    };
    const std::vector<HolidayCandidate> c = SchoolHolidayImport(ctx()).candidates(periods);
    ASSERT_EQ(c.size(), periods.size());
    const bool overlaps[] = {false, true, true, true, false};
    const bool stored[] = {false, false, true, false, false};
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].overlapsFreeDays, overlaps[i]) << i;
        EXPECT_EQ(c[i].alreadyStored, stored[i]) << i;
        EXPECT_EQ(c[i].period.first, periods[i].first);
    }
    EXPECT_EQ(generalFreeDays().size(), 2u);  // marking stores nothing
}

// Undo takes an import back entry by entry, newest first.
TEST_F(HolidayImport, UndoTakesTheImportBack)
{
    addEvent(QStringLiteral("Studientag"), 0, d(2024, 10, 28), d(2024, 10, 28));
    const std::vector<CalendarPeriod> periods = {
        {QStringLiteral("Herbstferien"), d(2024, 10, 14), d(2024, 10, 26)},
        {QStringLiteral("Weihnachtsferien"), d(2024, 12, 23), d(2025, 1, 6)},
    };
    ASSERT_EQ(SchoolHolidayImport(ctx()).importPeriods(periods).added, 2);
    ASSERT_EQ(generalFreeDays().size(), 3u);

    ctx().undo.undoLast();
    std::vector<CalendarPeriod> left = generalFreeDays();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], periods[0]);
    ctx().undo.undoLast();
    left = generalFreeDays();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, QStringLiteral("Studientag"));
    EXPECT_EQ(countRows(QStringLiteral("SELECT * FROM t_LOG")), 0);
}

// One transaction: when the database refuses one entry, none is stored and no log
// entry stays.
TEST_F(HolidayImport, ARefusedEntryStoresNothing)
{
    ctx().db.executeRaw(QStringLiteral("CREATE TRIGGER refuse_summer BEFORE INSERT ON t_Event "
                                       "WHEN NEW.DatumVon >= '2025-07-01' BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    const int logged = logRows();
    EXPECT_THROW(SchoolHolidayImport(ctx()).importPeriods(readFerien()), DbError);
    EXPECT_TRUE(generalFreeDays().empty());
    EXPECT_EQ(logRows(), logged);
}

}  // namespace
}  // namespace quorvan::exchange
