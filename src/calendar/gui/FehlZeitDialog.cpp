/*
 * Edits one pupil's absence on one day. The constructor lays out the controls in twips, with the
 * late-arrival and early-departure halves built by buildFrame. load then fills the names, dates
 * and reason lists, and any record already stored for the day. The loaded_ flag stays false until
 * load ends, so the change handlers wired earlier, which call updateMark and updateDeleteButton,
 * do nothing while fields are being filled. After that, each edit rebuilds the preview mark from
 * the controls, and save and delete run inside runCommand and close the dialog with accept.
 */
#include "FehlZeitDialog.h"

#include "AbsenceReasons.h"
#include "AmountField.h"
#include "Accessibility.h"
#include "AppContext.h"
#include "CommandGuard.h"
#include "DataAccess.h"
#include "Gui.h"
#include "Recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace quorvan {

namespace {

// Geometry is given in twips and converted by tw, relative to the widget's parent, so controls
// inside wholeFrame take offsets from that frame.
void place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(tw(x), tw(y), tw(width), tw(height));
}

QDateEdit* newPicker(QWidget* parent, const QString& name)
{
    auto* p = new QDateEdit(parent);
    p->setObjectName(name);
    p->setCalendarPopup(true);
    p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return p;
}

QString indexed(const char* base, int i)
{
    return QLatin1String(base) + QLatin1Char('_') + QString::number(i);
}

}  // namespace

MarkPreview::MarkPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    // Opaque painting is allowed because paintEvent fills the whole rectangle before drawing
    // anything.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MarkPreview::setMark(const AbsenceMark& mark)
{
    mark_ = mark;
    update();
}

void MarkPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(1, 1);
    // After the one-pixel shift past the border, the scale makes one unit a twip, so the
    // kSideTwips square fills the inside of the widget, which is sized two pixels larger than
    // tw(kSideTwips).
    p.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    MarkStyle style;
    style.lineColor = QColor(0, 0, 255);
    style.textColor = palette().color(QPalette::Text);
    style.fontFamily = font().family();
    // pointSizeF is not positive when the font was sized in pixels, so 8.25 points is used then.
    style.fontPoints = font().pointSizeF() > 0 ? font().pointSizeF() : 8.25;
    style.twipsPerPixel = kTwipsPerPixel;
    drawAbsenceMark(p, QRectF(0, 0, kSideTwips, kSideTwips), mark_, style);
}

