// A run around the engine: where its parameters come from, the work column, the new channel,
// the step words, refusals, and the finish of a replayed step; the breakpoint and polynomial
// windows.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/channel_roles.h"
#include "core/core_files.h"
#include "core/prefs.h"
#include "core/undo.h"
#include "core/filetable.h"
#include "core/script_state.h"
#include "core/view_state.h"
#include "editing/copy_channel.h"
#include "plot/plot_state.h"
#include "runtime/files.h"
#include "support/qvtest.h"
#include "transforms/commands.h"
#include "transforms/perform_transforms.h"
#include "transforms/transform_state.h"
#include "transforms/transform_windows.h"

using namespace qv;

namespace {

// Each test starts from file 0 with three channels of ten cases, channel 1 as X and main channel,
// no script playing and every step word cleared; channel 1 case k holds 1000 + k and channel 2
// case k holds 2000 + k.
class Perform : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    coretest::makeFile(0, 3, 10);
    TheFileInUse = 0;
    ActiveChannel = MainDataChannel = 1;
    MakeNewChan = 0;
    autoscript = ScriptRunOnce = RecordSCRIPT = 0;
    ScriptStepFailed = 0;
    for (auto& row : ScriptSequenceArray)
      for (float& w : row) w = 0;
  }
  void TearDown() override {
    autoscript = ScriptRunOnce = 0;
    FreeFileSlot(0);
    TheFileInUse = -1;
  }
  // Channel 0 is the work column, where a run's result lands.
  static float work(int32_t k) { return GetDatum(0, 0, k); }
  static void armReplay(int16_t step, int16_t code, int16_t x, float a, float b) {
    // With autoscript and ScriptRunOnce both on, a request naming this step replays it. Word 1 =
    // 11 is the value recorded steps carry, word 4 is the code, words 8 and 9 hold the constants
    // and word 11 holds channel X.
    autoscript = ScriptRunOnce = 1;
    float* w = ScriptSequenceArray[step];
    w[1] = 11, w[4] = code, w[8] = a, w[9] = b, w[11] = x;
  }
};

}  // namespace

TEST_F(Perform, FixedQ10FromWindowStepAndCustomRecord) {
  TransformRequest window;
  window.code = 18;
  window.field201 = "10";
  window.field202 = "2.4";
  window.wordsStep = 5;
  EXPECT_EQ(PerformTransforms(window), 1);
  // Q10 2.4 over a dT of 10 gives case 3 as 1003 × 2.4.
  EXPECT_FLOAT_EQ(work(3), 1003 * 2.4f);
  EXPECT_EQ(ScriptSequenceArray[5][8], 10.0f);  // dT and Q10 kept in a and b
  EXPECT_EQ(ScriptSequenceArray[5][9], 2.4f);

  NumberOfCustomTransforms = 1;
  // The record keeps code 18 in index 3 and its constants in indices 5 and 6, and it runs like the
  // window request.
  CustomTransformsArray[1] = {0, 1, 0, 18, 0, 10, 2.4f};
  TransformRequest custom;
  custom.customNumber = 1;
  EXPECT_EQ(PerformTransforms(custom), 1);
  EXPECT_FLOAT_EQ(work(3), 1003 * 2.4f);

  armReplay(2, 18, 2, 10, 2.4f);
  TransformRequest replay;
  replay.step = 2;
  EXPECT_EQ(PerformTransforms(replay), 1);
  // A replayed step writes into its channel X, here channel 2, rather than into the work column.
  EXPECT_FLOAT_EQ(GetDatum(0, 2, 3), 2003 * 2.4f);
}

