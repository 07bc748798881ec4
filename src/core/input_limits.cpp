/*
 * Checks typed numbers against the Limit ranges, builds the sentences that refuse values outside
 * them, and formats calculator numbers as text.
 */
#include "core/input_limits.h"

#include <cmath>
#include <cstdio>

#include "core/unit_constants.h"

namespace qv {

std::string calculatorNumberText(double v) {
  char buf[32];
  // %.6G keeps six significant digits and drops trailing zeros: 12345678 gives 1.23457E+07, 0.5
  // gives 0.5.
  std::snprintf(buf, sizeof buf, "%.6G", v);
  return buf;
}

bool withinLimit(double value, Limit limit) {
  // NaN passes every limit; the caller decides how to treat text that is no number.
  if (std::isnan(value)) return true;
  switch (limit) {
    // The boundary itself passes: exactly minus the Kelvin offset is accepted.
    case Limit::Temperature: return value >= -units::kKelvinAtZeroCelsius;
    case Limit::AboveZero: return value > 0.0;
    case Limit::Percent: return value >= 0.0 && value <= 100.0;
    case Limit::NotNegative: return value >= 0.0;
    case Limit::Any: return true;
  }
  return true;
}

std::string outsideLimitText(std::string_view what, std::string_view shown, Limit limit) {
  const std::string the = "The " + std::string(what);
  const std::string value(shown);
  switch (limit) {
    case Limit::Temperature: return the + " of " + value + " °C is below absolute zero (-273.15 °C).";
    case Limit::AboveZero: return the + " must be greater than 0; it is " + value + ".";
    case Limit::Percent: return the + " must be from 0 to 100 %; it is " + value + ".";
    case Limit::NotNegative: return the + " cannot be negative; it is " + value + ".";
    case Limit::Any: break;
  }
  // Limit::Any, and any value outside the enum, fall through to the general sentence.
  return the + " cannot be " + value + ".";
}

std::string vapourAboveAmbientText(std::string_view vapour, std::string_view ambient, std::string_view unit) {
  const std::string u(unit);
  return "The water vapour pressure (" + std::string(vapour) + " " + u + ") is at or above the ambient pressure (" +
         std::string(ambient) + " " + u + ").";
}

}  // namespace qv
