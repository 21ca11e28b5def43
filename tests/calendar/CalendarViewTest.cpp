// The year planner without a window: day finding, week numbers, day marks,
// selection rules, birthdays and the greeting's sentence and digits.

#include "CalendarFixture.h"

#include "calendar/Birthdays.h"
#include "calendar/CalendarLayout.h"
#include "calendar/CalendarSelection.h"
#include "calendar/DayMarks.h"
#include "core/DataAccess.h"

#include <gtest/gtest.h>

using namespace quorvan;
using namespace quorvan::calendar;
using quorvan::test::CalendarFixture;

namespace {

// The screen surface of 11025 x 7935 twips: separators 45, slots 2677.5 wide
// (2722.5 apart), day columns 334.69, slot rows 2548.33 high, title band 360,
// day rows 312.62.
CalendarLayout screenLayout(int year)
{
    // The layout starts at January of the given year, so slot 0 is January and slot 11 December;
    // four slots sit in each row, so slot n lies in column n mod 4 and row n / 4, which the clicks
    // below use for December 2024 (column 3, row 2, x 3 × 2722.5, y 5096.7).
    return CalendarLayout(QDate(year, 1, 1), CalendarGeometry::forScreen(11025, 7935));
}

// One dayAt probe: a label printed on failure, the year whose January fills slot 0, the point in
// twips from the surface's top-left corner, and the day the point should hit.
struct Click {
    const char* what;
    int year;  // first shown month: January of it
    double x, y;
    QDate expected;  // invalid: no day
};

}  // namespace

TEST(CalendarLayoutTest, GeometryOfTheScreenSurface)
{
    const CalendarGeometry g = CalendarGeometry::forScreen(11025, 7935);
    EXPECT_DOUBLE_EQ(g.m, 45);
    EXPECT_DOUBLE_EQ(g.colW, 2677.5);
    // Eight columns share a slot's width: one for week numbers and seven for Monday to Sunday, so
    // 2677.5 / 8 = 334.6875 per column.
    EXPECT_DOUBLE_EQ(g.dayW, 2677.5 / 8);
    EXPECT_NEAR(g.rowH, 2548.333, 0.001);
    // Below the 360-twip title band the slot holds seven equal rows, the weekday heading and up to
    // six week rows: (2548.333 − 360) / 7 ≈ 312.62.
    EXPECT_NEAR(g.dayH, (2548.333 - 360) / 7, 0.001);
    // Slot 6 (July): column 2, row 1.
    EXPECT_DOUBLE_EQ(g.slotLeft(6), 45 + 2 * 2722.5);
    EXPECT_NEAR(g.slotTop(6), 2548.333, 0.001);
}

TEST(CalendarLayoutTest, PrintedPageKeepsTheScreensProportionsOnPortrait)
{
    // A4 portrait: 11906 x 16838 twips; origin 60 pixels in.
    const CalendarGeometry p = CalendarGeometry::forPrinter(11906, 16838, 11025, 7935);
    // 900 twips is the 60-pixel origin at 15 twips per pixel; the width then takes 90 and twice
    // that 900 from the page width.
    EXPECT_DOUBLE_EQ(p.x0, 900);
    EXPECT_DOUBLE_EQ(p.width, 11906 - 90 - 1800);
    // On portrait the height follows the usable width at the screen's 7935/11025 proportion
    // instead of the page height: 11816 × 0.71973 − 1800 ≈ 6704.4.
    EXPECT_NEAR(p.height, (11906 - 90) * (7935.0 / 11025.0) - 1800, 0.001);
    // Landscape: the page's own height.
    const CalendarGeometry l = CalendarGeometry::forPrinter(16838, 11906, 11025, 7935);
    // On landscape the page's shorter side is its height, so the same subtraction as for the width
    // applies: 11906 − 90 − 1800 = 10016.
    EXPECT_DOUBLE_EQ(l.height, 11906 - 90 - 1800);
}

