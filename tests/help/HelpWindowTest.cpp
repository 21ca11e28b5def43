// The help window as the teacher meets it: F1 in the main window and in dialogs,
// the "?" menu, the search, the about box and a missing help collection.

#include "HelpCollection.h"
#include "HelpPlatform.h"
#include "ModalHelper.h"
#include "Seed.h"
#include "TestStick.h"

#include "calendar/gui/frmFehlZeit.h"
#include "masterdata/gui/frmBetrieb.h"
#include "masterdata/gui/MasterDataPane.h"
#include "core/SupportContact.h"
#include "core/Version.h"
#include "core/gui/QtPlatform.h"
#include "core/gui/frmInfo.h"
#include "security/gui/frmPasswort.h"
#include "app/frmStart.h"
#include "help/HelpTopics.h"
#include "help/gui/HelpBrowser.h"

#include <QAction>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::security;
using namespace quorvan::calendar;
using namespace quorvan::test;

namespace {

// Used both to establish the owner in OwnedStick and to type into the password dialog in logIn;
// the two must agree for a login to succeed.
const QString kPassword = QStringLiteral("Geheim#1");

// Keeps only the last path segment, so any folder layout works: path "/folder/klassen.html" with
// fragment "x" gives "klassen.html#x".
QString pageOf(const QUrl& url)
{
    QString page = url.path().section(QLatin1Char('/'), -1);
    if (url.hasFragment()) page += QLatin1Char('#') + url.fragment();
    return page;
}

QString shotDir()
{
    // Screenshots of the help go here; mkpath creates missing parents and is harmless when the
    // folder exists.
    const QString dir = QStringLiteral("/tmp/shots/help");
    QDir().mkpath(dir);
    return dir;
}

// A stick with an owner and a class with two pupils; the database is closed, as
// the program opens it itself.
struct OwnedStick {
    // The owner is established first; class, firm and occupation are seeded before the pupil
    // because its row takes their ids.
    OwnedStick()
    {
        test::establishOwner(*stick.ctx, kPassword);
        auto& c = *stick.ctx;
        classId = seedClass(c, QStringLiteral("ITA 24"));
        const int firm = seedFirm(c, QStringLiteral("Zange AG"), QStringLiteral("ausbildung@zange.example"));
        const int job = seedOccupation(c, QStringLiteral("Fachinformatiker"));
        pupilId = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), classId, firm, job);
        c.closeDatabase();
    }
    // Declared before the ids, and members are built before the constructor body runs, so
    // stick.ctx is ready when seeding starts.
    TestStick stick;
    // Zero until the constructor seeds; the absence dialog later takes pupilId.
    int classId = 0;
    int pupilId = 0;
};

