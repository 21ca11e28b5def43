// The year planner, its colour dialog and the birthday greetings under the
// offscreen platform.

#include "calendar/CalendarEvents.h"
#include "calendar/gui/CalendarSurface.h"
#include "calendar/gui/CalendarWindows.h"
#include "calendar/gui/EventDialog.h"
#include "calendar/gui/frmBirthDay.h"
#include "calendar/gui/frmFarbenKalender.h"
#include "calendar/gui/frmFeierTage.h"
#include "calendar/gui/frmKalender.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "masterdata/gui/FrmSuchAuswahl.h"
#include "print/PrinterOps.h"
#include "ModalHelper.h"
#include "TestStick.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::calendar;
using quorvan::test::onModal;

namespace {

// Writes a widget image under /tmp/shots for looking at by eye; the save result is not checked, so
// no test fails on it.
void saveShot(QWidget* w, const QString& name)
{
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    w->grab().save(QStringLiteral("/tmp/shots/") + name);
}

// Sums the channel differences: (200,200,0) against (203,204,2) gives 9 and counts as near, a
// difference of 12 or more does not.
bool near(QRgb a, const QColor& b) { return qAbs(qRed(a) - b.red()) + qAbs(qGreen(a) - b.green()) + qAbs(qBlue(a) - b.blue()) < 12; }

}  // namespace

// A QtTest class: each private slot is one test, with init before and cleanup after each of them.
class CalendarWindowsTest : public QObject {
    Q_OBJECT

private:
    // Built afresh in init and destroyed in cleanup, so no test sees another's database, settings
    // or messages.
    std::unique_ptr<test::TestStick> stick;
    AppContext& ctx() { return *stick->ctx; }
    test::ScriptedPlatform& platform() { return stick->platform; }
    // Kept here so cleanup can destroy the window, which was built on ctx(), before the stick that
    // owns that context.
    std::unique_ptr<frmKalender> window;

    int addClass(const QString& name)
    {
        const int id = nextId(ctx().db, Tables::Klasse);
        ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Klasse (ID, Name) VALUES (?, ?)"),
                            {id, ctx().scrambler.scramble(name)});
        return id;
    }
    // Every pupil goes into class 1; the picture path is stored as given, not scrambled.
    int addPupil(const QString& name, const QString& first, const QDate& born, const QString& picture = QString())
    {
        const int id = nextId(ctx().db, Tables::Schueler);
        ctx().db.executeRaw(QStringLiteral("INSERT INTO \"t_Schüler\" (ID, Name, Vorname, KlassenID, Geburtsdatum, "
                                           "Picture) VALUES (?, ?, ?, 1, ?, ?)"),
                            {id, ctx().scrambler.scramble(name), ctx().scrambler.scramble(first),
                             storedDateText(QDateTime(born, QTime())), picture});
        return id;
    }
    int addEvent(const QString& name, int classId, const QDate& from, const QDate& to)
    {
        const int id = nextId(ctx().db, Tables::Event);
        ctx().db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, KlassenID, DatumVon, DatumBis, AnfStd, "
                                           "AnfAnzahl, EndStd, EndAnzahl) VALUES (?,?,?,?,?,1,0,1,0)"),
                            {id, ctx().scrambler.scramble(name), classId, storedDateText(QDateTime(from, QTime())),
                             storedDateText(QDateTime(to, QTime()))});
        return id;
    }
    // Counts every t_Event row regardless of class.
    int countEvents() { return Recordset(ctx().db, QStringLiteral("SELECT * FROM t_Event")).recordCount(); }

    frmKalender* open(CalendarMode mode)
    {
        // Replacing the pointer destroys any window opened before, so a second open starts afresh.
        window = std::make_unique<frmKalender>(ctx(), mode);
        window->show();
        return window.get();
    }
    void click(const QDate& day, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        // pointOf maps the day to its surface position in pixels.
        QTest::mouseClick(window->surface(), button, keys, window->pointOf(day));
    }
    // Whether the day's number is drawn in red.
    bool redInk(const QDate& day)
    {
        // The layout works in twips and the picture in pixels, hence the division by 15 on every
        // coordinate.
        const QRectF cell = window->layout().cellOf(day);
        const QImage& pic = window->surface()->picture();
        for (int y = int(cell.top() / 15); y < int(cell.bottom() / 15); ++y)
            for (int x = int(cell.left() / 15); x < int(cell.right() / 15); ++x) {
                const QColor c = pic.pixelColor(x, y);
                // Strong red only: a pixel above 200 red with green and blue below 60.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
            }
        return false;
    }
    QRgb pixelOf(const QDate& day, double fx = 0.15, double fy = 0.2)
    {
        // By default reads a point 15% in and 20% down from the cell's top-left corner, where the
        // tests compare the cell's fill colour.
        const QRectF cell = window->layout().cellOf(day);
        return window->surface()->picture().pixel(int((cell.left() + fx * cell.width()) / 15),
                                                  int((cell.top() + fy * cell.height()) / 15));
    }