TEST(CalendarLayoutTest, DayUnderTheMouse)
{
    // February 2021 (slot 1) begins on a Monday and has four week rows;
    // December 2024 (slot 11) ends on a Tuesday and has six.
    const Click clicks[] = {
        {"Feb 2021, Monday of the first row", 2021, 2722.5 + 500, 800, QDate(2021, 2, 1)},
        {"Feb 2021, Sunday of the fourth row", 2021, 2722.5 + 2500, 1700, QDate(2021, 2, 28)},
        {"Feb 2021, below its four rows", 2021, 2722.5 + 500, 2030, QDate()},
        {"Feb 2021, week column", 2021, 2722.5 + 200, 800, QDate()},
        {"Feb 2021, weekday row", 2021, 2722.5 + 500, 500, QDate()},
        {"Feb 2021, title band", 2021, 2722.5 + 500, 100, QDate()},
        {"separator left of February", 2021, 2722.5 + 20, 800, QDate()},
        {"Jan 2021, the 1st is a Friday", 2021, 45 + 5.5 * 334.6875, 800, QDate(2021, 1, 1)},
        {"Jan 2021, Monday before the 1st", 2021, 45 + 1.5 * 334.6875, 800, QDate()},
        {"Dec 2024, Sunday the 1st", 2024, 3 * 2722.5 + 2500, 5096.7 + 800, QDate(2024, 12, 1)},
        {"Dec 2024, Monday of the sixth row", 2024, 3 * 2722.5 + 500, 5096.7 + 672.6 + 5 * 312.6 + 150,
         QDate(2024, 12, 30)},
        {"Dec 2024, Tuesday of the sixth row", 2024, 3 * 2722.5 + 45 + 2.5 * 334.6875,
         5096.7 + 672.6 + 5 * 312.6 + 150, QDate(2024, 12, 31)},
        {"Dec 2024, Wednesday after the 31st", 2024, 3 * 2722.5 + 45 + 3.5 * 334.6875,
         5096.7 + 672.6 + 5 * 312.6 + 150, QDate()},
        {"Dec 2024, Monday before the 1st", 2024, 3 * 2722.5 + 500, 5096.7 + 800, QDate()},
        {"Jul 2024, middle slot row", 2024, 2 * 2722.5 + 45 + 1.5 * 334.6875, 2548.4 + 672.7 + 1.5 * 312.6,
         QDate(2024, 7, 8)},
        {"bottom band", 2024, 500, 3 * 2548.34 + 50, QDate()},
        {"right of the last slot", 2024, 4 * 2722.5 + 10, 800, QDate()},
        {"left of the surface", 2024, -5, 800, QDate()},
    };
    // A slot's left edge plus (k + 0.5) day widths hits the middle of column k, where column 0 is
    // the week column and 1 to 7 run Monday to Sunday; downwards, 672.6 passes the title band and
    // weekday row and each 312.6 skips a week row. For example Dec 2024's Tuesday: 3 × 2722.5 + 45
    // + 2.5 × 334.6875 is column 2, and 5096.7 + 672.6 + 5 × 312.6 + 150 lies inside the sixth
    // row.
    for (const Click& c : clicks) {
        // A fresh layout per case, so each case's year sets which January fills slot 0.
        const auto day = screenLayout(c.year).dayAt(c.x, c.y);
        // dayAt returns an optional; value_or maps "no day" to an invalid QDate so hits and misses
        // compare against the same field.
        EXPECT_EQ(day.value_or(QDate()), c.expected) << c.what;
    }
}

TEST(CalendarLayoutTest, EveryCellCentreFindsItsDay)
{
    for (int year : {2021, 2024, 2026}) {
        // Starting in August makes the twelve shown months cross a year turn, so cells in both
        // calendar years are checked.
        const CalendarLayout l(QDate(year, 8, 1), CalendarGeometry::forScreen(11025, 7935));
        // Every shown day from firstDay to lastDay; ASSERT stops at the first miss instead of
        // reporting hundreds of follow-on failures.
        for (QDate d = l.firstDay(); d <= l.lastDay(); d = d.addDays(1)) {
            // cellOf is the inverse of dayAt; the centre keeps the probe away from cell borders
            // where rounding could reach a neighbour.
            const QPointF c = l.cellOf(d).center();
            ASSERT_EQ(l.dayAt(c.x(), c.y()).value_or(QDate()), d) << d.toString().toStdString();
        }
    }
}

