// Window 8 driven by scripted input: the expression transform of a channel and the
// expression calculator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/core_files.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/screen_place.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "core/text_constants.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "plot/plot_state.h"
#include "runtime/sound.h"
#include "runtime/windows.h"
#include "support/qvtest.h"
#include "transforms/commands.h"

using namespace qv;

namespace {

using Fields = std::map<int, std::string>;

// Each test gets file 0 with three channels and channel 1 active. A sound observer records every
// sound, and on each click sound while window 8 is open it also takes a snapshot of the window's
// fields.
class ExpressionWindowTest : public ::testing::Test {
 protected:
  std::vector<Fields> seen;  // window 8 as each click found it (before the button acts)
  // Names of every sound played, in order; tests search it for "skid.mp3".
  std::vector<std::string> heard;

  void SetUp() override {
    qvtest::resetRuntime();
    BuildSpecialCharacters();
    makeFixture(3);
    TheFileInUse = 0;
    ActiveChannel = 1;
    RecordSCRIPT = RunScript = 0;
    // Edit recording on makes a kept run write its line to CommentContainer[0]; a sound level of
    // 20 turns sounds on, and tests set 0 where they need them off.
    prefsArray[kPrefRecordEdits] = 1;
    prefsArray[kPrefSoundLevel] = 20;
    click = 1;
    rt::setSoundObserver([this](const std::string& name) {
      heard.push_back(name);
      // A snapshot is taken only for "click.mp3" with window 8 present, so seen.size() counts the
      // clicks made while the window is open.
      if (name == "click.mp3" && rt::windowExists(8)) seen.push_back(fields());
    });
  }
  void TearDown() override {
    rt::setSoundObserver(nullptr);
    RecordSCRIPT = 0;
    FreeFileSlot(0);
    TheFileInUse = -1;
  }
  // Channel 1 = 1, 4, 9, 16, 25 (entry 0 = 7), channel 3 = 10, 20, 30, 40, 50.
  static void makeFixture(int channels) {
    coretest::makeFile(0, channels, 5);
    const float one[] = {7, 1, 4, 9, 16, 25};
    // Entry 0 is written too, so tests can show it stays 7 while cases 1..5 change.
    for (int k = 0; k <= 5; ++k) PutDatum(0, 1, k, one[k]);
    for (int k = 1; k <= 5; ++k) PutDatum(0, 3, k, float(10 * k));
  }
  // Entries 0..5 of channel c, so entry 0 is compared along with the five cases.
  static std::vector<float> channel(int c) { return {channelData(0, c), channelData(0, c) + 6}; }
  // Positive ids hold edit text, negated ids hold button states as "0" or "1", and key 0 says
  // whether the window fits the screen; an absent control gets no key, so operator[] on it yields
  // "".
  static Fields fields() {
    Fields f;
    for (int id : {101, 102, 103, 104, 333})
      if (rt::controlExistsIn(8, id)) f[id] = rt::editTextIn(8, id);
    for (int id : {142, 145, 251})
      if (rt::controlExistsIn(8, id)) f[-id] = std::to_string(rt::buttonStateIn(8, id));
    f[0] = fitsOnScreen(rt::windowContentRect(8), rt::screenRect()) ? "fits" : "cut";
    return f;
  }
  // Queues the events, then opens window 8 with argument 1, the channel transform; the calculator
  // test calls ExpressionEvaluator(0) itself.
  static void transform(std::initializer_list<const char*> events) {
    qvtest::script(events);
    ExpressionEvaluator(1);
  }
  static bool bitsEqual(const std::vector<float>& a, const std::vector<float>& b) {
    // Compares bytes rather than values, so an undo must bring back each float exactly, NaN
    // included.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
  }
};

}  // namespace

TEST_F(ExpressionWindowTest, RunIsDimmedUntilACheckSucceedsAndAfterAFailedOne) {
  // With no check done, Run (142) is dimmed; the scripted click on it ends in exit status 3, which
  // exitStatusOf reports.
  EXPECT_EQ(qvtest::exitStatusOf([] { transform({"click 142"}); }), 3);
  makeFixture(3);
  // The default text checks and enables Run; "x)" then fails its check and Run is dimmed again.
  EXPECT_EQ(qvtest::exitStatusOf([] { transform({"click 141", "type 104 x)", "click 141", "click 142"}); }), 3);
  makeFixture(3);
  seen.clear();
  // seen[0] is taken at click 141 and seen[1] at click 250, so seen[1] shows the failed check on
  // "sinx" with Run dimmed.
  transform({"type 104 sinx", "click 141", "click 250"});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1][333], "Expecting left parenthesis");
  EXPECT_EQ(seen[1][-142], "0");
  EXPECT_EQ(channel(1), (std::vector<float>{7, 1, 4, 9, 16, 25}));
}

