#pragma once

// "Kalender exportieren": the general free days, one class's lesson
// cancellations and the public holidays of a school year written as an
// iCalendar file that phone and web calendars import.

#include "exchange/ICalendarExport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

class frmKalenderExport : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Kalender exportieren";
    static constexpr const char* kHelpKeyword = "Kalender exportieren";

    // classId: the class whose cancellations are chosen at first (0: none).
    explicit frmKalenderExport(AppContext& ctx, int classId = 0, QWidget* parent = nullptr);

    // The choice as the controls show it.
    ICalendarExportChoice choice() const;
    // The file written; empty until then.
    const QString& writtenPath() const { return written_; }

    QComboBox* yearList() const { return cmbSchuljahr_; }
    QCheckBox* freeDaysBox() const { return chkFreieTage_; }
    QComboBox* classList() const { return cmbKlasse_; }
    QCheckBox* holidaysBox() const { return chkFeiertage_; }
    QPushButton* exportButton() const { return btnExport_; }
    QPushButton* cancelButton() const { return btnAbbrechen_; }
    QLabel* summary() const { return lblSumme_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void updateSummary();
    void exportFile();

    AppContext& ctx_;
    QString written_;

    QComboBox* cmbSchuljahr_ = nullptr;
    QCheckBox* chkFreieTage_ = nullptr;
    QComboBox* cmbKlasse_ = nullptr;
    QCheckBox* chkFeiertage_ = nullptr;
    QLabel* lblSumme_ = nullptr;
    QPushButton* btnExport_ = nullptr;
    QPushButton* btnAbbrechen_ = nullptr;
};

}  // namespace quorvan::exchange
