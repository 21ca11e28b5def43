/*
 * Export window: the teacher picks a source, optionally a foreign-system definition, then a file,
 * and ticks and names columns before saving. columns_ holds the columns for the current source and
 * definition; rows_ holds one check box and header field per column, in the same order.
 * showPresets copies columns_ into the rows, and columns() copies the rows back. chooseFile builds
 * both, and systemChosen re-applies presets to them. writeFile hands the merged columns and the
 * pupil selection kept in the ExportPupilSelection service to CsvExport.
 */
#include "exchange/gui/frmExport.h"

#include "core/AppContext.h"
#include "core/gui/Gui.h"
#include "exchange/gui/ExchangeLayout.h"
#include "exchange/gui/ExportPupilSelection.h"
#include "core/gui/CommandGuard.h"
#include "exchange/gui/PathLabel.h"
#include "exchange/gui/frmSchuelerAuswahl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvan::exchange {

namespace {

const QString kFileFilter = QStringLiteral("*.CSV|*.CSV;*.csv");

}  // namespace

frmExport::frmExport(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      ctx_(ctx)
{
    QStringList entries;
    for (const auto& e : exportSources()) entries << e.caption;
    ui_ = buildExchangeWindow(
        this,
        {QStringLiteral("frmExport"), QStringLiteral("Export von Daten"), QStringLiteral("Kalender schliessen"),
         QStringLiteral("Quelle"), entries, 7800},
        ctx_.folder(QString::fromUtf8(ForeignSystem::kFolder)));

    // Choosing a source is not wrapped here; chooseSource wraps only the pupil dialog it may open.
    connect(ui_.combo1, &QComboBox::activated, this, [this](int index) { chooseSource(index); });
    connect(ui_.cmbFremdSystem, &QComboBox::activated, this,
            [this](int index) { runCommand(ctx_, [this, index] { systemChosen(index); }); });
    connect(ui_.btnSuchen, &QPushButton::clicked, this, [this] { runCommand(ctx_, [this] { chooseFile(); }); });
    connect(ui_.btnSave, &QPushButton::clicked, this, [this] { runCommand(ctx_, [this] { writeFile(); }); });
    connect(ui_.btnEnde, &QPushButton::clicked, this, &QDialog::reject);
}

frmExport::~frmExport() = default;

QString frmExport::filePath() const { return ui_.lblFile->path(); }

void frmExport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // sourceAsked_ limits this to the first show. The zero-delay timer lets the show finish before
    // the pupil dialog's exec starts.
    if (sourceAsked_) return;
    sourceAsked_ = true;
    // The first source is chosen at load; for pupils that asks which ones, over this window.
    QTimer::singleShot(0, this, [this] { chooseSource(ui_.combo1->currentIndex()); });
}

void frmExport::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, QString::fromUtf8(kHelpKeyword));
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmExport::chooseSource(int index)
{
    // An index outside the source list is ignored.
    if (index < 0 || index >= int(exportSources().size())) return;
    if (ui_.combo1->currentIndex() != index) ui_.combo1->setCurrentIndex(index);
    source_ = exportSources()[size_t(index)].source;
    if (source_ == ExportSource::Pupils) {
        runCommand(ctx_, [this] {
            frmSchuelerAuswahl choose(ctx_, this);
            // The selection changes only when the pupil dialog is accepted; cancelling keeps the
            // earlier choice.
            if (choose.exec() == QDialog::Accepted) ctx_.service<ExportPupilSelection>().selection = choose.selection();
        });
    }
    ui_.btnSuchen->setEnabled(true);
    // Rows built for the former source stay on screen, but saving is off until chooseFile builds
    // rows for this one.
    ui_.btnSave->setEnabled(false);
}

