#pragma once

// The drawing routine of each print type, created for a new preview window from
// the hand-over values its opener set.

#include "print/Preview.h"

#include <memory>

namespace quorvan {

class AppContext;

// The report of a print type; nullptr for a type whose report this build lacks.
std::unique_ptr<Report> makeReport(AppContext& ctx, PrintType type);
bool reportAvailable(PrintType type);

}  // namespace quorvan
