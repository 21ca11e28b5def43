/*
 * Edits cancelled-lesson entries for a class. In New mode the dialog lists the consecutive runs of
 * the requested days and saves them. In Change and Delete modes it loads the single entry of the
 * request's day for the class and rewrites or removes it. The constructor builds the layout and
 * picks the mode's caption and buttons. save and deleteEntry then run inside runCommand and map
 * the result onto accept, reject or staying open.
 */
#include "calendar/gui/frmEvent.h"

#include "calendar/gui/AmountField.h"
#include "core/gui/Accessibility.h"
#include "core/AppContext.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Gui.h"
#include "core/Scrambler.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace quorvan::calendar {

namespace {

// Converts twip geometry to pixels via tw, relative to the widget's parent.
void place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(tw(x), tw(y), tw(width), tw(height));
}

QString indexed(const char* base, int i)
{
    return QLatin1String(base) + QLatin1Char('_') + QString::number(i);
}

}  // namespace

frmEvent::frmEvent(AppContext& ctx, const EventRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      mode_(request.mode),
      day_(request.day),
      classId_(request.classId)
{
    setObjectName(QStringLiteral("frmEvent"));
    setDesignFont(this, 8.25);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    place(list_, 120, 120, 2520, 1050);

    auto* label0 = new QLabel(QStringLiteral("Beschreibung (z.B. Sommerferien)"), this);
    place(label0, 120, 1230, 2610, 210);
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("Text1_0"));
    description_->setMaxLength(50);
    place(description_, 120, 1440, 2520, 315);
    auto* label1 = new QLabel(QStringLiteral("Bei Bedarf weitere Erläuterungen"), this);
    place(label1, 120, 1815, 2610, 210);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text1_1"));
    text_->setMaxLength(255);
    place(text_, 120, 2025, 2520, 315);
    discardApostropheKey(description_);
    discardApostropheKey(text_);

    // The three tool buttons sit 600 twips apart in a row at the top right.
    btnSave_ = makeToolButton(this, "btnSave", QStringLiteral("Speichern"), 3060, 120);
    btnDelete_ = makeToolButton(this, "btnDelete", QStringLiteral("Löschen"), 3660, 120);
    btnEnde_ = makeToolButton(this, "btnEnde", QStringLiteral("Kalender schließen"), 4260, 120);

    // The two frames on the right, each as high as its title and two option rows
    // need; the dialog ends below the lower one.
    static const char* kFrames[] = {"Beginn später", "Ende früher"};
    // From here on, positions are pixels: frameTop starts at tw(690) and moves down past each
    // frame.
    int frameTop = tw(690);
    for (int side = 0; side < 2; ++side) {
        auto* frame = new QGroupBox(QString::fromUtf8(kFrames[side]), this);
        frame->setObjectName(indexed("Frame1", side));
        const QMargins m = frame->contentsMargins();
        const int inside = m.top() + 1;
        // The height is the frame's own margins plus 36 pixels. The option rows sit at inside and
        // inside + 18, each 17 high, so the lower one ends 36 below the top margin.
        frame->setGeometry(tw(2760), frameTop, tw(2130), m.top() + 36 + m.bottom());
        // The next frame starts 5 pixels below this one's last pixel row.
        frameTop = frame->geometry().bottom() + 5;
        amount_[side] = new QLineEdit(frame);
        amount_[side]->setObjectName(indexed("txtMinuten", side));
        makeAmountField(amount_[side]);
        discardApostropheKey(amount_[side]);
        amount_[side]->setGeometry(6, inside + 6, 30, 21);
        minutes_[side] = new QRadioButton(QStringLiteral("Minuten"), frame);
        minutes_[side]->setObjectName(indexed("Option1", side == 0 ? 0 : 2));
        minutes_[side]->setGeometry(40, inside, 96, 17);
        lessons_[side] = new QRadioButton(kLessonUnitCaption, frame);
        lessons_[side]->setObjectName(indexed("Option1", side == 0 ? 1 : 3));
        lessons_[side]->setGeometry(40, inside + 18, 96, 17);
        // Lessons is checked by default; loadEntryOfDay may switch it to minutes.
        lessons_[side]->setChecked(true);
    }
    // The dialog ends 8 pixels below whichever is lower, the extra-text box or the last frame.
    setFixedSize(tw(4950), std::max(text_->geometry().bottom(), frameTop) + 8);

    applyToolButtons(this, QStringLiteral("Save;Ende;Delete"));
    connect(description_, &QLineEdit::textChanged, this, &frmEvent::textChanged);
    connect(text_, &QLineEdit::textChanged, this, &frmEvent::textChanged);
    connect(btnSave_, &QPushButton::clicked, this, &frmEvent::save);
    connect(btnDelete_, &QPushButton::clicked, this, &frmEvent::deleteEntry);
    connect(btnEnde_, &QPushButton::clicked, this, &QDialog::reject);

    QString caption = QStringLiteral("Unterrichtsausfall");
    // Save starts disabled; in New mode only typing a description enables it, through textChanged,
    // while Change enables it at once.
    btnSave_->setEnabled(false);
    switch (mode_) {
    case EventDialogMode::New:
        caption += QStringLiteral(" NEU");
        btnDelete_->hide();
        // runs_ keeps the grouped days for save, and each run becomes one list line.
        runs_ = consecutiveRuns(request.days);
        for (const DayRun& run : runs_) list_->addItem(periodLine(run));
        break;
    case EventDialogMode::Change:
        caption += QStringLiteral(" Ändern");
        btnDelete_->hide();
        btnSave_->setEnabled(true);
        loadEntryOfDay();
        break;
    case EventDialogMode::Delete:
        caption += QStringLiteral(" Löschen");
        btnDelete_->setEnabled(true);
        btnSave_->hide();
        loadEntryOfDay();
        break;
    }
    setWindowTitle(caption);

    list_->setAccessibleName(QString::fromUtf8("Zeiträume"));
    for (auto* amount : amount_) amount->setAccessibleName(QStringLiteral("Anzahl"));
    applyAccessibility(this);
}

