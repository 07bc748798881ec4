// Humidity closes: for air of known temperature T_s, relative humidity and pressure B, every
// road by which the program learns how much of the air is water vapour gives the true fraction
// w = RH/100 x p_s(T_s) / B, whatever unit the sensor reads in and whatever temperature the flow
// meter is at. The truth is worked out here from physics (Goff-Gratch saturation pressure over
// water, the ideal gas law), apart from the program's own fits; the fits are allowed their own
// accuracy, 0.2 % of w.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculators/closed_system.h"
#include "respirometry/analyser_humidity.h"
#include "respirometry/constant_volume.h"
#include "respirometry/gas_kernel.h"
#include "respirometry/humidity.h"

using namespace qv;

namespace {

constexpr double kTorrPa = 133.322368;
// The gas constant of water vapour, J/(kg K): R / M = 8.314462618 / 0.01801528.
constexpr double kWaterGasConstant = 8.314462618 / 0.01801528;
constexpr double kFitAccuracy = 0.002;

// Saturation vapour pressure over water, torr (Goff-Gratch, the WMO form).
double saturationTorr(double celsius) {
  const double x = 373.15 / (celsius + 273.15);
  const double log10hPa = -7.90298 * (x - 1.0) + 5.02808 * std::log10(x) -
                          1.3816e-7 * (std::pow(10.0, 11.344 * (1.0 - 1.0 / x)) - 1.0) +
                          8.1328e-3 * (std::pow(10.0, -3.49149 * (x - 1.0)) - 1.0) + std::log10(1013.25);
  return std::pow(10.0, log10hPa) * 100.0 / kTorrPa;
}

// The temperature at which the vapour pressure is saturation, by halving.
double dewPoint(double torr) {
  double lo = -40.0, hi = 100.0;
  for (int i = 0; i < 100; ++i) (saturationTorr(0.5 * (lo + hi)) < torr ? lo : hi) = 0.5 * (lo + hi);
  return 0.5 * (lo + hi);
}

struct Air {
  double celsius, rh, torr;  // at the humidity sensor
  double vapourTorr() const { return rh / 100.0 * saturationTorr(celsius); }
  double w() const { return vapourTorr() / torr; }
};

// A reading of this air as a sensor of the unit gives it: 1 %RH, 2 dew point, 3 kPa, 4 ug/ml.
float reading(const Air& a, int16_t unit) {
  switch (unit) {
    case 1: return float(a.rh);
    case 2: return float(dewPoint(a.vapourTorr()));
    case 3: return float(a.vapourTorr() * kTorrPa / 1000.0);
    default: return float(a.vapourTorr() * kTorrPa / (kWaterGasConstant * (a.celsius + 273.15)) * 1000.0);
  }
}

const char* unitName(int16_t unit) {
  static const char* names[] = {"", "%RH", "dew point", "kPa", "ug/ml"};
  return names[unit];
}

// Room air, warm and saturated air, at sea level and at altitude; dew points from 16 to 37 C.
const Air kAirs[] = {{20, 80, 760}, {25, 60, 630}, {30, 50, 700}, {37, 100, 760}, {37, 60, 600}};

void expectFraction(double got, const Air& a, const std::string& road) {
  EXPECT_NEAR(got, a.w(), a.w() * kFitAccuracy)
      << road << ", air at " << a.celsius << " C, " << a.rh << " %RH, " << a.torr << " torr";
}

// Where the humidity and the sensor's temperature come from: channels, or (for a relative
// humidity) the typed constant RH and sensor temperature.
enum class Source { Channels, Typed };

// The water fraction the flow dilution takes: a constant-RQ VO2 Mode 1 result is the dry
// result times 1 - w.
double flowFraction(const Air& a, int16_t unit, float fileFlowCelsius, Source src = Source::Channels) {
  GasKernelSettings s;
  s.gasType = 1, s.flowMode = 1, s.dryAir = false;
  s.humidityUnits = unit, s.realBP = float(a.torr), s.RHtemperature = 0.0f;
  // The file's flow temperature reaches only the STP factor, which both results share.
  s.flowcon = float(a.torr / 760.0 * 273.15 / (fileFlowCelsius + 273.15));
  const std::vector<float> gas(3, 1.0f), humidity(3, reading(a, unit)), temperature(3, float(a.celsius));
  GasKernelInputs in;
  in.gas = gas;
  if (src == Source::Channels) {
    in.humidity = humidity;
    in.temperature = temperature;
  } else {
    s.compRH = float(a.rh), s.RHtemperature = float(a.celsius);
  }
  std::vector<float> wet(3), dry(3);
  computeGasExchange(s, in, wet);
  s.dryAir = true;
  computeGasExchange(s, in, dry);
  return 1.0 - double(wet[2]) / double(dry[2]);
}

// The water fraction behind the analyser compensation: a content read in the humid gas is
// (1 - w) of the dry one, and the compensation gives the dry one back.
double analyserFraction(const Air& a, int16_t unit, Source src = Source::Channels) {
  AnalyserHumiditySettings s;
  s.unit = unit, s.pw = float(946.369 / a.torr), s.RHtemperature = 0.0f;
  const double dry = 20.95;
  const std::vector<float> gas{0.0f, float(dry * (1.0 - a.w()))}, humidity{0.0f, reading(a, unit)},
      temperature{0.0f, float(a.celsius)};
  AnalyserHumidityInputs in{gas, humidity, temperature};
  if (src == Source::Typed) {
    in.humidity = {}, in.temperature = {};
    s.compRH = float(a.rh), s.RHtemperature = float(a.celsius);
  }
  std::vector<float> out(2);
  EXPECT_EQ(compensateAnalyser(s, in, out), 0);
  return 1.0 - double(gas[1]) / double(out[1]);
}

// The water fraction behind a water-loss run: with the excurrent O2 and CO2 as the incurrent
// and dry incurrent air, the animal's water is FR x w / (1 - w) of the dry flow.
double waterLossFraction(const Air& a, int16_t unit, Source src = Source::Channels) {
  GasKernelSettings s;
  s.gasType = 3, s.humidityUnits = unit, s.RHtemperature = 0.0f, s.filePressure = float(a.torr);
  s.ewlCompensation = 3, s.constantFeO2 = s.O, s.FiH2O = 0.0f, s.flow = 100.0f, s.waterFactor = 1.0f;
  const std::vector<float> gas(2, reading(a, unit)), temperature(2, float(a.celsius));
  GasKernelInputs in;
  in.gas = gas;
  if (src == Source::Channels) in.temperature = temperature;
  else s.RHtemperature = float(a.celsius);
  std::vector<float> out(2);
  computeGasExchange(s, in, out);
  return double(out[1]) / (100.0 + double(out[1]));
}

}  // namespace

