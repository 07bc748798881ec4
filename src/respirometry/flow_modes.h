#pragma once
// Which flow-system configuration a configuration window shows, and which configurations
// need the incurrent humidity: plain rules over the gas and the mode.
#include <cstdint>

namespace qv {

enum class FlowWindow { Chambers, Masks };

// The mode pressed when a window opens with `mode` current: a window always shows one of its
// own modes (a mask mode entering the chambers gives Mode 1, a chamber mode entering the masks
// gives Mask Mode 1, FlowMode 6), and CO2 offers only Modes 1-4 and Mask Modes 1-3.
int16_t flowModeShown(int16_t gasType, FlowWindow window, int16_t mode);

// True when the flow meter of this configuration sees the incurrent water vapour, so the
// humidity-correction chain follows the choice: VO2 Modes 1, 2 and Mask Modes 4, 5; VCO2
// Modes 1, 4 and Mask Mode 3.
bool flowNeedsHumidity(int16_t gasType, int16_t mode);

// True when the computation takes the flow as humid and corrects it with the humidity data:
// where the flow meter always sees humid air (VO2 Mask Modes 4, 5; VCO2 Mode 4 and Mask Mode
// 3), whatever the dry answer, and where incurrent air passes it (VO2 Modes 1, 2; VCO2 Mode
// 1) when the incurrent air is not dry.
bool flowMeterSeesWater(int16_t gasType, int16_t mode, bool dryAir);

// Where a set-up's flow meter sits: on the incurrent air (push), on the dried excurrent air with
// its CO2 (pull), or on the excurrent air behind a CO2 scrubber (pull).
enum class Meter : int8_t { Incurrent, Excurrent, BehindCO2Scrubber };

// What the gas-exchange balance needs to know of a configuration, read off its picture: the
// meter's place, and whether the O2 analyser sees the sample after its CO2 was scrubbed (every
// CO2 picture draws its O2 analyser ahead of any CO2 scrubber).
struct FlowSetUp {
  Meter meter;
  bool o2Scrubbed;
};

// VO2: Modes 1 and Mask Mode 1 push into a scrubbed O2 analyser, Mode 2 push without a scrubber,
// Mode 3 meters behind both scrubbers, Mode 4 and Mask Modes 2 and 4 meter the excurrent air and
// scrub the O2 analyser's sub-sample, Mode 5 and Mask Modes 3 and 5 scrub no CO2. VCO2: Mode 1
// pushes, Modes 2 and 4 and Mask Modes 1 and 3 meter the excurrent air, Mode 3 and Mask Mode 2
// meter it behind a CO2 scrubber (a VCO2 mode no window offers counts as the excurrent air).
FlowSetUp flowSetUpOf(int16_t gasType, int16_t mode);

// The mode of `gas` (1 VO2, 2 VCO2) that keeps the set-up of `mode` of `fromGas`, so that a
// run of the other gas opens on the same bench, not on the same number (VO2's Mode 2 pushes
// with the meter on the incurrent air; VCO2's Mode 2 pulls). In order of weight: the meter's
// place, whether it always sees humid air, `lastOfGas` (that gas's own last mode, 0 none),
// chambers or masks, then whether the O2 analyser sees scrubbed air (no VCO2 set-up scrubs
// ahead of it). The same gas keeps its mode.
int16_t flowModeCarried(int16_t gas, int16_t fromGas, int16_t mode, int16_t lastOfGas);

}  // namespace qv
