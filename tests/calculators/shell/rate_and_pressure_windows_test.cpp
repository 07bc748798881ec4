// The flow, pressure, gas and rate calculator windows driven by scripted input.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "calculators/commands.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/fit_state.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/respirometry_settings.h"
#include "core/sounds.h"
#include "core/stats_state.h"
#include "runtime/numtext.h"
#include "runtime/scripted.h"
#include "runtime/sound.h"
#include "runtime/windows.h"
#include "support/qvtest.h"
#include "calculator_fixture.h"

using namespace qv;

namespace {

class RateAndPressureWindows : public calctest::CalculatorWindowTest {
 protected:
  void SetUp() override {
    CalculatorWindowTest::SetUp();
    slope = 0.125f;
  }
};

TEST_F(RateAndPressureWindows, WashoutTimesByPercentage) {
  const struct {
    const char* popup;
    const char* label;
    double minutes;
  } cases[] = {{nullptr, " 67% washout time:   ", 1.098612},
               {"popup 100 7", " 99% washout time:   ", 4.60517},
               {"popup 100 2", " 50% washout time:   ", 0.693147}};
  for (const auto& c : cases) {
    seen.clear();
    if (c.popup) qvtest::script({c.popup, "click 20"});
    else qvtest::script({"key 13", "click 20"});
    ChamberWashout();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back()[3], c.label);
    EXPECT_NEAR(number(seen.back()[13]), c.minutes, 1e-5) << c.label;
    EXPECT_FALSE(rt::windowExists(8));
  }
  // A flow of 0 has no washout time (refused: the warning's OK); the slope tests' value stays theirs.
  qvtest::script({"type 12 0", "click 19", "click 1", "click 20"});
  ChamberWashout();
  EXPECT_EQ(seen.back()[13], "**");
  EXPECT_EQ(seen.back()[12], "0");
  EXPECT_EQ(slope, 0.125f);
}

TEST_F(RateAndPressureWindows, WashoutOpensAtTheFilesFlow) {
  TheFileInUse = 0;
  recording(0).info.flow = 250;
  qvtest::script({"click 20"});
  ChamberWashout();
  EXPECT_EQ(seen.back()[12], " 250");
  recording(0).info.flow = 0;
  qvtest::script({"click 20"});
  ChamberWashout();
  EXPECT_EQ(seen.back()[12], "100");
}

TEST_F(RateAndPressureWindows, Q10AdjustsAndRefusesWhatHasNoAnswer) {
  qvtest::script({"click 1", "click 3"});
  Q10adjust();
  EXPECT_NEAR(number(seen.back()[115]), 1.1708, 5e-5);
  EXPECT_NEAR(LastCalculatorResult, 1.1708, 5e-5);

  qvtest::script({"type 112 37", "type 113 47", "type 114 1", "type 115 2", "click 2", "click 3"});
  Q10adjust();
  EXPECT_NEAR(number(seen.back()[111]), 2, 1e-6);
  EXPECT_EQ(bzots(), 0);

  // Equal temperatures give the error sound, a negative Q10 the warning; nothing changed.
  qvtest::script(
      {"type 113 37", "type 115 2", "click 2", "type 111 -1", "type 113 40", "click 1", "click 1", "click 3"});
  Q10adjust();
  EXPECT_EQ(bzots(), 1);
  EXPECT_EQ(seen.back()[111], "-1");
  EXPECT_EQ(seen.back()[115], "2");
  EXPECT_FLOAT_EQ(LastCalculatorResult, 2);
}

