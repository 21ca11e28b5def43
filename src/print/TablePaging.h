#pragma once

// How the tabular list is cut: horizontal parts at column boundaries (named
// a, b, c, ...) and vertical pages of whole rows (numbered 1, 2, ...). Lengths
// are twips of the unzoomed page.

#include <QString>

#include <vector>

namespace quorvan::print {

class TablePaging {
public:
    // Column widths in display order, the number of rows, the height of one row
    // (the header row has the same height) and the usable width and height of
    // the page (the page less its margins).
    TablePaging(const std::vector<double>& columnWidths, int rowCount, double rowHeight, double usableWidth,
                double usableHeight);

    // At least 1 each: an empty list still has its header row on one page.
    int partCount() const { return int(partEnds_.size()) - 1; }
    int pageCount() const { return pageCount_; }
    int rowsPerPage() const { return rowsPerPage_; }
    int rowCount() const { return rowCount_; }
    // Some column is wider than the usable width (it gets a part of its own).
    bool columnTooWide() const { return columnTooWide_; }

    // Display positions of a part (1-based part): [firstColumn, endColumn), 0-based.
    int firstColumn(int part) const { return partEnds_[size_t(part - 1)]; }
    int endColumn(int part) const { return partEnds_[size_t(part)]; }
    // Rows of a page (1-based page): the first row (0-based) and how many.
    int firstRow(int page) const { return (page - 1) * rowsPerPage_; }
    int rowsOn(int page) const;

    // The letter of a part: "a" for 1 ... "z" for 26, then "aa", "ab", ...
    static QString partLetter(int part);
    // "1a von 2b": page and part, " von ", the page count and the last part.
    QString label(int page, int part) const;

private:
    std::vector<int> partEnds_;  // with a leading 0: part k covers [end(k-1), end(k))
    int rowCount_ = 0;
    int rowsPerPage_ = 1;
    int pageCount_ = 1;
    bool columnTooWide_ = false;
};

}  // namespace quorvan::print
