// The "Transformations and Conversions" window driven by scripted input, its conversion table,
// and the replay of its script step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/core_files.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/text_constants.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "core/channel_roles.h"
#include "plot/plot_state.h"
#include "runtime/files.h"
#include "runtime/menus.h"
#include "runtime/utf8.h"
#include "support/qvtest.h"
#include "transforms/commands.h"
#include "transforms/conversion_table.h"
#include "transforms/custom_file.h"
#include "transforms/custom_table.h"
#include "transforms/perform_transforms.h"
#include "transforms/transform_state.h"
#include "transforms/transform_items.h"

using namespace qv;

namespace {

// Each test starts with file 0 holding three channels of cases 0..3, channel 2 active, no script
// playing or recording, edit logging off and every step word cleared.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    BuildSpecialCharacters();
    makeFixture(0);
    TheFileInUse = 0;
    ActiveChannel = 2;
    autoscript = ScriptRunOnce = RecordSCRIPT = ScriptCOUNT = 0;
    ScriptStepFailed = 0;
    prefsArray[kPrefRecordEdits] = 0;
    for (auto& row : ScriptSequenceArray)
      for (float& w : row) w = 0;
  }
  void TearDown() override {
    autoscript = ScriptRunOnce = RecordSCRIPT = 0;
    FreeFileSlot(0);
    TheFileInUse = -1;
  }
  // Three channels of cases 0..3; channel 2 = 4, 9, 2.25 (entry 0 = 4).
  static void makeFixture(int slot) {
    coretest::makeFile(slot, 3, 3);
    const float two[] = {4, 4, 9, 2.25f};
    for (int k = 0; k <= 3; ++k) PutDatum(slot, 2, k, two[k]);
  }
  // Entries 0..3 of channel c, entry 0 included.
  static std::vector<float> channel(int c) { return {channelData(0, c), channelData(0, c) + 4}; }
  static void run(std::initializer_list<const char*> events) {
    qvtest::script(events);
    // Argument 0 opens the window directly; the replay tests pass a step number instead.
    TRANSFORMATIONS(0);
  }
};

}  // namespace

TEST(ConversionTable, FactorsFromUnitConstantsReadBackExactly) {
  EXPECT_NEAR(conversionItem(9).factor, 51.7149f, 1e-4f);
  EXPECT_NEAR(conversionItem(10).factor, 0.0735559f, 1e-7f);
  // Items 14, 16 and 21 must equal these float values exactly.
  EXPECT_EQ(conversionItem(14).factor, 760.0f);
  EXPECT_EQ(conversionItem(16).factor, float(1 / 3.6));
  EXPECT_EQ(conversionItem(21).factor, float(1.0 / 3600));
  EXPECT_EQ(conversionItem(22).code, 61);
  EXPECT_EQ(conversionItem(7).text1, "mg H2O");
  // factorText prints enough digits to name the float: float(1/60) reads "0.0166666675".
  EXPECT_EQ(factorText(conversionItem(22).factor), "0.0166666675");
  for (int i = 1; i <= 22; ++i) {
    const float f = conversionItem(i).factor;
    // Each of the 22 factors prints to text that std::stof turns back into the same float.
    EXPECT_EQ(std::stof(factorText(f)), f) << i;
  }
  EXPECT_EQ(conversionLogText(22, "\u2192", "\u00F7"), "rate/min \u2192 rate/sec");
  // Item 30 has no arrow text; its log text starts with the division sign.
  EXPECT_EQ(conversionLogText(30, "\u2192", "\u00F7"), "\u00F7 mass (kg) ");
}

TEST(ConversionTable, WindowPlaceGrowsFromFourteenChannelsAndFitsTheScreen) {
  const WindowPlace small = transformWindowPlace(10, 40, 300, 13, 900);
  // Up to 13 channels the window is 281 high.
  EXPECT_EQ(small.bottom - small.top, 281);
  const WindowPlace big = transformWindowPlace(10, 40, 600, 40, 900);
  // From 14 channels it grows by 19 per channel: 40 channels add 19 × 27 = 513, written here as 19
  // × 40 − 247.
  EXPECT_EQ(big.bottom - big.top, 281 + 19 * 40 - 247);
  // Even grown, the window keeps its top at 45 or lower down and its bottom within the screen
  // height of 900.
  EXPECT_GE(big.top, 45);
  EXPECT_LE(big.bottom, 900);
}

