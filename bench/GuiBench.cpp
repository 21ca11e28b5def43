#include "BenchSupport.h"
#include "BigSchool.h"
#include "core/DataAccess.h"
#include "masterdata/gui/MasterDataPane.h"
#include "masterdata/gui/NavTree.h"
#include "masterdata/NavigationTree.h"
#include "masterdata/RecordList.h"
#include "masterdata/ListCells.h"
#include "masterdata/gui/RecordListModel.h"

#include <QApplication>
#include <QProcess>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>


#include <algorithm>
#include <chrono>
#include <numeric>
#include <unordered_map>

using namespace quorvan;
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

// The floor of the pupil list as shown: which rows, with the names of the first
// column unscrambled and sorted (the rows on screen are read when painted).
void pupilListFloor(AppContext& ctx)
{
    Statement st = ctx.db.prepare(QStringLiteral(
        "SELECT \"t_Schüler\".rowid, \"t_Schüler\".Name FROM \"t_Schüler\", t_Betrieb "
        "WHERE \"t_Schüler\".BetriebsID = t_Betrieb.ID ORDER BY 1"));
    std::vector<qint64> rows;
    std::vector<QString> names;
    while (st.step()) {
        rows.push_back(st.columnInt(0));
        names.push_back(ctx.scrambler.unscramble(st.columnText(1)));
    }
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return names[size_t(a)].compare(names[size_t(b)], Qt::CaseInsensitive) < 0;
    });
    benchmark::DoNotOptimize(rows);
    benchmark::DoNotOptimize(order);
}

// The reading and computing part of the list: the cells read, the first
// column's texts made and the rows sorted by them.
void pupilListCase(AppContext& ctx)
{
    masterdata::RecordListModel model;
    std::vector<int> sequence(32);
    std::iota(sequence.begin(), sequence.end(), 1);
    model.setContent(masterdata::ListCells(ctx.db, ctx.scrambler, Tables::Schueler, 0), sequence, 0);
    model.sort(0);
    benchmark::DoNotOptimize(model.rowCount());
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

// All pupils shown as the list (category node clicked) and painted.
static void BM_PupilListFill(benchmark::State& state)
{
    auto ctx = openBigSchool();
    MasterDataPane pane(*ctx);
    pane.show();
    pane.rebuildTree();
    for (auto _ : state) {
        click(pane, pane.tree()->topLevelItem(0));
        click(pane, category(pane, 1));
        pane.listView()->viewport()->repaint();
    }
    state.counters["rows"] = pane.listView()->model()->rowCount();
    reportFloor(state, medianMs([&] { pupilListCase(*ctx); }, 9), medianMs([&] { pupilListFloor(*ctx); }, 9));
}
BENCHMARK(BM_PupilListFill)->Unit(benchmark::kMillisecond);

// A header click on a column not sorted before (the place, then the birthday,
// then the firm: each sort makes its column's texts) and the list painted.
static void BM_PupilListSort(benchmark::State& state)
{
    auto ctx = openBigSchool();
    MasterDataPane pane(*ctx);
    pane.show();
    pane.rebuildTree();
    QTreeView* lv = pane.listView();
    const int columns[] = {16, 7, 4};  // Ort, Geburtsdatum, Betrieb in the default order
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        click(pane, pane.tree()->topLevelItem(0));
        click(pane, category(pane, 1));
        state.ResumeTiming();
        Q_EMIT lv->header()->sectionClicked(columns[i++ % 3]);
        lv->viewport()->repaint();
    }
}
BENCHMARK(BM_PupilListSort)->Unit(benchmark::kMillisecond);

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

// The program started in a fresh process on the big database, from the launch
// to its painted main window (the password, a deliberately slow hash, typed as
// soon as its dialog shows); the process's peak memory then, and after the list
// of all pupils has been opened and painted.
static void BM_StartToMainWindow(benchmark::State& state)
{
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/quorvan-startprobe");
    double shownKb = 0, listKb = 0, rows = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto launched = std::chrono::steady_clock::now();
        p.start(probe, {benchFolder(), QStringLiteral("--list")});
        QByteArray line;
        while (!line.startsWith("shown") && p.waitForReadyRead(20000))
            while (p.canReadLine() && !line.startsWith("shown")) line = p.readLine();
        const auto shown = std::chrono::steady_clock::now();
        if (!line.startsWith("shown")) {
            state.SkipWithError("the program did not show its main window");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - launched).count());
        shownKb = std::max(shownKb, line.split(' ').value(1).trimmed().toDouble());
        p.waitForFinished(20000);
        for (const QByteArray& l : p.readAll().split('\n'))
            if (l.startsWith("list")) {
                listKb = std::max(listKb, l.split(' ').value(1).toDouble());
                rows = l.split(' ').value(2).toDouble();
            }
    }
    state.counters["peak_rss_mb"] = shownKb / 1024.0;
    state.counters["list_peak_rss_mb"] = listKb / 1024.0;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
