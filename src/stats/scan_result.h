#pragma once
// An interval scan as one computation: the settings it is handed, the scan, and the statistics
// of the window it finds (core/analysis_results.h); which question a code asks, the limits a
// scan runs with and the caption of the window found.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/analysis_results.h"
#include "stats/block_stats.h"
#include "stats/block_value_range.h"
#include "stats/interval_scan.h"

namespace qv {

// 13, 14, 19, 22 (overall slope) or 47 (22 point-to-point).
ScanKind scanKindOf(int16_t code);

// A limit whose switch is off is the block's own extreme on the scanned channel.
ScanLimits scanLimits(bool lowerOn, float lower, bool upperOn, float upper, const ValueRange& block);

// Statistics of cases first .. first + points - 1 over the values the scan counted: those the
// limits that are on keep, less the interpolated cases when they are avoided.
BlockStats scanWindowStats(std::span<const float> samples, int32_t first, int32_t points,
                           const CaseFilters& interpolation, const ScanLimits& limits);

// What a scan is asked.
struct ScanSettings {
  std::span<const float> samples;  // the channel scanned, indexed by case
  int16_t channel = 1;
  int16_t code = 13;            // 13, 14, 19, 22 (overall slope) or 47 (point to point)
  int32_t begin = 0, end = -1;  // the block
  int32_t points = 1;           // cases a window
  // The limits typed and whether each is on; one that is off is the block's own extreme.
  bool lowerOn = false, upperOn = false;
  float lower = 0.0f, upper = 0.0f;
  CaseFilters interpolation;  // the interpolated cases, when they are avoided
  // Told now and then how many window starts have been examined.
  std::function<void(int32_t)> progress;
};

// The limits a scan of these settings runs with.
ScanLimits scanLimitsOf(const ScanSettings& s);
// The scan over the block and the statistics of the window found, on the channel scanned; a
// result with no window when none qualifies.
ScanResult scanAnalysis(const ScanSettings& s);
// The statistics of the window first .. first + points - 1 on the channel `samples` holds (the
// window found, shown on another channel than the one scanned); none found: no cases.
StatisticsResult scanWindowStatistics(std::span<const float> samples, int16_t channel, int32_t first, int32_t points,
                                      const CaseFilters& interpolation, const ScanLimits& limits);

// "Minimum for channel 1 at cases 102 to 161": the cases counted as the block window's title
// counts them.
std::string scanCaption(int16_t code, int16_t channel, int32_t first, int32_t points);
constexpr const char* kNoWindowCaption = "No window found";

}  // namespace qv
