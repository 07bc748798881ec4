#include "datafiles/text_import.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

#include "runtime/macroman.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"

namespace qv {

namespace {

constexpr std::string_view kBullet = "\u2022";
constexpr size_t kMaxLabelChars = 30;
// The lines and bytes the layout is judged on: enough for a title block and a run of data.
constexpr int kLayoutLines = 100;
constexpr size_t kLayoutBytes = size_t(1) << 20;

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

std::string_view trimmed(std::string_view f) {
  while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.remove_prefix(1);
  while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.remove_suffix(1);
  return f;
}

// A field without its blanks and one pair of enclosing quotes.
std::string_view unquotedView(std::string_view f) {
  f = trimmed(f);
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = trimmed(f.substr(1, f.size() - 2));
  return f;
}

bool quotedField(std::string_view f) {
  f = trimmed(f);
  return f.size() >= 2 && f.front() == '"' && f.back() == '"';
}

// Calls take(column, text) for each field of a line, columns from 1; a quoted field is passed
// with its quotes.
template <class Take>
void forEachField(std::string_view line, char sep, Take&& take) {
  int column = 1;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c != sep && c != '"') continue;  // most bytes are digits, blanks and points
    if (c == '"') quoted = !quoted;
    else if (!quoted) {
      take(column++, line.substr(start, i - start));
      start = i + 1;
    }
  }
  take(column, line.substr(start));
}

int fieldCount(std::string_view line, char sep) {
  int n = 0;
  forEachField(line, sep, [&](int k, std::string_view) { n = k; });
  return n;
}

std::string unquoted(std::string_view f) {
  if (f.size() < 2 || f.front() != '"' || f.back() != '"') return std::string(f);
  std::string out;
  for (size_t i = 1; i + 1 < f.size(); ++i) {
    out += f[i];
    if (f[i] == '"' && i + 2 < f.size() && f[i + 1] == '"') ++i;
  }
  return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// The spellings of a missing value that spreadsheets, pandas and R write, besides NaN (which
// the number reading takes in every case and sign).
bool gapSpelling(std::string_view f) { return equalsNoCase(f, "NA") || f == "#N/A" || equalsNoCase(f, "N/A"); }

// A number written "20,9": digits, one comma, digits, an exponent perhaps; no point.
bool commaDecimal(std::string_view f) {
  size_t i = 0;
  if (i < f.size() && (f[i] == '-' || f[i] == '+')) ++i;
  const size_t intStart = i;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
  if (i == intStart || i >= f.size() || f[i] != ',') return false;
  const size_t fracStart = ++i;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
  if (i == fracStart) return false;
  if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
    ++i;
    if (i < f.size() && (f[i] == '-' || f[i] == '+')) ++i;
    const size_t e = i;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
    if (i == e) return false;
  }
  return i == f.size();
}

// A number written with a decimal point between digits ("20.9").
bool pointDecimal(std::string_view f) {
  const size_t p = f.find('.');
  return p != std::string_view::npos && p > 0 && p + 1 < f.size() && f[p - 1] >= '0' && f[p - 1] <= '9' &&
         f[p + 1] >= '0' && f[p + 1] <= '9';
}