// The password handler is set up before load(), so it is in place when a frmPasswort shows modally
// during loading; false if loading fails or the window is never exposed.
bool logIn(frmStart& w)
{
    onModal<frmPasswort>([](frmPasswort* d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtPasswort"), kPassword);
        QTest::mouseClick(child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    if (!w.load()) return false;
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// Looks for the menu titled "?" and the action whose text matches exactly, '&' marker included,
// such as "&Inhalt"; nullptr when either is missing, which callers turn into a failed check.
QAction* helpMenuAction(frmStart& w, const QString& caption)
{
    for (QAction* menu : w.menuBar()->actions()) {
        if (menu->text() != QLatin1String("?")) continue;
        for (QAction* a : menu->menu()->actions())
            if (a->text() == caption) return a;
    }
    return nullptr;
}

}  // namespace

// Each private slot runs as one test case; Q_OBJECT and the moc include at the end let QTEST_MAIN
// find them.
class HelpWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void f1InTheMainWindowOpensTheTopicOfWhatItShows();
    void f1InDialogsOpensTheirTopics();
    void helpMenuOpensContentsIndexSearchAndInfo();
    void qtPlatformShowsTheHelpWindowForEachCommand();
    void searchForKlassenbuchFindsTheClassRegister();
    void aboutBoxShowsVersionAndDescription();
    void supportMailAndLogoUseTheSupportSettings();
    void missingCollectionSaysSoInTheWindow();
    void helpWindowLooksLikeAHelpBrowser();
};

void HelpWindowTest::f1InTheMainWindowOpensTheTopicOfWhatItShows()
{
    HelpCollection collection;
    QVERIFY(collection.ok());
    HelpPlatform platform(collection.file());
    OwnedStick owned;
    AppContext ctx(owned.stick.dir(), QStringLiteral("quorvan"), platform);
    frmStart w(ctx);
    QVERIFY(logIn(w));

    // Right after login nothing is selected in the tree, so F1 must show the main window topic on
    // the contents tab, index 0.
    QTest::keyClick(&w, Qt::Key_F1);
    QVERIFY(platform.window());
    QVERIFY(platform.window()->isVisible());
    QCOMPARE(pageOf(platform.window()->currentUrl()), QStringLiteral("hauptfenster.html"));
    QCOMPARE(platform.window()->tabs()->currentIndex(), 0);

    // A class shown on the right: F1 opens the class topic; a pupil, the pupil topic.
    auto* tree = w.findChild<QTreeWidget*>(QStringLiteral("TV"));
    QVERIFY(tree);
    // Each row names the tree text to click, the keyword frmStart must then report and the page F1
    // must then show.
    const struct {
        const char* node;
        const char* keyword;
        const char* page;
    } shown[] = {{"ITA 24", "Klasse", "klassen.html"},
                 {"Meier, Anna", "Schüler", "schueler.html"},
                 {"Zange AG", "Betrieb", "betriebe.html"}};
    // The categories opened, as the teacher opens them to reach their records.
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i) tree->topLevelItem(0)->child(i)->setExpanded(true);
    for (const auto& s : shown) {
        // MatchRecursive searches below the top level as well; MatchExactly needs the whole
        // display text of the node.
        const auto items = tree->findItems(QString::fromUtf8(s.node), Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!items.isEmpty(), s.node);
        QTreeWidgetItem* item = items.first();
        // Every ancestor is expanded so the item has a visible rectangle; under a collapsed parent
        // visualItemRect would be empty and the click would miss.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->scrollToItem(item);
        const QRect r = tree->visualItemRect(item);
        // Clicks 20 pixels in from the item's left edge at its vertical centre, inside the row.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 20, r.center().y()));
        QCOMPARE(w.helpKeyword(), QString::fromUtf8(s.keyword));
        // The help window opened by the last F1 can hold focus, so the main window is activated
        // again before the next key press.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(pageOf(platform.window()->currentUrl()), QString::fromUtf8(s.page));
    }
    // One window throughout.
    int windows = 0;
    // Counts top-level HelpWindow widgets; repeated F1 presses must reuse one window.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<help::HelpWindow*>(top)) ++windows;
    QCOMPARE(windows, 1);
    QVERIFY(platform.messages.empty());
}

void HelpWindowTest::f1InDialogsOpensTheirTopics()
{
    HelpCollection collection;
    QVERIFY(collection.ok());
    HelpPlatform platform(collection.file());
    OwnedStick owned;
    AppContext ctx(owned.stick.dir(), QStringLiteral("quorvan"), platform);
    // No frmStart opens the database here, so the test opens it and establishes the data key
    // itself before building the dialogs directly.
    ctx.openDatabase();
    ctx.scrambler.establishDataKey();

    {
        // Each dialog lives in its own braces and is destroyed before the next one is built.
        frmFehlZeit dlg(ctx, {owned.pupilId, QDate(2024, 3, 14), 0});
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // F1 goes to the focused widget when there is one, as a real key press would, so the
        // keyword has to reach the help from a child widget too.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dlg, Qt::Key_F1);
        QVERIFY(platform.window());
        QCOMPARE(pageOf(platform.window()->currentUrl()), QStringLiteral("fehlzeiten.html"));
    }
    {
        ctx.handOver.firmNameHandOver = QStringLiteral("Zange AG");
        masterdata::frmBetrieb dlg(ctx);
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_F1);
        // The firm-entry dialog leads to an anchor inside the firm page, not to its top.
        QCOMPARE(pageOf(platform.window()->currentUrl()), QStringLiteral("betriebe.html#betriebseingabe"));
    }
    // A dialog waiting modally owns the help window, so the help takes input.
    onModal<frmInfo>([&platform](frmInfo* box) {
        // Runs while the box waits in exec(); parentWidget equal to box shows the help window was
        // created as the modal dialog's child.
        QTest::keyClick(box, Qt::Key_F1);
        QVERIFY(platform.window());
        QCOMPARE(platform.window()->parentWidget(), box);
        QCOMPARE(pageOf(platform.window()->currentUrl()), QStringLiteral("info.html"));
        // Ends exec(), so the box.exec() call below returns.
        box->accept();
    });
    {
        frmInfo box(platform);
        box.exec();
    }
    QVERIFY(platform.window() == nullptr);  // it went with its dialog
    // Each request is recorded as command number, colon and keyword; all three F1 presses carry
    // the same number and the keyword each dialog supplies.
    QCOMPARE(platform.helpCalls,
             QStringList({QStringLiteral("3:Fehlzeiteneingabe"), QStringLiteral("3:Betriebseingabe"),
                          QStringLiteral("3:Info")}));
    QVERIFY(platform.messages.empty());
}