TEST(HumidityCloses, EveryUnitAndRoadGivesTheTrueWaterFraction) {
  for (const Air& a : kAirs)
    for (int16_t unit = 1; unit <= 4; ++unit) {
      const std::string u = unitName(unit);
      for (float meter : {0.0f, 25.0f, 40.0f}) expectFraction(flowFraction(a, unit, meter), a, "flow dilution, " + u);
      expectFraction(analyserFraction(a, unit), a, "analyser compensation, " + u);
      // Water loss reads the excurrent humidity as a vapour pressure over the file's pressure,
      // and the incurrent one through the FiH2O estimate.
      expectFraction(waterLossFraction(a, unit), a, "water loss, " + u);
      const auto fi = estimateFiH2O(unit, reading(a, unit), float(a.celsius), float(a.torr));
      ASSERT_TRUE(fi) << u;
      expectFraction(*fi, a, "FiH2O estimate, " + u);
    }
}

// A relative humidity typed as a constant, with the sensor's temperature typed too, gives the
// fraction its channels would.
TEST(HumidityCloses, TypedHumidityAndSensorTemperatureGiveTheTrueWaterFraction) {
  for (const Air& a : kAirs) {
    for (float meter : {0.0f, 40.0f}) expectFraction(flowFraction(a, 1, meter, Source::Typed), a, "flow dilution, typed");
    expectFraction(analyserFraction(a, 1, Source::Typed), a, "analyser compensation, typed");
    expectFraction(waterLossFraction(a, 1, Source::Typed), a, "water loss, typed sensor temperature");
  }
}

TEST(HumidityCloses, ClosedChambersTakeTheTrueVapourOutOfTheirVolume) {
  for (const Air& a : kAirs) {
    ChamberDescription c;
    c.volume = 1000.0f, c.pressure = float(a.torr), c.celsius = float(a.celsius), c.humidity = float(a.rh);
    expectFraction(1.0 - dryChamberVolume(c) / 1000.0, a, "constant-volume chamber");
    ClosedSystemInputs in;
    in.pressure = float(a.torr), in.temperature = float(a.celsius), in.humidity = float(a.rh);
    expectFraction(closedSystemVapourTorr(in) / a.torr, a, "closed-system calculator");
  }
}
