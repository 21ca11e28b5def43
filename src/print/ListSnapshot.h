#pragma once

// The main window's list as the teacher sees it, handed to the tabular list
// print: the columns in their display order with their widths, headers and
// alignments, the rows in their current order, and the list's font.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quorvan::print {

class ListSnapshot {
public:
    enum class Alignment { Left, Right, Center };

    struct Column {
        QString header;
        double widthTwips = 0;
        Alignment alignment = Alignment::Left;
    };

    // Columns in display order (position 1 first).
    std::vector<Column> columns;
    // Rows as shown; each holds one text per column, in the columns' order.
    std::vector<QStringList> rows;
    // A long list's rows read when they are drawn: when set, rows stays empty and
    // readRows rows are given by readCell(row, column).
    std::function<QString(int row, int column)> readCell;
    int readRows = 0;
    // The list's font: size in points and bold.
    double fontPoints = 8.25;
    bool fontBold = false;

    int columnCount() const { return int(columns.size()); }
    int rowCount() const { return readCell ? readRows : int(rows.size()); }
    // The text of a row in a column; empty where the row holds fewer texts.
    QString cell(int row, int column) const
    {
        if (readCell) return readCell(row, column);
        const QStringList& r = rows[size_t(row)];
        return column < r.size() ? r[column] : QString();
    }
};

}  // namespace quorvan::print
