#pragma once

// Opening the absence and calendar-entry dialogs modally, for the windows of
// other subsystems, and putting the calendar's windows into the openers.

#include "calendar/AbsenceRequest.h"
#include "calendar/EventRequest.h"

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::calendar {

// frmFehlZeit for the pupil and day. False when the dialog could not read its
// page (the error has been shown).
bool openAbsenceDialog(AppContext& ctx, const AbsenceRequest& request);
// frmEvent for the request. False when the dialog did not open (no entry on
// the day to change or delete, or its page could not be read).
bool openEventDialog(AppContext& ctx, const EventRequest& request);
// Puts the year planner, the holiday settings and the birthday reminder into
// ctx.service<Openers>().
void registerCalendarOpeners(AppContext& ctx);

}  // namespace quorvan::calendar
