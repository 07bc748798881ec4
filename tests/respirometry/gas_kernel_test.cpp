// The gas-exchange kernel against values worked out by hand from the equations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "respirometry/water_vapour.h"
#include "respirometry/gas_kernel.h"

using namespace qv;

namespace {

constexpr float kSTP = 0.359211f * 760.0f / 273.15f;  // file at 0 degrees C and 760 torr

GasKernelSettings base(int gas) {
  GasKernelSettings s;
  s.gasType = int16_t(gas);
  s.flowcon = kSTP;
  return s;
}

// One case of every channel; the result of case 1.
float one(const GasKernelSettings& s, float gas, std::vector<float> companion = {}, std::vector<float> humidity = {}) {
  std::vector<float> g(2, gas), out(2);
  if (!companion.empty()) companion.assign(2, companion[0]);
  if (!humidity.empty()) humidity.assign(2, humidity[0]);
  GasKernelInputs in;
  in.gas = g;
  in.companion = companion;
  in.humidity = humidity;
  computeGasExchange(s, in, out);
  EXPECT_EQ(out[0], out[1]);  // case 0 is processed like the others
  return out[1];
}

void near(float got, double want) { EXPECT_NEAR(got, want, std::abs(want) * 1e-5) << "want " << want; }

}  // namespace

TEST(GasKernel, TableOfCases) {
  struct Case {
    const char* what;
    GasKernelSettings s;
    float gas;
    std::vector<float> companion;
    double want;
  };
  auto vo2 = [](int mode) {
    GasKernelSettings s = base(1);
    s.flowMode = int16_t(mode);
    return s;
  };
  auto vco2 = [](int mode) {
    GasKernelSettings s = base(2);
    s.flowMode = int16_t(mode);
    return s;
  };
  GasKernelSettings wetCO2 = vo2(1);
  wetCO2.absorbCO2 = false;
  GasKernelSettings rateCO2 = vo2(4);
  rateCO2.useVCO2 = 1;
  GasKernelSettings pctCO2 = vo2(5);
  pctCO2.useVCO2 = 2;
  GasKernelSettings rateO2 = vco2(1);
  rateO2.useVCO2 = 1;
  GasKernelSettings pctO2 = vco2(3);
  pctO2.useVCO2 = 2;
  pctO2.absorbCO2 = false;
  GasKernelSettings negative = vo2(3);
  negative.positive = false;
  GasKernelSettings litres = vo2(3);
  litres.litres = true;
  litres.flow = 0.1f;
  const Case cases[] = {
      {"VO2 mode 3", vo2(3), 1.0f, {}, 1.26433},
      {"VO2 mode 1", vo2(1), 1.0f, {}, 1.24853},
      {"VO2 mode 1, CO2 not absorbed", wetCO2, 1.0f, {}, 1.24806},
      {"VO2 mode 2", vo2(2), 1.0f, {}, 1.03028},
      {"VO2 Mask Mode 3, pull without a scrubber", vo2(8), 1.0f, {}, 1.03188},
      {"VO2 mode 4, VCO2 channel", rateCO2, 1.0f, {0.8f}, 1.25421},
      {"VO2 mode 5, %CO2 channel", pctCO2, 1.0f, {0.8f}, 1.05243},
      {"VCO2 mode 1", vco2(1), 0.8f, {}, 0.798435},
      {"VCO2 mode 1, VO2 channel", rateO2, 0.8f, {1.0f}, 0.797950},
      {"VCO2 mode 3, %O2 channel, CO2 not absorbed", pctO2, 0.8f, {20.0f}, 0.797012},
      {"negative-going deflection", negative, -1.0f, {}, 1.26433},
      {"flow in L/min", litres, 1.0f, {}, 1.26433},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    near(one(c.s, c.gas, c.companion), c.want);
  }
}

// 0.8 % CO2 deflection, flow 100 ml/min at 0 C and 760 torr, FiCO2 0.038 %.
TEST(GasKernel, VCO2FromAVO2ChannelDownstreamTakesTheIncurrentShareOfVO2) {
  GasKernelSettings s = base(2);
  s.flowMode = 2;
  s.useVCO2 = 1;
  s.absorbCO2 = false;
  // (FR x dCO2 - FiCO2 x VO2) / (1 - FiCO2): a rate less a fraction of a rate.
  near(one(s, 0.8f, {1.0f}), (100 * 0.008 - 0.00038 * 1.0) / (1 - 0.00038) * kSTP);
  near(one(s, 0.8f, {1.0f}), 0.799486);
  s.absorbCO2 = true;
  near(one(s, 0.8f, {1.0f}), 0.799562);
}

