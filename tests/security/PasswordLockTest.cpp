/*
 * Gtest cases that drive PasswordLock against a TestStick database and check what it writes back.
 * The lock's state comes from row 0 of t_Passwort (the owner's password, a wrap of the data key,
 * or a marker), from the rows above 0 (recovery codes or fixed master passwords of earlier
 * sticks), and from the fail counter kept in the profile entry "Passwort". The helpers read these
 * rows directly, so each test can compare the lock's answers with what it stored. stick.reopen()
 * gives a fresh AppContext on the same files, which stands for the next program start. That is how
 * the tests show what survives a restart, such as a used recovery code or a rewrapped key.
 */
#include "security/PasswordLock.h"

#include "core/DataAccess.h"
#include "core/FailCounter.h"
#include "security/KeyWrap.h"
#include "core/PasswordHash.h"
#include "core/Profile.h"
#include "security/RecoveryCodes.h"
#include "core/Recordset.h"
#include "TestStick.h"

#include <QRegularExpression>

#include <sodium.h>

#include <gtest/gtest.h>

#include <set>

using namespace quorvan;
using namespace quorvan::security;
using quorvan::test::TestStick;

namespace {

// Reads the owner's row directly. It returns an empty QString when row 0 is gone, which lets tests
// tell a deleted row apart from a stored value.
QString rowZeroPassword(AppContext& c)
{
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_Passwort WHERE ID = 0"));
    return rs.empty() ? QString() : rs.text(QStringLiteral("Passwort"));
}

// Rows with an ID above 0, in ID order. The order matters because tests pair stored[i] with
// codes[i] and expect ten rows on a stick that has codes.
QStringList codeRows(AppContext& c)
{
    QStringList rows;
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_Passwort WHERE ID > 0 ORDER BY ID"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) rows << rs.text(QStringLiteral("Passwort"));
    return rows;
}

// Both helpers use the profile entry "Passwort". counter returns the raw stored text, so tests
// compare strings such as "0" or "4" rather than numbers.
void setCounter(AppContext& c, qint64 v) { writeFailCounter(c.db, v); }
QString counter(AppContext& c) { return readProfile(c.db, QStringLiteral("Passwort")); }

// Builds a lock and runs determineState before returning it. Tests read kind, failCount, locked
// and instructionText only through this helper, so each call sees the database as it is at that
// moment.
PasswordLock loaded(AppContext& c)
{
    PasswordLock lock(c);
    lock.determineState();
    return lock;
}

// Owner saved by the first-password helper. Its surname, first name and school come back on code
// sheets as "Anna Muster, BK Nord", and the full address appears in the finder's instruction text.
const OwnerIdentity kOwner{QStringLiteral("W"),     QStringLiteral("Muster"), QStringLiteral("Anna"), QStringLiteral("BK Nord"),
                           QStringLiteral("Weg 1"), QStringLiteral("12345"),  QStringLiteral("Stadt")};

// The first-password step as the dialogs take it; returns the codes shown.
QStringList firstPassword(AppContext& c, const QString& password, bool newStick)
{
    // Filled by the sheet callback. It stays empty if completeFirstPassword shows no sheet.
    QStringList shown;
    // The owner callback saves kOwner before any sheet is shown. A callback that saves nothing
    // makes completeFirstPassword return false, as a later test shows.
    EXPECT_TRUE(completeFirstPassword(
        c, password, newStick, [&] { saveOwner(c, kOwner); },
        [&](const RecoveryCodeSheet& sheet) {
            EXPECT_EQ(sheet.owner(), QStringLiteral("Anna Muster, BK Nord"));
            shown = sheet.codes();
        }));
    return shown;
}

// The master passwords an earlier version wrote into every stick (and into its
// settings file's defaults), with the kinds of hash it stored them under.
const char* const kOldMasterTexts[] = {"Wolke7Stift", "Kreide4Tafel", "Pausen8Hof",  "Zirkel3Lineal", "Atlas5Globus",
                                       "Ferien2Ende", "Mensa6Gong",   "Zeugnis9Note", "Klasse1Buch",   "QRV"};

// Hashes with libsodium's crypto_pwhash_str_alg using 3 passes and 8 MiB. passwordHashNeedsRehash
// reports this encoded string as outdated compared with the 64 MiB, 2-pass form checked further
// down.
QString earlierArgon2(const QString& text)  // Argon2id with 8 MiB, as stored before
{
    const QByteArray pw = text.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_str_alg(out, pw.constData(), size_t(pw.size()), 3, 8u * 1024u * 1024u, crypto_pwhash_ALG_ARGON2ID13) != 0)
        ADD_FAILURE() << "hash";
    return QString::fromLatin1(out);
}

