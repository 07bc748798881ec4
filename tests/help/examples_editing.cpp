// Worked examples of the editing pages: each runs the edit on a copy of a channel of the
// shipped recording and returns the values the edited channel then holds.
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/binary_format.h"
#include "datafiles/compaction.h"
#include "editing/baseline_math.h"
#include "editing/baseline_points.h"
#include "editing/best_lag.h"
#include "editing/block_values.h"
#include "editing/file_reshape.h"
#include "editing/lag_shift.h"
#include "editing/references.h"
#include "editing/running_sums.h"
#include "editing/smoothing.h"
#include "editing/spike_repair.h"
#include "editing/spikes.h"
#include "example_blocks.h"
#include "example_registry.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "stats/block_stats.h"

using namespace qv;
using namespace helptest;

namespace {

std::vector<float> channelCopy(const ExampleInputs& in) {
  const auto v = exampleChannel(in.integer("channel"));
  return {v.begin(), v.end()};
}

}  // namespace

QV_HELP_EXAMPLE(running_sum) {
  std::vector<float> v = channelCopy(in);
  runningSum(v, v);
  return {{"value", double(v[size_t(exampleCase(in, "case"))])}};
}

QV_HELP_EXAMPLE(sample_difference) {
  const std::vector<float> before = channelCopy(in);
  std::vector<float> v = before;
  sampleDifference(v, v);
  const size_t k = size_t(exampleCase(in, "case"));
  return {{"value", double(v[k])}, {"at", double(before[k])}, {"before", double(before[k - 1])}};
}

// Correct Lag Time: the channel shifted by the lag typed (read at one case), then, on the
// channel as it now is, the best-fit search over a block against a second channel read earlier.
QV_HELP_EXAMPLE(lag) {
  ExampleResults out;
  const double dt = exampleInterval();
  std::vector<float> v = channelCopy(in);
  if (in.has("lag")) {
    const auto n = lagInCases(float(in.number("lag")), float(dt));
    if (!n || !lagFitsFile(*n, exampleCases())) throw ExampleInputError{"the lag is refused"};
    const size_t k = size_t(exampleCase(in, "case"));
    out["samples"] = double(*n);
    out["before"] = double(v[k]);
    shiftChannel(v, *n);
    out["after"] = double(v[k]);
  }
  if (in.has("second channel")) {
    const ExampleBlock b = exampleBlock(in);
    const int32_t m = limitSearchLag(int32_t(std::trunc(in.number("maximum lag") / dt)), b.begin, b.end, exampleCases());
    const BestLag best =
        bestLagSearch(v, exampleChannel(in.integer("second channel")), b.begin, b.end, std::min(m, 0), std::max(m, 0));
    out["best lag"] = rt::PSstr(double(best.lag) * dt);
    out["r2"] = rt::PSstr(best.rsquared);
  }
  return out;
}

// Smoothing over the whole channel: the size button by its words ("5 Samples"), the cycles,
// and the conditional limits of the boxes ticked; the channel read at one case.
QV_HELP_EXAMPLE(smoothing) {
  std::vector<float> v = channelCopy(in);
  const std::string& size = in.text("size");
  int w = 0;
  for (int b = 1; b <= 10; ++b)
    if (size == std::to_string(smoothingWidth(b)) + " Samples") w = smoothingWidth(b);
  if (!w) throw ExampleInputError{"no size \"" + size + "\""};
  const std::vector<float> before = v;
  const CaseRange range = smoothingRange(1, exampleCases(), exampleCases());
  smoothCycles(v, range, w, in.integer("cycles"));
  if (in.has("data below") || in.has("data above"))
    keepOutsideLimits(before, v, range, in.has("data below") ? float(in.number("data below")) : 9.0e30f,
                      in.has("data above") ? float(in.number("data above")) : -9.0e30f);
  const size_t k = size_t(exampleCase(in, "case"));
  return {{"before", double(before[k])}, {"after", double(v[k])}};
}

// The markers of the shipped recording, as the file holds them.
std::vector<MarkerAt> exampleMarkers() {
  const auto bytes = rt::readWholeFile(rt::resourcePath("examples", kExampleFileName));
  if (!bytes) throw ExampleInputError{"the shipped recording is missing"};
  const BinaryLoadResult r = decodeBinaryFile(*bytes);
  std::vector<MarkerAt> m;
  for (const Marker& k : r.file.meta.markers) m.push_back({k.kase, k.code});
  return m;
}

