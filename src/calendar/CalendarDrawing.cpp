/*
 * Paints the year calendar onto a DrawTarget in layers. The month title bands come first, then the
 * day cells with their selection and mark fills and numbers, then the separator bars, then each
 * month's lines, week numbers and weekday names. Positions come from the layout's geometry,
 * colours from the colour slots, and red days from the holiday list.
 */
#include "calendar/CalendarDrawing.h"

#include "calendar/CalendarColours.h"
#include "calendar/CalendarLayout.h"
#include "calendar/CalendarSelection.h"
#include "calendar/DayMarks.h"
#include "calendar/Holidays.h"
#include "core/DataAccess.h"
#include "print/DrawTarget.h"

namespace quorvan::calendar {

namespace {

using Slot = CalendarColours::Slot;

// Day numbers of ordinary days use this blue; Sundays and holidays use the red below, in bold.
const QColor kWeekdayInk(0, 0, 255);
const QColor kHolidayInk(255, 0, 0);

// Prints the text centred in the rectangle, vertically by the given text height.
void printCentred(DrawTarget& t, const QString& text, const QRectF& r, const QColor& colour, double textHeight)
{
    // Callers pass a text height measured once for the font instead of measuring each string.
    t.moveTo(r.left() + (r.width() - t.textWidth(text)) / 2, r.top() + (r.height() - textHeight) / 2);
    t.print(text, colour);
}

void setFont(DrawTarget& t, double points, bool bold)
{
    if (t.fontSize() != points) t.setFontSize(points);
    if (t.bold() != bold) t.setBold(bold);
}

}  // namespace

// Later calls paint over earlier ones, so the lines and bars drawn last stay on top of the fills.
void CalendarDrawing::draw(DrawTarget& target) const
{
    drawTitles(target);
    drawDays(target);
    drawSeparators(target);
    drawMonthFrames(target);
}

void CalendarDrawing::drawTitles(DrawTarget& t) const
{
    const CalendarGeometry& g = layout_.geometry();
    // Three full-width bands, one per row of months, are filled before the twelve titles are
    // centred in their slots.
    for (int r = 0; r < 3; ++r)
        t.fillRect(QRectF(g.x0, g.y0 + r * g.rowH, g.width, g.headerH), colours_[Slot::MonatsKopf]);
    setFont(t, 12, true);
    const double h = t.textHeight();
    for (int k = 0; k < 12; ++k) {
        const QDate m = layout_.month(k);
        const QRectF band(g.slotLeft(k), g.slotTop(k), g.colW, g.headerH);
        printCentred(t, monthName(m.month()) + QLatin1Char(' ') + QString::number(m.year()), band,
                     colours_[Slot::MonatsText], h);
    }
}

void CalendarDrawing::drawDays(DrawTarget& t) const
{
    // The day numbers measured once per font: plain blue and bold red.
    setFont(t, 8, false);
    const double height = t.textHeight();
    double widths[2][32];
    // widths is indexed by weight, then day number, so red days later read widths[1][day]; index 0
    // is unused.
    for (int bold = 0; bold < 2; ++bold) {
        setFont(t, 8, bold != 0);
        for (int n = 1; n <= 31; ++n) widths[bold][n] = t.textWidth(QString::number(n));
    }
    const QDate last = layout_.lastDay();
    for (QDate d = layout_.firstDay(); d <= last; d = d.addDays(1)) {
        const bool red = d.dayOfWeek() == Qt::Sunday || holidays_.getHolidayWeight(d) != 0.0f;
        const QRectF cell = layout_.cellOf(d);
        if (selection_.contains(d)) t.fillRect(cell, colours_[Slot::Markierung]);
        // Mark fills come after the selection fill and cover it; class 0 marks take the free-day
        // colour, others the cancellation colour.
        for (const DayMark& mark : marks_.on(d))
            t.fillRect(cell, colours_[mark.classId == 0 ? Slot::FreieTage : Slot::Unterrichtsausfall]);
        setFont(t, 8, red);
        t.moveTo(cell.left() + (cell.width() - widths[red][d.day()]) / 2, cell.top() + (cell.height() - height) / 2);
        t.print(QString::number(d.day()), red ? kHolidayInk : kWeekdayInk);
    }
}

void CalendarDrawing::drawSeparators(DrawTarget& t) const
{
    const CalendarGeometry& g = layout_.geometry();
    const double bottom = g.y0 + g.height - g.bottomBand;
    // Five bars, each g.m wide, are spaced by one column plus one bar and stop at the bottom band,
    // where one horizontal bar closes them.
    for (int i = 0; i <= 4; ++i)
        t.fillRect(QRectF(g.x0 + i * (g.colW + g.m), g.y0, g.m, bottom - g.y0), colours_[Slot::MonatsRaster]);
    const double right = g.x0 + 4 * (g.colW + g.m) + g.m;
    t.fillRect(QRectF(g.x0, bottom, right - g.x0, g.m), colours_[Slot::MonatsRaster]);
}

void CalendarDrawing::drawMonthFrames(DrawTarget& t) const
{
    const CalendarGeometry& g = layout_.geometry();
    t.setLineWidth(1);
    setFont(t, 8, false);
    const double textH = t.textHeight();
    for (int k = 0; k < 12; ++k) {
        const QDate first = layout_.month(k);
        const int n = CalendarLayout::weekRows(first);
        const double left = g.slotLeft(k);
        const double top = g.slotTop(k) + g.headerH;
        // Eight columns: the week-number column plus seven day columns; the frame reaches down
        // through the weekday row and n week rows.
        const double right = left + 8 * g.dayW;
        const double lower = top + g.dayH + n * g.dayH;
        const QColor& line = colours_[Slot::Strich];
        t.line(left, top + g.dayH, right, top + g.dayH, line);
        t.line(left, lower, right, lower, line);
        t.line(left + g.dayW, top, left + g.dayW, lower, line);
        for (int w = 0; w < n; ++w)
            printCentred(t, QString::number(CalendarLayout::weekNumberOfRow(first, w)),
                         QRectF(left, top + (w + 1) * g.dayH, g.dayW, g.dayH), colours_[Slot::KalenderWochen], textH);
        // Column d takes the weekday index d % 7 + 1, so columns 1 to 7 get 2, 3, 4, 5, 6, 7 and
        // 1.
        for (int d = 1; d <= 7; ++d)
            printCentred(t, weekdayShortName(d % 7 + 1), QRectF(left + d * g.dayW, top, g.dayW, g.dayH),
                         colours_[Slot::WochenTage], textH);
    }
}

}  // namespace quorvan::calendar
