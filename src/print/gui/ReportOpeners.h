#pragma once

// Opening the reports in a new preview window. Every opener makes the report
// of its print type for its subject through the report registry and shows a
// new frmDruck (several may be open at once). The period reports ask the
// period with frmDatumVonBis where said: when the dialog is left without "OK"
// the period chosen before in this run is taken; when none was ever chosen,
// nothing opens. Each returns the preview, nullptr when nothing opened; a
// database error is shown.

#include "core/NodeKey.h"
#include "print/DateRange.h"
#include "print/EvaluationScope.h"
#include "print/PrintType.h"
#include "print/PupilPanelSnapshot.h"
#include "print/ReportSubject.h"

namespace quorvan {
class AppContext;
}  // namespace quorvan

namespace quorvan::print {

class frmDruck;

// ShowMe: a new preview of the print type about the subject.
frmDruck* openReport(AppContext& ctx, PrintType type, const ReportSubject& subject);

// "Klassen&buch": the class register. A class without lessons from Monday to
// Saturday is refused with a message. The caller has checked for unsaved
// changes of its panel before.
frmDruck* openClassRegister(AppContext& ctx, int classId);

// "&Fehlzeitenauswertung": the evaluation of a group; the dialog's title is the scope text.
frmDruck* openAbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope);
// The same for a given period, without the dialog.
frmDruck* openAbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope, const DateRange& period);
// The group of a tree node: a class, firm or occupation, or all pupils for the
// pupils' category.
EvaluationScope scopeOfNode(const NodeKey& group);

// "&Fehlzeitenauflistung": the listing of a pupil; the dialog's title is the
// pupil's first name and name. A stick without templates gets the default ones first.
frmDruck* openAbsenceListing(AppContext& ctx, int pupilId);
frmDruck* openAbsenceListing(AppContext& ctx, int pupilId, const DateRange& period);

// "&Unterrichtsausfall": the cancellation report of a class; the period starts
// cleared, so the dialog opens on the current month. The title is the class name.
frmDruck* openCancellationReport(AppContext& ctx, int classId);
frmDruck* openCancellationReport(AppContext& ctx, int classId, const DateRange& period);
// The class register's button "Unterrichtsausfälle": the dialog opens on the
// register's period (its start date and 31 days on).
frmDruck* openCancellationReportFromRegister(AppContext& ctx, int classId, const DateRange& registerPeriod);

// Puts the report openers into ctx.service<Openers>(): the class register, the
// cancellation report, the listing, the evaluation, the index card (which reads
// the pupil panel through shownPanel) and the tabular list.
void registerPrintOpeners(AppContext& ctx, PupilPanelReader shownPanel = {});

}  // namespace quorvan::print
