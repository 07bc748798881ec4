#pragma once
// The gas balance of a sealed chamber. Its dry gas keeps its nitrogen: an animal that takes up
// O2 and gives off CO2 changes the amount of gas as well as its fractions, so a change of a
// fraction is a volume of gas only through the balance
//   n0 (1 - FiO2 - FiCO2) = n1 (1 - FeO2 - FeCO2),
// with n0 the dry gas at the start (ml at STP) and the analysers reading the dried chamber gas,
// CO2 included unless it is absorbed. The interval scans' closed-chamber rates and the Closed
// System calculator both take their numbers from here.
namespace qv {

// What becomes of the CO2 the animal gives off, for the O2 uptake.
enum class ChamberCO2 {
  Absorbed,  // taken out of the chamber (or of the O2 analyser's gas): n1 = n0 - VO2
  FromRQ,    // stays, VCO2 = RQ x VO2
  Measured,  // stays, and its rise is measured
};

// Fractions of the dry chamber gas at the start, and the RQ assumed.
struct ChamberGas {
  double FiO2 = 0.2095, FiCO2 = 0.00038, RQ = 0.85;
};

// ml of O2 taken up from `dryStp` ml of dry gas whose O2 fraction fell by `dO2` (and whose CO2
// rose by `dCO2`, read only when it is measured). FeO2 = FiO2 - dO2, FeCO2 = FiCO2 + dCO2:
//   absorbed:  dryStp dO2 / (1 - FeO2)
//   from RQ:   dryStp dO2 / (1 - FeO2 (1 - RQ))
//   measured:  dryStp [dO2 (1 - FeCO2) - FeO2 dCO2] / (1 - FeO2 - FeCO2)
double chamberO2Uptake(double dryStp, double dO2, double dCO2, ChamberCO2 co2, const ChamberGas& g);

// ml of CO2 given off into `dryStp` ml of dry gas whose CO2 fraction rose by `dCO2`, with the
// O2 taken up known: (dryStp dCO2 - FeCO2 VO2) / (1 - FeCO2).
double chamberCO2OutputWithO2(double dryStp, double dCO2, double vo2, const ChamberGas& g);

// The same from the RQ alone: dryStp dCO2 / (1 - FeCO2 (1 - 1/RQ)).
double chamberCO2OutputFromRQ(double dryStp, double dCO2, const ChamberGas& g);

}  // namespace qv
