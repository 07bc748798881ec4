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
constexpr size_t kMaxLabelChars = 30;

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

// Per column of a decimal-comma file, how its cells read their points; and a text cell.
constexpr uint8_t kThousandsSeen = 1, kDecimalPointSeen = 2, kTextSeen = 4;

// What the loaded cells of a line held, kept apart until the line proves a row of the table.
struct LineRead {
  int fields = 0;
  bool number = false;                          // a loaded cell of a column of numbers held a number
  std::vector<std::pair<int, uint8_t>> notes;  // (column, kThousandsSeen | kDecimalPointSeen | kTextSeen)
};

// Reads the fields of a line into their channels at entry `at` (a column with no channel is
// skipped) and notes how the loaded cells read, and whether one of a column of numbers
// (numberColumn[column] not 0) held a number: such a line is a row of the table (tableRow). Most fields
// are a number between blanks up to a separator: each is read once, where it starts; from the
// first that is not (quotes, a gap's spelling, text, an empty field) the rest of the line goes
// field by field. Where each blank separates, a blank in front of a number is an empty field
// before it: that line goes field by field from its start.
void readFields(std::string_view line, const TextLayout& layout, const std::vector<float*>& into,
                const std::vector<uint8_t>& numberColumn, size_t at, LineRead& got) {
  const char sep = layout.separator;
  const char* p = line.data();
  const char* const end = p + line.size();
  const size_t columns = into.size();
  int column = 1;
  got.notes.clear();
  bool number = false;
  while (p < end && !layout.decimalComma && sep != kSingleBlank) {
    const char* q = p;
    while (q < end && *q == ' ') ++q;
    float v = 0;
    const auto [stop, ec] = std::from_chars(q, end, v);
    if (ec != std::errc()) break;
    q = stop;
    while (q < end && *q == ' ') ++q;
    if (q != end && *q != sep) {
      // Cut at blanks, the blanks after the number end its field; a number followed by more
      // than blanks is no plain number.
      if (sep != ' ' || q == stop) break;
      --q;
    }
    // A number in any column of numbers, loaded or not, makes the line a row.
    if (!number && size_t(column) < numberColumn.size()) number = numberColumn[size_t(column)] && !std::isnan(v);
    if (size_t(column) < columns && into[size_t(column)]) into[size_t(column)][at] = v;
    if (q == end) {
      got.fields = column;
      got.number = number;
      return;
    }
    p = q + 1;
    ++column;
  }
  int last = column;
  forEachField(std::string_view(p, size_t(end - p)), sep, [&](int k, std::string_view field) {
    last = column + k - 1;
    if (size_t(last) >= columns || !into[size_t(last)]) return;
    float v = NAN;
    PointReading how = PointReading::None;
    const CellKind kind = readCell(field, layout.decimalComma, v, how);
    number = number || (kind == CellKind::Number && numberColumn[size_t(last)]);
    const uint8_t note = (kind == CellKind::Text ? kTextSeen : 0) |
                         (how == PointReading::Thousands ? kThousandsSeen
                          : how == PointReading::Decimal ? kDecimalPointSeen
                                                         : 0);
    if (note) got.notes.emplace_back(last, note);
    into[size_t(last)][at] = v;
  }, layout.quote);
  got.fields = last;
  got.number = number;
}

// The forms of a line's first kJudgedFields fields.
std::vector<CellForm> cellForms(std::string_view line, const TextLayout& layout) {
  std::vector<CellForm> forms;
  forEachField(
      line, layout.separator,
      [&](int k, std::string_view f) {
        if (size_t(k) <= kJudgedFields) forms.push_back(formOf(f));
      },
      layout.quote);
  return forms;
}

// Reads a row whose note was cut at its separators again, its fields in their columns (fit.column):
// those joined in the note's text column are no number.
void readJoined(std::string_view line, const TextLayout& layout, const std::vector<float*>& into, size_t at,
                const RowFit& fit, LineRead& got) {
  for (float* channel : into)
    if (channel) channel[at] = NAN;
  got.notes.clear();
  int last = 0;
  forEachField(
      line, layout.separator,
      [&](int k, std::string_view field) {
        const int column = fit.column(k);
        if (column == 0 || column == fit.joinAt) return;
        last = column;
        if (size_t(column) >= into.size() || !into[size_t(column)]) return;
        float v = NAN;
        PointReading how = PointReading::None;
        readCell(field, layout.decimalComma, v, how);
        if (how != PointReading::None)
          got.notes.emplace_back(column, how == PointReading::Thousands ? kThousandsSeen : kDecimalPointSeen);
        into[size_t(column)][at] = v;
      },
      layout.quote);
  got.fields = std::max(last, fit.joinAt);
}

