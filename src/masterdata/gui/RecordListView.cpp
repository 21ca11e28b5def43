/*
 * Shows the records of one category in a header-sortable tree view backed by a RecordListModel,
 * and keeps per-category column widths and order in the database. fill() reads the layout and
 * rows, sets the widths and sorts by the first column. sortBy() and deleteMarkedRows() act on the
 * rows fill() put in the model. storeLayout() writes back what the user changed, at most once per
 * fill(). Header clicks, layout writes and deletions run inside runCommand.
 */
#include "masterdata/gui/RecordListView.h"

#include "core/AppContext.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Gui.h"
#include "masterdata/RecordList.h"
#include "masterdata/RecordRules.h"
#include "masterdata/gui/RecordListModel.h"

#include <QHeaderView>

#include <algorithm>

namespace quorvan::masterdata {

RecordListView::RecordListView(AppContext& ctx, QWidget* parent)
    : QTreeView(parent), ctx_(ctx), model_(new RecordListModel(this))
{
    setObjectName(QStringLiteral("LV"));
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    // The view's own sorting stays off; header clicks reach sortBy() through the sectionClicked
    // connection below, which keeps its own column and direction.
    setSortingEnabled(false);
    setIconSize(QSize(16, 16));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* h = header();
    h->setSectionsMovable(true);
    h->setSectionsClickable(true);
    h->setStretchLastSection(false);
    h->setSortIndicatorShown(true);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(h, &QHeaderView::sectionClicked, this,
            [this](int column) { runCommand(ctx_, [&] { sortBy(column); }); });
    // Fires only when the selection is non-empty; clearing the selection emits nothing.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectionModel()->hasSelection()) Q_EMIT rowsMarked();
    });
}

void RecordListView::fill(const QString& category)
{
    category_ = category;
    // The first column shown is sorted at once: its texts come with the rows.
    const int n = int(listColumnNames(ctx_.db, category).size());
    const ListLayout layout = readListLayout(ctx_.db, category, n);
    // The layout sequence holds 1-based query column numbers, so the first shown column's 0-based
    // key is one less; with no columns there is no key column (-1).
    const int first = n > 0 ? layout.sequence.front() - 1 : -1;
    ListCells cells(ctx_.db, ctx_.scrambler, category, first);

    // The list is hidden during the refill and shown again only if it was visible before, so a
    // hidden list stays hidden.
    const bool shown = isVisible();
    hide();
    model_->setContent(std::move(cells), layout.sequence, first);
    QHeaderView* h = header();
    // Puts every section back at its logical position; the stored order is carried by the model's
    // column sequence, not by header moves.
    for (int i = 0; i < n; ++i) h->moveSection(h->visualIndex(i), i);
    appliedWidths_ = layout.widthText;
    appliedSequence_ = layout.sequenceText;
    layoutApplied_ = true;

    int used = 0;
    for (int j = 0; j < n; ++j) {
        int width = tw(layout.widths[size_t(j)]);
        // The last column widens to at least the view's width less tw(300) and the widths before
        // it.
        if (j == n - 1) width = std::max(width, this->width() - tw(300) - used);
        setColumnWidth(j, width);
        used += width;
    }
    // A refill restarts at column 0 ascending, so the next click on column 0 sorts descending.
    sortColumn_ = 0;
    sortDescending_ = false;
    model_->sort(0, Qt::AscendingOrder);
    h->setSortIndicator(0, Qt::AscendingOrder);
    if (shown) show();
}

void RecordListView::release()
{
    hide();
    model_->dropRows();
}

void RecordListView::sortBy(int column)
{
    // A second click on the same column flips the direction; another column always starts
    // ascending.
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    } else {
        sortColumn_ = column;
        sortDescending_ = false;
    }
    const Qt::SortOrder order = sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
    model_->sort(column, order);
    header()->setSortIndicator(column, order);
}

void RecordListView::storeLayout()
{
    // Writes once per applied layout; a second call before the next fill() does nothing.
    if (!layoutApplied_) return;
    layoutApplied_ = false;
    const QHeaderView* h = header();
    QString widths, sequence;
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        // Visual order v gives the model column, whose query column number goes into the sequence
        // text. Columns shown as query 2, 1, 3 give "2|1|3|".
        sequence += model_->headerData(logical, Qt::Horizontal, RecordListModel::kQueryColumnRole).toString() +
                    QLatin1Char('|');
        widths += QString::number(h->sectionSize(logical) * kTwipsPerPixel) + QLatin1Char('|');
    }
    runCommand(ctx_, [&] {
        storeListLayout(ctx_.db, ctx_.undo, category_, appliedWidths_, appliedSequence_, widths, sequence);
    });
}

void RecordListView::resetColumnWidths()
{
    if (category_.isEmpty()) return;
    runCommand(ctx_, [&] {
        // Cleared first, so if a later step stops early, storeLayout() writes nothing until a
        // fill() completes.
        layoutApplied_ = false;
        clearListWidths(ctx_.db, ctx_.undo, category_);
        fill(category_);
        show();
    });
}

void RecordListView::deleteMarkedRows(const QString& table)
{
    // Any answer other than Yes, including Cancel, deletes nothing.
    if (ctx_.platform.message(QStringLiteral("Wollen Sie alle markierten Daten löschen?"), MsgButtons::YesNoCancel,
                              MsgIcon::Question, QStringLiteral("Alle Löschen?")) != MsgAnswer::Yes)
        return;
    std::vector<int> marked;
    for (const QModelIndex& i : selectionModel()->selectedRows()) marked.push_back(i.row());
    std::sort(marked.begin(), marked.end(), std::greater<>());  // from the bottom up, as shown
    std::vector<int> deleted;
    const bool done = runCommand(ctx_, [&] {
        Database::Transaction tx(ctx_.db);
        for (int row : marked) {
            const int id = model_->tagOf(row).toInt();
            const QString refusal = deleteRefusal(ctx_.db, table, id);
            // A refused record is reported and skipped; its row stays, and the remaining rows are
            // still tried.
            if (!refusal.isEmpty()) {
                ctx_.platform.message(refusal, MsgButtons::Ok, MsgIcon::Information, kDeleteRefusedTitle);
                continue;
            }
            deleteRecord(ctx_, table, id);
            deleted.push_back(row);
        }
        // Commits only after the loop, so every deletion is in this one transaction.
        tx.commit();
    });
    // Rows leave the model only when runCommand reports success; `deleted` is in descending order
    // like `marked`.
    if (done) model_->removeModelRows(std::move(deleted));
}

}  // namespace quorvan::masterdata