TEST_F(ExpressionWindowTest, RunWithAYChannelThenUndoGivesBackTheOpeningChannel) {
  const std::vector<float> before = channel(1);
  const std::string labels = LabelStrings[0][1];
  prefsArray[kPrefSoundLevel] = 0;
  // Clicking 6 sets Y to channel 3, so case 2 gives SQRT(4)+20 = 22 and case 5 gives SQRT(25)+50 =
  // 55, while entry 0 keeps its 7.
  transform({"type 104 SQRT(x)+y", "click 141", "click 6", "click 142", "click 250"});
  EXPECT_EQ(channel(1), (std::vector<float>{7, 11, 22, 33, 44, 55}));
  EXPECT_EQ(CommentContainer[0],
            "\r   \u2206  Channel 1, chan 1:  Expression transformation SQRT(x)+y; X chan = 1; Y chan = 3");
  EXPECT_EQ(seen.back()[333], "   transform completed without errors.");
  EXPECT_EQ(seen.back()[-251], "1");
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
  EXPECT_TRUE(std::find(heard.begin(), heard.end(), "skid.mp3") == heard.end());  // sounds off

  makeFixture(3);
  prefsArray[kPrefSoundLevel] = 20;
  // Three runs and a relabel are followed by Undo (251), which brings back the opening values and
  // label, not the state after the first or second run.
  transform({"type 104 SQRT(x)+y", "click 141", "click 6", "click 142", "click 142", "type 103 renamed",
             "click 142", "click 251", "click 250"});
  EXPECT_TRUE(bitsEqual(channel(1), before));
  EXPECT_EQ(LabelStrings[0][1], labels);
  EXPECT_EQ(seen.back()[-251], "0");
  EXPECT_TRUE(std::find(heard.begin(), heard.end(), "skid.mp3") != heard.end());
}

TEST_F(ExpressionWindowTest, NewChannelWithBlockOnlyStartsAsACopyAndTheYColumnFollows) {
  FileSHORTS[0][kBlockStateWord] = 2;
  BeginBlock[0] = 2;
  EndBlock[0] = 3;
  // Block cases 2..3 with the block-only box (144) and a new channel (145): each new channel
  // starts as a copy and only the block changes.
  transform({"type 104 SQRT(x)+y", "click 141", "click 6", "click 144", "click 145", "click 142", "click 5",
             "click 142", "click 250"});
  ASSERT_EQ(nChannels[0], 5);
  // Case 2 is SQRT(4)+20 and case 3 is SQRT(9)+30; cases 1, 4 and 5 and entry 0 stay as in channel
  // 1.
  EXPECT_EQ(channel(4), (std::vector<float>{7, 1, 22, 33, 16, 25}));
  // After click 5 the second run gives SQRT(4)+4 = 6 and SQRT(9)+9 = 12, so both X and Y read
  // channel 1 there.
  EXPECT_EQ(channel(5), (std::vector<float>{7, 1, 6, 12, 16, 25}));
  EXPECT_EQ(channel(1), (std::vector<float>{7, 1, 4, 9, 16, 25}));
  EXPECT_EQ(ActiveChannel, 5);
  EXPECT_EQ(RetrieveLabelOf(0, 5).substr(0, 6), "chan 1");
  EXPECT_EQ(seen.back()[-251], "0");
}

