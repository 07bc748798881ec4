#pragma once
// An O2 or CO2 analyser that sees moist gas reads low: water vapour of fraction w dilutes the
// gas it measures, so a content reads (1 - w) of the dry gas's, and a deflection read on humid
// baseline and sample alike (1 - w) of the dry deflection. Each sample is divided by 1 - w,
// the water-vapour fraction of the analysed gas at that case, from a humidity channel or a
// constant relative humidity.
#include <cstdint>
#include <span>

namespace qv {

// The compensation's step keeps the real barometric pressure B (torr) as this term over B, the
// form its first builds stored; only 1 / B is read from it.
constexpr float kAnalyserStepPressureTerm = 946.369f;

struct AnalyserHumiditySettings {
  int16_t unit = 1;               // 1 %RH, 2 dew point (deg C), 3 kPa, 4 ug/ml
  float pw = kAnalyserStepPressureTerm / 760.0f;  // the term over the real pressure, as a step keeps it
  float compRH = 20.0f;           // %RH without a humidity channel
  float RHtemperature = 37.5f;    // sensor temperature without a temperature channel
};

// Cases 0..n of each channel; an empty humidity span is the constant compRH, an empty
// temperature span the constant RHtemperature.
struct AnalyserHumidityInputs {
  std::span<const float> gas, humidity, temperature;
};

// The water-vapour fraction of the analysed gas for one humidity reading (the dew point for
// unit 2) and sensor temperature (used by units 1 and 4); NaN for a unit outside 1..4.
float analyserWaterFraction(const AnalyserHumiditySettings& s, float reading, float celsius);

// Writes cases 1..n of `out` (the size of `gas`; it may be `gas` itself): x / (1 - w). A case whose w is
// not a finite fraction 0 <= w < 1 keeps its sample; the count of those is returned. A gap
// in the gas channel stays a gap.
int32_t compensateAnalyser(const AnalyserHumiditySettings& s, const AnalyserHumidityInputs& in,
                           std::span<float> out);

}  // namespace qv
