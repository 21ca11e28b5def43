/*
 * Shows the months from firstMonth_ on a fixed-size surface, marks days by mode, and lets the user
 * select days and edit calendar entries on them. Marks and picture are only built by
 * farbenAktualisieren, which runs loadMarks and then render, first on the first show and again
 * after every click, navigation, entry dialog, colour or holiday change. layout() is derived anew
 * from firstMonth_ and the surface size on each call, so drawing, hit testing, accessible cells
 * and printing all share one geometry. Printing reuses CalendarDrawing against a print target
 * instead of the image.
 */
#include "calendar/gui/frmKalender.h"

#include "calendar/CalendarDrawing.h"
#include "calendar/CalendarEvents.h"
#include "calendar/CalendarPrint.h"
#include "calendar/Holidays.h"
#include "calendar/gui/CalendarOpeners.h"
#include "calendar/gui/CalendarSurface.h"
#include "calendar/gui/CalendarWindows.h"
#include "core/gui/CommandGuard.h"
#include "calendar/gui/frmFarbenKalender.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/gui/Gui.h"
#include "masterdata/gui/frmSuchAuswahl.h"
#include "print/DrawTarget.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace quorvan::calendar {

namespace {

// Sizes in the units that tw() takes; the dialog adds a margin of 60 left, right and below the
// surface, and the surface sits below a tool row of kToolRow.
constexpr int kSurfaceW = 11025, kSurfaceH = 7935;
constexpr int kToolRow = 600;

const QString kCaption = QStringLiteral("Kalender freie Tage");

// Shift and Ctrl together are tested first, so pressing both gives ShiftCtrl rather than falling
// into the Shift-only case.
CalendarSelection::Keys keysOf(Qt::KeyboardModifiers m)
{
    const bool shift = m & Qt::ShiftModifier;
    const bool ctrl = m & Qt::ControlModifier;
    if (shift && ctrl) return CalendarSelection::Keys::ShiftCtrl;
    if (shift) return CalendarSelection::Keys::Shift;
    if (ctrl) return CalendarSelection::Keys::Ctrl;
    return CalendarSelection::Keys::None;
}

// A name in a menu caption shows its "&" as it is.
QString menuText(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace

frmKalender::frmKalender(AppContext& ctx, CalendarMode mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      mode_(mode)
{
    setObjectName(QStringLiteral("frmKalender"));
    setDesignFont(this, 8.25);
    // Width is margin, surface and margin; height is the tool row, the surface and the bottom
    // margin, matching the surface geometry set below.
    setFixedSize(tw(60 + kSurfaceW + 60), tw(kToolRow + kSurfaceH + 60));

    static const char* const kJM[] = {"|<", "<", ">", ">|"};
    static const char* const kJMTips[] = {"Ein Jahr zurück", "Einen Monat zurück", "Einen Monat vor", "Ein Jahr vor"};
    // The four buttons sit 540 apart from x = 60, and each passes its index to navigate, where 0
    // to 3 map to -12, -1, +1 and +12 months.
    for (int i = 0; i < 4; ++i) {
        btnJM_[i] = makeToolButton(this, "", QString::fromUtf8(kJMTips[i]), 60 + i * 540, 45);
        btnJM_[i]->setObjectName(QStringLiteral("btnJM_%1").arg(i));
        btnJM_[i]->setText(QString::fromUtf8(kJM[i]));
        setDesignFont(btnJM_[i], 9.75, true);
        connect(btnJM_[i], &QPushButton::clicked, this, [this, i] { navigate(i); });
    }
    btnFeierTage_ = makeToolButton(this, "btnFeierTage", QStringLiteral("Feiertage einstellen"), 2400, 45);
    btnFeierTage_->setText(QStringLiteral("F"));
    setDesignFont(btnFeierTage_, 15.75, true);
    btnFeierTage_->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(255, 0, 0); color: white; "
                                                "border: 1px solid rgb(120, 0, 0); }"));

    btnSave_ = makeToolButton(this, "btnSave", QStringLiteral("Speichern"), 8445, 45);
    btnDelete_ = makeToolButton(this, "btnDelete", QStringLiteral("Löschen"), 8985, 45);
    btnDruck_ = makeToolButton(this, "btnDruck", QStringLiteral("Kalender drucken"), 9525, 45);
    btnFarbe_ = makeToolButton(this, "btnFarbe", QStringLiteral("Kalendereinstellungen"), 10065, 45);
    btnEnde_ = makeToolButton(this, "btnEnde", QStringLiteral("Kalender schließen"), 10605, 45);
    // Save and Delete start disabled; farbenAktualisieren enables Save whenever days are selected,
    // and nothing shown here enables Delete.
    applyToolButtons(this, QStringLiteral("Save;Delete;Ende;Druck;Farbe"));
    btnDelete_->setEnabled(false);
    btnSave_->setEnabled(false);

    pic_ = new CalendarSurface(this);
    pic_->setGeometry(tw(60), tw(kToolRow), tw(kSurfaceW), tw(kSurfaceH));
    pic_->setAccessibleName(QStringLiteral("Kalender"));
    // The cell descriptions are built on request, so they always reflect the marks and selection
    // at the moment they are asked for.
    pic_->setCellSource([this] { return cellsForAssistiveTools(); });

    mnuPopUp_ = new QMenu(this);
    mnuPopUp_->setObjectName(QStringLiteral("mnuPopUp"));
    mnuNeu_ = mnuPopUp_->addAction(QStringLiteral("&Neuer Eintrag"));
    mnuNeu_->setObjectName(QStringLiteral("mnuNeu"));
    mnuEintrag_ = mnuPopUp_->addAction(QStringLiteral("&Eintrag ändern"));
    mnuEintrag_->setObjectName(QStringLiteral("mnuEintrag"));
    mnuLoeschen_ = mnuPopUp_->addAction(QStringLiteral("Eintrag &löschen"));
    mnuLoeschen_->setObjectName(QStringLiteral("mnuLoeschen"));

    connect(pic_, &CalendarSurface::pressed, this, &frmKalender::pressed);
    connect(mnuNeu_, &QAction::triggered, this, &frmKalender::newEntry);
    connect(mnuEintrag_, &QAction::triggered, this, [this] { openEntry(EventDialogMode::Change); });
    connect(mnuLoeschen_, &QAction::triggered, this, [this] { openEntry(EventDialogMode::Delete); });
    // Save runs the same newEntry as the popup's "Neuer Eintrag", creating entries for the
    // selected days.
    connect(btnSave_, &QPushButton::clicked, this, &frmKalender::newEntry);
    connect(btnFeierTage_, &QPushButton::clicked, this, &frmKalender::openHolidays);
    connect(btnFarbe_, &QPushButton::clicked, this, &frmKalender::openColours);
    connect(btnDruck_, &QPushButton::clicked, this, &frmKalender::print);
    connect(btnEnde_, &QPushButton::clicked, this, &QDialog::reject);

    // Every opening: default colours, January of this year, nothing selected,
    // and in the class mode the class asked anew.
    const QDate today = ctx_.today();
    // Each new window starts at 1 January of the current year; only navigate moves firstMonth_
    // afterwards.
    firstMonth_ = QDate(today.year(), 1, 1);
    setWindowTitle(mode_ == CalendarMode::Birthdays ? QStringLiteral("Geburtstage") : kCaption);
}

CalendarLayout frmKalender::layout() const
{
    // The surface's pixel size is converted to twips with kTwipsPerPixel, so a width of w pixels
    // gives a layout w * kTwipsPerPixel wide.
    return CalendarLayout(firstMonth_, CalendarGeometry::forScreen(pic_->width() * double(kTwipsPerPixel),
                                                                   pic_->height() * double(kTwipsPerPixel)));
}

QPoint frmKalender::pointOf(const QDate& day) const
{
    const QRectF cell = layout().cellOf(day);
    // The cell comes in twips; dividing by kTwipsPerPixel and rounding with toPoint gives the
    // surface pixel of its centre.
    return (cell.center() / double(kTwipsPerPixel)).toPoint();
}

void frmKalender::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // drawn_ keeps the first load for the first show, so the class chooser of the class mode opens
    // once the window exists, not in the constructor; later shows do not reload.
    if (drawn_) return;
    drawn_ = true;
    farbenAktualisieren();
}

