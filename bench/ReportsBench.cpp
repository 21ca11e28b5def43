// The period reports on the big school: the evaluation of every pupil over the
// three school years and of a class over a year, the cancellation report of a
// class over a school year, and one page of each report drawn.

#include "BenchSupport.h"
#include "core/DataAccess.h"
#include "print/DrawTarget.h"
#include "calendar/Holidays.h"
#include "print/AbsenceEvaluation.h"
#include "print/AbsenceListing.h"
#include "print/CancellationReport.h"

#include <QImage>
#include <QPainter>

#include <unordered_map>

using namespace quorvan;
using namespace quorvan::calendar;
using namespace quorvan::print;
using namespace quorvan::bench;
using print::DateRange;
using print::EvaluationScope;

namespace {

const DateRange kThreeYears{QDate(2023, 8, 1), QDate(2026, 7, 31)};
const DateRange kSchoolYear{QDate(2024, 8, 1), QDate(2025, 7, 31)};

QString day(const QDate& d) { return storedDateText(QDateTime(d, QTime(0, 0))); }

// The floor of an evaluation: the group's names unscrambled, the reasons, the
// group's absences in the period, the classes of its pupils, the timetables and
// the calendar entries with amounts, one pass each with prepared statements,
// and the sums.
void evaluationFloor(AppContext& ctx, const QString& pupilCondition, const DateRange& period)
{
    Statement names(ctx.db, QString::fromUtf8("SELECT ID, Name, Vorname, KlassenID FROM \"t_Schüler\" ") + pupilCondition);
    std::unordered_map<int, double> totals;
    std::unordered_map<int, int> classOf;
    while (names.step()) {
        benchmark::DoNotOptimize(ctx.scrambler.unscramble(names.columnText(1)));
        benchmark::DoNotOptimize(ctx.scrambler.unscramble(names.columnText(2)));
        totals[int(names.columnInt(0))] = 0;
        classOf[int(names.columnInt(0))] = int(names.columnInt(3));
    }
    Statement reasons(ctx.db, QStringLiteral("SELECT ID FROM t_FehlGrund"));
    std::unordered_map<qint64, int> reasonIds;
    while (reasons.step()) ++reasonIds[reasons.columnInt(0)];
    Statement classes(ctx.db, QStringLiteral("SELECT ID, MO, DI, MI, DO, FR, SA FROM t_Klasse"));
    std::unordered_map<int, int> friday;
    while (classes.step()) friday[int(classes.columnInt(0))] = int(classes.columnInt(5));
    Statement events(ctx.db, QStringLiteral("SELECT KlassenID, DatumVon, DatumBis, AnfAnzahl, AnfStd, EndAnzahl, EndStd "
                                            "FROM t_Event WHERE AnfAnzahl <> 0 OR EndAnzahl <> 0"));
    while (events.step()) benchmark::DoNotOptimize(events.columnText(1));
    QString sql = QString::fromUtf8(
        "SELECT \"SchülerID\", Datum, Gefehlt, AnfAnzahl, AnfStd, AnfEntschuldigt, EndAnzahl, EndStd, EndEntschuldigt, "
        "AnfFehlGrundID FROM t_Gefehlt WHERE Datum >= ? AND Datum <= ?");
    if (!pupilCondition.isEmpty())
        sql += QString::fromUtf8(" AND \"SchülerID\" IN (SELECT ID FROM \"t_Schüler\" ") + pupilCondition + QLatin1Char(')');
    Statement a(ctx.db, sql);
    a.bind(1, day(period.from));
    a.bind(2, day(period.to));
    QDate d;
    QTime t;
    while (a.step()) {
        if (!reasonIds.count(a.columnInt(9))) continue;
        const int pupil = int(a.columnInt(0));
        double m = double(a.columnInt(3) + a.columnInt(6));
        if (a.columnInt(2)) {
            parseStoredDate(a.columnText(1), &d, &t);
            m = friday[classOf[pupil]] * 45.0;
        }
        totals[pupil] += m + a.columnInt(4) + a.columnInt(5) + a.columnInt(7) + a.columnInt(8);
    }
    benchmark::DoNotOptimize(totals.size());
}

// Draws the current page of the report once into an A4 image at zoom 1, as printed.
void drawOnce(Report& report)
{
    PageGeometry g{};
    applyPageGeometry(g, PageSize{11906, 16838}, 1.0);
    static QImage image(int(g.pageWidth / DrawTarget::kPixel), int(g.pageHeight / DrawTarget::kPixel),
                        QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawTarget target(painter, 1.0 / DrawTarget::kPixel);
    target.setFontName(QStringLiteral("Arial"));
    target.setFontSize(report.pageFont().points);
    target.setBold(true);
    target.setLineWidth(1.7);
    report.draw(target, g);
}

// Draws the current page of the report, median of repeated drawings (each
// iteration one drawing when state is given).
double drawPage(Report& report, benchmark::State* state = nullptr)
{
    if (state)
        for (auto _ : *state) drawOnce(report);
    return medianMs([&] { drawOnce(report); });
}

// The iteration: the evaluation opened as the preview opens it (the pupils
// read, the first page drawn with its totals). case_ms: every row's totals (as
// for printing it whole) against the floor.
void evaluationCase(benchmark::State& state, const EvaluationScope& scope, const QString& condition,
                    const DateRange& period)
{
    auto ctx = openBigSchool();
    for (auto _ : state) {
        print::AbsenceEvaluation e(*ctx, scope, period);
        e.compute();
        drawOnce(e);
    }
    size_t rows = 0;
    auto all = [&] {
        print::AbsenceEvaluation e(*ctx, scope, period);
        e.compute();
        rows = e.rows().size();
    };
    reportFloor(state, medianMs(all, 5), medianMs([&] { evaluationFloor(*ctx, condition, period); }, 5));
    state.counters["pupils"] = double(rows);
}

}  // namespace

// All pupils of the school over the three school years.
static void BM_EvaluationAllPupils(benchmark::State& state)
{
    evaluationCase(state, {EvaluationScope::AllPupils, 0}, QString(), kThreeYears);
}
BENCHMARK(BM_EvaluationAllPupils)->Unit(benchmark::kMillisecond);

// The class of 35 pupils over one school year.
static void BM_EvaluationClassYear(benchmark::State& state)
{
    evaluationCase(state, {EvaluationScope::Class, 1}, QStringLiteral("WHERE KlassenID = 1"), kSchoolYear);
}
BENCHMARK(BM_EvaluationClassYear)->Unit(benchmark::kMillisecond);

// The cancellation report of a class over a school year: rows and sums.
static void BM_CancellationClassYear(benchmark::State& state)
{
    auto ctx = openBigSchool();
    // The class with the most cancellations of its own.
    int classId = 1;
    {
        Statement most(ctx->db, QStringLiteral("SELECT KlassenID, COUNT(*) AS n FROM t_Event WHERE KlassenID <> 0 "
                                               "GROUP BY KlassenID ORDER BY n DESC LIMIT 1"));
        if (most.step()) classId = int(most.columnInt(0));
    }
    size_t rows = 0;
    auto compute = [&] {
        print::CancellationReport r(*ctx, classId, kSchoolYear);
        r.load();
        rows = r.compute().rows.size();
    };
    // The floor: the class, its entries, the general ones of the period, the holidays of the two years.
    auto floor = [&] {
        Statement c(ctx->db, QStringLiteral("SELECT Name, MO, DI, MI, DO, FR, SA FROM t_Klasse WHERE ID = ?"));
        c.bind(1, classId);
        if (c.step()) benchmark::DoNotOptimize(ctx->scrambler.unscramble(c.columnText(0)));
        Statement own(ctx->db, QStringLiteral("SELECT * FROM t_Event WHERE KlassenID = ?"));
        own.bind(1, classId);
        while (own.step()) benchmark::DoNotOptimize(ctx->scrambler.unscramble(own.columnText(1)));
        Statement general(ctx->db, QStringLiteral("SELECT DatumVon, DatumBis FROM t_Event WHERE KlassenID = 0 AND "
                                                  "DatumBis >= ? AND DatumVon <= ?"));
        general.bind(1, day(kSchoolYear.from));
        general.bind(2, day(kSchoolYear.to));
        while (general.step()) benchmark::DoNotOptimize(general.columnText(0));
        Holidays h(*ctx);
        for (QDate d = kSchoolYear.from; d <= kSchoolYear.to; d = d.addDays(1)) benchmark::DoNotOptimize(h.getHolidayWeight(d));
    };
    for (auto _ : state) compute();
    reportFloor(state, medianMs(compute), medianMs(floor));
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CancellationClassYear)->Unit(benchmark::kMillisecond);

// One page of each report drawn at zoom 1: arg 0 the evaluation of the class,
// 1 the first page of all pupils, 2 the listing of a pupil over three years,
// 3 the cancellation report of a class over a school year.
static void BM_ReportPage(benchmark::State& state)
{
    auto ctx = openBigSchool();
    std::unique_ptr<Report> report;
    switch (state.range(0)) {
    case 0: report = std::make_unique<print::AbsenceEvaluation>(*ctx, EvaluationScope{EvaluationScope::Class, 1}, kSchoolYear); break;
    case 1: report = std::make_unique<print::AbsenceEvaluation>(*ctx, EvaluationScope{EvaluationScope::AllPupils, 0}, kThreeYears); break;
    case 2: report = std::make_unique<print::AbsenceListing>(*ctx, 1, kThreeYears); break;
    default: report = std::make_unique<print::CancellationReport>(*ctx, 1, kSchoolYear); break;
    }
    report->load();
    drawPage(*report, &state);
    state.counters["pages"] = report->pageCount();
}
BENCHMARK(BM_ReportPage)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
