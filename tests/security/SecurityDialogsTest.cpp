/*
 * Qt Test suite that drives the program's security dialogs the way a user would and then checks
 * widget state, the messages and end requests the test platform records, and the rows left in the
 * database. The dialogs covered are password entry (first password, normal start, change, lock,
 * recovery code, service code), owner details, the recovery code sheet, backup and delete-all.
 * Each test builds its own TestStick. A handler for a modal dialog is registered with onModal
 * before the call that opens it, and nested handlers cover dialogs opened from inside another one.
 * nextRun simulates a program restart over the same stick, so tests can check that counters, keys
 * and code rows persist between runs.
 */
#include "core/DataAccess.h"
#include "core/FailCounter.h"
#include "security/KeyWrap.h"
#include "core/PasswordHash.h"
#include "security/PasswordLock.h"
#include "core/Profile.h"
#include "security/RecoveryCodes.h"
#include "core/Recordset.h"
#include "core/Schema.h"
#include "ModalHelper.h"
#include "security/gui/Security.h"
#include "TestStick.h"
#include "security/gui/frmBesitzer.h"
#include "security/gui/frmDatenSicherung.h"
#include "security/gui/frmDelete.h"
#include "security/gui/frmPasswort.h"
#include "security/gui/frmRecoveryCodes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::security;
using quorvan::test::TestStick;

