// The tabular list of all 1,800 pupils with all their columns: one page laid
// out and drawn at several zooms, and every page and part printed into a PDF
// file through the preview's print path against drawing the same pages into
// images.

#include "BenchSupport.h"
#include "print/DrawTarget.h"
#include "masterdata/gui/MasterDataPane.h"
#include "masterdata/gui/NavTree.h"
#include "print/ProgramPrinter.h"
#include "print/Preview.h"
#include "print/gui/frmDruck.h"
#include "print/TabularList.h"
#include "print/gui/TabularListOpener.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using namespace quorvan;
using namespace quorvan::print;
using namespace quorvan::bench;
using quorvan::masterdata::MasterDataPane;
using quorvan::print::ListSnapshot;
using quorvan::print::TabularList;

namespace {

// The silent platform, except that the printer dialog is accepted.
class PrintingPlatform : public Platform {
public:
    MsgAnswer message(const QString& t, MsgButtons b, MsgIcon i, const QString& title) override
    {
        return silentPlatform().message(t, b, i, title);
    }
    QString askOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString askSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> askColor(const QColor&) override { return std::nullopt; }
    bool askPrinter(QPrinter&) override { return true; }
    bool openDocument(const QString&) override { return false; }
    void showHelp(HelpCommand, const QString&) override {}
    QDate currentDate() override { return silentPlatform().currentDate(); }
    QDateTime currentDateTime() override { return silentPlatform().currentDateTime(); }
    void endProgram() override {}
    bool endRequested() const override { return false; }
};

PrintingPlatform printingPlatform;

std::unique_ptr<AppContext> openPrintingContext()
{
    auto ctx = std::make_unique<AppContext>(bigSchoolFolder(), QStringLiteral("quorvan"), printingPlatform);
    ctx->openDatabase();
    ctx->scrambler.loadKey();
    return ctx;
}

struct PupilList {
    std::unique_ptr<AppContext> ctx;  // the list's rows are read from it as pages are drawn
    std::unique_ptr<MasterDataPane> pane;
    ListSnapshot list;
    double snapshotMs = 0;
};

// The list of all pupils as the main window shows it, taken from its list view.
const PupilList& pupilList()
{
    // Kept to the end of the process (its window must not outlive the application).
    static const PupilList& shown = *[] {
        auto* made = new PupilList;
        PupilList& p = *made;
        p.ctx = openBigSchool();
        p.pane = std::make_unique<MasterDataPane>(*p.ctx);
        MasterDataPane& pane = *p.pane;
        pane.show();
        pane.rebuildTree();
        Q_EMIT pane.tree()->nodeClicked(pane.tree()->topLevelItem(0)->child(1));
        p.snapshotMs = medianMs([&] { benchmark::DoNotOptimize(print::listSnapshotOf(*pane.listView())); }, 5);
        p.list = print::listSnapshotOf(*pane.listView());
        return made;
    }();
    return shown;
}

constexpr PageSize kA4{11906, 16838};

// A page as the preview draws it: font, bold and line width by the zoom.
void drawPage(TabularList& report, QImage& image, double zoom)
{
    PageGeometry g;
    applyPageGeometry(g, kA4, zoom);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawTarget target(painter, 1.0 / DrawTarget::kPixel);
    target.setFontName(QStringLiteral("Arial"));
    target.setFontSize(report.pageFont().points * zoom);
    target.setBold(zoom >= 1.0);
    target.setLineWidth(1.7 * zoom);
    report.draw(target, g);
}

// Median CPU time of the process in milliseconds (the machine is shared: wall
// times under load say less).
double medianCpuMs(const std::function<void()>& fn, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        timespec a{}, b{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        fn();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
        times.push_back(double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

// One page (1a) of the list laid out and drawn into the screen page at a zoom in percent.
static void BM_TabularListPage(benchmark::State& state)
{
    const PupilList& shown = pupilList();
    auto ctx = openBigSchool();
    TabularList report(*ctx, shown.list);
    report.load();
    const double zoom = double(state.range(0)) / 100.0;
    QImage image(int(kA4.width * zoom / DrawTarget::kPixel), int(kA4.height * zoom / DrawTarget::kPixel),
                 QImage::Format_RGB32);
    for (auto _ : state) drawPage(report, image, zoom);
    state.counters["rows"] = shown.list.rowCount();
    state.counters["columns"] = shown.list.columnCount();
    state.counters["pages"] = report.pageCount();
    state.counters["parts"] = report.partCount();
    state.counters["snapshot_ms"] = shown.snapshotMs;
}
BENCHMARK(BM_TabularListPage)->Arg(10)->Arg(50)->Arg(84)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Every page and part printed into a PDF file through the preview (PDF printer,
// dialog accepted), against the same pages drawn one by one into an image.
static void BM_TabularListPrintAll(benchmark::State& state)
{
    const PupilList& shown = pupilList();
    auto ctx = openPrintingContext();
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("liste.pdf"));
    QPrinter* printer = ctx->service<ProgramPrinter>().printer();
    printer->setOutputFileName(pdf);
    frmDruck* preview = print::openTabularList(*ctx, shown.list);
    auto* report = dynamic_cast<TabularList*>(preview->report());
    const int pages = report->pageCount() * report->partCount();

    auto print = [&] { preview->printReport(); };
    auto images = [&] {
        TabularList same(*ctx, shown.list);
        same.load();
        QImage image(int(kA4.width / DrawTarget::kPixel), int(kA4.height / DrawTarget::kPixel), QImage::Format_RGB32);
        for (int i = 1; i <= same.pageCount(); ++i)
            for (int j = 1; j <= same.partCount(); ++j) {
                same.setPosition(i, j);
                drawPage(same, image, 1.0);
            }
    };
    // Pages are drawn one at a time: the peak memory grows by the PDF engine's
    // fonts at the first print, not with the number of pages.
    const long rssBefore = peakRssKb();
    print();
    const long rssFirst = peakRssKb();
    for (auto _ : state) print();
    const long rssAfter = peakRssKb();
    const double pdfMs = medianMs(print, 3);
    const double imageMs = medianMs(images, 3);
    state.counters["pages"] = pages;
    state.counters["pdf_ms"] = pdfMs;
    state.counters["images_ms"] = imageMs;
    state.counters["ratio"] = imageMs > 0 ? pdfMs / imageMs : 0;
    const double pdfCpu = medianCpuMs(print, 3);
    const double imageCpu = medianCpuMs(images, 3);
    state.counters["cpu_ratio"] = imageCpu > 0 ? pdfCpu / imageCpu : 0;
    // The file the print wrote (the preview proposes one in the stick's print folder).
    state.counters["pdf_kb"] = double(QFileInfo(printer->outputFileName()).size()) / 1024.0;
    state.counters["rss_first_print_mb"] = double(rssFirst - rssBefore) / 1024.0;
    state.counters["rss_next_print_mb"] = double(rssAfter - rssFirst) / 1024.0;
    delete preview;
}
BENCHMARK(BM_TabularListPrintAll)->Unit(benchmark::kMillisecond)->Iterations(1);
