// The class register: columns over teaching days, day kinds and red areas, cell
// size, marks, navigation, moving pupils and the cell under a point.

#include "AbsenceReasons.h"
#include "ClassRegister.h"
#include "DrawTarget.h"
#include "RegisterStick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvan::test {
namespace {

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool isWhite(QRgb c) { return qGray(c) > 245; }

// Pixels of a twips rectangle (shrunk by a margin so that grid lines stay out).
QRect inner(const QRectF& twips, int margin = 4)
{
    return QRect(int(twips.left() / 15) + margin, int(twips.top() / 15) + margin,
                 int(twips.width() / 15) - 2 * margin, int(twips.height() / 15) - 2 * margin);
}
int count(const QImage& img, const QRect& r, bool (*pred)(QRgb))
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += pred(img.pixel(x, y)) ? 1 : 0;
    return n;
}
bool isDark(QRgb c) { return qGray(c) < 110 && !isRed(c); }

class ClassRegisterTest : public ::testing::Test {
protected:
    ClassRegisterTest()
    {
        classId = data.addStandardClass();
        data.addPupils(classId, 12);
    }
    AppContext& ctx() { return data.ctx(); }
    std::unique_ptr<ClassRegister> openRegister(const QDate& start = QDate(2024, 3, 12))
    {
        auto reg = std::make_unique<ClassRegister>(ctx(), classId);
        reg->load();
        if (start.isValid()) reg->setStartDate(start);
        return reg;
    }
    RegisterStick data;
    int classId = 0;
};

TEST_F(ClassRegisterTest, MondayThursdayClassFromATuesdayCoversFiveAndAHalfWeeks)
{
    auto reg = openRegister(QDate(2024, 3, 12));  // a Tuesday
    const auto dates = reg->columnDates();
    ASSERT_EQ(dates.size(), 11u);
    EXPECT_EQ(dates.front(), QDate(2024, 3, 14));  // the Thursday after it
    EXPECT_EQ(dates.back(), QDate(2024, 4, 18));
    for (const QDate& d : dates) EXPECT_TRUE(d.dayOfWeek() == 1 || d.dayOfWeek() == 4) << d.toString().toStdString();

    // The heading shows date and weekday.
    const QImage img = renderReport(*reg, kA4, 1.0);
    ASSERT_EQ(reg->columns().size(), 11u);
    EXPECT_EQ(reg->columns()[0].tag, QStringLiteral("D:14.03.2024"));
    EXPECT_TRUE(reg->columns()[0].toolTip.isEmpty());
    EXPECT_GT(count(img, inner(reg->columns()[0].label, 2), isDark), 20);
}

