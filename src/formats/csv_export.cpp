/*
 * Writes a range of a data file's cases as delimited text through a sink, chunk by chunk.
 * writeCsvFile checks the request, writes the header from headerText, and fills one RowContext
 * with the interval, start time, counter period and sorted markers. It then calls writeRow for
 * each case the filter keeps, in rising case order. writeRow writes numbers straight into
 * CsvBuffer's space, and the buffer hands its text to the sink when the next row might not fit. A
 * refused sink ends the writing at the next progress check, and running out of memory returns a
 * message in place of the text.
 */
#include "formats/csv_export.h"

#include "core/case_time.h"
#include "formats/binary_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "formats/calendar.h"
#include "formats/cell_quoting.h"
#include "runtime/checked_whole.h"
#include "runtime/macroman.h"
#include "runtime/number_chars.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"

namespace qv {

namespace {

// The text gathered in a buffer handed to the sink whenever the next row might not fit.
class CsvBuffer {
 public:
  explicit CsvBuffer(const TextSink& sink) : sink_(sink) { buf_.resize(kTextChunkBytes); }
  // Gives space for at least n more chars: where too little is left, the gathered text goes to the
  // sink first, and the buffer grows where n exceeds its whole size, so a pointer from an earlier
  // call is stale after this.
  char* room(size_t n) {
    if (buf_.size() - used_ < n) {
      flush();
      if (buf_.size() < n) buf_.resize(n);
    }
    return buf_.data() + used_;
  }
  // `end` must point inside the space the last room() gave; the text up to it counts as written.
  void done(char* end) { used_ = size_t(end - buf_.data()); }
  void text(std::string_view s) {
    char* p = room(s.size());
    std::memcpy(p, s.data(), s.size());
    done(p + s.size());
  }
  // Once the sink refuses a chunk, every later chunk is dropped, but the buffer is still emptied
  // so writing can go on until the caller checks refused().
  void flush() {
    if (used_ > 0 && !refused_) refused_ = !sink_({reinterpret_cast<const uint8_t*>(buf_.data()), used_});
    used_ = 0;
  }
  bool refused() const { return refused_; }

