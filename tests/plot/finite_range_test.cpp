/*
 * Checks finiteRange, which scans a float array over an inclusive index range starting from a
 * given min and max, against a plain loop over one case at a time. Every pattern is tiled over
 * lengths on either side of 64, up to one of more than two million, and read from offsets 0 and 3.
 * Count, min, max and the sign bits of min and max must all match exactly, so a faster scan may
 * not pick a different zero or drop an edge case.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "plot/finite_range.h"

using qv::plot::finiteRange;

namespace {

// The scan of one case at a time that the lanes must give back exactly.
qv::plot::FiniteRange reference(const std::vector<float>& d, int64_t a, int64_t b, float mn, float mx) {
  qv::plot::FiniteRange r{mn, mx, 0};
  for (int64_t i = a; i <= b; ++i) {
    const float v = d[size_t(i)];
    // A NaN fails the comparison and an infinity exceeds FLT_MAX, so only finite values are
    // counted or can move the bounds.
    if (!(std::fabs(v) <= FLT_MAX)) continue;
    ++r.count;
    // Strict comparisons keep the first of equal values, so between -0.0f and 0.0f whichever comes
    // first stays; the sign-bit checks below depend on this.
    if (v > r.max) r.max = v;
    if (v < r.min) r.min = v;
  }
  return r;
}

}  // namespace

TEST(FiniteRange, AgreesWithOneCaseAtATimeToTheBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<float> pattern;
    float min0, max0;
  } cases[] = {
      {"plain", {3, 1, 4, 1, 5, 9, 2, 6}, 1e30f, -1e30f},
      {"not finite left out", {nan, 7, inf, -inf, 2, nan, 8}, 1e30f, -1e30f},
      {"nothing finite", {nan, inf, -inf}, 1e30f, -1e30f},
      {"zeros of both signs", {-0.0f, 0.0f, 1, -0.0f, 0.0f}, 1e30f, -1e30f},
      {"positive zero first", {0.0f, -0.0f, 2, 0.0f}, FLT_MAX, -FLT_MAX},
      {"beyond the starts", {-1e35f, -2e35f}, 1e30f, -1e30f},
      {"the largest floats", {FLT_MAX, -FLT_MAX, 0.5f}, FLT_MAX, -FLT_MAX},
  };
  for (const Case& c : cases)
    // The last is long enough to be shared between threads in runs.
    for (int64_t n : {int64_t(1), int64_t(7), int64_t(63), int64_t(64), int64_t(65), int64_t(71), int64_t(200),
                      int64_t(1001), (int64_t(1) << 21) + 5}) {
      // Three spare elements let the run from offset 3 still hold n cases: for n = 7, d has 10
      // elements and b = min(9, 9) = 9.
      std::vector<float> d(size_t(n) + 3);
      for (size_t i = 0; i < d.size(); ++i) d[i] = c.pattern[i % c.pattern.size()];
      for (int64_t a : {int64_t(0), int64_t(3)}) {
        const int64_t b = std::min<int64_t>(a + n - 1, int64_t(d.size()) - 1);
        const auto got = finiteRange(d.data(), a, b, c.min0, c.max0);
        const auto want = reference(d, a, b, c.min0, c.max0);
        EXPECT_EQ(got.count, want.count) << c.what << " " << n;
        // EXPECT_EQ treats -0.0f and 0.0f as equal, so the sign bits are compared separately.
        EXPECT_EQ(std::signbit(got.min), std::signbit(want.min)) << c.what << " " << n;
        EXPECT_EQ(std::signbit(got.max), std::signbit(want.max)) << c.what << " " << n;
        EXPECT_EQ(got.min, want.min) << c.what << " " << n;
        EXPECT_EQ(got.max, want.max) << c.what << " " << n;
      }
    }
}