TEST_F(Window, SquareRootKeptByDoneUndoneByUndoAndLogged) {
  const std::vector<float> before = channel(2);
  prefsArray[kPrefRecordEdits] = 1;
  SetChannelLabel(0, 2, "O2 %");
  CommentContainer[0].clear();
  // Popup item 10 is the square root; 156 computes, and 159 keeps the result and closes.
  run({"popup 144 10", "click 156", "click 159"});
  // Entry 0 is transformed too: SQRT(4) = 2.
  EXPECT_EQ(channel(2), (std::vector<float>{2, 2, 3, 1.5f}));
  // The log names the channel by its label and the item by its number.
  EXPECT_EQ(CommentContainer[0], "\r   \u2206  Channel 2, O2 %:  transformation # 10: square root of channel X");
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
  ASSERT_TRUE(UNDO());
  const std::vector<float> after = channel(2);
  // Undo brings back the exact bytes of every entry.
  EXPECT_EQ(std::memcmp(after.data(), before.data(), 4 * sizeof(float)), 0);
}

TEST_F(Window, CancelRestoresAndLeavesTheChangeMark) {
  const std::vector<float> before = channel(2);
  // Click 162 cancels after a compute, so the channel and the change mark stay.
  run({"popup 144 10", "click 156", "click 162"});
  EXPECT_EQ(channel(2), before);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
  prefsArray[kPrefRecordEdits] = 1;
  CommentContainer[0].clear();
  for (int16_t mark : {0, 1}) {
    FileSHORTS[0][kChangeMarkWord] = mark;
    const std::string labels = LabelStrings[0][1];
    // Typing a label and then closing with dialog 4 4 leaves the label, the values, the change
    // mark (0 or 1) and the log as they were.
    run({"type 204 renamed", "dialog 4 4"});
    EXPECT_EQ(channel(2), before);
    EXPECT_EQ(LabelStrings[0][1], labels);
    EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], mark);
    EXPECT_EQ(CommentContainer[0], "");
  }
}

TEST_F(Window, NewChannelsChainedAndTheUnkeptOneFreedOnCancel) {
  // 155 asks for a new channel. Code 5 with a = 1, b = 2 and e = 1 is kept with 160, which leaves
  // the window open, and then a square root into a fifth channel is cancelled.
  run({"click 155", "popup 144 5", "type 201 1", "type 202 2", "type 203 1", "click 156", "click 160",
       "popup 144 10", "click 156", "click 162"});
  EXPECT_EQ(nChannels[0], 4);
  // a + b x^e gives 1 + 2 × 4 = 9, 1 + 2 × 9 = 19 and 1 + 2 × 2.25 = 5.5.
  EXPECT_EQ(channel(4), (std::vector<float>{9, 9, 19, 5.5f}));
  // The cancelled channel 5 is freed and the count stays at 4, while the kept channel still sets
  // the change mark.
  EXPECT_EQ(gPointersToFileData[0][5], nullptr);
  EXPECT_EQ(ActiveChannel, 2);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
}

TEST_F(Window, ConversionsUseTheirExactFactors) {
  prefsArray[kPrefRecordEdits] = 1;
  CommentContainer[0].clear();
  // Click 136 shows the conversions; its first item, 22, turns a rate per minute into one per
  // second.
  run({"click 136", "click 156", "click 159"});
  // The equality is exact: the result is the entry times the item's float factor, with no other
  // rounding.
  EXPECT_EQ(channel(2)[2], 9.0f * float(1.0 / 60));
  EXPECT_NE(CommentContainer[0].find("conversion # 22: rate/min"), std::string::npos);

  struct Case { const char* item; float factor; };
  for (const Case& c : {Case{"popup 146 9", conversionItem(9).factor}, Case{"popup 146 10", conversionItem(10).factor}}) {
    makeFixture(0);
    run({"click 136", c.item, "click 156", "click 159"});
    EXPECT_EQ(channel(2)[2], 9.0f * c.factor) << c.item;
  }
  makeFixture(0);
  // Items 20 and 21, kept one after the other, bring each entry back to within one float step
  // above where it started.
  run({"click 136", "popup 146 20", "click 156", "click 160", "popup 146 21", "click 156", "click 159"});
  const float two[] = {4, 4, 9, 2.25f};
  // nextafter gives the gap to the next float up, which is the allowed error.
  for (int k = 0; k <= 3; ++k) EXPECT_LE(std::fabs(channel(2)[size_t(k)] - two[k]), std::nextafter(two[k], 1e9f) - two[k]);
}

