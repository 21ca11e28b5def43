#include "PrinterOps.h"

#include "AppContext.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace quorvan {

namespace {

// A page layout that can be measured: a valid printer with a non-empty page.
bool usable(const QPrinter* p)
{
    return p && p->isValid() && !p->pageLayout().fullRect(QPageLayout::Point).isEmpty();
}

// Twips of a page side given in millimetres (exact for the ISO and US sizes).
int twipsOf(double mm) { return int(mm * 1440.0 / 25.4 + 0.5); }

}  // namespace

ProgramPrinter::ProgramPrinter(AppContext&) : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Without an installed printer Qt's file printer writes a PDF; the pages are DIN A4.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    }
    // Coordinates start at the paper's corner, as the reports lay out whole pages.
    printer_->setFullPage(true);
}

ProgramPrinter::~ProgramPrinter() = default;

QPrinter* ProgramPrinter::printer()
{
    if (unavailable_ || !usable(printer_.get())) return nullptr;
    return printer_.get();
}

bool ProgramPrinter::isFilePrinter() const
{
    return printer_ && printer_->outputFormat() == QPrinter::PdfFormat;
}

void ProgramPrinter::setTrackDefault(bool follow)
{
    trackDefault_ = follow;
    prepareForPrinting();
}

void ProgramPrinter::prepareForPrinting()
{
    if (!trackDefault_ || !printer_ || isFilePrinter()) return;
    const QString def = QPrinterInfo::defaultPrinterName();
    if (!def.isEmpty() && printer_->printerName() != def) printer_->setPrinterName(def);
}

int getPrinterPageWidth(AppContext& ctx)
{
    QPrinter* p = ctx.service<ProgramPrinter>().printer();
    if (!p) {
        ctx.platform.message(QStringLiteral("Es ist kein Druckertreiber installiert. \r\n"
                                            "Das Programm braucht zum Betrieb einen Druckertreiber. "),
                             MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Drucker fehlt"));
        return kFallbackPageWidth;
    }
    return twipsOf(p->pageLayout().fullRect(QPageLayout::Millimeter).width());
}

int getPrinterPageHeight(AppContext& ctx)
{
    QPrinter* p = ctx.service<ProgramPrinter>().printer();
    if (!p) return kFallbackPageHeight;
    return twipsOf(p->pageLayout().fullRect(QPageLayout::Millimeter).height());
}

QString getPrinterName(AppContext& ctx)
{
    auto& pp = ctx.service<ProgramPrinter>();
    QPrinter* p = pp.printer();
    if (!p) return QStringLiteral("NoPrinter");
    if (pp.isFilePrinter()) return QStringLiteral("PDF");
    return p->printerName().isEmpty() ? QStringLiteral("NoPrinter") : p->printerName();
}

int getPrinterOrientation(AppContext& ctx)
{
    QPrinter* p = ctx.service<ProgramPrinter>().printer();
    if (!p) return 0;
    return p->pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

void setPrinterOrientation(AppContext& ctx, int code)
{
    QPrinter* p = ctx.service<ProgramPrinter>().printer();
    if (!p || (code != kPortrait && code != kLandscape)) return;
    p->setPageOrientation(code == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void setPrinterTrackDefault(AppContext& ctx, bool follow)
{
    ctx.service<ProgramPrinter>().setTrackDefault(follow);
}

QString proposedPrintFile(AppContext& ctx, const QString& reportName)
{
    const QString folder = ctx.folder(QLatin1String(kPrintFolder));
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + reportName + QLatin1Char(' ') +
           ctx.today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");
}

void proposePrintFile(QPrinter& printer, const QString& path)
{
    const bool system = printer.outputFormat() == QPrinter::NativeFormat;
    const QString name = printer.printerName();
    // A ".pdf" name turns the printer into the PDF file printer; a system printer
    // is chosen again afterwards and keeps the name for the dialog's file choice.
    printer.setOutputFileName(path);
    if (system && !name.isEmpty()) printer.setPrinterName(name);
}

void dropUnusedProposal(QPrinter& printer, const QString& path)
{
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName() == path)
        printer.setOutputFileName(QString());
}

}  // namespace quorvan
