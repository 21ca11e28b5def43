#include "MasterDataPane.h"

#include "Accessibility.h"
#include "AppContext.h"
#include "CommandGuard.h"
#include "DataAccess.h"
#include "Gui.h"
#include "NavTree.h"
#include "NavigationTree.h"
#include "Openers.h"
#include "PaneGeometry.h"
#include "RecordRules.h"
#include "ToolIcons.h"

#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

namespace quorvan::masterdata {

namespace {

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
    btnSuchen_->hide();
    btnDruck_->hide();
    btnDelete_->setEnabled(false);

    lv_ = new QTreeWidget(this);
    lv_->setObjectName(QStringLiteral("LV"));
    lv_->setGeometry(geometry::kPanel);
    lv_->hide();
    setupList();

    buildPanels();
    typeOverDates(this);
    connectPanels();
    buildMenus();

    connect(tv_, &NavTree::nodeClicked, this, &MasterDataPane::nodeClick);
    connect(tv_, &NavTree::contextRequested, this, &MasterDataPane::onContextRequested);
    connect(btnSave_, &QToolButton::clicked, this, &MasterDataPane::saveShown);
    connect(btnDelete_, &QToolButton::clicked, this, [this] {
        if (currentTable_.isEmpty() && !currentListName_.isEmpty() && lv_->isVisible())
            deleteMarkedRows();
        else
            deleteShown();
    });
    connect(btnDruck_, &QToolButton::clicked, this, guarded(ctx_, [this] { printList(); }));
    for (int i = 0; i < 4; ++i)
        connect(overview_.buttons[i], &QPushButton::clicked, this,
                guarded(ctx_, [this, i] { newRecord(categoryTables().at(i)); }));

    capturePictureFrame();
    tv_->setAccessibleName(QStringLiteral("Daten"));
    lv_->setAccessibleName(QString::fromUtf8("Datensätze"));
    applyAccessibility(this);
}

MasterDataPane::~MasterDataPane() = default;

QSize MasterDataPane::designSize() { return geometry::kPane; }

void MasterDataPane::capturePictureFrame() { pictureFrame_ = pup_.picture->geometry(); }

void MasterDataPane::applyResize(int dW, int dH)
{
    using namespace geometry;
    resize(kPane.width() + qMax(0, dW), kPane.height() + qMax(0, dH));
    tv_->resize(kTree.width(), kTree.height() + dH);
    lv_->resize(kPanel.width() + dW, kPanel.height() + dH);
    heading_->resize(kHeading.width() + dW, kHeading.height());
    for (auto* p : panels_) p->resize(kPanel.width() + dW, kPanel.height() + dH);
    btnSuchen_->move(kSuchenLeft + dW, kToolTop);
    btnDelete_->move(kDeleteLeft + dW, kToolTop);
    btnDruck_->move(kDruckLeft + dW, kToolTop);
    btnSave_->move(kSaveLeft + dW, kToolTop);
}

void MasterDataPane::rebuildTree()
{
    const auto nodes = buildTreeNodes(ctx_.db, ctx_.scrambler);
    tv_->hide();
    tv_->clear();
    // The nodes are put together apart from the tree and handed to it at once,
    // so the view takes one insertion instead of one per node.
    std::vector<QTreeWidgetItem*> items;
    items.reserve(nodes.size());
    QList<QTreeWidgetItem*> topLevel;
    for (const auto& n : nodes) {
        auto* item = new QTreeWidgetItem;
        NavTree::setNode(item, n.caption, n.tag, n.image);
        if (n.parentIndex == 0)
            topLevel.append(item);
        else
            items.at(size_t(n.parentIndex - 1))->addChild(item);
        items.push_back(item);
    }
    tv_->addTopLevelItems(topLevel);
    QTreeWidgetItem* root = items.front();
    tv_->setCurrentItem(root);
    tv_->show();
    root->setExpanded(true);
    nodeClick(root);
}

QTreeWidgetItem* MasterDataPane::categoryItem(int index) const
{
    QTreeWidgetItem* root = tv_->topLevelItem(0);
    return root && index >= 0 && index < root->childCount() ? root->child(index) : nullptr;
}

void MasterDataPane::newRecord(const QString& table)
{
    QTreeWidgetItem* category = categoryItem(panelOfTable(table));
    if (category && category->childCount() > 0) nodeClick(category->child(0));
}

void MasterDataPane::setColumnResetEnabled(bool on)
{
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
    for (auto* p : panels_) p->hide();
    lv_->hide();
    btnDruck_->hide();
    btnDelete_->hide();
    btnSave_->hide();
    setColumnResetEnabled(false);
}

bool MasterDataPane::nodeClick(QTreeWidgetItem* item)
{
    if (!item) return false;
    return runCommand(ctx_, [&] {
        bool cancel = false;
        if (askSaveChanges(ctx_.platform, dataChanged_, cancel)) {
            saveShown();
            return;
        }
        if (cancel) return;

        tv_->setCurrentItem(item);
        dataChanged_ = false;
        storeListLayout();
        hideRightHalf();
        heading_->setText(item->text(0));  // plain text: an "&" shows as it is

        const int depth = NavTree::depthOf(item);
        if (depth == 0) {
            showOverview();
            return;
        }
        if (depth == 1) {
            fillList(item->text(0));
            lv_->show();
            btnDruck_->show();
            btnDruck_->setEnabled(bool(ctx_.service<Openers>().tabularList));
            setColumnResetEnabled(true);
            return;
        }
        QTreeWidgetItem* category = depth == 2 ? item->parent() : nullptr;
        const int panel = category ? NavTree::tagOf(category).left(1).toInt() : 1;
        currentTable_ = category ? category->text(0) : Tables::Schueler;
        currentKey_ = NavTree::tagOf(item);
        const bool isNew = currentKey_.contains(QLatin1String("Neu"));
        if (!isNew && !recordExists(ctx_.db, currentTable_, currentKey_.toInt())) {
            // Deleted since the last rebuild (from the list): show the tree as it is now.
            currentTable_.clear();
            currentKey_ = QStringLiteral("0");
            rebuildTree();
            return;
        }
        panels_[panel]->show();
        preparePanel();
        btnSave_->show();
        btnSave_->setEnabled(false);
    });
}

void MasterDataPane::showOverview()
{
    currentTable_.clear();
    currentKey_ = QStringLiteral("0");
    for (int i = 0; i < 4; ++i) {
        const QString& table = categoryTables().at(i);
        overview_.buttons[i]->setText(overviewText(table, countRows(ctx_.db, table)));
    }
    panels_[kPanelOverview]->show();
}

}  // namespace quorvan::masterdata