 private:
  const TextSink& sink_;
  std::vector<char> buf_;
  size_t used_ = 0;
  bool refused_ = false;
};

// Code 2 is hours, 1 minutes, any other seconds; unitDivisor turns seconds into that unit (7200 s
// at code 2 gives 2).
std::string unitName(int16_t units) { return units == 2 ? "(hr)" : units == 1 ? "(min)" : "(sec)"; }
double unitDivisor(int16_t units) { return units == 2 ? 3600.0 : units == 1 ? 60.0 : 1.0; }

std::string withoutLeadingBlank(std::string s) {
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// Labels are indexed by channel number, from 1; short names keep the first 8 characters of the
// trimmed label.
std::string labelCell(const FileMeta& m, int16_t c, bool shortNames) {
  std::string label = rt::trimRight(m.labels[size_t(c)]);
  if (shortNames) label = rt::leftChars(label, 8);
  return label;
}

// Each cell is quoted as the separator needs, and the line ends in a newline even for no cells.
std::string joinCells(const std::vector<std::string>& cells, char sep) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line += sep;
    line += quoteCell(cells[i], sep);
  }
  return line + '\n';
}

// The interval-line header leaves the counter column out even where a counter is asked for.
bool hasCounter(const CsvRequest& r) { return r.timeCounter && r.headerMode != kCsvIntervalLine; }

// The names line must list columns in writeRow's order: date, elapsed time and hour, counter,
// channels, interpolation, marker. In interval-line mode a one-cell line on the interval and start
// goes above it.
std::string headerText(const FileMeta& m, const CsvRequest& r) {
  const bool s = r.shortNames;
  std::string out;
  if (r.headerMode == kCsvIntervalLine)
    out = joinCells({"interval (" + withoutLeadingBlank(rt::PSstr(m.info.interval)) + " sec)  " + m.startDate + " @ " +
                     m.startTime + "   channels"},
                    r.separator);
  std::vector<std::string> cells;
  if (r.dateColumn)
    cells.push_back(r.dateKind == 1 ? (s ? "day" : "day of year") : (s ? "date" : "date "));
  if (r.headerMode == kCsvTimeColumns) {
    cells.push_back((s ? "Te" : "Elapsed time ") + unitName(r.timeUnits));
    cells.push_back(s ? "Time" : "Time (hours) ");
  }
  if (hasCounter(r)) cells.push_back(s ? "Tcounter" : "Time counter");
  for (int16_t c : r.channels) cells.push_back(labelCell(m, c, s));
  if (r.interpolation) cells.push_back(s ? "Interpol" : "Interpolation status");
  if (r.markerColumn) cells.push_back("Marker");
  return out + joinCells(cells, r.separator);
}

// Codes 200 and 199 write guillemets, other codes from 1 to 255 go through Mac Roman, and anything
// else writes nothing.
std::string markerChar(int32_t code) {
  if (code == 200) return "\u00BB";
  if (code == 199) return "\u00AB";
  if (code < 1 || code > 255) return {};
  return rt::macRomanChar(uint8_t(code));
}

// Cases per time-counter period; 0 when the period is shorter than a sample.
int64_t counterPeriod(const CsvRequest& r, double interval) {
  // With counterHours 1 and an interval of 10 s, the period is 3600 / 10 = 360 cases. The small
  // addend keeps a quotient that is whole in exact arithmetic from landing just below it.
  if (!hasCounter(r) || !(interval > 0)) return 0;
  const double seconds = std::trunc(std::clamp(double(r.counterHours) * 3600.0, 0.0, 2147483647.0));
  // A period longer than any file (an interval too small to count it in) numbers every row 1.
  return rt::wholeIn<int64_t>(seconds / interval + 1e-6, 0, INT32_MAX).value_or(INT32_MAX);
}

// State shared by every writeRow call of one export; nextMarker and the cached date move forward
// with k, so rows must be written in rising case order.
struct RowContext {
  const DataFileView& file;
  const CsvRequest& r;
  double interval = 0, startSeconds = 0;
  // Places of the elapsed-time and time-of-day columns: enough to tell consecutive samples apart.
  int elapsedDecimals = 0, hourDecimals = 0;
  int64_t period = 0;
  std::vector<Marker> markers;  // sorted by case
  size_t nextMarker = 0;
  double dateDays = -1;
  std::string dateText;
};

// A sample as the number text writes it, but for -0, which keeps its sign ("-0", as pandas and
// R read it back): a sample written is the sample read again.
char* sampleChars(char* p, float v, int digits) {
  // memcpy returns p, so this returns the end of the two chars written.
  if (v == 0 && std::signbit(v)) return static_cast<char*>(std::memcpy(p, "-0", 2)) + 2;
  return rt::delimitedNumberChars(p, v, digits);
}

const std::string& dateCell(RowContext& x, int32_t k) {
  // Rows of one day share their date: the text is made once a day, not once a row.
  const double days = std::floor((secondsAt(k, x.interval) + x.startSeconds) / 86400.0);
  if (days != x.dateDays) {
    x.dateDays = days;
    x.dateText = MakeDateString(x.file.meta->startDate, x.startSeconds, x.interval, k, x.r.dateKind == 1 ? 1 : 0);
    x.dateText = quoteCell(x.dateText, x.r.separator);
  }
  return x.dateText;
}

void writeRow(CsvBuffer& out, RowContext& x, int32_t k, const float* const* data, size_t n, int digits) {
  const CsvRequest& r = x.r;
  const char sep = r.separator;
  // The space covers the n samples plus at most four number columns, each with a separator, and
  // the newline. Date and marker cells are text of any length, so they go through text(), and room
  // is asked again afterwards because a flush may move the buffer.
  char* p = out.room((n + 4) * (rt::kNumberCharsMax + 1) + 2);
  bool any = false;
  auto cellStart = [&] {
    if (any) *p++ = sep;
    any = true;
  };
  if (r.dateColumn) {
    const std::string& d = dateCell(x, k);
    // Committing p before text() keeps the separator just written, since text() may flush the
    // buffer.
    out.done(p);
    cellStart();
    out.done(p);
    out.text(d);
    p = out.room((n + 4) * (rt::kNumberCharsMax + 1) + 2);
  }
  if (r.headerMode == kCsvTimeColumns) {
    cellStart();
    // At an interval of 30 s in minutes, case 4 gives 120 / 60 = 2.
    const double elapsed = secondsAt(k, x.interval) / unitDivisor(r.timeUnits);
    p = rt::delimitedNumberChars(p, elapsed, rt::digitsForDecimals(elapsed, x.elapsedDecimals, digits));
    cellStart();
    // At a start of 23:00, 7200 s elapsed gives (7200 + 82800) mod 86400 = 3600, written as hour
    // 1.
    const double hour = std::fmod(secondsAt(k, x.interval) + x.startSeconds, 86400.0) / 3600.0;
    p = rt::delimitedNumberChars(p, hour, rt::digitsForDecimals(hour, x.hourDecimals, digits));
  }
  if (hasCounter(r)) {
    cellStart();
    // With period 360, the cases first to first+359 count 1 and the next 360 count 2; a period of
    // 0 writes 0.
    const int64_t counter = x.period > 0 ? (int64_t(k) - r.first) / x.period + 1 : 0;
    p = rt::delimitedNumberChars(p, double(counter), digits);
  }
  for (size_t i = 0; i < n; ++i) {
    cellStart();
    p = sampleChars(p, data[i][k], std::max(digits, r.sampleDigits));
  }
  if (r.interpolation) {
    cellStart();
    p = rt::delimitedNumberChars(p, r.interpolationFlags && k >= 1 ? r.interpolationFlags[k] : 0.0, digits);
  }
  if (r.markerColumn) {
    cellStart();
    std::string cell;
    while (x.nextMarker < x.markers.size() && x.markers[x.nextMarker].kase < k) ++x.nextMarker;
    for (size_t m = x.nextMarker; m < x.markers.size() && x.markers[m].kase == k; ++m)
      cell += markerChar(x.markers[m].code);
    if (!cell.empty()) {
      out.done(p);
      out.text(quoteCell(cell, sep));
      // After the marker text only the newline remains to be written.
      p = out.room(2);
    }
  }
  *p++ = '\n';
  out.done(p);
}

// An empty string means the request can be written; channel numbers run from 1 and each must have
// data in the file.
std::string checkRequest(const DataFileView& f, const CsvRequest& r) {
  if (!f.meta) return "no file to write";
  if (r.first < 0 || r.last > f.nCases) return "the case range lies outside the file";
  if (r.channels.empty() || r.channels.size() > size_t(kMaxChannels)) return "no channels to write";
  for (int16_t c : r.channels)
    if (c < 1 || c > f.nChannels || !f.channels[size_t(c)]) return "a channel to write is not in the file";
  return {};
}

}  // namespace

