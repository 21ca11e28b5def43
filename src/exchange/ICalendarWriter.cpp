/*
 * Builds a VCALENDAR with libical from a list of entries and returns it as bytes. write adds the
 * calendar properties, then one all-day VEVENT per entry with a valid first day; each event is
 * owned by the calendar once added, so freeing the calendar at the end frees the events as well.
 * The text libical produces is copied into the QByteArray before its buffer is released.
 */
#include "exchange/ICalendarWriter.h"

#include "core/Version.h"

#include <libical/ical.h>

#include <memory>

namespace quorvan::exchange {

namespace {

// Frees the calendar and the events added to it when write returns.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

icaltimetype dateValue(const QDate& d)
{
    // icaltime_null_date gives a value marked as a DATE, so only year, month and day need setting
    // and it is written without a time.
    icaltimetype t = icaltime_null_date();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return t;
}

void addText(icalcomponent* c, icalproperty* (*make)(const char*), const QString& text)
{
    // An empty text adds no property; the temporary UTF-8 bytes last until the end of the
    // statement, which covers the call to make.
    if (!text.isEmpty()) icalcomponent_add_property(c, make(text.toUtf8().constData()));
}

}  // namespace

ICalendarWriter::ICalendarWriter(QString calendarName, QDateTime stamp)
    : calendarName_(std::move(calendarName)), stamp_(std::move(stamp))
{
}

QByteArray ICalendarWriter::write(const std::vector<ICalendarEntry>& entries) const
{
    std::unique_ptr<icalcomponent, ComponentFree> calendar(icalcomponent_new_vcalendar());
    icalcomponent* cal = calendar.get();
    // The identifier has the form -//name//name version//DE.
    const QString prodId = QStringLiteral("-//") + kProductName + QStringLiteral("//") + kProductName +
                           QLatin1Char(' ') + versionText() + QStringLiteral("//DE");
    icalcomponent_add_property(cal, icalproperty_new_prodid(prodId.toUtf8().constData()));
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_calscale("GREGORIAN"));
    if (!calendarName_.isEmpty()) {
        // An X property is made with the value and then given its name.
        icalproperty* name = icalproperty_new_x(calendarName_.toUtf8().constData());
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(cal, name);
    }

    // One DTSTAMP for all events: the stamp's seconds expressed in UTC.
    const icaltimetype stamp =
        icaltime_from_timet_with_zone(time_t(stamp_.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    for (const ICalendarEntry& entry : entries) {
        const QDate first = entry.period.first;
        if (!first.isValid()) continue;
        // An invalid last day, or one before the first, gives a one-day event: first 2024-03-04
        // and last 2024-03-01 become 2024-03-04 to 2024-03-04.
        const QDate last = entry.period.last.isValid() ? std::max(first, entry.period.last) : first;
        icalcomponent* event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(entry.uid.toUtf8().constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(dateValue(first)));
        // DTEND is exclusive, so a last day of 2024-03-06 is written as DTEND 20240307.
        icalcomponent_add_property(event, icalproperty_new_dtend(dateValue(last.addDays(1))));
        addText(event, icalproperty_new_summary, entry.period.name);
        addText(event, icalproperty_new_description, entry.description);
        addText(event, icalproperty_new_categories, entry.category);
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalcomponent_add_component(cal, event);
    }

    // The _r variant returns a buffer the caller owns; it is freed once its bytes are copied.
    char* text = icalcomponent_as_ical_string_r(cal);
    const QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

}  // namespace quorvan::exchange
