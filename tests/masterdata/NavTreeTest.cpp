// The navigation tree: its shape and the overview texts, records created
// through the panels and found in order, the heading, the unsaved-changes
// question, stale nodes and the context menus with their hand-over values.

#include "masterdata/gui/NavTree.h"
#include "masterdata/NavigationTree.h"
#include "core/gui/Openers.h"
#include "PaneHost.h"
#include "Seed.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>

using namespace quorvan;
using namespace quorvan::test;

namespace {

QStringList visibleActions(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) out << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (aus)"));
    return out;
}

// The text must match exactly, "&" included. Unlike visibleActions, hidden and disabled actions
// are found too. The result is nullptr when nothing matches.
QAction* action(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// One line per node below the root, depth first: depth, caption, tag, image.
QString nodeLine(int depth, const QString& caption, const QString& tag, int image)
{
    // arg(caption, tag) fills %2 and %3 in one call, so a "%" inside a caption is not taken as a
    // further placeholder.
    return QStringLiteral("%1 %2 [%3] %4").arg(depth).arg(caption, tag).arg(image);
}

// Walks the widget items recursively below item, with depth 0 for its direct children. Tag and
// image are read through NavTree's own accessors, so the lines are comparable with wholeTreeLines.
void widgetLines(const QTreeWidgetItem* item, int depth, QStringList& out)
{
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem* c = item->child(i);
        out << nodeLine(depth, c->text(0), masterdata::NavTree::tagOf(c), c->data(0, masterdata::NavTree::kImageRole).toInt());
        widgetLines(c, depth + 1, out);
    }
}

// Turns the flat list into the same depth-first lines. Each node's 1-based position k = i + 1 is
// filed under its parentIndex, and the walk starts from 1, the root. The root itself is therefore
// left out, as in widgetLines, and children keep their order in the flat list.
QStringList wholeTreeLines(const std::vector<masterdata::TreeNodeSpec>& nodes)
{
    std::map<int, std::vector<int>> children;  // 1-based parent index -> children
    for (int i = 0; i < int(nodes.size()); ++i) children[nodes[size_t(i)].parentIndex].push_back(i + 1);
    QStringList out;
    // A std::function is used so that the lambda can call itself.
    std::function<void(int, int)> walk = [&](int parent, int depth) {
        for (int k : children[parent]) {
            const auto& n = nodes[size_t(k - 1)];
            out << nodeLine(depth, n.caption, n.tag, n.image);
            walk(k, depth + 1);
        }
    };
    walk(1, 0);
    return out;
}
}  // namespace

// Each private slot is one test case, and each builds its own TestStick and PaneHost, so no state
// passes from one case to the next.
class NavTreeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyDatabaseShowsNewNodesAndOverviewTexts();
    void recordsCreatedThroughThePanelsAppearInOrder();
    void headingShowsAnAmpersandAsItIs();
    void unsavedChangesAreAskedForBeforeAnotherNodeOpens();
    void nodeOfADeletedRecordRebuildsTheTree();
    void contextMenusFollowTheNodeAndSetTheHandOverValues();
    void overviewButtonsOpenTheNewRecordNodes();
    void branchClicksOnlyExpand();
    void openedNodesShowTheWholeTree();
    void gesturesThatOpenANodeFillIt();
    void resizeGrowsTreeListHeadingAndPanelsOnly();
};

