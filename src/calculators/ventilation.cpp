#include "calculators/ventilation.h"

#include <cmath>

#include "core/unit_constants.h"
#include "respirometry/water_vapour.h"

namespace qv {

float BodyTemperature = 0, vTa = 0, vBP = 0, deltaP = 0, vRH = 0, calVol = 0, calGain = 0, calDef = 0,
      sampGain = 0, sampDef = 0;

namespace {

bool finite(float v) { return std::isfinite(v); }

std::string whyNoVt(const VentilationInputs& in, const VentilationResults& r) {
  if (in.sampGain == 0.0f || in.calDef == 0.0f) return "• no Vt: the sample gain and the calibration volts must not be 0";
  if (!finite(r.Pt) || r.Pt == 0.0f) return "• no Vt: the total pressure (pressure + delta-P) is 0";
  if (!(r.Pt > r.Pbs && r.Pt > r.Pc))
    return "• no Vt: the total pressure is not above the water vapour's (of the air, and at Tb)";
  if (finite(r.kP) && finite(r.kT) && r.kP * r.kT == 1.0f)
    return "• no Vt: the air is not warmed or wetted in the animal (kP × kT = 1)";
  return "• no Vt: an input gives no finite result";
}

}  // namespace

VentilationResults VENTCALC(const VentilationInputs& in) {
  VentilationResults r;
  const float kelvin = float(units::kKelvinAtZeroCelsius);
  r.kT = (in.bodyT + kelvin) / (in.airT + kelvin);
  r.rhoAir = saturationVapourDensity(in.rhT);
  r.Pc = GetSaturationWaterVaporContent(in.rhT) * in.rh / 100.0f;
  r.Pbs = GetSaturationWaterVaporContent(in.bodyT);
  r.Pt = in.deltaP * float(units::kMmH2OPa / units::kTorrPa) + in.pressure;
  r.kP = (r.Pt - r.Pc) / (r.Pt - r.Pbs);
  r.Vt = (in.sampDef * in.calGain * in.calVol) / (in.sampGain * in.calDef) / (r.kP * r.kT - 1.0f);
  r.VtBTPS = r.Vt * r.kP * r.kT;
  r.Vmin = in.frequency * 60.0f * r.Vt;
  const float vminSTPD = r.Vmin * (r.Pt - r.Pc) / float(units::kAtmTorr) * kelvin / (in.airT + kelvin);
  r.EO2 = in.vo2 * 100.0f / (in.fio2 * vminSTPD * 0.01f);
  r.VtShown = finite(r.Pt) && r.Pt > r.Pbs && r.Pt > r.Pc && finite(r.kP) && finite(r.kT) && finite(r.Vt);
  r.VminShown = r.VtShown && finite(r.Vmin);
  r.EO2Shown = r.VminShown && finite(r.EO2);
  if (!r.VtShown) r.note = whyNoVt(in, r);
  else if (!r.VminShown) r.note = "• no Vmin: the frequency gives no finite minute volume";
  else if (!r.EO2Shown) r.note = "• no EO₂: the minute volume or the inhaled O₂ is 0";
  return r;
}

}  // namespace qv
