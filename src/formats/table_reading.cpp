#include "formats/table_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "formats/text_fields.h"
#include "formats/text_import.h"

namespace qv {

using namespace textfields;

namespace {

constexpr double kDay = 86400;

// A time of day as the Caution writes it: hh:mm:ss, and its fraction where it has one.
std::string timeText(double seconds) {
  seconds = std::fmod(std::max(seconds, 0.0), kDay);
  const auto whole = int64_t(std::floor(seconds + 1e-9));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(whole / 3600), int(whole / 60 % 60), int(whole % 60));
  std::string out = buf;
  if (const double fraction = seconds - double(whole); fraction > 5e-4) {
    std::snprintf(buf, sizeof buf, "%.3f", fraction);
    std::string f = buf + 1;  // ".250"
    while (f.size() > 2 && f.back() == '0') f.pop_back();
    out += f;
  }
  return out;
}

// The names line and a line compared as the person sees them: without blanks at either end.
bool sameText(std::string_view a, std::string_view b) { return trimmed(a) == trimmed(b); }

// A line of words alone in two fields or more: the names of a table.
bool namesLike(const LineFields& f) {
  if (f.count < 2) return false;
  bool words = false;
  for (CellForm form : f.forms) {
    if (form != CellForm::Text && form != CellForm::Empty) return false;
    words = words || form == CellForm::Text;
  }
  return words;
}

// hh:mm:ss and a fraction of the seconds perhaps, as most clocks write it: read without the tests of
// every form a cell may take (clockSeconds), the import reading one a row.
std::optional<double> plainClock(std::string_view f) {
  const size_t n = leadingClockLength(f);
  if (n == 0) return std::nullopt;
  size_t i = n - 6;
  const int hours = i == 1 ? f[0] - '0' : (f[0] - '0') * 10 + (f[1] - '0');
  double seconds = hours * 3600 + ((f[i + 1] - '0') * 10 + (f[i + 2] - '0')) * 60 + (f[i + 4] - '0') * 10 + (f[i + 5] - '0');
  i += 6;
  if (i == f.size()) return seconds;
  if (f[i] != '.' && f[i] != ',') return std::nullopt;
  const size_t start = ++i;
  double scale = 0.1;
  for (; i < f.size() && digit(f[i]); ++i, scale /= 10) seconds += (f[i] - '0') * scale;
  if (i == start || i != f.size()) return std::nullopt;
  return seconds;
}

}  // namespace

// A thousand years: more than any recording's clock runs, far inside what a count of cases holds.
constexpr double kLatestClockSeconds = 1000.0 * 365.25 * 86400.0;

namespace {

std::optional<double> rawClockValue(std::string_view cell, const TableClock& clock, bool decimalComma) {
  if (clock.unit == 0) {
    if (const std::optional<double> plain = plainClock(cell)) return plain;
    return clockSeconds(cell);
  }
  const std::string text = withDecimalPoint(unquotedView(cell), TextLayout{',', decimalComma});
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    float f = 0;
    if (readCell(cell, decimalComma, f) != CellKind::Number || !std::isfinite(f)) return std::nullopt;
    v = double(f);
  }
  return v * clock.unit;
}

}  // namespace

std::optional<double> clockValue(std::string_view cell, const TableClock& clock, bool decimalComma) {
  // A cell past any clock a logger keeps ("1e30") is no clock: no case could be placed by it.
  const std::optional<double> seconds = rawClockValue(cell, clock, decimalComma);
  if (!seconds || !std::isfinite(*seconds) || std::fabs(*seconds) > kLatestClockSeconds) return std::nullopt;
  return seconds;
}

TableReading::TableReading(const TableRegion& region, Cases& cases) : region_(region), out_(cases) {}

void TableReading::leave(int64_t line, LeftOutLine::Why why, int fields) {
  if (leftOut.size() < kLinesNamed) leftOut.push_back({line, why, fields});
  ++leftOutCount;
}

void TableReading::note(ClockStep s) {
  if (clockSteps.size() < kLinesNamed) clockSteps.push_back(std::move(s));
  ++clockStepCount;
}

void TableReading::take(int64_t line, std::string_view text, bool unended, bool openQuote, const LineHint* hint) {
  if (full()) return;
  if (blankLine(text, region_.separator)) return;
  if (commentLine(text)) return leave(line, LeftOutLine::Why::Comment);
  // Under the names line of a table of another shape, its rows are lines of that table.
  if (otherProved_ || !other_.empty()) {
    const LineFields f = lineFields(text, region_.separator, region_.quote);
    if (f.count == otherFields_) {
      if (otherProved_) return leave(line, LeftOutLine::Why::Table, otherFields_);
      other_.push_back({line, text, unended, openQuote});
      // Its names and two rows: a table.
      if (other_.size() >= 3) {
        for (const Held& h : other_) leave(h.line, LeftOutLine::Why::Table, otherFields_);
        other_.clear();
        otherProved_ = true;
      }
      return;
    }
    otherProved_ = false;
    releaseOther();
  }
  judge(line, text, unended, openQuote, hint);
}