TEST_F(RateAndPressureWindows, PartialPressuresInEitherUnit) {
  qvtest::script({"click 20"});
  PO2CALC();
  EXPECT_NEAR(number(seen.back()[114]), 47.031, 0.01);
  EXPECT_NEAR(number(seen.back()[116]), 149.367, 0.01);
  EXPECT_EQ(seen.back()[211], "torr");

  // kPa converts the pressure shown once; torr while torr is chosen changes nothing.
  qvtest::script({"click 1", "click 2", "click 20"});
  PO2CALC();
  EXPECT_EQ(seen.back()[111], "101.325");
  EXPECT_EQ(seen.back()[211], "kPa");
  EXPECT_NEAR(number(seen.back()[114]), 6.2702, 1e-3);
  EXPECT_NEAR(number(seen.back()[116]), 19.914, 1e-2);

  qvtest::script({"type 113 0.01", "key 13", "click 21", "click 20"});
  PO2CALC();
  EXPECT_NEAR(number(seen.back()[114]), 0.0047031, 1e-6);
  EXPECT_NEAR(meanValue, 159.219, 2e-3);
  EXPECT_EQ(slope, 0.125f);

  // A file's own pressure is shown; one without is shown 760 and left as it was.
  TheFileInUse = 0;
  recording(0).info.pressure = 740;
  qvtest::script({"click 20"});
  PO2CALC();
  EXPECT_EQ(seen.back()[111], "740");
  recording(0).info.pressure = 0;
  qvtest::script({"type 111 abc", "key 13", "click 1", "click 21", "click 20"});
  PO2CALC();
  EXPECT_EQ(recording(0).info.pressure, 0.0f);
  EXPECT_EQ(seen.back()[116], "**");
  EXPECT_NEAR(meanValue, 159.219, 2e-3) << "no number is stored";
}

// An open file in slot 0 with the flow description of a recording.
void openFileWithFlow(float flow, float temperature, float pressure, float volume) {
  TheFileInUse = 0;
  FileSHORTS[0][kInUseWord] = 1;
  nCases[0] = 10;
  nChannels[0] = 1;
  FileSHORTS[0][kChangeMarkWord] = 0;
  recording(0).info.flow = flow, recording(0).info.flowTemperature = temperature;
  recording(0).info.pressure = pressure, recording(0).info.effectiveVolume = volume;
}

TEST_F(RateAndPressureWindows, StpFlowAveragesAndStoresOnlyAFlow) {
  qvtest::script({"type 117 20", "key 13", "click 13"});
  STPflowAdjust();
  EXPECT_NEAR(number(seen.back()[111]), 93.1776, 1e-3);
  EXPECT_NEAR(LastCalculatorResult, 93.17755, 1e-4);
  // Simple Math opens at the flow handed on.
  qvtest::script({"click 41"});
  SIMPLECALC();
  EXPECT_EQ(seen.back()[111], "93.1776");

  // 90, 100, 110 average 100; Show Average again recomputes.
  qvtest::script({"type 112 90", "key 13", "click 14", "type 112 100", "key 13", "click 14", "type 112 110",
                  "key 13", "click 14", "click 11", "click 11", "click 13"});
  STPflowAdjust();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_NEAR(number(seen[seen.size() - 2][111]), 100, 1e-3);
  EXPECT_NEAR(number(seen.back()[111]), 110, 1e-3);

  // Nothing to store: "**" leaves the file as it was.
  openFileWithFlow(500, 24.5f, 748, 1200);
  qvtest::script({"click 2", "type 114 0", "key 13", "click 1", "click 12", "click 13"});
  STPflowAdjust();
  EXPECT_EQ(seen.back()[111], "**");
  EXPECT_EQ(bzots(), 1);
  EXPECT_EQ(recording(0).info.flow, 500.0f);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);

  // SLPM: the file holds ml/min at 0 degrees and 760 torr, and has changes to save.
  qvtest::script({"type 112 100", "type 115 760", "type 117 20", "click 10", "click 12", "click 13"});
  STPflowAdjust();
  EXPECT_NEAR(number(seen.back()[111]), 0.0931776, 1e-6);
  EXPECT_NEAR(recording(0).info.flow, 93.1776, 1e-3);
  EXPECT_EQ(recording(0).info.flowTemperature, 0.0f);
  EXPECT_EQ(recording(0).info.pressure, 760.0f);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
}

