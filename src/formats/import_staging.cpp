// Staging an import: the chosen columns of the table's rows read into a complete DataFile, every
// line of the region judged and every case placed by the one reading of a table (TableReading).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>

#include "formats/text_fields.h"
#include "formats/text_import.h"
#include "runtime/macroman.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"

namespace qv {

using namespace textfields;

namespace {

constexpr size_t kMaxLabelChars = 30;

// Per column of a decimal-comma file, how its cells read their points; and a text cell.
constexpr uint8_t kThousandsSeen = 1, kDecimalPointSeen = 2, kTextSeen = 4;

// What the loaded cells of a line held, kept apart until the line proves a row of the table, and
// what the judging of the line takes from its reading (its count of fields, whether the last is
// empty, a number in a column of numbers, the clock's cell).
struct LineRead {
  int fields = 0;
  bool lastEmpty = false;
  bool number = false;                          // a cell of a column of numbers held a number
  std::string_view clock;                       // the cell of the clock's column
  std::vector<std::pair<int, uint8_t>> notes;  // (column, kThousandsSeen | kDecimalPointSeen | kTextSeen)
};

// Reads the fields of a line into their channels at entry `at` (a column with no channel is
// skipped) and notes how the loaded cells read, whether one of a column of numbers (numberColumn[column]
// not 0) held a number, and the cell of column `clockColumn`. Most fields are a number between blanks
// up to a separator: each is read once, where it starts; from the first that is not (quotes, a gap's
// spelling, text, an empty field) the rest of the line goes field by field. Where each blank
// separates, a blank in front of a number is an empty field before it: that line goes field by field
// from its start.
void readFields(std::string_view line, const TextLayout& layout, const std::vector<float*>& into,
                const std::vector<uint8_t>& numberColumn, size_t at, int clockColumn, LineRead& got) {
  const char sep = layout.separator;
  const char* p = line.data();
  const char* const end = p + line.size();
  const size_t columns = into.size();
  int column = 1;
  got.notes.clear();
  got.clock = {};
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
    if (column == clockColumn) got.clock = std::string_view(p, size_t(q - p));
    if (size_t(column) < columns && into[size_t(column)]) into[size_t(column)][at] = v;
    if (q == end) {
      got.fields = column;
      got.lastEmpty = false;
      got.number = number;
      return;
    }
    p = q + 1;
    ++column;
  }
  int last = column;
  bool lastEmpty = false;
  forEachField(std::string_view(p, size_t(end - p)), sep, [&](int k, std::string_view field) {
    last = column + k - 1;
    lastEmpty = unquotedView(field).empty();
    if (last == clockColumn) got.clock = field;
    if (size_t(last) >= columns || !into[size_t(last)]) return;
    float v = NAN;
    PointReading how = PointReading::None;
    const CellKind kind = readCell(field, layout.decimalComma, v, how);
    number = number || (kind == CellKind::Number && size_t(last) < numberColumn.size() && numberColumn[size_t(last)]);
    const uint8_t note = (kind == CellKind::Text ? kTextSeen : 0) |
                         (how == PointReading::Thousands ? kThousandsSeen
                          : how == PointReading::Decimal ? kDecimalPointSeen
                                                         : 0);
    if (note) got.notes.emplace_back(last, note);
    into[size_t(last)][at] = v;
  }, layout.quote);
  got.fields = last;
  got.lastEmpty = lastEmpty;
  got.number = number;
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


// The cases of the import: each row read into its channels, each case of gaps gaps. A line is read
// once, into a row of its own, before it is judged (the judging takes the count of its fields and
// whether a number stood in a column of numbers from that reading); the row goes to its case when
// the reading places the line there, and a line placed later (it waited for a clock) is read again.
class Staging final : public TableReading::Cases {
 public:
  Staging(const ImportRequest& r, DataFile& f, int64_t capacity) : r_(r), f_(f), capacity_(capacity) {
    for (size_t col = 1; col < r.load.size(); ++col)
      if (r.load[col]) lastColumn_ = int(col);
    cell_.assign(size_t(lastColumn_) + 1, NAN);
    into_.assign(cell_.size(), nullptr);
    channelOf_.assign(cell_.size(), 0);
    int16_t ch = 0;
    for (int col = 1; col <= lastColumn_; ++col)
      if (r.load[size_t(col)]) {
        into_[size_t(col)] = &cell_[size_t(col)];
        channelOf_[size_t(col)] = ++ch;
        f.channels[size_t(ch)] = allocated(capacity);
      }
    // The interpolation row starts with no case marked.
    f.channels[0] = allocated(capacity);
    std::fill_n(f.channels[0].get(), size_t(capacity), 0.0f);
    // A number in a column of numbers makes its line a row, as tableRow reads it, without reading
    // the forms of the line's cells; with fewer than two kinds every line is a row.
    numberColumn_.assign(std::max(into_.size(), r.kinds.size() + 1), r.kinds.size() < 2);
    for (size_t col = 1; col <= r.kinds.size() && r.kinds.size() >= 2; ++col)
      numberColumn_[col] = r.kinds[col - 1] == ColumnKind::Number;
    text_.assign(into_.size(), 0);
    points_.assign(into_.size(), 0);
  }

