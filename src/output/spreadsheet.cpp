#include "output/spreadsheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/case_time.h"
#include "core/command_table.h"
#include "core/output_state.h"
#include "core/shown_case.h"
#include "formats/calendar.h"
#include "formats/cell_quoting.h"
#include "output/result_text.h"
#include "runtime/number_chars.h"
#include "runtime/utf8.h"
#include "output/area_integral.h"
#include "output/stats_text.h"

namespace qv {

namespace {

bool on(int16_t v) { return v != 0; }
int16_t flip(int16_t v) { return v != 0 ? 0 : 1; }

bool firstNoteOn(const SpreadsheetOptions& o) { return on(o.Note_1) || on(o.Note_2); }

// The spreadsheet row of a code; a code of 12 or more that no command declares writes the
// statistics.
SheetRow sheetRowOf(int16_t code) {
  if (code < kCodeDescriptiveStats) return SheetRow::None;
  const Report* r = reportOf(code);
  return r ? r->sheet : SheetRow::Statistics;
}

bool isScan(int16_t code) {
  const Report* r = reportOf(code);
  return r && r->text == TextReport::Scan;
}

int16_t resultsPerLine(const SpreadsheetLine& line) {
  return line.NMultipleResults < 2 ? 2 : (line.NMultipleResults > 15 ? 15 : line.NMultipleResults);
}

std::string join(const std::vector<std::string>& cells, char sep) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += sep;
    out += cells[i];
  }
  return out;
}

// The captions of the values that are no mean, S.D., count or extreme of a channel's
// values: the limits of the time integration, the event count and the selective sum, their
// results, and the asymptote's. Every group of a line has them after its option columns, so
// that every analysis writes each of its values under a caption that says what it is.
enum AnalysisColumn : size_t {
  kLowerLimit,
  kUpperLimit,
  kTimeWithin,
  kSumWithin,
  kPercentWithin,
  kAsymptote,
  kDetermination,
  kLnSlope,
  kChange,
  kTimeForChange,
  kAnalysisColumns
};
constexpr const char* kAnalysisCaptions[kAnalysisColumns] = {
    "lower limit",       "upper limit", "time within limits (sec)", "sum within limits (x sec)",
    "% within limits",   "asymptote",   "C.D. (%)",                 "slope of ln (per sec)",
    "change (%)",        "time for change (sec)"};

// The columns after Variable that every group of a line has, captioned as the header
// writes them (later groups keep their own time and duration captions).
void appendTrailingCaptions(std::vector<std::string>& c, const SpreadsheetOptions& o,
                            bool firstGroup) {
  if (on(o.tabMode)) c.push_back("Analysis");
  if (on(o.dateColumn)) c.push_back(o.dateColumn == 1 ? "Day of year" : "Date");
  if (on(o.hourColumn)) c.push_back("Hour");
  if (on(o.elapsedColumn)) c.push_back("elapsed time @ start (min) ");
  if (on(o.tabTime)) {
    c.push_back(firstGroup ? "StrtTime" : "StartTime");
    c.push_back("EndTime");
  }
  if (on(o.deltatime)) c.push_back(firstGroup ? "Duration" : "Duration (sec) ");
  if (on(o.tabmass) && firstGroup) c.push_back("mass");
  if (on(o.tabStart)) {
    c.push_back("start");
    c.push_back("end");
  }
  if (on(o.tabChan)) {
    c.push_back("Channel");
    c.push_back("File");
  }
  for (const char* caption : kAnalysisCaptions) c.push_back(caption);
}

// What one report writes, with the line's place it takes.
struct RowContext {
  const ReportInputs& in;
  const SpreadsheetOptions& o;
  char sep;
  bool multiple;
  bool firstOfLine;
  bool lastOfLine;

