#include "DataAccess.h"
#include "Profile.h"
#include "Recordset.h"
#include "TestStick.h"
#include "UndoLog.h"

#include <gtest/gtest.h>

using namespace quorvan;
using quorvan::test::TestStick;

namespace {

// Saves a pupil the way the dialogs do: BeginSave, set fields, update, one transaction.
void savePupil(AppContext& c, int id, const QString& name, const QString& remark, const QVariant& birthday = {})
{
    Database::Transaction tx(c.db);
    Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QString::number(id));
    ASSERT_TRUE(c.undo.beginSave(rs));
    rs.setValue(QStringLiteral("Name"), c.scrambler.scramble(name));
    rs.setValue(QStringLiteral("Vorname"), c.scrambler.scramble(QStringLiteral("Eva")));
    rs.setValue(QStringLiteral("Bemerkung"), remark);
    rs.setValue(QStringLiteral("Internet"), QString());
    rs.setValue(QStringLiteral("Geburtsdatum"), birthday);
    rs.update();
    tx.commit();
}

QString pupilField(AppContext& c, int id, const char* field)
{
    Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QString::number(id));
    if (rs.empty()) return QStringLiteral("<none>");
    return c.scrambler.fieldText(rs, QLatin1String(field));
}

}  // namespace

TEST(UndoLog, NewChangedAndDeletedRowsOfARealTableAreReversed)
{
    TestStick stick;
    auto& c = *stick.ctx;
    QStringList captions;
    c.undo.setCaptionListener([&](const QString& t, bool) { captions << t; });

    savePupil(c, 1, QStringLiteral("Meier"), QStringLiteral("a|b \\ c"), QDate(2005, 4, 1));  // new
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Schüler Neu"));
    savePupil(c, 1, QStringLiteral("Schulze"), QStringLiteral("neu"));  // change
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Schüler Änderung"));
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("Schulze"));

    c.undo.undoLast();  // the change
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("Meier"));
    EXPECT_EQ(pupilField(c, 1, "Bemerkung"), QStringLiteral("a|b \\ c")) << "a | in a value survives the image";
    EXPECT_EQ(pupilField(c, 1, "Internet"), QStringLiteral("-")) << "an empty text comes back as -";
    EXPECT_EQ(pupilField(c, 1, "Geburtsdatum"), QStringLiteral("2005-04-01"));
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Schüler Neu"));

    // Deletion, logged before it happens, comes back with its ID.
    {
        Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QStringLiteral("1"));
        c.undo.logDelete(1, Tables::Schueler, rs);
        rs.deleteCurrent();
    }
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("<none>"));
    c.undo.undoLast();
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("Meier"));
    EXPECT_EQ(pupilField(c, 1, "Bemerkung"), QStringLiteral("a|b \\ c"));

    c.undo.undoLast();  // the new row
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("<none>"));
    EXPECT_EQ(c.undo.caption(), QString::fromUtf8(UndoLog::kNotPossible));
    EXPECT_FALSE(c.undo.enabled());
    EXPECT_FALSE(captions.isEmpty());
}

TEST(UndoLog, BarrierStopsUndoAtTheEndOfARun)
{
    TestStick stick;
    auto& c = *stick.ctx;
    savePupil(c, 1, QStringLiteral("Meier"), QStringLiteral("x"));
    c.undo.logSessionEnd();
    auto& next = stick.reopen();
    EXPECT_FALSE(next.undo.enabled()) << "design state at start";
    next.undo.refreshCaption();
    EXPECT_FALSE(next.undo.enabled());
    EXPECT_EQ(next.undo.caption(), QString::fromUtf8(UndoLog::kNotPossible));
}

TEST(UndoLog, LongImagesSpanRowsAndComeBackWhole)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const QString longRemark = QString(250, QLatin1Char('r'));
    savePupil(c, 1, QStringLiteral("Meier"), longRemark);
    c.db.executeRaw(QStringLiteral("UPDATE t_Schüler SET Internet = ? WHERE ID = 1"), {QString(100, QLatin1Char('i'))});
    savePupil(c, 1, QStringLiteral("Neu"), QStringLiteral("kurz"));
    Recordset log(c.db, QStringLiteral("SELECT * FROM t_LOG WHERE KZ = 2 ORDER BY LFD"));
    ASSERT_GE(log.recordCount(), 2);
    EXPECT_EQ(log.value(QStringLiteral("Text")).toString().size(), 255);
    c.undo.undoLast();
    EXPECT_EQ(pupilField(c, 1, "Bemerkung"), longRemark);
    EXPECT_EQ(pupilField(c, 1, "Internet"), QString(100, QLatin1Char('i')));
}

