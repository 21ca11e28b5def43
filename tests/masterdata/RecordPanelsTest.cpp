// The record panels: validation and delete-rule messages, lesson hours, the
// pupil's firm box and the company entry, undo of a change, the picture, the
// apostrophe filter and a refused save.

#include "core/DataAccess.h"
#include "masterdata/gui/frmBetrieb.h"
#include "masterdata/gui/NavTree.h"
#include "core/gui/Openers.h"
#include "PaneHost.h"
#include "masterdata/RecordRules.h"
#include "core/Recordset.h"
#include "Seed.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace quorvan;
using namespace quorvan::test;

namespace {

// Drives the master-data record panels through a PaneHost against a freshly seeded TestStick
// database and checks what the user sees and what ends up stored. Each test builds a World, which
// seeds one class, occupation, firm and pupil linked to one another; the members initialise in
// declaration order, so the seeding calls can use c only because stick comes first.
// ScriptedPlatform records every message box and file dialog and hands out the queued answers,
// which is how the tests both steer and observe questions. stored() reads a field back from the
// database in its unscrambled form, so checks compare plain values whether or not a column is
// scrambled.
struct World {
    TestStick stick;
    AppContext& c = *stick.ctx;
    ScriptedPlatform& p = stick.platform;
    int klasse = seedClass(c, QStringLiteral("E1A"), QDate(2024, 8, 1), QDate(2025, 7, 31), 6);
    int beruf = seedOccupation(c, QStringLiteral("Koch"));
    int betrieb = seedFirm(c, QStringLiteral("Zange AG"));
    int pupil = seedPupil(c, QStringLiteral("Meier"), QStringLiteral("Anna"), QStringLiteral("w"), klasse, betrieb,
                          beruf, QDate(2004, 3, 17));
};

QVariant stored(AppContext& c, const QString& table, int id, const QString& field)
{
    // The id is appended as text to the SQL that selectByIdSql builds for the table.
    Recordset rs(c.db, selectByIdSql(table) + QString::number(id));
    if (rs.empty()) return QStringLiteral("<none>");
    // The column's field info goes to unscrambleField together with the raw value. Because of
    // this, a column written through scrambler.scramble, such as Ort in pupilPanelRules, is
    // compared in its plain form.
    return c.scrambler.unscrambleField(rs.fieldInfo(rs.fieldIndex(field)), rs.value(field));
}

// Replaces the text of the pupil panel's firm box by real key events, so the box's own key
// handling, including the apostrophe filter and the save-button check, sees the input as a user
// would produce it.
void typeFirm(PaneHost& host, const QString& name)
{
    auto* box = host.find<QComboBox>("cmbDaten_1");
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    // Deleting the selected text first makes the typed name replace the old one instead of being
    // added to it; typing "   " then leaves only blanks, which is how the blank-name case is
    // reached.
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    typeInto(box->lineEdit(), name);
}
}  // namespace

// Each slot creates its own World (panelCommandsShowDatabaseErrors creates one per case), so no
// slot depends on data left behind by another; QtTest runs the slots in the order they are
// declared.
class PanelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classValidationRefusesDatesAndMissingLessons();
    void lessonHoursAskAboveEight();
    void classWithoutStoredHoursShowsAndSavesZero();
    void pupilPanelRules();
    void deleteRulesAndDeletingFromThePanel();
    void deleteTheDatabaseRefusesKeepsRecordAndUndoCaption();
    void firmTypedIntoThePupilsFirmBoxIsCreatedOnSave();
    void companyEntryCreatesAndEditsAFirm();
    void companyEntryClosingAsksAboutChanges();
    void undoOfAChangedPupilName();
    void pictureIsFittedIntoItsFrame();
    void apostropheKeyIsDropped();
    void characterTheScramblerCannotStoreRefusesTheSave();
    void longStoredTextsSurviveASave();
    void savingThroughTheQuestionRefusesIncompleteInput();
    void panelCommandsShowDatabaseErrors();
    void sameNamedEntriesKeepTheChosenOne();
    void selectionBoxesAreFilledAgainOnlyAfterTheirTableChanged();
};

// A new class named B2 keeps its default dates and has no lesson hours, so the first save must be
// refused twice over. After the end date is fixed only the lesson message remains, and after one
// hour is added the save goes through.
void PanelsTest::classValidationRefusesDatesAndMissingLessons()
{
    World w;
    PaneHost host(w.c);
    host.pane().newRecord(kKlasse);
    host.type("txtDaten_0", QStringLiteral("B2"));
    // A new class shows the hours of the class shown before; here none was.
    for (int i = 0; i < 6; ++i) QCOMPARE(host.find<QLineEdit>(qPrintable(QStringLiteral("txtWochenTag_%1").arg(i)))->text(), QStringLiteral("0"));
    // Both date boxes start on the same day, and that is exactly what the first refusal message
    // complains about.
    QCOMPARE(host.find<QDateEdit>("DTPicker1_0")->date(), QDate(2024, 3, 15));
    QCOMPARE(host.find<QDateEdit>("DTPicker1_1")->date(), QDate(2024, 3, 15));
    const auto before = w.p.messages.size();
    host.clickButton("btnSave");
    // Exactly two messages, date first and lessons second, so one save reports both problems
    // instead of stopping at the first.
    QCOMPARE(w.p.messages.size(), before + 2);
    QCOMPARE(w.p.messages[before].text, QStringLiteral("Von Bis Datum nur ein Tag bzw. unplausibel!"));
    QCOMPARE(w.p.messages[before + 1].text, QStringLiteral("Es wurde kein Wochentag mit einer Stundenanzahl eingetragen"));
    QCOMPARE(w.p.messages[before].title, QStringLiteral("Speichern"));
    QCOMPARE(w.p.messages[before].icon, MsgIcon::Information);
    // A refused save disables the save button; the date change below has to enable it again.
    QVERIFY(!host.find<QToolButton>("btnSave")->isEnabled());
    // The seeded class holds id 1, so a next id of 2 proves the refused save inserted nothing.
    QCOMPARE(nextId(w.c.db, Tables::Klasse), 2);

    host.find<QDateEdit>("DTPicker1_1")->setDate(QDate(2024, 7, 31));
    QVERIFY(host.find<QToolButton>("btnSave")->isEnabled());
    host.clickButton("btnSave");
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Es wurde kein Wochentag mit einer Stundenanzahl eingetragen"));
    // Index 4 is the Friday box, as the stored FR value of 1 confirms: one click up from 0 is
    // enough to satisfy the lesson rule.
    host.clickUpDown(4, true);
    host.clickButton("btnSave");
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
    QCOMPARE(stored(w.c, Tables::Klasse, 2, QStringLiteral("FR")).toInt(), 1);
    QCOMPARE(stored(w.c, Tables::Klasse, 2, QStringLiteral("LetzterSchultag")).toDateTime().date(), QDate(2024, 7, 31));
}

