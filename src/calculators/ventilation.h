#pragma once
// Tidal volume, minute volume and oxygen extraction from open-flow (barometric) plethysmography:
// a calibration injection of known volume and the pressure deflection of a breath, corrected
// for the warming and humidification of the inhaled air inside the animal (Drorbaugh and Fenn).
// A breath of chamber air (Ta, its vapour pressure Pc) becomes lung air (Tb, saturated, Pbs)
// and grows by kT kP, kT = (Tb + 273.15) / (Ta + 273.15), kP = (Pt - Pc) / (Pt - Pbs): the
// growth kT kP - 1 is what the chamber's pressure sees, against the calibration's volume.
#include <string>

namespace qv {

// The typed inputs, kept between openings of the window (0 at start-up). FiO2 is the
// respirometry setting of the same name.
extern float BodyTemperature, vTa, vBP, deltaP, vRH, calVol, calGain, calDef, sampGain, sampDef;

struct VentilationInputs {
  float vo2 = 1.0f;          // ml/min STP
  float fio2 = 20.95f;       // inhaled O2, per cent
  float bodyT = 37.0f;       // degrees C
  float airT = 0.0f;         // degrees C
  float pressure = 760.0f;   // barometric, torr
  float deltaP = 0.0f;       // chamber pressure above ambient, mm H2O
  float rh = 0.0f;           // relative humidity of the air, per cent
  float rhT = 20.0f;         // temperature at which the RH was measured, degrees C
  float calVol = 0.0f, calGain = 0.0f, calDef = 0.0f;
  float sampGain = 0.0f, sampDef = 0.0f;
  float frequency = 1.0f;    // breaths per second
};

struct VentilationResults {
  float kT = 0, rhoAir = 0;   // rhoAir: the saturation density at the RH's temperature, g/L
  float Pc = 0, Pbs = 0;      // vapour pressures of the chamber air and of lung air at Tb, torr
  float Pt = 0, kP = 0;       // the chamber's pressure, torr, and the wetting factor
  float Vt = 0, VtBTPS = 0;   // the tidal volume as chamber air and as lung air, ml
  float Vmin = 0, EO2 = 0;    // f x 60 x Vt (chamber air), ml/min; O2 extraction, %
  // Each result is shown only when it and everything it comes from are finite numbers.
  bool VtShown = false, VminShown = false, EO2Shown = false;
  std::string note;  // why a result is not shown; empty when all are
};

// Vt = (Ds Gc Vc) / (Gs Dc) / (kP kT - 1) as chamber air, Vmin = f 60 Vt, and the extraction
// EO2 = VO2 / (FiO2 x Vmin at STPD): the minute volume brought to 0 C, 760 torr and dry, as VO2 is.
VentilationResults VENTCALC(const VentilationInputs& in);

}  // namespace qv
