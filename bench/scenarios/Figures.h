#pragma once
// What the scenarios print: one figure a line, "name: value unit", and the sorted statistics
// they print of frame times.
#include <string>
#include <vector>

namespace zk {

void printFigure(const std::string& name, double value, const std::string& unit, int decimals = 2);
// The machine is shared: each scenario notes the one-minute load average beside its figures.
void printLoadAverage(const std::string& scenario);
// The q-th quantile (0..1) of `values`, nearest rank; sorts them.
double quantile(std::vector<double>& values, double q);
// Peak and current resident memory of this process, in MiB.
double peakResidentMiB();
double residentMiB();

} // namespace zk
