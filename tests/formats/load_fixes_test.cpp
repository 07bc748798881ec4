#include "formats/load_fixes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>


#include "formats/binary_format.h"

using namespace qv;

TEST(LoadFixes, SpikeCheck) {
  struct Row {
    std::vector<float> in, out;
    int32_t replaced;
  };
  const Row rows[] = {
      {{0, 10, 500, 10}, {0, 10, 10, 10}, 1},
      {{0, 10, 409, 10}, {0, 10, 409, 10}, 0},                // 399 from its neighbours
      {{0, 10, 500, 500, 10}, {0, 10, 500, 500, 10}, 0},      // a plateau is no spike
      {{0, 10, -600, 10}, {0, 10, 10, 10}, 1},                // downward too
      {{1000, 10, 1000, 1000}, {1000, 1000, 1000, 1000}, 1},  // case 0 is the left neighbour of case 1
      {{0, 0, -500, 500, 0}, {0, 0, 250, 500, 0}, 1},         // a replaced value is the next left neighbour
      // and so a run of large values is replaced one after the other, each by a mean taken with
      // the value that replaced the one before
      {{1024, 123456789.0f, -4294967296.0f, 16777217.0f, 1152}, {1024, -2147483136.0f, -1065352960.0f, -532675904.0f, 1152}, 3},
      {{3e38f, -3e38f, 3e38f, -3e38f, 3e38f}, {3e38f, 3e38f, 3e38f, 3e38f, 3e38f}, 2},  // their sum is past a float
      {{0, 10, INFINITY, 10}, {0, 10, INFINITY, 10}, 0},     // an infinity is no spike
      {{0, INFINITY, 500, INFINITY}, {0, INFINITY, 500, INFINITY}, 0},  // nor made of one
      {{0, -INFINITY, 500, -INFINITY, 0}, {0, -INFINITY, 500, -INFINITY, 0}, 0},
  };
  for (const Row& r : rows) {
    std::vector<float> v = r.in;
    EXPECT_EQ(spikeCheckChannel(v), r.replaced) << r.in[1];
    EXPECT_EQ(v, r.out);
  }
}

namespace {

// The spike check one case at a time, as the definition reads; the count of samples replaced.
int32_t spikesCaseByCase(std::vector<float>& x) {
  int32_t replaced = 0;
  for (size_t i = 1; i + 1 < x.size(); ++i) {
    const double a = x[i - 1], v = x[i], b = x[i + 1];
    const bool extreme = (a > v && b > v) || (v > a && v > b);
    const bool finite = std::isfinite(a) && std::isfinite(v) && std::isfinite(b);
    if (finite && extreme && std::fabs(v - a) >= 400 && std::fabs(v - b) >= 400) {
      x[i] = float((a + b) / 2);
      ++replaced;
    }
  }
  return replaced;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Noise with spikes, runs of spikes, differences of just about 400, gaps and infinities at
// every place a group or a stretch of cases can start or end.
std::vector<float> spikyChannel(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> noise(-1, 1);
  const float inf = std::numeric_limits<float>::infinity();
  const float odd[] = {400.0f, 399.99997f, 400.00003f, -400.0f, 1e30f, -3e38f, 3e38f, std::nanf(""), inf, -inf, 1e20f};
  std::vector<float> x(n);
  for (float& v : x) v = 20 + noise(gen);
  // Odd seeds crowd the oddities, even ones leave long quiet stretches between them.
  const unsigned apart = seed % 2 ? 40 : 1500;
  for (size_t i = 0; i < n; i += 1 + gen() % apart) {
    switch (gen() % 4) {
      case 0: x[i] += 1000 * noise(gen); break;
      case 1: x[i] = 20 + odd[gen() % std::size(odd)]; break;
      case 2:  // a zigzag: every case a spike until the replaced values calm it
        for (size_t k = i; k < std::min(n, i + 20); ++k) x[k] = k % 2 ? 800.0f : -800.0f;
        break;
      default: x[i] = odd[gen() % std::size(odd)]; break;
    }
  }
  return x;
}

}  // namespace

// The check passes over groups of cases at once; it must give every bit and count every sample
// the case-by-case check gives, and so must the repairs made a stretch at a time as a reader reads.
TEST(LoadFixes, SpikeCheckAndStretchedRepairsMatchTheCaseByCaseCheck) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<float> in = spikyChannel(3 + seed * 97, seed);
    std::vector<float> expected = in, got = in;
    const int32_t replaced = spikesCaseByCase(expected);
    EXPECT_EQ(spikeCheckChannel(got), replaced);
    EXPECT_TRUE(sameBits(got, expected));

    std::vector<float> whole = in, stretched = in;
    fixStartOfArray(whole);
    fixAberrantEnds(whole);
    const int32_t replacedWhole = spikesCaseByCase(whole);
    ArrayRepair repair(stretched, {true, true});
    std::mt19937 gen(seed);
    for (size_t ready = 0; ready < in.size();) {
      ready = std::min(in.size(), ready + 1 + gen() % 50);
      repair.advance(ready);
    }
    EXPECT_TRUE(sameBits(stretched, whole));
    EXPECT_EQ(repair.made().spikes, replacedWhole);

