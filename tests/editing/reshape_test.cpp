// The computations of the derivative and integral channels, of cutting and cropping, of the
// markers and start time that follow, and of where channels go when deleted or re-arranged.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "editing/file_reshape.h"
#include "editing/running_sums.h"

using namespace qv;
using reshape::Marker;

namespace {

// Gaps are quiet NaNs, and since a NaN never compares equal to itself, the checks below test for
// them with isnan.
constexpr float kGap = std::numeric_limits<float>::quiet_NaN();

// Entry 0 then cases 1..n.
std::vector<float> countingCases(int32_t n) {
  // Entry k holds k, so the value found at a position after a cut or crop tells which original
  // case landed there; entry 0 holds 0.
  std::vector<float> x(size_t(n) + 1);
  for (int32_t k = 0; k <= n; ++k) x[size_t(k)] = float(k);
  return x;
}

// The size is asserted first so that the loop never reads past the end of either vector.
void expectSame(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(want[i])) EXPECT_TRUE(std::isnan(got[i])) << "entry " << i;
    else EXPECT_EQ(got[i], want[i]) << "entry " << i;
  }
}

}  // namespace

TEST(RunningSums, DifferenceAndSumLeaveEntryZeroOutAndPassGapsOn) {
  // Worked rows: the difference of {5, 1, 3, 6} is 0, 0, 3-1=2, 6-3=3, ignoring entry 0's 5. The
  // sum of {5, 1, 2, 3} copies case 1 into entry 0 and runs 1, 3, 6. A gap passes on, and the sum
  // goes on past it (1+4=5). The difference after a gap is also a gap. A gap at case 1 also fills
  // entry 0.
  const struct {
    bool derivative;
    std::vector<float> in, out;
  } table[] = {
      {true, {5, 1, 3, 6}, {0, 0, 2, 3}},
      {false, {5, 1, 2, 3}, {1, 1, 3, 6}},
      {true, {0, 7}, {0, 0}},
      {false, {9, -4}, {-4, -4}},
      {true, {0, 1, kGap, 4, 6}, {0, 0, kGap, kGap, 2}},
      {false, {0, 1, kGap, 4, 6}, {1, 1, kGap, 5, 11}},
      {false, {0, kGap, 2}, {kGap, kGap, 2}},
  };
  for (const auto& c : table) {
    // Prefilled with -99 so that any entry the function leaves unwritten shows up as a mismatch.
    std::vector<float> out(c.in.size(), -99.0f);
    if (c.derivative) sampleDifference(c.in, out);
    else runningSum(c.in, out);
    expectSame(out, c.out);
    // In place, as the edit does it without a new channel.
    std::vector<float> same = c.in;
    if (c.derivative) sampleDifference(same, same);
    else runningSum(same, same);
    expectSame(same, c.out);
  }
}

// 20.95f is about 20.9500008. Summed exactly and rounded to a float once, 6,100,000 cases give
// 127795004.65, which rounds to 127795008 at a spacing of 8, and a million cases give 20950000. A
// sum that drifts as it grows misses these.
TEST(RunningSums, MillionsOfCasesKeepTheirDigits) {
  std::vector<float> x(6100001, 20.95f);
  runningSum(x, x);
  EXPECT_EQ(x[1000000], 20950000.0f);
  EXPECT_EQ(x[6100000], 127795008.0f);
}

TEST(Reshape, CutsMoveTheLaterCasesDownOverTheWholeBlock) {
  auto one = countingCases(100);
  reshape::cutFromChannel(one, 11, 20);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(one[size_t(k)], float(k));
  for (int k = 11; k <= 90; ++k) ASSERT_EQ(one[size_t(k)], float(k + 10)) << k;
  for (int k = 91; k <= 100; ++k) ASSERT_EQ(one[size_t(k)], 0.0f) << k;

  // caseAtB is the original case expected at position b after the cut, or -1 when the block runs
  // to the end. For example, cutting 50..50 leaves 99 cases with 51 at position 50.
  const struct {
    int32_t b, e, left, caseAtB;
  } cuts[] = {{11, 20, 90, 21}, {50, 50, 99, 51}, {1, 10, 90, 11}, {91, 100, 90, -1}};
  for (const auto& c : cuts) {
    auto x = countingCases(100);
    EXPECT_EQ(reshape::cutCases(x, c.b, c.e), c.left) << c.b << ".." << c.e;
    if (c.caseAtB > 0) {
      EXPECT_EQ(x[size_t(c.b)], float(c.caseAtB));
    }
    // The last case kept holds 100 when later cases moved down, and holds its own number when
    // nothing followed the block.
    EXPECT_EQ(x[size_t(c.left)], float(c.caseAtB > 0 ? 100 : c.left));
  }

  // Cases 201..300 become 1..100, and cropCases leaves entry 0 at the 0 it had.
  auto crop = countingCases(1000);
  reshape::cropCases(crop, 201, 300);
  EXPECT_EQ(crop[1], 201.0f);
  EXPECT_EQ(crop[100], 300.0f);
  EXPECT_EQ(crop[0], 0.0f);
}

