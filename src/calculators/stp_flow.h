#pragma once
// A flow meter's reading as a flow at standard temperature and pressure (0 degrees C, 760
// torr): from an indicated flow rate or a volume collected over a time. Two kinds of meter read
// differently. A volumetric meter (a rotameter, a bubble meter, a collected volume) gives the
// volume of gas at its own pressure and temperature, which the gas law brings to STP. A
// mass-flow meter (SCCM, SLPM) already gives standard millilitres: those of its own standard,
// 760 torr and the temperature it is calibrated for, whatever the room's pressure and
// temperature; only that standard temperature is brought to 0 degrees.
#include <cstdint>

namespace qv {

// The internal-pressure units by the id of their radio button.
enum StpPressureUnit : int16_t { kStpTorr = 3, kStpPsi = 4, kStpKPa = 5, kStpMmH2O = 6 };

struct StpInputs {
  float indicated = 100.0f;    // ml/min
  float volume = 1000.0f;      // ml collected ...
  float seconds = 60.0f;       // ... over this time
  float pressure = 760.0f;     // barometric, torr
  float internal = 0.0f;       // meter internal pressure, in `unit`
  float meterT = 0.0f;         // degrees C
  float calibratedT = 0.0f;    // a mass-flow meter's standard temperature, degrees C
  int16_t unit = kStpTorr;
  bool cumulative = false;     // the flow is volume / time
  bool massFlow = false;       // a mass-flow meter rather than a volumetric one
  bool litres = false;         // SLPM rather than SCCM
};

// Torr in one of the internal-pressure units.
double stpTorrPerUnit(int16_t unit);

// The meter's absolute pressure, torr: the barometric pressure and its internal pressure.
double stpMeterTorr(const StpInputs& in);

// The STP flow in ml/min (l/min with `litres`):
//   volumetric: F x (B + Pi) / 760 x 273.15 / (T + 273.15)
//   mass flow:  F x 273.15 / (Ts + 273.15)
// not finite when the inputs give none (an elapsed time of 0, a temperature of -273.15).
float STPcalc(const StpInputs& in);

}  // namespace qv