bool blankLine(std::string_view line, char sep) {
  for (char c : line)
    if (c != ' ' && !(c == '\t' && sep != '\t')) return false;
  return true;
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

CellKind readTrimmed(std::string_view f, bool decimalComma, float& value) {
  value = NAN;
  if (f.empty()) return CellKind::Empty;
  float v = 0;
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
  if (ec == std::errc() && end == f.data() + f.size()) return asSample(v, value);
  if (gapSpelling(f)) return CellKind::Gap;
  // Out of the singles' range, one "+" in front, a decimal comma: read as a double, however
  // long the cell. Below a double's range is 0 of its sign; above it no sample.
  {
    std::string_view s = f;
    if (s.front() == '+') s.remove_prefix(1);
    // "+-400" is no number (the sign is said twice), as the runtime's rule has it.
    if (s.size() < f.size() && (s.empty() || s.front() == '+' || s.front() == '-')) return CellKind::Text;
    char buf[64];
    std::string longer;
    if (s.size() > sizeof buf) longer.assign(s);
    char* const b = s.size() > sizeof buf ? longer.data() : buf;
    std::memcpy(b, s.data(), s.size());
    if (decimalComma && commaDecimal(s)) *std::find(b, b + s.size(), ',') = '.';
    double d = 0;
    const auto [e2, ec2] = std::from_chars(b, b + s.size(), d);
    if (e2 == b + s.size() && ec2 == std::errc()) return asSample(d, value);
    if (e2 == b + s.size() && ec2 == std::errc::result_out_of_range) {
      d = rt::PSvalOutOfRange({b, s.size()});
      return std::isinf(d) ? CellKind::Text : asSample(d, value);
    }
  }
  // The runtime's other number forms: hexadecimal, an exponent with "d".
  double d = 0;
  if (rt::PSvalStrict(f, d)) return asSample(d, value);
  return CellKind::Text;
}

// Reads the fields of a data line into their channels at entry `at` (a column with no channel
// is skipped), counts the text cells of the loaded columns, and returns the count of fields.
// Most fields are a number between blanks up to a separator: each is read once, where it
// starts; from the first that is not (quotes, a gap's spelling, text, an empty field) the rest
// of the line goes field by field.
int readFields(std::string_view line, const TextLayout& layout, const std::vector<float*>& into,
               std::vector<int64_t>& text, size_t at) {
  const char sep = layout.separator;
  const char* p = line.data();
  const char* const end = p + line.size();
  const size_t columns = into.size();
  int column = 1;
  while (p < end && !layout.decimalComma) {
    const char* q = p;
    while (q < end && *q == ' ') ++q;
    float v = 0;
    const auto [stop, ec] = std::from_chars(q, end, v);
    if (ec != std::errc()) break;
    q = stop;
    while (q < end && *q == ' ') ++q;
    if (q != end && *q != sep) break;
    if (size_t(column) < columns && into[size_t(column)]) into[size_t(column)][at] = v;
    if (q == end) return column;
    p = q + 1;
    ++column;
  }
  int last = column;
  forEachField(std::string_view(p, size_t(end - p)), sep, [&](int k, std::string_view field) {
    last = column + k - 1;
    if (size_t(last) >= columns || !into[size_t(last)]) return;
    float v = NAN;
    if (readCell(field, layout.decimalComma, v) == CellKind::Text) ++text[size_t(last)];
    into[size_t(last)][at] = v;
  });
  return last;
}

std::string blankLabel() { return std::string(kMaxLabelChars, ' '); }

std::vector<std::string> labelsOf(std::string_view labelLine, bool haveLine, const ImportRequest& r) {
  std::vector<std::string> fields;
  if (haveLine) fields = splitFields(labelLine, r.layout.separator);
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

// The names the program's csv export gives the columns it writes beside the channels, long
// and short, as they read trimmed.
bool ownTimeColumnName(std::string_view name) {
  name = trimmed(name);
  for (std::string_view n : {"day of year", "day", "date", "Time (hours)", "Time", "Time counter", "Tcounter",
                             "Interpolation status", "Interpol", "Marker"})
    if (name == n) return true;
  for (std::string_view head : {"Elapsed time ", "Te"})
    if (name.starts_with(head))
      for (std::string_view unit : {"(sec)", "(min)", "(hr)"})
        if (name.substr(head.size()) == unit) return true;
  return false;
}

// The line the export writes above its labels when the interval goes in a comment line.
bool exportIntervalLine(std::string_view line) {
  const std::string_view t = unquotedView(line);
  return t.starts_with("interval (") && t.ends_with("channels");
}

// One previewed line, its fields read.
struct LineCells {
  std::string_view text;
  bool blank = true;
  std::vector<std::string_view> fields;
  std::vector<CellKind> kinds;
  int numbers = 0;

  // A number that is not negative, written without the blank the program's number text puts
  // in front of one.
  bool unblankedNumber(size_t k) const {
    return kinds[k] == CellKind::Number && !trimmed(fields[k]).starts_with('-') && !fields[k].starts_with(' ');
  }
  bool quotedNumber(size_t k) const { return kinds[k] == CellKind::Number && quotedField(fields[k]); }
  template <class Test>
  bool any(Test&& test) const {
    for (size_t k = 0; k < kinds.size(); ++k)
      if ((this->*test)(k)) return true;
    return false;
  }
};

LineCells cellsOf(std::string_view line, const TextLayout& layout) {
  LineCells c;
  c.text = line;
  c.blank = blankLine(line, layout.separator);
  if (c.blank) return c;
  forEachField(line, layout.separator, [&](int, std::string_view f) {
    float v = 0;
    const CellKind k = readCell(f, layout.decimalComma, v);
    c.fields.push_back(f);
    c.kinds.push_back(k);
    c.numbers += k == CellKind::Number;
  });
  return c;
}

}  // namespace

TextLayout detectLayout(std::span<const uint8_t> bytes) {
  TextLayout layout;
  const auto head = bytes.subspan(0, std::min(bytes.size(), kLayoutBytes));
  std::vector<std::string_view> lines;
  {
    LineCursor cursor(head);
    std::string_view line;
    while (int(lines.size()) < kLayoutLines && cursor.next(line))
      if (!blankLine(line, ',')) lines.push_back(line);
  }
  auto holds = [&](char sep) {
    for (std::string_view line : lines)
      if (fieldCount(line, sep) > 1) return true;
    return false;
  };
  // The numbers the lines give cut at `sep`, less the cells of text they give.
  auto score = [&](char sep, bool decimalComma) {
    int64_t n = 0;
    for (std::string_view line : lines)
      forEachField(line, sep, [&](int, std::string_view f) {
        float v = 0;
        const CellKind k = readCell(f, decimalComma, v);
        n += k == CellKind::Number ? 1 : k == CellKind::Text ? -1 : 0;
      });
    return n;
  };
  if (holds('\t')) layout.separator = '\t';
  else if (holds(';') && score(';', true) > score(',', false)) layout.separator = ';';
  if (layout.separator == ',') return layout;
  int64_t commas = 0, points = 0;
  for (std::string_view line : lines)
    forEachField(line, layout.separator, [&](int, std::string_view f) {
      f = unquotedView(f);
      commas += commaDecimal(f);
      points += pointDecimal(f);
    });
  layout.decimalComma = commas > 0 && points == 0;
  return layout;
}

std::string separatorName(const TextLayout& layout) {
  return layout.separator == '\t' ? "TAB" : layout.separator == ';' ? "semicolon" : "comma";
}

CellKind readCell(std::string_view field, bool decimalComma, float& value) {
  const std::string_view f = unquotedView(field);
  return readTrimmed(f, decimalComma, value);
}

LineCursor::LineCursor(std::span<const uint8_t> bytes, char separator)
    : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()), separator_(separator) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  nextLF_ = find('\n', pos_);
  nextCR_ = find('\r', pos_);
  nextQuote_ = find('"', pos_);
}

