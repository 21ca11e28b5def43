// The absence dialog and the calendar-entry dialog under the offscreen platform.

#include "calendar/AbsenceMark.h"
#include "AccessibilityCheck.h"
#include "calendar/AbsenceRecord.h"
#include "calendar/CalendarEvents.h"
#include "calendar/gui/CalendarOpeners.h"
#include "core/DataAccess.h"
#include "calendar/gui/frmEvent.h"
#include "calendar/gui/frmFehlZeit.h"
#include "core/gui/Gui.h"
#include "LayoutCheck.h"
#include "core/gui/Openers.h"
#include "core/Recordset.h"
#include "TestStick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace quorvan;
using namespace quorvan::calendar;

namespace {

// The day every absence dialog here opens on. The database-error test also stores an event entry
// on it.
const QDate kDay(2024, 3, 12);

// A clearly blue pixel: blue above 180, red and green both below 100. The cross lines of the mark
// preview are drawn this way.
bool isBlue(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < 100 && qGreen(c) < 100;
}

// A dark pixel (grey below 150) that is not blue line colour, i.e. letters and amounts in the
// preview.
bool isInk(QRgb c)
{
    return qGray(c) < 150 && !isBlue(c);
}

// Counts pixels of a kind inside a rectangle of the image.
int count(const QImage& img, const QRect& r, bool (*kind)(QRgb))
{
    // Both edges of the rectangle are included, since QRect::bottom() and right() name the last
    // row and column.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (kind(img.pixel(x, y))) ++n;
    return n;
}

QRect inkBounds(const QImage& img, const QRect& r)
{
    // Starts as a null QRect and grows by each ink pixel. With no ink it stays invalid, which the
    // callers check with isValid().
    QRect b;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isInk(img.pixel(x, y))) b |= QRect(x, y, 1, 1);
    return b;
}

// Saves the screenshot; the layout faults of the dialog as it shows (controls
// outside their frames, overlapping, texts cut), empty when all is in order.
QStringList saveShot(QWidget* w, const QString& name)
{
    // The folder is created on each call. Whether the picture was written is not checked; only the
    // layout faults decide the test.
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    w->grab().save(QStringLiteral("/tmp/shots/") + name);
    return test::layoutFaults(w);
}

// do/while(false) makes the macro a single statement. QVERIFY2 returns from the calling function,
// so the macro only works inside a void test slot.
#define CHECK_SHOT(w, name)                                                                        \
    do {                                                                                           \
        const QStringList faults = saveShot(w, QStringLiteral(name));                              \
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral(name ": ") + faults.join(QStringLiteral("; ")))); \
    } while (false)

}  // namespace

// Each slot gets a fresh stick from init(), with an encrypted owner and a single pupil whose names
// are stored scrambled.
class CalendarDialogsTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init() and dropped in cleanup(), so no database rows, triggers or messages carry
    // from one slot to the next.
    std::unique_ptr<test::TestStick> stick;
    // The id nextId gave for t_Schüler before the insert, i.e. the one pupil of each slot.
    int pupil = 0;
    AbsenceRequest request;  // what the absence dialogs below open on
    AppContext& ctx() { return *stick->ctx; }

    // The third member is the reason position, which a test sets afterwards. With 0 the dialog
    // preselects Krankheit, as the first test shows.
    void openOn(const QDate& day) { request = {pupil, day, 0}; }

    // The mark preview inside its frame, as an image of the 1000 x 1000 twips area.
    QImage previewImage(frmFehlZeit& dlg)
    {
        // Starting at (1, 1) leaves out the outer pixel row and column, so the image begins inside
        // the preview's frame.
        return dlg.preview()->grab().toImage().copy(1, 1, tw(1000), tw(1000));
    }