namespace {

// Folder for the screenshots the tests grab. initTestCase creates it, and every grab().save is
// wrapped in QVERIFY, so a folder that cannot be written fails the test.
const QString kShots = QStringLiteral("/tmp/shots/");

using test::child;
using test::onModal;

// Looks up the password dialog's widgets once by their object names, so tests can use fields
// instead of repeating the names. The pointers belong to the dialog and are valid only while it
// exists.
struct PasswordView {
    explicit PasswordView(frmPasswort& d)
        : instruction(child<QLabel>(&d, "lblAnweisung")),
          passwordLabel(child<QLabel>(&d, "lblPasswort")),
          password(child<QLineEdit>(&d, "txtPasswort")),
          repeatLabel(child<QLabel>(&d, "lblWiederholung")),
          repeat(child<QLineEdit>(&d, "txtWiederholung")),
          ok(child<QPushButton>(&d, "btnOK")),
          identification(child<QPushButton>(&d, "btnIdentifikation")),
          change(child<QPushButton>(&d, "btnAendern"))
    {
    }
    QLabel* instruction;
    QLabel* passwordLabel;
    QLineEdit* password;
    QLabel* repeatLabel;
    QLineEdit* repeat;
    QPushButton* ok;
    QPushButton* identification;
    QPushButton* change;
};

// Reads the "Passwort" profile entry, which these tests treat as the failed-attempt counter. It is
// compared as text: for example, one wrong password leaves "1" and a correct one resets it to "0".
QString counter(AppContext& c) { return readProfile(c.db, QStringLiteral("Passwort")); }

// Reads one field of row ID 0 in t_Passwort. The tests show this row holds the password entry and
// the owner fields (MW, BesitzerName, Ort). When the row is missing, the function returns a null
// QString, so a comparison fails instead of reading an empty recordset.
QString rowZero(AppContext& c, const char* field)
{
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_Passwort WHERE ID = 0"));
    return rs.empty() ? QString() : rs.text(QLatin1String(field));
}

// A new program run: fresh context over the same stick, nothing recorded yet.
AppContext& nextRun(TestStick& stick)
{
    // Clears what the previous run recorded, so each run's assertions see only its own messages
    // and end request. Tests then read stick.ctx as the state of this run.
    stick.platform.endRequests = 0;
    stick.platform.messages.clear();
    return stick.reopen();
}

// One run of the password dialog with the text typed into the password box and OK.
bool runWith(TestStick& stick, const QString& typed)
{
    // Registers the scripted input before runPasswordDialog opens the modal dialog. The return
    // value is whether the password dialog let the program start.
    AppContext& c = nextRun(stick);
    // typed is captured by value because the handler is stored and only runs once the dialog
    // opens.
    onModal<frmPasswort>([typed](frmPasswort* d) {
        PasswordView v(*d);
        QTest::keyClicks(v.password, typed);
        QTest::mouseClick(v.ok, Qt::LeftButton);
    });
    return runPasswordDialog(c);
}

// Fills all six owner text boxes and picks a gender option. firstStartOfANewStick shows that
// btnSave stays disabled until every box is non-blank and one option is chosen.
void fillOwner(frmBesitzer* o, bool female)
{
    QTest::keyClicks(child<QLineEdit>(o, "txtName"), QStringLiteral("Muster"));
    QTest::keyClicks(child<QLineEdit>(o, "txtVorname"), QStringLiteral("Anna"));
    QTest::keyClicks(child<QLineEdit>(o, "txtStrasse"), QStringLiteral("Weg 1"));
    QTest::keyClicks(child<QLineEdit>(o, "txtPLZ"), QStringLiteral("12345"));
    QTest::keyClicks(child<QLineEdit>(o, "txtOrt"), QStringLiteral("Stadt"));
    QTest::keyClicks(child<QLineEdit>(o, "txtSchule"), QStringLiteral("BK Nord"));
    QTest::mouseClick(child<QRadioButton>(o, female ? "optW" : "optM"), Qt::LeftButton);
}

// Takes note of the codes shown and goes on.
void confirmCodes(frmRecoveryCodes* r, QStringList* shown)
{
    *shown = r->sheet().codes();
    // The checkbox must be ticked first, because btnWeiter stays disabled until it is.
    QTest::mouseClick(child<QCheckBox>(r, "chkAufbewahrt"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(r, "btnWeiter"), Qt::LeftButton);
}

// The first-password step of a new or reset stick, through the three dialogs;
// returns the recovery codes shown.
QStringList chooseFirstPassword(AppContext& c, const QString& password)
{
    // The list is shared through copies of the pointer, so the innermost handler can fill it and
    // this function can still return it after runPasswordDialog finishes.
    auto shown = std::make_shared<QStringList>();
    // The handlers are nested in the order the dialogs open. The owner handler is registered
    // before the identification click that opens frmBesitzer, and the codes handler is registered
    // before the save click that opens frmRecoveryCodes.
    onModal<frmPasswort>([password, shown](frmPasswort* d) {
        PasswordView v(*d);
        QTest::keyClicks(v.password, password);
        QTest::keyClicks(v.repeat, password);
        onModal<frmBesitzer>([shown](frmBesitzer* o) {
            onModal<frmRecoveryCodes>([shown](frmRecoveryCodes* r) { confirmCodes(r, shown.get()); });
            fillOwner(o, false);
            QTest::mouseClick(child<QToolButton>(o, "btnSave"), Qt::LeftButton);
        });
        QTest::mouseClick(v.identification, Qt::LeftButton);
    });
    // The return value is ignored here. Callers check handOver.passwordAccepted or the returned
    // codes instead.
    runPasswordDialog(c);
    return *shown;
}

// Rows 1 to 10 as an earlier version wrote them: fixed texts under HashText.
void writeEarlierMasterRows(AppContext& c)
{
    // Removes any existing code rows first, so the loop leaves exactly ten rows with IDs 1 to 10.
    c.db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID > 0"));
    // Rows 1 to 9 get "Fest" followed by their ID, and row 10 gets "QRV". Each text is stored
    // through Scrambler::hashText, with MW set to 'M'.
    for (int id = 1; id <= 10; ++id)
        c.db.executeRaw(QStringLiteral("INSERT INTO t_Passwort (ID, Passwort, MW) VALUES (?, ?, 'M')"),
                        {id, Scrambler::hashText(id == 10 ? QStringLiteral("QRV") : QStringLiteral("Fest%1").arg(id))});
}

// Returns the Passwort column of the code rows in ID order. upgradedStickGetsItsCodesOnce relies
// on that order to pair row i with the i-th code shown.
QStringList codeRows(AppContext& c)
{
    QStringList rows;
    Recordset rs(c.db, QStringLiteral("SELECT * FROM t_Passwort WHERE ID > 0 ORDER BY ID"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) rows << rs.text(QStringLiteral("Passwort"));
    return rows;
}

}  // namespace

// Each slot builds its own TestStick, so no state carries over between test functions.
class SecurityDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // mkpath also creates the missing parent folders, and it succeeds if the folder already
    // exists.
    void initTestCase() { QDir().mkpath(kShots); }
    void firstStartOfANewStick();
    void ownerDialogLeftKeepsTheNewStick();
    void normalStartAndPasswordChange();
    void wrongPasswordWhileChangingEndsTheProgram();
    void fourFailuresLockTheStickAcrossRuns();
    void lockedStickTakesARecoveryCode();
    void recoveryCodeFlowFromFirstPasswordToUsedCode();
    void upgradedStickGetsItsCodesOnce();
    void recoveryCodeSheetPrintsAndSaves();
    void serviceCodePreparesOnlyAStickWithoutOwner();
    void backupDialog();
    void deleteDialog();
};

void SecurityDialogsTest::firstStartOfANewStick()
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    // The dialog is shown directly rather than through runPasswordDialog, so the test can inspect
    // the buttons between single keystrokes.
    frmPasswort dlg(c);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    PasswordView v(dlg);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Passworteingabe"));
    // On a stick without an owner the dialog asks for the password twice. OK stays disabled,
    // Identifikation is shown but disabled, and Ändern is hidden.
    QVERIFY(!v.ok->isEnabled());
    QVERIFY(v.identification->isVisible() && !v.identification->isEnabled());
    QVERIFY(!v.change->isVisible());
    QVERIFY(v.repeat->isVisible() && v.repeatLabel->isVisible());
    QVERIFY(v.instruction->text().startsWith(QStringLiteral("Das persönliche Passwort, das Sie jetzt eingeben")));
    QVERIFY(v.instruction->text().contains(QStringLiteral("Wiederherstellungscodes")));

    QTest::keyClicks(v.password, QStringLiteral("Ge'heim1"));
    QCOMPARE(v.password->text(), QStringLiteral("Geheim1"));  // the apostrophe key is discarded
    QVERIFY(!v.identification->isEnabled());
    // "Geheim" against "Geheim1" does not match yet, so the button stays disabled. The following
    // "1" makes the two boxes equal and enables it.
    QTest::keyClicks(v.repeat, QStringLiteral("Geheim"));
    QVERIFY(!v.identification->isEnabled());
    QTest::keyClicks(v.repeat, QStringLiteral("1"));
    QVERIFY(v.identification->isEnabled());
    QVERIFY(!v.ok->isEnabled());
    QVERIFY(dlg.grab().save(kShots + QStringLiteral("passwort_neuer_stick.png")));

