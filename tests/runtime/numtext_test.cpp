#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/macroman.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"

using namespace qv::rt;

TEST(NumberText, PSstrCoversEveryMagnitudeClass) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {0.0, " 0"},
      {1.0, " 1"},
      {-1.0, "-1"},
      {0.5, " 0.5"},
      {9.5, " 9.5"},
      {1.0 / 3.0, " 0.33333"},         // E = -2: 5 decimals
      {0.0078125, " 0.0078125"},       // 2^-7, the smallest fixed value: 7 decimals
      {0.0078, " 7.8E-03"},            // below 2^-7: exponent notation
      {123.456, " 123.456"},           // E = 6: 5 - 1 = 4 decimals
      {1000.0, " 1000"},
      {20.95, " 20.95"},
      {-20.95, "-20.95"},
      {123456.789, " 123456.8"},       // E = 16: one decimal
      {10000.5, " 10000.5"},           // E = 13: two decimals, exact
      {2147483648.0, " 2147483648"},   // 2^31: at least one decimal, dropped
      {4294967296.0, " 4.295E+09"},  // 2^32: exponent notation, 5 significant digits
      {-4294967296.0, "-4.295E+09"},
      {123456789012.0, " 1.2346E+11"},
      {1.5e-5, " 1.5E-05"},
      {1e20, " 1E+20"},
  };
  for (auto& c : cases) EXPECT_EQ(PSstr(c.x), c.text) << c.x;
}

TEST(NumberText, PSstrTiesGoToEvenAndDigitsFollowSetting) {
  // 1048576.25 is exact in binary and printed with one decimal: the tie goes to the even digit.
  EXPECT_EQ(PSstr(1048576.25), " 1048576.2");
  EXPECT_EQ(PSstr(1048576.75), " 1048576.8");
  int saved = gFBFloatMaxDigits;
  gFBFloatMaxDigits = 8;
  EXPECT_EQ(PSstr(1.0 / 3.0), " 0.33333333");
  EXPECT_EQ(PSstr(1.5e-5), " 1.5E-05");
  gFBFloatMaxDigits = saved;
  EXPECT_EQ(PSstrLong(12), " 12");
  EXPECT_EQ(PSstrLong(-12), "-12");
  EXPECT_EQ(PSstrLong(0), " 0");
}

TEST(NumberText, PSusingRightAlignsInThePicture) {
  EXPECT_EQ(PSusing("###.###", 9.5), "  9.500");
  EXPECT_EQ(PSusing("###.###", -9.5), " -9.500");
  EXPECT_EQ(PSusing("####.###", 10.0), "  10.000");
  EXPECT_EQ(PSusing("######.#", 9999.94), "  9999.9");
  EXPECT_EQ(PSusing("#,###", 1234.0), "1,234");
  EXPECT_EQ(PSusing("#,###,###", 1234567.0), "1,234,567");
  EXPECT_EQ(PSusing("##.#", -0.01), " 0.0");
  EXPECT_EQ(PSusing("#.#", 12345.0), "12345.0");  // too wide: written whole
}

