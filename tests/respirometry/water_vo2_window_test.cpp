// "VO2 in Water" driven through its windows, refused, undone and replayed from its step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/channel_roles.h"
#include "core/core_files.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/respirometry_settings.h"
#include "core/script_state.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "respirometry/commands.h"
#include "respirometry/water_density.h"
#include "respirometry/water_vo2_windows.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

// Each channel holds entries 0 to kCases, so 31 floats, and cases 1 to 30 are the samples.
constexpr int kCases = 30;

// Channel 1 "O2 sat" and channel 2 "flow"; 1 s, 100 ml/min typed, 20 C, 760 torr, 1000 ml, 20 g.
class WaterWindow : public ::testing::Test {
 protected:
  // SetUp puts back every global the command reads or writes, so each test starts with results
  // going to a new channel, edits recorded and no script recording or running.
  void SetUp() override {
    qvtest::resetRuntime();
    prefsArray[kPrefGasNewChannel] = 1;
    prefsArray[kPrefAquaticNegative] = 0;
    prefsArray[kPrefRecordEdits] = 1;
    // The refusal tests expect WaterSystem to stay 0 and salinity to stay 2.0, while a completed
    // open run leaves 1 and 0, so these starting values are what those checks compare against.
    WaterSystem = 0, WaterFlowRateChannelannel = 0, WaterUnits = 0, WOUTunits = 1, oH2O = 1;
    AbsoluteUnits = 0, MassUnit = 0, salinity = 2.0f;
    RecordSCRIPT = RunScript = autoscript = ScriptRunOnce = 0;
    ScriptCOUNT = 0;
    ScriptStepFailed = 0;
    // Clearing the step words keeps a step recorded by an earlier test out of a later replay.
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    makeWaterFile(2, 1.0f);
  }
  void TearDown() override {
    FreeFileSlot(0);
    TheFileInUse = -1;
    RecordSCRIPT = autoscript = ScriptRunOnce = 0;
  }
  // Open system: a deflection of 10 % and a flow of 50. Closed: 100 % falling 0.1 a case.
  static void makeWaterFile(int channels, float interval, bool closed = false) {
    // Tests call this again partway through to start from a fresh file with other settings.
    coretest::makeFile(0, channels, kCases);
    TheFileInUse = 0;
    ActiveChannel = 1;
    // The loop includes k = 0, so entry 0 is filled too. Closed readings run 100.1 at entry 0, 100
    // at case 1 and 97.1 at case 30.
    for (int32_t k = 0; k <= kCases; ++k) {
      PutDatum(0, 1, k, closed ? 100.0f - 0.1f * float(k - 1) : 10.0f);
      PutDatum(0, 2, k, 50.0f);
    }
    SetChannelLabel(0, 1, "O2 sat");
    SetChannelLabel(0, 2, "flow");
    // Fields not named take their defaults. The interval comes from the caller, so the same
    // readings can be timed at 1, 5 or 10 s.
    recording(0).info = {
        .interval = interval, .flow = 100, .flowTemperature = 20, .pressure = 760, .effectiveVolume = 1000, .bodyMass = 20};
  }
  // Returns entry 0 as well, unlike samples below.
  static std::vector<float> channel(int c) {
    const float* p = channelData(0, c);
    return {p, p + kCases + 1};
  }
  // Cases 1..n: entry 0 of a new channel is no sample.
  static std::vector<float> samples(int c) {
    const float* p = channelData(0, c);
    return {p + 1, p + kCases + 1};
  }
  // The closed system's rates are differences of samples held in single precision.
  static void expectEvery(int c, float want, float tolerance = 2e-5f) {
    // The bound is relative. For 0.0317543 at 2e-5 it is about 6.4e-7. ASSERT_NEAR ends this
    // helper at the first case that fails, but not the test.
    for (int k = 1; k <= kCases; ++k) ASSERT_NEAR(GetDatum(0, c, k), want, std::abs(want) * tolerance) << "case " << k;
  }
  // Open system, flow from channel 2, fresh water.
  static void openWithFlowChannel() {
    // These lines are queued script events, and WATERVO2's windows consume them in order.
    qvtest::script({"click 2", "click 3", "click 5", "click 1", "click 4", "click 153", "popup 49 1",
                    "popup 48 1", "type 108 0", "click 11", "click 14"});
    // An argument of 0 runs the windows by hand. The replay tests pass 1 or 2 to run that step of
    // ScriptSequenceArray.
    WATERVO2(0);
  }
  // Closed system, "VO2", ml/min, fresh water.
  static void closedRate() {
    qvtest::script({"click 1", "click 5", "click 1", "click 153", "click 8", "popup 48 1", "type 108 0", "click 11",
                    "click 14"});
    WATERVO2(0);
  }
};

}  // namespace

