#include "calculators/closed_system.h"

#include "core/closed_chamber.h"
#include "respirometry/constant_volume.h"

namespace qv {

namespace {

// The chamber as the constant-volume window describes it, over one minute: its dry gas at STP
// is the same number there and here.
ChamberDescription chamberOf(const ClosedSystemInputs& in) {
  ChamberDescription c;
  c.volume = in.volume, c.minutes = 1.0f, c.pressure = in.pressure, c.celsius = in.temperature;
  c.humidity = in.humidity;
  return c;
}

}  // namespace

double closedSystemVapourTorr(const ClosedSystemInputs& in) {
  return chamberVapourTorr(chamberOf(in));
}

ClosedSystemResults ClosedSystemRespCalc(const ClosedSystemInputs& in, bool absorbed, bool useRQ) {
  ClosedSystemResults r;
  const ChamberGas g{double(in.fio2) * 0.01, double(in.fico2) * 0.01, double(in.rq)};
  const float minutes = in.hours * 60.0f + in.minutes;
  r.vstp = float(dryVolumeAtSTP(chamberOf(in)));
  const double vstp = r.vstp, dO2 = double(in.dO2) * 0.01, dCO2 = double(in.dCO2) * 0.01;
  if (in.dO2 > 0.0f) {
    const ChamberCO2 co2 = absorbed ? ChamberCO2::Absorbed : useRQ ? ChamberCO2::FromRQ : ChamberCO2::Measured;
    r.vo2 = float(chamberO2Uptake(vstp, dO2, dCO2, co2, g));
  }
  if (in.dCO2 > 0.0f)
    r.vco2 = float(in.dO2 > 0.0f ? chamberCO2OutputWithO2(vstp, dCO2, r.vo2, g) : chamberCO2OutputFromRQ(vstp, dCO2, g));
  r.vo2Rate = r.vo2 / minutes;
  r.vco2Rate = r.vco2 / minutes;
  return r;
}

}  // namespace qv
