#pragma once

// The rows of the record list as a model: the cells stay as read (ListCells) and
// are formatted when the view shows them; a sort computes the sort column's
// texts once and orders the rows by them, keeping the order of equal rows.

#include "core/LazyListRows.h"
#include "masterdata/ListCells.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <memory>
#include <vector>

namespace quorvan::masterdata {

class RecordListModel : public QAbstractTableModel, public LazyListRows {
    Q_OBJECT
public:
    // Header data of a column: the query column it shows (1-based).
    static constexpr int kQueryColumnRole = Qt::UserRole;
    // Data of column 0: the record's ID as text.
    static constexpr int kTagRole = Qt::UserRole;

    explicit RecordListModel(QObject* parent = nullptr);

    // New rows; model column j shows query column sequence[j]. The rows stand in
    // the order read until sort() is called. keyColumn: the query column (0-based
    // over columns 1 .. N-1) whose texts the cells read with the rows.
    void setContent(ListCells cells, std::vector<int> sequence, int keyColumn = -1);
    // Forgets the rows (and their memory), keeping the columns.
    void dropRows();
    // Removes rows given by their model row numbers.
    void removeModelRows(std::vector<int> rows);
    // The record's ID of a model row.
    QString tagOf(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Compares the texts without regard to case; equal rows keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The rows in their order now, read when asked (for the print of the list).
    CellReader cellReader() const override;

private:
    const std::vector<QString>& keysOf(int column);
    QVariant cellData(int row, int column, int role) const;

    std::shared_ptr<const ListCells> cells_ = std::make_shared<ListCells>();
    std::vector<int> sequence_;
    QStringList headers_;
    std::vector<int> order_;                      // model row -> row of cells_
    std::vector<std::vector<QString>> keys_;      // per model column, filled by a sort
    QIcon icons_[6];
};

}  // namespace quorvan::masterdata
