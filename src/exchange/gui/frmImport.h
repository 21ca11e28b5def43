#pragma once

// frmImport ("Import von Daten"): the teacher chooses the target table, the
// foreign system and the file; one mapping row per field of the table says where
// its value comes from (a column of the file or a constant, "Freie Eingabe").
// Saving runs the import in one transaction; a large file shows its progress and
// can be cancelled, which imports nothing.

#include "exchange/ForeignSystem.h"
#include "exchange/ImportFile.h"
#include "exchange/ImportMapping.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

class PathLabel;
struct TargetFrame;

class frmImport : public QDialog {
    Q_OBJECT
public:
    // Files with at least this many data records show the progress of their import.
    static constexpr int kProgressFrom = 200;
    static constexpr const char* kHelpKeyword = "Import von Daten";

    explicit frmImport(AppContext& ctx, QWidget* parent = nullptr);
    ~frmImport() override;

    // Whether an import was stored while the window was open (the tree is to be
    // rebuilt then).
    bool imported() const { return imported_; }
    // The mapping as the rows show it; empty before a file is chosen.
    const ImportMapping& mapping() const { return mapping_; }

    QComboBox* targetList() const { return combo1_; }         // Combo1
    QComboBox* systemList() const { return cmbFremdSystem_; }
    QPushButton* searchButton() const { return btnSuchen_; }
    QPushButton* saveButton() const { return btnSave_; }
    QPushButton* closeButton() const { return btnEnde_; }
    QString filePath() const;
    // The controls of the mapping row of a field position (2 ... field count):
    // Label1(i), cmb1(i), Text1(i); null when there is no such row.
    QLabel* rowLabel(int position) const;
    QComboBox* rowSource(int position) const;
    QLineEdit* rowConstant(int position) const;
    int rowCount() const { return int(rows_.size()); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct RowControls {
        int position = 0;
        QLabel* label = nullptr;
        QComboBox* source = nullptr;
        QLineEdit* constant = nullptr;
    };

    void targetChosen();
    void systemChosen(int index);
    void chooseFile();
    void buildRows();
    void sourceChosen(size_t row, int index);
    void runImport();
    ImportTarget target() const;

    AppContext& ctx_;
    ForeignSystem definition_;
    std::optional<ImportFile> file_;
    QString path_;
    ImportMapping mapping_;
    std::vector<RowControls> rows_;
    int systemIndex_ = 0;
    bool imported_ = false;

    QComboBox* combo1_ = nullptr;
    QLabel* systemLabel_ = nullptr;
    QComboBox* cmbFremdSystem_ = nullptr;
    QPushButton* btnSuchen_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnEnde_ = nullptr;
    PathLabel* lblFile_ = nullptr;
    std::unique_ptr<TargetFrame> frame_;
};

}  // namespace quorvan::exchange