std::string blankLabel() { return std::string(kMaxLabelChars, ' '); }

std::vector<std::string> labelsOf(std::string_view labelLine, std::string_view firstDataLine, bool haveLine,
                                  const ImportRequest& r) {
  std::vector<std::string> fields;
  if (haveLine) fields = columnCaptions(labelLine, firstDataLine, r.layout, r.namesFrom, r.tableColumns, r.kinds);
  std::vector<std::string> labels;
  for (size_t col = 1; col < r.load.size(); ++col) {
    if (!r.load[col]) continue;
    if (r.labelLine == 0) {
      labels.push_back(rt::fitChars("input channel" + rt::PSstrLong(int64_t(col)), kMaxLabelChars));
      continue;
    }
    // Any name is a label, a one-letter one too; a column without one has a blank label.
    const std::string text = col <= fields.size() ? importText(rt::trimRight(fields[col - 1])) : "";
    labels.push_back(text.empty() ? blankLabel() : rt::fitChars(text, kMaxLabelChars));
  }
  return labels;
}

ImportResult refused(std::string why) {
  ImportResult r;
  r.refusal = std::move(why);
  return r;
}

}  // namespace

CellKind readCell(std::string_view field, bool decimalComma, float& value, PointReading& points) {
  return readTrimmed(unquotedView(field), decimalComma, value, points);
}

CellKind readCell(std::string_view field, bool decimalComma, float& value) {
  PointReading points = PointReading::None;
  return readCell(field, decimalComma, value, points);
}

bool rowOfTable(std::string_view line, char separator, std::span<const ColumnKind> kinds, char quote) {
  if (kinds.size() < 2) return true;
  std::vector<CellForm> forms;
  forEachField(line, separator, [&](int k, std::string_view f) {
    if (size_t(k) <= kJudgedFields) forms.push_back(formOf(f));
  }, quote);
  return tableRow(forms, kinds);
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

RowFit placeOf(std::string_view line, const ImportRequest& r, bool unended) {
  const std::vector<CellForm> forms = cellForms(line, r.layout);
  return fitRow(forms, fieldCount(line, r.layout.separator, r.layout.quote), {r.tableFields, r.tableColumns, r.kinds},
                line, unended);
}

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

LineCursor::LineCursor(std::span<const uint8_t> bytes, char separator, char quote, int fields)
    : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      separator_(separator == kSingleBlank ? ' ' : separator),
      quoteChar_(quote),
      fields_(fields) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  nextLF_ = find('\n', pos_);
}

size_t LineCursor::Ahead::next(const LineCursor& c, char ch, size_t from, size_t limit) {
  if (at != npos && at >= from) return at;
  const size_t start = std::max(from, clear);
  if (start < limit) {
    const size_t found = c.find(ch, start, limit);
    if (found < limit) return at = found;
  }
  clear = std::max(clear, limit);
  at = npos;
  return c.text_.size();
}

size_t LineCursor::nextLineEnd(size_t from) {
  if (nextLF_ < from) nextLF_ = find('\n', from);
  // A carriage return is looked for only up to the next line feed: a file of line feeds is not
  // searched to its end for one.
  return std::min(nextLF_, cr_.next(*this, '\r', from, nextLF_));
}

bool LineCursor::runsOn(size_t end) const {
  // Lines read ahead at most: a quote that runs on over this many rows is no field's.
  constexpr int kRowsAhead = 64;
  if (fields_ < 2) return true;
  const size_t closing = find(quoteChar_, end + 1);
  size_t at = end;
  for (int k = 0; k < kRowsAhead && at < closing; ++k) {
    at += text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n' ? 2 : 1;
    size_t next = std::min(find('\n', at), find('\r', at));
    const std::string_view line = text_.substr(at, next - at);
    if (fieldCount(line, separator_, quoteChar_) < fields_ || !holdsFigures(line)) return true;
    at = next;
    if (at >= text_.size()) break;
  }
  return false;
}