// Rows 1 to 10 as a stick of an earlier version holds them: the slow hash of the
// fixed texts, or on a still older stick their HashText.
void writeEarlierMasterRows(AppContext& c)
{
    // Clears the code rows first, so exactly ten rows are left afterwards.
    c.db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID > 0"));
    for (int id = 1; id <= 10; ++id) {
        const QString text = QString::fromLatin1(kOldMasterTexts[id - 1]);
        // Odd IDs get the Argon2id string and even IDs the HashText form, so both older kinds are
        // present: ID 1 is hashed with Argon2id and ID 2 with HashText.
        c.db.executeRaw(QStringLiteral("INSERT INTO t_Passwort (ID, Passwort, MW) VALUES (?, ?, 'M')"),
                        {id, id % 2 ? earlierArgon2(text) : Scrambler::hashText(text)});
    }
}

}  // namespace

TEST(PasswordLock, StateFollowsRowZeroAndTheFailCounter)
{
    TestStick stick;
    auto& c = *stick.ctx;
    {
        // On a fresh TestStick with t_Date dropped, determineState reports NewStick and creates
        // the key table again.
        c.db.execute(QStringLiteral("DROP TABLE t_Date"));
        const PasswordLock lock = loaded(c);
        EXPECT_EQ(lock.kind(), PasswordLock::Kind::NewStick);
        EXPECT_TRUE(lock.ownerless());
        EXPECT_TRUE(c.db.hasTable(QStringLiteral("t_Date"))) << "the key table is created on a new stick";
        EXPECT_EQ(lock.instructionText(),
                  QStringLiteral("Das persönliche Passwort, das Sie jetzt eingeben, bitte gut merken.\r\nSollten Sie Ihr "
                                 "Passwort vergessen haben, geben Sie einen der zehn Wiederherstellungscodes ein, die Sie "
                                 "gleich erhalten."));
    }
    // Gives the stick an owner and a password, so every case below sees Kind::Normal.
    test::establishOwner(c, QStringLiteral("Geheim1"));
    const struct {
        qint64 stored;
        int failCount;
        bool locked;
        const char* startsWith;
    } cases[] = {
        {0, 0, false, "Geben Sie bitte Ihr Passwort ein oder klicken Sie 'Ändern'"},
        {1, 1, false, "Geben Sie bitte Ihr Passwort ein. Sie hatten bereits einen Fehlversuch...\r\nAchten Sie"},
        {2, 2, false, "Nach zwei Fehlversuchen sollten sie jetzt"},
        {3, 3, false, "Sie haben einen letzten Versuch, Ihr Passwort einzugeben...\r\n"},
        {4, 4, true, "Anscheinend haben Sie Ihr Passwort vergessen oder Sie sind der hoffentlich ehrliche Finder"},
        {7, 7, true, "Anscheinend"},
    };
    // The stored counter is the failCount for each case. locked turns true from 4 on, and the case
    // 7 shows that larger values stay locked.
    for (const auto& k : cases) {
        setCounter(c, k.stored);
        const PasswordLock lock = loaded(c);
        SCOPED_TRACE(k.stored);
        EXPECT_EQ(lock.kind(), PasswordLock::Kind::Normal);
        EXPECT_FALSE(lock.ownerless());
        EXPECT_EQ(lock.failCount(), k.failCount);
        EXPECT_EQ(lock.locked(), k.locked);
        EXPECT_TRUE(lock.instructionText().startsWith(QString::fromUtf8(k.startsWith))) << lock.instructionText().toStdString();
    }
    // The finder sees the owner's address; the owner is pointed to the recovery codes.
    EXPECT_TRUE(loaded(c).instructionText().endsWith(
        QStringLiteral("Dieser Stick gehört: \r\nAnna Muster\r\nBK Nord\r\nWeg 1\r\n12345 Stadt\r\n\r\nHaben Sie Ihr "
                       "Passwort vergessen, geben Sie bitte einen Ihrer Wiederherstellungscodes ein.")));
    // An empty or absurd stored counter: empty is 0, a huge number just locks.
    c.db.execute(QStringLiteral("DELETE * FROM t_Profile WHERE Name = 'Passwort'"));
    // With the profile row deleted there is no counter text at all, and that reads as zero
    // failures.
    EXPECT_EQ(loaded(c).failCount(), 0);
    // Four hundred nines are far beyond the range of qint64. The lock still reads this as locked,
    // not as zero failures.
    writeProfile(c.db, c.undo, QStringLiteral("Passwort"), QString(400, QLatin1Char('9')));
    EXPECT_TRUE(loaded(c).locked());

    // Without row 0 the lock reports failCount 3 and not locked, so exactly one attempt remains.
    c.db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID = 0"));
    setCounter(c, 0);
    const PasswordLock missing = loaded(c);
    EXPECT_TRUE(missing.rowMissing());
    EXPECT_TRUE(missing.ownerless());
    EXPECT_EQ(missing.failCount(), 3) << "a missing row 0 behaves as the last attempt";
    EXPECT_FALSE(missing.locked());
}

