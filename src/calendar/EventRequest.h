#pragma once

// What the calendar-entry dialog frmEvent opens on (EventDialogMode,
// SelectedDays, EventDialogDate and the class): new entries for chosen days, or
// the entry of one day to change or to delete.

#include <QDate>

#include <vector>

namespace quorvan::calendar {

enum class EventDialogMode { New = 0, Change = 1, Delete = 2 };

struct EventRequest {
    EventDialogMode mode = EventDialogMode::New;
    // New: the chosen days; each run of consecutive days becomes one entry.
    std::vector<QDate> days;
    // Change, Delete: the day whose entry the dialog shows.
    QDate day;
    // New entries belong to this class (0: general free days of all classes);
    // Change and Delete find the general entries and those of this class.
    int classId = 0;

    static EventRequest newEntries(std::vector<QDate> days, int classId)
    {
        return {EventDialogMode::New, std::move(days), QDate(), classId};
    }
    static EventRequest entryOfDay(EventDialogMode mode, const QDate& day, int classId)
    {
        return {mode, {}, day, classId};
    }
};

}  // namespace quorvan::calendar
