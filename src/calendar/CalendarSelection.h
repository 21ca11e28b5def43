#pragma once

// The selected days of the calendar and the anchor of the last plain or Shift
// click. A plain click selects one day, Shift a range from the anchor, Ctrl adds
// or removes one day.

#include <QDate>

#include <optional>
#include <set>
#include <vector>

namespace quorvan::calendar {

class CalendarSelection {
public:
    enum class Keys { None, Shift, Ctrl, ShiftCtrl };

    // A left click on a day with the modifier keys held.
    void click(const QDate& day, Keys keys);
    void clear();

    bool empty() const { return days_.empty(); }
    bool contains(const QDate& day) const { return days_.count(day) > 0; }
    std::vector<QDate> days() const { return {days_.begin(), days_.end()}; }
    std::optional<QDate> anchor() const { return anchor_; }

private:
    std::set<QDate> days_;
    std::optional<QDate> anchor_;
};

}  // namespace quorvan::calendar
