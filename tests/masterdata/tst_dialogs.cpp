// The search selection and the look of both small dialogs: tidy, and every
// control named for screen readers.

#include "AccessibilityCheck.h"
#include "FrmBetrieb.h"
#include "FrmSuchAuswahl.h"
#include "LayoutCheck.h"
#include "PaneHost.h"
#include "Seed.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace quorvan;
using namespace quorvan::test;

class DialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchSelectionReturnsAFilterForTheChosenEntry();
    void dialogsLookTidy();
};

// Runs the search dialog once per table, each time with a stale filter. It checks the listed
// captions, that the save button waits for a selection, and that a double click writes the filter
// for the chosen row and accepts the dialog.
void DialogsTest::searchSelectionReturnsAFilterForTheChosenEntry()
{
    TestStick stick;
    auto& c = *stick.ctx;
    auto& h = c.handOver;
    // Names mix upper and lower case, so the expected captions show a sort that ignores case:
    // "bäcker" before "Koch", "b2" before "E1A", "Meier" before "müller".
    const int k1 = seedClass(c, QStringLiteral("E1A"));
    const int k2 = seedClass(c, QStringLiteral("b2"));
    const int b1 = seedOccupation(c, QStringLiteral("Koch"));
    const int b2 = seedOccupation(c, QStringLiteral("bäcker"));
    const int f = seedFirm(c, QStringLiteral("Zange AG"));
    const int hans = seedPupil(c, QStringLiteral("müller"), QStringLiteral("Hans"), QStringLiteral("m"), k1, f, b1);
    seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k1, f, b1);

    struct Case {
        QString table;
        QStringList captions;
        int row;
        QString filter;
    };
    // The Schüler case filters on the pupil's own ID, the others on the pupil column that refers
    // to the chosen entry. For example, row 0 of Beruf is "bäcker", which gives "WHERE BerufsID =
    // " with b2.
    const Case cases[] = {
        {QStringLiteral("Schüler"), {QStringLiteral("Meier, Anna"), QStringLiteral("müller, Hans")}, 1,
         QStringLiteral("WHERE ID = %1").arg(hans)},
        {QStringLiteral("Beruf"), {QStringLiteral("bäcker"), QStringLiteral("Koch")}, 0,
         QStringLiteral("WHERE BerufsID = %1").arg(b2)},
        {QStringLiteral("Betrieb"), {QStringLiteral("Zange AG")}, 0, QStringLiteral("WHERE BetriebsID = %1").arg(f)},
        {QStringLiteral("Klasse"), {QStringLiteral("b2"), QStringLiteral("E1A")}, 0,
         QStringLiteral("WHERE KlassenID = %1").arg(k2)},
    };
    for (const auto& k : cases) {
        h.searchSelectionTable = k.table;
        // The stale value lets the check right after show prove that opening the dialog empties
        // the filter.
        h.searchSelectionFilter = QStringLiteral("alt");
        masterdata::FrmSuchAuswahl dlg(c);
        dlg.show();
        QCOMPARE(dlg.helpKeyword(), QStringLiteral("Suchauswahl ") + k.table);
        QVERIFY(h.searchSelectionFilter.isEmpty());
        auto* list = dlg.findChild<QListWidget*>(QStringLiteral("List1"));
        auto* save = dlg.findChild<QAbstractButton*>(QStringLiteral("btnSave"));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        QCOMPARE(shown, k.captions);
        QVERIFY(!save->isEnabled());
        // A double click on the entry takes it, like the save button.
        const QRect r = list->visualItemRect(list->item(k.row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(save->isEnabled());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(h.searchSelectionFilter, k.filter);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // The Klasse case runs last and picks "b2", so the hand-over is left holding class ID k2 as
    // well as the filter.
    QCOMPARE(h.searchSelectionClassId, k2);

    // Closed without a choice, the filter stays empty; F1 opens the help at its keyword.
    h.searchSelectionTable = QStringLiteral("Beruf");
    // This fresh dialog gets no choice. The test platform records each help call in
    // stick.platform.helpCalls, so the F1 press can be counted.
    masterdata::FrmSuchAuswahl dlg(c);
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_F1);
    QCOMPARE(stick.platform.helpCalls.size(), 1);
    QVERIFY(stick.platform.helpCalls.last().contains(QStringLiteral("Suchauswahl Beruf")));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    // Escape does not close this dialog; only close() does, and closing that way leaves the filter
    // empty.
    QVERIFY(dlg.isVisible());
    dlg.close();
    QVERIFY(h.searchSelectionFilter.isEmpty());
}

// Opens the firm dialog and the search dialog on seeded data and saves a screenshot of each. Both
// must have no layout faults and an accessible name on every control.
void DialogsTest::dialogsLookTidy()
{
    TestStick stick;
    auto& c = *stick.ctx;
    const int k = seedClass(c, QStringLiteral("E1A"));
    const int b = seedOccupation(c, QStringLiteral("Koch"));
    // The firm gets an email address so the check below can see it loaded into txtDaten_12.
    const int f = seedFirm(c, QStringLiteral("Zange AG"), QStringLiteral("info@zange.de"));
    seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), k, f, b);
    seedPupil(c, QStringLiteral("müller"), QStringLiteral("Hans"), QStringLiteral("m"), k, f, b);
    QDir().mkpath(QStringLiteral("/tmp/shots"));

    // The firm dialog loads the firm named in the hand-over.
    c.handOver.firmNameHandOver = QStringLiteral("Zange AG");
    masterdata::FrmBetrieb firm(c);
    firm.show();
    QCOMPARE(firm.findChild<QLineEdit*>(QStringLiteral("txtDaten_12"))->text(), QStringLiteral("info@zange.de"));
    QVERIFY(!firm.findChild<QAbstractButton*>(QStringLiteral("btnSave"))->icon().isNull());
    firm.grab().save(QStringLiteral("/tmp/shots/frmBetrieb.png"));
    QCOMPARE(layoutFaults(&firm), QStringList());
    // On failure, the message lists the controls without a name, joined by semicolons.
    QVERIFY2(unnamedControls(&firm).isEmpty(), qPrintable(unnamedControls(&firm).join(QStringLiteral("; "))));
    QCOMPARE(firm.findChild<QAbstractButton*>(QStringLiteral("btnSave"))->accessibleName(), QStringLiteral("Speichern"));
    QCOMPARE(firm.findChild<QLineEdit*>(QStringLiteral("txtDaten_12"))->accessibleName(), QStringLiteral("eMail"));
    QCOMPARE(firm.findChild<QLineEdit*>(QStringLiteral("txtDaten_8"))->accessibleName(), QStringLiteral("Postleitzahl"));
    QTest::keyClick(&firm, Qt::Key_F1);
    QVERIFY(stick.platform.helpCalls.last().contains(QStringLiteral("Betriebseingabe")));

    c.handOver.searchSelectionTable = QStringLiteral("Schüler");
    masterdata::FrmSuchAuswahl search(c);
    search.show();
    search.grab().save(QStringLiteral("/tmp/shots/frmSuchAuswahl.png"));
    QCOMPARE(layoutFaults(&search), QStringList());
    QVERIFY2(unnamedControls(&search).isEmpty(), qPrintable(unnamedControls(&search).join(QStringLiteral("; "))));
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