TEST_F(WaterWindow, OpenSystemWithAFlowChannelIntoANewChannel) {
  openWithFlowChannel();
  // No events left over shows that every queued click was consumed and no window is still waiting.
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  ASSERT_EQ(nChannels[0], 3);
  // Only the first 16 characters are compared, so anything after them in the label is not checked.
  EXPECT_EQ(RetrieveLabelOf(0, 3).substr(0, 16), "VO2 in mL O2/min");
  expectEvery(3, 0.0317543f);
  EXPECT_EQ(channel(1), std::vector<float>(kCases + 1, 10.0f));
  EXPECT_EQ(channel(2), std::vector<float>(kCases + 1, 50.0f));
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
  EXPECT_TRUE(CommentContainer[0].ends_with("VO2 in water"));
  EXPECT_EQ(WaterSystem, 1);
  EXPECT_EQ(salinity, 0.0f);
  EXPECT_FALSE(rt::windowExists(4));
}

// The result channel is defined in entry 0 too, by the same rule as its cases: the open
// system's from the readings' entry 0, the closed system's rate as that of case 1.
TEST_F(WaterWindow, ANewChannelIsDefinedInEntryZero) {
  openWithFlowChannel();
  ASSERT_EQ(nChannels[0], 3);
  // Entry 0 of the readings equals every case, so the open-system result in entry 0 matches the
  // case value.
  EXPECT_NEAR(GetDatum(0, 3, 0), 0.0317543f, 0.0317543f * 2e-5f);
  makeWaterFile(2, 10.0f, true);
  closedRate();
  ASSERT_EQ(nChannels[0], 3);
  // Entry 0 reads 100.1, not 100, so equality with case 1 shows entry 0 copies case 1 rather than
  // taking a difference of its own.
  EXPECT_EQ(GetDatum(0, 3, 0), GetDatum(0, 3, 1));
}

TEST_F(WaterWindow, ClosedSystemRateFromTheFirstCase) {
  makeWaterFile(2, 10.0f, true);
  closedRate();
  ASSERT_EQ(nChannels[0], 3);
  // A looser tolerance is used because each rate is a 0.1 difference between samples near 100 held
  // in single precision.
  expectEvery(3, 0.0381052f, 5e-4f);
  EXPECT_EQ(RetrieveLabelOf(0, 3).substr(0, 16), "VO2 in mL O2/min");
}

TEST_F(WaterWindow, OverwriteThenUndoRestoresTheChannelBitForBit) {
  // With this off, the result overwrites channel 1 and the channel count stays 2.
  prefsArray[kPrefGasNewChannel] = 0;
  // A ramp makes each value different, so a restore from the wrong place would show.
  for (int32_t k = 0; k <= kCases; ++k) PutDatum(0, 1, k, 10.0f + 0.37f * float(k));
  const std::vector<float> before = channel(1);
  const std::string label = RetrieveLabelOf(0, 1);
  openWithFlowChannel();
  EXPECT_EQ(nChannels[0], 2);
  EXPECT_NE(channel(1), before);
  ASSERT_TRUE(UNDO());
  // memcmp compares bit patterns, which is stricter than float equality; for example it tells -0.0
  // from 0.0.
  EXPECT_EQ(std::memcmp(channel(1).data(), before.data(), before.size() * sizeof(float)), 0);
  EXPECT_EQ(RetrieveLabelOf(0, 1), label);
}

