#include "core/typed_number.h"
#include "formats/text_import.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

#include "formats/text_fields.h"
#include "runtime/macroman.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"

namespace qv {

using namespace textfields;

namespace {

constexpr std::string_view kBullet = "\u2022";

bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = uint8_t(s[i++]);
    if (c < 0x80) continue;
    const size_t more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
    if (more == 0 || s.size() - i < more) return false;
    for (size_t k = 0; k < more; ++k)
      if ((uint8_t(s[i++]) >> 6) != 2) return false;
  }
  return true;
}

// The spellings of a missing value that spreadsheets, pandas and R write, besides NaN (which
// the number reading takes in every case and sign). Mixed case is a name: Na is sodium.
bool gapSpelling(std::string_view f) {
  return f == "NA" || f == "na" || f == "#N/A" || f == "N/A" || f == "n/a" || f == "<NA>";
}

// The number of a double that a sample can hold: a finite value beyond the singles' range is
// no sample, an underflow is 0 of its sign.
CellKind asSample(double d, float& value) {
  if (std::isnan(d)) {
    value = NAN;
    return CellKind::Gap;
  }
  if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)) return CellKind::Text;
  value = float(d);
  return CellKind::Number;
}

// `s` read as a double when the whole of it is a number's text: a number, a gap (NaN), or
// text (a number too large for a sample).
std::optional<CellKind> readDouble(std::string_view s, float& value) {
  double d = 0;
  const char* const end = s.data() + s.size();
  const auto [stop, ec] = std::from_chars(s.data(), end, d);
  if (stop != end || s.empty()) return std::nullopt;
  if (ec == std::errc()) return asSample(d, value);
  if (ec != std::errc::result_out_of_range) return std::nullopt;
  // Below a double's range is 0 of its sign; above it no sample.
  const double beyond = rt::PSvalOutOfRange(s);
  if (std::isinf(beyond)) return CellKind::Text;
  value = float(beyond);
  return CellKind::Number;
}

CellKind readTrimmed(std::string_view f, bool decimalComma, float& value, PointReading& points) {
  value = NAN;
  points = PointReading::None;
  if (f.empty()) return CellKind::Empty;
  // With a decimal comma the points of "10.000" and "1.234,50" group thousands; with a decimal
  // point, the commas of "9,990.00"; with either, the apostrophes and no-break spaces of a
  // spreadsheet's number written as it shows it.
  const char decimal = decimalComma ? ',' : '.';
  if (thousandsGrouped(f, decimalComma ? '.' : ',', decimal)) {
    std::string s;
    for (char c : f.substr(f.front() == '+' ? 1 : 0))
      if (digit(c) || c == '-' || c == '+' || c == 'e' || c == 'E') s += c;
      else if (c == decimal) s += '.';
    if (decimalComma && f.find('.') != std::string_view::npos) points = PointReading::Thousands;
    return readDouble(s, value).value_or(CellKind::Text);
  }
  float v = 0;
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
  if (ec == std::errc() && end == f.data() + f.size()) {
    if (decimalComma && f.find('.') != std::string_view::npos) points = PointReading::Decimal;
    return asSample(v, value);
  }
  if (gapSpelling(f)) return CellKind::Gap;
  // Two signs make no number ("+-400").
  if (f.size() > 1 && (f[0] == '+' || f[0] == '-') && (f[1] == '+' || f[1] == '-')) return CellKind::Text;
  // Out of the singles' range, a "+" in front, a decimal comma (in a cell of any length): read
  // as a double.
  std::string text(f.substr(f.front() == '+' ? 1 : 0));
  if (decimalComma && commaDecimal(text)) text[text.find(',')] = '.';
  else if (decimalComma && pointDecimal(text)) points = PointReading::Decimal;
  if (const std::optional<CellKind> kind = readDouble(text, value)) {
    if (*kind != CellKind::Number) points = PointReading::None;
    return *kind;
  }
  points = PointReading::None;
  // The runtime's other number forms: hexadecimal, an exponent with "d".
  double d = 0;
  if (rt::PSvalStrict(f, d)) return asSample(d, value);
  return CellKind::Text;
}

}  // namespace

CellKind readCell(std::string_view field, bool decimalComma, float& value, PointReading& points) {
  return readTrimmed(unquotedView(field), decimalComma, value, points);
}

CellKind readCell(std::string_view field, bool decimalComma, float& value) {
  PointReading points = PointReading::None;
  return readCell(field, decimalComma, value, points);
}

namespace {

// A unit in brackets, as a names line written with blanks writes it after its name: "(%)", "[ppm]".
bool bracketedUnit(std::string_view f) {
  f = trimmed(f);
  return f.size() >= 2 && ((f.front() == '(' && f.back() == ')') || (f.front() == '[' && f.back() == ']'));
}

// The names with each unit in brackets kept with the name before it: "O2", "(%)" is "O2 (%)".
std::vector<std::string> unitsJoined(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& name : names) {
    if (!out.empty() && !trimmed(out.back()).empty() && bracketedUnit(name))
      out.back() = std::string(rt::trimRight(out.back())) + " " + std::string(trimmed(name));
    else
      out.push_back(name);
  }
  return out;
}

