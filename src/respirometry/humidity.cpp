#include "respirometry/humidity.h"

#include <cmath>
#include <limits>

#include "respirometry/water_fraction.h"
#include "respirometry/water_vapour.h"

namespace qv {

float latentHeat(int16_t mode, float surfaceCelsius) {
  return mode == 0 ? 2501.2f - 2.3787f * surfaceCelsius : 2501.2f;
}

float waterLossVapourTorr(int16_t unit, float reading, float celsius) {
  switch (unit) {
    case 1: return GetSaturationWaterVaporContent(celsius) * reading * 0.01f;
    case 2: return GetSaturationWaterVaporContent(reading);
    case 3: return reading * kVapourTorrPerKPa;
    case 4: return vapourTorrOfDensity(reading * kGramsPerLitrePerMicrogramPerMl, celsius);
    default: return std::numeric_limits<float>::quiet_NaN();
  }
}

std::optional<float> estimateFiH2O(int16_t unit, float reading, float celsius, float pressure) {
  if (!(pressure > 0.0f) || !std::isfinite(pressure)) return std::nullopt;
  const float fi = waterLossVapourTorr(unit >= 1 && unit <= 3 ? unit : 4, reading, celsius) / pressure;
  if (!std::isfinite(fi)) return std::nullopt;
  return fi;
}

}  // namespace qv
