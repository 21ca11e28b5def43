/*
 * Modal period dialog. The constructor lays out a title label, two date pickers and three month
 * buttons at fixed positions, and seeds the pickers from ctx.handOver. The month buttons only
 * refill the pickers; only ok writes the pickers back to handOver before accepting.
 */
#include "print/gui/frmDatumVonBis.h"

#include "core/AppContext.h"
#include "core/gui/Gui.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace quorvan::print {

frmDatumVonBis::frmDatumVonBis(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmDatumVonBis"));
    setWindowTitle(QStringLiteral("Datum von / bis"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setDesignFont(this, 8.25);
    setFixedSize(tw(5205), 136);

    // The title is read once here, so periodTitle must be set before the dialog is built.
    lblTitel_ = new QLabel(ctx.handOver.periodTitle, this);
    lblTitel_->setObjectName(QStringLiteral("lblTitel"));
    lblTitel_->setFrameShape(QFrame::Box);
    lblTitel_->setAlignment(Qt::AlignCenter);
    setDesignFont(lblTitel_, 8.25, true);
    lblTitel_->setGeometry(8, 8, 226, 24);

    frame1_ = new QGroupBox(QStringLiteral("Auswertungszeitraum"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(8, 38, 226, 56);
    static const char* const kPickerNames[] = {"DTPicker1(0)", "DTPicker1(1)"};
    static const char* const kPickerTips[] = {"Von", "Bis"};
    for (int i = 0; i < 2; ++i) {
        dtPicker1_[i] = new QDateEdit(frame1_);
        dtPicker1_[i]->setObjectName(QLatin1String(kPickerNames[i]));
        dtPicker1_[i]->setCalendarPopup(true);
        dtPicker1_[i]->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        dtPicker1_[i]->setToolTip(QLatin1String(kPickerTips[i]));
        dtPicker1_[i]->setAccessibleName(QLatin1String(kPickerTips[i]));
        dtPicker1_[i]->setGeometry(8 + i * 108, 22, 102, 24);
    }

    static const char* const kMonths[] = {"Vormonat", "Aktueller Monat", "Nächster Monat"};
    for (int i = 0; i < 3; ++i) {
        command1_[i] = new QPushButton(QString::fromUtf8(kMonths[i]), this);
        command1_[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        // Not auto-default, so Return still goes to the default button OK rather than to a focused
        // month button.
        command1_[i]->setAutoDefault(false);
        command1_[i]->setGeometry(242, 8 + i * 30, tw(5205) - 250, 26);
    }
    // The month is computed from the platform's date at click time, not at construction.
    connect(command1_[0], &QPushButton::clicked, this,
            [this] { showPeriod(DateRange::previousMonth(ctx_.platform.currentDate())); });
    connect(command1_[1], &QPushButton::clicked, this,
            [this] { showPeriod(DateRange::currentMonth(ctx_.platform.currentDate())); });
    connect(command1_[2], &QPushButton::clicked, this,
            [this] { showPeriod(DateRange::nextMonth(ctx_.platform.currentDate())); });

    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    btnOK_->setGeometry(8, 102, 226, 26);
    connect(btnOK_, &QPushButton::clicked, this, &frmDatumVonBis::ok);

    applyToolButtons(this, QString());
    const HandOver& h = ctx.handOver;
    // A stored start without an end shows as a single day: a start of 3.2. with no end gives
    // 3.2.–3.2. With no stored start, the current month is shown.
    if (h.periodFrom.isValid())
        showPeriod({h.periodFrom, h.periodTo.isValid() ? h.periodTo : h.periodFrom});
    else
        showPeriod(DateRange::currentMonth(ctx.platform.currentDate()));
}

void frmDatumVonBis::showPeriod(const DateRange& period)
{
    dtPicker1_[0]->setDate(period.from);
    dtPicker1_[1]->setDate(period.to);
}

DateRange frmDatumVonBis::shownPeriod() const { return {dtPicker1_[0]->date(), dtPicker1_[1]->date()}; }

void frmDatumVonBis::ok()
{
    // A first day after the last day is taken as it is.
    ctx_.handOver.periodFrom = dtPicker1_[0]->date();
    ctx_.handOver.periodTo = dtPicker1_[1]->date();
    accept();
}

bool frmDatumVonBis::askPeriod(AppContext& ctx, QWidget* parent)
{
    frmDatumVonBis dlg(ctx, parent);
    // Any close other than OK, such as the title bar's button or Escape, rejects the dialog and
    // leaves handOver untouched.
    return dlg.exec() == QDialog::Accepted;
}

}  // namespace quorvan::print
