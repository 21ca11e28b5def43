/*
 * Provides the big-school database folders the benchmarks run on, and two timing helpers.
 * bigSchoolFolder takes its folder from QUORVAN_BIGSCHOOL, or on first call writes the database
 * into a temporary folder. encryptedBigSchoolFolder copies that IAS.XLS into another temporary
 * folder, converts it with StickEncryption, and keeps the resulting data key in a file-local
 * static. benchFolder chooses between the two by QUORVAN_BENCH_ENCRYPTED, and both open functions
 * call it before setting that key, so in encrypted mode the conversion has always run first.
 * medianMs and reportFloor time a case and its floor and report them as counters.
 */
#include "BenchSupport.h"

#include "BigSchool.h"
#include "security/StickEncryption.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace quorvan::security;

namespace quorvan::bench {

// The lambda runs once, on first call, and the static QTemporaryDir lives until the program exits,
// so the written database stays on disk for every case. When the variable is set, the folder is
// still created but stays empty.
const QString& bigSchoolFolder()
{
    // `make bench` writes the database beforehand with quorvan-bigschool and names
    // the folder in QUORVAN_BIGSCHOOL; otherwise it is written here.
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString given = qEnvironmentVariable("QUORVAN_BIGSCHOOL");
        if (!given.isEmpty()) return given;
        writeBigSchool(dir.path());
        return dir.path();
    }();
    return folder;
}

// Any non-empty value counts as set, and the variable is read again on each call.
bool benchEncrypted() { return !qEnvironmentVariable("QUORVAN_BENCH_ENCRYPTED").isEmpty(); }

namespace {

// Stays empty until encryptedBigSchoolFolder has converted the copy and stored its data key here.
QByteArray& encryptedKey()
{
    static QByteArray key;
    return key;
}

}  // namespace

const QString& encryptedBigSchoolFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        // Only the database file is copied, so the conversion changes this copy and the source
        // folder keeps its scrambled texts.
        QFile::copy(bigSchoolFolder() + QStringLiteral("/IAS.XLS"), dir.filePath(QStringLiteral("IAS.XLS")));
        AppContext ctx(dir.path(), QStringLiteral("quorvan"), silentPlatform());
        ctx.openDatabase();
        // No progress callback is passed, and the recovery code sheet is discarded.
        StickEncryption::convert(ctx, kBigSchoolPassword, {}, [](const RecoveryCodeSheet&) {});
        // The key is captured here because the contexts opened later do not log in and need it set
        // from outside.
        encryptedKey() = ctx.scrambler.dataKey();
        return dir.path();
    }();
    return folder;
}

// In encrypted mode this call runs the conversion, which fills encryptedKey before any caller
// reads it.
const QString& benchFolder() { return benchEncrypted() ? encryptedBigSchoolFolder() : bigSchoolFolder(); }

std::unique_ptr<AppContext> openBigSchool()
{
    auto ctx = std::make_unique<AppContext>(benchFolder(), QStringLiteral("quorvan"), silentPlatform());
    ctx->openDatabase();
    // Setting the key before loadKey gives the state the header describes as after the login.
    if (benchEncrypted()) ctx->scrambler.setDataKey(encryptedKey());
    ctx->scrambler.loadKey();
    return ctx;
}

std::unique_ptr<BigSchoolCopy> openBigSchoolCopy()
{
    auto copy = std::make_unique<BigSchoolCopy>();
    for (const QString& file : {QStringLiteral("IAS.XLS"), QStringLiteral("quorvan.Ini")})
        QFile::copy(benchFolder() + QLatin1Char('/') + file, copy->dir.filePath(file));
    // The context is created only after the copies exist, so it opens the private copy; dir is
    // declared before ctx, so the context is destroyed before its folder is removed.
    copy->ctx = std::make_unique<AppContext>(copy->dir.path(), QStringLiteral("quorvan"), silentPlatform());
    copy->ctx->openDatabase();
    if (benchEncrypted()) copy->ctx->scrambler.setDataKey(encryptedKey());
    copy->ctx->scrambler.loadKey();
    return copy;
}

// Sorts the run times and returns the element at size/2. With 15 runs that is index 7, the true
// median; with an even count it is the upper of the two middle values. steady_clock keeps clock
// adjustments out of the times.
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
    // For example, a 12 ms case with a 4 ms floor reports a ratio of 3. A floor of 0 reports 0
    // instead of dividing.
    state.counters["ratio"] = floorMs > 0 ? caseMs / floorMs : 0;
}

}  // namespace quorvan::bench