void frmExport::systemChosen(int index)
{
    if (index == systemIndex_) return;  // the rows keep what the teacher chose
    systemIndex_ = index;
    // Entry 0 is the plain CSV file and keeps the empty definition. A definition that fails to
    // load also leaves it empty, after the warning.
    definition_ = ForeignSystem();
    if (index > 0) {
        const QString name = ui_.cmbFremdSystem->itemText(index);
        const auto loaded = ForeignSystem::load(ctx_.folder(QString::fromUtf8(ForeignSystem::kFolder)), name);
        if (loaded)
            definition_ = *loaded;
        else
            ctx_.platform.message(QStringLiteral("Die Beschreibung \"") + name +
                                      QStringLiteral("\" kann nicht gelesen werden."),
                                  MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Export von Daten"));
    }
    // Rows already built take the presets of the new definition.
    if (!columns_.empty()) {
        CsvExport::applyPresets(columns_, definition_);
        showPresets();
    }
}

void frmExport::chooseFile()
{
    // The proposed name is the definitions folder plus the source's caption and ".CSV"; a source
    // captioned X gives "<folder>/X.CSV".
    const QString proposed = ctx_.folder(QString::fromUtf8(ForeignSystem::kFolder)) + QLatin1Char('/') +
                             exportSource(source_).caption + QStringLiteral(".CSV");
    const QString path = ctx_.platform.askSaveFile(QStringLiteral("Export von Daten"), proposed, kFileFilter);
    // Cancelling the file dialog leaves columns, rows and file as they were.
    if (path.isEmpty()) return;
    columns_ = CsvExport(ctx_).columns(source_, definition_);
    ui_.lblFile->setPath(path);
    buildRows();
    ui_.btnSave->setEnabled(true);
}

void frmExport::buildRows()
{
    rows_.clear();
    beginRows(ui_.frame);
    QGridLayout* grid = ui_.frame.grid;
    QWidget* host = ui_.frame.rows;
    for (size_t k = 0; k < columns_.size(); ++k) {
        const ExportColumn& c = columns_[k];
        RowControls r;
        r.position = c.position;
        r.check = new QCheckBox(c.caption, host);
        r.check->setObjectName(QStringLiteral("Check1_%1").arg(c.position));
        if (c.caption != c.field) r.check->setToolTip(QStringLiteral("Feld ") + c.field);
        r.header = new QLineEdit(host);
        r.header->setObjectName(QStringLiteral("Text1_%1").arg(c.position));
        r.header->setAccessibleName(c.caption + QStringLiteral(" (Spaltenüberschrift)"));
        discardApostropheKey(r.header);
        QSizePolicy keep = r.header->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        // The header keeps its space while hidden, so unticking a column does not shift the grid.
        r.header->setSizePolicy(keep);
        grid->addWidget(r.check, int(k), 0);
        grid->addWidget(r.header, int(k), 1);
        QLineEdit* header = r.header;
        // Unticking only hides the header field; its text stays and is still read by columns().
        connect(r.check, &QCheckBox::toggled, header, &QWidget::setVisible);
        rows_.push_back(r);
    }
    grid->setColumnStretch(1, 1);
    // An extra stretching row after the last one keeps the rows at the top when they are fewer
    // than the frame can show.
    grid->setRowStretch(int(rows_.size()), 1);
    // Presets go in before endRows, so the rows appear already filled.
    showPresets();
    endRows(ui_.frame);
}

void frmExport::showPresets()
{
    for (size_t k = 0; k < rows_.size() && k < columns_.size(); ++k) {
        rows_[k].check->setChecked(columns_[k].checked);
        rows_[k].header->setText(columns_[k].header);
        rows_[k].header->setVisible(columns_[k].checked);
    }
}

std::vector<ExportColumn> frmExport::columns() const
{
    // Starts from columns_, so every field the rows do not show passes through unchanged; only
    // checked and header come from the widgets.
    std::vector<ExportColumn> out = columns_;
    for (size_t k = 0; k < rows_.size() && k < out.size(); ++k) {
        out[k].checked = rows_[k].check->isChecked();
        out[k].header = rows_[k].header->text();
    }
    return out;
}

QCheckBox* frmExport::rowCheck(int position) const
{
    // Rows are found by the column's position, not by row index; nullptr when no row has it.
    for (const auto& r : rows_)
        if (r.position == position) return r.check;
    return nullptr;
}

QLineEdit* frmExport::rowHeader(int position) const
{
    for (const auto& r : rows_)
        if (r.position == position) return r.header;
    return nullptr;
}

void frmExport::writeFile()
{
    const QString path = filePath();
    // Nothing happens before a file has been chosen, or when the source gave no columns.
    if (path.isEmpty() || columns_.empty()) return;
    // Another source disables saving until a file is chosen again: the rows are this source's.
    const ExportResult result =
        CsvExport(ctx_).run(source_, ctx_.service<ExportPupilSelection>().selection, columns(), path);
    const ExchangeMessage m = result.message();
    ctx_.platform.message(m.text, MsgButtons::Ok, m.icon, m.title);
}

}  // namespace quorvan::exchange
