#pragma once

// The navigation tree TV. A click on a node is reported before the selection
// moves, so that the pane may refuse it (unsaved changes); the pane selects the
// node itself. The right button's release reports the node under the pointer
// without selecting it; the pane opens that node before it shows the node's menu.

#include <QTreeWidget>

namespace quorvan::masterdata {

class NavTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit NavTree(QWidget* parent = nullptr);

    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;

    static QString tagOf(const QTreeWidgetItem* item);
    static int depthOf(const QTreeWidgetItem* item);
    // Sets caption, tag and image; nodes with an image below 2 show the open
    // folder while expanded.
    static void setNode(QTreeWidgetItem* item, const QString& caption, const QString& tag, int image);

Q_SIGNALS:
    void nodeClicked(QTreeWidgetItem* item);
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
