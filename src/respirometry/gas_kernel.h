#pragma once
// The gas-exchange computation over whole channels: O2 consumption, CO2 production or
// evaporative water loss, case by case from the analyser channel, the flow, the companion gas,
// the humidity reading and its temperature.
#include <cstdint>
#include <span>

#include "respirometry/water_fraction.h"

namespace qv {

struct GasKernelSettings {
  int16_t gasType = 1;   // 1 VO2, 2 VCO2, 3 EWL
  int16_t flowMode = 1;  // 1-5 chambers, 6-10 masks
  int16_t useVCO2 = 0;   // companion: 0 constant RQ, 1 rate channel, 2 concentration channel (%)
  float O = 0.2095f, C = 0.00038f;  // incurrent fractions
  float RQ = 0.85f;
  bool dryAir = true, absorbCO2 = true;
  bool positive = true;        // deflections positive-going
  bool companionPositive = true;  // a % companion's deflections positive-going (its gas's answer)
  bool instantaneous = false;  // washout correction
  bool litres = false;         // flow in L/min
  float flow = 100.0f;         // typed flow, used when there is no flow channel
  float sampleInterval = 1.0f, effectiveVolume = 1000.0f;  // s, ml
  float flowcon = 1.0f;         // unit factor times STP factor (VO2, VCO2)
  float waterFactor = 0.8036f;  // unit factor times STP factor (EWL)
  // The STP factor of the flow (its pressure / 760 x 273.15 / its temperature in kelvin), and
  // the ml/min at STP that one unit of a rate companion channel stands for (1 / 60 for ml/hr):
  // the companion is brought to the flow's own conditions, which flowcon takes back to STP.
  float stp = 1.0f, companionUnit = 1.0f;
  // Humidity of the incurrent air (VO2, VCO2) or of the analysed air (EWL).
  int16_t humidityUnits = 0;  // 0 none, 1 %RH, 2 dew point, 3 kPa, 4 ug/ml
  float compRH = 20.0f;       // %RH when there is no humidity channel
  float RHtemperature = 37.5f;  // sensor temperature when there is no temperature channel
  float realBP = 760.0f;        // the real barometric pressure, torr
  float filePressure = 760.0f;  // torr, for the water fraction of EWL
  int16_t ewlCompensation = 3;  // 1 O2 and CO2 channels, 2 O2 channel and RQ, other constant FeO2
  float constantFeO2 = 0.2050f, FiH2O = 0.0f;
  // Water loss's O2 and CO2 deflection channels positive-going (each gas's answer): a
  // baseline-corrected O2 channel goes down with the animal, its deflection is minus its sample.
  bool ewlO2Positive = true, ewlCO2Positive = true;
};

// The STP factor of a flow read at `torr` and `celsius`: torr / 760 x 273.15 / (celsius +
// 273.15), so that the flow counts at 0 deg C (273.15 K) and 760 torr; exactly 1 there, so a
// flow already at STP is corrected no further.
inline float stpFactor(float torr, float celsius) {
  return float(double(torr) / 760.0 * (units::kKelvinAtZeroCelsius / (double(celsius) + units::kKelvinAtZeroCelsius)));
}

// Sets the run's output factor, the unit factor times the STP factor of a flow read at `torr`
// and `celsius` (flowcon for VO2 and VCO2, waterFactor for EWL), and that STP factor.
inline void setUnitAtSTP(GasKernelSettings& s, float unitFactor, float torr, float celsius) {
  s.stp = stpFactor(torr, celsius);
  (s.gasType == 3 ? s.waterFactor : s.flowcon) = unitFactor * s.stp;
}

// Channels of cases 0..n; an empty span is a channel not used. `gas` is the analyser channel
// (for EWL the humidity reading), `humidity` the humidity channel of VO2/VCO2.
struct GasKernelInputs {
  std::span<const float> gas, flow, companion, humidity, temperature, ewlO2, ewlCO2;
};

// Writes one result per case of `gas` into `out` (same size). `out` may be any of the
// inputs: every case is read before it is written. The caller has checked the settings
// (gasRunProblem) and the span sizes. Where the flow meter sees incurrent water vapour, a
// case whose water fraction is not 0 <= w < 1 is computed without it (a gap in the reading
// stays a gap); the count of such cases 1..n with a gas sample is returned.
int32_t computeGasExchange(const GasKernelSettings& s, const GasKernelInputs& in, std::span<float> out);

}  // namespace qv