// A factor conversion renames its unit in the result's label; a formula conversion picked
// after one (or after the window's first factor item, min -> sec) leaves the label as it is.
TEST_F(Window, OnlyFactorConversionsRenameTheUnitInTheLabel) {
  auto label = [] {
    std::string l = RetrieveLabel(2);
    return l.substr(0, l.find_last_not_of(' ') + 1);
  };
  SetChannelLabel(0, 2, "breaths per min");
  run({"click 136", "click 156", "click 159"});
  // Item 22 changes "min" to "sec" in the label.
  EXPECT_EQ(label(), "breaths per sec");

  SetChannelLabel(0, 2, "T min");
  run({"click 136", "popup 146 23", "click 156", "click 159"});
  EXPECT_EQ(label(), "T min") << "\u00B0F -> \u00B0C";
  // Items 22 and then 24 are picked before computing; 24 is the one computed, and the label stays.
  run({"click 136", "popup 146 22", "popup 146 24", "click 156", "click 159"});
  EXPECT_EQ(label(), "T min") << "\u00B0C -> \u00B0K after rate/min -> rate/sec";
}

TEST_F(Window, MassIsStoredOnlyWithAKeptResult) {
  recording(0).info.bodyMass = 70;
  // Item 29 with 250, computed and then cancelled, stores no mass and leaves case 2 at 9.
  run({"click 136", "popup 146 29", "type 201 250", "click 156", "click 162"});
  EXPECT_EQ(recording(0).info.bodyMass, 70.0f);
  EXPECT_EQ(channel(2)[2], 9.0f);
  run({"click 136", "popup 146 30", "type 201 250", "click 156", "click 159"});
  EXPECT_EQ(recording(0).info.bodyMass, 250.0f);
  // Item 30, when kept, stores the mass and scales by 1000 / 250 = 4.
  EXPECT_EQ(channel(2)[2], 9.0f * 4);
}

TEST_F(Window, TwoChannelItemsNeedAChannelY) {
  // With one channel no channel Y exists, so items 22..26 of menu 1101 are disabled.
  coretest::makeFile(0, 1, 3);
  ActiveChannel = 1;
  run({"dialog 4 4"});
  for (int i = 22; i <= 26; ++i) EXPECT_EQ(rt::menuItemState(1101, i), 0) << i;
  makeFixture(0);
  ActiveChannel = 2;
  SecondChannel = 5;  // left by another tool
  // SecondChannel is 5 in a three-channel file, so computing item 23 without picking a Y ends in
  // exit status 3.
  EXPECT_EQ(qvtest::exitStatusOf([] { run({"popup 144 23", "click 156"}); }), 3);
  // The runtime is reset after the exit, and SecondChannel is set again for the second try.
  qvtest::resetRuntime();
  SecondChannel = 5;
  // Click 43 picks channel 3 as Y, so case 2 is 9 − 3002.
  run({"popup 144 23", "click 43", "click 156", "click 159"});
  EXPECT_EQ(channel(2)[2], 9.0f - 3002.0f);
}

// Two results kept in one window record two steps; Undo of the last takes its step back too, and
// the channel is as the first result left it.
TEST_F(Window, UndoOfAKeptResultTakesItsStepBack) {
  RecordSCRIPT = 1;
  // A square root kept with 160, then item 11 kept with 159, records two steps.
  run({"popup 144 10", "click 156", "click 160", "popup 144 11", "click 156", "click 159"});
  ASSERT_EQ(ScriptCOUNT, 2);
  ASSERT_EQ(ScriptSequenceArray[2][4], 11.0f);
  ASSERT_TRUE(UNDO());
  EXPECT_EQ(channel(2)[2], 3.0f) << "the square root of 9 stands";
  // Undo also removes step 2, clearing its word 1, and leaves step 1 recorded.
  EXPECT_EQ(ScriptCOUNT, 1);
  EXPECT_EQ(ScriptSequenceArray[2][1], 0.0f);
  EXPECT_EQ(ScriptSequenceArray[1][4], 10.0f);
}

