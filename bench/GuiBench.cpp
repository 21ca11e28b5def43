#include "BenchSupport.h"
#include "BigSchool.h"
#include "core/DataAccess.h"
#include "masterdata/gui/MasterDataPane.h"
#include "masterdata/gui/NavTree.h"
#include "masterdata/NavigationTree.h"
#include "masterdata/RecordList.h"
#include "security/gui/frmPasswort.h"
#include "app/frmStart.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <unordered_map>

using namespace quorvan;
using namespace quorvan::security;
using namespace quorvan::bench;
using quorvan::masterdata::MasterDataPane;

namespace {

// The floor of the tree up to its biggest category opened: the pupils read
// once, names unscrambled and sorted, and the records pupils stand under found.
void treeFloor(AppContext& ctx)
{
    struct E {
        int id;
        QString caption;
    };
    std::vector<E> pupils;
    Statement p = ctx.db.prepare(QStringLiteral("SELECT ID, Name, Vorname FROM \"t_Schüler\""));
    while (p.step())
        pupils.push_back({int(p.columnInt(0)), ctx.scrambler.unscramble(p.columnText(1)) + QStringLiteral(", ") +
                                                   ctx.scrambler.unscramble(p.columnText(2))});
    std::stable_sort(pupils.begin(), pupils.end(),
                     [](const E& a, const E& b) { return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0; });
    std::unordered_map<int, bool> groups[3];
    const char* fields[] = {"KlassenID", "BetriebsID", "BerufsID"};
    for (int r = 0; r < 3; ++r) {
        Statement st = ctx.db.prepare(
            QStringLiteral("SELECT %1 FROM \"t_Schüler\" GROUP BY %1").arg(QLatin1String(fields[r])));
        while (st.step()) groups[r][int(st.columnInt(0))] = true;
    }
    benchmark::DoNotOptimize(pupils);
    benchmark::DoNotOptimize(groups);
}

// The floor of the pupil list: the join in one pass, scrambled columns
// unscrambled, the referenced names read once per table.
void pupilListFloor(AppContext& ctx)
{
    QHash<int, QString> names[3];
    const char* tables[] = {"t_Klasse", "t_Betrieb", "t_Beruf"};
    for (int t = 0; t < 3; ++t) {
        Statement st = ctx.db.prepare(QStringLiteral("SELECT ID, Name FROM %1").arg(QLatin1String(tables[t])));
        while (st.step()) names[t].insert(int(st.columnInt(0)), ctx.scrambler.unscramble(st.columnText(1)));
    }
    Statement st = ctx.db.prepare(ctx.db.translate(masterdata::listSql(Tables::Schueler)));
    const int n = st.columnCount();
    std::vector<bool> plainless(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        const auto f = ctx.db.fieldInfo(st.columnTable(c), st.columnOrigin(c));
        plainless[size_t(c)] = f && f->isWidth50Text();
    }
    std::vector<QStringList> rows;
    while (st.step()) {
        QStringList cells;
        for (int c = 1; c < n; ++c) {
            if (c >= 4 && c <= 6)
                cells << names[c - 4].value(int(st.columnInt(c)));
            else
                cells << (plainless[size_t(c)] ? ctx.scrambler.unscramble(st.columnText(c)) : st.columnText(c));
        }
        rows.push_back(std::move(cells));
    }
    benchmark::DoNotOptimize(rows);
}

QTreeWidgetItem* category(MasterDataPane& pane, int i) { return pane.tree()->topLevelItem(0)->child(i); }

void click(MasterDataPane& pane, QTreeWidgetItem* item) { Q_EMIT pane.tree()->nodeClicked(item); }

}  // namespace

// The tree rebuilt with its widgets (offscreen) and its biggest category,
// "Schüler", opened; counters give the reading and computing part against its floor.
static void BM_TreeRebuild(benchmark::State& state)
{
    auto ctx = openBigSchool();
    MasterDataPane pane(*ctx);
    pane.show();
    for (auto _ : state) {
        pane.rebuildTree();
        category(pane, 1)->setExpanded(true);
    }
    reportFloor(state, medianMs([&] {
                    masterdata::probeTreeTables(ctx->db);
                    for (int c : {0, 2, 3}) benchmark::DoNotOptimize(masterdata::readPupilReferences(ctx->db, c));
                    benchmark::DoNotOptimize(masterdata::categoryChildren(ctx->db, ctx->scrambler, 1, {}));
                }, 9),
                medianMs([&] { treeFloor(*ctx); }, 9));
    state.counters["nodes"] = double(category(pane, 1)->childCount());
}
BENCHMARK(BM_TreeRebuild)->Unit(benchmark::kMillisecond);

// All pupils shown as the list (category node clicked).
static void BM_PupilListFill(benchmark::State& state)
{
    auto ctx = openBigSchool();
    MasterDataPane pane(*ctx);
    pane.show();
    pane.rebuildTree();
    for (auto _ : state) {
        click(pane, pane.tree()->topLevelItem(0));
        click(pane, category(pane, 1));
    }
    state.counters["rows"] = pane.listView()->topLevelItemCount();
    reportFloor(state,
                medianMs([&] { benchmark::DoNotOptimize(masterdata::readListContent(ctx->db, ctx->scrambler, Tables::Schueler)); }, 9),
                medianMs([&] { pupilListFloor(*ctx); }, 9));
}
BENCHMARK(BM_PupilListFill)->Unit(benchmark::kMillisecond);

// A pupil's panel loaded (two pupils shown in turn).
static void BM_PanelLoad(benchmark::State& state)
{
    auto ctx = openBigSchool();
    MasterDataPane pane(*ctx);
    pane.show();
    pane.rebuildTree();
    auto* pupils = category(pane, 1);
    pane.tree()->ensureChildren(pupils);
    int i = 1;
    for (auto _ : state) {
        click(pane, pupils->child(i));
        i = i == 1 ? 2 : 1;
    }
}
BENCHMARK(BM_PanelLoad)->Unit(benchmark::kMillisecond);

// One class opened in a freshly built tree: its pupils read and put in.
static void BM_ClassExpand(benchmark::State& state)
{
    auto ctx = openBigSchool();
    MasterDataPane pane(*ctx);
    pane.show();
    for (auto _ : state) {
        state.PauseTiming();
        pane.rebuildTree();
        category(pane, 0)->setExpanded(true);
        QTreeWidgetItem* first = category(pane, 0)->child(1);
        state.ResumeTiming();
        first->setExpanded(true);
    }
    state.counters["pupils"] = double(category(pane, 0)->child(1)->childCount());
}
BENCHMARK(BM_ClassExpand)->Unit(benchmark::kMillisecond)->Iterations(50);

// The program started on the big database up to the shown main window; the
// password (a deliberately slow hash) is typed by a timer.
static void BM_StartToMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        AppContext ctx(benchFolder(), QStringLiteral("quorvan"), silentPlatform());
        frmStart w(ctx);
        auto* timer = new QTimer;
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<frmPasswort*>(top);
                if (!d || !d->isVisible()) continue;
                timer->stop();
                timer->deleteLater();
                d->findChild<QLineEdit*>(QStringLiteral("txtPasswort"))->setText(kBigSchoolPassword);
                d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
                return;
            }
        });
        timer->start();
        if (!w.load()) state.SkipWithError("start failed");
        w.show();
        QApplication::processEvents();
        state.PauseTiming();
        w.close();
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
