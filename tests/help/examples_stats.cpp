// Worked examples of the block statistics pages: descriptive statistics, the interval scans
// (minimum, maximum, most level, most variable), area integration and the running average.
// Block limits are given as the program shows cases (the block window's title counts from
// the stored case + 1).
#include <cmath>
#include <sstream>
#include <vector>

#include "core/case_filters.h"
#include "core/results_scaling.h"
#include "core/stats_state.h"
#include "example_blocks.h"
#include "example_registry.h"
#include "output/area_integral.h"
#include "output/stats_text.h"
#include "plot/block_shift.h"
#include "runtime/numtext.h"
#include "stats/block_stats.h"
#include "stats/block_value_range.h"
#include "stats/clicked_points.h"
#include "stats/interval_scan.h"
#include "stats/scan_result.h"

using namespace qv;
using namespace helptest;

namespace {

// The statistics block's texts, as the analysis windows compose them.
ExampleResults statsTexts(const BlockStats& s, int32_t begin, int32_t end, int16_t code, int16_t unit,
                          ResultScaling scaling = {}) {
  const StatsText x = statsTextOf(s, begin, end, code, unit, scaling);
  return {{"mean", x.mean}, {"sd", x.sd}, {"cv", x.cv}, {"se", x.se}, {"n", x.n},
          {"duration", x.duration}, {"range", x.range}, {"total", x.integratedTotal}};
}

}  // namespace

QV_HELP_EXAMPLE(block_stats) {
  const ExampleBlock b = exampleBlock(in);
  const BlockStats s = blockStats(exampleChannel(b.channel), b.begin, b.end);
  const int16_t unit = in.has("unit") ? exampleTimeUnit(in.text("unit"), kUnitNone) : kUnitMinutes;
  // Scale Results: "*" or "\u00f7" with the factor, and the constant added.
  ResultScaling scaling;
  if (in.has("operation")) {
    const std::string& op = in.text("operation");
    if (op != "*" && op != "\u00f7") throw ExampleInputError{"no operation \"" + op + "\""};
    scaling = scalingFromWords(op == "*" ? 1.0f : 0.0f, float(in.number("factor")),
                               in.has("constant") ? float(in.number("constant")) : 0.0f);
  }
  return statsTexts(s, b.begin, b.end, 12, unit, scaling);
}

QV_HELP_EXAMPLE(interval_scan) {
  const ExampleBlock b = exampleBlock(in);
  const std::string& question = in.text("question");
  const int16_t code = question == "Minimum Value" ? 13
                       : question == "Maximum Value" ? 14
                       : question == "Most Level" ? 19
                       : question == "Most Variable" ? 22
                                                     : 0;
  if (!code) throw ExampleInputError{"no scan \"" + question + "\""};
  const auto samples = exampleChannel(b.channel);
  const auto length = scanWindowCases(in.number("seconds"), exampleInterval());
  if (!length) throw ExampleInputError{"no window of " + in.text("seconds") + " s"};
  ScanRequest r;
  r.samples = samples;
  r.begin = b.begin;
  r.end = b.end;
  r.length = *length;
  r.kind = scanKindOf(code);
  r.limits = scanLimits(false, 0, false, 0, blockValueRange(samples, b.begin, b.end));
  const auto found = scanIntervals(r);
  if (!found) return {{"caption", std::string(kNoWindowCaption)}};
  const BlockStats s = scanWindowStats(samples, found->first, *length, {}, r.limits);
  ExampleResults out = statsTexts(s, found->first, found->first + *length - 1, code, kUnitMinutes);
  out["caption"] = scanCaption(code, int16_t(b.channel), found->first, *length);
  out["window"] = scanDurationText(*length, exampleInterval());
  return out;
}

QV_HELP_EXAMPLE(area_integral) {
  const ExampleBlock b = exampleBlock(in);
  const std::string& baseline = in.text("baseline");
  const int16_t mode = baseline == "zero" ? kBaselineZero
                       : baseline == "start" ? kBaselineStart
                       : baseline == "end" ? kBaselineEnd
                       : baseline == "proportional" ? kBaselineProportional
                       : baseline == "typed" ? kBaselineUser
                                             : int16_t(0);
  if (!mode) throw ExampleInputError{"no baseline \"" + baseline + "\""};
  const int16_t unit = exampleTimeUnit(in.text("unit"), kUnitNoneArea);
  const double typed = mode == kBaselineUser ? in.number("typed baseline") : 0.0;
  const AreaRange range{b.begin, b.end};
  const AreaIntegral a = integrateArea(exampleChannel(b.channel), range, mode, typed, unit, exampleInterval());
  if (!a.valid()) return {{"integral", std::string("**")}};
  return {{"integral", rt::PSstr(float(a.integral))},
          {"n", double(a.n)},
          {"baseline at start", rt::PSstr(a.baseAtBegin)},
          {"baseline at end", rt::PSstr(a.baseAtEnd)}};
}

