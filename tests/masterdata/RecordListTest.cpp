// The record list: columns and headers, sorting by a header click (dates by
// date), widths and order remembered per category and reset, and the delete of
// marked rows with the delete rules.

#include "core/gui/Openers.h"
#include "PaneHost.h"
#include "core/Profile.h"
#include "Seed.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace quorvan;
using namespace quorvan::test;

namespace {

// Walks the visual positions and maps each one to its logical column, so after a drag the list
// comes back in the order shown on screen.
QStringList headers(QTreeView* lv)
{
    QStringList out;
    for (int v = 0; v < lv->header()->count(); ++v)
        out << lv->model()->headerData(lv->header()->logicalIndex(v), Qt::Horizontal).toString();
    return out;
}

// Reads by model row and logical column, so header drags do not affect it. A sort shows up here
// only through the model's own row order.
QString cell(QTreeView* lv, int row, int logical) { return lv->model()->index(row, logical).data().toString(); }

QStringList column(QTreeView* lv, int logical)
{
    QStringList out;
    for (int i = 0; i < lv->model()->rowCount(); ++i) out << cell(lv, i, logical);
    return out;
}

// Scrolls the section into view first; otherwise a column past the right edge would give a point
// outside the viewport. It then clicks 10 pixels inside the section, at half the header's height.
void clickHeader(QTreeView* lv, int logical)
{
    QHeaderView* h = lv->header();
    lv->horizontalScrollBar()->setValue(h->sectionPosition(logical));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(logical) + 10, h->height() / 2));
}
}  // namespace

class ListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstVisitShowsAllColumnsAtDefaultWidths();
    void headerClicksSortAsTextAndDatesByDate();
    void equalRowsKeepTheirOrderAndMarksFollowTheirRecords();
    void widthsAndOrderSurviveANodeChangeAndAreReset();
    void markedRowsAreDeletedWithTheDeleteRules();
};

void ListTest::firstVisitShowsAllColumnsAtDefaultWidths()
{
    TestStick stick;
    auto& c = *stick.ctx;
    const auto [k, b, f] = seedReferences(c);
    seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, f, b);
    PaneHost host(c);
    // Counts changes of the reset-enabled state; the first visit to a category must change it
    // exactly once.
    QSignalSpy resetState(&host.pane(), &masterdata::MasterDataPane::columnResetEnabledChanged);
    auto* lv = host.pane().listView();

    // The Beruf category shows only the Name column, with no current table or node, and the print
    // button is visible but disabled.
    host.click({kBeruf});
    QVERIFY(lv->isVisible());
    QVERIFY(host.pane().columnResetEnabled());
    QCOMPARE(resetState.count(), 1);
    QCOMPARE(headers(lv), QStringList{QStringLiteral("Name")});
    QCOMPARE(lv->columnWidth(0), lv->width() - 20);  // the last column reaches the list's right edge
    QCOMPARE(host.pane().currentTable(), QString());
    QCOMPARE(host.pane().currentNode(), NodeKey());
    auto* print = host.find<QToolButton>("btnDruck");
    QVERIFY(print->isVisible());
    QVERIFY(!print->isEnabled());

    host.click({kKlasse});
    QCOMPARE(headers(lv), (QStringList{QStringLiteral("Name"), QStringLiteral("ErsterSchultag"),
                                       QStringLiteral("LetzterSchultag"), QStringLiteral("MO"), QStringLiteral("DI"),
                                       QStringLiteral("MI"), QStringLiteral("DO"), QStringLiteral("FR"),
                                       QStringLiteral("SA")}));
    for (int i = 0; i < 9; ++i) QCOMPARE(lv->columnWidth(i), 200);  // 3000 twips
    QCOMPARE(cell(lv, 0, 1), QStringLiteral("2024-08-01"));

    host.click({kSchueler});
    // The mouse reaches the list, not the record editor in the same place.
    for (const QPoint& at : {lv->geometry().center(), lv->geometry().topLeft() + QPoint(40, 8)}) {
        QWidget* hit = host.pane().childAt(at);
        QVERIFY(hit && (hit == lv || lv->isAncestorOf(hit)));
    }
    const QStringList h = headers(lv);
    QCOMPARE(h.size(), 32);
    // Columns 3 and 4 show the class and firm names for the seeded ids k and b.
    QCOMPARE(h.mid(0, 6), (QStringList{QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("MW"), kKlasse,
                                       kBetrieb, kBeruf}));
    QCOMPARE(cell(lv, 0, 3), QStringLiteral("E1A"));
    QCOMPARE(cell(lv, 0, 4), QStringLiteral("Zange AG"));
    QCOMPARE(cell(lv, 0, h.indexOf(QStringLiteral("BetriebsOrt"))), QStringLiteral("Bremen"));
    host.shot(QStringLiteral("list_pupils"));

    // The print button hands the list to the tabular print.
    int printed = 0;
    // The tabular print is replaced by a counter, which also checks that it receives the pane's
    // own list view.
    c.service<Openers>().tabularList = [&](const QTreeView& list) {
        QVERIFY(&list == host.pane().listView());
        ++printed;
    };
    host.click({kBetrieb});
    QVERIFY(print->isEnabled());
    host.clickButton("btnDruck");
    QCOMPARE(printed, 1);

    // Opening a record hides the list and the print button and disables column reset.
    host.click({kBetrieb, QStringLiteral("Zange AG")});
    QVERIFY(!host.pane().columnResetEnabled());
    QVERIFY(!lv->isVisible());
    QVERIFY(!print->isVisible());
}

