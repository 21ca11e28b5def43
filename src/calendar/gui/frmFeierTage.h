#pragma once

// frmFeierTage ("Jährlich wiederkehrende Feiertage"): the federal state of the
// holiday computation and, for it, each holiday rule switched on or off. Its
// popup menu opens the rule editor frmFeiertagsUpdate.

#include "calendar/HolidayStateList.h"

#include <QDialog>

#include <vector>

class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

class frmFeierTage : public QDialog {
    Q_OBJECT
public:
    explicit frmFeierTage(AppContext& ctx, QWidget* parent = nullptr);

    bool dirty() const { return dirty_; }

    QComboBox* stateCombo() const { return combo_; }
    QListWidget* ruleList() const { return list_; }
    QPushButton* saveButton() const { return btnSave_; }
    QPushButton* closeButton() const { return btnEnde_; }
    QMenu* popupMenu() const { return mnuPopUp_; }
    QAction* changeRulesAction() const { return mnuAendern_; }

    // "Feiertage ändern": the rule editor, then the list filled anew.
    void openRuleEditor();

    // Closing asks about unsaved changes (Escape, "Kalender schließen", the close box).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void stateChosen();
    void fillList();
    void rowChanged();
    bool save();
    int chosenStateId() const;

    AppContext& ctx_;
    std::vector<FederalState> states_;
    std::vector<bool> remembered_;  // the tick of each row when the list was filled
    bool dirty_ = false;
    bool filling_ = false;

    QComboBox* combo_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnEnde_ = nullptr;
    QMenu* mnuPopUp_ = nullptr;
    QAction* mnuAendern_ = nullptr;
};

}  // namespace quorvan::calendar