// On an empty database the root is expanded and current, and the four categories are closed, each
// holding only its new-record node. The overview frame Picture1_4 shows one count button per
// category, stacked from the top as Beruf, Betrieb, Klasse, Schüler. Save and delete are hidden,
// and the help keyword is "Übersicht".
void NavTreeTest::emptyDatabaseShowsNewNodesAndOverviewTexts()
{
    TestStick stick;
    PaneHost host(*stick.ctx);
    auto* tv = host.pane().tree();
    QCOMPARE(tv->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tv->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Daten"));
    QVERIFY(root->isExpanded());
    // An empty path means the root's children.
    QCOMPARE(host.children({}), (QStringList{kKlasse, kSchueler, kBetrieb, kBeruf}));
    QCOMPARE(host.children({kKlasse}), QStringList{QStringLiteral(" Neue Klasse")});
    QCOMPARE(host.children({kSchueler}), QStringList{QStringLiteral(" Neuer Schüler")});
    QCOMPARE(host.children({kBetrieb}), QStringList{QStringLiteral(" Neuer Betrieb")});
    QCOMPARE(host.children({kBeruf}), QStringList{QStringLiteral(" Neuer Beruf")});
    for (int i = 0; i < 4; ++i) QVERIFY(!root->child(i)->isExpanded());
    QCOMPARE(tv->currentItem(), root);

    QVERIFY(host.find<QFrame>("Picture1_4")->isVisible());
    QCOMPARE(host.find<QLabel>("lblUeberschrift")->text(), QStringLiteral("Daten"));
    QCOMPARE(host.find<QPushButton>("Command1_0")->text(),
             QStringLiteral("Es sind noch keine Klassen angelegt.\nBitte zu Beginn mindestens eine neue Klasse anlegen."));
    QCOMPARE(host.find<QPushButton>("Command1_1")->text(), QStringLiteral("Es sind noch keine Schüler angelegt."));
    QCOMPARE(host.find<QPushButton>("Command1_2")->text(),
             QStringLiteral("Es sind noch keine Betriebe angelegt.\nBitte zu Beginn mindestens einen neuen Betrieb anlegen."));
    QCOMPARE(host.find<QPushButton>("Command1_3")->text(),
             QStringLiteral("Es sind noch keine Berufe angelegt.\nBitte zu Beginn mindestens einen neuen Beruf anlegen."));
    // From top to bottom: Beruf, Betrieb, Klasse, Schüler.
    QVERIFY(host.find<QPushButton>("Command1_3")->y() < host.find<QPushButton>("Command1_2")->y());
    QVERIFY(host.find<QPushButton>("Command1_2")->y() < host.find<QPushButton>("Command1_0")->y());
    QVERIFY(host.find<QPushButton>("Command1_0")->y() < host.find<QPushButton>("Command1_1")->y());
    QVERIFY(!host.find<QToolButton>("btnSave")->isVisible());
    QVERIFY(!host.find<QToolButton>("btnDelete")->isVisible());
    QCOMPARE(host.pane().helpKeyword(), QStringLiteral("Übersicht"));
    host.shot(QStringLiteral("tree_empty"));
}

// Creates records through the panels. A new class needs a name before save enables, and each save
// reports success under the title "Speichern". Classes appear case-insensitively sorted, E1A
// before e1b. A new pupil panel is preset with E1A, Zange AG and Koch, the only or first records,
// plus the exit date checked below.
void NavTreeTest::recordsCreatedThroughThePanelsAppearInOrder()
{
    TestStick stick;
    auto& c = *stick.ctx;
    auto& p = stick.platform;
    PaneHost host(c);
    auto* save = host.find<QToolButton>("btnSave");

    for (const QString& name : {QStringLiteral("e1b"), QStringLiteral("E1A")}) {
        host.click({kKlasse, QStringLiteral(" Neue Klasse")});
        QVERIFY(save->isVisible());
        QVERIFY(!save->isEnabled());
        QVERIFY(!host.find<QToolButton>("btnDelete")->isVisible());
        host.type("txtDaten_0", name);
        QVERIFY(save->isEnabled());
        QVERIFY(host.pane().dataChanged());
        host.find<QDateEdit>("DTPicker1_1")->setDate(QDate(2025, 7, 31));
        host.clickUpDown(0, true);
        host.clickButton("btnSave");
        QCOMPARE(p.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
        QCOMPARE(p.messages.back().title, QStringLiteral("Speichern"));
        // A new record rebuilds the tree, which shows the overview.
        QVERIFY(host.find<QFrame>("Picture1_4")->isVisible());
    }
    QCOMPARE(host.children({kKlasse}), (QStringList{QStringLiteral(" Neue Klasse"), QStringLiteral("E1A"),
                                                    QStringLiteral("e1b")}));

    host.click({kBeruf, QStringLiteral(" Neuer Beruf")});
    host.type("txtDaten_1", QStringLiteral("Koch"));
    host.clickButton("btnSave");
    host.click({kBetrieb, QStringLiteral(" Neuer Betrieb")});
    host.type("txtDaten_2", QStringLiteral("Zange AG"));
    host.type("txtDaten_9", QStringLiteral("Bremen"));
    host.clickButton("btnSave");
    QCOMPARE(host.children({kBeruf}), (QStringList{QStringLiteral(" Neuer Beruf"), QStringLiteral("Koch")}));
    QCOMPARE(host.children({kBetrieb}), (QStringList{QStringLiteral(" Neuer Betrieb"), QStringLiteral("Zange AG")}));

    for (const auto& [name, first] : {std::pair{QStringLiteral("müller"), QStringLiteral("Hans")},
                                      std::pair{QStringLiteral("Maier"), QStringLiteral("Eva")}}) {
        // newRecord opens the new-pupil panel directly, without a tree click.
        host.pane().newRecord(kSchueler);
        QCOMPARE(host.find<QComboBox>("cmbDaten_0")->currentText(), QStringLiteral("E1A"));
        QCOMPARE(host.find<QComboBox>("cmbDaten_1")->currentText(), QStringLiteral("Zange AG"));
        QCOMPARE(host.find<QComboBox>("cmbDaten_2")->currentText(), QStringLiteral("Koch"));
        QCOMPARE(host.find<QDateEdit>("DTPicker1_3")->date(), QDate(2025, 7, 31));  // the class's last day
        host.type("txtDaten_3", name);
        host.type("txtDaten_4", first);
        host.type("txtDaten_13", QStringLiteral("m"));
        QVERIFY(host.find<QToolButton>("btnSave")->isEnabled());
        host.clickButton("btnSave");
        QCOMPARE(p.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
    }
    const QStringList pupils = {QStringLiteral("Maier, Eva"), QStringLiteral("müller, Hans")};
    // Pupils stand under the Schüler category and under each record they reference. e1b, which no
    // pupil references, has no children.
    QCOMPARE(host.children({kSchueler}), QStringList{QStringLiteral(" Neuer Schüler")} + pupils);
    QCOMPARE(host.children({kKlasse, QStringLiteral("E1A")}), pupils);
    QCOMPARE(host.children({kKlasse, QStringLiteral("e1b")}), QStringList{});
    QCOMPARE(host.children({kBetrieb, QStringLiteral("Zange AG")}), pupils);
    QCOMPARE(host.children({kBeruf, QStringLiteral("Koch")}), pupils);
    // Two pupils are counted with the word "zwei".
    QCOMPARE(host.find<QPushButton>("Command1_1")->text(), QStringLiteral("Es sind zwei Schüler angelegt."));

    // An existing record opens with its values; the save keeps it on screen.
    host.click({kBetrieb, QStringLiteral("Zange AG"), QStringLiteral("Maier, Eva")});
    QVERIFY(host.find<QFrame>("Picture1_1")->isVisible());
    QCOMPARE(host.pane().currentTable(), kSchueler);
    QCOMPARE(host.find<QLineEdit>("txtDaten_4")->text(), QStringLiteral("Eva"));
    QCOMPARE(host.pane().helpKeyword(), kSchueler);
    QVERIFY(host.find<QToolButton>("btnDelete")->isEnabled());
    QVERIFY(!save->isEnabled());
    host.type("txtDaten_4", QStringLiteral("Evelyn"));
    host.clickButton("btnSave");
    QVERIFY(host.find<QFrame>("Picture1_1")->isVisible());
    QVERIFY(!host.pane().dataChanged());
    // The tree keeps the old caption until the next rebuild.
    QVERIFY(host.node({kSchueler, QStringLiteral("Maier, Eva")}));
    // Only after the rebuild does the node carry the saved first name.
    host.pane().rebuildTree();
    QVERIFY(host.node({kSchueler, QStringLiteral("Maier, Evelyn")}));
}

// A firm name containing "&" must reach the heading unchanged. For a record, the help keyword is
// its table name.
void NavTreeTest::headingShowsAnAmpersandAsItIs()
{
    TestStick stick;
    seedFirm(*stick.ctx, QStringLiteral("Bauer & Söhne"));
    PaneHost host(*stick.ctx);
    host.click({kBetrieb, QStringLiteral("Bauer & Söhne")});
    auto* heading = host.find<QLabel>("lblUeberschrift");
    QCOMPARE(heading->text(), QStringLiteral("Bauer & Söhne"));
    QCOMPARE(heading->textFormat(), Qt::PlainText);
    QVERIFY(!heading->buddy());  // no mnemonic: the "&" is not taken as a shortcut
    QCOMPARE(host.pane().helpKeyword(), kBetrieb);
}

// With an edited Beruf panel, opening another node asks YesNoCancel under "Speichern?". Cancel
// keeps the selection and the typed text. Yes saves and stays on the current node, while No
// discards the edit and opens the other record.
void NavTreeTest::unsavedChangesAreAskedForBeforeAnotherNodeOpens()
{
    TestStick stick;
    auto& c = *stick.ctx;
    auto& p = stick.platform;
    seedOccupation(c, QStringLiteral("Koch"));
    seedOccupation(c, QStringLiteral("Bäcker"));
    PaneHost host(c);
    host.click({kBeruf, QStringLiteral("Koch")});
    host.type("txtDaten_1", QStringLiteral("Küchenchef"));
    const auto messagesBefore = p.messages.size();

    p.answers = {MsgAnswer::Cancel};
    host.click({kBeruf, QStringLiteral("Bäcker")});
    QCOMPARE(p.messages.size(), messagesBefore + 1);
    QCOMPARE(p.messages.back().text, QStringLiteral("Daten wurden verändert. Wollen Sie diese Daten speichern?"));
    QCOMPARE(p.messages.back().buttons, MsgButtons::YesNoCancel);
    QCOMPARE(p.messages.back().title, QStringLiteral("Speichern?"));
    QCOMPARE(host.pane().tree()->currentItem()->text(0), QStringLiteral("Koch"));
    QCOMPARE(host.find<QLineEdit>("txtDaten_1")->text(), QStringLiteral("Küchenchef"));

    // Keys move the selection like a click and meet the same question.
    p.answers = {MsgAnswer::Cancel};
    // Bäcker sorts above Koch, so Up would move to Bäcker without the question.
    QTest::keyClick(host.pane().tree(), Qt::Key_Up);
    QCOMPARE(p.messages.back().title, QStringLiteral("Speichern?"));
    QCOMPARE(host.pane().tree()->currentItem()->text(0), QStringLiteral("Koch"));

    p.answers = {MsgAnswer::Yes};
    host.click({kBeruf, QStringLiteral("Bäcker")});
    QCOMPARE(p.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
    QCOMPARE(host.pane().tree()->currentItem()->text(0), QStringLiteral("Koch"));  // saved, not moved on
    QVERIFY(!host.pane().dataChanged());

    // The stored name is now Küchenchef, so typing Koch counts as a change, and the next move asks
    // again.
    host.type("txtDaten_1", QStringLiteral("Koch"));
    p.answers = {MsgAnswer::No};
    host.click({kBeruf, QStringLiteral("Bäcker")});
    QCOMPARE(host.pane().tree()->currentItem()->text(0), QStringLiteral("Bäcker"));
    QCOMPARE(host.find<QLineEdit>("txtDaten_1")->text(), QStringLiteral("Bäcker"));
    host.pane().rebuildTree();
    QVERIFY(host.node({kBeruf, QStringLiteral("Küchenchef")}));  // the answer No kept the stored name
}

// A firm row is removed directly in the database, so the open tree still shows its node. Clicking
// that stale node finds no record. The tree is then rebuilt without it, and the view falls back to
// the overview with nothing changed.
void NavTreeTest::nodeOfADeletedRecordRebuildsTheTree()
{
    TestStick stick;
    auto& c = *stick.ctx;
    seedFirm(c, QStringLiteral("Alt GmbH"));
    seedFirm(c, QStringLiteral("Neu GmbH"));
    PaneHost host(c);
    // The category is expanded first so its firm nodes exist to be clicked, since children are
    // read only when a node opens.
    host.node({kBetrieb})->setExpanded(true);
    c.db.execute(QStringLiteral("DELETE * FROM t_Betrieb WHERE ID = 1"));  // as the list's delete leaves the tree
    host.click({kBetrieb, QStringLiteral("Alt GmbH")});
    QVERIFY(!host.node({kBetrieb, QStringLiteral("Alt GmbH")}));
    QVERIFY(host.node({kBetrieb, QStringLiteral("Neu GmbH")}));
    QVERIFY(host.find<QFrame>("Picture1_4")->isVisible());
    QVERIFY(!host.pane().dataChanged());
}

// Menus depend on the node kind: the root, the Klasse and Betrieb categories, and new-record nodes
// give none. The Schüler category and reference records give mnuAuswertung with entries per table,
// and a pupil gives mnuFehlZeit. Each entry calls its Openers callback with the node's subject.
void NavTreeTest::contextMenusFollowTheNodeAndSetTheHandOverValues()
{
    TestStick stick;
    auto& c = *stick.ctx;
    // The two classes differ only in the last seed argument, 6 against 0. The one with 0 is the
    // class whose register is refused with the message below.
    const int k = seedClass(c, QStringLiteral("E1A"), QDate(2024, 8, 1), QDate(2025, 7, 31), 6);
    const int k0 = seedClass(c, QStringLiteral("Ohne Stunden"), QDate(2024, 8, 1), QDate(2025, 7, 31), 0);
    const int b = seedOccupation(c, QStringLiteral("Koch"));
    // The firm's second seed text is what the firm e-mail entry looks at.
    const int fNoMail = seedFirm(c, QStringLiteral("Ohne Post"), QStringLiteral("keine Adresse"));
    const int fMail = seedFirm(c, QStringLiteral("Zange AG"), QStringLiteral("info@zange.de"));
    const int pupil = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, fMail, b);
    PaneHost host(c);
    auto& pane = host.pane();

    // Without openers the entries are there but disabled.
    for (const QStringList& path : {QStringList{}, QStringList{kKlasse}, QStringList{kKlasse, QStringLiteral(" Neue Klasse")},
                                    QStringList{kBetrieb}})
        QVERIFY2(!pane.contextMenuFor(host.node(path)), qPrintable(path.join(QLatin1Char('/'))));
    QMenu* m = pane.contextMenuFor(host.node({kSchueler}));
    QVERIFY(m);
    QCOMPARE(m->objectName(), QStringLiteral("mnuAuswertung"));
    QCOMPARE(visibleActions(m), QStringList{QStringLiteral("&Fehlzeitenauswertung (aus)")});

    m = pane.contextMenuFor(host.node({kKlasse, QStringLiteral("E1A")}));
    QCOMPARE(visibleActions(m), (QStringList{QStringLiteral("&Fehlzeitenauswertung (aus)"),
                                             QStringLiteral("Klassen&buch (aus)"),
                                             QStringLiteral("&Unterrichtsausfall (aus)")}));

    m = pane.contextMenuFor(host.node({kBetrieb, QStringLiteral("Ohne Post")}));
    QCOMPARE(visibleActions(m), (QStringList{QStringLiteral("&Fehlzeitenauswertung (aus)"),
                                             QStringLiteral("&eMail an Betrieb (aus)"),
                                             QStringLiteral("&Brief an Betrieb (aus)")}));
    m = pane.contextMenuFor(host.node({kBeruf, QStringLiteral("Koch")}));
    QCOMPARE(m->objectName(), QStringLiteral("mnuAuswertung"));

    m = pane.contextMenuFor(host.node({kBeruf, QStringLiteral("Koch"), QStringLiteral("Meier, Anna")}));
    QCOMPARE(m->objectName(), QStringLiteral("mnuFehlZeit"));
    QVERIFY(!action(m, QStringLiteral("&Vorlagen"))->isVisible());  // no templates in \Vorlagen

    // With the windows wired, the entries call them with their subjects.
    QStringList calls;
    // Openers holds one callable per window. Each is set here to append a line to calls, so that
    // both the order and the subjects can be compared at the end.
    auto& op = c.service<Openers>();
    // For the whole Schüler category the NodeKey carries no ID, which is written as "-".
    op.absenceEvaluation = [&](const NodeKey& g) {
        calls << QStringLiteral("evaluation %1 %2").arg(g.table).arg(g.id ? QString::number(*g.id) : QStringLiteral("-"));
    };
    op.classRegister = [&](int id) { calls << QStringLiteral("register %1").arg(id); };
    op.cancellationReport = [&](int id) { calls << QStringLiteral("cancellations %1").arg(id); };
    op.mailToFirm = [&](int id) { calls << QStringLiteral("mail firm %1").arg(id); };
    op.letterToFirm = [&](int id) { calls << QStringLiteral("letter firm %1").arg(id); };
    op.absenceListing = [&](int id) { calls << QStringLiteral("listing %1").arg(id); };
    op.mailToPupil = [&](int id) { calls << QStringLiteral("mail pupil %1").arg(id); };
    op.mailToPupilsFirm = [&](int id) { calls << QStringLiteral("mail pupil's firm %1").arg(id); };
    op.letterToPupilsFirm = [&](int id) { calls << QStringLiteral("letter pupil's firm %1").arg(id); };
    op.letterToPupil = [&](int id) { calls << QStringLiteral("letter pupil %1").arg(id); };
    op.indexCard = [&](int id) { calls << QStringLiteral("card %1").arg(id); };
    op.templateLetterToPupil = [&](int id, const QString& path) {
        calls << QStringLiteral("template %1 %2").arg(QFileInfo(path).fileName()).arg(id);
    };
    // A .doc file in the context's Vorlagen folder gives the pupil menu's Vorlagen submenu its
    // entry.
    QDir().mkpath(c.folder(QStringLiteral("Vorlagen")));
    QFile(c.folder(QStringLiteral("Vorlagen/Zeugnis.doc"))).open(QIODevice::WriteOnly);

    m = pane.contextMenuFor(host.node({kBetrieb, QStringLiteral("Ohne Post")}));
    QVERIFY(!action(m, QStringLiteral("&eMail an Betrieb"))->isEnabled());  // no "@"
    m = pane.contextMenuFor(host.node({kBetrieb, QStringLiteral("Zange AG")}));
    action(m, QStringLiteral("&eMail an Betrieb"))->trigger();
    action(m, QStringLiteral("&Brief an Betrieb"))->trigger();
    action(m, QStringLiteral("&Fehlzeitenauswertung"))->trigger();
    // The evaluation of each kind of group: all pupils, a class, an occupation.
    action(pane.contextMenuFor(host.node({kSchueler})), QStringLiteral("&Fehlzeitenauswertung"))->trigger();
    action(pane.contextMenuFor(host.node({kKlasse, QStringLiteral("E1A")})), QStringLiteral("&Fehlzeitenauswertung"))
        ->trigger();
    action(pane.contextMenuFor(host.node({kBeruf, QStringLiteral("Koch")})), QStringLiteral("&Fehlzeitenauswertung"))
        ->trigger();

    // Every entry works on the node under the pointer, "Klassen&buch" too.
    host.click({kKlasse, QStringLiteral("E1A")});
    // E1A is open in the panel, but this menu belongs to Ohne Stunden. The cancellation report
    // gets k0, and the register is refused for lack of lessons instead of opening E1A's.
    m = pane.contextMenuFor(host.node({kKlasse, QStringLiteral("Ohne Stunden")}));
    action(m, QStringLiteral("&Unterrichtsausfall"))->trigger();
    action(m, QStringLiteral("Klassen&buch"))->trigger();
    QCOMPARE(stick.platform.lastMessage(), QStringLiteral("Es kann kein Klassenbuch gezeigt werden, da keine "
                                                          "Unterrichtsstunden für MO bis SA gespeichert wurden."));
    action(pane.contextMenuFor(host.node({kKlasse, QStringLiteral("E1A")})), QStringLiteral("Klassen&buch"))->trigger();

    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    m = pane.contextMenuFor(host.node({kSchueler, QStringLiteral("Meier, Anna")}));
    QVERIFY(!action(m, QStringLiteral("&eMail an Schüler schicken"))->isEnabled());  // the pupil has no address
    QVERIFY(action(m, QStringLiteral("eMail an &Betrieb schicken"))->isEnabled());
    QVERIFY(action(m, QStringLiteral("&Vorlagen"))->isVisible());
    action(m, QStringLiteral("eMail an &Betrieb schicken"))->trigger();
    action(m, QStringLiteral("Brief an den &Betrieb"))->trigger();
    action(m, QStringLiteral("Brief an &Schüler"))->trigger();
    action(m, QStringLiteral("&Fehlzeitenauflistung"))->trigger();
    action(m, QStringLiteral("&Karteikarte"))->trigger();
    // The first template entry hands the pupil ID and the file's path to templateLetterToPupil.
    action(m, QStringLiteral("&Vorlagen"))->menu()->actions().first()->trigger();

    // The expected order is three firm-menu calls, then four evaluations (firm, all pupils, class,
    // occupation), then cancellations and the E1A register. The five pupil entries and the
    // template follow, fourteen calls in all. The refused register left no call.
    const QString P = QString::number(pupil);
    QCOMPARE(calls, (QStringList{QStringLiteral("mail firm %1").arg(fMail), QStringLiteral("letter firm %1").arg(fMail),
                                 QStringLiteral("evaluation Betrieb %1").arg(fMail), QStringLiteral("evaluation Schüler -"),
                                 QStringLiteral("evaluation Klasse %1").arg(k), QStringLiteral("evaluation Beruf %1").arg(b),
                                 QStringLiteral("cancellations %1").arg(k0),
                                 QStringLiteral("register %1").arg(k), QStringLiteral("mail pupil's firm ") + P,
                                 QStringLiteral("letter pupil's firm ") + P, QStringLiteral("letter pupil ") + P,
                                 QStringLiteral("listing ") + P, QStringLiteral("card ") + P,
                                 QStringLiteral("template Zeugnis.doc ") + P}));

    // Unsaved changes stop the class register with a message.
    host.click({kKlasse, QStringLiteral("E1A")});
    host.type("txtDaten_0", QStringLiteral("E1A neu"));
    host.clickButton("btnKlassenbuch");
    QCOMPARE(stick.platform.lastMessage(), QStringLiteral("Bitte zuerst Daten speichern."));
    // Still fourteen, because the refused register made no call.
    QCOMPARE(calls.size(), 14);

    // A real right click opens the node under the pointer first, so that the menu
    // and the panel show the same record: the right-clicked class's register opens.
    stick.platform.answers = {MsgAnswer::No};
    host.pane().rebuildTree();
    host.click({kKlasse, QStringLiteral("Ohne Stunden")});
    host.node({kKlasse})->setExpanded(true);
    // The popup is handled from a timer 50 ms later: it triggers the named entry, if one is given,
    // and then closes the menu. If no popup is active, as when Cancel stops the right click, the
    // timer does nothing.
    auto rightClick = [&](QTreeWidgetItem* item, const QString& entry) {
        QTimer::singleShot(50, [entry] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup) return;
            if (!entry.isEmpty()) action(popup, entry)->trigger();
            popup->close();
        });
        const QRect r = pane.tree()->visualItemRect(item);
        QTest::mousePress(pane.tree()->viewport(), Qt::RightButton, {}, r.center());
        QTest::mouseRelease(pane.tree()->viewport(), Qt::RightButton, {}, r.center());
    };
    rightClick(host.node({kKlasse, QStringLiteral("E1A")}), QStringLiteral("Klassen&buch"));
    QCOMPARE(pane.tree()->currentItem()->text(0), QStringLiteral("E1A"));
    // currentNode is the opened record's table with its ID, which is the same class whose register
    // the menu opened.
    QCOMPARE(pane.currentNode(), (NodeKey{kKlasse, k}));
    QCOMPARE(calls.size(), 15);
    QCOMPARE(calls.back(), QStringLiteral("register %1").arg(k));
    host.node({kBeruf})->setExpanded(true);
    // An empty entry only closes the menu. The right click alone has opened Koch and its panel
    // Picture1_3.
    rightClick(host.node({kBeruf, QStringLiteral("Koch")}), QString());
    QCOMPARE(pane.tree()->currentItem()->text(0), QStringLiteral("Koch"));
    QVERIFY(host.find<QFrame>("Picture1_3")->isVisible());
    QCOMPARE(pane.currentNode(), (NodeKey{kBeruf, b}));
    // Unsaved changes: Cancel at the question keeps the shown record and opens no menu.
    host.type("txtDaten_1", QStringLiteral("Koch neu"));
    stick.platform.answers = {MsgAnswer::Cancel};
    rightClick(host.node({kKlasse, QStringLiteral("E1A")}), QStringLiteral("Klassen&buch"));
    // Waits past the 50 ms timer, which finds no popup because Cancel stopped the menu.
    QTest::qWait(80);
    QCOMPARE(pane.tree()->currentItem()->text(0), QStringLiteral("Koch"));
    QCOMPARE(calls.size(), 15);
}

// Command1_2, the Betrieb count button, opens the new-firm node. That shows as Picture1_2, a
// NodeKey without an ID, and the node caption as the heading. A new class's first date defaults to
// the platform's current date.
void NavTreeTest::overviewButtonsOpenTheNewRecordNodes()
{
    TestStick stick;
    PaneHost host(*stick.ctx);
    host.clickButton("Command1_2");
    QVERIFY(host.find<QFrame>("Picture1_2")->isVisible());
    QCOMPARE(host.pane().currentNode(), (NodeKey{kBetrieb, std::nullopt}));
    QCOMPARE(host.find<QLabel>("lblUeberschrift")->text(), QStringLiteral(" Neuer Betrieb"));
    host.pane().newRecord(kKlasse);
    QVERIFY(host.find<QFrame>("Picture1_0")->isVisible());
    QCOMPARE(host.find<QDateEdit>("DTPicker1_0")->date(), stick.platform.currentDate());
}

// A click on a node's branch only expands it. The current item stays the root, so no panel opens.
void NavTreeTest::branchClicksOnlyExpand()
{
    TestStick stick;
    seedOccupation(*stick.ctx, QStringLiteral("Koch"));
    PaneHost host(*stick.ctx);
    auto* tv = host.pane().tree();
    QTreeWidgetItem* beruf = host.node({kBeruf});
    QRect r = tv->visualItemRect(beruf);
    // r.left() minus half the indentation hits the middle of the branch area left of the node.
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, QPoint(r.left() - tv->indentation() / 2, r.center().y()));
    QVERIFY(beruf->isExpanded());
    QCOMPARE(tv->currentItem(), tv->topLevelItem(0));
    // The blank left of a node's branch neither selects nor opens it.
    QTreeWidgetItem* koch = host.node({kBeruf, QStringLiteral("Koch")});
    r = tv->visualItemRect(koch);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, QPoint(2, r.center().y()));
    QCOMPARE(tv->currentItem(), tv->topLevelItem(0));
    QVERIFY(host.find<QFrame>("Picture1_4")->isVisible());
    // Ten pixels into the item's rect lands on the node itself rather than on its branch.
    const QPoint onBeruf(tv->visualItemRect(beruf).left() + 10, tv->visualItemRect(beruf).center().y());
    QTest::mouseDClick(tv->viewport(), Qt::LeftButton, {}, onBeruf);
    QVERIFY(!beruf->isExpanded());
    QCOMPARE(tv->currentItem(), tv->topLevelItem(0));  // a double click toggles; its presses open nodes
}

