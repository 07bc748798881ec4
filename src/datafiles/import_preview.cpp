// The import window's first look at a file: the lines it shows, where the data begin, where
// the columns' names are, and which columns it offers.
#include <algorithm>
#include <cmath>
#include <optional>

#include "datafiles/text_fields.h"
#include "datafiles/text_import.h"
#include "runtime/macroman.h"
#include "runtime/utf8.h"

namespace qv {

using namespace textfields;

namespace {

// Past the tenth line, the lines are read up to this many bytes (a line of megabytes is read
// whole, once).
constexpr size_t kScanBytes = size_t(1) << 20;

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

// One line read, its fields read.
struct LineCells {
  std::string_view text;
  bool blank = true;  // blank, or the "sep=" line
  std::vector<std::string_view> fields;
  std::vector<CellKind> kinds;
  std::vector<float> values;
  int numbers = 0;

  bool finiteNumber(size_t k) const { return kinds[k] == CellKind::Number && std::isfinite(values[k]); }
  bool nonNegative(size_t k) const { return finiteNumber(k) && !trimmed(fields[k]).starts_with('-'); }
  // A number that is not negative, written without the blank the program's number text puts
  // in front of one (an infinity, which it writes "Inf", aside).
  bool unblankedNumber(size_t k) const { return nonNegative(k) && !fields[k].starts_with(' '); }
  bool quotedNumber(size_t k) const { return kinds[k] == CellKind::Number && quotedField(fields[k]); }
  // Text that names nothing ("---", "*", "?"): a mark in place of a number, not a caption.
  bool mark(size_t k) const {
    if (kinds[k] != CellKind::Text) return false;
    for (char c : unquotedView(fields[k]))
      if (digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || uint8_t(c) >= 0x80) return false;
    return true;
  }
  // Every field empty or a gap: a row of gaps, as pandas (",,") and R ("NA,NA") write one.
  bool gapRow() const {
    if (blank || numbers > 0) return false;
    bool gap = false;
    for (CellKind k : kinds) {
      if (k == CellKind::Text || k == CellKind::Number) return false;
      gap = gap || k == CellKind::Gap;
    }
    return gap || kinds.size() > 1;
  }
  template <class Test>
  bool any(Test&& test) const {
    for (size_t k = 0; k < kinds.size(); ++k)
      if ((this->*test)(k)) return true;
    return false;
  }
  // Column k holds the number `want`.
  bool wholeNumber(size_t k, double want) const {
    return k < kinds.size() && finiteNumber(k) && double(values[k]) == want;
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
    c.values.push_back(v);
    c.numbers += k == CellKind::Number;
  });
  return c;
}

// A line naming the columns by their indices, as pandas writes a frame made from an array
// (",0,1,2", or "0,1,2" without its index) and readr a matrix ("1,2,3"): whole numbers from 0
// or from 1 in every field, or in every field after an empty first one.
bool indexCaptions(const LineCells& c) {
  const size_t n = c.fields.size();
  if (n < 2) return false;
  for (size_t skip : {0, 1}) {
    if (skip == 1 && c.kinds[0] != CellKind::Empty) continue;
    for (int base : {0, 1}) {
      bool all = true;
      for (size_t k = skip; k < n && all; ++k)
        all = trimmed(c.fields[k]) == std::to_string(base + int(k - skip));
      if (all) return true;
    }
  }
  return false;
}

// The first column of the data lines from `first` on counts the rows by one, from 0, 1, or the
// first row's number of a part of a frame (pandas' df[100:200] keeps its index 100, 101 ...):
// a data frame's index or R's row names.
bool countsRows(const std::vector<LineCells>& cells, int first) {
  std::optional<double> want;
  int rows = 0;
  for (size_t i = size_t(first); i < cells.size(); ++i) {
    if (cells[i].blank) continue;
    if (!want) {
      if (cells[i].kinds.empty() || !cells[i].finiteNumber(0) || cells[i].values[0] < 0 ||
          std::floor(cells[i].values[0]) != cells[i].values[0])
        return false;
      want = double(cells[i].values[0]);
    }
    if (!cells[i].wholeNumber(0, *want)) return false;
    *want += 1, ++rows;
  }
  return rows >= 2;
}

// What a row of the window shows of a line: the head of a very long one, marked as cut.
std::string previewRow(std::string_view line, char sep) {
  if (line.size() <= kPreviewLineBytes) return previewLine(line, sep);
  size_t cut = kPreviewLineBytes;
  while (cut > 0 && (uint8_t(line[cut]) & 0xC0) == 0x80) --cut;
  std::string shown = previewLine(line.substr(0, cut), sep);
  const std::string lineEnd = rt::macRomanChar(0xA8);
  if (shown.ends_with(lineEnd)) shown.resize(shown.size() - lineEnd.size());
  return shown + "\u2026";
}

void showRows(ImportPreview& p, const std::vector<LineCells>& cells) {
  for (size_t i = size_t(p.firstLine) - 1; i < cells.size() && int(p.lines.size()) < kImportPreviewLines; ++i)
    p.lines.push_back(previewRow(cells[i].text, p.layout.separator));
}

}  // namespace

