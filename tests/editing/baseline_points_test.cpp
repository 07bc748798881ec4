// Where the periodic, marker and multi-point baselines put their points, and the chains of
// segments they subtract.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "editing/baseline_points.h"
#include "editing/edit_fixture.h"

using namespace qv;
using edittest::channel;

namespace {

// 2 + 0.001 i with a step of 1 from case 700.
float stepped(int32_t i) { return 2.0f + 0.001f * float(i) + (i >= 700 ? 1.0f : 0.0f); }

// Sized one past kMaxBaselinePoints so that rows can be read from 1 up to the count a fill
// returns, as t[1] and t[3] are below.
std::vector<BaselineRecord> table() { return std::vector<BaselineRecord>(size_t(kMaxBaselinePoints) + 1); }

// Every case given gets the marker character 'A', so only the order and repeats of the cases vary
// between calls.
std::vector<MarkerAt> markersA(std::initializer_list<int32_t> cases) {
  std::vector<MarkerAt> m;
  for (int32_t c : cases) m.push_back({c, 'A'});
  return m;
}

}  // namespace

TEST(MarkerPoints, StoredOutOfOrderGiveTheSameCorrection) {
  // The same three markers, sorted, shuffled, and with 500 stored twice, must all give the sorted
  // cases with the repeat dropped.
  for (auto stored : {markersA({100, 500, 900}), markersA({900, 100, 500}), markersA({500, 900, 100, 500})}) {
    auto y = channel(1000, stepped);
    const auto cases = markerPointCases(stored, "A", 0, 1000);
    ASSERT_EQ(cases, (std::vector<int32_t>{100, 500, 900}));
    auto t = table();
    const int32_t n = fillPointTable(y, cases, t);
    ASSERT_EQ(n, 3);
    // Each point's window runs two cases either side of it: point 100 averages cases 98 to 102.
    EXPECT_EQ(t[1][1], 98);
    EXPECT_EQ(t[1][2], 102);
    EXPECT_EQ(t[3][1], 898);
    EXPECT_EQ(t[3][2], 902);
    subtractPiecewise(y, t, n);
    // The trace is straight up to its step at 700, so it is zeroed through case 501; the segment
    // 500 to 900 runs from about 2.5 to 3.9. At 502 that leaves 2.502 - 2.507 = -0.005, at 700 it
    // leaves 3.7 - 3.2 = 0.5, and past 900 the line keeps its slope of 0.0035, so case 1000 is 4.0
    // - 4.25.
    for (int32_t i = 1; i <= 501; ++i) ASSERT_NEAR(y[size_t(i)], 0, 1e-5) << i;
    EXPECT_NEAR(y[502], -0.005025, 1e-4);
    EXPECT_NEAR(y[700], 0.5, 1e-4);
    EXPECT_NEAR(y[1000], -0.24996, 1e-4);
    for (float v : y) EXPECT_FALSE(std::isnan(v));
  }
}

TEST(MarkerPoints, ShiftOtherCharactersAndTheEdges) {
  const auto m = markersA({100, 500, 900});
  // A shift of -10 moves every point 10 cases earlier; a pattern of two characters matches no
  // marker.
  EXPECT_EQ(markerPointCases(m, "A", -10, 1000), (std::vector<int32_t>{90, 490, 890}));
  EXPECT_TRUE(markerPointCases(m, "AB", 0, 1000).empty());
  EXPECT_TRUE(markerPointCases(m, "B", 0, 1000).empty());
  // A point moved to the last case or beyond is skipped; one moved before case 1 whose window
  // still reaches in is kept and clipped.
  EXPECT_EQ(markerPointCases(m, "A", 100, 1000), (std::vector<int32_t>{200, 600}));
  // Point 100 moved to -1 keeps its window of -3 to 1, which still reaches case 1.
  EXPECT_EQ(markerPointCases(m, "A", -101, 1000), (std::vector<int32_t>{-1, 399, 799}));
  // At -103 the window of -5 to -1 misses the file, so that point is dropped.
  EXPECT_TRUE(markerPointCases(m, "A", -103, 1000).size() == 2);
  // The character is the marker code's low byte.
  EXPECT_EQ(markerPointCases(std::vector<MarkerAt>{{50, 0x100 + 'A'}}, "A", 0, 1000), (std::vector<int32_t>{50}));
}

