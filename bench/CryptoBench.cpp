// Encrypted stored texts: one field written and read (the target is a million
// a second), a remark through a recordset's cipher, the login's unwrapping of
// the data key, and "Daten verschlüsseln…" over the whole big school.
#include "BenchSupport.h"
#include "core/FieldCipher.h"
#include "security/KeyWrap.h"
#include "security/StickEncryption.h"

#include <QFile>
#include <QTemporaryDir>

using namespace quorvan;
using namespace quorvan::bench;
using namespace quorvan::security;

namespace {

// The encrypted copy of the big school, with its data key.
std::unique_ptr<AppContext> openEncrypted()
{
    const QString& folder = encryptedBigSchoolFolder();
    auto ctx = std::make_unique<AppContext>(folder, QStringLiteral("quorvan"), silentPlatform());
    ctx->openDatabase();
    return ctx;
}

const QString kName = QStringLiteral("Müller-Lüdenscheidt, Hauptstraße 12");
const QString kRemark = QStringLiteral("Psychotherapie-Termin, Attest liegt vor; Rückfrage bei der Mutter");

}  // namespace

static void BM_EncryptedFieldWrite(benchmark::State& state)
{
    auto ctx = openEncrypted();
    ctx->scrambler.setDataKey(FieldCipher::newKey());
    if (!ctx->scrambler.encrypted()) state.SkipWithError("not encrypted");
    for (auto _ : state) benchmark::DoNotOptimize(ctx->scrambler.scramble(kName));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncryptedFieldWrite);

static void BM_EncryptedFieldRead(benchmark::State& state)
{
    auto ctx = openEncrypted();
    ctx->scrambler.setDataKey(FieldCipher::newKey());
    const QString stored = ctx->scrambler.scramble(kName);
    for (auto _ : state) benchmark::DoNotOptimize(ctx->scrambler.unscramble(stored));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncryptedFieldRead);

// A remark as a recordset stores and reads it on an encrypted stick.
static void BM_EncryptedRemarkWrite(benchmark::State& state)
{
    auto ctx = openEncrypted();
    ctx->scrambler.setDataKey(FieldCipher::newKey());
    const FieldInfo f = *ctx->db.fieldInfo(QStringLiteral("t_Schüler"), QStringLiteral("Bemerkung"));
    for (auto _ : state) benchmark::DoNotOptimize(ctx->scrambler.sealText(f, kRemark));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncryptedRemarkWrite);

static void BM_EncryptedRemarkRead(benchmark::State& state)
{
    auto ctx = openEncrypted();
    ctx->scrambler.setDataKey(FieldCipher::newKey());
    const FieldInfo f = *ctx->db.fieldInfo(QStringLiteral("t_Schüler"), QStringLiteral("Bemerkung"));
    const QString stored = ctx->scrambler.sealText(f, kRemark);
    for (auto _ : state) benchmark::DoNotOptimize(ctx->scrambler.openText(stored));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncryptedRemarkRead);

// The login of an encrypted stick: Argon2id (interactive preset) and the unwrap;
// a wrong password costs the same.
static void BM_PasswordUnwrapsDataKey(benchmark::State& state)
{
    const QString stored = KeyWrap::wrapWithPassword(FieldCipher::newKey(), QStringLiteral("Geheim#1"));
    for (auto _ : state) benchmark::DoNotOptimize(KeyWrap::unwrapWithPassword(stored, QStringLiteral("Geheim#1")));
}
BENCHMARK(BM_PasswordUnwrapsDataKey)->Unit(benchmark::kMillisecond)->Iterations(10);

// "Daten verschlüsseln…" over the scrambled big school, without the backup's
// copy: the work copy, the encryption of every text in one transaction, the
// wraps (one Argon2id), the compaction and the rename.
static void BM_EncryptBigSchool(benchmark::State& state)
{
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QFile::copy(bigSchoolFolder() + QStringLiteral("/IAS.XLS"), dir.filePath(QStringLiteral("IAS.XLS")));
        AppContext ctx(dir.path(), QStringLiteral("quorvan"), silentPlatform());
        ctx.openDatabase();
        state.ResumeTiming();
        StickEncryption::convert(
            ctx, kBigSchoolPassword,
            [&](qint64, qint64 total) {
                rows = total;
                return true;
            },
            [](const RecoveryCodeSheet&) {});
        state.PauseTiming();
        if (!ctx.scrambler.encrypted()) state.SkipWithError("not encrypted");
        state.counters["file_mb"] = double(QFile(ctx.databasePath()).size()) / 1e6;
        ctx.closeDatabase();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["source_mb"] = double(QFile(bigSchoolFolder() + QStringLiteral("/IAS.XLS")).size()) / 1e6;
}
BENCHMARK(BM_EncryptBigSchool)->Unit(benchmark::kMillisecond)->Iterations(3);
