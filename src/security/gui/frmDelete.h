#pragma once

// Delete-all: empties all teaching data of the database once.

#include <QDialog>

class QPushButton;
class QToolButton;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::security {

class frmDelete : public QDialog {
    Q_OBJECT
public:
    explicit frmDelete(AppContext& ctx, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void okClicked();

    AppContext& ctx_;
    QPushButton* btnOK_;
    QToolButton* btnEnde_;
};

}  // namespace quorvan::security
