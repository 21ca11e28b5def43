#pragma once

// The year planner's layout: twelve months from the first shown month, four
// across and three down, each a slot of a title band, a weekday row and up to
// six week rows of eight columns (week number, Monday ... Sunday). All lengths
// are twips; one pixel is the screen's 15 twips, on the printer as well.

#include <QDate>
#include <QRectF>
#include <QString>

#include <optional>

namespace quorvan::calendar {

struct CalendarGeometry {
    static constexpr double kPixel = 15.0;

    double m = 3 * kPixel;         // width of the separator bars
    double x0 = 0, y0 = 0;         // origin of the drawing
    double width = 0, height = 0;  // W, H: the drawing area
    double bottomBand = 200;       // B: stays empty
    double headerH = 2 * 12 * kPixel;
    double rowH = 0, colW = 0, dayW = 0, dayH = 0;

    // The surface at the origin 0, 0: its size less twice the separator width.
    static CalendarGeometry forScreen(double surfaceWidth, double surfaceHeight);
    // The printed page: origin 60 pixels in; a portrait page keeps the screen's
    // proportions.
    static CalendarGeometry forPrinter(double pageWidth, double pageHeight, double surfaceWidth, double surfaceHeight);

    double slotLeft(int k) const { return x0 + m + (k % 4) * (colW + m); }
    double slotTop(int k) const { return y0 + (k / 4) * rowH; }

private:
    void derive();
};

class CalendarLayout {
public:
    CalendarLayout(const QDate& firstShownMonth, const CalendarGeometry& geometry);

    const CalendarGeometry& geometry() const { return g_; }
    // First shown day (the 1st of the first shown month) and the day before the
    // same date a year later.
    QDate firstDay() const { return first_; }
    QDate lastDay() const { return first_.addYears(1).addDays(-1); }
    bool shows(const QDate& day) const { return day >= firstDay() && day <= lastDay(); }

    // The 1st of the k-th shown month (0 ... 11).
    QDate month(int k) const { return first_.addMonths(k); }
    // The slot of a shown day's month, -1 when it is not shown.
    int slotOf(const QDate& day) const;
    // The cell of a shown day.
    QRectF cellOf(const QDate& day) const;

    // The day whose cell lies under the point (twips on the drawing surface);
    // nothing over title bands, weekday rows, week numbers, separators, the
    // bottom band and cells of no day.
    std::optional<QDate> dayAt(double x, double y) const;

    // Monday-to-Sunday weeks that hold a day of the month (4 to 6).
    static int weekRows(const QDate& anyDayOfMonth);
    // The week row of a day in its month, 1 for the row of the 1st.
    static int weekRowOf(const QDate& day);
    // The week number shown in a week row (0 = the row of the 1st): that of the
    // 1st, the 8th, the 15th, ... of the month.
    static int weekNumberOfRow(const QDate& anyDayOfMonth, int row);

private:
    CalendarGeometry g_;
    QDate first_;
};

// ISO 8601 week number: weeks from Monday, week 1 the first with four days of the new year.
int weekNumber(const QDate& day);
// "Januar" ... "Dezember".
QString monthName(int month);

}  // namespace quorvan::calendar