    // Registered before the identification click below, which opens the owner dialog. The codes
    // handler inside it is likewise registered before the save click.
    onModal<frmBesitzer>([](frmBesitzer* o) {
        auto* save = child<QToolButton>(o, "btnSave");
        QCOMPARE(save->toolTip(), QStringLiteral("Speichern"));
        QCOMPARE(child<QToolButton>(o, "btnEnde")->toolTip(), QStringLiteral("Kalender schließen"));
        QVERIFY(!save->isEnabled());
        // The apostrophe is dropped here too, so the name box ends up holding "Muster".
        QTest::keyClicks(child<QLineEdit>(o, "txtName"), QStringLiteral("Mus'ter"));
        QCOMPARE(child<QLineEdit>(o, "txtName")->text(), QStringLiteral("Muster"));
        QTest::keyClicks(child<QLineEdit>(o, "txtVorname"), QStringLiteral("Anna"));
        QTest::keyClicks(child<QLineEdit>(o, "txtStrasse"), QStringLiteral("Weg 1"));
        QTest::keyClicks(child<QLineEdit>(o, "txtPLZ"), QStringLiteral("12345"));
        QTest::keyClicks(child<QLineEdit>(o, "txtOrt"), QStringLiteral("Stadt  "));
        QTest::keyClicks(child<QLineEdit>(o, "txtSchule"), QStringLiteral("BK Nord"));
        QVERIFY(!save->isEnabled());  // neither "m" nor "w" chosen yet
        QTest::mouseClick(child<QRadioButton>(o, "optW"), Qt::LeftButton);
        QVERIFY(save->isEnabled());
        // setText replaces the whole content, which keyClicks would only append to. A box holding
        // only blanks counts as empty and disables saving again.
        child<QLineEdit>(o, "txtPLZ")->setText(QStringLiteral("  "));
        QVERIFY(!save->isEnabled());  // a blank box
        child<QLineEdit>(o, "txtPLZ")->setText(QStringLiteral("12345"));
        QVERIFY(save->isEnabled());
        QVERIFY(o->grab().save(kShots + QStringLiteral("besitzer.png")));
        // After the owner: the codes, shown once; going on needs the confirmation.
        onModal<frmRecoveryCodes>([](frmRecoveryCodes* r) {
            QCOMPARE(r->windowTitle(), QStringLiteral("Wiederherstellungscodes"));
            const QStringList codes = r->sheet().codes();
            QCOMPARE(codes.size(), 10);
            for (const QString& code : codes) QVERIFY(child<QLabel>(r, "lblCodes")->text().contains(code));
            QVERIFY(child<QLabel>(r, "lblHinweis")->text().contains(QStringLiteral("getrennt vom Stick")));
            QCOMPARE(r->sheet().owner(), QStringLiteral("Anna Muster, BK Nord"));
            auto* weiter = child<QPushButton>(r, "btnWeiter");
            QVERIFY(!weiter->isEnabled());
            // Escape does not close the codes dialog, so the codes cannot be skipped without the
            // confirmation.
            QTest::keyClick(r, Qt::Key_Escape);
            QVERIFY(r->isVisible());  // not lost unseen
            QVERIFY(r->grab().save(kShots + QStringLiteral("wiederherstellungscodes.png")));
            QTest::mouseClick(child<QCheckBox>(r, "chkAufbewahrt"), Qt::LeftButton);
            QVERIFY(weiter->isEnabled());
            QTest::mouseClick(weiter, Qt::LeftButton);
            QVERIFY(!r->isVisible());
        });
        // This click saves the owner and opens the codes dialog, which the inner handler above
        // answers.
        QTest::mouseClick(save, Qt::LeftButton);
    });
    QTest::mouseClick(v.identification, Qt::LeftButton);

    // After the whole chain the password is accepted, the dialog is closed and no pending password
    // is left in handOver.
    QVERIFY(c.handOver.passwordAccepted);
    QVERIFY(!dlg.isVisible());
    QVERIFY(c.handOver.pendingPassword.isEmpty());
    // Row 0 now holds an entry that only the chosen password unwraps. MW is "W" from the optW
    // choice, and Ort is "Stadt" because the typed "Stadt  " lost its trailing blanks.
    QVERIFY(KeyWrap::unwrapWithPassword(rowZero(c, "Passwort"), QStringLiteral("Geheim1")));
    QCOMPARE(rowZero(c, "MW"), QStringLiteral("W"));
    QCOMPARE(rowZero(c, "BesitzerName"), QStringLiteral("Muster"));
    QCOMPARE(rowZero(c, "Ort"), QStringLiteral("Stadt"));
    // Every code row ID greater than 0 now wraps the key, one row per code.
    for (const QString& row : codeRows(c)) QVERIFY(RecoveryCodes::wrapsKey(row));
    // The stick is encrypted from here on: the base rows are, and only the password opens them.
    AppContext& again = nextRun(stick);
    // In the next run the base rows are stored scrambled. The raw holiday name begins with "~1"
    // rather than the plain default name.
    QVERIFY(again.scrambler.encrypted());
    Recordset rule(again.db, QStringLiteral("SELECT * FROM t_FeierTage WHERE ID = 1"));
    const QString name = QString::fromUtf8(schema::defaultHolidayRules().front().name);
    QVERIFY(rule.text(QStringLiteral("Name")).startsWith(QStringLiteral("~1")));
    // Only after the password is entered in that run does lookupName return the plain default name
    // again.
    QVERIFY(runWith(stick, QStringLiteral("Geheim1")));
    QCOMPARE(lookupName(stick.ctx->db, stick.ctx->scrambler, Tables::FeierTage, 1), name);
}