private Q_SLOTS:
    void init()
    {
        stick = std::make_unique<test::TestStick>();
        // Each test starts with an owner set up on a new stick.
        test::establishOwner(ctx(), QStringLiteral("geheim"));
        // The platform clock is fixed at 15 March 2024, 10:00, so "this year" is 2024 and
        // birthdays are counted from that day.
        platform().now = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
    }
    void cleanup()
    {
        window.reset();
        // Birthday greetings are top-level windows that no test object owns, so they are found and
        // deleted here, still before the stick.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmBirthDay*>(w)) delete w;
        stick.reset();
    }

    void opensOnJanuaryOfThisYearWithDefaultColours()
    {
        frmKalender* w = open(CalendarMode::FreeDays);
        QCOMPARE(w->windowTitle(), QStringLiteral("Kalender freie Tage"));
        // Opens on January of the platform clock's year.
        QCOMPARE(w->firstShownMonth(), QDate(2024, 1, 1));
        // Nothing is selected yet, so saving and deleting are off.
        QVERIFY(!w->saveButton()->isEnabled());
        QVERIFY(!w->deleteButton()->isEnabled());
        QCOMPARE(w->holidayButton()->text(), QStringLiteral("F"));
        QTest::keyClick(w, Qt::Key_F1);
        // F1 asks the platform for help with the key "3:Kalender".
        QCOMPARE(platform().helpCalls.back(), QStringLiteral("3:Kalender"));
        // Background; Sundays and holidays in red, other days not.
        const QImage& pic = w->surface()->picture();
        // Near the bottom-right corner only the background shows: the default (200, 200, 0).
        QVERIFY(near(pic.pixel(pic.width() - 3, pic.height() - 3), QColor(200, 200, 0)));
        QVERIFY(redInk(QDate(2024, 3, 17)));   // Sunday
        QVERIFY(redInk(QDate(2024, 4, 1)));    // Ostermontag
        QVERIFY(redInk(QDate(2024, 12, 24)));  // half a day counts
        QVERIFY(!redInk(QDate(2024, 3, 14)));  // Thursday
        saveShot(w, QStringLiteral("calendar_general.png"));
    }

    void clickShiftAndCtrlSelect()
    {
        frmKalender* w = open(CalendarMode::FreeDays);
        click(QDate(2024, 3, 1));
        QCOMPARE(w->selection().days(), std::vector<QDate>{QDate(2024, 3, 1)});
        // One selected day is enough to enable saving.
        QVERIFY(w->saveButton()->isEnabled());
        click(QDate(2024, 3, 5), Qt::ShiftModifier);
        QCOMPARE(w->selection().days().size(), size_t(5));
        click(QDate(2024, 3, 3), Qt::ControlModifier);
        QCOMPARE(w->selection().days(), (std::vector<QDate>{QDate(2024, 3, 1), QDate(2024, 3, 2), QDate(2024, 3, 4),
                                                            QDate(2024, 3, 5)}));
        // Drawn in the selection colour; the unselected 3 March is not.
        QVERIFY(near(pixelOf(QDate(2024, 3, 4)), QColor(0, 200, 255)));
        // 3 March was toggled out, so it keeps its normal fill.
        QVERIFY(!near(pixelOf(QDate(2024, 3, 3)), QColor(0, 200, 255)));
        // Assistive tools see every shown day with its name, holiday and selection.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w->surface());
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::List);
        // One accessible child per shown day: twelve months from January 2024 make 366.
        QCOMPARE(a->childCount(), 366);
        // Zero-based index: 31 January days, then 29 February days, then the fourth of March at 3,
        // so 63.
        QAccessibleInterface* march4 = a->child(31 + 29 + 3);
        QCOMPARE(march4->text(QAccessible::Name), QStringLiteral("Montag, 4. März 2024, markiert"));
        QVERIFY(march4->state().selected);
        QVERIFY(!a->child(31 + 29 + 2)->state().selected);
        // 31 + 29 + 31 = 91 is 1 April; its name includes the holiday.
        QCOMPARE(a->child(31 + 29 + 31)->text(QAccessible::Name), QStringLiteral("Montag, 1. April 2024, Feiertag Ostermontag"));
        // Hit-testing at the child's centre returns that same child.
        QCOMPARE(a->childAt(march4->rect().center().x(), march4->rect().center().y()), march4);
        QCOMPARE(a->indexOfChild(march4), 31 + 29 + 3);
        // A click beside the days changes nothing.
        QTest::mouseClick(w->surface(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(w->selection().days().size(), size_t(4));
        // Navigation clears the selection.
        QTest::mouseClick(w->jm(2), Qt::LeftButton);
        QCOMPARE(w->firstShownMonth(), QDate(2024, 2, 1));
        QVERIFY(w->selection().empty());
        QVERIFY(!w->saveButton()->isEnabled());
        QTest::mouseClick(w->jm(0), Qt::LeftButton);
        QCOMPARE(w->firstShownMonth(), QDate(2023, 2, 1));
        QTest::mouseClick(w->jm(3), Qt::LeftButton);
        QTest::mouseClick(w->jm(1), Qt::LeftButton);
        QCOMPARE(w->firstShownMonth(), QDate(2024, 1, 1));
    }

    void newEntryOverTenDaysMakesOneEntry()
    {
        frmKalender* w = open(CalendarMode::FreeDays);
        click(QDate(2024, 3, 4));
        click(QDate(2024, 3, 13), Qt::ShiftModifier);  // ten days, the weekend of 9 and 10 March inside
        QCOMPARE(w->selection().days().size(), size_t(10));
        // A right-click on a selected, unmarked day opens the menu with only "new" enabled.
        click(QDate(2024, 3, 9), {}, Qt::RightButton);
        QVERIFY(w->popupMenu()->isVisible());
        QVERIFY(w->newAction()->isEnabled());
        QVERIFY(!w->changeAction()->isEnabled() && !w->deleteAction()->isEnabled());
        w->popupMenu()->hide();

        // onModal is set up before the action runs, because the dialog's modal loop blocks the
        // trigger call until the handler closes it.
        onModal<frmEvent>([](frmEvent* d) {
            QCOMPARE(d->periodList()->count(), 1);
            // Ten consecutive selected days appear as a single period line.
            QCOMPARE(d->periodList()->item(0)->text(), QStringLiteral("04.03.2024 - 13.03.2024"));
            d->descriptionField()->setText(QStringLiteral("Projektwoche"));
            QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        });
        w->newAction()->trigger();
        QCOMPARE(countEvents(), 1);
        // The entry is found from a day inside it, with class 0 for the general calendar.
        const auto e = findEventOfDay(ctx(), QDate(2024, 3, 9), 0);
        QVERIFY(e);
        QCOMPARE(e->from, QDate(2024, 3, 4));
        QCOMPARE(e->to, QDate(2024, 3, 13));
        // Saving clears both the selection and its anchor.
        QVERIFY(w->selection().empty());
        QVERIFY(!w->selection().anchor());
        for (QDate d(2024, 3, 4); d <= QDate(2024, 3, 13); d = d.addDays(1)) QVERIFY(w->dayMarks().any(d));
        // Marked days take the mark colour (200, 200, 200).
        QVERIFY(near(pixelOf(QDate(2024, 3, 6)), QColor(200, 200, 200)));

        // A new entry over a marked day is refused.
        click(QDate(2024, 3, 13));
        // 13 March is already marked, so this selection overlaps the entry.
        click(QDate(2024, 3, 14), Qt::ShiftModifier);
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(platform().lastMessage(), QStringLiteral("Markierung besteht bereits an dieser Stelle!"));
        QCOMPARE(platform().messages.back().icon, MsgIcon::Information);
        QCOMPARE(platform().messages.back().title, QStringLiteral("Kalender"));
        QCOMPARE(countEvents(), 1);

        // A marked day that is not selected: change and delete name the entry.
        click(QDate(2024, 3, 20));
        click(QDate(2024, 3, 6), {}, Qt::RightButton);
        QVERIFY(w->popupMenu()->isVisible());
        QVERIFY(!w->newAction()->isEnabled());
        // The captions name the entry under the click.
        QCOMPARE(w->changeAction()->text(), QStringLiteral("&Eintrag ändern: Projektwoche"));
        QCOMPARE(w->deleteAction()->text(), QStringLiteral("&Löschen: Projektwoche"));
        // The right-clicked day is passed on through ctx().handOver.
        QCOMPARE(ctx().handOver.eventDialogDate, QDate(2024, 3, 6));
        w->popupMenu()->hide();
        onModal<frmEvent>([](frmEvent* d) {
            QCOMPARE(d->mode(), 2);
            QTest::mouseClick(d->deleteButton(), Qt::LeftButton);
        });
        w->deleteAction()->trigger();
        QCOMPARE(countEvents(), 0);
        // After deleting, the mark leaves the shown days at once.
        QVERIFY(!w->dayMarks().any(QDate(2024, 3, 6)));

        // An empty day that is not selected offers no menu; the captions come back.
        click(QDate(2024, 3, 6), {}, Qt::RightButton);
        QVERIFY(!w->popupMenu()->isVisible());
        // 20 March is still selected from the earlier click, so the menu opens, with the captions
        // without a name.
        click(QDate(2024, 3, 20), {}, Qt::RightButton);
        QVERIFY(w->popupMenu()->isVisible());
        QCOMPARE(w->changeAction()->text(), QStringLiteral("&Eintrag ändern"));
        w->popupMenu()->hide();
    }

    void classModeAsksForTheClassAgainAfterCancelling()
    {
        const int cls = addClass(QStringLiteral("FIA 23"));
        addEvent(QStringLiteral("Praktikum"), cls, QDate(2024, 5, 6), QDate(2024, 5, 8));
        addEvent(QStringLiteral("Osterferien"), 0, QDate(2024, 3, 25), QDate(2024, 4, 6));
        ctx().handOver.searchSelectionFilter = QStringLiteral("WHERE KlassenID = 99");  // emptied at opening

        // Counts how often the class search dialog comes up.
        int asked = 0;
        onModal<masterdata::FrmSuchAuswahl>([&](masterdata::FrmSuchAuswahl* d) {
            ++asked;
            // Rejecting cancels the class choice.
            d->reject();
        });
        frmKalender* w = open(CalendarMode::ClassCancellations);
        // QTRY_COMPARE keeps processing events until the dialog has been shown and cancelled.
        QTRY_COMPARE(asked, 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Kalender freie Tage"));
        // Without a class no marks are drawn at all, not even the general ones.
        QVERIFY(w->dayMarks().marks().empty());
        saveShot(w, QStringLiteral("calendar_class_none.png"));

        onModal<masterdata::FrmSuchAuswahl>([&](masterdata::FrmSuchAuswahl* d) {
            ++asked;
            auto* list = test::child<QListWidget>(d, "List1");
            // Picks the only class, FIA 23, and confirms.
            list->setCurrentRow(0);
            QTest::mouseClick(test::child<QPushButton>(d, "btnSave"), Qt::LeftButton);
        });
        click(QDate(2024, 5, 20));  // the next drawing asks again
        QCOMPARE(asked, 2);
        QCOMPARE(w->windowTitle(), QStringLiteral("Kalender freie Tage Klasse: FIA 23"));
        // The class's own entry and the general Easter holiday both appear.
        QCOMPARE(w->dayMarks().first(QDate(2024, 5, 7))->classId, cls);
        QVERIFY(w->dayMarks().any(QDate(2024, 4, 2)));
        // A class entry is filled (233, 244, 94), a general entry (200, 200, 200).
        QVERIFY(near(pixelOf(QDate(2024, 5, 7)), QColor(233, 244, 94)));
        QVERIFY(near(pixelOf(QDate(2024, 4, 2)), QColor(200, 200, 200)));
        saveShot(w, QStringLiteral("calendar_class.png"));

        // A new entry in this mode belongs to the class.
        click(QDate(2024, 6, 10));
        onModal<frmEvent>([](frmEvent* d) {
            d->descriptionField()->setText(QStringLiteral("Exkursion"));
            QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        });
        // The save button opens the entry dialog; the handler above was set up before it.
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        // Looked up under the class id, the new entry carries that class.
        QCOMPARE(findEventOfDay(ctx(), QDate(2024, 6, 10), cls)->classId, cls);
    }

    void birthdayModeMenu()
    {
        addPupil(QStringLiteral("Schaltjahr"), QStringLiteral("Lea"), QDate(2008, 2, 29));
        addPupil(QStringLiteral("Meier"), QStringLiteral("Anna"), QDate(2006, 3, 17));
        // The "&" checks how a name is escaped in the menu.
        addPupil(QStringLiteral("Bauer & Sohn"), QStringLiteral("Tim"), QDate(2007, 3, 17));
        addPupil(QStringLiteral("Neu"), QStringLiteral("Nora"), QDate(2024, 2, 1));  // born within the period
        frmKalender* w = open(CalendarMode::Birthdays);
        QCOMPARE(w->windowTitle(), QStringLiteral("Geburtstage"));
        // Lea's 29 February, Anna's and Tim's 17 March: one mark per birthday, not per day.
        QCOMPARE(w->dayMarks().marks().size(), size_t(3));
        QVERIFY(near(pixelOf(QDate(2024, 3, 17)), QColor(200, 200, 200)));
        QVERIFY(!w->dayMarks().any(QDate(2024, 2, 1)));

        click(QDate(2024, 3, 17), {}, Qt::RightButton);
        QVERIFY(w->popupMenu()->isVisible());
        // Names of one day are joined with "; ", and "&" is doubled because a single "&" in a Qt
        // action text marks a shortcut key.
        QCOMPARE(w->changeAction()->text(), QStringLiteral("&Eintrag: Anna Meier; Tim Bauer && Sohn"));
        // In birthday mode the menu only shows names; every action is disabled.
        QVERIFY(!w->newAction()->isEnabled() && !w->changeAction()->isEnabled() && !w->deleteAction()->isEnabled());
        w->popupMenu()->hide();
        // No birthday: no menu.
        click(QDate(2024, 3, 18), {}, Qt::RightButton);
        QVERIFY(!w->popupMenu()->isVisible());
        // In a year without 29 February the birthday is on the 28th.
        QTest::mouseClick(w->jm(3), Qt::LeftButton);
        QVERIFY(w->dayMarks().any(QDate(2025, 2, 28)));
        click(QDate(2025, 2, 28), {}, Qt::RightButton);
        QCOMPARE(w->changeAction()->text(), QStringLiteral("&Eintrag: Lea Schaltjahr"));
        w->popupMenu()->hide();
        // A birthday is a mark: no new entry over it.
        click(QDate(2025, 2, 28));
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(platform().lastMessage(), QStringLiteral("Markierung besteht bereits an dieser Stelle!"));
        QTest::mouseClick(w->jm(0), Qt::LeftButton);
        saveShot(w, QStringLiteral("calendar_birthdays.png"));
    }

    void colourChosenAndTakenBack()
    {
        frmKalender* w = open(CalendarMode::FreeDays);
        const QImage& pic = w->surface()->picture();
        // Reads through the live picture reference, so each call sees the latest redraw.
        auto background = [&] { return pic.pixel(pic.width() - 3, pic.height() - 3); };
        QVERIFY(near(background(), QColor(200, 200, 0)));

        bool seen = false;
        onModal<frmFarbenKalender>([&](frmFarbenKalender* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Kalenderfarben"));
            QCOMPARE(d->slotButton(4)->text(), QStringLiteral("HinterGrundFarbe"));
            QCOMPARE(d->slotButton(11)->text(), QStringLiteral("Unterrichtsausfall für eine Klasse"));
            // The rows are 375 twips apart, which is 25 pixels at 15 twips per pixel.
            QCOMPARE(d->swatch(11)->y(), 11 * 375 / 15);
            QCOMPARE(d->slotButton(11)->y() - d->swatch(11)->y(), 2);
            // Slot 0 has neither a swatch nor a button.
            QVERIFY(!d->swatch(0)->isVisible() && !d->slotButton(0)->isVisible());
            // The answer is queued before the click, so the platform's colour chooser returns it.
            platform().colorAnswers.push_back(QColor(255, 0, 0));
            QTest::mouseClick(d->slotButton(4), Qt::LeftButton);
            QVERIFY(near(background(), QColor(255, 0, 0)));  // shown at once
            QCOMPARE(d->swatch(4)->palette().color(QPalette::Window), QColor(255, 0, 0));
            // A cancelled chooser changes nothing.
            QTest::mouseClick(d->slotButton(9), Qt::LeftButton);
            // Slot 9 keeps the selection colour used when days are selected.
            QCOMPARE(w->colours()[9], QColor(0, 200, 255));
            saveShot(d, QStringLiteral("calendar_colours.png"));
            seen = true;
            // Closing without saving.
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        });
        QTest::mouseClick(w->colourButton(), Qt::LeftButton);
        QVERIFY(seen);
        // The unsaved red is taken back on close.
        QVERIFY(near(background(), QColor(200, 200, 0)));  // taken back

        onModal<frmFarbenKalender>([&](frmFarbenKalender* d) {
            platform().colorAnswers.push_back(QColor(0, 128, 0));
            QTest::mouseClick(d->slotButton(4), Qt::LeftButton);
            // Saving keeps green; the blue chosen after it is not saved.
            QTest::mouseClick(d->saveButton(), Qt::LeftButton);
            platform().colorAnswers.push_back(QColor(0, 0, 255));
            QTest::mouseClick(d->slotButton(4), Qt::LeftButton);
            QVERIFY(near(background(), QColor(0, 0, 255)));
            // Escape drops the unsaved blue but not the saved green.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(w->colourButton(), Qt::LeftButton);
        QVERIFY(near(background(), QColor(0, 128, 0)));  // the saved choice stays
        QCOMPARE(w->colours()[4], QColor(0, 128, 0));

        // The next opening starts from the defaults.
        frmKalender* again = open(CalendarMode::FreeDays);
        // A new window starts from the defaults again, so the saved colour lasted only as long as
        // its window.
        QCOMPARE(again->colours()[4], QColor(200, 200, 0));
    }

    void holidayButtonOpensTheSettings()
    {
        frmKalender* w = open(CalendarMode::FreeDays);
        bool seen = false;
        onModal<frmFeierTage>([&](frmFeierTage* d) {
            seen = true;
            // The holiday settings open on Nordrhein-Westfalen.
            QCOMPARE(d->stateCombo()->currentText(), QStringLiteral("Nordrhein-Westfalen"));
            d->stateCombo()->setCurrentIndex(d->stateCombo()->findText(QStringLiteral("Bayern")));
            for (int i = 0; i < d->ruleList()->count(); ++i)
                if (d->ruleList()->item(i)->text() == QStringLiteral("Hl. Drei Könige"))
                    QCOMPARE(d->ruleList()->item(i)->checkState(), Qt::Checked);
            QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        });
        // Before the change 6 January 2024 is not red.
        QVERIFY(!redInk(QDate(2024, 1, 6)));
        QTest::mouseClick(w->holidayButton(), Qt::LeftButton);
        QVERIFY(seen);
        // Once the settings are saved, the Bayern holiday is drawn in red at once.
        QVERIFY(redInk(QDate(2024, 1, 6)));  // Bayern at once
    }

    void printsTheCalendarIntoAPdf()
    {
        addEvent(QStringLiteral("Osterferien"), 0, QDate(2024, 3, 25), QDate(2024, 4, 6));
        addEvent(QStringLiteral("Sommerferien"), 0, QDate(2024, 6, 20), QDate(2024, 8, 2));
        addEvent(QStringLiteral("Herbstferien"), 0, QDate(2024, 10, 14), QDate(2024, 10, 26));
        QTemporaryDir tmp;
        const QString pdf = tmp.filePath(QStringLiteral("kalender.pdf"));
        // Points the program's printer at a PDF file in the temporary folder.
        ctx().service<ProgramPrinter>().printer()->setOutputFileName(pdf);
        setPrinterOrientation(ctx(), kLandscape);
        frmKalender* w = open(CalendarMode::FreeDays);

        // A declined print dialog writes no file and shows no message.
        platform().printerAccepts = false;
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(platform().messages.empty());

        platform().printerAccepts = true;
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        QCOMPARE(platform().lastMessage(), QStringLiteral("Druckvorgang wurde gestartet..."));
        QVERIFY(QFile::exists(pdf));
        QProcess p;
        // pdftoppm renders the PDF at 110 dpi into PNG files named from "seite".
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"), pdf,
                                              tmp.filePath(QStringLiteral("seite"))});
        QVERIFY(p.waitForFinished(30000));
        const QStringList pages = QDir(tmp.path()).entryList({QStringLiteral("seite*.png")});
        // The whole year fits on one page.
        QCOMPARE(pages.size(), 1);
        const QImage printed(tmp.filePath(pages.front()));
        QDir().mkpath(QStringLiteral("/tmp/shots"));
        printed.save(QStringLiteral("/tmp/shots/calendar_printed.png"));
        // Landscape: wider than high.
        QVERIFY(printed.width() > printed.height());
        // White paper around the picture, the title band of the first row 60 pixels in.
        QVERIFY(near(printed.pixel(10, 10), Qt::white));
        // 1440 twips to the inch, so at 110 dpi one twip is 110/1440 of a pixel.
        const double dots = 110.0 / 1440.0;  // of a twip
        // 150 twips below the 900-twip origin lies inside the first row's dark title band, (0, 0,
        // 140).
        QVERIFY(near(printed.pixel(int(2000 * dots), int((900 + 150) * dots)), QColor(0, 0, 140)));
        // 150 twips above the origin is still white paper.
        QVERIFY(near(printed.pixel(int(2000 * dots), int((900 - 150) * dots)), Qt::white));
    }

    void printsIntoTheSticksFolderWithoutAFileName()
    {
        auto& pp = ctx().service<ProgramPrinter>();
        // The default file name only applies when the program prints to a file.
        if (!pp.isFilePrinter()) QSKIP("a system printer is installed");
        frmKalender* w = open(CalendarMode::FreeDays);
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        // With no name set, the PDF goes to the stick's "Ausdrucke" folder, named after the
        // platform date 2024-03-15.
        const QString expected = ctx().folder(QStringLiteral("Ausdrucke")) + QStringLiteral("/Kalender 2024-03-15.pdf");
        QCOMPARE(pp.printer()->outputFileName(), expected);
        QVERIFY(QFile::exists(expected));
    }

    void threeGreetingsAtZero450And900Twips()
    {
        ctx().settings.write(QStringLiteral("Program"), QStringLiteral("TageVorGeburtstag"), QStringLiteral("3"));
        ctx().settings.write(QStringLiteral("Program"), QStringLiteral("TageNachGeburtstag"), QStringLiteral("1"));
        QDir().mkpath(ctx().folder(QStringLiteral("Bilder")));
        // 300 × 150 checks how a photo wider than high is scaled.
        QImage photo(300, 150, QImage::Format_RGB32);  // wider than high
        photo.fill(QColor(70, 130, 180));
        // The file lies in the stick's Bilder folder as Anna.JPG, while the stored picture path
        // below points elsewhere; the checks further down still expect a photo.
        QVERIFY(photo.save(ctx().folder(QStringLiteral("Bilder")) + QStringLiteral("/Anna.JPG")));
        addPupil(QStringLiteral("Meier"), QStringLiteral("Anna"), QDate(2006, 3, 17), QStringLiteral("C:\\Fotos\\anna.jpg"));
        // Born 15 March 2019: today, age 5; its picture file does not exist.
        addPupil(QStringLiteral("Schulz"), QStringLiteral("Ben"), QDate(2019, 3, 15), QStringLiteral("fehlt.jpg"));
        // Born 14 March 1924: yesterday, turning 100, inside the one day after.
        addPupil(QStringLiteral("Alt"), QStringLiteral("Otto"), QDate(1924, 3, 14));
        addPupil(QStringLiteral("Weit"), QStringLiteral("Willi"), QDate(2000, 3, 13));  // two days ago

        // Three greetings: Anna, Ben and Otto; Willi is outside the window.
        const auto windows = checkBirthdays(ctx());
        QCOMPARE(windows.size(), size_t(3));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(windows[size_t(i)]->isVisible());
            QCOMPARE(windows[size_t(i)]->windowTitle(), QStringLiteral("Geburtstag!!!"));
            // Each greeting is moved 30 pixels right and down from the one before.
            QCOMPARE(windows[size_t(i)]->pos(), QPoint(i * 30, i * 30));
        }
        frmBirthDay* anna = windows[0];
        QCOMPARE(anna->nameLabel()->text(), QStringLiteral(" Anna Meier hat übermorgen Geburtstag!"));
        QCOMPARE(anna->dateLabel()->text(), QStringLiteral("17.03.2006"));
        // At 18 the hundreds place is not shown.
        QVERIFY(!anna->digit(0)->isVisible());
        QCOMPARE(anna->shownDigit(1), 1);
        QCOMPARE(anna->shownDigit(2), 8);
        QVERIFY(anna->digit(1)->isVisible() && anna->digit(2)->isVisible());
        // The wide photo fills the square's width and is centred in its height.
        QVERIFY(!anna->photo()->pixmap().isNull());
        // The photo is scaled to the square's 197-pixel width: 150 × 197 / 300 = 98.5, shown as 98
        // high.
        QCOMPARE(anna->photo()->width(), 197);
        QCOMPARE(anna->photo()->height(), 98);
        // Centred in the square's height: 94 + (197 − 98) / 2 = 94 + 49 = 143.
        QCOMPARE(anna->photo()->y(), 94 + (197 - 98) / 2);
        QCOMPARE(windows[1]->nameLabel()->text(), QStringLiteral(" Ben Schulz hat heute Geburtstag!"));
        // At 5 the tens place is also hidden.
        QCOMPARE(windows[1]->shownDigit(1), -1);
        QCOMPARE(windows[1]->shownDigit(2), 5);
        QVERIFY(windows[1]->photo()->pixmap().isNull());  // a missing photo leaves it empty
        QCOMPARE(windows[2]->nameLabel()->text(), QStringLiteral(" Otto Alt hatte gestern Geburtstag!"));
        QCOMPARE(windows[2]->shownDigit(0), 1);
        QCOMPARE(windows[2]->shownDigit(1), 0);
        QCOMPARE(windows[2]->shownDigit(2), 0);
        saveShot(anna, QStringLiteral("birthday_anna.png"));
        saveShot(windows[2], QStringLiteral("birthday_otto.png"));
        // QPointer becomes null once the window is deleted.
        QPointer<frmBirthDay> gone(windows[1]);
        QTest::mouseClick(windows[1]->closeButton(), Qt::LeftButton);
        // Closing deletes the greeting, possibly later in the event loop; QTRY_VERIFY waits until
        // it is gone.
        QTRY_VERIFY(gone.isNull());
    }
};

// Builds the application and runs every private slot of the class, each with init and cleanup
// around it.
QTEST_MAIN(CalendarWindowsTest)
#include "CalendarWindowsTest.moc"
