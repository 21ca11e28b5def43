/*
 * Scans the top-level widgets for the object name "frmStart" and returns the first match.
 */
#include "print/gui/PreviewParent.h"

#include <QApplication>
#include <QWidget>

namespace quorvan::print {

QWidget* previewParent()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmStart")) return w;
    return nullptr;
}

}  // namespace quorvan::print
