// "Daten verschlüsseln…" without its window: what the stick's file holds
// afterwards, what stays as it was when the command stops or fails, and the
// conversion killed in a child process.
#include "security/StickEncryption.h"

#include "core/DataAccess.h"
#include "security/DataBackup.h"
#include "core/FieldCipher.h"
#include "security/KeyWrap.h"
#include "security/PasswordLock.h"
#include "security/RecoveryCodes.h"
#include "core/Recordset.h"
#include "TestStick.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace quorvan;
using namespace quorvan::security;
using quorvan::test::TestStick;

namespace {

// The owner's password throughout; the failing case types "geheim1", which differs only in its
// first letter's case and is expected to be refused.
const QString kPassword = QStringLiteral("Geheim1");

// A file that cannot be opened reads as an empty array, and formsFound finds nothing in it.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every form in which a text could stand in a file: UTF-8, Latin-1, UTF-16 in
// both byte orders, and ScrambleText under each of the 2,500 keys of the old
// scrambler (kept as UTF-8). Returns the forms found.
QStringList formsFound(const QByteArray& file, const QString& text)
{
    QStringList found;
    // An empty form is skipped, so an empty text is never reported as found.
    const auto check = [&](const QByteArray& form, const QString& what) {
        if (!form.isEmpty() && file.contains(form)) found << what;
    };
    check(text.toUtf8(), QStringLiteral("UTF-8"));
    check(text.toLatin1(), QStringLiteral("Latin-1"));
    // UTF-16 is built by hand from each code unit: 'ü' (0x00FC) becomes FC 00 in le and 00 FC in
    // be.
    QByteArray le;
    QByteArray be;
    for (const QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    check(le, QStringLiteral("UTF-16LE"));
    check(be, QStringLiteral("UTF-16BE"));
    // Each hit is named by its key pair, so a failing expectation shows which key the text still
    // stood under.
    for (int a = 1; a <= 50; ++a)
        for (int b = 1; b <= 50; ++b)
            check(Scrambler::scrambleUnder({a, b}, text).toUtf8(), QStringLiteral("scrambled %1,%2").arg(a).arg(b));
    // An empty list means the text stands in the file in none of these forms.
    return found;
}

// The four texts of a pupil that must not be readable in the file; id selects the row and also
// sets the PLZ and the absence's day.
struct Pupil {
    int id;
    QString name;
    QString first;
    QString street;
    QString remark;
};

// These three stay; kDeleted is saved after them and deleted again.
const Pupil kPupils[] = {
    {1, QStringLiteral("Krüger"), QStringLiteral("Lena"), QStringLiteral("Lindenallee 5"), QStringLiteral("Psychotherapie-Termin")},
    {2, QStringLiteral("Schwarzenbach"), QStringLiteral("Jonas"), QStringLiteral("Am Markt 17"),
     QStringLiteral("Nachteilsausgleich wegen Legasthenie")},
    {3, QStringLiteral("Oberländer"), QStringLiteral("Sophie"), QStringLiteral("Kirchplatz 2"), QStringLiteral("Attest bis Juni")},
};
const Pupil kDeleted{4, QStringLiteral("Verschwiegen"), QStringLiteral("Hildegard"), QStringLiteral("Gartenweg 9"),
                     QStringLiteral("Jugendamt informiert")};

// Saved as the record panels save: through BeginSave (with its undo entry), the
// texts through the scrambler.
void savePupil(AppContext& c, const Pupil& p)
{
    Database::Transaction tx(c.db);
    // The id is appended to the SQL from selectByIdSql, so pupil 2 selects row 2.
    Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QString::number(p.id));
    // beginSave runs before any field changes, as in the panels; an ASSERT failure returns from
    // this helper before the commit.
    ASSERT_TRUE(c.undo.beginSave(rs));
    c.scrambler.setText(rs, QStringLiteral("Name"), p.name);
    c.scrambler.setText(rs, QStringLiteral("Vorname"), p.first);
    c.scrambler.setText(rs, QStringLiteral("Strasse"), p.street);
    c.scrambler.setText(rs, QStringLiteral("Bemerkung"), p.remark);
    // The PLZ is "5066" followed by the id, so pupil 2 gets "50662", which the first test reads
    // back.
    c.scrambler.setText(rs, QStringLiteral("PLZ"), QStringLiteral("5066%1").arg(p.id));
    rs.update();
    // "0 = 1" matches no row, so the recordset opens empty and serves only to add the new absence.
    Recordset absence(c.db, selectWhereSql(Tables::Gefehlt) + QStringLiteral("0 = 1"));
    ASSERT_TRUE(c.undo.beginSave(absence));
    absence.setValue(QStringLiteral("SchülerID"), p.id);
    // The day of the month is the pupil's id, so every pupil's absence has its own date.
    absence.setValue(QStringLiteral("Datum"), QDate(2024, 3, p.id));
    // The remark is stored a second time, in the absence, so the file search must miss it in both
    // tables.
    c.scrambler.setText(absence, QStringLiteral("AnfText"), p.remark);
    c.scrambler.setText(absence, QStringLiteral("EndText"), QStringLiteral("-"));
    absence.update();
    tx.commit();
}

// Both the pupil's row and its absences go in one transaction.
void deletePupil(AppContext& c, int id)
{
    Database::Transaction tx(c.db);
    Recordset rs(c.db, selectByIdSql(Tables::Schueler) + QString::number(id));
    // The delete is logged while rs still stands on the row, before deleteCurrent removes it.
    c.undo.logDelete(id, Tables::Schueler, rs);
    rs.deleteCurrent();
    c.db.execute(QStringLiteral("DELETE * FROM t_Gefehlt WHERE SchülerID = ") + QString::number(id));
    tx.commit();
}

// The PLZ is left out; it is not one of the texts searched for.
QStringList secretsOf(const Pupil& p) { return {p.name, p.first, p.street, p.remark}; }

// A scrambled stick of an earlier version with its owner, codes and pupils,
// one of them deleted again (its values lie in freed pages and the undo log).
void fillScrambledStick(TestStick& stick)
{
    AppContext& c = *stick.ctx;
    // Fixed key offsets: the deleted pupil's row must lie in the file the same way in every run.
    test::establishOwner(c, kPassword, {17, 29});
    // The stick holds recovery codes from before the conversion; the conversion hands out a new
    // sheet.
    RecoveryCodes::store(c.db, RecoveryCodes::generate());
    for (const Pupil& p : kPupils) savePupil(c, p);
    // kDeleted is saved like the others and then deleted, so its values remain in the file only as
    // leftovers.
    savePupil(c, kDeleted);
    deletePupil(c, kDeleted.id);
}

// Runs the conversion child until it stops at the point and kills it there.
// Returns what the child printed.
std::string killChildAt(const QString& folder, const char* at)
{
    // out[1] becomes the child's stdout; this process reads from out[0].
    int out[2];
    // "pipe" and "spawn" never equal "PAUSE\n", so the test's expectation fails and shows which
    // step went wrong.
    if (pipe(out) != 0) return "pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child closes the read end, and this process closes the write end right after spawning.
    // Once the child's end is gone, read returns 0 instead of blocking.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray dir = QFile::encodeName(folder);
    const QByteArray pw = kPassword.toUtf8();
    // The child gets the folder, the password and the stop point, such as "0.5" or "replace". dir
    // and pw keep these strings alive until posix_spawn has run.
    char* argv[] = {const_cast<char*>(ENCRYPT_CHILD), const_cast<char*>(dir.constData()), const_cast<char*>(pw.constData()),
                    const_cast<char*>(at), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, ENCRYPT_CHILD, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // With rc non-zero no child exists, so nothing is killed or waited for.
    if (rc != 0) {
        close(out[0]);
        return "spawn";
    }
    std::string said;
    char buf[256];
    ssize_t n = 0;
    while (said.find('\n') == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0) said.append(buf, size_t(n));
    // SIGKILL cannot be caught, so the child dies mid-work without any cleanup of its own.
    kill(pid, SIGKILL);
    int status = 0;
    // Reaping the child before returning means it is gone before the test reads the file.
    waitpid(pid, &status, 0);
    close(out[0]);
    return said;
}

}  // namespace

TEST(StickEncryption, ScrambledStickIsEncryptedAndItsFileHoldsNoNameOrRemarkInAnyForm)
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    fillScrambledStick(stick);
    ASSERT_TRUE(StickEncryption::offered(c));
    // The search finds what it looks for: before, every secret stands in the file.
    const QByteArray before = bytesOf(c.databasePath());
    // kDeleted is checked too: before the conversion its values can still be found although the
    // row was deleted.
    for (const Pupil& p : {kPupils[0], kDeleted})
        for (const QString& secret : secretsOf(p))
            EXPECT_FALSE(formsFound(before, secret).isEmpty()) << secret.toStdString();

