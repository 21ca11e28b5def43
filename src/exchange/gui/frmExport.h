#pragma once

// frmExport ("Export von Daten"): the rows of one source written into a
// ";"-separated file. The teacher chooses the source (pupils after asking which
// ones), the foreign system and the file; one row per field says whether the
// column is written and under which header.

#include "exchange/CsvExport.h"
#include "exchange/ForeignSystem.h"
#include "exchange/gui/ExchangeLayout.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {


class frmExport : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kHelpKeyword = "Export von Daten";

    explicit frmExport(AppContext& ctx, QWidget* parent = nullptr);
    ~frmExport() override;

    // Runs the choice of a source as a click on the list does (for pupils it asks
    // which ones). The window does it for the first entry when it is first shown.
    void chooseSource(int index);

    ExportSource source() const { return source_; }
    // The column rows as the window shows them: checked and header as edited.
    std::vector<ExportColumn> columns() const;

    QComboBox* sourceList() const { return ui_.combo1; }  // Combo1
    QComboBox* systemList() const { return ui_.cmbFremdSystem; }
    QPushButton* searchButton() const { return ui_.btnSuchen; }
    QPushButton* saveButton() const { return ui_.btnSave; }
    QPushButton* closeButton() const { return ui_.btnEnde; }
    QString filePath() const;
    // Check1(i) and Text1(i) of a field position (2 ... field count); null when
    // there is no such row.
    QCheckBox* rowCheck(int position) const;
    QLineEdit* rowHeader(int position) const;
    int rowCount() const { return int(rows_.size()); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct RowControls {
        int position = 0;
        QCheckBox* check = nullptr;
        QLineEdit* header = nullptr;
    };

    void systemChosen(int index);
    void chooseFile();
    void buildRows();
    void showPresets();
    void writeFile();

    AppContext& ctx_;
    ExportSource source_ = ExportSource::Pupils;
    ForeignSystem definition_;
    std::vector<ExportColumn> columns_;
    std::vector<RowControls> rows_;
    int systemIndex_ = 0;
    bool sourceAsked_ = false;

    ExchangeWindowParts ui_;
};

}  // namespace quorvan::exchange
