#pragma once

// Geometry checks of a window as the teacher sees it, for the screenshot tests:
// every visible control lies inside its parent (inside a frame's border and below
// its title), no two visible controls side by side overlap, input boxes stacked
// above each other keep a gap, and the text of every label, button, check box and
// option button fits into it.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QWidget>

namespace quorvan::test {

namespace layout_detail {

// A control the user sees as one piece; the inner parts of composite controls
// (the edit field of a combo box or date box, the viewport of a list) are not.
inline bool isControl(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return false;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

inline QString nameOf(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty()) {
        if (auto* l = qobject_cast<const QLabel*>(w)) n = QLatin1Char('"') + l->text() + QLatin1Char('"');
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) n = QLatin1Char('"') + b->text() + QLatin1Char('"');
        if (auto* g = qobject_cast<const QGroupBox*>(w)) n = QLatin1Char('"') + g->title() + QLatin1Char('"');
    }
    return QLatin1String(w->metaObject()->className()) + QLatin1Char(' ') + n;
}

// The part of the parent its children may use.
inline QRect usableArea(const QWidget* parent)
{
    if (qobject_cast<const QGroupBox*>(parent)) return parent->contentsRect();
    return parent->rect();
}

inline bool isInputBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// Smallest gap between input boxes stacked above each other.
inline constexpr int kMinimumGap = 3;

inline QString textCut(const QWidget* w)
{
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull()) return {};
        const QRect area = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap() || Qt::mightBeRichText(l->text())) {
            if (l->heightForWidth(l->width()) > l->height()) return QStringLiteral("text needs more height");
            return {};
        }
        const QRect need = fm.boundingRect(QRect(0, 0, 10000, 10000), int(l->alignment()), l->text());
        if (need.width() > area.width()) return QStringLiteral("text %1 px wide in %2").arg(need.width()).arg(area.width());
        if (fm.height() > area.height()) return QStringLiteral("text %1 px high in %2").arg(fm.height()).arg(area.height());
        return {};
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty()) return {};
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
            const QSize hint = b->sizeHint();
            if (hint.width() > b->width()) return QStringLiteral("needs %1 px width, has %2").arg(hint.width()).arg(b->width());
            if (fm.height() > b->height()) return QStringLiteral("text %1 px high in %2").arg(fm.height()).arg(b->height());
            return {};
        }
        QString text = b->text();
        text.remove(QLatin1Char('&'));
        int need = fm.horizontalAdvance(text) + 6;
        if (!b->icon().isNull()) need += b->iconSize().width() + 4;
        if (need > b->width()) return QStringLiteral("needs %1 px width, has %2").arg(need).arg(b->width());
        if (fm.height() + 2 > b->height()) return QStringLiteral("text %1 px high in %2").arg(fm.height()).arg(b->height());
        return {};
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (!g->title().isEmpty() && fm.horizontalAdvance(g->title()) + 16 > g->width())
            return QStringLiteral("title wider than the frame");
    }
    return {};
}

}  // namespace layout_detail

// Everything wrong with the layout of the window's visible controls; empty when
// all is in order. Controls for which skip returns true are left out.
template <class Skip>
QStringList layoutFaults(QWidget* window, Skip skip)
{
    using namespace layout_detail;
    QStringList faults;
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && !w->isWindow() && isControl(w) && !skip(w)) controls << w;
    for (QWidget* w : controls) {
        QWidget* parent = w->parentWidget();
        const QRect area = usableArea(parent);
        if (!area.contains(w->geometry()))
            faults << nameOf(w) + QStringLiteral(" leaves its parent %1: %2,%3 %4x%5 outside %6,%7 %8x%9")
                                      .arg(nameOf(parent))
                                      .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                                      .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        const QString cut = textCut(w);
        if (!cut.isEmpty()) faults << nameOf(w) + QStringLiteral(" is cut: ") + cut;
    }
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->parentWidget() != b->parentWidget()) continue;
            const QRect ra = a->geometry();
            const QRect rb = b->geometry();
            if (ra.intersects(rb)) {
                faults << nameOf(a) + QStringLiteral(" overlaps ") + nameOf(b);
                continue;
            }
            const bool stacked = ra.left() <= rb.right() && rb.left() <= ra.right();
            const int gap = ra.top() < rb.top() ? rb.top() - ra.bottom() - 1 : ra.top() - rb.bottom() - 1;
            if (stacked && isInputBox(a) && isInputBox(b) && gap < kMinimumGap)
                faults << nameOf(a) + QStringLiteral(" is cramped against ") + nameOf(b) +
                              QStringLiteral(": %1 px apart").arg(gap);
        }
    return faults;
}

inline QStringList layoutFaults(QWidget* window)
{
    return layoutFaults(window, [](QWidget*) { return false; });
}

}  // namespace quorvan::test