TEST(GasKernel, ConstantRQMode1BalancesTheFlowChangeOfItsRQ) {
  GasKernelSettings s = base(2);
  s.RQ = 1.0f;
  near(one(s, 0.8f), 0.799562);  // RQ 1: the flow does not change
  s.RQ = 0.85f;
  const float constantRQ = one(s, 0.8f);
  near(constantRQ, 0.798435);
  // The same as from a VO2 channel that holds VCO2 / RQ.
  GasKernelSettings fromVO2 = s;
  fromVO2.useVCO2 = 1;
  near(one(fromVO2, 0.8f, {constantRQ / kSTP / 0.85f}), constantRQ);
}

TEST(GasKernel, BehindACO2ScrubberEveryCompanionGivesTheSameVCO2) {
  for (int16_t mode : {3, 7}) {
    SCOPED_TRACE(mode);
    GasKernelSettings rq = base(2);
    rq.flowMode = mode;
    rq.C = 0.0f;
    const float fromRQ = one(rq, 0.8f);
    near(fromRQ, 100 * 0.008 / (1 - 0.008) * kSTP);
    near(fromRQ, 0.806010);
    GasKernelSettings rate = rq, percent = rq;
    rate.useVCO2 = 1, percent.useVCO2 = 2;
    near(one(rate, 0.8f, {fromRQ / kSTP / 0.85f}), fromRQ);
    near(one(percent, 0.8f, {0.9f}), fromRQ);
    // With incurrent CO2 the two channels agree when the VO2 channel holds what the O2
    // deflection means: VO2 = FRe x (dO2 + FiO2 (dO2 - dCO2) / (1 - FiO2 - FiCO2)).
    for (GasKernelSettings* t : {&rate, &percent}) t->C = 0.004f, t->absorbCO2 = false;
    const double dO2 = 0.009, dCO2 = 0.008, Ci = 0.004, O = 0.2095;
    const double FRe = 100 / (1 - Ci - dCO2);
    const double vo2 = FRe * (dO2 + O * (dO2 - dCO2) / (1 - O - Ci));
    near(one(rate, 0.8f, {float(vo2)}), (FRe * dCO2 - Ci * vo2) / (1 - Ci) * kSTP);
    near(one(percent, 0.8f, {0.9f}), one(rate, 0.8f, {float(vo2)}));
  }
}

TEST(GasKernel, AFlowMeterThatSeesHumidAirIsCorrectedWhateverTheDryAnswer) {
  // 50 %RH at 20 C, 760 torr: w = 0.0115375, half the saturation pressure at 20 C over 760 torr.
  auto humid = [](int gas, int16_t mode) {
    GasKernelSettings s = base(gas);
    s.flowMode = mode;
    s.dryAir = true;
    s.humidityUnits = 1, s.compRH = 50.0f, s.RHtemperature = 20.0f;
    return s;
  };
  GasKernelSettings co2Mode4 = humid(2, 4), dryMode2 = base(2);
  dryMode2.flowMode = 2;
  const double mode2 = 100 * 0.0075 * kSTP;  // the incurrent CO2 is absorbed
  near(one(dryMode2, 0.75f), mode2);
  near(one(co2Mode4, 0.75f), mode2 * (1 - 0.0115375));
  const struct {
    int gas;
    int16_t mode;
  } always[] = {{1, 9}, {1, 10}, {2, 8}};
  for (const auto& a : always) {
    GasKernelSettings wet = humid(a.gas, a.mode), dry = wet;
    dry.humidityUnits = 0;
    near(one(wet, 0.8f), one(dry, 0.8f) * (1 - 0.0115375));
  }
}

TEST(GasKernel, AWaterFractionOutsideZeroToOneLeavesItsCaseUndiluted) {
  // 1.0 kPa at 760 torr is w = 7.50062 / 760, whatever the temperatures.
  GasKernelSettings s = base(1);
  s.dryAir = false;
  s.humidityUnits = 3;
  std::vector<float> gas(6, 1.0f), kPa = {1.0f, 1.0f, 200.0f, -5.0f, NAN, 1.0f}, out(6);
  gas[5] = NAN;
  kPa[5] = 300.0f;  // a spike at a gap of the gas channel is not counted
  GasKernelInputs in;
  in.gas = gas;
  in.humidity = kPa;
  EXPECT_EQ(computeGasExchange(s, in, out), 2);
  const double dry = 1.24853, w = 7.50062 / 760.0;
  near(out[1], dry * (1 - w));
  near(out[2], dry);
  near(out[3], dry);
  EXPECT_TRUE(std::isnan(out[4])) << "a gap in the reading stays a gap";
  EXPECT_TRUE(std::isnan(out[5]));
}

