#pragma once

// frmFehlZeit ("Fehlzeiteneingabe"): creates, changes or deletes the absence
// record of one pupil on one day and previews its mark. It opens on an
// AbsenceRequest: the pupil, the day it is fixed to (invalid: the teacher
// chooses it) and the reason chosen at opening (below 1: the 4th reason).

#include "calendar/AbsenceMark.h"
#include "calendar/AbsenceRequest.h"
#include "calendar/AbsenceRecord.h"
#include "calendar/gui/MarkPreview.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::calendar {

class ReasonList;

class frmFehlZeit : public QDialog {
    Q_OBJECT
public:
    frmFehlZeit(AppContext& ctx, const AbsenceRequest& request, QWidget* parent = nullptr);

    // The inputs as they stand, in the form the save takes them.
    AbsenceInput input() const;

    // Index 0 late arrival, 1 early departure.
    QLineEdit* amountField(int side) const { return amount_[side]; }
    QRadioButton* minutesOption(int side) const { return minutes_[side]; }
    QRadioButton* lessonsOption(int side) const { return lessons_[side]; }
    QCheckBox* excusedBox(int side) const { return excused_[side]; }
    QDateEdit* excusedOnPicker(int side) const { return excusedOn_[side]; }
    QLineEdit* codeField(int side) const { return code_[side]; }
    QComboBox* reasonBox(int side) const { return reason_[side]; }
    QLineEdit* remarkField(int side) const { return remark_[side]; }
    QCheckBox* wholeDayBox() const { return wholeDay_; }
    QDateEdit* dayPicker() const { return day_; }
    QPushButton* saveButton() const { return btnSave_; }
    QPushButton* deleteButton() const { return btnDelete_; }
    MarkPreview* preview() const { return preview_; }

private:
    void buildFrame(int side, QGroupBox* frame);
    void load();
    void fillFromRecord(const AbsenceRecord& r);
    void reasonChosen(int side);
    void wholeDayToggled(bool on);
    void updateMark();
    void updateDeleteButton();
    void save();
    void deleteRecord();

    AppContext& ctx_;
    ReasonList& reasons_;
    AbsenceRequest request_;
    int pupilId_ = 0;
    bool loaded_ = false;

    QLineEdit* surname_ = nullptr;
    QLineEdit* firstName_ = nullptr;
    QDateEdit* day_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QCheckBox* wholeDay_ = nullptr;
    MarkPreview* preview_ = nullptr;
    QLineEdit* amount_[2] = {};
    QRadioButton* minutes_[2] = {};
    QRadioButton* lessons_[2] = {};
    QCheckBox* excused_[2] = {};
    QDateEdit* excusedOn_[2] = {};
    QLineEdit* code_[2] = {};
    QComboBox* reason_[2] = {};
    QLineEdit* remark_[2] = {};
};

}  // namespace quorvan::calendar

namespace quorvan {
// The name as code written before the subsystem had its own namespace uses it.
using calendar::frmFehlZeit;
}  // namespace quorvan
