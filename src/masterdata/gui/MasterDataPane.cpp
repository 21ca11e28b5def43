/*
 * Composes the main pane: the tree on the left, the heading and four tool buttons, and a record
 * list and record editor on the same rectangle on the right. nodeClick is the central switch:
 * after the unsaved-changes question it clears the right half and shows the overview for the root,
 * the list for a category, or a record in the editor, and sets which buttons show. rebuildTree
 * reads per category which records have pupils into pupilRefs_ and recreates the root and category
 * nodes; fillNode later fills nodes lazily from those references. Editor and menu signals come
 * back here to set buttons, rebuild the tree and change the help keyword.
 */
#include "masterdata/gui/MasterDataPane.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/gui/Accessibility.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Gui.h"
#include "core/gui/Openers.h"
#include "core/gui/ToolIcons.h"
#include "masterdata/NavigationTree.h"
#include "masterdata/gui/NavTree.h"
#include "masterdata/gui/PaneGeometry.h"
#include "masterdata/gui/RecordEditor.h"
#include "masterdata/gui/RecordListView.h"
#include "masterdata/gui/TreeMenus.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace quorvan::masterdata {

namespace {

// Each tool button sits on the shared top row at its own left edge, with a 24-pixel icon inside a
// kToolSize square.
QToolButton* toolButton(QWidget* parent, const char* name, ToolPicture picture, const QString& tip, int left)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(toolIcon(picture));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setGeometry(left, geometry::kToolTop, geometry::kToolSize, geometry::kToolSize);
    return b;
}

}  // namespace

MasterDataPane::MasterDataPane(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), helpKeyword_(QStringLiteral("Übersicht"))
{
    setObjectName(QStringLiteral("MasterDataPane"));
    setDesignFont(this, 8.25);
    resize(geometry::kPane);

    tv_ = new NavTree(this);
    tv_->setGeometry(geometry::kTree);

    heading_ = new QLabel(QStringLiteral("A n z e i g e"), this);
    heading_->setObjectName(QStringLiteral("lblUeberschrift"));
    heading_->setGeometry(geometry::kHeading);
    heading_->setTextFormat(Qt::PlainText);
    heading_->setStyleSheet(QStringLiteral(
        "QLabel#lblUeberschrift { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1c3f94, stop:1 #6d8fd6);"
        " color: white; font-weight: bold; padding-left: 8px; }"));

    btnSuchen_ = toolButton(this, "btnSuchen", ToolPicture::Suchen, QStringLiteral("Suchen"), geometry::kSuchenLeft);
    btnDruck_ = toolButton(this, "btnDruck", ToolPicture::Druck, QStringLiteral("Drucken"), geometry::kDruckLeft);
    btnDelete_ = toolButton(this, "btnDelete", ToolPicture::Delete, QStringLiteral("Löschen"), geometry::kDeleteLeft);
    btnSave_ = toolButton(this, "btnSave", ToolPicture::Save, QStringLiteral("Speichern"), geometry::kSaveLeft);
    // The search button never shows here; applyResize still moves it. Print shows only with a
    // category list.
    btnSuchen_->hide();
    btnDruck_->hide();
    // Delete is enabled by marked list rows or by opening a record that already exists.
    btnDelete_->setEnabled(false);

    lv_ = new RecordListView(ctx_, this);
    lv_->setGeometry(geometry::kPanel);
    // List and editor share kPanel; the list is raised above the editor whenever a category is
    // opened.
    lv_->hide();
    editor_ = new RecordEditor(ctx_, this);
    editor_->setGeometry(geometry::kPanel);
    menus_ = new TreeMenus(ctx_, this);

    connect(tv_, &NavTree::nodeClicked, this, &MasterDataPane::nodeClick);
    connect(tv_, &NavTree::childrenNeeded, this, &MasterDataPane::fillNode);
    connect(tv_, &NavTree::contextRequested, this, &MasterDataPane::onContextRequested);
    connect(btnSave_, &QToolButton::clicked, this, &MasterDataPane::saveShown);
    connect(btnDelete_, &QToolButton::clicked, this, &MasterDataPane::deleteClicked);
    connect(btnDruck_, &QToolButton::clicked, this, guarded(ctx_, [this] { printList(); }));

    // Marking rows in the list shows and enables delete.
    connect(lv_, &RecordListView::rowsMarked, this, [this] {
        btnDelete_->show();
        btnDelete_->setEnabled(true);
    });
    // The editor's edited flag drives the save button directly.
    connect(editor_, &RecordEditor::edited, btnSave_, &QToolButton::setEnabled);
    connect(editor_, &RecordEditor::saving, this, [this] { btnSave_->setEnabled(false); });
    // Only a newly saved record rebuilds the tree, so that its node appears; saving an existing
    // record leaves the tree as it is.
    connect(editor_, &RecordEditor::saved, this, [this](bool wasNew) {
        if (wasNew) rebuildTree();
    });
    connect(editor_, &RecordEditor::deleted, this, &MasterDataPane::rebuildTree);
    connect(editor_, &RecordEditor::helpKeywordChanged, this, &MasterDataPane::setHelpKeyword);
    connect(editor_, &RecordEditor::newRecordRequested, this,
            [this](const QString& table) { runCommand(ctx_, [&] { newRecord(table); }); });
    connect(menus_, &TreeMenus::classRegisterRequested, editor_, &RecordEditor::startClassRegister);
    connect(menus_, &TreeMenus::indexCardRequested, this,
            [this] { runCommand(ctx_, [this] { editor_->printIndexCard(); }); });

    capturePictureFrame();
    tv_->setAccessibleName(QStringLiteral("Daten"));
    lv_->setAccessibleName(QString::fromUtf8("Datensätze"));
    applyAccessibility(this);
}

