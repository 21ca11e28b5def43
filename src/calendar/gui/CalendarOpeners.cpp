/*
 * Opens the absence and calendar-entry dialogs modally, each inside runCommand, and puts both
 * openers into the Openers service for other windows.
 */
#include "CalendarOpeners.h"

#include "AppContext.h"
#include "CommandGuard.h"
#include "EventDialog.h"
#include "FehlZeitDialog.h"
#include "Openers.h"

#include <QApplication>

namespace quorvan {

// A dialog that cannot read its page shows the error and does not open.
bool openAbsenceDialog(AppContext& ctx)
{
    return runCommand(ctx, [&ctx] {
        frmFehlZeit dialog(ctx, QApplication::activeWindow());
        dialog.exec();
    });
}

bool openEventDialog(AppContext& ctx)
{
    // Set only once the dialog passed its opening check, so a dialog that closed itself reports
    // false whatever runCommand did.
    bool shown = false;
    runCommand(ctx, [&] {
        frmEvent dialog(ctx, QApplication::activeWindow());
        if (dialog.closedAtOpening()) return;
        shown = true;
        dialog.exec();
    });
    return shown;
}

void registerCalendarOpeners(AppContext& ctx)
{
    auto& openers = ctx.service<Openers>();
    openers.absenceDialog = [&ctx] { openAbsenceDialog(ctx); };
    openers.eventDialog = [&ctx] { openEventDialog(ctx); };
}

}  // namespace quorvan