TEST_F(ClassRegisterTest, DayKindsTheirLabelsAndRedAreas)
{
    data.addEvent(QString::fromUtf8("Beginn später"), classId, QDate(2024, 3, 21), QDate(2024, 3, 21), 2, 0);
    data.addEvent(QString::fromUtf8("Pädagogischer Tag"), 0, QDate(2024, 3, 25), QDate(2024, 3, 25));
    data.addEvent(QStringLiteral("Klassenfahrt"), classId, QDate(2024, 4, 11), QDate(2024, 4, 11));
    data.addEvent(QStringLiteral("Andere Klasse"), classId + 1, QDate(2024, 3, 14), QDate(2024, 3, 14));
    auto reg = openRegister();
    const QImage img = renderReport(*reg, kA4, 1.0);
    const auto& cols = reg->columns();
    ASSERT_EQ(cols.size(), 11u);
    const double cell = reg->cellSize();
    const PageGeometry& g = reg->geometry();
    const double columnHeight = g.pageHeight - g.marginTop - g.marginBottom;

    struct Expect {
        int column;
        const char* tag;
        const char* tip;
        bool wholeColumn;
    };
    const Expect expected[] = {
        {0, "D:14.03.2024", "", false},                       // other class's entry does not count
        {2, "H:21.03.2024", "Beginn später", false},         // partial: heading only
        {3, "G:25.03.2024", "Pädagogischer Tag", true},      // for all classes
        {5, "F:01.04.2024", "Ostermontag", true},            // holiday in Nordrhein-Westfalen
        {8, "V:11.04.2024", "Klassenfahrt", true},           // the class's free day
    };
    for (const auto& e : expected) {
        const DayColumn& c = cols[size_t(e.column)];
        SCOPED_TRACE(e.tag);
        EXPECT_EQ(c.tag, QString::fromUtf8(e.tag));
        EXPECT_EQ(c.toolTip, QString::fromUtf8(e.tip));
        EXPECT_DOUBLE_EQ(c.label.height(), e.wholeColumn ? columnHeight : cell);
        const QRectF heading(c.label.left(), g.marginTop, cell, cell);
        const QRectF pupilCell(c.label.left(), g.marginTop + 3 * cell, cell, cell);
        const bool red = c.tag.at(0) != QLatin1Char('D');
        EXPECT_EQ(count(img, inner(heading), isRed) > 0, red);
        if (e.wholeColumn)
            EXPECT_EQ(count(img, inner(pupilCell), isRed), inner(pupilCell).width() * inner(pupilCell).height());
        else
            EXPECT_EQ(count(img, inner(pupilCell), isWhite), inner(pupilCell).width() * inner(pupilCell).height());
    }
}

TEST_F(ClassRegisterTest, DaysAfterTheLastSchoolDayAreOutsideThePeriod)
{
    auto reg = openRegister();
    ASSERT_TRUE(reg->page(PagingRow::JM, 3));  // the last days of the school year
    EXPECT_EQ(reg->startDate(), QDate(2024, 6, 5));
    const QImage img = renderReport(*reg, kA4, 1.0);
    const auto& cols = reg->columns();
    ASSERT_EQ(cols.size(), 11u);
    EXPECT_EQ(cols[0].date, QDate(2024, 6, 6));
    EXPECT_EQ(cols[4].tag, QStringLiteral("D:20.06.2024"));
    for (size_t i = 5; i < cols.size(); ++i) {
        EXPECT_TRUE(cols[i].tag.startsWith(QStringLiteral("A:")));
        EXPECT_EQ(cols[i].toolTip, QString::fromUtf8("Außerhalb des Zeitraums"));
        EXPECT_GT(count(img, inner(cols[i].label), isRed), 0);
    }
    // A start date after the last school day: every column is outside.
    reg->setStartDate(QDate(2024, 7, 1));
    renderReport(*reg, kA4, 1.0);
    for (const auto& c : reg->columns()) EXPECT_EQ(c.tag.left(2), QStringLiteral("A:"));
}

TEST_F(ClassRegisterTest, HeadingNamesClassPeriodAndOwnerAboveTheTable)
{
    auto reg = openRegister(QDate(2024, 3, 12));
    const RegisterHeading h = reg->heading();
    EXPECT_EQ(h.klass, QStringLiteral("Klasse: FIS 23"));
    // The days shown: 11 teaching days from Thursday 14.03. on (Mondays and Thursdays).
    EXPECT_EQ(h.period, QStringLiteral("Zeitraum: 14.03.2024 bis 18.04.2024"));
    EXPECT_EQ(h.owner, QStringLiteral("Lehrkraft: Anna Muster"));

    // Printed into the top margin, above the table and inside the page's margins.
    const QImage img = renderReport(*reg, kA4, 1.0);
    const PageGeometry& g = reg->geometry();
    const QRect margin(int(g.marginLeft / 15), 2, int((g.pageWidth - g.marginLeft - g.marginRight) / 15),
                       int(g.marginTop / 15) - 4);
    EXPECT_GT(count(img, margin, isDark), 200);
    const QRect outside(0, 0, int(g.marginLeft / 15) - 1, int(g.marginTop / 15));
    EXPECT_EQ(count(img, outside, isDark), 0);

    // A stick without an owner prints no owner line.
    ctx().db.executeRaw(QStringLiteral("UPDATE t_Passwort SET BesitzerName = NULL, BesitzerVorname = '' WHERE ID = 0"));
    auto unowned = openRegister(QDate(2024, 3, 12));
    EXPECT_TRUE(unowned->heading().owner.isEmpty());
}

