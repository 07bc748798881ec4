#include "formats/cell_quoting.h"

namespace qv {

std::string quoteCell(std::string_view text, char separator) {
  // A TAB is quoted whatever the separator: a reader that sniffs the separator from the lines
  // (ours among them) would otherwise cut a comma file at it.
  if (text.find_first_of(std::string{separator, '"', '\n', '\r', '\t'}) == std::string_view::npos)
    return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace qv