bool csvRowKept(int16_t test, float v, float threshold) {
  // Tests from 125 map down by 100, so 128 acts as 28, keeping v >= threshold. A NaN sample fails
  // every test from 25 to 29.
  switch (test >= 125 ? test - 100 : test) {
    case 25: return v < threshold;
    case 26: return v <= threshold;
    case 27: return v == threshold;
    case 28: return v >= threshold;
    case 29: return v > threshold;
    default: return true;
  }
}

// Uses csvRowKept's mapping; a filter channel outside 1..nChannels, or any other test, leaves
// every row kept.
bool csvFilterActive(const CsvRequest& r, int16_t nChannels) {
  const int16_t t = r.filterTest >= 125 ? int16_t(r.filterTest - 100) : r.filterTest;
  return r.filterChannel >= 1 && r.filterChannel <= nChannels && t >= 25 && t <= 29;
}

std::string writeCsvFile(const DataFileView& file, const CsvRequest& r, const TextSink& sink,
                         const TextProgress& progress) {
  std::string error = checkRequest(file, r);
  if (!error.empty()) return error;
  try {
    CsvBuffer out(sink);
    out.text(headerText(*file.meta, r));
    // The aggregate's order must match RowContext's fields; a date day of -1 means no date text is
    // cached yet.
    RowContext x{file, r, 0, 0, 0, 0, 0, {}, 0, -1, {}};
    x.interval = decimalInterval(file.meta->info.interval);
    x.elapsedDecimals = rt::decimalsToResolve(x.interval / unitDivisor(r.timeUnits));
    x.hourDecimals = rt::decimalsToResolve(x.interval / 3600.0);
    x.startSeconds = parseStartTimeSeconds(file.meta->startTime).value_or(0);
    x.period = counterPeriod(r, x.interval);
    if (r.markerColumn) {
      x.markers = file.meta->markers;
      // A stable sort keeps markers of one case in the file's order, the order their characters
      // appear in the cell.
      std::stable_sort(x.markers.begin(), x.markers.end(),
                       [](const Marker& a, const Marker& b) { return a.kase < b.kase; });
    }
    const float* data[kMaxChannels];
    size_t n = 0;
    for (int16_t c : r.channels) data[n++] = file.channels[size_t(c)];
    const float* tested = csvFilterActive(r, file.nChannels) ? file.channels[size_t(r.filterChannel)] : nullptr;
    // At least 5 significant digits for every number column.
    const int digits = std::max(r.digits, 5);
    const int32_t total = r.last - r.first;
    // For 14500 cases the step is 100, and below 7250 cases it is 50. A refused sink is seen only
    // at these rows and at the end, and rows written in between are dropped.
    const int32_t step = std::max(total / 145, 50);
    for (int32_t k = r.first; k <= r.last; ++k) {
      if (!tested || csvRowKept(r.filterTest, tested[k], r.threshold)) writeRow(out, x, k, data, n, digits);
      if ((k - r.first) % step == 0) {
        if (out.refused()) return std::string(kTextSinkRefused);
        if (progress) progress(k - r.first, total);
      }
    }
    out.flush();
    if (out.refused()) return std::string(kTextSinkRefused);
    if (progress) progress(total, total);
    return {};
  } catch (const std::bad_alloc&) {
    return std::string(kSaveMemoryMessage);
  }
}