MasterDataPane::~MasterDataPane() = default;

QSize MasterDataPane::designSize() { return geometry::kPane; }

void MasterDataPane::capturePictureFrame() { editor_->capturePictureFrame(); }

bool MasterDataPane::dataChanged() const { return editor_->dataChanged(); }

const NodeKey& MasterDataPane::currentNode() const { return editor_->current(); }

QTreeView* MasterDataPane::listView() const { return lv_; }

void MasterDataPane::saveShown() { editor_->save(); }

void MasterDataPane::storeListLayout() { lv_->storeLayout(); }

void MasterDataPane::applyResize(int dW, int dH)
{
    using namespace geometry;
    // The pane never shrinks below its design size, while its parts take dW and dH as given: with
    // dW = -20 the pane keeps kPane.width() and the list loses 20 pixels. The tree only changes
    // height, and the buttons shift by dW so that they keep their distance from the right edge.
    resize(kPane.width() + qMax(0, dW), kPane.height() + qMax(0, dH));
    tv_->resize(kTree.width(), kTree.height() + dH);
    lv_->resize(kPanel.width() + dW, kPanel.height() + dH);
    heading_->resize(kHeading.width() + dW, kHeading.height());
    editor_->resizePanels(QSize(kPanel.width() + dW, kPanel.height() + dH));
    btnSuchen_->move(kSuchenLeft + dW, kToolTop);
    btnDelete_->move(kDeleteLeft + dW, kToolTop);
    btnDruck_->move(kDruckLeft + dW, kToolTop);
    btnSave_->move(kSaveLeft + dW, kToolTop);
}

void MasterDataPane::rebuildTree()
{
    // Read first, so that a table that cannot be read leaves the tree as it was.
    probeTreeTables(ctx_.db);
    // Four categories, indexed as panelOfTable numbers them; the local array replaces pupilRefs_
    // only after all four reads have returned.
    std::array<PupilReferences, 4> refs;
    for (int category = 0; category < 4; ++category) refs[size_t(category)] = readPupilReferences(ctx_.db, category);
    pupilRefs_ = std::move(refs);

    tv_->hide();
    tv_->clear();
    std::vector<QTreeWidgetItem*> items;
    QList<QTreeWidgetItem*> topLevel;
    for (const auto& n : treeTopNodes()) {
        auto* item = new QTreeWidgetItem;
        NavTree::setNode(item, n.caption, n.tag, n.image);
        // parentIndex 0 makes a top-level node; any other value is the 1-based position of an
        // earlier node, so parentIndex 1 hangs the node below the first one, and parents must come
        // before their children.
        if (n.parentIndex == 0) {
            topLevel.append(item);
        } else {
            NavTree::setUnfilled(item);  // a category reads its records when it opens
            items.at(size_t(n.parentIndex - 1))->addChild(item);
        }
        items.push_back(item);
    }
    tv_->addTopLevelItems(topLevel);
    // The first node listed is taken as the root.
    QTreeWidgetItem* root = items.front();
    tv_->setCurrentItem(root);
    tv_->show();
    root->setExpanded(true);
    // Opening the root shows the overview and resets the right half.
    nodeClick(root);
}