// Hours step by one per arrow click, and each step that would go above 8 asks first. From the
// seeded 6, two clicks reach 8 without a question. Each later click upward is asked about.
void PanelsTest::lessonHoursAskAboveEight()
{
    World w;
    PaneHost host(w.c);
    host.click({kKlasse, QStringLiteral("E1A")});
    auto* monday = host.find<QLineEdit>("txtWochenTag_0");
    QCOMPARE(monday->text(), QStringLiteral("6"));
    const auto before = w.p.messages.size();
    host.clickUpDown(0, true);
    host.clickUpDown(0, true);
    QCOMPARE(monday->text(), QStringLiteral("8"));  // from 7 to 8 without a question
    QCOMPARE(w.p.messages.size(), before);
    // The queued No refuses the step from 8 to 9. The next two clicks are asked again, and once
    // that No is used up they go through, so the count rises by three questions: 8 stays, then 9,
    // then 10.
    w.p.answers = {MsgAnswer::No};
    host.clickUpDown(0, true);
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Sind Sie sicher, mehr als 8 Stunden Regelschulzeit für diesen Tag einzutragen?"));
    QCOMPARE(w.p.messages.back().title, QStringLiteral("Daten OK?"));
    QCOMPARE(w.p.messages.back().buttons, MsgButtons::YesNo);
    QCOMPARE(monday->text(), QStringLiteral("8"));
    host.clickUpDown(0, true);  // Yes
    host.clickUpDown(0, true);  // asked again
    QCOMPARE(monday->text(), QStringLiteral("10"));
    QCOMPARE(w.p.messages.size(), before + 3);
    auto* tuesday = host.find<QLineEdit>("txtWochenTag_1");
    // Tuesday already shows 0, and a click down leaves it there, so the count never goes below
    // zero.
    host.clickUpDown(1, false);
    QCOMPARE(tuesday->text(), QStringLiteral("0"));
    // The day boxes are read-only, so the arrow buttons are the only way for a user to change the
    // hours.
    QVERIFY(monday->isReadOnly());
    QVERIFY(host.pane().dataChanged());
    // Text set directly to 99 and then raised by one becomes 100. The stepping works on the number
    // itself and does not cut it to the box's width.
    monday->setText(QStringLiteral("99"));
    w.p.answers = {MsgAnswer::Yes};
    host.clickUpDown(0, true);
    QCOMPARE(monday->text(), QStringLiteral("100"));  // not cut to the box's two places
    monday->setText(QStringLiteral("10"));

    // A new class keeps the hours shown before.
    w.p.answers = {MsgAnswer::No};
    host.pane().newRecord(kKlasse);
    QCOMPARE(monday->text(), QStringLiteral("10"));
}

// A class whose six day columns are all Null must show 0 in every day box. After a save it must
// hold real numbers, not Null.
void PanelsTest::classWithoutStoredHoursShowsAndSavesZero()
{
    // A class created by name alone (as the import does) has no lesson counts.
    World w;
    // There is no WHERE clause, so every class loses its day counts, including the seeded one.
    w.c.db.execute(QStringLiteral("UPDATE t_Klasse SET MO = Null, DI = Null, MI = Null, DO = Null, FR = Null, SA = Null"));
    PaneHost host(w.c);
    host.click({kKlasse, QStringLiteral("E1A")});
    for (int i = 0; i < 6; ++i)
        QCOMPARE(host.find<QLineEdit>(qPrintable(QStringLiteral("txtWochenTag_%1").arg(i)))->text(), QStringLiteral("0"));
    host.clickUpDown(1, true);
    host.clickButton("btnSave");
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
    QCOMPARE(stored(w.c, Tables::Klasse, w.klasse, QStringLiteral("DI")).toInt(), 1);
    // The comparison is with the integer QVariant(0), so the untouched Saturday was written as 0
    // and not left Null.
    QCOMPARE(stored(w.c, Tables::Klasse, w.klasse, QStringLiteral("SA")), QVariant(0));
}

