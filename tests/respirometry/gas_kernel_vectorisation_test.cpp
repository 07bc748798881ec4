// The vectorisation guard of the gas-exchange kernel: the kernel takes its cases a chunk at a
// time in loops the compiler turns into vector code, and here a plain case-by-case copy of its
// formulas, every choice made again at every case, must give the same bits over every mode,
// companion and humidity road and a few thousand varied cases. It checks the loops, not the
// physics: the physics is GasBalance's (gas_balance_test.cpp), which checks the results against
// recordings simulated from each set-up's own balance. The set-ups whose equations were already
// their exact balance also keep the bits they gave before.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "respirometry/flow_modes.h"
#include "respirometry/gas_kernel.h"

using namespace qv;

namespace {

// The straightforward computation: every choice made again at every case.

// What stays the same over a run.
struct RunConstants {
  float k, O, C, Ce, RQ, invRQ, oneMinusO, oneMinusC;
  float delta;           // washout exponent per ml/min of flow
  double typedE;         // washout of the typed flow
  bool dilution;         // incurrent water vapour reduces the dry flow
};

RunConstants constantsOf(const GasKernelSettings& s) {
  RunConstants r{};
  r.k = s.positive ? 0.01f : -0.01f;
  r.O = s.O;
  r.C = s.C;
  r.Ce = s.absorbCO2 ? 0.0f : s.C;
  r.RQ = s.RQ;
  r.invRQ = 1.0f / s.RQ;
  r.oneMinusO = 1.0f - s.O;
  r.oneMinusC = 1.0f - s.C;
  r.delta = s.sampleInterval * 0.0166667f / s.effectiveVolume;
  const float typedF = s.litres ? s.flow * 1000.0f : s.flow;
  r.typedE = std::exp(-double(r.delta * typedF));
  // The flow meter sees the incurrent water in VO2 Mask Modes 4, 5 and VCO2 Mode 4 and Mask
  // Mode 3 always, and in VO2 Modes 1, 2 and VCO2 Mode 1 when the incurrent air is not dry.
  const int m = s.flowMode;
  const bool o2 = s.gasType == 1, co2 = s.gasType == 2;
  const bool always = (o2 && m >= 9) || (co2 && (m == 4 || m == 8));
  const bool whenWet = m == 1 || (o2 && m == 2);
  r.dilution = (o2 || co2) && (always || (!s.dryAir && whenWet));
  return r;
}

// The water-vapour fraction of case i, or `w` unchanged when the unit has nothing to read.
float incurrentWater(const GasKernelSettings& s, const GasKernelInputs& in, size_t i, float w) {
  const bool channel = !in.humidity.empty();
  const float T = in.temperature.empty() ? s.RHtemperature : in.temperature[i];
  switch (s.humidityUnits) {
    case 4: return channel ? sensorVapourTorr(4, in.humidity[i], T) / s.realBP : w;
    case 3: return channel ? sensorVapourTorr(3, in.humidity[i], T) / s.realBP : w;
    case 2: return channel ? sensorVapourTorr(2, in.humidity[i], T) / s.realBP : w;
    case 1: return sensorVapourTorr(1, channel ? in.humidity[i] : s.compRH, T) / s.realBP;
    default: return w;
  }
}

// One case's result from its deflection as recorded (d) and as corrected (x), its flow, dry
// fraction and companion.
using CaseResult = float (*)(const GasKernelSettings&, const RunConstants&, float x, float d, float F, float D, float c);

// The balance of each set-up, as the equation pages write it.
float balanceCase(const GasKernelSettings& s, const RunConstants& r, float x, float, float F, float D, float c) {
  const FlowSetUp setUp = flowSetUpOf(s.gasType, s.flowMode);
  const float O = r.O, C = s.absorbCO2 ? 0.0f : s.C, RQ = r.RQ, Fd = F * D;
  const bool incurrent = setUp.meter == Meter::Incurrent, scrubbedMeter = setUp.meter == Meter::BehindCO2Scrubber;
  int u = s.useVCO2;
  float v;
  if (s.gasType == 1) {
    if (setUp.o2Scrubbed && !(setUp.meter == Meter::Excurrent)) u = 0;
    if (incurrent && setUp.o2Scrubbed) v = x / (r.oneMinusO + x) * (1.0f - C);
    else if (scrubbedMeter) v = x / r.oneMinusO;
    else if (incurrent) {
      const float Oe = O - x, CeE = C + c;
      v = u == 0   ? x / (1.0f - Oe * (1.0f - RQ))
          : u == 1 ? (Fd * x - Oe * c) / (r.oneMinusO + x)
                   : Fd * (x * (1.0f - CeE) - Oe * c) / ((r.oneMinusO + x) - CeE);
    } else if (setUp.o2Scrubbed) {
      const float k = C * (r.oneMinusO + x) / (1.0f - C);
      v = u == 0   ? x / ((RQ * x + r.oneMinusO) + k)
          : u == 1 ? (Fd * x - x * c) / (r.oneMinusO + k)
                   : ((O - x) * c + (x - O * c) - C * x) * Fd / r.oneMinusO;
    } else {
      v = u == 0   ? x / (1.0f - O * (1.0f - RQ))
          : u == 1 ? (Fd * x - c * O) / r.oneMinusO
                   : ((x - c * O) - C * x) * Fd / (r.oneMinusO - C);
    }
  } else {
    const float CeE = C + x, Oe = O - c;
    if (incurrent)
      v = u == 0   ? x / (1.0f - (1.0f - r.invRQ) * CeE)
          : u == 1 ? (Fd * x - c * CeE) / (1.0f - CeE)
                   : Fd * (x * (1.0f - Oe) - CeE * c) / ((1.0f - Oe) - CeE);
    else if (!scrubbedMeter)
      v = u == 0   ? x / (1.0f - (1.0f - r.invRQ) * C)
          : u == 1 ? (Fd * x - C * c) / (1.0f - C)
                   : (x - C * (c - x) / (r.oneMinusO - C)) * Fd;
    else
      v = u == 0   ? x / ((1.0f - CeE) * (1.0f - (1.0f - r.invRQ) * C))
          : u == 1 ? (Fd * x / (1.0f - CeE) - C * c) / (1.0f - C)
                   : Fd * (x - C * (c - x) / (r.oneMinusO - C)) / (1.0f - CeE);
  }
  return u == 0 ? F * v * s.flowcon * D : s.flowcon * v;
}

// The equations as they stood before each set-up had its own balance: a formula per mode,
// incurrent CO2 counted by divisions at the end, and the recorded deflection in some terms.
float formerCase(const GasKernelSettings& s, const RunConstants& r, float x, float d, float F, float D, float c) {
  const int m = s.flowMode;
  const float O = r.O, C = s.C, Ce = s.absorbCO2 ? 0.0f : s.C, RQ = r.RQ, Fd = F * D, oneMinusC = 1.0f - C;
  if (s.gasType == 1) {
    if (m == 1 || m == 6) x = x / (r.oneMinusO + d);
    if (s.useVCO2 == 0) {
      if (m == 2 || m == 5 || m == 7) x = x / (1.0f - (O - d) * (1.0f - RQ));
      else if (m == 3) x = x / r.oneMinusO;
      else if (m == 4 || m == 9) x = x / (RQ * d + r.oneMinusO);
      else if (m == 8) x = x / (1.0f - (O - (O - d) * RQ));
      else if (m == 10) x = x / (1.0f - O * (1.0f - RQ));
    } else if (s.useVCO2 == 1) {
      if (m == 2) x = (Fd * x - (O - x) * c) / (r.oneMinusO + x);
      else if (m == 4 || m == 7 || m == 9) x = (Fd * x - x * c) / r.oneMinusO;
      else if (m == 5 || m == 8 || m == 10) x = (Fd * x - c * O) / r.oneMinusO;
    } else {
      if (m == 2) x = Fd * (x - (O - x) * c) / (r.oneMinusO + x);
      else if (m == 4 || m == 7 || m == 9) x = ((O - x) * c + (x - O * c)) * Fd / r.oneMinusO;
      else if (m == 5 || m == 8 || m == 10) x = (x - c * O) * Fd / r.oneMinusO;
    }
    if (!s.absorbCO2 && (m == 1 || m == 3)) x = x * oneMinusC;
    if (m >= 7) x = x / oneMinusC;
  } else {
    if (s.useVCO2 == 0) {
      if (m == 1) x = x / (1.0f - (1.0f - r.invRQ) * (Ce + d));
      else if (m == 2 || m == 4 || m == 6) x = x / (1.0f - (1.0f - r.invRQ) * C);
      else if (m == 3 || m == 7) x = x / ((1.0f - d) + C / RQ);
      else if (m == 8) x = x / (1.0f + (r.invRQ + 1.0f) * C);
    } else if (s.useVCO2 == 1) {
      if (m == 1) x = (Fd * x - c * (Ce + x)) / (1.0f - (Ce + x));
      else if (m == 2 || m == 4 || m == 6 || m == 8) x = (Fd * x - Ce * c) / (1.0f - Ce);
      else if (m == 3 || m == 7) x = (Fd * x / (1.0f - (Ce + d)) - Ce * c) / (1.0f - Ce);
    } else {
      if (m == 1) x = Fd * (x - c * (Ce + x)) / (1.0f - (Ce + x));
      else if (m == 2 || m == 4 || m == 6 || m == 8) x = (Ce * c + x) * Fd / (1.0f + Ce);
      else if (m == 3 || m == 7) x = Fd * (x - Ce * (c - x) / (r.oneMinusO - Ce)) / (1.0f - (Ce + d));
    }
  }
  const bool balanced = s.gasType == 2 && ((s.useVCO2 == 0 && m == 1) || (s.useVCO2 != 0 && m == 3));
  if (!s.absorbCO2 && (m == 1 || m == 3) && !balanced) x = x / (1.0f - (1.0f - r.invRQ) * C);
  else if (m == 6 || m == 8) x = x / oneMinusC;
  return s.useVCO2 == 0 ? F * x * s.flowcon * D : s.flowcon * x;
}

// Returns the count of cases 1..n with a gas sample whose water fraction was no fraction.
int32_t referenceRespiratory(const GasKernelSettings& s, const GasKernelInputs& in, std::span<float> out,
                             CaseResult result = balanceCase) {
  const RunConstants r = constantsOf(s);
  const size_t n = in.gas.size();
  const bool flowChannel = !in.flow.empty(), companion = !in.companion.empty();
  const bool humid = r.dilution && (s.humidityUnits != 0 || !in.temperature.empty());
  const float litreFactor = s.litres ? 1000.0f : 1.0f;
  const float companionScale = s.useVCO2 == 2 ? 0.01f : s.companionUnit / s.stp;
  float w = 0.0f, D = 1.0f;
  int32_t outside = 0;
  float p = 0.0f, pc = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const float d = r.k * in.gas[i];
    const float F = (flowChannel ? in.flow[i] : s.flow) * litreFactor;
    if (humid) {
      w = incurrentWater(s, in, i, w);
      const bool fraction = std::isnan(w) || (w >= 0.0f && w < 1.0f);
      D = fraction ? 1.0f - w : 1.0f;
      if (!fraction && i >= 1 && !std::isnan(in.gas[i])) ++outside;
    }
    float x = d;
    float c = companion ? in.companion[i] * companionScale : 0.0f;
    if (s.instantaneous) {
      // Case 1 has no recorded predecessor: entry 0 may hold anything (a lag correction
      // leaves the old case 1 there). A companion deflection washes out as the deflection does.
      if (i <= 1) p = d, pc = c;
      const double e = flowChannel ? std::exp(-double(r.delta * F)) : r.typedE;
      x = float(double(d - p) / (1.0 - e) + double(p));
      p = d;
      if (s.useVCO2 == 2 && companion) {
        const float recorded = c;
        c = float(double(c - pc) / (1.0 - e) + double(pc));
        pc = recorded;
      }
    }
    out[i] = result(s, r, x, d, F, D, c);
  }
  return outside;
}


