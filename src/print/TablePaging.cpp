#include "print/TablePaging.h"

#include <algorithm>
#include <cmath>

namespace quorvan::print {

TablePaging::TablePaging(const std::vector<double>& widths, int rowCount, double rowHeight, double usableWidth,
                         double usableHeight)
    : rowCount_(std::max(0, rowCount))
{
    // Parts: a column that no longer fits ends the part before it; a column
    // wider than the page forms a part of its own.
    partEnds_.push_back(0);
    double used = 0;
    const int n = int(widths.size());
    for (int i = 0; i < n; ++i) {
        const double w = widths[size_t(i)];
        if (w > usableWidth) columnTooWide_ = true;
        if (used + w > usableWidth) {
            if (used > 0) partEnds_.push_back(i);
            used = w;
        } else {
            used += w;
        }
    }
    if (n > 0 && partEnds_.back() != n) partEnds_.push_back(n);
    // A list without columns still has one (empty) part.
    if (partEnds_.size() < 2) partEnds_.push_back(n);

    // One row of the page is the header. Even when a row is higher than the
    // page, every page shows at least one row, so paging always ends.
    if (rowHeight > 0 && std::isfinite(rowHeight) && std::isfinite(usableHeight))
        rowsPerPage_ = int(std::clamp(std::floor((usableHeight - rowHeight) / rowHeight), 1.0, 1.0e9));
    else
        rowsPerPage_ = 1;
    pageCount_ = std::max(1, (rowCount_ + rowsPerPage_ - 1) / rowsPerPage_);
}

int TablePaging::rowsOn(int page) const
{
    if (page < 1 || page > pageCount_) return 0;
    if (page < pageCount_) return rowsPerPage_;
    return rowCount_ - (pageCount_ - 1) * rowsPerPage_;
}

QString TablePaging::partLetter(int part)
{
    if (part < 1) return QString();
    QString letters;
    for (int k = part; k > 0; k = (k - 1) / 26) letters.prepend(QChar(u'a' + (k - 1) % 26));
    return letters;
}

QString TablePaging::label(int page, int part) const
{
    return QString::number(page) + partLetter(part) + QStringLiteral(" von ") + QString::number(pageCount_) +
           partLetter(partCount());
}

}  // namespace quorvan::print
