#pragma once
// The oxygen held by water in equilibrium with a gas: per litre and in a volume, in ml at STP
// or in mg. Shared by the dissolved-oxygen calculator and the aquatic oxygen-consumption tool.
namespace qv {

// Milligrams in a millilitre of O2 at STP (32 g in 22.4 L; 0.03 % below O2's own density there).
constexpr float kMgPerMlO2 = 1.4286f;

struct O2Content {
  float perLitre = 0;  // ml/L STP or mg/L
  float total = 0;     // ml STP or mg in the volume
};

// The fraction of the standard content held at a saturation (per cent), barometric pressure
// (torr) and O2 of the gas phase (per cent), against air-saturated water at 760 torr. Water
// can hold more than at equilibrium (photosynthesis, warming): a saturation above 100 % counts
// in full.
float supersaturatedO2Fraction(float saturationPercent, float pressureTorr, float gasO2Percent);

// The same for the dissolved-oxygen calculator, whose saturation counts at most 100 %.
float dissolvedO2Fraction(float saturationPercent, float pressureTorr, float gasO2Percent);

// Content at `celsius` with `solutes` parts per thousand of dissolved solutes, scaled by
// `fraction`, for `volumeMl` of water; in mg with `inMg`.
O2Content O2CONTENT(float celsius, float volumeMl, float solutes, float fraction, bool inMg);

}  // namespace qv