void ListTest::headerClicksSortAsTextAndDatesByDate()
{
    TestStick stick;
    auto& c = *stick.ctx;
    const auto [k, b, f] = seedReferences(c);
    seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, f, b, QDate(2004, 3, 17));
    seedPupil(c, QStringLiteral("müller"), QStringLiteral("Hans"), QStringLiteral("m"), k, f, b, QDate(2003, 11, 2));
    seedPupil(c, QStringLiteral("Yilmaz"), QStringLiteral("Deniz"), QStringLiteral("w"), k, f, b, QDate(2005, 1, 9));
    PaneHost host(c);
    auto* lv = host.pane().listView();
    host.click({kSchueler});
    const QStringList byName = {QStringLiteral("Meier"), QStringLiteral("müller"), QStringLiteral("Yilmaz")};
    // Meier, müller, Yilmaz: "müller" sorts between the other two because case is ignored.
    QCOMPARE(column(lv, 0), byName);  // ascending by the first column, without regard to case

    clickHeader(lv, 0);  // the first click on the first column turns it round
    QCOMPARE(column(lv, 0), (QStringList{byName[2], byName[1], byName[0]}));

    const int birthday = headers(lv).indexOf(QStringLiteral("Geburtsdatum"));
    clickHeader(lv, birthday);
    // The name column follows its rows: sorting by birthday puts müller (2003) first.
    QCOMPARE(column(lv, birthday),
             (QStringList{QStringLiteral("2003-11-02"), QStringLiteral("2004-03-17"), QStringLiteral("2005-01-09")}));
    QCOMPARE(column(lv, 0), (QStringList{QStringLiteral("müller"), QStringLiteral("Meier"), QStringLiteral("Yilmaz")}));
    // A second click on the same header reverses the order, so 2005 comes first.
    clickHeader(lv, birthday);
    QCOMPARE(column(lv, birthday).first(), QStringLiteral("2005-01-09"));
}

