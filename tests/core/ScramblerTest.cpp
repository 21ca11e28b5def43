/*
 * Checks the scrambler that stores names on a stick without encryption: a fixed alphabet of 114
 * characters, stored forms of 50 characters that depend only on text and key, a pair of key
 * offsets from 1 to 50 derived from a 40-character text hash, and a key record in the database.
 * Each TestStick is a new stick, and reopen starts the next run on the same file, where the key
 * comes from that record or, when the record is missing or damaged, from the built-in key text.
 * Input characters outside the alphabet raise InvalidCharacter, while damaged stored values are
 * reported once and read as far as they go.
 */
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "core/Scrambler.h"
#include "TestStick.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

using namespace quorvan;
using quorvan::test::TestStick;

TEST(Scrambler, AlphabetIsFixedAndSafeForSqlAndTheLog)
{
    const QString& a = Scrambler::alphabet();
    EXPECT_EQ(a.size(), 114);
    // Neither the apostrophe nor '|' occurs in the alphabet, so no stored form can hold either; on
    // input an apostrophe is taken as a double quote.
    EXPECT_FALSE(a.contains(QLatin1Char('\'')));
    EXPECT_FALSE(a.contains(QLatin1Char('|')));
    EXPECT_TRUE(a.contains(QChar(127)));
    EXPECT_TRUE(a.contains(QLatin1Char('"')));
    EXPECT_TRUE(a.contains(QStringLiteral("ÄÖÜäöüß")));
    std::set<ushort> unique;
    for (QChar c : a) {
        unique.insert(c.unicode());
        EXPECT_GE(ansiCode(c), 0) << "every character has a single-byte code";
    }
    // 114 distinct code points, so no two positions share a character.
    EXPECT_EQ(unique.size(), 114u);
    // Taken modulo 50, a step that shares no factor with 50 reaches all 50 positions before
    // repeating; the test demands this of both name steps, and of the hash steps against 40.
    EXPECT_EQ(std::gcd(Scrambler::kReadStep, 50), 1);
    EXPECT_EQ(std::gcd(Scrambler::kWriteStep, 50), 1);
    EXPECT_NE(Scrambler::kReadStep, Scrambler::kWriteStep);
    EXPECT_EQ(std::gcd(Scrambler::kHashReadStep, 40), 1);
    EXPECT_EQ(std::gcd(Scrambler::kHashWriteStep, 40), 1);
}

TEST(Scrambler, EveryAlphabetCharacterRoundTripsUnderSeveralKeys)
{
    const QString& a = Scrambler::alphabet();
    // An empty password leaves the built-in key in force, so three keys are tried.
    for (const QString& password : {QString(), QStringLiteral("x"), QStringLiteral("Ölfeld 2024")}) {
        TestStick stick;
        auto& sc = stick.ctx->scrambler;
        if (!password.isEmpty()) test::establishOwner(*stick.ctx, password);  // else the built-in key
        // Chunks of 48 start at 0, 48 and 96; the last holds 18 characters, and framed as 20 it is
        // still stored as 50.
        for (int start = 0; start < a.size(); start += 48) {
            // Framed, because leading and trailing blanks are trimmed on reading.
            const QString text = QLatin1Char('<') + a.mid(start, 48) + QLatin1Char('>');
            const QString stored = sc.scramble(text);
            ASSERT_EQ(stored.size(), 50);
            // With each key, no alphabet character comes out as an apostrophe or '|' in the stored
            // form.
            EXPECT_FALSE(stored.contains(QLatin1Char('\'')));
            EXPECT_FALSE(stored.contains(QLatin1Char('|')));
            EXPECT_EQ(sc.unscramble(stored), text);
            EXPECT_EQ(sc.scramble(text), stored) << "same text, same key, same stored form";
        }
    }
}

