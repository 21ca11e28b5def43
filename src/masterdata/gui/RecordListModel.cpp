/*
 * Presents a shared block of list cells as a table, showing selected query columns in a sortable
 * row order without moving the cells themselves. sequence_ holds the 1-based query column of each
 * view column, order_ maps each view row to a cell row, and keys_ caches a view column's texts by
 * cell row for display and sorting. setContent replaces everything in one reset, and dropRows
 * empties the rows but keeps the columns. removeModelRows only takes rows out of the order.
 * cellReader hands out a snapshot for reading cells outside the model.
 */
#include "masterdata/gui/RecordListModel.h"

#include "masterdata/RecordList.h"
#include "masterdata/gui/NavTree.h"

#include <algorithm>
#include <numeric>

namespace quorvan::masterdata {

RecordListModel::RecordListModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Six tree images; a cell's icon number is clamped into 0..5 when painted.
    for (int i = 0; i < 6; ++i) icons_[i] = treeImage(i);
}

void RecordListModel::setContent(ListCells cells, std::vector<int> sequence, int keyColumn)
{
    beginResetModel();
    auto owned = std::make_shared<ListCells>(std::move(cells));
    // Texts read with the rows serve the column that shows them.
    std::vector<QString> read = owned->takeKeys();
    cells_ = std::move(owned);
    sequence_ = std::move(sequence);
    headers_.clear();
    // Each 1-based query column number is shifted to index the 0-based name list.
    for (int q : sequence_) headers_ << listColumnHeader(cells_->columnNames().at(q - 1));
    order_.resize(size_t(cells_->rowCount()));
    std::iota(order_.begin(), order_.end(), 0);
    keys_.assign(sequence_.size(), {});
    if (!read.empty())
        for (size_t j = 0; j < sequence_.size(); ++j)
            if (sequence_[j] == keyColumn + 1) {
                keys_[j] = std::move(read);
                break;
            }
    endResetModel();
}

void RecordListModel::dropRows()
{
    // Already empty: no reset is needed.
    if (order_.empty() && cells_->rowCount() == 0) return;
    beginResetModel();
    // Readers made by cellReader share the old block and keep it alive.
    cells_ = std::make_shared<ListCells>();
    order_.clear();
    order_.shrink_to_fit();
    keys_.assign(sequence_.size(), {});
    endResetModel();
    // The columns stay: the view keeps its header for storing the layout.
}

void RecordListModel::removeModelRows(std::vector<int> rows)
{
    // Removing from the highest row down keeps the rows still to remove in place. Out-of-range
    // rows are skipped, and the cells themselves stay.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int r : rows) {
        if (r < 0 || r >= int(order_.size())) continue;
        beginRemoveRows({}, r, r);
        order_.erase(order_.begin() + r);
        endRemoveRows();
    }
}

QString RecordListModel::tagOf(int row) const { return cells_->tag(order_.at(size_t(row))); }

int RecordListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(order_.size()); }

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(sequence_.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(order_.size())) return {};
    const int row = order_[size_t(index.row())];
    const int column = index.column();
    // Cells are read as they are painted; a failing read (the stick pulled)
    // leaves them empty, and the next command the teacher gives reports it.
    try {
        return cellData(row, column, role);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant RecordListModel::cellData(int row, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole: {
        const auto& keys = keys_[size_t(column)];
        // A cached key list already holds this column's texts, indexed by cell row.
        if (!keys.empty()) return keys[size_t(row)];
        return cells_->text(row, sequence_[size_t(column)] - 1);
    }
    case Qt::DecorationRole:
        // Icons and tags are given for the first column only.
        if (column == 0) return icons_[std::clamp(cells_->icon(row), 0, 5)];
        break;
    case kTagRole:
        if (column == 0) return cells_->tag(row);
        break;
    default: break;
    }
    return {};
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(sequence_.size())) return {};
    if (role == Qt::DisplayRole) return headers_.at(section);
    if (role == kQueryColumnRole) return sequence_[size_t(section)];
    return {};
}

const std::vector<QString>& RecordListModel::keysOf(int column)
{
    auto& keys = keys_[size_t(column)];
    // Filled on first need, e.g. the first sort of a column; it stays empty while there are no
    // rows.
    if (keys.empty() && cells_->rowCount() > 0) keys = cells_->columnTexts(sequence_[size_t(column)] - 1);
    return keys;
}

CellReader RecordListModel::cellReader() const
{
    // Copies of order and sequence and a shared pointer to the cells are captured, so later sorts
    // or resets do not change what the reader sees.
    return [cells = cells_, order = order_, sequence = sequence_](int row, int column) {
        return cells->text(order.at(size_t(row)), sequence.at(size_t(column)) - 1);
    };
}

void RecordListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= int(sequence_.size())) return;
    const auto& keys = keysOf(column);
    // With no keys there is nothing to sort, and no layout signal is sent.
    if (keys.empty()) return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> before = order_;
    if (order == Qt::AscendingOrder)
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            return keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseInsensitive) < 0;
        });
    else
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            return keys[size_t(b)].compare(keys[size_t(a)], Qt::CaseInsensitive) < 0;
        });
    // Selection and current row follow their records.
    const QModelIndexList persistent = persistentIndexList();
    if (!persistent.isEmpty()) {
        // rowOf maps a cell row to its new view row, and each persistent index goes old view row,
        // to cell row through before, to new view row; e.g. before [2,0,1] sorted to [0,1,2] moves
        // old row 0 (cell 2) to row 2.
        std::vector<int> rowOf(before.size());
        for (size_t r = 0; r < order_.size(); ++r) rowOf[size_t(order_[r])] = int(r);
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& i : persistent)
            moved << index(rowOf[size_t(before[size_t(i.row())])], i.column());
        changePersistentIndexList(persistent, moved);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace quorvan::masterdata
