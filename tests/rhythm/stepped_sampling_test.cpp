// Stepped sampling's layout, block table, grey line and export.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rhythm/stepped_sampling.h"

namespace qv {
namespace {

std::vector<float> caseNumbers(int n) {
  std::vector<float> y(size_t(n) + 1);
  for (int i = 0; i <= n; ++i) y[size_t(i)] = float(i);
  return y;
}

// 60 s of every 240 s at 1 s: blocks of 60 samples every 240 samples, a whole step apart from
// the start point, so that block k lies exactly k steps of 240 s from it.
TEST(SteppedSampling, LaysBlocksStepByStepAroundTheStartPoint) {
  const auto r = steppedLayout(60, 180, 1, 2, 1000, 2001, 2000);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.layout.blockN, 60);
  EXPECT_EQ(r.layout.skipN, 180);
  EXPECT_EQ(r.layout.step, 240);
  EXPECT_EQ(r.layout.first, 40);
  EXPECT_EQ(r.layout.last, 1720);
  EXPECT_EQ(r.layout.count(), 8);
  const auto y = caseNumbers(2000);
  const auto t = steppedBlocks(y, r.layout, 1000, 1, {});
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t.front().position, -960);
  EXPECT_EQ(t.back().position, 720);
  for (const auto& b : t) {
    EXPECT_EQ(b.position % 240, 0);
    EXPECT_FLOAT_EQ(b.mean, float(b.start) + 28.5f);
    EXPECT_FLOAT_EQ(b.minimum, float(b.start - 1));
    EXPECT_FLOAT_EQ(b.maximum, float(b.start + 58));
    EXPECT_NEAR(b.sd, 17.31810, 1e-5);  // 60 consecutive whole numbers
    EXPECT_EQ(b.end, b.start + 59);
  }
}

// Block and step are rounded to whole samples each; the step is not block plus skip rounded
// apart, so blocks never drift from their times.
TEST(SteppedSampling, BlockAndStepAreTheNearestWholeSamples) {
  struct Case { float size, skip, dt; int32_t blockN, step; };
  for (const Case c : {Case{60, 240, 1, 60, 300}, Case{60, 240, 0.5f, 120, 600}, Case{10, 20, 3, 3, 10},
                       Case{0.6f, 0.3f, 1, 1, 1}, Case{60, 180, 0.001f, 60000, 240000}}) {
    const auto r = steppedLayout(c.size, c.skip, c.dt, 2, 2, 2 + c.step, c.step + 1);
    ASSERT_EQ(r.error, "") << c.size << " " << c.skip << " " << c.dt;
    EXPECT_EQ(r.layout.blockN, c.blockN) << c.size << " " << c.skip << " " << c.dt;
    EXPECT_EQ(r.layout.step, c.step) << c.size << " " << c.skip << " " << c.dt;
  }
}

// Case numbers are the block window's: the file's first sample, entry 1, is case 2.
TEST(SteppedSampling, TheFirstBlockStartsAtTheFirstSampleAndTheGreyLineHasBothSides) {
  const auto r = steppedLayout(60, 180, 1, 2, 482, 2001, 2000);
  ASSERT_EQ(r.error, "");
  const auto t = steppedBlocks(caseNumbers(2000), r.layout, 482, 1, {});
  ASSERT_EQ(t.size(), 9u);  // the last, 1922-1981, ends before the file does
  EXPECT_EQ(t[0].start, 2);
  EXPECT_FLOAT_EQ(t[0].mean, 30.5f);  // entries 1..60: all 60 samples of a block
  EXPECT_FLOAT_EQ(t[0].minimum, 1.0f);
  const auto line = steppedMeanLine(t);
  ASSERT_EQ(line.size(), 3u);  // the centre and lags 1, 2
  EXPECT_FLOAT_EQ(line[1], (t[1].mean + t[3].mean) * 0.5f);
}

TEST(SteppedSampling, RefusesLayoutsThatCannotBeComputed) {
  struct Case { float size, skip, dt; int64_t L, S, R; int32_t n; const char* says; };
  for (const Case c : {Case{60, 180, 1, 2, 3050000, 6100001, 6100000, "25417 blocks"},
                       Case{60, -62, 1, 2, 1000, 2001, 2000, "0 or more"},
                       Case{0.4f, 0.5f, 1, 2, 1000, 2001, 2000, "shorter than one sample"},
                       Case{60, 180, 1, 2, 1000, 2002, 2000, "between 2 and 2001"},
                       Case{60, 180, 1, 1, 1000, 2001, 2000, "between 2 and 2001"},
                       Case{60, 180, 1, 2, 1000, 900, 2000, "between 2 and 2001"},
                       Case{60, 180, 1, 1900, 1950, 2001, 2000, "No block"},
                       Case{std::nanf(""), 180, 1, 2, 1000, 2001, 2000, "0 or more"}}) {
    const auto r = steppedLayout(c.size, c.skip, c.dt, c.L, c.S, c.R, c.n);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
  EXPECT_EQ(steppedLayout(0.5f, 1.0f, 1, 2, 1000, 2001, 2000).layout.step, 2);
}

// A start point closer to the right end point than one block has its blocks before it only.
TEST(SteppedSampling, AStartNearTheRightEndLaysTheBlocksBeforeIt) {
  const auto r = steppedLayout(60, 180, 1, 2, 29960, 30001, 30000);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.layout.nAfter, 0);
  EXPECT_EQ(r.layout.count(), 124);
  const auto t = steppedBlocks(caseNumbers(30000), r.layout, 29960, 1, {});
  ASSERT_EQ(t.size(), 124u);
  EXPECT_EQ(t.front().start, 200);
  EXPECT_EQ(t.back().position, -240);
  EXPECT_TRUE(steppedMeanLine(t).empty());  // no block at the start point
}

