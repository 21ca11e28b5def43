/*
 * Gives the controls of a window screen-reader names and descriptions, and fills only what is
 * still empty. applyAccessibility walks the window and its descendants. It skips the inner parts
 * of combo boxes, spin boxes and scroll areas, and widgets that need no name. For each remaining
 * widget it asks nameOf and descriptionOf. ShowWatcher, installed on the application, reruns this
 * for each top-level window when it is shown. spokenText turns captions into the text a reader
 * speaks.
 */
#include "Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace quorvan {

namespace {

// A box the teacher types into or chooses from.
bool isInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractSlider*>(w);
}

// The edit field of a combo box or date box, the viewport and header of a list:
// parts of one control, named through it.
bool partOfAControl(const QWidget* w, const QWidget* window)
{
    // Checks every ancestor up to and including the window. Item views and text edits are scroll
    // areas too, so their viewports and headers are skipped.
    for (const QWidget* p = w->parentWidget(); p && p != window->parentWidget(); p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

QString labelText(const QLabel* l)
{
    // A label that shows a picture has no spoken text, so it never names a box.
    if (!l || !l->pixmap().isNull()) return QString();
    return spokenText(l->text());
}

// The label that names the box: the label whose buddy it is, the nearest label
// left of it on its row, or the nearest label just above it.
QLabel* namingLabel(QWidget* box)
{
    QWidget* parent = box->parentWidget();
    if (!parent) return nullptr;
    const QRect r = box->geometry();
    QLabel* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    const auto labels = parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (QLabel* l : labels)
        if (l->buddy() == box && !labelText(l).isEmpty()) return l;
    for (QLabel* l : labels) {
        if (labelText(l).isEmpty()) continue;
        const QRect lr = l->geometry();
        const int cy = lr.center().y();
        // Left of the box: the label's vertical centre lies within 4 px of the box's rows, and its
        // right edge is at most 2 px past the box's left edge. Example: a box with left 200 and
        // rows 100 to 120, and a label with right 150 and centre 110, gives a distance of 50. It
        // is taken if that is under 160 and the nearest.
        if (cy < r.top() - 4 || cy > r.bottom() + 4 || lr.right() > r.left() + 2) continue;
        const int d = r.left() - lr.right();
        if (d < 160 && d < bestDistance) {
            best = l;
            bestDistance = d;
        }
    }
    if (best) return best;
    for (QLabel* l : labels) {
        if (labelText(l).isEmpty()) continue;
        const QRect lr = l->geometry();
        // Reached only when no label stood left of the box. The label's bottom is at most 2 px
        // below the box's top, its left edge lies from 6 px left of the box to the box's right
        // edge, and the gap is under 24 px.
        if (lr.bottom() > r.top() + 2 || lr.left() < r.left() - 6 || lr.left() > r.right()) continue;
        const int d = r.top() - lr.bottom();
        if (d < 24 && d < bestDistance) {
            best = l;
            bestDistance = d;
        }
    }
    return best;
}

QString frameTitle(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window->parentWidget(); p = p->parentWidget())
        if (auto* g = qobject_cast<const QGroupBox*>(p); g && !g->title().isEmpty()) return spokenText(g->title());
    return QString();
}

QString nameOf(QWidget* w, const QWidget* window)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (!spokenText(b->text()).isEmpty()) return spokenText(b->text());
        if (!b->toolTip().isEmpty()) return b->toolTip();
        return frameTitle(w, window);
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) return spokenText(g->title());
    if (auto* l = qobject_cast<QLabel*>(w)) return labelText(l).isEmpty() ? l->toolTip() : labelText(l);
    if (isInput(w)) {
        if (QLabel* label = namingLabel(w)) {
            // An unbound label becomes the box's buddy, so its shortcut moves the focus to the
            // box.
            if (!label->buddy()) label->setBuddy(w);
            return labelText(label);
        }
        if (!frameTitle(w, window).isEmpty()) return frameTitle(w, window);
        if (!w->toolTip().isEmpty()) return w->toolTip();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->placeholderText();
    }
    return QString();
}

QString descriptionOf(const QWidget* w, const QWidget* window)
{
    const QString name = w->accessibleName();
    // Each source counts only where it differs from the name, so a reader does not say the same
    // text twice.
    if (!w->toolTip().isEmpty() && w->toolTip() != name) return w->toolTip();
    const QString frame = frameTitle(w, window);
    if (!frame.isEmpty() && frame != name) return frame;
    QString title = window->window()->windowTitle();
    if (title.isEmpty()) title = QStringLiteral("Quorvan");
    return title;
}

// Controls the teacher acts on, and labels that act on a click.
bool wantsName(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w) || isInput(w)) return true;
    // A label counts only when it shows a pointing hand; any other widget counts when it takes
    // focus.
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->cursor().shape() == Qt::PointingHandCursor;
    return w->focusPolicy() != Qt::NoFocus;
}

class ShowWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Show && obj->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obj);
            if (w->isWindow()) applyAccessibility(w);
        }
        return QObject::eventFilter(obj, ev);
    }
};

}  // namespace

QString spokenText(const QString& caption)
{
    QString t = caption;
    // A doubled "&" is parked as \x01 while single ones are removed: "Speichern && &Schließen"
    // gives "Speichern & Schließen".
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    t = t.trimmed();
    // Letter-spaced headings: single letters apart by one blank, words by more.
    const QStringList letters = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Spacing is assumed only when every blank-separated piece is one character. Double blanks
    // then separate the words, so "K l a s s e n  b u c h" gives "Klassen buch".
    const bool spaced = letters.size() >= 2 &&
                        std::all_of(letters.begin(), letters.end(), [](const QString& l) { return l.size() == 1; });
    if (spaced) {
        QStringList words;
        for (QString word : t.split(QStringLiteral("  "), Qt::SkipEmptyParts)) words << word.remove(QLatin1Char(' '));
        t = words.join(QLatin1Char(' '));
    }
    if (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

void applyAccessibility(QWidget* window)
{
    if (!window) return;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // The window itself is never skipped as part of a control.
        if ((w != window && partOfAControl(w, window)) || !wantsName(w)) continue;
        if (w->accessibleName().isEmpty()) {
            const QString name = nameOf(w, window);
            if (!name.isEmpty()) w->setAccessibleName(name);
        }
        // This runs after the name is set, so descriptionOf compares with the new name. It falls
        // back to the window title or "Quorvan", so the description is never left empty.
        if (w->accessibleDescription().isEmpty()) w->setAccessibleDescription(descriptionOf(w, window));
    }
}

void applyAccessibilityToAllWindows()
{
    static bool installed = false;
    if (installed || !qApp) return;
    // The flag keeps a second filter from being added. The filter is parented to the application
    // and never consumes the Show event.
    installed = true;
    qApp->installEventFilter(new ShowWatcher(qApp));
}

}  // namespace quorvan