    const QString backup = stick.path(QStringLiteral("sicherung.DAS"));
    // This queued path answers the backup's save dialog; with no answer the command ends with
    // NoBackup, as the failure cases show.
    stick.platform.fileAnswers.push_back(backup);
    std::vector<qint64> steps;
    QStringList codes;
    const auto result = StickEncryption::encryptData(
        c, kPassword,
        [&](qint64 done, qint64) {
            steps.push_back(done);
            return true;
        },
        [&](const RecoveryCodeSheet& sheet) { codes = sheet.codes(); });
    ASSERT_EQ(result, StickEncryption::Result::Encrypted) << stick.platform.lastMessage().toStdString();
    EXPECT_TRUE(stick.platform.sawMessage(QStringLiteral("Datensicherung war erfolgreich!")));
    EXPECT_TRUE(stick.platform.lastMessage().startsWith(QStringLiteral("Ihre Daten sind jetzt verschlüsselt.")));
    EXPECT_TRUE(stick.platform.lastMessage().contains(QStringLiteral("Datensicherung, die Sie eben angelegt haben, ist nicht verschlüsselt")));
    EXPECT_GE(steps.size(), 2u);
    ASSERT_EQ(codes.size(), 10);
    EXPECT_FALSE(QFile::exists(StickEncryption::workCopyPath(c)));

