#include "Reports.h"

#include "AppContext.h"
#include "ClassRegister.h"
#include "print/AbsenceEvaluation.h"
#include "print/AbsenceListing.h"
#include "print/CancellationReport.h"

namespace quorvan {

std::unique_ptr<Report> makeReport(AppContext& ctx, PrintType type)
{
    const HandOver& h = ctx.handOver;
    const print::DateRange period{h.periodFrom, h.periodTo};
    switch (type) {
    case PrintType::Klassenbuch: return std::make_unique<ClassRegister>(ctx, h.selectedClassId);
    case PrintType::Fehlzeitendruck:
        return std::make_unique<print::AbsenceEvaluation>(
            ctx, print::EvaluationScope{h.evaluationScopeKind, h.evaluationScopeId}, period);
    case PrintType::Fehlzeitenauflistung: return std::make_unique<print::AbsenceListing>(ctx, h.printPupilId, period);
    case PrintType::Unterrichtsausfall:
        return std::make_unique<print::CancellationReport>(ctx, h.selectedClassId, period);
    default: return nullptr;
    }
}

bool reportAvailable(PrintType type)
{
    switch (type) {
    case PrintType::Klassenbuch:
    case PrintType::Fehlzeitendruck:
    case PrintType::Fehlzeitenauflistung:
    case PrintType::Unterrichtsausfall: return true;
    default: return false;
    }
}

}  // namespace quorvan