std::vector<float> series(size_t n, float base, float spread, uint32_t seed) {
  std::vector<float> v(n);
  for (float& f : v) {
    seed = seed * 1664525u + 1013904223u;
    f = base + spread * float(seed >> 8) * (1.0f / 16777216.0f);
  }
  return v;
}

struct Channels {
  std::vector<float> gas, flow, companion, humidity, temperature;
  GasKernelInputs inputs(bool flowChannel, bool companionChannel, bool humidityChannel, bool temperatureChannel) const {
    GasKernelInputs in;
    in.gas = gas;
    if (flowChannel) in.flow = flow;
    if (companionChannel) in.companion = companion;
    if (humidityChannel) in.humidity = humidity;
    if (temperatureChannel) in.temperature = temperature;
    return in;
  }
};

// 3,001 cases (not a whole number of any chunk), with flat stretches so that a flow repeats.
Channels channels(int gasType, int useVCO2) {
  const size_t n = 3001;
  Channels c;
  c.gas = series(n, gasType == 1 ? 0.2f : 0.1f, 1.5f, 11);
  c.flow = series(n, 80.0f, 400.0f, 23);
  for (size_t i = 500; i < 700; ++i) c.flow[i] = 250.0f;
  c.companion = useVCO2 == 2 ? series(n, gasType == 1 ? 0.3f : 19.0f, 1.0f, 37) : series(n, 0.5f, 2.0f, 37);
  c.humidity = series(n, 5.0f, 60.0f, 41);
  // Spikes that no humid air can give, below 0 and far above saturation, and a gap.
  for (size_t i = 97; i < n; i += 211) c.humidity[i] = i % 2 ? 400.0f : -30.0f;
  c.humidity[1500] = NAN;
  c.temperature = series(n, 10.0f, 25.0f, 53);
  return c;
}

