#pragma once

// frmEvent ("Unterrichtsausfall"): general free days and lesson cancellations.
// It opens on an EventRequest: new entries of the request's class for the chosen
// days, or the change or deletion of the entry on the request's day (a general
// one or one of the class).

#include "calendar/CalendarEvents.h"
#include "calendar/EventRequest.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::calendar {

class frmEvent : public QDialog {
    Q_OBJECT
public:
    frmEvent(AppContext& ctx, const EventRequest& request, QWidget* parent = nullptr);

    // True when opening found no entry for the day (modes 1 and 2): the message
    // has been shown and the dialog is not to be shown.
    bool closedAtOpening() const { return closedAtOpening_; }
    EventDialogMode mode() const { return mode_; }

    EventInput input() const;

    QListWidget* periodList() const { return list_; }
    QLineEdit* descriptionField() const { return description_; }
    QLineEdit* textField() const { return text_; }
    // Index 0 "Beginn später", 1 "Ende früher".
    QLineEdit* amountField(int side) const { return amount_[side]; }
    QRadioButton* minutesOption(int side) const { return minutes_[side]; }
    QRadioButton* lessonsOption(int side) const { return lessons_[side]; }
    QPushButton* saveButton() const { return btnSave_; }
    QPushButton* deleteButton() const { return btnDelete_; }
    QPushButton* closeButton() const { return btnEnde_; }

private:
    void loadEntryOfDay();
    void textChanged();
    void save();
    void deleteEntry();

    AppContext& ctx_;
    EventDialogMode mode_ = EventDialogMode::New;
    QDate day_;
    int classId_ = 0;
    std::vector<DayRun> runs_;
    bool closedAtOpening_ = false;

    QListWidget* list_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLineEdit* amount_[2] = {};
    QRadioButton* minutes_[2] = {};
    QRadioButton* lessons_[2] = {};
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnEnde_ = nullptr;
};

}  // namespace quorvan::calendar

namespace quorvan {
// The name as code written before the subsystem had its own namespace uses it.
using calendar::frmEvent;
}  // namespace quorvan