void MasterDataPane::fillNode(QTreeWidgetItem* item)
{
    runCommand(ctx_, [&] {
        std::vector<TreeChild> children;
        // Depth 1 is a category and gets its records, depth 2 a record and gets its pupils; any
        // other depth is filled with no children.
        const int depth = NavTree::depthOf(item);
        if (depth == 1) {
            const int category = panelOfTable(item->text(0));
            // A category name that panelOfTable does not know leaves the node unfilled.
            if (category < 0) return;
            children = categoryChildren(ctx_.db, ctx_.scrambler, category, pupilRefs_[size_t(category)]);
        } else if (depth == 2) {
            const int category = panelOfTable(item->parent()->text(0));
            if (category < 0) return;
            const int id = NavTree::tagOf(item).toInt();
            const auto& refs = pupilRefs_[size_t(category)];
            const auto r = refs.find(id);
            // An ID missing from the references counts as a record without pupils.
            children = pupilsBelow(ctx_.db, ctx_.scrambler, category, id, r != refs.end() && r->second);
        }
        // Put together apart from the tree and handed to it at once, so that the
        // view takes one insertion instead of one per node.
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(children.size()));
        for (const auto& c : children) {
            auto* child = new QTreeWidgetItem;
            NavTree::setNode(child, c.caption, c.tag, c.image);
            if (c.hasChildren) NavTree::setUnfilled(child);
            items.append(child);
        }
        NavTree::fill(item, items);
    });
}

QTreeWidgetItem* MasterDataPane::categoryItem(int index) const
{
    // Categories are the children of the first top-level node; an index of -1, as panelOfTable
    // gives for an unknown table, yields nullptr.
    QTreeWidgetItem* root = tv_->topLevelItem(0);
    return root && index >= 0 && index < root->childCount() ? root->child(index) : nullptr;
}

void MasterDataPane::newRecord(const QString& table)
{
    QTreeWidgetItem* category = categoryItem(panelOfTable(table));
    // The category is filled if needed, and its first child is opened as the table's new-record
    // node.
    if (category && tv_->ensureChildren(category) && category->childCount() > 0) nodeClick(category->child(0));
}

void MasterDataPane::resetColumnWidths()
{
    // Does nothing unless a list is shown, as nodeClick enables it only then.
    if (!columnResetEnabled_) return;
    lv_->resetColumnWidths();
}

void MasterDataPane::setColumnResetEnabled(bool on)
{
    // The signal fires only on an actual change.
    if (columnResetEnabled_ == on) return;
    columnResetEnabled_ = on;
    Q_EMIT columnResetEnabledChanged(on);
}

void MasterDataPane::setHelpKeyword(const QString& keyword)
{
    if (helpKeyword_ == keyword) return;
    helpKeyword_ = keyword;
    Q_EMIT helpKeywordChanged(keyword);
}

void MasterDataPane::hideRightHalf()
{
    editor_->hidePanels();
    lv_->release();
    btnDruck_->hide();
    btnDelete_->hide();
    btnSave_->hide();
    // Clearing the right half always turns column reset off; only a category list turns it back
    // on.
    setColumnResetEnabled(false);
}

NodeKey MasterDataPane::nodeKeyOf(const QTreeWidgetItem* item)
{
    NodeKey key;
    const int depth = NavTree::depthOf(item);
    // Null and the root give a key with neither table nor ID.
    if (!item || depth <= 0) return key;
    if (depth == 1) {
        key.table = item->text(0);
        return key;
    }
    // Pupils also hang below their class, firm and occupation (level 3).
    key.table = depth == 2 ? item->parent()->text(0) : Tables::Schueler;
    bool numeric = false;
    const int id = NavTree::tagOf(item).trimmed().toInt(&numeric);
    if (numeric) key.id = id;
    return key;
}