void SecurityDialogsTest::ownerDialogLeftKeepsTheNewStick()
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    // Row 0 as it is before any input. Leaving the owner dialog with btnEnde must leave this
    // value, t_Date and the code rows unchanged.
    const QString marker = rowZero(c, "Passwort");
    onModal<frmPasswort>([](frmPasswort* d) {
        PasswordView v(*d);
        QTest::keyClicks(v.password, QStringLiteral("Geheim1"));
        QTest::keyClicks(v.repeat, QStringLiteral("Geheim1"));
        onModal<frmBesitzer>([](frmBesitzer* o) {
            fillOwner(o, true);
            QTest::mouseClick(child<QToolButton>(o, "btnEnde"), Qt::LeftButton);
        });
        QTest::mouseClick(v.identification, Qt::LeftButton);
    });
    // Leaving the owner dialog makes runPasswordDialog return false, so the program does not
    // start.
    QVERIFY(!runPasswordDialog(c));
    QCOMPARE(rowZero(c, "Passwort"), marker);
    QVERIFY(Recordset(c.db, QStringLiteral("SELECT * FROM t_Date")).empty());
    for (const QString& row : codeRows(c)) QVERIFY(row.isEmpty());  // no codes either
}

void SecurityDialogsTest::normalStartAndPasswordChange()
{
    TestStick stick;
    // Gives the stick an owner and the password "Geheim1", so the dialog opens in its normal
    // single-box layout.
    test::establishOwner(*stick.ctx, QStringLiteral("Geheim1"));
    {
        AppContext& c = nextRun(stick);
        frmPasswort dlg(c);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        PasswordView v(dlg);
        QCOMPARE(v.instruction->text(), QStringLiteral("Geben Sie bitte Ihr Passwort ein oder klicken Sie 'Ändern', "
                                                       "um Ihr bestehendes Passwort zu ändern."));
        // In normal mode the repeat box and Identifikation are hidden. Ändern is visible but stays
        // disabled until something is typed.
        QVERIFY(!v.repeat->isVisible() && !v.repeatLabel->isVisible() && !v.identification->isVisible());
        QVERIFY(v.change->isVisible() && !v.change->isEnabled());
        QTest::keyClicks(v.password, QStringLiteral("Geheim1"));
        QVERIFY(v.change->isEnabled());
        QVERIFY(dlg.grab().save(kShots + QStringLiteral("passwort_normal.png")));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());  // no cancel button
        QTest::keyClick(v.password, Qt::Key_F1);
        // F1 in the password box records a help call with this topic text.
        QCOMPARE(stick.platform.helpCalls.last(), QStringLiteral("3:Einleitung"));

        // "Ändern": the password is checked first, then the new one is typed twice.
        QTest::mouseClick(v.change, Qt::LeftButton);
        // Ändern first checks the typed password. When it is correct, the dialog switches to
        // change mode, clears the box and shows the repeat box for the new password.
        QVERIFY(dlg.changeMode());
        QVERIFY(!v.change->isVisible() && v.repeat->isVisible());
        QVERIFY(v.password->text().isEmpty());
        QVERIFY(v.instruction->text().startsWith(QStringLiteral("Geben Sie Ihr neues Passwort 2 mal ein. Bitte gut merken.")));
        QTest::keyClicks(v.password, QStringLiteral("Neu1"));
        // The comparison is case-sensitive: "Neu1" against "neu1" gives the mismatch message under
        // the title "Passwortfehler", and the dialog stays in change mode.
        QTest::keyClicks(v.repeat, QStringLiteral("neu1"));
        QTest::mouseClick(v.ok, Qt::LeftButton);
        QCOMPARE(stick.platform.lastMessage(),
                 QStringLiteral("Ihre beiden Eingaben sind nicht identisch. Bitte überprüfen und neu eingeben..."));
        QCOMPARE(stick.platform.messages.back().title, QStringLiteral("Passwortfehler"));
        QVERIFY(dlg.isVisible() && dlg.changeMode());
        v.password->clear();
        v.repeat->clear();
        // With both boxes empty the dialog gives its own message and stays open instead of
        // accepting.
        QTest::mouseClick(v.ok, Qt::LeftButton);
        QCOMPARE(stick.platform.lastMessage(), QStringLiteral("Sie haben kein Passwort eingegeben..."));
        QVERIFY(dlg.isVisible());
        QTest::keyClicks(v.password, QStringLiteral("Neu1"));
        QTest::keyClicks(v.repeat, QStringLiteral("Neu1"));
        QTest::mouseClick(v.ok, Qt::LeftButton);
        QVERIFY(c.handOver.passwordAccepted);
        QVERIFY(!dlg.isVisible());
        // A successful change leaves the failure counter at "0".
        QCOMPARE(counter(c), QStringLiteral("0"));
    }
    // The old password now fails and raises the counter to "1". The new one is accepted and resets
    // it to "0".
    QVERIFY(!runWith(stick, QStringLiteral("Geheim1")));
    QCOMPARE(counter(*stick.ctx), QStringLiteral("1"));
    QVERIFY(runWith(stick, QStringLiteral("Neu1")));  // a correct password after a failure clears the counter
    QCOMPARE(counter(*stick.ctx), QStringLiteral("0"));
    // nextRun clears end requests, so this checks only the last run.
    QVERIFY(!stick.platform.endRequested());
}

