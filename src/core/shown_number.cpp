#include "core/shown_number.h"

#include <cmath>

#include "runtime/numtext.h"

namespace qv {

ShownNumber::ShownNumber(double v) : value(v), text(rt::PSstr(v)) {}

std::optional<double> ShownNumber::read(std::string_view current) const { return reading(current).value; }

TypedReading ShownNumber::reading(std::string_view current) const {
  if (leftAsShown(current) && std::isfinite(float(value))) return {value, ""};
  return readTyped(current);
}

}  // namespace qv
