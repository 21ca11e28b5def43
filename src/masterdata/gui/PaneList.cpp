// The record list LV of the pane: one column per field of the category, sorted
// as text by a header click, columns remembered per category, and the delete
// of marked rows.

#include "MasterDataPane.h"

#include "AppContext.h"
#include "CommandGuard.h"
#include "Gui.h"
#include "NavTree.h"
#include "Openers.h"
#include "RecordList.h"
#include "RecordRules.h"

#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>

namespace quorvan::masterdata {

namespace {

// Holds the 1-based query column number that a header section shows. In this file it is set only
// on the header item, and kTagRole only on rows, so the two uses of Qt::UserRole do not meet.
constexpr int kQueryColumnRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole;

// Rows compare their texts without regard to case.
class ListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares by the column the tree is sorted on, or column 0 for a row not yet in a tree. Text
    // is compared without case, so numbers sort as text: "10" comes before "9".
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

void MasterDataPane::setupList()
{
    // Built-in sorting stays off, so rows keep their insertion order; sorting happens only through
    // explicit sortItems calls from fillList and sortList.
    lv_->setRootIsDecorated(false);
    lv_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv_->setAllColumnsShowFocus(true);
    lv_->setUniformRowHeights(true);
    lv_->setAlternatingRowColors(true);
    lv_->setSortingEnabled(false);
    lv_->setIconSize(QSize(16, 16));
    lv_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* header = lv_->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, &MasterDataPane::sortList);
    // Selecting any row shows and enables the delete button; an emptied selection leaves the
    // button as it is.
    connect(lv_, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (lv_->selectedItems().isEmpty()) return;
        btnDelete_->show();
        btnDelete_->setEnabled(true);
    });
}

void MasterDataPane::fillList(const QString& category)
{
    currentListName_ = category;
    currentTable_.clear();
    // Key "0" stands for no shown record while the list is on screen.
    currentKey_ = QStringLiteral("0");
    const ListContent content = readListContent(ctx_.db, ctx_.scrambler, category);
    const int n = content.columnCount();

    // The list stays hidden after the rebuild; the caller shows it, as resetColumnWidths does.
    lv_->hide();
    lv_->clear();
    lv_->setColumnCount(n);
    QHeaderView* header = lv_->header();
    // Puts every section back at its own visual position before the stored sequence is applied.
    // For example, with visual order 2,0,1 the loop moves logical 0 to position 0 and then logical
    // 1 to position 1.
    for (int i = 0; i < n; ++i) header->moveSection(header->visualIndex(i), i);

    const ListLayout layout = readListLayout(ctx_.db, category, n);
    // The texts read now are kept so that storeListLayout can pass them along with the new ones;
    // layoutApplied_ marks that there is a layout to store.
    appliedWidths_ = layout.widthText;
    appliedSequence_ = layout.sequenceText;
    layoutApplied_ = true;

    QTreeWidgetItem* head = lv_->headerItem();
    int used = 0;
    for (int j = 0; j < n; ++j) {
        // sequence maps each shown column to a 1-based query column, so q - 1 indexes both
        // columnNames and each row's cells.
        const int q = layout.sequence[size_t(j)];
        head->setText(j, listColumnHeader(content.columnNames.at(q - 1)));
        head->setData(j, kQueryColumnRole, q);
        int width = tw(layout.widths[size_t(j)]);
        // The last column fills what is left of the list less tw(300). For example, with a width
        // of 596, used = 400 and tw(300) = 20, it is at least 176.
        if (j == n - 1) width = std::max(width, lv_->width() - tw(300) - used);
        lv_->setColumnWidth(j, width);
        used += width;
    }

    QList<QTreeWidgetItem*> items;
    items.reserve(int(content.rows.size()));
    for (const auto& row : content.rows) {
        auto* item = new ListItem;
        for (int j = 0; j < n; ++j) item->setText(j, row.cells.at(layout.sequence[size_t(j)] - 1));
        item->setIcon(0, treeImage(row.icon));
        item->setData(0, kTagRole, row.tag);
        items << item;
    }
    // All rows are inserted at once. Resetting sortColumn_ to 0 makes the next click on column 0
    // sort it descending.
    lv_->addTopLevelItems(items);
    sortColumn_ = 0;
    sortDescending_ = false;
    lv_->sortItems(0, Qt::AscendingOrder);
}

