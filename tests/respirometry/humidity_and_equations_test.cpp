// The rules behind the configuration, humidity and equation windows: which mode a window
// shows, which configurations need the humidity chain, the water-vapour numbers and the page
// of each equation.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/help.h"
#include "core/text_format.h"
#include "respirometry/commands.h"
#include "respirometry/equation_viewer.h"
#include "respirometry/flow_modes.h"
#include "respirometry/gas_kernel.h"
#include "respirometry/gas_settings.h"
#include "respirometry/humidity.h"
#include "respirometry/water_vapour.h"
#include "runtime/files.h"
#include "runtime/scripted.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

TEST(FlowModes, AWindowAlwaysShowsOneOfItsOwnModes) {
  struct Case {
    int16_t gas;
    FlowWindow window;
    int16_t entering, shown;
  };
  const Case cases[] = {
      {1, FlowWindow::Chambers, 3, 3},  {1, FlowWindow::Chambers, 7, 1},  {2, FlowWindow::Chambers, 5, 4},
      {2, FlowWindow::Chambers, 4, 4},  {2, FlowWindow::Chambers, 9, 1},  {1, FlowWindow::Masks, 3, 6},
      {1, FlowWindow::Masks, 10, 10},   {2, FlowWindow::Masks, 9, 8},     {2, FlowWindow::Masks, 10, 8},
      {2, FlowWindow::Masks, 2, 6},     {1, FlowWindow::Chambers, 0, 1},  {1, FlowWindow::Masks, 99, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(flowModeShown(c.gas, c.window, c.entering), c.shown)
        << "gas " << c.gas << " masks " << (c.window == FlowWindow::Masks) << " entering " << c.entering;
}

// A run of the other gas opens on the same set-up: the meter in the same place (incurrent air,
// excurrent air, behind a CO2 scrubber), as wet or dry, then that gas's own last mode of that
// set-up, chambers or masks where both gases have it, then an O2 analyser that sees the CO2 as
// the VCO2 set-ups' do. VO2's Mode 2 (push) is VCO2's Mode 1, not its Mode 2 (pull).
TEST(FlowModes, TheOtherGasOpensOnTheSameSetUp) {
  struct Case {
    int16_t gas, from, mode, last, carried;
  };
  const Case cases[] = {
      // VO2 to VCO2: each VO2 mode.
      {2, 1, 1, 0, 1},  {2, 1, 2, 0, 1},  {2, 1, 3, 0, 3},  {2, 1, 4, 0, 2},  {2, 1, 5, 0, 2},
      {2, 1, 6, 0, 1},  {2, 1, 7, 0, 6},  {2, 1, 8, 0, 6},  {2, 1, 9, 0, 8},  {2, 1, 10, 0, 8},
      // VCO2 to VO2: each VCO2 mode, with no VO2 mode before and with one of the same set-up.
      {1, 2, 1, 0, 2},  {1, 2, 1, 1, 1},  {1, 2, 2, 0, 5},  {1, 2, 2, 4, 4},  {1, 2, 3, 0, 3},
      {1, 2, 4, 0, 10}, {1, 2, 4, 9, 9},  {1, 2, 6, 0, 8},  {1, 2, 6, 7, 7},  {1, 2, 7, 0, 3},
      {1, 2, 8, 0, 10}, {1, 2, 8, 5, 10},
      // The same gas keeps its mode; a last mode of another set-up does not count.
      {1, 1, 4, 2, 4},  {2, 2, 3, 1, 3},  {1, 2, 1, 5, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(flowModeCarried(c.gas, c.from, c.mode, c.last), c.carried)
        << "gas " << c.gas << " from gas " << c.from << " mode " << c.mode << " last " << c.last;
  // There and back, each VO2 mode comes back to itself.
  for (int16_t m = 1; m <= 10; ++m) {
    const int16_t co2 = flowModeCarried(2, 1, m, 0);
    EXPECT_EQ(flowSetUpOf(2, co2).meter, flowSetUpOf(1, m).meter) << m;
    EXPECT_EQ(flowModeCarried(1, 2, co2, m), m) << m;
  }
}

TEST(FlowModes, TheHumidityChainFollowsExactlyTheWetFlowMeters) {
  std::vector<int> o2, co2;
  for (int16_t m = 1; m <= 10; ++m) {
    if (flowNeedsHumidity(1, m)) o2.push_back(m);
    if (flowNeedsHumidity(2, m)) co2.push_back(m);
  }
  EXPECT_EQ(o2, (std::vector<int>{1, 2, 9, 10}));
  EXPECT_EQ(co2, (std::vector<int>{1, 4, 8}));
  EXPECT_FALSE(flowNeedsHumidity(3, 1));
}

TEST(Humidity, LatentHeatAndTheFiH2OEstimate) {
  EXPECT_NEAR(latentHeat(0, 30.0f), 2429.839f, 1e-3);
  EXPECT_NEAR(latentHeat(1, 30.0f), 2501.2f, 1e-3);
  struct Case {
    int16_t unit;
    float reading, celsius, fi;
  };
  // Saturated at 17.53707 torr at 20 C; a vapour content by the gas law, 461.52 J/(kg K).
  const Case cases[] = {{2, 20.0f, 0.0f, 0.0230751f},
                        {1, 50.0f, 20.0f, 0.0115375f},
                        {3, 2.0f, 0.0f, 0.0197385f},
                        {4, 17.3f, 0.0f, 0.0215240f},
                        {4, 17.3f, 27.315f, 0.0236764f},
                        {0, 17.3f, 0.0f, 0.0215240f}};
  for (const Case& c : cases) {
    const auto fi = estimateFiH2O(c.unit, c.reading, c.celsius, 760.0f);
    ASSERT_TRUE(fi) << c.unit;
    EXPECT_NEAR(*fi, c.fi, c.fi * 2e-5) << "unit " << c.unit;
  }
  EXPECT_NEAR(GetSaturationWaterVaporContent(20.0f), 17.53707f, 2e-4);
  EXPECT_FALSE(estimateFiH2O(2, 20.0f, 0.0f, 0.0f));
  EXPECT_FALSE(estimateFiH2O(2, 20.0f, 0.0f, -5.0f));
}

// The water fraction w of the flow compensation, read back from a VO2 Mode 1 result (which
// is the dry result times 1 - w), the sensor at 20 C.
static float incurrentFraction(int16_t unit, float reading, float pressure) {
  GasKernelSettings s;
  s.gasType = 1, s.flowMode = 1, s.dryAir = false;
  s.humidityUnits = unit, s.compRH = reading, s.RHtemperature = 20.0f;
  s.realBP = pressure;
  const std::vector<float> gas(3, 1.0f), humidity(3, reading);
  GasKernelInputs in;
  in.gas = gas;
  if (unit != 1) in.humidity = humidity;
  std::vector<float> wet(3), dry(3);
  computeGasExchange(s, in, wet);
  s.dryAir = true;
  computeGasExchange(s, in, dry);
  return 1.0f - wet[2] / dry[2];
}

// The flow compensation and water loss read one water fraction from one air: the vapour's
// pressure over the real pressure, the saturation pressure for a relative humidity.
TEST(Humidity, TheFlowCompensationFraction) {
  EXPECT_NEAR(incurrentFraction(1, 50.0f, 760.0f), 0.5 * 17.53707 / 760, 2e-7);
  EXPECT_NEAR(incurrentFraction(1, 50.0f, 760.0f), *estimateFiH2O(1, 50.0f, 20.0f, 760.0f), 2e-7);
  // Water-vapour content: 10 ug/ml at 20 C is 1.352954 kPa by the gas law.
  EXPECT_NEAR(incurrentFraction(4, 10.0f, 760.0f), 0.0133526f, 2e-7);
  EXPECT_NEAR(incurrentFraction(3, 1.352954f, 760.0f), 0.0133526f, 2e-7);
}

// Every "Mode n" (not "Mask Mode n") and "Mask Mode n" named in a page.
static bool pageNames(const std::string& page, int16_t mode) {
  const bool mask = mode > 5;
  const std::string word = "Mode " + std::to_string(mask ? mode - 5 : mode);
  for (size_t at = page.find(word); at != std::string::npos; at = page.find(word, at + 1)) {
    const bool afterMask = at >= 5 && page.compare(at - 5, 5, "Mask ") == 0;
    if (afterMask == mask) return true;
  }
  return false;
}

TEST(EquationPages, EveryCombinationHasItsPageAndThePageNamesItsModes) {
  EXPECT_EQ(gasEquationPage(3, 2, 7), 145);
  EXPECT_EQ(gasEquationPage(2, 0, 5), 199);
  EXPECT_EQ(gasEquationPage(1, 1, 1), 199);
  EXPECT_EQ(gasEquationPage(1, 2, 3), 199);
  EXPECT_EQ(gasEquationPage(1, 0, 1), 146);
  EXPECT_EQ(gasEquationPage(2, 2, 1), 173);
  for (int16_t gas = 1; gas <= 2; ++gas)
    for (int16_t u = 0; u <= 2; ++u)
      for (int16_t m = 1; m <= 10; ++m) {
        if (gas == 2 && (m == 5 || m > 8)) continue;  // no such CO2 configuration
        const int16_t page = gasEquationPage(gas, u, m);
        const bool none = (gas == 2 && m == 5) || (gas == 1 && u != 0 && (m == 1 || m == 3 || m == 6));
        if (none) {
          EXPECT_EQ(page, 199) << gas << " " << u << " " << m;
          continue;
        }
        ASSERT_GE(page, 145) << gas << " " << u << " " << m;
        ASSERT_LE(page, 173) << gas << " " << u << " " << m;
        const auto bytes = rt::readWholeFile(explanatoryTextPath(page));
        ASSERT_TRUE(bytes) << page;
        EXPECT_TRUE(pageNames(std::string(bytes->begin(), bytes->end()), m))
            << "page " << page << " does not name mode " << m << " (gas " << gas << ", companion " << u << ")";
      }
}

// Every equation page is shown whole: its window grows with the page as far as the screen
// lets it, and no page is longer than that.
TEST(EquationPages, EveryPageFitsItsWindow) {
  qvtest::resetRuntime();
  rt::recordDrawing(true);
  std::set<std::string> faults;
  int shown = 0;
  rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
    if (rt::windowExists(14)) {
      ++shown;
      const std::vector<std::string> found =
          rt::fitFaults(14, rt::windowTitle(14), rt::shownItems(14), rt::shownBounds(14));
      for (const std::string& f : found) faults.insert("page " + std::to_string(HelpSubject) + ": " + f);
    }
    rt::script::pushLine("click 10");
  });
  const int16_t gas0 = GasType, u0 = UseVCO2, mode0 = FlowMode;
  for (int16_t gas = 1; gas <= 3; ++gas)
    for (int16_t u = 0; u <= 2; ++u)
      for (int16_t m = 1; m <= 10; ++m) {
        if (gasEquationPage(gas, u, m) == 199) continue;
        GasType = gas, UseVCO2 = u, FlowMode = m;
        SHOWGASEQUATION();
      }
  rt::script::setWaitHook(nullptr);
  rt::recordDrawing(false);
  GasType = gas0, UseVCO2 = u0, FlowMode = mode0;
  EXPECT_GT(shown, 40);
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << list;
}
