#pragma once

// frmSchuelerAuswahl ("Welche Schüler?"): which pupils the export writes, by
// class, firm and occupation; the first entry of each list (" Alle Klassen" ...)
// means all. Saving gives the selection; closing otherwise leaves it as it was.

#include "exchange/CsvExport.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

class frmSchuelerAuswahl : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kHelpKeyword = "Welche Schüler?";

    explicit frmSchuelerAuswahl(AppContext& ctx, QWidget* parent = nullptr);

    // The chosen pupils; meaningful once the dialog was accepted (btnSave).
    const PupilSelection& selection() const { return selection_; }

    // Combo1(0) classes, (1) firms, (2) occupations.
    QComboBox* list(int i) const { return combo1_[i]; }
    QPushButton* saveButton() const { return btnSave_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void save();

    AppContext& ctx_;
    PupilSelection selection_;
    QLabel* label1_[3] = {};
    QComboBox* combo1_[3] = {};
    QPushButton* btnSave_ = nullptr;
};

}  // namespace quorvan::exchange
