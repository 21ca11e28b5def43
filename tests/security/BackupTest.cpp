/*
 * Tests for copying the database out, copying a backup back over it and emptying its teaching
 * tables, each run on a TestStick whose scripted platform answers file dialogs from fileAnswers
 * and questions from answers, and records every message. Each test queues the dialog answer first,
 * then calls backupDatabase, restoreDatabase or deleteAllData and checks the recorded messages,
 * the database file's bytes and whether the connection is still open. checkQuorvanDatabase gives
 * an empty string for an acceptable file and a description of the problem otherwise. Two tests let
 * a child process die in the middle of a restore or a delete-all, then check what
 * finishInterruptedWork does at the next start.
 */
#include "DataBackup.h"

#include "DataAccess.h"
#include "Profile.h"
#include "Recordset.h"
#include "TestStick.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

using namespace quorvan;
using quorvan::test::TestStick;

namespace {

// Reads a whole file into memory; a file that cannot be opened yields an empty array.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts every row of the table named t_ plus the given suffix, so "Klasse" counts t_Klasse.
int rows(AppContext& c, const QString& table)
{
    return Recordset(c.db, QStringLiteral("SELECT * FROM t_") + table).recordCount();
}

// Stores the class name through the context's scrambler, the same form that lookupName reads back
// after a restore.
void addClass(AppContext& c, int id, const QString& name)
{
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (?, ?)"), {id, c.scrambler.scramble(name)});
}

// Runs SQL on a file with a connection of its own, as another tool would.
void runOn(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // The file must already exist, because no create flag is passed. A failed ASSERT in this void
    // helper only returns from the helper, not from the calling test.
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs each statement of a multi-statement string in turn, which the schema cases
    // below rely on; the error text goes into the failure output.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // sqlite3_free accepts a null pointer, so freeing the error text needs no check.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Reads the Program/Daten setting that marks delete-all: empty before it, kDeleteAllStarted while
// it runs and "OK" once it has finished, as the DeleteAll tests check.
QString daten(AppContext& c) { return c.settings.read(QStringLiteral("Program"), QStringLiteral("Daten")); }

// Puts one row into each teaching table except LOG. An emptied table then shows as a drop from one
// row to zero.
void fillTeachingTables(AppContext& c)
{
    addClass(c, 1, QStringLiteral("FI 21"));
    const QString scr = c.scrambler.scramble(QStringLiteral("x"));
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Schüler (ID, Name, Vorname, KlassenID) VALUES (1, ?, ?, 1)"), {scr, scr});
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Betrieb (ID, Name) VALUES (1, ?)"), {scr});
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Beruf (ID, Name) VALUES (1, ?)"), {scr});
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Gefehlt (ID, SchülerID) VALUES (1, 1)"));
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, KlassenID) VALUES (1, 0)"));
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Textblock (ID, Bezeichnung) VALUES (1, 'Brief')"));
    c.db.executeRaw(QStringLiteral("INSERT INTO t_DruckProtokoll (ID, Druckart) VALUES (1, 'Karteikarte')"));
}

// Tables that delete-all must leave empty. FehlGrund, FeierTage, Bundesland, Passwort and Date are
// not listed because their rows survive.
const char* const kTeachingTables[] = {"Schüler", "Klasse", "Betrieb", "Beruf", "DruckProtokoll",
                                       "Event",   "Gefehlt", "Textblock", "LOG"};

}  // namespace

TEST(Backup, ProposedNameIsTheDateOfToday)
{
    // The name is IAS, the date as year, month and day, and the extension .DAS; the second case
    // shows month and day padded to two digits.
    EXPECT_EQ(proposedBackupName(QDate(2024, 12, 31)), QStringLiteral("IAS20241231.DAS"));
    EXPECT_EQ(proposedBackupName(QDate(2024, 3, 5)), QStringLiteral("IAS20240305.DAS"));
}