TEST_F(ClassRegisterTest, InitialStartDateFollowsTheSchoolYear)
{
    RegisterClass c;
    c.firstDay = QDate(2023, 8, 1);
    c.lastDay = QDate(2024, 6, 20);
    EXPECT_EQ(ClassRegister::initialStartDate(c, QDate(2023, 7, 1)), c.firstDay);
    EXPECT_EQ(ClassRegister::initialStartDate(c, QDate(2024, 7, 1)), QDate(2024, 6, 5));
    EXPECT_EQ(ClassRegister::initialStartDate(c, QDate(2024, 3, 15)), QDate(2024, 3, 15));
    // The register of the stick starts today (15.03.2024).
    auto reg = openRegister(QDate());
    EXPECT_EQ(reg->startDate(), QDate(2024, 3, 15));
    // Empty school days read as today and today + 15 days.
    const int open = data.addClass(QStringLiteral("Offen"), kMondayThursday, QDate(), QDate());
    const RegisterClass o = readRegisterClass(ctx(), open);
    EXPECT_EQ(o.firstDay, QDate(2024, 3, 15));
    EXPECT_EQ(o.lastDay, QDate(2024, 3, 30));
    EXPECT_EQ(o.lessons[2], 4);  // Monday
    EXPECT_EQ(o.lessons[1], 0);  // Sunday
}

TEST_F(ClassRegisterTest, CellSizeComesFromTheHeightForManyPupilsAndFromTheWidthForFew)
{
    const int big = data.addStandardClass(QStringLiteral("Groß"));
    data.addPupils(big, 30);
    ClassRegister many(ctx(), big);
    many.load();
    QImage img = renderReport(many, kA4, 1.0);
    PageGeometry g = many.geometry();
    EXPECT_DOUBLE_EQ(many.cellSize(), (g.pageHeight - g.marginTop - g.marginBottom) / 31);
    EXPECT_DOUBLE_EQ(g.marginBottom, 2000);
    // The rows fill the page down to the bottom margin; the day columns end before the right margin.
    EXPECT_LT(g.marginLeft + g.nameColumnWidth + 11 * many.cellSize(), g.pageWidth - g.marginRight - 100);

    const int small = data.addStandardClass(QStringLiteral("Klein"));
    data.addPupils(small, 5);
    ClassRegister few(ctx(), small);
    few.load();
    img = renderReport(few, kA4, 1.0);
    g = few.geometry();
    const double cell = few.cellSize();
    EXPECT_DOUBLE_EQ(cell, (g.pageWidth - g.marginRight - g.marginLeft - g.nameColumnWidth) / 11);
    // Empty rows continue to the bottom margin: count the horizontal lines in the name column.
    const int x = int((g.marginLeft + g.nameColumnWidth / 2) / 15);
    int lines = 0;
    bool inLine = false;
    for (int y = int(g.marginTop / 15) + 3; y < int((g.pageHeight - g.marginBottom) / 15) - 3; ++y) {
        const bool dark = qGray(img.pixel(x, y)) < 100;
        if (dark && !inLine) ++lines;
        inLine = dark;
    }
    const int rows = int((g.pageHeight - g.marginTop - g.marginBottom) / cell);
    EXPECT_GE(lines, rows - 1);
    EXPECT_GT(rows, 6);

    // Without pupils: the heading row only, limited by the width here.
    const int none = data.addStandardClass(QStringLiteral("Leer"));
    ClassRegister empty(ctx(), none);
    empty.load();
    renderReport(empty, kA4, 1.0);
    EXPECT_EQ(empty.pupilCount(), 0);
    EXPECT_GT(empty.cellSize(), 0);
    EXPECT_EQ(empty.hitTest(1500, empty.geometry().marginTop + empty.cellSize() * 1.5).row, 1);
    EXPECT_EQ(empty.pupilIndexAtRow(1), -1);
}

