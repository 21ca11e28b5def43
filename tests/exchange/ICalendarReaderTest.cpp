#include "IcalFixture.h"

#include "exchange/ICalendarReader.h"

#include <gtest/gtest.h>

namespace quorvan::exchange {
namespace {

const QTimeZone kBerlin("Europe/Berlin");

CalendarPeriod period(const char* name, QDate first, QDate last)
{
    return {QString::fromUtf8(name), first, last};
}

CalendarPeriod day(const char* name, QDate d)
{
    return period(name, d, d);
}

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

std::vector<CalendarPeriod> readFixture(const char* file, QDate first, QDate last, const QTimeZone& zone = kBerlin)
{
    const ICalendarReadResult r =
        ICalendarReader(first, last, zone).readFile(test::icsFixture(QString::fromUtf8(file)));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.periods;
}

// A school year's holidays: the exclusive DTEND gives the right last day, single
// days with and without DTEND, a period over the turn of the year, lines folded with
// a blank and with a tab, a cancelled event left out, and only periods that touch
// the school year, those reaching beyond it whole.
TEST(ICalendarReader, SchoolHolidaysOfAYear)
{
    const std::vector<CalendarPeriod> expected = {
        period("Sommerferien", d(2024, 7, 8), d(2024, 8, 20)),
        period("Herbstferien", d(2024, 10, 14), d(2024, 10, 26)),
        period("Weihnachtsferien", d(2024, 12, 23), d(2025, 1, 6)),
        period("Oster-/Frühjahrsferien", d(2025, 4, 14), d(2025, 4, 26)),
        day("Beweglicher Ferientag", d(2025, 5, 2)),
        day("Ferientag nach Christi Himmelfahrt", d(2025, 5, 30)),
        period("Sommerferien", d(2025, 7, 14), d(2025, 8, 26)),
    };
    EXPECT_EQ(readFixture("ferien-2024-25.ics", d(2024, 8, 1), d(2025, 7, 31)), expected);
}

// Times are counted in local days: a zone of the file (also one far off), a zone
// libical knows without a VTIMEZONE, UTC, a floating time, an unknown zone, and a
// zone name that climbs out of the zoneinfo folder (taken as written, not as the
// New York file it points to).
TEST(ICalendarReader, TimesBecomeLocalDays)
{
    const std::vector<CalendarPeriod> expected = {
        day("Konferenz in New York", d(2024, 12, 24)),  // 20:00 New York = 02:00 Berlin
        day("Neujahrstag in UTC", d(2025, 1, 1)),       // ends at local midnight
        day("Partnerschule am Morgen", d(2025, 1, 9)),  // 05:00 at +14:00 = 16:00 the day before
        day("Elternsprechtag", d(2025, 1, 10)),
        period("Sternwarte", d(2025, 1, 15), d(2025, 1, 16)),
        day("Unbekannte Zone", d(2025, 1, 20)),
        day("Zonenname mit Pfad", d(2025, 1, 23)),
        period("Nachtfahrt", d(2025, 3, 5), d(2025, 3, 7)),
    };
    EXPECT_EQ(readFixture("zeitzonen.ics", d(2024, 12, 1), d(2025, 3, 31)), expected);

    const auto utc = readFixture("zeitzonen.ics", d(2024, 12, 31), d(2024, 12, 31), QTimeZone::utc());
    ASSERT_EQ(utc.size(), 1u);
    EXPECT_EQ(utc[0], period("Neujahrstag in UTC", d(2024, 12, 31), d(2025, 1, 1)));
}

// Recurring events within the chosen year: yearly one-day and several-day events
// started years before, one over the turn of the year at both ends, a weekly event
// with an excluded and a moved instance, and extra dates.
TEST(ICalendarReader, RecurringEventsWithinTheYear)
{
    const std::vector<CalendarPeriod> expected = {
        period("Jahreswechsel", d(2024, 12, 31), d(2025, 1, 1)),
        day("Theater-AG", d(2025, 1, 6)),
        day("Theater-AG", d(2025, 1, 22)),
        day("Theater-AG", d(2025, 1, 27)),
        day("Zeugnisausgabe", d(2025, 1, 31)),
        day("Tag der offenen Tür", d(2025, 3, 15)),
        period("Projekttage", d(2025, 6, 16), d(2025, 6, 20)),
        day("Zeugnisausgabe", d(2025, 6, 27)),
        period("Jahreswechsel", d(2025, 12, 31), d(2026, 1, 1)),
    };
    EXPECT_EQ(readFixture("wiederholungen.ics", d(2025, 1, 1), d(2025, 12, 31)), expected);
}

QByteArray calendar(const QByteArray& events)
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\n") + events +
           QByteArray("END:VCALENDAR\r\n");
}

QByteArray event(const char* lines)
{
    return calendar(QByteArray("BEGIN:VEVENT\r\nUID:1@test\r\nSUMMARY:Ferien\r\n") + QByteArray(lines) +
                    QByteArray("END:VEVENT\r\n"));
}

// A file that is not valid gives a message naming it and no period at all, even
// where other events of the file could be read.
TEST(ICalendarReader, InvalidFilesGiveAnErrorAndNothingElse)
{
    const ICalendarReader reader(d(2024, 1, 1), d(2025, 12, 31), kBerlin);
    struct Case {
        const char* what;
        QByteArray content;
        const char* detail;
    } cases[] = {
        {"plain text", "Das ist kein Kalender.\r\n", "keinen Kalender"},
        {"empty", "", "keinen Kalender"},
        {"cut off", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20241223\r\n",
         "keinen Kalender"},
        {"event without calendar", "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20241223\r\nEND:VEVENT\r\n",
         "keinen Kalender"},
        {"damaged line", event("DTSTART;VALUE=DATE:20241223\r\nDas gehoert hier nicht hin\r\n"), "Fehler beim Lesen"},
        {"unreadable start", event("DTSTART:morgen\r\n"), "Fehler beim Lesen"},
        {"impossible day", event("DTSTART;VALUE=DATE:20241399\r\n"), "kein gültiges Anfangsdatum"},
        {"no start", event("DTEND;VALUE=DATE:20241224\r\n"), "kein gültiges Anfangsdatum"},
        {"end before start", event("DTSTART;VALUE=DATE:20241223\r\nDTEND;VALUE=DATE:20241220\r\n"),
         "endet vor seinem Anfang"},
        {"day and time mixed", event("DTSTART;VALUE=DATE:20241223\r\nDTEND:20241224T100000Z\r\n"), "verschieden"},
        {"unreadable rule", event("DTSTART;VALUE=DATE:20241223\r\nRRULE:FREQ=OFT\r\n"), "Fehler beim Lesen"},
        {"unreadable exception", event("DTSTART;VALUE=DATE:20241223\r\nRRULE:FREQ=DAILY\r\nEXDATE:2412\r\n"),
         "Fehler beim Lesen"},
        {"endless rule", event("DTSTART:20240101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n"), "zu oft"},
        {"one bad among good ones",
         calendar("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Herbstferien\r\nDTSTART;VALUE=DATE:20241014\r\n"
                  "DTEND;VALUE=DATE:20241027\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Weihnachtsferien\r\nDTSTART;VALUE=DATE:20241223\r\n"
                  "DTEND;VALUE=DATE:20241220\r\nEND:VEVENT\r\n"),
         "Weihnachtsferien"},
    };
    for (const auto& c : cases) {
        const ICalendarReadResult r = reader.readText(c.content, QStringLiteral("ferien.ics"));
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.periods.empty()) << c.what;
        EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(kMsgIcsInvalid).arg(QStringLiteral("ferien.ics"))))
            << c.what << ": " << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.detail))) << c.what << ": " << r.error.toStdString();
    }

    const ICalendarReadResult broken = reader.readFile(test::icsFixture(QStringLiteral("kaputt.ics")));
    EXPECT_FALSE(broken.ok());
    EXPECT_TRUE(broken.periods.empty());
    EXPECT_TRUE(broken.error.contains(QStringLiteral("\"kaputt.ics\""))) << broken.error.toStdString();

    const ICalendarReadResult missing = reader.readFile(test::icsFixture(QStringLiteral("gibt-es-nicht.ics")));
    EXPECT_EQ(missing.error, QString::fromUtf8(kMsgIcsUnreadable).arg(QStringLiteral("gibt-es-nicht.ics")));
}

