#include "runtime/macroman.h"

#include "runtime/plain_forms.h"
#include "runtime/utf8.h"

namespace qv::rt {
namespace {

// Upper half of Mac Roman (0x80..0xFF); the lower half is ASCII.
constexpr char16_t kUpper[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

}  // namespace

char32_t macRomanToUnicode(uint8_t byte) {
  return byte < 0x80 ? char32_t(byte) : char32_t(kUpper[byte - 0x80]);
}

int unicodeToMacRoman(char32_t cp) {
  if (cp < 0x80) return int(cp);
  // Common look-alikes that text views and keyboards produce for Mac Roman characters.
  if (cp == 0x2126) cp = 0x03A9;  // ohm sign -> omega
  if (cp == 0x0394) cp = 0x2206;  // Greek capital delta -> increment
  if (cp == 0x00B5 || cp == 0x03BC) cp = 0x00B5;
  for (int i = 0; i < 128; ++i)
    if (kUpper[i] == cp) return 0x80 + i;
  return -1;
}

std::string macRomanToUtf8(std::string_view macRoman) {
  std::string out;
  out.reserve(macRoman.size() + macRoman.size() / 4);
  for (unsigned char c : macRoman) appendUtf8(out, macRomanToUnicode(c));
  return out;
}

std::string utf8ToMacRoman(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  forEachCodePoint(utf8, [&](char32_t cp) {
    if (const int b = unicodeToMacRoman(cp); b >= 0) {
      out.push_back(char(uint8_t(b)));
      return;
    }
    const std::string_view plain = plainFormOf(cp);
    if (plain.empty()) {
      out.push_back('?');
      return;
    }
    forEachCodePoint(plain, [&](char32_t p) { out.push_back(char(uint8_t(unicodeToMacRoman(p)))); });
  });
  return out;
}

std::string storedForm(std::string_view utf8) { return macRomanToUtf8(utf8ToMacRoman(utf8)); }

bool macRomanHolds(std::string_view utf8) {
  bool all = true;
  forEachCodePoint(utf8, [&](char32_t cp) { all = all && unicodeToMacRoman(cp) >= 0; });
  return all;
}

std::string macRomanChar(uint8_t byte) {
  std::string out;
  appendUtf8(out, macRomanToUnicode(byte));
  return out;
}

}  // namespace qv::rt