TEST_F(Window, RecordedStepsReplayAndCancelledWindowsLeaveNoStep) {
  RecordSCRIPT = 1;
  run({"click 155", "popup 144 5", "type 201 1", "type 202 2", "type 203 1", "click 156", "click 159"});
  ASSERT_EQ(ScriptCOUNT, 1);
  const float* w = ScriptSequenceArray[1];
  // Word 1 is 11, word 4 is code 5, word 7 marks the new channel, words 8 to 10 hold a, b and e,
  // and word 11 holds channel X = 2.
  EXPECT_EQ(w[1], 11.0f);
  EXPECT_EQ(w[4], 5.0f);
  EXPECT_EQ(w[7], 1.0f);
  EXPECT_EQ(w[8], 1.0f);
  EXPECT_EQ(w[9], 2.0f);
  EXPECT_EQ(w[10], 1.0f);
  EXPECT_EQ(w[11], 2.0f);
  const std::vector<float> made = channel(4);

  // Two more kept steps bring the count to 3, and the mass conversion becomes step 4 with 250 in
  // word 12.
  run({"popup 144 10", "click 156", "click 160", "popup 144 11", "click 156", "click 159"});
  EXPECT_EQ(ScriptCOUNT, 3);
  run({"click 136", "popup 146 29", "type 201 250", "click 156", "click 159"});
  EXPECT_EQ(ScriptSequenceArray[4][12], 250.0f);
  EXPECT_EQ(ScriptSequenceArray[4][8], 1.0f);

  ScriptCOUNT = 39;
  // With 39 steps, a cancelled window writes nothing into step 40 and recording stays on.
  run({"popup 144 10", "click 156", "click 162"});
  EXPECT_EQ(ScriptCOUNT, 39);
  EXPECT_EQ(RecordSCRIPT, 1);
  EXPECT_EQ(ScriptSequenceArray[40][1], 0.0f);

  RecordSCRIPT = 0;
  autoscript = ScriptRunOnce = 1;
  makeFixture(0);
  ActiveChannel = 1;
  // Step 1 replays on a fresh copy with channel 1 active, uses its recorded X of 2, and builds the
  // same new channel.
  TRANSFORMATIONS(1);
  EXPECT_EQ(nChannels[0], 4);
  EXPECT_EQ(channel(4), made);
  makeFixture(0);
  ScriptSequenceArray[4][11] = 2;  // recorded on channel 4, which a fresh copy lacks
  // Step 4 divides channel 2 by the recorded mass: 9 / 250.
  TRANSFORMATIONS(4);
  EXPECT_EQ(channel(2)[2], 9.0f / 250);

  coretest::makeFile(0, 40, 3);
  // With 40 channels the new-channel step writes into X instead: 1 + 2 × 2001.
  TRANSFORMATIONS(1);
  EXPECT_EQ(nChannels[0], 40);
  EXPECT_EQ(GetDatum(0, 2, 1), 1 + 2 * 2001.0f);

  // A channel X of 41 is beyond the file, so the step fails, its alert is dismissed and the data
  // stay.
  ScriptSequenceArray[1][11] = 41;
  qvtest::script({"click 1"});
  const float kept = GetDatum(0, 2, 1);
  TRANSFORMATIONS(1);
  EXPECT_EQ(ScriptStepFailed, 1);
  EXPECT_EQ(GetDatum(0, 2, 1), kept);
}

// "Add New Transform" stores each code's values from the fields that code shows (code 16 keeps
// its exponent in 202) and reads them as a run would: what a run refuses is not stored.
TEST_F(Window, AddNewTransformStoresWhatTheCodeShowsAndNothingARunWouldRefuse) {
  const std::string dir = qvtest::tempDir("add_new_transform");
  // XDG_DATA_HOME points the custom-transform file at a temporary folder, and that file starts
  // empty.
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  rt::makeFolders(dir + "/Quorvelant");
  ASSERT_TRUE(rt::writeFileAtomic(customTransformsPath(), {}));
  NumberOfCustomTransforms = 0;
  // Code 16 with a = 2 and exponent 2 (typed in 202) is described, added with click 1 under popup
  // 140 item 4, and the window is then closed.
  run({"popup 144 16", "type 201 2", "type 202 2", "popup 140 4", "type 102 two over x squared", "click 1",
       "dialog 4 4"});
  ASSERT_EQ(NumberOfCustomTransforms, 1);
  EXPECT_EQ(CustomTransformsArray[1][3], 16.0f);
  EXPECT_EQ(CustomTransformsArray[1][5], 2.0f);
  // The exponent typed in field 202 is stored in index 7.
  EXPECT_EQ(CustomTransformsArray[1][7], 2.0f);
  const float x[] = {0.5f, -1, 0};
  for (int k = 1; k <= 3; ++k) PutDatum(0, 2, k, x[k - 1]);
  MainDataChannel = 2;
  TransformRequest custom;
  custom.customNumber = 1;
  EXPECT_EQ(PerformTransforms(custom), 1);
  EXPECT_EQ(GetDatum(0, 0, 1), 8.0f);  // 2 / 0.5^2
  // 2 / (−1)^2 = 2.
  EXPECT_EQ(GetDatum(0, 0, 2), 2.0f);
  EXPECT_EQ(GetDatum(0, 0, 3), 0.0f);  // 2 / 0 fails
  EXPECT_EQ(ScriptStepFailed, 0);

  // 1e39 overflows single precision and "abc" is no number, so neither is stored after the
  // warning.
  for (const char* typed : {"type 201 1e39", "type 201 abc"}) {
    run({"popup 144 16", typed, "type 202 2", "popup 140 4", "click 1", "dialog 4 4"});  // the warning
    EXPECT_EQ(NumberOfCustomTransforms, 1) << typed;
  }
  // A code that divides by 'a' refuses an 'a' of 0 (1e-50 is 0 in single precision) when typed,
  // rather than store a record every later load calls unusable.
  for (const char* code : {"popup 144 1", "popup 144 8", "popup 144 9"}) {
    for (const char* typed : {"type 201 0", "type 201 1e-50"}) {
      // Each of the six code and value pairs is refused, and the count stays at 1.
      run({code, typed, "popup 140 4", "click 1", "dialog 4 4"});
      EXPECT_EQ(NumberOfCustomTransforms, 1) << code << ", " << typed;
    }
  }
  unsetenv("XDG_DATA_HOME");
}

