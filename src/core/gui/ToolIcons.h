#pragma once

// The tool pictures of Quorvan's buttons, drawn by the program itself.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quorvan {

enum class ToolPicture {
    New, Delete, Druck, Ende, Farbe, Save, Suchen,
    JM0, JM1, JM2, JM3,          // back a year, back a month, forward a month, forward a year
    Namen0, Namen1, Namen2, Namen3,  // first, previous, next, last page/name
    Tree, FolderClosed, FolderOpen, Female, Male, Firm, Occupation, ClassGroup,
};

QPixmap toolPixmap(ToolPicture p, int size = 24);
QIcon toolIcon(ToolPicture p);
QIcon appIcon();
// The product logo (for the main window's Image2 and the about box).
QPixmap productLogo(int size = 64);

}  // namespace quorvan
