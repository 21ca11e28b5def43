/*
 * Exercises the undo log, which records saves, new rows and deletions in the t_LOG table and
 * reverses the latest entry on undoLast. A save goes through beginSave on an open recordset inside
 * a transaction, as savePupil does, and for an existing row the logged image is the row as it
 * stood before the save. Deletions are logged by logDelete while the recordset still holds the
 * row. Images are text cut into 255-character rows numbered by LFD, and undo must rejoin them in
 * LFD order whatever order they are stored in. The caption and the enabled state follow what is
 * left to undo.
 */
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
    // The transaction wraps both the log entry and the update, and commit makes them take effect
    // together.
    Database::Transaction tx(c.db);
    Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QString::number(id));
    // beginSave fails on a recordset without a FROM table, as BeginSaveWithoutFromIsReported
    // shows.
    ASSERT_TRUE(c.undo.beginSave(rs));
    rs.setValue(QStringLiteral("Name"), c.scrambler.scramble(name));
    rs.setValue(QStringLiteral("Vorname"), c.scrambler.scramble(QStringLiteral("Eva")));
    rs.setValue(QStringLiteral("Bemerkung"), remark);
    rs.setValue(QStringLiteral("Internet"), QString());
    // The default birthday is an invalid QVariant, so the field is written as Null.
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
    // Collects each caption the undo log announces; the bool argument is ignored here.
    c.undo.setCaptionListener([&](const QString& t, bool) { captions << t; });

    // The remark holds a | and a backslash, which the row image must carry through unchanged.
    savePupil(c, 1, QStringLiteral("Meier"), QStringLiteral("a|b \\ c"), QDate(2005, 4, 1));  // new
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Schüler Neu"));
    savePupil(c, 1, QStringLiteral("Schulze"), QStringLiteral("neu"));  // change
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Schüler Änderung"));
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("Schulze"));

    // Undoing the change restores the earlier image, and the caption falls back to the entry below
    // it.
    c.undo.undoLast();  // the change
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("Meier"));
    EXPECT_EQ(pupilField(c, 1, "Bemerkung"), QStringLiteral("a|b \\ c")) << "a | in a value survives the image";
    EXPECT_EQ(pupilField(c, 1, "Internet"), QString()) << "an empty text comes back empty";
    // The date reads back as text in year-month-day form.
    EXPECT_EQ(pupilField(c, 1, "Geburtsdatum"), QStringLiteral("2005-04-01"));
    EXPECT_EQ(c.undo.caption(), QStringLiteral("Rückgängig: Schüler Neu"));

    // Deletion, logged before it happens, comes back with its ID.
    {
        Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QStringLiteral("1"));
        // The deletion is logged while the recordset still holds the row, then the row is removed.
        c.undo.logDelete(1, Tables::Schueler, rs);
        rs.deleteCurrent();
    }
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("<none>"));
    c.undo.undoLast();
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("Meier"));
    EXPECT_EQ(pupilField(c, 1, "Bemerkung"), QStringLiteral("a|b \\ c"));

    // Undoing the first save removes the row it created, leaving nothing to undo.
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
    // The session end acts as a barrier: after reopening, entries before it cannot be undone, and
    // refreshCaption does not change that.
    c.undo.logSessionEnd();
    auto& next = stick.reopen();
    EXPECT_FALSE(next.undo.enabled()) << "design state at start";
    next.undo.refreshCaption();
    EXPECT_FALSE(next.undo.enabled());
    EXPECT_EQ(next.undo.caption(), QString::fromUtf8(UndoLog::kNotPossible));
}

TEST(UndoLog, ImagesAreCutInto255CharacterRows)
{
    struct Case {
        int length;
        QList<int> pieces;
    } cases[] = {{0, {0}}, {1, {1}}, {255, {255}}, {256, {255, 1}}, {510, {255, 255}}, {511, {255, 255, 1}},
                 {600, {255, 255, 90}}, {766, {255, 255, 255, 1}}};
    // Pieces are full 255-character rows plus a remainder, and an empty string still yields one
    // empty piece; for example 766 = 3 × 255 + 1 gives {255, 255, 255, 1}.
    for (const auto& c : cases) {
        QList<int> sizes;
        for (const QString& p : splitIntoPieces(QString(c.length, QLatin1Char('x')), 255)) sizes << int(p.size());
        EXPECT_EQ(sizes, c.pieces) << c.length;
    }
}

