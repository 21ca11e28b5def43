/*
 * Checks the holiday calculations: computeEasterSunday and computeBussUndBettag against an
 * independent formula and fixed years, the rule forms read by evaluateHolidayRule and
 * stateListIncludes, and the Holidays service over the rule table of a CalendarFixture database.
 * The service tests show its order of work. The state is read from the Program/Bundesland setting.
 * A year's list of dated, named and weighted holidays is then built and kept, and getHolidayWeight
 * and getHolidayName answer from it, giving 0 and an empty name for ordinary days. A rule written
 * through the program's connection counts at once, while a found state and changes from other
 * connections are read again only after dropCache.
 */
#include "CalendarFixture.h"
#include "Holidays.h"

#include <gtest/gtest.h>

namespace quorvan {
namespace {

// Gregorian Easter by the anonymous (Meeus/Jones/Butcher) algorithm, kept apart
// from the program's Gauss rule.
QDate gregorianEaster(int y)
{
    // Every step is integer division or remainder on values that stay non-negative for the
    // positive years used here, so C++ truncation rounds down.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024: a = 10, b = 20, c = 24, d = 5, e = 0, f = 1, g = 6, h = 4, i = 6, k = 0, l = 5 and
    // m = 0. So h + l - 7m + 114 = 123, which gives month 123 / 31 = 3 and day 123 % 31 + 1 = 31,
    // that is 31 March.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(y, month, day);
}

TEST(EasterSunday, EqualsGregorianEasterFrom1700To2199)
{
    // ASSERT_EQ ends the loop at the first year that differs, and the streamed y names it.
    for (int y = 1700; y <= 2199; ++y) ASSERT_EQ(computeEasterSunday(y), gregorianEaster(y)) << y;
}

// 1981 and 1954 exercise the two April corrections, while 2024 is an ordinary year that falls in
// March.
TEST(EasterSunday, AprilCorrections)
{
    EXPECT_EQ(computeEasterSunday(1981), QDate(1981, 4, 19));  // day 26 becomes 19
    EXPECT_EQ(computeEasterSunday(1954), QDate(1954, 4, 18));  // day 25 becomes 18
    EXPECT_EQ(computeEasterSunday(2024), QDate(2024, 3, 31));
}

// Outside 1700 to 2199 nothing is compared against the reference; the function only has to return
// a valid QDate, from year 1 up to 9999.
TEST(EasterSunday, YearsOutsideTheRuleStillGiveADate)
{
    for (int y : {1, 1583, 1699, 2200, 2999, 9999}) EXPECT_TRUE(computeEasterSunday(y).isValid()) << y;
}

// Qt counts Monday as 1, so 3 is Wednesday. 16 to 22 November spans seven days and so holds
// exactly one Wednesday, which fixes the date in every year of the loop.
TEST(BussUndBettag, IsAWednesdayBetween16And22November)
{
    for (int y = 1583; y <= 2400; ++y) {
        const QDate d = computeBussUndBettag(y);
        ASSERT_EQ(d.dayOfWeek(), 3) << y;
        ASSERT_EQ(d.month(), 11) << y;
        ASSERT_GE(d.day(), 16) << y;
        ASSERT_LE(d.day(), 22) << y;
    }
    // 2024 falls inside the window; the next two years reach its last and its first day.
    EXPECT_EQ(computeBussUndBettag(2024), QDate(2024, 11, 20));
    EXPECT_EQ(computeBussUndBettag(2023), QDate(2023, 11, 22));  // Christmas Day on a Monday
    EXPECT_EQ(computeBussUndBettag(2022), QDate(2022, 11, 16));  // Christmas Day on a Sunday
}

TEST(HolidayRule, Forms)
{
    // Easter is passed in rather than computed by the rule, so the #Ostern forms add their offset
    // to this date: +39 gives 9 May and -48 gives 12 February.
    const QDate easter(2024, 3, 31);
    struct Case {
        const char* rule;
        QDate expected;  // invalid: no holiday
    } cases[] = {
        {"25.12.", QDate(2024, 12, 25)},
        {"01.05.", QDate(2024, 5, 1)},
        {"1.5.", QDate(2024, 5, 1)},
        {"29.02.", QDate(2024, 2, 29)},
        {"24.12", QDate()},  // no trailing dot
        {"31.02.", QDate()},
        {"32.01.", QDate()},
        {"25.12.2024", QDate()},
        {"#Ostern", easter},
        {"#ostern+1", QDate(2024, 4, 1)},
        {"#Ostern+39", QDate(2024, 5, 9)},
        {"#Ostern-48", QDate(2024, 2, 12)},
        {"#Ostern+x", easter},
        {"#BB", QDate(2024, 11, 20)},
        {"#bb", QDate(2024, 11, 20)},
        {"Ostern", QDate()},
        {"", QDate()},
    };
    // A fixed date needs day and month each followed by a dot, with no year, and the day must
    // exist in that year. Keywords ignore letter case, and an offset that is not a number leaves
    // Easter itself. A rule without '#', or with no text, gives nothing.
    for (const auto& c : cases) {
        const auto d = evaluateHolidayRule(QString::fromUtf8(c.rule), 2024, easter);
        // value_or(QDate()) turns an empty result into an invalid date, so one comparison covers
        // both the holiday and the no-holiday cases.
        EXPECT_EQ(d.value_or(QDate()), c.expected) << c.rule;
    }
    // 29.02. gives nothing in 2023, a year without 29 February.
    EXPECT_FALSE(evaluateHolidayRule(QStringLiteral("29.02."), 2023, computeEasterSunday(2023)));
}

// An empty or blank list includes every state. Otherwise a state matches only a whole entry
// between semicolons: 1 is not in "10", and 0 is in no list.
TEST(HolidayRule, StateLists)
{
    struct Case {
        const char* list;
        int state;
        bool included;
    } cases[] = {
        {"", 10, true},          {" ", 10, true},        {"10", 10, true},      {"10", 1, false},
        {"1;2;14;", 1, true},    {"1;2;14;", 14, true},  {"1;2;14;", 4, false}, {";13", 13, true},
        {"1;2;10;11;12;", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stateListIncludes(QString::fromUtf8(c.list), c.state), c.included) << c.list << " " << c.state;
}

using HolidaysDb = test::CalendarFixture;

// Without a Bundesland setting the selected state is 10, and the 2024 list comes back in date
// order, with weight 0.5 for the two half days.
TEST_F(HolidaysDb, DefaultRulesFor2024InNordrheinWestfalen)
{
    Holidays h(ctx());
    h.prepareHolidayYear(2024);
    EXPECT_EQ(h.selectedStateId(), 10);
    struct Expected {
        int month, day;
        const char* name;
        float weight;
    } expected[] = {
        {1, 1, "Neujahr", 1},          {2, 12, "Rosenmontag", 1},         {3, 29, "Karfreitag", 1},
        {3, 31, "Ostersonntag", 1},    {4, 1, "Ostermontag", 1},          {5, 1, "Maifeiertag", 1},
        {5, 9, "Christi Himmelfahrt", 1}, {5, 19, "Pfingstsonntag", 1},   {5, 20, "Pfingstmontag", 1},
        {5, 30, "Fronleichnam", 1},    {10, 3, "Tag der Deutschen Einheit", 1}, {11, 1, "Allerheiligen", 1},
        {12, 24, "Heiligabend", 0.5f}, {12, 25, "1. Weihnachtstag", 1},   {12, 26, "2. Weihnachtstag", 1},
        {12, 31, "Silvester", 0.5f},
    };
    const auto& list = h.holidayList();
    // The size is asserted first, so the loop's indexing into expected stays within the array.
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].date, QDate(2024, expected[i].month, expected[i].day)) << i;
        EXPECT_EQ(list[i].name, QString::fromUtf8(expected[i].name)) << i;
        EXPECT_FLOAT_EQ(list[i].weight, expected[i].weight) << i;
    }
    EXPECT_EQ(h.getHolidayWeight(QDate(2024, 11, 20)), 0.0f);  // Buss- und Bettag is Saxon only
    // 6 January has no rule for state 10.
    EXPECT_EQ(h.getHolidayWeight(QDate(2024, 1, 6)), 0.0f);
}

