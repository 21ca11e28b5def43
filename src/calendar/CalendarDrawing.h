#pragma once

// The year planner drawn onto a drawing target: the same routine paints the
// screen surface and the printed page. The caller fills the screen's
// background and loads the day marks first.

namespace quorvan {
class DrawTarget;
class Holidays;
}

namespace quorvan::calendar {

class CalendarColours;
class CalendarLayout;
class CalendarSelection;
class DayMarks;

class CalendarDrawing {
public:
    CalendarDrawing(const CalendarLayout& layout, const CalendarColours& colours, const DayMarks& marks,
                    const CalendarSelection& selection, Holidays& holidays)
        : layout_(layout), colours_(colours), marks_(marks), selection_(selection), holidays_(holidays)
    {
    }

    // Title bands, month titles, the days with their marks, separators, lines,
    // week numbers and weekday names.
    void draw(DrawTarget& target) const;

private:
    void drawTitles(DrawTarget& target) const;
    void drawDays(DrawTarget& target) const;
    void drawSeparators(DrawTarget& target) const;
    void drawMonthFrames(DrawTarget& target) const;

    const CalendarLayout& layout_;
    const CalendarColours& colours_;
    const DayMarks& marks_;
    const CalendarSelection& selection_;
    Holidays& holidays_;
};

}  // namespace quorvan::calendar
