// The one reader of a typed number: the whole text read, or refused with its reason.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/typed_number.h"

namespace qv {
namespace {

TEST(TypedNumber, ReadsTheWholeTextOrSaysWhyNot) {
  struct Case {
    const char* text;
    std::optional<double> value;
    const char* why;  // a part of the reason
  };
  const Case cases[] = {
      {"20.95", 20.95, ""},
      {"20,95", 20.95, ""},  // a decimal comma
      {"22,5", 22.5, ""},
      {"745,5", 745.5, ""},
      {"0,038", 0.038, ""},  // a first group of 0 marks no thousands
      {",5", 0.5, ""},
      {"5,", 5.0, ""},
      {" 5 ", 5.0, ""},
      {"\t-12.5\t", -12.5, ""},
      {"+3", 3.0, ""},
      {"1.234", 1.234, ""},  // the program's own number text: a point is the decimal mark
      {"1,234.5", 1234.5, ""},
      {"1.234,5", 1234.5, ""},
      {"-1,234,567", -1234567.0, ""},
      {"1.234.567", 1234567.0, ""},
      {"2,5e3", 2500.0, ""},
      {"1.5E-3", 0.0015, ""},
      {"1d3", 1000.0, ""},
      {"&H1F", 31.0, ""},
      {"3.4e38", 3.4e38, ""},
      {"1,234", std::nullopt, "could be 1.234 or 1234"},
      {"-12,500", std::nullopt, "could be -12.500 or -12500"},
      {"1,234e3", std::nullopt, "could be 1.234e3 or 1234e3"},
      {"x", std::nullopt, "\"x\" is not a number."},
      {"twenty", std::nullopt, "\"twenty\" is not a number."},
      {"20.95 %", std::nullopt, "is not a number"},  // never the front of the text
      {"1,23.5", std::nullopt, "is not a number"},   // thousands come in threes
      {"1.5,3.2", std::nullopt, "is not a number"},
      {"1..5", std::nullopt, "is not a number"},
      {",", std::nullopt, "is not a number"},
      {"NaN", std::nullopt, "is not a number"},
      {"", std::nullopt, "Nothing was typed"},
      {"   ", std::nullopt, "Nothing was typed"},
      {"1e400", std::nullopt, "\"1e400\" lies beyond what a value can hold"},
      {"-3.5e38", std::nullopt, "lies beyond"},  // past single precision
      {"1e-50", std::nullopt, "too close to 0"},
  };
  for (const Case& c : cases) {
    const TypedReading r = readTyped(c.text);
    ASSERT_EQ(r.value.has_value(), c.value.has_value()) << "\"" << c.text << "\" " << r.why;
    if (c.value) {
      EXPECT_DOUBLE_EQ(*r.value, *c.value) << c.text;
      EXPECT_EQ(r.why, "") << c.text;
    } else {
      EXPECT_NE(r.why.find(c.why), std::string::npos) << c.text << ": " << r.why;
    }
  }
}

TEST(TypedNumber, MinusZeroIsZero) {
  for (const char* text : {"-0", "-0.0", "-0,0", "-0e5"}) {
    const auto v = typedNumber(text);
    ASSERT_TRUE(v) << text;
    EXPECT_FALSE(std::signbit(*v)) << text;
  }
}

}  // namespace
}  // namespace qv
