#pragma once
// Water vapour: the saturation density and pressure of water at a temperature, and the gas law
// between a vapour's density and its pressure. Every water-vapour pressure of the program takes
// its numbers from here (the water fractions of gas exchange, of the analyser compensation, of
// water loss and its FiH2O, the closed chamber's dry gas, the calculators' and the transforms'
// vapour pressures), so one air gives one fraction everywhere.
#include <bit>
#include <cstdint>

#include "core/unit_constants.h"

namespace qv {

// Saturation water-vapour density (g/L, which is kg/m^3) at `celsius`: a fifth-degree
// polynomial, one set of coefficients above 4 degrees C and another at or below. Inline, in
// single precision (far finer than the fit), and both sets are evaluated and one kept by its
// bits, so that a pass over a whole channel has no branch on the data and takes several cases
// at a time.
inline float saturationVapourDensity(float celsius) {
  const float t = celsius;
  const float warm = ((((6.7731e-12f * t + 2.3182e-9f) * t + 1.4478e-7f) * t + 1.058e-5f) * t + 0.00033389f) * t + 0.0048207f;
  const float cold = ((((6.1512e-12f * t + 1.5029e-9f) * t + 1.6383e-7f) * t + 9.9414e-6f) * t + 0.00033247f) * t + 0.0048364f;
  const uint32_t keepWarm = 0u - uint32_t(celsius > 4.0f);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(warm) & keepWarm) | (std::bit_cast<uint32_t>(cold) & ~keepWarm));
}

// The pressure (torr) of water vapour of `gramsPerLitre` at `celsius`: the ideal gas law,
// p = rho Rw T, Rw the gas constant of water vapour (461.52 J/(kg K)).
inline float vapourTorrOfDensity(float gramsPerLitre, float celsius) {
  constexpr float kTorrPerGramPerLitrePerKelvin = float(units::kWaterVapourGasConstant / units::kTorrPa);
  return gramsPerLitre * kTorrPerGramPerLitrePerKelvin * (celsius + float(units::kKelvinAtZeroCelsius));
}

// Saturation water-vapour pressure (torr) at `celsius`: the saturation density at that
// temperature, by the gas law. A published fit: 0.04 % to 0.39 % (0.39 % at 4 degrees C)
// below the IAPWS saturation pressure of water from -20 to 100 degrees C. Below 0 it is over
// supercooled liquid water, as a dew point is; over ice (a frost point) the saturated vapour is
// less, 9 % at -10 and 32 % at -40 degrees C.
inline float GetSaturationWaterVaporContent(float celsius) {
  return vapourTorrOfDensity(saturationVapourDensity(celsius), celsius);
}

// RHFactor := the saturation density at RHtemperature.
void WATERCON();

}  // namespace qv
