/*
 * A fixed-size dialog lists the names of the records in the table handed over through
 * ctx.handOver.searchSelectionTable and keeps their IDs in the same order. A double click or the
 * save button calls take, which stores a filter for the chosen record in the hand-over (and, for
 * the class table, also its ID) and accepts the dialog. The filter is cleared while the dialog is
 * built, so after the dialog it is set only when a record was taken.
 */
#include "FrmSuchAuswahl.h"

#include "Accessibility.h"
#include "AppContext.h"
#include "DataAccess.h"
#include "FirmEntry.h"
#include "Gui.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace quorvan::masterdata {

FrmSuchAuswahl::FrmSuchAuswahl(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), table_(ctx.handOver.searchSelectionTable)
{
    setObjectName(QStringLiteral("frmSuchAuswahl"));
    setWindowTitle(QStringLiteral("Suchauswahl"));
    setDesignFont(this, 8.25);
    setFixedSize(320, 420);
    // The help keyword names the table, for example "Suchauswahl Klasse".
    keyword_ = QStringLiteral("Suchauswahl ") + table_;

    btnSave_ = new QPushButton(this);
    btnSave_->setObjectName(QStringLiteral("btnSave"));
    btnSave_->setToolTip(QStringLiteral("Speichern"));
    btnSave_->setGeometry(8, 6, 34, 34);
    btnSave_->setFlat(true);
    // The button stays disabled until the list has a current row.
    btnSave_->setEnabled(false);
    applyToolButtons(this, QStringLiteral("Save"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setGeometry(8, 46, 304, 366);
    for (const auto& e : readNameList(ctx_.db, ctx_.scrambler, table_, QString())) {
        list_->addItem(e.caption);
        // ids_ runs parallel to the list: row i holds the record ids_[i], which take relies on.
        ids_.push_back(e.id);
    }
    ctx_.handOver.searchSelectionFilter.clear();

    connect(list_, &QListWidget::itemClicked, this, [this] { btnSave_->setEnabled(true); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { btnSave_->setEnabled(row >= 0); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &FrmSuchAuswahl::take);
    connect(btnSave_, &QPushButton::clicked, this, &FrmSuchAuswahl::take);
    list_->setAccessibleName(table_);
    applyAccessibility(this);
}

void FrmSuchAuswahl::take()
{
    const int row = list_->currentRow();
    // With no current row, or a row without an ID, nothing is taken and the dialog stays open.
    if (row < 0 || row >= int(ids_.size())) return;
    const int id = ids_[size_t(row)];
    ctx_.handOver.searchSelectionFilter = searchSelectionFilter(table_, id);
    // Only the class table also sets searchSelectionClassId; other tables leave it as it was.
    if (table_.compare(Tables::Klasse, Qt::CaseInsensitive) == 0) ctx_.handOver.searchSelectionClassId = id;
    done(QDialog::Accepted);
}

void FrmSuchAuswahl::keyPressEvent(QKeyEvent* e)
{
    // F1 reaches the dialog from whichever control has the focus.
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, keyword_);
        return;
    }
    if (e->key() == Qt::Key_Escape) return;  // no cancel button: Escape does nothing
    // Any other key, Enter among them, gets the dialog's usual handling.
    QDialog::keyPressEvent(e);
}

}  // namespace quorvan::masterdata
