// The absence evaluation: totals per pupil, LessonsHeldOnDay, scopes, the one-page
// layout and its continuation on further pages, and the period months.

#include "ReportFixture.h"

#include "print/AbsenceEvaluation.h"
#include "print/DateRange.h"
#include "print/LessonsHeldOnDay.h"

#include <cmath>

using namespace quorvan::print;

namespace quorvan::test {
namespace {

using print::AbsenceEvaluation;
using print::DateRange;
using print::EvaluationScope;

// Monday 4 lessons, Friday 6 lessons.
constexpr WeekLessons kMondayFriday{4, 0, 0, 0, 6, 0};
// March 2024 is the default period. The cases below show that its first and last day count, while
// 29 February and 1 April do not.
const DateRange kMarch{QDate(2024, 3, 1), QDate(2024, 3, 31)};

// Each test starts with class "FIS 23", with 4 lessons on Monday and 6 on Friday, whose ID serves
// as the default class.
class AbsenceEvaluationTest : public ReportFixture {
protected:
    AbsenceEvaluationTest()
    {
        classId = data.addClass(QStringLiteral("FIS 23"), kMondayFriday, QDate(2023, 8, 1), QDate(2024, 6, 20));
    }
    // Builds an evaluation for the scope and period, loads it and returns its rows. The tests
    // expect the rows in name order.
    std::vector<print::EvaluationRow> evaluate(const EvaluationScope& scope, const DateRange& period = kMarch)
    {
        AbsenceEvaluation e(ctx(), scope, period);
        e.load();
        return e.rows();
    }
    int classId = 0;
};

TEST_F(AbsenceEvaluationTest, TotalsOfEachKindOfAbsence)
{
    struct Case {
        const char* name;
        std::function<void(int pupil)> absences;
        QStringList values;  // G/Min U/Min E/Min G/h60 U/h60 G/h45 U/h45 V
    };
    // Worked numbers: in the first case, 10 minutes late plus 2 lessons of 45 give 100 minutes, 90
    // of them unexcused, and 90 / 60 = 1.5 prints as 2. On Karfreitag the whole Friday counts all
    // 6 lessons, 270 minutes, and 4.5 hours print as 5. The last column is 1 only in the two cases
    // with a late arrival.
    const Case cases[] = {
        {"late 10 min excused, leaving 2 lessons early unexcused",
         [&](int p) { partial(p, QDate(2024, 3, 4), 10, false, true, Krankheit, 2, true, false, Krankheit); },
         {"100", "90", "10", "2", "2", "2", "2", "1"}},
        {"a whole Friday with \"Beginn später\" of 2 lessons: 4 x 45",
         [&](int p) { wholeDay(p, QDate(2024, 3, 8), false, Krankheit); },
         {"180", "180", "0", "3", "3", "4", "4", "0"}},
        {"a whole day on a holiday counts the timetable (Karfreitag)",
         [&](int p) { wholeDay(p, QDate(2024, 3, 29), true, Krankheit); },
         {"270", "0", "270", "5", "0", "6", "0", "0"}},
        {"a record whose reason does not exist is not counted",
         [&](int p) { partial(p, QDate(2024, 3, 4), 30, false, false, 99, 1, true, false, Krankheit); },
         {"0", "0", "0", "0", "0", "0", "0", "0"}},
        {"outside the period, and on its first and last day",
         [&](int p) {
             partial(p, QDate(2024, 2, 29), 45, false, false, Arzt);
             partial(p, QDate(2024, 4, 1), 45, false, false, Arzt);
             partial(p, QDate(2024, 3, 1), 15, false, false, Arzt);
             // Here lateness is zero and 30 minutes of excused early leaving fall on the period's
             // last day. That adds 30 to the excused total, while the 15 late minutes on 1 March
             // are the unexcused 15.
             partial(p, QDate(2024, 3, 31), 0, false, false, Arzt, 30, false, true, Arzt);
         },
         {"45", "15", "30", "1", "0", "1", "0", "1"}},
        {"general \"Ende früher\" of a lesson and the class's 30 minutes later: 75 min make 2 lessons",
         [&](int p) { wholeDay(p, QDate(2024, 3, 11), false, Krankheit); },
         {"90", "90", "0", "2", "2", "2", "2", "0"}},
    };
    // As the cases read these events, counts are lessons when the flag after them is true and
    // minutes when it is false, and class 0 is the general entry. So on 8 March the class starts 2
    // lessons late. On 11 March a general end 1 lesson earlier plus the class's start 30 minutes
    // later make 75 minutes, which cut the Monday's 4 lessons to 2.
    addEvent(QString::fromUtf8("Beginn später"), classId, QDate(2024, 3, 8), QDate(2024, 3, 8), 2, true, 0, true);
    addEvent(QString::fromUtf8("Ende früher"), 0, QDate(2024, 3, 11), QDate(2024, 3, 11), 0, true, 1, true);
    addEvent(QString::fromUtf8("Beginn später"), classId, QDate(2024, 3, 11), QDate(2024, 3, 11), 30, false, 0, true);
    std::vector<int> pupils;
    // The names Fall0 to Fall5 sort in case order, so rows[i] belongs to cases[i]. This holds only
    // up to ten cases.
    for (size_t i = 0; i < std::size(cases); ++i) {
        pupils.push_back(data.addPupil(classId, QStringLiteral("Fall%1").arg(i), QStringLiteral("X")));
        cases[i].absences(pupils.back());
    }
    const auto rows = evaluate({EvaluationScope::Class, classId});
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(rows[i].name, QStringLiteral("Fall%1, X").arg(i));
        EXPECT_EQ(rows[i].valueTexts(), cases[i].values);
    }

