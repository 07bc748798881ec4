// The import window's first look at a file: the lines it shows, where the data begin, where
// the columns' names are, and which columns it offers.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "formats/table_choice.h"
#include "formats/text_fields.h"
#include "formats/text_import.h"
#include "runtime/macroman.h"
#include "runtime/utf8.h"

namespace qv {

using namespace textfields;

namespace {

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

// One line read: how many fields it has, and its first kJudgedFields fields read.
struct LineCells {
  std::string_view text;
  bool blank = true;  // blank, or the "sep=" line
  int count = 0;           // of its fields
  bool lastEmpty = false;  // its last field empty
  std::vector<std::string_view> fields;
  std::vector<CellKind> kinds;
  std::vector<float> values;
  int numbers = 0;

  bool finiteNumber(size_t k) const { return kinds[k] == CellKind::Number && std::isfinite(values[k]); }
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
  forEachField(line, layout.separator, [&](int column, std::string_view f) {
    c.count = column;
    c.lastEmpty = trimmed(f).empty();
    if (size_t(column) > kJudgedFields) return;
    float v = 0;
    const CellKind k = readCell(f, layout.decimalComma, v);
    c.fields.push_back(f);
    c.kinds.push_back(k);
    c.values.push_back(v);
    c.numbers += k == CellKind::Number;
  });
  return c;
}

// The first column of the rows from `first` on counts them by one, from `start`, or from the
// first row's whole number (pandas' df[100:200] keeps its index 100, 101 ...): a data frame's
// index or R's row names.
bool countsRows(const std::vector<LineCells>& cells, const std::vector<bool>& row, int first,
                std::optional<double> start = std::nullopt) {
  std::optional<double> want = start;
  int rows = 0;
  for (size_t i = size_t(first); i < cells.size(); ++i) {
    if (!row[i]) continue;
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

int namesFromOf(const ImportPreview& p, std::string_view labelLine) {
  const size_t given = columnCaptions(labelLine, {}, p.layout, 1).size();
  return int(given) + 1 == p.rowFields && p.rowNamesFirst ? 2 : 1;
}

void takeNamesLine(ImportRequest& r, std::span<const uint8_t> bytes, const ImportPreview& p, int labelLine) {
  r.labelLine = labelLine;
  r.namesFrom = p.namesFrom;
  if (labelLine <= 0 || labelLine == p.labelLine) return;
  LineCursor cursor(bytes, p.layout.separator);
  std::string_view line;
  for (int k = 1; k <= labelLine; ++k)
    if (!cursor.next(line)) return;
  r.namesFrom = namesFromOf(p, line);
}

ImportPreview previewImport(std::span<const uint8_t> bytes, std::optional<char> separator) {
  ImportPreview p;
  const TableChoice table = chooseTable(bytes, separator);
  p.layout = table.layout;
  p.kinds = table.kinds;
  p.roles = table.roles;
  p.leftOut = table.leftOut;
  p.undecidedMarks = table.undecidedMarks;
  p.undecidedExample = table.undecidedExample;
  const char sep = p.layout.separator;
  std::vector<LineCells> cells;
  {
    LineCursor cursor(bytes, sep);
    std::string_view line;
    while (int(cells.size()) < table.headLines && cursor.next(line)) cells.push_back(cellsOf(line, p.layout));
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
  if (table.firstDataLine == 0) {
    for (int i = n - 1; i >= 0; --i)
      if (!cells[size_t(i)].blank) {
        p.columns = cells[size_t(i)].count;
        break;
      }
    p.numericColumns.assign(size_t(p.columns), false);
    p.timeColumns.assign(size_t(p.columns), false);
    showRows(p, cells);
    return p;
  }
  p.firstDataLine = table.firstDataLine;
  p.labelLine = table.labelLine;
  const int first = p.firstDataLine - 1;
  // The rows: the lines from the first data line on that are not blank and not left out.
  std::vector<bool> row(size_t(n), false);
  for (int i = first; i < n; ++i) row[size_t(i)] = !cells[size_t(i)].blank;
  for (const LeftOutLine& l : p.leftOut)
    if (l.line > first && l.line <= n) row[size_t(l.line) - 1] = false;

  // The columns: every one of the rows; offered where they hold more numbers and gaps than text
  // (a flag or a date column holds text; a stray word in a column of numbers is one of the cells
  // the import reports), of those judged.
  bool trailingSeparator = true;  // every row ends in an empty field
  for (int i = first; i < n; ++i)
    if (row[size_t(i)]) p.columns = std::max(p.columns, cells[size_t(i)].count);
  const size_t judged = std::min(size_t(p.columns), kJudgedFields);
  std::vector<int> numbers(judged, 0), filled(judged, 0);
  for (int i = first; i < n; ++i) {
    if (!row[size_t(i)]) continue;
    const LineCells& c = cells[size_t(i)];
    trailingSeparator = trailingSeparator && p.columns > 1 && c.count == p.columns && c.lastEmpty;
    for (size_t k = 0; k < c.kinds.size(); ++k) {
      const CellKind kind = c.kinds[k];
      numbers[k] += kind == CellKind::Number || kind == CellKind::Gap ? 1 : kind == CellKind::Text ? -1 : 0;
      filled[k] += kind != CellKind::Empty;
    }
  }

  // What a names line one field shorter than the rows names: R's row names are the first column
  // when they are quoted, as write.table and write.csv quote them, or, unquoted, count the rows
  // from 1 or are words, where the last column holds no text (a logger's status column is what a
  // row has more than its names).
  p.rowFields = table.columns - (trailingSeparator ? 1 : 0);
  if (!table.kinds.empty()) {
    bool quoted = true;
    for (int i = first; i < n; ++i)
      if (row[size_t(i)]) quoted = quoted && !cells[size_t(i)].fields.empty() && quotedField(cells[size_t(i)].fields[0]);
    const bool rowNames = countsRows(cells, row, first, 1) || table.kinds.front() == ColumnKind::Text;
    const bool lastText = int(table.kinds.size()) == table.columns && table.kinds.back() == ColumnKind::Text;
    p.rowNamesFirst = quoted || (rowNames && !lastText);
  }
  std::vector<std::string> names;
  if (p.labelLine > 0) {
    const std::string_view label = cells[size_t(p.labelLine) - 1].text;
    p.namesFrom = namesFromOf(p, label);
    names = columnCaptions(label, {}, p.layout, p.namesFrom);
  }
  auto hasName = [&](size_t k) { return k < names.size() && !trimmed(names[k]).empty(); };
  p.numericColumns.assign(size_t(p.columns), false);
  p.timeColumns.assign(size_t(p.columns), false);
  for (size_t k = 0; k < size_t(p.columns); ++k) {
    // A named column empty on every row read (pandas writes a missing value as nothing).
    p.numericColumns[k] = k < judged && (numbers[k] > 0 || (filled[k] == 0 && hasName(k)));
    p.timeColumns[k] = k < names.size() && ownTimeColumnName(names[k]);
  }
  // Row names and a data frame's index: a first column without a name counting the rows.
  if (p.labelLine > 0 && p.columns > 1 && !hasName(0) && countsRows(cells, row, first)) p.numericColumns[0] = false;

  // The rows shown: from line 1, or, when the data begin below the tenth line, from the line
  // above the names (two lines above the data at most nine above them).
  if (p.firstDataLine > kImportPreviewLines) {
    const int top = p.labelLine > 0 ? p.labelLine - 1 : p.firstDataLine - 2;
    p.firstLine = std::max({1, std::min(top, p.firstDataLine - 2), p.firstDataLine - (kImportPreviewLines - 1)});
  }
  showRows(p, cells);
  return p;
}

std::vector<ColumnHead> columnHeads(std::span<const uint8_t> bytes, const ImportRequest& r, int columns) {
  constexpr int kValues = 3;
  const char sep = r.layout.separator;
  std::vector<ColumnHead> heads(size_t(std::max(columns, 0)));
  std::vector<std::string_view> rows;
  std::string_view label;
  bool haveLabel = false;
  {
    LineCursor cursor(bytes, sep);
    std::string_view line;
    // The label line and the first rows; no further than a screenful of lines past them.
    const int64_t last = int64_t(std::max(r.labelLine, r.firstDataLine)) + 1000;
    for (int64_t k = 1; k <= last && cursor.next(line); ++k) {
      if (k == r.labelLine) label = line, haveLabel = true;
      if (k < r.firstDataLine || int(rows.size()) >= kValues || blankLine(line, sep) || commentLine(line)) {
        if (int(rows.size()) >= kValues && (haveLabel || r.labelLine <= 0)) break;
        continue;
      }
      if (rowOfTable(line, sep, r.kinds)) rows.push_back(line);
    }
  }
  std::vector<std::string> captions;
  if (r.labelLine > 0 && haveLabel) captions = columnCaptions(label, rows.empty() ? "" : rows[0], r.layout, r.namesFrom);
  for (int k = 1; k <= columns; ++k) {
    ColumnHead& h = heads[size_t(k) - 1];
    if (r.labelLine <= 0) h.caption = "input channel " + std::to_string(k);
    else if (size_t(k) <= captions.size()) h.caption = importText(rt::trimRight(captions[size_t(k) - 1]));
  }
  for (std::string_view row : rows) {
    std::vector<std::string_view> fields;
    forEachField(row, sep, [&](int, std::string_view f) { fields.push_back(f); });
    for (int k = 1; k <= columns; ++k) {
      std::string& shown = heads[size_t(k) - 1].values;
      if (!shown.empty()) shown += "  ";
      float v = 0;
      // A row that ends before the column leaves a gap there.
      const CellKind kind = size_t(k) <= fields.size() ? readCell(fields[size_t(k) - 1], r.layout.decimalComma, v)
                                                       : CellKind::Empty;
      if (kind == CellKind::Number) {
        char buf[32];
        shown.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
      } else if (kind == CellKind::Text) {
        shown += importText(trimmed(unquoted(trimmed(fields[size_t(k) - 1]))));
      } else {
        shown += "NaN";
      }
    }
  }
  return heads;
}

ImportRequest defaultImportRequest(const ImportPreview& preview) {
  ImportRequest r;
  r.layout = preview.layout;
  r.firstDataLine = preview.firstDataLine > 0 ? preview.firstDataLine : 1;
  r.labelLine = preview.firstDataLine > 1 ? preview.labelLine : 0;
  r.namesFrom = preview.namesFrom;
  r.kinds = preview.kinds;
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