    // As the binary reader makes them: each stretch turned from the file's byte order, its range
    // taken on the way, and the cases whose neighbours lie within less than a spike passed over.
    std::vector<float> read(in.size());
    storeSamplesBigEndian(reinterpret_cast<uint8_t*>(read.data()), in.data(), in.size());
    ArrayRepair reader(read, {true, true});
    for (size_t ready = 0; ready < in.size();) {
      const size_t from = ready;
      ready = std::min(in.size(), ready + 1 + gen() % 50);
      const SampleRange fresh = samplesToHostMeasured(read.data() + from, ready - from, true);
      const SampleRange plain = rangeOfSamples(read.data() + from, ready - from);
      ASSERT_EQ(fresh.low, plain.low);
      ASSERT_EQ(fresh.high, plain.high);
      reader.advance(ready, from, fresh);
    }
    EXPECT_TRUE(sameBits(read, whole));
    EXPECT_EQ(reader.made().spikes, replacedWhole);
  }
}

TEST(LoadFixes, AberrantEndsAndStartOfArray) {
  std::vector<float> v{3e20f, 1, 2, -3e20f};
  fixAberrantEnds(v);
  EXPECT_EQ(v, (std::vector<float>{1, 1, 2, 2}));
  v = {-2e20f, 1, 2, 2e20f};  // exactly the limit is kept
  fixAberrantEnds(v);
  EXPECT_EQ(v, (std::vector<float>{-2e20f, 1, 2, 2e20f}));

  v = {5e7f, 0, 2.5f, 3};
  fixStartOfArray(v);
  EXPECT_EQ(v, (std::vector<float>{2.5f, 2.5f, 2.5f, 3}));
  v = {1e-7f, 2e8f, 5};  // two cases: case 2 has no successor
  fixStartOfArray(v);
  EXPECT_EQ(v, (std::vector<float>{5, 5, 5}));
}

