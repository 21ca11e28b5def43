/*
 * Parses iCalendar bytes with libical and turns the events of each VCALENDAR into CalendarPeriod
 * day ranges within a window of days. readText strips a UTF-8 byte order mark, parses the text,
 * collects the VCALENDAR components (the root itself or those under an XROOT) and refuses the file
 * on the first X-LIC-ERROR that errorMatters accepts. One EventDays object per calendar then drops
 * path-like TZID parameters, records the RECURRENCE-ID instances by UID and adds periods for every
 * event that is not cancelled through addEvent, expandRule and addRdate. A fault found there is
 * thrown as ReadError and becomes the file's error text; otherwise the periods of all calendars
 * are sorted and duplicates removed.
 */
#include "exchange/ICalendarReader.h"

#include "core/DataAccess.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace quorvan::exchange {

namespace {

// Deleter for ComponentPtr, so the parsed root is freed on every return from readText, including
// the early error returns.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

// Deleter for IteratorPtr, so the recurrence iterator is freed whether expandRule ends by break or
// by a ReadError thrown from fail.
struct IteratorFree {
    void operator()(icalrecur_iterator* i) const { icalrecur_iterator_free(i); }
};
using IteratorPtr = std::unique_ptr<icalrecur_iterator, IteratorFree>;

// A fault in the file found after parsing; its text follows the file message.
struct ReadError {
    // Already a full sentence for the user; invalidMessage puts it on the line after the file
    // message.
    QString detail;
};

// Texts are UTF-8; a file written in another code page is read as Latin-1 rather
// than losing its umlauts.
QString textOf(const char* s)
{
    // A null pointer, as libical gives for an absent value, becomes an empty string.
    if (!s) return QString();
    const QByteArray bytes(s);
    // Stateless, so each call starts fresh and hasError reflects only these bytes; one byte
    // sequence that is not valid UTF-8 makes the whole text fall back to Latin-1, where every byte
    // is one character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

QString eventName(icalcomponent* event)
{
    // simplified trims the text and collapses inner whitespace, so a SUMMARY of only blanks counts
    // as empty and fail shows its placeholder instead.
    return textOf(icalcomponent_get_summary(event)).simplified();
}

// libical records what it could not read as X-LIC-ERROR properties. Those about
// properties this reading does not use are harmless: unknown property and
// parameter names (the standard says to ignore them) and, for example, an empty
// DESCRIPTION. A damaged line, and anything said about the date, time and rule
// properties, makes the file invalid.
bool errorMatters(icalproperty* error)
{
    // An error without a type parameter is treated as NONE, which falls to the default branch and
    // is judged by its text.
    icalparameter* type = icalproperty_get_first_parameter(error, ICAL_XLICERRORTYPE_PARAMETER);
    const icalparameter_xlicerrortype kind =
        type ? icalparameter_get_xlicerrortype(type) : ICAL_XLICERRORTYPE_NONE;
    switch (kind) {
    case ICAL_XLICERRORTYPE_PROPERTYPARSEERROR:
    case ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR:
        return false;
    // A component that could not be parsed always makes the file invalid.
    case ICAL_XLICERRORTYPE_COMPONENTPARSEERROR:
        return true;
    default: {
        // Static so the pattern is built once; an error of any other type matters only when its
        // text names one of these properties as a whole word, for example a value parse error that
        // mentions DTSTART.
        static const QRegularExpression used(
            QStringLiteral("\\b(DTSTART|DTEND|DURATION|RRULE|RDATE|EXDATE|EXRULE|RECURRENCE-ID|STATUS)\\b"));
        return used.match(textOf(icalproperty_get_xlicerror(error))).hasMatch();
    }
    }
}

// The first error that matters, in the component or below it; empty when none.
QString firstError(icalcomponent* c)
{
    // Depth first: the component's own errors are checked before those of its children, and the
    // first that matters in that order is returned; errors that do not matter are passed over.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        if (errorMatters(p)) return textOf(icalproperty_get_xlicerror(p));
    }
    for (icalcomponent* sub = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); sub;
         sub = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        const QString e = firstError(sub);
        if (!e.isEmpty()) return e;
    }
    return QString();
}

