#include "core/closed_chamber.h"

namespace qv {

namespace {

SealedGas<double> sealed(const ChamberGas& g) { return sealedGas(g.FiO2, g.FiCO2, g.RQ); }

}  // namespace

double chamberO2Uptake(double dryStp, double dO2, double dCO2, ChamberCO2 co2, const ChamberGas& g) {
  switch (co2) {
    case ChamberCO2::Absorbed: return dryStp * o2UptakeAbsorbed(sealed(g), dO2);
    case ChamberCO2::FromRQ: return dryStp * o2UptakeFromRQ(sealed(g), dO2);
    case ChamberCO2::Measured: return o2UptakeMeasured(sealed(g), dryStp, dO2, dCO2);
  }
  return 0.0;
}

double chamberCO2OutputWithO2(double dryStp, double dCO2, double vo2, const ChamberGas& g) {
  return co2OutputWithO2(sealed(g), dryStp, dCO2, vo2);
}

double chamberCO2OutputFromRQ(double dryStp, double dCO2, const ChamberGas& g) {
  return dryStp * co2OutputFromRQ(sealed(g), dCO2);
}

}  // namespace qv