// The pupil id is read from the hand-over once, here; load and every later lookup use this copy.
frmFehlZeit::frmFehlZeit(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), reasons_(ctx.service<ReasonList>()), pupilId_(ctx.handOver.selectedPupilId)
{
    setObjectName(QStringLiteral("frmFehlZeit"));
    setWindowTitle(QStringLiteral("Fehlzeiteneingabe"));
    setProperty("helpKeyword", QStringLiteral("Fehlzeiteneingabe"));
    setDesignFont(this, 8.25);
    setFixedSize(tw(8835), tw(3315));

    surname_ = new QLineEdit(this);
    surname_->setObjectName(QStringLiteral("Text1_0"));
    firstName_ = new QLineEdit(this);
    firstName_->setObjectName(QStringLiteral("Text1_1"));
    // The name boxes only display: they are read-only and take no focus, so tabbing skips them.
    for (auto* t : {surname_, firstName_}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
    }
    place(surname_, 120, 150, 2880, 315);
    place(firstName_, 3120, 150, 2880, 315);

    btnDelete_ = new QPushButton(this);
    btnDelete_->setObjectName(QStringLiteral("btnDelete"));
    btnDelete_->setToolTip(QStringLiteral("Löschen"));
    // Both buttons start disabled; load enables save at its end, and updateDeleteButton enables
    // delete only when a record exists for the day.
    btnDelete_->setEnabled(false);
    btnDelete_->setAutoDefault(false);
    place(btnDelete_, 7620, 60, 540, 495);
    btnSave_ = new QPushButton(this);
    btnSave_->setObjectName(QStringLiteral("btnSave"));
    btnSave_->setToolTip(QStringLiteral("Speichern"));
    // Save is the default button, so Enter saves; delete has auto-default off, so having focus
    // does not make it take Enter.
    btnSave_->setDefault(true);
    btnSave_->setEnabled(false);
    place(btnSave_, 8220, 60, 540, 495);

    static const char* kFrameTitles[] = {"Zeit zu spät gekommen", "Zeit zu früh gegangen"};
    for (int side = 0; side < 2; ++side) {
        auto* frame = new QGroupBox(QString::fromUtf8(kFrameTitles[side]), this);
        frame->setObjectName(indexed("Frame1", side));
        // The frames stack vertically 1365 twips apart: side 0 at 600, side 1 at 1965.
        place(frame, 120, 600 + side * 1365, 6360, 1290);
        buildFrame(side, frame);
    }

    day_ = newPicker(this, QStringLiteral("DTPicker1"));
    place(day_, 6960, 660, 1440, 315);

    auto* wholeFrame = new QGroupBox(this);
    wholeFrame->setObjectName(QStringLiteral("Frame1_2"));
    place(wholeFrame, 6600, 1080, 2160, 2175);
    wholeDay_ = new QCheckBox(QStringLiteral("Komplett gefehlt"), wholeFrame);
    wholeDay_->setObjectName(QStringLiteral("Check2"));
    place(wholeDay_, 240, 180, 1800, 285);
    preview_ = new MarkPreview(wholeFrame);
    preview_->setFont(font());
    // Centred in the 2160-twip frame: (2160 - 1000) / 2 = 580 twips from its left edge; the extra
    // two pixels hold the border that paintEvent draws.
    preview_->setGeometry(tw((2160 - MarkPreview::kSideTwips) / 2), tw(720), tw(MarkPreview::kSideTwips) + 2,
                          tw(MarkPreview::kSideTwips) + 2);

    discardApostropheKey(surname_);
    discardApostropheKey(firstName_);
    typeOverDates(this);

    // A new day changes whether a record exists, so the delete button is rechecked along with the
    // mark.
    connect(day_, &QDateEdit::dateChanged, this, guarded(ctx_, [this] {
                updateMark();
                updateDeleteButton();
            }));
    connect(wholeDay_, &QCheckBox::toggled, this, &frmFehlZeit::wholeDayToggled);
    connect(btnSave_, &QPushButton::clicked, this, &frmFehlZeit::save);
    connect(btnDelete_, &QPushButton::clicked, this, &frmFehlZeit::deleteRecord);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this,
            [this] { ctx_.platform.showHelp(HelpCommand::Keyword, QStringLiteral("Fehlzeiteneingabe")); });

    // load runs only after every control exists, since it fills them all and ends by enabling save
    // and updating the mark.
    load();

    // What screen readers call the controls without a caption of their own.
    surname_->setAccessibleName(QStringLiteral("Name"));
    firstName_->setAccessibleName(QStringLiteral("Vorname"));
    day_->setAccessibleName(QStringLiteral("Tag der Fehlzeit"));
    for (int side = 0; side < 2; ++side) {
        amount_[side]->setAccessibleName(QStringLiteral("Anzahl"));
        excusedOn_[side]->setAccessibleName(QStringLiteral("Entschuldigt am (Tag)"));
    }
    preview_->setAccessibleName(QStringLiteral("Vorschau des Zeichens im Klassenbuch"));
    applyAccessibility(this);
}

