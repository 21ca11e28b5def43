/*
 * Checks the ini-style Settings store, the two string helpers that split comma lists and read
 * numbers, and the profile store kept in the t_Profile table. The Settings test starts from a file
 * that does not exist in a fresh temporary directory, so a read before the first write must give
 * an empty string. Section and key lookups are expected to ignore case, including umlauts. The
 * profile test runs against a TestStick database and checks both the stored rows and what the undo
 * log records for each write.
 */
#include "core/DataAccess.h"
#include "core/Profile.h"
#include "core/Recordset.h"
#include "core/Settings.h"
#include "TestStick.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvan;
using quorvan::test::TestStick;

TEST(Settings, MissingFileReadsEmptyAndWritesCreateIt)
{
    QTemporaryDir dir;
    // The file is only named here, not created; the writes below have to create it.
    Settings s(dir.filePath(QStringLiteral("quorvan.Ini")));
    EXPECT_EQ(s.read(QStringLiteral("Program"), QStringLiteral("Daten")), QString());
    s.write(QStringLiteral("Program"), QStringLiteral("Daten"), QStringLiteral("OK"));
    s.write(QStringLiteral("Forms"), QStringLiteral("Übersicht"), QStringLiteral("1,2,3,4,0"));
    // The section written in capitals must land in the same section as Program, as the reads below
    // show.
    s.write(QStringLiteral("PROGRAM"), QStringLiteral("Bundesland"), QStringLiteral("Bayern"));
    EXPECT_EQ(s.read(QStringLiteral("program"), QStringLiteral("DATEN")), QStringLiteral("OK"));
    EXPECT_EQ(s.read(QStringLiteral("Program"), QStringLiteral("bundesland")), QStringLiteral("Bayern"));
    EXPECT_EQ(s.read(QStringLiteral("forms"), QStringLiteral("übersicht")), QStringLiteral("1,2,3,4,0"));
    // Writing an empty value clears only this key: Bundesland in the same section must survive.
    s.write(QStringLiteral("Program"), QStringLiteral("daten"), QString());
    EXPECT_EQ(s.read(QStringLiteral("Program"), QStringLiteral("Daten")), QString());
    EXPECT_EQ(s.read(QStringLiteral("Program"), QStringLiteral("Bundesland")), QStringLiteral("Bayern"));
    // A 300-character value comes back as 254 characters, so Settings caps what one value can
    // hold.
    s.write(QStringLiteral("Program"), QStringLiteral("Lang"), QString(300, QLatin1Char('x')));
    EXPECT_EQ(s.read(QStringLiteral("Program"), QStringLiteral("Lang")).size(), 254);
}

TEST(Settings, SplitOffPieceAndReadNumber)
{
    // Spaces around each piece are dropped: ' 120 ' gives 120, and the remainder ' 45,9000' is
    // trimmed to '45,9000'.
    QString v = QStringLiteral(" 120 , 45,9000");
    EXPECT_EQ(splitOffPiece(v, QStringLiteral(",")), QStringLiteral("120"));
    EXPECT_EQ(v, QStringLiteral("45,9000"));
    EXPECT_EQ(splitOffPiece(v, QStringLiteral(",")), QStringLiteral("45"));
    EXPECT_EQ(splitOffPiece(v, QStringLiteral(",")), QStringLiteral("9000"));
    // Once the last piece is taken the source is empty, and a further call returns an empty
    // string.
    EXPECT_EQ(v, QString());
    EXPECT_EQ(splitOffPiece(v, QStringLiteral(",")), QString());
    QString ci = QStringLiteral("aXb");
    // The separator is matched ignoring case: lower-case x splits at the capital X.
    EXPECT_EQ(splitOffPiece(ci, QStringLiteral("x")), QStringLiteral("a"));
    // readNumber takes the leading numeric part: '12abc' gives 12, while empty text or text with
    // no leading digit gives 0.
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("12abc")), 12);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("2.5")), 2.5);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("")), 0);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("abc")), 0);
}

TEST(Profile, ValuesAreSplitInto255CharacterRows)
{
    TestStick stick;
    auto& c = *stick.ctx;
    QString value;
    // 600 characters cycling a to z; 600 = 255 + 255 + 90, which gives the three row sizes checked
    // below.
    for (int i = 0; i < 600; ++i) value += QChar(QLatin1Char('a' + i % 26));
    writeProfile(c.db, c.undo, QStringLiteral("LV Width Schüler"), value);
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_Profile WHERE Name = 'LV Width Schüler' ORDER BY LFD"));
    ASSERT_EQ(rs.recordCount(), 3);
    const int sizes[] = {255, 255, 90};
    for (int i = 0; i < 3; rs.moveNext(), ++i) {
        // LFD numbers the rows of one name from 0, the order in which readProfile joins them back.
        EXPECT_EQ(rs.value(QStringLiteral("LFD")).toInt(), i);
        EXPECT_EQ(rs.value(QStringLiteral("Wert")).toString().size(), sizes[i]);
    }
    EXPECT_EQ(readProfile(c.db, QStringLiteral("LV Width Schüler")), value);
    EXPECT_EQ(readProfile(c.db, QStringLiteral("Gibtsnicht")), QString());
    // Writing a name that did not exist is logged as a new entry and shown in the undo caption.
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Profile Neu"));

    // Rewriting logs one deletion per old row, then the new rows.
    const int logBefore = Recordset(c.db, QStringLiteral("SELECT DISTINCT ID FROM t_LOG")).recordCount();
    // The new value of exactly 255 characters fits one row, so three old rows become one: three
    // deletion entries with KZ 3 plus one new entry, four log IDs in all.
    writeProfile(c.db, c.undo, QStringLiteral("LV Width Schüler"), QString(255, QLatin1Char('z')));
    Recordset deletions(c.db, QStringLiteral("SELECT DISTINCT ID FROM t_LOG WHERE KZ = 3"));
    EXPECT_EQ(deletions.recordCount(), 3);
    EXPECT_EQ(Recordset(c.db, QStringLiteral("SELECT DISTINCT ID FROM t_LOG")).recordCount(), logBefore + 4);
    EXPECT_EQ(Recordset(c.db, QStringLiteral("SELECT * FROM t_Profile WHERE Name = 'LV Width Schüler'")).recordCount(), 1);

    // An empty value still leaves one row under its name.
    writeProfile(c.db, c.undo, QStringLiteral("Passwort"), QString());
    EXPECT_EQ(Recordset(c.db, QStringLiteral("SELECT * FROM t_Profile WHERE Name = 'Passwort'")).recordCount(), 1);
    // A name with an apostrophe cannot change the SQL.
    writeProfile(c.db, c.undo, QStringLiteral("x' OR '1'='1"), QStringLiteral("v"));
    EXPECT_EQ(readProfile(c.db, QStringLiteral("x' OR '1'='1")), QStringLiteral("v"));
    // The earlier overwrite is untouched after the quoted name was written, so that write reached
    // no other row.
    EXPECT_EQ(readProfile(c.db, QStringLiteral("LV Width Schüler")), QString(255, QLatin1Char('z')));
}