void frmEvent::loadEntryOfDay()
{
    const auto entry = findEventOfDay(ctx_, day_, classId_);
    // With no entry for the day, the user is told, closedAtOpening_ is set and the fields stay
    // empty.
    if (!entry) {
        ctx_.platform.message(QString::fromUtf8(kMsgDateError));
        closedAtOpening_ = true;
        return;
    }
    list_->addItem(periodLine({entry->from, entry->to}));
    description_->setText(entry->name);
    text_->setText(entry->text);
    amount_[0]->setText(QString::number(entry->anfAmount));
    amount_[1]->setText(QString::number(entry->endAmount));
    (entry->anfLessons ? lessons_[0] : minutes_[0])->setChecked(true);
    (entry->endLessons ? lessons_[1] : minutes_[1])->setChecked(true);
}

void frmEvent::textChanged()
{
    // A description of only spaces counts as empty.
    btnSave_->setEnabled(!description_->text().trimmed().isEmpty());
}

EventInput frmEvent::input() const
{
    EventInput in;
    in.description = description_->text();
    in.text = text_->text();
    in.anfAmountText = amount_[0]->text();
    // Lessons is read as not-minutes, which relies on the two radio buttons in a frame excluding
    // each other.
    in.anfLessons = !minutes_[0]->isChecked();
    in.endAmountText = amount_[1]->text();
    in.endLessons = !minutes_[1]->isChecked();
    return in;
}

void frmEvent::save()
{
    // A character the scrambler cannot store or a failed write keeps the dialog open.
    runCommand(ctx_, [this] {
        // New saves every run collected at opening; Change rewrites the one entry of day_ for the
        // class.
        const EventSaveResult result =
            mode_ == EventDialogMode::New ? saveNewEvents(ctx_, runs_, classId_, input())
                                          : changeEventOfDay(ctx_, day_, classId_, input());
        switch (result) {
        case EventSaveResult::Saved: accept(); break;
        // Any other result that is not Saved closes the dialog with reject.
        case EventSaveResult::BadAmount: break;  // stays open for correction
        default: reject(); break;
        }
    });
}

void frmEvent::deleteEntry()
{
    runCommand(ctx_, [this] {
        // A failed delete still closes the dialog, with reject instead of accept.
        if (deleteEventOfDay(ctx_, day_, classId_))
            accept();
        else
            reject();
    });
}

}  // namespace quorvan::calendar
