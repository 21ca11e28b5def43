#pragma once

// frmFarbenKalender ("Kalenderfarben"): recolours the open calendar slot by
// slot. Every choice shows at once; "Speichern" accepts the colours so far,
// and closing takes back whatever was chosen after that.

#include "calendar/CalendarColours.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

class frmFarbenKalender : public QDialog {
    Q_OBJECT
public:
    // `colours` are the calendar's slots, read and written directly; `redraw`
    // draws the calendar with them.
    frmFarbenKalender(AppContext& ctx, CalendarColours& colours, std::function<void()> redraw,
                      QWidget* parent = nullptr);

    // Label1(i) and Command1(i), i = 1 ... 11 (0 is the hidden template).
    QLabel* swatch(int i) const { return swatches_[i]; }
    QPushButton* slotButton(int i) const { return buttons_[i]; }
    QPushButton* saveButton() const { return btnSave_; }
    QPushButton* closeButton() const { return btnEnde_; }

    void chooseColour(int slot);

    // Every way of closing takes back what was not saved.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showSwatch(int slot);

    AppContext& ctx_;
    CalendarColours& colours_;
    CalendarColours accepted_;
    std::function<void()> redraw_;

    QLabel* swatches_[CalendarColours::kSlots + 1] = {};
    QPushButton* buttons_[CalendarColours::kSlots + 1] = {};
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnEnde_ = nullptr;
};

}  // namespace quorvan::calendar
