#pragma once

// The owner dialog: the personal identification of the stick's owner, entered
// with the first password and shown to a finder of a locked stick.

#include "security/PasswordLock.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QToolButton;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::security {

class frmBesitzer : public QDialog {
    Q_OBJECT
public:
    explicit frmBesitzer(AppContext& ctx, QWidget* parent = nullptr);

    OwnerIdentity entered() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateSave();
    void save();

    AppContext& ctx_;
    QLineEdit* txtName_;
    QLineEdit* txtVorname_;
    QLineEdit* txtStrasse_;
    QLineEdit* txtPLZ_;
    QLineEdit* txtOrt_;
    QLineEdit* txtSchule_;
    QRadioButton* optM_;
    QRadioButton* optW_;
    QToolButton* btnSave_;
    QToolButton* btnEnde_;
};

}  // namespace quorvan::security
