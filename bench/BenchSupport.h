#pragma once

// The big-school database, written once per benchmark run, and helpers to time
// the floor of a case (the fewest reads the same result needs).

#include "core/AppContext.h"
#include "BigSchool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvan::bench {

// Folder with the big-school IAS.XLS (made on first call).
const QString& bigSchoolFolder();
// A fresh context over a copy-free open of the big-school database, key loaded.
std::unique_ptr<AppContext> openBigSchool();

// Median wall time in milliseconds of running fn `runs` times.
double medianMs(const std::function<void()>& fn, int runs = 15);

// Reports the floor time and the ratio of the measured case to it.
void reportFloor(benchmark::State& state, double caseMs, double floorMs);

}  // namespace quorvan::bench