TEST(PasswordLock, CorrectPasswordResetsTheCounterAndWrongOnesCount)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    setCounter(c, 2);
    PasswordLock lock = loaded(c);
    // Leading and trailing spaces are dropped before the check, and an accepted password writes
    // the counter back to "0".
    EXPECT_EQ(lock.checkPassword(QStringLiteral("  Geheim1 ")), PasswordLock::Check::Accepted) << "blanks do not count";
    EXPECT_EQ(counter(c), QStringLiteral("0"));
    // The stored hash is compared exactly: another letter case is another password,
    // and a tab is a character, not a blank.
    for (const char* wrong : {"geheim1", "Geheim", "", "Geheim1\t"}) {
        EXPECT_EQ(lock.checkPassword(QString::fromUtf8(wrong)), PasswordLock::Check::Refused) << wrong;
    }
    EXPECT_EQ(counter(c), QStringLiteral("4"));
    // In this test no refused attempt asks the platform to end the program.
    EXPECT_FALSE(stick.platform.endRequested());
    // Row 0 on a stick set up by establishOwner holds a password hash, not the typed text.
    EXPECT_TRUE(isPasswordHash(rowZeroPassword(c))) << "the owner's password is kept as a slow hash only";
}

TEST(PasswordLock, RefusalSaysWhatIsLeft)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    const QString wrong = QStringLiteral("Das Passwort ist falsch. Das Programm wird beendet.\r\n");
    const struct {
        qint64 before;
        QString text;
    } cases[] = {
        {0, wrong + QStringLiteral("Beim nächsten Start haben Sie noch 3 Versuche.")},
        {2, wrong + QStringLiteral("Beim nächsten Start haben Sie noch einen letzten Versuch.")},
        {3, wrong + QStringLiteral("Der Stick ist jetzt gesperrt. Öffnen können Sie ihn nur noch mit einem Ihrer "
                                   "Wiederherstellungscodes.")},
        {4, QStringLiteral("Der Stick ist gesperrt. Das Programm wird beendet.\r\nÖffnen können Sie ihn nur noch mit "
                           "einem Ihrer Wiederherstellungscodes.")},
    };
    // Each case sets the counter and then makes one wrong attempt. The text depends on the value
    // before that attempt: from 0 the counter becomes 1 and 3 tries remain, from 2 only the last
    // try is left, from 3 the stick locks now, and from 4 it was already locked.
    for (const auto& k : cases) {
        setCounter(c, k.before);
        PasswordLock lock = loaded(c);
        ASSERT_EQ(lock.checkPassword(QStringLiteral("Falsch")), PasswordLock::Check::Refused);
        EXPECT_EQ(lock.refusalText(), k.text);
    }
}

TEST(PasswordLock, OlderOwnerHashesAreAcceptedAndReplaced)
{
    const struct {
        const char* kind;
        QString stored;
    } cases[] = {
        {"HashText", Scrambler::hashText(QStringLiteral("Alt"))},
        {"Argon2id with 8 MiB", earlierArgon2(QStringLiteral("Alt"))},
    };
    // Each stored format gets a fresh stick, so the rehash from one case cannot affect the other.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        TestStick stick;
        auto& c = *stick.ctx;
        test::establishOwner(c, QStringLiteral("Alt"));
        // Puts the older hash into row 0 in place of the one establishOwner wrote.
        c.db.executeRaw(QStringLiteral("UPDATE t_Passwort SET Passwort = ? WHERE ID = 0"), {k.stored});
        EXPECT_TRUE(passwordHashNeedsRehash(k.stored));
        PasswordLock lock = loaded(c);
        EXPECT_EQ(lock.checkPassword(QStringLiteral("Falsch")), PasswordLock::Check::Refused);
        // A refused password leaves the old hash untouched. Only an accepted one replaces it.
        EXPECT_EQ(rowZeroPassword(c), k.stored);
        EXPECT_EQ(lock.checkPassword(QStringLiteral("Alt")), PasswordLock::Check::Accepted);
        const QString now = rowZeroPassword(c);
        EXPECT_TRUE(verifyPasswordHash(now, QStringLiteral("Alt")));
        EXPECT_FALSE(passwordHashNeedsRehash(now));
        // The Argon2 memory parameter is given in KiB, so m=65536 means 64 MiB, and t=2 means two
        // passes.
        EXPECT_TRUE(now.contains(QStringLiteral("$m=65536,t=2,"))) << now.toStdString();  // 64 MiB, 2 passes
    }
}

