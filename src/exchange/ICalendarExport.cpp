/*
 * Collects a school year's events from the calendar table and the holiday service, then hands them
 * to ICalendarWriter or ICalendarFormat. entries() is the shared path: it returns nothing for a
 * school year without a valid first day, adds the chosen calendar entries, then the public
 * holidays if asked for, and sorts all by period. document() returns the bytes, while writeFile
 * writes a file through ICalendarFormat under the same calendar name.
 */
#include "exchange/ICalendarExport.h"

#include "calendar/CalendarEvents.h"
#include "calendar/Holidays.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "core/Version.h"
#include "exchange/SchoolYear.h"


#include <algorithm>
#include <set>

namespace quorvan::exchange {

using namespace quorvan::calendar;

namespace {

const QString kUidDomain = QStringLiteral("@quorvan");

QString dayKey(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// For 2 lessons the text is "2 Std a 45 Min"; for 30 without lessons it is "30 Minuten".
QString amountText(int amount, bool lessons)
{
    return QString::number(amount) + (lessons ? QStringLiteral(" Std a 45 Min") : QStringLiteral(" Minuten"));
}

// Up to three lines joined by "\n"; empty when the text is blank and neither amount is above 0.
QString descriptionOf(const EventRecord& e)
{
    QStringList lines;
    if (!e.text.trimmed().isEmpty()) lines << e.text.trimmed();
    if (e.anfAmount > 0) lines << QStringLiteral("Beginn später: ") + amountText(e.anfAmount, e.anfLessons);
    if (e.endAmount > 0) lines << QStringLiteral("Ende früher: ") + amountText(e.endAmount, e.endLessons);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

ICalendarExport::ICalendarExport(AppContext& ctx) : ctx_(ctx) {}

void ICalendarExport::addCalendarEntries(const ICalendarExportChoice& choice, std::vector<ICalendarEntry>& out)
{
    QStringList classes;
    // Both choices are joined with OR: general free days with class 5 give "KlassenID = 0 OR
    // KlassenID = 5"; with neither, no query is run.
    if (choice.generalFreeDays) classes << QStringLiteral("KlassenID = 0");
    if (choice.classId != 0) classes << QStringLiteral("KlassenID = ") + QString::number(choice.classId);
    if (classes.isEmpty()) return;
    // The class name is looked up once and used for every row of that class.
    const QString className =
        choice.classId != 0 ? lookupName(ctx_.db, ctx_.scrambler, Tables::Klasse, choice.classId) : QString();

    // The test is for overlap, so an entry beginning before the school year or ending after it
    // still comes back whole; rows come ordered by first day, then ID.
    const QString sql = selectWhereSql(Tables::Event) + QStringLiteral("DatumVon <= ") +
                        sqlDateLiteral(SchoolYear::lastDay(choice.schoolYear)) + QStringLiteral(" AND DatumBis >= ") +
                        sqlDateLiteral(SchoolYear::firstDay(choice.schoolYear)) + QStringLiteral(" AND (") +
                        classes.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY DatumVon, ID");
    Recordset rs(ctx_.db, sql);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const EventRecord e = eventFromRow(ctx_.scrambler, rs);
        // Rows without a valid first day are left out.
        if (!e.from.isValid()) continue;
        ICalendarEntry entry;
        // An entry with ID 17 beginning on 3 Sep 2024 gets "event-17-20240903@quorvan".
        entry.uid = QStringLiteral("event-") + QString::number(e.id) + QLatin1Char('-') + dayKey(e.from) + kUidDomain;
        // An invalid last day, or one before the first, is replaced by the first day, so every
        // period has at least one day.
        entry.period = {e.name, e.from, e.to.isValid() ? std::max(e.from, e.to) : e.from};
        // When the name lookup gives nothing, the period keeps its stored name without brackets.
        if (e.classId != 0 && !className.isEmpty())
            entry.period.name += QStringLiteral(" (") + className + QLatin1Char(')');
        entry.description = descriptionOf(e);
        entry.category = e.classId == 0 ? QStringLiteral("Unterrichtsfrei") : QStringLiteral("Unterrichtsausfall");
        out.push_back(std::move(entry));
    }
}

void ICalendarExport::addPublicHolidays(int schoolYear, std::vector<ICalendarEntry>& out)
{
    const QDate first = SchoolYear::firstDay(schoolYear);
    const QDate last = SchoolYear::lastDay(schoolYear);
    Holidays& holidays = ctx_.service<Holidays>();
    std::set<QDate> seen;  // the first holiday of a day names it, as in the calendar
    for (int year = first.year(); year <= last.year(); ++year) {
        // A school year spans two calendar years, so each year's holidays are prepared before
        // holidayList() is read.
        holidays.prepareHolidayYear(year);
        for (const HolidayEntry& h : holidays.holidayList()) {
            // Holidays with weight 0.0, days outside the school year and days already taken are
            // skipped.
            if (h.weight == 0.0f || h.date < first || h.date > last || !seen.insert(h.date).second) continue;
            ICalendarEntry entry;
            // The UID rests on the day alone; the seen set keeps it unique within one export.
            entry.uid = QStringLiteral("feiertag-") + dayKey(h.date) + kUidDomain;
            entry.period = {h.name, h.date, h.date};
            entry.category = QStringLiteral("Feiertag");
            out.push_back(std::move(entry));
        }
    }
}

std::vector<ICalendarEntry> ICalendarExport::entries(const ICalendarExportChoice& choice)
{
    std::vector<ICalendarEntry> list;
    // An unknown school year yields an empty list, so document() then writes a calendar without
    // events.
    if (!SchoolYear::firstDay(choice.schoolYear).isValid()) return list;
    addCalendarEntries(choice, list);
    if (choice.publicHolidays) addPublicHolidays(choice.schoolYear, list);
    // Entries whose periods compare equal keep their order, so calendar entries stay ahead of
    // holidays on the same period.
    std::stable_sort(list.begin(), list.end(),
                     [](const ICalendarEntry& a, const ICalendarEntry& b) { return a.period < b.period; });
    return list;
}

QByteArray ICalendarExport::document(const ICalendarExportChoice& choice)
{
    const QString name = kProductName + QLatin1Char(' ') + SchoolYear::name(choice.schoolYear);
    return ICalendarWriter(name, ctx_.platform.currentDateTime()).write(entries(choice));
}

QString ICalendarExport::writeFile(const QString& path, const ICalendarExportChoice& choice)
{
    const QString name = kProductName + QLatin1Char(' ') + SchoolYear::name(choice.schoolYear);
    // The format is built only to write here; its name and stamp match those document() uses.
    const ICalendarFormat format(SchoolYear::firstDay(choice.schoolYear), SchoolYear::lastDay(choice.schoolYear), name,
                                 ctx_.platform.currentDateTime());
    QString error;
    // No replaced count is asked for; success returns an empty text, failure returns the format's
    // message.
    return format.write(path, ICalendarFormat::tableOf(entries(choice)), nullptr, &error) ? QString() : error;
}

}  // namespace quorvan::exchange
