#pragma once

// frmFehlZeit ("Fehlzeiteneingabe"): creates, changes or deletes the absence
// record of one pupil on one day and previews its mark. The subject comes from
// ctx.handOver: selectedPupilId, presetAbsenceDate (invalid: no fixed day) and
// presetReasonPosition (below 1: the 4th reason).

#include "calendar/AbsenceMark.h"
#include "calendar/AbsenceRecord.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvan {

class AppContext;
class ReasonList;

// Picture1: the 1000 x 1000 twips mark preview.
class MarkPreview : public QWidget {
public:
    explicit MarkPreview(QWidget* parent);
    void setMark(const AbsenceMark& mark);
    const AbsenceMark& mark() const { return mark_; }
    static constexpr int kSideTwips = 1000;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AbsenceMark mark_;
};

class frmFehlZeit : public QDialog {
    Q_OBJECT
public:
    explicit frmFehlZeit(AppContext& ctx, QWidget* parent = nullptr);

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

}  // namespace quorvan