TEST(CalendarLayoutTest, WeekRowsOfMonths)
{
    // 28 days starting on a Monday fill exactly four Monday-to-Sunday rows.
    EXPECT_EQ(CalendarLayout::weekRows(QDate(2021, 2, 1)), 4);   // common February from a Monday
    EXPECT_EQ(CalendarLayout::weekRows(QDate(2024, 12, 1)), 6);  // the 31st on a Tuesday
    EXPECT_EQ(CalendarLayout::weekRows(QDate(2018, 12, 1)), 6);  // the 31st on a Monday
    EXPECT_EQ(CalendarLayout::weekRows(QDate(2025, 12, 1)), 5);  // the 31st on a Wednesday
    // weekRowOf counts from 1: Sunday 1 December 2024 is alone in row 1, and the Monday after it
    // opens row 2.
    EXPECT_EQ(CalendarLayout::weekRowOf(QDate(2024, 12, 1)), 1);
    EXPECT_EQ(CalendarLayout::weekRowOf(QDate(2024, 12, 2)), 2);
    EXPECT_EQ(CalendarLayout::weekRowOf(QDate(2024, 12, 31)), 6);
}

// The cases follow ISO 8601 weeks, where week 1 holds the year's first Thursday: Friday 1 January
// 2021 still belongs to week 53 of 2020, while Monday 30 December 2024 shares its week with
// Thursday 2 January 2025 and is week 1.
TEST(CalendarLayoutTest, WeekNumbersAtTheTurnOfTheYear)
{
    const struct {
        QDate day;
        int week;
    } turns[] = {
        {QDate(2021, 1, 1), 53},  {QDate(2021, 1, 3), 53},  {QDate(2021, 1, 4), 1},   {QDate(2020, 12, 31), 53},
        {QDate(2024, 12, 30), 1}, {QDate(2024, 12, 31), 1}, {QDate(2025, 1, 1), 1},   {QDate(2015, 12, 31), 53},
        {QDate(2016, 1, 1), 53},  {QDate(2016, 1, 4), 1},   {QDate(2007, 12, 31), 1}, {QDate(2008, 12, 29), 1},
        {QDate(2026, 12, 31), 53}, {QDate(2027, 1, 3), 53}, {QDate(2027, 1, 4), 1},   {QDate(2023, 1, 1), 52},
        {QDate(2023, 1, 2), 1},
    };
    for (const auto& t : turns) EXPECT_EQ(weekNumber(t.day), t.week) << t.day.toString().toStdString();
    // The rows of January 2021 show the weeks of the 1st, 8th, 15th, 22nd and 29th.
    const int rows[] = {53, 1, 2, 3, 4};
    // Unlike weekRowOf, weekNumberOfRow takes a zero-based row index next to the month's first
    // day.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(CalendarLayout::weekNumberOfRow(QDate(2021, 1, 1), r), rows[r]);
    // December 2024: the sixth row (30 and 31) is week 1 of 2025.
    EXPECT_EQ(CalendarLayout::weekNumberOfRow(QDate(2024, 12, 1), 5), 1);
}