    const QByteArray after = bytesOf(c.databasePath());
    // All four pupils are checked, the deleted one included, so its values did not pass readably
    // into the new file.
    for (const Pupil& p : {kPupils[0], kPupils[1], kPupils[2], kDeleted})
        for (const QString& secret : secretsOf(p))
            EXPECT_EQ(formsFound(after, secret), QStringList()) << secret.toStdString();
    // The backup is the file as it was: a scrambled stick.
    EXPECT_FALSE(formsFound(bytesOf(backup), kPupils[0].name).isEmpty());

    // The program runs on: the same records, found by their stored names.
    EXPECT_FALSE(StickEncryption::offered(c));
    EXPECT_EQ(c.undo.caption(), QString::fromUtf8(UndoLog::kNotPossible));
    // The name is compared with c.scrambler.scramble of it, the form in which the column holds it.
    Recordset found(c.db, selectWhereSql(Tables::Schueler) + QStringLiteral("Name = ") +
                              sqlQuote(c.scrambler.scramble(kPupils[1].name)));
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(c.scrambler.fieldText(found, QStringLiteral("Bemerkung")), kPupils[1].remark);
    // "50662" is the PLZ savePupil built for pupil 2.
    EXPECT_EQ(c.scrambler.fieldText(found, QStringLiteral("PLZ")), QStringLiteral("50662"));

    // The next start: the password opens it, each new code too, nothing else.
    for (const QString& typed : {kPassword, codes[0], QStringLiteral("Falsch")}) {
        AppContext& next = stick.reopen();
        PasswordLock lock(next);
        lock.determineState();
        const auto check = lock.checkPassword(typed);
        EXPECT_EQ(check == PasswordLock::Check::Refused, typed == QStringLiteral("Falsch"));
        EXPECT_EQ(pupilListName(next.db, next.scrambler, 1),
                  typed == QStringLiteral("Falsch") ? QString(QChar(Scrambler::kUnreadable)) + QStringLiteral(", ") +
                                                          QString(QChar(Scrambler::kUnreadable))
                                                    : QStringLiteral("Krüger, Lena"));
    }
}

