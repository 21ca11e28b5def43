/*
 * Checks the data-access layer on the SQLite file of a TestStick. It covers how Database
 * translates its SQL dialect (#date# literals, DELETE *, bracketed names and names in any letter
 * case) before SQLite runs it, and how Recordset reads, writes and describes fields. It also
 * covers the name and marker lookups, transactions, per-table change stamps, refusal of SQL text
 * that holds more than one statement, and the opening of read-only, locked and older files. Each
 * test builds its own stick, whose ctx carries the open Database, the scrambler and the settings.
 * Names are scrambled before they are written, and the lookups read them back as plain text.
 */
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "core/Schema.h"
#include "TestStick.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace quorvan;
using quorvan::test::TestStick;

namespace {

// The WHERE 0 = 1 filter reads no rows but still gives the recordset the table's fields, which
// addNew and setValue need. selectWhereSql's text is followed directly by the condition, and
// update() writes the new row.
void addClass(AppContext& c, int id, const QString& name)
{
    Recordset rs(c.db, selectWhereSql(Tables::Klasse) + QStringLiteral("0 = 1"));
    rs.addNew();
    rs.setValue(QStringLiteral("ID"), id);
    rs.setValue(QStringLiteral("Name"), c.scrambler.scramble(name));
    rs.update();
}

// mw is a QVariant so a test can store Null; firm 0 points at no firm row.
void addPupil(AppContext& c, int id, const QString& name, const QString& first, const QVariant& mw, int firm = 0)
{
    Recordset rs(c.db, selectWhereSql(Tables::Schueler) + QStringLiteral("0 = 1"));
    rs.addNew();
    rs.setValue(QStringLiteral("ID"), id);
    rs.setValue(QStringLiteral("Name"), c.scrambler.scramble(name));
    rs.setValue(QStringLiteral("Vorname"), c.scrambler.scramble(first));
    rs.setValue(QStringLiteral("MW"), mw);
    rs.setValue(QStringLiteral("BetriebsID"), firm);
    rs.update();
}

}  // namespace

TEST(DataAccess, NextIdCountsFromHighestAndKeepsGaps)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // nextId is the highest stored ID plus one, and 1 on an empty table. After 1, 2 and 7 it is 8,
    // and the gap 3 to 6 is not reused. An unknown table throws DbError.
    EXPECT_EQ(nextId(c.db, Tables::Klasse), 1);
    for (int id : {1, 2, 7}) addClass(c, id, QStringLiteral("K%1").arg(id));
    EXPECT_EQ(nextId(c.db, Tables::Klasse), 8);
    EXPECT_THROW(nextId(c.db, QStringLiteral("Gibtsnicht")), DbError);
}