TEST(PasswordLock, NothingFixedOpensAnOwnedStick)
{
    TestStick stick;
    auto& c = *stick.ctx;
    // An upgraded stick: the owner's password, the fixed master rows of the earlier
    // version, and a settings file with the old built-in texts changed.
    test::establishOwner(c, QStringLiteral("Geheim1"));
    writeEarlierMasterRows(c);
    // Settings values that replace the old built-in texts. The loop below checks that none of them
    // works as a password either.
    for (const auto& [key, value] : {std::pair{"Superpasswort1", "Aus der Ini"}, std::pair{"Grundschluessel", "XYZ"},
                                     std::pair{"Ruecksetzmarke", "ANDRS"}})
        c.settings.write(QStringLiteral("Program"), QLatin1String(key), QLatin1String(value));
    // Reopens so that the new context reads the changed settings file.
    AppContext& run = stick.reopen();
    const QString owner = rowZeroPassword(run);

    // The candidates are the settings values, "NEUPW", the HashText of "QRV", the empty string and
    // the ten old master texts.
    QStringList fixed = {QStringLiteral("Aus der Ini"), QStringLiteral("XYZ"), QStringLiteral("ANDRS"),
                         QStringLiteral("NEUPW"), Scrambler::hashText(QStringLiteral("QRV")), QString()};
    for (const char* t : kOldMasterTexts) fixed << QString::fromLatin1(t);
    // Runs once from 0 and once from kLockedAt. Each refusal raises the counter by exactly one,
    // for example from kLockedAt to kLockedAt + 1, so a locked stick keeps counting as well.
    for (const qint64 before : {qint64(0), qint64(PasswordLock::kLockedAt)}) {
        for (const QString& text : fixed) {
            setCounter(run, before);
            PasswordLock lock = loaded(run);
            EXPECT_EQ(lock.checkPassword(text), PasswordLock::Check::Refused) << text.toStdString();
            EXPECT_EQ(counter(run), QString::number(before + 1));
        }
    }
    EXPECT_FALSE(stick.platform.endRequested());
    EXPECT_EQ(rowZeroPassword(run), owner);
    // No master row is removed by a refused attempt.
    EXPECT_EQ(codeRows(run).size(), 10) << "nothing was used up";

    // The markers of an ownerless stick are no passwords either.
    run.db.executeRaw(QStringLiteral("UPDATE t_Passwort SET Passwort = ? WHERE ID = 0"), {newStickMarker()});
    EXPECT_EQ(PasswordLock(run).checkPassword(QStringLiteral("QRV")), PasswordLock::Check::Refused);
    run.db.executeRaw(QStringLiteral("UPDATE t_Passwort SET Passwort = ? WHERE ID = 0"), {resetMarker()});
    EXPECT_EQ(PasswordLock(run).checkPassword(QStringLiteral("NEUPW")), PasswordLock::Check::Refused);
}

TEST(PasswordLock, RecoveryCodeOfAScrambledStickResetsTheLock)
{
    // A stick of an earlier version keeps its way back: the code resets the lock,
    // the owner sets a new password at the next start, the scrambler's key stays.
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    // Codes stored this way on a stick without encryption are hashes only. They wrap no data key,
    // as the loop checks.
    const QStringList codes = RecoveryCodes::generate();
    RecoveryCodes::store(c.db, codes);
    for (const QString& row : codeRows(c)) EXPECT_FALSE(RecoveryCodes::wrapsKey(row));
    // The key record is kept so that the test can show later that the new password leaves it
    // unchanged.
    const QString keyRecord = Recordset(c.db, QStringLiteral("SELECT * FROM t_Date")).text(QStringLiteral("Datum"));

    // A code typed in small letters without hyphens opens the way once: reset state.
    AppContext& second = stick.reopen();
    // A counter of 4 means locked, and a recovery code is accepted all the same.
    setCounter(second, 4);  // even on a locked stick
    PasswordLock lock = loaded(second);
    ASSERT_TRUE(lock.locked());
    // RecoveryCodes::normalize followed by toLower gives the code as typed in small letters
    // without hyphens.
    const QString typed = RecoveryCodes::normalize(codes[3]).toLower();
    // On an unencrypted stick a code gives CodeReset and asks the platform to end the program.
    EXPECT_EQ(lock.checkPassword(typed), PasswordLock::Check::CodeReset);
    EXPECT_TRUE(stick.platform.endRequested());
    EXPECT_EQ(stick.platform.lastMessage(),
              QStringLiteral("Es wurde ein Wiederherstellungscode eingegeben. Das Programm wird beendet.\r\nBei der "
                             "nächsten Anmeldung können Sie ein neues Passwort festlegen..."));

    AppContext& third = stick.reopen();
    // At the next start row 0 is in the reset state, the counter is back to 0, and the used code's
    // row is gone, leaving nine.
    EXPECT_EQ(loaded(third).kind(), PasswordLock::Kind::Reset);
    EXPECT_EQ(counter(third), QStringLiteral("0"));
    EXPECT_EQ(codeRows(third).size(), 9);
    // Clears the recorded end requests so that the next check is seen on its own.
    stick.platform.endRequests = 0;
    EXPECT_EQ(loaded(third).checkPassword(codes[3]), PasswordLock::Check::Refused) << "a code works once";
    EXPECT_FALSE(stick.platform.endRequested());

    // The new password brings a new set; the old codes are void, the data key stays.
    const QStringList renewed = firstPassword(third, QStringLiteral("Neu2"), false);
    ASSERT_EQ(renewed.size(), 10);
    // The new password and codes do not encrypt a stick that was only scrambled.
    EXPECT_FALSE(third.scrambler.encrypted()) << "a scrambled stick is encrypted only on the owner's request";
    EXPECT_EQ(Recordset(third.db, QStringLiteral("SELECT * FROM t_Date")).text(QStringLiteral("Datum")), keyRecord);
    PasswordLock after = loaded(third);
    EXPECT_EQ(after.kind(), PasswordLock::Kind::Normal);
    EXPECT_EQ(after.checkPassword(codes[5]), PasswordLock::Check::Refused);
    EXPECT_EQ(after.checkPassword(QStringLiteral("Neu2")), PasswordLock::Check::Accepted);
    EXPECT_FALSE(after.needsRecoveryCodes());
}

