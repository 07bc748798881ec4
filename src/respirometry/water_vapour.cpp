#include "respirometry/water_vapour.h"

#include "respirometry/gas_settings.h"

namespace qv {

void WATERCON() { RHFactor = saturationVapourDensity(RHtemperature); }

}  // namespace qv
