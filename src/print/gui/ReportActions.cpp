// The preview's tool buttons of the period reports: the absence listing's
// settings frame ("Einstellungen") and its refresh ("Anzeige aktualisieren"),
// the evaluation's refresh, and the page buttons of reports that continue on
// further pages.

#include "print/gui/frmDruck.h"

#include "core/AppContext.h"
#include "core/gui/ToolIcons.h"
#include "print/AbsenceEvaluation.h"
#include "print/AbsenceListing.h"
#include "core/gui/CommandGuard.h"
#include "print/gui/ListingSettingsFrame.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace quorvan::print {

void frmDruck::setUpReportTools()
{
    // The buttons exist only for the reports that use them.
    for (int i = 2; i < 4; ++i)
        if (btnButton_[i]) btnButton_[i]->hide();
    auto tool = [this](int i, ToolPicture picture, const QString& tip) {
        if (!btnButton_[i]) {
            btnButton_[i] = new QPushButton(this);
            btnButton_[i]->setObjectName(QStringLiteral("btnButton(%1)").arg(i));
            btnButton_[i]->setIconSize(QSize(24, 24));
            btnButton_[i]->setAutoDefault(false);
            connect(btnButton_[i], &QPushButton::clicked, this, guarded(ctx_, [this, i] { reportToolClicked(i); }));
        }
        btnButton_[i]->setIcon(toolIcon(picture));
        btnButton_[i]->setToolTip(tip);
        btnButton_[i]->setAccessibleName(tip);
        btnButton_[i]->setAccessibleDescription(tip);
        btnButton_[i]->show();
    };
    if (type_ == PrintType::Fehlzeitenauflistung) {
        tool(2, ToolPicture::Farbe, QStringLiteral("Einstellungen"));
        tool(3, ToolPicture::Suchen, QStringLiteral("Anzeige aktualisieren"));
        if (!frame1_) frame1_ = new print::ListingSettingsFrame(this);
        frame1_->hide();
    } else if (type_ == PrintType::Fehlzeitendruck) {
        tool(2, ToolPicture::Suchen, QStringLiteral("Anzeige aktualisieren"));
    }
    placeReportTools();
}

void frmDruck::placeReportTools()
{
    // Right to left from the close button, at the spacing of the first two.
    const int step = btnButton_[0]->x() - btnButton_[1]->x();
    for (int i = 2; i < 4; ++i)
        if (btnButton_[i]) btnButton_[i]->setGeometry(btnButton_[1]->geometry().translated(-(i - 1) * step, 0));
    if (frame1_)
        frame1_->setGeometry(picContainer_->geometry().united(hScroll1_->geometry()).united(vScroll1_->geometry()));
}

void frmDruck::reportToolClicked(int index)
{
    if (type_ == PrintType::Fehlzeitendruck && index == 2) {
        // The evaluation computed again for its period.
        if (report_) report_->load();
        redrawPreview();
        return;
    }
    if (type_ != PrintType::Fehlzeitenauflistung || !frame1_) return;
    if (index == 2 && !frame1_->isVisible()) {
        showSettingsFrame(true);
        return;
    }
    // Leaving the frame, or refreshing the page, stores the texts and widths.
    if (frame1_->isVisible()) {
        if (!storeListingSettings()) return;
        showSettingsFrame(false);
    }
    redrawPreview();
}

void frmDruck::showSettingsFrame(bool show)
{
    auto* listing = dynamic_cast<print::AbsenceListing*>(report_.get());
    if (!frame1_ || !listing) return;
    if (show) {
        frame1_->setTemplates(&listing->templates());
        frame1_->raise();
        frame1_->show();
        frame1_->lv()->setFocus();
    } else {
        frame1_->hide();
    }
    btnButton_[2]->setDown(show);
}

bool frmDruck::storeListingSettings()
{
    auto* listing = dynamic_cast<print::AbsenceListing*>(report_.get());
    if (!frame1_ || !listing) return true;
    frame1_->takeColumnWidths();
    // A failed store is shown and keeps the frame open with the input.
    return runCommand(ctx_, [&] { listing->templates().store(ctx_); });
}

void frmDruck::closeEvent(QCloseEvent* e)
{
    // Closing the window leaves the settings frame as well.
    if (frame1_ && frame1_->isVisible()) storeListingSettings();
    QWidget::closeEvent(e);
}

}  // namespace quorvan::print
