/*
 * Scales the page size and the fixed layout measures by the zoom; at zoom 0.5 the margins are 500
 * twips.
 */
#include "print/PageGeometry.h"

namespace quorvan::print {

void applyPageGeometry(PageGeometry& g, const PageSize& printerPage, double zoom)
{
    g.zoom = zoom;
    g.pageWidth = printerPage.width * zoom;
    g.pageHeight = printerPage.height * zoom;
    g.marginLeft = g.marginRight = g.marginTop = g.marginBottom = 1000.0 * zoom;
    g.nameColumnWidth = 3000.0 * zoom;
    g.rowHeight = 1000.0 * zoom;
}

}  // namespace quorvan::print