// libical looks a time zone name it does not find in the file up as a file below
// the system's zoneinfo folder. Names that climb out of it are dropped, so such a
// time counts as written.
void dropClimbingZoneNames(icalcomponent* event)
{
    // Every property of the event is checked, not only DTSTART and DTEND, so RDATE, EXDATE and
    // RECURRENCE-ID values with a TZID are covered too.
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        if (!tz) continue;
        const QString name = textOf(icalparameter_get_tzid(tz));
        // A forward slash alone is kept, so names such as Europe/Berlin still reach the zone
        // lookup; only ".." or a backslash removes the parameter.
        if (name.contains(QLatin1String("..")) || name.contains(QLatin1Char('\\')))
            icalproperty_remove_parameter_by_kind(p, ICAL_TZID_PARAMETER);
    }
}

bool validTime(const icaltimetype& t)
{
    // Rejects null times and impossible dates such as 2023-02-30; for a DATE value the clock
    // fields are not looked at, and a second of 60 is accepted.
    if (icaltime_is_null_time(t) || !QDate::isValid(t.year, t.month, t.day)) return false;
    if (t.is_date) return true;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

QDate dateOf(const icaltimetype& t)
{
    // Does not check the fields; callers run validTime first, and an impossible date gives an
    // invalid QDate.
    return QDate(t.year, t.month, t.day);
}

// Seconds since the epoch: the true instant for a time in UTC or a known zone,
// the wall-clock time read as UTC for a floating one.
qint64 instantOf(const icaltimetype& t)
{
    return qint64(icaltime_as_timet_with_zone(t, t.zone));  // converts from the time's own zone
}

// A time with a TZID parameter gets the zone it names: the file's VTIMEZONE or one
// libical knows; otherwise it stays floating.
icaltimetype withZoneOf(icaltimetype t, icalproperty* prop, icalcomponent* calendar)
{
    // DATE values and UTC times are returned unchanged; only local times with a TZID parameter are
    // resolved.
    if (t.is_date || icaltime_is_utc(t)) return t;
    icalparameter* p = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    const char* tzid = p ? icalparameter_get_tzid(p) : nullptr;
    if (!tzid) return t;
    // Lookup order: a VTIMEZONE in the file first, then libical's built-in zones by location name,
    // then by a TZID in libical's own form.
    icaltimezone* zone = icalcomponent_get_timezone(calendar, tzid);
    if (!zone) zone = icaltimezone_get_builtin_timezone(tzid);
    if (!zone) zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    // May set a null zone when none of the three lookups succeeds, which leaves the time floating.
    t.zone = zone;
    return t;
}

bool sameInstance(const icaltimetype& a, const icaltimetype& b)
{
    // If either side is a DATE only the days are compared, so a RECURRENCE-ID of 2024-03-05
    // matches an instance at 2024-03-05T08:00; otherwise icaltime_compare compares the two times
    // with their zones taken into account.
    if (a.is_date || b.is_date) return dateOf(a) == dateOf(b);
    return icaltime_compare(a, b) == 0;
}

// Turns the events of one VCALENDAR into periods.
class EventDays {
public:
    // Holds the calendar and the output vector by pointer and reference without owning them; both
    // must outlive run.
    EventDays(icalcomponent* calendar, const QDate& windowFirst, const QDate& windowLast, const QTimeZone& local,
              std::vector<CalendarPeriod>& out)
        : calendar_(calendar), windowFirst_(windowFirst), windowLast_(windowLast), local_(local), out_(out)
    {
    }

    // Zone names are dropped first so every later read of a time sees the same values, and
    // replaced instances are gathered before any event is expanded, since a replacing event may
    // come after its master in the file. A cancelled RECURRENCE-ID event is still recorded there,
    // so it removes its instance from the master while adding no period itself.
    void run()
    {
        for (icalcomponent* e = icalcomponent_get_first_component(calendar_, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar_, ICAL_VEVENT_COMPONENT))
            dropClimbingZoneNames(e);
        collectReplacedInstances();
        for (icalcomponent* e = icalcomponent_get_first_component(calendar_, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar_, ICAL_VEVENT_COMPONENT)) {
            if (icalcomponent_get_status(e) == ICAL_STATUS_CANCELLED) continue;
            addEvent(e);
        }
    }

private:
    // The length of an event: whole days for an all-day event, seconds otherwise.
    struct Length {
        // The defaults stand for a one-day all-day event; addEvent sets the fields that apply to
        // each event.
        bool allDay = true;
        int days = 1;
        qint64 seconds = 0;
    };

    // `what` holds %1 for the event's name; an event without a summary is named "ohne Titel". The
    // throw is caught in readText, which discards all periods of the file.
    [[noreturn]] static void fail(icalcomponent* event, const char* what)
    {
        QString name = eventName(event);
        if (name.isEmpty()) name = QStringLiteral("ohne Titel");
        throw ReadError{QString::fromUtf8(what).arg(name)};
    }

    // Instances a RECURRENCE-ID event replaces (or a cancelled one removes), by UID.
    void collectReplacedInstances()
    {
        for (icalcomponent* e = icalcomponent_get_first_component(calendar_, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar_, ICAL_VEVENT_COMPONENT)) {
            // Only the first RECURRENCE-ID of an event is used; events without a UID all share the
            // empty key, so they can replace each other's instances.
            icalproperty* rid = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
            if (!rid) continue;
            // Read with the component so that a TZID on the property is applied to the time.
            const icaltimetype t = icalproperty_get_datetime_with_component(rid, e);
            if (!validTime(t)) fail(e, "Der Termin \"%1\" hat ein ungültiges RECURRENCE-ID.");
            replaced_[std::string(icalcomponent_get_uid(e) ? icalcomponent_get_uid(e) : "")].push_back(t);
        }
    }

    // True when any RECURRENCE-ID recorded under the master's UID names the same instance as
    // start.
    bool isReplaced(icalcomponent* master, const icaltimetype& start) const
    {
        const char* uid = icalcomponent_get_uid(master);
        const auto it = replaced_.find(std::string(uid ? uid : ""));
        if (it == replaced_.end()) return false;
        return std::any_of(it->second.begin(), it->second.end(),
                           [&](const icaltimetype& r) { return sameInstance(r, start); });
    }

    QDate localDay(const icaltimetype& t, qint64 instant) const
    {
        // A time with a resolved zone is read in the local zone; a floating one was turned into
        // seconds as if UTC, so reading it back in UTC gives its wall-clock day. Floating 23:30 on
        // 5 March stays 5 March in every local zone.
        return QDateTime::fromSecsSinceEpoch(instant, t.zone ? local_ : QTimeZone::utc()).date();
    }

    CalendarPeriod periodOf(const QString& name, const icaltimetype& start, const Length& length) const
    {
        CalendarPeriod p;
        p.name = name;
        if (length.allDay) {
            p.first = dateOf(start);
            // The end date is exclusive: DTSTART 2024-03-04 with DTEND 2024-03-07 gives days 3 and
            // last 2024-03-06.
            p.last = p.first.addDays(length.days - 1);
        } else {
            const qint64 s = instantOf(start);
            p.first = localDay(start, s);
            // Taking one second off the end puts an end at local midnight on the day before: a
            // start at 22:00 on the 4th with 7200 seconds ends at midnight, and s + 7199 is
            // 23:59:59 on the 4th, so last is the 4th. A length of zero gives one day.
            p.last = length.seconds > 0 ? std::max(p.first, localDay(start, s + length.seconds - 1)) : p.first;
        }
        return p;
    }

    void keep(const CalendarPeriod& p)
    {
        // Periods with an invalid first day are dropped; a kept period is stored whole, even where
        // it reaches beyond the window.
        if (p.first.isValid() && p.overlaps(windowFirst_, windowLast_)) out_.push_back(p);
    }

    void addEvent(icalcomponent* e)
    {
        const QString name = eventName(e);
        // A missing or unreadable DTSTART gives a null time and fails here.
        icaltimetype start = icalcomponent_get_dtstart(e);
        if (!validTime(start)) fail(e, "Der Termin \"%1\" hat kein gültiges Anfangsdatum.");
        // libical also derives the end from DURATION; it must be valid and of the same kind, DATE
        // or DATE-TIME, as the start.
        const icaltimetype end = icalcomponent_get_dtend(e);
        if (!validTime(end)) fail(e, "Der Termin \"%1\" hat kein gültiges Ende.");
        if (bool(start.is_date) != bool(end.is_date))
            fail(e, "Der Termin \"%1\" gibt Anfang und Ende verschieden an (Tag und Uhrzeit).");

        Length length;
        length.allDay = start.is_date;
        if (length.allDay) {
            const qint64 days = dateOf(start).daysTo(dateOf(end));
            if (days < 0) fail(e, "Der Termin \"%1\" endet vor seinem Anfang.");
            // An end on the start day counts as one day: DTSTART and DTEND both 2024-03-04 give
            // days 0, stored as 1.
            length.days = int(std::max<qint64>(days, 1));
        } else {
            // Each time is converted from its own zone, so a start and end in different zones give
            // the real duration.
            length.seconds = instantOf(end) - instantOf(start);
            if (length.seconds < 0) fail(e, "Der Termin \"%1\" endet vor seinem Anfang.");
        }

        // A replacing instance stands for itself only.
        if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY)) {
            // A replacing event is neither expanded nor tested against EXDATE or the list of
            // replaced instances.
            keep(periodOf(name, start, length));
            return;
        }
        // The exclusion test walks the event's properties itself, so the rules are
        // gathered before any instance is tested.
        const std::vector<icalproperty*> rules = propertiesOf(e, ICAL_RRULE_PROPERTY);
        const std::vector<icalproperty*> rdates = propertiesOf(e, ICAL_RDATE_PROPERTY);
        // DTSTART is itself the first instance and is subject to EXDATE and replacement like every
        // other.
        addInstance(e, name, start, start, length);
        // Each RRULE is expanded on its own; an instance reached again by another rule, by DTSTART
        // or by an RDATE yields an equal period, which the unique step in readText merges.
        for (icalproperty* p : rules) expandRule(e, name, start, icalproperty_get_rrule(p), length);
        for (icalproperty* p : rdates) addRdate(e, name, start, p, length);
    }

    static std::vector<icalproperty*> propertiesOf(icalcomponent* e, icalproperty_kind kind)
    {
        std::vector<icalproperty*> list;
        for (icalproperty* p = icalcomponent_get_first_property(e, kind); p;
             p = icalcomponent_get_next_property(e, kind))
            list.push_back(p);
        return list;
    }

    void addInstance(icalcomponent* e, const QString& name, icaltimetype dtstart, icaltimetype start,
                     const Length& length)
    {
        // libical tests the candidate against the event's EXDATE and EXRULE properties; a replaced
        // instance is left out here because its RECURRENCE-ID event adds its own period.
        if (icalproperty_recurrence_is_excluded(e, &dtstart, &start) || isReplaced(e, start)) return;
        keep(periodOf(name, start, length));
    }

    void expandRule(icalcomponent* e, const QString& name, const icaltimetype& dtstart,
                    const icalrecurrencetype& rule, const Length& length)
    {
        // The iterator starts at DTSTART; it is null when libical cannot use the rule.
        IteratorPtr it(icalrecur_iterator_new(rule, dtstart));
        if (!it) fail(e, "Die Wiederholungsregel des Termins \"%1\" kann nicht gelesen werden.");
        // n counts every instance produced, also those before the window, so a daily rule starting
        // about 274 years before the window already reaches the limit of 100000.
        for (int n = 0;; ++n) {
            icaltimetype next = icalrecur_iterator_next(it.get());
            // A null time means a finite rule has ended.
            if (icaltime_is_null_time(next)) break;
            // The check comes after the end test, so a rule with exactly kMaxInstances instances
            // is accepted and one more fails the file.
            if (n >= ICalendarReader::kMaxInstances) fail(e, "Der Termin \"%1\" wiederholt sich zu oft.");
            // The instance takes DTSTART's zone so it is converted to seconds and local days like
            // the start.
            next.zone = dtstart.zone;
            // Instances come in ascending order, so the first that starts after the window ends
            // the expansion; an invalid instance also ends it without failing the file.
            if (!validTime(next) || periodOf(name, next, length).first > windowLast_) break;
            addInstance(e, name, dtstart, next, length);
        }
    }

    void addRdate(icalcomponent* e, const QString& name, const icaltimetype& dtstart, icalproperty* prop,
                  const Length& length)
    {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(prop);
        // An RDATE holds either a single time or a PERIOD; for a PERIOD libical leaves the time
        // null.
        const bool isPeriod = icaltime_is_null_time(rdate.time);
        // The RDATE property's own TZID parameter gives the zone.
        icaltimetype start = withZoneOf(isPeriod ? rdate.period.start : rdate.time, prop, calendar_);
        if (!validTime(start)) fail(e, "Der Termin \"%1\" hat ein ungültiges RDATE.");
        Length own = length;
        if (isPeriod) {
            icaltimetype end = rdate.period.end;
            // A PERIOD written with a duration gets its end as start plus duration:
            // 20240304T090000Z/PT2H ends at 11:00.
            if (icaltime_is_null_time(end)) end = icaltime_add(rdate.period.start, rdate.period.duration);
            end = withZoneOf(end, prop, calendar_);
            // A PERIOD always counts as timed with its own length; an end before the start is
            // taken as length 0, one day.
            own.allDay = false;
            own.seconds = std::max<qint64>(0, instantOf(end) - instantOf(start));
        } else if (bool(start.is_date) != length.allDay) {
            fail(e, "Der Termin \"%1\" gibt Anfang und Ende verschieden an (Tag und Uhrzeit).");
        }
        addInstance(e, name, dtstart, start, own);
    }

    icalcomponent* calendar_;
    QDate windowFirst_;
    QDate windowLast_;
    QTimeZone local_;
    std::vector<CalendarPeriod>& out_;
    // RECURRENCE-ID times by UID, filled by collectReplacedInstances before any event is added.
    std::map<std::string, std::vector<icaltimetype>> replaced_;
};