    // A page's pupils are read one by one; the whole report of many pupils, as
    // printed, in one read of the group's records: both give the same totals.
    const int other = data.addClass(QStringLiteral("Andere"), kMondayFriday, QDate(2023, 8, 1), QDate(2024, 6, 20));
    {
        // The 200 extra pupils are inserted inside one transaction and committed together.
        Database::Transaction tx(ctx().db);
        for (int i = 0; i < 200; ++i) data.addPupil(other, QStringLiteral("Zz%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Y"));
        tx.commit();
    }
    // In the all-pupils scope the Fall pupils still come first, since "Fall" sorts before "Zz".
    // They must show the same values as in the class scope.
    const auto all = evaluate({EvaluationScope::AllPupils, 0});
    ASSERT_EQ(all.size(), std::size(cases) + 200);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(all[i].valueTexts(), cases[i].values);
    }
}

TEST_F(AbsenceEvaluationTest, LessonsHeldOnDayFollowsTimetableAndPartialCancellationsOnly)
{
    const int pupil = data.addPupil(classId, QStringLiteral("Berg"), QStringLiteral("Ida"));
    // Two pupils have no valid class: one has class ID 0, and the other an ID 50 above the only
    // class, which no class has.
    const int homeless = data.addPupil(0, QStringLiteral("Ohne"), QStringLiteral("Klasse"));
    const int lost = data.addPupil(classId + 50, QStringLiteral("Weg"), QStringLiteral("Klasse"));
    addEvent(QStringLiteral("Sommerferien"), 0, QDate(2024, 3, 18), QDate(2024, 3, 22), 0, true, 0, true);
    addEvent(QStringLiteral("Andere Klasse"), classId + 1, QDate(2024, 3, 4), QDate(2024, 3, 4), 3, true, 0, true);
    // The events are a general free week, an entry for another class, an end 90 minutes earlier
    // for the class, and a start 5 lessons later on a Monday of 4 lessons, which yields -1.
    addEvent(QStringLiteral("Halbe"), classId, QDate(2024, 3, 25), QDate(2024, 3, 25), 0, false, 90, false);
    addEvent(QStringLiteral("Mehr als alles"), classId, QDate(2024, 4, 1), QDate(2024, 4, 1), 5, true, 0, true);
    print::LessonsHeldOnDay lessons(ctx());
    struct Case {
        int pupil;
        QDate day;
        int expected;
    };
    const Case cases[] = {
        {pupil, QDate(2024, 3, 4), 4},     // Monday; another class's entry does not count
        {pupil, QDate(2024, 3, 5), 0},     // Tuesday without lessons
        {pupil, QDate(2024, 3, 10), 0},    // Sunday
        {pupil, QDate(2024, 3, 22), 6},    // a whole free day subtracts nothing
        {pupil, QDate(2024, 3, 25), 2},    // 90 minutes earlier end: 2 lessons less
        {pupil, QDate(2024, 4, 1), -1},    // more cancelled than planned
        {homeless, QDate(2024, 3, 4), 0},  // no class: nothing, and nothing fails
        {lost, QDate(2024, 3, 4), 0},      // a class that no longer exists
        {4711, QDate(2024, 3, 4), 0},      // no such pupil
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString().toStdString());
        // lessons takes the day first, then the pupil ID.
        EXPECT_EQ(lessons(c.day, c.pupil), c.expected);
    }

    // A whole day of a pupil without a class counts 0 in the evaluation of all pupils.
    wholeDay(homeless, QDate(2024, 3, 4), false, Krankheit);
    // The three pupils sort as Berg, Ohne, Weg, so row 1 is the pupil without a class.
    const auto rows = evaluate({EvaluationScope::AllPupils, 0});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, QStringLiteral("Ohne, Klasse"));
    EXPECT_EQ(rows[1].valueTexts().front(), QStringLiteral("0"));
}

