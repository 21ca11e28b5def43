/*
 * Tests the calendar event helpers: consecutiveRuns groups days into periods that periodLine
 * formats, and classFromFilter reads a class number out of a filter string. The EventsDb fixture
 * then drives saveNewEvents, findEventOfDay, changeEventOfDay and deleteEventOfDay against the
 * t_Event table. Each test checks stored rows, log rows, user messages and undo. The day and class
 * passed to the lookup decide which entry a change or delete acts on.
 */
#include "AbsenceRecord.h"
#include "CalendarEvents.h"
#include "CalendarFixture.h"
#include "DataAccess.h"
#include "Recordset.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvan {
namespace {

// Every date in these tests lies in March 2025 unless a case needs a month or year boundary.
QDate march(int day)
{
    return QDate(2025, 3, day);
}

// Input order is irrelevant: days 9,4,10,3,5 sort to 3,4,5 and 9,10, giving two runs. A duplicate
// day joins its run, runs cross month and year ends, and no days give no runs.
TEST(ConsecutiveRuns, SplitsSortedDaysIntoRuns)
{
    struct Case {
        std::vector<QDate> days;
        std::vector<QString> lines;
    } cases[] = {
        {{march(9), march(4), march(10), march(3), march(5)},
         {QStringLiteral("03.03.2025 - 05.03.2025"), QStringLiteral("09.03.2025 - 10.03.2025")}},
        {{march(7)}, {QStringLiteral("07.03.2025 - 07.03.2025")}},
        {{march(31), QDate(2025, 4, 1), march(30)}, {QStringLiteral("30.03.2025 - 01.04.2025")}},
        {{march(2), march(2), march(3)}, {QStringLiteral("02.03.2025 - 03.03.2025")}},
        {{march(1), march(3), march(5)},
         {QStringLiteral("01.03.2025 - 01.03.2025"), QStringLiteral("03.03.2025 - 03.03.2025"),
          QStringLiteral("05.03.2025 - 05.03.2025")}},
        {{QDate(2024, 12, 31), QDate(2025, 1, 1)}, {QStringLiteral("31.12.2024 - 01.01.2025")}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<QString> lines;
        // periodLine renders a run as "first - last" in dd.MM.yyyy, so a single day shows the same
        // date twice.
        for (const auto& run : consecutiveRuns(c.days)) lines.push_back(periodLine(run));
        EXPECT_EQ(lines, c.lines);
    }
}

// Only the token after the last blank counts, and trailing blanks are skipped first. Empty, blank
// or non-numeric tails yield 0, and out-of-range numbers clamp to the int limits.
TEST(ClassFromFilter, NumberAfterTheLastBlank)
{
    EXPECT_EQ(classFromFilter(QString()), 0);
    EXPECT_EQ(classFromFilter(QStringLiteral("   ")), 0);
    EXPECT_EQ(classFromFilter(QStringLiteral("WHERE KlassenID = 7")), 7);
    EXPECT_EQ(classFromFilter(QStringLiteral(" WHERE KlassenID = 12  ")), 12);
    EXPECT_EQ(classFromFilter(QStringLiteral("WHERE Name = x")), 0);
    // A number beyond 32 bits names no class; reading it must not overflow.
    EXPECT_EQ(classFromFilter(QStringLiteral("WHERE KlassenID = 99999999999")), std::numeric_limits<int>::max());
    EXPECT_EQ(classFromFilter(QStringLiteral("WHERE KlassenID = -99999999999")), std::numeric_limits<int>::min());
}

class EventsDb : public test::CalendarFixture {
protected:
    // Baseline input that tests alter field by field; the amounts are given as text because
    // parsing them is part of what is tested.
    EventInput input(const QString& description)
    {
        EventInput in;
        in.description = description;
        in.text = QStringLiteral("Zeugniskonferenz");
        in.anfAmountText = QStringLiteral("2");
        in.anfLessons = true;
        in.endAmountText = QStringLiteral("30");
        in.endLessons = false;
        return in;
    }
    // Reads every event row in insertion (ID) order and unscrambles it through eventFromRow, so
    // tests compare plain values.
    std::vector<EventRecord> all()
    {
        std::vector<EventRecord> out;
        Recordset rs(ctx().db, selectAllSql(Tables::Event) + QStringLiteral("ORDER BY ID"));
        for (; !rs.eof(); rs.moveNext()) out.push_back(eventFromRow(ctx().scrambler, rs));
        return out;
    }
};

TEST_F(EventsDb, NewEntriesOnePerRun)
{
    // Five unsorted days form two runs (3–5 and 9–10), so exactly two rows must appear, one per
    // run, in that order.
    const auto runs = consecutiveRuns({march(10), march(3), march(9), march(5), march(4)});
    ASSERT_EQ(saveNewEvents(ctx(), runs, classFromFilter(QStringLiteral("WHERE KlassenID = 3")), input(QStringLiteral("Praktikum"))),
              EventSaveResult::Saved);
    const auto rows = all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].from, march(3));
    EXPECT_EQ(rows[0].to, march(5));
    EXPECT_EQ(rows[1].from, march(9));
    EXPECT_EQ(rows[1].to, march(10));
    for (const auto& r : rows) {
        EXPECT_EQ(r.name, QStringLiteral("Praktikum"));
        EXPECT_EQ(r.classId, 3);
        EXPECT_EQ(r.text, QStringLiteral("Zeugniskonferenz"));
        EXPECT_TRUE(r.anfLessons);
        EXPECT_EQ(r.anfAmount, 2);
        EXPECT_FALSE(r.endLessons);
        EXPECT_EQ(r.endAmount, 30);
    }
    // Stored scrambled, each insertion logged.
    EXPECT_EQ(countRows(QStringLiteral("SELECT * FROM t_Event WHERE Name = 'Praktikum'")), 0);
    // One log row with KZ 1 per inserted run.
    EXPECT_EQ(countRows(QStringLiteral("SELECT * FROM t_LOG WHERE KZ = 1 AND Tabelle = 'Event'")), 2);
}

