#pragma once
// What the scenarios print: one figure a line, "name: value unit", and the sorted statistics
// they print of frame times.
#include <string>
#include <vector>

namespace zk {

void printFigure(const std::string& name, double value, const std::string& unit, int decimals = 2);
// A figure that is a word (a mission's outcome): "name: text".
void printText(const std::string& name, const std::string& text);
// A figure that cannot be measured here, and why: "name: not available (why)".
void printNotAvailable(const std::string& name, const std::string& why);
// The machine is shared: each scenario notes the one-minute load average beside its figures.
void printLoadAverage(const std::string& scenario);
// The q-th quantile (0..1) of `values`, nearest rank; sorts them.
double quantile(std::vector<double>& values, double q);
// Peak and current resident memory of this process, in MiB.
double peakResidentMiB();
double residentMiB();
// What the program holds of the heap (allocated and not yet freed), in MiB: unlike resident
// memory, blind to pages the allocator keeps.
double heapInUseMiB();
// CPU time of the calling thread, in seconds: on a busy machine it shows what the wall clock
// hides under other programs' work.
double threadCpuSeconds();

} // namespace zk
