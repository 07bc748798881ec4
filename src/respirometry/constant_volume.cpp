#include "respirometry/constant_volume.h"

#include <cmath>

#include "core/unit_constants.h"
#include "respirometry/water_vapour.h"

namespace qv {

float Tminutes = 0.0f;

std::optional<std::string> chamberProblem(const ChamberDescription& c) {
  auto bad = [](float v) { return !std::isfinite(v); };
  if (bad(c.volume) || c.volume <= 0.0f) return "The chamber volume must be a number of ml greater than 0.";
  if (bad(c.minutes) || c.minutes <= 0.0f) return "The elapsed time must be a number of minutes greater than 0.";
  if (bad(c.pressure) || c.pressure <= 0.0f) return "The barometric pressure must be a number of torr greater than 0.";
  if (bad(c.celsius) || c.celsius <= -float(units::kKelvinAtZeroCelsius))
    return "The ambient temperature must be a number of \u00B0C above -273.15.";
  if (bad(c.humidity) || c.humidity < 0.0f || c.humidity > 100.0f)
    return "The initial R.H. must be a number of per cent from 0 to 100.";
  return std::nullopt;
}

double chamberVapourTorr(const ChamberDescription& c) {
  return 0.01 * double(c.humidity) * double(GetSaturationWaterVaporContent(c.celsius));
}

double dryChamberVolume(const ChamberDescription& c) {
  if (c.humidity <= 0.0f) return c.volume;
  return double(c.volume) * (double(c.pressure) - chamberVapourTorr(c)) / double(c.pressure);
}

double dryVolumeAtSTP(const ChamberDescription& c) {
  const double kelvin = units::kKelvinAtZeroCelsius;
  return dryChamberVolume(c) * kelvin / (double(c.celsius) + kelvin) * (double(c.pressure) / 760.0);
}

float stpFactor(const ChamberDescription& c) { return float(dryVolumeAtSTP(c) / double(c.minutes)); }

}  // namespace qv
