#pragma once
// What several kinds of worked example read the same way: a block of the shipped recording
// given as the program shows cases, the time units by the words the windows show, and
// settings worded "Yes" or "No".
#include <cstdint>
#include <string>

#include "core/results_scaling.h"
#include "core/stats_state.h"
#include "example_registry.h"
#include "output/stats_text.h"
#include "stats/block_stats.h"

namespace helptest {

struct ExampleBlock {
  int channel;
  int32_t begin, end;  // stored cases
};

// "channel", "first" and "last" of the example. The block window's title counts cases from the
// stored case + 1.
inline ExampleBlock exampleBlock(const ExampleInputs& in, const std::string& channel = "channel") {
  const ExampleBlock b{in.integer(channel), in.integer("first") - 1, in.integer("last") - 1};
  if (b.begin < 1 || b.end > exampleCases() || b.end < b.begin)
    throw ExampleInputError{"the block lies outside the recording"};
  return b;
}

// One case of the recording as the program shows it, turned back into the stored case.
inline int32_t exampleCase(const ExampleInputs& in, const std::string& name) {
  const int32_t k = in.integer(name) - 1;
  if (k < 1 || k > exampleCases()) throw ExampleInputError{"no case " + in.text(name) + " in the recording"};
  return k;
}

// The time unit buttons of the analysis windows by their words; `none` is the code of "None".
inline int16_t exampleTimeUnit(const std::string& name, int16_t none) {
  if (name == "seconds") return qv::kUnitSeconds;
  if (name == "minutes") return qv::kUnitMinutes;
  if (name == "hours") return qv::kUnitHours;
  if (name == "days") return qv::kUnitDays;
  if (name == "None") return none;
  throw ExampleInputError{"no time unit \"" + name + "\""};
}

// The statistics block's texts of `s`, found over stored cases begin..end, as the analysis
// windows compose them (Basic Descriptive Stats: analysis code 12, minutes).
inline qv::StatsText statsTextOf(const qv::BlockStats& s, int32_t begin, int32_t end, int16_t code = 12,
                                 int16_t unit = qv::kUnitMinutes, qv::ResultScaling scaling = {}) {
  qv::StatsTextInput t;
  t.n = s.n;
  t.mean = s.mean;
  t.sd = s.sd;
  t.min = s.min;
  t.max = s.max;
  t.firstCase = float(begin);
  t.lastCase = float(end);
  t.intervalSeconds = exampleInterval();
  t.startMinutes = 0;
  t.analysisCode = code;
  t.unit = unit;
  t.scaling = scaling;
  return qv::composeStatsText(t);
}

inline bool exampleYes(const ExampleInputs& in, const std::string& name, bool otherwise) {
  if (!in.has(name)) return otherwise;
  const std::string& t = in.text(name);
  if (t == "Yes") return true;
  if (t == "No") return false;
  throw ExampleInputError{"\"" + name + "\" must be Yes or No, not \"" + t + "\""};
}

}  // namespace helptest