TEST(PasswordLock, FirstPasswordEncryptsTheNewStickUnderAKeyThatOnlyPasswordAndCodesOpen)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const QStringList codes = firstPassword(c, QStringLiteral("Geheim1"), true);
    ASSERT_EQ(codes.size(), RecoveryCodes::kCount);
    // Four groups of five characters joined by hyphens. Letters exclude I, L and O, and digits run
    // from 2 to 9.
    const QRegularExpression form(QStringLiteral("^[A-HJKMNP-Z2-9]{5}(-[A-HJKMNP-Z2-9]{5}){3}$"));
    for (const QString& code : codes) EXPECT_TRUE(form.match(code).hasMatch()) << code.toStdString();
    // All codes in one set are distinct.
    EXPECT_EQ(std::set<QString>(codes.begin(), codes.end()).size(), codes.size());
    EXPECT_TRUE(c.scrambler.encrypted());
    // Row 0 keeps the data key under the password, nothing else of it.
    const QString owner = rowZeroPassword(c);
    EXPECT_TRUE(KeyWrap::isPasswordWrap(owner));
    // Row 0 starts with this prefix, which holds the pass and memory parameters checked here.
    EXPECT_TRUE(owner.startsWith(QStringLiteral("$qdk1$2$65536$"))) << "interactive preset: 2 passes, 64 MiB";
    EXPECT_FALSE(KeyWrap::needsRewrap(owner));
    // The data key in base64 does not appear in row 0.
    EXPECT_FALSE(owner.contains(QString::fromLatin1(c.scrambler.dataKey().toBase64())));
    // Only keyed hashes and wraps are stored, each with a salt of its own.
    const QStringList stored = codeRows(c);
    ASSERT_EQ(stored.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(RecoveryCodes::wrapsKey(stored[i]));
        EXPECT_FALSE(stored[i].contains(RecoveryCodes::normalize(codes[i])));
        EXPECT_TRUE(RecoveryCodes::matches(stored[i], codes[i]));
        EXPECT_FALSE(RecoveryCodes::matches(stored[i], codes[(i + 1) % 10]));
        EXPECT_EQ(RecoveryCodes::unwrapKey(stored[i], codes[i]), c.scrambler.dataKey());
        EXPECT_FALSE(RecoveryCodes::unwrapKey(stored[i], codes[(i + 1) % 10]));
    }
    // The third '$'-separated field differs between the first two code rows.
    EXPECT_NE(stored[0].section(QLatin1Char('$'), 2, 2), stored[1].section(QLatin1Char('$'), 2, 2));
    // A changed row opens nothing: the wrap is authenticated.
    QString changed = owner;
    // Replaces the fifth character from the end with 'B' if it was 'A' and with 'A' otherwise, so
    // the text changes in every case.
    changed[changed.size() - 5] = changed[changed.size() - 5] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(KeyWrap::unwrapWithPassword(changed, QStringLiteral("Geheim1")));
    // The text in row 0 with its pass count lowered from 2 to 1 is not accepted either.
    EXPECT_FALSE(KeyWrap::unwrapWithPassword(QString(owner).replace(QStringLiteral("$2$65536$"), QStringLiteral("$1$65536$")),
                                             QStringLiteral("Geheim1")))
        << "weakened parameters do not open it";
    // With the data key in the scrambler, reading a looked-up name still gives plain text after
    // encryption.
    EXPECT_EQ(lookupName(c.db, c.scrambler, Tables::FehlGrund, 4), QStringLiteral("Krankheit"));
    // Without row 0 the service code still sets up nothing: the codes' wraps stay.
    c.db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID = 0"));
    // determineState reads the stick again after row 0 was deleted.
    PasswordLock orphan = loaded(c);
    EXPECT_TRUE(orphan.ownerless());
    // On an ownerless but encrypted stick, the service code valid at the platform's current time
    // is refused. The ten code rows stay.
    EXPECT_EQ(orphan.handleServiceCode(PasswordLock::serviceCodeAt(stick.platform.now)), PasswordLock::ServiceCode::Refused);
    EXPECT_EQ(codeRows(c).size(), 10);
}

