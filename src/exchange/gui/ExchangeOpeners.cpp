/*
 * Fills the program's openers with calls to the exchange windows. A QPointer holds the parent, so
 * a dialog opened after the parent is destroyed gets no parent. ctx is captured by reference and
 * has to outlive the openers.
 */
#include "exchange/gui/ExchangeOpeners.h"

#include "core/AppContext.h"
#include "core/gui/Openers.h"
#include "exchange/gui/ExchangeWindows.h"

#include <QPointer>
#include <QWidget>

namespace quorvan::exchange {

void registerExchangeOpeners(AppContext& ctx, QWidget* parent, std::function<void()> importStored)
{
    auto& op = ctx.service<Openers>();
    const QPointer<QWidget> owner(parent);
    op.importData = [&ctx, owner, importStored = std::move(importStored)] {
        if (openImport(ctx, owner.data()).rebuildTree && importStored) importStored();
    };
    op.exportData = [&ctx, owner] { openExport(ctx, owner.data()); };
    op.holidayImport = [&ctx, owner] { openHolidayImport(ctx, owner.data()); };
    op.calendarExport = [&ctx, owner] { openCalendarExport(ctx, owner.data()); };
}

}  // namespace quorvan::exchange