TEST(StickEncryption, NewStickHoldsNoNameOrRemarkInAnyForm)
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    ASSERT_TRUE(completeFirstPassword(
        c, kPassword, true,
        [&] { saveOwner(c, OwnerIdentity{QStringLiteral("W"), QStringLiteral("Muster"), QStringLiteral("Anna"),
                                         QStringLiteral("BK Nord"), QStringLiteral("Weg 1"), QStringLiteral("12345"),
                                         QStringLiteral("Stadt")}); },
        [](const RecoveryCodeSheet&) {}));
    for (const Pupil& p : kPupils) savePupil(c, p);
    savePupil(c, kDeleted);
    deletePupil(c, kDeleted.id);
    c.undo.undoLast();  // the deleted one back from its undo entry
    c.closeDatabase();
    const QByteArray file = bytesOf(stick.path(QStringLiteral("IAS.XLS")));
    for (const Pupil& p : {kPupils[0], kPupils[1], kPupils[2], kDeleted})
        for (const QString& secret : secretsOf(p))
            EXPECT_EQ(formsFound(file, secret), QStringList()) << secret.toStdString();
    // The finder's message needs the owner's name and address without the password.
    EXPECT_FALSE(formsFound(file, QStringLiteral("Muster")).isEmpty());
    AppContext& next = stick.reopen();
    PasswordLock lock(next);
    lock.determineState();
    ASSERT_EQ(lock.checkPassword(kPassword), PasswordLock::Check::Accepted);
    EXPECT_EQ(pupilListName(next.db, next.scrambler, kDeleted.id), QStringLiteral("Verschwiegen, Hildegard"));
    Recordset rs(next.db, selectByIdSql(Tables::Schueler) + QString::number(kDeleted.id));
    EXPECT_EQ(next.scrambler.fieldText(rs, QStringLiteral("Bemerkung")), kDeleted.remark);
}

TEST(StickEncryption, RestoredEncryptedBackupAsksForItsOwnPassword)
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    test::establishEncryptedOwner(c, kPassword);
    savePupil(c, kPupils[0]);
    const QString backup = stick.path(QStringLiteral("IAS20240315.DAS"));
    stick.platform.fileAnswers.push_back(backup);
    ASSERT_TRUE(backupDatabase(c));
    // The remark is in no form in the backup, so the backup holds the encrypted file's bytes.
    EXPECT_TRUE(formsFound(bytesOf(backup), kPupils[0].remark).isEmpty()) << "the backup is the encrypted file";

    // Later the password changes and the pupil is renamed; then the backup comes back.
    PasswordLock lock(c);
    lock.determineState();
    ASSERT_TRUE(lock.storeNewPassword(QStringLiteral("Neu2")));
    // The renamed pupil has an empty street and remark.
    savePupil(c, Pupil{1, QStringLiteral("Umbenannt"), QStringLiteral("Lena"), QString(), QString()});
    stick.platform.fileAnswers.push_back(backup);
    // The same backup path answers the restore's open dialog; afterwards the program asks to end.
    ASSERT_TRUE(restoreDatabase(c));
    EXPECT_TRUE(stick.platform.endRequested());

    // The next start: the backup's own password opens it, today's does not.
    for (const QString& typed : {QStringLiteral("Neu2"), kPassword}) {
        AppContext& next = stick.reopen();
        PasswordLock l(next);
        l.determineState();
        const bool opens = typed == kPassword;
        EXPECT_EQ(l.checkPassword(typed), opens ? PasswordLock::Check::Accepted : PasswordLock::Check::Refused);
        if (opens) {
            EXPECT_EQ(pupilListName(next.db, next.scrambler, 1), QStringLiteral("Krüger, Lena"));
        }
    }
}

TEST(StickEncryption, StoppedOrFailedCommandLeavesTheFileAsItWas)
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    fillScrambledStick(stick);
    const QString backup = stick.path(QStringLiteral("sicherung.DAS"));
    // Each case sets: the password typed, whether the save dialog gets a file, whether progress
    // asks to stop, whether a broken value is planted, the result expected, and how the last
    // message begins.
    const struct {
        const char* what;
        QString password;
        bool backupChosen;
        bool stopHalfWay;
        bool damaged;
        StickEncryption::Result result;
        const char* said;
    } cases[] = {
        {"wrong password", QStringLiteral("geheim1"), false, false, false, StickEncryption::Result::WrongPassword,
         "Das Passwort ist falsch."},
        {"no backup", kPassword, false, false, false, StickEncryption::Result::NoBackup,
         "Ohne Datensicherung werden die Daten nicht verschlüsselt."},
        {"stopped", kPassword, true, true, false, StickEncryption::Result::Cancelled, "Die Verschlüsselung wurde abgebrochen."},
        {"damaged value", kPassword, true, false, true, StickEncryption::Result::Failed,
         "Die Daten konnten nicht verschlüsselt werden:"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The broken value is written raw, past the scrambler, and it stays. It is the last case,
        // so the earlier cases run on an intact file. before is read after the write.
        if (k.damaged) c.db.executeRaw(QStringLiteral("UPDATE t_Schüler SET Vorname = 'kaputt|' WHERE ID = 2"));
        const QByteArray before = bytesOf(c.databasePath());
        if (k.backupChosen) stick.platform.fileAnswers.push_back(backup);
        bool codesShown = false;
        const auto result = StickEncryption::encryptData(
            c, k.password, [&](qint64 done, qint64 total) { return !k.stopHalfWay || done < total / 2; },
            [&](const RecoveryCodeSheet&) { codesShown = true; });
        EXPECT_EQ(result, k.result);
        EXPECT_TRUE(stick.platform.lastMessage().startsWith(QString::fromUtf8(k.said))) << stick.platform.lastMessage().toStdString();
        EXPECT_FALSE(codesShown);
        // The file must be byte for byte what it was before the call.
        EXPECT_EQ(bytesOf(c.databasePath()), before);
        EXPECT_FALSE(QFile::exists(StickEncryption::workCopyPath(c)));
        EXPECT_TRUE(c.db.isOpen());
        EXPECT_FALSE(c.scrambler.encrypted());
        EXPECT_EQ(pupilListName(c.db, c.scrambler, 1), QStringLiteral("Krüger, Lena"));
        EXPECT_EQ(PasswordLock::readOwner(c.db).name, QStringLiteral("Muster"));
    }
    // After the loop the last message is the broken case's, and it names the field, the table and
    // the row.
    EXPECT_TRUE(stick.platform.lastMessage().contains(QStringLiteral("Feld Vorname von t_Schüler (ID 2)")));
}