TEST(Scrambler, EdgeTexts)
{
    TestStick stick;
    auto& s = stick.ctx->scrambler;
    // Sixty-one characters are cut to the first 50, blanks at either end are trimmed on reading,
    // and an apostrophe is read back as a double quote.
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {QString(), QString()},
        {QString(60, QLatin1Char('a')) + QStringLiteral("b"), QString(50, QLatin1Char('a'))},
        {QStringLiteral("   links"), QStringLiteral("links")},
        {QStringLiteral("rechts    "), QStringLiteral("rechts")},
        {QStringLiteral("O'Neil"), QStringLiteral("O\"Neil")},
        {QStringLiteral("Straße 12a, 50667 Köln"), QStringLiteral("Straße 12a, 50667 Köln")},
    };
    for (const auto& c : cases) {
        const QString stored = s.scramble(c.in);
        EXPECT_EQ(stored.size(), 50) << c.in.toStdString();
        EXPECT_EQ(s.unscramble(stored), c.out) << c.in.toStdString();
    }
    // An empty value and one of 50 blanks both read as the empty text.
    EXPECT_EQ(s.unscramble(QString()), QString());
    EXPECT_EQ(s.unscramble(QString(50, QLatin1Char(' '))), QString());
}

TEST(Scrambler, UnscrambleFieldDecidesByTypeWidthAndTable)
{
    TestStick stick;
    auto& c = *stick.ctx;
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Schüler (ID, Name, Vorname, Internet, Bemerkung) VALUES (1, ?, NULL, "
                                   "'www.x.de', 'Bemerkung | mit Strich')"),
                    {c.scrambler.scramble(QStringLiteral("Meier"))});
    Recordset rs(c.db, selectAllSql(Tables::Schueler));
    // Name is unscrambled; the NULL Vorname reads empty; Internet and the remark holding '|' come
    // back as stored, so they are not unscrambled; the numeric ID comes back as its text.
    EXPECT_EQ(c.scrambler.fieldText(rs, QStringLiteral("Name")), QStringLiteral("Meier"));
    EXPECT_EQ(c.scrambler.fieldText(rs, QStringLiteral("Vorname")), QString());  // Null
    EXPECT_EQ(c.scrambler.fieldText(rs, QStringLiteral("Internet")), QStringLiteral("www.x.de"));
    EXPECT_EQ(c.scrambler.fieldText(rs, QStringLiteral("Bemerkung")), QStringLiteral("Bemerkung | mit Strich"));
    EXPECT_EQ(c.scrambler.fieldText(rs, QStringLiteral("ID")), QStringLiteral("1"));
}

TEST(Scrambler, HashRules)
{
    const QString h = Scrambler::hashText(QStringLiteral("Passwort"));
    // The hash always has 40 characters, each with a code from 33 to 127.
    EXPECT_EQ(h.size(), 40);
    for (QChar c : h) {
        EXPECT_GE(c.unicode(), 33);
        EXPECT_LE(c.unicode(), 127);
    }
    EXPECT_EQ(Scrambler::hashText(QStringLiteral("  Passwort ")), h);
    // Empty and blank-only input hash alike, since both trim to nothing.
    EXPECT_EQ(Scrambler::hashText(QString()), Scrambler::hashText(QStringLiteral(" ")));
    EXPECT_NE(Scrambler::hashText(QStringLiteral("passwort")), h);
    EXPECT_EQ(Scrambler::hashText(QString(100, QLatin1Char('x'))).size(), 40);
    // Only blanks are trimmed: a pasted tab or line break is part of the text.
    for (const char* other : {"Passwort\t", "\tPasswort", "Passwort\n", " \tPasswort"})
        EXPECT_NE(Scrambler::hashText(QString::fromLatin1(other)), h) << other;
    EXPECT_EQ(Scrambler::trimBlanks(QStringLiteral("  \tA b\t  ")), QStringLiteral("\tA b\t"));
    EXPECT_EQ(Scrambler::trimBlanks(QStringLiteral("   ")), QString());
    const auto [a, b] = Scrambler::deriveKeyOffsets(h);
    EXPECT_GE(a, 1);
    EXPECT_LE(a, 50);
    EXPECT_GE(b, 1);
    EXPECT_LE(b, 50);
    // S1 = 65 + 66 + 67 = 198 -> 49; S2 = 65 + 67 = 132 -> 33
    EXPECT_EQ(Scrambler::deriveKeyOffsets(QStringLiteral("ABC")), std::make_pair(49, 33));
}

