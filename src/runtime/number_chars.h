#pragma once
// The runtime's number text (numtext.h, PSstr) written straight into a caller's buffer, for
// writers that put out millions of numbers: the same bytes as PSstr, with no string made
// for each number.
#include <cstddef>
#include <string>

namespace qv::rt {

// Room a number's text may take, at any digits setting.
constexpr size_t kNumberCharsMax = 48;

// Writes x as PSstr writes it under a digits setting of `digits` (taken as 1..17 as PSstr
// takes gFBFloatMaxDigits) at `out`, which has room for kNumberCharsMax characters.
// Returns the end of the text.
char* numberChars(char* out, double x, int digits);

// A number in a file made for other programs (csv exports, spreadsheets, data frames): as
// numberChars, but a gap is "NaN" and an infinity "Inf" or "-Inf", with no blank before them,
// as pandas and R read them (" NAN" would make the whole column text to them).
char* delimitedNumberChars(char* out, double x, int digits);
std::string delimitedNumber(double x, int digits);

// The decimal places that tell apart values `step` apart: the place of the step's first
// significant figure (0.01 -> 2, 2.78e-6 -> 6, 0.5 -> 1, 20 -> 0); 0 for a step that is no
// positive number.
int decimalsToResolve(double step);
// The digits setting, `digits` or more, at which numberChars writes x with `decimals` places
// or more, whatever x's size takes from the places of a setting. A column of times written
// so, at the decimals of its sample interval, never shows two consecutive samples at one
// time, and carries no more places than the interval and the user's setting ask for.
int digitsForDecimals(double x, int decimals, int digits);

}  // namespace qv::rt
