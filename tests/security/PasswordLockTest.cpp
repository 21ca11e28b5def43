#include "PasswordLock.h"

#include "DataAccess.h"
#include "PasswordHash.h"
#include "Profile.h"
#include "Recordset.h"
#include "TestStick.h"

#include <gtest/gtest.h>

using namespace quorvan;
using quorvan::test::TestStick;

namespace {

QString rowZeroPassword(AppContext& c)
{
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_Passwort WHERE ID = 0"));
    return rs.empty() ? QString() : rs.text(QStringLiteral("Passwort"));
}

void setCounter(AppContext& c, const QString& v) { writeProfile(c.db, c.undo, QStringLiteral("Passwort"), v); }
QString counter(AppContext& c) { return readProfile(c.db, QStringLiteral("Passwort")); }

PasswordLock loaded(AppContext& c)
{
    PasswordLock lock(c);
    lock.determineState();
    return lock;
}

}  // namespace

TEST(PasswordLock, StateFollowsRowZeroAndTheFailCounter)
{
    TestStick stick;
    auto& c = *stick.ctx;
    {
        c.db.execute(QStringLiteral("DROP TABLE t_Date"));
        const PasswordLock lock = loaded(c);
        EXPECT_EQ(lock.kind(), PasswordLock::Kind::NewStick);
        EXPECT_TRUE(lock.ownerless());
        EXPECT_TRUE(c.db.hasTable(QStringLiteral("t_Date"))) << "the key table is created on a new stick";
        EXPECT_TRUE(lock.instructionText().startsWith(
            QStringLiteral("Das persönliche Passwort, dass Sie jetzt eingeben, bitte gut merken.\r\n")));
    }
    test::establishOwner(c, QStringLiteral("Geheim1"));
    const struct {
        const char* stored;
        int failCount;
        bool locked;
        const char* startsWith;
    } cases[] = {
        {"", 0, false, "Geben Sie bitte Ihr Passwort ein oder klicken Sie 'Ändern'"},
        {"1", 1, false, "Geben Sie bitte Ihr Passwort ein. Sie hatten bereits einen Fehlversuch...\r\nAchten Sie"},
        {"2", 2, false, "Nach zwei Fehlversuchen sollten sie jetzt"},
        {"3", 3, false, "Sie haben einen letzten Versuch, Ihr Passwort einzugeben...\r\n"},
        {"4", 4, true, "Anscheinend haben Sie Ihr Passwort vergessen oder Sie sind der hoffentlich ehrliche Finder"},
        {"7", 7, true, "Anscheinend"},
    };
    for (const auto& k : cases) {
        setCounter(c, QString::fromUtf8(k.stored));
        const PasswordLock lock = loaded(c);
        SCOPED_TRACE(k.stored);
        EXPECT_EQ(lock.kind(), PasswordLock::Kind::Normal);
        EXPECT_FALSE(lock.ownerless());
        EXPECT_EQ(lock.failCount(), k.failCount);
        EXPECT_EQ(lock.locked(), k.locked);
        EXPECT_TRUE(lock.instructionText().startsWith(QString::fromUtf8(k.startsWith))) << lock.instructionText().toStdString();
    }
    // The finder sees the owner's address.
    EXPECT_TRUE(loaded(c).instructionText().contains(
        QStringLiteral("Dieser Stick gehört: \r\nAnna Muster\r\nBK Nord\r\nWeg 1\r\n12345 Stadt\r\nBitte wenden Sie sich "
                       "zwecks Klärung an die Firma: \r\n")));

    c.db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID = 0"));
    setCounter(c, QStringLiteral("0"));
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
    setCounter(c, QStringLiteral("2"));
    PasswordLock lock = loaded(c);
    EXPECT_EQ(lock.checkPassword(QStringLiteral("Geheim1")), PasswordLock::Check::Accepted);
    EXPECT_EQ(counter(c), QStringLiteral("0"));
    // The stored hash is compared exactly: another letter case is another password.
    for (const char* wrong : {"geheim1", "Geheim", "", "QRVX"}) {
        EXPECT_EQ(lock.checkPassword(QString::fromUtf8(wrong)), PasswordLock::Check::Refused) << wrong;
    }
    EXPECT_EQ(counter(c), QStringLiteral("4"));
    EXPECT_FALSE(stick.platform.endRequested());
    EXPECT_TRUE(isPasswordHash(rowZeroPassword(c))) << "the owner's password is kept as a slow hash only";
}

