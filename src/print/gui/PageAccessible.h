#pragma once

// The drawn page of the preview as screen readers see it: a table whose children
// are the cells the page offers (the class register's pupil-day cells), each
// with its name, description and place on the screen.

namespace quorvan {

// Installs, once, the accessibility of the preview's page widget (PagePicture).
void offerPageCells();

}  // namespace quorvan
