#include "formats/load_fixes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/float_lanes.h"
#include "runtime/parallel_runs.h"

namespace qv {

namespace {

std::span<float> channelSpan(DataFile& f, int c) { return {f.channels[size_t(c)].get(), size_t(f.nCases) + 1}; }

bool aberrant(float x) { return std::isfinite(x) && (x > kAberrantEndLimit || x < -kAberrantEndLimit); }

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// x takes `by` when it is aberrant; true when that changed it.
bool takeIfAberrant(float& x, float by) {
  if (!aberrant(x)) return false;
  const bool changed = !sameBits(x, by);
  x = by;
  return changed;
}

// Case i of x as the spike check sees it, its right neighbour `after`, in double: two samples
// near the float limit have a finite mean but an infinite sum. True when it was replaced: the
// mean of two neighbours on the same side of it is never the sample itself.
bool spikeCaseBefore(float* x, size_t i, float after) {
  const double a = x[i - 1], v = x[i], b = after;
  // An infinity is no spike, and a spike beside one would become one.
  if (!std::isfinite(a + v + b)) return false;
  const bool extreme = (a > v && b > v) || (v > a && v > b);
  if (!extreme || std::fabs(v - a) < kSpikeHeight || std::fabs(v - b) < kSpikeHeight) return false;
  x[i] = float((a + b) / 2);
  return true;
}

bool spikeCase(float* x, size_t i) { return spikeCaseBefore(x, i, x[i + 1]); }

using lanes::F8;
using lanes::I8;
using lanes::load8;

// A float difference of two samples is the double one within a relative 2^-24 and of the same
// sign, so a spike stands more than this in float above (or below) both neighbours.
constexpr float kSurelyBelowSpike = 399.0f;
constexpr size_t kLanes = 8, kGroup = 4 * kLanes;

// Lanes of the cases x[0..7] that may be spikes: farther than kSurelyBelowSpike above both
// neighbours or below both. A NaN compares false everywhere, as it does in the exact test.
[[gnu::always_inline]] inline I8 mayBeSpikes(const float* x) {
  const F8 v = load8(x), da = v - load8(x - 1), db = v - load8(x + 1);
  const F8 h = lanes::splat8(kSurelyBelowSpike);
  return ((da > h) & (db > h)) | ((da < -h) & (db < -h));
}

// True when none of cases x[0..31] can be a spike, whatever the cases before them became: a
// group no case of which is replaced reads the same values as the case-by-case check would.
bool noSpikeIn(const float* x) {
  return !lanes::any((mayBeSpikes(x) | mayBeSpikes(x + kLanes)) | (mayBeSpikes(x + 2 * kLanes) | mayBeSpikes(x + 3 * kLanes)));
}

// The steps between neighbours x[k] and x[k + 1], k = 0..7, in float, as magnitudes.
[[gnu::always_inline]] inline F8 steps8(const float* x) { return F8(I8(load8(x + 1) - load8(x)) & 0x7FFFFFFF); }

// True when no step between neighbours x[k] and x[k + 1], k = 0..n - 1, is as large as `limit`
// in float. A step next to a NaN compares false and is left out: a NaN is never a spike nor the
// neighbour of one. The lanes are gathered in two masks, so that no step waits for the one
// before it.
bool stepsBelow(const float* x, size_t n, float limit) {
  const F8 h = lanes::splat8(limit);
  I8 a = {}, b = {};
  size_t k = 0;
  for (; k + 2 * kLanes <= n; k += 2 * kLanes) {
    a |= steps8(x + k) >= h;
    b |= steps8(x + k + kLanes) >= h;
  }
  for (; k + kLanes <= n; k += kLanes) a |= steps8(x + k) >= h;
  if (lanes::any(a | b)) return false;
  for (; k < n; ++k)
    if (std::fabs(x[k + 1] - x[k]) >= limit) return false;
  return true;
}

void widen(SampleRange& r, float x) {
  if (x < r.low) r.low = x;
  if (x > r.high) r.high = x;
}

// True when samples lie closer together than a spike stands in float: then no step between
// two of them is as large (a float difference is never larger than a larger one of the same
// sign), and none of them is a spike. Gaps are left out, as the steps beside them are.
bool narrowerThanASpike(const SampleRange& r) { return !(r.high - r.low >= kSurelyBelowSpike); }

// A stretch of cases whose neighbours never step as far as a spike stands is passed over
// whole; most recordings are all such stretches.
constexpr size_t kStretch = 256;

// Cases from..to - 1 of x in order, each with its neighbours x[i - 1] (as the case before left
// it) and x[i + 1]: stretches and then groups that hold no spike are passed over whole. The
// count of samples replaced.
int32_t spikeCases(float* x, size_t from, size_t to) {
  int32_t replaced = 0;
  size_t i = from;
  while (i < to) {
    if (to - i >= kStretch && stepsBelow(x + i - 1, kStretch + 1, kSurelyBelowSpike)) {
      i += kStretch;
      continue;
    }
    for (const size_t stretchEnd = std::min(to, i + kStretch); i < stretchEnd;) {
      if (stretchEnd - i >= kGroup && noSpikeIn(x + i)) {
        i += kGroup;
        continue;
      }
      const size_t end = std::min(stretchEnd, i + kGroup);
      for (; i < end; ++i) replaced += spikeCase(x, i) ? 1 : 0;
    }
  }
  return replaced;
}

// Below this many samples in all, starting threads costs more than it saves.
constexpr uint64_t kRepairThreadsFrom = uint64_t(4) << 20;

}  // namespace

AberrantEndsFixed fixAberrantEnds(std::span<float> samples) {
  AberrantEndsFixed fixed;
  if (samples.size() < 2) return fixed;
  const size_t last = samples.size() - 1;
  fixed.start = takeIfAberrant(samples[0], samples[1]);
  fixed.last = takeIfAberrant(samples[last], samples[last - 1]);
  return fixed;
}

unsigned fixStartOfArray(std::span<float> samples) {
  const size_t n = samples.size();
  // A case may be replaced twice, or take a value equal to its own: what counts is how it ends.
  std::array<float, 3> asRead{};
  std::copy_n(samples.begin(), std::min<size_t>(n, 3), asRead.begin());
  for (size_t k : {size_t(2), size_t(1), size_t(0)})
    if (k + 1 < n && std::fabs(samples[k]) < kStartTinyLimit) samples[k] = samples[k + 1];
  for (size_t k : {size_t(2), size_t(1), size_t(0)})
    if (k + 1 < n && std::isfinite(samples[k]) && std::fabs(samples[k]) > kStartHugeLimit) samples[k] = samples[k + 1];
  unsigned changed = 0;
  for (size_t k = 0; k < std::min<size_t>(n, 3); ++k)
    if (!sameBits(asRead[k], samples[k])) changed |= 1u << k;
  return changed;
}

bool fixWildLastCase(std::span<float> samples) {
  if (samples.size() < 2) return false;
  float& last = samples.back();
  const float before = samples[samples.size() - 2];
  if (!std::isfinite(last) || !(std::fabs(last) > kImportWildLastLimit) ||
      !(std::fabs(double(last) - before) > double(kImportWildLastLimit)))
    return false;
  last = before;
  return true;
}

int32_t spikeCheckChannel(std::span<float> samples) {
  if (samples.size() < 3) return 0;
  return spikeCases(samples.data(), 1, samples.size() - 1);
}

SampleRange rangeOfSamples(const float* x, size_t n) {
  SampleRange r;
  F8 lo[2], hi[2];
  for (int k = 0; k < 2; ++k) {
    lo[k] = lanes::splat8(r.low);
    hi[k] = lanes::splat8(r.high);
  }
  size_t i = 0;
  for (; i + 2 * kLanes <= n; i += 2 * kLanes)
    for (int k = 0; k < 2; ++k) {
      const F8 v = load8(x + i + size_t(k) * kLanes);
      lo[k] = v < lo[k] ? v : lo[k];
      hi[k] = v > hi[k] ? v : hi[k];
    }
  for (int k = 0; k < 2; ++k)
    for (size_t j = 0; j < kLanes; ++j) {
      r.low = std::min(r.low, float(lo[k][j]));
      r.high = std::max(r.high, float(hi[k][j]));
    }
  for (; i < n; ++i) widen(r, x[i]);
  return r;
}

void ArrayRepair::advanceTo(size_t ready, const SampleRange* fresh, size_t freshFrom) {
  const size_t n = s_.size();
  ready = std::min(ready, n);
  if (!started_) {
    // The start-of-array fix looks at entries 0 to 3, the aberrant start at 0 and 1.
    if (ready < std::min<size_t>(n, 4)) return;
    unsigned changed = fixStartOfArray(s_);
    if (r_.ends && n >= 2 && takeIfAberrant(s_[0], s_[1])) changed |= 1;
    made_.start = std::popcount(changed);
    started_ = true;
    // The range came before these repairs.
    fresh = nullptr;
  }
  // The last case is put right before the spike check looks at it as a neighbour.
  if (ready == n && !lastFixed_) {
    if (r_.ends && n >= 2) made_.last = takeIfAberrant(s_[n - 1], s_[n - 2]);
    lastFixed_ = true;
  }
  if (!r_.spikes || n < 3) return;
  // A case needs the one after it; the last case is never checked.
  const size_t to = std::min(ready, n - 1) - (ready < n ? 1 : 0);
  if (to <= nextCase_) return;
  if (fresh) {
    // Cases nextCase_..to - 1 look at entries nextCase_ - 1..to: those before the fresh ones
    // as the cases before left them, and the last case as repaired just now.
    SampleRange r = *fresh;
    for (size_t j = nextCase_ - 1; j < std::min(freshFrom, to + 1); ++j) widen(r, s_[j]);
    if (ready == n) widen(r, s_[n - 1]);
    if (narrowerThanASpike(r)) {
      nextCase_ = to;
      return;
    }
  }
  made_.spikes += spikeCases(s_.data(), nextCase_, to);
  nextCase_ = to;
}

SeamRepair repairSeam(std::span<float> samples, size_t m, float afterSeam, LoadRepairs repairs) {
  SeamRepair seam;
  if (!repairs.spikes || m < 2 || m + 1 >= samples.size()) return seam;
  float* x = samples.data();
  seam.spikes += spikeCase(x, m - 1) ? 1 : 0;
  seam.checkAgain = spikeCaseBefore(x, m, afterSeam);
  seam.spikes += seam.checkAgain ? 1 : 0;
  return seam;
}

RepairsMade repairChannels(DataFile& f, LoadRepairs repairs) {
  const size_t channels = size_t(std::max<int16_t>(f.nChannels, 0));
  std::vector<ChannelRepairs> made(channels);
  if (repairs.ends || repairs.spikes) {
    const uint64_t samples = uint64_t(channels) * (uint64_t(std::max(f.nCases, 0)) + 1);
    const unsigned threads = samples < kRepairThreadsFrom ? 1 : rt::threadsForRuns(channels);
    rt::forEachRun(channels, threads, [&](size_t k) {
      const int c = int(k) + 1;
      if (!f.channels[size_t(c)]) return;
      if (repairs.ends) {
        const AberrantEndsFixed e = fixAberrantEnds(channelSpan(f, c));
        made[k].start = e.start ? 1 : 0;
        made[k].last = e.last;
      }
      if (repairs.spikes) made[k].spikes = spikeCheckChannel(channelSpan(f, c));
    });
  }
  return repairsOfChannels(made, false);
}

bool sampleIntervalUsable(float interval) { return std::isfinite(interval) && interval > 0; }

SampleIntervalCheck sampleIntervalCheck(float interval) {
  if (sampleIntervalUsable(interval)) return {false, interval};
  return {true, kZeroIntervalReplacement};
}

namespace {

// "2 (3), 5, 7": the channels, with the count of samples where it is more than one; eight
// named at most.
std::string channelList(const std::vector<std::pair<int, int>>& channels) {
  std::string out;
  for (size_t i = 0; i < channels.size() && i < 8; ++i) {
    const auto [channel, count] = channels[i];
    out += (i ? ", " : "") + std::to_string(channel);
    if (count > 1) out += " (" + std::to_string(count) + ")";
  }
  if (channels.size() > 8) out += " and " + std::to_string(channels.size() - 8) + " more";
  return out;
}

std::string samples(int64_t n) { return std::to_string(n) + (n == 1 ? " sample" : " samples"); }
std::string channels(size_t n) { return n == 1 ? "channel " : "channels "; }

int64_t total(const std::vector<std::pair<int, int>>& counts) {
  int64_t n = 0;
  for (const auto& c : counts) n += c.second;
  return n;
}

}  // namespace

void RepairsMade::add(int channel, const ChannelRepairs& r) {
  if (r.start > 0) start.emplace_back(channel, r.start);
  if (r.last) last.push_back(channel);
  if (r.spikes > 0) spikes.emplace_back(channel, r.spikes);
}

RepairsMade repairsOfChannels(std::span<const ChannelRepairs> channels, bool startFix) {
  RepairsMade made;
  made.startFix = startFix;
  for (size_t k = 0; k < channels.size(); ++k) made.add(int(k) + 1, channels[k]);
  return made;
}

RepairsMade fixWildLastCases(DataFile& f) {
  RepairsMade r;
  r.importRule = true;
  for (int c = 1; c <= f.nChannels; ++c)
    if (f.channels[size_t(c)] && fixWildLastCase(channelSpan(f, c))) r.last.push_back(c);
  return r;
}

std::vector<std::string> repairsMadeLines(const RepairsMade& r) {
  std::vector<std::string> lines;
  auto was = [](int64_t n) { return std::string(n == 1 ? " was" : " were"); };
  auto given = [&](int64_t n, std::string_view what) { return was(n) + " given the value of " + std::string(what) + ","; };
  if (!r.start.empty() || !r.last.empty()) lines.push_back("Replaced as the file was read (start-up and end-of-record values):");
  if (!r.start.empty()) {
    const int64_t n = total(r.start);
    // The windows' numbering: entry 0 is the starting entry, before case 1.
    lines.push_back(r.startFix ? "The starting entry and cases 1 and 2: " + samples(n) + " near 0 or beyond \u00B11e7" +
                                     given(n, "the next case")
                               : "The starting entry: " + samples(n) + " beyond \u00B12e20" + given(n, "case 1"));
    lines.push_back(channels(r.start.size()) + channelList(r.start) + ".");
  }
  if (!r.last.empty()) {
    std::vector<std::pair<int, int>> ones;
    for (int c : r.last) ones.emplace_back(c, 1);
    const int n = int(r.last.size());
    lines.push_back("Last case: " + samples(n) +
                    (r.importRule ? " beyond \u00B110,000, a step as large," : " beyond \u00B12e20") +
                    given(n, "the case before"));
    lines.push_back(channels(r.last.size()) + channelList(ones) + ".");
  }
  if (!r.spikes.empty()) {
    const int64_t n = total(r.spikes);
    lines.push_back("Spike filter: " + samples(n) + " 400 or more above or below both neighbours" + was(n) +
                    " given their mean,");
    lines.push_back(channels(r.spikes.size()) + channelList(r.spikes) + ".");
    // The switch is not kept in the preferences file: each start turns it on again.
    lines.push_back("The filter is on unless turned off (Edit > Preferences..., File Handling:");
    lines.push_back("\u201CAutomatically Filter Newly-loaded Files for Aberrant Values\u201D), and on again at every start.");
  }
  return lines;
}

}  // namespace qv