TEST_F(ClassRegisterTest, MarksAreDrawnInTheirCellsAndHiddenUnderRed)
{
    auto reg = openRegister();
    const int pupil = reg->pupils()[1].id;  // the second row
    AbsenceRecord late;
    late.pupilId = pupil;
    late.date = QDate(2024, 3, 18);
    late.anfAmount = 2;
    late.anfLessons = true;
    late.anfExcused = true;
    late.anfReasonId = 4;  // Krankheit, KZ "K"
    data.addAbsence(late);
    AbsenceRecord holiday = late;
    holiday.date = QDate(2024, 4, 1);  // Ostermontag
    holiday.wholeDay = true;
    data.addAbsence(holiday);
    reg->reloadPupils();

    const QImage img = renderReport(*reg, kA4, 1.0);
    const double cell = reg->cellSize();
    const PageGeometry& g = reg->geometry();
    auto cellOf = [&](int column, int row) {
        return QRectF(reg->columns()[size_t(column)].label.left(), g.marginTop + row * cell, cell, cell);
    };
    const QRect markCell = inner(cellOf(1, 2), 3);
    EXPECT_GT(count(img, markCell, isDark), 40);
    // The cross: dark pixels on the vertical and horizontal centre lines.
    const QPoint c = markCell.center();
    EXPECT_GT(count(img, QRect(c.x() - 3, markCell.top() + 2, 7, 1), isDark), 0);
    EXPECT_GT(count(img, QRect(c.x() - 3, markCell.bottom() - 4, 7, 1), isDark), 0);
    EXPECT_GT(count(img, QRect(markCell.left() + 2, c.y() - 3, 1, 7), isDark), 0);
    EXPECT_GT(count(img, QRect(markCell.right() - 4, c.y() - 3, 1, 7), isDark), 0);
    // The letter K sits in the upper left quarter, the amount in the upper right one.
    const QRect upperLeft(markCell.left(), markCell.top(), markCell.width() / 2 - 3, markCell.height() / 2 - 3);
    const QRect upperRight(c.x() + 3, markCell.top(), markCell.width() / 2 - 3, markCell.height() / 2 - 3);
    const QRect lowerRight(c.x() + 3, c.y() + 3, markCell.width() / 2 - 3, markCell.height() / 2 - 4);
    EXPECT_GT(count(img, upperLeft, isDark), 5);
    EXPECT_GT(count(img, upperRight, isDark), 5);
    EXPECT_EQ(count(img, lowerRight, isDark), 0);
    // Neighbour cells stay empty; the holiday's mark is under the red.
    EXPECT_EQ(count(img, inner(cellOf(1, 1), 3), isDark), 0);
    EXPECT_EQ(count(img, inner(cellOf(5, 2), 3), isDark), 0);
}

TEST_F(ClassRegisterTest, NavigationOverTeachingDays)
{
    auto reg = openRegister(QDate(2024, 3, 14));
    EXPECT_TRUE(reg->page(PagingRow::JM, 2));
    EXPECT_EQ(reg->startDate(), QDate(2024, 3, 18));
    EXPECT_TRUE(reg->page(PagingRow::JM, 1));
    EXPECT_EQ(reg->startDate(), QDate(2024, 3, 14));
    EXPECT_TRUE(reg->page(PagingRow::JM, 0));
    EXPECT_EQ(reg->startDate(), QDate(2023, 8, 1));
    EXPECT_FALSE(reg->page(PagingRow::JM, 1));  // on the first school day: nothing happens
    EXPECT_EQ(reg->startDate(), QDate(2023, 8, 1));
    reg->setStartDate(QDate(2024, 6, 20));
    EXPECT_FALSE(reg->page(PagingRow::JM, 2));  // on the last school day

    // Fewer than five days: the last D teaching days.
    for (int i = 0; i < 8; ++i) reg->fewerDays();
    EXPECT_EQ(reg->dayCount(), 3);
    EXPECT_EQ(reg->lastDaysStartDate(), QDate(2024, 6, 12));  // 13.06., 17.06., 20.06.
    while (reg->dayCount() > 1) reg->fewerDays();
    reg->fewerDays();
    EXPECT_EQ(reg->dayCount(), 1);
    reg->moreDays();
    EXPECT_EQ(reg->dayCount(), 2);
}