// Inside the frame, positions are pixels rather than twips, measured from the top of the frame's
// contents rectangle so they clear the title.
void frmFehlZeit::buildFrame(int side, QGroupBox* frame)
{
    // Late arrival: Option1(0) minutes, Option1(1) lessons, remark Text1(3), code Text1(4);
    // early departure: Option1(3) minutes, Option1(2) lessons, remark Text1(2), code Text1(5).
    // Everything lies inside the frame's border, below its title: rows counted in
    // pixels from the top of the frame's inside.
    const int top = frame->contentsRect().top();
    const int headingHeight = QFontMetrics(font()).height();
    const int boxes = top + headingHeight + 3;  // the row of the amount, code, reason and remark
    // Rows follow the font: with a contents top of 14 and a heading height of 13 pixels, the boxes
    // sit at 30 and the excuse row at 55, 21 pixels of box plus a gap of 4 lower.
    const int excuse = boxes + 21 + 4;          // the row of "Entschuldigt am"
    auto at = [frame](QWidget* w, int x, int y, int width, int height) {
        w->setParent(frame);
        w->setGeometry(x, y, width, height);
    };

    amount_[side] = new QLineEdit(frame);
    amount_[side]->setObjectName(indexed("txtMinuten", side));
    makeAmountField(amount_[side]);
    at(amount_[side], 8, boxes, 36, 21);

    minutes_[side] = new QRadioButton(QStringLiteral("Minuten"), frame);
    minutes_[side]->setObjectName(indexed("Option1", side == 0 ? 0 : 3));
    at(minutes_[side], 50, top + 1, 96, 17);
    lessons_[side] = new QRadioButton(kLessonUnitCaption, frame);
    lessons_[side]->setObjectName(indexed("Option1", side == 0 ? 1 : 2));
    at(lessons_[side], 50, top + 19, 96, 17);
    // Minutes is the default unit; the two radio buttons share the frame as parent and so exclude
    // each other.
    minutes_[side]->setChecked(true);

    excused_[side] = new QCheckBox(QStringLiteral("Entschuldigt am"), frame);
    excused_[side]->setObjectName(indexed("Check1", side));
    at(excused_[side], 8, excuse, 106, 21);
    excusedOn_[side] = newPicker(frame, indexed("DTPicker2", side));
    at(excusedOn_[side], 116, excuse, 96, 21);
    // The excuse date stays hidden and disabled until its checkbox is ticked; the toggle handler
    // below switches both.
    excusedOn_[side]->setEnabled(false);
    excusedOn_[side]->setVisible(false);

    // Column headings above their boxes, inside the frame.
    static const char* kHeadings[] = {"K Z", "G r u n d", "B e m e r k u n g"};
    // The code, reason and remark boxes reuse these columns, so each box sits under its heading.
    static const int kColumnX[] = {152, 184, 308};
    static const int kColumnWidth[] = {28, 116, 108};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kHeadings[i]), frame);
        at(l, kColumnX[i], top + 1, kColumnWidth[i], headingHeight);
        if (i == 0) l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    code_[side] = new QLineEdit(frame);
    code_[side]->setObjectName(indexed("Text1", side == 0 ? 4 : 5));
    code_[side]->setAlignment(Qt::AlignCenter);
    code_[side]->setReadOnly(true);
    code_[side]->setFocusPolicy(Qt::NoFocus);
    at(code_[side], kColumnX[0], boxes, kColumnWidth[0], 21);
    reason_[side] = new QComboBox(frame);
    reason_[side]->setObjectName(indexed("Combo1", side));
    at(reason_[side], kColumnX[1], boxes, kColumnWidth[1], 21);
    remark_[side] = new QLineEdit(frame);
    remark_[side]->setObjectName(indexed("Text1", side == 0 ? 3 : 2));
    remark_[side]->setMaxLength(255);
    at(remark_[side], kColumnX[2], boxes, kColumnWidth[2], 21);
    discardApostropheKey(amount_[side]);
    discardApostropheKey(code_[side]);
    discardApostropheKey(remark_[side]);

    connect(excused_[side], &QCheckBox::toggled, this, [this, side](bool on) {
        excusedOn_[side]->setEnabled(on);
        excusedOn_[side]->setVisible(on);
        updateMark();
    });
    connect(amount_[side], &QLineEdit::textChanged, this, &frmFehlZeit::updateMark);
    connect(lessons_[side], &QRadioButton::toggled, this, &frmFehlZeit::updateMark);
    // reasonChosen must run first so that updateMark reads the new code from code_.
    connect(reason_[side], &QComboBox::currentIndexChanged, this, [this, side] {
        reasonChosen(side);
        updateMark();
    });
}

void frmFehlZeit::load()
{
    applyToolButtons(this, QStringLiteral("Save;Delete"));

    // If no pupil row is found, the name boxes stay empty and the dialog still opens.
    Recordset pupil(ctx_.db, selectByIdSql(Tables::Schueler) + QString::number(pupilId_));
    if (!pupil.empty()) {
        surname_->setText(ctx_.scrambler.fieldText(pupil, QStringLiteral("Name")).trimmed());
        firstName_->setText(ctx_.scrambler.fieldText(pupil, QStringLiteral("Vorname")).trimmed());
    }

    const QDate today = ctx_.today();
    const QDate preset = ctx_.handOver.presetAbsenceDate;
    day_->setDate(preset.isValid() ? preset : today);
    // A preset date fixes the day, because the picker is then disabled; without a preset the
    // picker starts at today and stays editable.
    day_->setEnabled(!preset.isValid());
    excusedOn_[0]->setDate(today);
    excusedOn_[1]->setDate(today);

    reasons_.loadReasonList();
    // Positions are 1-based, and 4 is chosen when there is no preset. A position above the reason
    // count gives index -1, no selection (e.g. preset 7 with 5 reasons), and reasonChosen then
    // clears the code.
    const int preselect = ctx_.handOver.presetReasonPosition >= 1 ? ctx_.handOver.presetReasonPosition : 4;
    for (int side = 0; side < 2; ++side) {
        reason_[side]->clear();
        for (const auto& e : reasons_.entries()) reason_[side]->addItem(e.name);
        reason_[side]->setCurrentIndex(preselect <= reasons_.count() ? preselect - 1 : -1);
        reasonChosen(side);
    }

    // A stored record overrides the defaults just set, including the preselected reasons.
    if (const auto record = findAbsence(ctx_.db, pupilId_, day_->date())) fillFromRecord(*record);

    btnSave_->setEnabled(true);
    // Set before the two calls below, which return early while loaded_ is false.
    loaded_ = true;
    updateMark();
    updateDeleteButton();
}

