#pragma once

// Shows the stick's new recovery codes once, prints them or saves them as PDF,
// and lets the owner go on only after confirming that they are kept safe.

#include "security/RecoveryCodeSheet.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::security {

class frmRecoveryCodes : public QDialog {
    Q_OBJECT
public:
    frmRecoveryCodes(AppContext& ctx, RecoveryCodeSheet sheet, QWidget* parent = nullptr);

    const RecoveryCodeSheet& sheet() const { return sheet_; }
    // The dialog is left only after the confirmation is ticked.
    void reject() override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void printSheet();
    void savePdf();

    AppContext& ctx_;
    RecoveryCodeSheet sheet_;
    QLabel* lblCodes_;
    QPushButton* btnDrucken_;
    QPushButton* btnPdf_;
    QCheckBox* chkAufbewahrt_;
    QPushButton* btnWeiter_;
};

// Shows the dialog modally over the parent.
void showRecoveryCodes(AppContext& ctx, const RecoveryCodeSheet& sheet, QWidget* parent);

}  // namespace quorvan::security
