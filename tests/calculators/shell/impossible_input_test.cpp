// Values no measurement can have (below absolute zero, no pressure, a humidity past 100 %,
// negative solutes, more vapour than air, flows, volumes and rates of 0 or less) are refused
// by each calculator with its message, and nothing of them is shown as a result or kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calculator_fixture.h"
#include "calculators/calculator_frame.h"
#include "calculators/commands.h"
#include "calculators/conversions.h"
#include "core/input_limits.h"
#include "calculators/ventilation.h"
#include "core/respirometry_settings.h"
#include "runtime/scripted.h"

using namespace qv;

namespace {

class ImpossibleInput : public calctest::CalculatorWindowTest {
 protected:
  // Runs a calculator on the records; the fields as the last click found them.
  calctest::Fields run(void (*open)(), const std::vector<std::string>& records) {
    seen.clear();
    heard.clear();
    for (const std::string& r : records) rt::script::pushLine(r);
    open();
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    EXPECT_FALSE(rt::windowExists(8));
    return seen.empty() ? calctest::Fields{} : seen.back();
  }
  // The warning windows shown (each plays its sound as it opens).
  int warnings() const { return int(std::count(heard.begin(), heard.end(), "bub3.mp3")); }
};

TEST(InputLimits, BoundsAndTheirSentences) {
  EXPECT_TRUE(withinLimit(-273.15, Limit::Temperature));
  EXPECT_FALSE(withinLimit(-273.16, Limit::Temperature));
  EXPECT_FALSE(withinLimit(0, Limit::AboveZero));
  EXPECT_TRUE(withinLimit(100, Limit::Percent));
  EXPECT_FALSE(withinLimit(100.01, Limit::Percent));
  EXPECT_TRUE(withinLimit(0, Limit::NotNegative));
  EXPECT_TRUE(withinLimit(NAN, Limit::AboveZero)) << "text that is no number is each window's own refusal";
  EXPECT_EQ(outsideLimitText("ambient temperature", "-300", Limit::Temperature),
            "The ambient temperature of -300 °C is below absolute zero (-273.15 °C).");
  EXPECT_EQ(outsideLimitText("flow rate", "0", Limit::AboveZero), "The flow rate must be greater than 0; it is 0.");
}

TEST_F(ImpossibleInput, PartialPressuresStoreNoPressureFromAirThatCannotBe) {
  const std::vector<std::vector<std::string>> cases = {
      {"type 111 0"},    {"type 111 -760"}, {"type 112 -300"}, {"type 113 -1"},
      {"type 113 101"},  {"type 115 120"},
      {"type 111 600", "type 112 100"},  // saturated at 100 degrees: more vapour than air
  };
  for (const auto& typed : cases) {
    meanValue = 7;
    std::vector<std::string> r = typed;
    r.insert(r.end(), {"key 13", "click 1", "click 21", "click 20"});  // the warning's OK, Store
    const calctest::Fields f = run(PO2CALC, r);
    EXPECT_EQ(warnings(), 1) << typed.back();
    EXPECT_EQ(f.at(116), "**") << typed.back();
    EXPECT_EQ(f.at(114), "**") << typed.back();
    EXPECT_EQ(meanValue, 7) << typed.back();
  }
}

TEST_F(ImpossibleInput, DissolvedOxygenKeepsNoRefusedSolutes) {
  const char* cases[] = {"type 104 -300", "type 105 -5",  "type 105 0",  "type 106 0",
                         "type 107 101",  "type 108 -1",  "type 109 -5"};
  for (const char* typed : cases) {
    salinity = 2;
    LastCalculatorResult = 0;
    // Refused; the other unit shows no result either.
    const calctest::Fields f = run(DissolvedO2CALC, {typed, "click 11", "click 1", "click 16", "click 14"});
    EXPECT_EQ(warnings(), 1) << typed;
    EXPECT_EQ(f.at(103), "**") << typed;
    EXPECT_EQ(f.at(101), "**") << typed;
    EXPECT_EQ(salinity, 2.0f) << typed;
    EXPECT_EQ(LastCalculatorResult, 0.0f) << typed;
  }
}

TEST_F(ImpossibleInput, WashoutWantsAVolumeAndAFlow) {
  for (const char* typed : {"type 11 -100", "type 11 0", "type 12 -100", "type 12 0"}) {
    const calctest::Fields f = run(ChamberWashout, {typed, "click 19", "click 1", "click 20"});
    EXPECT_EQ(warnings(), 1) << typed;
    EXPECT_EQ(f.at(13), "**") << typed;
  }
}

TEST_F(ImpossibleInput, Q10WantsRatesAboveZero) {
  const struct {
    const char* typed;
    const char* button;
    int field;
    const char* kept;
  } cases[] = {
      {"type 114 0", "click 1", 115, "1.1708"},   {"type 114 -1", "click 1", 115, "1.1708"},
      {"type 111 0", "click 1", 115, "1.1708"},   {"type 111 -2", "click 1", 115, "1.1708"},
      {"type 112 -300", "click 1", 115, "1.1708"}, {"type 115 -1", "click 2", 111, "2.20"},
      {"type 114 0", "click 2", 111, "2.20"},
  };
  for (const auto& c : cases) {
    LastCalculatorResult = 0;
    const calctest::Fields f = run(Q10adjust, {c.typed, c.button, "click 1", "click 3"});
    EXPECT_EQ(warnings(), 1) << c.typed;
    EXPECT_EQ(f.at(c.field), c.kept) << c.typed;
  }
  // A rate below 0 left in the adjusted value is not handed on.
  EXPECT_EQ(LastCalculatorResult, 1.1708f);
  run(Q10adjust, {"type 115 -1", "click 3"});
  EXPECT_EQ(LastCalculatorResult, 1.1708f);
}

TEST_F(ImpossibleInput, ClosedSystemKeepsNoRefusedGas) {
  const std::vector<std::vector<std::string>> cases = {
      {"type 111 -1000"}, {"type 111 0"},   {"type 112 -300"}, {"type 113 -760"}, {"type 113 0"},
      {"type 114 200"},   {"type 114 -5"},  {"type 210 120"},  {"type 211 -1"},
      {"type 112 100", "type 113 600", "type 114 100"},  // more vapour than the chamber's air
  };
  for (const auto& typed : cases) {
    FiO2 = 20.95f, FiCO2 = 0.038f;
    LastCalculatorResult = 0;
    std::vector<std::string> r = typed;
    r.insert(r.end(), {"click 1", "click 1", "click 2"});
    const calctest::Fields f = run(ClosedSystemRespirometry, r);
    EXPECT_EQ(warnings(), 1) << typed.back();
    for (int id : {212, 213, 214, 215}) EXPECT_EQ(f.at(id), "**") << typed.back();
    EXPECT_EQ(FiO2, 20.95f) << typed.back();
    EXPECT_EQ(FiCO2, 0.038f) << typed.back();
    EXPECT_EQ(LastCalculatorResult, 0.0f) << typed.back();
  }
}

TEST_F(ImpossibleInput, StpFlowStoresNoFlowFromAMeterThatCannotBe) {
  const FileInfo kept = recording(0).info;
  TheFileInUse = 0;
  FileSHORTS[0][kInUseWord] = 1;
  nCases[0] = 10;
  nChannels[0] = 1;
  recording(0).info.flow = 500, recording(0).info.flowTemperature = 20, recording(0).info.pressure = 750;
  const std::vector<std::vector<std::string>> cases = {
      {"type 112 -100"}, {"type 112 0"},     {"type 115 0"},   {"type 117 -300"},
      {"click 8", "type 118 -300"}, {"type 116 -800"},  // the meter's own pressure below none
      {"click 2", "type 113 -5"},  {"click 2", "type 114 0"},
  };
  for (const auto& typed : cases) {
    std::vector<std::string> r = typed;
    r.insert(r.end(), {"click 15", "click 1", "click 12", "click 13"});  // Compute, OK, Store
    const calctest::Fields f = run(STPflowAdjust, r);
    EXPECT_EQ(warnings(), 1) << typed.back();
    EXPECT_EQ(f.at(111), "**") << typed.back();
    EXPECT_EQ(bzots(), 1) << "nothing to store: " << typed.back();
    EXPECT_EQ(recording(0).info.flow, 500.0f) << typed.back();
  }
  FileSHORTS[0][kInUseWord] = 0;
  recording(0).info = kept;
}

TEST_F(ImpossibleInput, AltitudeWantsAPressure) {
  for (const char* typed : {"type 111 0", "type 111 -5"}) {
    const calctest::Fields f = run(ALTITUDE, {typed, "click 1", "click 1", "click 4"});
    EXPECT_EQ(warnings(), 1) << typed;
    EXPECT_EQ(f.at(112), "**") << typed;
  }
  // The simulation: a concentration past 100 % or no pressure changes nothing shown.
  for (const std::vector<std::string>& r :
       {std::vector<std::string>{"type 101 120", "click 1", "click 1", "click 4"},
        std::vector<std::string>{"type 113 0", "click 2", "click 1", "click 4"},
        std::vector<std::string>{"type 123 -1", "click 2", "click 1", "click 4"}}) {
    const calctest::Fields f = run(AltitudeSimulation, r);
    EXPECT_EQ(warnings(), 1) << r.front();
    EXPECT_EQ(f.at(131), "20.95") << r.front();
  }
}

TEST_F(ImpossibleInput, VentilationSaysWhyInItsNoteAndKeepsNothing) {
  BodyTemperature = 37, vTa = 25, vBP = 760, vRH = 50, calVol = 0.5f;
  const struct {
    const char* typed;
    const char* words;
  } cases[] = {
      {"type 113 -300", "below absolute zero"}, {"type 114 -300", "below absolute zero"},
      {"type 227 -300", "below absolute zero"}, {"type 115 0", "greater than 0"},
      {"type 117 150", "from 0 to 100 %"},       {"type 112 -1", "from 0 to 100 %"},
      {"type 118 -0.5", "greater than 0"},
  };
  for (const auto& c : cases) {
    const calctest::Fields f = run(VENTILATION, {c.typed, "click 2", "click 3"});
    EXPECT_NE(f.at(217).find(c.words), std::string::npos) << c.typed << ": " << f.at(217);
    for (int id : {214, 215, 216}) EXPECT_EQ(f.at(id), "**") << c.typed;
    EXPECT_EQ(BodyTemperature, 37.0f);
    EXPECT_EQ(vTa, 25.0f);
    EXPECT_EQ(vBP, 760.0f);
    EXPECT_EQ(vRH, 50.0f);
    EXPECT_EQ(calVol, 0.5f);
  }
}

TEST(ImpossibleConversions, TemperaturesBelowAbsoluteZeroAndNegativeHumidity) {
  const int E = kEnergyConversions, P = kPressureConversions;
  const struct {
    int category, item;
    float x, t;
    bool refused;
  } cases[] = {
      {E, 10, -459.67f, 20, false}, {E, 10, -500, 20, true}, {E, 11, -300, 20, true},
      {E, 12, -273.15f, 20, false}, {E, 12, -274, 20, true}, {P, 16, -300, 20, true},
      {P, 17, -300, 20, true},      {P, 22, -1, 20, true},   {P, 23, -5, 20, true},
      {P, 23, 50, -300, true},      {P, 22, 1, 20, false},   {E, 1, -300, 20, false},
  };
  for (const auto& c : cases) {
    const Conversion r = ConversionsCALCULATIONS(c.category, c.item, c.x, c.t);
    EXPECT_EQ(!r.refusal.empty(), c.refused) << c.category << "/" << c.item << " of " << c.x;
    if (c.refused) {
      EXPECT_EQ(conversionResultText(r), "**");
    }
  }
}

// A number past single precision is no number: "**", never a finite result made from it.
// A number beyond single precision is refused with its reason (one warning, its OK pressed), and
// no result is shown.
TEST_F(ImpossibleInput, NumbersBeyondSinglePrecisionAreRefusedWithTheirReason) {
  const struct {
    void (*open)();
    std::vector<std::string> records;
    int field;
  } cases[] = {
      {STPflowAdjust, {"click 2", "type 114 1e39", "click 15", "click 1", "click 13"}, 111},
      {ALTITUDE, {"type 112 1e39", "key 13", "click 1", "click 4"}, 111},
      {ChamberWashout, {"type 12 1e39", "click 19", "click 1", "click 20"}, 13},
      {[] { METABOLISM(0); }, {"type 112 1e39", "click 2", "click 1", "click 3"}, 117},
  };
  for (const auto& c : cases) {
    const calctest::Fields f = run(c.open, c.records);
    EXPECT_EQ(f.at(c.field), "**") << c.records[1];
    EXPECT_EQ(warnings(), 1) << c.records[1];
  }
}

}  // namespace