// A "1st Run Manual" replay opens the window on what the step recorded (transform or conversion,
// channels X and Y, new channel, typed values): Return runs it as the recorded run did.
TEST_F(Window, AManualReplayOffersTheRecordedStep) {
  // Three recorded runs, each replayed in manual mode on a fresh file.
  const std::vector<std::pair<const char*, void (*)()>> recorded = {
      {"a + b x^e into a new channel",
       [] { run({"click 155", "popup 144 5", "type 201 1", "type 202 2", "type 203 1", "click 156", "click 159"}); }},
      {"X - Y", [] { run({"popup 144 23", "click 43", "click 156", "click 159"}); }},
      {"per mass", [] { run({"click 136", "popup 146 29", "type 201 250", "click 156", "click 159"}); }},
  };
  for (const auto& [name, record] : recorded) {
    // SetUp resets the state for each case; TearDown runs only once, after the loop.
    SetUp();
    RecordSCRIPT = 1;
    record();
    ASSERT_EQ(ScriptCOUNT, 1) << name;
    std::vector<std::vector<float>> made;
    for (int c = 1; c <= nChannels[0]; ++c) made.push_back(channel(c));
    RecordSCRIPT = 0;
    makeFixture(0);
    ActiveChannel = 1;
    // autoscript on with ScriptRunOnce 0 is the manual replay: the window opens on the step and
    // waits.
    autoscript = 1, ScriptRunOnce = 0;
    // Return runs the recorded step, and 159 keeps its result.
    qvtest::script({"key 13", "click 159"});
    TRANSFORMATIONS(1);
    EXPECT_EQ(size_t(nChannels[0]), made.size()) << name;
    // When the channel counts differ, the per-channel comparison is skipped, since the check above
    // has already failed.
    if (size_t(nChannels[0]) != made.size()) continue;
    for (int c = 1; c <= nChannels[0]; ++c) EXPECT_EQ(channel(c), made[size_t(c - 1)]) << name << ", channel " << c;
  }
}

// A recorded transformation keeps the label typed for its result: replayed on another file it
// writes the same label and values, and the edit log names it. A step recorded before steps
// kept labels gives its result channel X's label, as it always did.
TEST_F(Window, AReplayedTransformationKeepsItsLabel) {
  prefsArray[kPrefRecordEdits] = 1;
  RecordSCRIPT = 1;
  // Code 25 with channel 3 as Y goes into a new channel whose result is labelled "RQ".
  run({"click 155", "popup 144 25", "click 43", "type 204 RQ", "click 156", "click 159"});
  RecordSCRIPT = 0;
  ASSERT_EQ(ScriptCOUNT, 1);
  EXPECT_EQ(StepResultLabel[1], "RQ");
  ASSERT_EQ(nChannels[0], 4);
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(0, 4)), "RQ");
  const std::vector<float> made = channel(4);

  makeFixture(0);
  SetChannelLabel(0, 2, "VCO2; ml/min");
  CommentContainer[0].clear();
  autoscript = ScriptRunOnce = 1;
  // Step 1 replays on a fresh file whose channel 2 has a different label.
  TRANSFORMATIONS(1);
  ASSERT_EQ(nChannels[0], 4);
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(0, 4)), "RQ");
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(0, 2)), "VCO2; ml/min");
  EXPECT_EQ(channel(4), made);
  EXPECT_NE(CommentContainer[0].find("RQ"), std::string::npos) << CommentContainer[0];

  makeFixture(0);
  SetChannelLabel(0, 2, "VCO2; ml/min");
  // An empty StepResultLabel is what an older step holds, so the result takes channel X's label.
  StepResultLabel[1].clear();
  TRANSFORMATIONS(1);
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(0, 4)), "VCO2; ml/min");
}
