// The tabular list: parts at column boundaries and pages of rows, the page
// label, cell texts cut with "...", the alignments in their cells, and a row
// higher than the page.

#include "DrawTarget.h"
#include "RegisterStick.h"
#include "print/TablePaging.h"
#include "print/TabularList.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace quorvan::test {
namespace {

using print::ListSnapshot;
using print::TablePaging;
using print::TabularList;

// Usable width of a portrait page of 12240 twips.
constexpr double kPortraitWidth = 12240 - 2000;

std::vector<int> parts(const TablePaging& p)
{
    std::vector<int> ends;
    for (int k = 1; k <= p.partCount(); ++k) ends.push_back(p.endColumn(k));
    return ends;
}

std::vector<int> pageRows(const TablePaging& p)
{
    std::vector<int> rows;
    for (int i = 1; i <= p.pageCount(); ++i) rows.push_back(p.rowsOn(i));
    return rows;
}

TEST(TablePaging, RowsArePagedAndColumnsCutIntoParts)
{
    struct Case {
        const char* what;
        std::vector<double> widths;
        int rows;
        double rowHeight, usableHeight;
        std::vector<int> partEnds;  // last display position (exclusive end) of each part
        std::vector<int> rowsOnPages;
    };
    const Case cases[] = {
        // 20 rows per page: (10500 - 500) / 500.
        {"45 rows", {3000}, 45, 500, 10500, {1}, {20, 20, 5}},
        {"40 rows", {3000}, 40, 500, 10500, {1}, {20, 20}},
        {"rounded down", {3000}, 21, 500, 10999, {1}, {20, 1}},
        {"empty list: the header row alone", {3000}, 0, 500, 10500, {1}, {0}},
        {"4000/4000/3000 on a portrait page", {4000, 4000, 3000}, 45, 500, 10500, {2, 3}, {20, 20, 5}},
        {"exactly the width", {5120, 5120, 3000}, 1, 500, 10500, {2, 3}, {1}},
        {"a column wider than the page alone", {3000, 12000, 3000}, 1, 500, 10500, {1, 2, 3}, {1}},
        {"wide column first", {12000, 3000, 3000}, 1, 500, 10500, {1, 3}, {1}},
        // A row higher than the page still gives one row per page.
        {"row higher than the page", {3000}, 3, 20000, 10500, {1}, {1, 1, 1}},
        {"row as high as the page", {3000}, 2, 10500, 10500, {1}, {1, 1}},
        {"no row height", {3000}, 2, 0, 10500, {1}, {1, 1}},
        {"no columns", {}, 2, 500, 10500, {0}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TablePaging p(c.widths, c.rows, c.rowHeight, kPortraitWidth, c.usableHeight);
        EXPECT_EQ(parts(p), c.partEnds);
        EXPECT_EQ(pageRows(p), c.rowsOnPages);
    }
    const TablePaging wide({3000, 12000, 3000}, 1, 500, kPortraitWidth, 10500);
    EXPECT_TRUE(wide.columnTooWide());
    EXPECT_FALSE(TablePaging({4000, 4000, 3000}, 1, 500, kPortraitWidth, 10500).columnTooWide());
}

TEST(TablePaging, PageLabels)
{
    const TablePaging p({4000, 4000, 3000}, 40, 500, kPortraitWidth, 10500);
    EXPECT_EQ(p.label(1, 1), QStringLiteral("1a von 2b"));
    EXPECT_EQ(p.label(2, 2), QStringLiteral("2b von 2b"));
    EXPECT_EQ(p.firstRow(2), 20);
    EXPECT_EQ(TablePaging::partLetter(1), QStringLiteral("a"));
    EXPECT_EQ(TablePaging::partLetter(26), QStringLiteral("z"));
    // The pupil list has 32 columns: more parts than letters go on as aa, ab, ...
    EXPECT_EQ(TablePaging::partLetter(27), QStringLiteral("aa"));
    EXPECT_EQ(TablePaging::partLetter(32), QStringLiteral("af"));
}

// A scratch target at the screen's scale for measuring texts.
struct Scratch {
    Scratch() : image(10, 10, QImage::Format_RGB32), painter(&image), target(painter, 1.0 / DrawTarget::kPixel)
    {
        target.setFontName(QStringLiteral("Arial"));
        target.setFontSize(8.25);
    }
    QImage image;
    QPainter painter;
    DrawTarget target;
};

TEST(TabularListCells, TooWideTextsAreCutWithDots)
{
    Scratch s;
    const DrawTarget& t = s.target;
    const QString street = QString::fromUtf8("Sonnenblumenweg 124, Hinterhaus");
    EXPECT_EQ(TabularList::cutText(t, street, t.textWidth(street)), street);  // fits exactly
    const double available = t.textWidth(street) / 2;
    const QString cut = TabularList::cutText(t, street, available);
    ASSERT_TRUE(cut.endsWith(QStringLiteral("...")));
    const QString kept = cut.chopped(3);
    EXPECT_TRUE(street.startsWith(kept));
    EXPECT_LE(t.textWidth(cut), available);
    // One character more would not have fitted.
    EXPECT_GT(t.textWidth(street.left(kept.size() + 1) + QStringLiteral("...")), available);
    // Cut down to a single character the text goes altogether.
    const double oneAndDots = t.textWidth(QStringLiteral("S..."));
    EXPECT_EQ(TabularList::cutText(t, street, oneAndDots), QString());
    EXPECT_EQ(TabularList::cutText(t, street, t.textWidth(QStringLiteral("So..."))), QStringLiteral("So..."));
    EXPECT_EQ(TabularList::cutText(t, street, 0), QString());
    EXPECT_EQ(TabularList::cutText(t, street, -50), QString());
}

TEST(TabularListCells, AlignmentsKeepTwoPixelsFromTheLines)
{
    const double px = DrawTarget::kPixel;
    // A cell from 1000 to 4000: 4 pixels less for the text.
    const double available = 3000 - 4 * px;
    EXPECT_DOUBLE_EQ(TabularList::textX(ListSnapshot::Alignment::Left, 1000, available, 600), 1000 + 2 * px);
    EXPECT_DOUBLE_EQ(TabularList::textX(ListSnapshot::Alignment::Right, 1000, available, 600) + 600, 4000 - 2 * px);
    EXPECT_DOUBLE_EQ(TabularList::textX(ListSnapshot::Alignment::Center, 1000, available, 600),
                     1000 + 2 * px + (available - 600) / 2);
}

class TabularListTest : public ::testing::Test {
protected:
    static ListSnapshot snapshot(const std::vector<double>& widths, int rows)
    {
        ListSnapshot list;
        for (size_t c = 0; c < widths.size(); ++c)
            list.columns.push_back({QStringLiteral("Spalte %1").arg(c + 1), widths[c], ListSnapshot::Alignment::Left});
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (size_t c = 0; c < widths.size(); ++c) cells << QStringLiteral("Z%1S%2").arg(r + 1).arg(c + 1);
            list.rows.push_back(cells);
        }
        return list;
    }
    QImage draw(TabularList& list, const PageSize& page = {12240, 15840}, double zoom = 1.0)
    {
        return renderReport(list, page, zoom, list.pageFont().points);
    }

    RegisterStick data;
};

TEST_F(TabularListTest, ReorderedColumnsChangeTheParts)
{
    TabularList shown(data.ctx(), snapshot({6000, 5000, 4000, 5000}, 3));
    shown.load();
    draw(shown);
    EXPECT_EQ(shown.partCount(), 3);
    EXPECT_EQ(shown.pageLabel(), QStringLiteral("1a von 1c"));
    // The same columns after the 4000-twips one was dragged to second place.
    TabularList reordered(data.ctx(), snapshot({6000, 4000, 5000, 5000}, 3));
    reordered.load();
    draw(reordered);
    EXPECT_EQ(reordered.partCount(), 2);
    EXPECT_EQ(reordered.pageLabel(), QStringLiteral("1a von 1b"));
    EXPECT_TRUE(data.platform().messages.empty());
}

TEST_F(TabularListTest, RightAlignedNumbersEndTwoPixelsBeforeTheLine)
{
    ListSnapshot list = snapshot({3000, 3000}, 4);
    list.columns[1].alignment = ListSnapshot::Alignment::Right;
    for (auto& row : list.rows) row[1] = QStringLiteral("4711");
    TabularList report(data.ctx(), list);
    report.load();
    const QImage page = draw(report);
    // Row 1 of the table (below the header): scan its band for the text's ink.
    const int rowTop = int((1000 + report.rowHeight()) / 15) + 2;
    const int rowBottom = int((1000 + 2 * report.rowHeight()) / 15) - 2;
    const int lineX = int((1000 + 6000) / 15);  // right line of the second column
    int inkRight = -1;
    for (int y = rowTop; y <= rowBottom; ++y)
        for (int x = lineX - 40; x < lineX - 1; ++x)
            if (qGray(page.pixel(x, y)) < 128) inkRight = std::max(inkRight, x);
    ASSERT_GT(inkRight, 0);
    // The glyphs end 2 pixels before the line (their own side bearing may add one).
    EXPECT_GE(lineX - inkRight, 2);
    EXPECT_LE(lineX - inkRight, 4);
}

TEST_F(TabularListTest, PageShowsHeaderBandStripesAndTheLabel)
{
    TabularList report(data.ctx(), snapshot({4000, 4000, 3000}, 80));
    report.load();
    QImage page = draw(report);
    const double rh = report.rowHeight();
    ASSERT_EQ(report.partCount(), 2);
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_EQ(report.pageLabel(), QStringLiteral("1a von 2b"));
    auto colourAt = [&](int row) { return page.pixel(int((1000 + 3500) / 15), int((1000 + (row + 0.5) * rh) / 15) - 3); };
    auto inkIn = [&](int row) {
        int n = 0;
        const int y0 = int((1000 + row * rh) / 15) + 2, y1 = int((1000 + (row + 1) * rh) / 15) - 2;
        for (int y = y0; y <= y1; ++y)
            for (int x = 70; x < 130; ++x) n += qGray(page.pixel(x, y)) < 100 ? 1 : 0;
        return n;
    };
    // Sample to the right of the texts: the band, a white row, a striped row.
    EXPECT_EQ(QColor(colourAt(0)), QColor(170, 170, 170));
    EXPECT_EQ(QColor(colourAt(1)), QColor(Qt::white));
    EXPECT_EQ(QColor(colourAt(2)), QColor(200, 200, 150));
    EXPECT_GT(inkIn(1), 10);
    // The second part of the last page: only the third column, only the rows left.
    report.setPosition(2, 2);
    page = draw(report);
    EXPECT_EQ(report.pageLabel(), QStringLiteral("2b von 2b"));
    const int rowsLeft = 80 - report.paging()->rowsPerPage();
    const int below = int((1000 + (rowsLeft + 1.5) * rh) / 15);
    EXPECT_EQ(QColor(page.pixel(int((1000 + 1500) / 15), below)), QColor(Qt::white));
    EXPECT_EQ(QColor(page.pixel(int((1000 + 3000 + 200) / 15), int((1000 + 0.5 * rh) / 15))), QColor(Qt::white));
    // Paging buttons: at the last part and page only going back is possible.
    EXPECT_TRUE(report.pagingEnabled(PagingRow::JM, 0) && report.pagingEnabled(PagingRow::JM, 1));
    EXPECT_FALSE(report.pagingEnabled(PagingRow::JM, 2) || report.pagingEnabled(PagingRow::JM, 3));
    EXPECT_FALSE(report.pagingEnabled(PagingRow::Namen, 2) || report.pagingEnabled(PagingRow::Namen, 3));
    report.page(PagingRow::Namen, 0);
    report.page(PagingRow::JM, 1);
    EXPECT_EQ(report.currentPage(), 1);
    EXPECT_EQ(report.currentPart(), 1);
}

TEST_F(TabularListTest, ARowHigherThanThePageGivesOneRowPerPage)
{
    ListSnapshot list = snapshot({3000, 3000}, 3);
    list.fontPoints = 900;  // a row of about 21,000 twips
    TabularList report(data.ctx(), list);
    report.load();
    ASSERT_GT(report.rowHeight(), 15840 - 2000);
    draw(report);
    EXPECT_EQ(report.paging()->rowsPerPage(), 1);
    EXPECT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.pageLabel(), QStringLiteral("1a von 3a"));
    // A page too small for its margins still lays out.
    draw(report, {1500, 1500});
    EXPECT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.partCount(), 2);
}

TEST_F(TabularListTest, AColumnWiderThanThePageIsReportedAtEveryDrawing)
{
    TabularList report(data.ctx(), snapshot({3000, 11000}, 3));
    report.load();
    draw(report);
    draw(report);
    ASSERT_EQ(data.platform().messages.size(), 2u);
    EXPECT_EQ(data.platform().lastMessage(), QString::fromUtf8(print::kMsgColumnTooWide));
    EXPECT_EQ(data.platform().messages.back().icon, MsgIcon::Information);
    EXPECT_EQ(report.partCount(), 2);
}

}  // namespace
}  // namespace quorvan::test
