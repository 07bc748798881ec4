// Gas exchange driven through its windows and replayed from its script step.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/channel_roles.h"
#include "core/core_files.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/stub_log.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "plot/plot_state.h"
#include "respirometry/commands.h"
#include "respirometry/gas_channels.h"
#include "respirometry/gas_kernel.h"
#include "respirometry/gas_settings.h"
#include "respirometry/heat_equivalence.h"
#include "respirometry/humidity_windows.h"
#include "respirometry/stand_ins.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

// Channel 1 "O2" holds a deflection of 1 % everywhere.
class GasWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    setNotBuiltRecorder([](const std::string&) {});
    makeO2File(2);
    prefsArray[kPrefGasNewChannel] = 1;
    prefsArray[kPrefPositiveDeflections] = 1;
    prefsArray[kPrefGasInstantaneous] = 0;
    prefsArray[kPrefRecordEdits] = 1;
    prefsArray[kPrefFlowLitres] = 0;
    GetFlowRateFromChannel = 0;
    FiO2 = 20.95f, FiCO2 = 0.038f, RQ = 0.85f;
    FlowMode = 1, DryAir = 1, AbsorbCO2upstream = 1, GasType = 1;
    freshSettings();
    SEP = 0;
    RecordSCRIPT = RunScript = autoscript = ScriptRunOnce = 0;
    ScriptCOUNT = 0;
    ScriptStepFailed = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
  }
  void TearDown() override {
    setNotBuiltRecorder(nullptr);
    FreeFileSlot(0);
    TheFileInUse = -1;
    RecordSCRIPT = autoscript = ScriptRunOnce = 0;
  }
  // The humidity settings as a new run of the program has them.
  static void freshSettings() {
    ResetGasExchangeSettings();
    RHtemperature = 37.5f, compRH = 20.0f, realBP = 760.0f;
  }
  static void makeO2File(int channels) {
    coretest::makeFile(0, channels, 50);
    TheFileInUse = 0;
    ActiveChannel = 1;
    for (int32_t k = 0; k <= 50; ++k) PutDatum(0, 1, k, 1.0f);
    SetChannelLabel(0, 1, "O2");
    recording(0).info = {.interval = 1, .flow = 100, .pressure = 760, .effectiveVolume = 1000, .bodyMass = 30};
  }
  // Typed flow, channel 1, the configuration as it stands, compute.
  static void runFromMenu() {
    qvtest::script({"click 1", "click 3", "click 1", "click 135", "click 6", "click 32"});
    GASEXCHANGE(0);
  }
  static std::vector<float> channel(int c) {
    const float* p = channelData(0, c);
    return {p, p + 51};
  }
};

// Channel 1 a baseline-corrected O2 deflection (FeO2 - FiO2, %), channel 2 the CO2 deflection,
// of an animal at `vo2` ml/min and `rq` in dry incurrent air without CO2, the meter holding
// 200 ml/min on the incurrent air (push) or the excurrent air (pull); N2 passes unchanged.
void preparedChannels(bool push, double vo2, double rq) {
  const double Oi = double(20.95f * 0.01f);
  const double FRi = push ? 200.0 : 200.0 + vo2 * (1 - rq), FRe = FRi - vo2 + rq * vo2;
  const double FeO2 = (FRi * Oi - vo2) / FRe, FeCO2 = rq * vo2 / FRe;
  for (int32_t k = 0; k <= 50; ++k) {
    PutDatum(0, 1, k, float(100 * (FeO2 - Oi)));
    PutDatum(0, 2, k, float(100 * FeCO2));
  }
  recording(0).info.flow = 200.0f;
}

}  // namespace

TEST_F(GasWindow, NewChannelWithItsLabelChangeMarkAndLogLine) {
  runFromMenu();
  ASSERT_EQ(nChannels[0], 3);
  EXPECT_EQ(RetrieveLabelOf(0, 3), "VO2 # 2; ml/min               ");
  for (float v : channel(3)) EXPECT_NEAR(v, 1.24922f, 1.24922f * 1e-5);
  EXPECT_EQ(channel(1), std::vector<float>(51, 1.0f));
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
  const std::string& log = CommentContainer[0];
  EXPECT_EQ(log.substr(log.size() - 20), "VO2 (exact), mode  1");
  EXPECT_EQ(MakeNewChan, 0);
  EXPECT_EQ(FlowRateChannel, 0);
}

