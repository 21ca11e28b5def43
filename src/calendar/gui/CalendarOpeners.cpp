#include "calendar/gui/CalendarOpeners.h"

#include "calendar/gui/CalendarWindows.h"
#include "calendar/gui/frmEvent.h"
#include "calendar/gui/frmFehlZeit.h"
#include "core/AppContext.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Openers.h"

#include <QApplication>

namespace quorvan::calendar {

// A dialog that cannot read its page shows the error and does not open.
bool openAbsenceDialog(AppContext& ctx, const AbsenceRequest& request)
{
    return runCommand(ctx, [&] {
        frmFehlZeit dialog(ctx, request, QApplication::activeWindow());
        dialog.exec();
    });
}

bool openEventDialog(AppContext& ctx, const EventRequest& request)
{
    bool shown = false;
    runCommand(ctx, [&] {
        frmEvent dialog(ctx, request, QApplication::activeWindow());
        if (dialog.closedAtOpening()) return;
        shown = true;
        dialog.exec();
    });
    return shown;
}

void registerCalendarOpeners(AppContext& ctx)
{
    auto& openers = ctx.service<Openers>();
    openers.calendar = [&ctx](CalendarMode mode) { runCommand(ctx, [&] { openCalendar(ctx, mode); }); };
    openers.holidaySettings = [&ctx] { runCommand(ctx, [&] { openHolidaySettings(ctx); }); };
    openers.birthdays = [&ctx] { checkBirthdays(ctx, QApplication::activeWindow()); };
}

}  // namespace quorvan::calendar
