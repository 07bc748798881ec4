#include "core/closed_chamber.h"

namespace qv {

double chamberO2Uptake(double dryStp, double dO2, double dCO2, ChamberCO2 co2, const ChamberGas& g) {
  const double FeO2 = g.FiO2 - dO2;
  switch (co2) {
    case ChamberCO2::Absorbed: return dryStp * dO2 / (1.0 - FeO2);
    case ChamberCO2::FromRQ: return dryStp * dO2 / (1.0 - FeO2 * (1.0 - g.RQ));
    case ChamberCO2::Measured: {
      const double FeCO2 = g.FiCO2 + dCO2;
      return dryStp * (dO2 * (1.0 - FeCO2) - FeO2 * dCO2) / (1.0 - FeO2 - FeCO2);
    }
  }
  return 0.0;
}

double chamberCO2OutputWithO2(double dryStp, double dCO2, double vo2, const ChamberGas& g) {
  const double FeCO2 = g.FiCO2 + dCO2;
  return (dryStp * dCO2 - FeCO2 * vo2) / (1.0 - FeCO2);
}

double chamberCO2OutputFromRQ(double dryStp, double dCO2, const ChamberGas& g) {
  const double FeCO2 = g.FiCO2 + dCO2;
  return dryStp * dCO2 / (1.0 - FeCO2 * (1.0 - 1.0 / g.RQ));
}

}  // namespace qv
