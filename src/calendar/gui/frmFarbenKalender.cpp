/*
 * Lets the user recolour the calendar one slot at a time, with one swatch and one button per slot.
 * Each button asks the platform for a colour, writes it straight into the caller's
 * CalendarColours, repaints that swatch and calls the redraw callback, so the calendar shows the
 * choice at once. A private copy of the colours, taken at construction and refreshed by
 * "Speichern", holds the accepted state. done() writes that copy back into the shared colours
 * before closing, so choices made after the last save are undone. F1 opens the keyword help.
 */
#include "calendar/gui/frmFarbenKalender.h"

#include "core/AppContext.h"
#include "core/gui/Gui.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace quorvan::calendar {

namespace {

void place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(tw(x), tw(y), tw(width), tw(height));
}

}  // namespace

// accepted_ is a value member initialised from the shared slots, so closing without any save
// restores the colours the calendar had when the dialog opened.
frmFarbenKalender::frmFarbenKalender(AppContext& ctx, CalendarColours& colours, std::function<void()> redraw,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      colours_(colours),
      accepted_(colours),
      redraw_(std::move(redraw))
{
    setObjectName(QStringLiteral("frmFarbenKalender"));
    setWindowTitle(QStringLiteral("Kalenderfarben"));
    setDesignFont(this, 8.25);
    setFixedSize(tw(7320), tw(4560));

    // The templates: a swatch 555 x 315 at the top, a button 30 twips lower.
    constexpr int kSwatchLeft = 120, kSwatchTop = 60, kSwatchW = 555, kSwatchH = 315;
    constexpr int kButtonLeft = 780, kButtonW = 5145, kButtonH = 285, kButtonDrop = 30;
    // Slot 0 is a hidden template that is never coloured or connected, which lets the loop use
    // array index i directly as slot number 1 ... kSlots.
    swatches_[0] = new QLabel(this);
    swatches_[0]->setObjectName(QStringLiteral("Label1_0"));
    swatches_[0]->setFrameShape(QFrame::Box);
    place(swatches_[0], kSwatchLeft, kSwatchTop, kSwatchW, kSwatchH);
    swatches_[0]->hide();
    buttons_[0] = new QPushButton(QStringLiteral("Command1"), this);
    buttons_[0]->setObjectName(QStringLiteral("Command1_0"));
    place(buttons_[0], kButtonLeft, kSwatchTop + kButtonDrop, kButtonW, kButtonH);
    buttons_[0]->hide();

    for (int i = 1; i <= CalendarColours::kSlots; ++i) {
        // Rows are 375 twips apart (kSwatchTop 60 + kSwatchH 315): slot 1 starts at 375 and slot 2
        // at 750, so the first visible row sits below the template's top of 60.
        const int top = i * (kSwatchTop + kSwatchH);
        swatches_[i] = new QLabel(this);
        swatches_[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        swatches_[i]->setFrameShape(QFrame::Box);
        // Without auto-fill the label would not paint the Window palette colour that showSwatch
        // sets.
        swatches_[i]->setAutoFillBackground(true);
        place(swatches_[i], kSwatchLeft, top, kSwatchW, kSwatchH);
        buttons_[i] = new QPushButton(CalendarColours::slotName(i), this);
        buttons_[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Keeps Enter from pressing a slot button and opening the colour chooser.
        buttons_[i]->setAutoDefault(false);
        place(buttons_[i], kButtonLeft, top + kButtonDrop, kButtonW, kButtonH);
        swatches_[i]->setAccessibleName(CalendarColours::slotName(i));
        showSwatch(i);
        // i is captured by value, so each button opens its own slot.
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { chooseColour(i); });
    }

    btnSave_ = new QPushButton(this);
    btnSave_->setObjectName(QStringLiteral("btnSave"));
    btnSave_->setToolTip(QStringLiteral("Speichern"));
    btnSave_->setAccessibleName(QStringLiteral("Speichern"));
    btnSave_->setAutoDefault(false);
    place(btnSave_, 6060, 60, 540, 495);
    btnEnde_ = new QPushButton(this);
    btnEnde_->setObjectName(QStringLiteral("btnEnde"));
    btnEnde_->setToolTip(QStringLiteral("Fenster schließen"));
    btnEnde_->setAccessibleName(QStringLiteral("Fenster schließen"));
    btnEnde_->setAutoDefault(false);
    place(btnEnde_, 6660, 60, 540, 495);
    applyToolButtons(this, QStringLiteral("Save;Ende"));

    // Saving only copies the current slots into accepted_; it writes nothing else and leaves the
    // dialog open.
    connect(btnSave_, &QPushButton::clicked, this, [this] { accepted_ = colours_; });
    connect(btnEnde_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFarbenKalender::showSwatch(int slot)
{
    QPalette p = swatches_[slot]->palette();
    p.setColor(QPalette::Window, colours_[slot]);
    swatches_[slot]->setPalette(p);
}

void frmFarbenKalender::chooseColour(int slot)
{
    // An empty result, such as a cancelled chooser, leaves the slot untouched. The slot is written
    // before redraw_ runs so the redraw sees the new colour, and an empty redraw_ is skipped.
    const auto chosen = ctx_.platform.askColor(colours_[slot]);
    if (!chosen) return;
    colours_[slot] = *chosen;
    showSwatch(slot);
    if (redraw_) redraw_();
}

void frmFarbenKalender::done(int result)
{
    // After a save with no later choice this writes back the same values. The restore happens
    // before the base class closes, and no redraw is made here.
    colours_ = accepted_;
    QDialog::done(result);
}

void frmFarbenKalender::keyPressEvent(QKeyEvent* e)
{
    // F1 is consumed here and not passed on to QDialog.
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, QStringLiteral("Kalendereinstellungen"));
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace quorvan::calendar
