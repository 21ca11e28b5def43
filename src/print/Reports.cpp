#include "Reports.h"

#include "AppContext.h"
#include "ClassRegister.h"
#include "print/IndexCard.h"

#include <algorithm>

namespace quorvan {

namespace {

// KarteikartePupilKey: the pupil's ID, or "Neu..." for a pupil not yet saved (0).
int pupilIdOfKey(const QString& key)
{
    if (key.contains(QLatin1String("neu"), Qt::CaseInsensitive)) return 0;
    return std::max(0, key.trimmed().toInt());
}

}  // namespace

std::unique_ptr<Report> makeReport(AppContext& ctx, PrintType type)
{
    switch (type) {
    case PrintType::Klassenbuch: return std::make_unique<ClassRegister>(ctx, ctx.handOver.selectedClassId);
    // Without the panel the card reads the stored record (print::openIndexCard passes the panel).
    case PrintType::Karteikarte:
        return std::make_unique<print::IndexCard>(ctx, pupilIdOfKey(ctx.handOver.karteikartePupilKey));
    // The tabular list needs the list as shown: print::openTabularList hands it over.
    case PrintType::TabellarischeAuflistung: return nullptr;
    default: return nullptr;
    }
}

bool reportAvailable(PrintType type)
{
    return type == PrintType::Klassenbuch || type == PrintType::Karteikarte ||
           type == PrintType::TabellarischeAuflistung;
}

}  // namespace quorvan
