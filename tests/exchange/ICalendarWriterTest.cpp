/*
 * Checks the calendar writer from two sides: the raw text it makes for three sample entries, and
 * whether that text, read back through the reader, gives the same periods. The fixed stamp keeps
 * every DTSTAMP line predictable. The samples carry the cases that need care: a span over the turn
 * of the year, a summary with semicolon, comma, backslashes and an umlaut, a description with a
 * line break, and a name long enough to force folding.
 */
#include "IcalFixture.h"

#include "exchange/ICalendarReader.h"
#include "exchange/ICalendarWriter.h"

#include <gtest/gtest.h>

namespace quorvan::exchange {
namespace {

// A fixed UTC moment, so every event's stamp reads 20240902T073000Z whatever the clock says.
const QDateTime kStamp(QDate(2024, 9, 2), QTime(7, 30), QTimeZone::utc());

std::vector<ICalendarEntry> sampleEntries()
{
    // Each entry is UID, period, description and category. The thirty repeated U+00E4 are two
    // UTF-8 octets each, so the third summary runs well past 75 octets and has to be folded.
    return {
        {QStringLiteral("event-3-20241223@quorvan"),
         {QStringLiteral("Weihnachtsferien"), QDate(2024, 12, 23), QDate(2025, 1, 6)},
         QString(),
         QStringLiteral("Unterrichtsfrei")},
        {QStringLiteral("event-4-20241104@quorvan"),
         {QStringLiteral("Ausfall; Raum 12, Haus \\B\\ (Klasse Ä)"), QDate(2024, 11, 4), QDate(2024, 11, 4)},
         QStringLiteral("Zeile eins\nBeginn später: 2 Std a 45 Min"),
         QStringLiteral("Unterrichtsausfall")},
        {QStringLiteral("feiertag-20241101@quorvan"),
         {QStringLiteral("Allerheiligen und ein langer Name mit Umlauten ") + QString(30, QChar(0xE4)),
          QDate(2024, 11, 1), QDate(2024, 11, 1)},
         QString(),
         QStringLiteral("Feiertag")},
    };
}

// The document as calendar programs expect it: CR LF line ends, no line over 75
// octets, calendar properties, all-day events with an exclusive end, the stamp in
// UTC, escaped texts.
TEST(ICalendarWriter, WritesAllDayEventsCalendarProgramsImport)
{
    const QByteArray doc = ICalendarWriter(QStringLiteral("Quorvan 2024/25"), kStamp).write(sampleEntries());
    ASSERT_TRUE(doc.startsWith("BEGIN:VCALENDAR\r\n"));
    ASSERT_TRUE(doc.endsWith("END:VCALENDAR\r\n"));
    // Splitting on LF leaves each line's CR in place, so a full 75-octet line measures 76. The
    // empty piece after the final CR LF is skipped.
    for (const QByteArray& line : doc.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.constData();  // 75 octets and the CR
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.endsWith('\r')) << line.constData();
        }
    }
    // Removing each CR LF followed by a blank undoes folding, so the expected properties can be
    // searched as whole lines even where the writer broke them.
    QByteArray unfolded = doc;
    unfolded.replace("\r\n ", "");
    // Ends are exclusive: the last day 2025-01-06 gives DTEND 20250107, and the single day
    // 2024-11-01 gives 20241102. In the texts, backslashes are doubled, ; and , get a backslash,
    // and the line break becomes \n.
    for (const char* expected : {
             "\r\nPRODID:-//Quorvan//Quorvan ", "\r\nVERSION:2.0\r\n", "\r\nX-WR-CALNAME:Quorvan 2024/25\r\n",
             "\r\nUID:event-3-20241223@quorvan\r\n", "\r\nDTSTART;VALUE=DATE:20241223\r\n",
             "\r\nDTEND;VALUE=DATE:20250107\r\n", "\r\nDTSTART;VALUE=DATE:20241101\r\n",
             "\r\nDTEND;VALUE=DATE:20241102\r\n", "\r\nDTSTAMP:20240902T073000Z\r\n",
             "\r\nSUMMARY:Ausfall\\; Raum 12\\, Haus \\\\B\\\\ (Klasse Ä)\r\n",
             "\r\nDESCRIPTION:Zeile eins\\nBeginn später: 2 Std a 45 Min\r\n", "\r\nTRANSP:TRANSPARENT\r\n",
             "\r\nCATEGORIES:Feiertag\r\n"})
        EXPECT_TRUE(unfolded.contains(expected)) << expected;
    // Three entries give three events, each with its own stamp.
    EXPECT_EQ(doc.count("BEGIN:VEVENT"), 3);
    EXPECT_EQ(doc.count("DTSTAMP:"), 3);
}

// What is written reads back as the same periods, special characters, long
// names and the turn of the year included.
TEST(ICalendarWriter, ReadsBackAsTheSamePeriods)
{
    const std::vector<ICalendarEntry> entries = sampleEntries();
    const QByteArray doc = ICalendarWriter(QString(), kStamp).write(entries);
    // The reader's year, 2024-08-01 to 2025-07-31, covers all three entries, so none is dropped.
    const ICalendarReadResult back = ICalendarReader(QDate(2024, 8, 1), QDate(2025, 7, 31)).readText(doc, {});
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    std::vector<CalendarPeriod> expected;
    for (const auto& e : entries) expected.push_back(e.period);
    // The expected list is sorted by the ordering of CalendarPeriod to match the order of the
    // reader's result, which differs from the order of the entries here.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(back.periods, expected);
}

}  // namespace
}  // namespace quorvan::exchange