TEST(DataAccess, SqlDateLiteralAndItsTranslationCompareExactly)
{
    // The literal is month-day-year with the time, between '#' signs; a QDate gets midnight.
    EXPECT_EQ(sqlDateLiteral(QDateTime(QDate(2024, 2, 1), QTime(14, 5, 9))), QStringLiteral("#02-01-2024 14:05:09#"));
    EXPECT_EQ(sqlDateLiteral(QDate(2024, 3, 15)), QStringLiteral("#03-15-2024 00:00:00#"));

    TestStick stick;
    auto& c = *stick.ctx;
    // Three absences, on 14, 15 and 16 March. Equality on the translated literal finds only the
    // 15th, and the range with both ends included finds the 15th and 16th, so stored dates must
    // match the translated form exactly.
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_Gefehlt WHERE 0 = 1"));
    for (int i = 0; i < 3; ++i) {
        rs.addNew();
        rs.setValue(QStringLiteral("ID"), i + 1);
        rs.setValue(QStringLiteral("SchülerID"), 4);
        rs.setValue(QStringLiteral("Datum"), QDate(2024, 3, 14 + i));
        rs.update();
    }
    Recordset one(c.db, QStringLiteral("SELECT * FROM t_Gefehlt WHERE SchülerID = 4 AND Datum = ") +
                            sqlDateLiteral(QDate(2024, 3, 15)));
    ASSERT_EQ(one.recordCount(), 1);
    // A stored date reads back as a QDateTime at midnight.
    EXPECT_EQ(one.value(QStringLiteral("Datum")).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    Recordset range(c.db, QStringLiteral("SELECT * FROM t_Gefehlt WHERE Datum >= ") + sqlDateLiteral(QDate(2024, 3, 15)) +
                              QStringLiteral(" AND Datum <= ") + sqlDateLiteral(QDate(2024, 3, 16)));
    EXPECT_EQ(range.recordCount(), 2);
}

TEST(DataAccess, DialectFormsWorkAsWritten)
{
    TestStick stick;
    auto& c = *stick.ctx;
    addClass(c, 1, QStringLiteral("A"));
    addClass(c, 2, QStringLiteral("B"));
    // Table names in any letter case, bracketed names, umlauts in names.
    EXPECT_EQ(Recordset(c.db, QStringLiteral("SELECT [ID], [Name] FROM T_KLASSE")).recordCount(), 2);
    EXPECT_EQ(Recordset(c.db, QStringLiteral("select * from t_schüler")).fieldInfo(0).name, QStringLiteral("ID"));
    // t_Gefehlt has 16 columns. SCHÜLERID has to match the column SchülerID, which needs the
    // umlaut folded by case as well.
    EXPECT_EQ(Recordset(c.db, QStringLiteral("SELECT * FROM T_GEFEHLT WHERE SCHÜLERID = 1")).fieldCount(), 16)
        << "upper-case umlaut names resolve";
    // DELETE * is rewritten and returns the number of deleted rows: one for ID 2, then the one row
    // left.
    EXPECT_EQ(c.db.execute(QStringLiteral("DELETE * FROM t_Klasse WHERE ID = 2")), 1);
    EXPECT_EQ(c.db.execute(QStringLiteral("DELETE  *  From t_klasse")), 1);
    // Apostrophes in a string literal stay inside it; "#" inside text is no date.
    EXPECT_EQ(c.db.translate(QStringLiteral("SELECT * FROM t_X WHERE a = 'DELETE * FROM #1#' AND d = #12-31-2024 00:00:00#")),
              QStringLiteral("SELECT * FROM t_X WHERE a = 'DELETE * FROM #1#' AND d = '2024-12-31 00:00:00'"));
}

TEST(DataAccess, JoinWithSharedColumnNamesReadsByNameAndOrigin)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // Firm 9 exists. Pupil 4 refers to firm 77, which does not, so the join keeps only pupil 3.
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Betrieb (ID, Name, Ort) VALUES (9, 'Firma', 'Köln')"));
    addPupil(c, 3, QStringLiteral("Meier"), QStringLiteral("Eva"), QStringLiteral("w"), 9);
    addPupil(c, 4, QStringLiteral("Ohne"), QStringLiteral("Firma"), QStringLiteral("m"), 77);
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_Schüler A, t_Betrieb B WHERE A.BetriebsID = B.ID"));
    ASSERT_EQ(rs.recordCount(), 1);  // inner join
    // A join over two tables gives a recordset that cannot be written.
    EXPECT_FALSE(rs.updatable());
    EXPECT_EQ(rs.value(QStringLiteral("ID")).toInt(), 3);  // first of the two "ID"
    // The table.column form picks a column by its table of origin, even though the query calls
    // t_Betrieb B.
    EXPECT_EQ(rs.value(QStringLiteral("t_Betrieb.ID")).toInt(), 9);
    EXPECT_EQ(rs.value(QStringLiteral("t_Betrieb.Ort")).toString(), QStringLiteral("Köln"));
    // The width comes from the schema, 50 for Vorname, also inside a join.
    EXPECT_EQ(rs.fieldInfo(rs.fieldIndex(QStringLiteral("Vorname"))).width, 50);
}

