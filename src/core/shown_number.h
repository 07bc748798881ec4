#pragma once
// A number put into an edit field. The field shows it rounded; read back, a field still
// showing exactly that text gives the number itself, so that a value the person left as it
// was goes on unchanged (a step's recorded 712.3456 torr, shown " 712.35", stays 712.3456).
// A field the person edited gives what was typed.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/typed_number.h"

namespace qv {

struct ShownNumber {
  double value = 0;
  std::string text;

  // The value with its number text (the program's float digits), or with the text given.
  explicit ShownNumber(double v);
  ShownNumber(double v, std::string shownText) : value(v), text(std::move(shownText)) {}

  bool leftAsShown(std::string_view current) const { return current == text; }
  // The value when `current` is the text shown (and the value a finite single-precision
  // number), else `current` read as a typed number: nothing when it is not one, for the
  // caller's own message.
  std::optional<double> read(std::string_view current) const;
  // The same with the reason a text is refused.
  TypedReading reading(std::string_view current) const;
};

}  // namespace qv
