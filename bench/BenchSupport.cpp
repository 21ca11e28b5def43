#include "BenchSupport.h"

#include "BigSchool.h"

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace quorvan::bench {

namespace {

class SilentPlatform : public Platform {
public:
    MsgAnswer message(const QString&, MsgButtons b, MsgIcon, const QString&) override
    {
        return b == MsgButtons::YesNo || b == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    QString askOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString askSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> askColor(const QColor&) override { return std::nullopt; }
    bool askPrinter(QPrinter&) override { return false; }
    bool openDocument(const QString&) override { return false; }
    void showHelp(HelpCommand, const QString&) override {}
    QDate currentDate() override { return QDate(2025, 3, 10); }
    QDateTime currentDateTime() override { return QDateTime(currentDate(), QTime(8, 0)); }
    void endProgram() override {}
    bool endRequested() const override { return false; }
};

}  // namespace

Platform& silentPlatform()
{
    static SilentPlatform p;
    return p;
}

const QString& bigSchoolFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        writeBigSchool(dir.path());
        return dir.path();
    }();
    return folder;
}

std::unique_ptr<AppContext> openBigSchool()
{
    auto ctx = std::make_unique<AppContext>(bigSchoolFolder(), QStringLiteral("quorvan"), silentPlatform());
    ctx->openDatabase();
    ctx->scrambler.loadKey();
    return ctx;
}

double medianMs(const std::function<void()>& fn, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void reportFloor(benchmark::State& state, double caseMs, double floorMs)
{
    state.counters["case_ms"] = caseMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? caseMs / floorMs : 0;
}

}  // namespace quorvan::bench
