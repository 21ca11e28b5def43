/*
 * Drives the real main window frmStart through start, login, menus, close and database failures on
 * test sticks, checking what the scripted platform records: messages, end requests and answers.
 * Most tests build an owned, closed stick with ownedStick, queue the password answer with
 * typePassword or logIn, call load(), and then look at the window, the database and the stored
 * settings. A start that fails must request the program end, show exactly one message and leave
 * the database closed. A normal close stores the window geometry under Forms/Übersicht and leaves
 * a newest log entry of kind 0; a program end requested before the close skips both.
 */
#include "core/gui/Accessibility.h"
#include "AccessibilityCheck.h"
#include "core/DataAccess.h"
#include "masterdata/gui/MasterDataPane.h"
#include "ModalHelper.h"
#include "masterdata/gui/NavTree.h"
#include "core/Profile.h"
#include "core/Recordset.h"
#include "core/StickSetup.h"
#include "TestStick.h"
#include "core/Version.h"
#include "app/Wiring.h"
#include "security/gui/frmPasswort.h"
#include "app/frmStart.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::security;
using quorvan::test::TestStick;

namespace {

// The single password of every owned stick in this file; only wrongPasswordEndsWithItsMessage
// types another one.
const QString kPassword = QStringLiteral("Geheim#1");

// The password dialog answers with the given text and OK.
void typePassword(const QString& text)
{
    // The handler is registered before the dialog exists and runs when a frmPasswort is shown
    // modally, so it has to be queued before load() opens the dialog.
    test::onModal<frmPasswort>([text](frmPasswort* d) {
        QTest::keyClicks(test::child<QLineEdit>(d, "txtPasswort"), text);
        QTest::mouseClick(test::child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
}

// A stick with an owner (encrypted, as new sticks are), closed again: the program opens it itself at start.
std::unique_ptr<TestStick> ownedStick(TestStick::Kind kind = TestStick::Kind::New)
{
    // kind defaults to New; Older gives a database that load() has to upgrade, which the two
    // upgrade tests rely on.
    auto stick = std::make_unique<TestStick>(kind);
    test::establishEncryptedOwner(*stick->ctx, kPassword);
    // The database is closed after the owner is written because load() opens it itself; the tests
    // that expect a closed database after a failed start depend on this.
    stick->ctx->closeDatabase();
    return stick;
}

// The start with the owner's password typed; true when the main window loaded
// (and, with show, is on screen).
bool logIn(frmStart& w, bool show = false)
{
    // The answer is queued first, since load() shows the password dialog during the start.
    typePassword(kPassword);
    if (!w.load()) return false;
    // Without show the window is only loaded; tests that need exposure, activation or a stored
    // geometry pass true.
    if (!show) return true;
    w.show();
    // False when the window is not exposed within QTest's default wait.
    return QTest::qWaitForWindowExposed(&w);
}

int newestLogKind(AppContext& c)
{
    // Ordered by ID descending, so row 0 is the newest entry; -1 stands for an empty log.
    Recordset rs(c.db, QStringLiteral("SELECT KZ FROM t_LOG ORDER BY ID DESC"));
    return rs.empty() ? -1 : rs.value(0).toInt();
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingDatabaseEndsWithTheStickMessage();
    void wrongPasswordEndsWithItsMessage();
    void normalStartShowsVersionTreeAndUndoCaption();
    void olderDatabaseIsUpgradedAtStart();
    void failedUpgradeEndsWithItsMessage();
    void settingsMenuOffersDeleteAllUntilUsed();
    void unloadWritesBarrierClosesAndStoresGeometry();
    void programEndSkipsTheUnloadSteps();
    void unsavedInputKeepsTheWindowOpenUnlessDropped();
    void windowKeepsItsSmallestSize();
    void firstActivationRestoresOnlyThePosition();
    void undoFromTheMenuRebuilds();
    void databaseErrorsAreShownAndTheProgramRunsOn();
    void startOnADamagedTableEndsWithTheStickMessage();
    void everyWindowIsNamedForScreenReaders();
};

// Each kind gets a fresh empty stick: "missing" leaves the file absent, "empty" leaves a zero-byte
// file and "foreign" leaves a database whose only table is a t_Klasse of another layout. All three
// must end the same way.
void MainWindowTest::missingDatabaseEndsWithTheStickMessage()
{
    // A missing file, an emptied one and a database of another program.
    for (const char* kind : {"missing", "empty", "foreign"}) {
        TestStick stick(TestStick::Kind::Empty);
        const QString path = stick.ctx->databasePath();
        if (qstrcmp(kind, "empty") == 0) {
            QFile f(path);
            // Opening with WriteOnly creates the file, or truncates it, to zero bytes; the QFile
            // closes it when it leaves the scope.
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (qstrcmp(kind, "foreign") == 0) {
            Database other;
            other.create(path);
            other.executeRaw(QStringLiteral("CREATE TABLE t_Klasse (ID INTEGER, Name TEXT)"));
        }
        frmStart w(*stick.ctx);
        // The kind is the failure text, so a failing run names which of the three cases broke.
        QVERIFY2(!w.load(), kind);
        QVERIFY(stick.platform.endRequested());
        QCOMPARE(stick.platform.messages.size(), size_t(1));
        QVERIFY(stick.platform.lastMessage().startsWith(QStringLiteral("Bitte überprüfen Sie Ihren Stick.")));
        QVERIFY(stick.platform.lastMessage().endsWith(QStringLiteral("Quorvan wird beendet!")));
        // The stick message is an information, not an error, in all three cases.
        QCOMPARE(stick.platform.messages.back().icon, MsgIcon::Information);
        QVERIFY(!stick.ctx->db.isOpen());
    }
}

void MainWindowTest::wrongPasswordEndsWithItsMessage()
{
    auto stick = ownedStick();
    {
        // The window lives in its own scope and is destroyed before the scrambler is called below,
        // so the report has to reach the platform without a window.
        frmStart w(*stick->ctx);
        typePassword(QStringLiteral("falsch"));
        QVERIFY(!w.load());
        QVERIFY(stick->platform.endRequested());
        QCOMPARE(stick->platform.messages.size(), size_t(1));
        QVERIFY(stick->platform.lastMessage().startsWith(QStringLiteral("Das Passwort ist falsch. Das Programm wird beendet.")));
        QVERIFY(!stick->ctx->db.isOpen());
    }
    // A damaged stored value read after the window is gone is still reported.
    stick->ctx->scrambler.unscramble(QString(50, QChar(0x015E)));
    // The long run of one repeated character cannot be unscrambled; the platform must still
    // receive Scrambler::unreadableMessage().
    QVERIFY(stick->platform.sawMessage(Scrambler::unreadableMessage()));
    auto& next = stick->reopen();
    // After the failed login, the Profile value Passwort of the reopened database reads "1".
    QCOMPARE(readProfile(next.db, QStringLiteral("Passwort")), QStringLiteral("1"));
}

void MainWindowTest::normalStartShowsVersionTreeAndUndoCaption()
{
    auto stick = ownedStick();
    frmStart w(*stick->ctx);
    QVERIFY(logIn(w));
    QVERIFY(!stick->platform.endRequested());
    // The title is "Quorvan", two spaces, then versionText().
    QCOMPARE(w.windowTitle(), QStringLiteral("Quorvan  ") + versionText());
    QCOMPARE(w.helpKeyword(), QStringLiteral("Übersicht"));
    // The fail counter is security bookkeeping: nothing of the login is undoable.
    QCOMPARE(w.undoAction()->text().remove(QLatin1Char('&')), QStringLiteral("Rückgängig: nicht möglich"));
    QVERIFY(!w.undoAction()->isEnabled());
    // "TV" is the object name under which the navigation tree is found.
    auto* tree = w.findChild<QWidget*>(QStringLiteral("TV"));
    QVERIFY(tree);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    // A screenshot is saved for inspection; no check reads it.
    w.grab().save(QStringLiteral("/tmp/shots/frmStart.png"));
    w.close();
}

void MainWindowTest::olderDatabaseIsUpgradedAtStart()
{
    auto stick = ownedStick(TestStick::Kind::Older);
    frmStart w(*stick->ctx);
    QVERIFY(logIn(w));
    // After load() the schema check finds nothing left to do, and t_AdressenB is present.
    QVERIFY(!needsSchemaUpgrade(*stick->ctx));
    QVERIFY(stick->ctx->db.hasTable(QStringLiteral("t_AdressenB")));
    w.close();
}

void MainWindowTest::failedUpgradeEndsWithItsMessage()
{
    auto stick = ownedStick(TestStick::Kind::Older);
    {
        // reopen returns the context with the database open; it is closed again so load() opens it
        // itself.
        auto& c = stick->reopen();
        // An extra Fax column in t_Schüler on an Older stick makes load() fail; the test expects
        // the upgrade message and an end request.
        c.db.addColumn(QStringLiteral("t_Schüler"), ColumnDef{QStringLiteral("Fax"), FieldType::Text, 50, {}, true});
        c.closeDatabase();
    }
    frmStart w(*stick->ctx);
    QVERIFY(!w.load());
    QVERIFY(stick->platform.endRequested());
    QVERIFY(stick->platform.lastMessage().startsWith(
        QStringLiteral("Die Anpassung der Daten konnte nicht vorgenommen werden oder ist schon vorgenommen worden!")));
}

void MainWindowTest::settingsMenuOffersDeleteAllUntilUsed()
{
    // With Program/Daten set to "OK" the menu loses its last entry "Alle Daten löschen": 7 entries
    // when unused, 6 when used. The first six keep the same order in both cases.
    for (bool used : {false, true}) {
        auto stick = ownedStick();
        if (used) stick->ctx->settings.write(QStringLiteral("Program"), QStringLiteral("Daten"), QStringLiteral("OK"));
        frmStart w(*stick->ctx);
        QVERIFY(logIn(w));
        const auto actions = w.settingsMenu()->actions();
        QCOMPARE(actions.size(), used ? 6 : 7);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("&Generelle freie Tage"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Unterrichtsausfall für eine &Klasse"));
        QCOMPARE(actions.at(2)->text(), QStringLiteral("Geburtstage"));
        QCOMPARE(actions.at(3)->text(), QStringLiteral("&Feiertage einstellen"));
        QCOMPARE(actions.at(4)->text(), QStringLiteral("Ferien importieren…"));
        QCOMPARE(actions.at(5)->text(), QStringLiteral("Kalender exportieren…"));
        if (!used) QCOMPARE(actions.at(6)->text(), QStringLiteral("Alle Daten löschen"));
        w.close();
    }
}

void MainWindowTest::unloadWritesBarrierClosesAndStoresGeometry()
{
    auto stick = ownedStick();
    {
        frmStart w(*stick->ctx);
        QVERIFY(logIn(w, true));
        // close() returns true when the close was accepted, which the unload must not prevent
        // here.
        QVERIFY(w.close());
        QVERIFY(!stick->ctx->db.isOpen());
        const QString geometry = stick->ctx->settings.read(QStringLiteral("Forms"), QStringLiteral("Übersicht"));
        // The stored geometry has five comma-separated fields, the last being the window state: 0
        // here for a normal window, 2 after maximizing.
        QCOMPARE(geometry.split(QLatin1Char(',')).size(), 5);
        QVERIFY(geometry.endsWith(QStringLiteral(",0")));
    }
    auto& next = stick->reopen();
    // The reopened database's newest log entry must have kind 0, the entry the unload writes.
    QCOMPARE(newestLogKind(next), 0);
}

void MainWindowTest::programEndSkipsTheUnloadSteps()
{
    auto stick = ownedStick();
    int before = 0;
    {
        frmStart w(*stick->ctx);
        QVERIFY(logIn(w));
        // The newest kind before the close is remembered; with endProgram() requested, close()
        // must neither change it nor store a geometry.
        before = newestLogKind(*stick->ctx);
        stick->platform.endProgram();
        QVERIFY(w.close());
        QVERIFY(stick->ctx->settings.read(QStringLiteral("Forms"), QStringLiteral("Übersicht")).isEmpty());
        // The test closes the database here before reopen reads the log.
        stick->ctx->closeDatabase();
    }
    auto& next = stick->reopen();
    QCOMPARE(newestLogKind(next), before);
}

void MainWindowTest::unsavedInputKeepsTheWindowOpenUnlessDropped()
{
    auto stick = ownedStick();
    frmStart w(*stick->ctx);
    QVERIFY(logIn(w, true));
    // A new class record: typing into txtDaten_0 makes dataChanged() true, which makes close() ask
    // whether to save.
    w.pane()->newRecord(Tables::Klasse);
    auto* name = w.findChild<QLineEdit*>(QStringLiteral("txtDaten_0"));
    QVERIFY(name);
    QTest::keyClicks(name, QStringLiteral("B2"));
    QVERIFY(w.pane()->dataChanged());

    // answers holds the replies to the next questions; Cancel refuses the close and the database
    // stays open.
    stick->platform.answers = {MsgAnswer::Cancel};
    QVERIFY(!w.close());
    QVERIFY(stick->ctx->db.isOpen());
    // Yes, but the class has no lessons: the save is refused with its message and
    // the input stays on screen.
    stick->platform.answers = {MsgAnswer::Yes};
    QVERIFY(!w.close());
    QVERIFY(stick->platform.sawMessage(QStringLiteral("Es wurde kein Wochentag mit einer Stundenanzahl eingetragen")));
    QCOMPARE(name->text(), QStringLiteral("B2"));
    // No drops the input, so the close goes through and closes the database.
    stick->platform.answers = {MsgAnswer::No};
    QVERIFY(w.close());
    QVERIFY(!stick->ctx->db.isOpen());
}

void MainWindowTest::windowKeepsItsSmallestSize()
{
    auto stick = ownedStick();
    frmStart w(*stick->ctx);
    QVERIFY(logIn(w, true));
    // A size below the minimum is clamped to minimumWindowSize(), 834 by 495; a larger size such
    // as 1200 by 800 is taken as asked.
    w.resize(300, 200);
    QCOMPARE(w.size(), frmStart::minimumWindowSize());
    QCOMPARE(frmStart::minimumWindowSize(), QSize(834, 495));
    w.resize(1200, 800);
    QCOMPARE(w.size(), QSize(1200, 800));
    // Another screenshot for inspection only.
    w.grab().save(QStringLiteral("/tmp/shots/frmStart_large.png"));
    w.close();
}

void MainWindowTest::firstActivationRestoresOnlyThePosition()
{
    const struct {
        const char* entry;
        QPoint pos;
    } cases[] = {
        {"1500", QPoint(0, 100)},                      // Top only: Left is 0
        {"1500,3000,99990,99990,2", QPoint(200, 100)},  // size and state are not applied
    };
    // A fresh stick per case; the entry is written before the window is built, so the first
    // activation finds it.
    for (const auto& k : cases) {
        auto stick = ownedStick();
        stick->ctx->settings.write(QStringLiteral("Forms"), QStringLiteral("Übersicht"), QLatin1String(k.entry));
        frmStart w(*stick->ctx);
        QVERIFY(logIn(w));
        // The size before showing; activation may move the window but must not resize or maximize
        // it.
        const QSize before = w.size();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.pos(), k.pos);
        QCOMPARE(w.size(), before);
        QVERIFY(!w.isMaximized());
        // Maximizing afterwards makes close() store state 2 as the last field of the entry.
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
        QVERIFY(w.close());
        QVERIFY(stick->ctx->settings.read(QStringLiteral("Forms"), QStringLiteral("Übersicht")).endsWith(QStringLiteral(",2")));
    }
}

void MainWindowTest::undoFromTheMenuRebuilds()
{
    auto stick = ownedStick();
    {
        // A change of the last run that undo can take back.
        AppContext& last = stick->reopen();
        // Written through last.undo, the profile change is a change of the last run that the undo
        // log holds.
        writeProfile(last.db, last.undo, QStringLiteral("LV Width Schüler"), QStringLiteral("100|"));
        last.closeDatabase();
    }
    frmStart w(*stick->ctx);
    QVERIFY(logIn(w, true));
    // Looks up a caption among the children of the first top-level item's fourth child;
    // ensureChildren runs first because those children are filled only when needed.
    auto occupationNode = [&w](const QString& caption) -> QTreeWidgetItem* {
        QTreeWidgetItem* beruf = w.pane()->tree()->topLevelItem(0)->child(3);
        w.pane()->tree()->ensureChildren(beruf);  // the records are read when needed
        for (int i = 0; i < beruf->childCount(); ++i)
            if (beruf->child(i)->text(0) == caption) return beruf->child(i);
        return nullptr;
    };
    // A new occupation saved from its panel stands in the tree.
    w.pane()->newRecord(Tables::Beruf);
    // txtDaten_1 is the name field of a new occupation; a new class uses txtDaten_0.
    auto* name = w.findChild<QLineEdit*>(QStringLiteral("txtDaten_1"));
    QVERIFY(name);
    QTest::keyClicks(name, QStringLiteral("Koch"));
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    QVERIFY(occupationNode(QStringLiteral("Koch")));
    QCOMPARE(w.undoAction()->text(), QStringLiteral("Rückgängig: Beruf Neu"));

    // Undo takes the row away and rebuilds the tree: the node is gone, the overview counts again.
    w.pane()->newRecord(Tables::Klasse);  // something else shown than the overview
    // After undo the overview comes back: the first top-level item is current, Picture1_4 is
    // visible, and Command1_3 says that no occupations exist.
    w.undoAction()->trigger();
    QVERIFY(!occupationNode(QStringLiteral("Koch")));
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("Picture1_4"))->isVisible());
    QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("Command1_3"))->text(),
             QStringLiteral("Es sind noch keine Berufe angelegt.\nBitte zu Beginn mindestens einen neuen Beruf anlegen."));
    QCOMPARE(w.pane()->tree()->currentItem(), w.pane()->tree()->topLevelItem(0));
    while (w.undoAction()->isEnabled()) w.undoAction()->trigger();
    QCOMPARE(w.undoAction()->text(), QStringLiteral("Rückgängig: nicht möglich"));
    w.close();
}

void MainWindowTest::databaseErrorsAreShownAndTheProgramRunsOn()
{
    // Each main-window command against a database made to fail. The error is shown
    // with its number and text and the program goes on; the unload still ends.
    const struct {
        // Used as the failure text, so each case names itself.
        const char* name;
        const char* failure;  // SQL that breaks the database; empty: the stick is pulled
        // Object name of the QAction that is looked up and triggered.
        const char* action;
        // True only when the command ends with the window hidden and the database closed.
        bool closes;
    } cases[] = {
        {"undo", "ALTER TABLE t_LOG RENAME TO kaputt", "mnuUndo", false},
        {"refresh", "ALTER TABLE \"t_Schüler\" RENAME COLUMN KlassenID TO kaputt", "mnuAktualisieren", false},
        {"new pupil with a damaged class table", "ALTER TABLE \"t_Klasse\" RENAME TO kaputt", "mnuNeu1", false},
        {"undo with the stick pulled", "", "mnuUndo", false},
        {"unload", "ALTER TABLE t_LOG RENAME TO kaputt", "mnuBeenden", true},
    };
    for (const auto& c : cases) {
        // A fresh stick per case, so one broken database does not carry over into the next case.
        auto stick = ownedStick();
        frmStart w(*stick->ctx);
        QVERIFY(logIn(w, true));
        auto& ctx = *stick->ctx;
        // Logs a new class with ID 99 so mnuUndo is enabled; the login's messages are then
        // cleared, so exactly one message can be counted.
        ctx.undo.logNew(99, Tables::Klasse);  // something to undo
        stick->platform.messages.clear();
        // An empty failure removes the database file instead of running SQL, which the program has
        // to report as a pulled stick.
        if (qstrlen(c.failure) > 0)
            ctx.db.executeRaw(QString::fromUtf8(c.failure));
        else
            QVERIFY(QFile::remove(ctx.databasePath()));
        auto* action = w.findChild<QAction*>(QLatin1String(c.action));
        QVERIFY2(action && action->isEnabled(), c.name);
        action->trigger();
        // Lets the work queued by the trigger run before the messages are counted.
        QCoreApplication::processEvents();
        QVERIFY2(stick->platform.messages.size() == 1, c.name);
        const auto& m = stick->platform.messages.back();
        QVERIFY2(m.title == QStringLiteral("Datenbankfehler") && m.icon == MsgIcon::Critical, c.name);
        QVERIFY2(m.text.startsWith(QStringLiteral("Bei der Datenbank ist folgender Fehler aufgetreten: \r\n")), c.name);
        // Only the pulled-stick case adds the stick hint to the error text.
        if (qstrlen(c.failure) == 0) QVERIFY2(m.text.contains(QStringLiteral("Bitte überprüfen Sie Ihren Stick.")), c.name);
        QVERIFY2(!stick->platform.endRequested(), c.name);
        // Only the unload case hides the window and closes the database; the others stay open and
        // are closed by the test.
        QCOMPARE(w.isVisible(), !c.closes);
        QCOMPARE(ctx.db.isOpen(), !c.closes);
        if (!c.closes) w.close();
    }
}

void MainWindowTest::startOnADamagedTableEndsWithTheStickMessage()
{
    auto stick = ownedStick();
    {
        auto& c = stick->reopen();
        // With KlassenID in t_Schüler renamed, the start has to fail with the same stick message
        // as a missing database.
        c.db.executeRaw(QStringLiteral("ALTER TABLE \"t_Schüler\" RENAME COLUMN KlassenID TO kaputt"));
        c.closeDatabase();
    }
    frmStart w(*stick->ctx);
    // logIn returns false here because load() fails after the password is typed.
    QVERIFY(!logIn(w));
    QVERIFY(stick->platform.endRequested());
    QCOMPARE(stick->platform.messages.size(), size_t(1));
    QVERIFY(stick->platform.lastMessage().startsWith(QStringLiteral("Bitte überprüfen Sie Ihren Stick.")));
    QVERIFY(!stick->ctx->db.isOpen());
}

void MainWindowTest::everyWindowIsNamedForScreenReaders()
{
    // As at the program's start: every window gets its names when it is shown, the
    // password dialog too.
    applyAccessibilityToAllWindows();
    auto stick = ownedStick();
    frmStart w(*stick->ctx);
    // Starts with a fault so the check fails if the handler never ran; the handler replaces it
    // with the dialog's unnamed controls and then logs in.
    QStringList passwordFaults{QStringLiteral("password dialog not seen")};
    test::onModal<frmPasswort>([&passwordFaults](frmPasswort* d) {
        passwordFaults = test::unnamedControls(d);
        QTest::keyClicks(test::child<QLineEdit>(d, "txtPasswort"), kPassword);
        QTest::mouseClick(test::child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    QVERIFY(w.load());
    QVERIFY2(passwordFaults.isEmpty(), qPrintable(passwordFaults.join(QStringLiteral("; "))));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(test::unnamedControls(&w).isEmpty(), qPrintable(test::unnamedControls(&w).join(QStringLiteral("; "))));
    // The picture Image2 carries its own accessible name, checked as text.
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("Image2"))->accessibleName(), QStringLiteral("Quorvan im Internet"));
    // The backup and delete-all dialogs from the menus as well.
    for (const char* entry : {"mnuDatensicherung", "mnuEinstellung3"}) {
        // Pre-filled like the password case; the handler records the unnamed controls of whichever
        // QDialog the menu entry opens, then rejects it.
        QStringList faults{QStringLiteral("dialog not seen")};
        test::onModal<QDialog>([&faults](QDialog* d) {
            faults = test::unnamedControls(d);
            d->reject();
        });
        w.findChild<QAction*>(QLatin1String(entry))->trigger();
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1String(entry) + QLatin1String(": ") + faults.join(QStringLiteral("; "))));
    }
    w.close();
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
