// How a text file is laid out before its lines are read: its encoding (UTF-16 decoded), its
// separator and its decimal mark (the table's choice, table_choice.cpp).
#include "formats/table_choice.h"
#include "formats/text_fields.h"
#include "formats/text_import.h"
#include "runtime/utf8.h"

namespace qv {

using namespace textfields;

TextLayout detectLayout(std::span<const uint8_t> bytes, std::optional<char> separator) {
  return chooseTable(bytes, separator).layout;
}

std::string separatorName(char separator) {
  switch (separator) {
    case '\t': return "TAB";
    case ';': return "semicolon";
    case ',': return "comma";
    case ' ': return "space";
    case kSingleBlank: return "single space";
    default: return std::string("\"") + separator + "\"";
  }
}

std::optional<std::vector<uint8_t>> utf8FromUtf16(std::span<const uint8_t> b) {
  bool little = true;
  size_t start = 0;
  if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    start = 2;
  } else if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
    little = false, start = 2;
  } else {
    // Without a mark: a text of Latin letters, digits and signs in UTF-16 has a zero in every
    // other byte, and no other zero.
    const size_t pairs = std::min<size_t>(b.size(), 4096) / 2;
    if (pairs < 2) return std::nullopt;
    size_t zeroEven = 0, zeroOdd = 0;
    for (size_t i = 0; i < pairs; ++i) zeroEven += b[2 * i] == 0, zeroOdd += b[2 * i + 1] == 0;
    if (zeroOdd * 10 >= pairs * 9 && zeroEven == 0) little = true;
    else if (zeroEven * 10 >= pairs * 9 && zeroOdd == 0) little = false;
    else return std::nullopt;
  }
  auto unit = [&](size_t i) { return little ? char32_t(b[i] | (b[i + 1] << 8)) : char32_t((b[i] << 8) | b[i + 1]); };
  std::string out;
  out.reserve(b.size() / 2 + 16);
  for (size_t i = start; i + 1 < b.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < b.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    rt::appendUtf8(out, c);
  }
  return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace qv
