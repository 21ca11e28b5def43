#include "CalendarOpeners.h"

#include "AppContext.h"
#include "CommandGuard.h"
#include "EventDialog.h"
#include "FehlZeitDialog.h"
#include "Openers.h"

#include <QApplication>

namespace quorvan {

// A dialog that cannot read its page shows the error and does not open.
void openAbsenceDialog(AppContext& ctx)
{
    runCommand(ctx, [&ctx] {
        frmFehlZeit dialog(ctx, QApplication::activeWindow());
        dialog.exec();
    });
}

void openEventDialog(AppContext& ctx)
{
    runCommand(ctx, [&ctx] {
        frmEvent dialog(ctx, QApplication::activeWindow());
        if (dialog.closedAtOpening()) return;
        dialog.exec();
    });
}

void registerCalendarOpeners(AppContext& ctx)
{
    auto& openers = ctx.service<Openers>();
    openers.absenceDialog = [&ctx] { openAbsenceDialog(ctx); };
    openers.eventDialog = [&ctx] { openEventDialog(ctx); };
}

}  // namespace quorvan
