#pragma once
// How much the resident memory of the benchmark's own process grows while a piece of work runs.
#include <fstream>
#include <string>

namespace qvbench {

inline long statusKilobytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// The growth of the resident set at its peak while `work` runs, in bytes (-1 when the
// platform cannot tell).
template <class F>
long long peakGrowth(F&& work) {
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const long before = statusKilobytes("VmRSS:");
  work();
  const long peak = statusKilobytes("VmHWM:");
  return before < 0 || peak < 0 ? -1 : (peak - before) * 1024LL;
}

}  // namespace qvbench
