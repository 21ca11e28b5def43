#include "print/gui/IndexCardOpener.h"

#include "print/gui/ReportOpeners.h"

#include <algorithm>

namespace quorvan::print {

frmDruck* openIndexCard(AppContext& ctx, int pupilId, PupilPanelReader shownPanel)
{
    ReportSubject s;
    s.pupilId = std::max(0, pupilId);
    s.shownPanel = std::move(shownPanel);
    return openReport(ctx, PrintType::Karteikarte, s);
}

}  // namespace quorvan::print