bool TableReading::holdOther(int64_t line, std::string_view text, bool unended, bool openQuote, const LineFields& f) {
  if (!namesLike(f) || lineColumns(f.count, f.lastEmpty, region_.shape) == region_.shape.columns) return false;
  other_ = {{line, text, unended, openQuote}};
  otherFields_ = f.count;
  return true;
}

void TableReading::releaseOther() {
  if (other_.empty()) return;
  const std::vector<Held> held = std::move(other_);
  other_.clear();
  otherFields_ = 0;
  leave(held.front().line, LeftOutLine::Why::Text);
  for (size_t k = 1; k < held.size(); ++k) take(held[k].line, held[k].text, held[k].unended, held[k].openQuote);
}

void TableReading::judge(int64_t line, std::string_view text, bool unended, bool openQuote, const LineHint* hint) {
  const TableShape& shape = region_.shape;
  Waiting w{line, text, {}, 0, openQuote, 0, {}};
  if (shape.fields < 2) {
    w.fields = hint ? hint->fields : fieldCount(text, region_.separator, region_.quote);
  } else if (hint && hint->number && lineColumns(hint->fields, hint->lastEmpty, shape) == shape.columns &&
             !(unended && hint->fields < shape.fields)) {
    // A row of the table's count of columns with a number in a column of numbers: a row, its cells'
    // forms unread (most lines of data).
    w.fields = hint->fields;
  } else {
    const LineFields f = lineFields(text, region_.separator, region_.quote);
    w.fields = f.count;
    w.fit = fitRow(f, shape, text, unended);
    if (w.fit.place == RowPlace::None) {
      if (!region_.names.empty() && sameText(text, region_.names)) return leave(line, LeftOutLine::Why::Names);
      if (holdOther(line, text, unended, openQuote, f)) return;
      return leave(line, LeftOutLine::Why::Text);
    }
  }
  const TableClock& clock = region_.clock;
  if (clock.column < 1 || !(clock.step > 0)) return caseOf(w);
  // The row before it again, where the clock tells each case's place: a line written twice.
  if (clock.places && !lastLine_.empty() && text == lastLine_) return leave(line, LeftOutLine::Why::Repeat);
  lastLine_ = text;
  std::string_view clockText;
  const std::optional<double> at = clockOf(w, hint, clockText);
  if (!at) {
    waiting_.push_back(w);
    return;
  }
  w.clock = *at, w.clockCell = w.fit.place == RowPlace::Gaps ? std::string_view() : clockText;
  placeClocked(w);
}

std::optional<double> TableReading::clockOf(const Waiting& w, const LineHint* hint, std::string_view& clockText) const {
  const TableClock& clock = region_.clock;
  if (w.fit.place == RowPlace::Gaps) {
    // A damaged line's clock is its first time of day, where the clock is one.
    if (clock.unit != 0) return std::nullopt;
    return leadingTime(w.text, clock.column + 1, region_.decimalComma && region_.separator != ',');
  }
  // The field the writer stopped in is no clock, however the line's fields were found.
  if (w.fit.cut && w.fit.column(w.fields) == clock.column) return std::nullopt;
  if (hint && w.fit.joinAt == 0) {
    clockText = hint->clock;
  } else {
    bool found = false;
    forEachField(
        w.text, region_.separator,
        [&](int k, std::string_view f) {
          if (!found && w.fit.column(k) == clock.column) clockText = f, found = true;
        },
        region_.quote);
  }
  return clockValue(clockText, clock, region_.decimalComma);
}

void TableReading::caseOf(const Waiting& w) {
  if (full()) return;
  auto name = [&](DamagedLine d) {
    if (damaged.size() < kLinesNamed) damaged.push_back(d);
    ++damagedCount;
  };
  if (w.fit.place == RowPlace::Gaps) {
    out_.gaps(next_, 1);
    name({w.line, w.fields, w.openQuote, true, false});
  } else {
    out_.row(next_, w.text, w.fit);
    if (w.openQuote || w.fit.cut) name({w.line, w.fields, w.openQuote, false, w.fit.cut});
  }
  ++next_;
}

double TableReading::positionOf(double clock, double& unwound) const {
  const TableClock& c = region_.clock;
  // From the case before. A time of day is unwound over midnight: its step is taken as the one
  // within half a day either way, whether the clock starts again at 00:00:00 (a time of day) or runs
  // on past 24:00:00 (a duration of more than a day's hours).
  double d = clock - anchorClock_;
  if (c.unit == 0) d -= kDay * std::round(d / kDay);
  unwound = anchorClock_ + d;
  return double(anchorCase_) + d / c.step;
}

