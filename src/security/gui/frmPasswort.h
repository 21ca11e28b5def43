#pragma once

// The password dialog shown before the main window shows any data.

#include "security/PasswordLock.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::security {

class frmPasswort : public QDialog {
    Q_OBJECT
public:
    explicit frmPasswort(AppContext& ctx, QWidget* parent = nullptr);

    const PasswordLock& lock() const { return lock_; }
    bool changeMode() const { return changeMode_; }
    // A recovery code opened an encrypted stick: the new password is typed twice.
    bool recoveryMode() const { return recoveryMode_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut();
    void showState();
    void enterRecoveryMode();
    // The two entries of a new password agree and are not blank (else says so).
    bool newPasswordTyped(const QString& password);
    void boxesChanged();
    void okClicked();
    void changeClicked();
    void identificationClicked();
    // The service code is looked at before any button does its own work.
    bool serviceCodeFirst();
    // Says that the entry was wrong and the program ends.
    void sayRefused();
    // The owner's password was accepted: codes for a stick of an earlier version, then close.
    void accepted();
    void finish(bool accepted);
    template <class Fn>
    void guarded(Fn fn);

    AppContext& ctx_;
    PasswordLock lock_;
    bool changeMode_ = false;
    bool recoveryMode_ = false;
    bool activated_ = false;

    QLabel* lblAnweisung_;
    QLabel* lblPasswort_;
    QLineEdit* txtPasswort_;
    QLabel* lblWiederholung_;
    QLineEdit* txtWiederholung_;
    QPushButton* btnOK_;
    QPushButton* btnIdentifikation_;
    QPushButton* btnAendern_;
};

}  // namespace quorvan::security