TEST_F(HolidaysDb, WeightsNamesAndTimeOfDay)
{
    // No prepareHolidayYear is called on this instance, yet dates in 2024 and 2025 both resolve.
    Holidays& h = ctx().service<Holidays>();
    EXPECT_FLOAT_EQ(h.getHolidayWeight(QDate(2024, 12, 24)), 0.5f);
    EXPECT_FLOAT_EQ(h.getHolidayWeight(QDate(2024, 12, 31)), 0.5f);
    EXPECT_FLOAT_EQ(h.getHolidayWeight(QDate(2024, 12, 25)), 1.0f);
    EXPECT_FLOAT_EQ(h.getHolidayWeight(QDate(2024, 12, 27)), 0.0f);
    EXPECT_EQ(h.getHolidayName(QDate(2024, 12, 27)), QString());
    EXPECT_EQ(h.getHolidayName(QDate(2025, 6, 19)), QStringLiteral("Fronleichnam"));
    // With a QDateTime only the date counts: 17:45 and 23:59 still fall on the holiday.
    EXPECT_EQ(h.getHolidayName(QDateTime(QDate(2025, 4, 21), QTime(17, 45))), QStringLiteral("Ostermontag"));
    EXPECT_FLOAT_EQ(h.getHolidayWeight(QDateTime(QDate(2025, 12, 24), QTime(23, 59))), 0.5f);
    // An invalid date gives weight 0.
    EXPECT_EQ(h.getHolidayWeight(QDate()), 0.0f);
}

