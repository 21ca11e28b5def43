#pragma once

// The big-school database, written once per benchmark run, and helpers to time
// the floor of a case (the fewest reads the same result needs).

#include "core/AppContext.h"
#include "BigSchool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <QTemporaryDir>

#include <memory>

namespace quorvan::bench {

// Folder with the big-school IAS.XLS (made on first call), scrambled as an
// earlier version kept it.
const QString& bigSchoolFolder();
// With QUORVAN_BENCH_ENCRYPTED set the cases run on an encrypted copy of the big
// school (converted on first call, as "Daten verschlüsseln…" converts it).
bool benchEncrypted();
const QString& encryptedBigSchoolFolder();
// The folder the cases run on: one of the two above.
const QString& benchFolder();
// A fresh context over a copy-free open of the cases' database, key loaded (the
// data key of the encrypted copy, as after the login).
std::unique_ptr<AppContext> openBigSchool();
// A context over a private copy of the cases' database (and its settings file),
// for a case that writes: the cases after it read the data unchanged.
struct BigSchoolCopy {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
};
std::unique_ptr<BigSchoolCopy> openBigSchoolCopy();

// Median wall time in milliseconds of running fn `runs` times.
double medianMs(const std::function<void()>& fn, int runs = 15);

// Reports the floor time and the ratio of the measured case to it.
void reportFloor(benchmark::State& state, double caseMs, double floorMs);

}  // namespace quorvan::bench
