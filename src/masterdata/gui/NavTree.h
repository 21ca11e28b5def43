#pragma once

// The navigation tree TV. A click on a node is reported before the selection
// moves, so that the pane may refuse it (unsaved changes); the pane selects the
// node itself. The right button's release reports the node under the pointer
// without selecting it; the pane opens that node before it shows the node's menu.
// A node may get its children only when they are needed: such a node shows the
// expand indicator until it is filled, on its first expand or by ensureChildren.

#include <QTreeWidget>

namespace quorvan::masterdata {

class NavTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit NavTree(QWidget* parent = nullptr);

    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kUnfilledRole = Qt::UserRole + 2;

    static QString tagOf(const QTreeWidgetItem* item);
    static int depthOf(const QTreeWidgetItem* item);
    // Sets caption, tag and image; nodes with an image below 2 show the open
    // folder while expanded.
    static void setNode(QTreeWidgetItem* item, const QString& caption, const QString& tag, int image);

    // Marks the node as one whose children are read when they are first needed.
    static void setUnfilled(QTreeWidgetItem* item);
    static bool isUnfilled(const QTreeWidgetItem* item);
    // The node has children, or will have once it is filled.
    static bool hasChildren(const QTreeWidgetItem* item);
    // Puts the children into an unfilled node (at once, one insertion for the view).
    static void fill(QTreeWidgetItem* item, const QList<QTreeWidgetItem*>& children);
    // Asks for the children of an unfilled node (childrenNeeded); true when the
    // node is filled now.
    bool ensureChildren(QTreeWidgetItem* item);

Q_SIGNALS:
    void nodeClicked(QTreeWidgetItem* item);
    // The unfilled node's children are wanted: the receiver fills it (fill) or
    // leaves it unfilled when they cannot be read.
    void childrenNeeded(QTreeWidgetItem* item);
    void contextRequested(QTreeWidgetItem* item, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool onBranch(QTreeWidgetItem* item, const QPoint& pos) const;
    static void updateIcon(QTreeWidgetItem* item);
};

// Icon of a tree image number (1 closed folder, 2 open folder, 4 female, 5 male).
QIcon treeImage(int image);

}  // namespace quorvan::masterdata