TEST_F(HolidaysDb, RuleYearRanges)
{
    Holidays h(ctx());
    struct Case {
        QDate date;
        bool holiday;
    } cases[] = {
        {QDate(1953, 6, 17), false}, {QDate(1954, 6, 17), true},  {QDate(1989, 6, 17), true},
        {QDate(1990, 6, 17), false}, {QDate(1989, 10, 3), false}, {QDate(1990, 10, 3), true},
        {QDate(1932, 5, 1), false},  {QDate(1933, 5, 1), true},   {QDate(2024, 5, 1), true},
    };
    // Rule years are inclusive at both ends: 17 June is a holiday from 1954 through 1989, 3
    // October from 1990, and 1 May from 1933.
    for (const auto& c : cases) EXPECT_EQ(h.getHolidayWeight(c.date) != 0, c.holiday) << c.date.toString().toStdString();
}

TEST_F(HolidaysDb, FirstRuleOfADayWinsAndRulesWithoutTrailingDotGiveNothing)
{
    // This second rule for 25 December, with weight 0.5, loses to the existing one, whose weight
    // and name stay in force.
    addHolidayRule(20, QStringLiteral("Zweiter Feiertag"), QStringLiteral("25.12."), QStringLiteral(" "), 0, 9999, 0.5);
    addHolidayRule(21, QStringLiteral("Ohne Punkt"), QStringLiteral("15.08"));
    addHolidayRule(22, QStringLiteral("Mit Punkt"), QStringLiteral("16.08."));
    addHolidayRule(23, QStringLiteral("Leere Grenze"), QStringLiteral("17.08."));
    // A NULL Abjahr makes rule 23 give no holiday, as the 17 August check shows.
    ctx().db.execute(QStringLiteral("UPDATE t_FeierTage SET Abjahr = NULL WHERE ID = 23"));
    Holidays h(ctx());
    EXPECT_FLOAT_EQ(h.getHolidayWeight(QDate(2024, 12, 25)), 1.0f);
    EXPECT_EQ(h.getHolidayName(QDate(2024, 12, 25)), QStringLiteral("1. Weihnachtstag"));
    EXPECT_EQ(h.getHolidayWeight(QDate(2024, 8, 15)), 0.0f);
    EXPECT_EQ(h.getHolidayName(QDate(2024, 8, 16)), QStringLiteral("Mit Punkt"));
    EXPECT_EQ(h.getHolidayWeight(QDate(2024, 8, 17)), 0.0f);
}