// Correct Baseline by the methods that need no pick on the plot; the corrected channel read
// at one case and its mean over a block, as Basic Descriptive Stats gives it.
QV_HELP_EXAMPLE(baseline) {
  std::vector<float> v = channelCopy(in);
  const int32_t N = exampleCases();
  const std::string& method = in.text("method");
  if (method == "Automatic (start, end)") {
    const std::string& ends = in.text("ends");
    const int e = ends == "Start of File" ? kStartOfFile : ends == "End of File" ? kEndOfFile : kStartAndEnd;
    const auto line = autoBaselineLine(v, clampAutoBlock(float(in.number("cases")), N), e);
    if (!line) throw ExampleInputError{"no line"};
    subtractLine(v, *line);
  } else if (method == "Enter Begin and End Points") {
    subtractLine(v, typedLine(in.number("start value"), in.number("end value"), N));
  } else if (method == "Enter Constant Baseline") {
    subtractLine(v, typedLine(in.number("baseline value"), in.number("baseline value"), N));
  } else if (method == "Automatic (periodic)") {
    const auto cases = markerPointCases(exampleMarkers(), in.text("marker"), in.integer("shift"), N);
    std::vector<BaselineRecord> table(size_t(kMaxBaselinePoints) + 1);
    const int32_t n = fillPointTable(v, cases, table);
    if (n < 2) throw ExampleInputError{"fewer than two points"};
    subtractPiecewise(v, table, n);
  } else {
    throw ExampleInputError{"no method \"" + method + "\""};
  }
  ExampleResults out;
  if (in.has("case")) out["value"] = double(v[size_t(exampleCase(in, "case"))]);
  if (in.has("first")) {
    const ExampleBlock b = exampleBlock(in);
    out["mean"] = double(blockStats(v, b.begin, b.end).mean);
  }
  return out;
}

// Automatic Spike Removal's spikes: Spike Sweep or Single Scan over the channel (or the block,
// with "Work Within Block"); the count the window shows, and the channel at one case.
QV_HELP_EXAMPLE(spikes) {
  std::vector<float> v = channelCopy(in);
  const std::string& d = in.text("direction");
  const int direction = d == "All spikes" ? spikes::kAllSpikes
                        : d == "'Down' spikes only" ? spikes::kDownOnly
                        : d == "'Up' spikes only" ? spikes::kUpOnly
                                                   : 0;
  if (!direction) throw ExampleInputError{"no direction \"" + d + "\""};
  int32_t from = 1, to = exampleCases();
  if (in.has("first")) {
    const ExampleBlock b = exampleBlock(in);
    from = b.begin, to = b.end;
  }
  const spikes::Range r = spikes::scanRange(from, to, exampleCases());
  const float threshold = float(in.number("threshold"));
  const std::string& how = in.text("scan");
  if (how != "Spike Sweep" && how != "Single Scan") throw ExampleInputError{"no scan \"" + how + "\""};
  const std::vector<float> before = v;
  const int64_t removed = how == "Spike Sweep" ? spikes::spikeSweep(v, r, threshold, direction)
                                               : spikes::spikePass(v, r, threshold, direction);
  ExampleResults out{{"removed", double(removed)}};
  if (in.has("case")) {
    const size_t k = size_t(exampleCase(in, "case"));
    out["before"] = double(before[k]), out["after"] = double(v[k]);
  }
  return out;
}

// Trim Data and Absolute Value over the whole channel (after a derivative, for a channel with
// negative values); the channel at one case.
QV_HELP_EXAMPLE(trim) {
  std::vector<float> v = channelCopy(in);
  if (exampleYes(in, "derivative first", false)) sampleDifference(v, v);
  const std::vector<float> before = v;
  const std::string& action = in.text("action");
  if (action == "Trim Data") {
    spikes::trim(v, 1, exampleCases(),
                 {float(in.number("upper limit")), float(in.number("upper set to")), float(in.number("lower limit")),
                  float(in.number("lower set to"))});
  } else if (action == "Absolute Value") {
    spikes::absoluteValue(v, 1, exampleCases());
  } else {
    throw ExampleInputError{"no action \"" + action + "\""};
  }
  const size_t k = size_t(exampleCase(in, "case"));
  return {{"before", double(before[k])}, {"after", double(v[k])}};
}

// Interactive Spike Removal: a click in Spike Mode, or a span in Data Linearizing Mode (with
// Conserve Variation's passes when given); the channel at one case.
QV_HELP_EXAMPLE(interactive_spikes) {
  std::vector<float> v = channelCopy(in);
  const std::vector<float> before = v;
  const std::string& mode = in.text("mode");
  std::optional<repair::Repair> r;
  if (mode == "Spike Mode") {
    r = repair::repairSpike(v, exampleCase(in, "clicked"));
  } else if (mode == "Data Linearizing Mode") {
    const auto span = repair::spanOf(exampleCase(in, "from"), exampleCase(in, "to"), exampleCases());
    if (!span) throw ExampleInputError{"the span is one case"};
    if (in.has("conserve")) {
      const char* const passes[] = {"Smooth Once", "Smooth Twice", "Smooth X3", "Smooth X4", "Smooth X5"};
      int n = 0;
      for (int k = 0; k < 5; ++k)
        if (in.text("conserve") == passes[k]) n = k + 1;
      if (!n) throw ExampleInputError{"no passes \"" + in.text("conserve") + "\""};
      r = repair::conserveFill(v, *span, n);
    } else {
      r = repair::linearize(v, *span);
    }
  } else {
    throw ExampleInputError{"no mode \"" + mode + "\""};
  }
  if (!r) throw ExampleInputError{"nothing was repaired"};
  const size_t k = size_t(exampleCase(in, "case"));
  return {{"before", double(before[k])}, {"after", double(v[k])}};
}