// A day's runs from the menu on channels prepared as the pages say (O2 baseline-corrected, going
// down: answered No; CO2 going up), pushed and then pulled, VO2 with a %CO2 companion and VCO2
// with a %O2 companion in turn: VCO2's first window opens on CO2's own answer, its configuration
// on the set-up VO2 was run in (not the same number), its companion list on O2's answer; Return
// through every window gives the animal's true rates.
TEST_F(GasWindow, VO2AndVCO2InTurnKeepEachGasesAnswerAndTheSetUp) {
  const double VO2 = 1.2, RQ = 0.85;
  SetChannelLabel(0, 2, "CO2");
  const auto prepare = [&](bool push) { preparedChannels(push, VO2, RQ); };
  // Only VO2's first run answers anything but Return: the answers and modes the others compute
  // with are those their windows opened on.
  struct Run {
    int16_t gas;
    bool push;
    std::vector<std::string> events;
    int16_t mode;
    int16_t answer;  // the run's "Are deflections positive-going?"
  } runs[] = {
      {1, true, {"click 10", "key 13", "click 1", "click 135", "click 2", "key 13", "click 12", "click 2", "key 13", "key 13"},
       2, 0},
      {2, true, {"key 13", "click 2", "click 135", "key 13", "click 12", "click 1", "key 13", "key 13"}, 1, 1},
      {1, false, {"key 13", "click 1", "click 135", "click 5", "key 13", "click 12", "click 2", "key 13", "key 13"}, 5, 0},
      {2, false, {"key 13", "click 2", "click 135", "key 13", "click 12", "click 1", "key 13", "key 13"}, 2, 1},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(std::string(run.gas == 1 ? "VO2" : "VCO2") + (run.push ? " pushed" : " pulled"));
    prepare(run.push);
    GasType = run.gas;
    const int16_t before = nChannels[0];
    for (const std::string& e : run.events) ASSERT_TRUE(rt::script::pushLine(e)) << e;
    GASEXCHANGE(0);
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    ASSERT_EQ(nChannels[0], before + 1);
    EXPECT_EQ(FlowMode, run.mode);
    EXPECT_EQ(prefsArray[kPrefPositiveDeflections], run.answer);
    EXPECT_EQ(UseVCO2, 2);
    const double want = run.gas == 1 ? VO2 : RQ * VO2;
    EXPECT_NEAR(GetDatum(0, nChannels[0], 1), want, 1e-5 * want);
  }
  EXPECT_EQ(PositiveDeflections[1], 0);
  EXPECT_EQ(PositiveDeflections[2], 1);
}

// The second window keeps the run's title: a window with none shows the program's name.
TEST_F(GasWindow, TheSecondWindowIsTitledByItsGas) {
  struct Case {
    int16_t gas;
    std::initializer_list<const char*> toSecondWindow;
    const char* title;
  } cases[] = {
      {1, {"click 1", "click 3", "click 1", "click 135", "click 6"}, "Oxygen Consumption (VO\u2082) "},
      {3, {"click 1", "click 3", "click 1", "click 135", "click 13", "click 15", "click 13", "click 15"},
       "Evaporative Water Loss (EWL) "},
  };
  for (const Case& c : cases) {
    GasType = c.gas;
    qvtest::script(c.toSecondWindow);
    // The input ends while the second window waits: the run stops there, the window up.
    EXPECT_EQ(qvtest::exitStatusOf([] { GASEXCHANGE(0); }), 3);
    ASSERT_TRUE(rt::windowExists(4));
    EXPECT_TRUE(rt::controlExistsIn(4, 32)) << "not the second window";
    EXPECT_EQ(rt::windowTitle(4), c.title);
    qvtest::resetRuntime();
  }
}

TEST_F(GasWindow, OverwriteThenUndoRestoresSamplesAndLabel) {
  prefsArray[kPrefGasNewChannel] = 0;
  for (int32_t k = 0; k <= 50; ++k) PutDatum(0, 1, k, 1.0f + 0.001f * float(k));
  const std::vector<float> before = channel(1);
  const std::string labelBefore = RetrieveLabelOf(0, 1);
  runFromMenu();
  EXPECT_EQ(nChannels[0], 2);
  EXPECT_EQ(RetrieveLabelOf(0, 1).substr(0, 15), "VO2 # 2; ml/min");
  EXPECT_NE(channel(1), before);
  ASSERT_TRUE(UNDO());
  EXPECT_EQ(channel(1), before);
  EXPECT_EQ(RetrieveLabelOf(0, 1), labelBefore);
}

TEST_F(GasWindow, FortyChannelsReplaceTheGasChannel) {
  makeO2File(40);
  runFromMenu();
  EXPECT_EQ(nChannels[0], 40);
  EXPECT_NEAR(GetDatum(0, 1, 7), 1.24922f, 1e-5);
}

TEST_F(GasWindow, RecordedStepReplaysToTheSameChannel) {
  RecordSCRIPT = 1;
  runFromMenu();  // no new-channel box while recording: the gas channel is overwritten
  ASSERT_EQ(ScriptCOUNT, 1);
  EXPECT_EQ(prefsArray[kPrefGasNewChannel], 1) << "the saved choice is kept";
  EXPECT_EQ(nChannels[0], 2);
  const std::vector<float> recorded = channel(1);
  EXPECT_EQ(ScriptSequenceArray[1][1], 8.0f);
  EXPECT_EQ(ScriptSequenceArray[1][22], 1.0f);
  RecordSCRIPT = 0;

  makeO2File(2);
  FiO2 = 15, RQ = 0.7f, FlowMode = 3, prefsArray[kPrefPositiveDeflections] = 0;
  ResetGasExchangeSettings();
  autoscript = ScriptRunOnce = 1;
  GASEXCHANGE(1);
  EXPECT_EQ(channel(1), recorded);
  EXPECT_EQ(ScriptStepFailed, 0);
}

