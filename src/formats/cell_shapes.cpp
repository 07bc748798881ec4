#include "formats/cell_shapes.h"

#include <algorithm>
#include <cmath>

#include "formats/text_fields.h"
#include "formats/text_import.h"

namespace qv {

using namespace textfields;

namespace {

size_t digitsFrom(std::string_view f, size_t i) {
  const size_t start = i;
  while (i < f.size() && digit(f[i])) ++i;
  return i - start;
}

bool startsWithNoCase(std::string_view s, std::string_view head) {
  if (s.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i)
    if ((s[i] | 0x20) != (head[i] | 0x20)) return false;
  return true;
}

// From i: a time of day to the end of the text, its seconds' fraction and an AM/PM or a zone perhaps.
bool timeToEnd(std::string_view f, size_t i, bool zone) {
  const size_t h = digitsFrom(f, i);
  if (h < 1 || h > 3) return false;
  i += h;
  for (int part = 0; part < 2; ++part) {
    if (i >= f.size() || f[i] != ':') {
      if (part == 0) return false;
      break;
    }
    if (digitsFrom(f, i + 1) != 2) return false;
    i += 3;
  }
  if (i < f.size() && (f[i] == '.' || f[i] == ',')) {
    const size_t fraction = digitsFrom(f, i + 1);
    if (fraction == 0) return false;
    i += 1 + fraction;
  }
  if (i < f.size() && f[i] == ' ') ++i;
  if (i + 2 == f.size() && (startsWithNoCase(f.substr(i), "am") || startsWithNoCase(f.substr(i), "pm"))) return true;
  if (zone && i < f.size() && f[i] == 'Z') ++i;
  else if (zone && i < f.size() && (f[i] == '+' || f[i] == '-'))
    return digitsFrom(f, i + 1) == 2 && (i + 3 == f.size() || (f[i + 3] == ':' && digitsFrom(f, i + 4) == 2 && i + 6 == f.size()));
  return i == f.size();
}

// The units whose names a line of units writes, each with a prefix perhaps (k, m, µ ...).
constexpr std::string_view kUnits[] = {
    "s",   "sec",  "secs", "min",  "h",    "hr",   "hrs",  "d",     "day",  "days", "g",   "l",   "L",
    "m",   "mol",  "M",    "Pa",   "bar",  "torr", "Torr", "mmHg",  "inHg", "atm",  "psi", "V",   "A",
    "W",   "J",    "cal",  "Cal",  "Hz",   "K",    "C",    "\u00B0C", "\u00BAC", "degC", "deg", "\u00B0F",
    "F",   "%",    "\u2030", "ppm", "ppb", "ppt",  "rpm",  "bpm",   "lux",  "lx",   "Ohm", "ohm", "\u03A9",
    "S",   "N",    "dB",   "cc",   "ml",   "mL",   "\u00B0", "counts", "RH", "%RH", "kg",
    "percent", "seconds", "minutes", "hours", "volts", "degrees", "Celsius", "celsius"};
constexpr std::string_view kPrefixes[] = {"k", "M", "m", "u", "\u00B5", "\u03BC", "n", "c", "h"};

bool unitName(std::string_view a) {
  for (std::string_view u : kUnits)
    if (a == u) return true;
  for (std::string_view p : kPrefixes)
    if (a.size() > p.size() && a.starts_with(p))
      for (std::string_view u : kUnits)
        if (a.substr(p.size()) == u) return true;
  return false;
}

// One factor of a unit: a name, then a power perhaps ("m2", "s-1", "s^-1", "m\u00B2", "s\u207B\u00B9").
bool unitFactor(std::string_view a) {
  for (std::string_view power : {"\u207B\u00B9", "\u00B2", "\u00B3"})
    if (a.size() > power.size() && a.ends_with(power)) a.remove_suffix(power.size());
  size_t end = a.size();
  while (end > 0 && digit(a[end - 1])) --end;
  if (end < a.size()) {
    if (end > 0 && a[end - 1] == '-') --end;
    if (end > 0 && a[end - 1] == '^') --end;
  }
  return end > 0 && unitName(a.substr(0, end));
}

}  // namespace

Marks marksOf(std::string_view f) {
  f = unquotedView(f);
  const bool point = pointDecimal(f) || thousandsGrouped(f, ',', '.');
  const bool comma = commaDecimal(f) || thousandsGrouped(f, '.', ',');
  if (point && comma)
    return f.find_first_of(".,") == std::string_view::npos ? Marks::None : Marks::Either;
  return point ? Marks::PointOnly : comma ? Marks::CommaOnly : Marks::None;
}

bool timeOfDayText(std::string_view f) {
  f = unquotedView(f);
  return timeToEnd(f, 0, false);
}

bool dateText(std::string_view f) {
  f = unquotedView(f);
  const size_t a = digitsFrom(f, 0);
  if (a < 1 || a > 4 || a >= f.size()) return false;
  const char mark = f[a];
  if (mark != '-' && mark != '.' && mark != '/') return false;
  const size_t b = digitsFrom(f, a + 1);
  if (b < 1 || b > 2 || a + 1 + b >= f.size() || f[a + 1 + b] != mark) return false;
  const size_t cStart = a + 2 + b, c = digitsFrom(f, cStart);
  // A year of four digits first or last, or a year of two last (01.05.24).
  if (!(a == 4 && c >= 1 && c <= 2) && !(a <= 2 && (c == 4 || c == 2))) return false;
  size_t i = cStart + c;
  if (i == f.size()) return true;
  if (f[i] != ' ' && f[i] != 'T') return false;
  return timeToEnd(f, i + 1, true);
}

std::optional<double> clockSeconds(std::string_view f) {
  f = unquotedView(f);
  if (dateText(f)) {
    const size_t at = f.find_first_of(" T");
    if (at == std::string_view::npos) return std::nullopt;
    f = f.substr(at + 1);
    const size_t zone = f.find_first_of("Z+-", 1);
    if (zone != std::string_view::npos) f = f.substr(0, zone);
  }
  if (!timeOfDayText(f)) return std::nullopt;
  size_t i = 0;
  auto number = [&](size_t digits) {
    double v = 0;
    for (size_t k = 0; k < digits; ++k) v = v * 10 + (f[i + k] - '0');
    i += digits;
    return v;
  };
  double seconds = 3600 * number(digitsFrom(f, 0));
  for (double unit : {60.0, 1.0}) {
    if (i >= f.size() || f[i] != ':') break;
    ++i;
    seconds += unit * number(2);
  }
  if (i < f.size() && (f[i] == '.' || f[i] == ',')) {
    ++i;
    const size_t digits = digitsFrom(f, i);
    seconds += number(digits) / std::pow(10.0, double(digits));
  }
  while (i < f.size() && f[i] == ' ') ++i;
  if (i + 2 == f.size()) {
    const bool pm = (f[i] | 0x20) == 'p';
    if (seconds >= 12 * 3600) seconds -= 12 * 3600;
    if (pm) seconds += 12 * 3600;
  }
  return seconds;
}

// The form of a time or date column: hh:mm:ss, dd.mm.yyyy, yyyy-mm-dd hh:mm.
bool timeForm(std::string_view f) {
  bool mark = false;
  for (char c : f) {
    if (c == ':' || c == '.' || c == '-' || c == '/' || c == ' ') mark = true;
    else if (std::string_view("hmsdyHMSDY").find(c) == std::string_view::npos) return false;
  }
  return mark;
}

bool unitText(std::string_view f) {
  f = unquotedView(f);
  if (f.empty() || f.size() > 24) return false;
  if (f == "-" || timeForm(f)) return true;
  if ((f.front() == '(' && f.back() == ')') || (f.front() == '[' && f.back() == ']')) return f.size() > 2;
  size_t start = 0;
  bool any = false;
  for (size_t i = 0; i <= f.size(); ++i) {
    const bool cut = i == f.size() || f[i] == '/' || f[i] == '*' || f[i] == ' ' || f.substr(i, 2) == "\u00B7";
    if (!cut) continue;
    if (i > start) {
      if (!unitFactor(f.substr(start, i - start))) return false;
      any = true;
    }
    start = i + (f.substr(i, 2) == "\u00B7" ? 2 : 1);
    if (start > i + 1) ++i;
  }
  return any;
}

bool commentLine(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  if (i >= line.size() || line[i] != '#') return false;
  const std::string_view rest = line.substr(i + 1);
  for (std::string_view error : {"N/A", "NA", "DIV/0!", "VALUE!", "REF!", "NAME?", "NUM!", "NULL!", "GETTING_DATA"}) {
    if (!rest.starts_with(error)) continue;
    const size_t after = error.size();
    if (after == rest.size()) return false;
    const char c = rest[after];
    if (c == ',' || c == ';' || c == '\t' || c == ' ' || c == '"' || c == '\r') return false;
  }
  return true;
}

bool markText(std::string_view f) {
  f = unquotedView(f);
  if (f.empty()) return false;
  for (char c : f)
    if (c != '-' && c != '*' && c != '?' && c != '.' && c != '~' && c != '_' && c != '/') return false;
  return true;
}

CellReading readingOf(std::string_view field) {
  CellReading r;
  float point = 0, comma = 0;
  const CellKind kind = readCell(field, false, point);
  if (kind == CellKind::Empty) return r;
  if (kind == CellKind::Gap || markText(field)) {
    r.form = CellForm::Gap;
    return r;
  }
  r.pointNumber = kind == CellKind::Number;
  // Without a point or a comma the two marks read a cell alike: it is read once.
  const bool marked = unquotedView(field).find_first_of(".,") != std::string_view::npos;
  r.commaNumber = marked ? readCell(field, true, comma) == CellKind::Number : r.pointNumber;
  r.value = r.pointNumber ? point : comma;
  r.form = r.pointNumber || r.commaNumber ? CellForm::Number
           : timeOfDayText(field)         ? CellForm::Time
           : dateText(field)              ? CellForm::Date
                                          : CellForm::Text;
  return r;
}

CellForm formOf(std::string_view field) { return readingOf(field).form; }

bool tableRow(std::span<const CellForm> forms, std::span<const ColumnKind> kinds) {
  if (kinds.size() < 2) return true;
  int read = 0, against = 0, text = 0, gaps = 0;
  for (size_t k = 0; k < forms.size(); ++k) {
    const CellForm f = forms[k];
    if (f == CellForm::Empty) continue;
    if (f == CellForm::Gap) {
      ++gaps;
      continue;
    }
    const ColumnKind kind = k < kinds.size() ? kinds[k] : ColumnKind::Text;
    if (kind == ColumnKind::Text) ++text;
    else if ((kind == ColumnKind::Number && f == CellForm::Number) || (kind == ColumnKind::Time && f == CellForm::Time) ||
             (kind == ColumnKind::Date && f == CellForm::Date))
      ++read;
    else
      ++against;
  }
  return read > 0 || (against == 0 && (text > 0 || gaps > 0 || forms.size() >= 2));
}

namespace {

// A cell reads as its column's kind, or nothing against it (empty, a gap; anything in a text column).
bool readsAs(CellForm f, ColumnKind k) {
  switch (f) {
    case CellForm::Empty:
    case CellForm::Gap: return true;
    case CellForm::Number: return k == ColumnKind::Number || k == ColumnKind::Text;
    case CellForm::Time: return k == ColumnKind::Time || k == ColumnKind::Text;
    case CellForm::Date: return k == ColumnKind::Date || k == ColumnKind::Text;
    default: return k == ColumnKind::Text;
  }
}

// A cell is of its column's own kind: a figure of the column's form, words in a text column, or
// nothing and a gap anywhere.
bool readsStrictly(CellForm f, ColumnKind k) {
  switch (f) {
    case CellForm::Empty:
    case CellForm::Gap: return true;
    case CellForm::Number: return k == ColumnKind::Number;
    case CellForm::Time: return k == ColumnKind::Time;
    case CellForm::Date: return k == ColumnKind::Date;
    default: return k == ColumnKind::Text;
  }
}

// A field no column of numbers, times or dates could have lost: nothing, or words.
bool noFigure(CellForm f) { return f == CellForm::Empty || f == CellForm::Text; }

bool cutsFigures(char c) { return c == ',' || c == ';' || c == '\t' || c == ' ' || quoteMark(c); }

// Digits, points, colons, signs and exponents alone: figures, perhaps run together where a
// separator was lost ("10:00:0020.91", "20.950.09").
bool runTogether(std::string_view token) {
  return token.find_first_of("0123456789") != std::string_view::npos &&
         token.find_first_not_of("0123456789.:+-eE") == std::string_view::npos;
}

// Calls take(token) for each figure or word of a line cut at any separator, blank or quote, until
// it returns false.
template <class Take>
void forEachToken(std::string_view line, Take&& take) {
  for (size_t i = 0; i < line.size();) {
    while (i < line.size() && cutsFigures(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !cutsFigures(line[i])) ++i;
    if (i > start && !take(line.substr(start, i - start))) return;
  }
}

}  // namespace

LineFields lineFields(std::string_view line, char separator, char quote) {
  LineFields l;
  forEachField(
      line, separator,
      [&](int k, std::string_view f) {
        l.count = k;
        const bool judged = size_t(k) <= kJudgedFields;
        const CellForm form = judged ? formOf(f) : trimmed(f).empty() ? CellForm::Empty : CellForm::Text;
        l.lastEmpty = form == CellForm::Empty;
        if (judged) l.forms.push_back(form), l.quoted.push_back(quotedField(f));
      },
      quote);
  return l;
}

int lineColumns(int fields, bool lastEmpty, const TableShape& shape) {
  return shape.fields != shape.columns && fields >= 2 && lastEmpty ? fields - 1 : fields;
}

namespace {

// A line of another count of fields than the table's columns, held against the shape: the readings
// of it as a row, and the damage that would explain it.
class Judging {
 public:
  Judging(const LineFields& line, const TableShape& shape)
      : line_(line), shape_(shape), forms_(line.forms), R(shape.columns), fields(line.count),
        judged(int(line.forms.size())), n(lineColumns(line.count, line.lastEmpty, shape)) {}

