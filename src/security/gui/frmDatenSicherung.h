#pragma once

// The backup dialog: copies the database from the stick to the hard disk and back.

#include <QDialog>

class QToolButton;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::security {

class frmDatenSicherung : public QDialog {
    Q_OBJECT
public:
    explicit frmDatenSicherung(AppContext& ctx, QWidget* parent = nullptr);

private:
    void afterCommand();

    AppContext& ctx_;
    QToolButton* btnSichern_;
    QToolButton* btnRekonstruktion_;
    QToolButton* btnEnde_;
};

}  // namespace quorvan::security
