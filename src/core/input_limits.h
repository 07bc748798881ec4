#pragma once
// The values a typed measurement can take at all: a temperature not below absolute zero, a
// pressure, flow, volume or rate above 0, a humidity or gas fraction from 0 to 100 %, an amount
// that is not negative. A value outside is no measurement: the calculators refuse it rather
// than compute from it, and a file's description refuses it rather than keep it.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

enum class Limit : uint8_t {
  Temperature,  // degrees C
  AboveZero,
  Percent,
  NotNegative,
  Any,  // any number (only text that is no number is refused)
};

// A calculator's number as text: six significant digits (what a 32-bit value holds without
// showing its rounding), no trailing zeros.
std::string calculatorNumberText(double v);

// Whether `value` lies within `limit`. A value that is no number is not judged here: each
// window has its own way with text that is no number.
bool withinLimit(double value, Limit limit);
// The sentence that refuses `shown` (the value as its field holds it) as `what`, a noun
// phrase without its article ("ambient temperature").
std::string outsideLimitText(std::string_view what, std::string_view shown, Limit limit);
// The sentence that refuses a water-vapour pressure at or above the ambient pressure.
std::string vapourAboveAmbientText(std::string_view vapour, std::string_view ambient, std::string_view unit);

}  // namespace qv