  // A number that is not defined (a division by zero, a statistic of too few values) is an
  // empty cell, which pandas and R read as missing.
  std::string number(double x) const {
    return std::isfinite(x) ? reportNumber(x, in.significantFigures) : std::string();
  }
  // A time or duration to the places that tell samples `step` seconds' worth apart, or more
  // where the significant figures ask for more.
  std::string time(double x, double step) const {
    if (!std::isfinite(x)) return std::string();
    return reportNumber(x, rt::digitsForDecimals(x, rt::decimalsToResolve(step), in.significantFigures));
  }
  std::string count(double x) const {
    return std::isfinite(x) && std::fabs(x) < 1e15 ? wholeNumber((long long)x) : std::string();
  }
  std::string text(std::string_view s) const { return quoteCell(s, sep); }
  std::string clock(double kase) const {
    const double m = clockMinutes(kase, in.interval, in.startMinutes);
    return std::isfinite(m) ? MakeTimeString(m) : std::string();
  }
  std::string lineEnd() const { return !multiple || lastOfLine ? "\n" : std::string(1, sep); }
};

// The values of one row of a report, each a cell's text ("" where the analysis has none).
struct RowValues {
  std::string mean, sd, n, minimum, maximum;
  std::string name;  // of the "Analysis" column
  std::array<std::string, kAnalysisColumns> analysis{};
};

// The stored cases a report's row speaks of: the statistics window's and the area
// integration's own limits, the window a scan found, else the block (the clicked-point tools
// and the waveform leave no range of their own). Its date, clock times, hour, elapsed time,
// duration and case numbers all name these cases, so that a date and time built from the row
// is the time the plot's readout gives its first case.
struct CaseRange {
  int64_t first = 0, last = 0;
};
CaseRange resultCases(const ReportInputs& in) {
  const int16_t code = in.AnalysisCode;
  if (code == kCodeDescriptiveStats) return {in.statistics.begin, in.statistics.end};
  if (code == kCodeAreaIntegration) return {in.BeginAverage, in.EndAverage};
  if (isScan(code)) return {in.scan.first, int64_t(in.scan.first) + std::max(in.scan.points, int32_t(1)) - 1};
  return {in.BeginBlock, in.EndBlock};
}

std::string dateCell(const RowContext& r) {
  const ReportInputs& in = r.in;
  const auto start = parseStartDate(in.StartDate);
  const auto seconds = parseStartTimeSeconds(in.StartTime);
  if (!start || !seconds) return "";
  const auto date = dateAtCase(*start, *seconds, in.interval, double(resultCases(in).first));
  if (!date) return "";
  return r.o.dateColumn == 1 ? wholeNumber(dayOfYear(*date)) : monthDayYearText(*date);
}

// The hour of the day, 0 up to 24: midnight is hour 0 of the date the date column gives.
std::string hourCell(const RowContext& r) {
  double t = clockMinutes(double(resultCases(r.in).first), r.in.interval, r.in.startMinutes);
  if (!std::isfinite(t)) return "";
  t = std::fmod(t, 1440.0);
  if (t < 0.0) t += 1440.0;
  return r.time(t / 60.0, r.in.interval / 3600.0);
}

// One group of a line: the values, the label, the option columns and the analysis columns.
std::string groupText(const RowContext& r, const RowValues& v) {
  const ReportInputs& in = r.in;
  const SpreadsheetOptions& o = r.o;
  const int16_t code = in.AnalysisCode;
  std::vector<std::string> c{v.mean, v.sd, v.n, v.minimum, v.maximum, r.text(in.label(in.ch))};
  if (on(o.tabMode)) c.push_back(r.text(v.name));
  const CaseRange cases = resultCases(in);
  if (on(o.dateColumn)) c.push_back(dateCell(r));
  if (on(o.hourColumn)) c.push_back(hourCell(r));
  if (on(o.elapsedColumn)) c.push_back(r.time(caseSeconds(double(cases.first), in.interval) / 60.0, in.interval / 60.0));
  if (on(o.tabTime)) {
    c.push_back(r.clock(double(cases.first)));
    c.push_back(code == kCodeRunningAverage ? std::string() : r.clock(double(cases.last)));
  }
  if (on(o.deltatime)) c.push_back(r.time(caseSeconds(double(cases.last - cases.first), in.interval), in.interval));
  if (on(o.tabmass) && r.firstOfLine) c.push_back(r.number(in.mass));
  if (on(o.tabStart)) {
    c.push_back(wholeNumber(shownCase(cases.first)));
    c.push_back(wholeNumber(shownCase(cases.last)));
  }
  if (on(o.tabChan)) {
    c.push_back(wholeNumber(in.ch));
    c.push_back(r.text(in.fileName));
  }
  for (const std::string& cell : v.analysis) c.push_back(cell);
  return join(c, r.sep) + r.lineEnd();
}