void HelpWindowTest::helpMenuOpensContentsIndexSearchAndInfo()
{
    HelpCollection collection;
    QVERIFY(collection.ok());
    HelpPlatform platform(collection.file());
    OwnedStick owned;
    AppContext ctx(owned.stick.dir(), QStringLiteral("quorvan"), platform);
    frmStart w(ctx);
    QVERIFY(logIn(w));

    // Captions keep the '&' marker as stored on the QAction; tab is the index the help window must
    // show.
    const struct {
        const char* caption;
        int tab;
    } entries[] = {{"&Inhalt", 0}, {"Inde&x", 1}, {"&Suchen", 2}};
    for (const auto& e : entries) {
        QAction* a = helpMenuAction(w, QString::fromUtf8(e.caption));
        QVERIFY2(a && a->isEnabled(), e.caption);
        a->trigger();
        QVERIFY(platform.window());
        QCOMPARE(platform.window()->tabs()->currentIndex(), e.tab);
        // Opened without a keyword, every tab shows the start page.
        QCOMPARE(pageOf(platform.window()->currentUrl()), QStringLiteral("index.html"));
    }
    // The three menu commands arrive in order with an empty keyword after the colon.
    QCOMPARE(platform.helpCalls, QStringList({QStringLiteral("0:"), QStringLiteral("1:"), QStringLiteral("2:")}));

    QAction* info = helpMenuAction(w, QStringLiteral("&Info"));
    QVERIFY(info && info->isEnabled());
    // Set inside the modal handler, which runs while trigger() waits for the about box.
    bool shown = false;
    onModal<frmInfo>([&shown](frmInfo* box) {
        shown = box->windowTitle() == QStringLiteral("Info zu Quorvan");
        QTest::mouseClick(child<QPushButton>(box, "btnOK"), Qt::LeftButton);
    });
    info->trigger();
    QVERIFY(shown);
}

void HelpWindowTest::qtPlatformShowsTheHelpWindowForEachCommand()
{
    HelpCollection collection;
    QVERIFY(collection.ok());
    // Given the directory, not the file; every case is one showHelp on the same window, so each
    // row starts from the state the row before left.
    QtPlatform platform(collection.dir());  // the collection beside the program
    const struct {
        HelpCommand command;
        const char* keyword;
        int tab;
        const char* page;
    } cases[] = {
        {HelpCommand::Keyword, "Fehlzeiteneingabe", 0, "fehlzeiten.html"},
        {HelpCommand::Index, "", 1, "fehlzeiten.html"},  // index and search keep the page shown
        {HelpCommand::Search, "", 2, "fehlzeiten.html"},
        {HelpCommand::Keyword, "", 0, "index.html"},
        {HelpCommand::Keyword, "Suchauswahl Beruf", 0, "suchauswahl.html"},
        {HelpCommand::Keyword, "Kein Fenster", 0, "index.html"},
        {HelpCommand::Contents, "", 0, "index.html"},
    };
    // The index and search rows rely on the first row's page staying shown, while an empty or
    // unknown keyword, or Contents, goes back to index.html.
    for (const auto& c : cases) {
        platform.showHelp(c.command, QString::fromUtf8(c.keyword));
        help::HelpWindow* window = platform.helpLauncher().window();
        QVERIFY(window && window->isVisible());
        // True only when the collection could be opened.
        QVERIFY(window->helpAvailable());
        QCOMPARE(window->tabs()->currentIndex(), c.tab);
        QCOMPARE(pageOf(window->currentUrl()), QString::fromUtf8(c.page));
    }
}