TEST_F(WaterWindow, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::vector<const char*> events;
  } cases[] = {
      {"saturation 0", {"type 109 0"}},
      {"net 0", {"type 101 0"}},
      {"B 0", {"type 106 0"}},
      {"g 0", {"type 107 0"}},
      {"not a number", {"type 104 abc"}},
      {"mass 0 with /g", {"click 2"}},
      {"typed flow 0 with a flow channel", {"type 105 0"}},
  };
  // Each case rebuilds the file and adds its one bad entry to the same opening clicks. It then
  // queues the same closing events, ending with the close box.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    makeWaterFile(2, 1.0f);
    // Body mass 0 is what makes the "mass 0 with /g" case refuse.
    recording(0).info.bodyMass = 0;
    const std::vector<float> one = channel(1), two = channel(2);
    std::vector<std::string> lines = {"click 2", "click 3", "click 5", "click 1", "click 4", "click 153"};
    for (const char* e : k.events) lines.push_back(e);
    for (const char* e : {"click 14", "click 1", "dialog 4 4"}) lines.push_back(e);
    // pushLine reports failure to queue, and the ASSERT stops the test rather than running with a
    // short script.
    for (const std::string& l : lines) ASSERT_TRUE(rt::script::pushLine(l));
    WATERVO2(0);
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    EXPECT_EQ(nChannels[0], 2);
    EXPECT_EQ(channel(1), one);
    EXPECT_EQ(channel(2), two);
    EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
    EXPECT_EQ(recording(0).info.flow, 100.0f);
    EXPECT_EQ(WaterSystem, 0);
    EXPECT_EQ(salinity, 2.0f);
    EXPECT_EQ(prefsArray[kPrefAquaticNegative], 0);
  }
  // A closed "VO2" on a file without a sample interval.
  makeWaterFile(2, 0.0f, true);
  qvtest::script({"click 5", "click 1", "click 153", "click 8", "click 14", "click 1", "dialog 4 4"});
  WATERVO2(0);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(nChannels[0], 2);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
}

TEST_F(WaterWindow, CloseBoxesLeaveDataMarkAndScript) {
  RecordSCRIPT = 1;
  // Both close boxes are tried with recording on. ScriptCOUNT staying 0 shows that nothing was
  // recorded.
  for (const char* close : {"dialog 4 4", "dialog 4 10"}) {
    SCOPED_TRACE(close);
    if (std::string(close) == "dialog 4 4") qvtest::script({"click 2", "dialog 4 4"});
    else qvtest::script({"click 5", "dialog 4 10"});
    WATERVO2(0);
    EXPECT_EQ(ScriptCOUNT, 0);
    EXPECT_EQ(nChannels[0], 2);
    EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
    EXPECT_EQ(WaterSystem, 0);
  }
  // Closing after several choices, rather than at the first window, must also leave no step and no
  // change.
  qvtest::script({"click 5", "click 1", "click 153", "dialog 4 4"});
  WATERVO2(0);
  EXPECT_EQ(ScriptCOUNT, 0);
  EXPECT_EQ(nChannels[0], 2);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
}

