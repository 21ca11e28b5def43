#pragma once

// The window a new preview belongs to.

class QWidget;

namespace quorvan::print {

// The main window, so that the previews close with it; nullptr when there is none.
QWidget* previewParent();

}  // namespace quorvan::print