void PanelsTest::pupilPanelRules()
{
    World w;
    // Postcode and town are written directly, so the new-record step later can show that both are
    // carried over. Ort is scrambled on the way in, PLZ is not.
    Recordset rs(w.c.db, selectByIdSql(Tables::Schueler) + QString::number(w.pupil));
    rs.edit();
    rs.setValue(QStringLiteral("PLZ"), QStringLiteral("28195"));
    rs.setValue(QStringLiteral("Ort"), w.c.scrambler.scramble(QStringLiteral("Bremen")));
    rs.update();
    PaneHost host(w.c);
    auto* save = host.find<QToolButton>("btnSave");

    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    // The birthday shows in the form day.month.year, here 17.03.2004 from the seeded QDate.
    QCOMPARE(host.find<QLineEdit>("txtDaten_6")->text(), QStringLiteral("17.03.2004"));
    QCOMPARE(host.find<QComboBox>("cmbDaten_0")->currentText(), QStringLiteral("E1A"));
    // The pupil's own dates run to 2027, while the class ends in 2025; the panel shows the pupil's
    // values, not the class's.
    QCOMPARE(host.find<QDateEdit>("DTPicker1_2")->date(), QDate(2024, 8, 1));  // the pupil's own dates
    QCOMPARE(host.find<QDateEdit>("DTPicker1_3")->date(), QDate(2027, 7, 31));
    // The gender box decides whether saving is possible: x disables the save button and W enables
    // it again. A blank firm name disables it as well.
    host.type("txtDaten_13", QStringLiteral("x"));
    QVERIFY(!save->isEnabled());
    host.type("txtDaten_13", QStringLiteral("W"));
    QVERIFY(save->isEnabled());
    typeFirm(host, QStringLiteral("   "));
    QVERIFY(!save->isEnabled());
    typeFirm(host, QStringLiteral("Zange AG"));

    // An impossible birthday leaves the stored one; empty plain text is stored as "-".
    host.type("txtDaten_6", QStringLiteral("31.02.2000"));
    host.type("txtDaten_24", QString());
    host.type("txtDaten_20", QString());
    host.clickButton("btnSave");
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
    // No is queued in case clicking the same node again asks about changes, so nothing further
    // gets saved by accident.
    w.p.answers = {MsgAnswer::No};
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    QCOMPARE(host.find<QLineEdit>("txtDaten_6")->text(), QStringLiteral("17.03.2004"));
    QCOMPARE(host.find<QLineEdit>("txtDaten_24")->text(), QStringLiteral("-"));
    QCOMPARE(host.find<QLineEdit>("txtDaten_20")->text(), QString());
    QCOMPARE(host.find<QLineEdit>("txtDaten_13")->text(), QStringLiteral("W"));

    // Von on or after Bis is refused.
    host.find<QDateEdit>("DTPicker1_2")->setDate(QDate(2028, 1, 1));
    host.clickButton("btnSave");
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Von Bis Datum nur ein Tag bzw. unplausibel!"));
    // "Von / Bis aus Klasse übernehmen" copies the class's dates and counts as a change.
    host.clickButton("btnVonBis");
    QCOMPARE(host.find<QDateEdit>("DTPicker1_2")->date(), QDate(2024, 8, 1));
    QCOMPARE(host.find<QDateEdit>("DTPicker1_3")->date(), QDate(2025, 7, 31));
    QVERIFY(host.pane().dataChanged());

    // A new pupil keeps postcode and town of the pupil shown before.
    w.p.answers = {MsgAnswer::No};
    host.pane().newRecord(kSchueler);
    QCOMPARE(host.find<QLineEdit>("txtDaten_18")->text(), QStringLiteral("28195"));
    QCOMPARE(host.find<QLineEdit>("txtDaten_19")->text(), QStringLiteral("Bremen"));
    QCOMPARE(host.find<QLineEdit>("txtDaten_3")->text(), QString());
    QCOMPARE(host.find<QLineEdit>("txtDaten_6")->text(), QString());
    // A record not yet stored has nothing to delete, so the delete button is hidden.
    QVERIFY(!host.find<QToolButton>("btnDelete")->isVisible());

    // A date typed into a date box replaces the date shown, wherever the click landed.
    host.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.window()));
    auto* von = host.find<QDateEdit>("DTPicker1_2");
    auto* edit = von->findChild<QLineEdit*>();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
    QTest::keyClicks(von, QStringLiteral("14.03.2008"));
    QCOMPARE(von->date(), QDate(2008, 3, 14));
}

void PanelsTest::deleteRulesAndDeletingFromThePanel()
{
    World w;
    PaneHost host(w.c);
    // Each case pairs a tree path with the refusal text expected when deleting that node while a
    // pupil still refers to it.
    struct Case {
        QStringList path;
        QString message;
    };
    const Case cases[] = {
        {{kKlasse, QStringLiteral("E1A")},
         QStringLiteral("Die Klasse kann nicht gelöscht werden, da sich noch Schüler in dieser Klasse befinden. "
                        "Löschen Sie bitte zuerst diese Schüler.")},
        {{kBeruf, QStringLiteral("Koch")},
         QStringLiteral("Da es noch Schüler mit dieser Berufsbezeichung gibt, kann diese nicht gelöscht werden. Bitte "
                        "zuerst die betreffenden Schüler löschen...")},
        {{kBetrieb, QStringLiteral("Zange AG")},
         QStringLiteral("Für diesen Betrieb sind noch Schüler vorhanden. Bitte löschen Sie diese zuerst...")},
    };
    // For every case the delete button must end up disabled and the node must stay in the tree;
    // the message title is the same for all three.
    for (const auto& k : cases) {
        host.click(k.path);
        host.clickButton("btnDelete");
        QCOMPARE(w.p.lastMessage(), k.message);
        QCOMPARE(w.p.messages.back().title, QStringLiteral("Löschen nicht möglich"));
        QVERIFY(!host.find<QToolButton>("btnDelete")->isEnabled());
        QVERIFY(host.node(k.path));
    }
    // A pupil goes without a question; the tree is rebuilt and undo brings it back.
    const auto before = w.p.messages.size();
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    host.clickButton("btnDelete");
    QCOMPARE(w.p.messages.size(), before);
    QVERIFY(!host.node({kSchueler, QStringLiteral("Meier, Anna")}));
    // After the delete, the frame Picture1_4 is visible.
    QVERIFY(host.find<QFrame>("Picture1_4")->isVisible());
    QCOMPARE(w.c.undo.caption(), QStringLiteral("Rückgängig: Schüler Löschen"));
    // With its only pupil gone, the class no longer hits the delete rule and is removed as well.
    host.click({kKlasse, QStringLiteral("E1A")});
    host.clickButton("btnDelete");
    QVERIFY(!host.node({kKlasse, QStringLiteral("E1A")}));
    // Undo works last-in first-out: the first call restores the class and the second restores the
    // pupil. The tree is rebuilt only afterwards, and the pupil then shows under the class again.
    w.c.undo.undoLast();
    w.c.undo.undoLast();
    host.pane().rebuildTree();
    QVERIFY(host.node({kKlasse, QStringLiteral("E1A"), QStringLiteral("Meier, Anna")}));
}