TEST(Backup, CopiesTheClosedDatabaseAndReopensIt)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    addClass(c, 1, QStringLiteral("FI 21"));
    // The target lies in the stick's own directory and a file already exists under its name, so
    // the backup has to overwrite a file rather than create a new one.
    const QString target = stick.path(QStringLiteral("IAS20240315.DAS"));  // on the stick itself
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older backup");
    old.close();

    // The save dialog answers with this queued path. The later call finds the queue empty and is
    // treated as a cancelled dialog.
    stick.platform.fileAnswers.push_back(target);
    ASSERT_TRUE(backupDatabase(c));
    ASSERT_EQ(stick.platform.fileDialogs.size(), 1);
    EXPECT_EQ(stick.platform.fileDialogs[0], QStringLiteral("save:Datensicherung|IAS20240315.DAS|*.DAS|*.DAS"));
    // Equal bytes show that the whole file was copied and the old content replaced.
    EXPECT_EQ(bytesOf(target), bytesOf(c.databasePath())) << "a byte copy that replaced the old file";
    EXPECT_TRUE(c.db.isOpen());
    EXPECT_EQ(rows(c, QStringLiteral("Klasse")), 1);
    const auto& m = stick.platform.messages.back();
    EXPECT_EQ(m.text, QStringLiteral("Datensicherung war erfolgreich!"));
    EXPECT_EQ(m.title, QStringLiteral("Datensicherung"));
    EXPECT_EQ(m.icon, MsgIcon::Information);
    // The fresh copy passes the same check that restore applies to a chosen file.
    EXPECT_TRUE(checkQuorvanDatabase(target).isEmpty());

    // Cancelling the save dialog does nothing at all.
    stick.platform.messages.clear();
    EXPECT_FALSE(backupDatabase(c));
    EXPECT_TRUE(stick.platform.messages.empty());
    EXPECT_TRUE(c.db.isOpen());
}

TEST(Backup, FailedCopyIsReportedAndTheDatabaseReopened)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // A path inside a directory that does not exist makes the copy fail, which reaches the error
    // branch without touching the database.
    stick.platform.fileAnswers.push_back(stick.path(QStringLiteral("gibtsnicht/IAS20240315.DAS")));
    EXPECT_FALSE(backupDatabase(c));
    const auto& m = stick.platform.messages.back();
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Bei der Datensicherung ist folgender Fehler aufgetreten: \r\n")));
    EXPECT_EQ(m.title, QStringLiteral("Fehler bei der Datensicherung"));
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_TRUE(c.db.isOpen());
    // A failed backup does not ask the program to end, unlike a successful restore.
    EXPECT_FALSE(stick.platform.endRequested());
}