// The repairs of the ends of a channel, what they keep, and what they say they changed: the
// start-of-array fix (own binary files) replaces what lies near 0 or far out at cases 0 to 2,
// a genuine 0 among them too, as the files it was made for need; the aberrant ends (every
// acquisition file) and the import's wild last value. An infinity or a gap is never replaced,
// and a value that takes an equal one is no change. The reader's repair a stretch at a time
// says the same.
TEST(LoadFixes, EndRepairsMadeAndSaid) {
  const float inf = INFINITY, nan = NAN;
  const struct Row {
    const char* what;
    std::vector<float> in;
    bool startFix, ends;
    std::vector<float> out;
    int start;  // samples of cases 0 to 2 changed
    bool last;
  } rows[] = {
      {"counts 0, 0, 0, 7", {0, 0, 0, 7, 3, 1, 2}, true, true, {7, 7, 7, 7, 3, 1, 2}, 3, false},
      {"a time column from 0", {0, 0.5f, 1, 1.5f, 2, 2.5f, 3}, true, true, {0.5f, 0.5f, 1, 1.5f, 2, 2.5f, 3}, 1, false},
      {"zeros up to case 3", {0, 0, 0, 0, 7, 1, 2}, true, true, {0, 0, 0, 0, 7, 1, 2}, 0, false},
      {"a byte-swapped entry 0", {4.6e-41f, 20.9f, 20.9f, 20.8f, 1, 2, 3}, true, true, {20.9f, 20.9f, 20.9f, 20.8f, 1, 2, 3}, 1, false},
      {"start-up values", {20.9f, 5e7f, 0, 20.8f, 1, 2, 3}, true, true, {20.9f, 20.8f, 20.8f, 20.8f, 1, 2, 3}, 2, false},
      {"infinities at the start", {inf, -inf, inf, 7, 1, 2, 3}, true, true, {inf, -inf, inf, 7, 1, 2, 3}, 0, false},
      {"gaps at the start", {nan, nan, 0, 7, 1, 2, 3}, true, true, {nan, nan, 7, 7, 1, 2, 3}, 1, false},
      {"text files: only case 0 far out", {3e20f, 0, 0, 7, 1, 2, 3e20f}, false, true, {0, 0, 0, 7, 1, 2, 2}, 1, true},
      {"-2e20 exactly is kept", {-2e20f, 1, 2, 3, 4, 5, 2e20f}, false, true, {-2e20f, 1, 2, 3, 4, 5, 2e20f}, 0, false},
      {"the case before the last far out too", {1, 2, 3, 4, 5, 3e20f, -5e20f}, false, true, {1, 2, 3, 4, 5, 3e20f, 3e20f}, 0, true},
      {"and equal to it", {1, 2, 3, 4, 5, 3e20f, 3e20f}, false, true, {1, 2, 3, 4, 5, 3e20f, 3e20f}, 0, false},
      {"an infinity last", {1, 2, 3, 4, 5, 6, -inf}, true, true, {1, 2, 3, 4, 5, 6, -inf}, 0, false},
      {"no aberrant ends asked for", {1, 2, 3, 4, 5, 6, 3e20f}, true, false, {1, 2, 3, 4, 5, 6, 3e20f}, 0, false},
      {"five entries, both ends", {1e8f, 1, 2, 3, 5e20f}, true, true, {1, 1, 2, 3, 3}, 1, true},
      {"two cases: the last is case 2", {0, 5, 3e20f}, true, true, {5, 5, 5}, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<float> v = r.in;
    ChannelRepairs said;
    const unsigned startCases = r.startFix ? fixStartOfArray(v) : 0;
    const AberrantEndsFixed ends = r.ends ? fixAberrantEnds(v) : AberrantEndsFixed{};
    said.start = std::popcount(startCases | (ends.start ? 1u : 0u));
    said.last = ends.last;
    EXPECT_TRUE(sameBits(v, r.out));
    EXPECT_EQ(said.start, r.start);
    EXPECT_EQ(said.last, r.last);
    if (!r.startFix) continue;
    std::vector<float> stretched = r.in;
    ArrayRepair repair(stretched, {r.ends, false});
    for (size_t ready = 1; ready <= stretched.size(); ++ready) repair.advance(ready);
    EXPECT_TRUE(sameBits(stretched, r.out));
    EXPECT_EQ(repair.made().start, r.start);
    EXPECT_EQ(repair.made().last, r.last);
  }

  // The import's wild last value: far out and as far from the case before; never an infinity.
  const struct {
    std::vector<float> in;
    float last;
  } imported[] = {
      {{20, 99999}, 20},       {{101300, 101325}, 101325}, {{-15000, 15000}, -15000},
      {{20, inf}, inf},        {{20, -inf}, -inf},         {{nan, 50000}, 50000},
      {{20, 9999}, 9999},
  };
  for (const auto& c : imported) {
    std::vector<float> v = c.in;
    const bool replaced = fixWildLastCase(v);
    EXPECT_EQ(v.back(), c.last) << c.in.back();
    EXPECT_EQ(replaced, c.last != c.in.back()) << c.in.back();
  }
}

// What the load warning says of the repairs: the count of samples, and the channels with their
// counts, eight at most; for the spike filter, where it is turned off.
TEST(LoadFixes, RepairsMadeAreSaid) {
  std::vector<ChannelRepairs> channels(12);
  const int starts[] = {3, 1, 1, 1, 1, 1, 1, 1, 2};
  for (size_t k = 0; k < std::size(starts); ++k) channels[k].start = starts[k];
  channels[11].last = true;
  channels[1].spikes = 1;
  channels[4].spikes = 6100000;
  EXPECT_EQ(repairsMadeLines(repairsOfChannels(channels, true)),
            (std::vector<std::string>{
                "Replaced as the file was read (start-up and end-of-record values):",
                "The starting entry and cases 1 and 2: 12 samples near 0 or beyond \u00B11e7 were given the value of the next case,",
                "channels 1 (3), 2, 3, 4, 5, 6, 7, 8 and 1 more.",
                "Last case: 1 sample beyond \u00B12e20 was given the value of the case before,", "channel 12.",
                "Spike filter: 6100001 samples 400 or more above or below both neighbours were given their mean,",
                "channels 2, 5 (6100000).",
                "The filter is on unless turned off (Edit > Preferences..., File Handling:",
                "\u201CAutomatically Filter Newly-loaded Files for Aberrant Values\u201D), and on again at every start."}));
  std::vector<ChannelRepairs> one(3);
  one[2].spikes = 1;
  EXPECT_EQ(repairsMadeLines(repairsOfChannels(one, false))[0],
            "Spike filter: 1 sample 400 or more above or below both neighbours was given their mean,");
  EXPECT_TRUE(repairsMadeLines(repairsOfChannels(std::vector<ChannelRepairs>(4), true)).empty());

  DataFile f;
  f.nCases = 2;
  f.nChannels = 2;
  for (int c = 1; c <= 2; ++c) f.channels[size_t(c)] = allocateSamples(2);
  for (int k = 0; k <= 2; ++k) f.channels[1][k] = float(k), f.channels[2][k] = float(k);
  f.channels[2][2] = -99999.0f;
  const RepairsMade wild = fixWildLastCases(f);
  EXPECT_EQ(f.channels[2][2], 1.0f);
  EXPECT_EQ(repairsMadeLines(wild),
            (std::vector<std::string>{
                "Replaced as the file was read (start-up and end-of-record values):",
                "Last case: 1 sample beyond \u00B110,000, a step as large, was given the value of the case before,",
                "channel 2."}));
}

TEST(LoadFixes, SampleIntervalCheck) {
  EXPECT_FALSE(sampleIntervalCheck(0.5f).needsWarning);
  // Zero, and whatever is no length of time at all, is asked for alike.
  const float inf = std::numeric_limits<float>::infinity();
  for (float bad : {0.0f, -0.0f, -1.0f, std::nanf(""), inf, -inf}) {
    const SampleIntervalCheck c = sampleIntervalCheck(bad);
    EXPECT_TRUE(c.needsWarning) << bad;
    EXPECT_FLOAT_EQ(c.interval, 9.999f) << bad;
  }
}
