#pragma once

// frmKalender: twelve months as a year planner with Sundays and holidays in
// red, and, by mode, the general free days, a class's lesson cancellations
// beside them, or the pupils' birthdays. Days are selected with the mouse
// (click, Shift, Ctrl); the popup menu creates, changes and deletes calendar
// entries through frmEvent. The same drawing is printed.

#include "calendar/CalendarColours.h"
#include "calendar/CalendarLayout.h"
#include "calendar/CalendarSelection.h"
#include "calendar/DayMarks.h"

#include <QDialog>

#include <vector>

class QAction;
class QMenu;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

class CalendarSurface;
struct SurfaceCell;

class frmKalender : public QDialog {
    Q_OBJECT
public:
    frmKalender(AppContext& ctx, CalendarMode mode, QWidget* parent = nullptr);

    CalendarMode mode() const { return mode_; }
    QDate firstShownMonth() const { return firstMonth_; }
    const CalendarSelection& selection() const { return selection_; }
    const DayMarks& dayMarks() const { return marks_; }
    CalendarColours& colours() { return colours_; }
    // The layout of the surface as it is drawn now.
    CalendarLayout layout() const;
    // The centre of a shown day's cell in pixels of the surface (for the mouse).
    QPoint pointOf(const QDate& day) const;

    // FarbenAktualisieren: loads the marks and redraws the whole calendar.
    void farbenAktualisieren();

    CalendarSurface* surface() const { return pic_; }
    QMenu* popupMenu() const { return mnuPopUp_; }
    QAction* newAction() const { return mnuNeu_; }
    QAction* changeAction() const { return mnuEintrag_; }
    QAction* deleteAction() const { return mnuLoeschen_; }
    // btnJM(0) ... (3): a year back, a month back, a month forward, a year forward.
    QPushButton* jm(int i) const { return btnJM_[i]; }
    QPushButton* holidayButton() const { return btnFeierTage_; }
    QPushButton* printButton() const { return btnDruck_; }
    QPushButton* colourButton() const { return btnFarbe_; }
    QPushButton* saveButton() const { return btnSave_; }
    QPushButton* deleteButton() const { return btnDelete_; }
    QPushButton* closeButton() const { return btnEnde_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void loadMarks();
    std::vector<SurfaceCell> cellsForAssistiveTools() const;
    void render();
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPointF twips, QPoint globalPos);
    void leftClick(const QDate& day, Qt::KeyboardModifiers keys);
    void rightClick(const QDate& day, QPoint globalPos);
    void newEntry();
    void openEntry(int dialogMode);
    void navigate(int button);
    void print();
    void openColours();
    void openHolidays();

    AppContext& ctx_;
    CalendarMode mode_;
    QDate firstMonth_;
    CalendarColours colours_;
    CalendarSelection selection_;
    DayMarks marks_;
    bool drawn_ = false;

    CalendarSurface* pic_ = nullptr;
    QPushButton* btnJM_[4] = {};
    QPushButton* btnFeierTage_ = nullptr;
    QPushButton* btnDruck_ = nullptr;
    QPushButton* btnFarbe_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnEnde_ = nullptr;
    QMenu* mnuPopUp_ = nullptr;
    QAction* mnuNeu_ = nullptr;
    QAction* mnuEintrag_ = nullptr;
    QAction* mnuLoeschen_ = nullptr;
};

}  // namespace quorvan::calendar