TEST(PasswordLock, HashOfAnEarlierVersionIsAcceptedAndReplaced)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Alt"));
    c.db.executeRaw(QStringLiteral("UPDATE t_Passwort SET Passwort = ? WHERE ID = 0"),
                    {Scrambler::hashText(QStringLiteral("Alt"))});
    PasswordLock lock = loaded(c);
    EXPECT_EQ(lock.checkPassword(QStringLiteral("Falsch")), PasswordLock::Check::Refused);
    EXPECT_EQ(lock.checkPassword(QStringLiteral("Alt")), PasswordLock::Check::Accepted);
    EXPECT_TRUE(verifyPasswordHash(rowZeroPassword(c), QStringLiteral("Alt")));
}

TEST(PasswordLock, MarkersAreNeverPasswords)
{
    TestStick stick;  // new-stick state: row 0 holds the marker of the built-in key text
    auto& c = *stick.ctx;
    PasswordLock lock(c);
    c.db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID > 0"));
    EXPECT_EQ(lock.checkPassword(c.settings.builtInKeyText()), PasswordLock::Check::Refused);
    c.db.executeRaw(QStringLiteral("UPDATE t_Passwort SET Passwort = ? WHERE ID = 0"),
                    {Scrambler::hashText(c.settings.resetMarkerText())});
    EXPECT_EQ(lock.checkPassword(c.settings.resetMarkerText()), PasswordLock::Check::Refused);
}

TEST(PasswordLock, StoreNewPasswordNeedsRowZero)
{
    TestStick stick;
    auto& c = *stick.ctx;
    test::establishOwner(c, QStringLiteral("Geheim1"));
    PasswordLock lock = loaded(c);
    ASSERT_TRUE(lock.storeNewPassword(QStringLiteral("Neu2")));
    EXPECT_TRUE(verifyPasswordHash(rowZeroPassword(c), QStringLiteral("Neu2")));

    c.db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID = 0"));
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
    EXPECT_EQ(PasswordLock::serviceCodeAt(QDateTime(day, QTime(10, 9, 59))), code);
    // Built from "00000" + "15.03.2024 10" + "0000".
    QString expected;
    for (QChar ch : Scrambler::hashText(QStringLiteral("0000015.03.2024 100000")))
        if (expected.size() < 8 && ch.isLetter() && ch.unicode() < 128) expected += ch.toLower();
    EXPECT_EQ(code, expected);
    EXPECT_NE(PasswordLock::serviceCodeAt(QDateTime(day, QTime(10, 10))), code);
    EXPECT_NE(PasswordLock::serviceCodeAt(QDateTime(day, QTime(11, 0))), code);
}

TEST(PasswordLock, CompleteFirstPasswordKeepsNothingWhenTheOwnerDialogIsLeft)
{
    TestStick stick;
    auto& c = *stick.ctx;
    EXPECT_FALSE(completeFirstPassword(c, QStringLiteral("Geheim1"), true, [] {}));
    EXPECT_FALSE(c.handOver.passwordAccepted);
    EXPECT_TRUE(c.handOver.pendingPassword.isEmpty());
    EXPECT_EQ(rowZeroPassword(c), Scrambler::hashText(c.settings.builtInKeyText()));
    EXPECT_TRUE(Recordset(c.db, QStringLiteral("SELECT * FROM t_Date")).empty()) << "no data key yet";

    // A failure while the data key is set up takes the owner's row back with it.
    c.db.execute(QStringLiteral("DROP TABLE t_Date"));
    OwnerIdentity o{QStringLiteral("W"), QStringLiteral("Muster"), QStringLiteral("Anna"), QStringLiteral("BK"),
                    QStringLiteral("Weg 1"), QStringLiteral("12345"), QStringLiteral("Stadt")};
    EXPECT_FALSE(completeFirstPassword(c, QStringLiteral("Geheim1"), true, [&] { saveOwner(c, o); }));
    EXPECT_FALSE(c.handOver.passwordAccepted);
    EXPECT_EQ(rowZeroPassword(c), Scrambler::hashText(c.settings.builtInKeyText()));
    EXPECT_EQ(stick.platform.messages.back().icon, MsgIcon::Critical);
}
