#pragma once

// frmSerienBrief ("Serienbriefe"): one letter per pupil of a group from one
// template. The teacher sets the markers, chooses the template (one row per
// placeholder appears), fills each row with a text or, through the field menu
// of its label, a field reference, picks the group through the menu of the
// heading, and saves. The dialog only shows what the SerialLetters engine
// finds and makes; every message comes from there.

#include "masterdata/letters/SerialLetters.h"

#include <QDialog>

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;

namespace quorvan {
class AppContext;
}

namespace quorvan::letters {

class frmSerienBrief : public QDialog {
    Q_OBJECT
public:
    explicit frmSerienBrief(AppContext& ctx, QWidget* parent = nullptr);
    ~frmSerienBrief() override;

    QString helpKeyword() const { return QStringLiteral("Serienbrief"); }

    // The group the letters go to (all pupils until one is chosen).
    const PupilGroup& group() const { return group_; }
    // The placeholder rows: label and text box of row 1 .. rowCount().
    int rowCount() const { return int(rows_.size()); }
    QLabel* rowLabel(int row) const { return rows_.at(size_t(row - 1)).label; }
    QLineEdit* rowText(int row) const { return rows_.at(size_t(row - 1)).text; }

    QMenu* groupMenu() const { return mnuPopUp_; }
    QMenu* fieldMenu() const { return mnuPopUp2_; }

    // btnSuchen: the template from the file dialog, its rows built anew.
    void chooseTemplate();
    // An entry of the group menu: the heading, then for a class, firm,
    // occupation or single pupil the search selection.
    void chooseGroup(PupilGroup::Kind kind);
    // btnSave: count, ask, make the letters, report.
    void makeLetters();
    // The field menu for a row; choosing an entry writes "*" + its caption into the row.
    void showFieldMenu(int row, const QPoint& globalPos);
    void showGroupMenu(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Row {
        QLabel* label = nullptr;
        QLineEdit* text = nullptr;
    };

    void buildFieldMenu();
    void rebuildRows();
    void updateSaveButton();
    int rowsPanelWidth() const;
    Markers markers() const;
    QStringList rowValues() const;

    AppContext& ctx_;
    SerialLetters engine_;
    PupilGroup group_;

    QLabel* lblTitel_ = nullptr;
    QLineEdit* txtFlag_[2] = {nullptr, nullptr};
    QLineEdit* txtFile_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnSuchen_ = nullptr;
    QPushButton* btnEnde_ = nullptr;
    QScrollArea* rowsArea_ = nullptr;
    QWidget* rowsPanel_ = nullptr;
    std::vector<Row> rows_;
    QMenu* mnuPopUp_ = nullptr;   // "SchülerMenu": the group
    QMenu* mnuPopUp2_ = nullptr;  // "FeldNamen": the fields
    int fieldMenuRow_ = 0;        // the row whose label opened the field menu
};

}  // namespace quorvan::letters
