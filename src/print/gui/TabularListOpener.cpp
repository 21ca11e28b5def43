/*
 * Turns a view's current state into a ListSnapshot and opens it as the tabular list report. The
 * snapshot holds the visible columns in display order, with their widths, header texts and
 * alignments. The rows are either copied as text or, for a LazyListRows model, read through a
 * reader that is called as the pages are drawn.
 */
#include "print/gui/TabularListOpener.h"

#include "core/LazyListRows.h"
#include "core/gui/Gui.h"
#include "print/gui/ReportOpeners.h"

#include <QHeaderView>
#include <QTreeView>

namespace quorvan::print {

namespace {

ListSnapshot::Alignment alignmentOf(const QVariant& value)
{
    // No alignment data counts as left; right wins over centre, so AlignRight|AlignVCenter gives
    // Right.
    const int a = value.isValid() ? value.toInt() : int(Qt::AlignLeft);
    if (a & Qt::AlignRight) return ListSnapshot::Alignment::Right;
    if (a & Qt::AlignHCenter) return ListSnapshot::Alignment::Center;
    return ListSnapshot::Alignment::Left;
}

}  // namespace

ListSnapshot listSnapshotOf(const QTreeView& view)
{
    ListSnapshot list;
    const QHeaderView* header = view.header();
    const QAbstractItemModel* model = view.model();
    std::vector<int> logical;
    // Visual positions are walked and mapped to logical sections, so moved columns print where
    // they are shown and hidden ones drop out.
    for (int v = 0; v < header->count(); ++v) {
        const int l = header->logicalIndex(v);
        if (l < 0 || header->isSectionHidden(l)) continue;
        logical.push_back(l);
        ListSnapshot::Column c;
        c.header = model ? model->headerData(l, Qt::Horizontal).toString() : QString();
        c.widthTwips = double(header->sectionSize(l)) * kTwipsPerPixel;
        c.alignment = alignmentOf(model ? model->headerData(l, Qt::Horizontal, Qt::TextAlignmentRole) : QVariant());
        list.columns.push_back(c);
    }
    int n = model ? model->rowCount() : 0;
    if (const auto* lazy = dynamic_cast<const LazyListRows*>(model)) {
        // The rows are read as the pages are drawn, in the order shown now.
        list.readRows = n;
        // The reader keeps a copy of logical and maps printed column c to model column logical[c];
        // n is then zeroed, so no rows are copied below.
        list.readCell = [read = lazy->cellReader(), logical](int row, int column) {
            return read(row, logical.at(size_t(column)));
        };
        n = 0;
    }
    list.rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        QStringList cells;
        cells.reserve(qsizetype(logical.size()));
        for (int l : logical) cells << model->index(i, l).data().toString();
        list.rows.push_back(std::move(cells));
    }
    // A font sized in pixels reports no point size and falls back to 8.25.
    list.fontPoints = view.font().pointSizeF() > 0 ? view.font().pointSizeF() : 8.25;
    list.fontBold = view.font().bold();
    return list;
}

frmDruck* openTabularList(AppContext& ctx, ListSnapshot list)
{
    ReportSubject s;
    s.list = std::move(list);
    return openReport(ctx, PrintType::TabellarischeAuflistung, s);
}

}  // namespace quorvan::print
