#pragma once

// The calendar out as an iCalendar file: the general free days, one class's
// lesson cancellations and, when asked for, the public holidays of the selected
// federal state, each as an all-day event, for one school year.
//
// Calendar entries sharing a day with the school year (SchoolYear) are written
// whole. Each event keeps its UID from one export to the next, so a calendar
// program that imports the file again updates its events instead of doubling
// them: "event-" + ID + "-" + first day (yyyymmdd) for a calendar entry,
// "feiertag-" + day for a public holiday, "@quorvan" after either.

#include "exchange/ICalendarFormat.h"
#include "exchange/ICalendarWriter.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

struct ICalendarExportChoice {
    int schoolYear = 0;           // SchoolYear: 2024 for 2024/25
    bool generalFreeDays = true;  // entries for all classes (KlassenID 0)
    int classId = 0;              // this class's cancellations; 0: none
    bool publicHolidays = false;  // the selected state's public holidays
};

class ICalendarExport {
public:
    explicit ICalendarExport(AppContext& ctx);

    // The events in the order of their days. General free days are named as
    // stored; a class's cancellations get the class name in brackets after theirs.
    // Further text and a later start or earlier end go into the description.
    std::vector<ICalendarEntry> entries(const ICalendarExportChoice& choice);
    QByteArray document(const ICalendarExportChoice& choice);
    // Writes the document to the file (replacing it whole or not at all). Returns
    // the message for the teacher when the file cannot be written, empty otherwise.
    QString writeFile(const QString& path, const ICalendarExportChoice& choice);

private:
    void addCalendarEntries(const ICalendarExportChoice& choice, std::vector<ICalendarEntry>& out);
    void addPublicHolidays(int schoolYear, std::vector<ICalendarEntry>& out);

    AppContext& ctx_;
};

}  // namespace quorvan::exchange
