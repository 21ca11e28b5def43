// The holiday settings and the rule editor under the offscreen platform, with
// the holiday computation asked after each change.

#include "calendar/Holidays.h"
#include "calendar/gui/frmFeierTage.h"
#include "calendar/gui/frmFeiertagsUpdate.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "ModalHelper.h"
#include "TestStick.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::calendar;
using quorvan::test::onModal;

namespace {

void saveShot(QWidget* w, const QString& name)
{
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    w->grab().save(QStringLiteral("/tmp/shots/") + name);
}

QListWidgetItem* row(QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return list->item(i);
    return nullptr;
}

}  // namespace

class HolidayDialogsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestStick> stick;
    AppContext& ctx() { return *stick->ctx; }
    test::ScriptedPlatform& platform() { return stick->platform; }
    Holidays& holidays() { return ctx().service<Holidays>(); }
    bool inComputation(const QString& name, const QDate& day)
    {
        holidays().prepareHolidayYear(day.year());
        for (const auto& e : holidays().holidayList())
            if (e.name == name && e.date == day) return true;
        return false;
    }

private Q_SLOTS:
    void init()
    {
        stick = std::make_unique<test::TestStick>();
        test::establishOwner(ctx(), QStringLiteral("geheim"));
    }
    void cleanup() { stick.reset(); }

    // Checks that saving the chosen state and the rule ticks changes the holiday computation while
    // the program runs. Jan 6 starts as no holiday, because Hl. Drei Könige is unticked in the
    // default state. Choosing Bayern re-ticks the list for that state. The state and the ticks are
    // stored when the dialog is saved.
    void stateAndTickTakeEffectWithoutRestart()
    {
        QVERIFY(holidays().getHolidayName(QDate(2024, 1, 6)).isEmpty());  // Nordrhein-Westfalen
        {
            frmFeierTage d(ctx());
            d.show();
            QCOMPARE(d.windowTitle(), QStringLiteral("Jährlich wiederkehrende Feiertage"));
            // The combo offers 16 states and the list shows the 19 default rules. Save stays
            // disabled until something is changed.
            QCOMPARE(d.stateCombo()->count(), 16);
            QCOMPARE(d.stateCombo()->currentText(), QStringLiteral("Nordrhein-Westfalen"));
            QVERIFY(!d.saveButton()->isEnabled());
            QCOMPARE(d.ruleList()->count(), 19);
            QCOMPARE(row(d.ruleList(), QStringLiteral("Rosenmontag"))->checkState(), Qt::Checked);
            QCOMPARE(row(d.ruleList(), QStringLiteral("Hl. Drei Könige"))->checkState(), Qt::Unchecked);
            saveShot(&d, QStringLiteral("holiday_settings.png"));

            // Changing the state alone makes the dialog dirty, which enables Save. Every tick is
            // then reset to the rules of Bayern.
            d.stateCombo()->setCurrentIndex(d.stateCombo()->findText(QStringLiteral("Bayern")));
            QVERIFY(d.saveButton()->isEnabled());
            QCOMPARE(row(d.ruleList(), QStringLiteral("Hl. Drei Könige"))->checkState(), Qt::Checked);
            QCOMPARE(row(d.ruleList(), QStringLiteral("Rosenmontag"))->checkState(), Qt::Unchecked);
            QTest::mouseClick(d.saveButton(), Qt::LeftButton);
            // A successful save accepts the dialog.
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(ctx().settings.read(QStringLiteral("Program"), QStringLiteral("Bundesland")), QStringLiteral("Bayern"));
        QCOMPARE(holidays().getHolidayName(QDate(2024, 1, 6)), QStringLiteral("Hl. Drei Könige"));

        {
            frmFeierTage d(ctx());
            d.show();
            QCOMPARE(d.stateCombo()->currentText(), QStringLiteral("Bayern"));
            // Unticking a rule for Bayern is enough to enable Save again.
            row(d.ruleList(), QStringLiteral("Hl. Drei Könige"))->setCheckState(Qt::Unchecked);
            QVERIFY(d.saveButton()->isEnabled());
            QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        }
        QVERIFY(holidays().getHolidayName(QDate(2024, 1, 6)).isEmpty());
        // Row 2 is Hl. Drei Könige. Bayern's id 2 is removed from "1;2;14;", and the separators
        // around it are kept, which gives ";1;14;". The column is read through the scrambler
        // rather than compared raw.
        Recordset rs(ctx().db, selectByIdSql(Tables::FeierTage) + QStringLiteral("2"));
        QCOMPARE(ctx().scrambler.fieldText(rs, QStringLiteral("BundesLand")), QStringLiteral(";1;14;"));
    }

    // Shows that a dirty dialog asks before closing. Cancel keeps it open. No closes it without
    // saving, so Neujahr stays a holiday and no t_LOG row is written.
    void closingWithChangesAsks()
    {
        frmFeierTage d(ctx());
        d.show();
        row(d.ruleList(), QStringLiteral("Neujahr"))->setCheckState(Qt::Unchecked);
        QVERIFY(d.dirty());
        // The answer is queued before the click, because the scripted platform answers the message
        // box that the click raises.
        platform().answers.push_back(MsgAnswer::Cancel);
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(platform().lastMessage(), QStringLiteral("Daten wurden verändert. Wollen Sie diese Daten speichern?"));
        platform().answers.push_back(MsgAnswer::No);
        // Escape passes through the same question as the close button, and it takes the queued No.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(holidays().getHolidayName(QDate(2024, 1, 1)), QStringLiteral("Neujahr"));
        QCOMPARE(Recordset(ctx().db, QStringLiteral("SELECT * FROM t_LOG")).recordCount(), 0);
    }

    // Opens the rule editor from the settings dialog while a tick in the settings is still
    // unsaved. A new rule is added there. The test checks the computation, the refilled list and
    // undo.
    void ruleAddedWithNeuAppearsInTheComputation()
    {
        frmFeierTage settings(ctx());
        settings.show();
        // Unsaved ticks of the settings survive the editor.
        row(settings.ruleList(), QStringLiteral("Silvester"))->setCheckState(Qt::Unchecked);
        bool seen = false;
        // The handler is registered before the action opens the editor modally. It sets seen, so
        // the test can tell that the checks inside the lambda actually ran.
        onModal<frmFeiertagsUpdate>([&](frmFeiertagsUpdate* e) {
            seen = true;
            QCOMPARE(e->windowTitle(), QStringLiteral("Feiertage Update"));
            // The editor opens on the first rule, Neujahr, which is valid from 0000 to 9999 with
            // the rule 01.01. All 16 states are in the first list.
            QCOMPARE(e->field(0)->text(), QStringLiteral("Neujahr"));
            QCOMPARE(e->field(1)->text(), QStringLiteral("0000"));
            QCOMPARE(e->field(2)->text(), QStringLiteral("9999"));
            QCOMPARE(e->field(4)->text(), QStringLiteral("01.01."));
            QCOMPARE(e->stateList(0)->count(), 16);
            QVERIFY(!e->saveButton()->isEnabled());
            saveShot(e, QStringLiteral("holiday_rule_editor.png"));

            // After New, the id is 0, meaning the rule is not stored yet. The editor shows the
            // default years and weight 1, puts every state in the first list and none in the
            // second, and disables Delete.
            QTest::mouseClick(e->newButton(), Qt::LeftButton);
            QCOMPARE(e->currentRuleId(), 0);
            QVERIFY(e->field(0)->text().isEmpty());
            QCOMPARE(e->field(1)->text(), QStringLiteral("0000"));
            QCOMPARE(e->field(2)->text(), QStringLiteral("9999"));
            QCOMPARE(e->field(3)->text(), QStringLiteral("1"));
            QCOMPARE(e->stateList(0)->count(), 16);
            QCOMPARE(e->stateList(1)->count(), 0);
            QVERIFY(!e->deleteButton()->isEnabled());
            QTest::keyClicks(e->field(0), QStringLiteral("Test'feiertag"));  // the apostrophe is refused
            QCOMPARE(e->field(0)->text(), QStringLiteral("Testfeiertag"));
            e->field(4)->setText(QStringLiteral("#Ostern+1"));
            QVERIFY(e->saveButton()->isEnabled());
            QTest::mouseClick(e->saveButton(), Qt::LeftButton);
            // Saving stores the rule as id 20, after the 19 default rules. The editor then counts
            // as clean, and the rule can be deleted.
            QCOMPARE(e->currentRuleId(), 20);
            QVERIFY(!e->saveButton()->isEnabled());
            QVERIFY(e->deleteButton()->isEnabled());
            QTest::mouseClick(e->closeButton(), Qt::LeftButton);
        });
        // Triggering the action opens the editor modally and returns only after the handler has
        // closed it.
        settings.changeRulesAction()->trigger();
        QVERIFY(seen);
        QVERIFY(inComputation(QStringLiteral("Testfeiertag"), QDate(2024, 4, 1)));
        // An empty last message means the whole add ran without any message box.
        QCOMPARE(platform().lastMessage(), QString());
        // The list is filled anew, the unsaved tick kept.
        QCOMPARE(settings.ruleList()->count(), 20);
        QCOMPARE(row(settings.ruleList(), QStringLiteral("Testfeiertag"))->checkState(), Qt::Checked);
        QCOMPARE(row(settings.ruleList(), QStringLiteral("Silvester"))->checkState(), Qt::Unchecked);
        QVERIFY(settings.dirty());
        // Undo takes the new rule away.
        ctx().undo.undoLast();
        QVERIFY(!inComputation(QStringLiteral("Testfeiertag"), QDate(2024, 4, 1)));
    }

    // Walks through the rules in the editor, deletes Ostermontag behind a Yes/No question and
    // restores it with undo. The computation is checked after each step.
    void ruleDeletedAndBroughtBackByUndo()
    {
        frmFeiertagsUpdate e(ctx());
        // The default table has rules, so the editor stays open. The empty table case is tested at
        // the end of this file.
        QVERIFY(!e.closedAtOpening());
        e.show();
        QTest::mouseClick(e.jm(3), Qt::LeftButton);
        QCOMPARE(e.field(0)->text(), QStringLiteral("Silvester"));
        QTest::mouseClick(e.jm(2), Qt::LeftButton);  // none after the last: stays
        QCOMPARE(e.field(0)->text(), QStringLiteral("Silvester"));
        QTest::mouseClick(e.jm(1), Qt::LeftButton);
        QCOMPARE(e.field(0)->text(), QStringLiteral("2. Weihnachtstag"));
        QTest::mouseClick(e.jm(0), Qt::LeftButton);
        QTest::mouseClick(e.jm(1), Qt::LeftButton);  // none before the first: stays
        QCOMPARE(e.field(0)->text(), QStringLiteral("Neujahr"));
        // Starting from Neujahr, five clicks reach Ostermontag, which falls on 1 April 2024.
        for (int i = 0; i < 5; ++i) QTest::mouseClick(e.jm(2), Qt::LeftButton);
        QCOMPARE(e.field(0)->text(), QStringLiteral("Ostermontag"));
        QVERIFY(inComputation(QStringLiteral("Ostermontag"), QDate(2024, 4, 1)));

        // With No queued, the question is answered No and the rule stays in the computation.
        platform().answers.push_back(MsgAnswer::No);
        QTest::mouseClick(e.deleteButton(), Qt::LeftButton);
        QCOMPARE(platform().messages.back().buttons, MsgButtons::YesNo);
        QVERIFY(inComputation(QStringLiteral("Ostermontag"), QDate(2024, 4, 1)));

        QTest::mouseClick(e.deleteButton(), Qt::LeftButton);  // Yes
        QVERIFY(!inComputation(QStringLiteral("Ostermontag"), QDate(2024, 4, 1)));
        QCOMPARE(e.field(0)->text(), QStringLiteral("Maifeiertag"));  // the next rule is shown
        // The undo caption names the table and the delete, and undoLast reverses exactly that
        // delete.
        QCOMPARE(ctx().undo.caption(), QStringLiteral("Rückgängig: FeierTage Löschen"));
        ctx().undo.undoLast();
        QVERIFY(inComputation(QStringLiteral("Ostermontag"), QDate(2024, 4, 1)));
    }

    // Saves invalid input in the editor. All problems appear in one critical message, in field
    // order and separated by CRLF. Nothing is stored and the inputs stay. Then the state lists are
    // moved and saved.
    void checkMessagesAndMovedStates()
    {
        frmFeiertagsUpdate e(ctx());
        e.show();
        // A name made only of blanks counts as missing.
        e.field(0)->setText(QStringLiteral("  "));
        e.field(1)->setText(QStringLiteral("abc"));
        e.field(4)->setText(QStringLiteral("#Ostern+x"));
        QTest::mouseClick(e.saveButton(), Qt::LeftButton);
        QCOMPARE(platform().lastMessage(), QStringLiteral("Daten wurden nicht gespeichert:\r\nFehlende Bezeichnung des "
                                                          "Feiertages.\r\nJahresangabe VON ist nicht numerisch.\r\n"
                                                          "Osterformel enthält Fehler."));
        QCOMPARE(platform().messages.back().icon, MsgIcon::Critical);
        QCOMPARE(platform().messages.back().title, QStringLiteral("Fehler beim Speichern"));
        QCOMPARE(e.field(1)->text(), QStringLiteral("abc"));  // inputs stay
        QCOMPARE(Recordset(ctx().db, QStringLiteral("SELECT * FROM t_LOG")).recordCount(), 0);

        // Neujahr: every state moved out and saved holds nowhere.
        QTest::mouseClick(e.jm(0), Qt::LeftButton);
        QVERIFY(!e.jm(5)->isEnabled());
        QTest::mouseClick(e.stateList(0)->viewport(), Qt::LeftButton, {},
                          e.stateList(0)->visualItemRect(e.stateList(0)->item(0)).center());
        QVERIFY(e.jm(5)->isEnabled());
        QVERIFY(!e.jm(4)->isEnabled());
        // All 16 states are selected, so the move empties the first list and fills the second.
        e.stateList(0)->selectAll();
        QTest::mouseClick(e.jm(5), Qt::LeftButton);
        QCOMPARE(e.stateList(0)->count(), 0);
        QCOMPARE(e.stateList(1)->count(), 16);
        // Moved from the bottom upwards, each appended.
        QCOMPARE(e.stateList(1)->item(0)->text(), QStringLiteral("Thüringen"));
        QTest::mouseClick(e.saveButton(), Qt::LeftButton);
        // With no state left, Neujahr is missing in Nordrhein-Westfalen. Switching the setting to
        // Bayern and dropping the cache makes the computation read the rules again, and Neujahr is
        // still missing.
        QVERIFY(holidays().getHolidayName(QDate(2024, 1, 1)).isEmpty());
        ctx().settings.write(QStringLiteral("Program"), QStringLiteral("Bundesland"), QStringLiteral("Bayern"));
        holidays().dropCache();
        QVERIFY(holidays().getHolidayName(QDate(2024, 1, 1)).isEmpty());

        // Bayern moved back: it holds there only.
        QTest::mouseClick(e.jm(2), Qt::LeftButton);
        QTest::mouseClick(e.jm(1), Qt::LeftButton);
        QCOMPARE(e.stateList(1)->count(), 16);
        // Moving only Bayern back and saving stores "2;". The id is followed by a separator, the
        // same way editorStateList writes {1, 2, 14} as "1;2;14;".
        QListWidgetItem* bayern = row(e.stateList(1), QStringLiteral("Bayern"));
        QTest::mouseClick(e.stateList(1)->viewport(), Qt::LeftButton, {},
                          e.stateList(1)->visualItemRect(bayern).center());
        QTest::mouseClick(e.jm(4), Qt::LeftButton);
        QTest::mouseClick(e.saveButton(), Qt::LeftButton);
        QCOMPARE(holidays().getHolidayName(QDate(2024, 1, 1)), QStringLiteral("Neujahr"));
        Recordset rs(ctx().db, selectByIdSql(Tables::FeierTage) + QStringLiteral("1"));
        QCOMPARE(ctx().scrambler.fieldText(rs, QStringLiteral("BundesLand")), QStringLiteral("2;"));
    }

    // The trigger aborts every UPDATE on t_FeierTage with the text gesperrt. Saving in the
    // settings dialog then shows the database error, which includes the trigger text. The dialog
    // stays visible and dirty, and no t_LOG row is written.
    void databaseErrorReachesTheTeacherAndTheDialogStays()
    {
        ctx().db.executeRaw(QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE ON t_FeierTage "
                                           "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        frmFeierTage d(ctx());
        d.show();
        row(d.ruleList(), QStringLiteral("Neujahr"))->setCheckState(Qt::Unchecked);
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QVERIFY(d.dirty());
        QVERIFY(platform().lastMessage().startsWith(QStringLiteral("Bei der Datenbank ist folgender Fehler aufgetreten")));
        QVERIFY(platform().lastMessage().contains(QStringLiteral("gesperrt")));
        QCOMPARE(Recordset(ctx().db, QStringLiteral("SELECT * FROM t_LOG")).recordCount(), 0);

        // Saving an existing rule in the editor is also an UPDATE, so it hits the same trigger.
        // Save stays enabled and the typed name is kept.
        frmFeiertagsUpdate e(ctx());
        e.show();
        e.field(0)->setText(QStringLiteral("Neujahrstag"));
        QTest::mouseClick(e.saveButton(), Qt::LeftButton);
        QVERIFY(platform().lastMessage().contains(QStringLiteral("gesperrt")));
        QVERIFY(e.saveButton()->isEnabled());  // still to be saved
        QCOMPARE(e.field(0)->text(), QStringLiteral("Neujahrstag"));
        // F1 is sent to the settings dialog d, and the scripted platform records the help request
        // it makes.
        QTest::keyClick(&d, Qt::Key_F1);
        QCOMPARE(platform().helpCalls.back(), QStringLiteral("3:Feiertage"));
    }

    // With an empty rule table, the editor reports that it closed at opening. It is never shown.
    void emptyRuleTableClosesTheEditor()
    {
        ctx().db.executeRaw(QStringLiteral("DELETE FROM t_FeierTage"));
        frmFeiertagsUpdate e(ctx());
        QVERIFY(e.closedAtOpening());
    }
};

// The class declares Q_OBJECT inside this .cpp, so the moc output has to be included here for the
// slots to be found.
QTEST_MAIN(HolidayDialogsTest)
#include "HolidayDialogsTest.moc"