size_t LineCursor::nextLineEnd(size_t from) {
  if (nextLF_ < from) nextLF_ = find('\n', from);
  if (nextCR_ < from) nextCR_ = find('\r', from);
  return std::min(nextLF_, nextCR_);
}

size_t LineCursor::lineEndFrom(size_t from) {
  const size_t size = text_.size();
  size_t end = nextLineEnd(from);
  if (nextQuote_ < from) nextQuote_ = find('"', from);
  if (nextQuote_ >= end) return end;  // no quote on the line: most lines of data
  bool quoted = false, fieldStart = true;
  for (size_t i = from;;) {
    if (i >= end) {
      // A line end inside a quoted field belongs to it, when a quote further on closes it.
      if (!quoted || end >= size || find('"', end) >= size) return end;
      i = end + 1;
      end = nextLineEnd(i);
      continue;
    }
    const char c = text_[i++];
    if (quoted) {
      if (c != '"') continue;
      if (i < size && text_[i] == '"') ++i;  // a doubled quote is a quote inside the field
      else quoted = false;
    } else if (c == '"' && fieldStart) {
      quoted = true;
    } else {
      fieldStart = c == separator_ || (fieldStart && c == ' ');
    }
  }
}

size_t LineCursor::find(char c, size_t from) const {
  if (from >= text_.size()) return text_.size();
  const void* at = std::memchr(text_.data() + from, c, text_.size() - from);
  return at ? size_t(static_cast<const char*>(at) - text_.data()) : text_.size();
}

