#pragma once

// Opening the calendar's windows: the year planner in one of its modes, the
// holiday settings with their rule editor, and the birthday reminder.

#include "calendar/DayMarks.h"

#include <vector>

class QWidget;

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

class frmBirthDay;

// frmKalender, modally.
void openCalendar(AppContext& ctx, CalendarMode mode, QWidget* parent = nullptr);
// frmFeierTage ("Feiertage einstellen"), modally.
void openHolidaySettings(AppContext& ctx, QWidget* parent = nullptr);
// CheckBirthdays: a greeting window for every pupil whose birthday lies in the
// announcement window around today, the n-th at n x 450 twips. Returns the
// windows opened (each deletes itself when closed).
std::vector<frmBirthDay*> checkBirthdays(AppContext& ctx, QWidget* parent = nullptr);

}  // namespace quorvan::calendar
