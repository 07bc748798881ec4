#include "respirometry/humidity.h"

#include <cmath>

#include "respirometry/water_fraction.h"

namespace qv {

float latentHeat(int16_t mode, float surfaceCelsius) {
  return mode == 0 ? 2501.2f - 2.3787f * surfaceCelsius : 2501.2f;
}

std::optional<float> estimateFiH2O(int16_t unit, float reading, float celsius, float pressure) {
  if (!(pressure > 0.0f) || !std::isfinite(pressure)) return std::nullopt;
  const float fi = sensorVapourTorr(unit >= 1 && unit <= 3 ? unit : 4, reading, celsius) / pressure;
  if (!std::isfinite(fi)) return std::nullopt;
  return fi;
}

}  // namespace qv
