#pragma once

// frmFeiertagsUpdate ("Feiertage Update"): pages through the holiday rules and
// changes a rule's name, states, years, weight and computation; adds new rules
// and deletes rules, each logged for undo.

#include "calendar/HolidayRules.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

class frmFeiertagsUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmFeiertagsUpdate(AppContext& ctx, QWidget* parent = nullptr);

    // True when there was no rule to show (or the rules could not be read): the
    // dialog is not to be shown.
    bool closedAtOpening() const { return closedAtOpening_; }
    // The shown rule; 0 while a new rule is being entered.
    int currentRuleId() const;
    bool dirty() const { return dirty_; }

    // Text1(0) name, (1) from year, (2) to year, (3) weight, (4) computation.
    QLineEdit* field(int i) const { return text1_[i]; }
    // List1(0): the states the rule holds in; List1(1): the others.
    QListWidget* stateList(int i) const { return list1_[i]; }
    // btnJM(0) ... (3): first, previous, next, last rule; (4) right to left, (5) left to right.
    QPushButton* jm(int i) const { return btnJM_[i]; }
    QPushButton* saveButton() const { return btnSave_; }
    QPushButton* newButton() const { return btnNew_; }
    QPushButton* deleteButton() const { return btnDelete_; }
    QPushButton* closeButton() const { return btnEnde_; }

private:
    void loadRules(int showId);
    void showRule(int index);
    void showNewRule();
    void fillStateLists(const QString& stateText);
    void setClean();
    void changed();
    void navigate(int button);
    void moveStates(int from, int to);
    void save();
    void deleteRule();

    AppContext& ctx_;
    std::vector<FederalState> states_;
    std::vector<HolidayRule> rules_;
    int pos_ = -1;          // the shown rule
    bool newRule_ = false;  // a new rule is being entered
    bool dirty_ = false;
    bool showing_ = false;
    bool closedAtOpening_ = false;

    QLineEdit* text1_[5] = {};
    QListWidget* list1_[2] = {};
    QPushButton* btnJM_[6] = {};
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnNew_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnEnde_ = nullptr;
};

}  // namespace quorvan::calendar
