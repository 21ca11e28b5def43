/*
 * Tests the schema upgrade from the older database kind and the preparation of a new stick.
 * needsSchemaUpgrade says whether the upgrade is due, and upgradeSchema carries it out through the
 * shared AppContext, reporting failure as a message on the test platform. prepareStick resets the
 * password table and the Passwort profile and fills the holiday rules, while other data stay.
 */
#include "core/DataAccess.h"
#include "core/PasswordHash.h"
#include "core/Profile.h"
#include "core/Recordset.h"
#include "core/StickSetup.h"
#include "TestStick.h"

#include <gtest/gtest.h>

using namespace quorvan;
using quorvan::test::TestStick;

TEST(SchemaUpgrade, CurrentDatabaseNeedsNone)
{
    TestStick stick;
    EXPECT_FALSE(needsSchemaUpgrade(*stick.ctx));
}

TEST(SchemaUpgrade, OlderDatabaseGainsFieldsTablesAndACleanProfile)
{
    TestStick stick(TestStick::Kind::Older);
    auto& c = *stick.ctx;
    // Names are stored scrambled, so the row is inserted through the scrambler as the program
    // would store it.
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Schüler (ID, Name, Vorname) VALUES (1, ?, ?)"),
                    {c.scrambler.scramble(QStringLiteral("Alt")), c.scrambler.scramble(QStringLiteral("Anna"))});
    // Three profiles: the upgrade is expected to clear the first two and keep the list caption in
    // LV 2/1.
    writeProfile(c.db, c.undo, QStringLiteral("LV Width Schüler"), QStringLiteral("100|200|"));
    writeProfile(c.db, c.undo, QStringLiteral("Passwort"), QStringLiteral("2"));
    writeProfile(c.db, c.undo, QStringLiteral("LV 2/1"), QStringLiteral("Fehlzeiten vom #Von bis #Bis"));
    ASSERT_TRUE(needsSchemaUpgrade(c));

    ASSERT_TRUE(upgradeSchema(c));
    // A successful upgrade shows no message at all.
    EXPECT_TRUE(stick.platform.messages.empty());
    EXPECT_FALSE(needsSchemaUpgrade(c));
    EXPECT_TRUE(c.db.hasTable(QStringLiteral("t_AdressenS")));
    EXPECT_TRUE(c.db.hasTable(QStringLiteral("t_AdressenB")));
    EXPECT_EQ(c.db.fieldInfo(QStringLiteral("t_Betrieb"), QStringLiteral("BerufsID"))->type, FieldType::Long);
    EXPECT_EQ(c.db.fieldInfo(QStringLiteral("t_Schüler"), QStringLiteral("Internet"))->width, 100);

    Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QStringLiteral("1"));
    // The new pupil columns start empty, while existing data such as the name stay readable.
    for (const char* f : {"Fax", "Religion", "Staat"}) EXPECT_EQ(c.scrambler.fieldText(rs, QLatin1String(f)), QString());
    EXPECT_EQ(c.scrambler.fieldText(rs, QStringLiteral("Name")), QStringLiteral("Alt"));

    // The column widths and the password profile are reset by the upgrade; the LV 2/1 text is left
    // as it was.
    EXPECT_EQ(readProfile(c.db, QStringLiteral("LV Width Schüler")), QString());
    EXPECT_EQ(readProfile(c.db, QStringLiteral("Passwort")), QString());
    EXPECT_EQ(readProfile(c.db, QStringLiteral("LV 2/1")), QStringLiteral("Fehlzeiten vom #Von bis #Bis"));
}

TEST(SchemaUpgrade, HalfUpgradedDatabaseIsReportedAndLeftUnchanged)
{
    TestStick stick(TestStick::Kind::Older);
    auto& c = *stick.ctx;
    // Adding one of the new columns by hand leaves the database neither old nor current, so
    // upgradeSchema must refuse and create none of the new tables.
    c.db.addColumn(QStringLiteral("t_Schüler"), ColumnDef{QStringLiteral("Fax"), FieldType::Text, 50, {}, true});
    EXPECT_FALSE(upgradeSchema(c));
    EXPECT_TRUE(stick.platform.sawMessage(QStringLiteral("Die Anpassung der Daten konnte nicht vorgenommen werden")));
    EXPECT_FALSE(c.db.hasTable(QStringLiteral("t_AdressenS")));
}

TEST(StickSetup, ReturnsTheLockToTheNewStickStateAndWritesTheRules)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // An owner password is set first so the test can see that prepareStick returns the lock to the
    // new-stick state.
    test::establishOwner(c, QStringLiteral("geheim"));
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (1, ?)"), {c.scrambler.scramble(QStringLiteral("FI-1"))});
    prepareStick(c);
    EXPECT_EQ(stick.platform.lastMessage(), QStringLiteral("Der Stick wurde fehlerfrei erstellt..."));
    Recordset pw(c.db, selectAllSql(Tables::Passwort) + QStringLiteral("ORDER BY ID"));
    // 11 rows: row 0 holds the new-stick marker, rows 1 to 10 stay empty.
    ASSERT_EQ(pw.recordCount(), 11);
    EXPECT_EQ(pw.value(QStringLiteral("Passwort")).toString(), newStickMarker());
    // Rows 1 to 10 wait for the owner's recovery codes: nothing fixed stands there.
    for (pw.moveNext(); !pw.eof(); pw.moveNext()) EXPECT_EQ(pw.value(QStringLiteral("Passwort")).toString(), QString());
    Recordset rules(c.db, selectAllSql(Tables::FeierTage) + QStringLiteral("ORDER BY ID"));
    // 19 holiday rules in ID order, the first being Neujahr computed as 01.01.
    ASSERT_EQ(rules.recordCount(), 19);
    EXPECT_EQ(c.scrambler.fieldText(rules, QStringLiteral("Name")), QStringLiteral("Neujahr"));
    EXPECT_EQ(c.scrambler.fieldText(rules, QStringLiteral("Berechnung")), QStringLiteral("01.01."));
    // Preparation sets the Passwort profile to 0.
    EXPECT_EQ(readProfile(c.db, QStringLiteral("Passwort")), QStringLiteral("0"));
    EXPECT_EQ(lookupName(c.db, c.scrambler, Tables::Klasse, 1), QStringLiteral("FI-1")) << "other data stay";
}