TEST(Scrambler, EstablishDataKeyScramblesANewDatabaseOnce)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // Delivered rows are plain.
    Statement raw = c.db.prepare(QStringLiteral("SELECT Name FROM t_FehlGrund WHERE ID = 4"));
    ASSERT_TRUE(raw.step());
    EXPECT_EQ(raw.columnText(0), QStringLiteral("Krankheit"));
    { Statement done = std::move(raw); }

    // The read statement ended in the scope above, before establishDataKey rewrites the delivered
    // rows in scrambled form.
    c.scrambler.establishDataKey();
    // Opens row 4 afresh on each call and decodes its Name through fieldText.
    auto readBack = [&] {
        Recordset rs(c.db, selectByIdSql(Tables::FehlGrund) + QStringLiteral("4"));
        return c.scrambler.fieldText(rs, QStringLiteral("Name"));
    };
    EXPECT_EQ(readBack(), QStringLiteral("Krankheit"));
    Statement st = c.db.prepare(QStringLiteral("SELECT Name FROM t_Bundesland WHERE ID = 10"));
    ASSERT_TRUE(st.step());
    const QString stored = st.columnText(0);
    EXPECT_EQ(stored.size(), 50);
    // The trimmed stored value is not the plain name, so the row was scrambled rather than merely
    // padded.
    EXPECT_NE(stored.trimmed(), QStringLiteral("Nordrhein-Westfalen"));
    { Statement done = std::move(st); }

    // The key is read back at the next start; a second first use changes nothing.
    auto& again = stick.reopen();
    // A reopened stick starts without a loaded key.
    EXPECT_FALSE(again.scrambler.keyLoaded());
    // Calling it again on a stick that already has a key record leaves key and rows as they are,
    // as the readable name and the unchanged stored value show.
    again.scrambler.establishDataKey();
    Recordset rs(again.db, selectByIdSql(Tables::Bundesland) + QStringLiteral("10"));
    EXPECT_EQ(again.scrambler.fieldText(rs, QStringLiteral("Name")), QStringLiteral("Nordrhein-Westfalen"));
    // value returns the stored form, unlike fieldText.
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), stored);
    Recordset plain(again.db, selectWhereSql(Tables::Passwort) + QStringLiteral("ID = 1"));
    // BesitzerName in t_Passwort stays plain through the first scrambling.
    EXPECT_EQ(plain.value(QStringLiteral("BesitzerName")).toString(), QStringLiteral("QRV"));
}

TEST(Scrambler, KeyOfAnEarlierStickStaysInForce)
{
    // An earlier version derived the key from the first password; such a stick
    // keeps its key record, and its data stay readable.
    TestStick stick;
    auto& c = *stick.ctx;
    const auto earlier = Scrambler::deriveKeyOffsets(Scrambler::hashText(QStringLiteral("erstes")));
    // With explicit offsets the key record holds them, and the name below is scrambled under them.
    c.scrambler.establishDataKey(earlier);
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (1, ?)"), {c.scrambler.scramble(QStringLiteral("FI-1"))});
    auto& again = stick.reopen();
    again.scrambler.establishDataKey();  // set up once more: nothing changes
    // loadKey reads the offsets back from the key record: they are the earlier ones, not those a
    // new setup would choose.
    again.scrambler.loadKey();
    EXPECT_EQ(again.scrambler.offsets(), earlier);
    EXPECT_EQ(lookupName(again.db, again.scrambler, Tables::Klasse, 1), QStringLiteral("FI-1"));
    // Offsets outside 1 to 50 are refused.
    EXPECT_THROW(again.scrambler.establishDataKey({0, 51}), std::invalid_argument);
}