TEST(DataAccess, FieldsCarryTypeWidthAndDescription)
{
    TestStick stick;
    auto& c = *stick.ctx;
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_Schüler"));
    const auto& k = rs.fieldInfo(rs.fieldIndex(QStringLiteral("KlassenID")));
    // Type, description and width come from the table's definition: KlassenID is a Long described
    // as Klasse, and Bemerkung is 255 wide.
    EXPECT_EQ(k.type, FieldType::Long);
    EXPECT_EQ(k.description, QStringLiteral("Klasse"));
    EXPECT_EQ(rs.fieldInfo(rs.fieldIndex(QStringLiteral("BetriebsID"))).description, QStringLiteral("Betrieb"));
    EXPECT_EQ(rs.fieldInfo(rs.fieldIndex(QStringLiteral("BerufsID"))).description, QStringLiteral("Beruf"));
    EXPECT_TRUE(rs.fieldInfo(1).isWidth50Text());
    EXPECT_EQ(rs.fieldInfo(rs.fieldIndex(QStringLiteral("Geburtsdatum"))).type, FieldType::Date);
    EXPECT_EQ(rs.fieldInfo(rs.fieldIndex(QStringLiteral("Bemerkung"))).width, 255);
    // Asking for a field the recordset lacks throws, rather than giving Null.
    EXPECT_THROW(rs.value(QStringLiteral("Gibtsnicht")), DbError);
}

TEST(DataAccess, LookupsOfMissingRowsGiveEmptyText)
{
    TestStick stick;
    auto& c = *stick.ctx;
    addPupil(c, 1, QStringLiteral("Meier"), QStringLiteral("Eva"), QStringLiteral("w"));
    // The list form is "Name, Vorname" and the full form "Vorname Name". An ID with no row gives
    // an empty string in every lookup instead of an error.
    EXPECT_EQ(pupilListName(c.db, c.scrambler, 1), QStringLiteral("Meier, Eva"));
    EXPECT_EQ(pupilFullName(c.db, c.scrambler, 1), QStringLiteral("Eva Meier"));
    EXPECT_EQ(lookupName(c.db, c.scrambler, Tables::Schueler, 1), QStringLiteral("Meier"));
    EXPECT_EQ(lookupName(c.db, c.scrambler, Tables::Klasse, 5), QString());
    EXPECT_EQ(pupilListName(c.db, c.scrambler, 5), QString());
    EXPECT_EQ(pupilFullName(c.db, c.scrambler, 5), QString());
}

TEST(DataAccess, ReadNameListSortsWithoutCaseAndPicksImages)
{
    TestStick stick;
    auto& c = *stick.ctx;
    addPupil(c, 1, QStringLiteral("zander"), QStringLiteral("Jo"), QStringLiteral("m"));
    addPupil(c, 2, QStringLiteral("Adam"), QStringLiteral("Bea"), QStringLiteral("W"));
    addPupil(c, 3, QStringLiteral("ADAM"), QStringLiteral("bea"), QVariant());
    addPupil(c, 4, QStringLiteral("Müller"), QStringLiteral("Ute"), QStringLiteral("w"));
    // Captions sort without regard to letter case, so "Adam, Bea" and "ADAM, bea" tie and are
    // checked only in lower case, and "Müller" sorts before "zander".
    const auto list = readNameList(c.db, c.scrambler, Tables::Schueler, QString());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].caption.toLower(), QStringLiteral("adam, bea"));
    EXPECT_EQ(list[1].caption.toLower(), QStringLiteral("adam, bea"));
    EXPECT_EQ(list[2].caption, QStringLiteral("Müller, Ute"));
    EXPECT_EQ(list[3].caption, QStringLiteral("zander, Jo"));
    for (const auto& e : list) {
        const int expected = e.id == 2 || e.id == 4 ? 4 : 5;  // capital W counts, Null is male
        EXPECT_EQ(e.image, expected) << e.id;
    }
    addClass(c, 1, QStringLiteral("b12"));
    addClass(c, 2, QStringLiteral("A11"));
    // Classes sort the same way, so A11 comes before b12, and they carry image 1.
    const auto classes = readNameList(c.db, c.scrambler, Tables::Klasse, QString());
    EXPECT_EQ(classes[0].caption, QStringLiteral("A11"));
    EXPECT_EQ(classes[0].image, 1);
}

