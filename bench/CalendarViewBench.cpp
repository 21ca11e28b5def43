#include "BenchSupport.h"

#include "calendar/gui/CalendarSurface.h"
#include "calendar/gui/frmKalender.h"
#include "core/DataAccess.h"
#include "core/Schema.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <random>

using namespace quorvan;
using namespace quorvan::calendar;
using namespace quorvan::bench;
using quorvan::calendar::CalendarMode;
using quorvan::calendar::frmKalender;

namespace {

// A stick whose shown year holds 300 general calendar entries of one to five
// days each (many of them overlapping), besides the default holiday rules.
std::unique_ptr<AppContext> stickWith300Entries(const QString& folder)
{
    const Settings settings(folder + QStringLiteral("/quorvan.Ini"));
    schema::createNewDatabase(folder + QStringLiteral("/IAS.XLS"), settings);
    auto ctx = std::make_unique<AppContext>(folder, QStringLiteral("quorvan"), silentPlatform());
    ctx->openDatabase();
    ctx->scrambler.establishDataKey();
    std::mt19937 rng(20250101);
    const QDate first(ctx->today().year(), 1, 1);
    Database::Transaction tx(ctx->db);
    for (int i = 1; i <= 300; ++i) {
        const QDate from = first.addDays(int(rng() % 360));
        ctx->db.executeRaw(QStringLiteral("INSERT INTO t_Event (ID, Name, KlassenID, DatumVon, DatumBis, AnfStd, "
                                          "AnfAnzahl, EndStd, EndAnzahl) VALUES (?,?,0,?,?,1,0,1,0)"),
                           {i, ctx->scrambler.scramble(QStringLiteral("Eintrag %1").arg(i)),
                            storedDateText(QDateTime(from, QTime())),
                            storedDateText(QDateTime(from.addDays(int(rng() % 5)), QTime()))});
    }
    tx.commit();
    return ctx;
}

// Twenty selected days, as after a click and a Shift click.
void selectDays(frmKalender& w)
{
    const QDate from(w.firstShownMonth().year(), 3, 4);
    Q_EMIT w.surface()->pressed(Qt::LeftButton, {}, QPointF(w.pointOf(from)) * 15.0, {});
    Q_EMIT w.surface()->pressed(Qt::LeftButton, Qt::ShiftModifier, QPointF(w.pointOf(from.addDays(19))) * 15.0, {});
}

// Takes the class of the first pupils (ID 1) in the search selection as soon
// as the calendar asks for a class.
void chooseFirstClassWhenAsked(AppContext& ctx)
{
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, &ctx] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QLatin1String("frmSuchAuswahl") || !top->isVisible()) continue;
            auto* list = top->findChild<QListWidget*>(QStringLiteral("List1"));
            const QString first = lookupName(ctx.db, ctx.scrambler, Tables::Klasse, 1);
            const auto found = list->findItems(first, Qt::MatchExactly);
            if (found.isEmpty()) return;
            timer->stop();
            timer->deleteLater();
            list->setCurrentItem(found.front());
            top->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            return;
        }
    });
    timer->start();
}

}  // namespace

// One full redraw of the calendar as after every click: the day marks of 300
// entries read, the holidays asked for every day, twelve months drawn with the
// marks and a selection of twenty days into the surface's picture.
static void BM_CalendarRedraw(benchmark::State& state)
{
    QTemporaryDir dir;
    auto ctx = stickWith300Entries(dir.path());
    frmKalender w(*ctx, CalendarMode::FreeDays);
    w.show();
    selectDays(w);
    for (auto _ : state) w.farbenAktualisieren();
    state.counters["entries"] = 300;
    state.counters["marked_days"] = double(w.dayMarks().marks().size());
    state.counters["selected"] = double(w.selection().days().size());
}
BENCHMARK(BM_CalendarRedraw)->Unit(benchmark::kMillisecond);

// The lesson cancellations of a class beside the general free days, on the big school.
static void BM_CalendarRedrawClass(benchmark::State& state)
{
    auto ctx = openBigSchool();
    frmKalender w(*ctx, CalendarMode::ClassCancellations);
    chooseFirstClassWhenAsked(*ctx);
    w.show();
    if (!w.windowTitle().contains(lookupName(ctx->db, ctx->scrambler, Tables::Klasse, 1)))
        state.SkipWithError("no class chosen");
    for (auto _ : state) w.farbenAktualisieren();
    state.counters["marked_days"] = double(w.dayMarks().marks().size());
}
BENCHMARK(BM_CalendarRedrawClass)->Unit(benchmark::kMillisecond);

// The birthday view over the 1,800 pupils of the big school.
static void BM_CalendarBirthdays(benchmark::State& state)
{
    auto ctx = openBigSchool();
    frmKalender w(*ctx, CalendarMode::Birthdays);
    w.show();
    for (auto _ : state) w.farbenAktualisieren();
    state.counters["birthdays"] = double(w.dayMarks().marks().size());
}
BENCHMARK(BM_CalendarBirthdays)->Unit(benchmark::kMillisecond);
