// How a text file is laid out before its lines are read: its encoding (UTF-16 decoded), its
// separator and its decimal mark.
#include <algorithm>
#include <map>

#include "datafiles/text_fields.h"
#include "datafiles/text_import.h"
#include "runtime/utf8.h"

namespace qv {

using namespace textfields;

namespace {

// The lines and bytes the layout is judged on: enough for a title block and a run of data.
constexpr int kLayoutLines = 100;
constexpr size_t kLayoutBytes = size_t(1) << 20;
// The last lines whose count of fields a separator is judged by.
constexpr size_t kTailLines = 5;

// The separator a spreadsheet's "sep=;" first line names ("sep=" in any case, the line perhaps
// quoted or followed by more of the separator, as a spreadsheet re-saving it writes it).
std::optional<char> separatorHint(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  if (!line.empty() && line.front() == '"') line.remove_prefix(1);
  if (line.size() < 5 || (line[0] | 0x20) != 's' || (line[1] | 0x20) != 'e' || (line[2] | 0x20) != 'p' ||
      line[3] != '=')
    return std::nullopt;
  const char c = line[4];
  if (digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '"' || c == '.' || c == '-' || c == '+' ||
      uint8_t(c) >= 0x80 || (uint8_t(c) < 0x20 && c != '\t'))
    return std::nullopt;
  for (char rest : line.substr(5))
    if (rest != c && rest != ' ' && rest != '"') return std::nullopt;
  return c;
}

// The lines a separator cuts into as many fields (more than one) as it cuts most of the last
// lines into: the data lie at the end of what is read, a header or a title block above them.
int agreeingLines(const std::vector<std::string_view>& lines, char sep) {
  std::vector<int> counts;
  for (std::string_view line : lines) counts.push_back(fieldCount(line, sep));
  std::map<int, int> tail;
  int mode = 0, most = 0;
  for (size_t i = counts.size(); i-- > 0 && counts.size() - i <= kTailLines;)
    if (counts[i] > 1 && ++tail[counts[i]] > most) most = tail[counts[i]], mode = counts[i];
  return mode == 0 ? 0 : int(std::count(counts.begin(), counts.end(), mode));
}

// The numbers the lines give cut at `sep`, less the cells of text they give.
int64_t numbersLessText(const std::vector<std::string_view>& lines, char sep) {
  int64_t n = 0;
  for (std::string_view line : lines)
    forEachField(line, sep, [&](int, std::string_view f) {
      float v = 0;
      const CellKind k = readCell(f, true, v);
      n += k == CellKind::Number ? 1 : k == CellKind::Text ? -1 : 0;
    });
  return n;
}

char chosenSeparator(const std::vector<std::string_view>& lines) {
  // A separator is one when it cuts two lines alike (a file of one line: that line).
  const int needed = std::min<int>(2, int(lines.size()));
  char best = ',';
  int bestLines = 0;
  int64_t bestNumbers = 0;
  bool scored = false;
  // Each blank a separator only where that cuts more lines alike than runs of blanks do (a
  // missing value written as nothing between two blanks).
  for (char sep : {'\t', ';', ',', ' ', kSingleBlank}) {
    const int agreeing = agreeingLines(lines, sep);
    if (agreeing < std::max(needed, 1) || agreeing < bestLines) continue;
    if (agreeing == bestLines) {
      // A tie: the cut that gives more numbers; blanks only where nothing else cuts as well.
      if (sep == ' ' || sep == kSingleBlank) continue;
      if (!scored) bestNumbers = numbersLessText(lines, best), scored = true;
      const int64_t numbers = numbersLessText(lines, sep);
      if (numbers <= bestNumbers) continue;
      bestNumbers = numbers;
    } else {
      scored = false;
    }
    best = sep;
    bestLines = agreeing;
  }
  return best;
}

// The decimal comma: more numbers written with one ("20,9", "1.234,50") than with a decimal
// point ("20.9"); "10.000" reads either way and counts for neither, and a date or a time of
// day holding points is no number.
bool decimalCommaOf(const std::vector<std::string_view>& lines, char sep) {
  int64_t commas = 0, points = 0;
  for (std::string_view line : lines)
    forEachField(line, sep, [&](int, std::string_view f) {
      f = unquotedView(f);
      const bool grouped = thousandsGrouped(f);
      commas += commaDecimal(f) || (grouped && f.find(',') != std::string_view::npos);
      points += !grouped && pointDecimal(f);
    });
  return commas > points;
}

}  // namespace

TextLayout detectLayout(std::span<const uint8_t> bytes, std::optional<char> separator) {
  TextLayout layout;
  const auto head = bytes.subspan(0, std::min(bytes.size(), kLayoutBytes));
  std::vector<std::string_view> lines;
  {
    LineCursor cursor(head);
    std::string_view line;
    bool first = true;
    while (int(lines.size()) < kLayoutLines && cursor.next(line)) {
      if (first) {
        first = false;
        if (const std::optional<char> named = separatorHint(line)) {
          layout.separatorLine = true;
          if (!separator) separator = named;
          continue;
        }
      }
      if (!blankLine(line, ',')) lines.push_back(line);
    }
  }
  layout.separator = separator ? *separator : chosenSeparator(lines);
  layout.decimalComma = decimalCommaOf(lines, layout.separator);
  return layout;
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