std::string ImportPreview::columnText(int k) const {
  std::string text;
  forEachField(columnLine, layout.separator, [&](int col, std::string_view f) {
    if (col == k) text = importText(rt::trimRight(unquoted(trimmed(f))));
  });
  return text;
}

ImportPreview previewImport(std::span<const uint8_t> bytes, std::optional<char> separator) {
  ImportPreview p;
  p.layout = detectLayout(bytes, separator);
  const char sep = p.layout.separator;
  std::vector<LineCells> cells;
  {
    LineCursor cursor(bytes, sep);
    std::string_view line;
    size_t read = 0;
    while (int(cells.size()) < kImportScanLines && cursor.next(line)) {
      cells.push_back(cellsOf(line, p.layout));
      read += line.size();
      if (int(cells.size()) >= kImportPreviewLines && read > kScanBytes) break;
    }
  }
  const int n = int(cells.size());
  p.scannedLines = n;
  if (n == 0) return p;
  // A "sep=" line is neither data nor names.
  if (p.layout.separatorLine) {
    LineCells hint;
    hint.text = cells[0].text;
    cells[0] = hint;
  }
  auto interval = [&](int i) {
    return i >= 0 && i < n && !cells[size_t(i)].blank && exportIntervalLine(cells[size_t(i)].text);
  };
  auto lineAbove = [&](int i) {
    while (--i >= 0 && cells[size_t(i)].blank) {
    }
    return i;
  };
  auto lineBelow = [&](int i) {
    while (++i < n && cells[size_t(i)].blank) {
    }
    return i;
  };

  // A first line of the columns' indices is their names, unless its first cell starts the
  // count of a time or case column that goes on below it.
  int captions = -1;
  if (const int top = lineBelow(-1); top < n && indexCaptions(cells[size_t(top)])) {
    const int below = lineBelow(top);
    const LineCells& t = cells[size_t(top)];
    const bool countGoesOn =
        below < n && t.finiteNumber(0) && cells[size_t(below)].wholeNumber(0, double(t.values[0]) + 1);
    if (below < n && cells[size_t(below)].kinds.size() == t.kinds.size() && !countGoesOn) captions = top;
  }

  // The last line holding a number is the reference of what a data line holds.
  int last = -1;
  for (int i = n - 1; i >= 0 && last < 0; --i)
    if (cells[size_t(i)].numbers > 0 && !interval(i) && i != captions) last = i;
  if (last < 0) {
    for (int i = n - 1; i >= 0; --i)
      if (!cells[size_t(i)].blank) {
        p.columnLine = std::string(cells[size_t(i)].text);
        p.columns = int(cells[size_t(i)].kinds.size());
        break;
      }
    p.numericColumns.assign(size_t(p.columns), false);
    p.timeColumns.assign(size_t(p.columns), false);
    showRows(p, cells);
    return p;
  }

  // Walking up from it: a line is data while it holds a number, no name where the data hold
  // numbers (a mark such as "---" names nothing), and is written as the data are; a row of
  // gaps is data too. Above them lies the header, whatever its fields hold: the export's
  // interval line and the label line after it; a line whose numbers are quoted or written
  // without the blank every number of the data lines has in front (the program's own number
  // text; judged on the last line holding a number that is not negative) is a line of labels
  // that happen to be numbers.
  const LineCells& ref = cells[size_t(last)];
  bool dataBlanked = false;
  for (int i = last; i >= 0; i = lineAbove(i))
    if (i != captions && !interval(i) && cells[size_t(i)].any(&LineCells::nonNegative)) {
      dataBlanked = !cells[size_t(i)].any(&LineCells::unblankedNumber);
      break;
    }
  const bool dataQuoted = ref.any(&LineCells::quotedNumber);
  auto header = [&](int i) { return i == captions || interval(i) || interval(i - 1); };
  // The columns where the data lines taken so far hold a number: a text column whose last cell
  // is a gap (R writes NA in a column of notes too) holds no number.
  std::vector<bool> numberBelow(ref.kinds.size(), false);
  auto takeNumbers = [&](int i) {
    const LineCells& c = cells[size_t(i)];
    for (size_t k = 0; k < c.kinds.size() && k < numberBelow.size(); ++k)
      if (c.kinds[k] == CellKind::Number) numberBelow[k] = true;
  };
  takeNumbers(last);
  auto dataLike = [&](int i) {
    const LineCells& c = cells[size_t(i)];
    if (c.blank || header(i)) return false;
    if (c.numbers == 0) return c.gapRow();
    if (dataBlanked && c.any(&LineCells::unblankedNumber)) return false;
    if (!dataQuoted && c.any(&LineCells::quotedNumber)) return false;
    for (size_t k = 0; k < c.kinds.size(); ++k)
      if (c.kinds[k] == CellKind::Text && !c.mark(k) && k < numberBelow.size() && numberBelow[k]) return false;
    return true;
  };
  auto fullData = [&](int i) { return i >= 0 && dataLike(i) && cells[size_t(i)].kinds.size() == ref.kinds.size(); };
  // A line with a word where the data hold numbers is data all the same when a line of data
  // lies above it (a stray word among numbers), and so is any line with two whole lines of data
  // above it (a note between the data lines); a header has none above it.
  int first = last;
  for (int i = lineAbove(last); i >= 0; i = lineAbove(i)) {
    const int above = lineAbove(i);
    const bool data = dataLike(i) ||
                      (!header(i) && cells[size_t(i)].numbers > 0 && above >= 0 && dataLike(above)) ||
                      (!header(i) && fullData(above) && fullData(lineAbove(above)));
    if (!data) break;
    first = i;
    takeNumbers(i);
  }
  p.firstDataLine = first + 1;

  // The columns: every one of the data lines; offered where they hold more numbers and gaps
  // than text (a flag or a date column holds text; a stray word in a column of numbers is one
  // of the cells the import reports).
  bool trailingSeparator = true;  // every data line ends in an empty field
  for (int i = first; i < n; ++i) p.columns = std::max(p.columns, int(cells[size_t(i)].kinds.size()));
  std::vector<int> numbers(size_t(p.columns), 0), filled(size_t(p.columns), 0);
  for (int i = first; i < n; ++i) {
    const LineCells& c = cells[size_t(i)];
    if (c.blank) continue;
    trailingSeparator = trailingSeparator && p.columns > 1 && int(c.kinds.size()) == p.columns &&
                        c.kinds.back() == CellKind::Empty;
    for (size_t k = 0; k < c.kinds.size(); ++k) {
      const CellKind kind = c.kinds[k];
      numbers[k] += kind == CellKind::Number || kind == CellKind::Gap ? 1 : kind == CellKind::Text ? -1 : 0;
      filled[k] += kind != CellKind::Empty;
    }
  }

  // The names: the first line above the data with a field for each column (a title line has
  // fewer, a line of units under the names comes second; with a separator at the end of every
  // data line, one field fewer), else the line just above them (R's names, one fewer than the
  // fields of its rows).
  // A comment line ("# started 10:00", as loggers and gnuplot write one) names the columns only
  // where no other line does, its "#" no field ("# time O2" names two columns).
  auto named = [&](int i) { return !cells[size_t(i)].blank && !interval(i); };
  auto comment = [&](int i) { return trimmed(cells[size_t(i)].text).starts_with('#'); };
  auto namesGiven = [&](int i) {
    const LineCells& c = cells[size_t(i)];
    return int(c.kinds.size()) - (commentMark(c.fields.empty() ? "" : c.fields[0]) ? 1 : 0);
  };
  for (bool comments : {false, true})
    for (int want : {p.columns, trailingSeparator ? p.columns - 1 : -1})
      for (int i = 0; i < first && p.labelLine == 0; ++i)
        if (named(i) && comment(i) == comments && namesGiven(i) == want) p.labelLine = i + 1;
  for (int i = lineAbove(first); i >= 0 && p.labelLine == 0; i = lineAbove(i))
    if (named(i)) p.labelLine = i + 1;

  std::vector<std::string> names;
  if (p.labelLine > 0) names = columnCaptions(cells[size_t(p.labelLine) - 1].text, cells[size_t(first)].text, p.layout);
  auto hasName = [&](size_t k) { return k < names.size() && !trimmed(names[k]).empty(); };
  p.numericColumns.assign(size_t(p.columns), false);
  p.timeColumns.assign(size_t(p.columns), false);
  for (size_t k = 0; k < size_t(p.columns); ++k) {
    // A named column empty on every line read (pandas writes a missing value as nothing).
    p.numericColumns[k] = numbers[k] > 0 || (filled[k] == 0 && hasName(k));
    p.timeColumns[k] = k < names.size() && ownTimeColumnName(names[k]);
  }
  // Row names and a data frame's index: a first column without a name counting the rows.
  if (p.labelLine > 0 && p.columns > 1 && !hasName(0) && countsRows(cells, first)) p.numericColumns[0] = false;

  // The rows shown: from line 1, or, when the data begin below the tenth line, from two lines
  // above them.
  p.firstLine = p.firstDataLine > kImportPreviewLines ? p.firstDataLine - 2 : 1;
  showRows(p, cells);
  // The boxes show the fields of the last line of numbers shown.
  p.columnLine = std::string(ref.text);
  for (int i = std::min(n, p.firstLine - 1 + kImportPreviewLines) - 1; i >= first; --i)
    if (cells[size_t(i)].numbers > 0) {
      p.columnLine = std::string(cells[size_t(i)].text);
      break;
    }
  return p;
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

}  // namespace qv