TEST(DataAccess, SmallHelpers)
{
    // Day 1 is Sunday and the count wraps at 8 back to Sunday; 0 gives an empty string.
    EXPECT_EQ(weekdayShortName(1), QStringLiteral("So"));
    EXPECT_EQ(weekdayShortName(8), QStringLiteral("So"));
    EXPECT_EQ(weekdayShortName(0), QString());
    EXPECT_EQ(weekdayShortName(4), QStringLiteral("Mi"));
    // The path helpers split at backslashes. baseNameOfPath also trims blanks and drops the
    // extension.
    EXPECT_EQ(fileNameOfPath(QStringLiteral("C:\\Bilder\\eva.jpg")), QStringLiteral("eva.jpg"));
    EXPECT_EQ(fileNameOfPath(QStringLiteral("eva.jpg")), QStringLiteral("eva.jpg"));
    EXPECT_EQ(baseNameOfPath(QStringLiteral("  \\ImportExport\\Atlantis.INI ")), QStringLiteral("Atlantis"));
    // sqlQuote doubles each apostrophe and wraps the text in apostrophes.
    EXPECT_EQ(sqlQuote(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    // valueOrDefault gives the default for a Null QVariant and the value itself otherwise.
    EXPECT_EQ(valueOrDefault(QVariant(), 0).toInt(), 0);
    EXPECT_EQ(valueOrDefault(QVariant(QStringLiteral("x")), QString()).toString(), QStringLiteral("x"));
}

TEST(DataAccess, AskSaveChangesAsksOnlyWhenChanged)
{
    quorvan::test::ScriptedPlatform p;
    bool cancel = false;
    // With nothing changed, no message is shown and the answer is false.
    EXPECT_FALSE(askSaveChanges(p, false, cancel));
    EXPECT_TRUE(p.messages.empty());
    // ScriptedPlatform hands out these answers in order. Yes gives true, No gives false with
    // cancel left false, and Cancel gives false and sets cancel.
    p.answers = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    EXPECT_TRUE(askSaveChanges(p, true, cancel));
    EXPECT_FALSE(askSaveChanges(p, true, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(askSaveChanges(p, true, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(p.messages.at(0).title, QStringLiteral("Speichern?"));
    EXPECT_EQ(p.messages.at(0).buttons, MsgButtons::YesNoCancel);
}

TEST(DataAccess, ResolveMarker)
{
    TestStick stick;
    auto& c = *stick.ctx;
    addClass(c, 1, QStringLiteral("FI-22"));
    // The firm's name is bound as a parameter holding a scrambled empty string; PLZ is a plain
    // literal.
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Betrieb (ID, Name, PLZ) VALUES (1, ?, '4711')"),
                    {c.scrambler.scramble(QString())});
    addPupil(c, 2, QString(), QString(), QStringLiteral("m"));
    c.db.executeRaw(QStringLiteral("UPDATE t_Schüler SET KlassenID = 1 WHERE ID = 2"));
    Recordset firm(c.db, selectByIdSql(Tables::Betrieb) + QStringLiteral("1"));
    Recordset pupil(c.db, selectByIdSql(Tables::Schueler) + QStringLiteral("2"));
    // The cases cover plain fields, Klasse with and without a field name, DatumHeute taken from
    // this date in dd.MM.yyyy form, and unknown names, which give an empty string instead of an
    // error. An empty name comes out as "-" for a firm and " " for a pupil.
    const QDate today(2024, 5, 6);
    struct Case {
        const Recordset* rec;
        const char* kind;
        const char* marker;
        QString expected;
    } cases[] = {
        {&firm, "B", "Name", QStringLiteral("-")},
        {&pupil, "S", "Name", QStringLiteral(" ")},
        {&firm, "B", "Klasse.Name", QStringLiteral("FI-22")},
        {&pupil, "S", "klasse", QStringLiteral("FI-22")},
        {&firm, "B", "Klasse", QString()},  // a firm has no KlassenID
        {&firm, "B", "DatumHeute", QStringLiteral("06.05.2024")},
        {&firm, "B", "PLZ", QStringLiteral("4711")},
        {&firm, "B", "Gibtsnicht", QString()},
        {&firm, "B", "Gibtsnicht.Feld", QString()},
        {&firm, "B", "Klasse.Feld", QString()},
    };
    for (const auto& k : cases)
        EXPECT_EQ(resolveMarker(c.db, c.scrambler, today, *k.rec, QLatin1String(k.kind), QLatin1String(k.marker)), k.expected)
            << k.marker;
}

TEST(DataAccess, TransactionLeavesNothingBehindWhenASaveFailsHalfway)
{
    TestStick stick;
    auto& c = *stick.ctx;
    try {
        // Leaving the scope by the exception before commit rolls everything back, so the row from
        // the first addClass is gone too.
        Database::Transaction tx(c.db);
        addClass(c, 1, QStringLiteral("gut"));
        addClass(c, 2, QStringLiteral("Łukasz"));  // not storable: throws
        tx.commit();
        FAIL() << "no error";
    } catch (const InvalidCharacter& e) {
        // The message names the refused character and its code.
        EXPECT_EQ(e.message(), QStringLiteral("Ungültiges Zeichen in der Eingabe: 'Ł' Ascii: 321"));
    }
    EXPECT_EQ(Recordset(c.db, selectAllSql(Tables::Klasse)).recordCount(), 0);
}

TEST(DataAccess, UpdatableRecordsetAddsEditsAndDeletes)
{
    TestStick stick;
    auto& c = *stick.ctx;
    addClass(c, 1, QStringLiteral("A"));
    {
        // A single-table selection by ID can be written; edit and update change the current row in
        // place.
        Recordset rs(c.db, selectByIdSql(Tables::Klasse) + QStringLiteral("1"));
        ASSERT_TRUE(rs.updatable());
        rs.edit();
        rs.setValue(QStringLiteral("MO"), 6);
        rs.setValue(QStringLiteral("ErsterSchultag"), QDate(2024, 8, 1));
        rs.update();
    }
    Recordset rs(c.db, selectAllSql(Tables::Klasse));
    EXPECT_EQ(rs.value(QStringLiteral("MO")).toInt(), 6);
    EXPECT_EQ(rs.value(QStringLiteral("ErsterSchultag")).toDate(), QDate(2024, 8, 1));
    // A column that was never written stays Null.
    EXPECT_TRUE(rs.value(QStringLiteral("DI")).isNull());
    // deleteCurrent removes the current row from the table.
    rs.deleteCurrent();
    EXPECT_EQ(Recordset(c.db, selectAllSql(Tables::Klasse)).recordCount(), 0);
    // Too long for its field: refused, nothing written.
    Recordset add(c.db, selectAllSql(Tables::Klasse));
    add.addNew();
    add.setValue(QStringLiteral("ID"), 3);
    // setValue checks each value at once. 51 characters exceed the field, and text does not fit a
    // number field, so both throw DbError before update is reached.
    EXPECT_THROW(add.setValue(QStringLiteral("Name"), QString(51, QLatin1Char('x'))), DbError);
    EXPECT_THROW(add.setValue(QStringLiteral("MO"), QStringLiteral("abc")), DbError);
}

TEST(DataAccess, ChangeStampOfATableGrowsWithItsRowsOnly)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // changeStamp takes a table name in any letter case, and it is nonzero even before any write
    // to that table.
    auto stamp = [&c](const char* table) { return c.db.changeStamp(QString::fromUtf8(table)); };
    const quint64 beruf = stamp("t_Beruf");
    EXPECT_NE(stamp("t_Klasse"), 0u);
    const struct {
        const char* name;
        const char* sql;  // empty: a class added through a recordset
        bool changes;
    } writes[] = {
        {"insert", "", true},
        {"update", "UPDATE t_Klasse SET MO = 3", true},
        {"delete of some rows", "DELETE FROM t_Klasse WHERE ID = 1", true},
        {"delete that finds nothing", "DELETE FROM t_Klasse WHERE ID = 1", false},
        {"insert", "", true},
        {"delete of all rows at once", "DELETE FROM t_Klasse", true},
        {"write into another table", "INSERT INTO t_Betrieb (ID) VALUES (9)", false},
    };
    // Each write is checked against the stamp taken just before it. Touching rows makes the stamp
    // grow, while a delete that finds nothing or a write into another table leaves it unchanged,
    // and it never goes down.
    for (const auto& w : writes) {
        const quint64 before = stamp("T_KLASSE");  // names in any letter case
        if (*w.sql)
            c.db.executeRaw(QString::fromUtf8(w.sql));
        else
            addClass(c, 1, QStringLiteral("E1A"));
        EXPECT_EQ(stamp("t_Klasse") > before, w.changes) << w.name;
        EXPECT_GE(stamp("t_Klasse"), before) << w.name;
    }
    // Writes into t_Klasse left the stamp of t_Beruf where it was.
    EXPECT_EQ(stamp("t_Beruf"), beruf);
    // Another file, or the same again, may hold other rows.
    c.closeDatabase();
    // Closing and opening the file again raises the stamp of t_Beruf, although its rows never
    // changed.
    c.openDatabase();
    EXPECT_GT(stamp("t_Beruf"), beruf);
}

TEST(DataAccess, WriteProtectedFileIsNotOpened)
{
    TestStick stick;
    const QString path = stick.ctx->databasePath();
    stick.ctx->closeDatabase();
    // The directory stays writable and the file becomes read-only for everyone, so only the file's
    // own permission can stop the open.
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(stick.dir(), readable | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                       QFileDevice::ExeGroup | QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(path, readable));
    // Root may write any file: the check runs in a child process as an ordinary user.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The exit codes tell the cases apart: 0 when open throws DbError with SQLITE_READONLY, 1 when
    // the file opens, 2 when switching away from root fails, and 3 for any other DbError.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(2);
            Database db;
            try {
                db.open(path);
            } catch (const DbError& e) {
                std::_Exit(e.code() == SQLITE_READONLY ? 0 : 3);
            }
            std::_Exit(1);  // opened for reading only
        },
        testing::ExitedWithCode(0), "");
}

TEST(DataAccess, SqlTextWithASecondStatementIsRefusedWhole)
{
    TestStick stick;
    auto& c = *stick.ctx;
    addClass(c, 1, QStringLiteral("FI 21"));
    addPupil(c, 1, QStringLiteral("Meier"), QStringLiteral("Eva"), QStringLiteral("w"));
    // count reads a table again, so each step can show that the data is untouched.
    auto count = [&](const char* table) {
        return Recordset(c.db, QStringLiteral("SELECT * FROM t_") + QString::fromUtf8(table)).recordCount();
    };
    // Each text holds a second statement after a semicolon, sent through execute, executeRaw, a
    // Recordset and prepare; every one must throw before anything runs.
    const std::function<void()> refused[] = {
        [&] { c.db.execute(QStringLiteral("DELETE * FROM t_Klasse; DELETE * FROM t_Schüler")); },
        [&] { c.db.execute(QStringLiteral("DELETE * FROM t_Klasse WHERE ID = 1;DROP TABLE t_Schüler")); },
        [&] { c.db.executeRaw(QStringLiteral("DELETE FROM t_Klasse; broken text")); },
        [&] { Recordset(c.db, QStringLiteral("SELECT * FROM t_Klasse; DELETE FROM t_Klasse")); },
        [&] { c.db.prepare(QStringLiteral("SELECT 1; SELECT 2")); },
    };
    for (const auto& run : refused) {
        try {
            run();
            ADD_FAILURE() << "a text with two statements ran";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Mehr als eine SQL-Anweisung: "))) << e.what();
        }
        EXPECT_EQ(count("Klasse"), 1) << "not even the first statement runs";
        EXPECT_EQ(count("Schüler"), 1);
    }
    // One statement with a closing semicolon, comments, or semicolons inside
    // a literal or a trigger body is one statement.
    EXPECT_EQ(c.db.execute(QStringLiteral("UPDATE t_Klasse SET MO = 2 WHERE Name <> 'a;b';")), 1);
    EXPECT_EQ(c.db.execute(QStringLiteral("UPDATE t_Klasse SET MO = 3 ; -- noch ein Kommentar; DELETE\n")), 1);
    EXPECT_EQ(c.db.execute(QStringLiteral("UPDATE t_Klasse SET MO = 4 /* ; DELETE */ ;;  ")), 1);
    // The trigger body holds a semicolon before END and is still accepted as one statement.
    c.db.executeRaw(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON t_Beruf BEGIN SELECT RAISE(ABORT, 'x'); END;"));
    // The last update set MO to 4, so all three updates ran.
    EXPECT_EQ(Recordset(c.db, QStringLiteral("SELECT MO FROM t_Klasse")).value(0).toInt(), 4);
}

TEST(DataAccess, ASecondConnectionWaitsForTheLockInsteadOfFailing)
{
    TestStick stick;
    const QString path = stick.ctx->databasePath();
    stick.ctx->closeDatabase();
    // Another copy of the program is in the middle of writing the file.
    sqlite3* other = nullptr;
    // A raw SQLite connection holds an exclusive transaction with a pending write, so the file is
    // locked for every other connection.
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE t_Bundesland SET ID = ID", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The writer commits after 200 ms, while db.open is still waiting on the lock.
    std::thread writer([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    Database db;
    EXPECT_NO_THROW(db.open(path)) << "the stick is there, only busy";
    writer.join();
    sqlite3_close(other);
    ASSERT_TRUE(db.isOpen());
    // After the commit, the new connection reads all 16 rows.
    EXPECT_EQ(Recordset(db, QStringLiteral("SELECT * FROM t_Bundesland")).recordCount(), 16);
    // The wait is bounded: a lock that is never given up still ends in an error.
    Statement st = db.prepare(QStringLiteral("PRAGMA busy_timeout"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnInt(0), Database::kBusyTimeoutMs);
}

// The pupils of a class, firm or occupation and a class's calendar entries are
// found through an index, on a new stick and on a stored one that lacked them.
TEST(DataAccess, LookupsByReferenceUseAnIndexOnNewAndStoredSticks)
{
    TestStick stick;
    int asked = 0;
    // plan collects the detail text, column 3, of each EXPLAIN QUERY PLAN row.
    auto plan = [&](const QString& sql) {
        QString detail;
        // A new text each time: a kept EXPLAIN statement is not compiled again after the schema changes.
        Statement st = stick.ctx->db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql +
                                             QStringLiteral(" -- %1").arg(++asked));
        while (st.step()) detail += st.columnText(3) + QLatin1Char('\n');
        return detail;
    };
    struct Lookup {
        QString sql;
        QString index;
    };
    const Lookup lookups[] = {{QStringLiteral("SELECT ID FROM \"t_Schüler\" WHERE KlassenID = 3"), QStringLiteral("t_Schüler_Klasse")},
                              {QStringLiteral("SELECT ID FROM \"t_Schüler\" WHERE BetriebsID = 3"), QStringLiteral("t_Schüler_Betrieb")},
                              {QStringLiteral("SELECT ID FROM \"t_Schüler\" WHERE BerufsID = 3"), QStringLiteral("t_Schüler_Beruf")},
                              {QStringLiteral("SELECT ID FROM t_Event WHERE KlassenID = 3"), QStringLiteral("t_Event_Klasse")}};
    // A lookup counts as indexed when the plan text names its index.
    auto usesItsIndex = [&](const Lookup& l) { return plan(l.sql).contains(l.index); };
    for (const Lookup& l : lookups) EXPECT_TRUE(usesItsIndex(l)) << plan(l.sql).toStdString();
    // ensureLookupIndexes reports how many indexes it had to create.
    EXPECT_EQ(schema::ensureLookupIndexes(stick.ctx->db), 0);  // nothing to do on a new stick

    // A stick of an earlier version: the indexes come at its next opening.
    for (const char* name : {"t_Schüler_Klasse", "t_Schüler_Betrieb", "t_Schüler_Beruf", "t_Event_Klasse"})
        stick.ctx->db.executeRaw(QStringLiteral("DROP INDEX \"%1\"").arg(QString::fromUtf8(name)));
    // With the indexes dropped, the class lookup's plan names no index.
    EXPECT_FALSE(usesItsIndex(lookups[0])) << plan(lookups[0].sql).toStdString();
    stick.ctx->closeDatabase();
    // Opening the file again brings all four indexes back.
    ASSERT_TRUE(stick.ctx->openDatabaseOrEnd());
    for (const Lookup& l : lookups) EXPECT_TRUE(usesItsIndex(l)) << plan(l.sql).toStdString();
}
