#include "Reports.h"

#include "AppContext.h"
#include "ClassRegister.h"

namespace quorvan {

std::unique_ptr<Report> makeReport(AppContext& ctx, PrintType type)
{
    switch (type) {
    case PrintType::Klassenbuch: return std::make_unique<ClassRegister>(ctx, ctx.handOver.selectedClassId);
    default: return nullptr;
    }
}

bool reportAvailable(PrintType type) { return type == PrintType::Klassenbuch; }

}  // namespace quorvan