TEST(UndoLog, AnImageOfThreeRowsIsStoredInOrderAndComesBackWhole)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // 254 characters with a | and a backslash at positions 200 and 201, close to the first 255
    // cut.
    const QString longRemark = QString(200, QLatin1Char('r')) + QStringLiteral("|\\") + QString(52, QLatin1Char('s'));
    savePupil(c, 1, QStringLiteral("Meier"), longRemark);
    // Internet and Picture are filled directly, outside the log, to push the image past 510
    // characters.
    c.db.executeRaw(QStringLiteral("UPDATE t_Schüler SET Internet = ?, Picture = ? WHERE ID = 1"),
                    {QString(100, QLatin1Char('i')), QString(120, QLatin1Char('p'))});
    QString image;
    {
        Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QStringLiteral("1"));
        image = UndoLog::rowImage(rs);
    }
    // An image of 511 to 765 characters needs exactly three log rows.
    ASSERT_GT(image.size(), 510) << "the row needs a third log row";
    ASSERT_LE(image.size(), 765);
    savePupil(c, 1, QStringLiteral("Neu"), QStringLiteral("kurz"));
    // KZ 2 selects the rows of the change logged by the second save.
    Recordset log(c.db, QStringLiteral("SELECT * FROM t_LOG WHERE KZ = 2 ORDER BY LFD"));
    ASSERT_EQ(log.recordCount(), 3);
    QString stored;
    for (int lfd = 0; lfd < 3; ++lfd) {
        log.moveTo(lfd);
        EXPECT_EQ(log.value(QStringLiteral("LFD")).toInt(), lfd);
        EXPECT_EQ(log.value(QStringLiteral("tID")).toInt(), 1);
        // Only the last piece may be shorter than 255.
        if (lfd < 2) {
            EXPECT_EQ(log.value(QStringLiteral("Text")).toString().size(), 255);
        }
        stored += log.value(QStringLiteral("Text")).toString();
    }
    EXPECT_EQ(stored, image);
    // Read back in LFD order even when the rows lie in the table the other way round.
    c.db.executeRaw(QStringLiteral("CREATE TABLE Umweg AS SELECT * FROM t_LOG"));
    c.db.executeRaw(QStringLiteral("DELETE FROM t_LOG"));
    // Reinserting by LFD descending reverses the stored order of the three pieces within the
    // entry.
    c.db.executeRaw(QStringLiteral("INSERT INTO t_LOG SELECT * FROM Umweg ORDER BY ID, LFD DESC"));
    c.undo.undoLast();
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("Meier"));
    EXPECT_EQ(pupilField(c, 1, "Bemerkung"), longRemark);
    EXPECT_EQ(pupilField(c, 1, "Internet"), QString(100, QLatin1Char('i')));
    EXPECT_EQ(pupilField(c, 1, "Picture"), QString(120, QLatin1Char('p')));
    Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QStringLiteral("1"));
    // Comparing whole images checks every field, not only the four read above.
    EXPECT_EQ(UndoLog::rowImage(rs), image) << "every field as it was";
}