// A recorded VCO2 step keeps its % O2 companion's own answer (word 2, its layout marked 3 in word
// 3) beside its CO2 channel's (word 25): replayed in a fresh program it gives the same rate. A
// step of the layout before holds one answer, its gas channel's, and reads its companion as that
// layout always did, positive-going.
TEST_F(GasWindow, ARecordedStepKeepsTheCompanionsOwnAnswer) {
  preparedChannels(true, 1.2, 0.85);
  PositiveDeflections[1] = 0;
  GasType = 2;
  RecordSCRIPT = 1;
  qvtest::script({"key 13", "click 2", "click 135", "key 13", "click 12", "click 1", "key 13", "key 13"});
  GASEXCHANGE(0);
  RecordSCRIPT = 0;
  ASSERT_EQ(ScriptCOUNT, 1);
  const float* w = ScriptSequenceArray[1];
  EXPECT_EQ(w[1], 9.0f);
  EXPECT_EQ(w[3], 3.0f);
  EXPECT_EQ(w[2], 0.0f) << "O2 goes down";
  EXPECT_EQ(w[25], 1.0f) << "CO2 goes up";
  const float recorded = GetDatum(0, 2, 1);
  EXPECT_NEAR(recorded, 0.85 * 1.2, 1e-5);

  const auto replayed = [&] {
    preparedChannels(true, 1.2, 0.85);
    ResetGasExchangeSettings();
    FlowMode = 3;
    GasType = 2;
    autoscript = ScriptRunOnce = 1;
    GASEXCHANGE(1);
    autoscript = ScriptRunOnce = 0;
    EXPECT_EQ(ScriptStepFailed, 0);
    return GetDatum(0, 2, 1);
  };
  EXPECT_EQ(replayed(), recorded);
  ScriptSequenceArray[1][3] = 2.0f;
  const float asBefore = replayed();
  ScriptSequenceArray[1][3] = 3.0f, ScriptSequenceArray[1][2] = 1.0f;
  EXPECT_EQ(replayed(), asBefore) << "the layout before reads its companion positive-going";
  EXPECT_NE(asBefore, recorded);
}

TEST_F(GasWindow, AStepNamingAMissingChannelIsRefused) {
  RecordSCRIPT = 1;
  runFromMenu();
  RecordSCRIPT = 0;
  makeO2File(2);
  ScriptSequenceArray[1][22] = 9;
  autoscript = ScriptRunOnce = 1;
  qvtest::script({"click 1"});
  GASEXCHANGE(1);
  EXPECT_EQ(ScriptStepFailed, 1);
  EXPECT_NE(ScriptFailureText.find("Word [22]"), std::string::npos) << ScriptFailureText;
  EXPECT_EQ(channel(1), std::vector<float>(51, 1.0f));
  EXPECT_EQ(nChannels[0], 2);
}

TEST_F(GasWindow, ACancelLeavesNoStepAndNoChange) {
  RecordSCRIPT = 1;
  for (int16_t count : {0, 39}) {
    ScriptCOUNT = count;
    qvtest::script({"click 1", "click 3", "click 1", "click 135", "click 6", "dialog 4 4"});
    GASEXCHANGE(0);
    EXPECT_EQ(ScriptCOUNT, count);
    EXPECT_EQ(ScriptSequenceArray[count + 1][1], 0.0f);
  }
  EXPECT_EQ(nChannels[0], 2);
  EXPECT_EQ(channel(1), std::vector<float>(51, 1.0f));
}

TEST_F(GasWindow, WaterLossFromTheMenuRunsItsHumidityChain) {
  GasType = 3;
  // Typed flow, channel 1 read as kPa; constant FeO2 with FiH2O 0.005.
  qvtest::script({"click 1", "click 3", "click 1", "click 135", "click 13", "click 15", "click 13", "type 102 0.005",
                  "click 15", "click 32"});
  GASEXCHANGE(0);
  ASSERT_EQ(nChannels[0], 3);
  EXPECT_EQ(HumidityUnits, 3);
  EXPECT_EQ(EWLO2CO2compensation, 3);
  EXPECT_NEAR(RQ, 0.85f, 1e-6) << "the window shows the current RQ";
  EXPECT_NEAR(latent, 2429.839f, 1e-3);
  for (float v : channel(3)) EXPECT_NEAR(v, 0.396620f, 0.396620f * 2e-5);
}

TEST_F(GasWindow, AWetMode1RunAsksTheSensorTemperatureOfAConstantRH) {
  RHtemperature = 37.5f;
  qvtest::script({"click 1", "click 6", "click 3", "click 1", "click 135", "click 1", "click 6", "click 202",
                  "type 101 760", "click 1", "click 123", "type 101 50", "click 124", "click 123", "type 101 20",
                  "click 124", "click 32"});
  GASEXCHANGE(0);
  ASSERT_EQ(nChannels[0], 3);
  EXPECT_EQ(HumidityUnits, 1);
  EXPECT_EQ(WaterDataChannel, 123);
  for (float v : channel(3)) EXPECT_NEAR(v, 1.23482f, 2e-5);
}