// An empty or blank amount is stored as 0. Any text that is not plain digits, including a sign or
// a decimal comma, is refused by both save and change.
TEST_F(EventsDb, EmptyAmountsAreZeroAndBadOnesAreRefused)
{
    EventInput in = input(QStringLiteral("Ferien"));
    in.anfAmountText.clear();
    in.endAmountText = QStringLiteral(" ");
    ASSERT_EQ(saveNewEvents(ctx(), consecutiveRuns({march(1)}), 0, in), EventSaveResult::Saved);
    EXPECT_EQ(all()[0].anfAmount, 0);
    EXPECT_EQ(all()[0].from, all()[0].to);

    for (const char* bad : {"x1", "-2", "1,5"}) {
        in.endAmountText = QString::fromUtf8(bad);
        EXPECT_EQ(saveNewEvents(ctx(), consecutiveRuns({march(2)}), 0, in), EventSaveResult::BadAmount);
        // Each refusal posts the digits-only message through the platform.
        EXPECT_EQ(stick.platform.lastMessage(), QString::fromUtf8(kMsgDigitsOnly));
        EXPECT_EQ(changeEventOfDay(ctx(), march(1), 0, in), EventSaveResult::BadAmount);
    }
    // The refused saves added no row, and the refused changes left the first row's end amount at
    // 0.
    EXPECT_EQ(all().size(), 1u);
    EXPECT_EQ(all()[0].endAmount, 0);
}

// Three entries overlap on day 4, inserted as class 5, then general (class 0), then class 6. The
// lookup returns the earliest row that is either general or for the asked class. Class 6 therefore
// gets the general entry, because it was inserted before the class 6 one.
TEST_F(EventsDb, TheEntryOfADayIsTheFirstGeneralOrClassEntry)
{
    ASSERT_EQ(saveNewEvents(ctx(), consecutiveRuns({march(3), march(4)}), 5, input(QStringLiteral("Klasse 5"))),
              EventSaveResult::Saved);
    ASSERT_EQ(saveNewEvents(ctx(), consecutiveRuns({march(4)}), 0, input(QStringLiteral("Allgemein"))),
              EventSaveResult::Saved);
    ASSERT_EQ(saveNewEvents(ctx(), consecutiveRuns({march(4)}), 6, input(QStringLiteral("Klasse 6"))),
              EventSaveResult::Saved);
    EXPECT_EQ(findEventOfDay(ctx(), march(4), 5)->name, QStringLiteral("Klasse 5"));
    EXPECT_EQ(findEventOfDay(ctx(), march(4), 6)->name, QStringLiteral("Allgemein"));
    EXPECT_EQ(findEventOfDay(ctx(), march(4), 0)->name, QStringLiteral("Allgemein"));
    EXPECT_EQ(findEventOfDay(ctx(), march(3), 5)->name, QStringLiteral("Klasse 5"));
    // Day 3 has only the class 5 entry, which does not apply to class 6.
    EXPECT_FALSE(findEventOfDay(ctx(), march(3), 6));
    EXPECT_FALSE(findEventOfDay(ctx(), march(5), 5));
}