TEST(PasswordLock, RecoveryCodeOpensAnEncryptedStickAndANewPasswordIsSet)
{
    TestStick stick;
    auto& c = *stick.ctx;
    const QStringList codes = firstPassword(c, QStringLiteral("Geheim1"), true);
    // Stores a value scrambled under the data key, so later runs can show whether the data can be
    // read.
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (1, ?)"), {c.scrambler.scramble(QStringLiteral("FI 21"))});

    // Without the password the finder still reads the owner's address, and nothing else.
    AppContext& locked = stick.reopen();
    // Sets the counter to 4, the locked state.
    setCounter(locked, 4);
    PasswordLock lock = loaded(locked);
    ASSERT_TRUE(lock.locked());
    EXPECT_TRUE(lock.instructionText().contains(QStringLiteral("Anna Muster\r\nBK Nord\r\nWeg 1\r\n12345 Stadt")));
    // While the stick is locked even the right password is refused, no data key is loaded, and the
    // lookup returns kUnreadable.
    EXPECT_EQ(lock.checkPassword(QStringLiteral("Geheim1")), PasswordLock::Check::Refused) << "locked: codes only";
    EXPECT_FALSE(locked.scrambler.hasDataKey());
    EXPECT_EQ(lookupName(locked.db, locked.scrambler, Tables::Klasse, 1), QString(QChar(Scrambler::kUnreadable)));

    // A code opens the data at once; nothing is used up until the new password is set.
    const QString typed = RecoveryCodes::normalize(codes[3]).toLower();
    // Runs twice on fresh starts. CodeOpened does not use up the code, so the same code opens the
    // data again.
    for (int run = 0; run < 2; ++run) {
        AppContext& r = stick.reopen();
        PasswordLock l = loaded(r);
        EXPECT_EQ(l.checkPassword(typed), PasswordLock::Check::CodeOpened);
        EXPECT_FALSE(stick.platform.endRequested());
        EXPECT_EQ(lookupName(r.db, r.scrambler, Tables::Klasse, 1), QStringLiteral("FI 21"));
    }
    AppContext& open = stick.reopen();
    PasswordLock opening = loaded(open);
    ASSERT_EQ(opening.checkPassword(codes[3]), PasswordLock::Check::CodeOpened);
    QStringList renewed;
    // completeRecovery stores the new password, shows a new sheet with the same owner, and writes
    // the counter back to 0.
    ASSERT_TRUE(opening.completeRecovery(QStringLiteral("Neu2"), [&](const RecoveryCodeSheet& sheet) {
        EXPECT_EQ(sheet.owner(), QStringLiteral("Anna Muster, BK Nord"));
        renewed = sheet.codes();
    }));
    ASSERT_EQ(renewed.size(), 10);
    EXPECT_EQ(counter(open), QStringLiteral("0"));
    EXPECT_EQ(loaded(open).owner().name, QStringLiteral("Muster")) << "the owner's identity stays";

    // The new password opens the data; the old one, the used code and the earlier set open nothing.
    const struct {
        QString typed;
        PasswordLock::Check expected;
    } cases[] = {
        {QStringLiteral("Geheim1"), PasswordLock::Check::Refused},
        {codes[3], PasswordLock::Check::Refused},
        {codes[7], PasswordLock::Check::Refused},
        {QStringLiteral("Neu2"), PasswordLock::Check::Accepted},
        {renewed[0], PasswordLock::Check::CodeOpened},
    };
    // Each case starts fresh with the counter at 0. A data key is loaded exactly when the check is
    // not Refused, and only then does the lookup return "FI 21".
    for (const auto& k : cases) {
        AppContext& r = stick.reopen();
        setCounter(r, 0);
        EXPECT_EQ(loaded(r).checkPassword(k.typed), k.expected) << k.typed.toStdString();
        const bool opens = k.expected != PasswordLock::Check::Refused;
        EXPECT_EQ(r.scrambler.hasDataKey(), opens);
        EXPECT_EQ(lookupName(r.db, r.scrambler, Tables::Klasse, 1),
                  opens ? QStringLiteral("FI 21") : QString(QChar(Scrambler::kUnreadable)));
    }
    EXPECT_FALSE(stick.platform.endRequested());
}

TEST(PasswordLock, ChangedPasswordWrapsTheSameKeyAndEncryptsNothingAgain)
{
    TestStick stick;
    auto& c = *stick.ctx;
    firstPassword(c, QStringLiteral("Geheim1"), true);
    for (int id = 1; id <= 30; ++id)
        c.db.executeRaw(QStringLiteral("INSERT INTO t_Schüler (ID, Name, Vorname) VALUES (?, ?, ?)"),
                        {id, c.scrambler.scramble(QStringLiteral("Name %1").arg(id)), c.scrambler.scramble(QStringLiteral("Vorname"))});
    // Reads the raw stored columns without unscrambling, so that the stored ciphertexts can be
    // compared before and after the change.
    auto texts = [](AppContext& a) {
        QStringList all;
        Statement st = a.db.prepare(QStringLiteral("SELECT Name, Vorname FROM t_Schüler ORDER BY ID"));
        while (st.step()) all << st.columnText(0) << st.columnText(1);
        return all;
    };
    const QStringList before = texts(c);

    AppContext& run = stick.reopen();
    PasswordLock lock = loaded(run);
    ASSERT_EQ(lock.checkPassword(QStringLiteral("Geheim1")), PasswordLock::Check::Accepted);
    ASSERT_TRUE(lock.storeNewPassword(QStringLiteral("Neu2")));
    // The ciphertexts are unchanged, so changing the password only rewrapped the key and encrypted
    // nothing again.
    EXPECT_EQ(texts(run), before);

    AppContext& next = stick.reopen();
    EXPECT_EQ(loaded(next).checkPassword(QStringLiteral("Geheim1")), PasswordLock::Check::Refused);
    EXPECT_EQ(loaded(next).checkPassword(QStringLiteral("Neu2")), PasswordLock::Check::Accepted);
    // At the next start the new password opens every pupil's name.
    for (int id = 1; id <= 30; ++id)
        EXPECT_EQ(pupilListName(next.db, next.scrambler, id), QStringLiteral("Name %1, Vorname").arg(id));
    // Without the data key no new password can be stored: it would wrap nothing.
    AppContext& without = stick.reopen();
    // This lock never accepted a password, so it holds no data key, and storeNewPassword throws
    // DbError.
    EXPECT_THROW(loaded(without).storeNewPassword(QStringLiteral("Neu3")), DbError);
}