TEST(UndoLog, EveryFieldTypeComesBackNullIncluded)
{
    TestStick stick;
    auto& c = *stick.ctx;
    auto col = [](const char* name, FieldType t, int width = 0) {
        return ColumnDef{QString::fromUtf8(name), t, width, {}, true};
    };
    c.db.createTable(QStringLiteral("t_Alles"),
                     {col("ID", FieldType::Long), col("Name", FieldType::Text, 50), col("Notiz", FieldType::Text, 100),
                      col("Lang", FieldType::Memo), col("Klein", FieldType::Integer), col("Zahl", FieldType::Long),
                      col("Einfach", FieldType::Single), col("Doppelt", FieldType::Double),
                      col("JaNein", FieldType::Boolean), col("Byte", FieldType::Byte), col("Betrag", FieldType::Currency),
                      col("Datum", FieldType::Date), col("Roh", FieldType::Binary)});
    const QString table = QStringLiteral("Alles");
    // One value per column, in the order the table was created above.
    const QVariantList full = {1,
                               c.scrambler.scramble(QStringLiteral("Anna")),
                               QStringLiteral("a|b\\c"),
                               QStringLiteral("lang"),
                               -12,
                               123456,
                               0.1,
                               2.5,
                               -1,
                               7,
                               19.99,
                               QDateTime(QDate(2024, 3, 15), QTime(10, 30)),
                               QByteArray("roh")};
    // Only the ID is set, so every other column is Null and the test checks that Null comes back
    // Null.
    QVariantList empty(full.size());
    empty[0] = 2;
    QVariantList other = {0,
                          c.scrambler.scramble(QStringLiteral("Berta")),
                          QStringLiteral("neu"),
                          QStringLiteral("neu"),
                          3,
                          4,
                          5.5,
                          6.5,
                          0,
                          8,
                          9.5,
                          QDateTime(QDate(2025, 1, 2), QTime(0, 0)),
                          QByteArray("anders")};
    auto write = [&](Recordset& rs, const QVariantList& values) {
        // Starts at 1 so the ID in column 0 is never rewritten.
        for (int i = 1; i < values.size(); ++i) rs.setValue(i, values[i]);
        rs.update();
    };
    auto read = [&](int id) {
        Recordset rs(c.db, selectByIdSql(table) + QString::number(id));
        QVariantList values;
        for (int i = 0; !rs.empty() && i < rs.fieldCount(); ++i) values << rs.value(i);
        return values;
    };
    // What each column holds after undo: the logged value (a single as the single
    // it is stored as); the binary column, which the image cannot carry, keeps the
    // value it has and is reported.
    auto expected = [&](const QVariantList& logged, const QVariant& binaryNow) {
        QVariantList e = logged;
        // The single column stores a float, so 0.1 reads back as double(float(0.1)), about
        // 0.10000000149, not 0.1.
        e[6] = logged[6].isNull() ? QVariant() : QVariant(double(float(logged[6].toDouble())));
        e[12] = binaryNow;
        return e;
    };
    auto expectRow = [&](int id, const QVariantList& want) {
        const QVariantList got = read(id);
        ASSERT_EQ(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            // Nullness must match in every column; dates are compared as QDateTime, other non-null
            // values as text.
            EXPECT_EQ(got[i].isNull(), want[i].isNull());
            if (want[i].typeId() == QMetaType::QDateTime) {
                EXPECT_EQ(got[i].toDateTime(), want[i].toDateTime());
            } else if (!want[i].isNull()) {
                EXPECT_EQ(got[i].toString(), want[i].toString());
            }
        }
    };

    for (const QVariantList& original : {full, empty}) {
        const int id = original[0].toInt();
        SCOPED_TRACE(id);
        {
            // The WHERE 0 = 1 recordset is empty and serves only to add the row; it is added
            // without beginSave, so the undo below has only the change to reverse.
            Recordset rs(c.db, selectWhereSql(table) + QStringLiteral("0 = 1"));
            rs.addNew();
            rs.setValue(0, id);
            write(rs, original);
        }
        {  // a change of every field, logged the way dialogs save
            Database::Transaction tx(c.db);
            Recordset rs(c.db, selectByIdSql(table) + QString::number(id));
            ASSERT_TRUE(c.undo.beginSave(rs));
            write(rs, other);
            tx.commit();
        }
        stick.platform.messages.clear();
        c.undo.undoLast();
        expectRow(id, expected(original, other[12]));
        // The binary column is reported as an unknown field type and keeps the value the change
        // wrote.
        EXPECT_TRUE(stick.platform.sawMessage(QStringLiteral("Unbekannter Feldtyp bei Undo: 11")));
        EXPECT_EQ(stick.platform.messages.size(), 1u) << "no other type is refused";

        // A deletion comes back with the same values into a new row.
        {
            Recordset rs(c.db, selectByIdSql(table) + QString::number(id));
            c.undo.logDelete(id, table, rs);
            rs.deleteCurrent();
        }
        c.undo.undoLast();
        // After a deletion is undone the binary column is Null, as the image does not carry it.
        expectRow(id, expected(original, QVariant()));
    }
}

TEST(UndoLog, BeginSaveWithoutFromIsReported)
{
    TestStick stick;
    auto& c = *stick.ctx;
    Recordset rs(c.db, QStringLiteral("SELECT 1 AS X"));
    // A query without a FROM clause has no table to log; beginSave reports the SQL and leaves the
    // recordset out of edit mode.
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
    // The rows are removed without a log entry, so the change being undone has no row to restore
    // into.
    c.db.execute(QStringLiteral("DELETE * FROM t_Schüler"));
    c.undo.undoLast();
    EXPECT_EQ(pupilField(c, 1, "Name"), QStringLiteral("<none>"));
    // The change entry is used up even though nothing was written, and the caption moves on to the
    // new-row entry.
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
        // Strasse is stored scrambled, Ausbilder as plain text; both were Null before this save.
        rs.setValue(QStringLiteral("Strasse"), c.scrambler.scramble(QStringLiteral("Weg 1")));
        rs.setValue(QStringLiteral("Ausbilder"), QStringLiteral("Frau Kern"));
        rs.update();
        tx.commit();
    }
    c.undo.undoLast();  // the change
    EXPECT_EQ(firmField("Strasse"), QString()) << "not the raw - read as scrambled text";
    EXPECT_EQ(firmField("Ausbilder"), QString()) << "Null, not the - of an empty box";
    {
        Recordset rs(c.db, selectByIdSql(Tables::Betrieb) + QStringLiteral("1"));
        c.undo.logDelete(1, Tables::Betrieb, rs);
        rs.deleteCurrent();
    }
    c.undo.undoLast();  // the deletion
    // The deletion image brings the name back, and fields that were Null come back empty.
    EXPECT_EQ(firmField("Name"), QStringLiteral("Holz AG"));
    EXPECT_EQ(firmField("Ort"), QString());
    EXPECT_EQ(firmField("Strasse"), QString());
}