  // The line read as a row where its values all sit in columns, and whether each is of its column's
  // own kind: as it stands with fields past the table's (a note cut at its separator, a stray quote
  // at its end), with a note's pieces joined in its one text column, or ragged.
  RowFit asRow(bool& strict) const {
    strict = false;
    if (n < R) {
      bool textLacked = true;
      for (int c = n; c < R; ++c) textLacked = textLacked && kindAt(c) == ColumnKind::Text;
      if (!shape_.ragged || line_.lastEmpty || !textLacked || !fits(0, n, 0, false) || !tableRow(first(n), shape_.kinds))
        return {RowPlace::None};
      strict = fits(0, n, 0, true);
      return {RowPlace::Row};
    }
    if (pastIsNote() && fits(0, R, 0, false) && tableRow(first(R), shape_.kinds)) {
      strict = fits(0, R, 0, true);
      return {RowPlace::Row};
    }
    const int more = n - R;
    int found = 0, at = 0;
    for (int j = 0; j < R && j < judged && found < 2 && fields <= judged; ++j)
      if (kindAt(j) == ColumnKind::Text && fits(0, j, 0, false) && pieces(j, j + more + 1) &&
          fits(j + more + 1, fields, more, false))
        ++found, at = j;
    if (found != 1) return {RowPlace::None};
    strict = fits(0, at, 0, true) && fits(at + more + 1, fields, more, true);
    return {RowPlace::Row, at + 1, more};
  }

