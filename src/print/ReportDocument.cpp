/*
 * Draws reports page by page onto a draw target, and writes a list of reports into one DIN A4 PDF
 * file. writePdf sets up a PDF printer and opens a painter on it. For each report it calls
 * prepareForPrint, sets the page font through preparePrinterTarget, and lays out a page geometry
 * at zoom 1. drawAllPages then draws every page and part of that report. It saves the report's
 * position and the target's font and pen, puts the font and pen back before each page, and
 * restores the position at the end.
 */
#include "print/ReportDocument.h"

#include "print/DrawTarget.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace quorvan::print {

void ReportDocument::preparePrinterTarget(DrawTarget& target, const QString& family, double pageFontPoints)
{
    target.setFontName(family);
    target.setFontSize(pageFontPoints);
    target.setBold(true);
    target.setLineWidth(1.7);
}

int ReportDocument::drawAllPages(DrawTarget& target, Report& report, const PageGeometry& geometry, bool newPageFirst)
{
    const int page = report.currentPage();
    const int part = report.currentPart();
    const QString family = target.fontName();
    const double size = target.fontSize();
    const bool bold = target.bold();
    const double lineWidth = target.lineWidth();
    int drawn = 0;
    // The counts are known once the first page is laid out, so they are asked after each drawing.
    for (int i = 1; i <= report.pageCount(); ++i) {
        for (int j = 1; j <= report.partCount(); ++j) {
            // Only the first drawing of the document skips newPage. A report with 2 pages and 2
            // parts and newPageFirst false gets newPage three times for its four drawings.
            if (drawn > 0 || newPageFirst) target.newPage();
            report.setPosition(i, j);
            // Each page starts from the same font and pen as the first.
            target.setFontName(family);
            target.setFontSize(size);
            target.setBold(bold);
            target.setLineWidth(lineWidth);
            // The drawing routine may overwrite the geometry, so each page starts from a fresh
            // copy of the caller's geometry rather than the one the previous page changed.
            PageGeometry g = geometry;
            report.draw(target, g);
            ++drawn;
        }
    }
    report.setPosition(page, part);
    return drawn;
}

int ReportDocument::writePdf(const std::vector<Report*>& reports, const QString& path, bool landscape, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setCreator(QStringLiteral("Quorvan"));
    // The document name comes from the first report only.
    if (!reports.empty()) printer.setDocName(printTypeText(reports.front()->type()));

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error) *error = QStringLiteral("Die Datei kann nicht geschrieben werden: ") + path;
        return -1;
    }
    // The page in twips, as the printer queries give it.
    const QRectF mm = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    // Rounded to whole twips, as the printer queries give them: 210 mm gives 11905.5 twips, then
    // 11906.
    const PageSize page{std::floor(mm.width() * 1440.0 / 25.4 + 0.5), std::floor(mm.height() * 1440.0 / 25.4 + 0.5)};
    int pages = 0;
    {
        // The scale is device dots per twip: the logical dpi divided by 1440 twips per inch.
        DrawTarget target(painter, printer.logicalDpiX() / 1440.0, &printer);
        for (Report* report : reports) {
            report->prepareForPrint();
            preparePrinterTarget(target, QStringLiteral("Arial"), report->pageFont().points);
            PageGeometry g;
            applyPageGeometry(g, page, 1.0);
            // pages > 0 starts every report after one that drew pages on a new printer page.
            pages += drawAllPages(target, *report, g, pages > 0);
        }
    }
    if (!painter.end()) {
        if (error) *error = QStringLiteral("Das Dokument konnte nicht abgeschlossen werden: ") + path;
        return -1;
    }
    return pages;
}

}  // namespace quorvan::print