void SecurityDialogsTest::wrongPasswordWhileChangingEndsTheProgram()
{
    TestStick stick;
    test::establishOwner(*stick.ctx, QStringLiteral("Geheim1"));
    AppContext& c = nextRun(stick);
    onModal<frmPasswort>([](frmPasswort* d) {
        PasswordView v(*d);
        QTest::keyClicks(v.password, QStringLiteral("Falsch"));
        // Ändern with a wrong password ends the program immediately, instead of entering change
        // mode.
        QTest::mouseClick(v.change, Qt::LeftButton);
    });
    QVERIFY(!runPasswordDialog(c));
    QVERIFY(stick.platform.endRequested());
    // The database is closed and an end is requested, yet the next run still reads the counter as
    // "1", so the failure was written before closing.
    QVERIFY(!c.db.isOpen());
    QCOMPARE(counter(nextRun(stick)), QStringLiteral("1"));
}

void SecurityDialogsTest::fourFailuresLockTheStickAcrossRuns()
{
    TestStick stick;
    test::establishOwner(*stick.ctx, QStringLiteral("Geheim1"));
    // A wrong password ends the program with a word, not silently.
    const char* const said[] = {"noch 3 Versuche.", "noch 2 Versuche.", "einen letzten Versuch.",
                                "Der Stick ist jetzt gesperrt."};
    // Runs 1 to 4 each give one wrong password. The counter equals the run number, and the single
    // message of each run names the attempts left.
    for (int run = 1; run <= 4; ++run) {
        QVERIFY(!runWith(stick, QStringLiteral("Falsch")));
        QCOMPARE(counter(*stick.ctx), QString::number(run));
        // Exactly one message per run, because nextRun clears the list before each run.
        QCOMPARE(stick.platform.messages.size(), size_t(1));
        const auto& m = stick.platform.messages[0];
        QVERIFY(m.text.startsWith(QStringLiteral("Das Passwort ist falsch. Das Programm wird beendet.\r\n")));
        QVERIFY2(m.text.contains(QString::fromUtf8(said[run - 1])), qPrintable(m.text));
        QCOMPARE(m.title, QStringLiteral("Passwortfehler"));
    }
    // From run 5 on the stick is locked. Even the correct password (typed in run 6) is refused,
    // and the counter keeps rising to the run number.
    for (int run = 5; run <= 6; ++run) {
        AppContext& c = nextRun(stick);
        frmPasswort dlg(c);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        PasswordView v(dlg);
        // In the locked layout only the password box and OK remain, for a recovery code. The
        // instruction shows the owner's name, school and address.
        QVERIFY(dlg.lock().locked());
        // Only a recovery code can be typed: the box stays, below the finder message.
        QVERIFY(v.password->isVisible() && v.passwordLabel->isVisible());
        // The password box must sit below the taller instruction label and must not overlap it.
        QVERIFY(v.password->geometry().top() > v.instruction->geometry().bottom());
        QVERIFY(!v.repeat->isVisible() && !v.repeatLabel->isVisible());
        QVERIFY(!v.change->isVisible() && !v.identification->isVisible());
        QVERIFY(v.ok->isVisible() && v.ok->isEnabled());
        QVERIFY(v.instruction->text().contains(
            QStringLiteral("Dieser Stick gehört: \r\nAnna Muster\r\nBK Nord\r\nWeg 1\r\n12345 Stadt\r\n")));
        QVERIFY(v.instruction->geometry().bottom() > v.repeat->geometry().bottom());  // 2.1 times as high
        if (run == 5) QVERIFY(dlg.grab().save(kShots + QStringLiteral("passwort_gesperrt.png")));
        // Even the owner's right password is refused while the stick is locked.
        if (run == 6) QTest::keyClicks(v.password, QStringLiteral("Geheim1"));
        QTest::mouseClick(v.ok, Qt::LeftButton);
        QVERIFY(!c.handOver.passwordAccepted);
        QCOMPARE(counter(c), QString::number(run));
        QVERIFY(stick.platform.lastMessage().startsWith(QStringLiteral("Der Stick ist gesperrt.")));
    }
}

void SecurityDialogsTest::lockedStickTakesARecoveryCode()
{
    TestStick stick;
    test::establishOwner(*stick.ctx, QStringLiteral("Geheim1"));
    const QStringList codes = RecoveryCodes::generate();
    RecoveryCodes::store(stick.ctx->db, codes);
    // A counter of 4 puts the stick in the same locked state that four wrong runs produce.
    writeFailCounter(stick.ctx->db, 4);
    // The runWith handler only enters the code and clicks OK, so runPasswordDialog returns false.
    // The message confirms that a recovery code was entered.
    QVERIFY(!runWith(stick, codes[4]));
    QVERIFY(stick.platform.sawMessage(QStringLiteral("Es wurde ein Wiederherstellungscode eingegeben.")));
    AppContext& reset = nextRun(stick);
    // In the next run the counter is back at "0", and row 0 holds resetMarker() instead of the
    // owner's password entry.
    QCOMPARE(counter(reset), QStringLiteral("0"));
    QCOMPARE(rowZero(reset, "Passwort"), resetMarker());
}

