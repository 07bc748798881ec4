// Ventilation from open-flow plethysmography, apart from its window.
#include <gtest/gtest.h>

#include "calculators/ventilation.h"

using namespace qv;

namespace {

// A mouse at 25 C in a plethysmograph at 630 torr; a 0.5 ml injection deflected the pressure
// channel by 0.8 V, a breath by 0.025 V at the same gain; 3 breaths a second, 1.5 ml O2/min.
VentilationInputs worked() {
  VentilationInputs in;
  in.vo2 = 1.5f, in.fio2 = 20.95f, in.bodyT = 37, in.airT = 25, in.pressure = 630, in.deltaP = 0;
  in.rh = 50, in.rhT = 25, in.calVol = 0.5f, in.calGain = 1, in.calDef = 0.8f, in.sampGain = 1;
  in.sampDef = 0.025f, in.frequency = 3;
  return in;
}

}  // namespace

// The breath of chamber air, n moles of dry gas, takes up n R Ta / (Pt - Pc) in the chamber and
// n R Tb / (Pt - Pbs) in the lungs; the chamber sees the difference, which the calibration
// injection scales. Its minute volume at STPD is the same gas at 0 C, 760 torr and dry.
TEST(Ventilation, TheBreathsGrowthIsTheBarometricPlethysmographsSignal) {
  const VentilationResults r = VENTCALC(worked());
  // Saturation water vapour at 25 C and 37 C, torr.
  const double p25 = 23.75326, p37 = 47.03281, Pc = 0.5 * p25;
  const double chamberAir = 298.15 / (630 - Pc), lungAir = 310.15 / (630 - p37);
  const double injected = 0.025 / 0.8 * 0.5;
  const double vt = injected / (lungAir / chamberAir - 1);
  EXPECT_NEAR(r.Vt, vt, vt * 2e-5);
  EXPECT_NEAR(r.Vt, 0.1517270, 0.1517270 * 5e-5);
  EXPECT_NEAR(r.VtBTPS, vt * lungAir / chamberAir, vt * 4e-5);
  EXPECT_NEAR(r.VtBTPS, 0.1673520, 0.1673520 * 5e-5);
  EXPECT_FLOAT_EQ(r.Vmin, 3 * 60 * r.Vt);
  const double vminSTPD = 180 * vt * (630 - Pc) / 760 * 273.15 / 298.15;
  EXPECT_NEAR(r.EO2, 1.5 / (0.2095 * vminSTPD) * 100, 35.2 * 4e-5);
  EXPECT_NEAR(r.EO2, 35.18388, 35.18388 * 5e-5);
  EXPECT_TRUE(r.VtShown && r.VminShown && r.EO2Shown);
  EXPECT_TRUE(r.note.empty());

  VentilationInputs pressed = worked();
  pressed.deltaP = 100;
  EXPECT_NEAR(VENTCALC(pressed).Pt, 637.356, 1e-3);

  VentilationInputs twice = worked();
  twice.vo2 = 3;
  EXPECT_FLOAT_EQ(VENTCALC(twice).EO2, 2 * r.EO2);
}

TEST(Ventilation, ResultsThatAreNotFiniteAreNotShownAndSayWhy) {
  const struct {
    const char* what;
    void (*change)(VentilationInputs&);
    bool vt, vmin, eo2;
  } cases[] = {
      {"calibration volts 0", [](VentilationInputs& in) { in.calDef = 0; }, false, false, false},
      {"sample gain 0", [](VentilationInputs& in) { in.sampGain = 0; }, false, false, false},
      {"sample gain and volts 0", [](VentilationInputs& in) { in.sampGain = in.sampDef = 0; }, false, false, false},
      {"no total pressure", [](VentilationInputs& in) { in.pressure = 0; }, false, false, false},
      {"no more pressure than lung air's vapour", [](VentilationInputs& in) { in.pressure = 40; }, false, false, false},
      {"kP x kT = 1", [](VentilationInputs& in) { in.bodyT = in.airT = in.rhT = 25; in.rh = 100; }, false,
       false, false},
      {"frequency 0", [](VentilationInputs& in) { in.frequency = 0; }, true, true, false},
      {"no inhaled O2", [](VentilationInputs& in) { in.fio2 = 0; }, true, true, false},
  };
  for (const auto& c : cases) {
    VentilationInputs in = worked();
    c.change(in);
    const VentilationResults r = VENTCALC(in);
    EXPECT_EQ(r.VtShown, c.vt) << c.what;
    EXPECT_EQ(r.VminShown, c.vmin) << c.what;
    EXPECT_EQ(r.EO2Shown, c.eo2) << c.what;
    EXPECT_FALSE(r.note.empty()) << c.what;
  }
}