bool LineCursor::next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const size_t end = lineEndFrom(pos_);
  line = text_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < text_.size()) {
    const bool cr = text_[pos_++] == '\r';
    if (cr && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return true;
}

std::vector<std::string> splitFields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  forEachField(line, separator, [&](int, std::string_view f) { fields.push_back(unquoted(f)); });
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

std::string previewLine(std::string_view line, char separator) {
  std::string shown(line);
  if (!shown.empty() && shown.front() == '\f') shown.erase(0, 1);
  std::replace_if(shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  if (shown.find(separator) == std::string::npos) return importText(" " + shown);
  std::string out = " ";
  bool first = true;
  for (const std::string& f : splitFields(shown, separator)) {
    if (f.empty()) continue;
    if (!first) out += kBullet;
    out += importText(f);
    first = false;
  }
  return out + rt::macRomanChar(0xA8);
}

std::string ImportPreview::columnText(int k) const {
  std::string text;
  forEachField(columnLine, layout.separator, [&](int col, std::string_view f) {
    if (col == k) text = importText(rt::trimRight(unquoted(trimmed(f))));
  });
  return text;
}

ImportPreview previewImport(std::span<const uint8_t> bytes) {
  ImportPreview p;
  p.layout = detectLayout(bytes);
  const char sep = p.layout.separator;
  LineCursor cursor(bytes, sep);
  std::string_view line;
  std::vector<LineCells> cells;
  while (int(p.lines.size()) < kImportPreviewLines && cursor.next(line)) {
    // A row shows the head of its line: a line of megabytes is neither copied nor laid out.
    if (line.size() > kPreviewLineBytes) {
      size_t cut = kPreviewLineBytes;
      while (cut > 0 && (uint8_t(line[cut]) & 0xC0) == 0x80) --cut;
      std::string shown = previewLine(line.substr(0, cut), sep);
      const std::string lineEnd = rt::macRomanChar(0xA8);
      if (shown.ends_with(lineEnd)) shown.resize(shown.size() - lineEnd.size());
      p.lines.push_back(shown + "\u2026");
    } else {
      p.lines.push_back(previewLine(line, sep));
    }
    cells.push_back(cellsOf(line, p.layout));
  }
  if (p.lines.empty()) return p;
  const int n = int(cells.size());
  auto interval = [&](int i) { return i >= 0 && i < n && !cells[size_t(i)].blank && exportIntervalLine(cells[size_t(i)].text); };

  // The last line holding a number is the reference of what a data line holds.
  int last = -1;
  for (int i = n - 1; i >= 0 && last < 0; --i)
    if (cells[size_t(i)].numbers > 0 && !interval(i)) last = i;
  if (last < 0) {
    for (int i = n - 1; i >= 0; --i)
      if (!cells[size_t(i)].blank) {
        p.columnLine = std::string(cells[size_t(i)].text);
        p.columns = int(cells[size_t(i)].kinds.size());
        break;
      }
    p.numericColumns.assign(size_t(p.columns), false);
    p.timeColumns.assign(size_t(p.columns), false);
    return p;
  }

  // Walking up from it: a line is data while it holds a number, no text where the data hold
  // numbers, and is written as the data are. Above them lies the header, whatever its fields
  // hold: the export's interval line and the label line after it; a line whose numbers are
  // quoted or written without the blank every number of the data lines below has in front
  // (the program's own number text) is a line of labels that happen to be numbers.
  const LineCells& ref = cells[size_t(last)];
  const bool dataBlanked = !ref.any(&LineCells::unblankedNumber) && ref.numbers > 0;
  const bool dataQuoted = ref.any(&LineCells::quotedNumber);
  auto dataLike = [&](int i) {
    const LineCells& c = cells[size_t(i)];
    if (c.blank || c.numbers == 0 || interval(i) || interval(i - 1)) return false;
    if (dataBlanked && c.any(&LineCells::unblankedNumber)) return false;
    if (!dataQuoted && c.any(&LineCells::quotedNumber)) return false;
    for (size_t k = 0; k < c.kinds.size(); ++k)
      if (c.kinds[k] == CellKind::Text && k < ref.kinds.size() &&
          (ref.kinds[k] == CellKind::Number || ref.kinds[k] == CellKind::Gap))
        return false;
    return true;
  };
  auto lineAbove = [&](int i) {
    while (--i >= 0 && cells[size_t(i)].blank) {
    }
    return i;
  };
  // A line with a word where the data hold numbers is data all the same when a line of data
  // lies above it (a stray word among numbers); a header has none above it.
  int first = last;
  for (int i = lineAbove(last); i >= 0; i = lineAbove(i)) {
    const int above = lineAbove(i);
    const bool data = dataLike(i) || (cells[size_t(i)].numbers > 0 && !interval(i) && !interval(i - 1) &&
                                      above >= 0 && dataLike(above));
    if (!data) break;
    first = i;
  }
  p.firstDataLine = first + 1;

  // The columns: every one of the data lines; ticked where they hold more numbers and gaps
  // than text (a flag or a date column holds text; a stray word in a column of numbers is
  // one of the cells the import reports).
  for (int i = first; i < n; ++i) p.columns = std::max(p.columns, int(cells[size_t(i)].kinds.size()));
  std::vector<int> numbers(size_t(p.columns), 0);
  for (int i = first; i < n; ++i)
    for (size_t k = 0; k < cells[size_t(i)].kinds.size(); ++k) {
      const CellKind kind = cells[size_t(i)].kinds[k];
      numbers[k] += kind == CellKind::Number || kind == CellKind::Gap ? 1 : kind == CellKind::Text ? -1 : 0;
    }
  p.numericColumns.assign(size_t(p.columns), false);
  for (size_t k = 0; k < numbers.size(); ++k) p.numericColumns[k] = numbers[k] > 0;
  p.columnLine = std::string(ref.text);

  // The names: the first line above the data with a field for each column (a title line
  // has fewer, a line of units under the names comes second), else the line just above.
  for (int i = 0; i < first && p.labelLine == 0; ++i)
    if (!cells[size_t(i)].blank && !interval(i) && int(cells[size_t(i)].kinds.size()) >= std::min(p.columns, 2))
      p.labelLine = i + 1;
  for (int i = first - 1; i >= 0 && p.labelLine == 0; --i)
    if (!cells[size_t(i)].blank && !interval(i)) p.labelLine = i + 1;
  p.timeColumns.assign(size_t(p.columns), false);
  if (p.labelLine > 0)
    forEachField(cells[size_t(p.labelLine) - 1].text, sep, [&](int k, std::string_view f) {
      if (k <= p.columns) p.timeColumns[size_t(k) - 1] = ownTimeColumnName(unquoted(trimmed(f)));
    });
  return p;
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

ImportRequest defaultImportRequest(const ImportPreview& preview) {
  ImportRequest r;
  r.layout = preview.layout;
  r.firstDataLine = preview.firstDataLine > 0 ? preview.firstDataLine : 1;
  r.labelLine = preview.firstDataLine > 1 ? preview.labelLine : 0;
  const size_t n = preview.numericColumns.size();
  auto ticked = [&](bool withTime) {
    int count = 0;
    for (size_t k = 0; k < n; ++k) count += preview.numericColumns[k] && (withTime || !preview.timeColumns[k]);
    return count;
  };
  // More than 40: the export's own time columns are the first left out (the interval gives
  // the times back), then the columns past the 40th.
  const bool withTime = ticked(true) <= kImportColumns;
  int count = 0;
  for (size_t k = 0; k < n && count < kImportColumns; ++k)
    if (preview.numericColumns[k] && (withTime || !preview.timeColumns[k])) {
      r.setLoad(int(k) + 1, true);
      ++count;
    }
  return r;
}

int selectedColumns(const ImportRequest& r) {
  int n = 0;
  for (size_t c = 1; c < r.load.size(); ++c) n += r.load[c];
  return n;
}

std::optional<double> importInterval(std::string_view typed) {
  double v = 0;
  if (!rt::PSvalStrict(typed, v) || !std::isfinite(v) || v <= 0 || float(v) <= 0 || !std::isfinite(float(v)))
    return std::nullopt;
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

  // The lines of data: those from the first data line on that are not blank.
  int64_t dataLines = 0;
  {
    LineCursor cursor(bytes, sep);
    std::string_view line;
    for (int k = 1; k < r.firstDataLine && cursor.next(line); ++k) {
    }
    while (cursor.next(line)) dataLines += !blankLine(line, sep);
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
    std::vector<int64_t> text(into.size(), 0);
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

    LineCursor cursor(bytes, sep);
    std::string_view line, labelLine;
    bool haveLabel = false;
    int64_t lineNumber = 0;
    for (int k = 1; k < r.firstDataLine && cursor.next(line); ++k)
      if (++lineNumber == r.labelLine) labelLine = line, haveLabel = true;
    int64_t read = 0;
    while (read < toRead && cursor.next(line)) {
      if (++lineNumber == r.labelLine) labelLine = line, haveLabel = true;
      // A blank line is no case: pandas and R read past it.
      if (blankLine(line, sep)) continue;
      const size_t at = size_t(read);
      // A row shorter than the columns chosen leaves gaps in the rest, as empty fields do.
      for (int col = readFields(line, r.layout, into, text, at) + 1; col <= lastColumn; ++col)
        if (into[size_t(col)]) into[size_t(col)][at] = NAN;
      ++read;
      if (progress && read % 4096 == 0 && progress(cursor.position(), read)) break;
    }
    if (read < 2) return refused("The reading was stopped before two lines of data were read.");
    f.nCases = int32_t(read - 1);
    result.cut = read < dataLines;
    result.linesRead = read;
    for (int col = 1; col <= lastColumn; ++col)
      if (text[size_t(col)] > 0) result.textCells.emplace_back(col, text[size_t(col)]);

    const std::vector<std::string> labels = labelsOf(labelLine, haveLabel, r);
    for (int c = 1; c <= n; ++c) f.meta.labels[size_t(c)] = labels[size_t(c) - 1];
    f.meta.info[1] = float(r.interval);
    f.meta.info[2] = 1.0f, f.meta.info[4] = 760.0f, f.meta.info[5] = 1.0f, f.meta.info[6] = 1.0f;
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