TEST_F(EventsDb, ChangeKeepsPeriodAndClass)
{
    ASSERT_EQ(saveNewEvents(ctx(), consecutiveRuns({march(3), march(4), march(5)}), 5, input(QStringLiteral("Alt"))),
              EventSaveResult::Saved);
    EventInput in;
    in.description = QStringLiteral("  Neu  ");
    in.text = QStringLiteral(" mehr ");
    in.anfAmountText = QStringLiteral("15");
    in.anfLessons = false;
    in.endLessons = true;
    // Day 4 addresses the entry spanning 3–5. The change trims description and text and leaves
    // dates and class alone. The end amount text is empty here, so it becomes 0.
    ASSERT_EQ(changeEventOfDay(ctx(), march(4), 5, in), EventSaveResult::Saved);
    const auto r = all().at(0);
    EXPECT_EQ(r.name, QStringLiteral("Neu"));
    EXPECT_EQ(r.text, QStringLiteral("mehr"));
    EXPECT_EQ(r.from, march(3));
    EXPECT_EQ(r.to, march(5));
    EXPECT_EQ(r.classId, 5);
    EXPECT_FALSE(r.anfLessons);
    EXPECT_EQ(r.anfAmount, 15);
    EXPECT_TRUE(r.endLessons);
    EXPECT_EQ(r.endAmount, 0);
    EXPECT_EQ(ctx().undo.caption(), QString::fromUtf8("Rückgängig: Event Änderung"));
    // One undo step restores the previous description.
    ctx().undo.undoLast();
    EXPECT_EQ(all().at(0).name, QStringLiteral("Alt"));
}

// A blank description and a day with no entry are refused without touching the table. All three
// refusals, the delete included, post one message each.
TEST_F(EventsDb, RefusalsChangeNothing)
{
    ASSERT_EQ(saveNewEvents(ctx(), consecutiveRuns({march(3)}), 0, input(QStringLiteral("Alt"))), EventSaveResult::Saved);
    EXPECT_EQ(changeEventOfDay(ctx(), march(3), 0, input(QStringLiteral("   "))), EventSaveResult::EmptyDescription);
    EXPECT_EQ(stick.platform.lastMessage(), QString::fromUtf8(kMsgMissingEntry));
    EXPECT_EQ(changeEventOfDay(ctx(), march(8), 0, input(QStringLiteral("Neu"))), EventSaveResult::Missing);
    EXPECT_EQ(stick.platform.lastMessage(), QString::fromUtf8(kMsgDateError));
    EXPECT_FALSE(deleteEventOfDay(ctx(), march(8), 0));
    EXPECT_EQ(stick.platform.messages.size(), 3u);
    EXPECT_EQ(all().at(0).name, QStringLiteral("Alt"));
}

TEST_F(EventsDb, DeleteIsLoggedAndUndone)
{
    ASSERT_EQ(saveNewEvents(ctx(), consecutiveRuns({march(3), march(4)}), 0, input(QStringLiteral("Weg"))),
              EventSaveResult::Saved);
    // Class 2 still reaches the general entry, and deleting through day 4 removes the whole 3–4
    // entry.
    EXPECT_TRUE(deleteEventOfDay(ctx(), march(4), 2));
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(ctx().undo.caption(), QString::fromUtf8("Rückgängig: Event Löschen"));
    // Undo reinserts the entry with its full period.
    ctx().undo.undoLast();
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(all()[0].name, QStringLiteral("Weg"));
    EXPECT_EQ(all()[0].to, march(4));
}

// A character outside the scrambler's alphabet throws before anything is written. Neither run is
// stored and no log row exists, so the batch fails as a whole.
TEST_F(EventsDb, DescriptionOutsideTheAlphabetIsRefusedWholly)
{
    EXPECT_THROW(saveNewEvents(ctx(), consecutiveRuns({march(3), march(9)}), 0, input(QStringLiteral("Ferien \u263A"))),
                 InvalidCharacter);
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(countRows(QStringLiteral("SELECT * FROM t_LOG WHERE Tabelle = 'Event'")), 0);
}

}  // namespace
}  // namespace quorvan

namespace quorvan {
namespace {

TEST_F(EventsDb, AChangeKeepsADamagedDescriptionTheTeacherLeftAsShown)
{
    ASSERT_EQ(saveNewEvents(ctx(), consecutiveRuns({march(3)}), 0, input(QStringLiteral("Betriebsausflug"))),
              EventSaveResult::Saved);
    // Replaces the 21st character of the stored scrambled name, so the description read back
    // differs from what was saved.
    ctx().db.executeRaw(QStringLiteral("UPDATE t_Event SET Name = substr(Name, 1, 20) || 'Ş' || substr(Name, 22)"));
    auto rawName = [&] {
        Recordset rs(ctx().db, QStringLiteral("SELECT Name FROM t_Event"));
        return rs.value(0).toString();
    };
    const QString damaged = rawName();
    const auto shown = findEventOfDay(ctx(), march(3), 0);
    ASSERT_TRUE(shown);
    // The dialog shows the description as read; only text and amounts change.
    EventInput in = input(shown->name);
    in.text = QStringLiteral("Neuer Text");
    ASSERT_EQ(changeEventOfDay(ctx(), march(3), 0, in), EventSaveResult::Saved);
    EXPECT_EQ(rawName(), damaged);
    EXPECT_EQ(all().at(0).text, QStringLiteral("Neuer Text"));
    // A description typed anew replaces it.
    ASSERT_EQ(changeEventOfDay(ctx(), march(3), 0, input(QStringLiteral("Ausflug"))), EventSaveResult::Saved);
    EXPECT_EQ(all().at(0).name, QStringLiteral("Ausflug"));
}

}  // namespace
}  // namespace quorvan
