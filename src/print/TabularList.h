#pragma once

// The tabular list ("Tabellarische Auflistung"): the main window's list drawn
// as a table with its columns in their order and widths and its rows in their
// order, cut into horizontal parts at column boundaries and into pages of
// whole rows. The preview pages through parts and pages; printing draws every
// page and part in the order 1a, 1b, ..., 2a, 2b, ...

#include "print/ListSnapshot.h"
#include "print/Preview.h"
#include "print/TablePaging.h"

#include <QString>

#include <optional>

namespace quorvan {
class AppContext;
}

namespace quorvan::print {

inline constexpr const char* kMsgColumnTooWide =
    "Mindestens eine Spalte Ihrer tabellarischen Ansicht ist zu breit für diese Druckausgabe..., bitte korrigieren "
    "Sie diese in der Anzeige des Hauptfensters.";

class TabularList : public Report {
public:
    TabularList(AppContext& ctx, ListSnapshot list);

    PrintType type() const override { return PrintType::TabellarischeAuflistung; }
    // The page font takes the size and bold of the list's font.
    PageFont pageFont() const override { return {list_.fontPoints, list_.fontBold}; }
    // Measures the row height in the list's font.
    void load() override;
    void draw(DrawTarget& target, PageGeometry& geometry) override;
    // Printing shows the column check message once for the whole print; the
    // screen page drawn again after it does not repeat it.
    void prepareForPrint() override
    {
        warnedWhilePrinting_ = false;
        quietScreenDraw_ = true;
    }

    bool usesPagingButtons() const override { return true; }
    bool page(PagingRow row, int index) override;
    bool pagingEnabled(PagingRow row, int index) const override;
    QString pageLabel() const override;

    int pageCount() const override { return paging_ ? paging_->pageCount() : 1; }
    int partCount() const override { return paging_ ? paging_->partCount() : 1; }
    int currentPage() const override { return currentPage_; }
    int currentPart() const override { return currentPart_; }
    void setPosition(int page, int part) override
    {
        currentPage_ = page;
        currentPart_ = part;
    }

    const ListSnapshot& list() const { return list_; }
    // Height of a row on the unzoomed page: "XXX" in the list's font plus 4 pixels.
    double rowHeight() const { return rowHeight_; }
    // The parts and pages on a page of this size (unzoomed twips, margins of 1000).
    TablePaging pagingFor(double pageWidth, double pageHeight) const;
    // The paging of the latest drawing.
    const std::optional<TablePaging>& paging() const { return paging_; }

    // A cell's text within the available width in the target's font: cut from
    // its end and followed by "..." when it is too wide; a text cut down to a
    // single character becomes empty.
    static QString cutText(const DrawTarget& target, const QString& text, double available);
    // The x of a text of the width in a cell from left with the available width
    // (the cell less 4 pixels): 2 pixels in from the left or the right edge, or centred.
    static double textX(ListSnapshot::Alignment alignment, double left, double available, double textWidth);

private:
    void measureRowHeight();

    AppContext& ctx_;
    ListSnapshot list_;
    double rowHeight_ = 0;
    int currentPage_ = 1;
    int currentPart_ = 1;
    std::optional<TablePaging> paging_;
    bool warnedWhilePrinting_ = false;
    bool quietScreenDraw_ = false;
};

}  // namespace quorvan::print