TEST(PasswordLock, UpgradedStickTradesItsFixedPasswordsForCodesOnce)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    // A stick set up by establishOwner alone does not need codes.
    EXPECT_FALSE(loaded(c).needsRecoveryCodes()) << "placeholders are no fixed passwords";
    writeEarlierMasterRows(c);
    PasswordLock lock = loaded(c);
    ASSERT_TRUE(lock.needsRecoveryCodes());
    QStringList shown;
    // The sheet carries the codes, the owner and the platform's current date.
    lock.issueRecoveryCodes([&](const RecoveryCodeSheet& s) {
        shown = s.codes();
        EXPECT_EQ(s.owner(), QStringLiteral("Anna Muster, BK Nord"));
        EXPECT_EQ(s.made(), stick.platform.now.date());
    });
    ASSERT_EQ(shown.size(), 10);
    // Each stored row is a plain code hash, and on this unencrypted stick a code gives CodeReset.
    for (const QString& row : codeRows(c)) EXPECT_TRUE(RecoveryCodes::isHash(row));
    EXPECT_FALSE(loaded(c).needsRecoveryCodes());
    EXPECT_EQ(loaded(c).checkPassword(shown[9]), PasswordLock::Check::CodeReset);

    // A stick of an earlier version that used up all its master passwords gets codes as well.
    TestStick used;
    test::establishOwner(*used.ctx, QStringLiteral("Geheim1"));
    // With every code row deleted, needsRecoveryCodes turns true as well.
    used.ctx->db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID > 0"));
    EXPECT_TRUE(loaded(*used.ctx).needsRecoveryCodes());
    // Codes that were not shown are not kept.
    writeEarlierMasterRows(*used.ctx);
    const QStringList before = codeRows(*used.ctx);
    // The show callback throws. The DbError reaches the caller and the old master rows stay
    // exactly as they were.
    EXPECT_THROW(loaded(*used.ctx).issueRecoveryCodes([](const RecoveryCodeSheet&) { throw DbError(1, QStringLiteral("x")); }),
                 DbError);
    EXPECT_EQ(codeRows(*used.ctx), before);
}

TEST(PasswordLock, FailCounterIsNeverInTheUndoLog)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    // The teacher's change goes into the undo log, which the test uses to show that the counter
    // does not.
    writeProfile(c.db, c.undo, QStringLiteral("LV Width Schüler"), QStringLiteral("100|"));  // the teacher's last change
    setCounter(c, 3);
    PasswordLock lock = loaded(c);
    ASSERT_EQ(lock.checkPassword(QStringLiteral("Geheim1")), PasswordLock::Check::Accepted);
    EXPECT_EQ(counter(c), QStringLiteral("0"));
    // The log holds the teacher's change only.
    EXPECT_EQ(Recordset(c.db, QStringLiteral("SELECT DISTINCT ID FROM t_LOG")).recordCount(), 1);
    // Undo right after the login reverses the teacher's change, never the counter.
    c.undo.undoLast();
    // The first undo reversed the teacher's change. This second undo finds nothing left to undo,
    // and the counter stays "0".
    c.undo.undoLast();
    EXPECT_EQ(readProfile(c.db, QStringLiteral("LV Width Schüler")), QString());
    EXPECT_EQ(counter(c), QStringLiteral("0"));
    EXPECT_EQ(c.undo.caption(), QString::fromUtf8(UndoLog::kNotPossible));

    // A refused attempt writes 1, and the undo that follows does not take it back.
    ASSERT_EQ(lock.checkPassword(QStringLiteral("Falsch")), PasswordLock::Check::Refused);
    c.undo.undoLast();
    EXPECT_EQ(counter(c), QStringLiteral("1"));
    // Two counter rows (an undo of an earlier version could leave them): the higher holds.
    c.db.execute(QStringLiteral("INSERT INTO t_Profile (ID, Name, LFD, Wert) VALUES (900, 'Passwort', 0, '3')"));
    // The test adds a second counter row holding 3, next to the one holding 1, and failCount reads
    // the higher value.
    EXPECT_EQ(loaded(c).failCount(), 3);
}