TEST(CalendarSelectionTest, ClickShiftAndCtrl)
{
    using Keys = CalendarSelection::Keys;
    CalendarSelection s;
    s.click(QDate(2024, 3, 3), Keys::Ctrl);  // no anchor yet: a plain click
    EXPECT_EQ(s.days(), std::vector<QDate>{QDate(2024, 3, 3)});
    // A plain click sets the anchor to 1 March.
    s.click(QDate(2024, 3, 1), Keys::None);
    // Shift selects the inclusive range from the anchor, 1 to 5 March, five days, and moves the
    // anchor to the shift-clicked day.
    s.click(QDate(2024, 3, 5), Keys::Shift);
    EXPECT_EQ(s.days().size(), 5u);
    EXPECT_EQ(*s.anchor(), QDate(2024, 3, 5));
    // Ctrl toggles one day: 3 March drops out of the range.
    s.click(QDate(2024, 3, 3), Keys::Ctrl);
    EXPECT_EQ(s.days(), (std::vector<QDate>{QDate(2024, 3, 1), QDate(2024, 3, 2), QDate(2024, 3, 4), QDate(2024, 3, 5)}));
    EXPECT_EQ(*s.anchor(), QDate(2024, 3, 5));  // Ctrl keeps the anchor
    // The same Ctrl click again toggles 3 March back in.
    s.click(QDate(2024, 3, 3), Keys::Ctrl);
    EXPECT_TRUE(s.contains(QDate(2024, 3, 3)));
    // Shift backwards from the anchor.
    s.click(QDate(2024, 2, 28), Keys::Shift);
    // The backward range from the anchor 5 March to 28 February replaces the earlier selection: 28
    // and 29 February (2024 is a leap year) plus five March days make seven, and days() comes back
    // in ascending order.
    EXPECT_EQ(s.days().front(), QDate(2024, 2, 28));
    EXPECT_EQ(s.days().back(), QDate(2024, 3, 5));
    EXPECT_EQ(s.days().size(), 7u);
    // Shift and Ctrl together: nothing.
    s.click(QDate(2024, 4, 1), Keys::ShiftCtrl);
    EXPECT_EQ(s.days().size(), 7u);
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.anchor());
}

// Writes t_Event and pupil rows directly in their stored form so DayMarks is tested against the
// database alone.
class DayMarksTest : public CalendarFixture {
protected:
    int addEvent(const QString& name, int classId, const QDate& from, const QDate& to)
    {
        // nextId supplies the next id for the table.
        const int id = nextId(ctx().db, Tables::Event);
        // The name goes in scrambled, and both dates as stored date text at midnight; the start
        // and end hour fields are fixed at 1, 0, 1, 0.
        ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, KlassenID, DatumVon, DatumBis, AnfStd, "
                                           "AnfAnzahl, EndStd, EndAnzahl) VALUES (?,?,?,?,?,1,0,1,0)"),
                            {id, ctx().scrambler.scramble(name), classId, storedDateText(QDateTime(from, QTime())),
                             storedDateText(QDateTime(to, QTime()))});
        return id;
    }
    void setBorn(int pupil, const QDate& born)
    {
        // The table name holds an umlaut, so it is quoted in the SQL.
        ctx().db.executeRaw(QStringLiteral("UPDATE \"t_Schüler\" SET Geburtsdatum = ? WHERE ID = ?"),
                            {storedDateText(QDateTime(born, QTime())), pupil});
    }
};