bool MasterDataPane::nodeClick(QTreeWidgetItem* item)
{
    if (!item) return false;
    return runCommand(ctx_, [&] {
        bool cancel = false;
        // When the answer leads to saving, the shown record is saved and the clicked node is not
        // opened; a cancel keeps everything as it is.
        if (askSaveChanges(ctx_.platform, editor_->dataChanged(), cancel)) {
            saveShown();
            return;
        }
        if (cancel) return;

        tv_->setCurrentItem(item);
        editor_->setDataChanged(false);
        // The list layout is stored before hideRightHalf releases the list.
        storeListLayout();
        hideRightHalf();
        heading_->setText(item->text(0));  // plain text: an "&" shows as it is

        const int depth = NavTree::depthOf(item);
        if (depth == 0) {
            editor_->showOverview();
            return;
        }
        if (depth == 1) {
            lv_->fill(item->text(0));
            lv_->show();
            lv_->raise();  // above the record editor, which spans the same place
            btnDruck_->show();
            // Print is enabled only when a tabular-list opener is provided.
            btnDruck_->setEnabled(bool(ctx_.service<Openers>().tabularList));
            setColumnResetEnabled(true);
            return;
        }
        const NodeKey key = nodeKeyOf(item);
        if (!editor_->showRecord(key)) {
            // Deleted since the last rebuild (from the list): show the tree as it is now.
            rebuildTree();
            return;
        }
        // A new record has nothing to delete, so only existing records show the delete button.
        if (!key.isNew()) {
            btnDelete_->show();
            btnDelete_->setEnabled(true);
        }
        btnSave_->show();
        // Save stays disabled until the editor reports an edit.
        btnSave_->setEnabled(false);
    });
}

void MasterDataPane::deleteClicked()
{
    // Without a shown record, a visible list with a category deletes its marked rows, under the
    // current tree node's name or else the list's own category.
    if (editor_->current().table.isEmpty() && !lv_->category().isEmpty() && lv_->isVisible()) {
        QTreeWidgetItem* selected = tv_->currentItem();
        lv_->deleteMarkedRows(selected ? selected->text(0) : lv_->category());
        return;
    }
    // Disabled first, so that a second click cannot delete the shown record twice.
    btnDelete_->setEnabled(false);
    editor_->deleteShown();
}

void MasterDataPane::printList()
{
    auto& op = ctx_.service<Openers>();
    // An empty opener prints nothing.
    if (op.tabularList) op.tabularList(*lv_);
}

bool MasterDataPane::offersContextMenu(const QTreeWidgetItem* item)
{
    const int depth = NavTree::depthOf(item);
    // Among categories only the pupils' one has a menu; deeper nodes have one except the
    // new-record node.
    if (depth == 1) return item->text(0).compare(Tables::Schueler, Qt::CaseInsensitive) == 0;
    return depth >= 2 && NavTree::tagOf(item) != QLatin1String("Neu");
}

QMenu* MasterDataPane::contextMenuFor(QTreeWidgetItem* item)
{
    const int depth = NavTree::depthOf(item);
    if (!item || depth <= 0) return nullptr;
    // The flag tells the menus whether the node is a category.
    return menus_->menuFor(nodeKeyOf(item), depth == 1);
}

void MasterDataPane::onContextRequested(QTreeWidgetItem* item, const QPoint& globalPos)
{
    runCommand(ctx_, [&] {
        if (!item || !offersContextMenu(item)) return;
        // The right click opens its node first, so that the menu's entries and the
        // record shown on the right are the same; the unsaved-changes question may
        // keep the shown record, and then no menu opens.
        if (tv_->currentItem() != item) {
            // The tag is kept before nodeClick, which may rebuild the tree.
            const QString tag = NavTree::tagOf(item);
            if (!nodeClick(item)) return;
            QTreeWidgetItem* now = tv_->currentItem();
            // Either the question kept another node current, or a rebuild put a different node in
            // this place.
            if (now != item || NavTree::tagOf(now) != tag) return;
        }
        // exec blocks until the menu closes.
        if (QMenu* menu = contextMenuFor(item)) menu->exec(globalPos);
    });
}

}  // namespace quorvan::masterdata