TEST(Reshape, MarkersFollowTheirCasesThroughCutsCropsAndRemoval) {
  // A at 10 lies before the block and stays; B and C lie inside it and go; D at 30 moves down by
  // the block's 10 cases to 20.
  const std::vector<Marker> four{{10, 'A'}, {15, 'B'}, {20, 'C'}, {30, 'D'}};
  EXPECT_EQ(reshape::markersAfterCut(four, 11, 20, false, 90), (std::vector<Marker>{{10, 'A'}, {20, 'D'}}));
  // The marker put back stands where the block was, with the code of the last one deleted.
  const std::vector<Marker> two{{15, 'B'}, {18, 'E'}, {40, 'F'}};
  EXPECT_EQ(reshape::markersAfterCut(two, 11, 20, true, 90), (std::vector<Marker>{{11, 'E'}, {30, 'F'}}));
  EXPECT_EQ(reshape::markersAfterCut(std::vector<Marker>{{50, 'X'}, {60, 'Y'}}, 50, 50, false, 99),
            (std::vector<Marker>{{59, 'Y'}}));
  // A cut to the end leaves no case for the marker put back.
  EXPECT_EQ(reshape::markersAfterCut(std::vector<Marker>{{95, 'X'}}, 91, 100, true, 90), std::vector<Marker>{});
  // The range is inclusive, so B at 15 counts for 11..15.
  EXPECT_TRUE(reshape::anyMarkerIn(four, 11, 15));
  EXPECT_FALSE(reshape::anyMarkerIn(four, 21, 29));

  // Markers at 200 and 301 lie outside the crop and are dropped; the others move to old minus 200.
  const std::vector<Marker> edges{{200, 'a'}, {201, 'b'}, {250, 'c'}, {300, 'd'}, {301, 'e'}};
  EXPECT_EQ(reshape::markersAfterCrop(edges, 201, 300), (std::vector<Marker>{{1, 'b'}, {50, 'c'}, {100, 'd'}}));

  // The two markers at 15 lie in 10..20 and go. The rest come back ordered by case, and the two at
  // 40 keep their given order, C before 199.
  const std::vector<Marker> list{{40, 'C'}, {15, 'B'}, {5, 'A'}, {15, 200}, {40, 199}, {25, 'D'}};
  EXPECT_EQ(reshape::markersOutside(list, 10, 20),
            (std::vector<Marker>{{5, 'A'}, {25, 'D'}, {40, 'C'}, {40, 199}}));
}

// Minutes are hours*60 + minutes + seconds/60: 10:03:21 gives 603.35. Fields are padded to two
// characters with spaces. 23:59 plus 300 s wraps to 0:04. Three whole days plus 0.5 s leaves
// 12:00:00.
TEST(Reshape, StartTimesMoveByWholeSecondsAndWrapAtMidnight) {
  const struct {
    const char* start;
    double seconds;
    const char* text;
    float minutes;
  } table[] = {
      {"10:00:00", 201, "10: 3:21", 603.35f}, {"23:59:00", 300, " 0: 4: 0", 4.0f},
      {"23:59:00", 60, " 0: 0: 0", 0.0f},     {"9:3:21", 39, " 9: 4: 0", 544.0f},
      {"10: 0: 0", 11, "10: 0:11", 600.18335f}, {"12:00:00", 86400.0 * 3 + 0.5, "12: 0: 0", 720.0f},
  };
  for (const auto& c : table) {
    const auto moved = reshape::startMoved(c.start, c.seconds);
    ASSERT_TRUE(moved) << c.start;
    EXPECT_EQ(moved->text, c.text) << c.start << " + " << c.seconds;
    EXPECT_FLOAT_EQ(moved->minutes, c.minutes) << c.start << " + " << c.seconds;
  }
  // The refused inputs: the wrong count of fields, letters (a letter O among them), hour 25,
  // minute 61, three-digit hours, and negative fields including -0.
  for (const char* bad : {"", "10:00", "10:00:00:00", "ab:cd:ef", "25:00:00", "10:61:00", "1O:00:00", "100:0:0",
                          "-1: 0: 0", "10:-5:00", "-0:00:00"})
    EXPECT_FALSE(reshape::startMoved(bad, 1)) << bad;
}

// With 2 and 4 deleted, 3 becomes 2 and 5 becomes 3. A deleted channel takes the fallback given (1
// or 0), and 0 maps to 0.
TEST(Reshape, ChannelRolesFollowTheirChannelOrFallBack) {
  std::array<bool, 6> ticked{};
  ticked[2] = ticked[4] = true;
  const auto del = reshape::mapAfterDeletion(5, ticked);
  EXPECT_EQ(reshape::follow(del, 1, 1), 1);
  EXPECT_EQ(reshape::follow(del, 3, 1), 2);
  EXPECT_EQ(reshape::follow(del, 5, 1), 3);
  EXPECT_EQ(reshape::follow(del, 4, 1), 1);
  EXPECT_EQ(reshape::follow(del, 4, 0), 0);
  EXPECT_EQ(reshape::follow(del, 0, 1), 0) << "a role naming no channel stays so";

  // The new channel 1 is old 3 and the new channel 2 is old 1; old 2 is not kept, so it takes the
  // fallback.
  const std::vector<int16_t> order{3, 1};
  const auto re = reshape::mapAfterRearrange(3, order);
  EXPECT_EQ(reshape::follow(re, 3, 1), 1);
  EXPECT_EQ(reshape::follow(re, 1, 1), 2);
  EXPECT_EQ(reshape::follow(re, 2, 0), 0);
}
