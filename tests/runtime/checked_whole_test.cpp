// Floats that become counts, indices and pixels: a whole number where there is one, nothing
// (for a count) or the window's edge (for a pixel) where there is none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/checked_whole.h"

using namespace qv::rt;

// Each case is cut toward zero before its range is checked: 2.9 gives 2 and -2.9 gives -2, so
// 10.99 passes the bounds 1..10 as 10. NaN and infinities give nothing.
TEST(CheckedWhole, ACountIsTheTruncatedValueInsideItsRangeAndNothingOutside) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    double v;
    std::optional<int> inOneToTen, asInt;
  } cases[] = {
      {2.9, 2, 2},          {-2.9, std::nullopt, -2}, {0.5, std::nullopt, 0}, {10.99, 10, 10},
      {11.0, std::nullopt, 11}, {1e30, std::nullopt, std::nullopt}, {-1e30, std::nullopt, std::nullopt},
      {nan, std::nullopt, std::nullopt}, {inf, std::nullopt, std::nullopt}, {-2.1e9, std::nullopt, -2100000000},
      {2147483647.5, std::nullopt, 2147483647}, {2147483648.0, std::nullopt, std::nullopt},
      {-2147483648.9, std::nullopt, -2147483647 - 1}, {-2147483649.0, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wholeIn<int>(c.v, 1, 10), c.inOneToTen) << c.v;
    // With no bounds given, int32_t's own limits apply: 2147483647.5 truncates to the maximum and
    // is kept, while 2147483648.0 is not.
    EXPECT_EQ(whole<int32_t>(c.v), c.asInt) << c.v;
  }
  EXPECT_EQ(whole<int16_t>(40000.0), std::nullopt);
  // -32768.5 truncates to -32768, the int16_t minimum, so it is kept.
  EXPECT_EQ(whole<int16_t>(-32768.5), int16_t(-32768));
}

// pixelOf also truncates toward zero. 1e300 and the infinities become plus or minus kFarPixel, and
// NaN gives the second argument, or 0 without one.
TEST(CheckedWhole, APixelFarOffOrNoNumberIsHeldAtTheEdgeOrGivenItsStandIn) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(pixelOf(12.7), 12);
  EXPECT_EQ(pixelOf(-12.7), -12);
  EXPECT_EQ(pixelOf(1e300), int(kFarPixel));
  EXPECT_EQ(pixelOf(-inf), -int(kFarPixel));
  EXPECT_EQ(pixelOf(nan), 0);
  EXPECT_EQ(pixelOf(nan, 77), 77);
}