TEST_F(GasWindow, TheFlowChainKeepsTheRQOfTheCompanionWindow) {
  for (int32_t k = 0; k <= 50; ++k) PutDatum(0, 2, k, 50.0f);
  // Mode 2, wet; channel 2 holds 50 %RH at a constant 20 C; constant RQ 0.72.
  qvtest::script({"click 1", "click 6", "click 3", "click 1", "click 135", "click 2", "click 6", "click 202",
                  "type 101 760", "click 1", "click 2", "click 124", "click 11", "click 15", "click 123",
                  "type 101 20", "click 124", "type 101 0.72", "click 13", "click 32"});
  GASEXCHANGE(0);
  ASSERT_EQ(nChannels[0], 3);
  EXPECT_NEAR(RQ, 0.72f, 1e-6);
  for (float v : channel(3)) EXPECT_NEAR(v, 1.04696f, 2e-5);
}

TEST_F(GasWindow, ClosingTheChamberWindowCancelsTheRun) {
  RecordSCRIPT = 1;
  qvtest::script({"click 1", "click 3", "click 1", "click 135", "dialog 4 6"});
  GASEXCHANGE(0);
  EXPECT_EQ(ScriptCOUNT, 0);
  EXPECT_EQ(nChannels[0], 2);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
  EXPECT_EQ(channel(1), std::vector<float>(51, 1.0f));
}

TEST_F(GasWindow, TheConfigurationWindowsKeepOneOfTheirOwnModes) {
  struct Case {
    int16_t gas, entering;
    std::initializer_list<const char*> events;
    int16_t result, mode;
  };
  // VCO2 Mode 4 and Mask Mode 3 and VO2 Mask Mode 4 go on to the humidity chain even with dry
  // air: %RH, the pressure as it stands, the source list's close box (a constant RH).
  const Case cases[] = {
      {2, 5, {"click 6", "click 202", "click 1", "dialog 4 7", "click 124"}, 0, 4},
      {2, 9, {"click 6", "click 202", "click 1", "dialog 4 7", "click 124"}, 0, 8},
      {2, 10, {"key 13", "click 202", "click 1", "dialog 4 7", "click 124"}, 0, 8},
      {1, 7, {"click 7", "click 6"}, 0, 1},
      {1, 3, {"click 7", "click 6"}, 0, 6},
      {1, 3, {"click 7", "click 4", "click 6", "click 202", "click 1", "dialog 4 7", "click 124"}, 0, 9},
      {1, 8, {"dialog 4 6", "click 5", "click 6"}, 0, 5},
      {1, 2, {"dialog 4 6"}, 1, 2},
  };
  for (const Case& c : cases) {
    // The mode as it enters, with no run of the other gas before it.
    GasType = c.gas, FlowMode = c.entering, DryAir = 1, FlowModeGas = 0;
    qvtest::script(c.events);
    const int16_t r = FLOWSYSTEM();
    EXPECT_EQ(r, c.result) << "gas " << c.gas << " from " << c.entering;
    EXPECT_EQ(FlowMode, c.mode) << "gas " << c.gas << " from " << c.entering;
    EXPECT_FALSE(rt::windowExists(6));
  }
}

TEST_F(GasWindow, TheHumidityChainRefusesAPressureItCannotUse) {
  FlowMode = 1, DryAir = 0, realBP = 760.0f;
  // 0 and "abc" are refused (the warning's OK), 700 taken; constant RH 150 kept as 100; a
  // typed sensor temperature of 120 is asked again, showing 25.
  qvtest::script({"click 202", "type 101 0", "click 1", "click 1", "type 101 abc", "click 1", "click 1",
                  "type 101 700", "click 1", "click 123", "type 101 150", "click 124", "type 101 120", "click 124",
                  "click 124"});
  WaterComp(0);
  EXPECT_FLOAT_EQ(realBP, 700.0f);
  EXPECT_FLOAT_EQ(compRH, 100.0f);
  EXPECT_EQ(WaterDataChannel, 123);
  EXPECT_EQ(HumidityUnits, 1);
  EXPECT_EQ(SensorCompRHunit, 1);
  EXPECT_FLOAT_EQ(RHtemperature, 25.0f);
  EXPECT_EQ(RHtemperatureChannel, 0);
}

