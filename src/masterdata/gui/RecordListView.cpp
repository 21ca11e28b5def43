#include "masterdata/gui/RecordListView.h"

#include "core/AppContext.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Gui.h"
#include "masterdata/RecordList.h"
#include "masterdata/RecordRules.h"
#include "masterdata/gui/NavTree.h"

#include <QHeaderView>

#include <algorithm>

namespace quorvan::masterdata {

namespace {

constexpr int kQueryColumnRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole;

// Rows compare their texts without regard to case.
class ListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

RecordListView::RecordListView(AppContext& ctx, QWidget* parent) : QTreeWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("LV"));
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    setIconSize(QSize(16, 16));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* h = header();
    h->setSectionsMovable(true);
    h->setSectionsClickable(true);
    h->setStretchLastSection(false);
    h->setSortIndicatorShown(true);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(h, &QHeaderView::sectionClicked, this, &RecordListView::sortBy);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!selectedItems().isEmpty()) Q_EMIT rowsMarked();
    });
}

void RecordListView::fill(const QString& category)
{
    category_ = category;
    const ListContent content = readListContent(ctx_.db, ctx_.scrambler, category);
    const int n = content.columnCount();

    const bool shown = isVisible();
    hide();
    clear();
    setColumnCount(n);
    QHeaderView* h = header();
    for (int i = 0; i < n; ++i) h->moveSection(h->visualIndex(i), i);

    const ListLayout layout = readListLayout(ctx_.db, category, n);
    appliedWidths_ = layout.widthText;
    appliedSequence_ = layout.sequenceText;
    layoutApplied_ = true;

    QTreeWidgetItem* head = headerItem();
    int used = 0;
    for (int j = 0; j < n; ++j) {
        const int q = layout.sequence[size_t(j)];
        head->setText(j, listColumnHeader(content.columnNames.at(q - 1)));
        head->setData(j, kQueryColumnRole, q);
        int width = tw(layout.widths[size_t(j)]);
        if (j == n - 1) width = std::max(width, this->width() - tw(300) - used);
        setColumnWidth(j, width);
        used += width;
    }

    QList<QTreeWidgetItem*> items;
    items.reserve(int(content.rows.size()));
    for (const auto& row : content.rows) {
        auto* item = new ListItem;
        for (int j = 0; j < n; ++j) item->setText(j, row.cells.at(layout.sequence[size_t(j)] - 1));
        item->setIcon(0, treeImage(row.icon));
        item->setData(0, kTagRole, row.tag);
        items << item;
    }
    addTopLevelItems(items);
    sortColumn_ = 0;
    sortDescending_ = false;
    sortItems(0, Qt::AscendingOrder);
    if (shown) show();
}

void RecordListView::sortBy(int column)
{
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    } else {
        sortColumn_ = column;
        sortDescending_ = false;
    }
    sortItems(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void RecordListView::storeLayout()
{
    if (!layoutApplied_) return;
    layoutApplied_ = false;
    const QHeaderView* h = header();
    QString widths, sequence;
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        sequence += headerItem()->data(logical, kQueryColumnRole).toString() + QLatin1Char('|');
        widths += QString::number(h->sectionSize(logical) * kTwipsPerPixel) + QLatin1Char('|');
    }
    runCommand(ctx_, [&] {
        storeListLayout(ctx_.db, ctx_.undo, category_, appliedWidths_, appliedSequence_, widths, sequence);
    });
}

void RecordListView::resetColumnWidths()
{
    if (category_.isEmpty()) return;
    runCommand(ctx_, [&] {
        layoutApplied_ = false;
        clearListWidths(ctx_.db, ctx_.undo, category_);
        fill(category_);
        show();
    });
}

void RecordListView::deleteMarkedRows(const QString& table)
{
    if (ctx_.platform.message(QStringLiteral("Wollen Sie alle markierten Daten löschen?"), MsgButtons::YesNoCancel,
                              MsgIcon::Question, QStringLiteral("Alle Löschen?")) != MsgAnswer::Yes)
        return;
    std::vector<QTreeWidgetItem*> deleted;
    const bool done = runCommand(ctx_, [&] {
        Database::Transaction tx(ctx_.db);
        for (int i = topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* row = topLevelItem(i);
            if (!row->isSelected()) continue;
            const int id = row->data(0, kTagRole).toString().toInt();
            const QString refusal = deleteRefusal(ctx_.db, table, id);
            if (!refusal.isEmpty()) {
                ctx_.platform.message(refusal, MsgButtons::Ok, MsgIcon::Information, kDeleteRefusedTitle);
                continue;
            }
            deleteRecord(ctx_, table, id);
            deleted.push_back(row);
        }
        tx.commit();
    });
    if (!done) return;
    for (auto* row : deleted) delete row;
}

}  // namespace quorvan::masterdata
