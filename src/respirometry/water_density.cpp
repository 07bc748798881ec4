#include "respirometry/water_density.h"

#include <cmath>

namespace qv {

double waterDensity(double celsius, double salinity) {
  const double t = celsius, S = salinity;
  // Pure water (the standard mean ocean water of the equation), kg/m^3.
  const double fresh =
      999.842594 + t * (6.793952e-2 + t * (-9.095290e-3 + t * (1.001685e-4 + t * (-1.120083e-6 + t * 6.536332e-9))));
  const double b = 8.24493e-1 + t * (-4.0899e-3 + t * (7.6438e-5 + t * (-8.2467e-7 + t * 5.3875e-9)));
  const double c = -5.72466e-3 + t * (1.0227e-4 + t * -1.6546e-6);
  const double d = 4.8314e-4;
  return (fresh + b * S + c * S * std::sqrt(S) + d * S * S) * 0.001;
}

}  // namespace qv
