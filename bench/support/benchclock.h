#pragma once

#include <QString>

#include <functional>

// Runs a piece of work several times and reports the median, as the benchmarks print it.
namespace BenchClock {

// Milliseconds of the median run.
double medianMs(int runs, const std::function<void()>& work);
// Peak resident memory of the process so far, in MiB.
double peakMemoryMiB();
void report(const QString& name, double value, const QString& unit, const QString& goal = {});

} // namespace BenchClock