// A block counts when its samples fit: after the start point floor((R - S - n + 1) / m) + 1
// blocks, the last one ending at R at the latest; before it every block starting at L or later.
TEST(SteppedSampling, EveryBlockWhoseSamplesFitIsLaid) {
  struct Case { int64_t L, S, R; int32_t before, after, lastEnd; };
  for (const Case c : {Case{2, 92, 3001, 0, 10, 2851},    // the 10th block, 2792-2851, lies inside the file
                       Case{2, 92, 2851, 0, 10, 2851},    // ends on the right end point
                       Case{2, 92, 2850, 0, 9, 2551},     // one sample short
                       Case{2, 2942, 3001, 9, 1, 3001},   // the start block alone fits after S
                       Case{2, 2943, 3001, 9, 0, 0},
                       Case{392, 992, 3001, 2, 7, 2851},  // before: 692 and 392, the first one at L
                       Case{393, 992, 3001, 1, 7, 2851}}) {
    const auto r = steppedLayout(60, 240, 1, c.L, c.S, c.R, 3000);
    ASSERT_EQ(r.error, "") << c.S << " " << c.R;
    EXPECT_EQ(r.layout.nBefore, c.before) << c.L << " " << c.S << " " << c.R;
    EXPECT_EQ(r.layout.nAfter, c.after) << c.L << " " << c.S << " " << c.R;
    const auto t = steppedBlocks(caseNumbers(3000), r.layout, int32_t(c.S), 1, {});
    ASSERT_EQ(t.size(), size_t(c.before + c.after));
    EXPECT_GE(t.front().start, c.L);
    if (c.after) EXPECT_EQ(t.back().end, c.lastEnd);
    else EXPECT_LT(t.back().end, c.S);
  }
}

TEST(SteppedSampling, AMillisecondIntervalGivesLongStepsWithoutWrapping) {
  const auto r = steppedLayout(60, 180, 0.001f, 2, 3000000, 6100001, 6100000);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.layout.step, 240000);
  EXPECT_EQ(r.layout.count(), 12 + 13);
}

TEST(SteppedSampling, InterpolatedAndGapSamples) {
  auto y = caseNumbers(2000);
  std::vector<float> flags(2001, 0.0f);
  flags[300] = 1.0f;
  y[40] = std::numeric_limits<float>::quiet_NaN();
  const auto r = steppedLayout(60, 180, 1, 2, 1000, 2001, 2000);
  const auto t = steppedBlocks(y, r.layout, 1000, 1, flags);
  EXPECT_TRUE(t[1].interpolated);  // 280: entries 279..338
  EXPECT_FALSE(t[0].interpolated);
  EXPECT_FLOAT_EQ(t[0].minimum, 39.0f);
  EXPECT_FLOAT_EQ(t[0].mean, float((39.0 + 98.0) * 60 / 2 - 40) / 59.0f);
}

// The scatterplot averages the very blocks of the table.
TEST(SteppedSampling, ScatterMeansAreTheTablesMeans) {
  const auto r = steppedLayout(60, 180, 1, 2, 1000, 2001, 2000);
  ASSERT_EQ(r.error, "");
  const auto y = caseNumbers(2000);
  const auto m = steppedMeans(y, r.layout);
  const auto t = steppedBlocks(y, r.layout, 1000, 1, {});
  ASSERT_EQ(m.size(), t.size());
  for (size_t k = 0; k < m.size(); ++k) EXPECT_EQ(m[k], t[k].mean) << k;
}

TEST(SteppedSampling, ExportsUpToTenChannelsWithTheInterpolationColumn) {
  const auto r = steppedLayout(60, 180, 1, 2, 1000, 2001, 2000);
  auto y = caseNumbers(2000);
  std::vector<float> flags(2001, 0.0f);
  flags[45] = 1.0f;
  const auto t = steppedBlocks(y, r.layout, 1000, 1, flags);
  SteppedExport e;
  e.fileName = "run.KXdata", e.date = "12/11/26", e.nCases = 2000, e.nChannels = 12;
  e.size = 60, e.skip = 180, e.dt = 1, e.startPoint = 1000;
  std::vector<std::vector<SteppedBlock>> tables;
  for (int c = 1; c <= 12; ++c) e.channels.push_back(c), e.labels.push_back("c" + std::to_string(c)), tables.push_back(t);
  const std::string text = steppedExportText(e, tables);
  EXPECT_EQ(text.substr(0, text.find("channel 1:")),
            "Source file: 'run.KXdata'      2000 cases, 12 channels; 12/11/26\n"
            "     block duration: 60 sec   skip duration: 180 sec    sample interval 1 seconds\n"
            "     initial point =  1000; =  999 seconds\n");  // the data bar's time at case 1000
  EXPECT_NE(text.find("channel 10:  c10\n"), std::string::npos);
  EXPECT_EQ(text.find("channel 11:"), std::string::npos);
  EXPECT_NE(text.find("chan10 mean,min,max,SD,interpolate\n"), std::string::npos);
  EXPECT_NE(text.find("\n40,99,-960,-960,68.5,39,98,17.3181"), std::string::npos);
  EXPECT_NE(text.find(",9999\n280,"), std::string::npos);
}

}  // namespace
}  // namespace qv