void HelpWindowTest::searchForKlassenbuchFindsTheClassRegister()
{
    HelpCollection collection;
    QVERIFY(collection.ok());
    ScriptedPlatform platform;
    help::HelpWindow window(collection.file(), platform);
    window.show();
    QHelpSearchEngine* search = window.engine()->searchEngine();
    // Catches searchingFinished so each search can be awaited.
    QSignalSpy done(search, &QHelpSearchEngine::searchingFinished);
    // The index is built in the background on first use: search until it stands.
    auto resultsFor = [&](const QString& text) {
        // Cleared so wait() returns on this search's signal, not on an earlier one.
        done.clear();
        window.search(text);
        // Up to ten seconds per attempt; on timeout an empty list, and the outer QTRY retries for
        // up to thirty seconds while the index is still being built.
        if (!done.wait(10000)) return QStringList();
        QStringList pages;
        // Takes all hits at once, from 0 up to searchResultCount(), reduced to page names.
        for (const auto& r : search->searchResults(0, search->searchResultCount())) pages << pageOf(r.url());
        return pages;
    };
    QStringList pages;
    // The assignment inside the condition keeps the last result list for later use.
    QTRY_VERIFY_WITH_TIMEOUT((pages = resultsFor(QStringLiteral("Klassenbuch"))).contains(QStringLiteral("klassenbuch.html")),
                             30000);
    // A search switches the window to the search tab, index 2.
    QCOMPARE(window.tabs()->currentIndex(), 2);
    window.grab().save(shotDir() + QStringLiteral("/hilfe-suche.png"));

    // Words of the teacher's language find their pages too.
    pages = resultsFor(QStringLiteral("Wiederherstellungscodes"));
    // On failure the message lists every page that was found.
    QVERIFY2(pages.contains(QStringLiteral("notfall.html")), qPrintable(pages.join(QLatin1Char(' '))));
}

