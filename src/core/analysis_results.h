#pragma once
// What an analysis finds, as one struct per analysis that its computation returns and its
// window hands to the report and spreadsheet writers: the block statistics and the interval
// scans so far. The other analyses still leave their values in the shared results
// (core/stats_state.h, core/fit_state.h, ...) for the writers to read after the call; each moves
// here the same way (docs/architecture.md).
#include <cstdint>

#include "core/stats_state.h"

namespace qv {

// The statistics of a range of cases of one channel: Descriptive Stats over the block, and a
// scan over the window it found.
struct StatisticsResult {
  BlockStats stats;             // of the cases counted in the range
  int32_t begin = 0, end = -1;  // the range: the block, or the window found
  int16_t channel = 1;          // the channel the statistics are of
};

// What an interval scan found: the window and its statistics.
struct ScanResult {
  int16_t code = 13;              // the question asked: 13, 14, 19, 22 (overall slope) or 47 (point to point)
  int16_t channel = 1;            // the channel scanned
  int32_t first = 0, points = 0;  // the window found, its first case and length (none: 0 cases)
  StatisticsResult window;        // its statistics, on the channel shown (the one scanned, or
                                  // another chosen after the scan)
  bool found() const { return points > 0; }
};

// The last results the windows of the two families handed over, which File > Output Results
// and the automatic repeat report after the window has gone.
extern StatisticsResult LastStatistics;
extern ScanResult LastScan;

// A window's results handed over: kept for the writers, and shown by the shared results that
// the window's own fields and the tools opened from it read (publishStatistics).
void handOver(const StatisticsResult& r);
void handOver(const ScanResult& r);

}  // namespace qv