  // Reads the line into the row of its own: what the judging takes from it.
  LineHint read(std::string_view line) {
    current_ = line;
    readInto(line);
    return {got_.fields, got_.lastEmpty, got_.number, got_.clock};
  }

  void row(int64_t at, std::string_view text, const RowFit& fit) override {
    if (text.data() != current_.data() || text.size() != current_.size()) readInto(text);
    current_ = {};
    if (fit.joinAt > 0) readJoined(text, r_.layout, into_, 0, fit, got_);
    // The field the writer stopped in is cut: no value.
    if (fit.cut && got_.fields >= 1 && size_t(got_.fields) < cell_.size() && !got_.lastEmpty) {
      cell_[size_t(got_.fields)] = NAN;
      std::erase_if(got_.notes, [&](const auto& n) { return n.first == got_.fields; });
    }
    ensure(at + 1);
    for (int col = 1; col <= lastColumn_; ++col)
      if (into_[size_t(col)]) f_.channels[size_t(channelOf_[size_t(col)])][at] = cell_[size_t(col)];
    for (const auto& [col, note] : got_.notes) {
      if (note & kTextSeen) ++text_[size_t(col)];
      points_[size_t(col)] |= note & (kThousandsSeen | kDecimalPointSeen);
    }
    if (firstRow_.data() == nullptr) firstRow_ = text;
  }

  void gaps(int64_t at, int64_t count) override {
    ensure(at + count);
    for (int col = 1; col <= lastColumn_; ++col)
      if (into_[size_t(col)]) std::fill_n(f_.channels[size_t(channelOf_[size_t(col)])].get() + at, size_t(count), NAN);
  }

  std::string_view firstRow() const { return firstRow_; }
  int lastColumn() const { return lastColumn_; }
  int64_t textCells(int col) const { return text_[size_t(col)]; }
  bool pointsBothWays(int col) const { return points_[size_t(col)] == (kThousandsSeen | kDecimalPointSeen); }

 private:
  static SampleArray allocated(int64_t entries) {
    SampleArray a = allocateSamples(int32_t(entries - 1));
    if (!a) throw std::bad_alloc();
    return a;
  }

  void readInto(std::string_view line) {
    std::fill(cell_.begin(), cell_.end(), NAN);
    readFields(line, r_.layout, into_, numberColumn_, 0, r_.clock.column, got_);
  }

  // Room for `cases` entries: a clock's jump may ask for more cases than the file has lines.
  void ensure(int64_t cases) {
    if (cases <= capacity_) return;
    const int64_t grown = std::min(std::max(cases, capacity_ + capacity_ / 2), r_.maxLines);
    for (int16_t ch = 0; ch <= f_.nChannels; ++ch) {
      SampleArray a = allocated(grown);
      std::copy_n(f_.channels[size_t(ch)].get(), size_t(capacity_), a.get());
      if (ch == 0) std::fill_n(a.get() + capacity_, size_t(grown - capacity_), 0.0f);
      f_.channels[size_t(ch)] = std::move(a);
    }
    capacity_ = grown;
  }

