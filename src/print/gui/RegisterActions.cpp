// The class register's entry surface in the preview: the day labels over the
// page, the right click on a pupil's cell (absence dialog) or name (moving the
// pupil), a click on a day heading (calendar entry dialog), the day count and
// the cancellation report of the class.

#include "frmDruck.h"

#include "AppContext.h"
#include "CalendarOpeners.h"
#include "ClassRegister.h"
#include "DataAccess.h"
#include "DrawTarget.h"
#include "print/gui/ReportOpeners.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QDateEdit>

#include <cmath>

namespace quorvan {

namespace {

// Rounds each edge of a twip rectangle to the nearest pixel and takes width and height as
// differences of the rounded edges, so labels whose edges touch in twips also touch in pixels,
// with no gap or overlap.
QRect pixelsOf(const QRectF& twips)
{
    auto px = [](double t) { return int(std::floor(t / DrawTarget::kPixel + 0.5)); };
    const int left = px(twips.left());
    const int top = px(twips.top());
    return QRect(left, top, px(twips.right()) - left, px(twips.bottom()) - top);
}

}  // namespace

void frmDruck::syncDayLabels()
{
    auto* reg = classRegister();
    const auto* columns = reg ? &reg->columns() : nullptr;
    const size_t count = columns ? columns->size() : 0;
    // One label is kept per day column: surplus labels are deleted from the end and missing ones
    // added, so a label's index matches its column.
    while (dayLabels_.size() > count) {
        delete dayLabels_.back();
        dayLabels_.pop_back();
    }
    while (dayLabels_.size() < count) {
        auto* label = new QLabel(picDruck_);
        label->setObjectName(QStringLiteral("lblText(%1)").arg(dayLabels_.size() + 1));
        label->setAutoFillBackground(false);
        label->setAttribute(Qt::WA_TranslucentBackground);
        // frmDruck filters the label's events, so it sees clicks on the heading.
        label->installEventFilter(this);
        dayLabels_.push_back(label);
    }
    for (size_t i = 0; i < count; ++i) {
        const DayColumn& c = (*columns)[i];
        QLabel* label = dayLabels_[i];
        label->setGeometry(pixelsOf(c.label));
        label->setProperty("Tag", c.tag);
        label->setToolTip(c.toolTip);
        // A click on the heading offers the day's calendar entry.
        label->setAccessibleName(weekdayShortName(weekdayNumber(c.date)) + QLatin1Char(' ') +
                                 c.date.toString(QStringLiteral("dd.MM.yyyy")));
        label->setAccessibleDescription(c.toolTip.isEmpty() ? QStringLiteral("Unterrichtstag") : c.toolTip);
        label->show();
    }
}

void frmDruck::pageMouseReleased(QMouseEvent* e)
{
    auto* reg = classRegister();
    if (!reg || e->button() != Qt::RightButton) return;
    // The mouse position is scaled from pixels to twips, the unit hitTest works in.
    const QPointF at = e->position() * DrawTarget::kPixel;
    const ClassRegister::Hit hit = reg->hitTest(at.x(), at.y());
    // Clicks outside the table, on row 0 or on a row without a pupil are ignored.
    if (!hit.inside || hit.row < 1) return;
    const int pupil = reg->pupilIndexAtRow(hit.row);
    if (pupil < 0) return;
    // Column 0 holds the names and opens the pupil menu, with moving up or down enabled only where
    // the register allows; menuRow_ keeps the row for movePupilChosen.
    if (hit.column == 0) {
        menuRow_ = hit.row;
        const auto actions = mnuSchueler_->actions();
        actions[0]->setEnabled(reg->canMoveUp(hit.row));
        actions[1]->setEnabled(reg->canMoveDown(hit.row));
        mnuSchueler_->popup(e->globalPosition().toPoint());
        return;
    }
    // Day columns start at 1, so column n is columns()[n - 1]; columns past the last day are
    // ignored.
    if (hit.column > int(reg->columns().size())) return;
    ctx_.handOver.selectedPupilId = reg->pupils()[size_t(pupil)].id;
    ctx_.handOver.presetAbsenceDate = reg->columns()[size_t(hit.column - 1)].date;
    ctx_.handOver.presetReasonPosition = 0;
    // Pupils are reloaded and the page redrawn only when the dialog returns true.
    if (!openAbsenceDialog(ctx_)) return;
    reg->reloadPupils();
    redrawPage();
}

void frmDruck::dayLabelReleased(QLabel* label, QMouseEvent* e)
{
    auto* reg = classRegister();
    if (!reg) return;
    const QString tag = label->property("Tag").toString();
    // The tag's first character gives the kind: 'V' or 'H' count as a day with an entry, 'D' as
    // one without, and any other kind gets no menu; from the third character on the tag holds the
    // date as dd.MM.yyyy.
    const QChar kind = tag.isEmpty() ? QChar() : tag.at(0);
    const bool entry = kind == QLatin1Char('V') || kind == QLatin1Char('H');
    if (!entry && kind != QLatin1Char('D')) return;
    menuDate_ = QDate::fromString(tag.mid(2), QStringLiteral("dd.MM.yyyy"));
    ctx_.handOver.eventDialogDate = menuDate_;
    ctx_.handOver.searchSelectionClassId = reg->classId();
    const auto actions = mnuPopUp_->actions();
    // The first action is enabled only for a day without an entry, the second and third only for a
    // day with one.
    actions[0]->setEnabled(!entry);
    actions[1]->setEnabled(entry);
    actions[2]->setEnabled(entry);
    mnuPopUp_->popup(e->globalPosition().toPoint());
}

void frmDruck::movePupilChosen(int direction)
{
    auto* reg = classRegister();
    // A refused move leaves the page as it is.
    if (!reg || !reg->movePupil(menuRow_, direction)) return;
    redrawPage();
}

void frmDruck::eventEntryChosen(int mode)
{
    auto* reg = classRegister();
    // An invalid date, as from a tag that did not parse, opens no dialog.
    if (!reg || !menuDate_.isValid()) return;
    ctx_.handOver.eventDialogMode = mode;
    ctx_.handOver.eventDialogDate = menuDate_;
    ctx_.handOver.searchSelectionClassId = reg->classId();
    if (mode == 0) {
        ctx_.handOver.selectedDays = {menuDate_};
        // A new entry made from the register belongs to its class.
        ctx_.handOver.searchSelectionFilter = QStringLiteral("WHERE KlassenID = ") + QString::number(reg->classId());
    }
    // Events are reloaded and the page redrawn only when the dialog returns true.
    if (!openEventDialog(ctx_)) return;
    reg->reloadEvents();
    redrawPage();
}

void frmDruck::changeDayCount(bool up)
{
    auto* reg = classRegister();
    if (!reg) return;
    if (up)
        reg->moreDays();
    else
        reg->fewerDays();
    // The box shows the count the register holds after the change.
    txtAnzahlTage_->setText(QString::number(reg->dayCount()));
    redrawPreview();
}

void frmDruck::openCancellationReport()
{
    auto* reg = classRegister();
    if (!reg) return;
    // The period handed on runs from the picker's date to 31 days after it.
    ctx_.handOver.selectedClassId = reg->classId();
    // The period dialog opens on the register's days.
    print::openCancellationReportFromRegister(ctx_, reg->classId(),
                                              {dtPicker1_->date(), dtPicker1_->date().addDays(31)});
}

}  // namespace quorvan