void MasterDataPane::sortList(int column)
{
    // Clicking 1, then 1, then 2 gives column 1 ascending, column 1 descending, then column 2
    // ascending.
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    } else {
        sortColumn_ = column;
        sortDescending_ = false;
    }
    lv_->sortItems(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MasterDataPane::storeListLayout()
{
    // The flag is cleared first, so a second call without a new fillList stores nothing.
    if (!layoutApplied_) return;
    layoutApplied_ = false;
    const QHeaderView* header = lv_->header();
    QString widths, sequence;
    // Walks visual positions, so the sequence follows the order on screen. Widths go back to twips
    // through kTwipsPerPixel, and every entry ends with '|'.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        sequence += lv_->headerItem()->data(logical, kQueryColumnRole).toString() + QLatin1Char('|');
        widths += QString::number(header->sectionSize(logical) * kTwipsPerPixel) + QLatin1Char('|');
    }
    runCommand(ctx_, [&] {
        masterdata::storeListLayout(ctx_.db, ctx_.undo, currentListName_, appliedWidths_, appliedSequence_, widths,
                                    sequence);
    });
}

void MasterDataPane::resetColumnWidths()
{
    if (!columnResetEnabled_ || currentListName_.isEmpty()) return;
    runCommand(ctx_, [&] {
        layoutApplied_ = false;
        clearListWidths(ctx_.db, ctx_.undo, currentListName_);
        fillList(currentListName_);
        // fillList leaves the list hidden, so it is shown again here.
        lv_->show();
    });
}

void MasterDataPane::deleteMarkedRows()
{
    // Any answer but Yes, Cancel included, deletes nothing.
    if (ctx_.platform.message(QStringLiteral("Wollen Sie alle markierten Daten löschen?"), MsgButtons::YesNoCancel,
                              MsgIcon::Question, QStringLiteral("Alle Löschen?")) != MsgAnswer::Yes)
        return;
    QTreeWidgetItem* selected = tv_->currentItem();
    // The table is the caption of the tree's current node, or the last list's name when no node is
    // current.
    const QString table = selected ? selected->text(0) : currentListName_;
    std::vector<QTreeWidgetItem*> deleted;
    const bool done = runCommand(ctx_, [&] {
        Database::Transaction tx(ctx_.db);
        // All checks and deletes run in one transaction. A refused row gets its message and stays.
        // Deleted rows are only collected here; they are removed from the list after the command
        // finishes.
        for (int i = lv_->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* row = lv_->topLevelItem(i);
            if (!row->isSelected()) continue;
            // Overwritten for each selected row, so afterwards currentKey_ holds the last row
            // examined.
            currentKey_ = row->data(0, kTagRole).toString();
            const int id = currentKey_.toInt();
            const QString refusal = deleteRefusal(ctx_.db, table, id);
            if (!refusal.isEmpty()) {
                ctx_.platform.message(refusal, MsgButtons::Ok, MsgIcon::Information, kDeleteRefusedTitle);
                continue;
            }
            deleteRecord(ctx_, table, id);
            deleted.push_back(row);
        }
        tx.commit();
    });
    if (!done) return;
    // Rows leave the list only when the command reports success; deleting a QTreeWidgetItem also
    // takes it out of its tree.
    for (auto* row : deleted) delete row;
}

void MasterDataPane::printList()
{
    auto& op = ctx_.service<Openers>();
    // Does nothing while no tabular list opener is wired.
    if (op.tabularList) op.tabularList();
}

}  // namespace quorvan::masterdata