TEST_F(WaterWindow, RecordedStepsReplayOnAFreshCopy) {
  RecordSCRIPT = 1;
  openWithFlowChannel();
  ASSERT_EQ(ScriptCOUNT, 1);
  const std::vector<float> open = samples(3);
  // Word 19 holds the flow channel: the refusal case below sets it to 9 and the message names
  // "flow channel 9".
  EXPECT_EQ(ScriptSequenceArray[1][1], 32.0f);
  EXPECT_EQ(ScriptSequenceArray[1][3], 2.0f);
  EXPECT_EQ(ScriptSequenceArray[1][19], 2.0f);
  // The second step is recorded on a closed file at 10 s.
  makeWaterFile(2, 10.0f, true);
  closedRate();
  ASSERT_EQ(ScriptCOUNT, 2);
  const std::vector<float> closed = samples(3);
  RecordSCRIPT = 0;

  // Start-up settings: the steps carry all the pass needs.
  WaterSystem = 0, WaterFlowRateChannelannel = 0, WaterUnits = 0, WOUTunits = 1, oH2O = 1, salinity = 2.0f;
  // With both flags set, the replay runs with no windows: no events are queued and none remain.
  autoscript = 1, ScriptRunOnce = 1;
  makeWaterFile(2, 1.0f);
  WATERVO2(1);
  EXPECT_EQ(ScriptStepFailed, 0);
  ASSERT_EQ(nChannels[0], 3);
  EXPECT_EQ(samples(3), open);
  EXPECT_EQ(RetrieveLabelOf(0, 3).substr(0, 16), "VO2 in mL O2/min");

  makeWaterFile(2, 10.0f, true);
  WATERVO2(2);
  ASSERT_EQ(nChannels[0], 3);
  EXPECT_EQ(samples(3), closed);
  // At 5 s the same 0.1 drop per case takes half the time, so the rate doubles to 0.0762104. This
  // shows the replay uses the file's interval.
  makeWaterFile(2, 5.0f, true);
  WATERVO2(2);
  expectEvery(3, 2 * 0.0381052f, 5e-4f);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
}

TEST_F(WaterWindow, ReplayRefusesStepsItCannotComputeFrom) {
  RecordSCRIPT = 1;
  openWithFlowChannel();
  RecordSCRIPT = 0;
  autoscript = 1, ScriptRunOnce = 1;
  // Each refusal says what is wrong, with its numbers spaced, and what to do.
  struct Case {
    const char* what;
    int word;
    float value;
    const char* says;
  } cases[] = {{"no word 3", 3, 0.0f, "Step 1 lacks the words"}, {"flow channel 9", 19, 9.0f, "flow channel 9 is"},
               {"O2 channel 0", 4, 0.0f, "O\u2082 channel 0 is not in the file."}, {"F 0", 15, 0.0f, "conversion factor"}};
  // The first 28 words of step 1 are kept so each case can start from the recorded step.
  const std::vector<float> step(ScriptSequenceArray[1], ScriptSequenceArray[1] + 28);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Restoring before each change leaves exactly one bad word per case.
    std::copy(step.begin(), step.end(), ScriptSequenceArray[1]);
    ScriptSequenceArray[1][k.word] = k.value;
    makeWaterFile(3, 1.0f);
    ScriptStepFailed = 0;
    qvtest::script({"click 1"});
    WATERVO2(1);
    EXPECT_EQ(ScriptStepFailed, 1);
    EXPECT_NE(ScriptFailureText.find(k.says), std::string::npos) << ScriptFailureText;
    EXPECT_NE(ScriptFailureText.find("record the step again"), std::string::npos) << ScriptFailureText;
    // The file was made with 3 channels, so an unchanged count means no channel was added.
    EXPECT_EQ(nChannels[0], 3);
    EXPECT_EQ(channel(1), std::vector<float>(kCases + 1, 10.0f));
    EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
  }
}

TEST_F(WaterWindow, FirstRunManualWritesTheTypedValuesBack) {
  // With ScriptRunOnce 0, the windows open for step 1 and the values entered are written into its
  // words.
  autoscript = 1, ScriptRunOnce = 0;
  ScriptSequenceArray[1][1] = 32.0f;
  makeWaterFile(2, 1.0f);
  qvtest::script({"click 2", "click 3", "click 5", "click 1", "click 4", "click 153", "type 108 0", "click 11",
                  "click 14"});
  WATERVO2(1);
  EXPECT_EQ(ScriptSequenceArray[1][3], 2.0f);
  EXPECT_EQ(ScriptSequenceArray[1][11], 1.0f);
  EXPECT_EQ(ScriptSequenceArray[1][12], 1.0f);
  EXPECT_EQ(ScriptSequenceArray[1][19], 2.0f);
  EXPECT_EQ(ScriptSequenceArray[1][16], 100.0f);
  EXPECT_EQ(ScriptSequenceArray[1][17], 0.0f);
}

