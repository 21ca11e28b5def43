#pragma once

// What a screen reader finds in a window: every control the teacher can focus or
// act on must come with an accessible name and description, as the desktop's
// accessibility interface reports them.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

namespace quorvan::test {

namespace accessibility_detail {

inline bool partOfAControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window->parentWidget(); p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QMenuBar*>(p))
            return true;
    return false;
}

inline bool interactive(const QWidget* w)
{
    if (qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w)) return false;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSlider*>(w))
        return true;
    return w->focusPolicy() != Qt::NoFocus;
}

}  // namespace accessibility_detail

// The controls of the window (shown or not) that lack an accessible name or
// description, each with what is missing; empty when all are named.
inline QStringList unnamedControls(QWidget* window)
{
    using namespace accessibility_detail;
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || partOfAControl(w, window) || !interactive(w)) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        const QString id = QLatin1String(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        if (!iface) {
            faults << id + QStringLiteral(": no accessible interface");
            continue;
        }
        if (iface->text(QAccessible::Name).trimmed().isEmpty()) faults << id + QStringLiteral(": no name");
        if (iface->text(QAccessible::Description).trimmed().isEmpty()) faults << id + QStringLiteral(": no description");
    }
    return faults;
}

}  // namespace quorvan::test