TEST_F(HolidaysDb, SelectedStateFromTheSettingsFile)
{
    // The state is found by its name in the setting: Sachsen gives id 13, with its own set of
    // rules.
    ctx().settings.write(QStringLiteral("Program"), QStringLiteral("Bundesland"), QStringLiteral("Sachsen"));
    Holidays h(ctx());
    EXPECT_EQ(h.getHolidayName(QDate(2024, 11, 20)), QString::fromUtf8("Buß- und Bettag"));
    EXPECT_EQ(h.selectedStateId(), 13);
    EXPECT_EQ(h.getHolidayWeight(QDate(2024, 11, 1)), 0.0f);   // Allerheiligen not in Saxony
    EXPECT_NE(h.getHolidayWeight(QDate(2024, 5, 30)), 0.0f);   // Fronleichnam is
}

TEST_F(HolidaysDb, UnknownStateKeepsOnlyRulesForAllStates)
{
    // A name with no matching state gives id 0. Then only rules with an empty state list apply, so
    // 1 January stays, while Rosenmontag and Fronleichnam drop out.
    ctx().settings.write(QStringLiteral("Program"), QStringLiteral("Bundesland"), QStringLiteral("Atlantis"));
    Holidays h(ctx());
    EXPECT_NE(h.getHolidayWeight(QDate(2024, 1, 1)), 0.0f);
    EXPECT_EQ(h.getHolidayWeight(QDate(2024, 2, 12)), 0.0f);  // Rosenmontag: NRW only
    EXPECT_EQ(h.getHolidayWeight(QDate(2024, 5, 30)), 0.0f);
    EXPECT_EQ(h.selectedStateId(), 0);
    // While no state is found, the lookup is repeated for another year.
    ctx().settings.write(QStringLiteral("Program"), QStringLiteral("Bundesland"), QStringLiteral("Bayern"));
    // Because no state was found yet, the 2025 lookup reads the setting again: Bayern gives id 2,
    // and 6 January becomes a holiday.
    EXPECT_NE(h.getHolidayWeight(QDate(2025, 1, 6)), 0.0f);
    EXPECT_EQ(h.selectedStateId(), 2);
}

TEST_F(HolidaysDb, StateIsLookedUpOnceAndTheYearIsReadAgainAfterAWrite)
{
    Holidays h(ctx());
    // The first lookup reads state 10 and keeps it for this object; the Bayern setting written
    // next is not picked up until dropCache.
    EXPECT_NE(h.getHolidayWeight(QDate(2024, 2, 12)), 0.0f);
    // A new state in the settings file is read when the cache is dropped.
    ctx().settings.write(QStringLiteral("Program"), QStringLiteral("Bundesland"), QStringLiteral("Bayern"));
    // A rule written through the program's connection counts at once.
    addHolidayRule(20, QStringLiteral("Neuer Tag"), QStringLiteral("15.08."));
    // The new rule counts without dropCache, and the cached year stays 2024.
    EXPECT_NE(h.getHolidayWeight(QDate(2024, 8, 15)), 0.0f);
    EXPECT_EQ(h.cachedYear(), 2024);
    EXPECT_EQ(h.selectedStateId(), 10);
    // 2025 is built with the state read earlier, so Rosenmontag on 3 March still counts.
    EXPECT_NE(h.getHolidayWeight(QDate(2025, 3, 3)), 0.0f);  // Rosenmontag 2025, still NRW

    // Without a write of its own the year stays as read: a change by another
    // connection is not seen until the cache is dropped.
    {
        // A separate connection on the same file deletes rule 20. The block closes it before the
        // next lookup.
        Database other;
        other.open(ctx().databasePath());
        other.executeRaw(QStringLiteral("DELETE FROM t_FeierTage WHERE ID = 20"));
    }
    EXPECT_NE(h.getHolidayWeight(QDate(2025, 8, 15)), 0.0f);
    // dropCache forgets both the state and the rules, so the next lookup rereads both: rule 20 is
    // gone, and Bayern replaces state 10.
    h.dropCache();
    EXPECT_EQ(h.getHolidayWeight(QDate(2025, 8, 15)), 0.0f);
    EXPECT_EQ(h.getHolidayWeight(QDate(2025, 3, 3)), 0.0f);  // Bayern now
    EXPECT_EQ(h.selectedStateId(), 2);
}

}  // namespace
}  // namespace quorvan
