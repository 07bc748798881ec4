#pragma once
// Descriptive statistics of one channel over a range of cases: two passes (the sum, then the
// squared deviations from the mean, both in double), standard deviation with divisor n.
#include <cstdint>
#include <optional>
#include <span>

#include "core/analysis_results.h"
#include "core/case_filters.h"
#include "core/stats_state.h"

namespace qv {

// Statistics of samples[begin..end] (samples indexed by case, entry 0 holds no sample, so the
// range starts at case 1 at the earliest and ends at the last case the data and the flag rows
// in use hold). A case counts when its sample is a finite number, the filters include it and
// the value window holds it.
BlockStats blockStats(std::span<const float> samples, int32_t begin, int32_t end,
                      const CaseFilters& filters = {}, const ValueWindow& window = {});

// What Descriptive Stats is asked: the channel, the block, the cases left out and the limits.
struct StatisticsSettings {
  std::span<const float> samples;  // the channel, indexed by case
  int16_t channel = 1;
  int32_t begin = 0, end = -1;  // the block
  CaseFilters filters;          // interpolated cases and the cross-channel subset, when in use
  ValueWindow window;           // the limits, when on
};
// Descriptive Stats of the block: its statistics over the range, handed to the writers as they
// stand.
StatisticsResult blockStatistics(const StatisticsSettings& s);

}  // namespace qv
