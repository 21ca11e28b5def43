#pragma once

// The calendar's eleven colour slots, held in memory while the calendar is
// open; every opening starts from the defaults.

#include <QColor>
#include <QString>

#include <array>

namespace quorvan::calendar {

class CalendarColours {
public:
    static constexpr int kSlots = 11;
    enum Slot {
        MonatsKopf = 1,        // title bands of the month rows
        MonatsRaster = 2,      // separator bars
        NichtBelegt = 3,       // not used in the drawing
        HinterGrund = 4,       // background of the surface
        MonatsText = 5,        // month titles
        Strich = 6,            // lines inside each month
        KalenderWochen = 7,    // week numbers
        WochenTage = 8,        // weekday names
        Markierung = 9,        // selected days
        FreieTage = 10,        // general free days and birthdays
        Unterrichtsausfall = 11  // a class's lesson cancellations
    };

    CalendarColours() { setDefaults(); }
    void setDefaults();

    // Slots are counted from 1.
    const QColor& operator[](int slot) const { return colours_.at(size_t(slot - 1)); }
    QColor& operator[](int slot) { return colours_.at(size_t(slot - 1)); }
    bool operator==(const CalendarColours& o) const { return colours_ == o.colours_; }

    // The name under which the colour dialog shows the slot.
    static QString slotName(int slot);

private:
    std::array<QColor, kSlots> colours_;
};

}  // namespace quorvan::calendar