// The pressure field opens at the file's barometric pressure, the one its recording was made
// at, whatever an earlier run typed; a file with none shows the last one typed. The unit window
// is titled by what asks for the unit.
TEST_F(GasWindow, ThePressureFieldOpensAtTheFilesPressure) {
  struct Case {
    int16_t flag;
    float filePressure, typedBefore, taken;
    const char* unitTitle;
  } cases[] = {{0, 745.0f, 760.0f, 745.0f, "Flow Compensation: Humidity Units"},
               {0, 745.0f, 700.0f, 745.0f, "Flow Compensation: Humidity Units"},
               {0, 0.0f, 700.0f, 700.0f, "Flow Compensation: Humidity Units"},
               {1, 745.0f, 760.0f, 745.0f, "Humidity Correction: Sensor Units"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << c.flag << ", file " << c.filePressure << ", before " << c.typedBefore);
    recording(0).info.pressure = c.filePressure;
    realBP = c.typedBefore;
    GasType = c.flag == 1 ? 99 : 1, FlowMode = c.flag == 1 ? 99 : 1, DryAir = 0;
    std::string unitTitle;
    int looked = 0;
    qvtest::script({"click 202", "click 1", "click 2", "click 124"});
    rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
      if (looked++ > 0) return;
      unitTitle = rt::windowTitle(6);
      qvtest::script({"click 11", "key 13", "click 124"});
    });
    EXPECT_EQ(WaterComp(c.flag), 0);
    rt::script::setWaitHook(nullptr);
    EXPECT_FLOAT_EQ(realBP, c.taken);
    EXPECT_EQ(unitTitle, c.unitTitle);
  }
}

TEST_F(GasWindow, DoNotCompensateAndAStoredSensorTemperatureOutOfRange) {
  FlowMode = 1, DryAir = 0, RHtemperature = 120.0f;
  qvtest::script({"click 202", "type 101 500", "click 2", "click 1", "click 124", "click 124"});
  WaterComp(0);
  EXPECT_FLOAT_EQ(realBP, 760.0f);
  EXPECT_FLOAT_EQ(RHtemperature, 25.0f);
}

TEST_F(GasWindow, DryChambersAskNothing) {
  FlowMode = 5, DryAir = 1, HumidityUnits = 2, SensorCompRHunit = 0;
  WaterComp(0);
  EXPECT_EQ(SensorCompRHunit, 2);
}

TEST_F(GasWindow, ReturnKeepsTheChosenUnitAndTheAnalyserKeepsTheGasExchangeUnit) {
  GasType = 99, FlowMode = 99, HumidityUnits = 3;
  qvtest::script({"click 202", "click 1", "click 2", "click 124", "click 12", "key 13"});
  WaterComp(1);
  EXPECT_EQ(WaterDataChannel, 2);
  EXPECT_EQ(SensorCompRHunit, 2);
  EXPECT_EQ(HumidityUnits, 3);
}

TEST_F(GasWindow, ClosingTheFeO2ListFallsBackToTheConstantFeO2) {
  GasType = 3, RQ = 0.72f, FiH2O = 0.004f, MainDataChannel = 0;
  qvtest::script({"click 12", "click 15", "dialog 4 6"});
  RHVO2andVCO2();
  EXPECT_EQ(EWLO2CO2compensation, 3);
  EXPECT_FLOAT_EQ(RQ, 0.72f);
  EXPECT_FLOAT_EQ(FiH2O, 0.004f);
  EXPECT_EQ(MainDataChannel, 0);
}

TEST_F(GasWindow, TheFiH2OCalculatorRefusesAZeroPressure) {
  HumidityUnits = 2, FiH2O = 0.0f;
  qvtest::script({"type 2 20", "type 5 0", "click 10", "click 1", "type 5 760", "click 10", "click 11"});
  EstimateFiH2O();
  EXPECT_NEAR(FiH2O, 0.0230751f, 1e-6);
}

TEST_F(GasWindow, ABodyMassOfZeroWithAPerMassUnitGoesBackToTheWindow) {
  recording(0).info.bodyMass = 0;
  qvtest::script(
      {"click 1", "click 3", "click 1", "click 135", "click 6", "popup 41 2", "click 32", "click 1", "dialog 4 4"});
  GASEXCHANGE(0);
  EXPECT_EQ(nChannels[0], 2);
  EXPECT_EQ(channel(1), std::vector<float>(51, 1.0f));
}

// VO2 Mode 1 with wet incurrent air: typed flow, "not dry", channel 1, Mode 1, then the
// humidity chain's events, then "Compute".
static std::vector<const char*> wetMode1(std::initializer_list<const char*> chain) {
  std::vector<const char*> e = {"click 1", "click 6", "click 3", "click 1", "click 135", "click 1", "click 6"};
  e.insert(e.end(), chain);
  e.push_back("click 32");
  return e;
}

static void push(const std::vector<const char*>& events) {
  for (const char* e : events) ASSERT_TRUE(rt::script::pushLine(e)) << e;
}