TEST_F(Perform, ReplayWritesIntoXWhenTheFileIsFull) {
  coretest::makeFile(0, 40, 10);
  armReplay(3, 7, 2, 1, 0);
  ScriptSequenceArray[3][7] = 1;  // asks for a new channel
  SetChannelLabel(0, 2, "flow ml/min");
  TransformRequest r;
  r.step = 3;
  // With 40 channels none can be added, so code 7 with a = 1 writes into X: case 4 goes from 2004
  // to 2003, and the label stays, padded to 30 characters.
  EXPECT_EQ(PerformTransforms(r), 1);
  EXPECT_EQ(nChannels[0], 40);
  EXPECT_EQ(GetDatum(0, 2, 4), 2003.0f);
  EXPECT_EQ(ActiveChannel, 2);
  EXPECT_EQ(RetrieveLabelOf(0, 2), "flow ml/min" + std::string(19, ' '));

  coretest::makeFile(0, 3, 10);
  // With room, the same step adds channel 4 holding the result and leaves channel 2 as it was.
  EXPECT_EQ(PerformTransforms(r), 1);  // a new channel 4, labelled as channel 2
  EXPECT_EQ(nChannels[0], 4);
  EXPECT_EQ(GetDatum(0, 4, 4), 2003.0f);
  EXPECT_EQ(GetDatum(0, 2, 4), 2004.0f);
  EXPECT_EQ(RetrieveLabelOf(0, 4).substr(0, 6), "chan 2");
  EXPECT_EQ(ActiveChannel, 4);
}

TEST_F(Perform, RefusalsLeaveTheCopyAndSayWhy) {
  struct Case {
    int16_t code;
    const char* field201;
    int16_t channelY;
  };
  // The refused requests are codes 8, 1, 9, 67 and 68 with a = 0, code 7 with a constant that is
  // no number, and code 22 with a channel Y of 9 in a three-channel file; the scripted click
  // dismisses each alert.
  const Case cases[] = {{8, "0", 0}, {1, "0", 0}, {9, "0", 0}, {67, "0", 0}, {68, "0", 0}, {7, "abc", 0}, {22, "1", 9}};
  for (const Case& c : cases) {
    TransformRequest r;
    r.code = c.code;
    r.field201 = c.field201;
    r.channelY = c.channelY;
    qvtest::script({"click 1"});
    EXPECT_EQ(PerformTransforms(r), 0) << c.code;
    // A refused request leaves both the work column and channel 1 at 1005.
    EXPECT_EQ(work(5), 1005.0f) << c.code;
    EXPECT_EQ(GetDatum(0, 1, 5), 1005.0f) << c.code;
  }
  armReplay(1, 20, 1, 0, 0);  // a breakpoint step has no equations
  TransformRequest r;
  r.step = 1;
  qvtest::script({"click 1"});
  EXPECT_EQ(PerformTransforms(r), 0);
  // A refused replay also sets ScriptStepFailed.
  EXPECT_EQ(ScriptStepFailed, 1);
  EXPECT_EQ(GetDatum(0, 1, 5), 1005.0f);
}

// A replayed step with an unknown code or a constant that is no number stops the run: no
// sample, change mark, undo copy or log line changes.
TEST_F(Perform, ABadReplayedStepChangesNothing) {
  // The change mark is cleared, edit logging is on, the log is emptied and undo is invalidated, so
  // any of them changing would show.
  FileSHORTS[0][kChangeMarkWord] = 0;
  prefsArray[kPrefRecordEdits] = 1;
  CommentContainer[0].clear();
  InvalidateUndo(UndoLoss::NothingSaved);
  // The bad steps are a NaN constant for code 7 and the unknown code 999.
  for (auto [c, a] : {std::pair<int16_t, float>{7, std::nanf("")}, {999, 1.0f}}) {
    armReplay(1, c, 1, a, 0);
    ScriptStepFailed = 0;
    qvtest::script({"click 1"});
    TRANSFORMATIONS(1);
    EXPECT_EQ(ScriptStepFailed, 1) << c;
    for (int32_t k = 1; k <= 10; ++k) ASSERT_EQ(GetDatum(0, 1, k), float(1000 + k)) << c;
    EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0) << c;
    EXPECT_EQ(CommentContainer[0], "") << c;
    EXPECT_FALSE(UndoAvailable()) << c;
  }
}