  const ImportRequest& r_;
  DataFile& f_;
  int64_t capacity_;
  int lastColumn_ = 0;
  std::vector<float> cell_;
  std::vector<float*> into_;
  std::vector<int16_t> channelOf_;
  std::vector<uint8_t> numberColumn_;
  std::vector<int64_t> text_;
  std::vector<uint8_t> points_;
  LineRead got_;
  std::string_view current_, firstRow_;
};

}  // namespace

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
  const TableShape shape{r.tableFields, r.tableColumns, r.kinds, r.ragged};

  // The lines of data: those from the first data line on that are not blank and no comment.
  int64_t dataLines = 0;
  {
    LineCursor cursor(bytes, sep, r.layout.quote, &shape);
    std::string_view line;
    for (int k = 1; k < r.firstDataLine && cursor.next(line); ++k) {
    }
    while (cursor.next(line)) dataLines += !blankLine(line, sep) && !commentLine(line);
  }
  const int64_t toRead = std::min(dataLines, r.maxLines);
  if (toRead < 2) return refused("The file has fewer than two lines of data from the line chosen on.");

  try {
    DataFile f;
    f.nChannels = int16_t(n);
    Staging staging(r, f, toRead);
    LineCursor cursor(bytes, sep, r.layout.quote, &shape);
    std::string_view line, labelLine;
    bool haveLabel = false;
    int64_t lineNumber = 0;
    for (int k = 1; k < r.firstDataLine && cursor.next(line); ++k)
      if (++lineNumber == r.labelLine) labelLine = line, haveLabel = true;
    TableReading reading({shape, sep, r.layout.quote, r.layout.decimalComma, labelLine, r.clock, r.maxLines}, staging);
    bool stopped = false;
    while (!reading.full() && cursor.next(line)) {
      if (++lineNumber == r.labelLine) labelLine = line, haveLabel = true;
      const LineHint hint = staging.read(line);
      reading.take(lineNumber, line, cursor.unended(), cursor.openQuote(), &hint);
      if (progress && (lineNumber - r.firstDataLine + 1) % 4096 == 0 && progress(cursor.position(), reading.cases())) {
        stopped = true;
        break;
      }
    }
    if (!stopped) reading.finish();
    const int64_t read = reading.cases();
    if (read < 2)
      return refused(stopped ? "The reading was stopped before two lines of data were read."
                             : "The file has fewer than two lines of data from the line chosen on.");
    f.nCases = int32_t(read - 1);
    // Cut: the reading ended (at the most cases a file holds, or stopped) before a line of data more.
    if (reading.full() || stopped)
      while (cursor.next(line))
        if (!blankLine(line, sep) && !commentLine(line)) {
          result.cut = true;
          break;
        }
    result.linesRead = read;
    result.leftOut = std::move(reading.leftOut);
    result.leftOutCount = reading.leftOutCount;
    std::sort(result.leftOut.begin(), result.leftOut.end(), [](const LeftOutLine& a, const LeftOutLine& b) { return a.line < b.line; });
    result.damaged = std::move(reading.damaged);
    result.damagedCount = reading.damagedCount;
    result.clockSteps = std::move(reading.clockSteps);
    result.clockStepCount = reading.clockStepCount;
    for (int col = 1; col <= staging.lastColumn(); ++col)
      if (staging.textCells(col) > 0) result.textCells.emplace_back(col, staging.textCells(col));
    for (int col = 1; col <= staging.lastColumn(); ++col)
      if (staging.pointsBothWays(col)) result.mixedPointColumns.push_back(col);
    const std::vector<std::string> labels = labelsOf(labelLine, staging.firstRow(), haveLabel, r);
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