TEST(Restore, RefusesFilesThatAreNoQuorvanDatabase)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // The live database's bytes before any refused restore; they are compared at the end to show
    // that no attempt wrote to it.
    const QByteArray before = bytesOf(c.databasePath());

    const QString text = stick.path(QStringLiteral("Notizen.DAS"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of plain text, a file that is not an SQLite database at all.
    f.write(QByteArray(4096, 'x'));
    f.close();
    const QString foreign = stick.path(QStringLiteral("Fremd.DAS"));
    {
        // A valid SQLite file with only a t_Klasse table, so the program's other tables, t_Schüler
        // among them, are missing.
        Database other;
        other.create(foreign);
        other.executeRaw(QStringLiteral("CREATE TABLE t_Klasse (ID INTEGER, Name TEXT)"));
    }
    QString truncated = stick.path(QStringLiteral("Halb.DAS"));
    {
        QFile t(truncated);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        // The first half of a real database file: its start is intact but the remaining pages are
        // gone.
        t.write(before.left(before.size() / 2));
    }

    // The fourth path names no file at all. Each case must be refused with exactly one message and
    // no Yes/No/Cancel question.
    for (const QString& file : {text, foreign, truncated, stick.path(QStringLiteral("fehlt.DAS"))}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(checkQuorvanDatabase(file).isEmpty());
        stick.platform.messages.clear();
        stick.platform.fileAnswers.push_back(file);
        EXPECT_FALSE(restoreDatabase(c));
        ASSERT_EQ(stick.platform.messages.size(), 1u) << "no question is asked";
        EXPECT_TRUE(stick.platform.messages[0].text.startsWith(
            QStringLiteral("Die gewählte Datei ist keine Datensicherung von Quorvan:")));
        EXPECT_TRUE(c.db.isOpen());
    }
    EXPECT_TRUE(checkQuorvanDatabase(foreign).contains(QStringLiteral("t_Schüler")));
    // A database of the older kind is a Quorvan database: the next start upgrades it.
    TestStick older(TestStick::Kind::Older);
    // The older-kind database is closed before it is checked, and the check still accepts it.
    older.ctx->closeDatabase();
    EXPECT_EQ(checkQuorvanDatabase(older.path(QStringLiteral("IAS.XLS"))), QString());
    EXPECT_EQ(bytesOf(c.databasePath()), before);
    EXPECT_FALSE(stick.platform.endRequested());
}

TEST(Restore, OnlyYesBringsTheBackupBack)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    addClass(c, 1, QStringLiteral("FI 21"));
    const QString backup = stick.path(QStringLiteral("IAS20240315.DAS"));
    stick.platform.fileAnswers.push_back(backup);
    ASSERT_TRUE(backupDatabase(c));
    // A second class added after the backup lets the row count tell the live database (2 classes)
    // from the backup (1 class).
    addClass(c, 2, QStringLiteral("FI 22"));

    // No and Cancel both refuse the restore, and each must leave both classes in place.
    for (MsgAnswer refuse : {MsgAnswer::No, MsgAnswer::Cancel}) {
        stick.platform.messages.clear();
        stick.platform.fileAnswers.push_back(backup);
        stick.platform.answers.push_back(refuse);
        EXPECT_FALSE(restoreDatabase(c));
        ASSERT_EQ(stick.platform.messages.size(), 1u);
        EXPECT_EQ(stick.platform.messages[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(stick.platform.messages[0].title, QStringLiteral("Achtung!"));
        EXPECT_TRUE(c.db.isOpen());
        EXPECT_EQ(rows(c, QStringLiteral("Klasse")), 2);
    }

    stick.platform.messages.clear();
    // No answer is queued for the question this time, and the test expects the restore to go
    // through.
    stick.platform.fileAnswers.push_back(backup);
    EXPECT_TRUE(restoreDatabase(c));
    // After a restore the program is asked to end and the connection stays closed; the message
    // asks the user to start again.
    EXPECT_TRUE(stick.platform.endRequested());
    EXPECT_FALSE(c.db.isOpen());
    EXPECT_EQ(stick.platform.lastMessage(),
              QStringLiteral("Daten wurden erfolgreich rekonstruiert! Bitte starten Sie das Programm neu..."));
    EXPECT_EQ(bytesOf(c.databasePath()), bytesOf(backup));
    // Nothing but the database is left beside it.
    EXPECT_EQ(QDir(stick.dir()).entryList({QStringLiteral("IAS.XLS*")}, QDir::Files), QStringList{QStringLiteral("IAS.XLS")});

    // reopen builds a fresh context on the same directory. One class named FI 21 shows that the
    // backup's content is now the live data.
    auto& next = stick.reopen();
    EXPECT_EQ(rows(next, QStringLiteral("Klasse")), 1);
    EXPECT_EQ(lookupName(next.db, next.scrambler, Tables::Klasse, 1), QStringLiteral("FI 21"));
}

TEST(Restore, CopyFailureLeavesTheDatabaseAsItWas)
{
    // The backup becomes unreadable while the question is on screen.
    struct Platform : test::ScriptedPlatform {
        QString backup;
        MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override
        {
            // Once the Yes/No/Cancel question appears, the checked backup is swapped for a
            // directory of the same name, so the copy that follows the answer fails after the file
            // check has already passed.
            if (buttons == MsgButtons::YesNoCancel) {
                QFile::remove(backup);
                QDir().mkdir(backup);
            }
            // The base class still records the message and returns the scripted answer.
            return ScriptedPlatform::message(text, buttons, icon, title);
        }
    } platform;
    TestStick stick;
    platform.backup = stick.path(QStringLiteral("IAS20240315.DAS"));
    stick.platform.fileAnswers.push_back(platform.backup);
    ASSERT_TRUE(backupDatabase(*stick.ctx));
    addClass(*stick.ctx, 1, QStringLiteral("FI 21"));
    stick.ctx->closeDatabase();
    // A second context on the same directory uses the overriding platform, because the stick's own
    // context is bound to stick.platform.
    AppContext c(stick.dir(), QStringLiteral("quorvan"), platform);
    c.openDatabase();
    const QByteArray before = bytesOf(c.databasePath());

    platform.fileAnswers.push_back(platform.backup);
    EXPECT_FALSE(restoreDatabase(c));
    EXPECT_TRUE(platform.lastMessage().startsWith(
        QStringLiteral("Bei der Datenrekonstruktion ist folgender Fehler aufgetreten: \r\n")));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("Fehler bei der Datensicherung"));
    EXPECT_EQ(platform.messages.back().icon, MsgIcon::Critical);
    EXPECT_FALSE(platform.endRequested());
    // Equal bytes and the one class still present show that the failed copy never wrote over the
    // live file.
    EXPECT_EQ(bytesOf(c.databasePath()), before);
    EXPECT_TRUE(c.db.isOpen());
    EXPECT_EQ(rows(c, QStringLiteral("Klasse")), 1);
}

TEST(DeleteAll, EmptiesTeachingDataAndKeepsReasonsRulesAndPassword)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    fillTeachingTables(c);
    // A stored profile text must survive delete-all; it is read back after the reopen.
    writeProfile(c.db, c.undo, QStringLiteral("LV 2/1"), QStringLiteral("Listentext"));
    const int reasons = rows(c, QStringLiteral("FehlGrund"));
    const int rules = rows(c, QStringLiteral("FeierTage"));
    ASSERT_GT(reasons, 0);
    // A freshly set-up database here holds 19 rows in t_FeierTage.
    ASSERT_EQ(rules, 19);

    // One transaction: a failing statement leaves every table as it was.
    c.db.execute(QStringLiteral("ALTER TABLE t_Textblock RENAME TO t_Textblock_weg"));
    // With t_Textblock renamed away, one deletion inside deleteAllData fails and throws DbError.
    // The checks below show that the earlier deletions were rolled back.
    EXPECT_THROW(deleteAllData(c), DbError);
    EXPECT_EQ(rows(c, QStringLiteral("Schüler")), 1);
    EXPECT_EQ(rows(c, QStringLiteral("Klasse")), 1);
    // A failed run leaves the Daten setting empty, so no started mark is left behind.
    EXPECT_TRUE(c.settings.read(QStringLiteral("Program"), QStringLiteral("Daten")).isEmpty());
    EXPECT_FALSE(stick.platform.endRequested());
    // The table gets its name back so that the next run can succeed.
    c.db.execute(QStringLiteral("ALTER TABLE t_Textblock_weg RENAME TO t_Textblock"));

    deleteAllData(c);
    EXPECT_TRUE(stick.platform.endRequested());
    EXPECT_FALSE(c.db.isOpen());
    const auto& m = stick.platform.messages.back();
    EXPECT_EQ(m.text, QStringLiteral("Ihr Datenbestand wurde bereinigt...\r\nStarten Sie das Programm neu..."));
    EXPECT_EQ(m.icon, MsgIcon::Information);
    // Only a finished run sets the mark to "OK".
    EXPECT_EQ(c.settings.read(QStringLiteral("Program"), QStringLiteral("Daten")), QStringLiteral("OK"));

    auto& next = stick.reopen();
    for (const char* t : kTeachingTables) EXPECT_EQ(rows(next, QString::fromUtf8(t)), 0) << t;
    EXPECT_EQ(rows(next, QStringLiteral("FehlGrund")), reasons);
    EXPECT_EQ(rows(next, QStringLiteral("FeierTage")), rules);
    EXPECT_EQ(rows(next, QStringLiteral("Bundesland")), 16);
    EXPECT_EQ(rows(next, QStringLiteral("Passwort")), 11);
    EXPECT_EQ(rows(next, QStringLiteral("Date")), 1);
    EXPECT_EQ(readProfile(next.db, QStringLiteral("LV 2/1")), QStringLiteral("Listentext"));
}

