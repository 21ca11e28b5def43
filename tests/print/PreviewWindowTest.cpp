// The preview window with the class register, driven as the teacher uses it:
// opening from the class, zoom entry, paper orientation, paging, the absence and
// calendar entry dialogs from the page, printing into a PDF file, several windows.

#include "AccessibilityCheck.h"
#include "print/ClassRegister.h"
#include "core/DataAccess.h"
#include "print/DrawTarget.h"
#include "calendar/gui/frmEvent.h"
#include "calendar/gui/frmFehlZeit.h"
#include "LayoutCheck.h"
#include "core/gui/Openers.h"
#include "print/gui/ReportOpeners.h"
#include "print/ProgramPrinter.h"
#include "core/Recordset.h"
#include "RegisterStick.h"
#include "OpenPreviews.h"
#include "print/gui/frmDruck.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quorvan;
using namespace quorvan::print;
using namespace quorvan::calendar;
using namespace quorvan::test;

namespace {

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool isDark(QRgb c) { return qGray(c) < 110 && !isRed(c); }

// Counts the pixels inside r, both edges included, for which pred holds; with the inset rectangles
// from cellPixels this tells an empty cell (0) from one that carries a mark.
int countIn(const QImage& img, const QRect& r, bool (*pred)(QRgb))
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += pred(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// Start positions of dark runs along a row (or a column) of the image.
QList<int> darkRuns(const QImage& img, int fixed, int from, int to, bool alongRow)
{
    QList<int> runs;
    bool in = false;
    for (int i = from; i < to; ++i) {
        // fixed is the row's y when alongRow is true and the column's x otherwise; i walks the
        // other axis from from up to, but not including, to.
        const QRgb c = alongRow ? img.pixel(i, fixed) : img.pixel(fixed, i);
        const bool dark = qGray(c) < 128 && !isRed(c);
        if (dark && !in) runs << i;
        in = dark;
    }
    return runs;
}

// Runs the action on the modal dialog of type T as soon as it is shown.
template <class T>
void whenModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // Modal widgets of other types are ignored and the timer keeps polling, so a dialog that
        // never appears leaves the calling step blocked in its own loop.
        if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dlg);
        }
    });
    timer->start();
}

// The pixel rectangle of a register cell on the screen page.
QRect cellPixels(const ClassRegister& reg, int column, int row, int inset = 3)
{
    const PageGeometry& g = reg.geometry();
    const double cell = reg.cellSize();
    const double x = g.marginLeft + g.nameColumnWidth + (column - 1) * cell;
    const double y = g.marginTop + row * cell;
    return QRect(int(x / 15) + inset, int(y / 15) + inset, int(cell / 15) - 2 * inset, int(cell / 15) - 2 * inset);
}

}  // namespace

// Each slot gets a fresh RegisterStick from init with one standard class of 12 pupils; cleanup
// deletes every preview window before that data is dropped, so no window outlives the data it was
// opened on.
class PreviewWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RegisterStick> data;
    int classId = 0;

    AppContext& ctx() { return data->ctx(); }
    // The new window is found by comparing the previews() list before and after the opener runs;
    // nullptr means the opener showed no new window, which the tests use for refusals and database
    // failures.
    frmDruck* openRegister(int id)
    {
        const auto before = previews();
        ctx().service<Openers>().classRegister(id);
        for (frmDruck* w : previews())
            if (!before.contains(w)) return w;
        return nullptr;
    }
    // As the teacher does it: into the zoom box, type over its text, on to the next control.
    void zoomTo(frmDruck* w, const QString& text)
    {
        typeZoom(w, text);
        w->cmbOrientation()->setFocus(Qt::TabFocusReason);
    }
    void typeZoom(frmDruck* w, const QString& text)
    {
        // The window must be active for setFocus to take effect; with focus checked first,
        // keyClicks after selectAll replaces the whole text instead of appending to it.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->cmbSize()->setFocus(Qt::TabFocusReason);
        QVERIFY(w->cmbSize()->hasFocus());
        w->cmbSize()->lineEdit()->selectAll();
        QTest::keyClicks(w->cmbSize(), text);
    }
    // Inset 0 and the cell's centre are used, and only a release is sent, because the preview
    // reacts to the right button's release; row numbers follow cellPixels.
    void rightClickCell(frmDruck* w, int column, int row)
    {
        const QRect r = cellPixels(*w->classRegister(), column, row, 0);
        QTest::mouseRelease(w->picDruck(), Qt::RightButton, {}, r.center());
    }