void NavTreeTest::openedNodesShowTheWholeTree()
{
    // Categories and records read their children as they are opened; once all
    // are open, the tree is the whole tree as read at once.
    TestStick stick;
    auto& c = *stick.ctx;
    const int e1a = seedClass(c, QStringLiteral("E1A"));
    seedClass(c, QStringLiteral("e1b"));  // no pupils
    const int b2 = seedClass(c, QStringLiteral("B2"));
    const int zange = seedFirm(c, QStringLiteral("Zange AG"));
    seedFirm(c, QStringLiteral("Ohne Azubis"));
    const int koch = seedOccupation(c, QStringLiteral("Koch"));
    const int baecker = seedOccupation(c, QStringLiteral("Bäcker"));
    const int first = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), e1a, zange, koch);
    seedPupil(c, QStringLiteral("müller"), QStringLiteral("Hans"), QStringLiteral("m"), e1a, zange, baecker);
    seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("W"), b2, zange, koch);
    const int odd = seedPupil(c, QStringLiteral("Adler"), QStringLiteral("Eva"), QStringLiteral("w"), b2, 0, koch);
    // Equal captions keep the table's order, not the order of their IDs; a
    // reference stored as 2.25 still reads as its class.
    c.db.executeRaw(QStringLiteral("UPDATE \"t_Schüler\" SET ID = 100 WHERE ID = ?"), {first});
    c.db.executeRaw(QStringLiteral("UPDATE \"t_Schüler\" SET KlassenID = ? WHERE ID = ?"), {b2 + 0.25, odd});
    // The one-pass read, turned into lines, is the reference that the tree filled on demand must
    // match at the end.
    const QStringList whole = wholeTreeLines(masterdata::buildTreeNodes(c.db, c.scrambler));
    QVERIFY(whole.contains(nodeLine(2, QStringLiteral("Adler, Eva"), QString::number(odd), masterdata::ImgFemale)));

    PaneHost host(c);
    auto* tv = host.pane().tree();
    QTreeWidgetItem* root = tv->topLevelItem(0);
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem* category = root->child(i);
        QCOMPARE(category->childCount(), 0);  // nothing read before it opens
        // Before anything is read, the categories still show the indicator, so they look openable.
        QCOMPARE(category->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        category->setExpanded(true);
        QVERIFY(category->childCount() > 0);
    }
    // A record shows the indicator exactly when pupils stand under it.
    std::vector<QTreeWidgetItem*> withPupils;
    // Children 0, 2 and 3 are Klasse, Betrieb and Beruf. Child 0 of each is the new-record node,
    // so records start at 1.
    for (int i : {0, 2, 3}) {
        for (int k = 1; k < root->child(i)->childCount(); ++k) {
            QTreeWidgetItem* record = root->child(i)->child(k);
            const QString caption = record->text(0);
            const bool expected = caption != QStringLiteral("e1b") && caption != QStringLiteral("Ohne Azubis");
            QVERIFY2(masterdata::NavTree::hasChildren(record) == expected, qPrintable(caption));
            QCOMPARE(record->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator, expected);
            if (expected) withPupils.push_back(record);
        }
    }
    // Five records have pupils: the classes E1A and B2, the firm Zange AG, and the occupations
    // Koch and Bäcker.
    QCOMPARE(withPupils.size(), size_t(5));
    for (QTreeWidgetItem* record : withPupils) record->setExpanded(true);
    QStringList shown;
    widgetLines(root, 0, shown);
    // Once every record with pupils is open, the widget tree equals the one-pass read line for
    // line.
    QCOMPARE(shown, whole);

    // A record whose pupils have gone since the rebuild loses its indicator when
    // it opens; the next rebuild (as after an import) shows the tables as they are.
    host.pane().rebuildTree();
    // All Bäcker pupils are moved to Koch behind the tree's back. The Bäcker node still shows the
    // indicator from the rebuild.
    c.db.executeRaw(QStringLiteral("UPDATE \"t_Schüler\" SET BerufsID = ? WHERE BerufsID = ?"), {koch, baecker});
    QTreeWidgetItem* baeckerNode = host.node({kBeruf, QStringLiteral("Bäcker")});
    QCOMPARE(baeckerNode->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    baeckerNode->setExpanded(true);
    QCOMPARE(baeckerNode->childCount(), 0);
    QVERIFY(baeckerNode->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator);
    // A new class shows only after a rebuild. The rebuild also closes the categories again, so
    // Klasse has no children until host.children opens it with A1 first.
    seedClass(c, QStringLiteral("A1"));
    host.pane().rebuildTree();
    QCOMPARE(tv->topLevelItem(0)->child(0)->childCount(), 0);
    QCOMPARE(host.children({kKlasse}), (QStringList{QStringLiteral(" Neue Klasse"), QStringLiteral("A1"),
                                                    QStringLiteral("B2"), QStringLiteral("E1A"), QStringLiteral("e1b")}));
    QVERIFY(!masterdata::NavTree::hasChildren(host.node({kBeruf, QStringLiteral("Bäcker")})));
}

