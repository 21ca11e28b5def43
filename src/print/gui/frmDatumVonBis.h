#pragma once

// frmDatumVonBis ("Datum von / bis"): the period of the absence listing, the
// absence evaluation and the lesson-cancellation report. It shows PeriodTitle,
// opens on PeriodFrom / PeriodTo (the current month while none was chosen in
// this run), offers the previous, the current and the next month, and on "OK"
// writes PeriodFrom and PeriodTo. Closing it any other way leaves them as they were.

#include "print/DateRange.h"

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::print {

class frmDatumVonBis : public QDialog {
    Q_OBJECT
public:
    explicit frmDatumVonBis(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was closed with "OK".
    static bool askPeriod(AppContext& ctx, QWidget* parent = nullptr);

    // The period the pickers show.
    DateRange shownPeriod() const;

    QDateEdit* dtPicker1(int i) const { return dtPicker1_[i]; }
    QPushButton* command1(int i) const { return command1_[i]; }
    QPushButton* btnOK() const { return btnOK_; }
    QLabel* lblTitel() const { return lblTitel_; }

private:
    void showPeriod(const DateRange& period);
    void ok();

    AppContext& ctx_;
    QLabel* lblTitel_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QDateEdit* dtPicker1_[2] = {};
    QPushButton* command1_[3] = {};
    QPushButton* btnOK_ = nullptr;
};

}  // namespace quorvan::print