void expectSameBits(const std::vector<float>& want, const std::vector<float>& got) {
  ASSERT_EQ(want.size(), got.size());
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    const bool gaps = std::isnan(want[i]) && std::isnan(got[i]);
    if (!gaps && std::bit_cast<uint32_t>(want[i]) != std::bit_cast<uint32_t>(got[i]) && differ++ == 0) first = i;
  }
  EXPECT_EQ(differ, 0u) << "first at case " << first << ": " << want[first] << " against " << got[first];
}

}  // namespace

namespace {

// Four ways through a run: 0 plain, 1 Instantaneous with humid incurrent air, 2 incurrent CO2
// not absorbed with negative-going deflections and a typed flow, 3 both, in litres, with a
// rate companion in ml/hr at a file's pressure and temperature.
GasKernelSettings variantSettings(int gasType, int useVCO2, int mode, int variant) {
  GasKernelSettings s;
  s.gasType = int16_t(gasType);
  s.flowMode = int16_t(mode);
  s.useVCO2 = int16_t(useVCO2);
  s.flowcon = 0.9993f;
  s.instantaneous = variant & 1;
  s.absorbCO2 = variant < 2;
  s.positive = variant != 2;
  s.litres = variant == 3;
  s.flow = variant == 3 ? 0.35f : 350.0f;
  s.dryAir = variant != 1;
  s.humidityUnits = int16_t(variant == 1 ? 1 : 0);
  if (variant == 3) s.stp = 0.8761f, s.companionUnit = 1.0f / 60.0f;
  return s;
}

GasKernelInputs variantInputs(const Channels& c, int useVCO2, int variant) {
  return c.inputs(variant != 2, useVCO2 != 0, variant == 1, variant == 1);
}

}  // namespace

