#include "print/gui/ReportOpeners.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/ListingTemplateDefaults.h"
#include "print/gui/frmDatumVonBis.h"
#include "print/gui/frmDruck.h"

#include <QApplication>
#include <QPointer>

namespace quorvan::print {

namespace {

// The previews belong to the main window, so they close with it.
QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmStart")) return w;
    return nullptr;
}

void setPeriod(AppContext& ctx, const DateRange& period)
{
    ctx.handOver.periodFrom = period.from;
    ctx.handOver.periodTo = period.to;
}

// The period dialog; false when no period is there to use afterwards.
bool askPeriod(AppContext& ctx, const QString& title)
{
    ctx.handOver.periodTitle = title;
    frmDatumVonBis::askPeriod(ctx, QApplication::activeWindow());
    return ctx.handOver.periodFrom.isValid() && ctx.handOver.periodTo.isValid();
}

frmDruck* show(AppContext& ctx, PrintType type)
{
    QPointer<frmDruck> preview = new frmDruck(ctx, mainWindow());
    try {
        // The preview loads its report when it is shown.
        preview->showMe(type);
        return preview;
    } catch (const DbError& e) {
        ctx.platform.message(e.message(), MsgButtons::Ok, MsgIcon::Critical);
        if (preview) preview->deleteLater();
        return nullptr;
    }
}

template <class Fn>
frmDruck* guarded(AppContext& ctx, Fn fn)
{
    try {
        return fn();
    } catch (const DbError& e) {
        ctx.platform.message(e.message(), MsgButtons::Ok, MsgIcon::Critical);
        return nullptr;
    }
}

}  // namespace

frmDruck* openAbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope)
{
    return guarded(ctx, [&]() -> frmDruck* {
        ctx.handOver.printPupilId = 0;
        if (!askPeriod(ctx, scope.scopeText(ctx))) return nullptr;
        return openAbsenceEvaluation(ctx, scope, {ctx.handOver.periodFrom, ctx.handOver.periodTo});
    });
}

frmDruck* openAbsenceEvaluation(AppContext& ctx, const EvaluationScope& scope, const DateRange& period)
{
    ctx.handOver.evaluationScopeKind = scope.kind;
    ctx.handOver.evaluationScopeId = scope.id;
    setPeriod(ctx, period);
    return show(ctx, PrintType::Fehlzeitendruck);
}

frmDruck* openAbsenceListing(AppContext& ctx, int pupilId)
{
    return guarded(ctx, [&]() -> frmDruck* {
        if (!askPeriod(ctx, pupilFullName(ctx.db, ctx.scrambler, pupilId))) return nullptr;
        return openAbsenceListing(ctx, pupilId, {ctx.handOver.periodFrom, ctx.handOver.periodTo});
    });
}

frmDruck* openAbsenceListing(AppContext& ctx, int pupilId, const DateRange& period)
{
    return guarded(ctx, [&]() -> frmDruck* {
        ListingTemplateDefaults::addWhenMissing(ctx);
        ctx.handOver.printPupilId = pupilId;
        setPeriod(ctx, period);
        return show(ctx, PrintType::Fehlzeitenauflistung);
    });
}

frmDruck* openCancellationReport(AppContext& ctx, int classId)
{
    setPeriod(ctx, {});
    return openCancellationReportFromRegister(ctx, classId, {});
}

frmDruck* openCancellationReport(AppContext& ctx, int classId, const DateRange& period)
{
    ctx.handOver.selectedClassId = classId;
    setPeriod(ctx, period);
    return show(ctx, PrintType::Unterrichtsausfall);
}

frmDruck* openCancellationReportFromRegister(AppContext& ctx, int classId, const DateRange& registerPeriod)
{
    return guarded(ctx, [&]() -> frmDruck* {
        setPeriod(ctx, registerPeriod);
        if (!askPeriod(ctx, lookupName(ctx.db, ctx.scrambler, Tables::Klasse, classId))) return nullptr;
        return openCancellationReport(ctx, classId, {ctx.handOver.periodFrom, ctx.handOver.periodTo});
    });
}

}  // namespace quorvan::print
