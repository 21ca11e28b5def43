#pragma once

// The page a report is drawn on: the printer's page size and the geometry of
// the page in twips at the preview's zoom.

namespace quorvan::print {

// The printer's page size in twips.
struct PageSize {
    double width = 0;
    double height = 0;
};

// Page geometry in twips, already multiplied by the zoom factor.
struct PageGeometry {
    double zoom = 1.0;
    double pageWidth = 0;
    double pageHeight = 0;
    double marginLeft = 0;
    double marginRight = 0;
    double marginTop = 0;
    double marginBottom = 0;
    double nameColumnWidth = 0;
    double rowHeight = 0;
    double columnWidth = 0;
};

// ApplyPageGeometry: page size times zoom, margins 1000, name column 3000 and
// row height 1000, each times zoom. The column width is left to the report.
void applyPageGeometry(PageGeometry& g, const PageSize& printerPage, double zoom);

}  // namespace quorvan::print
