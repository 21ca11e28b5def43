/*
 * Opens each report in a new frmDruck preview. An opener fills a ReportSubject, mirrors the period
 * into ctx.handOver, where the dialog and the preview read it, and hands both to openReport. The
 * openers without a period reach frmDatumVonBis first and then call their overload that takes one,
 * so both paths share one body. Bodies run through opening, which returns nullptr when nothing
 * opened, and registerPrintOpeners publishes the openers as Openers callbacks.
 */
#include "print/gui/ReportOpeners.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/ListingTemplateDefaults.h"
#include "core/gui/CommandGuard.h"
#include "core/gui/Openers.h"
#include "print/ClassRegister.h"
#include "print/gui/IndexCardOpener.h"
#include "print/gui/PreviewParent.h"
#include "print/gui/TabularListOpener.h"
#include "print/gui/frmDatumVonBis.h"
#include "print/gui/frmDruck.h"

#include <QApplication>
#include <QPointer>

namespace quorvan::print {

namespace {

DateRange chosenPeriod(AppContext& ctx) { return {ctx.handOver.periodFrom, ctx.handOver.periodTo}; }

void setPeriod(AppContext& ctx, const DateRange& period)
{
    ctx.handOver.periodFrom = period.from;
    ctx.handOver.periodTo = period.to;
}

// The period dialog; false when no period is there to use afterwards.
bool askPeriod(AppContext& ctx, const QString& title)
{
    frmDatumVonBis::askPeriod(ctx, title, QApplication::activeWindow());
    // The dialog's own result is ignored: leaving it without OK still proceeds when a valid period
    // was stored before, e.g. by setPeriod.
    return chosenPeriod(ctx).isValid();
}

// Runs an opener; a database error is shown and nothing opens.
template <class Fn>
frmDruck* opening(AppContext& ctx, Fn fn)
{
    frmDruck* preview = nullptr;
    // The lambda assigns by reference, so when fn throws, the assignment never happens and nullptr
    // is returned.
    runCommand(ctx, [&] { preview = fn(); });
    return preview;
}

}  // namespace

frmDruck* openReport(AppContext& ctx, PrintType type, const ReportSubject& subject)
{
    return opening(ctx, [&]() -> frmDruck* {
        // QPointer turns null if the window is deleted while showMe runs, so the catch below never
        // touches a deleted window.
        QPointer<frmDruck> preview = new frmDruck(ctx, previewParent());
        try {
            // The preview reads its report's data when it is shown; a report it
            // cannot read shows its error and the window goes again.
            preview->showMe(type, subject);
        } catch (...) {
            if (preview) preview->deleteLater();
            // Rethrown so that the runCommand in opening sees the failure; the event loop removes
            // the half-built window later.
            throw;
        }
        return preview;
    });
}

frmDruck* openClassRegister(AppContext& ctx, int classId)
{
    return opening(ctx, [&]() -> frmDruck* {
        const RegisterClass c = readRegisterClass(ctx, classId);
        // A class with no weekly lessons gets an information box and no window; nullptr goes back
        // through opening.
        if (weeklyLessons(c) <= 0) {
            ctx.platform.message(QString::fromUtf8("Es kann kein Klassenbuch gezeigt werden, da keine Unterrichtsstunden "
                                                   "für MO bis SA gespeichert wurden."),
                                 MsgButtons::Ok, MsgIcon::Information);
            return nullptr;
        }
        ReportSubject s;
        s.classId = classId;
        return openReport(ctx, PrintType::Klassenbuch, s);
    });
}

EvaluationScope scopeOfNode(const NodeKey& group)
{
    // Only class, firm and occupation nodes narrow the scope; any other node means all pupils,
    // with id 0.
    if (group.isTable(Tables::Klasse)) return {EvaluationScope::Class, group.idOrZero()};
    if (group.isTable(Tables::Betrieb)) return {EvaluationScope::Firm, group.idOrZero()};
    if (group.isTable(Tables::Beruf)) return {EvaluationScope::Occupation, group.idOrZero()};
    return {EvaluationScope::AllPupils, 0};
}

frmDruck* openAbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope)
{
    return opening(ctx, [&]() -> frmDruck* {
        if (!askPeriod(ctx, scope.scopeText(ctx))) return nullptr;
        return openAbsenceEvaluation(ctx, scope, chosenPeriod(ctx));
    });
}

frmDruck* openAbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope, const DateRange& period)
{
    setPeriod(ctx, period);
    ReportSubject s;
    s.scope = scope;
    s.period = period;
    return openReport(ctx, PrintType::Fehlzeitendruck, s);
}

frmDruck* openAbsenceListing(AppContext& ctx, int pupilId)
{
    return opening(ctx, [&]() -> frmDruck* {
        if (!askPeriod(ctx, pupilFullName(ctx.db, ctx.scrambler, pupilId))) return nullptr;
        return openAbsenceListing(ctx, pupilId, chosenPeriod(ctx));
    });
}

frmDruck* openAbsenceListing(AppContext& ctx, int pupilId, const DateRange& period)
{
    return opening(ctx, [&]() -> frmDruck* {
        // Default templates are added before the report is built, so a listing on an empty store
        // has templates to use.
        ListingTemplateDefaults::addWhenMissing(ctx);
        setPeriod(ctx, period);
        ReportSubject s;
        s.pupilId = pupilId;
        s.period = period;
        return openReport(ctx, PrintType::Fehlzeitenauflistung, s);
    });
}

frmDruck* openCancellationReport(AppContext& ctx, int classId)
{
    // The cleared period makes the dialog open on the current month; because nothing valid is
    // stored, leaving it without OK opens nothing.
    setPeriod(ctx, {});
    return openCancellationReportFromRegister(ctx, classId, {});
}

frmDruck* openCancellationReport(AppContext& ctx, int classId, const DateRange& period)
{
    setPeriod(ctx, period);
    ReportSubject s;
    s.classId = classId;
    s.period = period;
    return openReport(ctx, PrintType::Unterrichtsausfall, s);
}

frmDruck* openCancellationReportFromRegister(AppContext& ctx, int classId, const DateRange& registerPeriod)
{
    return opening(ctx, [&]() -> frmDruck* {
        // The register's period seeds the dialog; since askPeriod checks only the stored period,
        // leaving the dialog without OK still opens the report on that period when it is valid.
        setPeriod(ctx, registerPeriod);
        if (!askPeriod(ctx, lookupName(ctx.db, ctx.scrambler, Tables::Klasse, classId))) return nullptr;
        return openCancellationReport(ctx, classId, chosenPeriod(ctx));
    });
}

void registerPrintOpeners(AppContext& ctx, PupilPanelReader shownPanel)
{
    // The callbacks keep ctx by reference, so the context must outlive the Openers service; the
    // windows they open are not passed back to the caller.
    auto& op = ctx.service<Openers>();
    op.classRegister = [&ctx](int classId) { openClassRegister(ctx, classId); };
    op.cancellationReport = [&ctx](int classId) { openCancellationReport(ctx, classId); };
    op.absenceListing = [&ctx](int pupilId) { openAbsenceListing(ctx, pupilId); };
    op.absenceEvaluation = [&ctx](const NodeKey& group) { openAbsenceEvaluation(ctx, scopeOfNode(group)); };
    op.indexCard = [&ctx, shownPanel](int pupilId) { openIndexCard(ctx, pupilId, shownPanel); };
    op.tabularList = [&ctx](const QTreeView& list) { openTabularList(ctx, listSnapshotOf(list)); };
}

}  // namespace quorvan::print
