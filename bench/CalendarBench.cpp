/*
 * Times the holiday year for 2025 on the big school against a floor written by hand. The run
 * builds a Holidays object on one shared context and sums the weight of every day. The floor reads
 * the state from settings, looks up its ID, walks the holiday rules once, keeps the first date
 * each rule yields, and sums a day table. reportFloor compares the medians of the two lambdas.
 */
#include "BenchSupport.h"
#include "calendar/Holidays.h"

#include <QHash>

using namespace quorvan;
using namespace quorvan::calendar;
using namespace quorvan::bench;

// A year's holidays prepared for the selected state, then every day asked.
static void BM_HolidayYear(benchmark::State& state)
{
    auto ctx = openBigSchool();
    auto run = [&] {
        // Holidays is built inside the lambda, so its preparation is part of every timed run.
        Holidays h(*ctx);
        h.prepareHolidayYear(2025);
        float sum = 0;
        // The loop ends when addDays crosses into 2026, which asks each of the 365 days.
        for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(1)) sum += h.getHolidayWeight(d);
        benchmark::DoNotOptimize(sum);
    };
    // The floor: the state from the settings file, the state and the rules read
    // in one pass each, a day table.
    auto floor = [&] {
        QString name = ctx->settings.read(QStringLiteral("Program"), QStringLiteral("Bundesland"));
        if (name.isEmpty()) name = QStringLiteral("Nordrhein-Westfalen");
        // The lookup uses the scrambled name, so the state name is scrambled before it is
        // compared.
        const QString state = ctx->scrambler.scramble(name);
        Statement st = ctx->db.prepare(QStringLiteral("SELECT ID FROM t_Bundesland WHERE Name = ?"));
        st.bind(1, state);
        // When no row matches, stateId is 0, and that value is what stateListIncludes receives.
        const int stateId = st.step() ? int(st.columnInt(0)) : 0;
        QHash<int, float> days;
        QHash<int, QString> names;
        const QDate easter = computeEasterSunday(2025);
        Statement rules = ctx->db.prepare(
            QStringLiteral("SELECT BundesLand, Abjahr, BisJahr, Wertung, Berechnung, Name FROM t_FeierTage ORDER BY ID"));
        while (rules.step()) {
            // Rules whose year range does not contain 2025 are skipped; for example, a rule with
            // Abjahr 2026 is not evaluated.
            if (rules.columnInt(1) > 2025 || rules.columnInt(2) < 2025) continue;
            if (!stateListIncludes(ctx->scrambler.unscramble(rules.columnText(0)), stateId)) continue;
            if (auto d = evaluateHolidayRule(ctx->scrambler.unscramble(rules.columnText(4)), 2025, easter))
                if (!days.contains(d->dayOfYear())) {
                    days.insert(d->dayOfYear(), float(rules.column(3).toDouble()));
                    names.insert(d->dayOfYear(), ctx->scrambler.unscramble(rules.columnText(5)));
                }
        }
        float sum = 0;
        for (int i = 1; i <= 365; ++i) sum += days.value(i);
        benchmark::DoNotOptimize(sum);
        // Passing names as well keeps the name lookups from being dropped as unused.
        benchmark::DoNotOptimize(names);
    };
    for (auto _ : state) run();
    reportFloor(state, medianMs(run), medianMs(floor));
}
BENCHMARK(BM_HolidayYear)->Unit(benchmark::kMillisecond);
