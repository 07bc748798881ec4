#include "calculators/stp_flow.h"

#include "core/unit_constants.h"

namespace qv {

namespace {


}  // namespace

double stpTorrPerUnit(int16_t unit) {
  switch (unit) {
    case kStpPsi: return units::kPsiPa / units::kTorrPa;
    case kStpKPa: return 1000.0 / units::kTorrPa;
    case kStpMmH2O: return units::kMmH2OPa / units::kTorrPa;
    default: return 1.0;
  }
}

double stpMeterTorr(const StpInputs& in) {
  return double(in.pressure + float(in.internal * stpTorrPerUnit(in.unit)));
}

float STPcalc(const StpInputs& in) {
  const double flow = in.cumulative ? double(in.volume) * 60.0 / double(in.seconds) : double(in.indicated);
  const double stp = in.massFlow
                         ? flow * units::kKelvinAtZeroCelsius / (double(in.calibratedT) + units::kKelvinAtZeroCelsius)
                         : flow * stpMeterTorr(in) / units::kAtmTorr * units::kKelvinAtZeroCelsius / (double(in.meterT) + units::kKelvinAtZeroCelsius);
  return float(in.litres ? stp * 0.001 : stp);
}

}  // namespace qv
