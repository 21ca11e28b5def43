/*
 * Opens the calendar's windows. The planner and the holiday settings run modally on the stack,
 * under the given parent or else the active window. The birthday check builds one heap window per
 * pupil and keeps only those that show.
 */
#include "calendar/gui/CalendarWindows.h"

#include "calendar/Birthdays.h"
#include "calendar/gui/GuardedCommand.h"
#include "calendar/gui/frmBirthDay.h"
#include "calendar/gui/frmFeierTage.h"
#include "calendar/gui/frmKalender.h"
#include "core/AppContext.h"

#include <QApplication>

namespace quorvan::calendar {

void openCalendar(AppContext& ctx, CalendarMode mode, QWidget* parent)
{
    frmKalender window(ctx, mode, parent ? parent : QApplication::activeWindow());
    window.exec();
}

void openHolidaySettings(AppContext& ctx, QWidget* parent)
{
    frmFeierTage dialog(ctx, parent ? parent : QApplication::activeWindow());
    dialog.exec();
}

std::vector<frmBirthDay*> checkBirthdays(AppContext& ctx, QWidget* parent)
{
    std::vector<frmBirthDay*> windows;
    std::vector<int> pupils;
    if (!guardedCommand(ctx, [&] { pupils = pupilsToAnnounce(ctx, ctx.today()); })) return windows;
    for (int id : pupils) {
        auto* w = new frmBirthDay(ctx, parent);
        // The index counts the windows kept so far, so a pupil whose window fails to show leaves
        // no gap in the cascade; that window is deleted here.
        if (w->showMe(id, int(windows.size())))
            windows.push_back(w);
        else
            delete w;
    }
    return windows;
}

}  // namespace quorvan::calendar
