#pragma once
// The channel choices before a gas-exchange run: the gas channel (and the flow channel), and
// how the other respiratory gas enters the equations.
#include <cstdint>
#include <string_view>

namespace qv {

// Leaves the gas channel in MainDataChannel and, with the flow from a channel, its button
// (channel count + flow channel) in SecondChannel. 0 accepted, 1 closed.
int16_t GasExchangeChannelSelect(std::string_view gasWord, int16_t mode);

// Sets UseVCO2 (0 constant RQ, 1 rate channel, 2 concentration channel), VCO2channel, RQ.
void GETVCO2CHANNEL();

// What a channel's label says it holds, for the first choice of a list that has none of its
// own yet: a gas's concentration ("O2", "O2 %", "CO2 (%)", "FeO2", "Oxygen"), a gas's rate
// ("VO2; ml/min", "VCO2 # 2"), a flow ("Flow ml/min").
enum class LabelHolds { O2Percent, CO2Percent, O2Rate, CO2Rate, Flow };
bool labelHolds(std::string_view label, LabelHolds what);

}  // namespace qv
