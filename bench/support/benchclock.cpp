/*
 * Measures elapsed time and peak memory for the benchmarks and prints each figure as one line on
 * standard output.
 */
#include "support/benchclock.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace BenchClock {

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    times.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    // Sorting puts the median in the middle: index 2 of five runs, and for an even count the upper
    // of the two middle times. At least one run is needed.
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

void report(const QString& name, double value, const QString& unit, const QString& goal) {
    QTextStream out(stdout);
    // The width of 58 applies to the name alone and is reset to 0 before the value.
    out << qSetFieldWidth(58) << Qt::left << name << qSetFieldWidth(0) << Qt::right
        << QString::number(value, 'f', 3) << ' ' << unit;
    if (!goal.isEmpty())
        out << "   (meta: " << goal << ')';
    out << Qt::endl;
}

} // namespace BenchClock