TEST_F(GasWindow, AReplayInAFreshRunKeepsTheHumiditySensorTemperature) {
  // Constant 50 %RH at a typed sensor temperature of 20 C, recorded, then replayed after the
  // settings went back to those of a new run (37.5 C).
  RecordSCRIPT = 1;
  push(wetMode1({"click 202", "type 101 760", "click 1", "click 123", "type 101 50", "click 124", "click 123",
                 "type 101 20", "click 124"}));
  GASEXCHANGE(0);
  RecordSCRIPT = 0;
  ASSERT_EQ(ScriptCOUNT, 1);
  const std::vector<float> recorded = channel(1);
  EXPECT_NEAR(recorded[7], 1.23482f, 2e-5);

  makeO2File(2);
  freshSettings();
  autoscript = ScriptRunOnce = 1;
  GASEXCHANGE(1);
  EXPECT_EQ(ScriptStepFailed, 0);
  EXPECT_EQ(channel(1), recorded);

  // A step written before the temperatures were kept reads them as they stand.
  makeO2File(2);
  freshSettings();
  ScriptSequenceArray[1][3] = 1.0f;
  GASEXCHANGE(1);
  const double w37 = GetSaturationWaterVaporContent(37.5f) * 0.5 / 760.0;
  EXPECT_NEAR(GetDatum(0, 1, 7), 1.24922 * (1 - w37), 2e-5);
}

TEST_F(GasWindow, AHumiditySpikeIsComputedUndilutedCountedAndWarnedOutsideReplay) {
  // Channel 2: 2 kPa, with a 200 kPa spike at case 10.
  for (int32_t k = 0; k <= 50; ++k) PutDatum(0, 2, k, k == 10 ? 200.0f : 2.0f);
  const std::vector<float> kPa = channel(2);
  RecordSCRIPT = 1;
  std::vector<const char*> events = wetMode1({"click 201", "type 101 760", "click 1", "click 2", "click 124", "click 13",
                                              "click 15"});
  events.push_back("click 1");  // the warning's OK
  push(events);
  GASEXCHANGE(0);
  RecordSCRIPT = 0;
  ASSERT_EQ(rt::script::pendingCount(), 0u);
  const std::vector<float> recorded = channel(1);
  const double w = 2.0 * 7.50062 / 760.0;
  EXPECT_NEAR(recorded[9], 1.24922 * (1 - w), 2e-5);
  EXPECT_NEAR(recorded[10], 1.24922, 2e-5) << "the spike's case is computed without the correction";
  const std::string& log = CommentContainer[0];
  EXPECT_NE(log.find("; 1 cases without the humidity correction"), std::string::npos) << log;

  // The replay in a fresh run, and no warning to answer.
  makeO2File(2);
  for (int32_t k = 0; k <= 50; ++k) PutDatum(0, 2, k, kPa[size_t(k)]);
  freshSettings();
  autoscript = ScriptRunOnce = 1;
  GASEXCHANGE(1);
  EXPECT_EQ(ScriptStepFailed, 0);
  EXPECT_EQ(channel(1), recorded);
}

TEST_F(GasWindow, AConstantRHThatIsNoNumberIsRefusedWhenItIsTheSource) {
  FlowMode = 1, DryAir = 0;
  for (const char* bad : {"type 101 abc", "type 101 ", "type 101 nan"}) {
    SCOPED_TRACE(bad);
    compRH = 20.0f;
    // Refused by OK (the warning's OK follows), then by the close box, then 45 taken.
    qvtest::script({"click 202", "click 1", "click 123"});
    push({bad, "click 124", "click 1", bad, "dialog 4 7", "click 1", "type 101 45", "click 124", "click 124"});
    WaterComp(0);
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    EXPECT_EQ(WaterDataChannel, 123);
    EXPECT_FLOAT_EQ(compRH, 45.0f);
  }
  // With a channel chosen the field is not read: no message, the constant as it was.
  compRH = 20.0f;
  qvtest::script({"click 202", "click 1", "click 2", "type 101 abc", "click 124", "click 11", "click 15", "click 124"});
  WaterComp(0);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(WaterDataChannel, 2);
  EXPECT_FLOAT_EQ(compRH, 20.0f);
}

TEST_F(GasWindow, WithShowEquationTheWaterLossPageOpensAfterTheHumidityWindows) {
  GasType = 3;
  SEP = 1;
  const std::string shot = qvtest::tempDir("ewl-equation") + "/page.png";
  const std::string shotLine = "shot 14 " + shot;
  qvtest::script({"click 1", "click 3", "click 1", "click 135", "click 13", "click 15", "click 13", "click 15"});
  push({shotLine.c_str(), "click 10", "click 32"});
  GASEXCHANGE(0);
  SEP = 0;
  EXPECT_TRUE(std::filesystem::exists(shot)) << "window 14 was not open after the humidity windows";
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(nChannels[0], 3);
}

// A VO2 step of Mode 5 with channel 2 as its VCO2 companion, replayed.
static void replayMode5WithACompanion() {
  float* w = ScriptSequenceArray[1];
  w[1] = 8, w[3] = 1, w[4] = 1, w[5] = 0, w[9] = 5, w[12] = 1, w[14] = 1, w[15] = 0.85f, w[16] = 760;
  w[17] = 0.2095f, w[18] = 0.00038f, w[21] = 1, w[22] = 1, w[23] = 1, w[24] = 2, w[25] = 1;
  autoscript = ScriptRunOnce = 1;
  ScriptStepFailed = 0;
  GASEXCHANGE(1);
  autoscript = ScriptRunOnce = 0;
}