TEST(GasKernel, IncurrentHumidityScalesWithPressureOnce) {
  GasKernelSettings s = base(1);
  s.dryAir = false;
  s.humidityUnits = 1;
  s.compRH = 50.0f;
  s.RHtemperature = 20.0f;
  // w = 0.5 x 17.53707 / B: the dry flow is 1 - w of the metered one.
  near(one(s, 1.0f), 1.24853 * (1 - 0.5 * 17.53707 / 760));
  s.realBP = 600.0f;
  near(one(s, 1.0f), 1.24853 * (1 - 0.5 * 17.53707 / 600));
  // Dry air, or a mode without dilution, ignores the reading.
  s.dryAir = true;
  near(one(s, 1.0f), 1.24853);
  s.dryAir = false;
  s.flowMode = 3;
  near(one(s, 1.0f), 1.26433);
  // A dew point with no humidity channel has nothing to read: no correction.
  s.flowMode = 1;
  s.humidityUnits = 2;
  near(one(s, 1.0f), 1.24853);
}

// Water loss is the water the dry flow carries out less what it brings in: FeH2O / (1 - FeH2O)
// of the dry excurrent flow, FR (1 - FiO2 (1 - RQ)) / (1 - FeO2 (1 - RQ)) when the CO2 comes from
// the RQ, or FR (1 - FiO2 - FiCO2) / (1 - FeO2 - FeCO2) from an O2 and a CO2 channel.
TEST(GasKernel, WaterLoss) {
  GasKernelSettings s = base(3);
  const auto loss = [](double torr, double FeO2Ratio, double FiH2O) {
    const double Fe = torr / 760;
    return (Fe / (1 - Fe) * FeO2Ratio - FiH2O / (1 - FiH2O)) * 100 * 0.8036;
  };
  const auto byRQ = [](double FeO2) { return (1 - 0.2095 * 0.15) / (1 - FeO2 * 0.15); };
  s.humidityUnits = 3;  // 1 kPa is 7.50062 torr
  s.ewlCompensation = 3;
  s.constantFeO2 = 0.2095f;
  near(one(s, 1.0f), loss(7.500617, 1, 0));
  near(one(s, 1.0f), 0.800997);
  s.constantFeO2 = 0.2050f;
  near(one(s, 1.0f), loss(7.500617, byRQ(0.2050), 0));
  s.constantFeO2 = 0.2095f;
  s.humidityUnits = 2;
  near(one(s, 20.0f), loss(GetSaturationWaterVaporContent(20.0f), 1, 0));
  // An unknown unit leaves W at 0: only the incurrent water remains.
  s.humidityUnits = 0;
  s.FiH2O = 0.01f;
  near(one(s, 20.0f), -0.01 / 0.99 * 100 * 0.8036);
  // The dry fractions of an O2 and a CO2 channel: the example of the balance, FR 500.
  s.humidityUnits = 3, s.FiH2O = 0, s.flow = 500, s.ewlCompensation = 1, s.C = 0, s.waterFactor = 1;
  const std::vector<float> gas(2, 0.01f * 760 / 7.500617f), o2(2, 0.5f), co2(2, 0.425f);
  std::vector<float> out(2);
  GasKernelInputs in;
  in.gas = gas, in.ewlO2 = o2, in.ewlCO2 = co2;
  computeGasExchange(s, in, out);
  near(out[1], 5.045718);
}

TEST(GasKernel, InstantaneousRecoversAWashedOutStep) {
  const double e = std::exp(-double(1.0f * 0.0166667f / 1000.0f * 500.0f));
  for (float entry0 : {0.0f, 5.0f}) {
    std::vector<float> u(301, 0.0f), d(301, 0.0f), out(301);
    for (size_t i = 100; i < u.size(); ++i) u[i] = 1.0f;
    for (size_t i = 1; i < u.size(); ++i) d[i] = float(d[i - 1] + (u[i] - d[i - 1]) * (1.0 - e));
    d[0] = entry0;
    GasKernelSettings s = base(1);
    s.flowMode = 3;
    s.instantaneous = true;
    s.flow = 500.0f;
    s.flowcon = 1.0f;
    GasKernelInputs in;
    in.gas = d;
    computeGasExchange(s, in, out);
    const float scale = 500.0f * 0.01f / (1.0f - 0.2095f);
    EXPECT_NEAR(out[0], entry0 * scale, 1e-4);
    for (size_t i = 1; i < u.size(); ++i) EXPECT_NEAR(out[i], u[i] * scale, 2e-3) << "case " << i;
  }
}

