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

}  // namespace qv::rt