TEST_F(WaterWindow, SupersaturatedInflowCountsInFull) {
  // Open system, typed flow 100 ml/min, 20 C, 760 torr, 20.95 %, fresh water, 120 % of
  // saturation flowing in: 10 % below it is 10 x (1.2 x 0.63511 ml/min) / 120.
  for (bool absolute : {false, true}) {
    SCOPED_TRACE(absolute ? "absolute reading" : "deflection");
    makeWaterFile(2, 1.0f);
    qvtest::script({"click 2", "click 5", "click 1", "click 153", "popup 49 1", "popup 48 1", "type 108 0",
                    "type 109 120", "click 11", absolute ? "click 6" : "click 7", "click 14"});
    WATERVO2(0);
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    ASSERT_EQ(nChannels[0], 3);
    // For deflection: 10/120 × 1.2 × 0.63511 = 0.063511. For an absolute reading of 10: (120 −
    // 10)/120 × 0.762132 = 0.69862.
    expectEvery(3, absolute ? 0.69860f : 0.063509f, 5e-5f);
  }
}

// A "1st Run Manual" replay opens the windows on the step's choices: system, flow channel,
// units, solutes. Return through them computes what the recorded run computed.
TEST_F(WaterWindow, FirstRunManualOffersTheRecordedChoices) {
  RecordSCRIPT = 1;
  openWithFlowChannel();
  RecordSCRIPT = 0;
  ASSERT_EQ(ScriptCOUNT, 1);
  ASSERT_EQ(nChannels[0], 3);
  const std::vector<float> recorded = samples(3);
  const std::vector<float> step(ScriptSequenceArray[1], ScriptSequenceArray[1] + 28);
  // SetUp is called directly so that only the saved step survives from the recorded run.
  SetUp();  // the settings and file afresh
  std::copy(step.begin(), step.end(), ScriptSequenceArray[1]);
  ScriptSequenceArray[1][1] = 32.0f;
  autoscript = 1, ScriptRunOnce = 0;
  // Each "key 13" accepts a window with the step's choices, and only the salinity field is typed.
  qvtest::script({"key 13", "key 13", "type 108 0", "key 13"});
  WATERVO2(1);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  ASSERT_EQ(nChannels[0], 3);
  EXPECT_EQ(samples(3), recorded);
}

// A step recorded before a ppm counted as a mg per kg of the water (word 3 is 1) replays with
// the water's density at the file's temperature and the step's solutes, as the window now
// computes it.
TEST_F(WaterWindow, AnOlderPpmStepReplaysWithTheWatersDensity) {
  RecordSCRIPT = 1;
  qvtest::script({"click 2", "click 5", "click 1", "click 153", "popup 49 3", "popup 48 1", "type 108 35",
                  "click 11", "click 14"});
  WATERVO2(0);
  RecordSCRIPT = 0;
  ASSERT_EQ(ScriptCOUNT, 1);
  ASSERT_EQ(ScriptSequenceArray[1][10], 3.0f);
  const std::vector<float> now = samples(3);
  // The density is taken at the file's 20 C and the salinity of 35 typed during recording.
  const float density = float(waterDensity(20, 35));
  // Setting word 3 to 1 and scaling words 15 and 20 by the density rewrites the step in the older
  // ppm form. The replay must undo that to match.
  ScriptSequenceArray[1][3] = 1.0f;
  ScriptSequenceArray[1][15] /= density;
  ScriptSequenceArray[1][20] *= density;
  autoscript = 1, ScriptRunOnce = 1;
  makeWaterFile(2, 1.0f);
  WATERVO2(1);
  EXPECT_EQ(ScriptStepFailed, 0);
  ASSERT_EQ(nChannels[0], 3);
  // Each case must agree within one part in a million of the run computed today.
  for (int k = 1; k <= kCases; ++k) EXPECT_NEAR(GetDatum(0, 3, k), now[size_t(k - 1)], 1e-6f * now[size_t(k - 1)]);
}
