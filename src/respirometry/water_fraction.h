#pragma once
// How much of humid air is water vapour: the vapour's pressure over the real barometric
// pressure. A relative humidity is a share of the saturation pressure at the sensor's
// temperature, a dew point the saturation pressure at the dew point itself, a vapour-content
// sensor a density that the gas law turns into a pressure at the sensor's temperature, and a
// reading in kPa a pressure already. The flow dilution of gas exchange, the analyser
// compensation and water loss all take the pressure from here, so that they give one fraction
// for one air.
#include <cstdint>
#include <limits>

#include "core/unit_constants.h"
#include "respirometry/water_vapour.h"

namespace qv {

// 1 kPa in torr.
constexpr float kVapourTorrPerKPa = float(1000.0 / units::kTorrPa);

// A water-vapour content (ug/ml, which is mg/L or g/m^3) in g/L.
constexpr float kGramsPerLitrePerMicrogramPerMl = 0.001f;

// The water-vapour pressure (torr) of a humidity reading by its unit: 1 %RH at the sensor's
// `celsius`, 2 a dew point (deg C), 3 kPa, 4 a vapour content in ug/ml at the sensor's
// `celsius`. The unit is a template argument so that a pass over a channel has no branch.
template <int kUnit>
inline float sensorVapourTorrOf(float reading, float celsius) {
  static_assert(kUnit >= 1 && kUnit <= 4);
  if constexpr (kUnit == 1) return GetSaturationWaterVaporContent(celsius) * (reading * 0.01f);
  else if constexpr (kUnit == 2) return GetSaturationWaterVaporContent(reading);
  else if constexpr (kUnit == 3) return reading * kVapourTorrPerKPa;
  else return vapourTorrOfDensity(reading * kGramsPerLitrePerMicrogramPerMl, celsius);
}

// The same with the unit as a value; NaN for a unit outside 1..4.
inline float sensorVapourTorr(int16_t unit, float reading, float celsius) {
  switch (unit) {
    case 1: return sensorVapourTorrOf<1>(reading, celsius);
    case 2: return sensorVapourTorrOf<2>(reading, celsius);
    case 3: return sensorVapourTorrOf<3>(reading, celsius);
    case 4: return sensorVapourTorrOf<4>(reading, celsius);
    default: return std::numeric_limits<float>::quiet_NaN();
  }
}

// Whether the unit's reading needs the sensor's temperature: a relative humidity and a vapour
// content do; a dew point is its own temperature and a pressure needs none.
constexpr bool unitNeedsSensorTemperature(int16_t unit) { return unit == 1 || unit == 4; }

}  // namespace qv