size_t LineCursor::lineEndFrom(size_t from) {
  const size_t size = text_.size();
  size_t end = nextLineEnd(from);
  const size_t ownEnd = end;
  openQuote_ = false;
  if (quote_.next(*this, quoteChar_, from, end) >= end) return end;  // no quote on the line: most lines of data
  bool quoted = false, fieldStart = true;
  for (size_t i = from;;) {
    if (i >= end) {
      // A line end inside a quoted field belongs to it, when a quote further on closes it and
      // the lines it would take are not rows of their own.
      if (!quoted || end >= size || find(quoteChar_, end) >= size) return end;
      if (end == ownEnd && !runsOn(end)) {
        openQuote_ = true;
        return end;
      }
      i = end + 1;
      end = nextLineEnd(i);
      continue;
    }
    const char c = text_[i++];
    if (quoted) {
      if (c != quoteChar_) continue;
      if (i < size && text_[i] == quoteChar_) ++i;  // a doubled quote is a quote inside the field
      else quoted = false;
    } else if (c == quoteChar_ && fieldStart) {
      quoted = true;
    } else {
      fieldStart = c == separator_ || ((fieldStart || separator_ == ' ') && blank(c));
    }
  }
}

size_t LineCursor::find(char c, size_t from, size_t limit) const {
  limit = std::min(limit, text_.size());
  if (from >= limit) return text_.size();
  const void* at = std::memchr(text_.data() + from, c, limit - from);
  return at ? size_t(static_cast<const char*>(at) - text_.data()) : text_.size();
}

bool LineCursor::next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const size_t end = lineEndFrom(pos_);
  line = text_.substr(pos_, end - pos_);
  pos_ = end;
  unended_ = end >= text_.size();
  if (pos_ < text_.size()) {
    const bool cr = text_[pos_++] == '\r';
    if (cr && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return true;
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

std::vector<std::string> textCellsMessage(const ImportResult& r) {
  const int64_t n = r.textCellCount();
  if (n == 0) return {};
  std::string columns;
  size_t shown = 0;
  for (const auto& [column, count] : r.textCells) {
    if (shown == 8) {
      columns += ", ...";
      break;
    }
    columns += (shown++ ? ", " : "") + std::to_string(column) + " (" + std::to_string(count) + ")";
  }
  return {std::to_string(n) + (n == 1 ? " cell was" : " cells were") + " not a number and will be " +
              (n == 1 ? "a gap" : "gaps") + ":",
          std::string(r.textCells.size() == 1 ? "column " : "columns ") + columns + "."};
}

std::vector<std::string> mixedPointsMessage(const ImportResult& r) {
  if (r.mixedPointColumns.empty()) return {};
  std::string columns;
  for (size_t k = 0; k < r.mixedPointColumns.size() && k < 8; ++k)
    columns += (k ? ", " : "") + std::to_string(r.mixedPointColumns[k]);
  if (r.mixedPointColumns.size() > 8) columns += ", ...";
  const bool one = r.mixedPointColumns.size() == 1;
  return {std::string(one ? "Column " : "Columns ") + columns + (one ? " reads" : " read") +
              " a point both ways with the decimal comma:",
          "as a thousands mark (1.234 as 1234) and as a decimal point (20.5 as 20.5)."};
}

std::string leftOutText(const std::vector<LeftOutLine>& lines, int64_t count, size_t ranges) {
  if (count <= 0) return {};
  auto why = [](LeftOutLine::Why w) {
    switch (w) {
      case LeftOutLine::Why::Comment: return "comment";
      case LeftOutLine::Why::Units: return "units";
      case LeftOutLine::Why::Row: return "row";
      default: return "text";
    }
  };
  std::string out = std::to_string(count) + (count == 1 ? " line" : " lines") + " left out:";
  // Consecutive lines left out for one reason are one range: "5-9 comment".
  size_t shown = 0;
  for (size_t i = 0; i < lines.size(); ++shown) {
    if (shown == ranges) {
      out += ", ...";
      return out;
    }
    size_t j = i;
    while (j + 1 < lines.size() && lines[j + 1].why == lines[i].why && lines[j + 1].line == lines[j].line + 1) ++j;
    out += std::string(i ? ", " : " ") + std::to_string(lines[i].line) +
           (j > i ? "-" + std::to_string(lines[j].line) : "") + " " + why(lines[i].why);
    i = j + 1;
  }
  if (count > int64_t(lines.size())) out += lines.empty() ? " ..." : ", ...";
  return out;
}

std::string damagedLineText(const DamagedLine& d, int tableFields) {
  const std::string fields = std::to_string(d.fields) + (d.fields == 1 ? " field" : " fields") +
                             " where the table has " + std::to_string(tableFields);
  std::string why = d.openQuote ? "a quote not closed" : "";
  if (d.gaps && d.fields != tableFields) why += (why.empty() ? "" : ", ") + fields;
  return "line " + std::to_string(d.line) + ": " + why + (d.gaps ? ": read as gaps" : ": read as a row");
}

std::string damagedText(const std::vector<DamagedLine>& lines, int64_t count, int tableFields) {
  std::string out;
  for (const DamagedLine& d : lines) out += (out.empty() ? "" : "; ") + damagedLineText(d, tableFields);
  if (count > int64_t(lines.size())) out += "; and " + std::to_string(count - int64_t(lines.size())) + " more";
  return out;
}

namespace {

std::string secondsText(double s) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, s).ptr) + " s";
}

}  // namespace