TEST_F(Perform, BlockRangeMassAndBoundedDegree) {
  BeginBlock[0] = 3;
  EndBlock[0] = 4;
  TransformRequest block;
  block.code = 7;
  block.field201 = "1000";
  block.block = true;
  // With the block flag only cases 3 and 4 change: 1003 - 1000 = 3 and 1004 - 1000 = 4.
  EXPECT_EQ(PerformTransforms(block), 1);
  EXPECT_EQ(work(2), 1002.0f);
  EXPECT_EQ(work(3), 3.0f);
  EXPECT_EQ(work(4), 4.0f);
  EXPECT_EQ(work(5), 1005.0f);

  TransformRequest mass;
  mass.code = 69;
  mass.field201 = "20";
  EXPECT_EQ(PerformTransforms(mass), 1);
  EXPECT_EQ(recording(0).info.bodyMass, 0.0f);  // the window stores it with a kept result
  // Code 69 multiplies by 1000 over the mass: 1001 × 1000 / 20.
  EXPECT_EQ(work(1), 1001.0f * 1000.0f / 20.0f);

  armReplay(4, 2, 1, 0, 0);
  float* w = ScriptSequenceArray[4];
  // A degree of 50 is cut to 9, so only the coefficients in words 17 to 26 act.
  w[16] = 50;  // acts as 9
  for (int i = 17; i <= 28; ++i) w[i] = 1;
  TransformRequest r;
  r.step = 4;
  EXPECT_EQ(PerformTransforms(r), 1);
  EXPECT_EQ(PolyDegree, 9);
  // Entry 0 of channel 1 is 1000, and with every coefficient 1 the result is the sum of 1000^i for
  // i = 0..9.
  EXPECT_FLOAT_EQ(GetDatum(0, 1, 0), 1 + 1000 + 1e6 + 1e9 + 1e12 + 1e15 + 1e18 + 1e21 + 1e24 + 1e27);
}

TEST_F(Perform, BreakpointAndPolynomialWindowsClosedAtOnce) {
  const std::string shots = qvtest::tempDir("transform_windows");
  // A screenshot is saved, then click 10 closes the window at once, so the array holds what the
  // window starts with.
  qvtest::script({("shot 19 " + shots + "/breakpoint.png").c_str(), "click 10"});
  BREAKPOINT();
  EXPECT_TRUE(rt::fileExists(shots + "/breakpoint.png"));
  EXPECT_EQ(BreakpointArray[24], 1.0f);
  for (int base : {26, 31}) {
    EXPECT_EQ(BreakpointArray[size_t(base)], 1.0f);
    EXPECT_EQ(BreakpointArray[size_t(base + 1)], 0.0f);
    EXPECT_EQ(BreakpointArray[size_t(base + 2)], 1.0f);
  }
  // Clicks 53 and 5 before closing change words 26 and 29.
  qvtest::script({"click 53", "click 5", "click 10"});
  BREAKPOINT();
  EXPECT_EQ(BreakpointArray[26], 3.0f);
  EXPECT_EQ(BreakpointArray[29], 1.0f);
  EXPECT_EQ(BreakpointArray[31], 1.0f);

  qvtest::script({"click 11"});
  // Closing at once gives degree 1 with coefficient 1 and stores code 2 in word 4 of step 7.
  POLYNOMIAL("", 7);
  EXPECT_EQ(PolyDegree, 1);
  EXPECT_EQ(PolynomialValues[1], 1.0f);
  EXPECT_EQ(PolynomialValues[10], 0.0f);
  EXPECT_EQ(ScriptSequenceArray[7][4], 2.0f);

  // Popup 43 picks degree 9 for the screenshot, then 2. The "x" in field 210 is refused at click
  // 11, click 1 dismisses the alert, and 1 is then accepted.
  qvtest::script({"popup 43 9", ("shot 6 " + shots + "/polynomial.png").c_str(), "popup 43 2", "type 202 3", "type 210 x", "click 11", "click 1", "type 210 1", "click 11"});
  POLYNOMIAL("", 0);
  EXPECT_EQ(PolyDegree, 2);
  EXPECT_EQ(PolynomialValues[2], 3.0f);
  EXPECT_EQ(PolynomialValues[10], 1.0f);
}
