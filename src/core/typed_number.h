#pragma once
// A number typed into a field of any window, read by one rule: the whole text is one number,
// or the text is refused with the reason, and the field's value stays what it was. Never the
// front of the text, never a text that is no number read as 0.
//
// - Blanks before and after the number are left aside; a text of blanks alone is refused
//   (a field where nothing typed has a meaning of its own says so and checks it first).
// - The decimal mark is a point or a comma: "20,95" is 20.95, as "20.95" is.
// - The other mark, or a mark that comes more than once, separates the thousands, between
//   groups of three digits: "1,234.5" and "1.234,5" are 1234.5, "1,234,567" is 1234567.
// - A single comma between a first group of one to three digits and exactly three more
//   ("1,234") could be either, and is refused: "1.234" and "1234" say which.
// - An exponent is E or e (or the runtime's D): "1.5e-3". A value beyond single precision
//   (about 3.4E+38), or one so close to 0 that it would be held as 0, is refused.
// - "-0" is 0.
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct TypedReading {
  std::optional<double> value;
  // Why the text is refused, one sentence naming what was typed ("\"x\" is not a number.");
  // empty when it was read.
  std::string why;
};

TypedReading readTyped(std::string_view text);

// The value alone, for a caller that words its refusal itself and adds `why`.
std::optional<double> typedNumber(std::string_view text);

// A refusal naming the field: "The flow rate (ml/min): \"x\" is not a number."
std::string refusalAbout(std::string_view what, const TypedReading& r);

}  // namespace qv
