#pragma once
// The calculator window of the incurrent water-vapour fraction; the other humidity windows
// (WaterComp, RH_Temp_Calcs, RHVO2andVCO2) are declared in stand_ins.h.
#include <cstdint>

namespace qv {

// While one lives, the humidity windows offer a replayed step's sensor unit (1 %RH, 2 dew
// point, 3 kPa, 4 mg/L): the first window's button of that kind of units is its default one and
// the unit window opens with the unit chosen, so that Return goes on with the step's unit. With
// `pressure` the pressure field opens at the step's pressure (realBP) rather than the file's.
class OfferedHumidityUnit {
 public:
  explicit OfferedHumidityUnit(int16_t unit, bool pressure = false);
  ~OfferedHumidityUnit();
  OfferedHumidityUnit(const OfferedHumidityUnit&) = delete;
  OfferedHumidityUnit& operator=(const OfferedHumidityUnit&) = delete;
};

// Window 105: FiH2O from an incurrent reading in HumidityUnits; sets FiH2O on "Calculate...".
int16_t EstimateFiH2O();

}  // namespace qv