  // A field added or lost at one place leaves every value in a column of its own kind (of a line
  // of thousands of fields, at the fields judged).
  bool shifted() const {
    bool found = false;
    if (n == R + 1)
      for (int j = 0; j < n && j <= judged && !found; ++j) found = fits(0, j, 0, true) && fits(j + 1, n, 1, true);
    else if (n == R - 1)
      for (int j = 0; j <= n && j <= judged && !found; ++j) found = fits(0, j, 0, true) && fits(j, n, -1, true);
    return found;
  }

  // The most figures a field added in front of a column of figures leaves in the columns of
  // figures, each of its column's own kind; -1 where no such field explains the line.
  int shiftedFigures() const {
    int most = -1;
    if (n == R + 1)
      for (int j = 0; j < R && j < judged; ++j)
        if (figureFrom(j) && fits(0, j, 0, true) && fits(j + 1, n, 1, true)) most = std::max(most, figures({}, j));
    return most;
  }

  // The reading as a row takes words past the table's columns into none of them, or joins them in a
  // text column.
  bool wordsPast(const RowFit& row) const {
    if (row.joinAt > 0) return true;
    for (int k = R; k < fields && k < judged; ++k)
      if (forms_[size_t(k)] == CellForm::Text) return true;
    return false;
  }

  // The figures that stand in columns of figures: of the line read as `row`, or with field
  // `dropped` (from 0) taken out.
  int figures(const RowFit& row, int dropped = -1) const {
    int count = 0;
    for (int k = 0; k < fields && k < judged; ++k) {
      const CellForm f = forms_[size_t(k)];
      if (k == dropped || (f != CellForm::Number && f != CellForm::Time && f != CellForm::Date)) continue;
      const int column = dropped >= 0 ? (k < dropped ? k : k - 1) : row.column(k + 1) - 1;
      count += column >= 0 && column < R && kindAt(column) != ColumnKind::Text;
    }
    return count;
  }

