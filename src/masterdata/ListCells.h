#pragma once

// The rows of a category as the record list holds them: which records, in which
// order, and the texts of one column to sort by. A row's cells (references as
// the referenced name, dates as YYYY-MM-DD, scrambled or encrypted text plain)
// are read and formatted when the row is asked for, and a few hundred rows are
// kept: a whole school's pupils cost one thin read and the rows on screen.

#include "core/Database.h"

#include <QCache>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorvan {
class Scrambler;
}

namespace quorvan::masterdata {

// A row with every cell as the list shows it.
struct ListRow {
    QString tag;        // the record's ID, empty when Null
    int icon = 1;       // tree image number
    QStringList cells;  // one text per query column 1 .. N-1
};

class ListCells {
public:
    ListCells() = default;
    // Reads which records the category's query gives, in table order, the texts
    // of one query column to sort by (0-based over columns 1 .. N-1; -1: none)
    // and the referenced tables' names. Database and scrambler must outlive the
    // cells.
    ListCells(Database& db, Scrambler& s, const QString& category, int keyColumn = -1);
    ListCells(ListCells&&) = default;
    ListCells& operator=(ListCells&&) = default;

    // Query columns 1 .. N-1 (column 0, the ID, is the row's tag).
    const QStringList& columnNames() const { return columnNames_; }
    int columnCount() const { return int(columnNames_.size()); }
    int rowCount() const { return int(rowids_.size()); }

    // The record's ID as text, empty when Null.
    QString tag(int row) const;
    // Tree image of the row (the pupil's sex for pupils, the closed folder otherwise).
    int icon(int row) const;
    // The text the list shows in a query column (0-based over columns 1 .. N-1);
    // empty when the record has gone since.
    QString text(int row, int column) const;
    // Every row's text in one column, in row order, read in one pass.
    std::vector<QString> columnTexts(int column) const;
    // The texts of the key column read with the rows (handed over once).
    std::vector<QString> takeKeys() { return std::move(keys_); }
    // Every row with every cell, read in one pass.
    std::vector<ListRow> allRows() const;

private:
    struct Column {
        FieldInfo field;
        int refTable = -1;  // index into names_ for references
        bool sealed = false;
    };
    struct Row {
        QStringList cells;  // query columns 0 .. N-1
        int icon = 1;
    };

    Row readRow(const Statement& st, int first) const;
    QString cellText(const Statement& st, int i, int column) const;
    const Row* row(int index) const;

    Database* db_ = nullptr;
    Scrambler* scrambler_ = nullptr;
    TextCipher* cipher_ = nullptr;
    QString sql_;  // the category's query with the row's rowid first, as __rowid
    bool pupils_ = false;
    int mw_ = -1;
    QStringList columnNames_;
    std::vector<Column> columns_;  // query columns 0 .. N-1
    std::vector<QHash<int, QString>> names_;
    std::vector<qint64> rowids_;
    std::vector<QString> keys_;
    std::unique_ptr<QCache<int, Row>> cache_ = std::make_unique<QCache<int, Row>>(512);
};

}  // namespace quorvan::masterdata