// The corrected deflection stands for FiO2 - FeO2 in the whole balance: FR 500, effective
// volume 1200 ml, 1 s, 0.5 % then 0.502 %.
TEST(GasKernel, InstantaneousUsesTheCorrectedDeflectionThroughout) {
  GasKernelSettings s = base(1);
  s.instantaneous = true;
  s.flow = 500.0f;
  s.effectiveVolume = 1200.0f;
  s.flowcon = 1.0f;
  const std::vector<float> d = {0.5f, 0.5f, 0.502f};
  std::vector<float> out(3);
  GasKernelInputs in;
  in.gas = d;
  computeGasExchange(s, in, out);
  const double e = std::exp(-double(1.0f * 0.0166667f / 1200.0f * 500.0f));
  const double x = 0.005 + 0.00002 / (1 - e);
  near(out[2], 500 * x / (0.7905 + x));
  near(out[2], 4.941198);
}

// A %CO2 companion is washout-corrected as the deflection is, with the same flow, interval
// and volume: Mode 5, FR 500, effective volume 1000 ml, 1 s, FiO2 20.95 %, FiCO2 0; the
// deflection 0.4 then 0.401 %, the CO2 0.34 then 0.3408 %. Read one interval late, the CO2
// gave 2.840625 ml/min.
TEST(GasKernel, InstantaneousCorrectsAPercentCompanionAsTheDeflection) {
  GasKernelSettings s = base(1);
  s.flowMode = 5;
  s.useVCO2 = 2;
  s.instantaneous = true;
  s.flow = 500.0f;
  s.effectiveVolume = 1000.0f;
  s.flowcon = 1.0f;
  s.C = 0.0f;
  const std::vector<float> d = {0.4f, 0.4f, 0.401f}, co2 = {0.34f, 0.34f, 0.3408f};
  std::vector<float> out(3);
  GasKernelInputs in;
  in.gas = d;
  in.companion = co2;
  computeGasExchange(s, in, out);
  // The samples hold 0.001 % steps to single precision, which the correction multiplies by 120.
  EXPECT_NEAR(out[2], 2.713944, 5e-5);
  // VCO2 from the %O2 of the same recording, with incurrent CO2 (Mode 2): the O2 is corrected
  // too, so the result is the one of the corrected O2 given as it stands.
  GasKernelSettings v = base(2);
  v.flowMode = 2, v.useVCO2 = 2, v.instantaneous = true, v.flow = 500.0f, v.effectiveVolume = 1000.0f;
  v.flowcon = 1.0f, v.absorbCO2 = false, v.C = 0.0004f;
  in.gas = co2, in.companion = d;
  computeGasExchange(v, in, out);
  const double e = std::exp(-double(1.0f * 0.0166667f / 1000.0f * 500.0f));
  const double x = 0.00340 + 0.000008 / (1 - e), c = 0.004 + 0.00001 / (1 - e), O = 0.2095, C = 0.0004;
  near(out[2], 500 * (x * (1 - O) - C * c) / (1 - O - C));
}

// The saturation pressure against the IAPWS saturation pressure of water (Wagner and Pruss),
// within the 0.4 % its pages give; the density and the pressure are one by the gas law, whose
// gas constant of water vapour is R / M = 461.52 J/(kg K): 10 ug/ml at 25 C is 10.32108 torr,
// 1 g/L at 0 C 945.565 torr.
TEST(WaterVapour, SaturationFunctions) {
  struct Case {
    float t;
    double iapwsTorr;
  };
  const Case cases[] = {{-10, 2.14917}, {0, 4.58447}, {4, 6.10185},  {10, 9.21160},
                        {20, 17.5454}, {37, 47.1217}, {60, 149.618}, {100, 760.698}};
  for (const Case& c : cases) {
    const double p = GetSaturationWaterVaporContent(c.t);
    EXPECT_LT(p, c.iapwsTorr) << c.t;
    EXPECT_GT(p, c.iapwsTorr * (1 - 0.004)) << c.t;
    EXPECT_NEAR(p, vapourTorrOfDensity(saturationVapourDensity(c.t), c.t), p * 1e-7) << c.t;
  }
  EXPECT_NEAR(GetSaturationWaterVaporContent(20), 17.5454, 17.5454 * 0.0005);
  EXPECT_NEAR(vapourTorrOfDensity(0.01f, 25.0f), 10.32108, 2e-5);
  EXPECT_NEAR(vapourTorrOfDensity(1.0f, 0.0f), 945.565, 1e-3);
  EXPECT_NEAR(units::kWaterVapourGasConstant, 461.5228, 1e-4);
}