  // Nothing but empty fields and gaps: no words that could be a title's.
  bool empty() const {
    for (CellForm f : forms_)
      if (f != CellForm::Empty && f != CellForm::Gap) return false;
    return true;
  }

 private:
  // The column a field stands in: past the kinds judged, or the empty one a separator at the end of
  // every row leaves, a text column.
  ColumnKind kindAt(int column) const {
    return column >= 0 && column < R && size_t(column) < shape_.kinds.size() ? shape_.kinds[size_t(column)] : ColumnKind::Text;
  }
  bool figureFrom(int column) const {
    for (int c = column; c < R; ++c)
      if (kindAt(c) != ColumnKind::Text) return true;
    return false;
  }
  bool quoted(int k) const { return size_t(k) < line_.quoted.size() && line_.quoted[size_t(k)]; }
  // Fields [from, to) read as the columns `shift` to their left: each of its column's own kind
  // (strictly), or none against it. Of a line of thousands of fields, those past the judged ones
  // are counted, not judged.
  bool fits(int from, int to, int shift, bool strictly) const {
    for (int k = from; k < to && k < judged; ++k)
      if (!(strictly ? readsStrictly : readsAs)(forms_[size_t(k)], kindAt(k - shift))) return false;
    return true;
  }
  std::span<const CellForm> first(int count) const { return forms_.first(size_t(std::clamp(count, 0, judged))); }
  // The fields past the table's are a note's rest or a stray quote's: empty or words. Not an empty
  // field in quotes (a value its writer wrote: a column's, shifted there; a note in quotes is a
  // note), nor words where the table's last column, of text, is empty on the line (that column's,
  // shifted by a field added).
  bool pastIsNote() const {
    bool words = false;
    for (int k = R; k < fields && k < judged; ++k) {
      const CellForm f = forms_[size_t(k)];
      if (!noFigure(f) || (f != CellForm::Text && quoted(k))) return false;
      words = words || f == CellForm::Text;
    }
    const bool lastTextEmpty = R >= 1 && R <= judged && kindAt(R - 1) == ColumnKind::Text &&
                               (forms_[size_t(R) - 1] == CellForm::Empty || forms_[size_t(R) - 1] == CellForm::Gap);
    return !(words && lastTextEmpty);
  }
  // The pieces of a note cut at its separators are words, none of them quoted (a quoted note holds
  // its separators).
  bool pieces(int from, int to) const {
    for (int k = from; k < to; ++k)
      if (forms_[size_t(k)] != CellForm::Text || quoted(k)) return false;
    return true;
  }

