#pragma once

// Opening the index card of a pupil in a new preview window.

#include "print/IndexCard.h"

namespace quorvan {
class AppContext;
class frmDruck;
}

namespace quorvan::print {

// The card of the pupil (0: a new pupil not yet saved, whose card is an empty
// page). shownPanel tells at each drawing what the pupil panel shows; the card
// takes the pupil's values from it only while it shows this pupil, and reads
// the stored record otherwise. Returns the window (owned by Qt, deleted on close).
frmDruck* openIndexCard(AppContext& ctx, int pupilId, IndexCard::PanelReader shownPanel = {});

}  // namespace quorvan::print
