#pragma once
// The gas balance of a sealed chamber. Its dry gas keeps its nitrogen: an animal that takes up
// O2 and gives off CO2 changes the amount of gas as well as its fractions, so a change of a
// fraction is a volume of gas only through the balance
//   n0 (1 - FiO2 - FiCO2) = n1 (1 - FeO2 - FeCO2),
// with n0 the dry gas at the start (ml at STP) and the analysers reading the dried chamber gas,
// CO2 included unless it is absorbed. A flow-through chamber whose meter sits on the incurrent
// air is the same balance per minute, n0 the dry incurrent flow. The interval scans'
// closed-chamber rates, the Closed System calculator, gas exchange of the push set-ups and
// water loss all take their numbers from here.
//
// The forms are templates over the number type, so that gas exchange runs them in single
// precision over whole channels and the calculators in double; each is written once, in the
// order of its operations that gas exchange has always used.
namespace qv {

// The chamber's gas at the start, with the terms each form takes from it.
template <class T>
struct SealedGas {
  T FiO2, FiCO2, RQ;  // fractions of the dry gas (FiCO2 0 when it is absorbed) and the RQ assumed
  T oneMinusFiO2, oneMinusRQ, invRQ;
};

template <class T>
constexpr SealedGas<T> sealedGas(T FiO2, T FiCO2, T RQ) {
  return {FiO2, FiCO2, RQ, T(1) - FiO2, T(1) - RQ, T(1) / RQ};
}

// How much dry gas leaves (or is left) per unit that entered (or was there at the start): the
// nitrogen balance, n1 / n0 = (1 - FiO2 - FiCO2) / (1 - FeO2 - FeCO2); with VCO2 = RQ VO2 it
// is (1 - FiO2 (1 - RQ)) / (1 - FeO2 (1 - RQ)), whatever the CO2 at the start.
template <class T>
T dryGasRatio(T FiO2, T FiCO2, T FeO2, T FeCO2) {
  return (T(1) - FiO2 - FiCO2) / (T(1) - FeO2 - FeCO2);
}
template <class T>
T dryGasRatioFromRQ(T FiO2, T FeO2, T RQ) {
  return (T(1) - FiO2 * (T(1) - RQ)) / (T(1) - FeO2 * (T(1) - RQ));
}

// O2 taken up per unit of dry gas whose O2 fraction fell by dO2 (FeO2 = FiO2 - dO2):
//   the CO2 taken out of the gas:  dO2 / (1 - FeO2)
//   the CO2 left in, VCO2 = RQ VO2: dO2 / (1 - FeO2 (1 - RQ))
template <class T>
T o2UptakeAbsorbed(const SealedGas<T>& g, T dO2) {
  return dO2 / (g.oneMinusFiO2 + dO2);
}
template <class T>
T o2UptakeFromRQ(const SealedGas<T>& g, T dO2) {
  const T FeO2 = g.FiO2 - dO2;
  return dO2 / (T(1) - FeO2 * g.oneMinusRQ);
}

// O2 taken up from n0 of dry gas whose O2 fell by dO2, with the CO2 given off known, VCO2:
// (n0 dO2 - FeO2 VCO2) / (1 - FeO2); or with the CO2's rise dCO2 measured (FeCO2 = FiCO2 +
// dCO2): n0 [dO2 (1 - FeCO2) - FeO2 dCO2] / (1 - FeO2 - FeCO2).
template <class T>
T o2UptakeWithCO2(const SealedGas<T>& g, T n0, T dO2, T vco2) {
  const T FeO2 = g.FiO2 - dO2;
  return (n0 * dO2 - FeO2 * vco2) / (g.oneMinusFiO2 + dO2);
}
template <class T>
T o2UptakeMeasured(const SealedGas<T>& g, T n0, T dO2, T dCO2) {
  const T FeO2 = g.FiO2 - dO2, FeCO2 = g.FiCO2 + dCO2;
  return n0 * (dO2 * (T(1) - FeCO2) - FeO2 * dCO2) / ((g.oneMinusFiO2 + dO2) - FeCO2);
}

// CO2 given off per unit of dry gas whose CO2 fraction rose by dCO2 (FeCO2 = FiCO2 + dCO2),
// with VO2 = VCO2 / RQ: dCO2 / (1 - FeCO2 (1 - 1/RQ)).
template <class T>
T co2OutputFromRQ(const SealedGas<T>& g, T dCO2) {
  const T FeCO2 = g.FiCO2 + dCO2;
  return dCO2 / (T(1) - (T(1) - g.invRQ) * FeCO2);
}

// CO2 given off into n0 of dry gas whose CO2 rose by dCO2, with the O2 taken up known, VO2:
// (n0 dCO2 - FeCO2 VO2) / (1 - FeCO2); or with the O2's fall dO2 measured (FeO2 = FiO2 - dO2):
// n0 [dCO2 (1 - FeO2) - FeCO2 dO2] / (1 - FeO2 - FeCO2).
template <class T>
T co2OutputWithO2(const SealedGas<T>& g, T n0, T dCO2, T vo2) {
  const T FeCO2 = g.FiCO2 + dCO2;
  return (n0 * dCO2 - vo2 * FeCO2) / (T(1) - FeCO2);
}
template <class T>
T co2OutputMeasured(const SealedGas<T>& g, T n0, T dCO2, T dO2) {
  const T FeO2 = g.FiO2 - dO2, FeCO2 = g.FiCO2 + dCO2;
  return n0 * (dCO2 * (T(1) - FeO2) - FeCO2 * dO2) / ((T(1) - FeO2) - FeCO2);
}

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
// rose by `dCO2`, read only when it is measured), by the forms above.
double chamberO2Uptake(double dryStp, double dO2, double dCO2, ChamberCO2 co2, const ChamberGas& g);

// ml of CO2 given off into `dryStp` ml of dry gas whose CO2 fraction rose by `dCO2`, with the
// O2 taken up known.
double chamberCO2OutputWithO2(double dryStp, double dCO2, double vo2, const ChamberGas& g);

// The same from the RQ alone.
double chamberCO2OutputFromRQ(double dryStp, double dCO2, const ChamberGas& g);

}  // namespace qv