  const LineFields& line_;
  const TableShape& shape_;
  const std::span<const CellForm> forms_;
  const int R, fields, judged, n;
};

}  // namespace

RowFit fitRow(const LineFields& line, const TableShape& shape, std::string_view text, bool cutOff) {
  if (shape.fields < 2) return {RowPlace::Row};
  // The last line without a line end and without all of a row's fields (a separator that ends every
  // row among them): the writer stopped in it.
  if (cutOff && line.count < shape.fields) return {RowPlace::Row, 0, 0, true};
  // Of the table's count: a row, or, where no cell reads as its column's kind, a damaged row where
  // its first figure is still where the shape puts it (a clock garbled into the note after it).
  if (lineColumns(line.count, line.lastEmpty, shape) == shape.columns)
    return {tableRow(line.forms, shape.kinds) ? RowPlace::Row : leadsAsRow(text, shape) ? RowPlace::Gaps : RowPlace::None};
  const Judging j(line, shape);
  bool strict = false;
  const RowFit row = j.asRow(strict);
  // A reading with every value of its column's kind, unless a field added in front of a column of
  // figures explains the line as well, leaving as many figures in their columns, or the reading
  // takes words past the table's columns (a note's rest, or the notes of a field added): which value
  // is whose nothing tells then. A reading that puts a figure in a text column where a field added
  // or lost explains the line is of a damaged row too.
  const int shiftedFigures = j.shiftedFigures();
  if (row.place == RowPlace::Row && strict && (shiftedFigures < 0 || (!j.wordsPast(row) && shiftedFigures < j.figures(row))))
    return row;
  const bool shifted = j.shifted();
  if (row.place == RowPlace::Row && !shifted) return row;
  // A damaged row: its values the table's shifted so, or its first figure where the shape puts it,
  // or nothing but empty fields and gaps.
  return {shifted || j.empty() || leadsAsRow(text, shape) ? RowPlace::Gaps : RowPlace::None};
}

bool wholeRow(std::string_view line, char separator, char quote, const TableShape& shape) {
  const LineFields f = lineFields(line, separator, quote);
  if (shape.fields >= 2) return fitRow(f, shape, line).place == RowPlace::Row;
  // One column: its one cell reads as the column's kind.
  if (f.count != 1 || f.forms.empty()) return false;
  const ColumnKind kind = shape.kinds.empty() ? ColumnKind::Number : shape.kinds.front();
  return kind == ColumnKind::Text ? f.forms[0] != CellForm::Empty : readsStrictly(f.forms[0], kind) && f.forms[0] != CellForm::Empty && f.forms[0] != CellForm::Gap;
}

bool startsAsRow(std::string_view line, char separator, char quote, const TableShape& shape) {
  if (shape.kinds.empty() || shape.kinds.front() == ColumnKind::Text) return false;
  const LineFields f = lineFields(line, separator, quote);
  return f.count >= 2 && !f.forms.empty() && !noFigure(f.forms[0]) && f.forms[0] != CellForm::Gap &&
         readsStrictly(f.forms[0], shape.kinds.front());
}

bool fieldsFit(std::string_view record, char separator, char quote, const TableShape& shape) {
  int fields = 0;
  bool lastEmpty = false;
  forEachField(
      record, separator,
      [&](int k, std::string_view f) {
        fields = k;
        lastEmpty = unquotedView(f).empty();
      },
      quote);
  const int n = lineColumns(fields, lastEmpty, shape);
  return n == shape.columns || (shape.fields == shape.columns && n == shape.columns + 1 && lastEmpty);
}

bool leadsAsRow(std::string_view line, const TableShape& shape) {
  size_t lead = 0;
  while (lead < shape.kinds.size() && lead < size_t(std::max(shape.columns, 1)) && shape.kinds[lead] == ColumnKind::Text) ++lead;
  if (lead >= shape.kinds.size() || lead >= size_t(std::max(shape.columns, 1))) return false;
  const ColumnKind kind = shape.kinds[lead];
  bool leads = false;
  forEachToken(line, [&](std::string_view token) {
    // Words stand in the text columns before the first figure's.
    if (lead > 0 && token.find_first_of("0123456789") == std::string_view::npos) return true;
    // Figures run together where a separator was lost ("10:00:380.260") lead as a number or a time.
    if (runTogether(token) && kind != ColumnKind::Date) {
      leads = (kind == ColumnKind::Number) == (token.find(':') == std::string_view::npos);
      return false;
    }
    const CellForm f = formOf(token);
    leads = (kind == ColumnKind::Number && f == CellForm::Number) || (kind == ColumnKind::Time && f == CellForm::Time) ||
            (kind == ColumnKind::Date && f == CellForm::Date);
    return false;
  });
  return leads;
}

std::optional<double> leadingTime(std::string_view line, int tokens, bool commaFraction) {
  std::optional<double> time;
  forEachToken(line, [&](std::string_view token) {
    if (tokens-- <= 0) return false;
    if (const std::optional<double> t = clockSeconds(token)) {
      time = t;
      // The fraction of the seconds after a decimal comma, which cuts the token.
      const size_t end = size_t(token.data() - line.data()) + token.size();
      if (commaFraction && token.find('.') == std::string_view::npos && end < line.size() && line[end] == ',') {
        double scale = 0.1;
        for (size_t i = end + 1; i < line.size() && digit(line[i]); ++i, scale /= 10) *time += (line[i] - '0') * scale;
      }
      return false;
    }
    // hh:mm:ss run together with what followed it.
    if (const size_t n = leadingClockLength(token)) {
      time = clockSeconds(token.substr(0, n));
      return false;
    }
    return true;
  });
  return time;
}

size_t leadingClockLength(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && i < 2 && digit(t[i])) ++i;
  const bool clock = i >= 1 && t.size() >= i + 6 && t[i] == ':' && digit(t[i + 1]) && digit(t[i + 2]) && t[i + 3] == ':' &&
                     digit(t[i + 4]) && digit(t[i + 5]);
  return clock ? i + 6 : 0;
}

std::vector<LeftOutLine> leftOutLines(std::span<const LineRole> roles, int firstDataLine, int labelLine) {
  std::vector<LeftOutLine> out;
  if (firstDataLine < 1) return out;
  using Why = LeftOutLine::Why;
  const size_t from = size_t(labelLine > 0 && labelLine < firstDataLine ? labelLine : firstDataLine - 1);
  for (size_t i = from; i < roles.size() && i + 1 < size_t(firstDataLine); ++i) {
    const LineRole role = roles[i];
    if (role == LineRole::Other) continue;
    const bool row = role == LineRole::Row || role == LineRole::Gaps;
    out.push_back({int64_t(i) + 1, role == LineRole::Comment ? Why::Comment
                                   : role == LineRole::Units ? Why::Units
                                   : row                     ? Why::Row
                                                             : Why::Text});
  }
  return out;
}

}  // namespace qv