private Q_SLOTS:
    // Runs before every test slot, so each slot starts with no preview windows and the same 12
    // pupils.
    void init()
    {
        data = std::make_unique<RegisterStick>();
        registerPrintOpeners(ctx());
        classId = data->addStandardClass();
        data->addPupils(classId, 12);
    }

    // Windows are deleted first, then the data; a slot that opens none still passes through here
    // harmlessly.
    void cleanup()
    {
        for (frmDruck* w : previews()) delete w;
        data.reset();
    }

    void opensOnlyForAClassWithLessons()
    {
        // Six zeros, one per day from MO to SA as the expected message names them, give a class
        // without lessons; the opener must refuse it with an information message and no window.
        const int idle = data->addClass(QStringLiteral("Ohne"), {0, 0, 0, 0, 0, 0}, QDate(2023, 8, 1), QDate(2024, 6, 20));
        QVERIFY(!openRegister(idle));
        QCOMPARE(data->platform().lastMessage(),
                 QString::fromUtf8("Es kann kein Klassenbuch gezeigt werden, da keine Unterrichtsstunden für MO bis SA "
                                   "gespeichert wurden."));
        QCOMPARE(data->platform().messages.back().icon, MsgIcon::Information);

        frmDruck* w = openRegister(classId);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Klassenbuch"));
        // A fresh window starts at "Seitenbreite", portrait, 15.03.2024 and 11 days; the combo
        // holds ten entries, index 3 being 100 %, 0 being 200 % and 9 "Ganze Seite", as the other
        // slots use them.
        QCOMPARE(w->cmbSize()->currentText(), QStringLiteral("Seitenbreite"));
        QCOMPARE(w->cmbSize()->count(), 10);
        QCOMPARE(w->cmbOrientation()->currentText(), QStringLiteral("Hoch"));
        QCOMPARE(w->dtPicker1()->date(), QDate(2024, 3, 15));
        QCOMPARE(w->txtAnzahlTage()->text(), QStringLiteral("11"));
        QVERIFY(w->dtPicker1()->isVisible() && w->btnUnterrichtsAusfall()->isVisible());
        QVERIFY(w->btnUnterrichtsAusfall()->isEnabled());  // the cancellation report opens from here
        for (int i = 0; i < 4; ++i) QVERIFY(w->btnJM(i)->isVisible() && w->btnNamen(i)->isVisible());
        // Four paging buttons for dates and four for names exist; btnJM(4) being hidden shows that
        // no fifth one is visible.
        QVERIFY(!w->btnJM(4)->isVisible());
        QCOMPARE(w->btnButton(0)->toolTip(), QString::fromUtf8("Fenster schließen"));
        QCOMPARE(w->btnButton(1)->toolTip(), QStringLiteral("Drucken"));
        QVERIFY(!w->btnJM(0)->icon().isNull());
        QCOMPARE(int(w->dayLabels().size()), 11);
        QCOMPARE(w->baseFontSize(), 12.0);
        // "Seitenbreite": the page fills 95 % of the container's width.
        QVERIFY(qAbs(w->picDruck()->width() - 0.95 * w->picContainer()->width()) <= 1.0);
        // The page starts 100 twips into the container, its shadow beside it.
        QCOMPARE(w->picDruck()->pos(), QPoint(7, 7));
        // The grab includes the shadow: one pixel right of the page must be nearly black (gray <
        // 20), while 20 pixels further the background must be light (gray > 150), so the shadow is
        // narrower than 20 px.
        const QImage area = w->picContainer()->grab().toImage();
        const QRect page = w->picDruck()->geometry();
        QVERIFY(qGray(area.pixel(page.right() + 1, page.top() + 50)) < 20);
        QVERIFY(qGray(area.pixel(page.right() + 20, page.top() + 50)) > 150);
        // The shrunk window snaps back to its load size.
        const QSize load = w->size();
        w->resize(load - QSize(200, 100));
        QCOMPARE(w->size(), load);
        // The only message in this slot is the refusal for the idle class; opening the class with
        // lessons must add none.
        QVERIFY(data->platform().messages.size() == 1);
    }

    void zoomEntryIsCheckedAndCompleted()
    {
        frmDruck* w = openRegister(classId);
        // The draw counter is read before the invalid entry so a rejected value can be shown to
        // cause no redraw.
        const int draws = w->pageDrawCount();
        zoomTo(w, QStringLiteral("250"));
        QCOMPARE(data->platform().lastMessage(),
                 QString::fromUtf8("Der Prozentwert für die Ansicht muss zwischen 10% und 200% liegen."));
        QCOMPARE(data->platform().messages.back().icon, MsgIcon::None);
        QCOMPARE(w->cmbSize()->currentText(), QStringLiteral("Seitenbreite"));
        QCOMPARE(w->pageDrawCount(), draws);  // nothing redrawn

        // Setting the index alone does not apply it; activated is emitted as a user's choice
        // would, which switches to 100 %.
        w->cmbSize()->setCurrentIndex(3);
        Q_EMIT w->cmbSize()->activated(3);
        // The name column at 100 % (bold screen font) is kept, less 90 twips, for comparison with
        // the 80 % width below.
        const double boldNames = w->classRegister()->geometry().nameColumnWidth - 6 * 15;
        zoomTo(w, QStringLiteral("80"));
        QCOMPARE(w->cmbSize()->currentText(), QStringLiteral("80%"));
        QCOMPARE(w->zoomFactor(), 0.8);
        // Below 100 % the screen font is not bold: the names are narrower than scaled bold ones.
        const double plainNames = w->classRegister()->geometry().nameColumnWidth - 6 * 15;
        // Scaled back to 100 % by dividing by 0.8, the plain names must be at least 3 % narrower
        // than the bold ones, which only holds if the font changed and not just the scale.
        QVERIFY(plainNames / 0.8 < boldNames * 0.97);
        // 11906 twips is the portrait width shown as 794 px at 100 %; at 80 % qRound(11906 * 0.8 /
        // 15) = qRound(634.99) = 635 px.
        QCOMPARE(w->picDruck()->width(), qRound(11906 * 0.8 / 15));
        // The left margin stays 800 twips at any zoom, so only the drawing scale changes, not the
        // page layout in twips.
        QCOMPARE(w->classRegister()->geometry().marginLeft, 800.0);
        // 10 is the lower bound and is accepted without a message, so the count stays at the one
        // from "250".
        zoomTo(w, QStringLiteral("10"));
        QCOMPARE(w->cmbSize()->currentText(), QStringLiteral("10%"));
        QCOMPARE(data->platform().messages.size(), size_t(1));

        // Enter confirms like leaving the box; a message box taking the window's focus
        // or the box's own list neither checks nor resets the typed text.
        typeZoom(w, QStringLiteral("300"));
        // Neither focus reason may trigger the range check or undo the typed "300": a message box
        // taking the window's focus and the box's own drop-down list both move focus without
        // meaning the entry is finished.
        for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            QFocusEvent away(QEvent::FocusOut, reason);
            QApplication::sendEvent(w->cmbSize(), &away);
            QFocusEvent back(QEvent::FocusIn, reason);
            QApplication::sendEvent(w->cmbSize(), &back);
        }
        QCOMPARE(data->platform().messages.size(), size_t(1));
        // Return does trigger the check: one more message, and the box falls back to the last
        // valid value, 10%.
        QTest::keyClick(w->cmbSize(), Qt::Key_Return);
        QCOMPARE(data->platform().messages.size(), size_t(2));
        QCOMPARE(w->cmbSize()->currentText(), QStringLiteral("10%"));
        typeZoom(w, QStringLiteral("125"));
        QTest::keyClick(w->cmbSize(), Qt::Key_Return);
        QCOMPARE(w->cmbSize()->currentText(), QStringLiteral("125%"));
        QCOMPARE(w->zoomFactor(), 1.25);

        // A list entry redraws at once; "Ganze Seite" is limited by the height here.
        w->cmbSize()->setCurrentIndex(0);
        Q_EMIT w->cmbSize()->activated(0);
        // Index 0 is the top list entry and applies 200 % at once, without leaving the box.
        QCOMPARE(w->zoomFactor(), 2.0);
        w->cmbSize()->setCurrentIndex(9);
        Q_EMIT w->cmbSize()->activated(9);
        // "Ganze Seite" fits the whole page; in this window the height limits it, so the page
        // takes 95 % of the container's height.
        QVERIFY(qAbs(w->picDruck()->height() - 0.95 * w->picContainer()->height()) <= 1.0);
    }

    void landscapeSwapsThePage()
    {
        frmDruck* w = openRegister(classId);
        w->cmbSize()->setCurrentIndex(3);  // 100 %
        Q_EMIT w->cmbSize()->activated(3);
        // 100 % portrait is 794 x 1123 px; landscape must give exactly the swapped size.
        QCOMPARE(w->picDruck()->size(), QSize(794, 1123));
        w->cmbOrientation()->setCurrentIndex(1);
        Q_EMIT w->cmbOrientation()->activated(1);
        QCOMPARE(w->picDruck()->size(), QSize(1123, 794));
        // The orientation is also written to the printer of the shared context, which the
        // several-windows slot depends on.
        QCOMPARE(getPrinterOrientation(ctx()), kLandscape);
    }

    void pagingButtonsAndDayCount()
    {
        frmDruck* w = openRegister(classId);
        // btnJM(2) moves forward from Friday 15.03 to Monday 18.03, and the first day label, whose
        // "Tag" property starts with "D:" on an ordinary day, follows it.
        QTest::mouseClick(w->btnJM(2), Qt::LeftButton);
        QCOMPARE(w->dtPicker1()->date(), QDate(2024, 3, 18));
        QCOMPARE(w->dayLabels().front()->property("Tag").toString(), QStringLiteral("D:18.03.2024"));
        // A date typed into the picker takes effect with the next redraw.
        w->dtPicker1()->setDate(QDate(2024, 3, 12));
        QCOMPARE(w->dayLabels().front()->property("Tag").toString(), QStringLiteral("D:18.03.2024"));
        // The spin button raises the day count to 12 and redraws, and the redraw picks up the
        // picker's 12.03, so the first label shown becomes 14.03.
        QTest::mouseClick(w->upDown1(true), Qt::LeftButton);
        QCOMPARE(w->txtAnzahlTage()->text(), QStringLiteral("12"));
        QCOMPARE(int(w->dayLabels().size()), 12);
        QCOMPARE(w->dayLabels().front()->property("Tag").toString(), QStringLiteral("D:14.03.2024"));
        // btnNamen(1) pages the names so the first shown row holds pupil 2; btnJM(0) jumps to the
        // first date, 01.08.2023.
        QTest::mouseClick(w->btnNamen(1), Qt::LeftButton);
        QCOMPARE(w->classRegister()->firstPupilRow(), 2);
        QTest::mouseClick(w->btnJM(0), Qt::LeftButton);
        QCOMPARE(w->dtPicker1()->date(), QDate(2023, 8, 1));
    }

    void typicalRequestRecordsALateArrival()
    {
        frmDruck* w = openRegister(classId);
        ClassRegister* reg = w->classRegister();
        const QRect cell = cellPixels(*reg, 2, 3);  // 21.03.2024, third pupil
        // The cell of the third pupil on that day must be blank before the dialog saves anything.
        QCOMPARE(countIn(w->pageBitmap().toImage(), cell, isDark), 0);

        bool saw = false;
        // The dialog is filled and saved inside whenModal, since the right click below blocks
        // until the dialog closes; saw proves the dialog came at all.
        whenModal<frmFehlZeit>([&](frmFehlZeit* dlg) {
            saw = true;
            QCOMPARE(dlg->input().pupilId, reg->pupils()[2].id);
            QCOMPARE(dlg->dayPicker()->date(), QDate(2024, 3, 21));
            // The day comes from the clicked column and is locked, as is the pupil from the row.
            QVERIFY(!dlg->dayPicker()->isEnabled());
            dlg->amountField(0)->setText(QStringLiteral("15"));
            dlg->minutesOption(0)->setChecked(true);
            dlg->excusedBox(0)->setChecked(true);
            // Entry 15 with the minutes option and an excuse marks a late arrival; saveButton
            // closes the modal dialog and returns control to rightClickCell.
            dlg->reasonBox(0)->setCurrentIndex(3);  // Krankheit, K
            QTest::mouseClick(dlg->saveButton(), Qt::LeftButton);
        });
        rightClickCell(w, 2, 3);
        QVERIFY(saw);

        // The record is stored and logged, and the cell shows the mark.
        Recordset rs(ctx().db, QString::fromUtf8("SELECT * FROM t_Gefehlt WHERE SchülerID = ") +
                                   QString::number(reg->pupils()[2].id));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(QStringLiteral("AnfAnzahl")).toInt(), 15);
        // The saved record must also appear as the caption of the undo entry.
        QVERIFY(ctx().undo.caption().contains(QStringLiteral("Gefehlt")));
        const QImage page = w->pageBitmap().toImage();
        // More than 30 dark pixels in the inset cell show a drawn mark; the cells above it and to
        // its right stay empty, so the mark lands only in the clicked cell.
        QVERIFY(countIn(page, cell, isDark) > 30);
        QCOMPARE(countIn(page, cellPixels(*reg, 2, 2), isDark), 0);
        QCOMPARE(countIn(page, cellPixels(*reg, 3, 3), isDark), 0);

        // Right clicks outside pupils' cells open nothing.
        rightClickCell(w, 2, 13);  // below the last pupil
        QTest::mouseRelease(w->picDruck(), Qt::LeftButton, {}, cellPixels(*reg, 2, 3).center());
        QCOMPARE(rs.recordCount(), 1);
    }

    void dayHeadingsOfferCalendarEntries()
    {
        // A class event on 21.03 gives that day's heading a partial-cancellation entry; the redraw
        // after setting 12.03 applies the date, as paging showed.
        data->addEvent(QString::fromUtf8("Beginn später"), classId, QDate(2024, 3, 21), QDate(2024, 3, 21), 2, 0);
        frmDruck* w = openRegister(classId);
        w->dtPicker1()->setDate(QDate(2024, 3, 12));
        w->redrawPreview();
        auto label = [&](int i) { return w->dayLabels()[size_t(i)]; };
        // The "Tag" property carries a prefix and the date: "H:" for the class entry here, "F:"
        // for the holiday, "D:" and later "V:" in other cases; the tooltip shows the entry's text.
        QCOMPARE(label(2)->property("Tag").toString(), QStringLiteral("H:21.03.2024"));
        QCOMPARE(label(2)->toolTip(), QString::fromUtf8("Beginn später"));
        QCOMPARE(label(5)->property("Tag").toString(), QStringLiteral("F:01.04.2024"));
        QCOMPARE(label(5)->toolTip(), QStringLiteral("Ostermontag"));
        // A holiday label reaches down the page: its height is the page height less 3000 twips
        // scaled by the zoom, within one pixel.
        QVERIFY(qAbs(label(5)->height() - (w->picDruck()->height() - 3000 * w->zoomFactor() / 15)) <= 1);

        // A holiday gives no menu; a partial cancellation offers show/change and delete.
        QTest::mouseRelease(label(5), Qt::RightButton, {}, QPoint(3, 3));
        QVERIFY(!w->mnuPopUp()->isVisible());
        QTest::mouseRelease(label(2), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(w->mnuPopUp()->isVisible());
        auto actions = w->mnuPopUp()->actions();
        // actions[0] creates a new entry, actions[1] shows or changes, actions[2] deletes; an
        // existing entry allows only the last two.
        QVERIFY(!actions[0]->isEnabled() && actions[1]->isEnabled() && actions[2]->isEnabled());
        w->mnuPopUp()->hide();
        // "Eintrag zeigen/ändern" opens the entry of that day and class.
        whenModal<frmEvent>([](frmEvent* dlg) {
            QCOMPARE(dlg->mode(), EventDialogMode::Change);
            QCOMPARE(dlg->descriptionField()->text(), QString::fromUtf8("Beginn später"));
            dlg->reject();
        });
        actions[1]->trigger();

        // An ordinary day: only a new entry; saving it frees the day for this class.
        QTest::mouseRelease(label(0), Qt::RightButton, {}, QPoint(3, 3));
        // An ordinary day enables only the new entry; the actions list taken above stays valid
        // because the same menu is reused.
        QVERIFY(actions[0]->isEnabled() && !actions[1]->isEnabled() && !actions[2]->isEnabled());
        w->mnuPopUp()->hide();
        whenModal<frmEvent>([](frmEvent* dlg) {
            // The new entry is proposed for that single day only; saving it relabels the heading
            // with "V:" and its description.
            QCOMPARE(dlg->periodList()->count(), 1);  // the one day
            dlg->descriptionField()->setText(QStringLiteral("Projekttag"));
            QTest::mouseClick(dlg->saveButton(), Qt::LeftButton);
        });
        actions[0]->trigger();
        QCOMPARE(label(0)->property("Tag").toString(), QStringLiteral("V:14.03.2024"));
        QCOMPARE(label(0)->toolTip(), QStringLiteral("Projekttag"));
        Recordset rs(ctx().db, QStringLiteral("SELECT * FROM t_Event WHERE KlassenID = ") + QString::number(classId));
        // Two rows for the class: the event added at the start and the one just saved.
        QCOMPARE(rs.recordCount(), 2);
    }

    void namesMenuMovesThePupilOfTheClickedRow()
    {
        frmDruck* w = openRegister(classId);
        ClassRegister* reg = w->classRegister();
        // After paging, row 1 holds the second pupil, so the clicked row and the pupils() list
        // both count from that shift.
        QTest::mouseClick(w->btnNamen(1), Qt::LeftButton);  // rows now start with pupil 2
        const QString second = reg->pupils()[1].caption;
        const QString third = reg->pupils()[2].caption;
        const PageGeometry& g = reg->geometry();
        // 100 twips inside the left margin and 1.5 cells below the top margin is the middle of row
        // 1 in the name column.
        const QPoint name(int((g.marginLeft + 100) / 15), int((g.marginTop + 1.5 * reg->cellSize()) / 15));
        QTest::mouseRelease(w->picDruck(), Qt::RightButton, {}, name);
        QVERIFY(w->mnuSchueler()->isVisible());
        const auto actions = w->mnuSchueler()->actions();
        // actions[0] moves up and actions[1] down; the first shown row cannot move up, so only
        // down is enabled.
        QVERIFY(!actions[0]->isEnabled() && actions[1]->isEnabled());
        w->mnuSchueler()->hide();
        actions[1]->trigger();
        // Moving down swaps the pupil with the next one in pupils(), not only on the page.
        QCOMPARE(reg->pupils()[1].caption, third);
        QCOMPARE(reg->pupils()[2].caption, second);
        // The last shown row cannot move down.
        const QPoint last(name.x(), int((g.marginTop + 11.5 * reg->cellSize()) / 15));
        QTest::mouseRelease(w->picDruck(), Qt::RightButton, {}, last);
        QVERIFY(actions[0]->isEnabled() && !actions[1]->isEnabled());
        w->mnuSchueler()->hide();
    }

    void printsTheSameGridIntoAPdfFile()
    {
        QTemporaryDir tmp;
        // The PDF file is proposed on the stick, in "Ausdrucke", named after the report
        // and the day, also when another file was chosen before.
        const QString pdf = ctx().folder(QStringLiteral("Ausdrucke/Klassenbuch 2024-03-15.pdf"));
        // A previous output file is set to prove that printing replaces it with the proposed path
        // and writes nothing there.
        ctx().service<ProgramPrinter>().printer()->setOutputFileName(tmp.filePath(QStringLiteral("vorher.pdf")));
        // The "Ausdrucke" folder must not exist yet; printing has to create it.
        QVERIFY(!QDir(ctx().folder(QStringLiteral("Ausdrucke"))).exists());
        frmDruck* w = openRegister(classId);
        // The names are paged twice so the check after printing shows that the print starts again
        // from the first pupil.
        QTest::mouseClick(w->btnNamen(1), Qt::LeftButton);
        QTest::mouseClick(w->btnNamen(1), Qt::LeftButton);

        // A cancelled printer dialog prints nothing and says nothing.
        data->platform().printerAccepts = false;
        QTest::mouseClick(w->btnButton(1), Qt::LeftButton);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(data->platform().messages.empty());

        data->platform().printerAccepts = true;
        QTest::mouseClick(w->btnButton(1), Qt::LeftButton);
        QCOMPARE(data->platform().lastMessage(), QStringLiteral("Druckvorgang wurde gestartet..."));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(ctx().service<ProgramPrinter>().printer()->outputFileName(), pdf);
        QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("vorher.pdf"))));
        QCOMPARE(w->classRegister()->firstPupilRow(), 1);  // printed from the first pupil

        // The heading is printed: class, the days shown and the owner.
        QProcess text;
        // pdftotext writes the PDF's text to standard output ("-"), from which the heading lines
        // are checked.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString printedText = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printedText.contains(QStringLiteral("Klasse: FIS 23")), qPrintable(printedText.left(300)));
        QVERIFY(printedText.contains(QStringLiteral("Zeitraum: 18.03.2024 bis 22.04.2024")));
        QVERIFY(printedText.contains(QStringLiteral("Lehrkraft: Anna Muster")));

        QProcess p;
        // At 96 dpi one rendered pixel is 15 twips, the same scale as the screen page, so the PDF
        // image can be compared pixel for pixel; pdftoppm names its pages with the given prefix.
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), pdf,
                                              tmp.filePath(QStringLiteral("seite"))});
        QVERIFY(p.waitForFinished(30000));
        const QStringList pages = QDir(tmp.path()).entryList({QStringLiteral("seite*.png")});
        QCOMPARE(pages.size(), 1);
        const QImage printed(tmp.filePath(pages.front()));
        QDir().mkpath(QStringLiteral("/tmp/shots"));
        // The printed page is also kept as an image under /tmp/shots.
        printed.save(QStringLiteral("/tmp/shots/register_printed.png"));

        // The same routine at zoom 1 on an image of the screen's scale.
        ClassRegister reg(ctx(), classId);
        reg.load();
        reg.setStartDate(w->dtPicker1()->date());
        const QImage screen = renderReport(reg, kA4, 1.0);
        QVERIFY(qAbs(printed.width() - screen.width()) <= 1 && qAbs(printed.height() - screen.height()) <= 1);
        const PageGeometry& g = reg.geometry();
        // An empty row below the pupils: the vertical lines; a day column: the horizontal lines.
        const int emptyRow = int((g.marginTop + 14.5 * reg.cellSize()) / 15);
        const int dayColumn = int((g.marginLeft + g.nameColumnWidth + 0.5 * reg.cellSize()) / 15);
        const QList<int> vs = darkRuns(screen, emptyRow, 40, screen.width() - 40, true);
        const QList<int> vp = darkRuns(printed, emptyRow, 40, screen.width() - 40, true);
        const QList<int> hs = darkRuns(screen, dayColumn, int(g.marginTop / 15) + 40, screen.height() - 100, false);
        const QList<int> hp = darkRuns(printed, dayColumn, int(g.marginTop / 15) + 40, screen.height() - 100, false);
        QCOMPARE(vs.size(), 13);  // frame, name column, 10 day lines, frame
        QCOMPARE(vp.size(), vs.size());
        QCOMPARE(hp.size(), hs.size());
        // Each line must lie within one pixel of its screen position; the index is reported on a
        // failure.
        for (int i = 0; i < vs.size(); ++i) QVERIFY2(qAbs(vs[i] - vp[i]) <= 1, qPrintable(QString::number(i)));
        for (int i = 0; i < hs.size(); ++i) QVERIFY2(qAbs(hs[i] - hp[i]) <= 1, qPrintable(QString::number(i)));
        // The pupils' names are printed as on the screen: dark pixels in the first pupil row.
        const QRect firstName(int(g.marginLeft / 15) + 5, int((g.marginTop + reg.cellSize()) / 15) + 3,
                              int(g.nameColumnWidth / 15) - 10, int(reg.cellSize() / 15) - 6);
        QVERIFY(countIn(printed, firstName, isDark) > 30);
    }

    void printingErrorsAndAMissingPrinter()
    {
        // A file that cannot be written (a file stands where the folder belongs): the
        // shared printer error message.
        QFile blocker(ctx().folder(QStringLiteral("Ausdrucke")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        frmDruck* w = openRegister(classId);
        QTest::mouseClick(w->btnButton(1), Qt::LeftButton);
        QCOMPARE(data->platform().messages.size(), size_t(1));
        QCOMPARE(data->platform().messages.back().title, QStringLiteral("Druckerfehler"));
        QCOMPARE(data->platform().messages.back().icon, MsgIcon::Critical);
        // The error message begins with the fixed text, a CR LF, and "Fehler: " followed by the
        // error text.
        QVERIFY(data->platform().lastMessage().startsWith(
            QStringLiteral("Beim Drucken ist ein Fehler aufgetreten \r\nFehler: ")));
        w->close();

        // No printer at all: the window still opens on 12240 x 15840 twips, and printing does nothing.
        data->platform().messages.clear();
        // With the printer marked unavailable the window still opens, after a "Drucker fehlt"
        // message.
        ctx().service<ProgramPrinter>().setUnavailable(true);
        w = openRegister(classId);
        QVERIFY(w);
        QVERIFY(data->platform().sawMessage(QStringLiteral("Es ist kein Druckertreiber installiert.")));
        QCOMPARE(data->platform().messages.back().title, QStringLiteral("Drucker fehlt"));
        w->cmbSize()->setCurrentIndex(3);
        Q_EMIT w->cmbSize()->activated(3);
        // 12240 x 15840 twips at 100 % gives 12240 / 15 = 816 by 15840 / 15 = 1056 pixels.
        QCOMPARE(w->picDruck()->size(), QSize(816, 1056));
        const size_t shown = data->platform().messages.size();
        QTest::mouseClick(w->btnButton(1), Qt::LeftButton);
        // Printing without a printer adds no message at all.
        QCOMPARE(data->platform().messages.size(), shown);
    }

    void severalWindowsKeepTheirOwnState()
    {
        // The second class has only the second and fifth of its six day entries set and three
        // pupils, so its window pages to other dates than the first class.
        const int other = data->addClass(QStringLiteral("Parallel"), {0, 5, 0, 0, 5, 0}, QDate(2023, 8, 1),
                                         QDate(2024, 6, 20));
        data->addPupils(other, 3);
        frmDruck* a = openRegister(classId);
        frmDruck* b = openRegister(other);
        QVERIFY(a && b && a != b);
        QCOMPARE(previews().size(), 2);
        // Zoom, orientation and date are changed each in one window only; the checks below show
        // that the other kept its own.
        zoomTo(a, QStringLiteral("50"));
        b->cmbOrientation()->setCurrentIndex(1);
        Q_EMIT b->cmbOrientation()->activated(1);
        QTest::mouseClick(b->btnJM(2), Qt::LeftButton);

        QCOMPARE(a->cmbSize()->currentText(), QStringLiteral("50%"));
        QCOMPARE(b->cmbSize()->currentText(), QStringLiteral("Seitenbreite"));
        QCOMPARE(a->classRegister()->pupilCount(), 12);
        QCOMPARE(b->classRegister()->pupilCount(), 3);
        QCOMPARE(a->dtPicker1()->date(), QDate(2024, 3, 15));
        // From Friday 15.03 the same button moves this class to Tuesday 19.03 rather than Monday
        // 18.03, its paging following its own lesson days.
        QCOMPARE(b->dtPicker1()->date(), QDate(2024, 3, 19));  // Tuesday after Friday 15.03.
        // Each page follows its own paper orientation, also after the other window turned the printer.
        a->redrawPreview();
        QVERIFY(a->picDruck()->height() > a->picDruck()->width());
        b->redrawPreview();
        QVERIFY(b->picDruck()->width() > b->picDruck()->height());
        // Closing a window removes it from previews().
        a->close();
        QCOMPARE(previews().size(), 1);
    }

    void registerCellsAreExposedToScreenReaders()
    {
        const auto pupils = readNameList(ctx().db, ctx().scrambler, Tables::Schueler,
                                         QStringLiteral("WHERE KlassenID = ") + QString::number(classId));
        // Reason id 4 is expected below to read "Krankheit" in the cell's description.
        AbsenceRecord r;
        r.pupilId = pupils[2].id;
        r.date = QDate(2024, 3, 21);
        r.anfAmount = 15;
        r.anfExcused = true;
        r.anfReasonId = 4;
        data->addAbsence(r);
        frmDruck* w = openRegister(classId);
        // Every control needs an accessible name; the names of unnamed ones are shown on a
        // failure.
        QVERIFY2(unnamedControls(w).isEmpty(), qPrintable(unnamedControls(w).join(QStringLiteral("; "))));
        QCOMPARE(w->btnButton(1)->accessibleName(), QStringLiteral("Drucken"));
        QCOMPARE(w->dtPicker1()->accessibleName(), QStringLiteral("Startdatum"));
        QCOMPARE(w->dayLabels()[1]->accessibleName(), QStringLiteral("Do 21.03.2024"));

        // The drawn page offers one cell per pupil shown and day, named by both.
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(w->picDruck());
        QVERIFY(page);
        QCOMPARE(page->role(), QAccessible::Table);
        // Twelve pupils by eleven days; the children are ordered row by row, so child index =
        // pupil index * 11 + day index, e.g. 2 * 11 + 1 = 23 for the third pupil on the second
        // day.
        QCOMPARE(page->childCount(), 12 * 11);
        QAccessibleInterface* first = page->child(0);
        QCOMPARE(first->role(), QAccessible::Cell);
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Schüler01, Vorname, Mo 18.03.2024"));
        QCOMPARE(first->text(QAccessible::Description), QStringLiteral("keine Fehlzeit"));
        QAccessibleInterface* cell = page->child(2 * 11 + 1);  // third pupil, second day
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Schüler03, Vorname, Do 21.03.2024"));
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("15 Minuten zu spät gekommen, entschuldigt: Krankheit"));
        QCOMPARE(page->indexOfChild(cell), 2 * 11 + 1);
        QCOMPARE(cell->parent(), page);
        // The cell lies where it is drawn: a point of it finds it again.
        const QPoint centre = cell->rect().center();
        QCOMPARE(page->childAt(centre.x(), centre.y()), cell);
        const QPoint local = w->picDruck()->mapFromGlobal(centre);
        const ClassRegister::Hit hit = w->classRegister()->hitTest(local.x() * 15.0, local.y() * 15.0);
        QVERIFY(hit.inside && hit.row == 3 && hit.column == 2);
        // A holiday column says so.
        QVERIFY(page->child(4)->text(QAccessible::Description).contains(QStringLiteral("Ostermontag")));
        // Paging the pupils changes the cells offered.
        QTest::mouseClick(w->btnNamen(1), Qt::LeftButton);
        // After paging, eleven pupils are shown, so 11 * 11 cells, and the first begins with pupil
        // 2.
        QCOMPARE(page->childCount(), 11 * 11);
        QVERIFY(page->child(0)->text(QAccessible::Name).startsWith(QStringLiteral("Schüler02, Vorname")));
    }

    void databaseErrorsAreShownAndTheWindowsGoOn()
    {
        // Commands of the preview against a database made to fail: the error is shown
        // with its number and text, nothing ends the program.
        data->addEvent(QString::fromUtf8("Beginn später"), classId, QDate(2024, 3, 21), QDate(2024, 3, 21), 2, 0);
        // name labels the case in failure messages; failure is the SQL run to break a table;
        // openFirst opens the window before that; windowsAfter is the number of previews left once
        // the command ran.
        struct Case {
            const char* name;
            bool openFirst;
            const char* failure;
            std::function<void(PreviewWindowTest&, frmDruck*)> command;
            int windowsAfter;
        };
        const Case cases[] = {
            {"opening for a damaged class table", false, "ALTER TABLE t_Klasse RENAME TO kaputt",
             [](PreviewWindowTest& t, frmDruck*) { QVERIFY(!t.openRegister(t.classId)); }, 0},
            {"opening on damaged absences", false, "ALTER TABLE t_Gefehlt RENAME TO kaputt",
             [](PreviewWindowTest& t, frmDruck*) { t.openRegister(t.classId); }, 0},
            {"absence dialog from a cell", true, "ALTER TABLE t_Gefehlt RENAME TO kaputt",
             [](PreviewWindowTest& t, frmDruck* w) { t.rightClickCell(w, 2, 3); }, 1},
            {"calendar entry of a day", true, "ALTER TABLE t_Event RENAME TO kaputt",
             [](PreviewWindowTest&, frmDruck* w) {
                 w->dtPicker1()->setDate(QDate(2024, 3, 12));
                 w->redrawPreview();
                 QTest::mouseRelease(w->dayLabels()[2], Qt::LeftButton, {}, QPoint(3, 3));
                 w->mnuPopUp()->hide();
                 w->mnuPopUp()->actions()[1]->trigger();
             },
             1},
        };
        for (const Case& c : cases) {
            // Each case starts from a closed window set and repairs any table renamed to "kaputt"
            // by the previous case, so only this case's failure is in place.
            for (frmDruck* w : previews()) delete w;
            for (const char* table : {"t_Klasse", "t_Gefehlt", "t_Event"})
                if (!ctx().db.hasTable(QLatin1String(table)) && ctx().db.hasTable(QStringLiteral("kaputt")))
                    ctx().db.executeRaw(QStringLiteral("ALTER TABLE kaputt RENAME TO ") + QLatin1String(table));
            frmDruck* w = c.openFirst ? openRegister(classId) : nullptr;
            // Messages from opening are cleared, so exactly the one error caused by the command is
            // counted.
            data->platform().messages.clear();
            ctx().db.executeRaw(QString::fromUtf8(c.failure));
            c.command(*this, w);
            // processEvents delivers anything queued by the command before the messages are
            // counted.
            QCoreApplication::processEvents();
            // Exactly one message, titled "Datenbankfehler" and critical, with no request to end
            // the program; the opening cases leave no window, the others keep theirs.
            QVERIFY2(data->platform().messages.size() == 1, c.name);
            const auto& m = data->platform().messages.back();
            QVERIFY2(m.title == QStringLiteral("Datenbankfehler") && m.icon == MsgIcon::Critical,
                     qPrintable(QLatin1String(c.name) + QLatin1String(": ") + m.text));
            QVERIFY2(!data->platform().endRequested(), c.name);
            QVERIFY2(previews().size() == c.windowsAfter, c.name);
        }
    }

    void screenshots()
    {
        data->addEvent(QString::fromUtf8("Beginn später"), classId, QDate(2024, 3, 21), QDate(2024, 3, 21), 2, 0);
        // An event with class 0 on 11.04, next to the class event on 21.03, gives the screenshots
        // a second kind of calendar entry.
        data->addEvent(QString::fromUtf8("Pädagogischer Tag"), 0, QDate(2024, 4, 11), QDate(2024, 4, 11));
        const auto pupils = readNameList(ctx().db, ctx().scrambler, Tables::Schueler,
                                         QStringLiteral("WHERE KlassenID = ") + QString::number(classId));
        // The helper fills only pupil and day; each absence below sets its own amounts, excuses
        // and reasons, giving several kinds of marks on the page.
        auto absence = [&](int pupil, QDate d) {
            AbsenceRecord r;
            r.pupilId = pupils[size_t(pupil)].id;
            r.date = d;
            return r;
        };
        AbsenceRecord r = absence(0, QDate(2024, 3, 14));
        r.wholeDay = true;
        r.anfExcused = true;
        r.anfReasonId = 4;
        data->addAbsence(r);
        r = absence(2, QDate(2024, 3, 18));
        r.anfAmount = 15;
        r.anfExcused = true;
        r.anfReasonId = 6;
        data->addAbsence(r);
        r = absence(4, QDate(2024, 3, 28));
        r.endAmount = 2;
        r.endLessons = true;
        data->addAbsence(r);
        r = absence(7, QDate(2024, 3, 18));
        r.anfAmount = 1;
        r.anfLessons = true;
        r.endAmount = 30;
        r.anfExcused = r.endExcused = true;
        r.anfReasonId = 1;
        r.endReasonId = 2;
        data->addAbsence(r);
        r = absence(7, QDate(2024, 4, 4));
        r.wholeDay = true;
        data->addAbsence(r);

        frmDruck* w = openRegister(classId);
        QDir().mkpath(QStringLiteral("/tmp/shots"));
        // Each view: the controls inside the window, apart and with their texts whole;
        // the page inside its area at the top left, the shadow beside it.
        auto shot = [&](const QString& name) {
            QCoreApplication::processEvents();
            QVERIFY(w->grab().save(QStringLiteral("/tmp/shots/") + name + QStringLiteral(".png")));
            const QStringList faults = layoutFaults(w);
            QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
            const QRect area = w->picContainer()->geometry();
            QVERIFY(w->hScroll1()->geometry().top() >= area.bottom() && w->vScroll1()->geometry().left() >= area.right());
            for (QWidget* tool : {static_cast<QWidget*>(w->cmbSize()), static_cast<QWidget*>(w->btnButton(0)),
                                  static_cast<QWidget*>(w->btnJM(3)), static_cast<QWidget*>(w->btnNamen(3))})
                QVERIFY2(!tool->geometry().intersects(area), qPrintable(name + QLatin1Char(' ') + tool->objectName()));
            // Every day label lies over its column of the page.
            for (QLabel* label : w->dayLabels())
                QVERIFY(w->picDruck()->rect().contains(label->geometry()));
        };
        // A fixed window size makes the screenshots and the layout checks repeatable.
        w->resize(1000, 820);
        w->dtPicker1()->setDate(QDate(2024, 3, 12));
        w->redrawPreview();
        shot(QStringLiteral("register_seitenbreite"));
        // Page width: the page and its shadow fit across the area.
        QVERIFY(w->picDruck()->x() > 0 && w->picDruck()->geometry().right() + 26 < w->picContainer()->width());
        // The "%" sign is accepted in the typed text; 200 % is the upper bound.
        zoomTo(w, QStringLiteral("200%"));
        QCOMPARE(w->zoomFactor(), 2.0);
        shot(QStringLiteral("register_200"));
        // At 200 % the page begins again 7 pixels in, at the 100-twip offset.
        QCOMPARE(w->picDruck()->pos(), QPoint(7, 7));
        w->hScroll1()->setValue(100);
        w->vScroll1()->setValue(100);
        shot(QStringLiteral("register_200_scrolled"));
        // Scrolled to the end: the far corner of the page shows with the 400-twip gap.
        const QRect page = w->picDruck()->geometry();
        // Scrolled with value 100 on both bars, the page's far edge lies 400 twips, 400 / 15 = 26
        // pixels by integer division, short of the container's right and bottom edges, within one
        // pixel.
        QVERIFY(qAbs(page.right() + 1 + 400 / 15 - w->picContainer()->width()) <= 1);
        QVERIFY(qAbs(page.bottom() + 1 + 400 / 15 - w->picContainer()->height()) <= 1);
        w->pageBitmap().save(QStringLiteral("/tmp/shots/register_page_200.png"));
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "PreviewWindowTest.moc"
