#pragma once

// Opening the period reports in a new preview window. Each opener sets the
// program-wide values the preview reads (the subject, PeriodTitle, PeriodFrom,
// PeriodTo), asks the period with frmDatumVonBis where said, and shows the
// preview. When the period dialog is left without "OK" the period chosen before
// in this run is taken; when none was ever chosen, nothing opens. The preview
// is returned, nullptr when nothing opened. Database errors are shown.

#include "print/DateRange.h"
#include "print/EvaluationScope.h"

namespace quorvan {
class AppContext;
class frmDruck;
}  // namespace quorvan

namespace quorvan::print {

// "&Fehlzeitenauswertung": the evaluation of a group; PeriodTitle is the scope text.
frmDruck* openAbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope);
// The same for a given period, without the dialog.
frmDruck* openAbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope, const DateRange& period);

// "&Fehlzeitenauflistung": the listing of a pupil; PeriodTitle is the pupil's
// first name and name. A stick without templates gets the default ones first.
frmDruck* openAbsenceListing(AppContext& ctx, int pupilId);
frmDruck* openAbsenceListing(AppContext& ctx, int pupilId, const DateRange& period);

// "&Unterrichtsausfall": the cancellation report of a class; the period starts
// cleared, so the dialog opens on the current month. PeriodTitle is the class name.
frmDruck* openCancellationReport(AppContext& ctx, int classId);
frmDruck* openCancellationReport(AppContext& ctx, int classId, const DateRange& period);
// The class register's button "Unterrichtsausfälle": the dialog opens on the
// register's period (its start date and 31 days on).
frmDruck* openCancellationReportFromRegister(AppContext& ctx, int classId, const DateRange& registerPeriod);

}  // namespace quorvan::print
