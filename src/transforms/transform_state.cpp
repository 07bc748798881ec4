#include "transforms/transform_state.h"

#include <algorithm>
#include <cmath>

#include "runtime/checked_whole.h"

namespace qv {

std::array<float, 11> PolynomialValues{};
BreakpointTable BreakpointArray{};
int16_t NewChannelExists = 0;
int16_t NumberOfCustomTransforms = 0;
std::array<std::array<float, kCustomWords>, kMostCustomTransforms + 1> CustomTransformsArray{};
std::array<std::string, kMostCustomTransforms + 1> CustomTransformsLabels{};

int16_t wordToI16(float word) {
  return rt::wholeIn<int16_t>(std::clamp(double(word), -32768.0, 32767.0), -32768, 32767).value_or(0);
}

}  // namespace qv
