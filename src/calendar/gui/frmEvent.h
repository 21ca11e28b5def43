#pragma once

// frmEvent ("Unterrichtsausfall"): general free days and lesson cancellations.
// ctx.handOver.eventDialogMode: 0 new entries for selectedDays (class from
// searchSelectionFilter), 1 change and 2 delete the entry of eventDialogDate
// (general ones and those of searchSelectionClassId).

#include "calendar/CalendarEvents.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quorvan {

class AppContext;

class frmEvent : public QDialog {
    Q_OBJECT
public:
    explicit frmEvent(AppContext& ctx, QWidget* parent = nullptr);

    // True when opening found no entry for the day (modes 1 and 2): the message
    // has been shown and the dialog is not to be shown.
    bool closedAtOpening() const { return closedAtOpening_; }
    int mode() const { return mode_; }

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
    int mode_ = 0;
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

}  // namespace quorvan