void PanelsTest::deleteTheDatabaseRefusesKeepsRecordAndUndoCaption()
{
    World w;
    // A spare occupation with no pupils passes the panel's delete rule, so the delete actually
    // reaches the database, where the trigger aborts it.
    const int spare = seedOccupation(w.c, QStringLiteral("Maurer"));
    w.c.db.executeRaw(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON \"t_Beruf\" BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    // The caption is refreshed before it is captured, so the baseline matches the current undo log
    // before the failed delete.
    w.c.undo.refreshCaption();
    const QString caption = w.c.undo.caption();
    PaneHost host(w.c);
    host.click({kBeruf, QStringLiteral("Maurer")});
    host.clickButton("btnDelete");
    // The database refusal shows with a critical icon, the row is still there, and the undo
    // caption is unchanged.
    QCOMPARE(w.p.messages.back().icon, MsgIcon::Critical);
    QCOMPARE(stored(w.c, Tables::Beruf, spare, QStringLiteral("Name")).toString(), QStringLiteral("Maurer"));
    QCOMPARE(w.c.undo.caption(), caption);  // the rolled-back log entry is not offered for undo
}

// A firm name that does not exist yet is accepted in the pupil's firm box. The save creates the
// firm (id 2, after the seeded firm's id 1), links the pupil to it and places the pupil under it
// in the tree.
void PanelsTest::firmTypedIntoThePupilsFirmBoxIsCreatedOnSave()
{
    World w;
    PaneHost host(w.c);
    host.pane().newRecord(kSchueler);
    host.type("txtDaten_3", QStringLiteral("Yilmaz"));
    host.type("txtDaten_4", QStringLiteral("Deniz"));
    host.type("txtDaten_13", QStringLiteral("w"));
    typeFirm(host, QStringLiteral("Neue Firma KG"));
    QVERIFY(host.find<QToolButton>("btnSave")->isEnabled());
    host.clickButton("btnSave");
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
    QCOMPARE(stored(w.c, Tables::Betrieb, 2, QStringLiteral("Name")).toString(), QStringLiteral("Neue Firma KG"));
    QCOMPARE(stored(w.c, Tables::Schueler, 2, QStringLiteral("BetriebsID")).toInt(), 2);
    QVERIFY(host.node({kBetrieb, QStringLiteral("Neue Firma KG"), QStringLiteral("Yilmaz, Deniz")}));
}

void PanelsTest::companyEntryCreatesAndEditsAFirm()
{
    World w;
    PaneHost host(w.c);
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    typeFirm(host, QStringLiteral("Müller GmbH"));

    QString shownName;
    // btnN opens the company entry as a modal dialog, and the click does not return until the
    // dialog closes. The single-shot timer is queued before the click and runs inside the dialog's
    // event loop, where it fills in the dialog and saves.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<masterdata::frmBetrieb*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Betriebseingabe"));
        // The dialog is opened with the name just typed into the pupil's firm box.
        shownName = dlg->findChild<QLineEdit*>(QStringLiteral("txtDaten_2"))->text();
        QVERIFY(dlg->findChild<QLineEdit*>(QStringLiteral("txtDaten_7"))->text().isEmpty());
        typeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtDaten_7")), QStringLiteral("Hauptstraße 1"));
        typeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtDaten_9")), QStringLiteral("Bremen"));
        // Clicking save in the dialog stores the firm and closes the dialog; afterwards no modal
        // widget may remain.
        QTest::mouseClick(dlg->findChild<QAbstractButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    });
    host.clickButton("btnN");
    QCOMPARE(shownName, QStringLiteral("Müller GmbH"));
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
    QVERIFY(!QApplication::activeModalWidget());
    // The firm box now shows the new firm, and the pupil panel counts as changed. The pupil's link
    // is stored only by the explicit saveShown below.
    QCOMPARE(host.find<QComboBox>("cmbDaten_1")->currentText(), QStringLiteral("Müller GmbH"));
    QVERIFY(host.pane().dataChanged());
    const int firm = 2;
    QCOMPARE(stored(w.c, Tables::Betrieb, firm, QStringLiteral("Strasse")).toString(), QStringLiteral("Hauptstraße 1"));
    // Bemerkung was never typed, so it is stored as "-".
    QCOMPARE(stored(w.c, Tables::Betrieb, firm, QStringLiteral("Bemerkung")).toString(), QStringLiteral("-"));
    host.pane().saveShown();
    QCOMPARE(stored(w.c, Tables::Schueler, w.pupil, QStringLiteral("BetriebsID")).toInt(), firm);

    // "N" with the name of an existing firm shows and changes it.
    QString shownStreet;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<masterdata::frmBetrieb*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        shownStreet = dlg->findChild<QLineEdit*>(QStringLiteral("txtDaten_7"))->text();
        typeInto(dlg->findChild<QLineEdit*>(QStringLiteral("txtDaten_10")), QStringLiteral("0421 999"));
        QTest::mouseClick(dlg->findChild<QAbstractButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    });
    host.clickButton("btnN");
    QCOMPARE(shownStreet, QStringLiteral("Hauptstraße 1"));
    QCOMPARE(stored(w.c, Tables::Betrieb, firm, QStringLiteral("Telefon")).toString(), QStringLiteral("0421 999"));
    QCOMPARE(w.c.undo.caption(), QStringLiteral("Rückgängig: Betrieb Änderung"));
    QCOMPARE(nextId(w.c.db, Tables::Betrieb), 3);
}

