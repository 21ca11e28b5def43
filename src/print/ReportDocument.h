#pragma once

// Printing a report as the preview prints it: every page at zoom 1 onto the
// printer in the report's page font, bold, line width 1.7 pixels; the pages of
// a report that continues are all printed, a new printer page before each but
// the first. The preview's print button and the command line both print here,
// and the command line also writes PDF files with it.

#include "print/Preview.h"

#include <QString>

#include <vector>

class QPrinter;

namespace quorvan {
class DrawTarget;
}

namespace quorvan::print {

class ReportDocument {
public:
    // Draws all pages and parts of the report (1a, 1b, ..., 2a, ...) and returns
    // their number; the report's position is restored afterwards. With
    // newPageFirst the first page also starts on a new printer page (a further
    // report in the same document).
    static int drawAllPages(DrawTarget& target, Report& report, const PageGeometry& geometry, bool newPageFirst = false);

    // Writes the reports into one PDF file on DIN A4 (landscape when asked),
    // each report starting on a new page. The number of pages written, or -1
    // with the reason in *error.
    static int writePdf(const std::vector<Report*>& reports, const QString& path, bool landscape, QString* error);

    // Sets the target up as the printer page is drawn: font family, the page
    // font's size, bold, line width 1.7 pixels.
    static void preparePrinterTarget(DrawTarget& target, const QString& family, double pageFontPoints);
};

}  // namespace quorvan::print