// Any error gives empty text; this sink always takes the chunk.
std::string csvText(const DataFileView& file, const CsvRequest& request) {
  std::string text;
  const std::string error = writeCsvFile(file, request, [&text](std::span<const uint8_t> chunk) {
    text.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return true;
  });
  return error.empty() ? text : std::string();
}

std::string markerListText(const std::vector<Marker>& markers, double interval, double startMinutes, char sep,
                           int digits) {
  const int d = std::max(digits, 5);
  // Times to the places that tell consecutive samples apart, in minutes and in hours.
  const int minuteDecimals = rt::decimalsToResolve(interval / 60.0), hourDecimals = rt::decimalsToResolve(interval / 3600.0);
  auto time = [d](double v, int decimals) {
    char buf[rt::kNumberCharsMax];
    return std::string(buf, rt::delimitedNumberChars(buf, v, rt::digitsForDecimals(v, decimals, d)));
  };
  std::string out = joinCells({"Case", "Elapsed time (min)", "Real time (h)", "Marker", "event type"}, sep);
  for (const Marker& m : markers) {
    // Time is in minutes. With startMinutes 1380 and e = 120, the hour is (120 + 1380) / 60 = 25,
    // mod 24 = 1; fmod keeps a negative sign, so a negative result is wrapped into 0..24.
    const double e = caseSeconds(double(m.kase), interval) / 60.0;
    double r = std::fmod(e / 60.0 + startMinutes / 60.0, 24.0);
    if (r < 0) r += 24.0;
    const char* event = m.code == 200 ? "begin interpolation"
                        : m.code == 199 ? "end interpolation"
                        : m.code == 82  ? "begin reference"
                        : m.code == 83  ? "end reference"
                        : m.code == 166 ? "sampling paused"
                                        : "";
    // The case as the data bar and the block window number it: the stored case + 1.
    const std::string kase = rt::PSstrLong(int64_t(m.kase) + 1);
    out += joinCells({kase, time(e, minuteDecimals), time(r, hourDecimals), markerChar(m.code), event}, sep);
  }
  return out;
}

// Only the first extension that matches exactly, case included, is removed; the cases are named
// from 1, so first 0 and last 99 read 1 and 100.
std::string blockExportName(std::string_view name, int32_t first, int32_t last) {
  for (std::string_view ext : {".KXdata", ".RIVozar", ".kxda", ".kxsc"})
    if (name.size() >= ext.size() && name.substr(name.size() - ext.size()) == ext) {
      name.remove_suffix(ext.size());
      break;
    }
  return std::string(name) + "; cases" + rt::PSstrLong(int64_t(first) + 1) + " -" + rt::PSstrLong(int64_t(last) + 1) +
         ".csv";
}

}  // namespace qv
