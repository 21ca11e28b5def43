#pragma once

// A report drawn into the preview: the drawing routine of one print type and
// the state it pages through. The same routine draws the screen page at any
// zoom and the printed page at zoom 1.

#include "print/PageGeometry.h"
#include "print/PrintType.h"

#include <QString>

namespace quorvan::print {

class DrawTarget;

// The page font of a print type.
struct PageFont {
    double points = 12.0;
    bool bold = true;
};

// Paging buttons of the preview: the row under the tool bar (btnJM(0) to (3),
// with the page label btnJM(4)) and the column at the left edge (btnNamen).
enum class PagingRow { JM, Namen };

class Report {
public:
    virtual ~Report() = default;

    virtual PrintType type() const = 0;
    virtual PageFont pageFont() const { return {}; }
    // Data read when the window is first activated.
    virtual void load() {}
    // The drawing routine: draws the whole page. It may overwrite the geometry's
    // bottom margin, row height, column width and name column width for its layout.
    virtual void draw(DrawTarget& target, PageGeometry& geometry) = 0;
    // State reset before printing (the class register prints from its first pupil).
    virtual void prepareForPrint() {}

    // The paging buttons, asked after every drawing: whether a row is shown,
    // whether a button can be used and what its tool tip says, and the page
    // label of btnJM(4) (empty: no label).
    virtual bool showsPagingRow(PagingRow) const { return false; }
    virtual bool pagingEnabled(PagingRow, int) const { return true; }
    virtual QString pagingTip(PagingRow, int) const { return QString(); }
    virtual QString pageLabel() const { return QString(); }
    // A paging button was clicked; true when the page is to be redrawn.
    virtual bool page(PagingRow, int) { return false; }

    // Pages and horizontal parts (printed all by PrintAllPages).
    virtual int pageCount() const { return 1; }
    virtual int partCount() const { return 1; }
    virtual int currentPage() const { return 1; }
    virtual int currentPart() const { return 1; }
    virtual void setPosition(int /*page*/, int /*part*/) {}
};

}  // namespace quorvan::print

namespace quorvan {
// The name as code written before the subsystem had its own namespace uses it.
using print::Report;
}  // namespace quorvan
