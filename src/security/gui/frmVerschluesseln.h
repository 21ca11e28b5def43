#pragma once

// "Daten verschlüsseln…": says what the command does and takes the owner's
// password; the work itself is StickEncryption's.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::security {

class frmVerschluesseln : public QDialog {
    Q_OBJECT
public:
    explicit frmVerschluesseln(AppContext& ctx, QWidget* parent = nullptr);

    // The password typed, once the dialog was accepted (it is the owner's).
    QString password() const;
    static QString explanationText();

private:
    void encryptClicked();

    AppContext& ctx_;
    QLabel* lblHinweis_;
    QLineEdit* txtPasswort_;
    QPushButton* btnVerschluesseln_;
    QPushButton* btnAbbrechen_;
};

}  // namespace quorvan::security
