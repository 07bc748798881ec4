#pragma once
// The density of the water an aquatic animal breathes, by which a concentration by mass (ppm,
// mg per kg of water) becomes one by volume (mg per litre).
namespace qv {

// Density (kg/L) of water at `celsius` with `salinity` parts per thousand of dissolved salts,
// at one atmosphere: the UNESCO (1981) equation of state of sea water, fresh water at salinity
// 0 (1.025973 kg/L at 15 degrees C and 35, 0.999102 fresh). Fitted from 0 to 40 degrees C and
// salinities 0 to 42; not a number below salinity 0.
double waterDensity(double celsius, double salinity);

}  // namespace qv
