#include "respirometry/gas_kernel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/closed_chamber.h"
#include "respirometry/flow_modes.h"

namespace qv {

namespace {

// What stays the same over a run.
struct RunConstants {
  float k, O, Ce, RQ, invRQ, oneMinusO, oneMinusCe, oneMinusRQ;
  float delta;           // washout exponent per ml/min of flow
  double typedE;         // washout of the typed flow
  bool dilution;         // incurrent water vapour reduces the dry flow
  SealedGas<float> sealed;  // the incurrent air, for the set-ups whose meter sees it
};

RunConstants constantsOf(const GasKernelSettings& s) {
  RunConstants r{};
  r.k = s.positive ? 0.01f : -0.01f;
  r.O = s.O;
  r.Ce = s.absorbCO2 ? 0.0f : s.C;
  r.RQ = s.RQ;
  r.invRQ = 1.0f / s.RQ;
  r.oneMinusO = 1.0f - s.O;
  r.oneMinusCe = 1.0f - r.Ce;
  r.oneMinusRQ = 1.0f - s.RQ;
  r.delta = s.sampleInterval * 0.0166667f / s.effectiveVolume;
  const float typedF = s.litres ? s.flow * 1000.0f : s.flow;
  r.typedE = std::exp(-double(r.delta * typedF));
  r.dilution = flowMeterSeesWater(s.gasType, s.flowMode, s.dryAir);
  r.sealed = sealedGas(r.O, r.Ce, r.RQ);
  return r;
}

// The water-vapour fraction of case i: the vapour's pressure over the real barometric pressure.
// `w` unchanged when the unit has nothing to read.
float incurrentWater(const GasKernelSettings& s, const GasKernelInputs& in, size_t i, float w) {
  const bool channel = !in.humidity.empty();
  const int16_t u = s.humidityUnits;
  if (u < 1 || u > 4 || (u != 1 && !channel)) return w;
  const float reading = channel ? in.humidity[i] : s.compRH;
  const float celsius = in.temperature.empty() ? s.RHtemperature : in.temperature[i];
  return sensorVapourTorr(u, reading, celsius) / s.realBP;
}

// Whether the set-up's VO2 or VCO2 needs the other gas at all: a scrubbed O2 analyser with the
// meter on the incurrent air or behind the scrubbers gives VO2 from the N2 balance alone.
constexpr bool needsCompanion(int gas, Meter meter, bool o2Scrubbed) {
  return gas == 2 || !o2Scrubbed || meter == Meter::Excurrent;
}

// The dry-N2 balance FRi (1 - FiO2 - FiCO2) = FRe (1 - FeO2 - FeCO2), with the O2 and CO2
// balances, solved for the set-up: where the meter sits and what the O2 analyser sees. Fd is the
// dry flow at the meter, x the deflection (dO2 = FiO2 - FeO2 in the O2 analyser's frame, or dCO2
// = FeCO2 - FiCO2), O that analyser's baseline, Ce the incurrent CO2 (0 when absorbed). The
// companion c is the other gas's rate at the meter's conditions (u 1) or its deflection (u 2:
// dCO2 for VO2, dO2 for VCO2, with FeO2 = O - c). With a rate the balance reads
// V = (Fd P - c Q) / R; the constant RQ is that form with c = RQ V (VO2) or V / RQ (VCO2) solved
// for V, and returns V / Fd. With the meter on the incurrent air the balance is the sealed
// chamber's, the dry incurrent flow standing for its dry gas, and is taken from there. Where a
// form was exact before it keeps its operations, so that its numbers keep their bits.
template <int gas, Meter meter, bool o2Scrubbed, int u>
float balance(const RunConstants& r, float x, float Fd, float c) {
  const float O = r.O, C = r.Ce, RQ = r.RQ;
  if constexpr (gas == 1) {
    if constexpr (meter == Meter::Incurrent && o2Scrubbed) {
      // The CO2-free incurrent flow Fd (1 - Ce) carries the analyser's frame.
      return o2UptakeAbsorbed(r.sealed, x) * r.oneMinusCe;
    } else if constexpr (meter == Meter::BehindCO2Scrubber) {
      return x / r.oneMinusO;
    } else if constexpr (meter == Meter::Incurrent) {
      if constexpr (u == 0) return o2UptakeFromRQ(r.sealed, x);
      if constexpr (u == 1) return o2UptakeWithCO2(r.sealed, Fd, x, c);
      return o2UptakeMeasured(r.sealed, Fd, x, c);
    } else if constexpr (o2Scrubbed) {
      // The excurrent air's CO2, which the scrubbed analyser no longer sees, comes in as k.
      const float k = C * (r.oneMinusO + x) / r.oneMinusCe;
      if constexpr (u == 0) return x / ((RQ * x + r.oneMinusO) + k);
      if constexpr (u == 1) return (Fd * x - x * c) / (r.oneMinusO + k);
      // (O - x) c + (x - O c) is x (1 - dCO2), as it was written before incurrent CO2 counted.
      return ((O - x) * c + (x - O * c) - C * x) * Fd / r.oneMinusO;
    } else {
      if constexpr (u == 0) return x / (1.0f - O * r.oneMinusRQ);
      if constexpr (u == 1) return (Fd * x - c * O) / r.oneMinusO;
      return ((x - c * O) - C * x) * Fd / (r.oneMinusO - C);
    }
  } else {
    const float CeE = C + x;  // FeCO2
    if constexpr (meter == Meter::Incurrent) {
      if constexpr (u == 0) return co2OutputFromRQ(r.sealed, x);
      if constexpr (u == 1) return co2OutputWithO2(r.sealed, Fd, x, c);
      return co2OutputMeasured(r.sealed, Fd, x, c);
    } else if constexpr (meter == Meter::Excurrent) {
      if constexpr (u == 0) return x / (1.0f - (1.0f - r.invRQ) * C);
      if constexpr (u == 1) return (Fd * x - C * c) / (1.0f - C);
      return (x - C * (c - x) / (r.oneMinusO - C)) * Fd;
    } else {
      // Behind the scrubber the meter sees the excurrent flow without its CO2: FRe (1 - FeCO2).
      if constexpr (u == 0) return x / ((1.0f - CeE) * (1.0f - (1.0f - r.invRQ) * C));
      if constexpr (u == 1) return (Fd * x / (1.0f - CeE) - C * c) / (1.0f - C);
      return Fd * (x - C * (c - x) / (r.oneMinusO - C)) / (1.0f - CeE);
    }
  }
}

// Cases are taken a chunk at a time: the reads, the scalar parts (humidity, washout
// exponentials) and each equation are separate loops over the chunk, so the loops without a
// carried value run on whole vectors. A short last chunk is padded with copies of its last
// case, which keeps every loop at the full, fixed length.
constexpr size_t kChunk = 256;

struct Chunk {
  float d[kChunk], F[kChunk], D[kChunk], x[kChunk], c[kChunk], pred[kChunk];
  double q[kChunk];  // 1 - e of the washout
};

using TermLoop = void (*)(const RunConstants&, float flowcon, Chunk&);

// One set-up's balance over a chunk, ending in the result: with the RQ the balance gives the
// rate per unit of dry flow, with a companion the rate itself.
template <int gas, Meter meter, bool o2Scrubbed, int u>
void termLoop(const RunConstants& r, float flowcon, Chunk& k) {
  if constexpr (u != 0 && !needsCompanion(gas, meter, o2Scrubbed)) {
    termLoop<gas, meter, o2Scrubbed, 0>(r, flowcon, k);
  } else {
    for (size_t j = 0; j < kChunk; ++j) {
      const float Fd = k.F[j] * k.D[j];
      const float v = balance<gas, meter, o2Scrubbed, u>(r, k.x[j], Fd, k.c[j]);
      k.x[j] = u == 0 ? k.F[j] * v * flowcon * k.D[j] : flowcon * v;
    }
  }
}

template <int gas, int u>
constexpr std::array<TermLoop, 6> setUpLoops() {
  return {termLoop<gas, Meter::Incurrent, false, u>,         termLoop<gas, Meter::Incurrent, true, u>,
          termLoop<gas, Meter::Excurrent, false, u>,         termLoop<gas, Meter::Excurrent, true, u>,
          termLoop<gas, Meter::BehindCO2Scrubber, false, u>, termLoop<gas, Meter::BehindCO2Scrubber, true, u>};
}

TermLoop termLoopOf(int gas, FlowSetUp setUp, int companion) {
  static constexpr std::array<std::array<TermLoop, 6>, 3> vo2 = {setUpLoops<1, 0>(), setUpLoops<1, 1>(),
                                                                 setUpLoops<1, 2>()};
  static constexpr std::array<std::array<TermLoop, 6>, 3> vco2 = {setUpLoops<2, 0>(), setUpLoops<2, 1>(),
                                                                  setUpLoops<2, 2>()};
  const size_t at = size_t(setUp.meter) * 2 + (setUp.o2Scrubbed ? 1 : 0);
  return (gas == 1 ? vo2 : vco2)[size_t(companion)][at];
}

template <class Count>
void scaledCopy(float* __restrict to, const float* __restrict from, float factor, Count count) {
  for (size_t j = 0; j < count; ++j) to[j] = factor * from[j];
}

void padChunk(float* a, size_t len) {
  for (size_t j = len; j < kChunk; ++j) a[j] = a[len - 1];
}

// What the chamber's washout leaves of each case: 1 - e, e = exp(-FR dt / V). A flow channel
// needs one exponential a case, which is scalar anyway; a typed flow has one for the run.
void washoutShares(const RunConstants& r, bool flowChannel, size_t len, Chunk& k) {
  if (!flowChannel) {
    std::fill(k.q, k.q + kChunk, 1.0 - r.typedE);
    return;
  }
  for (size_t j = 0; j < len; ++j) k.q[j] = 1.0 - std::exp(-double(r.delta * k.F[j]));
  for (size_t j = len; j < kChunk; ++j) k.q[j] = k.q[len - 1];
}

// The washout correction of one recorded channel over the chunk starting at case `first`:
// what the chamber would read without its washout, x = (d - p) / (1 - e) + p, p the case
// before. `p` carries the last recorded value from chunk to chunk.
void washout(size_t first, size_t len, const double* q, float& p, const float* d, float* pred, float* x) {
  if (first == 0) p = d[0];  // case 1 has no recorded predecessor: entry 0 may hold anything
  for (size_t j = 0; j < len; ++j) {
    pred[j] = first + j == 1 ? d[j] : p;
    p = d[j];
  }
  for (size_t j = len; j < kChunk; ++j) pred[j] = pred[len - 1];
  for (size_t j = 0; j < kChunk; ++j) x[j] = float(double(d[j] - pred[j]) / q[j] + double(pred[j]));
}

int32_t computeRespiratory(const GasKernelSettings& s, const GasKernelInputs& in, std::span<float> out) {
  const RunConstants r = constantsOf(s);
  const size_t n = in.gas.size();
  const bool flowChannel = !in.flow.empty(), companion = !in.companion.empty();
  const bool humid = r.dilution && (s.humidityUnits != 0 || !in.temperature.empty());
  const float litreFactor = s.litres ? 1000.0f : 1.0f;
  // A % companion is a deflection as its own gas's channel goes (a baseline-corrected O2 channel
  // goes down with the animal), read with that gas's answer; a rate companion is read in ml/min
  // at STP and brought to the flow's own conditions.
  const float companionScale = s.useVCO2 == 2 ? (s.companionPositive ? 0.01f : -0.01f) : s.companionUnit / s.stp;
  const TermLoop term = termLoopOf(s.gasType, flowSetUpOf(s.gasType, s.flowMode), s.useVCO2);
  float w = 0.0f;
  int32_t outside = 0;
  const bool percentCompanion = companion && s.useVCO2 == 2;
  float p = 0.0f, pc = 0.0f;  // the recorded case before, of the deflection and the companion
  Chunk k;
  for (size_t first = 0; first < n; first += kChunk) {
    const size_t len = std::min(kChunk, n - first);
    // A whole chunk reads with loops of a known length (those become vector loops).
    const auto read = [&](auto count) {
      scaledCopy(k.d, in.gas.data() + first, r.k, count);
      if (flowChannel) scaledCopy(k.F, in.flow.data() + first, litreFactor, count);
      else std::fill(k.F, k.F + count, s.flow * litreFactor);
      if (companion) scaledCopy(k.c, in.companion.data() + first, companionScale, count);
      else std::fill(k.c, k.c + count, 0.0f);
    };
    if (len == kChunk) read(std::integral_constant<size_t, kChunk>{});
    else read(len);
    if (humid)
      for (size_t j = 0; j < len; ++j) {
        w = incurrentWater(s, in, first + j, w);
        // A fraction that no air can hold (a spike of the sensor) leaves the case undiluted;
        // a gap in the reading stays a gap.
        if (!(w >= 0.0f && w < 1.0f) && w == w) {
          k.D[j] = 1.0f;
          const size_t i = first + j;
          outside += int32_t(i >= 1 && in.gas[i] == in.gas[i]);
        } else {
          k.D[j] = 1.0f - w;
        }
      }
    else
      std::fill(k.D, k.D + len, 1.0f);
    for (float* a : {k.d, k.F, k.c, k.D}) padChunk(a, len);
    // Every input of the chunk is read: from here on `out` may be written even when it is
    // one of them. The washout correction takes the deflection and a companion deflection
    // alike, since the chamber washes both out with the same flow, volume and interval; a rate
    // companion is a rate already.
    if (s.instantaneous) {
      washoutShares(r, flowChannel, len, k);
      washout(first, len, k.q, p, k.d, k.pred, k.x);
      if (percentCompanion) washout(first, len, k.q, pc, k.c, k.pred, k.c);
    } else {
      std::copy(k.d, k.d + kChunk, k.x);
    }
    term(r, s.flowcon, k);
    std::copy(k.x, k.x + len, out.data() + first);
  }
  return outside;
}

// Water loss from the balance of the dry gas: the N2 that enters leaves, so the dry excurrent
// flow is FR (1 - FiO2 - FiCO2) / (1 - FeO2 - FeCO2) (the dry-gas ratio of the sealed chamber's
// balance), FR the dry incurrent flow; water leaves
// with FeH2O / (1 - FeH2O) of it and enters with FiH2O / (1 - FiH2O) of FR (the water
// fractions of the humid gas, the O2 and CO2 fractions of the dried gas). Where the excurrent
// CO2 comes from the RQ, VCO2 = RQ VO2 makes that flow ratio (1 - FiO2 (1 - RQ)) /
// (1 - FeO2 (1 - RQ)), with no CO2 fraction at all.
void computeWaterLoss(const GasKernelSettings& s, const GasKernelInputs& in, std::span<float> out) {
  const size_t n = in.gas.size();
  const double O = s.O, C = s.absorbCO2 ? 0.0 : double(s.C), RQ = s.RQ;
  const bool flowChannel = !in.flow.empty(), temperatureChannel = !in.temperature.empty();
  const float litreFactor = s.litres ? 1000.0f : 1.0f;
  const bool unitRead = s.humidityUnits >= 1 && s.humidityUnits <= 4;
  const double fi = s.FiH2O, incurrentWater = fi / (1.0 - fi);
  float W = 0.0f;
  const double o2Sign = s.ewlO2Positive ? 1.0 : -1.0, co2Sign = s.ewlCO2Positive ? 1.0 : -1.0;
  for (size_t i = 0; i < n; ++i) {
    const float sample = in.gas[i];
    const float F = (flowChannel ? in.flow[i] : s.flow) * litreFactor;
    if (unitRead)
      W = sensorVapourTorr(s.humidityUnits, sample, temperatureChannel ? in.temperature[i] : s.RHtemperature);
    const double FeH2O = double(W / s.filePressure);
    double dryRatio;  // dry excurrent flow / dry incurrent flow
    if (s.ewlCompensation == 1) {
      const double FeO2 = O - 0.01 * (o2Sign * double(in.ewlO2[i])), FeCO2 = C + 0.01 * (co2Sign * double(in.ewlCO2[i]));
      dryRatio = dryGasRatio(O, C, FeO2, FeCO2);
    } else {
      const double FeO2 = s.ewlCompensation == 2 ? O - 0.01 * (o2Sign * double(in.ewlO2[i])) : double(s.constantFeO2);
      dryRatio = dryGasRatioFromRQ(O, FeO2, RQ);
    }
    const double r = (FeH2O / (1.0 - FeH2O) * dryRatio - incurrentWater) * double(F) * double(s.waterFactor);
    out[i] = float(r);
  }
}

}  // namespace

int32_t computeGasExchange(const GasKernelSettings& s, const GasKernelInputs& in, std::span<float> out) {
  if (s.gasType == 3) {
    computeWaterLoss(s, in, out);
    return 0;
  }
  return computeRespiratory(s, in, out);
}

}  // namespace qv