TEST(UndoLog, UnknownFieldTypeIsReportedAndLeftAlone)
{
    TestStick stick;
    auto& c = *stick.ctx;
    {
        Database::Transaction tx(c.db);
        Recordset rs(c.db, selectByIdSql(Tables::FeierTage) + QStringLiteral("16"));
        ASSERT_TRUE(c.undo.beginSave(rs));
        rs.setValue(QStringLiteral("Wertung"), 1.0);
        rs.update();
        tx.commit();
    }
    c.undo.undoLast();
    EXPECT_TRUE(stick.platform.sawMessage(QStringLiteral("Unbekannter Feldtyp bei Undo: 6")));
    Recordset rs(c.db, selectByIdSql(Tables::FeierTage) + QStringLiteral("16"));
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("Wertung")).toDouble(), 1.0);
}

TEST(UndoLog, BeginSaveWithoutFromIsReported)
{
    TestStick stick;
    auto& c = *stick.ctx;
    Recordset rs(c.db, QStringLiteral("SELECT 1 AS X"));
    EXPECT_FALSE(c.undo.beginSave(rs));
    EXPECT_EQ(stick.platform.lastMessage(), QStringLiteral("Fehler: SELECT 1 AS X\r\nBitte melden!"));
    EXPECT_FALSE(rs.editing());
}

TEST(UndoLog, UndoOfAChangeWhoseRowIsGoneDoesNothingHarmful)
{
    TestStick stick;
    auto& c = *stick.ctx;
    savePupil(c, 1, QStringLiteral("Meier"), QStringLiteral("x"));
    savePupil(c, 1, QStringLiteral("Neu"), QStringLiteral("y"));
    c.db.execute(QStringLiteral("DELETE * FROM t_Schüler"));
    c.undo.undoLast();
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("<none>"));
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Schüler Neu"));
}

TEST(UndoLog, ScrambledFieldsThatWereNullComeBackEmpty)
{
    // A firm typed into a pupil's firm box holds its name alone.
    TestStick stick;
    auto& c = *stick.ctx;
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Betrieb (ID, Name) VALUES (1, ?)"),
                    {c.scrambler.scramble(QStringLiteral("Holz AG"))});
    auto firmField = [&](const char* field) {
        Recordset rs(c.db, selectByIdSql(Tables::Betrieb) + QStringLiteral("1"));
        return rs.empty() ? QStringLiteral("<none>") : c.scrambler.fieldText(rs, QLatin1String(field));
    };
    {
        Database::Transaction tx(c.db);
        Recordset rs(c.db, selectByIdSql(Tables::Betrieb) + QStringLiteral("1"));
        ASSERT_TRUE(c.undo.beginSave(rs));
        rs.setValue(QStringLiteral("Strasse"), c.scrambler.scramble(QStringLiteral("Weg 1")));
        rs.setValue(QStringLiteral("Ausbilder"), QStringLiteral("Frau Kern"));
        rs.update();
        tx.commit();
    }
    c.undo.undoLast();  // the change
    EXPECT_EQ(firmField("Strasse"), QString()) << "not the raw - read as scrambled text";
    EXPECT_EQ(firmField("Ausbilder"), QStringLiteral("-"));
    {
        Recordset rs(c.db, selectByIdSql(Tables::Betrieb) + QStringLiteral("1"));
        c.undo.logDelete(1, Tables::Betrieb, rs);
        rs.deleteCurrent();
    }
    c.undo.undoLast();  // the deletion
    EXPECT_EQ(firmField("Name"), QStringLiteral("Holz AG"));
    EXPECT_EQ(firmField("Ort"), QString());
    EXPECT_EQ(firmField("Strasse"), QString());
}