// The names fitted to the rows' `columns` where the fit is plain: units in brackets kept with their
// names, empty names at the end or where there are as many too many, a names line of one field
// written with blanks cut at them, one name fewer where the last column is text (a logger's status,
// no name). False where no such fit matches: the names stay as given, from the first column.
bool fitNames(std::vector<std::string>& names, int columns, std::span<const ColumnKind> kinds) {
  const int given = int(names.size());
  if (columns < 1 || given == columns) return true;
  // A line of far more fields than the rows have columns names none of them plainly.
  if (given > 2 * columns + 8) return false;
  const std::vector<std::string> joined = unitsJoined(names);
  if (int(joined.size()) == columns) return names = joined, true;
  if (given > columns) {
    const std::vector<std::string>* candidates[] = {&names, &joined};
    for (const std::vector<std::string>* candidate : candidates) {
      std::vector<std::string> trailing = *candidate;
      while (int(trailing.size()) > columns && trimmed(trailing.back()).empty()) trailing.pop_back();
      if (int(trailing.size()) == columns) return names = trailing, true;
      std::vector<std::string> named;
      for (const std::string& name : *candidate)
        if (!trimmed(name).empty()) named.push_back(name);
      if (int(named.size()) == columns) return names = named, true;
    }
    return false;
  }
  if (given == 1) {
    std::vector<std::string> words;
    forEachBlankField(names.front(), [&](int, std::string_view w) { words.emplace_back(w); });
    words = unitsJoined(words);
    if (int(words.size()) == columns) return names = words, true;
  }
  return given + 1 == columns && kinds.size() >= size_t(columns) && kinds[size_t(columns) - 1] == ColumnKind::Text;
}

}  // namespace

std::vector<std::string> columnCaptions(std::string_view labelLine, std::string_view firstDataLine,
                                        const TextLayout& layout, int namesFrom, int columns,
                                        std::span<const ColumnKind> kinds, bool* plain) {
  std::vector<std::string> captions = splitFields(labelLine, layout.separator, layout.quote);
  if (plain) *plain = true;
  // A comment line of names: its "#" names no column.
  const bool comment = commentLine(labelLine) && !captions.empty() && commentMark(captions.front());
  if (namesFrom != 0) {
    if (comment) captions.erase(captions.begin());
    if (namesFrom == 2) captions.insert(captions.begin(), std::string());
    const bool fit = fitNames(captions, columns, kinds);
    if (plain) *plain = fit;
    return captions;
  }
  int dataFields = 0;
  bool emptyLast = false;
  forEachField(firstDataLine, layout.separator, [&](int k, std::string_view f) {
    dataFields = k;
    emptyLast = trimmed(f).empty();
  }, layout.quote);
  if (emptyLast && dataFields > 1) --dataFields;
  if (int(captions.size()) + 1 == dataFields) captions.insert(captions.begin(), std::string());
  if (int(captions.size()) == dataFields + 1 && commentMark(captions.front())) captions.erase(captions.begin());
  return captions;
}

std::vector<std::string> splitFields(std::string_view line, char separator, char quote) {
  std::vector<std::string> fields;
  forEachField(line, separator, [&](int, std::string_view f) { fields.push_back(unquoted(f)); }, quote);
  return fields;
}

std::string importText(std::string_view bytes) {
  if (validUtf8(bytes)) return std::string(bytes);
  std::string out;
  for (char c : bytes) rt::appendUtf8(out, char32_t(uint8_t(c)));
  return out;
}

std::string withDecimalPoint(std::string_view cell, const TextLayout& layout) {
  std::string out(cell);
  if (layout.decimalComma && commaDecimal(trimmed(cell))) out[out.find(',')] = '.';
  return out;
}

std::string previewLine(std::string_view line, char separator, char quote) {
  std::string shown(line);
  if (!shown.empty() && shown.front() == '\f') shown.erase(0, 1);
  std::replace_if(shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  if (shown.find(separator == kSingleBlank ? ' ' : separator) == std::string::npos) return importText(" " + shown);
  std::string out = " ";
  bool first = true;
  for (const std::string& f : splitFields(shown, separator, quote)) {
    if (f.empty()) continue;
    if (!first) out += kBullet;
    out += importText(f);
    first = false;
  }
  return out + rt::macRomanChar(0xA8);
}

void ImportRequest::setLoad(int column, bool on) {
  if (column < 1) return;
  if (size_t(column) >= load.size()) {
    if (!on) return;
    load.resize(size_t(column) + 1, false);
  }
  load[size_t(column)] = on;
}

int64_t ImportResult::textCellCount() const {
  int64_t n = 0;
  for (const auto& [column, count] : textCells) n += count;
  return n;
}

int selectedColumns(const ImportRequest& r) {
  int n = 0;
  for (size_t c = 1; c < r.load.size(); ++c) n += r.load[c];
  return n;
}

std::optional<double> importInterval(std::string_view typed) {
  const std::optional<double> v = typedNumber(typed);
  if (!v || *v <= 0) return std::nullopt;
  return v;
}

}  // namespace qv
