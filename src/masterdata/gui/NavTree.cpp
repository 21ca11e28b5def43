#include "masterdata/gui/NavTree.h"

#include "core/gui/ToolIcons.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace quorvan::masterdata {

QIcon treeImage(int image)
{
    switch (image) {
    case 2: return toolIcon(ToolPicture::FolderOpen);
    case 4: return toolIcon(ToolPicture::Female);
    case 5: return toolIcon(ToolPicture::Male);
    default: return toolIcon(ToolPicture::FolderClosed);
    }
}

NavTree::NavTree(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TV"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIndentation(16);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemExpanded, this, &NavTree::updateIcon);
    connect(this, &QTreeWidget::itemExpanded, this, &NavTree::ensureChildren);
    connect(this, &QTreeWidget::itemCollapsed, this, &NavTree::updateIcon);
}

QString NavTree::tagOf(const QTreeWidgetItem* item) { return item ? item->data(0, kTagRole).toString() : QString(); }

int NavTree::depthOf(const QTreeWidgetItem* item)
{
    int depth = -1;
    for (; item; item = item->parent()) ++depth;
    return depth;
}

void NavTree::setNode(QTreeWidgetItem* item, const QString& caption, const QString& tag, int image)
{
    item->setText(0, caption);
    item->setData(0, kTagRole, tag);
    item->setData(0, kImageRole, image);
    updateIcon(item);
}

void NavTree::setUnfilled(QTreeWidgetItem* item)
{
    item->setData(0, kUnfilledRole, true);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

bool NavTree::isUnfilled(const QTreeWidgetItem* item) { return item && item->data(0, kUnfilledRole).toBool(); }

bool NavTree::hasChildren(const QTreeWidgetItem* item) { return item && (item->childCount() > 0 || isUnfilled(item)); }

void NavTree::fill(QTreeWidgetItem* item, const QList<QTreeWidgetItem*>& children)
{
    item->setData(0, kUnfilledRole, QVariant());
    item->addChildren(children);
    // From now on the children decide: a record whose pupils have gone meanwhile
    // loses its indicator.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool NavTree::ensureChildren(QTreeWidgetItem* item)
{
    if (!item) return false;
    if (isUnfilled(item)) Q_EMIT childrenNeeded(item);
    return !isUnfilled(item);
}

void NavTree::updateIcon(QTreeWidgetItem* item)
{
    const int image = item->data(0, kImageRole).toInt();
    item->setIcon(0, treeImage(image < 2 && item->isExpanded() ? 2 : image));
}

bool NavTree::onBranch(QTreeWidgetItem* item, const QPoint& pos) const
{
    const int left = visualItemRect(item).left();
    return pos.x() < left && pos.x() >= left - indentation() && hasChildren(item);
}

void NavTree::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(e);
        return;
    }
    // Neither button moves the selection by itself: a left click on a node asks
    // the pane, which selects the node when it opens it; the right button only
    // opens the context menu on release.
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::RightButton) return;
    const QPoint pos = e->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    if (!item) return;
    if (pos.x() < visualItemRect(item).left()) {
        if (onBranch(item, pos)) item->setExpanded(!item->isExpanded());
        return;
    }
    Q_EMIT nodeClicked(item);
}

void NavTree::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        Q_EMIT contextRequested(itemAt(e->position().toPoint()), e->globalPosition().toPoint());
        return;
    }
    if (e->button() == Qt::LeftButton) return;  // handled on the press
    QTreeWidget::mouseReleaseEvent(e);
}

void NavTree::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(e);
        return;
    }
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    if (item && hasChildren(item))
        item->setExpanded(!item->isExpanded());
}

void NavTree::mouseMoveEvent(QMouseEvent* e)
{
    // No rubber band or drag selection: the pane alone moves the selection.
    if (e->buttons() != Qt::NoButton) return;
    QTreeWidget::mouseMoveEvent(e);
}

void NavTree::resizeEvent(QResizeEvent* e)
{
    QTreeWidget::resizeEvent(e);
    // The one column spans the tree, so that a selected node is marked across it;
    // longer captions widen it and bring the horizontal scroll bar.
    header()->setMinimumSectionSize(qMax(50, width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width()));
}

void NavTree::keyPressEvent(QKeyEvent* e)
{
    QTreeWidgetItem* before = currentItem();
    // "*" opens the node with everything below it: the node's children must be
    // there for the view to find them.
    if (e->key() == Qt::Key_Asterisk) ensureChildren(before);
    QTreeWidget::keyPressEvent(e);
    QTreeWidgetItem* after = currentItem();
    if (after == before || !after) return;
    // Keys move the selection like a click: put it back and let the pane decide.
    {
        const QSignalBlocker block(this);
        setCurrentItem(before);
        if (!before) clearSelection();
    }
    Q_EMIT nodeClicked(after);
}

}  // namespace quorvan::masterdata
