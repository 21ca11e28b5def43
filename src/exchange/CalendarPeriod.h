#pragma once

// A named run of whole calendar days, as iCalendar files hand them in and out.

#include <QDate>
#include <QString>

namespace quorvan::exchange {

struct CalendarPeriod {
    QString name;
    QDate first;  // first day
    QDate last;   // last day, inclusive (equal to first for a single day)

    bool operator==(const CalendarPeriod&) const = default;
    // By first day, then last day, then name.
    bool operator<(const CalendarPeriod& other) const;
    // Whether the two share at least one day.
    bool overlaps(const QDate& otherFirst, const QDate& otherLast) const
    {
        return first <= otherLast && otherFirst <= last;
    }
};

inline bool CalendarPeriod::operator<(const CalendarPeriod& other) const
{
    if (first != other.first) return first < other.first;
    if (last != other.last) return last < other.last;
    return name < other.name;
}

}  // namespace quorvan::exchange