TEST_F(DayMarksTest, EntriesTouchingTheShownPeriodsEnds)
{
    const QDate first(2024, 1, 1), last(2024, 12, 31);
    // Ends exactly on the first shown day, so it must still be marked there.
    const int endsOnFirst = addEvent(QStringLiteral("Weihnachtsferien"), 0, QDate(2023, 12, 20), first);
    const int startsOnLast = addEvent(QStringLiteral("Weihnachtsferien"), 0, last, QDate(2025, 1, 6));
    // Ends on 31 December 2023, one day before the period, so it gives no mark.
    addEvent(QStringLiteral("Vorher"), 0, QDate(2023, 12, 1), QDate(2023, 12, 31));
    addEvent(QStringLiteral("Nachher"), 0, QDate(2025, 1, 1), QDate(2025, 1, 3));
    const int three = addEvent(QStringLiteral("Brückentage"), 0, QDate(2024, 5, 8), QDate(2024, 5, 10));
    // Class 7's entry; the class-0 view must leave it out.
    const int own = addEvent(QStringLiteral("Praktikum"), 7, QDate(2024, 6, 3), QDate(2024, 6, 3));
    addEvent(QStringLiteral("Andere Klasse"), 8, QDate(2024, 6, 4), QDate(2024, 6, 4));

    const DayMarks general = DayMarks::ofEvents(ctx(), first, last, 0);
    // There is one mark for each day an entry covers inside the period: 1 + 1 + 3 = 5, while the
    // class entries and the two outside entries add none.
    EXPECT_EQ(general.marks().size(), 5u);  // 1 Jan, 31 Dec, three days in May
    ASSERT_TRUE(general.first(first));
    EXPECT_EQ(general.first(first)->id, endsOnFirst);
    ASSERT_TRUE(general.first(last));
    EXPECT_EQ(general.first(last)->id, startsOnLast);
    // Each day of a multi-day entry carries the same entry id.
    for (int d = 8; d <= 10; ++d) EXPECT_EQ(general.first(QDate(2024, 5, d))->id, three);
    EXPECT_FALSE(general.any(QDate(2024, 5, 11)));
    EXPECT_FALSE(general.any(QDate(2024, 6, 3)));

    const DayMarks ofClass = DayMarks::ofEvents(ctx(), first, last, 7);
    ASSERT_TRUE(ofClass.first(QDate(2024, 6, 3)));
    EXPECT_EQ(ofClass.first(QDate(2024, 6, 3))->id, own);
    EXPECT_EQ(ofClass.first(QDate(2024, 6, 3))->classId, 7);
    // Asking for class 7 does not show class 8's entry.
    EXPECT_FALSE(ofClass.any(QDate(2024, 6, 4)));
}

TEST_F(DayMarksTest, BirthdaysInTheShownPeriod)
{
    const int leap = addPupil(QStringLiteral("Schaltjahr"), QStringLiteral("Lea"));
    const int march = addPupil(QStringLiteral("Merz"), QStringLiteral("Max"));
    const int september = addPupil(QStringLiteral("Herbst"), QStringLiteral("Sina"));
    const int young = addPupil(QStringLiteral("Neu"), QStringLiteral("Nora"));
    const int none = addPupil(QStringLiteral("Ohne"), QStringLiteral("Olaf"));
    setBorn(leap, QDate(2008, 2, 29));
    setBorn(march, QDate(1990, 3, 10));
    setBorn(september, QDate(1990, 9, 10));
    setBorn(young, QDate(2024, 9, 1));  // born within the shown period: no mark
    (void)none;

    // A school year: August 2024 to July 2025.
    const DayMarks year = DayMarks::ofBirthdays(ctx(), QDate(2024, 8, 1), QDate(2025, 7, 31));
    // Three marks: Lea, Max and Sina; Nora is born inside the period and Olaf gets no birth date
    // here.
    ASSERT_EQ(year.marks().size(), 3u);
    // Each birthday is placed in whichever year its day falls inside August 2024 to July 2025: 10
    // September in 2024, 10 March in 2025.
    EXPECT_EQ(year.first(QDate(2024, 9, 10))->id, september);
    EXPECT_EQ(year.first(QDate(2025, 3, 10))->id, march);
    EXPECT_EQ(year.first(QDate(2025, 2, 28))->id, leap);  // no 29 February in 2025
    // Birthday marks carry class 0.
    EXPECT_EQ(year.first(QDate(2025, 2, 28))->classId, 0);

    const DayMarks leapYear = DayMarks::ofBirthdays(ctx(), QDate(2024, 1, 1), QDate(2024, 12, 31));
    // In a leap year the 29 February birthday stays on the 29th and does not also mark the 28th.
    EXPECT_EQ(leapYear.first(QDate(2024, 2, 29))->id, leap);
    EXPECT_FALSE(leapYear.any(QDate(2024, 2, 28)));

    // birthdayNames gives "first name last name" and moves a 29 February birthday to the 28th in a
    // common year.
    EXPECT_EQ(birthdayNames(ctx(), QDate(2025, 2, 28)), QStringList{QStringLiteral("Lea Schaltjahr")});
    // In 2024 Lea's birthday is the 29th, so the 28th has no name.
    EXPECT_TRUE(birthdayNames(ctx(), QDate(2024, 2, 28)).isEmpty());
}

