// The import window's first look at a file: the lines it shows, where the data begin, where
// the columns' names are, and which columns it offers.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <system_error>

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
  forEachField(
      line, layout.separator,
      [&](int column, std::string_view f) {
        c.count = column;
        c.lastEmpty = unquotedView(f).empty();
        if (size_t(column) > kJudgedFields) return;
        float v = 0;
        const CellKind k = readCell(f, layout.decimalComma, v);
        c.fields.push_back(f);
        c.kinds.push_back(k);
        c.values.push_back(v);
        c.numbers += k == CellKind::Number;
      },
      layout.quote);
  return c;
}

// The first column of the rows from `first` on counts them by one, from `start`, or from the
// first row's whole number (pandas' df[100:200] keeps its index 100, 101 ...): a data frame's
// index or R's row names.
bool countsRows(const std::vector<LineCells>& cells, const std::vector<bool>& row, int first,
                std::optional<double> start = std::nullopt, const std::vector<LineRole>* roles = nullptr) {
  std::optional<double> want = start;
  int rows = 0;
  std::string_view before;
  for (size_t i = size_t(first); i < cells.size(); ++i) {
    // A damaged row is a case the count goes on over; a row written twice is one.
    if (!row[i]) {
      if (roles && i < roles->size() && (*roles)[i] == LineRole::Gaps && want) *want += 1;
      continue;
    }
    if (cells[i].text == before) continue;
    before = cells[i].text;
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
std::string previewRow(std::string_view line, const TextLayout& layout) {
  if (line.size() <= kPreviewLineBytes) return previewLine(line, layout.separator, layout.quote);
  size_t cut = kPreviewLineBytes;
  while (cut > 0 && (uint8_t(line[cut]) & 0xC0) == 0x80) --cut;
  std::string shown = previewLine(line.substr(0, cut), layout.separator, layout.quote);
  const std::string lineEnd = rt::macRomanChar(0xA8);
  if (shown.ends_with(lineEnd)) shown.resize(shown.size() - lineEnd.size());
  return shown + "\u2026";
}

void showRows(ImportPreview& p, const std::vector<LineCells>& cells) {
  for (size_t i = size_t(p.firstLine) - 1; i < cells.size() && int(p.lines.size()) < kImportPreviewLines; ++i)
    p.lines.push_back(previewRow(cells[i].text, p.layout));
}

// A column of numbers whose name says it holds the elapsed time, and in what unit: seconds for
// time, t, Zeit, sec, time_s, Elapsed time (sec), Te(sec); 60 for those in minutes; 3600 in hours
// (the export's time of day in hours too). 0: no such name.
double elapsedUnit(std::string_view name) {
  std::string whole;
  for (char c : trimmed(name)) whole += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  auto scaleOf = [](std::string_view unit) -> double {
    for (std::string_view s : {"s", "sec", "secs", "seconds"})
      if (unit == s) return 1;
    for (std::string_view m : {"min", "mins", "minutes"})
      if (unit == m) return 60;
    for (std::string_view h : {"h", "hr", "hrs", "hours"})
      if (unit == h) return 3600;
    return unit == "ms" ? 0.001 : 0;
  };
  // The name, and its unit after it in brackets, after an underscore or a blank.
  std::string n = whole;
  double scale = 1;
  const size_t at = whole.find_last_of("([_ ");
  if (at != std::string::npos && at > 0) {
    std::string unit = whole.substr(at + 1);
    if (!unit.empty() && (unit.back() == ')' || unit.back() == ']')) unit.pop_back();
    if (const double s = scaleOf(unit); s > 0) scale = s, n = std::string(trimmed(whole.substr(0, at)));
  }
  for (std::string_view base : {"time", "t", "te", "elapsed time", "elapsed", "zeit", "sec", "seconds", "secs", "runtime"})
    if (n == base) return scale;
  return 0;
}

// The finest a clock's cell is written to, in seconds (times of a unit of an elapsed column): a time
// of day to its seconds' fraction (hh:mm to the minute), a number to its decimals.
double resolutionOf(std::string_view cell, double unit, const TextLayout& layout) {
  std::string_view t = unquotedView(cell);
  if (unit == 0) {
    if (dateText(t)) t = t.substr(std::min(t.size(), t.find_first_of(" T") + 1));
    const size_t first = t.find(':'), second = t.find(':', first + 1);
    if (second == std::string_view::npos) return 60;
    size_t i = second + 3, digits = 0;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
      ++i;
      while (i + digits < t.size() && digit(t[i + digits])) ++digits;
    }
    return std::pow(10.0, -double(digits));
  }
  if (t.find_first_of("eE") != std::string_view::npos) return 1e-9 * unit;
  const size_t mark = t.find(layout.decimalComma ? ',' : '.');
  size_t digits = 0;
  if (mark != std::string_view::npos)
    while (mark + 1 + digits < t.size() && digit(t[mark + 1 + digits])) ++digits;
  return std::pow(10.0, -double(digits)) * unit;
}

// The shortest decimal from `lo` to `hi`, of those the nearest `x`.
double shortestWithin(double lo, double hi, double x) {
  for (int d = 0; d <= 9; ++d) {
    const double scale = std::pow(10.0, d);
    const double below = std::floor(x * scale) / scale, above = std::ceil(x * scale) / scale;
    const bool a = below >= lo && below <= hi, b = above >= lo && above <= hi;
    if (a && b) return x - below <= above - x ? below : above;
    if (a) return below;
    if (b) return above;
  }
  return x;
}

// A clock column's cases read from the top: each row's clock (a damaged row's none), in seconds,
// a time of day unwound over midnight.
struct ClockCases {
  std::vector<std::optional<double>> at;
  double resolution = 0;
};

// The interval a clock gives its cases, and how it places them: the step most of its steps take
// (a dropout, a repeated or a restarted clock aside), the clock then telling each case's place; or,
// where the clock is written more coarsely than the sampling (its steps round it), the span from
// the first to the last over the cases between, its shortest decimal within the span's error;
// else none.
TableClock clockOfCases(const ClockCases& c, bool& span) {
  TableClock clock;
  span = false;
  std::map<int64_t, int> steps;
  int all = 0;
  std::optional<size_t> first, last, before;
  for (size_t i = 0; i < c.at.size(); ++i) {
    if (!c.at[i]) continue;
    if (before) {
      const double step = (*c.at[i] - *c.at[*before]) / double(i - *before);
      ++all;
      if (step > 0 && step < 1e12) ++steps[std::llround(step * 1e6)];
    }
    if (!first) first = i;
    last = before = i;
  }
  if (all < 1 || *last == *first) return clock;
  int mostSteps = 0;
  int64_t best = 0;
  for (const auto& [step, n] : steps)
    if (n > mostSteps) mostSteps = n, best = step;
  const double mode = double(best) / 1e6, rows = double(*last - *first);
  const double spanStep = (*c.at[*last] - *c.at[*first]) / rows;
  const double error = c.resolution / rows;
  // A clock that rounds a regular sampling lies within its resolution of the span's line, and each
  // of its steps within its resolution of the span's step.
  const double slack = c.resolution * (1 + 1e-9) + 1e-9;
  bool within = spanStep > 0;
  std::optional<size_t> at;
  for (size_t i = *first; i <= *last && within; ++i) {
    if (!c.at[i]) continue;
    within = std::fabs(*c.at[i] - *c.at[*first] - double(i - *first) * spanStep) <= slack &&
             (!at || std::fabs((*c.at[i] - *c.at[*at]) / double(i - *at) - spanStep) <= slack);
    at = i;
  }
  auto stepping = [&] { clock.step = mode, clock.places = true; };
  auto spanning = [&] {
    // Each clock is within its resolution of its sample's time: the steps every pair with the first
    // and with the last case allows.
    double lo = spanStep - error, hi = spanStep + error;
    for (size_t i = *first + 1; i < *last; ++i) {
      if (!c.at[i]) continue;
      const double from = double(i - *first), to = double(*last - i);
      lo = std::max({lo, (*c.at[i] - *c.at[*first] - c.resolution) / from, (*c.at[*last] - *c.at[i] - c.resolution) / to});
      hi = std::min({hi, (*c.at[i] - *c.at[*first] + c.resolution) / from, (*c.at[*last] - *c.at[i] + c.resolution) / to});
    }
    clock.step = lo <= hi ? shortestWithin(lo, hi, spanStep) : shortestWithin(spanStep - error, spanStep + error, spanStep);
    clock.tolerance = 0.25 + c.resolution / clock.step;
    span = true;
  };
  const bool most = best > 0 && 2 * mostSteps >= all;
  if (best > 0 && mostSteps == all) {
    stepping();  // every step the one step
  } else if (c.resolution < 0.9 * spanStep) {
    // A clock finer than its step: one within its resolution of the span's line steps coarsely
    // (its steps round the sampling's); one that is not has gone out of step (a dropout, a repeat,
    // a restart) from the step most of its steps take.
    if (within) spanning();
    else if (most) stepping();
  } else if (best > 0 && 10 * mostSteps >= 9 * all) {
    // A clock as coarse as its step or coarser: nine steps in ten take the step where it is the
    // sampling's (a few out of step); a coarser sampling's clock steps by one resolution or none.
    stepping();
  } else if (within) {
    spanning();
  } else if (most) {
    stepping();
  }
  return clock;
}

// The clock the cases are placed by: the first column of times of day (or of dates with a time),
// or of numbers named for the elapsed time, whose cases read from the top give an interval.
void findClock(ImportPreview& p, const std::vector<LineCells>& cells, const std::vector<std::string>& names) {
  for (size_t k = 0; k < size_t(p.columns) && k < p.kinds.size(); ++k) {
    const bool time = p.kinds[k] == ColumnKind::Time || p.kinds[k] == ColumnKind::Date;
    const double unit = time ? 0 : p.kinds[k] == ColumnKind::Number && k < names.size() ? elapsedUnit(names[k]) : -1;
    if (unit < 0) continue;
    TableClock reading;
    reading.column = int(k) + 1, reading.unit = unit;
    ClockCases c;
    c.resolution = 1e9;
    double days = 0;
    std::optional<double> before;
    for (size_t i = size_t(std::max(p.firstDataLine - 1, 0)); i < cells.size() && i < p.roles.size(); ++i) {
      if (p.roles[i] == LineRole::Gaps) c.at.push_back(std::nullopt);
      if (p.roles[i] != LineRole::Row || k >= cells[i].fields.size()) continue;
      std::optional<double> v = clockValue(cells[i].fields[k], reading, p.layout.decimalComma);
      if (v) {
        c.resolution = std::min(c.resolution, resolutionOf(cells[i].fields[k], unit == 0 ? 0 : unit, p.layout));
        // A time of day unwound over midnight.
        if (unit == 0 && before && *v + days < *before - 43200) days += 86400;
        *v += days;
        before = v;
      }
      c.at.push_back(v);
    }
    bool span = false;
    const TableClock clock = clockOfCases(c, span);
    if (clock.step > 0) {
      p.clock = clock;
      p.clock.column = reading.column, p.clock.unit = unit;
      p.clockStep = clock.step;
      p.clockColumn = int(k) + 1;
      p.clockName = k < names.size() ? names[k] : std::string();
      p.clockSpan = span;
      p.clockResolution = c.resolution;
      p.clockRows = 0;
      for (const auto& v : c.at) p.clockRows += v.has_value();
      return;
    }
  }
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
  const TableShape shape = shapeOf(p);
  LineCursor cursor(bytes, p.layout.separator, p.layout.quote, &shape);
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
  p.ragged = table.ragged;
  p.otherTables = table.otherTables;
  p.undecidedMarks = table.undecidedMarks;
  p.undecidedExample = table.undecidedExample;
  p.tableFields = table.columns;
  p.rowFields = table.rowFields;
  p.wholeFile = table.wholeFile;
  const char sep = p.layout.separator;
  std::vector<LineCells> cells;
  {
    const TableShape shape = shapeOf(p);
    LineCursor cursor(bytes, sep, p.layout.quote, &shape);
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
    int written = 0, line = 0;
    for (int i = n - 1; i >= 0; --i)
      if (!cells[size_t(i)].blank && !commentLine(cells[size_t(i)].text)) {
        if (written++ == 0) p.columns = cells[size_t(i)].count;
        line = i + 1;
      }
    if (p.wholeFile && written == 1) p.namesOnly = line;
    p.numericColumns.assign(size_t(p.columns), false);
    p.timeColumns.assign(size_t(p.columns), false);
    showRows(p, cells);
    return p;
  }
  p.firstDataLine = table.firstDataLine;
  p.labelLine = table.labelLine;
  const int first = p.firstDataLine - 1;
  // The rows: the lines from the first data line on that are rows of the table (not left out, and
  // no damaged row read as gaps).
  std::vector<bool> row(size_t(n), false);
  for (int i = first; i < n; ++i)
    row[size_t(i)] = !cells[size_t(i)].blank && size_t(i) < p.roles.size() && p.roles[size_t(i)] == LineRole::Row;

  // The columns: those of the table's rows; offered where they hold more numbers and gaps than text
  // (a flag or a date column holds text; a stray word in a column of numbers is one of the cells
  // the import reports), of those judged. A row of more fields (a note cut at its comma) adds none.
  for (int i = first; i < n; ++i)
    if (row[size_t(i)]) p.columns = std::max(p.columns, std::min(cells[size_t(i)].count, std::max(p.tableFields, 1)));
  const size_t judged = std::min(size_t(p.columns), kJudgedFields);
  std::vector<int> numbers(judged, 0), filled(judged, 0);
  const TableShape shape = shapeOf(p);
  for (int i = first; i < n; ++i) {
    if (!row[size_t(i)]) continue;
    const LineCells& c = cells[size_t(i)];
    // A row of another count (a note cut at its commas) has its fields in other places.
    if (shape.fields >= 2 && lineColumns(c.count, c.lastEmpty, shape) != shape.columns) continue;
    for (size_t k = 0; k < c.kinds.size() && k < judged; ++k) {
      const CellKind kind = c.kinds[k];
      numbers[k] += kind == CellKind::Number || kind == CellKind::Gap ? 1 : kind == CellKind::Text ? -1 : 0;
      filled[k] += kind != CellKind::Empty;
    }
  }

  // What a names line one field shorter than the rows names: R's row names are the first column
  // when they are quoted, as write.table and write.csv quote them, or, unquoted, count the rows
  // from 1 or are words, where the last column holds no text (a logger's status column is what a
  // row has more than its names).
  if (!table.kinds.empty()) {
    // Quoted where the other fields are not: a file quoted throughout tells nothing by its quotes.
    bool quoted = true, othersQuoted = true;
    for (int i = first; i < n; ++i) {
      if (!row[size_t(i)]) continue;
      const LineCells& c = cells[size_t(i)];
      quoted = quoted && !c.fields.empty() && quotedField(c.fields[0]);
      for (size_t k = 1; k < c.fields.size() && othersQuoted; ++k)
        othersQuoted = trimmed(c.fields[k]).empty() || quotedField(c.fields[k]);
    }
    quoted = quoted && !othersQuoted;
    const bool rowNames = countsRows(cells, row, first, 1, &p.roles) || table.kinds.front() == ColumnKind::Text;
    const bool lastText = int(table.kinds.size()) == table.columns && table.kinds.back() == ColumnKind::Text;
    p.rowNamesFirst = quoted || (rowNames && !lastText);
  }
  std::vector<std::string> names;
  if (p.labelLine > 0) {
    const std::string_view label = cells[size_t(p.labelLine) - 1].text;
    p.namesFrom = namesFromOf(p, label);
    names = columnCaptions(label, {}, p.layout, p.namesFrom, p.rowFields, p.kinds);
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
  if (p.labelLine > 0 && p.columns > 1 && !hasName(0) && countsRows(cells, row, first, std::nullopt, &p.roles))
    p.numericColumns[0] = false;
  findClock(p, cells, names);

  // The rows shown: from line 1, or, when the data begin below the tenth line, from the line
  // above the names (two lines above the data at most nine above them).
  if (p.firstDataLine > kImportPreviewLines) {
    const int top = p.labelLine > 0 ? p.labelLine - 1 : p.firstDataLine - 2;
    p.firstLine = std::max({1, std::min(top, p.firstDataLine - 2), p.firstDataLine - (kImportPreviewLines - 1)});
  }
  showRows(p, cells);
  return p;
}

namespace {

// The lines of the bytes the import reads before the cases (the label line among them) and those it
// reads as cases, up to line `lastLine` (0: all), by the one reading of a table; `enough` ends the
// reading early, its waiting lines then left as they are.
struct RegionRead {
  std::string_view label;
  bool haveLabel = false;
  std::optional<TableReading> reading;
};

template <class Enough>
void readRegion(std::span<const uint8_t> bytes, const ImportRequest& r, int64_t lastLine, TableReading::Cases& cases,
                RegionRead& got, Enough&& enough) {
  const TableShape shape = shapeOf(r);
  const char sep = r.layout.separator;
  LineCursor cursor(bytes, sep, r.layout.quote, &shape);
  std::string_view line;
  for (int64_t k = 1; (lastLine <= 0 || k <= lastLine) && cursor.next(line); ++k) {
    if (k == r.labelLine) got.label = line, got.haveLabel = true;
    if (k < r.firstDataLine) continue;
    if (!got.reading)
      got.reading.emplace(TableRegion{shape, sep, r.layout.quote, r.layout.decimalComma,
                                      got.haveLabel ? got.label : std::string_view(), r.clock, r.maxLines},
                          cases);
    got.reading->take(k, line, cursor.unended(), cursor.openQuote());
    if (got.reading->full() || enough()) return;
  }
  if (got.reading) got.reading->finish();
}

}  // namespace

std::vector<ColumnHead> columnHeads(std::span<const uint8_t> bytes, const ImportRequest& r, int columns) {
  constexpr size_t kValues = 3;
  const char sep = r.layout.separator;
  std::vector<ColumnHead> heads(size_t(std::max(columns, 0)));
  // The first cases the import reads: its rows, each with where its fields go, and cases of gaps
  // (no fields).
  struct FirstCases final : TableReading::Cases {
    std::vector<std::pair<std::string_view, RowFit>> rows;
    void row(int64_t, std::string_view text, const RowFit& fit) override {
      if (rows.size() < kValues) rows.push_back({text, fit});
    }
    void gaps(int64_t, int64_t count) override {
      for (int64_t g = 0; g < count && rows.size() < kValues; ++g) rows.push_back({std::string_view(), RowFit{RowPlace::Gaps}});
    }
  } first;
  RegionRead region;
  // The label line and the first cases; no further than a screenful of lines past them.
  readRegion(bytes, r, int64_t(std::max(r.labelLine, r.firstDataLine)) + 1000, first, region,
             [&] { return first.rows.size() >= kValues && (region.haveLabel || r.labelLine <= 0); });
  std::string_view firstRow;
  for (const auto& [text, fit] : first.rows)
    if (fit.place == RowPlace::Row) {
      firstRow = text;
      break;
    }
  std::vector<std::string> captions;
  if (r.labelLine > 0 && region.haveLabel)
    captions = columnCaptions(region.label, firstRow, r.layout, r.namesFrom, r.tableColumns, r.kinds);
  for (int k = 1; k <= columns; ++k) {
    ColumnHead& h = heads[size_t(k) - 1];
    if (r.labelLine <= 0) h.caption = "input channel " + std::to_string(k);
    else if (size_t(k) <= captions.size()) h.caption = importText(rt::trimRight(captions[size_t(k) - 1]));
  }
  for (const auto& [text, fit] : first.rows) {
    std::vector<std::string_view> fields;
    // A lambda takes the row's fit by a name of its own: clang takes no structured binding into one.
    const RowFit& rowFit = fit;
    int count = 0;
    if (fit.place == RowPlace::Row)
      forEachField(
          text, sep,
          [&](int k, std::string_view f) {
            count = k;
            const int column = rowFit.column(k);
            if (column == 0 || column > columns || (rowFit.joinAt > 0 && column == rowFit.joinAt)) return;
            if (size_t(column) > fields.size()) fields.resize(size_t(column));
            fields[size_t(column) - 1] = f;
          },
          r.layout.quote);
    // The field the writer stopped in is no value.
    if (fit.cut && count >= 1 && size_t(count) <= fields.size()) fields[size_t(count) - 1] = {};
    for (int k = 1; k <= columns; ++k) {
      std::string& shown = heads[size_t(k) - 1].values;
      if (!shown.empty()) shown += "  ";
      float v = 0;
      // A row that ends before the column leaves a gap there, and a case of gaps one in each.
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

ImportNotes importNotes(std::span<const uint8_t> bytes, const ImportPreview& p, const ImportRequest& r) {
  ImportNotes notes;
  // Above the first data line: the tables of another shape above the names, and the lines as the
  // table's shape judges them.
  const int names = r.labelLine > 0 && r.labelLine < r.firstDataLine ? r.labelLine : r.firstDataLine;
  for (const LeftOutLine& l : p.otherTables)
    if (l.line < names) notes.leftOut.push_back(l);
  for (const LeftOutLine& l : leftOutLines(p.roles, r.firstDataLine, r.labelLine)) notes.leftOut.push_back(l);
  // From it on, as the import reads them.
  struct NoCases final : TableReading::Cases {
    void row(int64_t, std::string_view, const RowFit&) override {}
    void gaps(int64_t, int64_t) override {}
  } none;
  RegionRead region;
  readRegion(bytes, r, p.scannedLines, none, region, [] { return false; });
  if (region.reading) {
    TableReading& read = *region.reading;
    notes.leftOut.insert(notes.leftOut.end(), read.leftOut.begin(), read.leftOut.end());
    notes.damaged = std::move(read.damaged);
    notes.clockSteps = std::move(read.clockSteps);
  }
  std::stable_sort(notes.leftOut.begin(), notes.leftOut.end(),
                   [](const LeftOutLine& a, const LeftOutLine& b) { return a.line < b.line; });
  return notes;
}

std::string namesNote(std::span<const uint8_t> bytes, const ImportRequest& r) {
  if (r.labelLine <= 0 || r.tableColumns < 1) return {};
  const TableShape shape = shapeOf(r);
  LineCursor cursor(bytes, r.layout.separator, r.layout.quote, &shape);
  std::string_view line;
  for (int k = 1; k <= r.labelLine; ++k)
    if (!cursor.next(line)) return {};
  bool plain = true;
  const size_t given = columnCaptions(line, {}, r.layout, r.namesFrom, r.tableColumns, r.kinds, &plain).size();
  if (plain) return {};
  return "Line " + std::to_string(r.labelLine) + " has " + std::to_string(given) + (given == 1 ? " name" : " names") +
         " for " + std::to_string(r.tableColumns) + " columns: the captions may not be their columns' names.";
}

std::string intervalSource(const ImportPreview& p) {
  if (!(p.clockStep > 0)) return {};
  const std::string name(trimmed(p.clockName));
  const std::string column = "column " + std::to_string(p.clockColumn) + (name.empty() ? "" : ", " + importText(name));
  // A clock written more coarsely than the sampling: its span over the rows.
  if (p.clockSpan) return "the span of " + column + ", over " + std::to_string(p.clockRows) + " rows";
  return "the step of " + column;
}

ImportRequest defaultImportRequest(const ImportPreview& preview) {
  ImportRequest r;
  r.layout = preview.layout;
  r.firstDataLine = preview.firstDataLine > 0 ? preview.firstDataLine : 1;
  r.labelLine = preview.firstDataLine > 1 ? preview.labelLine : 0;
  r.namesFrom = preview.namesFrom;
  r.kinds = preview.kinds;
  r.tableFields = preview.tableFields;
  r.tableColumns = preview.rowFields;
  r.ragged = preview.ragged;
  if (preview.clockStep > 0) r.interval = preview.clockStep, r.clock = preview.clock;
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
