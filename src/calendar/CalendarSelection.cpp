/*
 * Applies left clicks to the set of selected days and keeps the anchor that Shift ranges start
 * from.
 */
#include "calendar/CalendarSelection.h"

namespace quorvan::calendar {

void CalendarSelection::click(const QDate& day, Keys keys)
{
    // Invalid dates leave the selection unchanged.
    if (!day.isValid()) return;
    // With no anchor yet, any modifier acts like a plain click.
    if (keys == Keys::None || !anchor_) {
        days_ = {day};
        anchor_ = day;
    } else if (keys == Keys::Shift) {
        const QDate from = std::min(*anchor_, day);
        const QDate to = std::max(*anchor_, day);
        days_.clear();
        for (QDate d = from; d <= to; d = d.addDays(1)) days_.insert(d);
        anchor_ = day;
    } else if (keys == Keys::Ctrl) {
        // Ctrl toggles the day and keeps the anchor; Shift with Ctrl changes nothing.
        if (!days_.erase(day)) days_.insert(day);
    }
}

void CalendarSelection::clear()
{
    days_.clear();
    anchor_.reset();
}

}  // namespace quorvan::calendar