void SecurityDialogsTest::recoveryCodeFlowFromFirstPasswordToUsedCode()
{
    TestStick stick;
    // Returns the ten codes shown during the first-password flow. The stick then has an owner and
    // is encrypted with "Geheim1".
    const QStringList codes = chooseFirstPassword(*stick.ctx, QStringLiteral("Geheim1"));
    QCOMPARE(codes.size(), 10);
    QVERIFY(stick.ctx->handOver.passwordAccepted);
    AppContext& first = *stick.ctx;
    // A scrambled class name written under the first key. Reading it back after recovery shows the
    // data stayed readable.
    first.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (1, ?)"),
                        {first.scrambler.scramble(QStringLiteral("FI 21"))});
    writeFailCounter(first.db, 4);

    // The locked stick takes the code; the data open and a new password is asked for at once.
    AppContext& c = nextRun(stick);
    auto renewed = std::make_shared<QStringList>();
    // The code is typed in lower case, so acceptance does not depend on the case of the code.
    onModal<frmPasswort>([typed = codes[2].toLower(), renewed, &stick](frmPasswort* d) {
        PasswordView v(*d);
        QTest::keyClicks(v.password, typed);
        QTest::mouseClick(v.ok, Qt::LeftButton);
        // After a valid code the dialog stays open in recovery mode and asks twice for a new
        // password, with the box cleared.
        QVERIFY(d->isVisible() && d->recoveryMode());
        QVERIFY(v.instruction->text().startsWith(QStringLiteral("Der Wiederherstellungscode wurde angenommen.")));
        QVERIFY(v.password->isVisible() && v.repeat->isVisible() && v.repeatLabel->isVisible());
        QVERIFY(v.password->text().isEmpty());
        QVERIFY(v.password->geometry().top() > v.instruction->geometry().bottom());
        QVERIFY(v.repeat->geometry().top() > v.password->geometry().bottom());
        QVERIFY(!v.change->isVisible() && !v.identification->isVisible());
        QVERIFY(d->grab().save(kShots + QStringLiteral("passwort_nach_code.png")));
        QTest::keyClicks(v.password, QStringLiteral("Neu9"));
        QTest::keyClicks(v.repeat, QStringLiteral("Neu8"));
        QTest::mouseClick(v.ok, Qt::LeftButton);
        // A mismatch in recovery mode gives the same message as in change mode and keeps the
        // dialog open.
        QVERIFY(stick.platform.lastMessage().startsWith(QStringLiteral("Ihre beiden Eingaben sind nicht identisch.")));
        QVERIFY(d->isVisible());
        v.repeat->clear();
        QTest::keyClicks(v.repeat, QStringLiteral("Neu9"));
        // Registered before the OK click, which stores the new password and opens the codes dialog
        // for a fresh set.
        onModal<frmRecoveryCodes>([renewed](frmRecoveryCodes* r) { confirmCodes(r, renewed.get()); });
        QTest::mouseClick(v.ok, Qt::LeftButton);
    });
    QVERIFY(runPasswordDialog(c));
    QVERIFY(!stick.platform.endRequested());
    QCOMPARE(renewed->size(), 10);
    // The class name written before recovery reads back as "FI 21", so the data key was kept. The
    // counter is "0".
    QCOMPARE(lookupName(c.db, c.scrambler, Tables::Klasse, 1), QStringLiteral("FI 21"));
    QCOMPARE(counter(c), QStringLiteral("0"));

    QVERIFY(runWith(stick, QStringLiteral("Neu9")));
    QCOMPARE(lookupName(stick.ctx->db, stick.ctx->scrambler, Tables::Klasse, 1), QStringLiteral("FI 21"));
    // Each of these three inputs is refused: the used code, a code from the replaced set and the
    // old password. Together they raise the counter to "3".
    QVERIFY(!runWith(stick, codes[2]));  // used once, gone
    QVERIFY(!runWith(stick, codes[7]));  // the earlier set is void
    QVERIFY(!runWith(stick, QStringLiteral("Geheim1")));
    QVERIFY(!stick.platform.endRequested());
    QCOMPARE(counter(*stick.ctx), QStringLiteral("3"));
    // Nothing fixed opens the stick.
    for (const QString& fixed : {QStringLiteral("QRV"), QStringLiteral("NEUPW"), QStringLiteral("Wolke7Stift")})
        QVERIFY(!runWith(stick, fixed));
    // The last run ends without a data key loaded. It shows no recovery-code message, since
    // messages are cleared per run.
    QVERIFY(!stick.ctx->scrambler.hasDataKey());
    QVERIFY(!stick.platform.sawMessage(QStringLiteral("Wiederherstellungscode eingegeben")));
}