TEST_F(AbsenceEvaluationTest, RoundingOfLessonsAndOfTheValues)
{
    // roundHalfEven sends exact halves to the even neighbour, also below zero: -0.5 gives 0, and
    // -1.5 gives -2.
    EXPECT_EQ(print::roundHalfEven(4.5), 4);
    EXPECT_EQ(print::roundHalfEven(5.5), 6);
    EXPECT_EQ(print::roundHalfEven(0.5), 0);
    EXPECT_EQ(print::roundHalfEven(1.4999), 1);
    EXPECT_EQ(print::roundHalfEven(-0.5), 0);
    EXPECT_EQ(print::roundHalfEven(-1.5), -2);
    print::EvaluationRow r;
    r.total = 90;      // 1.5 hours: halves away from zero in the printed values
    r.unexcused = 30;  // 0.5
    // From total 90 and unexcused 30, excused is 90 - 30 = 60. In hours of 60 they are 1.5 and
    // 0.5, printed 2 and 1. In lessons of 45 they are 2 and 0.67, printed 2 and 1.
    EXPECT_EQ(r.valueTexts(), (QStringList{"90", "30", "60", "2", "1", "2", "1", "0"}));
}

TEST_F(AbsenceEvaluationTest, ScopesSelectTheirPupilsAndTitles)
{
    // Adds a second class, a firm for Zander in FIS 23 and for adler in BFS 2, and an occupation
    // for adler only, so each scope selects a different set.
    const int other = data.addClass(QStringLiteral("BFS 2"), kMondayFriday, QDate(2023, 8, 1), QDate(2024, 6, 20));
    const int firm = addFirm(QStringLiteral("Brauerei Kranz"), QStringLiteral("0221 1"));
    const int trade = addOccupation(QStringLiteral("Brauer/-in"));
    const int a = data.addPupil(classId, QStringLiteral("Zander"), QStringLiteral("Ole"));
    const int b = data.addPupil(other, QStringLiteral("adler"), QStringLiteral("Mia"));
    data.addPupil(other, QStringLiteral("Meyer"), QStringLiteral("Tom"));
    setFirm(a, firm);
    setFirm(b, firm);
    setOccupation(b, trade);

    struct Case {
        EvaluationScope scope;
        const char* title;
        QStringList names;
    };
    const Case cases[] = {
        {{EvaluationScope::Class, other}, "Klasse: BFS 2", {"adler, Mia", "Meyer, Tom"}},
        {{EvaluationScope::AllPupils, 0}, "Alle Schüler", {"adler, Mia", "Meyer, Tom", "Zander, Ole"}},
        {{EvaluationScope::Firm, firm}, "Betrieb: Brauerei Kranz", {"adler, Mia", "Zander, Ole"}},
        {{EvaluationScope::Occupation, trade}, "Beruf: Brauer/-in", {"adler, Mia"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        AbsenceEvaluation e(ctx(), c.scope, kMarch);
        e.load();
        // Each title is the scope's label with the chosen entry's name, then four spaces and the
        // report name.
        EXPECT_EQ(e.title(), QString::fromUtf8(c.title) + QStringLiteral("    Fehlzeitenauswertung"));
        QStringList names;
        for (const auto& r : e.rows()) names << r.name;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(e.periodLine(),
                  QStringLiteral("Auswertungszeitraum: 01.03.2024 - 31.03.2024    Stand: 15.03.2024 10:00"));
    }
}

TEST_F(AbsenceEvaluationTest, OnePageWhileRowsAreALineHighThenPagesRepeatingTheHeadings)
{
    // One page: 17 pupils take 1/20 of the table each, 30 pupils 1/32.
    EXPECT_DOUBLE_EQ(AbsenceEvaluation::layout(17, 14838, 276).rowHeight, 14838 / 20.0);
    EXPECT_DOUBLE_EQ(AbsenceEvaluation::layout(30, 14838, 276).rowHeight, 14838 / 32.0);
    EXPECT_EQ(AbsenceEvaluation::layout(0, 14838, 276).pages, 1);
    // Rows lower than a line: as many rows of at least a line as fit.
    const auto many = AbsenceEvaluation::layout(1800, 14838, 276);
    EXPECT_EQ(many.pupilsPerPage, 51);  // 53 rows of 279.96, two of them headings
    EXPECT_GE(many.rowHeight, 276);
    EXPECT_EQ(many.pages, 36);

    // Drawn: 60 pupils on a portrait page need two pages, on each the headings.
    data.addPupils(classId, 60);
    AbsenceEvaluation e(ctx(), {EvaluationScope::Class, classId}, kMarch);
    e.load();
    const auto pages = renderAllPages(e, kA4, 1.0);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(e.pageLabel(), QStringLiteral("Seite 1 von 2"));
    for (const QImage& img : pages) {
        // The grey band of the two heading rows at the top of the table.
        const QRgb band = img.pixel((11906 - 1000 - 30) / 15, (1000 + 45) / 15);
        // Each page, the second as well as the first, must show the heading band's grey.
        EXPECT_EQ(QColor(band), QColor(210, 210, 212));
    }
    // Zoom does not move the page breaks.
    renderReport(e, kA4, 0.37);
    EXPECT_EQ(e.pageCount(), 2);
    renderReport(e, kA4, 1.6);
    EXPECT_EQ(e.pageCount(), 2);
    // Paging buttons.
    EXPECT_FALSE(e.page(PagingRow::Namen, 1));  // before the first page: nothing
    EXPECT_TRUE(e.page(PagingRow::Namen, 3));
    EXPECT_EQ(e.currentPage(), 2);
    EXPECT_FALSE(e.page(PagingRow::Namen, 2));
    EXPECT_TRUE(e.page(PagingRow::Namen, 0));
    EXPECT_EQ(e.currentPage(), 1);
}

// The month buttons are static functions of today's date. The cases cross year ends and both
// common and leap Februaries.
TEST(PeriodMonthsTest, MonthButtonsAtYearEndsAndInLeapFebruaries)
{
    struct Case {
        const char* button;
        DateRange (*compute)(const QDate&);
        QDate today;
        DateRange expected;
    };
    const Case cases[] = {
        {"Vormonat in January", DateRange::previousMonth, QDate(2025, 1, 15), {QDate(2024, 12, 1), QDate(2024, 12, 31)}},
        {"Vormonat in March of a leap year", DateRange::previousMonth, QDate(2024, 3, 31),
         {QDate(2024, 2, 1), QDate(2024, 2, 29)}},
        {"Aktueller Monat in a leap February", DateRange::currentMonth, QDate(2024, 2, 10),
         {QDate(2024, 2, 1), QDate(2024, 2, 29)}},
        {"Aktueller Monat in a common February", DateRange::currentMonth, QDate(2023, 2, 28),
         {QDate(2023, 2, 1), QDate(2023, 2, 28)}},
        {"Aktueller Monat on 31 December", DateRange::currentMonth, QDate(2024, 12, 31),
         {QDate(2024, 12, 1), QDate(2024, 12, 31)}},
        {"Nächster Monat in December", DateRange::nextMonth, QDate(2024, 12, 31), {QDate(2025, 1, 1), QDate(2025, 1, 31)}},
        {"Nächster Monat in January of a leap year", DateRange::nextMonth, QDate(2024, 1, 31),
         {QDate(2024, 2, 1), QDate(2024, 2, 29)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const DateRange r = c.compute(c.today);
        EXPECT_EQ(r.from, c.expected.from);
        EXPECT_EQ(r.to, c.expected.to);
    }
}

}  // namespace
}  // namespace quorvan::test