void frmKalender::farbenAktualisieren()
{
    runCommand(ctx_, [this] {
        loadMarks();
        render();
    });
    // Runs outside the command, so Save follows the selection even when loading or drawing failed.
    btnSave_->setEnabled(!selection_.empty());
}

void frmKalender::loadMarks()
{
    const CalendarLayout l = layout();
    // Resetting to an empty range first means that an early return in the class mode, with no
    // class chosen, leaves no marks of an earlier load on screen.
    marks_ = DayMarks(l.firstDay(), l.lastDay());
    switch (mode_) {
    case CalendarMode::FreeDays:
        // Class id 0 stands for the general free days; newEntry and openEntry pass classId_ on, so
        // entries made in this mode belong to no class.
        classId_ = 0;
        marks_ = DayMarks::ofEvents(ctx_, l.firstDay(), l.lastDay(), 0);
        break;
    case CalendarMode::ClassCancellations: {
        if (!classChosen_) {
            ctx_.handOver.searchSelectionTable = Tables::Klasse;
            masterdata::frmSuchAuswahl chooser(ctx_, this);
            chooser.exec();
            // Taking an entry leaves its filter and class; closing leaves the filter empty.
            classChosen_ = !ctx_.handOver.searchSelectionFilter.isEmpty();
            if (classChosen_) classId_ = ctx_.handOver.searchSelectionClassId;
        }
        if (!classChosen_) return;  // asked again at the next drawing
        setWindowTitle(kCaption + QStringLiteral(" Klasse: ") +
                       lookupName(ctx_.db, ctx_.scrambler, Tables::Klasse, classId_));
        marks_ = DayMarks::ofEvents(ctx_, l.firstDay(), l.lastDay(), classId_);
        break;
    }
    case CalendarMode::Birthdays: marks_ = DayMarks::ofBirthdays(ctx_, l.firstDay(), l.lastDay()); break;
    }
}