// Every gesture that opens a node must read its children first. That covers a branch click, a
// double click on a record, Right and "+" on the current node, and "*", which opens the whole
// subtree yet keeps the current item.
void NavTreeTest::gesturesThatOpenANodeFillIt()
{
    TestStick stick;
    auto& c = *stick.ctx;
    const auto [k, b, f] = seedReferences(c);
    seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, f, b);
    PaneHost host(c);
    auto* tv = host.pane().tree();
    QTreeWidgetItem* root = tv->topLevelItem(0);
    auto branchOf = [tv](QTreeWidgetItem* item) {
        const QRect r = tv->visualItemRect(item);
        return QPoint(r.left() - tv->indentation() / 2, r.center().y());
    };
    // A click on the branch.
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, branchOf(root->child(0)));
    QVERIFY(root->child(0)->isExpanded());
    // Klasse holds its new-record node and E1A.
    QCOMPARE(root->child(0)->childCount(), 2);
    // A double click on a record with pupils, which shows no pupil before.
    QTreeWidgetItem* e1a = root->child(0)->child(1);
    QCOMPARE(e1a->childCount(), 0);
    const QRect r = tv->visualItemRect(e1a);
    QTest::mouseDClick(tv->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    QVERIFY(e1a->isExpanded());
    QCOMPARE(e1a->child(0)->text(0), QStringLiteral("Meier, Anna"));
    // The keys Right and "+" on the current node.
    tv->setFocus();
    tv->setCurrentItem(root->child(2));
    QTest::keyClick(tv, Qt::Key_Right);
    // Betrieb holds its new-record node and Zange AG once Right has opened it.
    QCOMPARE(root->child(2)->childCount(), 2);
    tv->setCurrentItem(root->child(1));
    QTest::keyClick(tv, Qt::Key_Plus);
    QCOMPARE(root->child(1)->child(1)->text(0), QStringLiteral("Meier, Anna"));
    // "*" opens the node with everything below it.
    tv->setCurrentItem(root->child(3));
    QTest::keyClick(tv, Qt::Key_Asterisk);
    QTreeWidgetItem* kochNode = root->child(3)->child(1);
    QVERIFY(kochNode->isExpanded());
    QCOMPARE(kochNode->child(0)->text(0), QStringLiteral("Meier, Anna"));
    QCOMPARE(tv->currentItem(), root->child(3));
}

