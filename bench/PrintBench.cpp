/*
 * Benchmarks the register of class 1 on the big school: loading it is timed against a floor that
 * reads the same tables once each, and one page is drawn into an image. Drawing needs the register
 * loaded and its start date set first; both benchmarks open their own database context.
 */
#include "calendar/AbsenceRecord.h"
#include "BenchSupport.h"
#include "print/ClassRegister.h"
#include "core/DataAccess.h"
#include "print/DrawTarget.h"
#include "print/Preview.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using namespace quorvan;
using namespace quorvan::calendar;
using namespace quorvan::print;
using namespace quorvan::bench;

// The register of the class with 35 pupils: reading and computing it.
static void BM_ClassRegisterLoad(benchmark::State& state)
{
    auto ctx = openBigSchool();
    auto load = [&] {
        // A new register on each call makes every run read the database again instead of reusing
        // loaded data.
        ClassRegister reg(*ctx, 1);
        reg.load();
        benchmark::DoNotOptimize(reg.pupilCount());
    };
    // The floor: class, pupils, their absences and the calendar entries, one
    // pass each, names unscrambled.
    auto floor = [&] {
        Statement c = ctx->db.prepare(QStringLiteral("SELECT * FROM t_Klasse WHERE ID = 1"));
        c.step();
        Statement p = ctx->db.prepare(QStringLiteral("SELECT ID, Name, Vorname FROM \"t_Schüler\" WHERE KlassenID = 1"));
        int n = 0;
        while (p.step()) {
            benchmark::DoNotOptimize(ctx->scrambler.unscramble(p.columnText(1)));
            benchmark::DoNotOptimize(ctx->scrambler.unscramble(p.columnText(2)));
            ++n;
        }
        Statement a = ctx->db.prepare(QStringLiteral(
            "SELECT * FROM t_Gefehlt WHERE \"SchülerID\" IN (SELECT ID FROM \"t_Schüler\" WHERE KlassenID = 1)"));
        QDate d;
        QTime t;
        while (a.step()) {
            // The query selects every column, so these numbers follow t_Gefehlt's column order:
            // three columns parsed as stored dates, the rest read as integers or text.
            for (int col : {2, 7, 13}) benchmark::DoNotOptimize(parseStoredDate(a.columnText(col), &d, &t));
            for (int col : {3, 4, 5, 6, 9, 10, 11, 12, 15}) benchmark::DoNotOptimize(a.columnInt(col));
            benchmark::DoNotOptimize(a.columnText(8));
            benchmark::DoNotOptimize(a.columnText(14));
        }
        // Entries with class 0 are read along with the class's own, so the floor covers both
        // kinds.
        Statement e = ctx->db.prepare(QStringLiteral("SELECT * FROM t_Event WHERE KlassenID = 0 OR KlassenID = 1"));
        while (e.step()) benchmark::DoNotOptimize(ctx->scrambler.unscramble(e.columnText(1)));
        Statement r = ctx->db.prepare(QStringLiteral("SELECT * FROM t_FehlGrund ORDER BY ID"));
        while (r.step()) benchmark::DoNotOptimize(ctx->scrambler.unscramble(r.columnText(1)));
        benchmark::DoNotOptimize(n);
    };
    for (auto _ : state) load();
    // After the timed loop, load and floor each get a median time, which reportFloor sets side by
    // side.
    reportFloor(state, medianMs(load), medianMs(floor));
}
BENCHMARK(BM_ClassRegisterLoad)->Unit(benchmark::kMillisecond);

// One page of 35 pupils x 11 days drawn into an image at zoom 1.
static void BM_ClassRegisterDrawPage(benchmark::State& state)
{
    auto ctx = openBigSchool();
    ClassRegister reg(*ctx, 1);
    reg.load();
    reg.setStartDate(QDate(2025, 3, 3));
    PageGeometry g{};
    applyPageGeometry(g, PageSize{11906, 16838}, 1.0);
    // The image takes the page's size in pixels: the geometry's width and height divided by
    // DrawTarget::kPixel.
    QImage image(int(g.pageWidth / DrawTarget::kPixel), int(g.pageHeight / DrawTarget::kPixel), QImage::Format_RGB32);
    for (auto _ : state) {
        // The image is cleared and the painter and target are made anew each iteration, so every
        // drawing starts from white with the same font settings.
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawTarget target(painter, 1.0 / DrawTarget::kPixel);
        target.setFontName(QStringLiteral("Arial"));
        target.setFontSize(8);
        target.setBold(true);
        reg.draw(target, g);
    }
    state.counters["pupils"] = reg.pupilCount();
    state.counters["days"] = reg.dayCount();
}
BENCHMARK(BM_ClassRegisterDrawPage)->Unit(benchmark::kMillisecond);