TEST(Scrambler, DamagedKeyRecordFallsBackToTheBuiltInKey)
{
    const auto builtIn = Scrambler::deriveKeyOffsets(Scrambler::hashText(QLatin1String(Scrambler::kBuiltInKeyText)));
    // The records hold an overlong number, a 45-digit number, a negative and a zero offset, and
    // each must be rejected on loading.
    for (const QString& record : QStringList{QStringLiteral("99999999999,7"), QString(45, QLatin1Char('9')) + QStringLiteral(",1"),
                                  QStringLiteral("7,-3"), QStringLiteral("0,0")}) {
        TestStick stick;
        auto& c = *stick.ctx;
        // Without a key record the built-in key is in force: the record is written under it.
        c.db.executeRaw(QStringLiteral("INSERT INTO t_Date (ID, Datum) VALUES (2, ?)"), {c.scrambler.scramble(record)});
        // clearKey and then loadKey make the scrambler read the record anew.
        c.scrambler.clearKey();
        c.scrambler.loadKey();
        EXPECT_EQ(c.scrambler.offsets(), builtIn) << record.toStdString();
    }
}

TEST(Scrambler, SettingsFileDoesNotChangeTheStoredTextFormat)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const QString beforeOwner = c.scrambler.scramble(QStringLiteral("Meier"));  // built-in key
    test::establishOwner(c, QStringLiteral("geheim"));
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (1, ?)"), {c.scrambler.scramble(QStringLiteral("FI-1"))});
    const QString stored = c.scrambler.scramble(QStringLiteral("Meier"));
    // Entries an earlier version read as built-in texts.
    c.settings.write(QStringLiteral("Program"), QStringLiteral("Grundschluessel"), QStringLiteral("XYZ"));
    c.settings.write(QStringLiteral("Program"), QStringLiteral("Ruecksetzmarke"), QStringLiteral("ANDRS"));
    auto& again = stick.reopen();
    EXPECT_EQ(lookupName(again.db, again.scrambler, Tables::Klasse, 1), QStringLiteral("FI-1"));
    EXPECT_EQ(again.scrambler.scramble(QStringLiteral("Meier")), stored);
    // A new stick given the entry before any owner still scrambles under the built-in key,
    // matching beforeOwner.
    TestStick fresh;
    fresh.ctx->settings.write(QStringLiteral("Program"), QStringLiteral("Grundschluessel"), QStringLiteral("XYZ"));
    EXPECT_EQ(fresh.reopen().scrambler.scramble(QStringLiteral("Meier")), beforeOwner);
}

TEST(Scrambler, InvalidCharacterNamesTheCharacterAndDoesNotStopReading)
{
    TestStick stick;
    auto& s = stick.ctx->scrambler;
    struct Case {
        QString text;
        QString message;
    } cases[] = {
        {QStringLiteral("Şahin"), QStringLiteral("Ungültiges Zeichen in der Eingabe: 'Ş' Ascii: 350")},
        {QStringLiteral("a|b"), QStringLiteral("Ungültiges Zeichen in der Eingabe: '|' Ascii: 124")},
        {QStringLiteral("Zoë"), QStringLiteral("Ungültiges Zeichen in der Eingabe: 'ë' Ascii: 235")},
    };
    // Each message names the character and its Unicode code, 350, 124 and 235 here; umlauts such
    // as ä are in the alphabet, but ë is not.
    for (const auto& c : cases) {
        try {
            s.scramble(c.text);
            ADD_FAILURE() << "accepted " << c.text.toStdString();
        } catch (const InvalidCharacter& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // A damaged stored value: reported once, read as far as it goes.
    QStringList reports;
    s.setReporter([&](const QString& m) { reports << m; });
    QString stored = s.scramble(QStringLiteral("Abcdef"));
    // A character outside the alphabet (code 350) replaces one stored character.
    stored[20] = QChar(0x015E);
    const QString first = s.unscramble(stored);
    const QString second = s.unscramble(stored);
    // Two reads of the same damaged value give one report, and both return the same text.
    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.value(0).contains(QStringLiteral("'Ş'")));
    EXPECT_EQ(first, second);
}