namespace {

// The statistics texts of a list of clicked values, as the clicked-point windows show them.
ExampleResults clickedTexts(const ClickedStats& s) {
  BlockStats b;
  b.n = s.n;
  b.mean = s.mean;
  b.sd = s.sd ? float(*s.sd) : 0.0f;
  b.min = float(s.min);
  b.max = float(s.max);
  ExampleResults out = statsTexts(b, 0, 0, -1, kUnitMinutes);
  out["total"] = rt::PSstr(float(s.total));
  out["last"] = rt::PSstr(float(s.last));
  return out;
}

// The cases a list of clicks names ("1801; 3601"), as the data bar shows them.
std::vector<int32_t> clickedCases(const std::string& list) {
  std::vector<int32_t> cases;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ';');) {
    const int32_t k = std::stoi(item) - 1;
    if (k < 1 || k > exampleCases()) throw ExampleInputError{"no case " + item};
    cases.push_back(k);
  }
  return cases;
}

}  // namespace

// Values clicked one after another on a channel, by the cases the data bar shows.
QV_HELP_EXAMPLE(running_average) {
  const auto samples = exampleChannel(in.integer("channel"));
  RunningValues running;
  for (const int32_t k : clickedCases(in.text("cases"))) running.click(samples[size_t(k)]);
  return clickedTexts(running.stats());
}

// Points clicked two by two: the value differences, and with "times" the elapsed times.
QV_HELP_EXAMPLE(pairs_difference) {
  const auto samples = exampleChannel(in.integer("channel"));
  ValuePairs pairs;
  for (const int32_t k : clickedCases(in.text("cases"))) pairs.click(k, samples[size_t(k)], exampleInterval());
  ExampleResults out = clickedTexts(pairs.valueStats());
  for (const auto& [name, r] : clickedTexts(pairs.timeStats())) out["time " + name] = r;
  return out;
}

// Block Width: the duration typed as the half-width of the fixed blocks, the cases a click
// then selects, and the width the plot's header shows.
QV_HELP_EXAMPLE(block_width) {
  const plot::HalfWidth h = plot::blockHalfWidth(in.number("seconds"), exampleInterval(), exampleCases());
  if (!h.error.empty()) return {{"refused", h.error}};
  return {{"half", double(h.cases)},
          {"cases", double(2 * int64_t(h.cases) + 1)},
          {"header", plot::fixedWidthText(h.cases, exampleInterval())}};
}

// Basic Descriptive Stats with Use Cross-Channel Subsampling: the subset of one condition on
// a channel ("at least", "at most" or "equal" its value), then the block's statistics.
QV_HELP_EXAMPLE(subset_stats) {
  const ExampleBlock b = exampleBlock(in);
  std::vector<CrossChanRecord> conditions(size_t(kMaxChannels) + 1, CrossChanRecord{});
  CrossChanRecord& r = conditions[size_t(in.integer("condition channel"))];
  const std::string& kind = in.text("condition");
  const int slot = kind == ">" ? 1 : kind == "<" ? 2 : kind == "=" ? 3 : 0;
  if (!slot) throw ExampleInputError{"no condition \"" + kind + "\""};
  r[size_t(slot)] = 1.0f;
  r[size_t(slot + 3)] = float(in.number("condition value"));
  std::vector<std::span<const float>> channels(size_t(kMaxChannels) + 1);
  for (int c = 1; c <= 5; ++c) channels[size_t(c)] = exampleChannel(c);
  std::vector<float> row(size_t(exampleCases()) + 1, 0.0f);
  const SubsetBuild built = buildSubsetFlags(conditions, std::span(channels).first(6), exampleCases(), row);
  if (built.noValidCases) return {{"refused", std::string("No Valid Cases")}};
  CaseFilters filters;
  filters.useSubset = true;
  filters.subset = row;
  const BlockStats s = blockStats(exampleChannel(b.channel), b.begin, b.end, filters);
  ExampleResults out = statsTexts(s, b.begin, b.end, 12, kUnitMinutes);
  out["selected"] = double(built.selected);
  return out;
}