void SecurityDialogsTest::upgradedStickGetsItsCodesOnce()
{
    TestStick stick;
    test::establishOwner(*stick.ctx, QStringLiteral("Geheim1"));
    // Replaces the code rows with rows in the form an earlier version wrote, before a correct
    // login on an owned stick.
    writeEarlierMasterRows(*stick.ctx);
    AppContext& c = nextRun(stick);
    auto shown = std::make_shared<QStringList>();
    onModal<frmPasswort>([shown](frmPasswort* d) {
        PasswordView v(*d);
        QTest::keyClicks(v.password, QStringLiteral("Geheim1"));
        onModal<frmRecoveryCodes>([shown](frmRecoveryCodes* r) { confirmCodes(r, shown.get()); });
        // The first correct login on such a stick shows ten new codes, and the handler confirms
        // them.
        QTest::mouseClick(v.ok, Qt::LeftButton);
    });
    QVERIFY(runPasswordDialog(c));
    QCOMPARE(shown->size(), 10);
    const QStringList rows = codeRows(c);
    QCOMPARE(rows.size(), 10);
    // Each new row matches the code shown at the same position, which relies on codeRows returning
    // rows in ID order.
    for (int i = 0; i < 10; ++i) QVERIFY(RecoveryCodes::matches(rows[i], shown->at(i)));
    // The next start shows nothing more (a second dialog would wait here): the rows stay.
    QVERIFY(runWith(stick, QStringLiteral("Geheim1")));
    QCOMPARE(codeRows(*stick.ctx), rows);
    // The text stored in row 10 by writeEarlierMasterRows does not open the upgraded stick.
    QVERIFY(!runWith(stick, QStringLiteral("QRV")));
}