// The statistics of a block (descriptive statistics, scans, integrals, running averages),
// scaled as the results scaling asks.
RowValues statisticsRow(const RowContext& r) {
  const ReportInputs& in = r.in;
  const int16_t code = in.AnalysisCode;
  const ResultScaling& s = in.scaling;
  RowValues v;
  if (code == kCodeAreaIntegration) {
    v.mean = r.number(scaledIntegral(in.meanValue, in.nrPoints, s, in.IntegrationMode, in.IntegrationUnit,
                                     in.interval));
    v.n = wholeNumber(in.nrPoints > 0 ? in.nrPoints : 0);
    v.minimum = r.number(s.level(in.mi));
    v.maximum = r.number(s.level(in.ma));
  } else {
    const BlockStats st = statisticsOf(in).stats;
    v.mean = r.number(s.level(st.mean));
    // Fewer than three values have no S.D., as the report and the window show none.
    if (st.n > 2) v.sd = r.number(s.spread(st.sd));
    v.n = wholeNumber(st.n > 0 ? st.n : 0);
    v.minimum = r.number(s.level(st.min));
    v.maximum = r.number(s.level(st.max));
  }
  v.name = analysisName(code);
  return v;
}

// Time within limits and the selective sum: the count of samples, the limits and the result in
// seconds (the window's unit is the user's choice of the moment, the caption's is fixed).
RowValues withinLimitsRow(const RowContext& r) {
  const ReportInputs& in = r.in;
  const double seconds = integrationDivisor(in.IntegrationUnit);
  RowValues v;
  v.n = wholeNumber(in.nrPoints > 0 ? in.nrPoints : 0);
  v.name = analysisName(in.AnalysisCode);
  v.analysis[kLowerLimit] = r.number(in.mi);
  v.analysis[kUpperLimit] = r.number(in.ma);
  v.analysis[in.AnalysisCode == kCodeTimeIntegration ? kTimeWithin : kSumWithin] = r.number(in.meanValue * seconds);
  v.analysis[kPercentWithin] = r.number(in.StandardDeviation);
  return v;
}

// One side of the event count: the events and the statistics of their durations.
RowValues eventsRow(const RowContext& r, bool above) {
  const EventSideValues& e = above ? r.in.events.above : r.in.events.below;
  RowValues v;
  v.mean = r.number(e.mean);
  v.sd = r.number(e.sd);
  v.n = wholeNumber(e.events);
  v.minimum = r.number(e.min);
  v.maximum = r.number(e.max);
  v.name = analysisName(kCodeEventCounter, above ? 1 : 2);
  v.analysis[kLowerLimit] = r.number(r.in.mi);
  v.analysis[kUpperLimit] = r.number(r.in.ma);
  return v;
}

// The asymptote: the cases fitted, the level found, how well the line fits, its slope and the
// time it gives for the chosen change, per second.
RowValues asymptoteRow(const RowContext& r) {
  const ReportInputs& in = r.in;
  static const char* const kPercent[] = {"", "1", "5", "10", "25", "33", "50", "67", "75", "90", "95"};
  const double kPerSecond = in.interval > 0.0 ? double(in.ValueOfB) / in.interval : NAN;
  RowValues v;
  v.n = wholeNumber(in.nPoints > 0 ? in.nPoints : 0);
  v.name = analysisName(kCodeAsymptote);
  v.analysis[kAsymptote] = r.number(in.sumy2);
  v.analysis[kDetermination] = r.number(in.meanValue);
  v.analysis[kLnSlope] = r.number(kPerSecond);
  v.analysis[kChange] = in.SlopeID >= 1 && in.SlopeID <= 10 ? kPercent[in.SlopeID] : "99";
  v.analysis[kTimeForChange] = r.number(kPerSecond != 0.0 ? double(in.slope) / kPerSecond : NAN);
  return v;
}