// 0 degrees C is 273.15 K: a flow at 760 torr and 0 C is at STP already, as the STP Adjustment's
// Store leaves it, and is corrected no further.
TEST(GasKernel, TheSTPFactorIsOneAtSTP) {
  EXPECT_EQ(stpFactor(760.0f, 0.0f), 1.0f);
  EXPECT_NEAR(stpFactor(630.0f, 25.0f), 630.0 / 760 * 273.15 / 298.15, 1e-7);
  EXPECT_NEAR(stpFactor(748.0f, 24.5f), 0.3594079 * 748 / 297.65, 1e-6);
}

// The computation handed a settings struct and the channels alone, no state of the program set:
// every set-up of a table of them gives what it gave when the window first handed its settings
// over (the bits of each result). Flow 500 ml/min and up at 745 torr and 23 deg C, a sample every
// 2 s, 500 ml of effective volume.
TEST(GasKernel, HandedItsSettingsItGivesTheResultsItGaveBefore) {
  struct SetUp {
    int gas, mode, companion, humidity, ewl;
    bool instantaneous, dry, absorb, positive;
  };
  const struct {
    SetUp c;
    double out[6];
  } golden[] = {
      {{1, 1, 0, 0, 3, false, true, true, true},
       {0x1.35a2f8p+2, 0x1.499982p+2, 0x1.5dc134p+2,
        0x1.7219f8p+2, 0x1.86a3b2p+2, 0x1.9b5e58p+2}},
      {{1, 2, 2, 0, 3, false, true, true, true},
       {0x1.085f3ap+2, 0x1.1ac298p+2, 0x1.2d55b8p+2,
        0x1.40188ep+2, 0x1.530b08p+2, 0x1.662d2p+2}},
      {{1, 3, 0, 1, 3, false, false, true, true},
       {0x1.38f74ep+2, 0x1.4d5a2ap+2, 0x1.61f53cp+2,
        0x1.76c886p+2, 0x1.8bd406p+2, 0x1.a117c2p+2}},
      {{1, 4, 1, 0, 3, true, true, false, true},
       {0x1.37bec4p+2, 0x1.b2c75cp+3, 0x1.bcecc6p+3,
        0x1.c72d4cp+3, 0x1.d18928p+3, 0x1.dc008p+3}},
      {{1, 5, 2, 2, 3, false, true, true, false},
       {-0x1.e8cd26p+0, -0x1.f4e33cp+0, -0x1.008a8ep+1,
        -0x1.06b17p+1, -0x1.0ce63ap+1, -0x1.1328fp+1}},
      {{1, 6, 0, 0, 3, false, true, true, true},
       {0x1.35a2f8p+2, 0x1.499982p+2, 0x1.5dc134p+2,
        0x1.7219f8p+2, 0x1.86a3b2p+2, 0x1.9b5e58p+2}},
      {{1, 7, 2, 0, 3, false, true, true, true},
       {0x1.370692p+2, 0x1.4b3802p+2, 0x1.5f9f32p+2,
        0x1.743c18p+2, 0x1.890eb4p+2, 0x1.9e16fap+2}},
      {{1, 9, 0, 3, 3, false, false, true, true},
       {0x1.a85fd8p+1, 0x1.b6be44p+1, 0x1.c3c8a8p+1,
        0x1.cf78eep+1, 0x1.d9c91ap+1, 0x1.e2b328p+1}},
      {{1, 10, 2, 0, 3, true, true, true, true},
       {0x1.092422p+2, 0x1.851f76p+3, 0x1.8e7926p+3,
        0x1.97ec6ap+3, 0x1.a17994p+3, 0x1.ab20c2p+3}},
      {{2, 1, 0, 0, 3, false, true, true, true},
       {0x1.748d2cp-6, 0x1.c1ba3p-6, 0x1.07e556p-5,
        0x1.2f5f5p-5, 0x1.574b02p-5, 0x1.7fa86ep-5}},
      {{2, 2, 2, 0, 3, false, true, true, true},
       {0x1.748e04p-6, 0x1.c1bb68p-6, 0x1.07e62ep-5,
        0x1.2f6068p-5, 0x1.574c68p-5, 0x1.7faa2ap-5}},
      {{2, 3, 1, 0, 3, false, true, false, true},
       {0x1.6ae436p-6, 0x1.b78352p-6, 0x1.02834ap-5,
        0x1.29b6f6p-5, 0x1.515cb6p-5, 0x1.797486p-5}},
      {{2, 8, 0, 1, 3, false, false, true, true},
       {0x1.71060ep-6, 0x1.bd2d06p-6, 0x1.050d24p-5,
        0x1.2be67p-5, 0x1.5321fap-5, 0x1.7abf4p-5}},
      {{2, 4, 2, 0, 3, true, true, true, false},
       {-0x1.748e04p-6, -0x1.494e98p-3, -0x1.5309bcp-3,
        -0x1.5ce144p-3, -0x1.66d53p-3, -0x1.70e59ap-3}},
      {{3, 1, 0, 1, 1, false, true, true, true},
       {0x1.cc2d86p-4, 0x1.f58b0ep-4, 0x1.0fe888p-3,
        0x1.25813ap-3, 0x1.3b912p-3, 0x1.5219b2p-3}},
      {{3, 1, 0, 2, 2, false, true, true, true},
       {0x1.2d93ap+1, 0x1.31906cp+1, 0x1.359774p+1,
        0x1.39a8d2p+1, 0x1.3dc498p+1, 0x1.41eadap+1}},
      {{3, 1, 0, 1, 3, true, true, true, true},
       {0x1.201a06p-3, 0x1.39ffc4p-3, 0x1.54770ep-3,
        0x1.6f81b6p-3, 0x1.8b21ap-3, 0x1.a758a2p-3}},
  };
  const auto ramp = [](float a, float b) {
    std::vector<float> v(7);
    for (int k = 0; k < 7; ++k) v[size_t(k)] = a + b * float(k);
    return v;
  };
  for (const auto& g : golden) {
    const SetUp& c = g.c;
    SCOPED_TRACE("gas " + std::to_string(c.gas) + " mode " + std::to_string(c.mode));
    GasKernelSettings s;
    s.gasType = int16_t(c.gas), s.flowMode = int16_t(c.mode), s.useVCO2 = int16_t(c.companion);
    s.instantaneous = c.instantaneous, s.dryAir = c.dry, s.absorbCO2 = c.absorb, s.positive = c.positive;
    s.humidityUnits = int16_t(c.humidity), s.ewlCompensation = int16_t(c.ewl);
    s.sampleInterval = 2.0f, s.effectiveVolume = 500.0f, s.companionUnit = 1.0f;
    setUnitAtSTP(s, c.gas == 3 ? 0.8036f : 1.0f, 745.0f, 23.0f);
    std::vector<float> gas = c.gas == 1 ? ramp(0.20f, 0.002f) : c.gas == 2 ? ramp(0.004f, 0.001f) : ramp(1.2f, 0.1f);
    if (c.gas == 1 && c.positive) gas = ramp(0.8f, 0.05f);  // a deflection, in %
    const std::vector<float> flow = ramp(500.0f, 3.0f), hum = ramp(30.0f, 2.0f), temp = ramp(24.0f, 0.1f);
    const std::vector<float> comp = c.companion == 1 ? ramp(1.5f, 0.1f) : ramp(0.6f, 0.02f);
    const std::vector<float> o2 = ramp(20.5f, 0.01f), co2 = ramp(0.5f, 0.01f);
    GasKernelInputs in;
    in.gas = gas, in.flow = flow, in.temperature = temp;
    if (c.companion) in.companion = comp;
    if (c.humidity && c.gas != 3) in.humidity = hum;
    if (c.gas == 3 && c.ewl <= 2) {
      in.ewlO2 = o2;
      if (c.ewl == 1) in.ewlCO2 = co2;
    }
    std::vector<float> out(7);
    computeGasExchange(s, in, out);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(double(out[size_t(k)]), g.out[k - 1]) << "case " << k;
  }
}