// What real files carry besides the events does not make them invalid: a byte
// order mark, bare LF line ends, empty texts, properties and parameters this reading
// does not know, alarms, and several calendars in one file.
TEST(ICalendarReader, ToleratesWhatItDoesNotUse)
{
    const QByteArray content =
        "\xEF\xBB\xBF"
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//DE\n"
        "BEGIN:VEVENT\nUID:1\nSUMMARY;LANGUAGE=de:Herbstferien\nDESCRIPTION:\nLOCATION:\nCOLOUR:rot\n"
        "DTSTART;VALUE=DATE;X-FOO=1:20241014\nDTEND;VALUE=DATE:20241027\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM\nEND:VEVENT\nEND:VCALENDAR\n"
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//DE\n"
        "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20241223\nDTEND;VALUE=DATE:20250107\nEND:VEVENT\nEND:VCALENDAR\n";
    const ICalendarReadResult r =
        ICalendarReader(d(2024, 8, 1), d(2025, 7, 31), kBerlin).readText(content, QStringLiteral("x.ics"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const std::vector<CalendarPeriod> expected = {period("Herbstferien", d(2024, 10, 14), d(2024, 10, 26)),
                                                  period("", d(2024, 12, 23), d(2025, 1, 6))};
    EXPECT_EQ(r.periods, expected);
}

}  // namespace
}  // namespace quorvan::exchange