void frmFehlZeit::fillFromRecord(const AbsenceRecord& r)
{
    const QDate today = ctx_.today();
    wholeDay_->setChecked(r.wholeDay);
    amount_[0]->setText(QString::number(r.anfAmount));
    (r.anfLessons ? lessons_[0] : minutes_[0])->setChecked(true);
    excused_[0]->setChecked(r.anfExcused);
    excused_[1]->setChecked(r.endExcused);
    amount_[1]->setText(QString::number(r.endAmount));
    (r.endLessons ? lessons_[1] : minutes_[1])->setChecked(true);
    // The record's excuse date is used only when the side is excused and the date is valid;
    // otherwise the picker shows today.
    excusedOn_[0]->setDate(r.anfExcused && r.anfExcusedOn.isValid() ? r.anfExcusedOn : today);
    excusedOn_[1]->setDate(r.endExcused && r.endExcusedOn.isValid() ? r.endExcusedOn : today);
    remark_[0]->setText(r.anfText);
    remark_[1]->setText(r.endText);
    const int reasonIds[] = {r.anfReasonId, r.endReasonId};
    for (int side = 0; side < 2; ++side) {
        const int pos = reasons_.positionOf(reasonIds[side]);
        // A reason id that positionOf does not place above 0 leaves the preselection made in load.
        if (pos > 0) reason_[side]->setCurrentIndex(pos - 1);
    }
}

void frmFehlZeit::reasonChosen(int side)
{
    // The combo index is 0-based and the reason list 1-based, hence the +1. No selection gives -1
    // + 1 = 0, and a null entry clears the code and the tooltip.
    const ReasonEntry* e = reasons_.at(reason_[side]->currentIndex() + 1);
    code_[side]->setText(e ? e->code : QString());
    code_[side]->setToolTip(e ? e->remark : QString());
}

void frmFehlZeit::wholeDayToggled(bool on)
{
    for (int side = 0; side < 2; ++side) {
        minutes_[side]->setEnabled(!on);
        lessons_[side]->setEnabled(!on);
        amount_[side]->setEnabled(!on);
    }
    // A whole day has no amounts, so both are cleared and the early-departure excuse is unticked;
    // the late-arrival excuse is kept.
    if (on) {
        amount_[0]->clear();
        amount_[1]->clear();
        excused_[1]->setChecked(false);
    }
    updateMark();
}

// The mark comes from the controls as they stand, not from the stored record, so the preview shows
// unsaved edits.
void frmFehlZeit::updateMark()
{
    if (!loaded_) return;
    AbsenceMark m;
    m.wholeDay = wholeDay_->isChecked();
    int value = 0;
    parseAmount(amount_[0]->text(), &value);
    m.anfAmount = value;
    parseAmount(amount_[1]->text(), &value);
    m.endAmount = value;
    m.anfLessons = lessons_[0]->isChecked();
    m.endLessons = lessons_[1]->isChecked();
    m.anfExcused = excused_[0]->isChecked();
    m.endExcused = excused_[1]->isChecked();
    m.anfCode = code_[0]->text();
    m.endCode = code_[1]->text();
    preview_->setMark(m);
}

void frmFehlZeit::updateDeleteButton()
{
    if (!loaded_) return;
    btnDelete_->setEnabled(findAbsence(ctx_.db, pupilId_, day_->date()).has_value());
}

// Amounts are passed as typed text for saveAbsence to interpret; a side with no selected reason
// gets reason id 0.
AbsenceInput frmFehlZeit::input() const
{
    AbsenceInput in;
    in.pupilId = pupilId_;
    in.day = day_->date();
    in.wholeDay = wholeDay_->isChecked();
    in.anfAmountText = amount_[0]->text();
    in.anfLessons = lessons_[0]->isChecked();
    in.anfExcused = excused_[0]->isChecked();
    in.anfExcusedOn = excusedOn_[0]->date();
    in.anfText = remark_[0]->text();
    in.endAmountText = amount_[1]->text();
    in.endLessons = lessons_[1]->isChecked();
    in.endExcused = excused_[1]->isChecked();
    in.endExcusedOn = excusedOn_[1]->date();
    in.endText = remark_[1]->text();
    const ReasonEntry* anf = reasons_.at(reason_[0]->currentIndex() + 1);
    const ReasonEntry* end = reasons_.at(reason_[1]->currentIndex() + 1);
    in.anfReasonId = anf ? anf->id : 0;
    in.endReasonId = end ? end->id : 0;
    return in;
}

void frmFehlZeit::save()
{
    // A failed save keeps the dialog open with the input as typed.
    runCommand(ctx_, [this] {
        if (saveAbsence(ctx_, input())) accept();
    });
}

void frmFehlZeit::deleteRecord()
{
    runCommand(ctx_, [this] {
        // The dialog closes with accept right after the delete call, inside the same guarded
        // command.
        deleteAbsence(ctx_, pupilId_, day_->date());
        accept();
    });
}

}  // namespace quorvan