// The frequency (or time) row and the amplitude row of a waveform analysis and of the pair
// differences, no results scaling.
RowValues waveformRow(const RowContext& r, bool firstRow) {
  const ReportInputs& in = r.in;
  RowValues v;
  if (in.AnalysisCode == kCodeWaveform) {
    v.mean = firstRow ? r.number(60.0 / in.P) : r.number(in.dw / in.dn);
    v.sd = firstRow ? r.number(60.0 * in.StandardDeviation / (in.P * in.P)) : r.number(in.dxx);
    v.n = r.count(in.dn);
  } else {
    v.mean = r.number(firstRow ? in.tmFloat : in.meanValue);
    if (in.nrPoints > 2) v.sd = r.number(firstRow ? in.ts : in.StandardDeviation);
    v.n = wholeNumber(in.REnd);
    v.minimum = r.number(firstRow ? in.tmi : in.mi);
    v.maximum = r.number(firstRow ? in.tma : in.ma);
  }
  v.name = analysisName(in.AnalysisCode, firstRow ? 1 : 2);
  return v;
}

// The values of one row of the report, as its code's spreadsheet row lays them out.
RowValues rowValues(const RowContext& r, SheetRow sheet, bool firstRow) {
  switch (sheet) {
    case SheetRow::Waveform:
    case SheetRow::PairDifferences: return waveformRow(r, firstRow);
    case SheetRow::Events: return eventsRow(r, firstRow);
    case SheetRow::Asymptote: return asymptoteRow(r);
    case SheetRow::WithinLimits: return withinLimitsRow(r);
    case SheetRow::None:
    case SheetRow::Statistics: break;
  }
  return statisticsRow(r);
}

bool selectorIs(std::string_view selector, char letter) {
  return selector.size() == 1 && (selector[0] == letter || selector[0] == letter + ('a' - 'A'));
}

}  // namespace

char spreadsheetSeparator(const SpreadsheetOptions& o) { return on(o.UseExcelFormat) ? '\t' : ','; }

std::string TabFileCommentsText(const SpreadsheetOptions& o, const SpreadsheetNotes& notes) {
  const char sep = spreadsheetSeparator(o);
  std::string t;
  if (firstNoteOn(o)) t += quoteCell(rt::leftChars(notes.note1, kMaxNoteChars), sep) + sep;
  if (on(o.Note_2)) t += quoteCell(rt::leftChars(notes.note2, kMaxNoteChars), sep) + sep;
  return t;
}

OptionButtonStates SETTABOPTIONS(SpreadsheetOptions& o) {
  if (on(o.Note_2)) o.Note_1 = 1;
  OptionButtonStates b;
  auto state = [](int16_t v) { return int16_t(v != 0 ? 2 : 1); };
  b.state[1] = state(o.tabTime);
  b.state[2] = state(o.deltatime);
  b.state[3] = state(o.tabmass);
  b.state[4] = state(o.tabStart);
  b.state[5] = state(o.tabChan);
  b.state[6] = state(o.tabMode);
  b.state[7] = state(o.Note_1);
  b.state[8] = state(o.Note_2);
  b.state[9] = state(o.UseExcelFormat);
  b.state[10] = on(o.UseExcelFormat) ? state(o.UseMultipleResults) : int16_t(0);
  b.state[11] = state(o.hourColumn);
  b.state[12] = state(o.dateColumn == 1);
  b.state[13] = state(o.dateColumn == 2);
  b.state[14] = state(o.elapsedColumn);
  return b;
}

SpreadsheetOptions clickSpreadsheetOption(SpreadsheetOptions o, int button) {
  switch (button) {
    case 1: o.tabTime = flip(o.tabTime); break;
    case 2: o.deltatime = flip(o.deltatime); break;
    case 3: o.tabmass = flip(o.tabmass); break;
    case 4: o.tabStart = flip(o.tabStart); break;
    case 5: o.tabChan = flip(o.tabChan); break;
    case 6: o.tabMode = flip(o.tabMode); break;
    case 7:
      o.Note_1 = flip(o.Note_1);
      if (!on(o.Note_1)) o.Note_2 = 0;
      break;
    case 8: o.Note_2 = flip(o.Note_2); break;
    case 9: o.UseExcelFormat = flip(o.UseExcelFormat); break;
    case 10:
      if (on(o.UseExcelFormat)) o.UseMultipleResults = flip(o.UseMultipleResults);
      break;
    case 11: o.hourColumn = flip(o.hourColumn); break;
    case 12: o.dateColumn = o.dateColumn == 1 ? 0 : 1; break;
    case 13: o.dateColumn = o.dateColumn == 2 ? 0 : 2; break;
    case 14: o.elapsedColumn = flip(o.elapsedColumn); break;
    default: break;
  }
  SETTABOPTIONS(o);
  return o;
}

