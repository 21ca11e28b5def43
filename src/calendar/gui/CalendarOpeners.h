#pragma once

// Opening the absence and calendar-entry dialogs modally, for the windows of other
// subsystems. Set the subject in ctx.handOver first.

namespace quorvan {

class AppContext;

// frmFehlZeit: selectedPupilId, presetAbsenceDate, presetReasonPosition.
// False when the dialog could not read its page (the error has been shown).
bool openAbsenceDialog(AppContext& ctx);
// frmEvent: eventDialogMode, selectedDays / eventDialogDate, searchSelectionFilter,
// searchSelectionClassId. False when the dialog did not open.
bool openEventDialog(AppContext& ctx);
// Puts both into ctx.service<Openers>().
void registerCalendarOpeners(AppContext& ctx);

}  // namespace quorvan
