#pragma once
// Mac Roman, the character set of the program's own files (data formats, preferences,
// scripts, custom transforms). Inside the program text is UTF-8; conversion happens
// at the file boundary.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::rt {

// Unicode code point of a Mac Roman byte.
char32_t macRomanToUnicode(uint8_t byte);

// Mac Roman byte of a code point, or -1 when Mac Roman has no such character.
int unicodeToMacRoman(char32_t cp);

// Whole-text conversions. A character Mac Roman lacks is written in its nearest plain form
// (plain_forms.h: O₂ as O2), or as '?' when it has none.
std::string macRomanToUtf8(std::string_view macRoman);
std::string utf8ToMacRoman(std::string_view utf8);
// The text as the program's own files keep it, read back: the text itself when Mac Roman
// holds every character of it.
std::string storedForm(std::string_view utf8);
// Whether Mac Roman holds every character of the text (one another sign stands for, as the
// ohm sign for omega, counts as held).
bool macRomanHolds(std::string_view utf8);

// UTF-8 of one Mac Roman byte (convenient for the special characters built at start-up).
std::string macRomanChar(uint8_t byte);

}  // namespace qv::rt
