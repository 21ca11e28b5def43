#pragma once

// The print preview windows shown now, in the order they were opened.

#include "print/gui/frmDruck.h"

#include <QApplication>
#include <QList>

namespace quorvan::test {

inline QList<print::frmDruck*> previews()
{
    QList<print::frmDruck*> list;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<print::frmDruck*>(w); p && p->isVisible()) list << p;
    return list;
}

}  // namespace quorvan::test
