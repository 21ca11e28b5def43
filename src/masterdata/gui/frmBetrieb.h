#pragma once

// The company entry "Betriebseingabe": enter or complete a training firm while
// editing a pupil. It takes the firm's name from FirmNameHandOver and gives the
// saved name back there.

#include "masterdata/gui/RecordPanels.h"

#include <QDialog>

class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::masterdata {

class frmBetrieb : public QDialog {
    Q_OBJECT
public:
    explicit frmBetrieb(AppContext& ctx, QWidget* parent = nullptr);

    bool changed() const { return changed_; }
    QString helpKeyword() const { return QStringLiteral("Betriebseingabe"); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Saves the boxes; false (dialog stays open, input kept) when refused.
    bool save();

    AppContext& ctx_;
    TextBoxes txt_;
    FirmBoxes boxes_;
    QPushButton* btnSave_ = nullptr;
    bool changed_ = false;
};

// The earlier spelling of the name.
using FrmBetrieb = frmBetrieb;

}  // namespace quorvan::masterdata
