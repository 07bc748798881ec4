/*
 * Tests the statistics block of the results window through module-level state: blockStats computes
 * a block's figures, publishStatistics stores them in globals such as nrPoints, meanValue and
 * StandardDeviation, BasicSTATS writes them into window 4's fields, and DoINTEGRATION fills the
 * integrated total for the current IntegrationUnit. SetUp opens and prepares the results window
 * before any test publishes data. Rscale and scalingFactorArray decide whether the shown figures
 * are scaled, so TearDown resets them for the next test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "output/output.h"
#include "output/output_fixture.h"
#include "core/results_scaling.h"
#include "runtime/numtext.h"
#include "stats/block_stats.h"
#include "stats/stats_block.h"
#include "core/stats_state.h"

using namespace qv;

namespace {

struct StatsBlockTest : ::testing::Test {
  void SetUp() override {
    qvtest::resetRuntime();
    outtest::fileWithPlotWindow(2, 200);
    recording(0).info.interval = 2.0f;  // seconds a case
    recording(0).info.start = 600.0f;  // 10:00
    AnalysisCode = 12;
    row = 0;
    ch = 1;
    IntegrationUnit = kUnitMinutes;
    resetResultScaling();
    Rscale = 0;
    // The results window is opened and its channel, unit buttons and text set up here, so each
    // test can read fields from window 4 straight away.
    OpenResultsWindow(0, 1, "Stats", 0);
    CHANNELSELECT();
    IntBUTTON();
    BasicStatsTextStuff(99);
  }
  void TearDown() override {
    resetResultScaling();
    Rscale = 0;
    AnalysisCode = 0;
  }
  // Cases 11..60 of values 10 and 12 in turn, every third case filtered out.
  static void publishFilteredBlock() {
    // Indices 0..200 let the case numbers index the vector directly.
    std::vector<float> x(201);
    for (int k = 0; k <= 200; ++k) x[size_t(k)] = k % 2 ? 12.0f : 10.0f;
    std::vector<float> subset(201, 1.0f);
    // Within cases 10..59, the sixteen multiples of 3 (12 to 57) are dropped, leaving 50 - 16 = 34
    // cases, the count asserted below.
    for (int k = 0; k <= 200; k += 3) subset[size_t(k)] = 0.0f;
    CaseFilters filters;
    filters.useSubset = true;
    filters.subset = subset;
    publishStatistics(blockStats(x, 10, 59, filters), 10, 59);
  }
};

}  // namespace

TEST_F(StatsBlockTest, FieldsOfTheBlockAndTheIntegratedTotalPerUnit) {
  publishFilteredBlock();
  ASSERT_EQ(nrPoints, 34);
  BasicSTATS(1);
  EXPECT_EQ(rt::editTextIn(4, kMeanField), rt::PSstr(meanValue));
  EXPECT_EQ(rt::editTextIn(4, kNField), "34");
  EXPECT_EQ(rt::editTextIn(4, kSDField), rt::PSstr(StandardDeviation));
  EXPECT_EQ(rt::editTextIn(4, kRangeField), " 10  to  12");
  EXPECT_EQ(rt::editTextIn(4, kRangeCaption), "range:");

  // The total sums the cases included: mean x 34 x 2 s in the unit; "None" is the plain sum.
  struct Case {
    int16_t unit;
    double total;
  } cases[] = {{kUnitSeconds, meanValue * 34 * 2}, {kUnitMinutes, meanValue * 34 * 2 / 60},
               {kUnitHours, meanValue * 34 * 2 / 3600}, {kUnitDays, meanValue * 34 * 2 / 86400},
               {kUnitNone, meanValue * 34}};
  for (const auto& c : cases) {
    IntegrationUnit = c.unit;
    // Cleared so that the check below shows this DoINTEGRATION call set the count itself.
    nPoints = 0;
    DoINTEGRATION(0);
    EXPECT_EQ(rt::editTextIn(4, kIntegratedTotalField), rt::PSstr(c.total)) << c.unit;
    EXPECT_EQ(nPoints, 34) << c.unit;
    // The chosen unit's button reads 2; after the loop ends on None, the seconds button is back to
    // 1.
    EXPECT_EQ(rt::buttonStateIn(4, c.unit), 2) << c.unit;
  }
  EXPECT_EQ(rt::buttonStateIn(4, kUnitSeconds), 1);

  // Scaled x2 + 1: the level takes the constant, the spread does not; the total adds the
  // constant for every case included.
  Rscale = 1;
  scalingFactorArray[1][2] = 2.0f;
  scalingFactorArray[1][3] = 1.0f;
  IntegrationUnit = kUnitSeconds;
  BasicSTATS(1);
  EXPECT_EQ(rt::editTextIn(4, kMeanField), rt::PSstr(meanValue * 2 + 1));
  EXPECT_EQ(rt::editTextIn(4, kSDField), rt::PSstr(double(StandardDeviation) * 2));
  EXPECT_EQ(rt::editTextIn(4, kIntegratedTotalField), rt::PSstr((meanValue * 2 + 1) * 34 * 2));
}

TEST_F(StatsBlockTest, FewCasesShowNoSpreadAndNoCaseShowsNoMean) {
  std::vector<float> x(201, 5.0f);
  // Only cases 10 and 11 are in the block, one short of the three that S.D. needs.
  publishStatistics(blockStats(x, 10, 11), 10, 11);
  BasicSTATS(1);
  EXPECT_EQ(rt::editTextIn(4, kMeanField), " 5");
  EXPECT_FALSE(rt::controlExistsIn(4, kSDField)) << "S.D., C.V. and S.E. need 3 cases";
  EXPECT_EQ(rt::editTextIn(4, kNField), "2");

  std::vector<float> none(201, 5.0f);
  // An all-zero subset leaves out every case, which gives the no-valid-cases text.
  std::vector<float> subset(201, 0.0f);
  CaseFilters filters;
  filters.useSubset = true;
  filters.subset = subset;
  publishStatistics(blockStats(none, 10, 59, filters), 10, 59);
  BasicSTATS(1);
  EXPECT_EQ(rt::editTextIn(4, kMeanField), "no valid cases");
  EXPECT_EQ(rt::editTextIn(4, kNField), "0");
}

TEST_F(StatsBlockTest, ANewRangeClearsWhatNoLongerHolds) {
  std::vector<float> x(201);
  for (int k = 0; k <= 200; ++k) x[size_t(k)] = float(k % 7);
  std::vector<float> none(201, 0.0f);
  CaseFilters nothing;
  nothing.useSubset = true;
  nothing.subset = none;
  struct Case {
    const char* what;
    BlockStats stats;
    bool clearsRangeAndTotal;
  } cases[] = {{"two cases", blockStats(x, 10, 11), false}, {"no valid case", blockStats(x, 10, 59, nothing), true}};
  for (const Case& c : cases) {
    // A full range first, so that every field holds a value.
    publishStatistics(blockStats(x, 10, 59), 10, 59);
    BasicSTATS(1);
    DoINTEGRATION(0);
    ASSERT_NE(rt::editTextIn(4, kSDField), "") << c.what;
    ASSERT_NE(rt::editTextIn(4, kIntegratedTotalField), "") << c.what;

    // The bounds stay at 10..59 while the figures change, so only the new statistics decide which
    // fields are emptied.
    publishStatistics(c.stats, 10, 59);
    BasicSTATS(1);
    DoINTEGRATION(0);
    for (int id : {kSDField, kCVField, kSEField}) EXPECT_EQ(rt::editTextIn(4, id), "") << c.what << " field " << id;
    if (c.clearsRangeAndTotal) {
      EXPECT_EQ(rt::editTextIn(4, kRangeField), "") << c.what;
      EXPECT_EQ(rt::editTextIn(4, kIntegratedTotalField), "") << c.what;
    }
  }
}
