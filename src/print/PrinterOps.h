#pragma once

// The program's printer and the small printer operations shared by the page
// preview, the reports and the calendar print. Sizes are in twips (1440 per inch).
// The printer is one per program run (ctx.service<ProgramPrinter>()); on a
// machine without an installed printer Qt's PDF file printer stands in for it.

#include <QString>

#include <memory>

class QPrinter;

namespace quorvan {

class AppContext;

// Orientation codes of the printer operations.
constexpr int kPortrait = 1;
constexpr int kLandscape = 2;

// Fallback page size when the printer cannot be queried (8.5 x 11 inches).
constexpr int kFallbackPageWidth = 12240;
constexpr int kFallbackPageHeight = 15840;

class ProgramPrinter {
public:
    explicit ProgramPrinter(AppContext& ctx);
    ~ProgramPrinter();
    ProgramPrinter(const ProgramPrinter&) = delete;
    ProgramPrinter& operator=(const ProgramPrinter&) = delete;

    // The printer; nullptr when it cannot be queried at all.
    QPrinter* printer();
    // True when no system printer is installed and pages go to a PDF file.
    bool isFilePrinter() const;

    // Whether the printer follows the system's default printer; applied now and
    // whenever the printer is handed out for printing (prepareForPrinting).
    void setTrackDefault(bool follow);
    bool trackDefault() const { return trackDefault_; }
    // Switches to the system's default printer when tracking is on.
    void prepareForPrinting();

    // Stands in for a machine whose printer cannot be queried (no driver).
    void setUnavailable(bool unavailable) { unavailable_ = unavailable; }

private:
    std::unique_ptr<QPrinter> printer_;
    bool trackDefault_ = false;
    bool unavailable_ = false;
};

// GetPrinterPageWidth: the page width; 12240 when the printer cannot be queried,
// after the message "Drucker fehlt".
int getPrinterPageWidth(AppContext& ctx);
// GetPrinterPageHeight: the page height; 15840 when the printer cannot be queried.
int getPrinterPageHeight(AppContext& ctx);
// GetPrinterName: the printer's device name; "NoPrinter" when it cannot be queried.
QString getPrinterName(AppContext& ctx);
// GetPrinterOrientation: kPortrait or kLandscape; 0 when it cannot be queried.
int getPrinterOrientation(AppContext& ctx);
// SetPrinterOrientation: kPortrait or kLandscape; a failure is ignored.
void setPrinterOrientation(AppContext& ctx, int code);
// SetPrinterTrackDefault: a failure is ignored.
void setPrinterTrackDefault(AppContext& ctx, bool follow);

// The file a printout to PDF is proposed in: the folder "Ausdrucke" of the stick
// (created when missing), named after the report and today's date, such as
// "<stick>/Ausdrucke/Klassenbuch 2026-12-12.pdf". Pupils' data stay on the stick.
QString proposedPrintFile(AppContext& ctx, const QString& reportName);
inline constexpr const char* kPrintFolder = "Ausdrucke";

// Puts the proposal into the printer, so that the printer dialog offers it for a
// PDF file, without moving a system printer's selection to the file.
void proposePrintFile(QPrinter& printer, const QString& path);
// After the dialog: a system printer chosen in it prints to the printer, not into
// the proposed file.
void dropUnusedProposal(QPrinter& printer, const QString& path);

}  // namespace quorvan
