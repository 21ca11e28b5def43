#pragma once

// frmImport ("Import von Daten"): the teacher chooses the target table, the
// foreign system and the file; one mapping row per field of the table says where
// its value comes from (a column of the file or a constant, "Freie Eingabe").
// Saving runs the import in one transaction; a large file shows its progress and
// can be cancelled, which imports nothing.

#include "exchange/ForeignSystem.h"
#include "exchange/gui/ExchangeLayout.h"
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

    QComboBox* targetList() const { return ui_.combo1; }         // Combo1
    QComboBox* systemList() const { return ui_.cmbFremdSystem; }
    QPushButton* searchButton() const { return ui_.btnSuchen; }
    QPushButton* saveButton() const { return ui_.btnSave; }
    QPushButton* closeButton() const { return ui_.btnEnde; }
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

    ExchangeWindowParts ui_;
};

}  // namespace quorvan::exchange
