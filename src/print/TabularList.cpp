/*
 * Draws a list snapshot as a paged table, cut by TablePaging into horizontal parts of columns and
 * vertical pages of rows. The row height is measured from the list's font on a scratch image. Each
 * drawing rebuilds the paging from the unzoomed page size and resets an out-of-range position. It
 * then fills the header band and stripes and draws the grid lines, the cell texts cut to fit and
 * the outer frame. A heading line with the print time and the page label comes last. The JM
 * buttons move currentPart_ and the Namen buttons move currentPage_.
 */
#include "print/TabularList.h"

#include "core/AppContext.h"
#include "print/DrawTarget.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvan::print {

namespace {

const QColor kHeaderBand(170, 170, 170);
const QColor kStripe(200, 200, 150);
constexpr double kMargins = 2000.0;  // left and right, top and bottom together
const QString kEllipsis = QStringLiteral("...");

}  // namespace

TabularList::TabularList(AppContext& ctx, ListSnapshot list) : ctx_(ctx), list_(std::move(list)) {}

void TabularList::load() { measureRowHeight(); }

void TabularList::measureRowHeight()
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    DrawTarget t(painter, 1.0 / DrawTarget::kPixel);
    t.setFontName(QStringLiteral("Arial"));
    t.setFontSize(list_.fontPoints);
    t.setBold(list_.fontBold);
    // The height of "XXX" plus four pixels leaves room for the 2-pixel offset that cellText puts
    // above each text.
    rowHeight_ = t.textHeight(QStringLiteral("XXX")) + 4 * DrawTarget::kPixel;
}

TablePaging TabularList::pagingFor(double pageWidth, double pageHeight) const
{
    std::vector<double> widths;
    widths.reserve(list_.columns.size());
    for (const auto& c : list_.columns) widths.push_back(c.widthTwips);
    // The margins are taken once from each side's total: a page 11906 twips wide leaves 9906 for
    // columns.
    return TablePaging(widths, list_.rowCount(), rowHeight_, pageWidth - kMargins, pageHeight - kMargins);
}

QString TabularList::cutText(const DrawTarget& t, const QString& text, double available)
{
    if (t.textWidth(text) <= available) return text;
    // The longest beginning that fits with "..." after it (the width grows with
    // every character, so the search halves the range each step).
    int lo = 0;
    // hi starts one below the full length, since the whole text has already failed to fit.
    int hi = int(text.size()) - 1;
    while (lo < hi) {
        // Rounding mid up keeps the loop moving: with lo 3 and hi 4 it tries 4, so either lo
        // becomes 4 or hi becomes 3.
        const int mid = (lo + hi + 1) / 2;
        if (t.textWidth(text.left(mid) + kEllipsis) <= available)
            lo = mid;
        else
            hi = mid - 1;
    }
    // A beginning of at most one character is dropped, and the cell stays empty instead of showing
    // "x...".
    if (lo <= 1) return QString();
    return text.left(lo) + kEllipsis;
}

double TabularList::textX(ListSnapshot::Alignment alignment, double left, double available, double textWidth)
{
    const double px = DrawTarget::kPixel;
    switch (alignment) {
    // With available = cellRight - left - 4 px, this ends the text 2 pixels before the cell's
    // right edge.
    case ListSnapshot::Alignment::Right: return left + available + 2 * px - textWidth;
    case ListSnapshot::Alignment::Center: return left + 2 * px + (available - textWidth) / 2;
    case ListSnapshot::Alignment::Left: break;
    }
    return left + 2 * px;
}

