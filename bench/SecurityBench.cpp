// The start's password check: one slow Argon2id check for the owner's password,
// and the recovery codes' fast keyed hashes that a wrong entry costs on top.
#include "core/PasswordHash.h"
#include "security/RecoveryCodes.h"

#include <benchmark/benchmark.h>

using namespace quorvan;
using namespace quorvan::security;

static void BM_OwnerPasswordCheck(benchmark::State& state)
{
    const QString stored = makePasswordHash(QStringLiteral("Geheim#1"));
    for (auto _ : state) benchmark::DoNotOptimize(verifyPasswordHash(stored, QStringLiteral("Falsch#1")));
}
BENCHMARK(BM_OwnerPasswordCheck)->Unit(benchmark::kMillisecond)->Iterations(10);

// A wrong entry compared with all ten codes of a stick.
static void BM_TenRecoveryCodeChecks(benchmark::State& state)
{
    QStringList stored;
    for (const QString& code : RecoveryCodes::generate()) stored << RecoveryCodes::hash(code);
    for (auto _ : state)
        for (const QString& s : stored) benchmark::DoNotOptimize(RecoveryCodes::matches(s, QStringLiteral("Falsch#1")));
}
BENCHMARK(BM_TenRecoveryCodeChecks)->Unit(benchmark::kMicrosecond);