void SecurityDialogsTest::recoveryCodeSheetPrintsAndSaves()
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    // The sheet is built directly from freshly generated codes, an owner line and the context's
    // current date, without going through the password flow.
    const RecoveryCodeSheet sheet(RecoveryCodes::generate(), QStringLiteral("Anna Muster, BK Nord"), c.today());
    frmRecoveryCodes dlg(c, sheet);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Every control can be found by its name.
    for (const char* name : {"btnDrucken", "btnPdf", "btnWeiter", "lblCodes"})
        QVERIFY(!child<QWidget>(&dlg, name)->accessibleName().isEmpty());
    // Every visible direct child must lie fully inside the dialog. On failure the child's object
    // name is reported.
    for (QWidget* w : dlg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible()) QVERIFY2(dlg.rect().contains(w->geometry()), qPrintable(w->objectName()));

    // A PDF, proposed beside the program's folder only by name (the computer, not the stick).
    const QString pdf = QDir(QDir::tempPath()).filePath(QStringLiteral("quorvan_codes_%1").arg(QCoreApplication::applicationPid()));
    // Queued answer for the next file dialog, which the test platform returns instead of asking.
    stick.platform.fileAnswers.push_back(pdf);
    QTest::mouseClick(child<QPushButton>(&dlg, "btnPdf"), Qt::LeftButton);
    QCOMPARE(stick.platform.fileDialogs.size(), qsizetype(1));
    QFile file(pdf + QStringLiteral(".pdf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF-". The size check makes sure more than a header was written.
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 1000);
    file.close();
    // Saving to a folder off the stick shows no message at all.
    QVERIFY(stick.platform.messages.empty());

    // On the stick itself only after a warning; "No" writes nothing.
    const QString onStick = stick.path(QStringLiteral("codes.pdf"));
    stick.platform.fileAnswers.push_back(onStick);
    // Queues "No" for the warning about saving on the stick, so no file may appear there.
    stick.platform.answers.push_back(MsgAnswer::No);
    QTest::mouseClick(child<QPushButton>(&dlg, "btnPdf"), Qt::LeftButton);
    QVERIFY(stick.platform.lastMessage().startsWith(QStringLiteral("Die Datei liegt auf dem Stick.")));
    QVERIFY(!QFile::exists(onStick));
    // A folder that cannot be written says so.
    stick.platform.fileAnswers.push_back(QStringLiteral("/nonexistent/dir/codes.pdf"));
    QTest::mouseClick(child<QPushButton>(&dlg, "btnPdf"), Qt::LeftButton);
    QVERIFY(stick.platform.lastMessage().startsWith(QStringLiteral("Die Datei konnte nicht geschrieben werden")));
    // The printer dialog cancelled: nothing happens.
    stick.platform.printerAccepts = false;
    const size_t before = stick.platform.messages.size();
    QTest::mouseClick(child<QPushButton>(&dlg, "btnDrucken"), Qt::LeftButton);
    QCOMPARE(stick.platform.messages.size(), before);
    QTest::mouseClick(child<QCheckBox>(&dlg, "chkAufbewahrt"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&dlg, "btnWeiter"), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    // Renders the PDF to a screenshot only when pdftoppm is installed. Its exit code is not
    // checked.
    if (QFile::exists(QStringLiteral("/usr/bin/pdftoppm")))
        QProcess::execute(QStringLiteral("/usr/bin/pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                           pdf + QStringLiteral(".pdf"), kShots + QStringLiteral("wiederherstellungscodes_pdf")});
    // Removes the temporary PDF, which lives outside the stick.
    QFile::remove(pdf + QStringLiteral(".pdf"));
}

void SecurityDialogsTest::serviceCodePreparesOnlyAStickWithoutOwner()
{
    TestStick stick;
    // A fixed time, because serviceCodeAt derives the code from the given moment.
    stick.platform.now = QDateTime(QDate(2024, 3, 15), QTime(10, 27));
    const QString code = PasswordLock::serviceCodeAt(stick.platform.now);
    {
        AppContext& c = *stick.ctx;
        // Removes holiday rows and sets the counter to "3", so the checks below show that
        // preparation restores 19 holiday rows, writes 11 password rows and resets the counter.
        c.db.execute(QStringLiteral("DELETE * FROM t_FeierTage WHERE ID > 5"));
        writeProfile(c.db, c.undo, QStringLiteral("Passwort"), QStringLiteral("3"));
        onModal<frmPasswort>([code](frmPasswort* d) {
            PasswordView v(*d);
            // The code is typed in upper case in both boxes and still recognised.
            QTest::keyClicks(v.password, code.toUpper());
            QTest::keyClicks(v.repeat, code.toUpper());
            QTest::mouseClick(v.identification, Qt::LeftButton);
        });
        // Preparing the stick does not start the program. It ends with the success message.
        QVERIFY(!runPasswordDialog(c));
        QVERIFY(stick.platform.endRequested());
        QCOMPARE(stick.platform.lastMessage(), QStringLiteral("Der Stick wurde fehlerfrei erstellt..."));
        QCOMPARE(Recordset(c.db, QStringLiteral("SELECT * FROM t_Passwort")).recordCount(), 11);
        QCOMPARE(Recordset(c.db, QStringLiteral("SELECT * FROM t_FeierTage")).recordCount(), 19);
        QCOMPARE(counter(c), QStringLiteral("0"));
    }
    // On a stick with an owner the code is just a wrong password.
    test::establishOwner(*stick.ctx, QStringLiteral("Geheim1"));
    QVERIFY(!runWith(stick, code));
    QVERIFY(!stick.platform.endRequested());
    QCOMPARE(stick.platform.messages.size(), size_t(1));
    QVERIFY(stick.platform.lastMessage().startsWith(QStringLiteral("Das Passwort ist falsch.")));
    QCOMPARE(counter(*stick.ctx), QStringLiteral("1"));
    QVERIFY(verifyPasswordHash(rowZero(*stick.ctx, "Passwort"), QStringLiteral("Geheim1")));
    // Without row 0 the stick has no owner again.
    stick.ctx->db.execute(QStringLiteral("DELETE * FROM t_Passwort WHERE ID = 0"));
    QVERIFY(!runWith(stick, code));
    QVERIFY(stick.platform.sawMessage(QStringLiteral("Der Stick wurde fehlerfrei erstellt...")));
}

void SecurityDialogsTest::backupDialog()
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    frmDatenSicherung dlg(c);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Datensicherung / Datenrekonstruktion"));
    QCOMPARE(child<QToolButton>(&dlg, "btnEnde")->toolTip(), QStringLiteral("Fenster schließen"));
    QVERIFY(dlg.grab().save(kShots + QStringLiteral("datensicherung.png")));

    // The backup file name is supplied through the queued file answer, on the stick's own folder.
    const QString backup = stick.path(QStringLiteral("IAS20240315.DAS"));
    stick.platform.fileAnswers.push_back(backup);
    QTest::mouseClick(child<QToolButton>(&dlg, "btnSichern"), Qt::LeftButton);
    QCOMPARE(stick.platform.lastMessage(), QStringLiteral("Datensicherung war erfolgreich!"));
    // A successful backup leaves the dialog open and the file present.
    QVERIFY(dlg.isVisible() && QFile::exists(backup));

    QTest::keyClick(&dlg, Qt::Key_Escape);  // btnEnde is the cancel button
    QVERIFY(!dlg.isVisible());

    // The dialog is reopened after Escape. A restore from the same file requests the program's end
    // and closes the dialog.
    dlg.show();
    stick.platform.fileAnswers.push_back(backup);
    QTest::mouseClick(child<QToolButton>(&dlg, "btnRekonstruktion"), Qt::LeftButton);
    QVERIFY(stick.platform.endRequested());
    QVERIFY(!dlg.isVisible());  // the program ends after a restore
}

void SecurityDialogsTest::deleteDialog()
{
    TestStick stick;
    AppContext& c = *stick.ctx;
    // A class row that the delete-all flow is expected to remove.
    c.db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (1, ?)"),
                    {c.scrambler.scramble(QStringLiteral("FI 21"))});
    {
        frmDelete dlg(c);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Alle Daten löschen"));
        QVERIFY(child<QLabel>(&dlg, "lblWarnung")->text().startsWith(QStringLiteral("Achtung!\r\nMit dieser Funktion")));
        QVERIFY(dlg.grab().save(kShots + QStringLiteral("loeschen.png")));
        // Escape does not close this dialog. btnEnde closes it without deleting, so the class row
        // is still there.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        QTest::mouseClick(child<QToolButton>(&dlg, "btnEnde"), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(Recordset(c.db, QStringLiteral("SELECT * FROM t_Klasse")).recordCount(), 1);
    }
    // The handler confirms with OK in the modal dialog that openDeleteAllDialog opens.
    onModal<frmDelete>([](frmDelete* d) { QTest::mouseClick(child<QPushButton>(d, "btnOK"), Qt::LeftButton); });
    openDeleteAllDialog(c);
    QVERIFY(stick.platform.endRequested());
    // Confirming requests the end, writes "OK" to Program/Daten in the settings, and leaves
    // t_Klasse empty in the next run.
    QCOMPARE(c.settings.read(QStringLiteral("Program"), QStringLiteral("Daten")), QStringLiteral("OK"));
    QCOMPARE(Recordset(nextRun(stick).db, QStringLiteral("SELECT * FROM t_Klasse")).recordCount(), 0);
}

QTEST_MAIN(SecurityDialogsTest)
#include "SecurityDialogsTest.moc"