TEST(BirthdayTest, SentencesAndDigits)
{
    const struct {
        int days;
        const char* sentence;
    } sentences[] = {{0, "hat heute Geburtstag!"},      {1, "hat morgen Geburtstag!"},
                     {2, "hat übermorgen Geburtstag!"}, {3, "hat in 3 Tagen Geburtstag!"},
                     {-1, "hatte gestern Geburtstag!"}, {-2, "hatte vorgestern Geburtstag!"},
                     {-3, "hatte vor 3 Tagen Geburtstag!"}};
    // The signed day count picks the sentence: 0, ±1 and ±2 have their own words, larger distances
    // are spelled with the number, and a negative count switches to the past tense "hatte".
    for (const auto& s : sentences) EXPECT_EQ(birthdaySentence(s.days), QString::fromUtf8(s.sentence)) << s.days;

    // Three places for hundreds, tens and units; -1 marks a leading place that is not shown, while
    // zeros after a shown leading digit stay, as in 100 and 105.
    EXPECT_EQ(ageDigits(5), (std::array<int, 3>{-1, -1, 5}));
    EXPECT_EQ(ageDigits(17), (std::array<int, 3>{-1, 1, 7}));
    EXPECT_EQ(ageDigits(100), (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(ageDigits(105), (std::array<int, 3>{1, 0, 5}));
}

TEST(BirthdayTest, TwentyNinthOfFebruary)
{
    // A 29 February birthday falls on 28 February in a common year and on the 29th in a leap year.
    EXPECT_EQ(birthdayInYear(QDate(2008, 2, 29), 2025), QDate(2025, 2, 28));
    EXPECT_EQ(birthdayInYear(QDate(2008, 2, 29), 2028), QDate(2028, 2, 29));
    // birthdayNear picks the occurrence closest to the given day across the year turn: from 2
    // January 2025, 30 December 2024 is three days back, nearer than 30 December 2025.
    EXPECT_EQ(birthdayNear(QDate(2006, 12, 30), QDate(2025, 1, 2)), QDate(2024, 12, 30));
    EXPECT_EQ(birthdayNear(QDate(2007, 1, 2), QDate(2024, 12, 30)), QDate(2025, 1, 2));
}

class ReminderTest : public CalendarFixture {
protected:
    // Writes the days before and after a birthday during which it is announced to the "Program"
    // settings section as text.
    void window(int before, int after)
    {
        ctx().settings.write(QStringLiteral("Program"), QStringLiteral("TageVorGeburtstag"), QString::number(before));
        ctx().settings.write(QStringLiteral("Program"), QStringLiteral("TageNachGeburtstag"), QString::number(after));
    }
    // Every pupil here is named Muster, so the greetings differ only in first name and date.
    int pupil(const QString& first, const QDate& born)
    {
        const int id = addPupil(QStringLiteral("Muster"), first);
        ctx().db.executeRaw(QStringLiteral("UPDATE \"t_Schüler\" SET Geburtsdatum = ? WHERE ID = ?"),
                            {storedDateText(QDateTime(born, QTime())), id});
        return id;
    }
};

TEST_F(ReminderTest, AnnouncementWindowAndSentences)
{
    // Announce from three days before until one day after.
    window(3, 1);
    const QDate today(2024, 3, 15);
    const int ahead = pupil(QStringLiteral("Anna"), QDate(2006, 3, 17));
    const int yesterday = pupil(QStringLiteral("Ben"), QDate(2005, 3, 14));
    pupil(QStringLiteral("Carl"), QDate(2005, 3, 13));  // two days ago: not announced
    pupil(QStringLiteral("Dora"), QDate(2005, 3, 19));  // four days ahead: not announced
    // The expected order is the order in which the pupils were added.
    EXPECT_EQ(pupilsToAnnounce(ctx(), today), (std::vector<int>{ahead, yesterday}));

    const BirthdayGreeting a = birthdayGreeting(ctx(), ahead, today);
    // The name line starts with a space.
    EXPECT_EQ(a.nameLine, QStringLiteral(" Anna Muster hat übermorgen Geburtstag!"));
    EXPECT_EQ(a.dateText, QStringLiteral("17.03.2006"));
    // The age is the one reached on the announced birthday: 17 March 2024 − 2006 = 18, although
    // Anna is still 17 on 15 March.
    EXPECT_EQ(a.age, 18);
    EXPECT_EQ(a.digits, (std::array<int, 3>{-1, 1, 8}));
    EXPECT_EQ(birthdayGreeting(ctx(), yesterday, today).nameLine,
              QStringLiteral(" Ben Muster hatte gestern Geburtstag!"));
    // An id with no pupil row gives a greeting whose found flag is false.
    EXPECT_FALSE(birthdayGreeting(ctx(), 9999, today).found);
}

TEST_F(ReminderTest, TurnOfTheYear)
{
    // Five days either side covers both birthdays from both sides of the year turn.
    window(5, 5);
    const int january = pupil(QStringLiteral("Jan"), QDate(2007, 1, 2));
    const int december = pupil(QStringLiteral("Dez"), QDate(2006, 12, 30));

    // 30 December: the birthday of 2 January is in three days, the 18th.
    EXPECT_EQ(pupilsToAnnounce(ctx(), QDate(2024, 12, 30)), (std::vector<int>{january, december}));
    // The coming birthday is 2 January 2025, so the age is 2025 − 2007 = 18.
    const BirthdayGreeting coming = birthdayGreeting(ctx(), january, QDate(2024, 12, 30));
    EXPECT_EQ(coming.nameLine, QStringLiteral(" Jan Muster hat in 3 Tagen Geburtstag!"));
    EXPECT_EQ(coming.age, 18);

    // 2 January: the birthday of 30 December was three days ago, the 18th.
    EXPECT_EQ(pupilsToAnnounce(ctx(), QDate(2025, 1, 2)), (std::vector<int>{january, december}));
    // The past birthday is 30 December 2024, so the age is 2024 − 2006 = 18.
    const BirthdayGreeting past = birthdayGreeting(ctx(), december, QDate(2025, 1, 2));
    EXPECT_EQ(past.nameLine, QStringLiteral(" Dez Muster hatte vor 3 Tagen Geburtstag!"));
    EXPECT_EQ(past.age, 18);
}

TEST_F(ReminderTest, LeapDayBirthdayInACommonYearAndMissingSettings)
{
    // Missing settings: today only.
    const int leap = pupil(QStringLiteral("Lea"), QDate(2008, 2, 29));
    // With neither setting written, only the birthday itself counts; 28 February 2025 is Lea's
    // birthday in a common year.
    EXPECT_EQ(pupilsToAnnounce(ctx(), QDate(2025, 2, 28)), std::vector<int>{leap});
    // 1 March is one day after, outside a window of zero days.
    EXPECT_TRUE(pupilsToAnnounce(ctx(), QDate(2025, 3, 1)).empty());
    EXPECT_EQ(birthdayGreeting(ctx(), leap, QDate(2025, 2, 28)).nameLine,
              QStringLiteral(" Lea Muster hat heute Geburtstag!"));
    // One day before, none after.
    window(1, 0);
    // 27 February is one day before the moved birthday on the 28th, so "morgen".
    EXPECT_EQ(birthdayGreeting(ctx(), leap, QDate(2025, 2, 27)).nameLine,
              QStringLiteral(" Lea Muster hat morgen Geburtstag!"));
    // 2025 − 2008 = 17.
    EXPECT_EQ(birthdayGreeting(ctx(), leap, QDate(2025, 2, 27)).age, 17);
}