TEST_F(GasWindow, ARateCompanionIsReadInTheUnitItsLabelNames) {
  // 0.85 ml/min of CO2 from a 30 g animal, as each unit writes it; the flow is at STP.
  const double want = (100 * 0.01 - 0.2095 * 0.85) / (1 - 0.2095);
  const struct {
    const char* label;
    float value;
  } units[] = {{"VCO2 # 1; ml/min", 0.85f}, {"iVCO2; ml/hr", 51.0f}, {"VCO2; L/hr", 0.051f},
               {"VCO2; ml/[g hr]", 1.7f}, {"CO2 production", 0.85f}};
  for (const auto& u : units) {
    SCOPED_TRACE(u.label);
    makeO2File(2);
    for (int32_t k = 0; k <= 50; ++k) PutDatum(0, 2, k, u.value);
    SetChannelLabel(0, 2, u.label);
    replayMode5WithACompanion();
    EXPECT_EQ(ScriptStepFailed, 0) << ScriptFailureText;
    EXPECT_NEAR(GetDatum(0, 1, 7), want, want * 2e-6);
  }
  // Energy holds no gas volume; a rate per gram needs the mass.
  for (const char* label : {"VCO2; watts", "VCO2; ml/[g hr]"}) {
    SCOPED_TRACE(label);
    makeO2File(2);
    SetChannelLabel(0, 2, label);
    if (std::string(label).find("[g") != std::string::npos) recording(0).info.bodyMass = 0;
    qvtest::script({"click 1"});
    replayMode5WithACompanion();
    EXPECT_EQ(ScriptStepFailed, 1);
    EXPECT_NE(ScriptFailureText.find("Word [24]: The companion channel 2 is in"), std::string::npos) << ScriptFailureText;
    EXPECT_EQ(channel(1), std::vector<float>(51, 1.0f));
  }
}

// Each gas keeps its own companion: over VO2 with a %CO2 companion, then VCO2 with a %O2
// companion, then VO2 again (and the reverse), each list opens on its own gas's channel, so
// Return alone takes it. A channel chosen by hand is that gas's from then on, not the other's.
TEST_F(GasWindow, EachGasesCompanionListOpensOnItsOwnChannel) {
  const auto run = [&](int16_t gas, std::vector<std::string> pick) {
    GasType = gas;
    // Typed flow, channel 3 (a third gas channel, "O2 b"), mode 2 (VO2) or 1 (VCO2), a % companion.
    std::vector<std::string> events = {"key 13", "click 3", "click 135", gas == 1 ? "click 2" : "click 1", "key 13",
                                       "click 12"};
    events.insert(events.end(), pick.begin(), pick.end());
    events.insert(events.end(), {"key 13", "key 13"});
    for (const std::string& e : events) EXPECT_TRUE(rt::script::pushLine(e)) << e;
    GASEXCHANGE(0);
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    rt::script::clear();
    return VCO2channel;
  };
  for (bool vo2First : {true, false}) {
    SCOPED_TRACE(vo2First ? "VO2 first" : "VCO2 first");
    coretest::makeFile(0, 5, 50);
    for (int c = 1; c <= 5; ++c)
      for (int32_t k = 0; k <= 50; ++k) PutDatum(0, c, k, 0.5f);
    SetChannelLabel(0, 1, "O2 %");
    SetChannelLabel(0, 2, "CO2 %");
    SetChannelLabel(0, 3, "O2 b");
    SetChannelLabel(0, 4, "VO2 ml/min");
    SetChannelLabel(0, 5, "spare");
    recording(0).info = {.interval = 1, .flow = 100, .pressure = 760, .effectiveVolume = 1000, .bodyMass = 30};
    ResetGasExchangeSettings();
    const int16_t first = vo2First ? 1 : 2, second = vo2First ? 2 : 1;
    const auto own = [](int16_t gas) { return gas == 1 ? 2 : 1; };  // a VO2 run's %CO2, a VCO2 run's %O2
    EXPECT_EQ(run(first, {}), own(first));
    EXPECT_EQ(run(second, {}), own(second));
    EXPECT_EQ(run(first, {}), own(first));
    // Channel 5 chosen by hand as the first gas's companion: the other gas's list does not take it.
    EXPECT_EQ(run(first, {"click 5"}), 5);
    EXPECT_EQ(run(second, {}), own(second));
    EXPECT_EQ(run(first, {}), 5);
  }
}