void PanelsTest::companyEntryClosingAsksAboutChanges()
{
    World w;
    // The handed-over name carries blanks on both sides. The dialog trims them, shows "Zange AG"
    // and loads that firm's data.
    w.c.handOver.firmNameHandOver = QStringLiteral("  Zange AG ");
    masterdata::frmBetrieb dlg(w.c);
    dlg.show();
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("txtDaten_2"));
    QCOMPARE(name->text(), QStringLiteral("Zange AG"));
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("txtDaten_9"))->text(), QStringLiteral("Bremen"));
    // This column is Null in the database, and the dialog shows Null as "-".
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("txtDaten_28"))->text(), QStringLiteral("-"));  // Null shows "-"
    QVERIFY(!dlg.changed());
    // Escape leaves the dialog open.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());  // no cancel button: Escape does nothing

    typeInto(dlg.findChild<QLineEdit*>(QStringLiteral("txtDaten_11")), QStringLiteral("Frau Ko"));
    QVERIFY(dlg.changed());
    // Closing a changed dialog asks whether to save. Cancel makes close() return false; No closes
    // without saving, leaving both the stored trainer and the handed-over name untouched.
    w.p.answers = {MsgAnswer::Cancel};
    QVERIFY(!dlg.close());
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Daten wurden verändert. Wollen Sie diese Daten speichern?"));
    w.p.answers = {MsgAnswer::No};
    QVERIFY(dlg.close());
    QCOMPARE(w.c.handOver.firmNameHandOver, QStringLiteral("  Zange AG "));  // closing without saving keeps it
    QCOMPARE(stored(w.c, Tables::Betrieb, w.betrieb, QStringLiteral("Ausbilder")).toString(), QString());

    // A second dialog reads the still untrimmed hand-over. Here the field's text is selected
    // before typing, so the input replaces what was shown.
    masterdata::frmBetrieb again(w.c);
    again.show();
    auto* trainer = again.findChild<QLineEdit*>(QStringLiteral("txtDaten_11"));
    trainer->selectAll();
    typeInto(trainer, QStringLiteral("Frau Ko"));
    // Yes saves while closing, and only this saving path writes the trimmed name back into the
    // hand-over.
    w.p.answers = {MsgAnswer::Yes};
    QVERIFY(again.close());
    QCOMPARE(stored(w.c, Tables::Betrieb, w.betrieb, QStringLiteral("Ausbilder")).toString(), QStringLiteral("Frau Ko"));
    QCOMPARE(w.c.handOver.firmNameHandOver, QStringLiteral("Zange AG"));
}

void PanelsTest::undoOfAChangedPupilName()
{
    World w;
    PaneHost host(w.c);
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    host.type("txtDaten_4", QStringLiteral("Annika"));
    host.clickButton("btnSave");
    QCOMPARE(w.c.undo.caption(), QStringLiteral("Rückgängig: Schüler Änderung"));
    QCOMPARE(stored(w.c, Tables::Schueler, w.pupil, QStringLiteral("Vorname")).toString(), QStringLiteral("Annika"));

    // The undo command of the menu: UndoLast, then RebuildTree.
    w.c.undo.undoLast();
    host.pane().rebuildTree();
    QCOMPARE(stored(w.c, Tables::Schueler, w.pupil, QStringLiteral("Vorname")).toString(), QStringLiteral("Anna"));
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    QCOMPARE(host.find<QLineEdit>("txtDaten_4")->text(), QStringLiteral("Anna"));
    // Once undone, the change is no longer offered as the next undo.
    QVERIFY(!w.c.undo.caption().contains(QStringLiteral("Schüler Änderung")));
}

void PanelsTest::pictureIsFittedIntoItsFrame()
{
    World w;
    // The pictures folder is created under the context's folder, which is where the file dialog
    // starts, as the check below shows.
    QDir().mkpath(w.c.folder(QStringLiteral("Bilder")));
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(QColor(70, 120, 180));
    QVERIFY(wide.save(w.c.folder(QStringLiteral("Bilder/Foto.BMP")), "BMP"));
    QImage small(60, 90, QImage::Format_RGB32);
    small.fill(QColor(200, 120, 60));
    // Not every image format may be writable here, so the small picture is saved as GIF or else as
    // JPG. smallName takes whichever file exists.
    QVERIFY(small.save(w.c.folder(QStringLiteral("Bilder/klein.gif")), "GIF") ||
            small.save(w.c.folder(QStringLiteral("Bilder/klein.jpg")), "JPG"));
    const QString smallName = QFile::exists(w.c.folder(QStringLiteral("Bilder/klein.gif"))) ? QStringLiteral("klein.gif")
                                                                                            : QStringLiteral("klein.jpg");
    PaneHost host(w.c);
    // The frame's geometry is captured before any picture is shown; each fitted picture is then
    // measured against it.
    host.pane().capturePictureFrame();
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    auto* picture = host.find<QLabel>("Image1_1");
    const QRect frame = picture->geometry();

    // The answer is a full Windows path, and only the file name part ends up in txtDaten_5.
    w.p.fileAnswers = {QStringLiteral("C:\\Stick\\Bilder\\Foto.BMP")};
    host.clickButton("btnBild");
    QVERIFY(w.p.fileDialogs.last().contains(QStringLiteral("Unterstützte Bilddateien (*.JPG *.BMP *.GIF)|*.JPG;*.BMP;*.GIF")));
    QVERIFY(w.p.fileDialogs.last().contains(w.c.folder(QStringLiteral("Bilder"))));
    QCOMPARE(host.find<QLineEdit>("txtDaten_5")->text(), QStringLiteral("Foto.BMP"));
    // 400 x 200 in a 271 x 209 frame: reduced to the frame's width, centred.
    QCOMPARE(picture->width(), frame.width());
    QCOMPARE(picture->height(), 136);
    QCOMPARE(picture->y(), frame.y() + (frame.height() - 136) / 2);
    QVERIFY(host.pane().dataChanged());
    host.shot(QStringLiteral("pupil_picture"));
    host.clickButton("btnSave");
    QCOMPARE(stored(w.c, Tables::Schueler, w.pupil, QStringLiteral("Picture")).toString(), QStringLiteral("Foto.BMP"));

    // A small upright picture is enlarged to the frame's height; the file name survives a reload.
    w.p.fileAnswers = {w.c.folder(QStringLiteral("Bilder/")) + smallName};
    host.clickButton("btnBild");
    QCOMPARE(picture->height(), frame.height());
    // 60 x 90 into the same frame: the height limits, 209/90 times 60 is about 139.3, so the
    // picture is 139 wide. It is centred horizontally by (271 - 139) / 2 = 66.
    QCOMPARE(picture->width(), 139);
    QCOMPARE(picture->x(), frame.x() + (frame.width() - 139) / 2);
    host.clickButton("btnSave");
    // Switching to another node and back reloads the pupil from the database; the stored file name
    // must still load a picture.
    host.click({kBetrieb});
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    QCOMPARE(host.find<QLineEdit>("txtDaten_5")->text(), smallName);
    QVERIFY(!picture->pixmap().isNull());

    // A file that cannot be loaded empties the picture.
    w.p.fileAnswers = {QStringLiteral("/anderswo/fehlt.JPG")};
    host.clickButton("btnBild");
    QVERIFY(picture->pixmap().isNull());
    QCOMPARE(picture->geometry(), frame);
}

