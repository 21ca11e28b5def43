/*
 * Tests the school-year arithmetic and the iCalendar export built from the fixture's classes and
 * events. The CalendarExport fixture stores general free days, class 7's cancellations, and events
 * that must be left out: one before the school year and one for class 8. Each test fills an
 * ICalendarExportChoice and checks entries() or writeFile(). Event entries come back ordered by
 * first day, with UIDs built from the event id or the holiday date. The round-trip test relies on
 * this when it reads the written file with ICalendarReader and exports again after adding an
 * event.
 */
#include "IcalFixture.h"

#include "exchange/ICalendarExport.h"
#include "exchange/ICalendarReader.h"
#include "exchange/SchoolYear.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quorvan::exchange {
namespace {

using test::IcalFixture;

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

TEST(SchoolYearSpan, RunsFromAugustToJuly)
{
    EXPECT_EQ(SchoolYear::firstDay(2024), d(2024, 8, 1));
    EXPECT_EQ(SchoolYear::lastDay(2024), d(2025, 7, 31));
    // 31 July still belongs to the year that began the August before; 1 August starts the next
    // school year.
    EXPECT_EQ(SchoolYear::of(d(2024, 7, 31)), 2023);
    EXPECT_EQ(SchoolYear::of(d(2024, 8, 1)), 2024);
    EXPECT_EQ(SchoolYear::name(2024), QStringLiteral("2024/25"));
    // The second part is the following year's last two digits, so 2100 appears as "00".
    EXPECT_EQ(SchoolYear::name(2099), QStringLiteral("2099/00"));
}

class CalendarExport : public IcalFixture {
protected:
    void SetUp() override
    {
        IcalFixture::SetUp();
        addClass(7, QStringLiteral("10A"));
        addClass(8, QStringLiteral("11B"));
        // Begins in July 2024, before the school year, but runs into August, so it touches 2024/25
        // and is expected in the export.
        addEvent(QStringLiteral("Sommerferien"), 0, d(2024, 7, 8), d(2024, 8, 20));
        addEvent(QStringLiteral("Pfingstferien"), 0, d(2024, 5, 21), d(2024, 5, 21));  // school year before
        weihnacht = addEvent(QStringLiteral("Weihnachtsferien"), 0, d(2024, 12, 23), d(2025, 1, 6));
        fahrt = addEvent(QStringLiteral("Klassenfahrt"), 7, d(2025, 3, 10), d(2025, 3, 14), QStringLiteral("Berlin"));
        // Only this event gets the extra arguments, and only its entry is expected to carry the
        // late-start and early-end description.
        addEvent(QStringLiteral("Zeugniskonferenz"), 7, d(2025, 1, 30), d(2025, 1, 30), QString(), 2, true, 30, false);
        addEvent(QStringLiteral("Praktikum"), 8, d(2025, 2, 3), d(2025, 2, 14));  // another class
    }

