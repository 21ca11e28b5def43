#pragma once

// What the absence dialog frmFehlZeit opens on (SelectedPupilID,
// PresetAbsenceDate, PresetReasonPosition): the pupil, the day the dialog is
// fixed to, and the reason chosen at opening.

#include <QDate>

namespace quorvan::calendar {

struct AbsenceRequest {
    int pupilId = 0;
    // Invalid: the teacher chooses the day (the picker starts on today).
    QDate day;
    // Position of the reason in the reason list, from 1; below 1 the 4th reason.
    int reasonPosition = 0;
};

}  // namespace quorvan::calendar