TEST_F(ExpressionWindowTest, ResultsThatAreNoFiniteNumberAreCountedAndARunAppliesTheTextShown) {
  RecordSCRIPT = 1;
  // The text is changed after x*2 was checked, and Run applies LOG(x-4) as typed, as the log line
  // shows.
  transform({"type 104 x*2", "click 141", "type 104 LOG(x-4)", "click 142", "click 250"});
  const std::vector<float> c = channel(1);
  // LOG(1-4) gives NaN and LOG(4-4) gives minus infinity; cases 3 to 5 are the natural logs of 5,
  // 12 and 21.
  EXPECT_TRUE(std::isnan(c[1]));
  EXPECT_EQ(c[2], -INFINITY);
  EXPECT_FLOAT_EQ(c[3], 1.609438f);
  EXPECT_FLOAT_EQ(c[4], 2.484907f);
  EXPECT_FLOAT_EQ(c[5], 3.044522f);
  EXPECT_EQ(seen.back()[333],
            "   transform completed; 2 cases gave no finite value (first: case 2). It is not recorded in the script.");
  EXPECT_NE(CommentContainer[0].find("LOG(x-4); X chan = 1"), std::string::npos);

  // An edit that does not compile runs nothing.
  makeFixture(3);
  RecordSCRIPT = 0;
  // Run with "x*(2" in the box compiles it first; the failure leaves channel 1 unchanged and dims
  // Run.
  transform({"type 104 x*2", "click 141", "type 104 x*(2", "click 142", "click 250"});
  EXPECT_EQ(channel(1), (std::vector<float>{7, 1, 4, 9, 16, 25}));
  EXPECT_EQ(seen.back()[333], "Expecting right parenthesis");
  EXPECT_EQ(seen.back()[-142], "0");
}

TEST_F(ExpressionWindowTest, OpeningAndClosingKeepsTheUndoCopyOfTheEditBefore) {
  // The backup and the square-root edit make an undo copy of channel 1 before the window opens;
  // the window is then checked and closed by dialog 4 8 without a run.
  ASSERT_TRUE(MAKEBACKUP(1));
  LastChan = 1;
  for (int k = 1; k <= 5; ++k) PutDatum(0, 1, k, std::sqrt(GetDatum(0, 1, k)));
  FileSHORTS[0][kChangeMarkWord] = 1;
  transform({"click 2", "type 104 x+1", "click 141", "dialog 4 8"});
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
  ASSERT_TRUE(UNDO());
  // Undo still restores the values from before the square roots and clears the change mark, so
  // opening the window did not replace that copy.
  EXPECT_EQ(channel(1), (std::vector<float>{7, 1, 4, 9, 16, 25}));
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
}

TEST_F(ExpressionWindowTest, TheFortiethChannelIsTheLastOneMade) {
  makeFixture(23);
  std::vector<const char*> events = {"type 104 x+1", "click 141", "click 145"};
  // Starting from 23 channels, 17 runs with the new-channel box on make channels 24 to 40.
  for (int k = 0; k < 17; ++k) events.push_back("click 142");
  const std::string shot = "shot 8 " + qvtest::tempDir("expressions") + "/forty.png";
  events.push_back(shot.c_str());
  events.push_back("click 250");
  // script takes a braced list, so the built vector is queued one event at a time.
  for (const char* e : events) qvtest::script({e});
  ExpressionEvaluator(1);
  EXPECT_EQ(nChannels[0], kMaxChannels);
  EXPECT_EQ(ActiveChannel, 40);
  // Channel 40 holds x+1 of channel 1: case 3 is 9 + 1 = 10.
  EXPECT_EQ(GetDatum(0, 40, 3), 10);
  EXPECT_EQ(seen.back()[0], "fits");
  // With 40 channels no new one can be made: the box is cleared and dimmed.
  EXPECT_EQ(seen.back()[-145], "0");
  // Entry 0 is copied into the new channel unchanged.
  EXPECT_EQ(GetDatum(0, 24, 0), 7);
  EXPECT_FALSE(rt::windowExists(8));
}

TEST_F(ExpressionWindowTest, CalculatorEvaluatesTheDefaultTextAndRefusesALetterForANumber) {
  // The snapshots come from clicks 141, 142, 142, 142 and 250, so seen[k] shows the window after k
  // clicks, and seen[2] holds the default text's result.
  qvtest::script({"click 141", "click 142", "type 101 abc", "click 142", "type 101 3", "click 142", "click 250"});
  ExpressionEvaluator(0);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2][103], " 16.05");
  EXPECT_EQ(seen[3][333], "The value of x: \"abc\" is not a number.");
  EXPECT_EQ(seen[3][103], "");  // no result of the earlier x beside the refusal
  EXPECT_EQ(seen[4][333], "");  // nor the refusal beside a new result
  EXPECT_NE(seen[4][103], "");
  // With x = 3 and y = 4 the result is SQRT(9+16) = 5, shown with a leading space.
  qvtest::script({"type 101 3", "type 102 4", "type 104 SQRT(x^2+y^2)", "click 141", "click 142", "click 250"});
  ExpressionEvaluator(0);
  EXPECT_EQ(seen.back()[103], " 5");
}
