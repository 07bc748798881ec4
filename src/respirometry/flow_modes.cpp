/*
 * Rules over the gas type and the flow mode, with modes 1-5 for chambers and 6-10 for masks, used
 * by the configuration windows and the humidity chain. flowSetUpOf and flowMeterSeesWater describe
 * a mode's bench, and flowModeCarried scores every candidate mode of the other gas against them to
 * pick the nearest set-up.
 */
#include "respirometry/flow_modes.h"

namespace qv {

int16_t flowModeShown(int16_t gasType, FlowWindow window, int16_t mode) {
  const bool co2 = gasType == 2;
  if (window == FlowWindow::Chambers) {
    // A mask mode such as 7 entering the chambers becomes 1; a CO2 mode 5 becomes 4, the last
    // chamber mode CO2 offers.
    if (mode < 1 || mode > 5) mode = 1;
    if (co2 && mode > 4) mode = 4;
  } else {
    if (mode < 6 || mode > 10) mode = 6;
    if (co2 && mode > 8) mode = 8;
  }
  return mode;
}

bool flowNeedsHumidity(int16_t gasType, int16_t mode) {
  if (gasType == 1) return mode == 1 || mode == 2 || mode == 9 || mode == 10;
  if (gasType == 2) return mode == 1 || mode == 4 || mode == 8;
  return false;
}

bool flowMeterSeesWater(int16_t gasType, int16_t mode, bool dryAir) {
  if (!flowNeedsHumidity(gasType, mode)) return false;
  // VO2 modes 9 and 10 and VCO2 modes 4 and 8 meter humid air whatever `dryAir` says.
  const bool alwaysHumid = gasType == 1 ? mode >= 9 : mode == 4 || mode == 8;
  return alwaysHumid || !dryAir;
}

FlowSetUp flowSetUpOf(int16_t gasType, int16_t mode) {
  if (gasType == 2) {
    if (mode == 1) return {Meter::Incurrent, false};
    if (mode == 3 || mode == 7) return {Meter::BehindCO2Scrubber, false};
    return {Meter::Excurrent, false};
  }
  switch (mode) {
    case 1: case 6: return {Meter::Incurrent, true};
    case 2: return {Meter::Incurrent, false};
    case 3: return {Meter::BehindCO2Scrubber, true};
    case 4: case 7: case 9: return {Meter::Excurrent, true};
    default: return {Meter::Excurrent, false};
  }
}

int16_t flowModeCarried(int16_t gas, int16_t fromGas, int16_t mode, int16_t lastOfGas) {
  // The mode is returned unchanged for the same gas, a gas other than 1 or 2, or a mode outside
  // 1..10.
  if (gas == fromGas || (gas != 1 && gas != 2) || (fromGas != 1 && fromGas != 2) || mode < 1 || mode > 10) return mode;
  const FlowSetUp from = flowSetUpOf(fromGas, mode);
  // With dryAir true only the always-humid set-ups count as humid, so the match does not depend on
  // the incurrent air.
  const bool fromHumid = flowMeterSeesWater(fromGas, mode, true), fromMask = mode > 5;
  int16_t best = 1;
  int bestScore = -1;
  for (int16_t m = 1; m <= 10; ++m) {
    if (gas == 2 && (m == 5 || m > 8)) continue;  // modes no VCO2 window offers
    const FlowSetUp to = flowSetUpOf(gas, m);
    // Each weight is larger than all lower ones together (16 > 8 + 4 + 2 + 1), so the criteria
    // rank strictly in order, and the strict > keeps the lowest mode on a tie. VO2 mode 2 carried
    // to VCO2 scores 27 for mode 1 (incurrent meter, not humid, chambers, unscrubbed), plus 4 if
    // mode 1 was VCO2's last.
    const int score = (to.meter == from.meter ? 16 : 0) + (flowMeterSeesWater(gas, m, true) == fromHumid ? 8 : 0) +
                      (m == lastOfGas ? 4 : 0) + ((m > 5) == fromMask ? 2 : 0) + (to.o2Scrubbed == from.o2Scrubbed ? 1 : 0);
    if (score > bestScore) best = m, bestScore = score;
  }
  return best;
}

}  // namespace qv
