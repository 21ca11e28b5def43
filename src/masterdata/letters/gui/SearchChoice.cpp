/*
 * Hands the table name to the search-selection dialog through ctx.handOver, runs the dialog
 * modally, and then reads the chosen ID from the filter text left behind.
 */
#include "masterdata/letters/gui/SearchChoice.h"

#include "core/AppContext.h"
#include "masterdata/gui/frmSuchAuswahl.h"

namespace quorvan::letters {

std::optional<int> idOfSelectionFilter(const QString& filter)
{
    const QString trimmed = filter.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    const int id = trimmed.mid(trimmed.lastIndexOf(QLatin1Char(' ')) + 1).toInt(&ok);
    if (!ok || id <= 0) return std::nullopt;
    return id;
}

std::optional<int> chooseBySearchSelection(AppContext& ctx, const QString& table, QWidget* parent)
{
    ctx.handOver.searchSelectionTable = table;
    // Cleared first, so a close that writes no filter gives nothing instead of the ID from an
    // earlier choice.
    ctx.handOver.searchSelectionFilter.clear();
    masterdata::FrmSuchAuswahl dlg(ctx, parent);
    dlg.exec();
    return idOfSelectionFilter(ctx.handOver.searchSelectionFilter);
}

}  // namespace quorvan::letters