std::vector<std::string> importCaution(const ImportPreview& p, const ImportRequest& r, const ImportResult& got) {
  std::vector<std::string> caution;
  std::vector<LeftOutLine> past;
  for (const LeftOutLine& l : got.leftOut)
    if (l.line > p.scannedLines) past.push_back(l);
  // The lines read that the window named, counted as it counts them: the import keeps only the
  // first of the lines it leaves out, and a header of comments can hold more.
  const int64_t shown = int64_t(leftOutLines(p.roles, r.firstDataLine, 0).size());
  if (const int64_t count = got.leftOutCount - shown; count > 0) {
    const std::string lines = leftOutText(past, count, 6);
    caution = {"Lines of the file that are no data were left out:", lines + (lines.ends_with("...") ? "" : ".")};
  }
  if (got.damagedCount > 0) {
    caution.push_back(got.damagedCount == 1 ? "A line does not fit the table's columns:"
                                            : std::to_string(got.damagedCount) + " lines do not fit the table's columns:");
    constexpr size_t kNamed = 6;
    for (size_t k = 0; k < got.damaged.size() && k < kNamed; ++k)
      caution.push_back(damagedLineText(got.damaged[k], r.tableFields) + ".");
    if (got.damagedCount > int64_t(kNamed)) caution.push_back("and " + std::to_string(got.damagedCount - int64_t(kNamed)) + " more.");
  }
  if (got.cut) {
    caution.push_back("Only the first " + std::to_string(got.linesRead) + " lines of data were read;");
    caution.push_back("the rest of the file was left out.");
  }
  if (p.clockStep > 0 && std::fabs(r.interval - p.clockStep) > 1e-6 * p.clockStep) {
    caution.push_back("The interval typed, " + secondsText(r.interval) + ", is not " + intervalSource(p) + " (" +
                      secondsText(p.clockStep) + "):");
    caution.push_back("the cases are not at the times the file gives them.");
  }
  return caution;
}

std::string undecidedMarksText(const std::vector<int>& columns, std::string_view example, bool decimalComma) {
  if (columns.empty()) return {};
  std::string list;
  for (size_t k = 0; k < columns.size() && k < 8; ++k) list += (k ? ", " : "") + std::to_string(columns[k]);
  if (columns.size() > 8) list += ", ...";
  auto read = [&](bool comma) {
    float v = 0;
    readCell(example, comma, v);
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };
  return std::string(columns.size() == 1 ? "Column " : "Columns ") + list + ": " + std::string(example) +
         " is read as " + read(decimalComma) + ", not " + read(!decimalComma) +
         "; nothing in the file tells which. Decimal comma reads it the other way.";
}