// PSval reads the leading number of any text; PSvalStrict says whether the text was that number
// and nothing else. Both read the same value wherever the strict reading takes the text.
TEST(NumberText, PSvalAndPSvalStrictReadEveryForm) {
  const double inf = HUGE_VAL;
  const std::string zeros400(400, '0');
  const struct Case {
    std::string text;
    double value;  // PSval's
    bool strict;   // PSvalStrict takes the text
  } cases[] = {
      {"12.5", 12.5, true},  {"  -3", -3, true},   {" 12.5 ", 12.5, true}, {"1e3", 1000, true},
      {"2.5D-1", 0.25, true}, {".5", 0.5, true},   {"5.", 5, true},        {"+4", 4, true},
      {"-0", -0.0, true},    {"7 apples", 7, false}, {"12a", 12, false},   {"1e", 1, false},
      {"abc", 0, false},     {"", 0, false},       {"-", 0, false},        {"+", 0, false},
      {"inf", 0, false},     {"nan", 0, false},    {"12 34", 12, false},
      // One sign only.
      {"+-400", 0, false},   {"-+400", 0, false},  {"--4", 0, false},
      // Beyond a double: too small is 0 of its sign (not a gap), too large an infinity.
      {"1e-400", 0, true},   {"-1e-400", -0.0, true}, {"0." + zeros400 + "1", 0, true},
      {"-0." + zeros400 + "1", -0.0, true}, {"1e999", inf, true}, {"-1" + zeros400, -inf, true},
      {"1e-99999999999999999999", 0, true}, {"1e99999999999999999999", inf, true},
      {"1e-320", 1e-320, true},  // a subnormal double is a number
      // Prefixed integers, read whole however long: no digit wraps them round to 0.
      {"&H10", 16, true},    {"0x1F", 31, true},   {"&O17", 15, true},     {"&X101", 5, true},
      {"0x1" + std::string(16, '0'), 18446744073709551616.0, true},
      {"&H1" + std::string(16, '0'), 18446744073709551616.0, true},
      {"0xFFFFFFFFFFFFFFFF", 18446744073709551615.0, true},
      {"0x1FFFFFFFFFFFFF80", 2305843009213693952.0, true},  // a tie rounds to even, as the exact value does
      {"&X1" + std::string(70, '0'), 1180591620717411303424.0, true},
      {"0x1" + std::string(300, '0'), inf, true},
      {"0x", 0, false},      {"0xg", 0, false},    {"&H", 0, false},
  };
  for (const Case& c : cases) {
    const double v = PSval(c.text);
    EXPECT_TRUE(v == c.value || (std::isnan(v) && std::isnan(c.value))) << c.text << ": " << v;
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    double strict = 99;
    EXPECT_EQ(PSvalStrict(c.text, strict), c.strict) << c.text;
    if (c.strict) EXPECT_EQ(strict, v) << c.text;
    else EXPECT_EQ(strict, 99) << c.text << ": a refusal leaves the value alone";
  }
}

TEST(MacRoman, EveryCodeRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    std::string mac(1, char(b));
    std::string utf = macRomanToUtf8(mac);
    EXPECT_EQ(utf8ToMacRoman(utf), mac) << b;
    EXPECT_EQ(unicodeToMacRoman(macRomanToUnicode(uint8_t(b))), b);
  }
  EXPECT_EQ(macRomanToUtf8("\xA1"), "°");
  EXPECT_EQ(macRomanToUtf8("\xB5"), "µ");
  EXPECT_EQ(macRomanToUtf8("\xC6"), "∆");
  EXPECT_EQ(utf8ToMacRoman("中"), "?");
}

// Characters the own files cannot hold are kept in their plain forms, not as '?': a label
// imported from a csv ("O₂", "m²") reads back as one a person still knows.
TEST(MacRoman, CharactersItLacksAreWrittenInTheirPlainForms) {
  const struct {
    const char* utf8;
    const char* stored;
  } cases[] = {
      {"O\u2082 (%)", "O2 (%)"},        {"CO\u2082, H\u2082O", "CO2, H2O"}, {"m\u00B2 s\u207B\u00B9", "m2 s-1"},
      {"\u03BCmol", "\u00B5mol"},       {"\u0142\u00F3d\u017A", "l\u00F3dz"}, {"20\u2103", "20\u00B0C"},
      {"\u00BD h", "1/2 h"},             {"\u22125", "-5"},                  {"\u03B1, \u03B2", "a, b"},
      {"\uFB01le", "\uFB01le"},         {"\u4E2D", "?"},                     {"Temp \u00B0C", "Temp \u00B0C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(storedForm(c.utf8), c.stored) << c.utf8;
    EXPECT_EQ(macRomanHolds(c.utf8), std::string(c.utf8) == c.stored || std::string(c.utf8) == "\u03BCmol") << c.utf8;
  }
  EXPECT_TRUE(macRomanHolds("\u2126"));  // the ohm sign is kept as omega
}

TEST(Utf8Cells, LabelsCountCharacters) {
  std::string s(60, ' ');
  setMidChars(s, 30, 30, "Temp °C");
  EXPECT_EQ(charCount(s), 60u);
  EXPECT_EQ(trimRight(midChars(s, 30, 30)), "Temp °C");
  EXPECT_EQ(charCount(fitChars("µ°∆", 30)), 30u);
  EXPECT_EQ(fitChars("abcdef", 3), "abc");
}
