#pragma once

// Accessible names and descriptions for the controls of a window, so that screen
// readers and the desktop's accessibility interface find every control by what
// the teacher reads beside it.

#include <QString>

class QWidget;

namespace quorvan {

// Gives every control inside the window that has none an accessible name and an
// accessible description. The name is the control's caption; for a box the label
// beside it (left of it on its row, else above it), which becomes the label's
// buddy, else the title of its frame; for a button that shows only a picture its
// tool tip ("Speichern"). The description is the tool tip where it says more,
// else the title of the control's frame, else the window's title. Names and
// descriptions set by the window itself stay. Run it when the window's controls
// exist; running it again only fills what is still empty.
void applyAccessibility(QWidget* window);

// Applies applyAccessibility to every window when it is shown, also to windows
// of parts that do not call it themselves. Installed once at the program's start.
void applyAccessibilityToAllWindows();

// A caption as it is spoken: without the "&" of its shortcut and without the
// letter spacing of headings ("K l a s s e n b u c h" reads "Klassenbuch").
QString spokenText(const QString& caption);

}  // namespace quorvan
