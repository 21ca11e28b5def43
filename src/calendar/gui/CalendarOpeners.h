#pragma once

// Opening the absence and calendar-entry dialogs modally, for the windows of other
// subsystems. Set the subject in ctx.handOver first.

namespace quorvan {

class AppContext;

// frmFehlZeit: selectedPupilId, presetAbsenceDate, presetReasonPosition.
void openAbsenceDialog(AppContext& ctx);
// frmEvent: eventDialogMode, selectedDays / eventDialogDate, searchSelectionFilter,
// searchSelectionClassId.
void openEventDialog(AppContext& ctx);
// Puts both into ctx.service<Openers>().
void registerCalendarOpeners(AppContext& ctx);

}  // namespace quorvan
