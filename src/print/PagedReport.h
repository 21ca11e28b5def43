#pragma once

// A report that continues on further pages. Its drawing routine lays the page
// out, sets the page count and draws the current page; the preview's column of
// paging buttons (btnNamen) moves between the pages and printing draws them all.

#include "print/Preview.h"

namespace quorvan::print {

class PagedReport : public Report {
public:
    // btnNamen(0) first page, (1) previous, (2) next, (3) last; the other row does nothing.
    bool page(PagingRow row, int index) override;
    bool usesPagingButtons() const override { return pageCount_ > 1; }
    int pageCount() const override { return pageCount_; }
    int currentPage() const override { return currentPage_; }
    void setPosition(int page, int /*part*/) override { currentPage_ = page; }

    // "Seite n von m".
    QString pageLabel() const override;

protected:
    // Sets the page count found by the layout and keeps the current page in range.
    void setPageCount(int count);

private:
    int pageCount_ = 1;
    int currentPage_ = 1;
};

}  // namespace quorvan::print