ImportResult stageImport(std::span<const uint8_t> bytes, const ImportRequest& r,
                         const std::function<bool(size_t, int64_t)>& progress) {
  ImportResult result;
  const int n = selectedColumns(r);
  if (n < 1) return refused("No column was selected to load.");
  if (n > kImportColumns)
    return refused(std::to_string(n) + " columns are selected; at most " + std::to_string(kImportColumns) +
                   " can be loaded.");
  if (!(r.interval > 0) || !std::isfinite(float(r.interval)))
    return refused("The sample interval must be a number of seconds above 0.");
  if (r.firstDataLine < 1) return refused("No line was chosen for the data to begin.");
  const char sep = r.layout.separator;

  // The lines of data: those from the first data line on that are not blank and no comment.
  int64_t dataLines = 0;
  {
    LineCursor cursor(bytes, sep, r.layout.quote, r.tableFields);
    std::string_view line;
    for (int k = 1; k < r.firstDataLine && cursor.next(line); ++k) {
    }
    while (cursor.next(line)) dataLines += !blankLine(line, sep) && !commentLine(line);
  }
  const int64_t toRead = std::min(dataLines, r.maxLines);
  if (toRead < 2)
    return refused("The file has fewer than two lines of data from the line chosen on.");

  try {
    DataFile f;
    f.nCases = int32_t(toRead - 1);
    f.nChannels = int16_t(n);
    int lastColumn = 0;
    for (size_t col = 1; col < r.load.size(); ++col)
      if (r.load[col]) lastColumn = int(col);
    std::vector<float*> into(size_t(lastColumn) + 1, nullptr);
    // A number in a column of numbers makes its line a row, as tableRow reads it, without reading
    // the forms of the line's cells; with fewer than two kinds every line is a row.
    std::vector<uint8_t> numberColumn(std::max(into.size(), r.kinds.size() + 1), r.kinds.size() < 2);
    for (size_t col = 1; col <= r.kinds.size() && r.kinds.size() >= 2; ++col)
      numberColumn[col] = r.kinds[col - 1] == ColumnKind::Number;
    std::vector<int64_t> text(into.size(), 0);
    std::vector<uint8_t> points(into.size(), 0);
    auto allocated = [&](SampleArray& a) {
      a = allocateSamples(f.nCases);
      if (!a) throw std::bad_alloc();
      return a.get();
    };
    int16_t ch = 0;
    for (int col = 1; col <= lastColumn; ++col)
      if (r.load[size_t(col)]) into[size_t(col)] = allocated(f.channels[size_t(++ch)]);
    // The interpolation row starts with no case marked.
    std::fill_n(allocated(f.channels[0]), size_t(f.nCases) + 1, 0.0f);
    auto gapsAt = [&](size_t at, int fromColumn) {
      for (int col = fromColumn; col <= lastColumn; ++col)
        if (into[size_t(col)]) into[size_t(col)][at] = NAN;
    };

    LineCursor cursor(bytes, sep, r.layout.quote, r.tableFields);
    std::string_view line, labelLine, firstDataLine;
    bool haveLabel = false;
    int64_t lineNumber = 0;
    for (int k = 1; k < r.firstDataLine && cursor.next(line); ++k)
      if (++lineNumber == r.labelLine) labelLine = line, haveLabel = true;
    auto leaveOut = [&](int64_t at, LeftOutLine::Why why) {
      if (result.leftOut.size() < kLeftOutNamed) result.leftOut.push_back({at, why});
      ++result.leftOutCount;
    };
    auto name = [&](const DamagedLine& d) {
      if (result.damaged.size() < kLeftOutNamed) result.damaged.push_back(d);
      ++result.damagedCount;
    };
    int64_t read = 0;
    bool stopped = false;
    LineRead got;
    // Damaged rows wait for a row below them: one is a case of gaps at its place, and those after
    // the last row are lines after the table, left out.
    std::vector<DamagedLine> pending;
    std::vector<bool> leadsPending;
    const TableShape shape{r.tableFields, r.tableColumns, r.kinds};
    while (read + int64_t(pending.size()) < toRead && cursor.next(line)) {
      if (++lineNumber == r.labelLine) labelLine = line, haveLabel = true;
      // A blank line is no case: pandas and R read past it. Nor is a comment line, or a line that
      // is no row of the table (a key and its value, a title between the data).
      if (blankLine(line, sep)) continue;
      if (commentLine(line)) {
        leaveOut(lineNumber, LeftOutLine::Why::Comment);
        continue;
      }
      const size_t at = size_t(read) + pending.size();
      readFields(line, r.layout, into, numberColumn, at, got);
      RowFit fit;
      if (r.tableFields < 2 || got.fields == r.tableFields || got.fields == r.tableColumns) {
        if (!got.number && !rowOfTable(line, sep, r.kinds, r.layout.quote)) fit.place = RowPlace::None;
      } else {
        fit = fitRow(cellForms(line, r.layout), got.fields, shape, line, cursor.unended());
      }
      if (fit.place == RowPlace::None) {
        leaveOut(lineNumber, LeftOutLine::Why::Text);
        continue;
      }
      if (fit.place == RowPlace::Gaps) {
        pending.push_back({lineNumber, got.fields, cursor.openQuote(), true});
        leadsPending.push_back(leadsAsRow(line, shape));
        continue;
      }
      if (fit.joinAt > 0) readJoined(line, r.layout, into, at, fit, got);
      for (const DamagedLine& d : pending) {
        gapsAt(size_t(read++), 1);
        name(d);
      }
      pending.clear(), leadsPending.clear();
      if (cursor.openQuote()) name({lineNumber, got.fields, true, false});
      for (const auto& [col, note] : got.notes) {
        if (note & kTextSeen) ++text[size_t(col)];
        points[size_t(col)] |= note & (kThousandsSeen | kDecimalPointSeen);
      }
      if (read == 0) firstDataLine = line;
      // A row shorter than the columns chosen leaves gaps in the rest, as empty fields do.
      gapsAt(at, got.fields + 1);
      ++read;
      if (progress && read % 4096 == 0 && progress(cursor.position(), read)) {
        stopped = true;
        break;
      }
    }
    const bool full = read + int64_t(pending.size()) >= toRead;
    // After the last row: damaged rows as long as they lead as rows, then lines after the table.
    for (size_t k = 0; k < pending.size(); ++k) {
      if (!stopped && leadsPending[k] && (k == 0 || leadsPending[k - 1])) {
        gapsAt(size_t(read++), 1);
        name(pending[k]);
      } else {
        leadsPending[k] = false;
        leaveOut(pending[k].line, LeftOutLine::Why::Text);
      }
    }
    std::sort(result.leftOut.begin(), result.leftOut.end(), [](const LeftOutLine& a, const LeftOutLine& b) { return a.line < b.line; });
    if (read < 2)
      return refused(stopped ? "The reading was stopped before two lines of data were read."
                             : "The file has fewer than two lines of data from the line chosen on.");
    f.nCases = int32_t(read - 1);
    // Cut: the reading ended (at the most lines a file holds, or stopped) before a line of data more.
    if (full || stopped)
      while (cursor.next(line))
        if (!blankLine(line, sep) && !commentLine(line)) {
          result.cut = true;
          break;
        }
    result.linesRead = read;
    for (int col = 1; col <= lastColumn; ++col)
      if (text[size_t(col)] > 0) result.textCells.emplace_back(col, text[size_t(col)]);
    for (int col = 1; col <= lastColumn; ++col)
      if (points[size_t(col)] == (kThousandsSeen | kDecimalPointSeen)) result.mixedPointColumns.push_back(col);
    const std::vector<std::string> labels = labelsOf(labelLine, firstDataLine, haveLabel, r);
    for (int c = 1; c <= n; ++c) f.meta.labels[size_t(c)] = labels[size_t(c) - 1];
    f.meta.info.interval = float(r.interval);
    f.meta.info.flow = 1.0f, f.meta.info.pressure = 760.0f, f.meta.info.effectiveVolume = 1.0f, f.meta.info.bodyMass = 1.0f;
    f.meta.name = r.name;
    f.meta.startTime = "00:00:00";
    f.meta.startDate = "00-00-" + std::to_string(r.year);
    f.meta.comment = "(no comments) ";
    result.file = std::move(f);
  } catch (const std::bad_alloc&) {
    result.file.reset();
    result.refusal = "There is not enough memory to hold the data of this file.";
  }
  return result;
}

}  // namespace qv
