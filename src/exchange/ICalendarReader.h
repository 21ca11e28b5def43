#pragma once

// Reads an iCalendar (.ics) file into periods of whole calendar days. Parsing,
// unfolding, time zones and recurrence rules are libical's; this class turns its
// events into days.
//
// The day rule:
// - An all-day event (DATE values) covers DTSTART up to the day before DTEND (the
//   end is exclusive); without DTEND and DURATION it is the one day of DTSTART.
// - An event with times in UTC or with a time zone (TZID of a VTIMEZONE in the
//   file, or a zone name libical knows such as "Europe/Berlin") is converted to
//   the local time zone: its first day is the local day of its start, its last day
//   the local day of its end, where an end at exactly local midnight belongs to the
//   day before. A time zone that neither the file nor libical knows, and a time
//   without a zone (floating), count as local time as written.
// - An event without end, or with an end equal to its start, is one day.
// - Recurring events (RRULE, RDATE, less EXDATE; instances replaced by a
//   RECURRENCE-ID event or cancelled) give one period per instance.
// - Cancelled events (STATUS:CANCELLED) give nothing.
//
// Only periods sharing at least one day with the window are returned (whole, also
// where they reach beyond it); recurrences are expanded within the window. The list
// is sorted by first day, last day and name; periods with equal name and days come
// once.
//
// A file that is not valid gives an error text and no periods at all: one that
// cannot be read, one libical cannot parse or that holds no VCALENDAR, a damaged
// line, a date, time, duration or rule libical cannot read, an event without a
// valid start, an event ending before it starts or mixing a day with a time, and a
// rule with more instances than can be expanded. Properties this reading does not
// use (an empty DESCRIPTION, an unknown property or parameter name) do not matter.

#include "exchange/CalendarPeriod.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTimeZone>

#include <vector>

namespace quorvan::exchange {

struct ICalendarReadResult {
    std::vector<CalendarPeriod> periods;
    QString error;  // the message for the teacher; empty when the file was read

    bool ok() const { return error.isEmpty(); }
};

class ICalendarReader {
public:
    // The window [first, last] of calendar days; local is the zone whose calendar
    // days the periods are counted in.
    ICalendarReader(const QDate& windowFirst, const QDate& windowLast,
                    const QTimeZone& local = QTimeZone::systemTimeZone());

    ICalendarReadResult readFile(const QString& path) const;
    // The content of a file; fileName is only used in messages.
    ICalendarReadResult readText(const QByteArray& content, const QString& fileName) const;

    // Instances of one recurring event that are expanded at most, counted from its
    // first instance; beyond that the file is refused.
    static constexpr int kMaxInstances = 100000;

private:
    QDate windowFirst_;
    QDate windowLast_;
    QTimeZone local_;
};

// Messages. %1 is the file name.
inline constexpr const char* kMsgIcsUnreadable = "Die Datei \"%1\" kann nicht gelesen werden.";
inline constexpr const char* kMsgIcsInvalid = "Die Datei \"%1\" ist keine gültige iCalendar-Datei.";

}  // namespace quorvan::exchange