TEST(GasKernelVectorisation, EveryModeAndCompanionBitForBit) {
  for (int gasType : {1, 2})
    for (int useVCO2 : {0, 1, 2})
      for (int mode = 1; mode <= 10; ++mode)
        for (int variant = 0; variant < 4; ++variant) {
          SCOPED_TRACE(testing::Message() << "gas " << gasType << " companion " << useVCO2 << " mode " << mode
                                          << " variant " << variant);
          const GasKernelSettings s = variantSettings(gasType, useVCO2, mode, variant);
          const Channels c = channels(gasType, useVCO2);
          const GasKernelInputs in = variantInputs(c, useVCO2, variant);
          std::vector<float> want(c.gas.size()), got(c.gas.size());
          const int32_t outside = referenceRespiratory(s, in, want);
          EXPECT_EQ(computeGasExchange(s, in, got), outside);
          expectSameBits(want, got);
        }
}

// Without incurrent CO2, every set-up and companion that the configuration windows offer gives
// the numbers it gave when each mode had its own formula, except the forms that were not their
// set-up's balance: VO2 Mode 2 from a %CO2 channel, Mode 5 and Mask Modes 2 and 3 with a
// constant RQ, VCO2 Mode 1 from a %O2 channel. With Instantaneous the forms that read the
// recorded deflection beside the corrected one now read the corrected one only, and a %CO2
// companion is washout-corrected as the deflection is (a %O2 companion of VCO2 counts only
// with incurrent CO2, which these runs have not).
TEST(GasKernelVectorisation, TheSetUpsThatWereExactKeepTheirBits) {
  const auto mended = [](int gas, int u, int m) {
    if (gas == 1) return (u == 2 && m == 2) || (u == 0 && (m == 5 || m == 7 || m == 8));
    return u == 2 && m == 1;
  };
  const auto readRecorded = [](int gas, int u, int m) {
    if (gas == 1) return m == 1 || m == 6 || (u == 0 && m != 3 && m != 10);
    return m == 3 || m == 7 || (u == 0 && m == 1);
  };
  int kept = 0;
  for (int gasType : {1, 2})
    for (int useVCO2 : {0, 1, 2})
      for (int mode = 1; mode <= 10; ++mode) {
        const bool offered = gasType == 1 ? useVCO2 == 0 || (mode != 1 && mode != 3 && mode != 6)
                                          : mode != 5 && mode < 9;
        if (!offered || mended(gasType, useVCO2, mode)) continue;
        for (int variant = 0; variant < 4; ++variant) {
          if ((variant & 1) && (readRecorded(gasType, useVCO2, mode) || (gasType == 1 && useVCO2 == 2))) continue;
          SCOPED_TRACE(testing::Message() << "gas " << gasType << " companion " << useVCO2 << " mode " << mode
                                          << " variant " << variant);
          GasKernelSettings s = variantSettings(gasType, useVCO2, mode, variant);
          s.C = 0.0f;
          s.stp = 1.0f, s.companionUnit = 1.0f;
          const Channels c = channels(gasType, useVCO2);
          const GasKernelInputs in = variantInputs(c, useVCO2, variant);
          std::vector<float> before(c.gas.size()), now(c.gas.size());
          referenceRespiratory(s, in, before, formerCase);
          computeGasExchange(s, in, now);
          expectSameBits(before, now);
          ++kept;
        }
      }
  EXPECT_EQ(kept, 124);
}