// The file message comes first; a detail, when there is one, follows on its own line.
QString invalidMessage(const QString& fileName, const QString& detail)
{
    QString m = QString::fromUtf8(kMsgIcsInvalid).arg(fileName);
    if (!detail.isEmpty()) m += QLatin1Char('\n') + detail;
    return m;
}

}  // namespace

// An invalid local zone falls back to UTC, so localDay always has a usable zone.
ICalendarReader::ICalendarReader(const QDate& windowFirst, const QDate& windowLast, const QTimeZone& local)
    : windowFirst_(windowFirst), windowLast_(windowLast), local_(local.isValid() ? local : QTimeZone::utc())
{
}

ICalendarReadResult ICalendarReader::readFile(const QString& path) const
{
    QFile f(path);
    // A file that cannot be opened gives only the unreadable message and no periods.
    if (!f.open(QIODevice::ReadOnly)) {
        ICalendarReadResult r;
        r.error = QString::fromUtf8(kMsgIcsUnreadable).arg(fileNameOfPath(path));
        return r;
    }
    return readText(f.readAll(), fileNameOfPath(path));
}

ICalendarReadResult ICalendarReader::readText(const QByteArray& content, const QString& fileName) const
{
    ICalendarReadResult result;
    // libical must report, never abort, on what it cannot read.
    icalerror_set_errors_are_fatal(0);
    QByteArray text = content;
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);  // byte order mark
    // Content that is empty or only whitespace is not parsed; root stays null and the file is
    // reported as holding no calendar.
    ComponentPtr root(text.trimmed().isEmpty() ? nullptr : icalparser_parse_string(text.constData()));

    std::vector<icalcomponent*> calendars;
    // A single top-level VCALENDAR is the root itself; several top-level components come wrapped
    // in an XROOT, whose VCALENDAR children are taken. Any other root counts as no calendar.
    if (root && icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else if (root && icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    }
    if (calendars.empty()) {
        result.error = invalidMessage(fileName, QStringLiteral("Sie enthält keinen Kalender (BEGIN:VCALENDAR)."));
        return result;
    }
    // Errors are searched over the whole root, so a damaged component outside the VCALENDARs also
    // refuses the file.
    if (const QString e = firstError(root.get()); !e.isEmpty()) {
        result.error = invalidMessage(fileName, QStringLiteral("Fehler beim Lesen: ") + e);
        return result;
    }

    std::vector<CalendarPeriod> periods;
    try {
        // All calendars write into one vector; a failure in any of them discards the periods of
        // those read before it.
        for (icalcomponent* c : calendars) EventDays(c, windowFirst_, windowLast_, local_, periods).run();
    } catch (const ReadError& e) {
        result.error = invalidMessage(fileName, e.detail);
        return result;
    }
    // Sorted and made unique by CalendarPeriod's own comparison and equality, so equal periods
    // from different instances or calendars appear once.
    std::sort(periods.begin(), periods.end());
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    result.periods = std::move(periods);
    return result;
}

}  // namespace quorvan::exchange