// A mass-flow meter reads standard ml at its standard temperature and 760 torr: the room's
// pressure and the meter's temperature are dimmed, and what they hold does not enter.
TEST_F(RateAndPressureWindows, StpFlowOfAMassFlowMeterReadsItsStandardOnly) {
  std::vector<int> dimmed;
  qv::rt::setSoundObserver([&](const std::string& name) {
    if (name != "click.mp3" || !qv::rt::windowExists(8)) return;
    seen.push_back(fields());
    int states = 0;
    for (int id : {115, 116, 117, 3, 4, 5, 6}) states += qv::rt::buttonStateIn(8, id) == 0;
    dimmed.push_back(qv::rt::buttonStateIn(8, 118) == 0 ? -states : states);
  });
  qvtest::script({"type 112 500", "type 115 630", "type 117 25", "type 118 21.1", "click 15", "click 8", "click 15",
                  "click 7", "click 13"});
  STPflowAdjust();
  // A click is heard before its button acts: each shows what the one before it left.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_NEAR(number(seen[1][111]), 379.72, 0.005) << "volumetric: 500 x 630 / 760 x 273.15 / 298.15";
  EXPECT_EQ(dimmed[1], 0) << "only the calibration temperature is dimmed";
  EXPECT_NEAR(number(seen[2][111]), 464.146, 0.005) << "mass flow: 500 x 273.15 / 294.25";
  EXPECT_EQ(dimmed[2], 7) << "the pressures and the meter's temperature are dimmed";
  EXPECT_NEAR(number(seen[4][111]), 379.72, 0.005);
  EXPECT_EQ(dimmed[4], 0);
}

TEST_F(RateAndPressureWindows, AltitudeAndPressure) {
  openFileWithFlow(0, 0, 600, 0);
  qvtest::script({"click 1", "click 4"});
  ALTITUDE();
  EXPECT_NEAR(number(seen.back()[112]), 1875.7, 1e-6);
  qvtest::script({"click 1", "click 6", "click 6", "click 4"});
  ALTITUDE();
  EXPECT_EQ(seen.back()[112], "6153.87");
  qvtest::script({"type 112 1000", "key 13", "click 4"});
  ALTITUDE();
  EXPECT_NEAR(number(seen.back()[111]), 670.0, 1e-6);
  EXPECT_EQ(slope, 0.125f);

  // kPa: 101.325 is sea level exactly; 100 kPa stores 750.06 torr and marks the file.
  seen.clear();
  qvtest::script({"click 8", "type 111 101.325", "click 1", "type 111 100", "click 3", "click 4"});
  ALTITUDE();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(number(seen[2][112]), 0.0);
  EXPECT_NE(seen[2][112].find("0.000"), std::string::npos);
  EXPECT_NEAR(recording(0).info.pressure, 750.0617, 1e-3);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);

  // Nothing to store: no number or no pressure (refused with the reason, the warning's OK).
  FileSHORTS[0][kChangeMarkWord] = 0;
  qvtest::script({"type 111 abc", "click 3", "click 1", "type 111 0", "click 1", "click 1", "click 3", "click 1", "click 4"});
  ALTITUDE();
  EXPECT_EQ(bzots(), 0);
  EXPECT_EQ(seen.back()[112], "**");
  EXPECT_NEAR(recording(0).info.pressure, 750.0617, 1e-3);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
}