// The flow column opens on the flow channel of the last run, else on a channel labelled a flow,
// never on a gas channel; with neither, Next waits for a flow channel to be clicked.
TEST_F(GasWindow, TheFlowColumnOpensOnAFlowChannelOrNone) {
  coretest::makeFile(0, 3, 50);
  for (int c = 1; c <= 3; ++c)
    for (int32_t k = 0; k <= 50; ++k) PutDatum(0, c, k, c == 3 ? 100.0f : 1.0f);
  SetChannelLabel(0, 1, "O2");
  SetChannelLabel(0, 2, "CO2 %");
  SetChannelLabel(0, 3, "Flow ml/min");
  recording(0).info = {.interval = 1, .flow = 999, .pressure = 760, .effectiveVolume = 1000, .bodyMass = 30};
  const std::vector<float> typedFlowRun = [&] {
    qvtest::script({"click 2", "click 3", "click 1", "key 13", "click 3", "key 13", "click 32"});
    GASEXCHANGE(0);
    return channel(4);
  }();
  EXPECT_EQ(LastFlowRateChannelannelUsed, 3);
  EXPECT_NEAR(typedFlowRun[1], 1.26502f, 2e-5) << "the flow channel's 100 ml/min, not the typed 999";

  // No channel named a flow and none chosen before: Return waits until the flow is clicked.
  SetChannelLabel(0, 3, "F");
  ResetGasExchangeSettings();
  qvtest::script({"click 2", "click 3", "click 1", "key 13", "click 7", "key 13", "click 3", "key 13", "click 32"});
  GASEXCHANGE(0);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(LastFlowRateChannelannelUsed, 3);
  EXPECT_EQ(channel(5), typedFlowRun);
}

// Water loss reads its O2 channel with O2's sign: prepared as a deflection going down (-0.40 %)
// and answered No under the FeO2 list, it gives what +0.40 % positive-going gives. The FeO2 list
// opens on the O2 channel (not the humidity channel), the FeCO2 list on the CO2 channel. A step
// records both answers; a step recorded before them reads both channels positive-going.
TEST_F(GasWindow, WaterLossReadsAPreparedO2ChannelWithItsSign) {
  coretest::makeFile(0, 3, 50);
  for (int32_t k = 0; k <= 50; ++k) PutDatum(0, 1, k, 15.0f), PutDatum(0, 2, k, -0.40f), PutDatum(0, 3, k, 0.34f);
  SetChannelLabel(0, 1, "dew point");
  SetChannelLabel(0, 2, "O2");
  SetChannelLabel(0, 3, "CO2");
  recording(0).info = {.interval = 1, .flow = 500, .pressure = 760, .effectiveVolume = 1000, .bodyMass = 30};
  FiH2O = 0.0104359f;
  GasType = 3;
  PositiveDeflections[1] = 1;
  RecordSCRIPT = 1;
  // Typed flow, the humidity channel 1 as a dew point, O2 and CO2 channels: Return takes each
  // list's own channel; O2 answered No.
  qvtest::script({"click 1", "click 3", "click 1", "click 135", "click 12", "click 15", "click 11", "type 102 0.0104359",
                  "click 15", "click 127", "key 13", "key 13", "click 32"});
  GASEXCHANGE(0);
  RecordSCRIPT = 0;
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(EWLOxygenChannel, 2);
  EXPECT_EQ(EWLCO2channel, 3);
  EXPECT_EQ(PositiveDeflections[1], 0);
  ASSERT_EQ(nChannels[0], 3) << "while recording the humidity channel takes the result";
  EXPECT_NEAR(GetDatum(0, 1, 1), 2.63422f, 5e-6) << "the page's example";
  const float* w = ScriptSequenceArray[1];
  EXPECT_EQ(w[3], 4.0f);
  EXPECT_EQ(w[2], 2.0f) << "O2 not positive-going, CO2 positive-going";

  const auto replayed = [&] {
    for (int32_t k = 0; k <= 50; ++k) PutDatum(0, 1, k, 15.0f);
    PositiveDeflections[1] = PositiveDeflections[2] = 1;
    autoscript = ScriptRunOnce = 1;
    GASEXCHANGE(1);
    autoscript = ScriptRunOnce = 0;
    EXPECT_EQ(ScriptStepFailed, 0);
    return GetDatum(0, 1, 1);
  };
  EXPECT_NEAR(replayed(), 2.63422f, 5e-6);
  ScriptSequenceArray[1][3] = 3.0f;
  EXPECT_NEAR(replayed(), 2.70442f, 5e-5) << "a step of the layout before reads the O2 channel as it stands";
}

TEST(GasChannelLabels, NameTheirGasAndHowItIsRead) {
  struct Case { const char* label; LabelHolds holds; bool names; };
  for (const Case c : {Case{"O2", LabelHolds::O2Percent, true}, {"O\u2082 %", LabelHolds::O2Percent, true},
                       {"FeO2", LabelHolds::O2Percent, true}, {"Oxygen", LabelHolds::O2Percent, true},
                       {"CO2 %", LabelHolds::O2Percent, false}, {"VO2 # 1; ml/min", LabelHolds::O2Percent, false},
                       {"CO2 %", LabelHolds::CO2Percent, true}, {"VCO2; ml/min", LabelHolds::CO2Percent, false},
                       {"VCO2; ml/min", LabelHolds::CO2Rate, true}, {"VO2; ml/min", LabelHolds::O2Rate, true},
                       {"VO2; ml/min", LabelHolds::CO2Rate, false}, {"flow ml/min", LabelHolds::Flow, true},
                       {"VO2; ml/min", LabelHolds::Flow, false}})
    EXPECT_EQ(labelHolds(c.label, c.holds), c.names) << c.label;
}