TEST(PasswordLock, StoreNewPasswordNeedsRowZero)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    PasswordLock lock = loaded(c);
    // On an unencrypted stick storeNewPassword writes a slow hash of the new password into row 0.
    ASSERT_TRUE(lock.storeNewPassword(QStringLiteral("Neu2")));
    EXPECT_TRUE(verifyPasswordHash(rowZeroPassword(c), QStringLiteral("Neu2")));

    c.db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID = 0"));
    // With row 0 gone it returns false, shows an information message, and does not create the row
    // again.
    EXPECT_FALSE(lock.storeNewPassword(QStringLiteral("Neu3")));
    ASSERT_FALSE(stick.platform.messages.empty());
    const auto& m = stick.platform.messages.back();
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Passwortspeicherung fehlerhaft... ")));
    EXPECT_EQ(m.title, QStringLiteral("Passwortfehler"));
    EXPECT_EQ(m.icon, MsgIcon::Information);
    EXPECT_TRUE(rowZeroPassword(c).isEmpty());
}

TEST(PasswordLock, ServiceCodeIsEightLowerCaseLettersPerTenMinutes)
{
    const QDate day(2024, 3, 15);
    const QString code = PasswordLock::serviceCodeAt(QDateTime(day, QTime(10, 0)));
    EXPECT_FALSE(code.isEmpty());
    EXPECT_LE(code.size(), 8);
    for (QChar ch : code) EXPECT_TRUE(ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) << code.toStdString();
    // Every time within the same ten-minute window gives the same code.
    EXPECT_EQ(PasswordLock::serviceCodeAt(QDateTime(day, QTime(10, 9, 59))), code);
    // Built from "00000" + "15.03.2024 10" + "0000".
    QString expected;
    // Recomputes the code: HashText of the built string, keeping only ASCII letters, lowercased,
    // up to eight of them. Digits and other characters are skipped.
    for (QChar ch : Scrambler::hashText(QStringLiteral("0000015.03.2024 100000")))
        if (expected.size() < 8 && ch.isLetter() && ch.unicode() < 128) expected += ch.toLower();
    EXPECT_EQ(code, expected);
    // A time in the next ten minutes, or in the next hour, gives a different code.
    EXPECT_NE(PasswordLock::serviceCodeAt(QDateTime(day, QTime(10, 10))), code);
    EXPECT_NE(PasswordLock::serviceCodeAt(QDateTime(day, QTime(11, 0))), code);
}

TEST(PasswordLock, CompleteFirstPasswordKeepsNothingWhenTheOwnerDialogIsLeft)
{
    TestStick stick;
    auto& c = *stick.ctx;
    bool shown = false;
    auto show = [&](const RecoveryCodeSheet&) { shown = true; };
    // The owner callback saves nothing, so without an owner the call returns false and leaves the
    // marker, the key table and the handover as they were.
    EXPECT_FALSE(completeFirstPassword(c, QStringLiteral("Geheim1"), true, [] {}, show));
    EXPECT_FALSE(c.handOver.passwordAccepted);
    EXPECT_TRUE(c.handOver.pendingPassword.isEmpty());
    EXPECT_EQ(rowZeroPassword(c), newStickMarker());
    EXPECT_TRUE(Recordset(c.db, QStringLiteral("SELECT * FROM t_Date")).empty()) << "no data key yet";
    EXPECT_FALSE(shown) << "no codes without an owner";

    // A failure while the data key is set up takes the owner's row back with it.
    c.db.execute(QStringLiteral("DROP TABLE t_Date"));
    // With t_Date dropped the data key cannot be set up. Row 0 goes back to the new-stick marker,
    // a critical message is shown, and the code rows stay empty.
    EXPECT_FALSE(completeFirstPassword(c, QStringLiteral("Geheim1"), true, [&] { saveOwner(c, kOwner); }, show));
    EXPECT_FALSE(c.handOver.passwordAccepted);
    EXPECT_EQ(rowZeroPassword(c), newStickMarker());
    EXPECT_EQ(stick.platform.messages.back().icon, MsgIcon::Critical);
    EXPECT_FALSE(shown);
    for (const QString& row : codeRows(c)) EXPECT_TRUE(row.isEmpty()) << "still the placeholders";
}

TEST(PasswordLock, NewSticksTakeRandomDataKeys)
{
    // The same first password on several new sticks: the keys are not derived from it.
    std::set<QString> stored;
    // Three new sticks get the same first password. Their encrypted lookup row 4 differs each
    // time, so the data key is not derived from the password.
    for (int i = 0; i < 3; ++i) {
        TestStick stick;
        firstPassword(*stick.ctx, QStringLiteral("Geheim1"), true);
        Statement st = stick.ctx->db.prepare(QStringLiteral("SELECT Name FROM t_FehlGrund WHERE ID = 4"));
        ASSERT_TRUE(st.step());
        stored.insert(st.columnText(0));
    }
    EXPECT_EQ(stored.size(), 3u);
}
