/*
 * Makes a preview window under the main window and shows in it the index card of the pupil, with
 * any negative id raised to 0.
 */
#include "print/gui/IndexCardOpener.h"

#include "print/gui/PreviewParent.h"
#include "print/gui/frmDruck.h"

#include <algorithm>
#include <memory>

namespace quorvan::print {

frmDruck* openIndexCard(AppContext& ctx, int pupilId, IndexCard::PanelReader shownPanel)
{
    auto* preview = new frmDruck(ctx, previewParent());
    preview->showMe(std::make_unique<IndexCard>(ctx, std::max(0, pupilId), std::move(shownPanel)));
    return preview;
}

}  // namespace quorvan::print