TEST_F(RateAndPressureWindows, AltitudeSimulation) {
  const struct {
    std::initializer_list<const char*> records;
    double simulated, concentration, difference;
    const char* baric;
  } cases[] = {
      {{"click 1"}, 750.5, 20.95, 0, "(hyperbaric)"},
      {{"type 111 3000", "type 121 0", "click 1"}, 520.7, 14.35, 239.3, "(hypobaric)"},
      {{"type 113 500", "type 123 750.5", "click 2"}, 500, 13.96, 250.5, "(hypobaric)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines(c.records.begin(), c.records.end());
    lines.push_back("click 4");
    for (const std::string& l : lines) ASSERT_TRUE(rt::script::pushLine(l));
    AltitudeSimulation();
    EXPECT_NEAR(number(seen.back()[113]), c.simulated, 1e-6);
    EXPECT_NEAR(number(seen.back()[131]), c.concentration, 1e-6);
    EXPECT_NEAR(number(seen.back()[141]), c.difference, 1e-3);
    EXPECT_EQ(seen.back()[143], c.baric);
  }
  EXPECT_NEAR(number(seen.back()[111]), 3322.5, 1e-6);
}

TEST_F(RateAndPressureWindows, ClosedSystemOpensAtTheGasSettingsAndKeepsThem) {
  FiO2 = 20.71f, FiCO2 = 0.04f;
  RHtemperature = 12.5f;
  qvtest::script({"type 114 100", "key 13", "click 2"});
  ClosedSystemRespirometry();
  EXPECT_EQ(seen.back()[210], "20.71");
  EXPECT_EQ(FiO2, 20.71f);
  EXPECT_EQ(RHtemperature, 12.5f);

  FiO2 = 20.95f, FiCO2 = 0.038f;
  qvtest::script({"click 2"});
  ClosedSystemRespirometry();
  EXPECT_NEAR(number(seen.back()[212]), 5.8568, 1e-3);
  EXPECT_NEAR(number(seen.back()[215]), 0.056737, 1e-5);
  EXPECT_NEAR(LastCalculatorResult, 0.056737, 1e-6);
  // The RQ, then no O2 drop; no CO2 rise forces the RQ.
  qvtest::script({"click 4", "click 6", "click 2"});
  ClosedSystemRespirometry();
  EXPECT_NEAR(number(seen.back()[212]), 4.8065, 1e-3);
  qvtest::script({"click 4", "type 117 0", "key 13", "click 2"});
  ClosedSystemRespirometry();
  EXPECT_EQ(number(seen.back()[212]), 0);
  EXPECT_NEAR(number(seen.back()[214]), 4.6546, 1e-3);
  qvtest::script({"type 118 0", "key 13", "click 2"});
  ClosedSystemRespirometry();
  EXPECT_EQ(number(seen.back()[214]), 0);
}

// The choices follow what is typed without a Calculate, and show the formula computed: with
// no CO2 rise, absorption while it is ticked, the RQ once it is not.
TEST_F(RateAndPressureWindows, ClosedSystemShowsTheChoiceItComputesAsTyped) {
  std::vector<std::vector<int>> states;  // absorbed, use [CO2], use RQ
  rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
    states.push_back({rt::buttonStateIn(8, 4), rt::buttonStateIn(8, 5), rt::buttonStateIn(8, 6)});
    qvtest::script({states.size() == 1 ? "click 4" : "click 2"});
  });
  qvtest::script({"type 118 0"});
  ClosedSystemRespirometry();
  rt::script::setWaitHook(nullptr);
  EXPECT_EQ(states, (std::vector<std::vector<int>>{{2, 0, 1}, {1, 0, 2}}));
}

TEST_F(RateAndPressureWindows, DissolvedOxygenShowsDefaultsAndWritesNothing) {
  openFileWithFlow(93.174f, 0, 0, 0);
  qvtest::script({"click 14"});
  DissolvedO2CALC();
  EXPECT_EQ(seen.back()[104], "10");
  EXPECT_EQ(seen.back()[105], "10000");
  EXPECT_EQ(seen.back()[106], "760");
  EXPECT_EQ(recording(0).info.flowTemperature, 0.0f);
  EXPECT_EQ(recording(0).info.pressure, 0.0f);
  EXPECT_EQ(recording(0).info.effectiveVolume, 0.0f);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);

  salinity = 2;
  qvtest::script({"type 105 1200", "type 108 35", "type 104 20", "click 11", "click 16", "click 14"});
  DissolvedO2CALC();
  EXPECT_NEAR(number(seen.back()[103]), 7.5702, 1e-3);
  EXPECT_EQ(seen.back()[115], "mg/L");
  EXPECT_EQ(salinity, 35.0f);
  EXPECT_NEAR(LastCalculatorResult, 7.5702, 1e-4);
}

}  // namespace