// The clock goes on from the cases before: at the next case, or after the lines waiting for it.
bool TableReading::fitsOn(double x) const {
  const double next = double(next_), tolerance = region_.clock.tolerance;
  return x >= next - tolerance && x <= next + double(waiting_.size()) + tolerance;
}

std::string TableReading::shown(double clock, std::string_view cell) const {
  return cell.empty() ? timeText(clock) : std::string(trimmed(unquotedView(cell)));
}

void TableReading::placeClocked(const Waiting& w) {
  const double clock = w.clock;
  if (!anchored_) {
    for (const Waiting& before : waiting_) caseOf(before);
    waiting_.clear();
    caseOf(w);
    anchored_ = true, anchorCase_ = next_ - 1, anchorClock_ = clock, anchorCell_ = w.clockCell;
    return;
  }
  double unwound = 0;
  const double x = positionOf(clock, unwound);
  if (suspect_ < 0) {
    if (fitsOn(x)) return settle(w, x, unwound);
    // Out of step: the next clock tells whether it went on from this line, or this line's was astray.
    suspect_ = int64_t(waiting_.size());
    waiting_.push_back(w);
    return;
  }
  if (fitsOn(x)) {
    // The clock went on as if the line out of step were not there: that line waits as one without a
    // clock, and is named.
    Waiting& astray = waiting_[size_t(suspect_)];
    double at = 0;
    const double was = positionOf(astray.clock, at);
    const bool repeats = region_.clock.places && std::fabs(was - double(next_ - 1)) <= region_.clock.tolerance;
    note({astray.line, repeats ? ClockStep::Kind::Repeats : ClockStep::Kind::Astray, shown(anchorClock_, anchorCell_),
          shown(astray.clock, astray.clockCell), 0});
    suspect_ = -1;
    return settle(w, x, unwound);
  }
  confirmSuspect();
  placeClocked(w);
}

void TableReading::confirmSuspect() {
  std::vector<Waiting> after(waiting_.begin() + suspect_ + 1, waiting_.end());
  const Waiting s = waiting_[size_t(suspect_)];
  waiting_.resize(size_t(suspect_));
  suspect_ = -1;
  double unwound = 0;
  const double x = positionOf(s.clock, unwound);
  settle(s, x, unwound);
  waiting_ = std::move(after);
}

void TableReading::settle(const Waiting& w, double x, double unwound) {
  const TableClock& c = region_.clock;
  auto place = [&] {
    caseOf(w);
    anchored_ = true, anchorCase_ = next_ - 1, anchorClock_ = unwound, anchorCell_ = w.clockCell;
  };
  auto flush = [&](size_t count) {
    for (size_t k = 0; k < count && k < waiting_.size(); ++k) caseOf(waiting_[k]);
    for (size_t k = count; k < waiting_.size(); ++k) leave(waiting_[k].line, LeftOutLine::Why::Unplaced);
    waiting_.clear();
  };
  const double next = double(next_);
  const auto waiting = int64_t(waiting_.size());
  if (x < next - c.tolerance) {
    // Back (a logger restarted): the line is the next case, and the clock goes on from it.
    flush(waiting_.size());
    note({w.line, ClockStep::Kind::Back, shown(anchorClock_, anchorCell_), shown(w.clock, w.clockCell), 0});
    return place();
  }
  if (x <= next + double(waiting) + c.tolerance) {
    // Lines without a clock between: the cases the clocks leave room for, in their order.
    const int64_t room = c.places ? std::clamp(int64_t(std::llround(x)) - next_, int64_t(0), waiting) : waiting;
    flush(size_t(room));
    return place();
  }
  // A jump: the samples the file lacks are cases of gaps, so that the line keeps its time.
  flush(waiting_.size());
  // Counted in double first: a clock far ahead must not wrap the count of cases.
  const double ahead = std::round(x) - next;
  int64_t gaps = 0;
  if (ahead > 0 && ahead < double(region_.maxCases - next_)) {
    gaps = int64_t(ahead);
    out_.gaps(next_, gaps);
    next_ += gaps;
  }
  note({w.line, ClockStep::Kind::Jump, shown(anchorClock_, anchorCell_), shown(w.clock, w.clockCell), gaps});
  place();
}

void TableReading::finish() {
  otherProved_ = false;
  releaseOther();
  if (suspect_ >= 0) confirmSuspect();
  for (const Waiting& w : waiting_) caseOf(w);
  waiting_.clear();
}

}  // namespace qv