TEST(GasKernelVectorisation, HumidityUnitsBitForBit) {
  for (int gasType : {1, 2})
    for (int units = 0; units <= 4; ++units)
      for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(testing::Message() << "gas " << gasType << " units " << units << " channels " << channel);
        GasKernelSettings s;
        s.gasType = int16_t(gasType);
        s.flowMode = 1;
        s.dryAir = false;
        s.humidityUnits = int16_t(units);
        s.realBP = 600.0f;
        s.instantaneous = channel == 3;
        const Channels c = channels(gasType, 0);
        const GasKernelInputs in = c.inputs(true, false, channel & 1, channel & 2);
        std::vector<float> want(c.gas.size()), got(c.gas.size());
        const int32_t outside = referenceRespiratory(s, in, want);
        EXPECT_EQ(computeGasExchange(s, in, got), outside);
        if (units >= 3 && (channel & 1)) {
          EXPECT_GT(outside, 0) << "the spikes are no fraction";
        }
        expectSameBits(want, got);
      }
}

TEST(GasKernelVectorisation, ResultOverwritesItsOwnInput) {
  GasKernelSettings s;
  s.instantaneous = true;
  const Channels c = channels(1, 0);
  std::vector<float> want(c.gas.size()), inPlace = c.gas;
  referenceRespiratory(s, c.inputs(true, false, false, false), want);
  GasKernelInputs in = c.inputs(true, false, false, false);
  in.gas = inPlace;
  computeGasExchange(s, in, inPlace);
  expectSameBits(want, inPlace);
}
