/*
 * Runs one print job of the calendar on the program's printer. The printer is set up, named and
 * given a file path, and the dialog is shown. Only then is the page size read, so the geometry
 * follows the orientation chosen in the dialog. The caller's draw callback then paints through a
 * DrawTarget over a QPainter on the printer. A failure of either painter.begin or painter.end
 * shows a printer error and ends as Failed.
 */
#include "calendar/CalendarPrint.h"

#include "calendar/CalendarLayout.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "print/DrawTarget.h"
#include "print/PrinterOps.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>

namespace quorvan::calendar {

PrintOutcome printCalendar(AppContext& ctx, const QDate& firstShownMonth, const QSizeF& surfaceTwips,
                           const std::function<void(DrawTarget&, const CalendarLayout&)>& draw)
{
    setPrinterTrackDefault(ctx, true);
    auto& programPrinter = ctx.service<ProgramPrinter>();
    QPrinter* printer = programPrinter.printer();
    // With no printer the job ends as Cancelled without a message.
    if (!printer) return PrintOutcome::Cancelled;
    printer->setDocName(QStringLiteral("Kalender"));
    // An output file name already set is kept. Otherwise the PDF goes into the folder, which is
    // created if missing, with a name built from today's date in yyyy-MM-dd form.
    if (programPrinter.isFilePrinter() && printer->outputFileName().isEmpty()) {
        const QString folder = ctx.folder(QStringLiteral("Ausdrucke"));
        QDir().mkpath(folder);
        printer->setOutputFileName(QDir(folder).filePath(QStringLiteral("Kalender ") +
                                                         ctx.today().toString(QStringLiteral("yyyy-MM-dd")) +
                                                         QStringLiteral(".pdf")));
    }
    // The dialog shows the printer's orientation and leaves the chosen one on it.
    if (!ctx.platform.askPrinter(*printer)) return PrintOutcome::Cancelled;

    // The page size is read after the dialog, so a changed orientation takes effect.
    const double pageW = getPrinterPageWidth(ctx);
    const double pageH = getPrinterPageHeight(ctx);
    const CalendarLayout layout(firstShownMonth, CalendarGeometry::forPrinter(pageW, pageH, surfaceTwips.width(),
                                                                              surfaceTwips.height()));
    QPainter painter;
    if (!painter.begin(printer)) {
        showPrinterError(ctx.platform, 482, QStringLiteral("Der Drucker kann nicht angesprochen werden."));
        return PrintOutcome::Failed;
    }
    {
        // Dividing the logical DPI by 1440 turns twips into device units. The inner block destroys
        // the target before painter.end() is called.
        DrawTarget target(painter, printer->logicalDpiX() / 1440.0, printer);
        target.setFontName(QStringLiteral("Arial"));
        draw(target, layout);
    }
    if (!painter.end()) {
        showPrinterError(ctx.platform, 482, QStringLiteral("Das Dokument konnte nicht abgeschlossen werden."));
        return PrintOutcome::Failed;
    }
    // This message is shown only after the document was closed successfully.
    ctx.platform.message(QStringLiteral("Druckvorgang wurde gestartet..."));
    return PrintOutcome::Printed;
}

}  // namespace quorvan::calendar