    // Ids of stored events, kept because the expected UIDs embed them.
    int weihnacht = 0;
    int fahrt = 0;
};

// Linear search by period name that returns the first match; the pointer points into list and is
// valid only while list lives.
const ICalendarEntry* find(const std::vector<ICalendarEntry>& list, const QString& name)
{
    for (const auto& e : list)
        if (e.period.name == name) return &e;
    return nullptr;
}

// The general free days and the chosen class's cancellations that touch the
// school year, the class named after each cancellation, texts and amounts in the
// description.
TEST_F(CalendarExport, FreeDaysAndOneClassOfTheSchoolYear)
{
    ICalendarExportChoice choice;
    choice.schoolYear = 2024;
    choice.classId = 7;
    // Fields not set keep their defaults, and no holidays appear in the result, so publicHolidays
    // is off unless it is set.
    const std::vector<ICalendarEntry> list = ICalendarExport(ctx()).entries(choice);

    std::vector<CalendarPeriod> periods;
    for (const auto& e : list) periods.push_back(e.period);
    // Class cancellations carry the class name in brackets, and entries are ordered by first day,
    // so list[1] to list[3] below are Weihnachtsferien, Zeugniskonferenz and Klassenfahrt.
    const std::vector<CalendarPeriod> expected = {
        {QStringLiteral("Sommerferien"), d(2024, 7, 8), d(2024, 8, 20)},
        {QStringLiteral("Weihnachtsferien"), d(2024, 12, 23), d(2025, 1, 6)},
        {QStringLiteral("Zeugniskonferenz (10A)"), d(2025, 1, 30), d(2025, 1, 30)},
        {QStringLiteral("Klassenfahrt (10A)"), d(2025, 3, 10), d(2025, 3, 14)},
    };
    EXPECT_EQ(periods, expected);

    // The UID joins the event id with its first day; for id 3 it would be
    // "event-3-20241223@quorvan".
    EXPECT_EQ(list[1].uid, QStringLiteral("event-%1-20241223@quorvan").arg(weihnacht));
    EXPECT_EQ(list[1].category, QStringLiteral("Unterrichtsfrei"));
    EXPECT_EQ(list[1].description, QString());
    EXPECT_EQ(list[2].description,
              QStringLiteral("Beginn später: 2 Std a 45 Min\nEnde früher: 30 Minuten"));
    EXPECT_EQ(list[3].uid, QStringLiteral("event-%1-20250310@quorvan").arg(fahrt));
    EXPECT_EQ(list[3].category, QStringLiteral("Unterrichtsausfall"));
    // The description of Klassenfahrt is the text passed as its fifth argument to addEvent.
    EXPECT_EQ(list[3].description, QStringLiteral("Berlin"));

    choice.generalFreeDays = false;
    // Without general free days only class 7's two cancellations remain; with no class as well,
    // nothing is chosen.
    EXPECT_EQ(ICalendarExport(ctx()).entries(choice).size(), 2u);
    choice.classId = 0;
    EXPECT_TRUE(ICalendarExport(ctx()).entries(choice).empty());
}

// The public holidays of the selected state (Nordrhein-Westfalen by default)
// within 1 August to 31 July, from both calendar years.
TEST_F(CalendarExport, PublicHolidaysOfTheSchoolYear)
{
    ICalendarExportChoice choice;
    choice.schoolYear = 2024;
    choice.generalFreeDays = false;
    choice.publicHolidays = true;
    // General free days are off and no class is chosen, so every entry here is a public holiday.
    const std::vector<ICalendarEntry> list = ICalendarExport(ctx()).entries(choice);

    struct Expected {
        const char* name;
        QDate day;
    } expected[] = {
        {"Tag der Deutschen Einheit", d(2024, 10, 3)}, {"Allerheiligen", d(2024, 11, 1)},
        {"Heiligabend", d(2024, 12, 24)},              {"Silvester", d(2024, 12, 31)},
        {"Neujahr", d(2025, 1, 1)},                    {"Rosenmontag", d(2025, 3, 3)},
        {"Karfreitag", d(2025, 4, 18)},                {"Fronleichnam", d(2025, 6, 19)},
    };
    for (const auto& e : expected) {
        const ICalendarEntry* found = find(list, QString::fromUtf8(e.name));
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->period.first, e.day) << e.name;
        EXPECT_EQ(found->period.last, e.day) << e.name;
        // Holiday UIDs depend only on the date and not on any stored id.
        EXPECT_EQ(found->uid, QStringLiteral("feiertag-") + e.day.toString(QStringLiteral("yyyyMMdd")) +
                                  QStringLiteral("@quorvan"));
        EXPECT_EQ(found->category, QStringLiteral("Feiertag"));
    }
    EXPECT_EQ(find(list, QStringLiteral("Buß- und Bettag")), nullptr);  // Sachsen only
    // Every entry, listed above or not, must start within 1 Aug 2024 to 31 Jul 2025.
    for (const auto& e : list) {
        EXPECT_GE(e.period.first, d(2024, 8, 1)) << e.period.name.toStdString();
        EXPECT_LE(e.period.first, d(2025, 7, 31)) << e.period.name.toStdString();
    }
    EXPECT_EQ(list.size(), 16u);  // 3 Oct to 19 Jun, as the default rules give them
}

// The file read back by the same library gives the same periods; a second export
// after a change keeps the UIDs of the entries that stayed; the stamp is the
// platform's clock in UTC.
TEST_F(CalendarExport, FileReadsBackWithStableUids)
{
    ICalendarExportChoice choice;
    choice.schoolYear = 2024;
    choice.classId = 7;
    choice.publicHolidays = true;
    ICalendarExport exporter(ctx());
    const std::vector<ICalendarEntry> first = exporter.entries(choice);

    const QString path = stick.path(QStringLiteral("kalender.ics"));
    ASSERT_EQ(exporter.writeFile(path, choice), QString());
    const ICalendarReadResult back =
        ICalendarReader(SchoolYear::firstDay(2024), SchoolYear::lastDay(2024)).readFile(path);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    std::vector<CalendarPeriod> expected;
    for (const auto& e : first) expected.push_back(e.period);
    // The read periods must equal the sorted list, so the reader is expected to return them in
    // sorted order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(back.periods, expected);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The stamp comes from the stick's platform clock converted to UTC; 14:30 at UTC+2, for
    // example, is written as 12:30 with a trailing Z.
    const QByteArray stamp =
        "DTSTAMP:" + stick.platform.now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUtf8();
    EXPECT_TRUE(f.readAll().contains(stamp));

    // Adds a general free day after the first export and reuses the same exporter.
    addEvent(QStringLiteral("Studientag"), 0, d(2024, 11, 18), d(2024, 11, 18));
    const std::vector<ICalendarEntry> second = exporter.entries(choice);
    EXPECT_EQ(second.size(), first.size() + 1);
    // Each earlier entry must keep its UID, because UIDs come from ids and dates and not from
    // positions in the list.
    for (const auto& e : first) {
        const ICalendarEntry* again = find(second, e.period.name);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->uid, e.uid);
    }
}

TEST_F(CalendarExport, UnwritableFileGivesAMessage)
{
    ICalendarExportChoice choice;
    choice.schoolYear = 2024;
    // The folder "fehlt" is never created, so the file cannot be opened.
    const QString path = stick.path(QStringLiteral("fehlt/kalender.ics"));
    // The message names only the file, not its folder.
    EXPECT_EQ(ICalendarExport(ctx()).writeFile(path, choice),
              QStringLiteral("Die Datei \"kalender.ics\" kann nicht geschrieben werden."));
    // A failed write must leave no partial file behind.
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace quorvan::exchange