// Remove References over the whole channel, the edges the extra cases typed (no markers); the
// stretches fixed and the channel at one case.
QV_HELP_EXAMPLE(references) {
  std::vector<float> v = channelCopy(in);
  refs::Settings s;
  const std::string& dir = in.text("references are");
  if (dir != "Downwards; Below:" && dir != "Upwards; Above:") throw ExampleInputError{"no direction \"" + dir + "\""};
  s.downwards = dir == "Downwards; Below:";
  s.cutoff = float(in.number("cutoff"));
  s.leftExtra = in.integer("left extra");
  s.rightExtra = in.integer("right extra");
  const std::string& with = in.text("replace with");
  if (with != "Interpolated Values" && with != "Fixed Value:") throw ExampleInputError{"no replacement \"" + with + "\""};
  s.interpolate = with == "Interpolated Values";
  if (!s.interpolate) s.fixedValue = float(in.number("fixed value"));
  const std::vector<float> before = v;
  const refs::Found found = refs::findStretches(v, 1, exampleCases(), s, {}, refs::kMostStretches);
  int64_t fixed = 0;
  for (const refs::Stretch& st : found.stretches)
    if (refs::replaceStretch(v, st, s)) ++fixed;
  ExampleResults out{{"fixed", double(fixed)}};
  if (in.has("case")) {
    const size_t k = size_t(exampleCase(in, "case"));
    out["before"] = double(before[k]), out["after"] = double(v[k]);
  }
  return out;
}

// The block edits of the Edit menu on the active channel, by the button that runs them: the
// file's case count after the edit and the channel at one case (counted as the program then
// shows cases).
QV_HELP_EXAMPLE(block_edit) {
  std::vector<float> v = channelCopy(in);
  const ExampleBlock b = exampleBlock(in);
  int32_t cases = exampleCases();
  const std::string& button = in.text("button");
  if (button == "OK - Set Scale") {
    const auto range = blockRange(v, b.begin, b.end);
    const auto scale = range ? blockScale(*range, in.number("upper limit"), in.number("lower limit")) : std::nullopt;
    if (!scale) throw ExampleInputError{"the block has no range"};
    const bool blockOnly = exampleYes(in, "block only", false);
    applyBlockScale(v, blockOnly ? b.begin : 1, blockOnly ? b.end : cases, *scale);
  } else if (button == "Change Block(s)") {
    setBlockValue(v, b.begin, b.end, float(in.number("value")));
  } else if (button == "This Channel Only") {
    reshape::cutFromChannel(v, b.begin, b.end);
  } else if (button == "The Entire File") {
    if (b.end - b.begin + 1 >= cases) throw ExampleInputError{"the block holds every case"};
    cases = reshape::cutCases(v, b.begin, b.end);
  } else if (button == "OK to Crop") {
    reshape::cropCases(v, b.begin, b.end);
    cases = b.end - b.begin + 1;
  } else {
    throw ExampleInputError{"no button \"" + button + "\""};
  }
  ExampleResults out{{"cases", double(cases)}};
  if (in.has("case")) {
    const int32_t k = in.integer("case") - 1;
    if (k < 1 || k > cases) throw ExampleInputError{"no case " + in.text("case") + " after the edit"};
    out["value"] = double(v[size_t(k)]);
  }
  return out;
}

// Compact & Average: the factor (Sample Averaging, or the one Time Averaging makes of the
// interval desired), the groups, and group g's mean and S.D. over a channel.
QV_HELP_EXAMPLE(compaction) {
  ExampleResults out;
  int32_t factor = 0;
  if (in.has("desired interval")) {
    const char* const units[] = {"Days", "Hours", "Minutes", "Seconds", "mSeconds"};
    int unit = 0;
    for (int u = 0; u < 5; ++u)
      if (in.text("unit") == units[u]) unit = u + 1;
    if (!unit) throw ExampleInputError{"no unit \"" + in.text("unit") + "\""};
    const TimeCompaction t = timeCompaction(in.number("desired interval"), unit, exampleInterval(), exampleCases());
    if (t.intervals == 0) return {{"refused", std::string(t.tooLong ? "too long" : "too short")}};
    factor = t.factor;
    out["block size"] = double(t.factor), out["true interval"] = rt::PSstr(t.achieved), out["intervals"] = double(t.intervals);
  } else {
    factor = in.integer("factor");
  }
  const auto v = exampleChannel(in.integer("channel"));
  const int64_t groups = compactedGroups(exampleCases(), factor);
  std::vector<float> means(static_cast<size_t>(groups)), sds(static_cast<size_t>(groups));
  compactChannel(v.data(), exampleCases(), factor, 1, means.data(), sds.data());
  out["groups"] = double(groups);
  out["duration"] = rt::PSstr(double(factor) * exampleInterval());
  if (in.has("group")) {
    const int64_t g = in.integer("group");
    if (g < 1 || g > groups) throw ExampleInputError{"no group " + in.text("group")};
    out["mean"] = double(means[size_t(g - 1)]), out["S.D."] = double(sds[size_t(g - 1)]);
  }
  return out;
}