private Q_SLOTS:
    // The pupil's names go in scrambled through a raw insert; the dialog must show them in plain
    // text as "Meier" and "Anna".
    void init()
    {
        stick = std::make_unique<test::TestStick>();
        test::establishEncryptedOwner(ctx(), QStringLiteral("geheim"));
        pupil = nextId(ctx().db, Tables::Schueler);
        ctx().db.executeRaw(QStringLiteral("INSERT INTO \"t_Schüler\" (ID, Name, Vorname) VALUES (?, ?, ?)"),
                            {pupil, ctx().scrambler.scramble(QStringLiteral("Meier")),
                             ctx().scrambler.scramble(QStringLiteral("Anna"))});
    }
    // Dropping the stick ends the slot's database before the next init() builds a new one.
    void cleanup() { stick.reset(); }

    // Side 0 is the late arrival and side 1 the early leaving, as the reason boxes' accessible
    // descriptions in a later test show.
    void newAbsenceIsSavedWithDefaults()
    {
        openOn(kDay);
        frmFehlZeit dlg(ctx(), request);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Fehlzeiteneingabe"));
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), QStringLiteral("Meier"));
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->text(), QStringLiteral("Anna"));
        QCOMPARE(dlg.dayPicker()->date(), kDay);
        // A preset day cannot be changed in the dialog.
        QVERIFY(!dlg.dayPicker()->isEnabled());
        for (int side = 0; side < 2; ++side) {
            QVERIFY(dlg.minutesOption(side)->isChecked());
            QVERIFY(!dlg.excusedBox(side)->isChecked());
            QVERIFY(dlg.excusedOnPicker(side)->isHidden());
            // Reason id 4 sits at list position 4 (1-based), which is combo index 3 (0-based).
            QCOMPARE(dlg.reasonBox(side)->currentIndex(), 3);
            QCOMPARE(dlg.reasonBox(side)->currentText(), QStringLiteral("Krankheit"));
            QCOMPARE(dlg.codeField(side)->text(), QStringLiteral("K"));
            QVERIFY(!dlg.codeField(side)->toolTip().isEmpty());
            QVERIFY(dlg.amountField(side)->text().isEmpty());
        }
        QVERIFY(dlg.saveButton()->isEnabled());
        // No record exists yet for the day, so there is nothing to delete.
        QVERIFY(!dlg.deleteButton()->isEnabled());

        // Saving the untouched form: blank amounts parse as 0 and the unexcused dates become the
        // absence day.
        dlg.saveButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const auto r = findAbsence(ctx().db, pupil, kDay);
        QVERIFY(r.has_value());
        QCOMPARE(r->anfAmount, 0);
        QCOMPARE(r->endAmount, 0);
        QVERIFY(!r->wholeDay && !r->anfLessons && !r->anfExcused && !r->endExcused);
        QCOMPARE(r->anfReasonId, 4);
        QCOMPARE(r->endReasonId, 4);
        QCOMPARE(r->anfExcusedOn, kDay);
        QCOMPARE(r->endExcusedOn, kDay);
        QVERIFY(stick->platform.messages.empty());
    }

    // Without a day the picker shows the platform's current date and can be changed. Reason
    // position 2 preselects the second reason, code "B".
    void withoutPresetDayTheDayIsTodayAndFree()
    {
        openOn(QDate());
        request.reasonPosition = 2;
        frmFehlZeit dlg(ctx(), request);
        QCOMPARE(dlg.dayPicker()->date(), stick->platform.now.date());
        QVERIFY(dlg.dayPicker()->isEnabled());
        QCOMPARE(dlg.codeField(0)->text(), QStringLiteral("B"));
    }

    void existingRecordIsRestoredFieldByField()
    {
        // Every field differs from the defaults, so each one is checked on reopening.
        AbsenceInput in;
        in.pupilId = pupil;
        in.day = kDay;
        in.anfAmountText = QStringLiteral("2");
        in.anfLessons = true;
        in.anfExcused = true;
        in.anfExcusedOn = QDate(2024, 3, 20);
        in.anfText = QStringLiteral("Arzt am Morgen");
        in.anfReasonId = 1;
        in.endAmountText = QStringLiteral("40");
        in.endLessons = false;
        in.endExcused = false;
        // Because the end side is not excused, this date is dropped on saving and the day is
        // stored instead.
        in.endExcusedOn = QDate(2024, 3, 21);  // not excused: not stored
        in.endText = QStringLiteral("Bus verpasst");
        in.endReasonId = 6;
        QVERIFY(saveAbsence(ctx(), in));

        // Reopening on the day must load the stored record into the controls.
        openOn(kDay);
        frmFehlZeit dlg(ctx(), request);
        QVERIFY(!dlg.wholeDayBox()->isChecked());
        QCOMPARE(dlg.amountField(0)->text(), QStringLiteral("2"));
        QVERIFY(dlg.lessonsOption(0)->isChecked());
        QVERIFY(dlg.excusedBox(0)->isChecked());
        QVERIFY(!dlg.excusedOnPicker(0)->isHidden());
        QCOMPARE(dlg.excusedOnPicker(0)->date(), QDate(2024, 3, 20));
        QCOMPARE(dlg.remarkField(0)->text(), QStringLiteral("Arzt am Morgen"));
        // Reason id 1 is combo index 0, and later id 6 is index 5.
        QCOMPARE(dlg.reasonBox(0)->currentIndex(), 0);
        QCOMPARE(dlg.codeField(0)->text(), QStringLiteral("A"));
        QCOMPARE(dlg.amountField(1)->text(), QStringLiteral("40"));
        QVERIFY(dlg.minutesOption(1)->isChecked());
        QVERIFY(!dlg.excusedBox(1)->isChecked());
        QVERIFY(dlg.excusedOnPicker(1)->isHidden());
        // The date picker of a side that is not excused shows the current date, not the stored
        // one.
        QCOMPARE(dlg.excusedOnPicker(1)->date(), stick->platform.now.date());
        QCOMPARE(dlg.remarkField(1)->text(), QStringLiteral("Bus verpasst"));
        QCOMPARE(dlg.reasonBox(1)->currentIndex(), 5);
        QCOMPARE(dlg.codeField(1)->text(), QStringLiteral("V"));
        QVERIFY(dlg.deleteButton()->isEnabled());

        // Saved unchanged, the record stays as it was.
        dlg.saveButton()->click();
        // The current date shown in the hidden end picker is not written back: the end side stays
        // unexcused, so its date is the day again.
        const auto r = findAbsence(ctx().db, pupil, kDay);
        QCOMPARE(r->anfExcusedOn, QDate(2024, 3, 20));
        QCOMPARE(r->endExcusedOn, kDay);
        QCOMPARE(r->endReasonId, 6);
        QCOMPARE(r->anfAmount, 2);
    }

    // The raw row uses an unknown arrival reason 99, a known leave reason 2 and no amounts.
    void unknownReasonKeepsThePreselection()
    {
        ctx().db.execute(QStringLiteral("INSERT INTO t_Gefehlt (ID, SchülerID, Datum, AnfFehlGrundID, EndFehlGrundID) "
                                        "VALUES (1, ") + QString::number(pupil) + QStringLiteral(", ") +
                         sqlDateLiteral(kDay) + QStringLiteral(", 99, 2)"));
        openOn(kDay);
        frmFehlZeit dlg(ctx(), request);
        // An unknown reason id leaves the preselected Krankheit (index 3), while id 2 maps to
        // index 1.
        QCOMPARE(dlg.reasonBox(0)->currentIndex(), 3);
        QCOMPARE(dlg.reasonBox(1)->currentIndex(), 1);
        QCOMPARE(dlg.amountField(0)->text(), QStringLiteral("0"));  // empty reads as 0
        dlg.saveButton()->click();
        // Saving writes the preselection, so the unknown 99 becomes reason 4.
        QCOMPARE(findAbsence(ctx().db, pupil, kDay)->anfReasonId, 4);
    }

    // Ticking whole day clears both amounts and locks the amount and unit controls. It unticks
    // excused on the leaving side but keeps it on the arrival side.
    void wholeDayClearsTheAmounts()
    {
        openOn(kDay);
        frmFehlZeit dlg(ctx(), request);
        dlg.amountField(0)->setText(QStringLiteral("15"));
        dlg.amountField(1)->setText(QStringLiteral("2"));
        dlg.lessonsOption(1)->setChecked(true);
        dlg.excusedBox(0)->setChecked(true);
        dlg.excusedBox(1)->setChecked(true);
        dlg.wholeDayBox()->setChecked(true);
        for (int side = 0; side < 2; ++side) {
            QVERIFY(dlg.amountField(side)->text().isEmpty());
            QVERIFY(!dlg.amountField(side)->isEnabled());
            QVERIFY(!dlg.minutesOption(side)->isEnabled());
            QVERIFY(!dlg.lessonsOption(side)->isEnabled());
        }
        QVERIFY(dlg.excusedBox(0)->isChecked());
        QVERIFY(!dlg.excusedBox(1)->isChecked());

        // The preview: the vertical line and the late-arrival letter only.
        const QImage img = previewImage(dlg);
        // mid is the preview's centre line; the checks split the image into halves and quarters
        // around it.
        const int mid = tw(500);
        // A 5-pixel band down the middle holds the vertical line; the same band across the middle
        // holds no horizontal line.
        QVERIFY(count(img, QRect(mid - 2, 5, 5, 50), isBlue) > 50);
        QCOMPARE(count(img, QRect(5, mid - 2, mid - 10, 5), isBlue), 0);
        // Ink only in the upper left quarter (the arrival letter), none in the lower left and none
        // in the right half.
        QVERIFY(count(img, QRect(0, 0, mid - 2, mid), isInk) > 0);
        QCOMPARE(count(img, QRect(0, mid + 1, mid - 2, mid - 1), isInk), 0);
        QCOMPARE(count(img, QRect(mid + 3, 0, mid - 3, 2 * mid), isInk), 0);

        // The stored record matches the dialog: whole day, amounts 0, only the arrival side
        // excused.
        dlg.saveButton()->click();
        const auto r = findAbsence(ctx().db, pupil, kDay);
        QVERIFY(r->wholeDay);
        QCOMPARE(r->anfAmount, 0);
        QCOMPARE(r->endAmount, 0);
        QVERIFY(!r->endExcused);
        QVERIFY(r->anfExcused);

        // Unticking frees the inputs again; the amounts stay empty.
        openOn(kDay);
        // A stored whole-day record opens with the inputs locked; unticking frees them again.
        frmFehlZeit again(ctx(), request);
        QVERIFY(!again.amountField(0)->isEnabled());
        again.wholeDayBox()->setChecked(false);
        QVERIFY(again.amountField(0)->isEnabled());
        QVERIFY(again.lessonsOption(1)->isEnabled());
    }

    // 9 lessons is above the limit of 8. The dialog warns once and still saves and closes.
    void moreThanEightLessonsWarnsAndSaves()
    {
        openOn(kDay);
        frmFehlZeit dlg(ctx(), request);
        dlg.lessonsOption(0)->setChecked(true);
        dlg.amountField(0)->setText(QStringLiteral("9"));
        dlg.saveButton()->click();
        QCOMPARE(stick->platform.messages.size(), size_t(1));
        QCOMPARE(stick->platform.lastMessage(), QStringLiteral("Die maximale Stundenanzahl ist auf 8 begrenzt"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(findAbsence(ctx().db, pupil, kDay)->anfAmount, 9);
        QVERIFY(findAbsence(ctx().db, pupil, kDay)->anfLessons);
    }

    void amountsTakeDigitsOnly()
    {
        openOn(kDay);
        frmFehlZeit dlg(ctx(), request);
        // The keys go to the shown dialog. The field's key filter drops every non-digit, so
        // "1a'-5x9" becomes "159".
        dlg.show();
        QTest::keyClicks(dlg.amountField(0), QStringLiteral("1a'-5x9"));
        QCOMPARE(dlg.amountField(0)->text(), QStringLiteral("159"));
        QTest::keyClick(dlg.amountField(0), Qt::Key_Backspace);
        QCOMPARE(dlg.amountField(0)->text(), QStringLiteral("15"));

        // Pasted text is checked at saving: nothing is stored, the input stays.
        struct Case {
            const char* text;
            const char* message;
        } cases[] = {{"-5", kMsgNegativeAmount}, {"1e2", kMsgDigitsOnly}, {"x", kMsgDigitsOnly}};
        // For each case: one message, the dialog stays open with the text as set, and no record is
        // stored.
        for (const auto& c : cases) {
            dlg.amountField(1)->setText(QString::fromUtf8(c.text));
            stick->platform.messages.clear();
            dlg.saveButton()->click();
            QCOMPARE(stick->platform.lastMessage(), QString::fromUtf8(c.message));
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.amountField(1)->text(), QString::fromUtf8(c.text));
            QVERIFY(!findAbsence(ctx().db, pupil, kDay));
        }
    }

    // The record is saved first, so the delete button has something to follow.
    void deleteButtonRemovesTheRecordOfTheDay()
    {
        AbsenceInput in;
        in.pupilId = pupil;
        in.day = kDay;
        in.anfAmountText = QStringLiteral("10");
        QVERIFY(saveAbsence(ctx(), in));

        // Free day choice: the button follows the record of the chosen day.
        openOn(QDate());
        frmFehlZeit dlg(ctx(), request);
        QVERIFY(!dlg.deleteButton()->isEnabled());
        // Each date change makes the dialog check for a record on the chosen day and enable the
        // button when one exists.
        dlg.dayPicker()->setDate(kDay);
        QVERIFY(dlg.deleteButton()->isEnabled());
        dlg.dayPicker()->setDate(kDay.addDays(1));
        QVERIFY(!dlg.deleteButton()->isEnabled());
        dlg.dayPicker()->setDate(kDay);

        // Deleting closes the dialog as accepted and leaves an undo step that brings the record
        // back.
        dlg.deleteButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!findAbsence(ctx().db, pupil, kDay));
        QCOMPARE(ctx().undo.caption(), QString::fromUtf8("Rückgängig: Gefehlt Löschen"));
        ctx().undo.undoLast();
        QCOMPARE(findAbsence(ctx().db, pupil, kDay)->anfAmount, 10);
    }

    void markPreviewOfAnExcusedLateArrival()
    {
        openOn(kDay);
        frmFehlZeit dlg(ctx(), request);
        // Shown and exposed first, so the screenshot and layout check see the real geometry.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.codeField(0)->text(), QStringLiteral("K"));
        dlg.amountField(0)->setText(QStringLiteral("15"));
        dlg.excusedBox(0)->setChecked(true);
        CHECK_SHOT(&dlg, "frmFehlZeit.png");

        const QImage img = previewImage(dlg);
        const int mid = tw(500);
        const int quarter = tw(250);
        // The cross.
        QVERIFY(count(img, QRect(mid - 2, 5, 5, 2 * mid - 12), isBlue) > 2 * (2 * mid - 15));
        QVERIFY(count(img, QRect(5, mid - 2, 2 * mid - 12, 5), isBlue) > 2 * (2 * mid - 15));
        // The letter in the upper left quarter, nothing in the lower left one.
        const QRect letter = inkBounds(img, QRect(0, 0, mid - 2, mid - 2));
        QVERIFY(letter.isValid());
        QVERIFY(qAbs(letter.center().x() - mid / 2) <= 3);
        QVERIFY(qAbs(letter.center().y() - mid / 2) <= 3);
        QCOMPARE(count(img, QRect(0, mid + 3, mid - 2, mid - 4), isInk), 0);
        // "15" in the first band of the right half, "min" in the second, wider; the
        // lower half on the right stays empty.
        const QRect number = inkBounds(img, QRect(mid + 3, 0, mid - 3, quarter));
        const QRect unit = inkBounds(img, QRect(mid + 3, quarter + 1, mid - 3, quarter - 3));
        QVERIFY(number.isValid());
        QVERIFY(unit.isValid());
        QVERIFY(number.bottom() < unit.top());
        QVERIFY(unit.width() > number.width());
        QVERIFY(qAbs(number.center().x() - unit.center().x()) <= 2);
        QVERIFY(qAbs(number.center().x() - (mid + mid / 2)) <= 3);
        QCOMPARE(count(img, QRect(mid + 3, mid + 3, mid - 3, mid - 4), isInk), 0);

        // Not excused: no letter.
        dlg.excusedBox(0)->setChecked(false);
        QCOMPARE(count(previewImage(dlg), QRect(0, 0, mid - 2, mid - 2), isInk), 0);
    }

    void markForTheRegisterShrinksTheAmountFont()
    {
        // A small cell as the class register draws it, painter in twips.
        AbsenceMark m;
        m.wholeDay = true;
        m.anfExcused = true;
        m.anfCode = QStringLiteral("K");
        m.endExcused = true;
        m.endCode = QStringLiteral(" f ");
        m.endAmount = 2;
        m.endLessons = true;
        MarkStyle style;
        style.fitAmountFont = true;
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            // Scaling by 1/15 maps the 600 x 600 cell onto the 40 x 40 image.
            p.scale(1.0 / 15, 1.0 / 15);
            drawAbsenceMark(p, QRectF(0, 0, 600, 600), m, style);
        }
        // Any dark pixel counts here, blue included. The rectangles leave out the middle rows and
        // columns where the line falls.
        auto black = [](QRgb c) { return qGray(c) < 150; };
        // Letters in both left quarters, the amount in the third band only.
        QVERIFY(count(img, QRect(2, 2, 16, 16), black) > 0);
        QVERIFY(count(img, QRect(2, 22, 16, 16), black) > 0);
        // With fitAmountFont the amount fits in the lower right quarter only, and the upper right
        // stays empty.
        QCOMPARE(count(img, QRect(22, 0, 18, 19), black), 0);
        QVERIFY(count(img, QRect(22, 21, 18, 19), black) > 0);

        // No absence, no drawing.
        QImage empty(40, 40, QImage::Format_RGB32);
        empty.fill(Qt::white);
        {
            QPainter p(&empty);
            p.scale(1.0 / 15, 1.0 / 15);
            drawAbsenceMark(p, QRectF(0, 0, 600, 600), AbsenceMark(), style);
        }
        QCOMPARE(count(empty, empty.rect(), black), 0);
    }

    void newEntriesForRunsOfSelectedDays()
    {
        // Five unsorted days for class 3 are grouped into two runs of consecutive days, listed in
        // date order: 3 to 5 and 9 to 10 March.
        const auto newEntries = EventRequest::newEntries(
            {QDate(2025, 3, 9), QDate(2025, 3, 4), QDate(2025, 3, 10), QDate(2025, 3, 3), QDate(2025, 3, 5)}, 3);
        frmEvent dlg(ctx(), newEntries);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Unterrichtsausfall NEU"));
        QCOMPARE(dlg.periodList()->count(), 2);
        QCOMPARE(dlg.periodList()->item(0)->text(), QStringLiteral("03.03.2025 - 05.03.2025"));
        QCOMPARE(dlg.periodList()->item(1)->text(), QStringLiteral("09.03.2025 - 10.03.2025"));
        QVERIFY(dlg.deleteButton()->isHidden());
        // Saving stays off while the description is empty or only spaces.
        QVERIFY(!dlg.saveButton()->isEnabled());
        QVERIFY(dlg.lessonsOption(0)->isChecked());
        QVERIFY(dlg.lessonsOption(1)->isChecked());
        QTest::keyClicks(dlg.descriptionField(), QStringLiteral("   "));
        QVERIFY(!dlg.saveButton()->isEnabled());
        // Typed after the three spaces; the key filter drops the apostrophe, leaving "
        // Praktikum" in the field.
        QTest::keyClicks(dlg.descriptionField(), QStringLiteral("Prak'tikum"));
        QVERIFY(dlg.saveButton()->isEnabled());
        // The "h" is filtered out, so the arrival amount is 2 lessons; the leaving side is
        // switched to minutes.
        QTest::keyClicks(dlg.amountField(0), QStringLiteral("2h"));
        dlg.minutesOption(1)->setChecked(true);
        CHECK_SHOT(&dlg, "frmEvent_neu.png");

        dlg.saveButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        Recordset rs(ctx().db, QStringLiteral("SELECT * FROM t_Event ORDER BY ID"));
        // One row per run, both with the same description, class and amounts.
        QCOMPARE(rs.recordCount(), 2);
        const EventRecord a = eventFromRow(ctx().scrambler, rs);
        rs.moveNext();
        const EventRecord b = eventFromRow(ctx().scrambler, rs);
        // Stored as typed, scrambled.
        rs.moveFirst();
        // The name is stored scrambled, with its leading spaces; eventFromRow hands it back
        // trimmed.
        QCOMPARE(rs.value(QStringLiteral("Name")).toString(), ctx().scrambler.scramble(QStringLiteral("   Praktikum")));
        QCOMPARE(b.name, QStringLiteral("Praktikum"));
        QCOMPARE(a.from, QDate(2025, 3, 3));
        QCOMPARE(a.to, QDate(2025, 3, 5));
        QCOMPARE(b.from, QDate(2025, 3, 9));
        QCOMPARE(b.to, QDate(2025, 3, 10));
        for (const auto& e : {a, b}) {
            QCOMPARE(e.classId, 3);
            QCOMPARE(e.anfAmount, 2);
            QVERIFY(e.anfLessons);
            QCOMPARE(e.endAmount, 0);
            QVERIFY(!e.endLessons);
        }
    }

    void changeAndDeleteTheEntryOfADay()
    {
        EventInput in;
        in.description = QStringLiteral("Sommerferien");
        in.text = QStringLiteral("alle Klassen");
        in.anfAmountText = QStringLiteral("0");
        in.anfLessons = false;
        in.endAmountText = QStringLiteral("1");
        // An entry over 1 and 2 July for all classes (class 0): minutes at arrival, 1 at leaving.
        QCOMPARE(saveNewEvents(ctx(), consecutiveRuns({QDate(2025, 7, 1), QDate(2025, 7, 2)}), 0, in),
                 EventSaveResult::Saved);

        {
            // Asked by its last day, the dialog finds the entry covering 1 to 2 July and shows the
            // whole period.
            frmEvent dlg(ctx(), EventRequest::entryOfDay(EventDialogMode::Change, QDate(2025, 7, 2), 4));
            QVERIFY(!dlg.closedAtOpening());
            QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Unterrichtsausfall Ändern"));
            QCOMPARE(dlg.periodList()->count(), 1);
            QCOMPARE(dlg.periodList()->item(0)->text(), QStringLiteral("01.07.2025 - 02.07.2025"));
            QCOMPARE(dlg.descriptionField()->text(), QStringLiteral("Sommerferien"));
            QCOMPARE(dlg.textField()->text(), QStringLiteral("alle Klassen"));
            QVERIFY(dlg.minutesOption(0)->isChecked());
            QVERIFY(dlg.lessonsOption(1)->isChecked());
            QCOMPARE(dlg.amountField(1)->text(), QStringLiteral("1"));
            QVERIFY(dlg.saveButton()->isEnabled());
            QVERIFY(dlg.deleteButton()->isHidden());
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            CHECK_SHOT(&dlg, "frmEvent_aendern.png");
            // The description is changed with spaces around it, and the arrival side is switched
            // to 3 lessons.
            dlg.descriptionField()->setText(QStringLiteral(" Ferien "));
            dlg.lessonsOption(0)->setChecked(true);
            dlg.amountField(0)->setText(QStringLiteral("3"));
            dlg.saveButton()->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        // Looked up by its first day, the same entry carries the changes, reads its name without
        // the spaces, and keeps its period and class.
        auto e = findEventOfDay(ctx(), QDate(2025, 7, 1), 0);
        QCOMPARE(e->name, QStringLiteral("Ferien"));
        QCOMPARE(e->anfAmount, 3);
        QVERIFY(e->anfLessons);
        QCOMPARE(e->to, QDate(2025, 7, 2));
        QCOMPARE(e->classId, 0);

        // In delete mode only the delete button is shown, and the fields are filled for checking.
        frmEvent dlg(ctx(), EventRequest::entryOfDay(EventDialogMode::Delete, QDate(2025, 7, 2), 4));
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Unterrichtsausfall Löschen"));
        QVERIFY(dlg.saveButton()->isHidden());
        QVERIFY(!dlg.deleteButton()->isHidden());
        QVERIFY(dlg.deleteButton()->isEnabled());
        QCOMPARE(dlg.descriptionField()->text(), QStringLiteral("Ferien"));
        dlg.deleteButton()->click();
        // After deleting, no entry covers the day, and no message was shown.
        QVERIFY(!findEventOfDay(ctx(), QDate(2025, 7, 1), 0));
        QVERIFY(stick->platform.messages.empty());
    }

    void dayWithoutEntryIsADateError()
    {
        // In both modes a day without an entry closes the dialog as it opens, after one message
        // with only an OK button.
        for (EventDialogMode mode : {EventDialogMode::Change, EventDialogMode::Delete}) {
            stick->platform.messages.clear();
            frmEvent dlg(ctx(), EventRequest::entryOfDay(mode, QDate(2025, 8, 8), 0));
            QVERIFY(dlg.closedAtOpening());
            QCOMPARE(stick->platform.messages.size(), size_t(1));
            QCOMPARE(stick->platform.lastMessage(), QStringLiteral("Datumsfehler in der Datenbank"));
            QCOMPARE(stick->platform.messages.back().buttons, MsgButtons::Ok);
        }
        // The opener does not show such a dialog at all.
        stick->platform.messages.clear();
        // The opener returns false and still shows the same message.
        QVERIFY(!openEventDialog(ctx(), EventRequest::entryOfDay(EventDialogMode::Change, QDate(2025, 8, 8), 0)));
        QCOMPARE(stick->platform.lastMessage(), QStringLiteral("Datumsfehler in der Datenbank"));
    }

    void databaseErrorsAreShownAndTheInputStays()
    {
        // Each command against a database made to fail: a table renamed away, or a trigger
        // refusing the write. The error is shown with its number and text; an open
        // dialog stays open with the input as typed.
        const QString refuse = QStringLiteral(
            "CREATE TRIGGER stop_%1 BEFORE %2 ON \"%3\" BEGIN SELECT RAISE(ABORT, 'Stick entfernt'); END");
        struct Case {
            const char* name;
            QString failure;  // SQL that breaks the database
            std::function<void(CalendarDialogsTest&)> command;
        };
        auto refused = [&](const char* op, const char* table) {
            return refuse.arg(QString::fromLatin1(op).toLower(), QLatin1String(op), QString::fromUtf8(table));
        };
        // The stored absence and event give the change and delete cases a record to act on, and
        // are checked unchanged at the end.
        AbsenceInput stored;
        stored.pupilId = pupil;
        stored.day = kDay;
        stored.anfAmountText = QStringLiteral("10");
        QVERIFY(saveAbsence(ctx(), stored));
        EventInput ev;
        ev.description = QStringLiteral("Ferien");
        QCOMPARE(saveNewEvents(ctx(), consecutiveRuns({kDay}), 0, ev), EventSaveResult::Saved);
        // Opens the absence dialog on kDay, runs the action, and requires that the dialog stays
        // open and is not accepted.
        auto absenceDialog = [](CalendarDialogsTest& t, auto&& act) {
            t.openOn(kDay);
            frmFehlZeit dlg(t.ctx(), t.request);
            dlg.show();
            act(dlg);
            QVERIFY(dlg.isVisible());
            QVERIFY(dlg.result() != QDialog::Accepted);
        };
        auto eventDialog = [](CalendarDialogsTest& t, int mode, auto&& act) {
            // Mode 0 opens a new entry one week after kDay. Any other number is cast to
            // EventDialogMode and opens the entry of kDay.
            const EventRequest request = mode == 0 ? EventRequest::newEntries({kDay.addDays(7)}, 0)
                                                   : EventRequest::entryOfDay(EventDialogMode(mode), kDay, 0);
            frmEvent dlg(t.ctx(), request);
            dlg.show();
            act(dlg);
            QVERIFY(dlg.isVisible());
            QVERIFY(dlg.result() != QDialog::Accepted);
        };
        // Each case is a name, the SQL that breaks the database before the command (or nothing),
        // and the command expected to hit the fault.
        const Case cases[] = {
            {"absence: open on a damaged page", QStringLiteral("ALTER TABLE t_Gefehlt RENAME TO kaputt_g"),
             [](CalendarDialogsTest& t) {
                 t.openOn(kDay);
                 openAbsenceDialog(t.ctx(), t.request);
             }},
            {"absence: save", refused("UPDATE", "t_Gefehlt"),
             [&](CalendarDialogsTest& t) {
                 absenceDialog(t, [](frmFehlZeit& dlg) {
                     dlg.amountField(0)->setText(QStringLiteral("25"));
                     dlg.saveButton()->click();
                     QCOMPARE(dlg.amountField(0)->text(), QStringLiteral("25"));
                 });
             }},
            {"absence: delete", refused("DELETE", "t_Gefehlt"),
             [&](CalendarDialogsTest& t) {
                 absenceDialog(t, [](frmFehlZeit& dlg) { dlg.deleteButton()->click(); });
             }},
            {"absence: another day on a damaged page", QString(),
             [&](CalendarDialogsTest& t) {
                 // The dialog opens while the table is intact. The table is renamed afterwards, so
                 // only the lookup for the newly chosen day fails.
                 t.openOn(QDate());
                 frmFehlZeit dlg(t.ctx(), t.request);
                 t.ctx().db.executeRaw(QStringLiteral("ALTER TABLE t_Gefehlt RENAME TO kaputt_g"));
                 dlg.dayPicker()->setDate(kDay);
             }},
            {"entry: open on a damaged page", QStringLiteral("ALTER TABLE t_Event RENAME TO kaputt_e"),
             [](CalendarDialogsTest& t) {
                 openEventDialog(t.ctx(), EventRequest::entryOfDay(EventDialogMode::Change, kDay, 0));
             }},
            {"entry: save new", refused("INSERT", "t_Event"),
             [&](CalendarDialogsTest& t) {
                 eventDialog(t, 0, [](frmEvent& dlg) {
                     dlg.descriptionField()->setText(QStringLiteral("Projekttag"));
                     dlg.saveButton()->click();
                     QCOMPARE(dlg.descriptionField()->text(), QStringLiteral("Projekttag"));
                 });
             }},
            {"entry: save change", refused("UPDATE", "t_Event"),
             [&](CalendarDialogsTest& t) {
                 eventDialog(t, 1, [](frmEvent& dlg) {
                     dlg.descriptionField()->setText(QStringLiteral("Herbstferien"));
                     dlg.saveButton()->click();
                     QCOMPARE(dlg.descriptionField()->text(), QStringLiteral("Herbstferien"));
                 });
             }},
            {"entry: delete", refused("DELETE", "t_Event"),
             [&](CalendarDialogsTest& t) { eventDialog(t, 2, [](frmEvent& dlg) { dlg.deleteButton()->click(); }); }},
        };
        // Each case starts from the stored state: all triggers dropped and any renamed table given
        // its name back.
        for (const Case& c : cases) {
            // Back to the stored rows before each case.
            for (const char* trigger : {"insert", "update", "delete"}) {
                ctx().db.executeRaw(QStringLiteral("DROP TRIGGER IF EXISTS stop_") + QLatin1String(trigger));
            }
            for (auto [table, broken] : {std::pair{"t_Gefehlt", "kaputt_g"}, std::pair{"t_Event", "kaputt_e"}}) {
                // Only a table an earlier case renamed away is renamed back.
                if (ctx().db.hasTable(QLatin1String(broken)))
                    ctx().db.executeRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(broken),
                                                                                         QLatin1String(table)));
            }
            if (!c.failure.isEmpty()) ctx().db.executeRaw(c.failure);
            stick->platform.messages.clear();
            c.command(*this);
            // Exactly one critical "Datenbankfehler" message, whose text starts with the fixed
            // intro and a CRLF. It holds the trigger's text or SQLite's "no such table".
            QVERIFY2(stick->platform.messages.size() == 1, c.name);
            const auto& m = stick->platform.messages.back();
            QVERIFY2(m.title == QStringLiteral("Datenbankfehler") && m.icon == MsgIcon::Critical, c.name);
            QVERIFY2(m.text.startsWith(QStringLiteral("Bei der Datenbank ist folgender Fehler aufgetreten: \r\n")),
                     c.name);
            QVERIFY2(m.text.contains(QStringLiteral("Stick entfernt")) || m.text.contains(QStringLiteral("no such table")),
                     qPrintable(QLatin1String(c.name) + QLatin1String(": ") + m.text));
            // A database fault must not ask the program to end.
            QVERIFY2(!stick->platform.endRequested(), c.name);
        }
        // The stored rows are as they were.
        ctx().db.executeRaw(QStringLiteral("DROP TRIGGER IF EXISTS stop_delete"));
        // Neither refused writes nor renamed tables changed the stored absence or event.
        QCOMPARE(findAbsence(ctx().db, pupil, kDay)->anfAmount, 10);
        QCOMPARE(findEventOfDay(ctx(), kDay, 0)->name, QStringLiteral("Ferien"));
    }

    void everyControlIsNamedForScreenReaders()
    {
        openOn(kDay);
        frmFehlZeit absence(ctx(), request);
        // Every control needs an accessible name; the failure message lists those without one.
        QVERIFY2(test::unnamedControls(&absence).isEmpty(), qPrintable(test::unnamedControls(&absence).join(QStringLiteral("; "))));
        QCOMPARE(absence.saveButton()->accessibleName(), QStringLiteral("Speichern"));
        QCOMPARE(absence.reasonBox(0)->accessibleName(), QStringLiteral("Grund"));
        // The two reason boxes share the name "Grund" and are told apart by their descriptions.
        QCOMPARE(absence.reasonBox(0)->accessibleDescription(), QStringLiteral("Zeit zu spät gekommen"));
        QCOMPARE(absence.reasonBox(1)->accessibleDescription(), QStringLiteral("Zeit zu früh gegangen"));
        QCOMPARE(absence.codeField(0)->accessibleName(), QStringLiteral("KZ"));
        QCOMPARE(absence.lessonsOption(1)->accessibleName(), QStringLiteral("Std. à 45 Min"));

        frmEvent entry(ctx(), EventRequest::newEntries({kDay}, 0));
        QVERIFY2(test::unnamedControls(&entry).isEmpty(), qPrintable(test::unnamedControls(&entry).join(QStringLiteral("; "))));
        QCOMPARE(entry.closeButton()->accessibleName(), QString::fromUtf8("Kalender schließen"));
        QCOMPARE(entry.descriptionField()->accessibleName(), QStringLiteral("Beschreibung (z.B. Sommerferien)"));
        QCOMPARE(entry.amountField(1)->accessibleDescription(), QString::fromUtf8("Ende früher"));
    }

    void invalidCharacterKeepsTheEntryDialogOpen()
    {
        // A character the dialog does not accept is refused at saving: a message, the dialog stays
        // open, and no row is written.
        frmEvent dlg(ctx(), EventRequest::newEntries({QDate(2025, 3, 3)}, 0));
        dlg.show();
        dlg.descriptionField()->setText(QStringLiteral("Ferien \u263A"));
        dlg.saveButton()->click();
        QVERIFY(stick->platform.lastMessage().startsWith(QString::fromUtf8("Ungültiges Zeichen")));
        QVERIFY(dlg.isVisible());
        QCOMPARE(Recordset(ctx().db, QStringLiteral("SELECT * FROM t_Event")).recordCount(), 0);
    }
};

QTEST_MAIN(CalendarDialogsTest)
#include "CalendarDialogsTest.moc"