TEST(StickEncryption, KilledConversionLeavesTheOldStickOrTheWholeNewOne)
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    fillScrambledStick(stick);
    {
        // Enough rows that the progress reports several steps.
        Database::Transaction tx(c.db);
        // Rows with ids 10 to 1499, 1,490 in all, are written raw with scrambled texts, in one
        // transaction.
        for (int id = 10; id < 1500; ++id)
            c.db.executeRaw(QStringLiteral("INSERT INTO t_Schüler (ID, Name, Vorname) VALUES (?, ?, ?)"),
                            {id, c.scrambler.scramble(QStringLiteral("Schüler %1").arg(id)), c.scrambler.scramble(QStringLiteral("Vorname"))});
        tx.commit();
    }
    // The database is closed so that the child works on the file alone and the bytes read are
    // final.
    c.closeDatabase();
    const QString file = c.databasePath();
    const QByteArray before = bytesOf(file);
    // Each stop point is handed to the child. Every one must leave the old file untouched and a
    // work copy behind.
    for (const char* at : {"0", "0.5", "1", "replace"}) {
        SCOPED_TRACE(at);
        // The child prints "PAUSE\n" once it has reached the stop point, and is killed there.
        EXPECT_EQ(killChildAt(stick.dir(), at), "PAUSE\n");
        EXPECT_EQ(bytesOf(file), before) << "the old file, untouched";
        // Reopening with the leftover copy present still reads pupil 1 and the last inserted
        // pupil.
        AppContext& after = stick.reopen();
        EXPECT_TRUE(QFile::exists(StickEncryption::workCopyPath(after))) << "killed half way through its work";
        EXPECT_FALSE(after.scrambler.encrypted());
        EXPECT_EQ(pupilListName(after.db, after.scrambler, 1), QStringLiteral("Krüger, Lena"));
        EXPECT_EQ(pupilListName(after.db, after.scrambler, 1499), QStringLiteral("Schüler 1499, Vorname"));
        after.closeDatabase();
    }
    // The next attempt removes the copy left over and goes through.
    AppContext& last = stick.reopen();
    // {} as progress means no reports are given.
    ASSERT_TRUE(StickEncryption::convert(last, kPassword, {}, [](const RecoveryCodeSheet&) {}));
    EXPECT_FALSE(QFile::exists(StickEncryption::workCopyPath(last)));
    // Neither the work copy nor a journal file beside it may be left.
    EXPECT_FALSE(QFile::exists(StickEncryption::workCopyPath(last) + QStringLiteral("-journal")));
    AppContext& next = stick.reopen();
    EXPECT_TRUE(next.scrambler.encrypted());
    PasswordLock lock(next);
    lock.determineState();
    ASSERT_EQ(lock.checkPassword(kPassword), PasswordLock::Check::Accepted);
    // The last inserted pupil is still readable once the stick is encrypted.
    EXPECT_EQ(pupilListName(next.db, next.scrambler, 1499), QStringLiteral("Schüler 1499, Vorname"));
}
