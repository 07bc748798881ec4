#pragma once
// The output units of gas exchange: the factor each unit scales the result by, and the label
// of the result channel.
#include <string>
#include <string_view>

namespace qv {

// Units 2, 6, 8-11, 15, 19 and 20 are per gram or per kilogram of body mass.
bool unitIsPerMass(int unit);

struct GasUnit {
  bool known = false;  // a unit 1-20
  float factor = 0;    // flowcon (VO2, VCO2) or VH2OUnitFactor (EWL), before the STP factor
  std::string label;   // "VO2 # 2; ml/min", unpadded; 30 blanks for an unknown unit
};

// gasType 1 VO2, 2 VCO2, 3 EWL; H is the heat equivalence flowcon holds on entry (per 60),
// latent the latent heat of vaporisation (J/g); channelLabel the gas channel's label.
GasUnit gasUnit(int unit, int gasType, float mass, float H, float latent, std::string_view channelLabel);

// What the label of a rate companion channel says of its unit: the ml/min at STP that one unit
// of it stands for (the units of the output-unit popup, as a run of the other gas writes them;
// a label in none of them counts as ml/min), or why the channel holds no gas rate (an energy or
// water unit, or a unit per body mass with no mass).
struct CompanionUnit {
  float mlPerMin = 1.0f;
  std::string refusal;  // empty when the channel can be read
};
CompanionUnit companionUnitOf(std::string_view label, float mass);

// " #" and the channel number a label ends in (its last one or two characters), or "".
std::string gasLabelSuffix(std::string_view channelLabel);

// The result label the last GASLABELS composed (the channel's label takes its first 30
// characters, blank-padded).
extern std::string GasResultLabel;

// For the run's gas and unit (prefsArray[kPrefGasOutputUnit]): sets flowcon or VH2OUnitFactor and
// GasResultLabel. The RHFactor of the caller is kept.
void GASLABELS(std::string_view gasWord);

}  // namespace qv