// Enlarging the host by 120 wide and 45 high grows the list LV and every panel frame by both
// amounts. The tree TV grows only in height and the heading only in width. The four buttons move
// right by 120, and the controls inside the panels stay put. enlarge(0, 0) brings the design
// geometry back.
void NavTreeTest::resizeGrowsTreeListHeadingAndPanelsOnly()
{
    TestStick stick;
    PaneHost host(*stick.ctx);
    auto geometryOf = [&](const char* name) { return host.find<QWidget>(name)->geometry(); };
    const char* const kGrowing[] = {"LV", "Picture1_0", "Picture1_1", "Picture1_2", "Picture1_3", "Picture1_4"};
    const char* const kMoving[] = {"btnSuchen", "btnDelete", "btnDruck", "btnSave"};
    std::map<QString, QRect> design;
    // Design geometries are taken before any resize, keyed by object name.
    for (const char* n : {"TV", "lblUeberschrift", "Command1_0", "txtDaten_3", "Image1_1"}) design[QLatin1String(n)] = geometryOf(n);
    for (const char* n : kGrowing) design[QLatin1String(n)] = geometryOf(n);
    for (const char* n : kMoving) design[QLatin1String(n)] = geometryOf(n);

    host.enlarge(120, 45);
    auto was = [&](const char* n) { return design[QLatin1String(n)]; };
    QCOMPARE(geometryOf("TV"), was("TV").adjusted(0, 0, 0, 45));
    QCOMPARE(geometryOf("lblUeberschrift"), was("lblUeberschrift").adjusted(0, 0, 120, 0));
    for (const char* n : kGrowing) QCOMPARE(geometryOf(n), was(n).adjusted(0, 0, 120, 45));
    for (const char* n : kMoving) QCOMPARE(geometryOf(n), was(n).translated(120, 0));
    for (const char* n : {"Command1_0", "txtDaten_3", "Image1_1"}) QCOMPARE(geometryOf(n), was(n));  // nothing else moves

    host.enlarge(0, 0);
    QCOMPARE(geometryOf("LV"), was("LV"));
    QCOMPARE(geometryOf("btnSave"), was("btnSave"));
}

QTEST_MAIN(NavTreeTest)
#include "NavTreeTest.moc"
