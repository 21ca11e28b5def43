/*
 * Maps the twelve-month grid between days and rectangles in twips. derive fills rowH, colW, dayW
 * and dayH from width and height, so forScreen and forPrinter set those (and x0, y0) before
 * calling it. cellOf and dayAt use the same slot arithmetic. Slots are colW + m apart across and
 * rowH apart down. Each slot holds a header band, a weekday row and the week rows. In each slot,
 * column 0 holds the week number and columns 1 to 7 hold Monday to Sunday.
 */
#include "calendar/CalendarLayout.h"

#include <cmath>

namespace quorvan::calendar {

namespace {

// Days from the Monday of its week to the 1st of the day's month.
int leadingDays(const QDate& day) { return QDate(day.year(), day.month(), 1).dayOfWeek() - 1; }

}  // namespace

void CalendarGeometry::derive()
{
    // The bottom band stays free below the three rows, and four columns share the width with five
    // separator bars. Each slot splits into eight columns and, below the header, seven rows: the
    // weekday row plus up to six weeks.
    rowH = (height - bottomBand) / 3;
    colW = (width - 5 * m) / 4;
    dayW = colW / 8;
    dayH = (rowH - headerH) / 7;
}

CalendarGeometry CalendarGeometry::forScreen(double surfaceWidth, double surfaceHeight)
{
    CalendarGeometry g;
    // On the screen the origin stays at 0, 0.
    g.width = surfaceWidth - 2 * g.m;
    g.height = surfaceHeight - 2 * g.m;
    g.derive();
    return g;
}

CalendarGeometry CalendarGeometry::forPrinter(double pageWidth, double pageHeight, double surfaceWidth,
                                              double surfaceHeight)
{
    CalendarGeometry g;
    // 60 pixels of 15 twips each puts the origin 900 twips in.
    g.x0 = g.y0 = 60 * kPixel;
    g.width = pageWidth - 2 * g.m;
    g.height = pageHeight - 2 * g.m;
    // On a portrait page the height follows the surface's proportions. For example, a width of
    // 10000 with a 15000×9000 surface gives a height of 6000. This step is skipped when the
    // surface width is 0.
    if (g.height > g.width && surfaceWidth > 0) g.height = g.width * (surfaceHeight / surfaceWidth);
    // The origin margins are taken off only after the proportion is applied.
    g.width -= 2 * g.x0;
    g.height -= 2 * g.y0;
    g.derive();
    return g;
}

CalendarLayout::CalendarLayout(const QDate& firstShownMonth, const CalendarGeometry& geometry)
    : g_(geometry), first_(firstShownMonth.year(), firstShownMonth.month(), 1)
{
}

int CalendarLayout::slotOf(const QDate& day) const
{
    if (!shows(day)) return -1;
    // Months are counted from first_. For example, a first shown month of September and a day in
    // March of the next year give 12 + 3 − 9 = 6.
    return (day.year() - first_.year()) * 12 + day.month() - first_.month();
}

QRectF CalendarLayout::cellOf(const QDate& day) const
{
    const int k = slotOf(day);
    if (k < 0) return {};
    // dayOfWeek runs from 1 to 7, so Monday lands just after the week-number column. weekRowOf
    // starts at 1, which leaves row 0 below the header for the weekday names.
    return QRectF(g_.slotLeft(k) + day.dayOfWeek() * g_.dayW, g_.slotTop(k) + g_.headerH + weekRowOf(day) * g_.dayH,
                  g_.dayW, g_.dayH);
}

std::optional<QDate> CalendarLayout::dayAt(double px, double py) const
{
    const double x = px - g_.x0;
    const double y = py - g_.y0;
    if (x < 0 || y < 0 || g_.rowH <= 0 || g_.dayW <= 0 || g_.dayH <= 0) return std::nullopt;
    const double slotW = g_.colW + g_.m;
    const int r = int(std::floor(y / g_.rowH));
    // slotW includes one separator bar, so a point over a bar falls in the slot to its right and
    // is rejected further down.
    const int c = int(std::floor(x / slotW));
    if (c >= 4 || r >= 3) return std::nullopt;
    const double fx = x - c * slotW;
    const double fy = y - r * g_.rowH;
    // This rejects the header band with the weekday row, and the leading bar with the week-number
    // column. Points exactly on these borders count as outside.
    if (fy <= g_.headerH + g_.dayH || fx <= g_.m + g_.dayW) return std::nullopt;
    const QDate first = month(4 * r + c);
    // Points below the month's last week row hold no day.
    if (fy >= g_.headerH + g_.dayH + weekRows(first) * g_.dayH) return std::nullopt;
    const int w = int(std::floor((fy - g_.headerH - g_.dayH) / g_.dayH));
    const int d = int(std::floor((fx - g_.m - g_.dayW) / g_.dayW));
    if (d < 0 || d > 6) return std::nullopt;
    // The date steps back to the Monday of the 1st's week, then forward by d days and w weeks. For
    // example, if the 1st is a Wednesday, w = 0 and d = 0 give the Monday two days earlier, which
    // the month check then rejects.
    const QDate day = first.addDays(-leadingDays(first) + d + 7 * w);
    if (day.month() != first.month()) return std::nullopt;
    return day;
}

int CalendarLayout::weekRows(const QDate& anyDayOfMonth)
{
    // For example, a 31-day month whose 1st is a Sunday has 6 leading days, giving (6 + 31 + 6) /
    // 7 = 6 rows.
    return (leadingDays(anyDayOfMonth) + anyDayOfMonth.daysInMonth() + 6) / 7;
}

// For example, if the 1st is a Wednesday (2 leading days), the 6th gives (2 + 5) / 7 + 1 = 2.
int CalendarLayout::weekRowOf(const QDate& day) { return (leadingDays(day) + day.day() - 1) / 7 + 1; }

int CalendarLayout::weekNumberOfRow(const QDate& anyDayOfMonth, int row)
{
    // Row n takes the week number of the 1st plus 7n days.
    return weekNumber(QDate(anyDayOfMonth.year(), anyDayOfMonth.month(), 1).addDays(7 * row));
}

int weekNumber(const QDate& day) { return day.weekNumber(); }

QString monthName(int month)
{
    static const char* const kNames[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // A month outside 1 to 12 gives an empty string.
    if (month < 1 || month > 12) return QString();
    return QString::fromUtf8(kNames[month - 1]);
}

}  // namespace quorvan::calendar