TEST(PointWindow, ClippedToTheFile) {
  // The window at case 1 is cut to cases 1 to 3 rather than starting at -1.
  EXPECT_EQ(pointWindow(1, 1000)->first, 1);
  EXPECT_EQ(pointWindow(1, 1000)->last, 3);
  EXPECT_EQ(pointWindow(999, 1000)->last, 1000);
  EXPECT_FALSE(pointWindow(-3, 1000));
  EXPECT_FALSE(pointWindow(1003, 1000));
}

TEST(PeriodPoints, PeriodsMinutesAndTheTableLimit) {
  // Points fall every period from the first case: 100, 2800, 5500 and 8200, because the next one,
  // 10900, is past 10000.
  EXPECT_EQ(periodPointCases(100, 2700, 10000), (std::vector<int32_t>{100, 2800, 5500, 8200}));
  // 45 minutes at a 1 s interval is 2700 cases; 0.1 minutes at 10 s is 0.6 of a case and gives 0.
  EXPECT_EQ(periodOfMinutes(45, 1), 2700);
  EXPECT_EQ(periodOfMinutes(0.1, 10), 0);
  EXPECT_EQ(periodOfMinutes(-1, 1), 0);
  EXPECT_EQ(periodOfMinutes(NAN, 1), 0);
  EXPECT_TRUE(periodPointCases(100, 0, 1000).empty());
  // Period 1 from case 100 to 100000 puts a point on each of the 99901 cases.
  EXPECT_EQ(periodPointCount(100, 1, 100000), 99901);
  EXPECT_EQ(shortestFittingPeriod(100, 100000), 4);
  EXPECT_LE(periodPointCount(100, 4, 100000), kMaxBaselinePoints);
  EXPECT_GT(periodPointCount(100, 3, 100000), kMaxBaselinePoints);
  EXPECT_EQ(shortestFittingPeriod(1, 100), 1);
  // The period named is the shortest that fits, for any length: one shorter does not.
  EXPECT_EQ(shortestFittingPeriod(100, 64701), 2);
  // These lengths sit where the point count for a period crosses the limit, checking that the
  // period found is the least that fits.
  for (int32_t n : {32301, 32302, 64601, 64602, 64700, 64701, 96902, 96903, 100000, 6100000})
    for (int32_t first : {1, 2, 100}) {
      const int32_t p = shortestFittingPeriod(first, n);
      EXPECT_LE(periodPointCount(first, p, n), kMaxBaselinePoints) << n << " " << first;
      if (p > 1) {
        EXPECT_GT(periodPointCount(first, p - 1, n), kMaxBaselinePoints) << n << " " << first;
      }
    }
}

TEST(PickTable, MultiPointPicksFollowABentLine) {
  auto y = channel(1000, [](int32_t i) {
    return i <= 400 ? 3.0f + 0.01f * float(i) : 7.0f - 0.005f * float(i - 400);
  });
  const float entry0 = y[0];
  // Picks of single cases at 100, 400 and 700 lie on both arms of the bend, so the two segments
  // match the trace exactly.
  const std::vector<CaseWindow> picks{{100, 100}, {400, 400}, {700, 700}};
  auto t = table();
  const int32_t n = fillPickTable(y, picks, t);
  ASSERT_EQ(n, 3);
  subtractPiecewise(y, t, n);
  EXPECT_EQ(y[0], entry0);
  for (int32_t i = 1; i <= 1000; ++i) ASSERT_NEAR(y[size_t(i)], 0, 1e-5) << i;
}

TEST(TypedLine, StartAndEndOverTheFile) {
  // From 10 to 20 over 1000 cases gives a slope of 0.01, and entry 0 takes the start value, so
  // case 500 loses 15.
  const BaselineLine l = typedLine(10, 20, 1000);
  EXPECT_FLOAT_EQ(l.a, 10);
  EXPECT_FLOAT_EQ(l.b, 0.01f);
  auto y = channel(1000, [](int32_t) { return 0.0f; });
  subtractLine(y, l);
  EXPECT_FLOAT_EQ(y[0], -10);
  EXPECT_NEAR(y[500], -15, 1e-5);
  EXPECT_NEAR(y[1000], -20, 1e-5);
}

TEST(PickMean, AMillionCasesOfOneValueLeaveNothing) {
  auto y = channel(1000000, [](int32_t) { return 20.95f; });
  // The mean of a million equal samples has to come back as exactly 20.95f for the subtraction to
  // leave an exact 0.
  const BaselineLine flat{float(*meanOfCases(y, 1, 1000000)), 0};
  subtractLine(y, flat);
  for (int32_t i = 0; i <= 1000000; i += 997) ASSERT_EQ(y[size_t(i)], 0.0f) << i;
}
