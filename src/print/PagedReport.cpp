/*
 * Pages through a report with the left button column, keeping the current page between 1 and the
 * page count.
 */
#include "print/PagedReport.h"

#include <algorithm>

namespace quorvan::print {

bool PagedReport::page(PagingRow row, int index)
{
    if (row != PagingRow::Namen) return false;
    int next = currentPage_;
    switch (index) {
    case 0: next = 1; break;
    case 1: next = currentPage_ - 1; break;
    case 2: next = currentPage_ + 1; break;
    case 3: next = pageCount_; break;
    default: return false;
    }
    // Clamping makes "previous" on page 1 stay on page 1. That returns false, so nothing is
    // redrawn.
    next = std::clamp(next, 1, std::max(1, pageCount_));
    if (next == currentPage_) return false;
    currentPage_ = next;
    return true;
}

void PagedReport::setPageCount(int count)
{
    // A count of 0 or below still gives one page.
    pageCount_ = std::max(1, count);
    currentPage_ = std::clamp(currentPage_, 1, pageCount_);
}

QString PagedReport::pageLabel() const
{
    return QStringLiteral("Seite %1 von %2").arg(currentPage_).arg(pageCount_);
}

}  // namespace quorvan::print
