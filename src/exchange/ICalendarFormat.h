#pragma once

// iCalendar (.ics) as an exchange format: every all-day event is a row of the
// columns "Name", "DatumVon" and "DatumBis" (days as dd.mm.yyyy, the last day
// inclusive), as the calendar entries name them; on writing also "Text"
// (description), "Kategorie" and "UID" (a row without UID gets one from its
// position). Reading and writing are those of ICalendarReader and
// ICalendarWriter.

#include "exchange/ExchangeFormat.h"
#include "exchange/ICalendarWriter.h"

#include <QDate>
#include <QDateTime>

namespace quorvan::exchange {

class ICalendarFormat : public ExchangeFormat {
public:
    // The columns in their order.
    static const QStringList& columns();

    // Periods are read within [windowFirst, windowLast]; the written calendar
    // is named calendarName and stamped with the moment given.
    ICalendarFormat(const QDate& windowFirst, const QDate& windowLast, QString calendarName, QDateTime stamp);

    QString name() const override { return QStringLiteral("iCalendar"); }
    QString fileFilter() const override { return QStringLiteral("iCalendar-Dateien (*.ics)|*.ics"); }
    bool handles(const QString& path) const override;
    std::optional<ImportFile> read(const QString& path, QString* error = nullptr) const override;
    bool write(const QString& path, const ExchangeTable& table, int* replaced = nullptr,
               QString* error = nullptr) const override;

    // The rows of the entries, and the periods of rows read.
    static ExchangeTable tableOf(const std::vector<ICalendarEntry>& entries);
    static std::vector<CalendarPeriod> periodsOf(const ImportFile& file);

private:
    QDate windowFirst_;
    QDate windowLast_;
    QString calendarName_;
    QDateTime stamp_;
};

// %1 is the file name.
inline constexpr const char* kMsgIcsNotWritten = "Die Datei \"%1\" kann nicht geschrieben werden.";

}  // namespace quorvan::exchange
