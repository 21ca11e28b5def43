#include "print/gui/TabularListOpener.h"

#include "core/gui/Gui.h"
#include "print/TabularList.h"
#include "print/gui/PreviewParent.h"
#include "print/gui/frmDruck.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace quorvan::print {

namespace {

ListSnapshot::Alignment alignmentOf(const QVariant& value)
{
    const int a = value.isValid() ? value.toInt() : int(Qt::AlignLeft);
    if (a & Qt::AlignRight) return ListSnapshot::Alignment::Right;
    if (a & Qt::AlignHCenter) return ListSnapshot::Alignment::Center;
    return ListSnapshot::Alignment::Left;
}

}  // namespace

ListSnapshot listSnapshotOf(const QTreeWidget& view)
{
    ListSnapshot list;
    const QHeaderView* header = view.header();
    const QTreeWidgetItem* head = view.headerItem();
    std::vector<int> logical;
    for (int v = 0; v < header->count(); ++v) {
        const int l = header->logicalIndex(v);
        if (l < 0 || header->isSectionHidden(l)) continue;
        logical.push_back(l);
        ListSnapshot::Column c;
        c.header = head ? head->text(l) : QString();
        c.widthTwips = double(header->sectionSize(l)) * kTwipsPerPixel;
        c.alignment = alignmentOf(head ? head->data(l, Qt::TextAlignmentRole) : QVariant());
        list.columns.push_back(c);
    }
    const int n = view.topLevelItemCount();
    list.rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* item = view.topLevelItem(i);
        QStringList cells;
        cells.reserve(qsizetype(logical.size()));
        for (int l : logical) cells << item->text(l);
        list.rows.push_back(std::move(cells));
    }
    list.fontPoints = view.font().pointSizeF() > 0 ? view.font().pointSizeF() : 8.25;
    list.fontBold = view.font().bold();
    return list;
}

frmDruck* openTabularList(AppContext& ctx, ListSnapshot list)
{
    auto* preview = new frmDruck(ctx, previewParent());
    preview->showMe(std::make_unique<TabularList>(ctx, std::move(list)));
    return preview;
}

}  // namespace quorvan::print
