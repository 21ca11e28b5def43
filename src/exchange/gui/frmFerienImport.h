#pragma once

// "Ferien importieren": the events of an iCalendar file within a school year,
// each with its name, first and last day and a check box. Events sharing a day
// with a general free day already stored are marked and start unchecked; those
// stored exactly so already are shown greyed. The checked ones become general
// free days.

#include "exchange/CalendarPeriod.h"
#include "exchange/SchoolHolidayImport.h"

#include <QByteArray>
#include <QDialog>

#include <map>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

class PathLabel;

class frmFerienImport : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Ferien importieren";
    static constexpr const char* kHelpKeyword = "Ferien importieren";
    // Columns of the event list.
    enum Column { NameColumn = 0, FirstColumn, LastColumn, NoteColumn };

    // The periods of each offered school year are read from the file's content
    // (read once by the caller, valid); the school year first shown is the
    // current one when the file has events in it, otherwise the next, the last
    // or the one after next that has.
    frmFerienImport(AppContext& ctx, const QString& path, const QByteArray& content, QWidget* parent = nullptr);

    int schoolYear() const;
    void setSchoolYear(int year);
    // What the import stored; zero until the teacher imported.
    const HolidayImportResult& result() const { return result_; }

    QComboBox* yearList() const { return cmbSchuljahr_; }
    QTreeWidget* eventList() const { return lstTermine_; }
    QPushButton* importButton() const { return btnImport_; }
    QPushButton* cancelButton() const { return btnAbbrechen_; }
    QLabel* summary() const { return lblSumme_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showYear();
    void updateSummary();
    void importChecked();

    AppContext& ctx_;
    std::map<int, std::vector<CalendarPeriod>> periods_;  // per offered school year
    std::vector<HolidayCandidate> candidates_;             // of the shown year, in list order
    HolidayImportResult result_;

    PathLabel* lblFile_ = nullptr;
    QComboBox* cmbSchuljahr_ = nullptr;
    QTreeWidget* lstTermine_ = nullptr;
    QLabel* lblSumme_ = nullptr;
    QPushButton* btnImport_ = nullptr;
    QPushButton* btnAbbrechen_ = nullptr;
};

}  // namespace quorvan::exchange
