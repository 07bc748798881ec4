#pragma once
// The memory of the benchmark's own process: how much it grows while a piece of work runs, and
// memory freed kept for the next round to take again.
#include <fstream>
#include <limits>
#include <malloc.h>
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

// Large arrays freed stay with the process, so that a round meets memory the rounds before
// touched, as its bound does: the first filling of new memory costs this machine anything from a
// tenth of a second to seconds a gigabyte, which would swamp what is measured.
inline void keepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

}  // namespace qvbench

// The whole main of a benchmark program whose benchmarks ask for nothing but freed memory kept.
#define QV_BENCH_MAIN_KEEPING_FREED_MEMORY()  \
  int main(int argc, char** argv) {           \
    qvbench::keepFreedMemory();               \
    benchmark::Initialize(&argc, argv);       \
    benchmark::RunSpecifiedBenchmarks();      \
    benchmark::Shutdown();                    \
    return 0;                                 \
  }
