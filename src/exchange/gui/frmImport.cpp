/*
 * Lets the teacher map the columns of a CSV file onto the fields of a chosen table and import it.
 * Choosing a file, or changing the target or the foreign system once a file is loaded, rebuilds
 * mapping_ through ImportMapping::build and, from it, one row of label, source box and constant
 * field per mapping row in rows_. Edits in those controls are written straight back into mapping_.
 * Saving passes the loaded file_ and mapping_ to CsvImport, with a cancellable progress callback
 * for large files, and shows the result.
 */
#include "exchange/gui/frmImport.h"

#include "core/AppContext.h"
#include "core/gui/Gui.h"
#include "exchange/CsvImport.h"
#include "exchange/gui/ExchangeLayout.h"
#include "core/gui/CommandGuard.h"
#include "exchange/gui/PathLabel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvan::exchange {

namespace {

// Description and patterns separated by "|", in the form askOpenFile takes.
const QString kFileFilter = QStringLiteral("*.CSV|*.CSV;*.csv");

// Column headings of the mapping grid: the label's own font made bold.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

frmImport::frmImport(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      ctx_(ctx)
{
    QStringList entries;
    // The entries keep the order of importTargets, so the index in combo1 is the index into
    // importTargets that target() uses.
    for (const auto& e : importTargets()) entries << e.caption;
    ui_ = buildExchangeWindow(
        this,
        {QStringLiteral("frmImport"), QStringLiteral("Import von Daten"), QStringLiteral("Fenster Schliessen"),
         QStringLiteral("Ziel"), entries, 9600},
        ctx_.folder(QString::fromUtf8(ForeignSystem::kFolder)));

    // The slots listen to activated, which fires on the user's choices and not on index changes
    // made in code; each work slot runs inside runCommand.
    connect(ui_.combo1, &QComboBox::activated, this, [this] { runCommand(ctx_, [this] { targetChosen(); }); });
    connect(ui_.cmbFremdSystem, &QComboBox::activated, this,
            [this](int index) { runCommand(ctx_, [this, index] { systemChosen(index); }); });
    connect(ui_.btnSuchen, &QPushButton::clicked, this, [this] { runCommand(ctx_, [this] { chooseFile(); }); });
    connect(ui_.btnSave, &QPushButton::clicked, this, [this] { runCommand(ctx_, [this] { runImport(); }); });
    connect(ui_.btnEnde, &QPushButton::clicked, this, &QDialog::reject);
}

frmImport::~frmImport() = default;

QString frmImport::filePath() const { return ui_.lblFile->path(); }

// With no current item the index -1 is clamped to 0, which gives the first target.
ImportTarget frmImport::target() const { return importTargets().at(size_t(std::max(0, ui_.combo1->currentIndex()))).target; }

void frmImport::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, QString::fromUtf8(kHelpKeyword));
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmImport::targetChosen()
{
    ui_.btnSuchen->setVisible(true);
    ui_.btnSuchen->setEnabled(true);
    // Rows of another table would write its fields into this one: they follow the target.
    if (file_ && mapping_.target() != target()) buildRows();
}

void frmImport::systemChosen(int index)
{
    if (index == systemIndex_) return;  // the rows keep what the teacher chose
    systemIndex_ = index;
    // The definition is reset first, so index 0 or a description that cannot be read leaves the
    // rows built without any foreign-system definition.
    definition_ = ForeignSystem();
    if (index > 0) {
        const QString name = ui_.cmbFremdSystem->itemText(index);
        const auto loaded = ForeignSystem::load(ctx_.folder(QString::fromUtf8(ForeignSystem::kFolder)), name);
        if (loaded)
            definition_ = *loaded;
        else
            ctx_.platform.message(QStringLiteral("Die Beschreibung \"") + name +
                                      QStringLiteral("\" kann nicht gelesen werden."),
                                  MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Import von Daten"));
    }
    // Without a file there are no rows yet; the definition takes effect when a file is chosen.
    if (file_) buildRows();
}

void frmImport::chooseFile()
{
    const QString path = ctx_.platform.askOpenFile(QStringLiteral("Import von Daten"),
                                                   ctx_.folder(QString::fromUtf8(ForeignSystem::kFolder)), kFileFilter);
    // An empty path means the file choice was cancelled.
    if (path.isEmpty()) return;
    QString error;
    auto file = ImportFile::read(path, &error);
    // On a read failure the message shows the path and the reader's error, and the earlier file
    // and rows stay as they were.
    if (!file) {
        ctx_.platform.message(QStringLiteral("Die Datei '") + path + QStringLiteral("' kann nicht gelesen werden (") +
                                  error + QStringLiteral(")."),
                              MsgButtons::Ok, MsgIcon::Critical, QString::fromUtf8(CsvImport::kTitle));
        return;
    }
    file_ = std::move(file);
    ui_.lblFile->setPath(path);
    buildRows();
}

void frmImport::buildRows()
{
    // Until the rows stand, nothing is to be imported.
    ui_.btnSave->setEnabled(false);
    // file_ must hold a value here; every caller checks or sets it first. The mapping combines the
    // table's fields, the file's header names and the current definition.
    mapping_ = ImportMapping::build(ctx_.db, target(), file_->headerNames(), definition_);
    rows_.clear();
    beginRows(ui_.frame);

    QGridLayout* grid = ui_.frame.grid;
    QWidget* host = ui_.frame.rows;
    // Column 0 holds the labels, 1 the dividing line, 2 the source box and 3 the constant field;
    // grid row 0 holds the headings, so mapping row k sits in grid row k + 1.
    grid->addWidget(heading(QStringLiteral("Feld"), host), 0, 0);
    grid->addWidget(heading(QStringLiteral("Quelle"), host), 0, 2);
    grid->addWidget(heading(QStringLiteral("Wert"), host), 0, 3);
    auto* line = new QFrame(host);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);

    const QStringList choices = mapping_.sourceChoices();
    for (size_t k = 0; k < mapping_.rows().size(); ++k) {
        const MappingRow& row = mapping_.rows()[k];
        const int gridRow = int(k) + 1;
        RowControls c;
        c.position = row.position;
        c.label = new QLabel(row.label, host);
        c.label->setObjectName(QStringLiteral("Label1_%1").arg(row.position));
        if (row.label != row.field) c.label->setToolTip(QStringLiteral("Feld ") + row.field);
        c.source = new QComboBox(host);
        c.source->setObjectName(QStringLiteral("cmb1_%1").arg(row.position));
        c.source->setAccessibleName(row.label);
        c.source->addItems(choices);
        // row.source is used directly as the index into choices.
        c.source->setCurrentIndex(row.source);
        c.source->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c.source->setMinimumContentsLength(12);
        c.constant = new QLineEdit(row.constant, host);
        c.constant->setObjectName(QStringLiteral("Text1_%1").arg(row.position));
        c.constant->setAccessibleName(row.label + QStringLiteral(" (Freie Eingabe)"));
        // The length limit applies only to text fields with a positive width.
        if ((row.type == FieldType::Text) && row.width > 0) c.constant->setMaxLength(row.width);
        QSizePolicy keep = c.constant->sizePolicy();
        // A hidden constant field keeps its space, so the columns do not shift when a source
        // switches between a file column and free input.
        keep.setRetainSizeWhenHidden(true);
        c.constant->setSizePolicy(keep);
        c.constant->setVisible(row.freeInput());
        c.label->setBuddy(c.source);
        grid->addWidget(c.label, gridRow, 0);
        grid->addWidget(c.source, gridRow, 2);
        grid->addWidget(c.constant, gridRow, 3);
        // The lambdas capture the row index k; source changes go through sourceChosen and constant
        // edits go straight into mapping row k, so mapping_ always holds what the rows show.
        connect(c.source, &QComboBox::currentIndexChanged, this, [this, k](int index) { sourceChosen(k, index); });
        connect(c.constant, &QLineEdit::textChanged, this,
                [this, k](const QString& text) { mapping_.rows()[k].constant = text; });
        rows_.push_back(c);
    }
    // The line spans the heading row and every mapping row, and at least one grid row when the
    // mapping is empty.
    grid->addWidget(line, 0, 1, std::max(1, int(rows_.size()) + 1), 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    // The stretch below the last row keeps the rows packed at the top.
    grid->setRowStretch(int(rows_.size()) + 1, 1);
    endRows(ui_.frame);
    ui_.btnSave->setEnabled(true);
}

void frmImport::sourceChosen(size_t row, int index)
{
    // Indices past rows_ and -1 from a cleared box are ignored.
    if (row >= rows_.size() || index < 0) return;
    mapping_.rows()[row].source = index;
    // Source index 0 stands for free input, so only then is the constant field visible.
    rows_[row].constant->setVisible(index == 0);
}

QLabel* frmImport::rowLabel(int position) const
{
    // Linear search by field position; a position with no row gives null, as in the two lookups
    // below.
    for (const auto& r : rows_)
        if (r.position == position) return r.label;
    return nullptr;
}

QComboBox* frmImport::rowSource(int position) const
{
    for (const auto& r : rows_)
        if (r.position == position) return r.source;
    return nullptr;
}

QLineEdit* frmImport::rowConstant(int position) const
{
    for (const auto& r : rows_)
        if (r.position == position) return r.constant;
    return nullptr;
}

void frmImport::runImport()
{
    if (!file_) return;
    const int total = int(file_->records().size());
    std::unique_ptr<QProgressDialog> progress;
    ImportProgress onProgress;
    // Below kProgressFrom records no dialog is made and onProgress stays empty.
    if (total >= kProgressFrom) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Die Daten werden importiert …"),
                                                     QStringLiteral("Abbrechen"), 0, total, this);
        progress->setObjectName(QStringLiteral("ImportProgress"));
        progress->setWindowTitle(QString::fromUtf8(CsvImport::kTitle));
        progress->setWindowModality(Qt::WindowModal);
        // Shown at once, and it neither closes nor resets by itself, so it stays until
        // progress.reset below.
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setValue(0);
        // The value is updated about a hundred times at most: 1000 records give step 10, so
        // setValue runs at 10, 20 … and at the last record; 250 records give step 2.
        const int step = std::max(1, total / 100);
        QProgressDialog* p = progress.get();
        onProgress = [p, step](int done, int all) {
            if (done % step == 0 || done == all) p->setValue(done);
            // Returning false after a cancel tells the import to stop.
            return !p->wasCanceled();
        };
    }
    const ImportResult result = CsvImport(ctx_).run(*file_, mapping_, onProgress);
    // The progress dialog is destroyed before the result message appears.
    progress.reset();
    // imported_ only ever turns true, so one stored import stays reported for the whole session of
    // the window.
    if (result.imported()) imported_ = true;
    const ExchangeMessage m = result.message();
    ctx_.platform.message(m.text, MsgButtons::Ok, m.icon, m.title);
}

}  // namespace quorvan::exchange
