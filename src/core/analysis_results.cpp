// The results the windows of the block statistics and the interval scans hand over.
#include "core/analysis_results.h"

#include <algorithm>
#include <cstdint>

#include "core/scan_state.h"

namespace qv {

StatisticsResult LastStatistics;
ScanResult LastScan;

void handOver(const StatisticsResult& r) {
  LastStatistics = r;
  publishStatistics(r.stats, r.begin, r.end);
}

void handOver(const ScanResult& r) {
  LastScan = r;
  publishStatistics(r.window.stats, r.window.begin, r.window.end);
}

}  // namespace qv