void frmKalender::render()
{
    // The image has the surface's pixel size and is filled with the background colour before the
    // drawing; the painter is scoped so it finishes before the image is handed to the surface.
    QImage picture(pic_->size(), QImage::Format_RGB32);
    picture.fill(colours_[CalendarColours::HinterGrund]);
    {
        QPainter painter(&picture);
        // CalendarDrawing works in the layout's twips; the target's scale of 1/kTwipsPerPixel maps
        // those onto the image's pixels.
        print::DrawTarget target(painter, 1.0 / kTwipsPerPixel);
        target.setFontName(QStringLiteral("Arial"));
        const CalendarLayout l = layout();
        CalendarDrawing(l, colours_, marks_, selection_, ctx_.service<Holidays>()).draw(target);
    }
    pic_->setPicture(picture);
    const CalendarLayout l = layout();
    // The description names the first and the last shown month with their years, joined by " bis
    // ".
    pic_->setAccessibleDescription(monthName(l.firstDay().month()) + QLatin1Char(' ') +
                                   QString::number(l.firstDay().year()) + QStringLiteral(" bis ") +
                                   monthName(l.lastDay().month()) + QLatin1Char(' ') +
                                   QString::number(l.lastDay().year()));
}

std::vector<SurfaceCell> frmKalender::cellsForAssistiveTools() const
{
    std::vector<SurfaceCell> cells;
    const CalendarLayout l = layout();
    const QLocale german(QLocale::German, QLocale::Germany);
    Holidays& holidays = ctx_.service<Holidays>();
    // One cell per shown day, first to last inclusive; each rectangle is converted from twips to
    // surface pixels like pointOf.
    for (QDate d = l.firstDay(); d <= l.lastDay(); d = d.addDays(1)) {
        const QRectF r = l.cellOf(d);
        SurfaceCell cell;
        cell.rect = QRectF(r.topLeft() / double(kTwipsPerPixel), r.size() / double(kTwipsPerPixel)).toRect();
        cell.name = german.dayName(d.dayOfWeek()) + QStringLiteral(", ") + QString::number(d.day()) +
                    QStringLiteral(". ") + monthName(d.month()) + QLatin1Char(' ') + QString::number(d.year());
        // A failing holiday lookup is swallowed so that one day cannot stop the whole list; the
        // cell then keeps just its date.
        try {
            const QString holiday = holidays.getHolidayName(d);
            if (!holiday.isEmpty()) cell.name += QStringLiteral(", Feiertag ") + holiday;
        } catch (const std::exception&) {
        }
        // Only the first mark of a day decides the wording: any mark in Birthdays mode, otherwise
        // class id 0 for a free day and any other class for a cancellation.
        if (const DayMark* mark = marks_.first(d))
            cell.name += mode_ == CalendarMode::Birthdays ? QStringLiteral(", Geburtstag")
                         : mark->classId == 0          ? QStringLiteral(", freier Tag")
                                                       : QStringLiteral(", Unterrichtsausfall");
        cell.selected = selection_.contains(d);
        if (cell.selected) cell.name += QStringLiteral(", markiert");
        cells.push_back(cell);
    }
    return cells;
}

void frmKalender::pressed(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPointF twips, QPoint globalPos)
{
    // A press outside every day cell is ignored, as is any button other than left and right.
    const auto day = layout().dayAt(twips.x(), twips.y());
    if (!day) return;
    if (button == Qt::LeftButton)
        leftClick(*day, keys);
    else if (button == Qt::RightButton)
        rightClick(*day, globalPos);
}

void frmKalender::leftClick(const QDate& day, Qt::KeyboardModifiers keys)
{
    // The selection rule for the key state lives in CalendarSelection; the full reload afterwards
    // redraws the selection and updates Save.
    selection_.click(day, keysOf(keys));
    farbenAktualisieren();
}

