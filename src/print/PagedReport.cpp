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
    next = std::clamp(next, 1, std::max(1, pageCount_));
    if (next == currentPage_) return false;
    currentPage_ = next;
    return true;
}

void PagedReport::setPageCount(int count)
{
    pageCount_ = std::max(1, count);
    currentPage_ = std::clamp(currentPage_, 1, pageCount_);
}

bool PagedReport::pagingEnabled(PagingRow row, int index) const
{
    if (row != PagingRow::Namen) return false;
    return index < 2 ? currentPage_ > 1 : currentPage_ < pageCount_;
}

QString PagedReport::pagingTip(PagingRow row, int index) const
{
    static const char* const kTips[] = {"Erste Seite", "Vorige Seite", "Nächste Seite", "Letzte Seite"};
    return row == PagingRow::Namen && index >= 0 && index < 4 ? QString::fromUtf8(kTips[index]) : QString();
}

QString PagedReport::pageLabel() const
{
    if (pageCount_ <= 1) return QString();
    return QStringLiteral("Seite %1 von %2").arg(currentPage_).arg(pageCount_);
}

}  // namespace quorvan::print
