// The import's cells read as the runtime's number rule reads them, at any length: what lies
// beyond a double, a sign said twice, a long decimal comma, a long hexadecimal number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formats/text_import.h"

namespace qv {
namespace {

TEST(TextImport, CellsReadAsTheNumberRuleReadsThem) {
  const std::string digits70(70, '9');
  const struct {
    std::string cell;
    bool decimalComma;
    CellKind kind;
    float value;
  } cases[] = {
      {"1e-400", false, CellKind::Number, 0.0f},   // below a double: 0, not a gap
      {"-1e-400", false, CellKind::Number, -0.0f},
      {"+1e-400", false, CellKind::Number, 0.0f},
      {"0." + std::string(400, '0') + "1", false, CellKind::Number, 0.0f},
      {"1e400", false, CellKind::Text, NAN},       // above a double: no sample
      {"+-400", false, CellKind::Text, NAN},       // one sign only
      {"++400", false, CellKind::Text, NAN},
      {"+", false, CellKind::Text, NAN},
      {"+400", false, CellKind::Number, 400.0f},
      // 64 characters and more keep their decimal comma.
      {"20," + digits70, true, CellKind::Number, 21.0f},
      {"-20," + digits70 + "e-1", true, CellKind::Number, -2.1f},
      {"20," + digits70, false, CellKind::Text, NAN},
      {"20." + digits70, false, CellKind::Number, 21.0f},
      {"0x1" + std::string(16, '0'), false, CellKind::Number, 18446744073709551616.0f},  // 2^64, not 0
  };
  for (const auto& c : cases) {
    float v = 0;
    EXPECT_EQ(readCell(c.cell, c.decimalComma, v), c.kind) << "\"" << c.cell << "\"";
    if (c.kind != CellKind::Number) continue;
    EXPECT_FLOAT_EQ(v, c.value) << "\"" << c.cell << "\"";
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << "\"" << c.cell << "\"";
  }
}

}  // namespace
}  // namespace qv