TEST_F(ClassRegisterTest, PupilPagingAndMovingActOnTheClickedRow)
{
    auto reg = openRegister();
    const int n = reg->pupilCount();
    ASSERT_EQ(n, 12);
    EXPECT_TRUE(reg->page(PagingRow::Namen, 1));
    EXPECT_EQ(reg->firstPupilRow(), 2);
    EXPECT_TRUE(reg->page(PagingRow::Namen, 0));
    EXPECT_EQ(reg->firstPupilRow(), n);
    reg->page(PagingRow::Namen, 1);
    EXPECT_EQ(reg->firstPupilRow(), n);  // not beyond the last pupil
    reg->page(PagingRow::Namen, 3);
    EXPECT_EQ(reg->firstPupilRow(), 1);
    reg->page(PagingRow::Namen, 2);
    EXPECT_EQ(reg->firstPupilRow(), 1);  // not before the first

    // Menu offers: up not in row 1, down not in the last shown row, nothing below it.
    EXPECT_FALSE(reg->canMoveUp(1));
    EXPECT_TRUE(reg->canMoveDown(1));
    EXPECT_FALSE(reg->canMoveDown(n));
    EXPECT_EQ(reg->pupilIndexAtRow(n + 1), -1);
    EXPECT_FALSE(reg->movePupil(n + 1, -1));

    // After scrolling by three, row 2 shows pupil 5; moving it down exchanges pupils 5 and 6.
    reg->setFirstPupilRow(4);
    const QString fifth = reg->pupils()[4].caption;
    const QString sixth = reg->pupils()[5].caption;
    EXPECT_FALSE(reg->canMoveDown(n - 3));
    EXPECT_TRUE(reg->movePupil(2, 1));
    EXPECT_EQ(reg->pupils()[4].caption, sixth);
    EXPECT_EQ(reg->pupils()[5].caption, fifth);
    // A reload restores the alphabetical order; printing starts from the first pupil.
    reg->reloadPupils();
    EXPECT_EQ(reg->pupils()[4].caption, fifth);
    reg->prepareForPrint();
    EXPECT_EQ(reg->firstPupilRow(), 1);
}

TEST_F(ClassRegisterTest, HitTestFindsRowAndColumn)
{
    auto reg = openRegister();
    renderReport(*reg, kA4, 0.5);
    const PageGeometry& g = reg->geometry();
    const double cell = reg->cellSize();
    const double names = g.marginLeft + g.nameColumnWidth;
    struct Case {
        double x, y;
        bool inside;
        int row, column;
    };
    const Case cases[] = {
        {g.marginLeft - 1, g.marginTop + 10, false, 0, 0},
        {g.marginLeft + 10, g.marginTop + 10, true, 0, 0},
        {g.marginLeft + 10, g.marginTop + cell * 2.5, true, 2, 0},
        {names + cell * 0.5, g.marginTop + cell * 1.5, true, 1, 1},
        {names + cell * 10.5, g.marginTop + cell * 12.5, true, 12, 11},
        {g.pageWidth - g.marginRight + 1, g.marginTop + 10, false, 0, 0},
        {names + 10, g.pageHeight - g.marginBottom + 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto h = reg->hitTest(c.x, c.y);
        EXPECT_EQ(h.inside, c.inside) << c.x << "," << c.y;
        if (!c.inside) continue;
        EXPECT_EQ(h.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(h.column, c.column) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace quorvan::test
