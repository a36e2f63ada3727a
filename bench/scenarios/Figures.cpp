/*
 * Prints figures one to a line and takes the readings behind them from the C library and the
 * kernel. Each line is flushed at once, so it is out even if the scenario ends abruptly later.
 */
#include "Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace zk {

void printFigure(const std::string& name, double value, const std::string& unit, int decimals) {
    std::printf("%s: %.*f %s\n", name.c_str(), decimals, value, unit.c_str());
    std::fflush(stdout);
}

void printText(const std::string& name, const std::string& text) {
    std::printf("%s: %s\n", name.c_str(), text.c_str());
    std::fflush(stdout);
}

void printNotAvailable(const std::string& name, const std::string& why) {
    printText(name, "not available (" + why + ")");
}

void printLoadAverage(const std::string& scenario) {
    // Without a reading the line is left out.
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) printFigure(scenario + " load average", load[0], "(1 min)");
}

double quantile(std::vector<double>& values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from 1: for 600 values and q = 0.99 it is 594, so index 593. The clamp
    // lifts the rank 0 that q = 0 gives to 1, which keeps the index from wrapping below zero.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double peakResidentMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0; // KiB on Linux
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapInUseMiB() {
    const struct mallinfo2 m = mallinfo2();
    // Large blocks that malloc maps on their own are counted apart from the rest, hence the sum.
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace zk
