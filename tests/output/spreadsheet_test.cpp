/*
 * Tests the spreadsheet route's text. PRINTTABFILE turns one report's ReportInputs and
 * SpreadsheetOptions into a SpreadsheetRow, and spreadsheetHeader writes the caption line that row
 * must match. The helpers join header and row, read them back with a quote-aware parser and look
 * up each cell by its caption, so a misaligned column fails the test. basicStats builds one
 * Descriptive Stats report that every test changes as it needs. Other tests cover several results
 * per line, threaded through SpreadsheetLine from one call to the next. They also cover codes that
 * write nothing, note cells, the options window's interlocks through clickSpreadsheetOption and
 * SETTABOPTIONS, and proposed file names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/output_state.h"
#include "output/spreadsheet.h"
#include "core/stats_state.h"

using namespace qv;

namespace {

using Record = std::vector<std::string>;

// Delimited text read by the rules of RFC 4180 (any separator): fields between double quotes
// may hold separators, line ends and doubled quotes. A record ends at a line feed; nothing
// is returned for text after the last line end, so a line left open is not read.
std::vector<Record> parseDelimited(const std::string& text, char sep) {
  std::vector<Record> records;
  Record record;
  std::string field;
  // quoted is true inside a quoted field; wasQuoted records that the current field opened with a
  // quote, so a later quote cannot reopen it and text after the closing quote is flagged.
  bool quoted = false, wasQuoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote and the index skips its second half, so
      // "a""b" reads as a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == sep) {
      record.push_back(field);
      field.clear();
      wasQuoted = false;
    } else if (c == '\n') {
      record.push_back(field);
      records.push_back(record);
      record.clear();
      field.clear();
      wasQuoted = false;
    } else {
      // After a closing quote only a separator or a line feed may follow; any other character
      // reaches here with wasQuoted still set.
      EXPECT_FALSE(wasQuoted) << "text after a closing quote";
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "unclosed quote";
  return records;
}

// The times below are traced through the tests' expected cells. With interval 2 s and stored case
// 99, the block starts 198 s after 10:00:00 (startMinutes 600). That gives StrtTime 10:03:18, Hour
// 10 + 198/3600 = 10.055 and elapsed 198/60 = 3.3 min. Case 398 ends at 796 s, 10:13:16, and the
// duration is (398 − 99) · 2 = 598 s.
ReportInputs basicStats() {
  ReportInputs in;
  in.AnalysisCode = kCodeDescriptiveStats;
  in.fileName = "run1.KXdata";
  in.StartDate = "03/01/2024";
  in.StartTime = "10:00:00";
  in.interval = 2.0;
  in.startMinutes = 600.0;
  in.mass = 35.2;
  // labels[ch] names the variable; the tests expect this padded label under Variable as "O2 (%)",
  // without its trailing blanks.
  in.labels = {"", "O2 (%)                        ", "CO2 (%)"};
  in.BeginBlock = 99;
  in.EndBlock = 398;
  in.ch = 1;
  in.BeginAverage = 99;
  in.EndAverage = 398;
  in.x1float = 99;
  in.SecondXvalue = 398;
  in.nrPoints = 300;
  in.meanValue = 20.5;
  in.StandardDeviation = 0.25f;
  in.mi = 19.75f;
  in.ma = 21.125f;
  // What Descriptive Stats and a scan hand over: the same statistics, the scan's of the window
  // of 30 cases from stored case 200.
  in.statistics.begin = 99;
  in.statistics.end = 398;
  in.statistics.stats.n = 300;
  in.statistics.stats.mean = 20.5;
  in.statistics.stats.sd = 0.25f;
  in.statistics.stats.min = 19.75f;
  in.statistics.stats.max = 21.125f;
  // Scan window: stored cases 200..229 show as 201..230 and start at 400 s, 10:06:40, lasting 29 ·
  // 2 = 58 s.
  in.scan.first = 200;
  in.scan.points = 30;
  in.scan.window = in.statistics;
  return in;
}

// Starts with a separator because these ten captions follow Variable in the header.
const std::string kAnalysisCaptions =
    ",lower limit,upper limit,time within limits (sec),sum within limits (x sec),% within limits,asymptote,"
    "C.D. (%),slope of ln (per sec),change (%),time for change (sec)";
// Ten separators, one empty cell for each of the ten analysis captions above.
const std::string kNoAnalysisCells = ",,,,,,,,,,";

using Cells = std::map<std::string, std::string>;

// The cells of each row of one report under the header's captions.
std::vector<Cells> rowsByCaption(const ReportInputs& in, const SpreadsheetOptions& o, std::string_view selector = " ") {
  const char sep = spreadsheetSeparator(o);
  const SpreadsheetRow row = PRINTTABFILE(in, o, {}, selector);
  // The header is parsed first so r[0] holds the captions; each line of row.text, one per row of
  // the report, follows as its own record.
  const std::vector<Record> r = parseDelimited(spreadsheetHeader(o, 2) + row.text, sep);
  std::vector<Cells> rows;
  for (size_t k = 1; k < r.size(); ++k) {
    // A row with a different cell count than the header means the captions would be misread, so
    // nothing is returned.
    if (r[0].size() != r[k].size()) {
      ADD_FAILURE() << "header and row do not align:\n" << spreadsheetHeader(o, 2) << row.text;
      return rows;
    }
    rows.emplace_back();
    for (size_t i = 0; i < r[0].size(); ++i) rows.back()[r[0][i]] = r[k][i];
  }
  return rows;
}

// Requires exactly one row and returns an empty map otherwise, so a later lookup gives "" after
// the failure has been recorded.
Cells cellsByCaption(const ReportInputs& in, const SpreadsheetOptions& o) {
  const std::vector<Cells> rows = rowsByCaption(in, o);
  if (rows.size() != 1) {
    ADD_FAILURE() << rows.size() << " rows";
    return {};
  }
  return rows[0];
}

}  // namespace

TEST(Spreadsheet, StatisticsRowWithNoOption) {
  ReportInputs in = basicStats();
  // The N cell comes from statistics.stats.n, not nrPoints, so it shows 290 while nrPoints stays
  // 300.
  in.statistics.stats.n = 290;  // filters left out ten cases of the range
  in.labels[1] = "O2 (%), dry";
  SpreadsheetOptions o;
  EXPECT_EQ(spreadsheetHeader(o, 2), "Mean,SD,N,minimum,maximum,Variable" + kAnalysisCaptions + "\n");
  SpreadsheetRow row = PRINTTABFILE(in, o, {}, " ");
  EXPECT_TRUE(row.written);
  // The label holds a comma, so in comma format it is quoted; in the tab format below the same
  // label is written bare.
  EXPECT_EQ(row.text, " 20.5, 0.25,290, 19.75, 21.125,\"O2 (%), dry\"" + kNoAnalysisCells + "\n");
  o.UseExcelFormat = 1;
  auto tabbed = [](std::string s) {
    std::replace(s.begin(), s.end(), ',', '\t');
    return s;
  };
  EXPECT_EQ(spreadsheetHeader(o, 2), "Mean\tSD\tN\tminimum\tmaximum\tVariable" + tabbed(kAnalysisCaptions) + "\n");
  EXPECT_EQ(PRINTTABFILE(in, o, {}, " ").text,
            " 20.5\t 0.25\t290\t 19.75\t 21.125\tO2 (%), dry" + tabbed(kNoAnalysisCells) + "\n");

  // Two values have no S.D.: the report leaves it out, the row leaves its cell empty.
  o = {};
  in.statistics.stats.n = 2;
  EXPECT_EQ(cellsByCaption(in, o)["SD"], "");
}

TEST(Spreadsheet, OptionColumns) {
  SpreadsheetOptions all;
  // Every optional column on, so each case can look up any caption it expects.
  all.tabTime = all.deltatime = all.tabmass = all.tabStart = all.tabChan = all.tabMode = 1;
  all.hourColumn = all.elapsedColumn = 1;
  // dateColumn 1 gives a Day of year column; cases that set it to 2 expect a Date column in its
  // place.
  all.dateColumn = 1;

  struct Case {
    const char* what;
    int16_t code;
    void (*change)(ReportInputs&, SpreadsheetOptions&);
    std::map<std::string, std::string> expected;
  } cases[] = {
      {"statistics", 12, [](ReportInputs&, SpreadsheetOptions&) {},
       {{"Mean", " 20.5"}, {"SD", " 0.25"}, {"N", "300"}, {"Analysis", "Basic stats"},
        {"Day of year", "61"}, {"Hour", " 10.055"}, {"elapsed time @ start (min) ", " 3.3"},
        {"StrtTime", " 10:03:18  "}, {"EndTime", " 10:13:16  "}, {"Duration", " 598"},
        {"mass", " 35.2"}, {"start", "100"}, {"end", "399"}, {"Channel", "1"}, {"File", "run1.KXdata"}}},
      // Cases are numbered as the windows show them: stored cases 99..398 are 100..399.
      {"area integration", 28, [](ReportInputs&, SpreadsheetOptions&) {},
       {{"SD", ""}, {"Analysis", "integral"}, {"Duration", " 598"}, {"start", "100"}, {"end", "399"}}},
      // A window of 30 cases from stored case 200 ends at stored case 229, 58 s after its start.
      {"scan", 13, [](ReportInputs&, SpreadsheetOptions&) {},
       {{"Analysis", "mean minimum"}, {"Duration", " 58"}, {"start", "201"}, {"end", "230"},
        {"StrtTime", " 10:06:40  "}, {"elapsed time @ start (min) ", " 6.66667"}}},
      {"point-to-point scan", 47, [](ReportInputs&, SpreadsheetOptions&) {},
       {{"Analysis", "most variable (point-to-point)"}, {"Duration", " 58"}, {"start", "201"}, {"end", "230"}}},
      // The clicked points leave no range of their own: the row's date and time are the block's,
      // not the file's start with the block's date.
      {"running average", 43,
       [](ReportInputs& in, SpreadsheetOptions&) {
         // With no clicked range the row keeps the block's numbering, starting at 100. Its start
         // becomes 23:55:00 + 198 s = 23:58:18, and no EndTime is written.
         in.x1float = in.SecondXvalue = 0;
         in.StartTime = "23:55:00";
         in.startMinutes = 1435;
       },
       {{"Analysis", "run.average"}, {"StrtTime", " 23:58:18  "}, {"EndTime", ""}, {"Day of year", "61"},
        {"start", "100"}}},
      {"hour past midnight", 12,
       [](ReportInputs& in, SpreadsheetOptions&) {
         // Stored case 60 at 120 s is 7200 s after 23:00, i.e. 25:00, so Hour wraps to 1 rather
         // than 25.
         in.startMinutes = 1380;  // 23:00 + 60 cases of 2 minutes: 1500 minutes
         in.interval = 120;
         in.statistics.begin = 60;
       },
       {{"Hour", " 1"}}},
      // A block that starts exactly at midnight: hour 0 and 0:00:00 of the new day, so that a
      // date and time built from the row is the block's.
      {"block at midnight", 12,
       [](ReportInputs& in, SpreadsheetOptions& o) {
         o.dateColumn = 2;
         in.StartTime = "23:00:00";
         in.startMinutes = 1380;
         in.interval = 120;
         // 30 · 120 s = 3600 s lands on 24:00, which the row writes as hour 0, 0:00:00 of the next
         // day.
         in.statistics.begin = 30;
       },
       {{"Hour", " 0"}, {"StrtTime", " 0:00:00  "}, {"Date", "03/02/2024"}}},
      // At 100 Hz the hour carries the places that tell one sample from the next.
      {"100 Hz", 12,
       [](ReportInputs& in, SpreadsheetOptions&) {
         // Case 1 at 0.01 s is 10 h + 0.01 s: Hour 10.0000027 rounds to 10.000003, elapsed is
         // 0.01/60 min, and the duration is (398 − 1) · 0.01 = 3.97 s.
         in.interval = 0.01;
         in.statistics.begin = 1;
       },
       {{"Hour", " 10.000003"}, {"elapsed time @ start (min) ", " 1.6667E-04"}, {"Duration", " 3.97"}}},
      {"date as text", 12,
       [](ReportInputs& in, SpreadsheetOptions& o) {
         o.dateColumn = 2;
         in.StartDate = "02/28/2024";
         // 2024 is a leap year, so 198 s past 23:59 on 02/28 falls on 02/29.
         in.StartTime = "23:59:00";  // case 99 at 2 s is past midnight
       },
       {{"Date", "02/29/2024"}}},
      {"no start date", 12, [](ReportInputs& in, SpreadsheetOptions&) { in.StartDate = "00-00-2024"; },
       {{"Day of year", ""}}},
      {"scaled by half", 12,
       [](ReportInputs& in, SpreadsheetOptions&) {
         in.statistics.stats.mean = 10;
         in.statistics.stats.sd = 3;
         in.statistics.stats.min = 4;
         // The scaling pair acts as factor and offset: mean 10 · 0.5 + 1 = 6, min 4 · 0.5 + 1 = 3,
         // while the S.D. takes only the factor, 3 · 0.5 = 1.5.
         in.scaling = {0.5, 1.0};
       },
       {{"Mean", " 6"}, {"SD", " 1.5"}, {"minimum", " 3"}}},
      {"zero interval", 12, [](ReportInputs& in, SpreadsheetOptions&) { in.interval = NAN; },
       {{"Hour", ""}, {"StrtTime", ""}, {"Duration", ""}, {"Mean", " 20.5"}}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh report and the full option set, so one case's change never
    // leaks into the next.
    ReportInputs in = basicStats();
    in.AnalysisCode = c.code;
    SpreadsheetOptions o = all;
    c.change(in, o);
    const auto cells = cellsByCaption(in, o);
    for (const auto& [caption, value] : c.expected) {
      auto it = cells.find(caption);
      // ASSERT ends the whole test at the first missing caption, since the value check would be
      // meaningless.
      ASSERT_NE(it, cells.end()) << c.what << ": no column " << caption;
      EXPECT_EQ(it->second, value) << c.what << ": " << caption;
    }
  }
}

TEST(Spreadsheet, CodesWithoutARowWriteNothingAndDoNotCount) {
  SpreadsheetOptions o;
  o.UseExcelFormat = o.UseMultipleResults = 1;
  ReportInputs in = basicStats();
  // The line passed in has one result printed out of three; a code without a row must hand it back
  // unchanged.
  for (int16_t code : {16, 17, 21, 26, 36, 37, 39, 99, 11}) {
    in.AnalysisCode = code;
    const SpreadsheetRow row = PRINTTABFILE(in, o, {3, 1}, " ");
    EXPECT_FALSE(row.written) << code;
    EXPECT_EQ(row.text, "") << code;
    EXPECT_EQ(row.line.NResultsPrinted, 1) << code;
  }
  // These codes must each write a row.
  for (int16_t code : {12, 13, 14, 15, 19, 22, 23, 24, 25, 27, 28, 42, 43, 44, 47})
    EXPECT_TRUE(spreadsheetWritesRow(code)) << code;
}

TEST(Spreadsheet, ThreeResultsPerLineAlignWithTheHeader) {
  SpreadsheetOptions o;
  o.UseExcelFormat = o.UseMultipleResults = 1;
  o.tabMode = o.tabmass = o.Note_1 = o.tabTime = o.deltatime = o.hourColumn = 1;
  o.dateColumn = 1;
  // SETTABOPTIONS is called as the options window would, before the header is built.
  SETTABOPTIONS(o);

  std::string file = spreadsheetHeader(o, 3);
  // Three results per line, none printed yet; each row's returned line is fed to the next call,
  // which is the order the line count needs.
  SpreadsheetLine line{3, 0};
  ReportInputs in = basicStats();
  for (int k = 1; k <= 7; ++k) {
    in.statistics.stats.mean = in.scan.window.stats.mean = 10 * k;
    // The second result is a scan, so group two of the first line shows the scan's analysis and
    // its 58 s duration.
    in.AnalysisCode = k == 2 ? kCodeMeanMinimum : kCodeDescriptiveStats;
    const bool wantsNotes = spreadsheetRowWantsNotes(in.AnalysisCode, o, line);
    // Notes are wanted only for the first result of each line: results 1, 4 and 7.
    EXPECT_EQ(wantsNotes, k == 1 || k == 4 || k == 7) << k;
    // Notes are passed every time, but only the ones opening a line reach the file: note 1 and
    // note 4.
    const SpreadsheetRow row = PRINTTABFILE(in, o, line, " ", {"note " + std::to_string(k), ""});
    EXPECT_EQ(row.lineComplete, k % 3 == 0) << k;
    line = row.line;
    file += row.text;
  }
  const std::vector<Record> r = parseDelimited(file, '\t');
  // The seventh result opens a third line that has no line feed, and parseDelimited drops
  // unterminated text.
  ASSERT_EQ(r.size(), 3u);  // the header and two full lines; the seventh result's line is open
  const Record& header = r[0];
  EXPECT_EQ(r[1].size(), header.size());
  EXPECT_EQ(r[2].size(), header.size());

  auto column = [&](const std::string& caption) {
    for (size_t i = 0; i < header.size(); ++i)
      if (header[i] == caption) return i;
    ADD_FAILURE() << "no column " << caption;
    return size_t(0);
  };
  EXPECT_EQ(header[0], "note#1");
  EXPECT_EQ(r[1][0], "note 1");
  EXPECT_EQ(r[2][0], "note 4");
  EXPECT_EQ(r[1][column("Mean")], " 10");
  EXPECT_EQ(r[1][column("Mean 2")], " 20");
  EXPECT_EQ(r[1][column("Mean 3")], " 30");
  EXPECT_EQ(r[2][column("Mean 3")], " 60");
  EXPECT_EQ(r[1][column("mass")], " 35.2");
  // Every group has its own analysis, date, hour, times and duration, in the same order.
  const size_t group2 = column("Mean 2"), group3 = column("Mean 3");
  // Groups after the first have the same width, and the first is one column wider for mass.
  EXPECT_EQ(group3 - group2, group2 - column("Mean") - 1);  // the first group also has mass
  // Within a group Analysis sits after Mean, SD, N, minimum, maximum and Variable, at offset 6.
  EXPECT_EQ(r[1][group2 + 6], "mean minimum");
  EXPECT_EQ(header[group2 + 6], "Analysis");
  EXPECT_EQ(header[group2 + 7], "Day of year");
  EXPECT_EQ(r[1][group2 + 7], "61");
  EXPECT_EQ(header[group2 + 11], "Duration (sec) ");
  EXPECT_EQ(r[1][group2 + 11], " 58");
  // mass appears once per line while Hour repeats in every group.
  EXPECT_EQ(std::count(header.begin(), header.end(), std::string("mass")), 1);
  EXPECT_EQ(std::count(header.begin(), header.end(), std::string("Hour")), 3);
}

// Every analysis names itself and puts each of its values under a caption that says what it
// is: the label always under Variable, limits, fractions and the asymptote under captions of
// their own, nothing under minimum and maximum that is not one; a report of two rows writes
// two, the selector keeping one of them.
TEST(Spreadsheet, EveryAnalysisWritesUnderItsOwnCaptions) {
  SpreadsheetOptions o;
  o.tabMode = 1;
  const struct {
    const char* what;
    int16_t code;
    void (*set)(ReportInputs&);
    std::vector<Cells> rows;
  } cases[] = {
      {"waveform", kCodeWaveform,
       [](ReportInputs& in) {
         // Frequency is 60/2.5 = 24 per minute with S.D. 60 · 0.1/2.5² = 0.96; the amplitude row's
         // mean 5 and S.D. 0.5 match dw/dn and dxx.
         in.P = 2.5, in.StandardDeviation = 0.1f, in.dn = 10, in.dw = 50, in.dxx = 0.5;
       },
       {{{"Mean", " 24"}, {"SD", " 0.96"}, {"N", "10"}, {"minimum", ""}, {"maximum", ""}, {"Variable", "O2 (%)"},
         {"Analysis", "frequency/min"}},
        {{"Mean", " 5"}, {"SD", " 0.5"}, {"N", "10"}, {"Variable", "O2 (%)"}, {"Analysis", "amplitude"}}}},
      {"waveform without a period", kCodeWaveform, [](ReportInputs& in) { in.P = 0, in.dn = 0, in.dxx = 0.5; },
       {{{"Mean", ""}, {"SD", ""}, {"N", "0"}, {"Variable", "O2 (%)"}},
        {{"Mean", ""}, {"SD", " 0.5"}, {"Variable", "O2 (%)"}}}},
      {"pair differences", kCodePairDifferences,
       [](ReportInputs& in) {
         in.tmFloat = 12.5f, in.ts = 1.5f, in.tmi = 10, in.tma = 15, in.REnd = 6, in.nrPoints = 6;
         in.meanValue = 3, in.StandardDeviation = 0.75f, in.mi = 2, in.ma = 4;
       },
       {{{"Mean", " 12.5"}, {"SD", " 1.5"}, {"N", "6"}, {"minimum", " 10"}, {"maximum", " 15"},
         {"Analysis", "time (seconds; P.D.) "}},
        {{"Mean", " 3"}, {"SD", " 0.75"}, {"N", "6"}, {"minimum", " 2"}, {"maximum", " 4"},
         {"Analysis", "amplitude (P.D.) "}}}},
      {"time within limits, in minutes", kCodeTimeIntegration,
       [](ReportInputs& in) {
         // The mean carries minutes, written as 2.5 · 60 = 150 s, and the S.D. field carries the
         // percentage within limits.
         in.meanValue = 2.5, in.StandardDeviation = 25, in.nrPoints = 600, in.mi = 19, in.ma = 21;
         in.IntegrationUnit = 66;
       },
       {{{"Mean", ""}, {"SD", ""}, {"N", "600"}, {"minimum", ""}, {"maximum", ""}, {"Variable", "O2 (%)"},
         {"Analysis", "time within limits"}, {"lower limit", " 19"}, {"upper limit", " 21"},
         {"time within limits (sec)", " 150"}, {"% within limits", " 25"}, {"sum within limits (x sec)", ""}}}},
      {"selective sum, no fraction", kCodeSelectiveIntegration,
       [](ReportInputs& in) {
         // A not-a-number S.D. leaves the percentage cell empty.
         in.meanValue = 4, in.StandardDeviation = NAN, in.nrPoints = 600, in.mi = 19, in.ma = 21;
         in.IntegrationUnit = 65;
       },
       {{{"Mean", ""}, {"Analysis", "sum within limits"}, {"lower limit", " 19"}, {"upper limit", " 21"},
         {"sum within limits (x sec)", " 4"}, {"% within limits", ""}}}},
      {"event count", kCodeEventCounter,
       [](ReportInputs& in) {
         in.mi = 1, in.ma = 5;
         // Each event list reads as count, mean, S.D., minimum, maximum. The below list has no
         // S.D., so its SD cell is empty.
         in.events.above = {3, 4.5, 0.5, 4, 5};
         in.events.below = {1, 2, NAN, 2, 2};
       },
       {{{"Mean", " 4.5"}, {"SD", " 0.5"}, {"N", "3"}, {"minimum", " 4"}, {"maximum", " 5"},
         {"Analysis", "events above upper limit (durations, sec)"}, {"lower limit", " 1"}, {"upper limit", " 5"}},
        {{"Mean", " 2"}, {"SD", ""}, {"N", "1"}, {"Analysis", "events below lower limit (durations, sec)"},
         {"lower limit", " 1"}, {"upper limit", " 5"}}}},
      {"asymptote", kCodeAsymptote,
       [](ReportInputs& in) {
         in.sumy2 = 18.5f, in.meanValue = 99.5, in.nPoints = 300, in.ValueOfB = -0.01f, in.interval = 2;
         // The slope per second is −0.01/2 = −0.005, and the time for change is −0.693147/−0.005 =
         // 138.6294 s.
         in.SlopeID = 6, in.slope = -0.693147f;
       },
       {{{"Mean", ""}, {"SD", ""}, {"N", "300"}, {"minimum", ""}, {"maximum", ""}, {"Variable", "O2 (%)"},
         {"Analysis", "asymptote"}, {"asymptote", " 18.5"}, {"C.D. (%)", " 99.5"}, {"slope of ln (per sec)", "-5E-03"},
         {"change (%)", "50"}, {"time for change (sec)", " 138.6294"}}}},
  };
  for (const auto& c : cases) {
    ReportInputs in = basicStats();
    in.AnalysisCode = c.code;
    c.set(in);
    const std::vector<Cells> rows = rowsByCaption(in, o);
    // Two-row reports must yield two records, and a one-row report only one.
    ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
    for (size_t k = 0; k < rows.size(); ++k)
      for (const auto& [caption, value] : c.rows[k]) {
        const auto it = rows[k].find(caption);
        ASSERT_NE(it, rows[k].end()) << c.what << ": no column " << caption;
        EXPECT_EQ(it->second, value) << c.what << ", row " << k + 1 << ": " << caption;
      }
  }

  ReportInputs in = basicStats();
  in.AnalysisCode = kCodeWaveform;
  in.P = 2.5, in.dn = 10, in.dw = 50;
  // The selector keeps one row of a two-row report: here the "A" and "f" selectors each keep a
  // different row, and the event counter keeps one row for "a".
  EXPECT_EQ(rowsByCaption(in, o, "A").at(0).at("Analysis"), "amplitude");
  EXPECT_EQ(rowsByCaption(in, o, "f").at(0).at("Analysis"), "frequency/min");
  in.AnalysisCode = kCodeEventCounter;
  EXPECT_EQ(rowsByCaption(in, o, "a").size(), 1u);
}

TEST(Spreadsheet, CsvReadsBackIntoItsColumns) {
  SpreadsheetOptions o;
  o.Note_2 = o.tabChan = o.tabMode = o.tabTime = 1;
  // Besides giving button states, SETTABOPTIONS turns Note_1 on because Note_2 is set, as the next
  // assertion checks.
  SETTABOPTIONS(o);
  ASSERT_EQ(o.Note_1, 1);
  ReportInputs in = basicStats();
  // Quotes and commas in the label, file name and notes must come back intact through CSV quoting.
  in.labels[1] = "O2 \"dry\", scrubbed";
  in.fileName = "mouse 4, day 2.KXdata";
  std::string file = spreadsheetHeader(o, 2);
  file += PRINTTABFILE(in, o, {}, " ", {"fasted, 12 h", "said \"ok\""}).text;
  in.AnalysisCode = kCodeAreaIntegration;
  file += PRINTTABFILE(in, o, {}, " ", {"", ""}).text;

  const std::vector<Record> r = parseDelimited(file, ',');
  ASSERT_EQ(r.size(), 3u);
  const Record header{"note#1", "note#2", "Mean", "SD", "N", "minimum", "maximum", "Variable",
                      "Analysis", "StrtTime", "EndTime", "Channel", "File"};
  // Only the leading cells are compared; the analysis captions after File are checked by count
  // below.
  EXPECT_EQ(Record(r[0].begin(), r[0].begin() + std::ptrdiff_t(header.size())), header);
  EXPECT_EQ(Record(r[1].begin(), r[1].begin() + std::ptrdiff_t(header.size())),
            (Record{"fasted, 12 h", "said \"ok\"", " 20.5", " 0.25", "300", " 19.75", " 21.125",
                    "O2 \"dry\", scrubbed", "Basic stats", " 10:03:18  ", " 10:13:16  ", "1",
                    "mouse 4, day 2.KXdata"}));
  EXPECT_EQ(r[2].size(), r[0].size());
  EXPECT_EQ(r[2][0], "");  // an empty note is an empty cell
  EXPECT_EQ(r[2][3], "");  // an integral has no S.D.
  EXPECT_EQ(r[2][8], "integral");
}

TEST(Spreadsheet, NoteCells) {
  SpreadsheetOptions o;
  EXPECT_EQ(TabFileCommentsText(o, {"a", "b"}), "");
  o.Note_1 = 1;
  // Each note cell is followed by its separator, so the notes text can be placed directly before
  // Mean.
  EXPECT_EQ(TabFileCommentsText(o, {"", "b"}), ",");  // an empty note is a lone separator
  o.Note_2 = 1;
  // A TAB is quoted in a comma file too: a reader that sniffs the separator would cut at it.
  EXPECT_EQ(TabFileCommentsText(o, {"dose\t2", "ok; fed"}), "\"dose\t2\",ok; fed,");
  o.UseExcelFormat = 1;
  EXPECT_EQ(TabFileCommentsText(o, {"dose\t2", "ok"}), "\"dose\t2\"\tok\t");
  const std::string longNote(300, 'x');
  // A note longer than kMaxNoteChars is cut to that many characters, and an empty second note
  // still writes its separator.
  EXPECT_EQ(TabFileCommentsText(o, {longNote, ""}), std::string(kMaxNoteChars, 'x') + "\t\t");
}

TEST(Spreadsheet, OptionsWindowInterlocks) {
  SpreadsheetOptions o;
  OptionButtonStates b = SETTABOPTIONS(o);
  // State 0 marks a dimmed button; clicking it leaves its option as it was.
  EXPECT_EQ(b.state[10], 0);  // dimmed without the Excel format
  o = clickSpreadsheetOption(o, 10);
  EXPECT_EQ(o.UseMultipleResults, 0);
  o = clickSpreadsheetOption(o, 9);
  o = clickSpreadsheetOption(o, 10);
  EXPECT_EQ(o.UseMultipleResults, 1);
  // State 2 marks a button shown as on.
  EXPECT_EQ(SETTABOPTIONS(o).state[10], 2);
  o = clickSpreadsheetOption(o, 9);  // the switch keeps its value while dimmed
  EXPECT_EQ(o.UseMultipleResults, 1);
  EXPECT_EQ(SETTABOPTIONS(o).state[10], 0);

  o = clickSpreadsheetOption(o, 8);  // a second note needs the first
  EXPECT_EQ(o.Note_1, 1);
  EXPECT_EQ(o.Note_2, 1);
  o = clickSpreadsheetOption(o, 7);  // no first note, no second
  EXPECT_EQ(o.Note_1, 0);
  EXPECT_EQ(o.Note_2, 0);

  // Buttons 12 and 13 choose the date column's form: 12 sets 1 and 13 sets 2. Clicking 13 while it
  // is chosen sets it back to 0, and only the chosen button shows 2.
  o = clickSpreadsheetOption(o, 12);
  EXPECT_EQ(o.dateColumn, 1);
  o = clickSpreadsheetOption(o, 13);
  EXPECT_EQ(o.dateColumn, 2);
  b = SETTABOPTIONS(o);
  EXPECT_EQ(b.state[12], 1);
  EXPECT_EQ(b.state[13], 2);
  o = clickSpreadsheetOption(o, 13);
  EXPECT_EQ(o.dateColumn, 0);

  for (int button : {1, 2, 3, 4, 5, 6, 11, 14}) {
    // Each of these buttons, clicked once from default options, must show as on.
    SpreadsheetOptions after = clickSpreadsheetOption({}, button);
    EXPECT_EQ(SETTABOPTIONS(after).state[button], 2) << button;
  }

  // The comma format proposes .csv and the Excel format .txt; the text route adds no extension.
  EXPECT_EQ(proposedResultsName("run1.KXdata", kRouteSpreadsheet, o), "run1.KXdata results.csv");
  o.UseExcelFormat = 1;
  EXPECT_EQ(proposedResultsName("run1.KXdata", kRouteSpreadsheet, o), "run1.KXdata results.txt");
  EXPECT_EQ(proposedResultsName("run1.KXdata", kRouteTextFile, o), "run1.KXdata results");
}