void PanelsTest::apostropheKeyIsDropped()
{
    World w;
    PaneHost host(w.c);
    // An apostrophe typed into the name box, the firm box or the firm panel's e-mail box is left
    // out, while all other characters arrive.
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    host.type("txtDaten_3", QStringLiteral("O'Neil"));
    QCOMPARE(host.find<QLineEdit>("txtDaten_3")->text(), QStringLiteral("ONeil"));
    typeFirm(host, QStringLiteral("Bob's"));
    QCOMPARE(host.find<QComboBox>("cmbDaten_1")->currentText(), QStringLiteral("Bobs"));
    host.click({kBetrieb, QStringLiteral("Zange AG")});
    // Leaving the changed pupil asks about saving. No discards the change, so the firm panel opens
    // without storing "ONeil".
    w.p.answers = {MsgAnswer::No};
    host.type("txtDaten_12", QStringLiteral("a'b@c.de"));
    QCOMPARE(host.find<QLineEdit>("txtDaten_12")->text(), QStringLiteral("ab@c.de"));
}

void PanelsTest::characterTheScramblerCannotStoreRefusesTheSave()
{
    World w;
    PaneHost host(w.c);
    host.click({kBeruf, QStringLiteral("Koch")});
    // The character QChar(0x263A) is appended to the occupation's name, and the save is refused.
    host.type("txtDaten_1", QStringLiteral("Koch ") + QString(QChar(0x263A)));
    host.clickButton("btnSave");
    QVERIFY(w.p.lastMessage().startsWith(QStringLiteral("Ungültiges Zeichen")));
    // The refusal shows with no icon, does not end the program (no end request), and leaves the
    // stored name "Koch" as it was.
    QCOMPARE(w.p.messages.back().icon, MsgIcon::None);
    QCOMPARE(w.p.endRequests, 0);
    QCOMPARE(stored(w.c, Tables::Beruf, w.beruf, QStringLiteral("Name")).toString(), QStringLiteral("Koch"));
    // The input stays, and leaving the panel still asks about it.
    QCOMPARE(host.find<QLineEdit>("txtDaten_1")->text(), QStringLiteral("Koch ") + QString(QChar(0x263A)));
    QVERIFY(host.pane().dataChanged());
    // The panel still counts as changed, so leaving asks about saving again. Cancel keeps the
    // input.
    w.p.answers = {MsgAnswer::Cancel};
    host.click({kBeruf});
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Daten wurden verändert. Wollen Sie diese Daten speichern?"));
}

