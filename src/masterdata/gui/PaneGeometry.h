#pragma once

// Design positions of the master-data pane inside the main window's client
// area below the menu bar, in pixels (15 twips each). The band above the tree
// is free apart from the tool buttons, which end 60 pixels before the right
// edge: the main window shows its address label in the middle of the band and
// its logo at the right end.

#include <QRect>
#include <QSize>

namespace quorvan::masterdata::geometry {

inline constexpr QSize kPane{834, 452};
inline constexpr QRect kTree{6, 50, 220, 394};
inline constexpr QRect kHeading{232, 50, 596, 22};
inline constexpr QRect kPanel{232, 76, 596, 368};  // the list LV and the five panels
inline constexpr int kToolTop = 8;
inline constexpr int kToolSize = 34;
inline constexpr int kSuchenLeft = 626;
inline constexpr int kDruckLeft = 664;
inline constexpr int kDeleteLeft = 702;
inline constexpr int kSaveLeft = 740;
// The pupil picture's frame inside the pupil panel (4065 x 3135 twips).
inline constexpr QRect kPictureFrame{317, 8, 271, 209};

}  // namespace quorvan::masterdata::geometry