void TabularList::draw(DrawTarget& t, PageGeometry& g)
{
    const double zoom = g.zoom;
    // A zoom that is zero, negative or NaN draws nothing.
    if (!(zoom > 0)) return;
    // Covers a drawing before load has measured the row height.
    if (rowHeight_ <= 0) measureRowHeight();

    // Layout, at every drawing: the column check, parts, rows per page, pages.
    paging_.emplace(pagingFor(g.pageWidth / zoom, g.pageHeight / zoom));
    const TablePaging& p = *paging_;
    // On the printer, the too-wide message shows until warnedWhilePrinting_ is set by a too-wide
    // layout. A set quietScreenDraw_ silences only the next screen drawing, because it is cleared
    // here.
    const bool quiet = t.isPrinter() ? warnedWhilePrinting_ : quietScreenDraw_;
    if (t.isPrinter())
        warnedWhilePrinting_ = warnedWhilePrinting_ || p.columnTooWide();
    else
        quietScreenDraw_ = false;
    if (p.columnTooWide() && !quiet)
        ctx_.platform.message(QString::fromUtf8(kMsgColumnTooWide), MsgButtons::Ok, MsgIcon::Information);
    // If either position is out of range, both go back to part 1, page 1. An example is page 3
    // when the list now fits on 2 pages.
    if (currentPart_ < 1 || currentPart_ > p.partCount() || currentPage_ < 1 || currentPage_ > p.pageCount()) {
        currentPart_ = 1;
        currentPage_ = 1;
    }

    const double x0 = g.marginLeft;
    const double y0 = g.marginTop;
    const double rh = rowHeight_ * zoom;
    const int first = p.firstColumn(currentPart_);
    const int end = p.endColumn(currentPart_);
    const int firstRow = p.firstRow(currentPage_);
    const int rows = p.rowsOn(currentPage_);
    double tableWidth = 0;
    for (int c = first; c < end; ++c) tableWidth += list_.columns[size_t(c)].widthTwips * zoom;
    // One row height more for the header: 5 data rows take 6 row heights.
    const double tableHeight = (rows + 1) * rh;

    t.fillRect(QRectF(x0, y0, tableWidth, rh), kHeaderBand);
    // Data row k lies at y0 + k*rh, so the 2nd, 4th, ... data rows get the stripe.
    for (int k = 2; k <= rows; k += 2) t.fillRect(QRectF(x0, y0 + k * rh, tableWidth, rh), kStripe);
    // These lines run under the header and between the data rows. The frame drawn later adds the
    // top and bottom.
    for (int k = 1; k <= rows; ++k) t.line(x0, y0 + k * rh, x0 + tableWidth, y0 + k * rh);
    double right = x0;
    for (int c = first; c < end; ++c) {
        right += list_.columns[size_t(c)].widthTwips * zoom;
        t.line(right, y0, right, y0 + tableHeight);
    }

    // The font is scaled with zoom, as rh is.
    t.setFontSize(list_.fontPoints * zoom);
    const double px = DrawTarget::kPixel;
    auto cellText = [&](const QString& text, ListSnapshot::Alignment a, double left, double top, double cellRight) {
        // 2 pixels of padding on each side of the cell.
        const double available = cellRight - left - 4 * px;
        const QString shown = cutText(t, text, available);
        if (shown.isEmpty()) return;
        t.moveTo(textX(a, left, available, t.textWidth(shown)), top + 2 * px);
        t.print(shown);
    };
    double left = x0;
    for (int c = first; c < end; ++c) {
        const auto& column = list_.columns[size_t(c)];
        const double cellRight = left + column.widthTwips * zoom;
        cellText(column.header, column.alignment, left, y0, cellRight);
        for (int r = 0; r < rows; ++r)
            cellText(list_.cell(firstRow + r, c), column.alignment, left, y0 + (r + 1) * rh, cellRight);
        left = cellRight;
    }
    t.rectangle(QRectF(x0, y0, tableWidth, tableHeight));

    // The line above the table: when it was printed, and which page this is.
    t.moveTo(x0, g.marginTop / 2);
    t.print(QStringLiteral("Gedruckt am: ") +
            ctx_.platform.currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    const QString pageText = QStringLiteral("Seite: ") + pageLabel();
    t.moveTo(g.pageWidth - g.marginRight - t.textWidth(pageText), g.marginTop / 2);
    t.print(pageText);
}

bool TabularList::page(PagingRow row, int index)
{
    const int parts = partCount();
    const int pages = pageCount();
    // Index 0 goes to the first position, 1 goes back, 2 goes forward and 3 goes to the last, kept
    // within 1 to last.
    int& position = row == PagingRow::JM ? currentPart_ : currentPage_;
    const int last = row == PagingRow::JM ? parts : pages;
    switch (index) {
    case 0: position = 1; break;
    case 1: position = std::max(1, position - 1); break;
    case 2: position = std::min(last, position + 1); break;
    case 3: position = last; break;
    default: break;  // btnJM(4): redraw only
    }
    // Always true, so even a click that leaves the position unchanged redraws.
    return true;
}

bool TabularList::pagingEnabled(PagingRow row, int index) const
{
    const int position = row == PagingRow::JM ? currentPart_ : currentPage_;
    const int last = row == PagingRow::JM ? partCount() : pageCount();
    // First and back are off on position 1, and forward and last are off on the last position.
    if (index == 0 || index == 1) return position != 1;
    if (index == 2 || index == 3) return position != last;
    return true;
}

QString TabularList::pageLabel() const
{
    // Before the first drawing there is no paging, so no label.
    if (!paging_) return QString();
    return paging_->label(currentPage_, currentPart_);
}

}  // namespace quorvan::print