void frmKalender::rightClick(const QDate& day, QPoint globalPos)
{
    // The birthday menu only informs: all three actions are disabled and the change action's text
    // lists the names joined by "; ". If the names cannot be read, no menu appears.
    if (mode_ == CalendarMode::Birthdays) {
        // A day without a birthday has nothing to offer.
        if (!marks_.any(day)) return;
        QStringList names;
        if (!runCommand(ctx_, [&] { names = birthdayNames(ctx_, day); })) return;
        for (QAction* a : {mnuNeu_, mnuEintrag_, mnuLoeschen_}) a->setEnabled(false);
        mnuEintrag_->setText(QStringLiteral("&Eintrag: ") + menuText(names.join(QStringLiteral("; "))));
        mnuPopUp_->popup(globalPos);
        return;
    }
    // Texts are reset on each right-click because an earlier one may have put names into them.
    mnuEintrag_->setText(QStringLiteral("&Eintrag ändern"));
    mnuLoeschen_->setText(QStringLiteral("Eintrag &löschen"));
    // A selected day offers only a new entry even if it also carries a mark; an unselected marked
    // day offers change and delete for its first mark; an unselected empty day shows no menu.
    if (selection_.contains(day)) {
        mnuNeu_->setEnabled(true);
        mnuEintrag_->setEnabled(false);
        mnuLoeschen_->setEnabled(false);
    } else if (const DayMark* mark = marks_.first(day)) {
        // Kept for openEntry, which runs later when the user picks change or delete.
        menuDay_ = day;
        mnuNeu_->setEnabled(false);
        QString name;
        const bool read = runCommand(ctx_, [&] {
            name = lookupName(ctx_.db, ctx_.scrambler, Tables::Event, mark->id);
        });
        // On a failed name lookup no menu appears, though menuDay_ already points at this day.
        if (!read) return;
        mnuEintrag_->setText(QStringLiteral("&Eintrag ändern: ") + menuText(name));
        mnuLoeschen_->setText(QStringLiteral("&Löschen: ") + menuText(name));
        mnuEintrag_->setEnabled(true);
        mnuLoeschen_->setEnabled(true);
    } else {
        return;
    }
    mnuPopUp_->popup(globalPos);
}

void frmKalender::newEntry()
{
    // One already marked day among the selection refuses the whole batch with a message, and
    // nothing is created; an empty selection passes the loop and returns at the next check.
    for (const QDate& d : selection_.days())
        if (marks_.any(d)) {
            ctx_.platform.message(QStringLiteral("Markierung besteht bereits an dieser Stelle!"), MsgButtons::Ok,
                                  MsgIcon::Information, QStringLiteral("Kalender"));
            return;
        }
    if (selection_.empty()) return;
    // The selection is cleared and the calendar reloaded whatever the dialog did, so entries it
    // saved show at once.
    openEventDialog(ctx_, EventRequest::newEntries(selection_.days(), classId_));
    selection_.clear();
    farbenAktualisieren();
}

void frmKalender::openEntry(EventDialogMode dialogMode)
{
    // menuDay_ is the day of the last right-click on a marked day.
    openEventDialog(ctx_, EventRequest::entryOfDay(dialogMode, menuDay_, classId_));
    farbenAktualisieren();
}

void frmKalender::navigate(int button)
{
    // Index 0 to 3 as from btnJM_: starting at January, button 1 shows December of the year
    // before, and button 3 the January of the next year.
    static const int kMonths[] = {-12, -1, 1, 12};
    firstMonth_ = firstMonth_.addMonths(kMonths[button]);
    selection_.clear();
    farbenAktualisieren();
}

void frmKalender::print()
{
    runCommand(ctx_, [this] {
        // Marks are reloaded before printing, so the print shows the database as it is now,
        // together with the current selection.
        loadMarks();
        // The print size is the surface size in twips, so printCalendar can lay out the same
        // geometry as the screen.
        printCalendar(ctx_, firstMonth_, QSizeF(pic_->width() * double(kTwipsPerPixel),
                                                pic_->height() * double(kTwipsPerPixel)),
                      [this](print::DrawTarget& target, const CalendarLayout& l) {
                          CalendarDrawing(l, colours_, marks_, selection_, ctx_.service<Holidays>()).draw(target);
                      });
    });
}

void frmKalender::openColours()
{
    // The callback lets the dialog redraw the calendar while it is open; after it closes the
    // calendar is drawn once more.
    frmFarbenKalender dialog(ctx_, colours_, [this] { farbenAktualisieren(); }, this);
    dialog.exec();
    farbenAktualisieren();
}

void frmKalender::openHolidays()
{
    // Redraws afterwards so changed holiday rules show in the calendar.
    openHolidaySettings(ctx_, this);
    farbenAktualisieren();
}

void frmKalender::keyPressEvent(QKeyEvent* e)
{
    // F1 opens the help at its keyword; every other key goes to QDialog, so Escape still closes
    // the window.
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, QStringLiteral("Kalender"));
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace quorvan::calendar
