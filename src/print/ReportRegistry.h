#pragma once

// The one table of reports: each print type with its text and the function
// that makes its report from a subject. A new report is its own files (a class
// derived from Report) and one line in the table in ReportRegistry.cpp.

#include "print/PrintType.h"
#include "print/Report.h"
#include "print/ReportSubject.h"

#include <memory>
#include <vector>

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::print {

using ReportMaker = std::unique_ptr<Report> (*)(AppContext& ctx, const ReportSubject& subject);

struct ReportEntry {
    PrintType type;
    const char* text;  // the print type's text: the preview's title, the name of its PDF file
    ReportMaker make;
};

// Every report, in the order of the print types.
const std::vector<ReportEntry>& reportRegistry();
// The entry of the print type; nullptr when no report is registered for it.
const ReportEntry* findReport(PrintType type);

// The report of the print type about the subject; nullptr for a type without a
// registered report.
std::unique_ptr<Report> makeReport(AppContext& ctx, PrintType type, const ReportSubject& subject);
bool reportAvailable(PrintType type);

}  // namespace quorvan::print

namespace quorvan {
// The name as code written before the subsystem had its own namespace uses it.
using print::makeReport;
}  // namespace quorvan