void ListTest::equalRowsKeepTheirOrderAndMarksFollowTheirRecords()
{
    TestStick stick;
    auto& c = *stick.ctx;
    const auto [k, b, f] = seedReferences(c);
    // Three names differ only in case and compare equal, so only Abel sorts apart from them.
    for (const char* n : {"Meier|Anna", "meier|Ben", "Abel|Dora", "MEIER|Carl"}) {
        const QStringList p = QString::fromUtf8(n).split(QLatin1Char('|'));
        seedPupil(c, p[0], p[1], QStringLiteral("w"), k, f, b);
    }
    PaneHost host(c);
    auto* lv = host.pane().listView();
    host.click({kSchueler});
    // Equal names stand in the order of the table, in either direction.
    QCOMPARE(column(lv, 1), (QStringList{QStringLiteral("Dora"), QStringLiteral("Anna"), QStringLiteral("Ben"),
                                         QStringLiteral("Carl")}));
    // Descending keeps the three Meier rows in seeding order (Anna, Ben, Carl) and puts Dora last,
    // while ascending gave Dora, Anna, Ben, Carl.
    clickHeader(lv, 0);
    QCOMPARE(column(lv, 1), (QStringList{QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Carl"),
                                         QStringLiteral("Dora")}));
    QCOMPARE(lv->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // The marked rows go with their records through a sort.
    lv->selectionModel()->select(lv->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    lv->selectionModel()->select(lv->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The first click on the first-name column sorts ascending (Anna first), and the second click
    // reverses it. The marks must still be on Ben and Dora.
    clickHeader(lv, 1);
    QCOMPARE(column(lv, 1), (QStringList{QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Carl"),
                                         QStringLiteral("Dora")}));
    clickHeader(lv, 1);
    QStringList marked;
    for (const QModelIndex& i : lv->selectionModel()->selectedRows(1)) marked << i.data().toString();
    marked.sort();
    QCOMPARE(marked, (QStringList{QStringLiteral("Ben"), QStringLiteral("Dora")}));
    QCOMPARE(cell(lv, 0, 1), QStringLiteral("Dora"));
}

void ListTest::widthsAndOrderSurviveANodeChangeAndAreReset()
{
    TestStick stick;
    auto& c = *stick.ctx;
    seedClass(c, QStringLiteral("E1A"));
    PaneHost host(c);
    auto* lv = host.pane().listView();
    QHeaderView* h = lv->header();
    host.click({kKlasse});
    // Sections can be dragged, and several rows can be marked.
    QVERIFY(h->sectionsMovable());
    QCOMPARE(lv->selectionMode(), QAbstractItemView::ExtendedSelection);

    // The user widens the name and drags the first school day in front of it.
    h->resizeSection(0, 300);
    // Moves the section showing logical column 1 (ErsterSchultag) to the front.
    h->moveSection(h->visualIndex(1), 0);
    QCOMPARE(headers(lv).mid(0, 2), (QStringList{QStringLiteral("ErsterSchultag"), QStringLiteral("Name")}));
    host.click({kBeruf});
    // The sequence lists 1-based logical columns in visual order, and the widths follow the same
    // order in twips: the name at 300 px is stored as 4500.
    QCOMPARE(readProfile(c.db, QStringLiteral("LV Seq Klasse")), QStringLiteral("2|1|3|4|5|6|7|8|9|"));
    QVERIFY(readProfile(c.db, QStringLiteral("LV Width Klasse")).startsWith(QStringLiteral("3000|4500|3000|")));

    host.click({kKlasse});
    QCOMPARE(headers(lv).mid(0, 3), (QStringList{QStringLiteral("ErsterSchultag"), QStringLiteral("Name"),
                                                 QStringLiteral("LetzterSchultag")}));
    QCOMPARE(lv->columnWidth(1), 300);
    // Restoring rebuilds the model's columns in the stored order, so logical column 0 now holds
    // the first school day and column 1 holds the name.
    QCOMPARE(cell(lv, 0, 0), QStringLiteral("2024-08-01"));
    QCOMPARE(cell(lv, 0, 1), QStringLiteral("E1A"));

    // Nothing changed: the next node click writes nothing.
    const QString logBefore = readProfile(c.db, QStringLiteral("LV Width Klasse"));
    host.click({kBeruf});
    // The undo caption still names the profile write, so the click without a change recorded
    // nothing new.
    QCOMPARE(c.undo.caption(), QStringLiteral("Rückgängig: Profile Neu"));
    host.click({kKlasse});
    QCOMPARE(readProfile(c.db, QStringLiteral("LV Width Klasse")), logBefore);

    // Resetting restores the default order and the widths of 200 px, and empties the stored
    // widths.
    host.pane().resetColumnWidths();
    QCOMPARE(headers(lv).mid(0, 2), (QStringList{QStringLiteral("Name"), QStringLiteral("ErsterSchultag")}));
    for (int i = 0; i < 9; ++i) QCOMPARE(lv->columnWidth(i), 200);
    QVERIFY(readProfile(c.db, QStringLiteral("LV Width Klasse")).isEmpty());

    // The main window's unload stores the layout of the list shown.
    h->resizeSection(2, 250);
    host.pane().storeListLayout();
    // Logical column 2 at 250 px is stored as 3750 twips, in third place because the reset
    // restored the default order.
    QVERIFY(readProfile(c.db, QStringLiteral("LV Width Klasse")).startsWith(QStringLiteral("3000|3000|3750|")));
    host.pane().resetColumnWidths();
    host.click({kKlasse, QStringLiteral("E1A")});
    host.pane().resetColumnWidths();  // not while a record is shown
    QVERIFY(readProfile(c.db, QStringLiteral("LV Width Klasse")).isEmpty());
}

void ListTest::markedRowsAreDeletedWithTheDeleteRules()
{
    TestStick stick;
    auto& c = *stick.ctx;
    auto& p = stick.platform;
    const int k = seedClass(c, QStringLiteral("E1A"));
    const int b = seedOccupation(c, QStringLiteral("Koch"));
    seedFirm(c, QStringLiteral("Alpha"));
    const int used = seedFirm(c, QStringLiteral("Beta"));
    seedFirm(c, QStringLiteral("Gamma"));
    seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, used, b);
    PaneHost host(c);
    auto* lv = host.pane().listView();
    auto* del = host.find<QToolButton>("btnDelete");
    host.click({kBetrieb});
    // The delete button appears only once a row has been clicked.
    QVERIFY(!del->isVisible());
    const QRect first = lv->visualRect(lv->model()->index(0, 0));
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, QPoint(40, first.center().y()));
    QVERIFY(del->isVisible());
    QVERIFY(del->isEnabled());
    // Ctrl+A marks all three firms.
    QTest::keyClick(lv, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(lv->selectionModel()->selectedRows().size(), 3);

    // Both No and Cancel leave all three rows in place; each answer is used for the confirmation.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        p.answers = {answer};
        host.clickButton("btnDelete");
        QCOMPARE(p.lastMessage(), QStringLiteral("Wollen Sie alle markierten Daten löschen?"));
        QCOMPARE(p.messages.back().title, QStringLiteral("Alle Löschen?"));
        QCOMPARE(lv->model()->rowCount(), 3);
    }
    const auto before = p.messages.size();
    // With no answer queued, the delete goes ahead. Two messages follow, the question and the
    // refusal for Beta, which still has a pupil. Alpha and Gamma are removed.
    host.clickButton("btnDelete");
    QCOMPARE(p.messages.size(), before + 2);
    QCOMPARE(p.lastMessage(), QStringLiteral("Für diesen Betrieb sind noch Schüler vorhanden. Bitte löschen Sie diese zuerst..."));
    QCOMPARE(p.messages.back().title, QStringLiteral("Löschen nicht möglich"));
    QCOMPARE(column(lv, 0), QStringList{QStringLiteral("Beta")});
    // The tree keeps the nodes until the next rebuild; clicking one of them does not fail.
    QCOMPARE(host.children({kBetrieb}).size(), 4);
    // After clicking the deleted Gamma node, the node holds only the new entry and Beta.
    host.click({kBetrieb, QStringLiteral("Gamma")});
    QCOMPARE(host.children({kBetrieb}),
             (QStringList{QStringLiteral(" Neuer Betrieb"), QStringLiteral("Beta")}));
    QCOMPARE(c.undo.caption(), QStringLiteral("Rückgängig: Betrieb Löschen"));
}

// Generates a main function that runs every private slot of ListTest as a test.
QTEST_MAIN(ListTest)
#include "RecordListTest.moc"