TEST(Restore, RefusesBackupsWhoseFieldsOrIndexesDoNotFit)
{
    TestStick stick;
    auto& c = *stick.ctx;
    addClass(c, 1, QStringLiteral("FI 21"));
    const QString intact = stick.path(QStringLiteral("IAS20240315.DAS"));
    stick.platform.fileAnswers.push_back(intact);
    ASSERT_TRUE(backupDatabase(c));
    // The intact backup passes the check before any copy of it is altered.
    ASSERT_EQ(checkQuorvanDatabase(intact), QString());
    const QByteArray before = bytesOf(c.databasePath());

    // Each case alters its own copy of the backup through a separate connection and names a text
    // that the check's report must contain.
    const struct {
        const char* file;
        const char* sql;
        const char* problem;
    } cases[] = {
        {"OhneVorname.DAS", "ALTER TABLE t_Schüler DROP COLUMN Vorname", "t_Schüler.Vorname"},
        {"Umbenannt.DAS", "ALTER TABLE t_Gefehlt RENAME COLUMN Datum TO Tag", "t_Gefehlt.Datum"},
        {"AndereBreite.DAS",
         "ALTER TABLE t_Beruf RENAME TO t_Alt; CREATE TABLE t_Beruf (ID INTEGER, Name TEXT(40))", "t_Beruf.Name"},
        {"AndererTyp.DAS",
         "ALTER TABLE t_Beruf RENAME TO t_Alt; CREATE TABLE t_Beruf (ID TEXT(10), Name TEXT(50))", "t_Beruf.ID"},
        {"OhneSchluessel.DAS", "DROP TABLE t_Date", "t_Date"},
        // An index that no longer matches its table: only the full check sees it.
        {"Index.DAS",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE INDEX \"t_Klasse_Ident\" ON "
         "\"t_Klasse\" (\"MO\")' WHERE name = 't_Klasse_Ident'",
         "beschädigt"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        const QString file = stick.path(QString::fromUtf8(k.file));
        // QFile::copy fails when the target already exists, which is why each case uses a new file
        // name.
        ASSERT_TRUE(QFile::copy(intact, file));
        runOn(file, k.sql);
        EXPECT_TRUE(checkQuorvanDatabase(file).contains(QString::fromUtf8(k.problem))) << checkQuorvanDatabase(file).toStdString();
        stick.platform.messages.clear();
        stick.platform.fileAnswers.push_back(file);
        EXPECT_FALSE(restoreDatabase(c));
        // The altered file is refused before the question is asked, so only one message is
        // recorded.
        ASSERT_EQ(stick.platform.messages.size(), 1u) << "refused before the question";
        EXPECT_TRUE(stick.platform.messages[0].text.startsWith(
            QStringLiteral("Die gewählte Datei ist keine Datensicherung von Quorvan:")));
    }
    EXPECT_EQ(bytesOf(c.databasePath()), before);
    EXPECT_TRUE(c.db.isOpen());
}

TEST(Restore, ACopyCutOffByTheEndOfTheProgramIsRemovedAtTheNextStart)
{
    TestStick stick;
    auto& c = *stick.ctx;
    addClass(c, 1, QStringLiteral("FI 21"));
    const QString backup = stick.path(QStringLiteral("IAS20240315.DAS"));
    stick.platform.fileAnswers.push_back(backup);
    ASSERT_TRUE(backupDatabase(c));
    addClass(c, 2, QStringLiteral("FI 22"));
    c.closeDatabase();
    const QByteArray before = bytesOf(c.databasePath());
    // A file-size limit of 32 KiB per process. The database must be more than twice that size so
    // that the cut falls inside the copy.
    constexpr rlim_t kLimit = 32 * 1024;
    ASSERT_GT(before.size(), qsizetype(2 * kLimit));
    // The restore writes first to this side file, the database path plus .unfertig; the live file
    // is left as it was.
    const QString leftover = copyInProgressPath(c.databasePath());
    EXPECT_EQ(leftover, c.databasePath() + QStringLiteral(".unfertig"));

    // The program ends while the backup is being copied over IAS.XLS: a child
    // process restores and is stopped by the system at a file size it may not pass.
    auto restoreCutOff = [&] {
        const rlimit noCore{0, 0};
        // Core dumps are switched off so the killed child leaves no core file behind.
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{kLimit, kLimit};
        // Writing past the limit raises SIGXFSZ, and its default action ends the child, as
        // EXPECT_EXIT expects.
        setrlimit(RLIMIT_FSIZE, &small);
        test::ScriptedPlatform platform;
        AppContext child(stick.dir(), QStringLiteral("quorvan"), platform);
        child.openDatabase();
        platform.fileAnswers.push_back(backup);
        platform.answers.push_back(MsgAnswer::Yes);
        restoreDatabase(child);
        // _Exit is reached only if the restore never hit the limit. The child then exits with
        // status 0 instead of dying by the signal, and the expectation fails.
        std::_Exit(0);
    };
    // The fast death-test style forks without re-running the test binary, so the child sees the
    // stick's directory and the captured values as they are.
    testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(restoreCutOff(), testing::KilledBySignal(SIGXFSZ), "");
    ASSERT_TRUE(QFile::exists(leftover)) << "the cut-off copy lies beside the database";
    // The leftover holds exactly kLimit bytes, the size at which the system stopped the write.
    EXPECT_EQ(QFileInfo(leftover).size(), qint64(kLimit));
    EXPECT_EQ(bytesOf(c.databasePath()), before) << "the database itself is untouched";

    auto& next = stick.reopen();
    // At the next start finishInterruptedWork removes the leftover and keeps the two-class
    // database untouched.
    finishInterruptedWork(next);
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(QDir(stick.dir()).entryList({QStringLiteral("IAS.XLS*")}, QDir::Files), QStringList{QStringLiteral("IAS.XLS")});
    EXPECT_EQ(rows(next, QStringLiteral("Klasse")), 2);
    EXPECT_TRUE(daten(next).isEmpty()) << "nothing else is touched";
}

TEST(DeleteAll, CutOffByTheEndOfTheProgramItIsNeitherHalfDoneNorOfferedAgainAfterwards)
{
    TestStick stick;
    {
        auto& c = *stick.ctx;
        fillTeachingTables(c);
        c.closeDatabase();
    }
    // The program ends in the middle of the transaction: a child process deletes
    // and is killed when the deletion reaches the classes (the pupils are gone by then).
    auto deleteCutOff = [&] {
        test::ScriptedPlatform platform;
        AppContext child(stick.dir(), QStringLiteral("quorvan"), platform);
        child.openDatabase();
        // Registers an SQL function that kills its own process with SIGKILL, so none of the
        // program's cleanup or rollback code runs.
        sqlite3_create_function(
            child.db.handle(), "ende", 0, SQLITE_UTF8, nullptr,
            [](sqlite3_context*, int, sqlite3_value**) { std::raise(SIGKILL); }, nullptr, nullptr);
        // A temporary trigger calls that function just before the first row leaves t_Klasse. By
        // then deleteAllData has already deleted from other tables within the same transaction.
        child.db.executeRaw(
            QStringLiteral("CREATE TEMP TRIGGER ende BEFORE DELETE ON main.t_Klasse BEGIN SELECT ende(); END"));
        deleteAllData(child);
        std::_Exit(0);
    };
    testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(deleteCutOff(), testing::KilledBySignal(SIGKILL), "");
    auto& next = stick.reopen();
    // The started mark was written before the transaction began, so it is already visible after
    // the kill.
    EXPECT_EQ(daten(next), QString::fromLatin1(kDeleteAllStarted)) << "the menu entry is gone at once";
    // Every table still holds its one row because the uncommitted transaction did not survive the
    // kill.
    for (const char* t : {"Schüler", "Klasse", "Betrieb", "Gefehlt"})
        EXPECT_EQ(rows(next, QString::fromUtf8(t)), 1) << t << ": rolled back whole";
    // With the data still present, the started mark is cleared so delete-all can be offered again.
    finishInterruptedWork(next);
    EXPECT_EQ(daten(next), QString()) << "offered again from the next start";
    EXPECT_EQ(rows(next, QStringLiteral("Schüler")), 1);

    // Ended after the transaction, before the mark was completed: the data are
    // gone, so delete-all counts as done.
    next.settings.write(QStringLiteral("Program"), QStringLiteral("Daten"), QString::fromLatin1(kDeleteAllStarted));
    for (const char* t : kTeachingTables) next.db.execute(QStringLiteral("DELETE * FROM t_") + QString::fromUtf8(t));
    // With the mark set to started and every teaching table empty, the work counts as done and the
    // mark becomes "OK".
    finishInterruptedWork(next);
    EXPECT_EQ(daten(next), QStringLiteral("OK"));
    // A settled mark is left alone, whatever the data.
    fillTeachingTables(next);
    // An "OK" mark is kept even though the teaching tables hold rows again.
    finishInterruptedWork(next);
    EXPECT_EQ(daten(next), QStringLiteral("OK"));
    // A database that cannot be read leaves the started mark for a later start.
    next.settings.write(QStringLiteral("Program"), QStringLiteral("Daten"), QString::fromLatin1(kDeleteAllStarted));
    next.db.execute(QStringLiteral("ALTER TABLE t_Textblock RENAME TO t_Textblock_weg"));
    // With t_Textblock renamed, the tables cannot be read, and the started mark is left for a
    // later start.
    finishInterruptedWork(next);
    EXPECT_EQ(daten(next), QString::fromLatin1(kDeleteAllStarted));
}
