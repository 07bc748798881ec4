#include "datafiles/load_fixes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace qv;

TEST(LoadFixes, SpikeCheck) {
  struct Row {
    std::vector<float> in, out;
  };
  const Row rows[] = {
      {{0, 10, 500, 10}, {0, 10, 10, 10}},
      {{0, 10, 409, 10}, {0, 10, 409, 10}},                // 399 from its neighbours
      {{0, 10, 500, 500, 10}, {0, 10, 500, 500, 10}},      // a plateau is no spike
      {{0, 10, -600, 10}, {0, 10, 10, 10}},                // downward too
      {{1000, 10, 1000, 1000}, {1000, 1000, 1000, 1000}},  // case 0 is the left neighbour of case 1
      {{0, 0, -500, 500, 0}, {0, 0, 250, 500, 0}},         // a replaced value is the next left neighbour
      {{3e38f, -3e38f, 3e38f, -3e38f, 3e38f}, {3e38f, 3e38f, 3e38f, 3e38f, 3e38f}},  // their sum is past a float
  };
  for (const Row& r : rows) {
    std::vector<float> v = r.in;
    spikeCheckChannel(v);
    EXPECT_EQ(v, r.out);
  }
}

namespace {

// The spike check one case at a time, as the definition reads.
void spikesCaseByCase(std::vector<float>& x) {
  for (size_t i = 1; i + 1 < x.size(); ++i) {
    const double a = x[i - 1], v = x[i], b = x[i + 1];
    const bool extreme = (a > v && b > v) || (v > a && v > b);
    if (extreme && std::fabs(v - a) >= 400 && std::fabs(v - b) >= 400) x[i] = float((a + b) / 2);
  }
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

// The check passes over groups of cases at once; it must give every bit the case-by-case
// check gives, and so must the repairs made a stretch at a time as a reader reads.
TEST(LoadFixes, SpikeCheckAndStretchedRepairsMatchTheCaseByCaseCheck) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<float> in = spikyChannel(3 + seed * 97, seed);
    std::vector<float> expected = in, got = in;
    spikesCaseByCase(expected);
    spikeCheckChannel(got);
    EXPECT_TRUE(sameBits(got, expected));

    std::vector<float> whole = in, stretched = in;
    fixStartOfArray(whole);
    fixAberrantEnds(whole);
    spikesCaseByCase(whole);
    ArrayRepair repair(stretched, {true, true});
    std::mt19937 gen(seed);
    for (size_t ready = 0; ready < in.size();) {
      ready = std::min(in.size(), ready + 1 + gen() % 50);
      repair.advance(ready);
    }
    EXPECT_TRUE(sameBits(stretched, whole));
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

TEST(LoadFixes, SampleIntervalCheck) {
  EXPECT_FALSE(sampleIntervalCheck(0.5f).needsWarning);
  // Zero, and whatever is no length of time at all, is asked for alike.
  const float inf = std::numeric_limits<float>::infinity();
  for (float bad : {0.0f, -0.0f, -1.0f, std::nanf(""), inf, -inf}) {
    const SampleIntervalCheck c = sampleIntervalCheck(bad);
    EXPECT_TRUE(c.needsWarning) << bad;
    EXPECT_FLOAT_EQ(c.interval, 9.999f) << bad;
  }
  EXPECT_FLOAT_EQ(intervalAfterWarning(2), 2.0f);
  for (double typed : {0.0, -1.0, double(NAN), double(INFINITY), 1e300})
    EXPECT_FLOAT_EQ(intervalAfterWarning(typed), 9.999f) << typed;
}