std::string proposedResultsName(std::string_view fileName, int16_t route,
                                const SpreadsheetOptions& o) {
  std::string name = std::string(fileName) + " results";
  if (route == kRouteSpreadsheet) name += on(o.UseExcelFormat) ? ".txt" : ".csv";
  return name;
}

std::string spreadsheetHeader(const SpreadsheetOptions& o, int16_t NMultipleResults) {
  std::vector<std::string> c;
  if (firstNoteOn(o)) c.push_back("note#1");
  if (on(o.Note_2)) c.push_back("note#2");
  for (const char* caption : {"Mean", "SD", "N", "minimum", "maximum", "Variable"}) c.push_back(caption);
  appendTrailingCaptions(c, o, true);
  if (on(o.UseMultipleResults)) {
    const int16_t n = resultsPerLine({NMultipleResults, 0});
    for (int k = 2; k <= n; ++k) {
      c.push_back("Mean" + blankedNumber(k));
      for (const char* caption : {"SD", "N", "minimum", "maximum", "Variable"}) c.push_back(caption);
      appendTrailingCaptions(c, o, false);
    }
  }
  const char sep = spreadsheetSeparator(o);
  for (std::string& caption : c) caption = quoteCell(caption, sep);
  return join(c, sep) + "\n";
}

bool spreadsheetWritesRow(int16_t code) { return sheetRowOf(code) != SheetRow::None; }

std::string analysisName(int16_t code, int row) {
  const Report* r = reportOf(code);
  if (!r) return "";
  return row != 1 && *r->sheetName2 ? r->sheetName2 : r->sheetName;
}

bool spreadsheetRowWantsNotes(int16_t code, const SpreadsheetOptions& o, const SpreadsheetLine& line) {
  if (!spreadsheetWritesRow(code) || !firstNoteOn(o)) return false;
  if (!on(o.UseMultipleResults)) return true;
  return line.NResultsPrinted + 1 > resultsPerLine(line) || line.NResultsPrinted < 1;
}

SpreadsheetRow PRINTTABFILE(const ReportInputs& in, const SpreadsheetOptions& o,
                            const SpreadsheetLine& line, std::string_view selector,
                            const SpreadsheetNotes& notes) {
  SpreadsheetRow row;
  row.line = line;
  if (!spreadsheetWritesRow(in.AnalysisCode)) return row;

  // The rows of the report: two for the waveform, the pair differences and the event count
  // (the selector "A" keeps the second only, "F" the first only), one for the others.
  const SheetRow sheet = sheetRowOf(in.AnalysisCode);
  const bool twoRows = sheet == SheetRow::Waveform || sheet == SheetRow::PairDifferences || sheet == SheetRow::Events;
  std::vector<bool> rows;  // true: the first row
  if (!twoRows) rows = {true};
  else {
    if (!selectorIs(selector, 'A')) rows.push_back(true);
    if (!selectorIs(selector, 'F')) rows.push_back(false);
  }

  // Each row takes its own place on the line, as its own group of columns.
  const bool multiple = on(o.UseMultipleResults);
  const int16_t perLine = resultsPerLine(line);
  std::string t;
  for (const bool first : rows) {
    int16_t place = 1;
    if (multiple) {
      place = int16_t(row.line.NResultsPrinted + 1);
      if (place > perLine || place < 1) place = 1;
      row.line.NResultsPrinted = place;
    }
    const RowContext r{in, o, spreadsheetSeparator(o), multiple, place == 1, place == perLine};
    if (r.firstOfLine && firstNoteOn(o)) t += TabFileCommentsText(o, notes);
    t += groupText(r, rowValues(r, sheet, first));
    row.lineComplete = !multiple || r.lastOfLine;
  }
  row.written = true;
  row.text = std::move(t);
  return row;
}

}  // namespace qv
