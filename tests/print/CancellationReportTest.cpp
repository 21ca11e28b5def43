// The lesson-cancellation report: rows per teaching day, the regular school day
// test, the sums in minutes, lessons and percent with German decimal signs,
// cancellations on free days listed but not counted, cut texts and page breaks.

#include "ReportFixture.h"

#include "print/CancellationReport.h"

namespace quorvan::test {
namespace {

using print::CancellationReport;
using print::DateRange;

// Only Tuesday has lessons, 8 of them; with 45-minute lessons that is 360 planned minutes per
// Tuesday.
constexpr WeekLessons kTuesday8{0, 8, 0, 0, 0, 0};
// Tuesday 12.03. is the only teaching day of this week.
const DateRange kWeek{QDate(2024, 3, 11), QDate(2024, 3, 17)};  // Monday to Sunday

class CancellationReportTest : public ReportFixture {
protected:
    CancellationReportTest()
    {
        classId = data.addClass(QStringLiteral("FIS 23"), kTuesday8, QDate(2023, 8, 1), QDate(2024, 6, 20));
    }
    // Loads the report before returning it, because compute() reads what load() fetched.
    std::unique_ptr<CancellationReport> report(const DateRange& period = kWeek)
    {
        auto r = std::make_unique<CancellationReport>(ctx(), classId, period);
        r->load();
        return r;
    }
    int classId = 0;
};

TEST_F(CancellationReportTest, WeekWithAnEarlierEndOfTwoLessons)
{
    // Two lessons cut from the end of the Tuesday: 2 × 45 = 90 minutes of 360, leaving 270 held,
    // 6,0 of 8,0 lessons and 75,0 %.
    addEvent(QString::fromUtf8("Ende früher"), classId, QDate(2024, 3, 12), QDate(2024, 3, 12), 0, true, 2, true,
             QStringLiteral("Konferenz"));
    auto r = report();
    const auto s = r->compute();
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(CancellationReport::rowTexts(s.rows[0]),
              std::make_pair(QStringLiteral("12.03.2024 / 90"), QString::fromUtf8("Ende früher / Konferenz")));
    EXPECT_EQ(s.planned, 360);
    EXPECT_EQ(s.held(), 270);
    EXPECT_EQ(s.cancelled, 90);
    EXPECT_EQ(r->title(), QString::fromUtf8("Unterrichtsausfälle für die Klasse: FIS 23 vom 11.03.2024 bis 17.03.2024"));
    using Line = std::pair<QString, QString>;
    const std::vector<Line> expected{
        {"Wochentage", "Dienstag: 8; "},
        {"Unterricht (Min)", "Stattgefunden 270 Min von 360 Min. Ausgefallen: 90 Min."},
        {"Unterricht (Std)", "Stattgefunden 6,0 Std von 8,0 Std. Ausgefallen: 2,0 Std."},
        {"Unterricht (%)", "Stattgefunden 75,0 % von 100,0 %. Ausgefallen: 25,0 %."},
        {"", "Generelle freie Tage, die in die Unterrichtszeit fallen: 0"},
    };
    EXPECT_EQ(r->summaryTexts(s), expected);
}

TEST_F(CancellationReportTest, RowsAndSumsForFreeDaysHolidaysAndWholeWeeks)
{
    // Lessons on Monday (4) and Tuesday (8).
    classId = data.addClass(QStringLiteral("BFS 2"), {4, 8, 0, 0, 0, 0}, QDate(2023, 8, 1), QDate(2024, 6, 20));
    // A case gives the entries to add, the period and the expected row texts, sums and count of
    // free days.
    struct Case {
        const char* name;
        std::function<void()> entries;
        DateRange period;
        std::vector<QString> rows;
        qint64 planned, cancelled;
        int freeDays;
    };
    const Case cases[] = {
        {"an own entry over a week without amounts: every teaching day with all its minutes",
         [&] { addEvent(QStringLiteral("Praktikum"), classId, QDate(2024, 3, 11), QDate(2024, 3, 17), 0, true, 0, true); },
         kWeek, {"11.03.2024 / 180", "12.03.2024 / 360"}, 540, 540, 0},
        {"a general free day on a teaching day: not planned, counted free, not listed",
         [&] { addEvent(QString::fromUtf8("Pädagogischer Tag"), 0, QDate(2024, 3, 12), QDate(2024, 3, 12), 0, true, 0, true); },
         kWeek, {}, 180, 0, 1},
        {"a holiday on a teaching day (Ostermontag) is a free day as well",
         [] {}, DateRange{QDate(2024, 4, 1), QDate(2024, 4, 7)}, {}, 360, 0, 1},
        {"a cancellation on a free day is listed but not counted: held stays the lessons given",
         [&] {
             // A free day for class 0 applies to every class, so Monday 11.03. is not planned and
             // counts as one free day.
             addEvent(QStringLiteral("Sommerferien"), 0, QDate(2024, 3, 11), QDate(2024, 3, 11), 0, true, 0, true);
             // One lesson from the start plus 30 minutes from the end gives 45 + 30 = 75 minutes
             // on each of the two days. Only Tuesday's 75 count, against 360 planned.
             addEvent(QStringLiteral("Exkursion"), classId, QDate(2024, 3, 11), QDate(2024, 3, 12), 1, true, 30, false);
         },
         kWeek, {"11.03.2024 / 75", "12.03.2024 / 75"}, 360, 75, 1},
        {"two entries on one day give two rows; entries of other classes and outside the period none",
         [&] {
             // One lesson gives 45 and B's 10 minutes give 10, so cancelled is 55. Entry C belongs
             // to another class and entry D lies after the period, so neither adds a row or
             // minutes.
             addEvent(QStringLiteral("A"), classId, QDate(2024, 3, 12), QDate(2024, 3, 12), 1, true, 0, true);
             addEvent(QStringLiteral("B"), classId, QDate(2024, 3, 12), QDate(2024, 3, 12), 0, true, 10, false);
             addEvent(QStringLiteral("C"), classId + 7, QDate(2024, 3, 12), QDate(2024, 3, 12), 1, true, 0, true);
             addEvent(QStringLiteral("D"), classId, QDate(2024, 3, 18), QDate(2024, 3, 19), 1, true, 0, true);
         },
         kWeek, {"12.03.2024 / 45", "12.03.2024 / 10"}, 540, 55, 0},
        {"a period without teaching days: no percent and no free-day row",
         [] {}, DateRange{QDate(2024, 3, 13), QDate(2024, 3, 17)}, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each case clears the events first; otherwise earlier
        // entries would add rows and minutes.
        ctx().db.executeRaw(QStringLiteral("DELETE FROM t_Event"));
        c.entries();
        // Built directly instead of through report() because each case has its own period.
        auto r = std::make_unique<CancellationReport>(ctx(), classId, c.period);
        r->load();
        const auto s = r->compute();
        std::vector<QString> rows;
        for (const auto& row : s.rows) rows.push_back(CancellationReport::rowTexts(row).first);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(s.planned, c.planned);
        EXPECT_EQ(s.cancelled, c.cancelled);
        EXPECT_EQ(s.freeDays, c.freeDays);
        // held() must not go negative, even when every planned minute is cancelled (540 of 540 in
        // the first case).
        EXPECT_GE(s.held(), 0);
        bool marked = false;
        for (const auto& row : s.rows) {
            // Exactly the rows on days that are not regular school days start with the not-counted
            // mark.
            EXPECT_EQ(CancellationReport::rowTexts(row).second.startsWith(QString::fromUtf8(print::kNotCountedMark)),
                      !row.regularDay);
            marked = marked || !row.regularDay;
        }
        const auto summary = r->summaryTexts(s);
        // The summary has 5 lines when minutes were planned and 3 otherwise. One more line, the
        // not-counted note, is added when any row is marked.
        EXPECT_EQ(summary.size(), (c.planned > 0 ? 5u : 3u) + (marked ? 1u : 0u));
        EXPECT_EQ(summary.back().second == QString::fromUtf8(print::kNotCountedNote), marked);
    }
}

TEST_F(CancellationReportTest, OneDecimalHalvesAwayFromZero)
{
    struct Case {
        qint64 num, den;
        const char* text;
    };
    // 1/8 = 0,125 gives 0,1. 1/4 = 0,25 rounds away from zero to 0,3, and −0,25 to −0,3. 2000/3 =
    // 666,67 gives 666,7. −1/100 = −0,01 rounds to 0,0 with no minus sign.
    const Case cases[] = {{270, 45, "6,0"},   {1, 8, "0,1"},     {1, 4, "0,3"},      {-1, 4, "-0,3"},
                          {100, 1, "100,0"},  {10000, 45, "222,2"}, {2000, 3, "666,7"}, {-1, 100, "0,0"}};
    for (const auto& c : cases) EXPECT_EQ(CancellationReport::oneDecimal(c.num, c.den), QString::fromUtf8(c.text));
}

TEST_F(CancellationReportTest, LongTextsStayInTheirColumnAndManyRowsContinueOnFurtherPages)
{
    addEvent(QStringLiteral("Sehr lange Beschreibung"), classId, QDate(2024, 3, 12), QDate(2024, 3, 12), 0, true, 0, true,
             QString(200, QLatin1Char('W')));
    auto r = report();
    const QImage img = renderReport(*r, kA4, 1.0);
    EXPECT_EQ(r->pageCount(), 1);
    // Row 2 holds the cancellation: nothing of it beyond the table's right edge.
    const int top = (1000 + 2 * 300) / 15 + 2, bottom = (1000 + 3 * 300) / 15 - 2;
    // 11906 twips is the A4 width; less the 1000-twip margin this gives pixel 727.
    const int tableRight = (11906 - 1000) / 15;
    int outside = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = tableRight + 3; x < img.width(); ++x) outside += qGray(img.pixel(x, y)) < 200 ? 1 : 0;
    EXPECT_EQ(outside, 0);

    using Spans = CancellationReport::PageSpans;
    // With 6 summary lines and 47 rows per page, no rows still give one empty page.
    EXPECT_EQ(CancellationReport::paginate(0, 6, 47), (Spans{{0, 0}}));
    // 41 rows plus the 6 summary lines fill the 47 places exactly.
    EXPECT_EQ(CancellationReport::paginate(41, 6, 47), (Spans{{0, 41}}));
    // 42 + 6 = 48 does not fit, so the summary goes to a second page with no rows.
    EXPECT_EQ(CancellationReport::paginate(42, 6, 47), (Spans{{0, 42}, {42, 42}}));  // the block on a page of its own
    // Rows fill pages of 47; the last page holds 6 rows, and the 6 summary lines still fit after
    // them.
    EXPECT_EQ(CancellationReport::paginate(100, 6, 47), (Spans{{0, 47}, {47, 94}, {94, 100}}));

    // A school year of Tuesdays cancelled: 2 pages in portrait, 2 in landscape as well.
    addEvent(QStringLiteral("Ausfall"), classId, QDate(2023, 8, 1), QDate(2024, 6, 20), 1, true, 0, true);
    auto year = report({QDate(2023, 8, 1), QDate(2024, 7, 31)});
    EXPECT_EQ(renderAllPages(*year, kA4, 1.0).size(), 2u);
    EXPECT_EQ(renderAllPages(*year, kA4Landscape, 1.0).size(), 2u);
    // Rendering at another zoom must not change the page count.
    renderReport(*year, kA4, 0.3);
    EXPECT_EQ(year->pageCount(), 2);
}

}  // namespace
}  // namespace quorvan::test