void HelpWindowTest::aboutBoxShowsVersionAndDescription()
{
    ScriptedPlatform platform;
    frmInfo box(platform);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.windowTitle(), QStringLiteral("Info zu Quorvan"));
    QCOMPARE(child<QLabel>(&box, "lblVersion")->text(), QStringLiteral(" Quorvan - Version: ") + versionText());
    // The literal pins the version, so changing it fails this check until the test follows.
    QCOMPARE(versionText(), QStringLiteral("Beta 0.9.0"));
    const QString text = frmInfo::descriptionText();
    // The final CR LF makes split() return an empty last element, which lines[12] checks below.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 13);  // twelve lines, each ended by CR LF
    QCOMPARE(lines[0], QStringLiteral(" Die Lösung der Fehlzeitenverwaltung für Berufsschullehrer"));
    QCOMPARE(lines[1], QStringLiteral(" "));
    QVERIFY(lines[2].startsWith(QStringLiteral(" Auf Ihrem USB-Stick befinden sich Ihre Daten")));
    QVERIFY(lines[3].startsWith(QStringLiteral(" Sie können Ihre Datenstände jederzeit auf andere Datenträger sichern.")));
    QVERIFY(lines[4].startsWith(QStringLiteral(" Die integrierte Hilfestellung können Sie jederzeit mit F1 aufrufen.")));
    QCOMPARE(lines[6], QStringLiteral("  Wir wünschen Ihnen Zeitersparnis und Erfolg mit unserer Software."));
    QCOMPARE(lines[7], QString());
    QVERIFY(!lines[8].trimmed().isEmpty());  // the credits
    // Three lines made of a single blank each.
    QCOMPARE(lines.mid(9, 3), QStringList({QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")}));
    QCOMPARE(lines[12], QString());
    // The label shows the text with CR LF turned into LF; QString(text) is a copy, since text is
    // const and replace() changes its object.
    QCOMPARE(child<QLabel>(&box, "lblBeschreibung")->text(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto* ok = child<QPushButton>(&box, "btnOK");
    // As default button, OK is what Enter presses.
    QVERIFY(ok->isDefault());
    QVERIFY(!box.windowIcon().isNull());
    box.grab().save(shotDir() + QStringLiteral("/frmInfo.png"));

    // F1 asks for the about box's topic; Escape leaves the box open; OK closes it.
    QTest::keyClick(&box, Qt::Key_F1);
    QCOMPARE(platform.helpCalls, QStringList(QStringLiteral("3:Info")));
    // A plain QDialog closes on Escape; this box must stay open.
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(box.isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void HelpWindowTest::supportMailAndLogoUseTheSupportSettings()
{
    OwnedStick owned;
    ScriptedPlatform& platform = owned.stick.platform;
    // Written to the stick's ini file before the main window is created and logged in.
    Settings(owned.stick.path(QStringLiteral("quorvan.Ini")))
        .write(QStringLiteral("Program"), QStringLiteral("SupportMail"), QStringLiteral("it@bk-nord.example"));
    AppContext& ctx = *owned.stick.ctx;
    frmStart w(ctx);
    QVERIFY(logIn(w));
    auto* address = child<QLabel>(&w, "lblAnschrift");
    // The address label keeps the built-in text even with a configured support mail; only the mail
    // link follows the setting.
    QCOMPARE(address->text(), SupportContact::builtIn().addressLabel());
    QTest::mouseClick(address, Qt::LeftButton);
    QVERIFY(!platform.opened.isEmpty());
    // Compared with the link SupportContact builds from the same settings and version, then
    // checked for the configured address at its start.
    QCOMPARE(platform.opened.last(), SupportContact::read(ctx.settings).supportMailLink(versionText()));
    QVERIFY(platform.opened.last().startsWith(QStringLiteral("mailto:it@bk-nord.example?subject=%41nfrage%20zum")));
    QTest::mouseClick(child<QLabel>(&w, "Image2"), Qt::LeftButton);
    // The logo opens a fixed web address, untouched by the settings.
    QCOMPARE(platform.opened.last(), QStringLiteral("https://www.quorvan.example"));
    QVERIFY(platform.messages.empty());
}

void HelpWindowTest::missingCollectionSaysSoInTheWindow()
{
    QTemporaryDir empty;
    ScriptedPlatform platform;
    // The file name lies in an empty temporary directory, so the collection cannot exist.
    help::HelpLauncher launcher(empty.filePath(QStringLiteral("Quorvan.qhc")), platform);
    // Five requests, Keyword twice, so a repeated request must reuse the window and still show no
    // message box.
    for (HelpCommand c : {HelpCommand::Keyword, HelpCommand::Contents, HelpCommand::Index, HelpCommand::Search,
                          HelpCommand::Keyword})
        launcher.show(c, QStringLiteral("Klasse"));
    help::HelpWindow* window = launcher.window();
    QVERIFY(window && window->isVisible());
    QVERIFY(!window->helpAvailable());
    // The page names the problem and the expected file name, so the teacher can see which file is
    // missing.
    QVERIFY(window->browser()->toPlainText().contains(help::HelpWindow::missingHelpHeading()));
    QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("Quorvan.qhc")));
    // Without a collection there is no contents, index or search to show, so the tabs stay hidden.
    QVERIFY(!window->tabs()->isVisible());
    QVERIFY(platform.messages.empty());  // no message box, however often F1 is pressed
    window->grab().save(shotDir() + QStringLiteral("/hilfe-fehlt.png"));
}

void HelpWindowTest::helpWindowLooksLikeAHelpBrowser()
{
    HelpCollection collection;
    QVERIFY(collection.ok());
    ScriptedPlatform platform;
    help::HelpWindow window(collection.file(), platform);
    // A fixed size keeps the screenshots alike from run to run.
    window.resize(1000, 680);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* contents = window.engine()->contentWidget();
    window.showCommand(HelpCommand::Contents, QString());
    // The contents model fills asynchronously; waits up to ten seconds for at least ten rows.
    QTRY_VERIFY_WITH_TIMEOUT(contents->model()->rowCount() >= 10, 10000);
    QCOMPARE(window.windowTitle(), QStringLiteral("Quorvan - Hilfe - Willkommen bei Quorvan"));
    QTRY_VERIFY(contents->currentIndex().isValid());
    window.grab().save(shotDir() + QStringLiteral("/hilfe-inhalt.png"));

    // A topic with a picture of a real window: the picture is loaded from the help.
    window.showCommand(HelpCommand::Keyword, QStringLiteral("Fehlzeiteneingabe"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quorvan - Hilfe - Fehlzeiten eintragen"));
    // Resolved against the current page, as the page's own relative image reference would be.
    const QUrl picture = window.currentUrl().resolved(QUrl(QStringLiteral("bilder/fehlzeit.png")));
    // Goes through the browser's own resource loading, so the bytes come from the help;
    // QImage::fromData proves they decode as an image.
    const QVariant image = window.browser()->loadResource(QTextDocument::ImageResource, picture);
    QVERIFY(!QImage::fromData(image.toByteArray()).isNull());
    // The contents follow the page shown.
    QTRY_COMPARE(contents->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("Fehlzeiten eintragen"));
    window.grab().save(shotDir() + QStringLiteral("/hilfe-thema.png"));

    // Back returns to the start page; links within the help stay in the window.
    QTest::keyClick(window.browser(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(pageOf(window.currentUrl()), QStringLiteral("index.html"));
    // A relative link resolves inside the help and opens in this window.
    Q_EMIT window.browser()->anchorClicked(QUrl(QStringLiteral("klassen.html")));
    QCOMPARE(pageOf(window.currentUrl()), QStringLiteral("klassen.html"));
    // An external address goes to platform.opened and leaves the window on the page it showed.
    Q_EMIT window.browser()->anchorClicked(QUrl(QStringLiteral("https://www.quorvan.example")));
    QCOMPARE(pageOf(window.currentUrl()), QStringLiteral("klassen.html"));
    QCOMPARE(platform.opened, QStringList(QStringLiteral("https://www.quorvan.example")));
}

// QTEST_MAIN creates the application object and runs every private slot; the moc include supplies
// the meta-object code for the class defined in this file.
QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
