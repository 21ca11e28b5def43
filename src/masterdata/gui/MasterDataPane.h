#pragma once

// The content of the main window: the navigation tree TV on the left and the
// right half with the heading, the tool buttons btnSave, btnDelete and btnDruck,
// and either the record list LV or the record editor with its panels. The pane
// only composes its parts (NavTree, RecordListView, RecordEditor, TreeMenus):
// a node click decides which part shows, and the parts' signals meet here. The
// main window places the pane below its menu bar, forwards its commands to it
// and applies its resize rule through it.

#include "core/NodeKey.h"
#include "masterdata/NavigationTree.h"

#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QMenu;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::masterdata {

class NavTree;
class RecordEditor;
class RecordListView;
class TreeMenus;

class MasterDataPane : public QWidget {
    Q_OBJECT
public:
    MasterDataPane(AppContext& ctx, QWidget* parent = nullptr);
    ~MasterDataPane() override;

    // Design size of the pane (the main window's client area below the menu bar).
    static QSize designSize();

    // RebuildTree: puts root and categories into the tree afresh and shows the
    // overview. A category reads its records when it is first opened, a record
    // its pupils (NavTree::ensureChildren).
    void rebuildTree();
    // The shown panel holds changes that can be saved.
    bool dataChanged() const;
    // Saves the shown record as the save button does.
    void saveShown();
    // Stores the column widths and order of the list, when one has been shown.
    void storeListLayout();
    // "Übersicht" until a record is loaded, then the table name of its panel.
    QString helpKeyword() const { return helpKeyword_; }
    // The resize rule of the main window: dW, dH in pixels beyond the design size.
    // The pane itself grows by the same amounts.
    void applyResize(int dW, int dH);
    // "Neue Klasse" ... : opens the new-record node of the table's category.
    void newRecord(const QString& table);
    // "&Spalten auf Standardbreite".
    void resetColumnWidths();
    // Whether "&Spalten auf Standardbreite" applies (a list is shown).
    bool columnResetEnabled() const { return columnResetEnabled_; }
    // Takes the pupil picture's frame from Image1(1) as it is now.
    void capturePictureFrame();

    // CurrentTable and CurrentKey: the record shown on the right (no table
    // while the overview or a list is shown; no ID for a new record).
    const NodeKey& currentNode() const;
    QString currentTable() const { return currentNode().table; }
    NavTree* tree() const { return tv_; }
    QTreeView* listView() const;
    RecordEditor* recordEditor() const { return editor_; }

    // The node key of a tree node: its category's table (pupils below classes,
    // firms and occupations are pupils) and its ID; none for "Neu" and categories.
    static NodeKey nodeKeyOf(const QTreeWidgetItem* item);

    // The context menu the tree shows for the node, with its entries set up;
    // nullptr where the node has none.
    QMenu* contextMenuFor(QTreeWidgetItem* item);

Q_SIGNALS:
    void helpKeywordChanged(const QString& keyword);
    void columnResetEnabledChanged(bool enabled);

private:
    // False when the node could not be opened (its error has been shown).
    bool nodeClick(QTreeWidgetItem* item);
    void onContextRequested(QTreeWidgetItem* item, const QPoint& globalPos);
    static bool offersContextMenu(const QTreeWidgetItem* item);
    void setColumnResetEnabled(bool on);
    void setHelpKeyword(const QString& keyword);
    void hideRightHalf();
    QTreeWidgetItem* categoryItem(int index) const;
    // Reads the children of an unfilled node and puts them in; a read that fails
    // is shown and leaves the node unfilled.
    void fillNode(QTreeWidgetItem* item);
    void deleteClicked();
    void printList();

    AppContext& ctx_;
    NavTree* tv_ = nullptr;
    QLabel* heading_ = nullptr;
    RecordListView* lv_ = nullptr;
    RecordEditor* editor_ = nullptr;
    TreeMenus* menus_ = nullptr;
    QToolButton* btnSave_ = nullptr;
    QToolButton* btnDelete_ = nullptr;
    QToolButton* btnDruck_ = nullptr;
    QToolButton* btnSuchen_ = nullptr;

    // Per category: the records with pupils below them, as of the last rebuild.
    std::array<PupilReferences, 4> pupilRefs_;

    bool columnResetEnabled_ = false;
    QString helpKeyword_;
};

}  // namespace quorvan::masterdata
