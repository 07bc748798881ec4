#include "datafiles/load_fixes.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/float_lanes.h"
#include "runtime/parallel_runs.h"

namespace qv {

namespace {

std::span<float> channelSpan(DataFile& f, int c) { return {f.channels[size_t(c)].get(), size_t(f.nCases) + 1}; }

bool aberrant(float x) { return x > kAberrantEndLimit || x < -kAberrantEndLimit; }

// Case i of x as the spike check sees it, its right neighbour `after`, in double: two samples
// near the float limit have a finite mean but an infinite sum.
void spikeCaseBefore(float* x, size_t i, float after) {
  const double a = x[i - 1], v = x[i], b = after;
  const bool extreme = (a > v && b > v) || (v > a && v > b);
  if (extreme && std::fabs(v - a) >= kSpikeHeight && std::fabs(v - b) >= kSpikeHeight) x[i] = float((a + b) / 2);
}

void spikeCase(float* x, size_t i) { spikeCaseBefore(x, i, x[i + 1]); }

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

// A stretch of cases whose neighbours never step as far as a spike stands is passed over
// whole; most recordings are all such stretches.
constexpr size_t kStretch = 256;

// Cases from..to - 1 of x in order, each with its neighbours x[i - 1] (as the case before left
// it) and x[i + 1]: stretches and then groups that hold no spike are passed over whole.
void spikeCases(float* x, size_t from, size_t to) {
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
      for (; i < end; ++i) spikeCase(x, i);
    }
  }
}

// Below this many samples in all, starting threads costs more than it saves.
constexpr uint64_t kRepairThreadsFrom = uint64_t(4) << 20;

}  // namespace

void fixAberrantEnds(std::span<float> samples) {
  if (samples.size() < 2) return;
  const size_t last = samples.size() - 1;
  if (aberrant(samples[0])) samples[0] = samples[1];
  if (aberrant(samples[last])) samples[last] = samples[last - 1];
}

void fixStartOfArray(std::span<float> samples) {
  const size_t n = samples.size();
  for (size_t k : {size_t(2), size_t(1), size_t(0)})
    if (k + 1 < n && std::fabs(samples[k]) < kStartTinyLimit) samples[k] = samples[k + 1];
  for (size_t k : {size_t(2), size_t(1), size_t(0)})
    if (k + 1 < n && std::fabs(samples[k]) > kStartHugeLimit) samples[k] = samples[k + 1];
}

void spikeCheckChannel(std::span<float> samples) {
  if (samples.size() < 3) return;
  spikeCases(samples.data(), 1, samples.size() - 1);
}

void ArrayRepair::advance(size_t ready) {
  const size_t n = s_.size();
  ready = std::min(ready, n);
  if (!started_) {
    // The start-of-array fix looks at entries 0 to 3, the aberrant start at 0 and 1.
    if (ready < std::min<size_t>(n, 4)) return;
    fixStartOfArray(s_);
    if (r_.ends && n >= 2 && aberrant(s_[0])) s_[0] = s_[1];
    started_ = true;
  }
  // The last case is put right before the spike check looks at it as a neighbour.
  if (ready == n && !lastFixed_) {
    if (r_.ends && n >= 2 && aberrant(s_[n - 1])) s_[n - 1] = s_[n - 2];
    lastFixed_ = true;
  }
  if (!r_.spikes || n < 3) return;
  // A case needs the one after it; the last case is never checked.
  const size_t to = std::min(ready, n - 1) - (ready < n ? 1 : 0);
  if (to > nextCase_) {
    spikeCases(s_.data(), nextCase_, to);
    nextCase_ = to;
  }
}

bool repairSeam(std::span<float> samples, size_t m, float afterSeam, LoadRepairs repairs) {
  if (!repairs.spikes || m < 2 || m + 1 >= samples.size()) return true;
  float* x = samples.data();
  spikeCase(x, m - 1);
  const uint32_t asRead = std::bit_cast<uint32_t>(x[m]);
  spikeCaseBefore(x, m, afterSeam);
  return std::bit_cast<uint32_t>(x[m]) == asRead;
}

void repairChannels(DataFile& f, LoadRepairs repairs) {
  if (!repairs.ends && !repairs.spikes) return;
  const size_t channels = size_t(std::max<int16_t>(f.nChannels, 0));
  const uint64_t samples = uint64_t(channels) * (uint64_t(std::max(f.nCases, 0)) + 1);
  const unsigned threads = samples < kRepairThreadsFrom ? 1 : rt::threadsForRuns(channels);
  rt::forEachRun(channels, threads, [&](size_t k) {
    const int c = int(k) + 1;
    if (!f.channels[size_t(c)]) return;
    if (repairs.ends) fixAberrantEnds(channelSpan(f, c));
    if (repairs.spikes) spikeCheckChannel(channelSpan(f, c));
  });
}

bool sampleIntervalUsable(float interval) { return std::isfinite(interval) && interval > 0; }

SampleIntervalCheck sampleIntervalCheck(float interval) {
  if (sampleIntervalUsable(interval)) return {false, interval};
  return {true, kZeroIntervalReplacement};
}

float intervalAfterWarning(double typed) {
  // A typed value beyond the range of a float would become infinite.
  const float f = std::isfinite(typed) && std::fabs(typed) <= double(FLT_MAX) ? float(typed) : 0.0f;
  return sampleIntervalUsable(f) ? f : kZeroIntervalReplacement;
}

}  // namespace qv
