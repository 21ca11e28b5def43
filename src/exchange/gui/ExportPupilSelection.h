#pragma once

// The pupils the export writes, as last chosen in "Welche Schüler?". It lasts for
// the program run (ctx.service<ExportPupilSelection>()), also when the choosing
// dialog was left without saving.

#include "exchange/CsvExport.h"

namespace quorvan {
class AppContext;
}

namespace quorvan::exchange {

struct ExportPupilSelection {
    explicit ExportPupilSelection(AppContext&) {}
    PupilSelection selection;
};

}  // namespace quorvan::exchange
