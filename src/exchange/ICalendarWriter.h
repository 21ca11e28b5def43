#pragma once

// Writes periods of whole days as an iCalendar (.ics) document that common
// calendar programs import: a VCALENDAR with PRODID and VERSION 2.0, and per
// period an all-day VEVENT (DTSTART and an exclusive DTEND as DATE values) with
// its UID, a DTSTAMP in UTC, the name as SUMMARY and, where given, DESCRIPTION and
// CATEGORIES. The events are marked free time (TRANSP:TRANSPARENT). libical
// escapes the texts, folds long lines and ends lines with CR LF.

#include "exchange/CalendarPeriod.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace quorvan::exchange {

struct ICalendarEntry {
    QString uid;  // stays the same for the same entry from one export to the next
    CalendarPeriod period;
    QString description;  // empty: none
    QString category;     // empty: none
};

class ICalendarWriter {
public:
    // calendarName names the calendar for programs that show it (X-WR-CALNAME);
    // stamp is the moment the document is made (DTSTAMP).
    ICalendarWriter(QString calendarName, QDateTime stamp);

    // Entries without a valid first day are left out; a last day before the first
    // counts as the first.
    QByteArray write(const std::vector<ICalendarEntry>& entries) const;

private:
    QString calendarName_;
    QDateTime stamp_;
};

}  // namespace quorvan::exchange
