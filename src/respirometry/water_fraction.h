#pragma once
// How much of humid air is water vapour: the vapour's pressure over the real barometric
// pressure. A relative humidity or a dew point gives a saturation density (the humidity
// polynomial, g/L), a vapour-content sensor gives a density too, and the gas law turns a density
// into a pressure at the temperature where it was read: the sensor's, or the dew point itself
// for a dew-point reading. A reading in kPa is a pressure already and needs no temperature.
// The flow dilution of gas exchange and the analyser compensation both take the fraction from
// here, so that the two give one fraction for one air.
#include <cstdint>
#include <limits>

#include "core/unit_constants.h"

namespace qv {

// 0 degrees Celsius in kelvin.
constexpr float kKelvinAtZeroCelsius = 273.15f;

// The pressure (torr) of 1 g/L of water vapour at 0 degrees C, as the humidity polynomial's
// densities are turned into pressures: with it they give the saturation pressure within 0.25 %
// from 10 to 50 degrees C (0.8 % at 0 degrees).
constexpr float kVapourTorrPerGramPerLitre = 946.369f;

// 1 kPa in torr.
constexpr float kVapourTorrPerKPa = float(1000.0 / units::kTorrPa);

// A water-vapour content (ug/ml, which is mg/L or g/m^3) in g/L.
constexpr float kGramsPerLitrePerMicrogramPerMl = 0.001f;

// Saturation water-vapour density (g/L) by the humidity polynomial, term by term; inline, so
// that the passes over whole channels can take several cases at a time.
inline float humidityDensity(float celsius) {
  const double t1 = celsius, t2 = t1 * t1, t3 = t2 * t1, t4 = t3 * t1, t5 = t4 * t1;
  float sum = float(0.0048835);
  sum += float(0.00033414 * t1);
  sum += float(9.8932e-06 * t2);
  sum += float(1.7366e-07 * t3);
  sum += float(1.9147e-09 * t4);
  sum += float(8.5704e-12 * t5);
  return sum;
}

// The pressure (torr) of water vapour of `gramsPerLitre` at `celsius`: the ideal gas law.
inline float vapourTorrOfDensity(float gramsPerLitre, float celsius) {
  return gramsPerLitre * kVapourTorrPerGramPerLitre * ((celsius + kKelvinAtZeroCelsius) / kKelvinAtZeroCelsius);
}

// The water-vapour pressure (torr) of a humidity reading by its unit: 1 %RH at the sensor's
// `celsius`, 2 a dew point (deg C), 3 kPa, 4 a vapour content in ug/ml at the sensor's
// `celsius`. The unit is a template argument so that a pass over a channel has no branch.
template <int kUnit>
inline float sensorVapourTorrOf(float reading, float celsius) {
  static_assert(kUnit >= 1 && kUnit <= 4);
  if constexpr (kUnit == 1) return vapourTorrOfDensity(humidityDensity(celsius) * (reading * 0.01f), celsius);
  else if constexpr (kUnit == 2) return vapourTorrOfDensity(humidityDensity(reading), reading);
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