void PanelsTest::longStoredTextsSurviveASave()
{
    // Remarks and addresses may be longer than their boxes take by typing (the
    // import fills the whole field): showing and saving the record keeps them.
    World w;
    // 21 characters repeated 9 times makes 189. The site is 12 + 70 + 3 = 85 characters.
    const QString remark = QStringLiteral("Sehr lange Bemerkung ").repeated(9);  // 189 characters
    const QString site = QStringLiteral("https://www.") + QString(70, QLatin1Char('z')) + QStringLiteral(".de");
    {
        Recordset rs(w.c.db, selectByIdSql(Tables::Schueler) + QString::number(w.pupil));
        rs.edit();
        rs.setValue(QStringLiteral("Bemerkung"), remark);
        rs.update();
        Recordset firm(w.c.db, selectByIdSql(Tables::Betrieb) + QString::number(w.betrieb));
        firm.edit();
        firm.setValue(QStringLiteral("Internet"), site);
        firm.setValue(QStringLiteral("Bemerkung"), remark);
        firm.update();
    }
    PaneHost host(w.c);
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    // The whole remark is shown and survives a save caused by an unrelated change to the first
    // name.
    QCOMPARE(host.find<QLineEdit>("txtDaten_24")->text(), remark);
    host.type("txtDaten_4", QStringLiteral("Annika"));
    host.clickButton("btnSave");
    QCOMPARE(stored(w.c, Tables::Schueler, w.pupil, QStringLiteral("Bemerkung")).toString(), remark);
    // A new record's boxes take only their own length again.
    host.pane().newRecord(kSchueler);
    // A new record's remark box takes 50 characters again, so the wider limit applies only while a
    // longer stored value is shown.
    QCOMPARE(host.find<QLineEdit>("txtDaten_24")->maxLength(), 50);

    host.click({kBetrieb, QStringLiteral("Zange AG")});
    // Saving the firm panel over a phone change must keep both long texts whole.
    host.type("txtDaten_10", QStringLiteral("0421 1"));
    host.clickButton("btnSave");
    QCOMPARE(stored(w.c, Tables::Betrieb, w.betrieb, QStringLiteral("Internet")).toString(), site);
    QCOMPARE(stored(w.c, Tables::Betrieb, w.betrieb, QStringLiteral("Bemerkung")).toString(), remark);

    // The company entry likewise.
    w.c.handOver.firmNameHandOver = QStringLiteral("Zange AG");
    masterdata::frmBetrieb dlg(w.c);
    dlg.show();
    // The trainer column is Null and the dialog shows it as "-". Without selecting first, the
    // typing is appended, which is why "-Herr Po" is stored.
    typeInto(dlg.findChild<QLineEdit*>(QStringLiteral("txtDaten_11")), QStringLiteral("Herr Po"));
    QTest::mouseClick(dlg.findChild<QAbstractButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    QCOMPARE(stored(w.c, Tables::Betrieb, w.betrieb, QStringLiteral("Ausbilder")).toString(), QStringLiteral("-Herr Po"));
    QCOMPARE(stored(w.c, Tables::Betrieb, w.betrieb, QStringLiteral("Internet")).toString(), site);
    QCOMPARE(stored(w.c, Tables::Betrieb, w.betrieb, QStringLiteral("Bemerkung")).toString(), remark);
}

void PanelsTest::savingThroughTheQuestionRefusesIncompleteInput()
{
    World w;
    PaneHost host(w.c);
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    host.type("txtDaten_13", QStringLiteral("x"));
    QVERIFY(!host.find<QToolButton>("btnSave")->isEnabled());
    // Yes to the leave question runs the same checks as the save button. Invalid gender input gets
    // the incomplete-input message, the panel stays changed with x shown, and MW keeps "w".
    w.p.answers = {MsgAnswer::Yes};
    host.click({kKlasse});
    QCOMPARE(w.p.lastMessage(), masterdata::kMsgIncomplete);
    QVERIFY(host.pane().dataChanged());
    QCOMPARE(host.find<QLineEdit>("txtDaten_13")->text(), QStringLiteral("x"));
    QCOMPARE(stored(w.c, Tables::Schueler, w.pupil, QStringLiteral("MW")).toString(), QStringLiteral("w"));
}

void PanelsTest::panelCommandsShowDatabaseErrors()
{
    // Each command of the pane against a database made to fail: the error is shown
    // with its number and text and the program goes on.
    struct Case {
        // Name used in failure output, so a failing case can be told apart.
        const char* name;
        QStringList open;     // the node shown first
        const char* failure;  // SQL that breaks the database
        std::function<void(PaneHost&)> command;
    };
    const Case cases[] = {
        {"company entry", {kSchueler, QStringLiteral("Meier, Anna")}, "ALTER TABLE t_Betrieb RENAME TO kaputt",
         [](PaneHost& h) { h.clickButton("btnN"); }},
        {"class chosen for a pupil", {kSchueler, QStringLiteral("Meier, Anna")}, "ALTER TABLE t_Klasse RENAME TO kaputt",
         [](PaneHost& h) { Q_EMIT h.find<QComboBox>("cmbDaten_0")->activated(0); }},
        {"dates from the class", {kSchueler, QStringLiteral("Meier, Anna")}, "ALTER TABLE t_Klasse RENAME TO kaputt",
         [](PaneHost& h) { h.clickButton("btnVonBis"); }},
        {"class register", {kKlasse, QStringLiteral("E1A")}, "ALTER TABLE t_Klasse RENAME TO kaputt",
         [](PaneHost& h) { h.clickButton("btnKlassenbuch"); }},
        {"tree rebuilt after a delete", {kSchueler, QStringLiteral("Meier, Anna")},
         "ALTER TABLE \"t_Schüler\" RENAME COLUMN BerufsID TO kaputt", [](PaneHost& h) { h.clickButton("btnDelete"); }},
        {"context menu of a pupil", {}, "ALTER TABLE t_Betrieb RENAME TO kaputt",
         [](PaneHost& h) {
             Q_EMIT h.pane().tree()->contextRequested(h.node({kSchueler, QStringLiteral("Meier, Anna")}), QPoint(10, 10));
         }},
    };
    // Each case gets its own World, because the failure SQL ruins the database for everything
    // after it.
    for (const Case& k : cases) {
        World w;
        // The class-register opener is replaced by a no-op, so btnKlassenbuch reaches only the
        // database work of its command.
        w.c.service<Openers>().classRegister = [](int) {};
        PaneHost host(w.c);
        if (!k.open.isEmpty()) host.click(k.open);
        // Messages from opening the node are cleared, so exactly one message, the database error,
        // must come from the command itself.
        w.p.messages.clear();
        w.c.db.executeRaw(QString::fromUtf8(k.failure));
        k.command(host);
        QVERIFY2(w.p.messages.size() == 1, k.name);
        QVERIFY2(w.p.messages.back().title == QStringLiteral("Datenbankfehler"), k.name);
        // The error text starts with a fixed prefix, a line break and an error number; the program
        // must not ask to end.
        QVERIFY2(w.p.lastMessage().startsWith(QStringLiteral("Bei der Datenbank ist folgender Fehler aufgetreten: \r\n1  ")),
                 qPrintable(QLatin1String(k.name) + QLatin1String(": ") + w.p.lastMessage()));
        QVERIFY2(!w.p.endRequested(), k.name);
    }
}

void PanelsTest::sameNamedEntriesKeepTheChosenOne()
{
    // Two classes, firms and occupations of the same name: the pupil belongs to the
    // second of each and stays there when saved; the class dates come from the
    // chosen class.
    World w;
    // Each of the second rows shares its name with the seeded one, so only the id tells them apart
    // in the boxes.
    const int klasse2 = seedClass(w.c, QStringLiteral("E1A"), QDate(2025, 8, 1), QDate(2026, 7, 31), 6);
    const int beruf2 = seedOccupation(w.c, QStringLiteral("Koch"));
    const int betrieb2 = seedFirm(w.c, QStringLiteral("Zange AG"));
    const int pupil = seedPupil(w.c, QStringLiteral("Yilmaz"), QStringLiteral("Deniz"), QStringLiteral("w"), klasse2,
                                betrieb2, beruf2);
    PaneHost host(w.c);
    host.click({kSchueler, QStringLiteral("Yilmaz, Deniz")});
    // The class box selects by id, not by name: currentData is klasse2 although both entries read
    // "E1A".
    QCOMPARE(host.find<QComboBox>("cmbDaten_0")->currentData().toInt(), klasse2);
    host.type("txtDaten_24", QStringLiteral("zweite Klasse"));
    host.clickButton("btnSave");
    QCOMPARE(w.p.lastMessage(), QStringLiteral("Daten wurden erfolgreich gespeichert"));
    QCOMPARE(stored(w.c, Tables::Schueler, pupil, QStringLiteral("KlassenID")).toInt(), klasse2);
    QCOMPARE(stored(w.c, Tables::Schueler, pupil, QStringLiteral("BetriebsID")).toInt(), betrieb2);
    QCOMPARE(stored(w.c, Tables::Schueler, pupil, QStringLiteral("BerufsID")).toInt(), beruf2);

    // The dates are taken from the chosen class, the one that runs to 2026, not from the first
    // class of that name.
    host.clickButton("btnVonBis");
    QCOMPARE(host.find<QDateEdit>("DTPicker1_2")->date(), QDate(2025, 8, 1));
    QCOMPARE(host.find<QDateEdit>("DTPicker1_3")->date(), QDate(2026, 7, 31));
    // Choosing the first of the two moves the pupil there, with its dates.
    auto* klasse = host.find<QComboBox>("cmbDaten_0");
    const int first = klasse->findData(w.klasse);
    klasse->setCurrentIndex(first);
    // setCurrentIndex does not emit activated, since Qt emits it only for a user's choice. It is
    // emitted by hand so the panel reacts as it would to a user picking the entry.
    Q_EMIT klasse->activated(first);
    QCOMPARE(host.find<QDateEdit>("DTPicker1_2")->date(), QDate(2024, 8, 1));
    host.clickButton("btnSave");
    QCOMPARE(stored(w.c, Tables::Schueler, pupil, QStringLiteral("KlassenID")).toInt(), w.klasse);
}

void PanelsTest::selectionBoxesAreFilledAgainOnlyAfterTheirTableChanged()
{
    World w;
    seedPupil(w.c, QStringLiteral("Schulz"), QStringLiteral("Ben"), QStringLiteral("m"), w.klasse, w.betrieb, w.beruf);
    PaneHost host(w.c);
    auto* klasse = host.find<QComboBox>("cmbDaten_0");
    auto* betrieb = host.find<QComboBox>("cmbDaten_1");
    auto* beruf = host.find<QComboBox>("cmbDaten_2");
    // Lists the box's entry texts in order, for comparing whole contents.
    auto entries = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    };
    // A mark on an entry shows whether its box has been filled again since.
    constexpr int kMark = Qt::UserRole + 7;
    // Refilling a box replaces its entries and drops the mark, so an unmarked first entry means
    // the box was filled again.
    auto marked = [](QComboBox* box) { return box->count() > 0 && box->itemData(0, kMark).toBool(); };
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    for (auto* box : {klasse, betrieb, beruf}) box->setItemData(0, true, kMark);
    // Switching to another pupil without any table change keeps all three marks, so the boxes were
    // not filled again.
    host.click({kSchueler, QStringLiteral("Schulz, Ben")});
    QVERIFY(marked(klasse) && marked(betrieb) && marked(beruf));
    QCOMPARE(klasse->currentData().toInt(), w.klasse);

    // The class renamed on its panel and a class written straight into the table.
    host.click({kKlasse, QStringLiteral("E1A")});
    host.type("txtDaten_0", QStringLiteral("E2A"));
    host.clickButton("btnSave");
    // This class is written straight into the table and not through a panel, yet the class box
    // must still pick it up.
    seedClass(w.c, QStringLiteral("A0"));
    host.click({kSchueler, QStringLiteral("Meier, Anna")});
    QVERIFY(!marked(klasse));
    // The class box now holds both the new A0 and the renamed E2A, in that order. The pupil's
    // class is still chosen by id, and the firm and occupation boxes were left alone.
    QCOMPARE(entries(klasse), (QStringList{QStringLiteral("A0"), QStringLiteral("E2A")}));
    QCOMPARE(klasse->currentData().toInt(), w.klasse);
    QVERIFY(marked(betrieb) && marked(beruf));

    // Undo of the rename; the occupations all deleted at once.
    klasse->setItemData(0, true, kMark);
    // Undoing the rename brings back E1A.
    w.c.undo.undoLast();  // the new class A0 was not logged: the rename is the last entry
    // Every occupation row is removed directly in the table.
    w.c.db.executeRaw(QStringLiteral("DELETE FROM t_Beruf"));
    host.click({kSchueler, QStringLiteral("Schulz, Ben")});
    QCOMPARE(entries(klasse), (QStringList{QStringLiteral("A0"), QStringLiteral("E1A")}));
    QCOMPARE(klasse->currentText(), QStringLiteral("E1A"));
    // With the table empty, the occupation box has no entries and no current index (-1). The firm
    // box, whose table did not change, keeps its mark.
    QCOMPARE(beruf->count(), 0);
    QCOMPARE(beruf->currentIndex(), -1);
    QVERIFY(marked(betrieb));
}

// QTEST_MAIN supplies main(), creates the application object and runs every private slot of
// PanelsTest.
QTEST_MAIN(PanelsTest)
#include "RecordPanelsTest.moc"
