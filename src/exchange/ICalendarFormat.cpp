/*
 * Maps between iCalendar periods and rows of named columns. read turns each period ICalendarReader
 * finds into a Name, DatumVon, DatumBis record, and periodsOf turns such rows back into periods.
 * tableOf and write do the same for all six columns of exported entries, with write handing them
 * to ICalendarWriter. Days travel as dd.MM.yyyy text; ISO dates are also accepted when read back.
 */
#include "exchange/ICalendarFormat.h"

#include "core/DataAccess.h"
#include "exchange/ICalendarReader.h"

#include <QSaveFile>

namespace quorvan::exchange {

namespace {

const QString kDayFormat = QStringLiteral("dd.MM.yyyy");

// "03.09.2024" and "2024-09-03" both give 3 Sep 2024; any other text gives an invalid date.
QDate dayOf(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, kDayFormat);
    if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
    return d;
}

}  // namespace

const QStringList& ICalendarFormat::columns()
{
    static const QStringList kColumns = {QStringLiteral("Name"), QStringLiteral("DatumVon"), QStringLiteral("DatumBis"),
                                         QStringLiteral("Text"), QStringLiteral("Kategorie"), QStringLiteral("UID")};
    return kColumns;
}

ICalendarFormat::ICalendarFormat(const QDate& windowFirst, const QDate& windowLast, QString calendarName,
                                 QDateTime stamp)
    : windowFirst_(windowFirst), windowLast_(windowLast), calendarName_(std::move(calendarName)),
      stamp_(std::move(stamp))
{
}

bool ICalendarFormat::handles(const QString& path) const
{
    return path.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive);
}

std::optional<ImportFile> ICalendarFormat::read(const QString& path, QString* error) const
{
    const ICalendarReadResult result = ICalendarReader(windowFirst_, windowLast_).readFile(path);
    if (!result.ok()) {
        if (error) *error = result.error;
        return std::nullopt;
    }
    std::vector<HeaderColumn> header;
    // Only the first three columns enter the header, column i at position i, matching the three
    // values of each record.
    for (int i = 0; i < 3; ++i) header.push_back({columns().at(i), i});
    std::vector<CsvRecord> records;
    // Line numbers count periods from 1, in the order the reader returned them; they are not lines
    // of the .ics file.
    int line = 0;
    for (const CalendarPeriod& p : result.periods)
        records.push_back({++line, {p.name, p.first.toString(kDayFormat), p.last.toString(kDayFormat)}});
    return ImportFile(std::move(header), std::move(records));
}

ExchangeTable ICalendarFormat::tableOf(const std::vector<ICalendarEntry>& entries)
{
    ExchangeTable t;
    t.header = columns();
    for (const ICalendarEntry& e : entries)
        t.rows.push_back({e.period.name, e.period.first.toString(kDayFormat), e.period.last.toString(kDayFormat),
                          e.description, e.category, e.uid});
    return t;
}

std::vector<CalendarPeriod> ICalendarFormat::periodsOf(const ImportFile& file)
{
    // A missing column is -1, which value() turns into an empty text and dayOf into an invalid
    // date.
    const int name = file.columnOf(QStringLiteral("Name"));
    const int from = file.columnOf(QStringLiteral("DatumVon"));
    const int to = file.columnOf(QStringLiteral("DatumBis"));
    std::vector<CalendarPeriod> periods;
    for (const CsvRecord& r : file.records()) {
        CalendarPeriod p{r.value(name), dayOf(r.value(from)), dayOf(r.value(to))};
        // A row without a valid last day lasts one day, and a row without a valid first day is
        // dropped.
        if (!p.last.isValid()) p.last = p.first;
        if (p.first.isValid()) periods.push_back(p);
    }
    return periods;
}

bool ICalendarFormat::write(const QString& path, const ExchangeTable& table, int* replaced, QString* error) const
{
    if (replaced) *replaced = 0;  // iCalendar is UTF-8: every character is kept
    const int name = table.columnOf(QStringLiteral("Name"));
    const int from = table.columnOf(QStringLiteral("DatumVon"));
    const int to = table.columnOf(QStringLiteral("DatumBis"));
    const int text = table.columnOf(QStringLiteral("Text"));
    const int category = table.columnOf(QStringLiteral("Kategorie"));
    const int uid = table.columnOf(QStringLiteral("UID"));
    std::vector<ICalendarEntry> entries;
    int n = 0;
    for (const QStringList& row : table.rows) {
        ++n;
        ICalendarEntry e;
        e.uid = table.value(row, uid);
        // n counts every row, so a third row without UID gets "zeile-3@quorvan" whatever the rows
        // before it held.
        if (e.uid.isEmpty()) e.uid = QStringLiteral("zeile-%1@quorvan").arg(n);
        e.period = {table.value(row, name), dayOf(table.value(row, from)), dayOf(table.value(row, to))};
        // Rows whose first day is invalid are still passed to the writer here, unlike in
        // periodsOf.
        if (!e.period.last.isValid()) e.period.last = e.period.first;
        e.description = table.value(row, text);
        e.category = table.value(row, category);
        entries.push_back(std::move(e));
    }
    const QByteArray content = ICalendarWriter(calendarName_, stamp_).write(entries);
    QSaveFile file(path);
    // The file is replaced only on commit; on failure the reason is kMsgIcsNotWritten with the
    // file's name, not the save file's own error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        if (error) *error = QString::fromUtf8(kMsgIcsNotWritten).arg(fileNameOfPath(path));
        return false;
    }
    return true;
}

}  // namespace quorvan::exchange
