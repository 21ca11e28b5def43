#pragma once

// Opening the index card of a pupil in a new preview window.

#include "print/PupilPanelSnapshot.h"

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::print {

class frmDruck;

// The card of the pupil (0: a new pupil not yet saved, whose card is an empty
// page). shownPanel tells at each drawing what the pupil panel shows; the card
// takes the pupil's values from it only while it shows this pupil, and reads
// the stored record otherwise. Returns the window (owned by Qt, deleted on
// close), nullptr when it could not open.
frmDruck* openIndexCard(AppContext& ctx, int pupilId, PupilPanelReader shownPanel = {});

}  // namespace quorvan::print
