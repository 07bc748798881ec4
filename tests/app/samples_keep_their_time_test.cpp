// A sample keeps its time, over every command that resamples, blocks or labels samples by time.
// The recording is a ramp whose value is its own time: the sample that the data bar shows at t
// seconds reads t, so a value found anywhere names the time it was measured. After each command
// every case holds a value within one original interval of its own time, and every case
// number, clock, hour, elapsed time and date a window, report, row or file prints for a sample
// is the one the plot's readout shows for it. The FFT runs on a sine: its readout names only a
// frequency the transform holds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/case_time.h"
#include "core/output_state.h"
#include "core/shown_case.h"
#include "formats/csv_export.h"
#include "datafiles/merge.h"
#include "datafiles/resample.h"
#include "editing/lag_shift.h"
#include "fitting/event_count.h"
#include "fitting/event_details.h"
#include "formats/calendar.h"
#include "output/report_blocks.h"
#include "output/spreadsheet.h"
#include "plot/data_bar_texts.h"
#include "rhythm/fft_spectrum.h"
#include "rhythm/stepped_sampling.h"

using namespace qv;

namespace {

constexpr double kStartMinutes = 23 * 60 + 58;  // 23:58:00 on New Year's Eve

// `n` cases at `dt` seconds whose samples read their own elapsed time; entry 0 holds the first.
DataFile ramp(int32_t n, float dt, double startSeconds = 0) {
  DataFile f;
  f.nCases = n;
  f.nChannels = 2;
  for (int c = 0; c <= 2; ++c) {
    f.channels[size_t(c)] = allocateSamples(n);
    for (int32_t k = 0; k <= n; ++k) f.channels[size_t(c)][k] = float(startSeconds + double(k) * double(dt));
  }
  f.channels[0][0] = f.channels[1][0] = f.channels[2][0] = float(startSeconds + dt);
  f.meta.info.interval = dt;
  f.meta.info.start = float(kStartMinutes);
  f.meta.startDate = "12/31/2023";
  f.meta.startTime = "23:58:00";
  f.meta.labels[1] = "time";
  f.meta.labels[2] = "time too";
  return f;
}

// What the plot's readout shows for stored case k: its number, elapsed seconds, clock and date.
// The interval is a float in a file: 0.01 s is 0.0099999998 s, and the readout counts it as 0.01.
struct Readout {
  int64_t kase;
  double seconds;
  std::string clock;  // h:mm:ss
  double hour;        // the clock as hours of the day
  CivilDate date;
};
Readout readout(int64_t k, double dt) {
  const double seconds = caseSeconds(double(k), dt);
  const double minutes = seconds / 60.0 + kStartMinutes;
  const std::string clock = plot::clockText(minutes);
  const double hour = std::fmod(minutes, 1440.0) / 60.0;
  const CivilDate date = *dateAtCase(*parseStartDate("12/31/2023"), kStartMinutes * 60, dt, double(k));
  return {shownCase(k), seconds, clock, hour, date};
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::vector<std::string>> csvRows(const std::string& text, char sep = ',') {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream l(line);
    for (std::string cell; std::getline(l, cell, sep);) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

std::vector<float> channelOf(const DataFile& f, int c) {
  return {f.channels[size_t(c)].get(), f.channels[size_t(c)].get() + f.nCases + 1};
}

// Cases 1..n of a resampled ramp against their own times at `dt`: each holds a value of less
// than one original interval `held` away (a gap is no value and passes). From case `from` on.
void valuesAtTheirTimes(const std::vector<float>& v, double dt, double held, int64_t from = 1) {
  for (int64_t t = from; t < int64_t(v.size()); ++t) {
    if (std::isnan(v[size_t(t)])) continue;
    ASSERT_LT(std::fabs(double(v[size_t(t)]) - double(t) * dt), held * (1 - 1e-6))
        << "case " << t << " at " << double(t) * dt << " s holds the sample of " << v[size_t(t)] << " s";
  }
}

void adjustTimeScaleKeepsTimes() {
  for (float to : {2.0f, 3.0f, 2.5f, 0.4f, 0.5f, 7.0f}) {
    SCOPED_TRACE("1 s to " + std::to_string(to) + " s");
    DataFile f = ramp(600, 1.0f);
    f.meta.markers = {{100, 65}, {457, 66}};
    ASSERT_EQ(adjustTimeScale(f, to), TimeScaleRefusal::None);
    valuesAtTheirTimes(channelOf(f, 1), to, 1.0);
    // A marker sits on the case whose sample is the marked one's, or the last kept before it.
    for (const Marker& m : f.meta.markers) {
      const double marked = m.code == 65 ? 100 : 457;
      const double at = f.channels[1][m.kase];
      EXPECT_LE(at, marked);
      EXPECT_GT(at, marked - std::max(1.0, double(to))) << m.kase;
    }
  }
}

void mergeKeepsTimes() {
  // Appended: the second file goes on where the first ends (100 s), at its own interval.
  for (float dtB : {2.0f, 0.5f, 0.3f, 1.0f}) {
    SCOPED_TRACE("append at " + std::to_string(dtB) + " s");
    const DataFile a = ramp(100, 1.0f);
    const DataFile b = ramp(300, dtB, 100.0);
    MergeChoices c;
    c.picker.fill(1);
    c.interval = IntervalChoice::Adjust;
    const MergeResult r = appendFiles(viewOf(a), b, c);
    ASSERT_TRUE(r.file);
    valuesAtTheirTimes(channelOf(*r.file, 1), 1.0, double(dtB));
  }
  // Stacked: the added channel's samples at the file in use's interval.
  for (float dtB : {10.0f, 0.25f, 3.0f}) {
    SCOPED_TRACE("stack at " + std::to_string(dtB) + " s");
    const DataFile a = ramp(500, 1.0f);
    const DataFile b = ramp(int32_t(400 / dtB), dtB);
    MergeChoices c;
    c.picker[1] = 1;
    c.interval = IntervalChoice::Adjust;
    const MergeResult r = stackFiles(viewOf(a), b, c);
    ASSERT_TRUE(r.file);
    valuesAtTheirTimes(channelOf(*r.file, 3), 1.0, double(dtB));
  }
}

void steppedBlocksKeepTimes() {
  for (float dt : {1.0f, 0.5f, 0.3f}) {
    SCOPED_TRACE("60 s of every 300 s at " + std::to_string(dt) + " s");
    const int32_t n = int32_t(7200 / dt);
    const DataFile f = ramp(n, dt);
    const int64_t start = shownCase(n / 2);
    const auto l = steppedLayout(60, 240, dt, shownCase(1), start, shownCase(n), n);
    ASSERT_EQ(l.error, "");
    const auto blocks = steppedBlocks(channelOf(f, 1), l.layout, int32_t(start), dt, {});
    const auto means = steppedMeans(channelOf(f, 1), l.layout);
    ASSERT_EQ(blocks.size(), means.size());
    ASSERT_GT(blocks.size(), 20u);
    const int32_t samples = int32_t(std::lround(60 / dt));
    for (size_t k = 0; k < blocks.size(); ++k) {
      const SteppedBlock& b = blocks[k];
      // Its first and last sample are the ones its case numbers name, and it starts a whole
      // number of 300-s steps from the start point, in the table and the scatterplot alike.
      EXPECT_NEAR(b.minimum, readout(storedCase(b.start), dt).seconds, 1e-3) << k;
      EXPECT_NEAR(b.maximum, readout(storedCase(b.end), dt).seconds, 1e-3) << k;
      EXPECT_EQ(b.end - b.start + 1, samples) << k;
      const double lag = double(b.start - start) * dt;
      EXPECT_NEAR(std::remainder(lag, 300.0), 0.0, 1e-3) << k;
      EXPECT_NEAR(b.seconds, lag, 1e-3) << k;
      EXPECT_EQ(means[k], b.mean) << k;
      if (dt == 1.0f) {
        EXPECT_NEAR(b.sd, 17.31810, 1e-4) << k;
      }
    }
  }
}

void fftReadoutNamesOnlyHarmonics() {
  // A 64-minute sine at 15 s a sample: 4 cycles in 1024 samples.
  const int32_t n = 1024;
  const float dt = 15.0f;
  std::vector<float> x(size_t(n) + 1);
  for (int32_t j = 0; j < n; ++j) x[size_t(j) + 1] = float(std::sin(2 * std::numbers::pi * j * dt / 3840.0));
  ASSERT_TRUE(fftMagnitudes(x, n));
  int32_t tallest = 3;
  for (int32_t c = 3; c <= n; ++c)
    if (x[size_t(c)] > x[size_t(tallest)]) tallest = c;
  EXPECT_EQ(tallest, 10);
  for (int32_t c : {9, 10}) {
    EXPECT_FLOAT_EQ(fftInUnit(7, fftElementFrequency(c, n, dt)), 64.0f) << c;
    EXPECT_NEAR(fftHarmonicAmplitude(x, c), 1.0f, 1e-5) << c;
  }
  // Every element reads a frequency the transform holds: a whole number of cycles in N dt.
  for (int32_t c = 1; c <= n; ++c) {
    const double cycles = double(fftElementFrequency(c, n, dt)) * n * dt;
    EXPECT_NEAR(cycles, std::round(cycles), 1e-3) << c;
  }
  const std::string file = fftResultsText(x, n, dt, 7, ',', 5);
  const auto rows = csvRows(file);
  EXPECT_NEAR(std::stod(rows[10][0]), 64.0, 1e-4) << "element 10, the sine's own period";
  EXPECT_NEAR(std::stod(rows[9][0]), 64.0, 1e-4);
}

void lagLeavesNoNumberOffItsTime() {
  DataFile f = ramp(1000, 1.0f);
  std::span<float> x(f.channels[1].get(), 1001);
  shiftChannel(x, *lagInCases(10.0f, 1.0f));
  for (int64_t k = 1; k <= 1000; ++k) {
    if (k > 990) EXPECT_TRUE(std::isnan(x[size_t(k)])) << "a vacated case is a gap, case " << k;
    else EXPECT_EQ(x[size_t(k)], float(k + 10)) << k;
  }
}

ReportInputs reportOf(int16_t code, int32_t begin, int32_t end, double dt) {
  ReportInputs in;
  in.AnalysisCode = code;
  in.fileName = "ramp.KXdata";
  in.StartDate = "12/31/2023";
  in.StartTime = "23:58:00";
  in.interval = dt;
  in.startMinutes = kStartMinutes;
  in.labels = {"", "time"};
  in.ch = 1;
  in.BeginBlock = in.BeginAverage = begin;
  in.EndBlock = in.EndAverage = end;
  in.x1float = float(begin), in.SecondXvalue = float(end);
  in.nrPoints = end - begin + 1;
  in.meanValue = 0.5 * (begin + end) * dt;
  // What Descriptive Stats and a scan over the same cases hand over.
  in.statistics.begin = begin;
  in.statistics.end = end;
  in.statistics.stats.n = in.nrPoints;
  in.statistics.stats.mean = in.meanValue;
  in.scan.first = begin;
  in.scan.points = end - begin + 1;
  in.scan.window = in.statistics;
  return in;
}

void spreadsheetRowsNameTheirCases() {
  SpreadsheetOptions o;
  o.tabTime = o.deltatime = o.tabStart = o.hourColumn = o.elapsedColumn = 1;
  o.dateColumn = 1;
  const char* captions[] = {"Day of year", "Hour", "elapsed time @ start (min) ", "StrtTime", "EndTime", "Duration",
                            "start", "end"};
  // Blocks before, at and after midnight, at 1 s and at 100 Hz, for the statistics, a scan, the
  // area integration and the clicked points (whose row names the block).
  struct Case {
    int16_t code;
    int32_t begin, end;
    double dt;
  } cases[] = {{kCodeDescriptiveStats, 60, 299, 1.0}, {kCodeDescriptiveStats, 120, 179, 1.0},
               {kCodeMeanMinimum, 100, 159, 1.0},     {kCodeAreaIntegration, 3, 90, 1.0},
               {kCodeRunningAverage, 200, 260, 1.0},  {kCodeDescriptiveStats, 1, 11999, 0.01f},
               {kCodeDescriptiveStats, 12000, 12999, 0.01f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " from " + std::to_string(c.begin));
    ReportInputs in = reportOf(c.code, c.begin, c.end, c.dt);
    if (c.code == kCodeRunningAverage) in.x1float = in.SecondXvalue = 0;
    const SpreadsheetRow row = PRINTTABFILE(in, o, {}, "A");
    const auto rows = csvRows(spreadsheetHeader(o, 2) + row.text);
    ASSERT_EQ(rows.size(), 2u);
    std::map<std::string, std::string> cell;
    for (size_t i = 0; i < rows[0].size() && i < rows[1].size(); ++i) cell[rows[0][i]] = rows[1][i];
    for (const char* caption : captions) ASSERT_TRUE(cell.count(caption)) << caption;
    const Readout first = readout(c.begin, c.dt), last = readout(c.end, c.dt);
    EXPECT_EQ(std::stoll(cell["start"]), first.kase);
    EXPECT_EQ(std::stoll(cell["end"]), last.kase);
    EXPECT_EQ(trimmed(cell["StrtTime"]), trimmed(first.clock));
    if (c.code != kCodeRunningAverage) {
      EXPECT_EQ(trimmed(cell["EndTime"]), trimmed(last.clock));
    }
    EXPECT_EQ(std::stoi(cell["Day of year"]), dayOfYear(first.date));
    EXPECT_NEAR(std::stod(cell["Hour"]), first.hour, c.dt / 3600 / 2) << cell["Hour"];
    EXPECT_LT(std::stod(cell["Hour"]), 24.0);
    EXPECT_NEAR(std::stod(cell["elapsed time @ start (min) "]), first.seconds / 60, c.dt / 60 / 2);
    EXPECT_NEAR(std::stod(cell["Duration"]), last.seconds - first.seconds, c.dt / 2);
    if (c.begin == std::lround(120 / c.dt)) {
      // The block that starts at midnight, counted over a float interval, starts on the new day.
      EXPECT_EQ(trimmed(cell["StrtTime"]), "0:00:00");
      EXPECT_EQ(std::stod(cell["Hour"]), 0.0) << cell["Hour"];
      EXPECT_EQ(cell["Day of year"], "1");
    }
  }
  // The pair differences' rows name the block too, not the file's start.
  ReportInputs in = reportOf(kCodePairDifferences, 119, 400, 1.0);
  in.x1float = in.SecondXvalue = 0;
  const std::string row = PRINTTABFILE(in, o, {}, "A").text;
  EXPECT_NE(row.find(trimmed(readout(119, 1).clock)), std::string::npos) << row;
  EXPECT_NE(row.find(trimmed(readout(400, 1).clock)), std::string::npos) << row;
  EXPECT_NE(row.find("," + std::to_string(readout(119, 1).kase) + "," + std::to_string(readout(400, 1).kase)),
            std::string::npos)
      << row;
}

void textReportNamesItsCases() {
  const ReportInputs in = reportOf(kCodeDescriptiveStats, 119, 180, 1.0);
  const std::string heading = PrintHeading(in, true, "BASIC STATS");
  EXPECT_NE(heading.find("Cases " + std::to_string(readout(119, 1).kase) + " to " + std::to_string(readout(180, 1).kase)),
            std::string::npos)
      << heading;
  const std::string stats = PRINTbSTATS(in);
  EXPECT_NE(stats.find(", from" + readout(119, 1).clock + "  to" + readout(180, 1).clock), std::string::npos) << stats;
}

void eventDetailsNameTheirCases() {
  // Pulses of 5 samples every 40 s on the ramp's clock, across midnight.
  const int32_t n = 400;
  std::vector<float> v(size_t(n) + 1, 0.0f);
  for (int32_t k = 1; k <= n; ++k) v[size_t(k)] = (k % 40) >= 10 && (k % 40) < 15 ? 5.0f : 0.0f;
  const EventCount count = countEvents(v, 1, n, 4.0f, -1.0f, 1.0, 0.0);
  const auto& events = eventsInCaseOrder(count);
  ASSERT_FALSE(events.empty());
  EventFileFacts facts;
  facts.fileName = "ramp";
  facts.nCases = n;
  facts.nChannels = 1;
  facts.interval = 1.0;
  facts.first = 1, facts.last = n;
  facts.upper = 4, facts.lower = -1;
  facts.startTime = "23:58:00";
  const auto rows = csvRows(eventDetailsText(v, events, facts));
  EXPECT_NE(rows[2][0].find("includes cases " + std::to_string(readout(1, 1).kase) + " to " +
                            std::to_string(readout(n, 1).kase)),
            std::string::npos)
      << rows[2][0];
  size_t line = 5;
  for (const TimedEvent& e : events) {
    ASSERT_LT(line, rows.size());
    const auto& r = rows[line++];
    const Readout at = readout(e.start, 1.0);
    EXPECT_EQ(std::stoll(r[2]), at.kase);
    EXPECT_NEAR(std::stod(r[3]), at.hour, 0.5 / 3600) << r[3];
  }
}

void csvColumnsNameTheirSamples() {
  for (float dt : {1.0f, 0.01f}) {
    SCOPED_TRACE("csv at " + std::to_string(dt) + " s");
    const int32_t n = int32_t(200 / dt);
    DataFile f = ramp(n, dt);
    CsvRequest r;
    r.first = 1, r.last = n, r.headerMode = kCsvTimeColumns, r.dateColumn = true, r.dateKind = 1, r.channels = {1};
    const auto rows = csvRows(csvText(viewOf(f), r));
    ASSERT_EQ(rows.size(), size_t(n) + 1);
    double lastElapsed = -1;
    for (int32_t k = 1; k <= n; ++k) {
      const auto& row = rows[size_t(k)];
      const Readout at = readout(k, dt);
      ASSERT_EQ(std::stoi(row[0]), dayOfYear(at.date)) << "case " << k;
      const double elapsed = std::stod(row[1]);
      ASSERT_NEAR(elapsed, at.seconds, dt / 2) << "case " << k;
      ASSERT_GT(elapsed, lastElapsed) << "case " << k;
      ASSERT_NEAR(std::stod(row[2]), at.hour, dt / 3600 / 2) << "case " << k << ": " << row[2];
      ASSERT_NEAR(std::stod(row[3]), at.seconds, 1e-3) << "the sample is the one of its row's time";
      if (k == std::lround(120 / dt)) {
        EXPECT_EQ(row[0], "1") << "midnight is on the new day";
        EXPECT_EQ(std::stod(row[2]), 0.0) << row[2];
      }
      lastElapsed = elapsed;
    }
  }
}

void markerListNamesItsCases() {
  const std::vector<Marker> markers = {{1, 65}, {120, 66}, {121, 67}, {5000, 68}, {12000, 69}};
  const float dt = 0.01f;
  const auto rows = csvRows(markerListText(markers, dt, kStartMinutes, ',', 5));
  ASSERT_EQ(rows.size(), 6u);
  for (size_t i = 0; i < markers.size(); ++i) {
    const Readout at = readout(markers[i].kase, dt);
    EXPECT_EQ(std::stoll(rows[i + 1][0]), at.kase);
    EXPECT_NEAR(std::stod(rows[i + 1][1]), at.seconds / 60, dt / 60 / 2);
    EXPECT_NEAR(std::stod(rows[i + 1][2]), at.hour, dt / 3600 / 2);
  }
  EXPECT_NE(rows[2][1], rows[3][1]) << "consecutive samples at 100 Hz";
  EXPECT_EQ(std::stod(rows[5][2]), 0.0) << "midnight, not hour 24: " << rows[5][2];
}

}  // namespace

TEST(SamplesKeepTheirTime, OverEveryCommandThatResamplesBlocksOrLabelsThem) {
  const struct {
    const char* command;
    std::function<void()> check;
  } commands[] = {
      {"Adjust Time Scale", adjustTimeScaleKeepsTimes},
      {"Append or Stack with adjustment", mergeKeepsTimes},
      {"Stepped Sampling", steppedBlocksKeepTimes},
      {"FFT readout and file", fftReadoutNamesOnlyHarmonics},
      {"Correct Lag Time", lagLeavesNoNumberOffItsTime},
      {"spreadsheet rows", spreadsheetRowsNameTheirCases},
      {"text report", textReportNamesItsCases},
      {"event details file", eventDetailsNameTheirCases},
      {"csv export", csvColumnsNameTheirSamples},
      {"marker list", markerListNamesItsCases},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    c.check();
  }
}
