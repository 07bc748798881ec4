// The csv writer, the marker list and the text import codec.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formats/csv_export.h"
#include "formats/text_import.h"
#include "formats/calendar.h"
#include "runtime/utf8.h"

namespace qv {
namespace {

// A file of `n` cases and `channels` channels whose sample at case k is k (channel c: c * k).
struct MadeFile {
  DataFile f;
  MadeFile(int32_t n, int16_t channels, float interval = 1.0f, std::string start = "23:00:00") {
    f.nCases = n;
    f.nChannels = channels;
    for (int c = 1; c <= channels; ++c) {
      f.channels[size_t(c)] = allocateSamples(n);
      for (int32_t k = 0; k <= n; ++k) f.channels[size_t(c)][k] = float(c * k);
      f.meta.labels[size_t(c)] = "chan " + std::to_string(c) + "   ";
    }
    f.meta.info.interval = interval;
    f.meta.startTime = start;
    f.meta.startDate = "02/27/2008";
  }
  DataFileView view() const { return viewOf(f); }
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

int cells(const std::string& line) {
  int n = 1;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) ++n;
  }
  return n;
}

TEST(CsvExport, EveryRowHasTheHeadersCells) {
  MadeFile m(20, 3);
  m.f.meta.markers = {{5, 200}, {7, 65}};
  float flags[21] = {};
  struct Case {
    int16_t mode;
    bool shortNames, date, counter, interp, marker;
    int16_t dateKind;
  };
  for (const Case& c : {Case{0, false, true, true, true, true, 1}, Case{1, true, true, true, false, true, 0},
                        Case{2, false, false, true, true, false, 0}, Case{0, true, true, false, true, true, 0}}) {
    CsvRequest r;
    r.first = 0, r.last = 20, r.headerMode = c.mode, r.shortNames = c.shortNames, r.dateColumn = c.date;
    r.dateKind = c.dateKind, r.timeCounter = c.counter, r.interpolation = c.interp, r.interpolationFlags = flags;
    r.markerColumn = c.marker, r.channels = {1, 2};
    const std::vector<std::string> l = lines(csvText(m.view(), r));
    const size_t header = c.mode == kCsvIntervalLine ? 1 : 0;
    ASSERT_EQ(l.size(), header + 22);
    const int n = cells(l[header]);
    for (size_t i = header + 1; i < l.size(); ++i) EXPECT_EQ(cells(l[i]), n) << "mode " << c.mode << ": " << l[i];
  }
}

// A sample interval too small to count an hour's cases in (a damaged header) numbers every row
// 1 in the time-counter column, rather than counting a period no integer holds.
TEST(CsvExport, ATimeCounterOfAnIntervalTooSmallToCountIsOne) {
  for (float interval : {1e-40f, 1e-30f}) {
    MadeFile m(5, 1, interval);
    CsvRequest r;
    r.first = 0, r.last = 5, r.channels = {1}, r.headerMode = kCsvLabelsOnly, r.timeCounter = true, r.counterHours = 1;
    const std::vector<std::string> l = lines(csvText(m.view(), r));
    ASSERT_EQ(l.size(), 7u) << interval;
    for (int k = 0; k <= 5; ++k) EXPECT_EQ(l[size_t(1 + k)].substr(0, 3), " 1,") << interval << ", case " << k;
  }
}

TEST(CsvExport, TimeOfDayCounterAndFilter) {
  MadeFile m(6000, 1);
  CsvRequest r;
  r.first = 0, r.last = 6000, r.channels = {1};
  const std::vector<std::string> l = lines(csvText(m.view(), r));
  EXPECT_EQ(l[0], "Elapsed time (sec),Time (hours) ,chan 1");
  EXPECT_EQ(l[1 + 1800], " 1800, 23.5, 1800");
  EXPECT_EQ(l[1 + 5400], " 5400, 0.5, 5400");

  MadeFile tenSeconds(400, 1, 10.0f);
  r.last = 400, r.headerMode = kCsvLabelsOnly, r.timeCounter = true, r.counterHours = 0.5f;
  const std::vector<std::string> c = lines(csvText(tenSeconds.view(), r));
  EXPECT_EQ(c[1 + 179], " 1, 179");
  EXPECT_EQ(c[1 + 180], " 2, 180");

  MadeFile day(86400, 1);
  r.last = 86400, r.counterHours = 24;
  const std::vector<std::string> d = lines(csvText(day.view(), r));
  EXPECT_EQ(d[1 + 86399], " 1, 86399");
  EXPECT_EQ(d[1 + 86400], " 2, 86400");

  MadeFile signs(6, 3);
  for (int k = 0; k <= 6; ++k) signs.f.channels[2][k] = float(k % 2 ? -1 : 1);
  CsvRequest f;
  f.first = 1, f.last = 6, f.headerMode = kCsvLabelsOnly, f.channels = {1};
  f.filterChannel = 2, f.filterTest = 126, f.threshold = 0;
  EXPECT_EQ(lines(csvText(signs.view(), f)).size(), 1u + 3u);
  for (int16_t word26 : {-1, 9}) {
    f.filterChannel = word26;
    EXPECT_EQ(lines(csvText(signs.view(), f)).size(), 1u + 6u) << word26;
  }
}

TEST(CsvExport, LabelsAreQuotedWhenTheyHoldTheSeparator) {
  MadeFile m(5, 1);
  m.f.meta.labels[1] = "CO2, ppm";
  CsvRequest r;
  r.first = 1, r.last = 5, r.headerMode = kCsvLabelsOnly, r.channels = {1};
  EXPECT_EQ(lines(csvText(m.view(), r))[0], "\"CO2, ppm\"");
  // A TAB, a quote or a line end is quoted too, with either separator; a semicolon is not.
  const struct {
    const char* label;
    char separator;
    const char* header;
  } cases[] = {
      {"O2\t(%)", ',', "\"O2\t(%)\""},   {"O2\t(%)", '\t', "\"O2\t(%)\""},
      {"say \"hi\"", ',', "\"say \"\"hi\"\"\""}, {"CO2, ppm", '\t', "CO2, ppm"},
      {"T; deg C", ',', "T; deg C"},
  };
  for (const auto& c : cases) {
    m.f.meta.labels[1] = c.label;
    r.separator = c.separator;
    EXPECT_EQ(lines(csvText(m.view(), r))[0], c.header) << c.label;
  }
}

TEST(CsvExport, DatesFollowTheCalendar) {
  struct Case {
    const char* start;
    double days;
    int16_t dayOnly;
    const char* text;
  } cases[] = {{"12/30/2009", 3, 0, "01/02/2010"}, {"02/27/2008", 2, 0, "02/29/2008"},
               {"02/27/2009", 2, 0, "03/01/2009"}, {"03/01/2008", 0, 1, "61"},
               {"01/01/2009", 70, 0, "03/12/2009"}, {"00-00-2026", 1, 0, ""}, {"00-00-2026", 1, 1, ""},
               // The day of the year turns over at New Year, as the date does.
               {"12/31/2023", 0, 1, "365"}, {"12/31/2023", 1, 1, "1"}, {"12/31/2023", 2, 1, "2"},
               {"12/31/2024", 1, 1, "1"}, {"12/31/2024", 0, 1, "366"}};
  for (const Case& c : cases) EXPECT_EQ(MakeDateString(c.start, 0, 86400, c.days, c.dayOnly), c.text) << c.start;
}

// At 100 Hz a time in hours to five places (36 ms) repeats: every time column carries the
// places that tell consecutive samples apart, and no more than the interval and the digits ask.
TEST(CsvExport, TimeColumnsTellEverySampleApart) {
  struct Case {
    float interval;
    int16_t units;  // 2 hours, 1 minutes, 0 seconds
    int decimals;   // the most places a time of the hours column may have
  } cases[] = {{0.01f, 2, 6}, {0.01f, 0, 6}, {0.001f, 1, 7}, {0.25f, 2, 5}, {1.0f, 2, 5}};
  for (const Case& c : cases) {
    MadeFile m(4000, 1, c.interval, "10:00:00");
    CsvRequest r;
    r.first = 1, r.last = 4000, r.headerMode = kCsvTimeColumns, r.timeUnits = c.units, r.channels = {1};
    const std::vector<std::string> l = lines(csvText(m.view(), r));
    ASSERT_EQ(l.size(), 4001u);
    const double divisor = c.units == 2 ? 3600 : c.units == 1 ? 60 : 1;
    double lastElapsed = -1, lastHour = -1;
    size_t mostPlaces = 0;
    for (size_t k = 1; k < l.size(); ++k) {
      std::istringstream row(l[k]);
      std::string elapsed, hour;
      std::getline(row, elapsed, ',');
      std::getline(row, hour, ',');
      const double e = std::stod(elapsed), h = std::stod(hour);
      const double t = double(k) * double(c.interval);
      ASSERT_GT(e, lastElapsed) << c.interval << " row " << k << ": " << l[k];
      ASSERT_GT(h, lastHour) << c.interval << " row " << k << ": " << l[k];
      EXPECT_NEAR(e, t / divisor, 0.5 * double(c.interval) / divisor) << l[k];
      EXPECT_NEAR(h, 10 + t / 3600, 0.5 * double(c.interval) / 3600) << l[k];
      const size_t point = hour.find('.');
      if (point != std::string::npos) mostPlaces = std::max(mostPlaces, hour.size() - point - 1);
      lastElapsed = e, lastHour = h;
    }
    EXPECT_LE(mostPlaces, size_t(c.decimals)) << c.interval;
  }
  // The digits setting can still ask for more places than the interval needs.
  MadeFile m(2, 1, 1.0f, "10:00:00");
  CsvRequest r;
  r.first = 1, r.last = 1, r.headerMode = kCsvTimeColumns, r.timeUnits = 2, r.channels = {1}, r.digits = 9;
  EXPECT_EQ(lines(csvText(m.view(), r))[1], " 2.77777778E-04, 10.000277778, 1");
}

// With nine digits every sample comes back as it was, bit for bit, whatever its size (the
// smallest and largest singles, subnormal ones, the fixed and the exponent forms of the number
// text): eight cannot tell every pair of neighbouring singles apart. A sample of -0 keeps its sign.
TEST(CsvExport, NineDigitsGiveBackEverySampleAndTheSignOfZero) {
  constexpr int32_t n = 20000;
  MadeFile m(n, 2);
  std::mt19937 random(103);
  for (int c = 1; c <= 2; ++c)
    for (int32_t k = 0; k <= n; ++k) {
      float v = NAN;
      while (!std::isfinite(v)) {
        const uint32_t bits = uint32_t(random());
        std::memcpy(&v, &bits, sizeof v);
      }
      // Half of them near the sizes of recordings, where the fixed form writes them.
      if (k % 2) v = std::ldexp(std::fabs(v) / std::ldexp(1.0f, std::ilogb(v)), int(random() % 40) - 8);
      m.f.channels[size_t(c)][k] = v;
    }
  const float edges[] = {-0.0f, 0.0f, FLT_MAX, -FLT_MAX, FLT_MIN, std::nextafter(0.0f, 1.0f), 0.0078125f, 4294967040.0f};
  for (size_t i = 0; i < std::size(edges); ++i) m.f.channels[1][i] = edges[i];
  CsvRequest out;
  out.first = 0, out.last = n, out.headerMode = kCsvLabelsOnly, out.channels = {1, 2}, out.sampleDigits = kEverySampleDigits;
  const std::string text = csvText(m.view(), out);
  EXPECT_EQ(lines(text)[1].substr(0, 3), "-0,");
  ImportRequest in;
  in.firstDataLine = 2, in.labelLine = 1, in.load[1] = in.load[2] = true;
  const ImportResult got = stageImport(bytesOf(text), in);
  ASSERT_TRUE(got.file) << got.refusal;
  ASSERT_EQ(got.file->nCases, n);
  int differ = 0;
  for (int c = 1; c <= 2; ++c)
    for (int32_t k = 0; k <= n; ++k) {
      uint32_t a = 0, b = 0;
      std::memcpy(&a, &m.f.channels[size_t(c)][k], 4);
      std::memcpy(&b, &got.file->channels[size_t(c)][k], 4);
      if (a != b && ++differ < 5) ADD_FAILURE() << "channel " << c << " entry " << k << ": " << m.f.channels[size_t(c)][k];
    }
  EXPECT_EQ(differ, 0);
}

// Cases are numbered as the data bar and the block window show them (the stored case + 1);
// times are those of the stored case.
TEST(CsvExport, MarkerListAndBlockName) {
  const std::string text = markerListText({{10, 200}}, 1.0, 600, ',', 5);
  EXPECT_EQ(lines(text)[1], " 11, 0.166667, 10.00278,\u00BB,begin interpolation");
  EXPECT_EQ(lines(markerListText({{3600, 65}}, 1.0, 23 * 60, ',', 5))[1], " 3601, 60, 0,A,");
  EXPECT_EQ(blockExportName("run.KXdata", 100, 200), "run; cases 101 - 201.csv");
  EXPECT_EQ(blockExportName("run", 0, 6100000), "run; cases 1 - 6100001.csv");
}

// The file as the window's first choices import it, every column that holds numbers.
ImportResult importedAsOffered(std::string_view text) {
  const ImportPreview p = previewImport(bytesOf(text));
  return stageImport(bytesOf(text), defaultImportRequest(p));
}

// Samples equal, a gap matching a gap.
bool sameSample(float got, float want) {
  return std::isnan(want) ? std::isnan(got) : got == want && std::signbit(got) == std::signbit(want);
}

TEST(TextImport, LineEndsAndFields) {
  const std::string body = "a,b\x01" "1,2\x01" "3,4\x01";
  std::vector<std::vector<float>> seen;
  for (std::string end : {"\r", "\n", "\r\n"}) {
    std::string text = body;
    for (size_t p; (p = text.find('\x01')) != std::string::npos;) text.replace(p, 1, end);
    ImportRequest r;
    r.firstDataLine = 2, r.labelLine = 1, r.load[1] = r.load[2] = true;
    ImportResult got = stageImport(bytesOf("\xEF\xBB\xBF" + text), r);
    ASSERT_TRUE(got.file) << got.refusal;
    EXPECT_EQ(got.file->nCases, 1);
    seen.push_back({got.file->channels[1][0], got.file->channels[1][1], got.file->channels[2][1]});
  }
  EXPECT_EQ(seen[0], (std::vector<float>{1, 3, 4}));
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);

  EXPECT_EQ(previewLine("1,,2", ','), " 1\u20222\u00AE");
  EXPECT_EQ(splitFields("1,,2", ',').size(), 3u);
  EXPECT_EQ(splitFields("\"CO2, ppm\",3", ','), (std::vector<std::string>{"CO2, ppm", "3"}));
  EXPECT_EQ(splitFields("Temp, \u00B0C\t3,5", '\t'), (std::vector<std::string>{"Temp, \u00B0C", "3,5"}));
}

// A file of one line of 15 MB: its row shows a head of the line, marked as cut, and the
// columns are still counted over the whole line, each of them offered.
TEST(TextImport, APreviewRowHoldsAHeadOfAVeryLongLine) {
  std::string line;
  line.reserve(15'000'000);
  int fields = 0;
  while (line.size() < 15'000'000) line += (fields++ ? "," : "") + std::string("12.5\u00b0");
  const ImportPreview p = previewImport(bytesOf(line + "\n"));
  ASSERT_EQ(p.lines.size(), 1u);
  EXPECT_LE(p.lines[0].size(), kPreviewLineBytes * 2);
  EXPECT_TRUE(p.lines[0].ends_with("\u2026")) << p.lines[0].substr(p.lines[0].size() - 10);
  EXPECT_NE(p.lines[0].find("12.5\u00b0"), std::string::npos) << "whole characters, read as UTF-8";
  EXPECT_EQ(p.columns, fields);
  const std::vector<ColumnHead> heads = columnHeads(bytesOf(line + "\n"), defaultImportRequest(p), fields);
  ASSERT_EQ(heads.size(), size_t(fields));
  EXPECT_EQ(heads.back().values, "12.5\u00b0") << "the last column's first value";
}

TEST(TextImport, PreviewColumnsAndLabels) {
  std::string wide;
  for (int k = 1; k <= 45; ++k) wide += (k > 1 ? "," : "") + std::to_string(k * 10);
  const ImportPreview p = previewImport(bytesOf("x\n" + wide + "\n"));
  EXPECT_EQ(p.lines.size(), 2u);
  EXPECT_EQ(p.columns, 45);
  EXPECT_EQ(columnHeads(bytesOf("x\n" + wide + "\n"), defaultImportRequest(p), 45).back().values, "450");

  ImportRequest r;
  r.firstDataLine = 2, r.labelLine = 0;
  r.load[1] = r.load[3] = r.load[5] = true;
  ImportResult got = stageImport(bytesOf("h\n1,2,3,4,5\n6,7,8,9,10\n"), r);
  ASSERT_TRUE(got.file);
  EXPECT_EQ(got.file->meta.labels[3], "input channel 5" + std::string(15, ' '));
  EXPECT_EQ(got.file->channels[3][1], 10.0f);

  // Any name is a label, one letter long too; a missing name leaves a blank one.
  ImportRequest threeColumns;
  threeColumns.firstDataLine = 3, threeColumns.labelLine = 1;
  threeColumns.load = {false, true, true, true, true};
  got = stageImport(bytesOf("time,O2,s\nu,v,w\n1,2,3,4,5\n4,5,6,7,8\n"), threeColumns);
  ASSERT_TRUE(got.file);
  EXPECT_EQ(got.file->meta.labels[2], "O2" + std::string(28, ' '));
  EXPECT_EQ(got.file->meta.labels[3], "s" + std::string(29, ' '));
  EXPECT_EQ(got.file->meta.labels[4], std::string(30, ' '));
}

TEST(TextImport, Refusals) {
  ImportRequest r;
  r.firstDataLine = 1, r.labelLine = 0, r.load[1] = true;
  EXPECT_FALSE(stageImport(bytesOf("1\n"), r).file);
  for (const char* typed : {"0", "-1", "abc"}) EXPECT_FALSE(importInterval(typed)) << typed;
  EXPECT_EQ(*importInterval("0.5"), 0.5);
  r.maxLines = 3;
  const ImportResult cut = stageImport(bytesOf("1\n2\n3\n4\n"), r);
  ASSERT_TRUE(cut.file);
  EXPECT_TRUE(cut.cut);
  EXPECT_EQ(cut.file->nCases, 2);

  // Forty-one columns: any of them may be chosen, but not more than forty at once.
  std::string line;
  for (int k = 1; k <= 41; ++k) line += (k > 1 ? "," : "") + std::to_string(k);
  ImportRequest all;
  all.firstDataLine = 1;
  for (int k = 1; k <= 41; ++k) all.setLoad(k, true);
  const ImportResult tooMany = stageImport(bytesOf(line + "\n" + line + "\n"), all);
  EXPECT_FALSE(tooMany.file);
  EXPECT_EQ(tooMany.refusal, "41 columns are selected; at most 40 can be loaded.");
  all.setLoad(1, false);
  const ImportResult forty = stageImport(bytesOf(line + "\n" + line + "\n"), all);
  ASSERT_TRUE(forty.file) << forty.refusal;
  EXPECT_EQ(forty.file->channels[40][1], 41.0f);
}

// A row with fewer fields than the columns chosen (a ragged file) leaves gaps there, as an
// empty field does; a blank line is no case, as pandas and R read it; no case is left as
// whatever the memory held, and no case of the file is marked interpolated.
TEST(TextImport, ShortRowsLeaveGapsAndBlankLinesAreNoCases) {
  ImportRequest r;
  r.firstDataLine = 2, r.labelLine = 1, r.load[1] = r.load[2] = r.load[3] = true;
  const ImportResult got = stageImport(bytesOf("a,b,c\n1,2,3\n4,5\n\n11\n6,7,8,9,10\n \t\n"), r);
  ASSERT_TRUE(got.file) << got.refusal;
  const DataFile& f = *got.file;
  ASSERT_EQ(f.nCases, 3);
  const float want[3][4] = {{1, 4, 11, 6}, {2, 5, NAN, 7}, {3, NAN, NAN, 8}};
  for (int c = 1; c <= 3; ++c)
    for (int k = 0; k <= 3; ++k) EXPECT_TRUE(sameSample(f.channels[size_t(c)][size_t(k)], want[c - 1][k])) << c << " " << k;
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(f.channels[0][size_t(k)], 0.0f) << k;
  EXPECT_EQ(got.textCellCount(), 0);

  r.labelLine = 0, r.firstDataLine = 1, r.load = {false, true};
  const ImportResult blanks = stageImport(bytesOf("1\n\n2\n3\r\n\n \t\r\n\n"), r);
  ASSERT_TRUE(blanks.file);
  EXPECT_EQ(blanks.file->nCases, 2);
  EXPECT_EQ(blanks.file->channels[1][2], 3.0f);
  EXPECT_FALSE(stageImport(bytesOf("1\n\n\n"), r).file);
}

// What a cell holds, whatever tool wrote it: the gaps of pandas (nothing), R (NA), a
// spreadsheet (#N/A) and C (-nan); infinities; numbers in every form the runtime reads; text,
// a number with a unit or a time after it included, is no number.
TEST(TextImport, EveryCellIsANumberAGapOrText) {
  const struct {
    const char* cell;
    bool decimalComma;
    CellKind kind;
    float value;
  } cases[] = {
      {"", false, CellKind::Empty, NAN},        {"  ", false, CellKind::Empty, NAN},
      {"NA", false, CellKind::Gap, NAN},        {"na", false, CellKind::Gap, NAN},
      {"NaN", false, CellKind::Gap, NAN},       {" NAN", false, CellKind::Gap, NAN},
      {"nan", false, CellKind::Gap, NAN},       {"-nan", false, CellKind::Gap, NAN},
      {"#N/A", false, CellKind::Gap, NAN},      {"\"NA\"", false, CellKind::Gap, NAN},
      {"inf", false, CellKind::Number, INFINITY}, {"Inf", false, CellKind::Number, INFINITY},
      {"-Inf", false, CellKind::Number, -INFINITY}, {" INF", false, CellKind::Number, INFINITY},
      {" 1.5 ", false, CellKind::Number, 1.5f}, {"+5", false, CellKind::Number, 5},
      {"\"3\"", false, CellKind::Number, 3},    {"-0", false, CellKind::Number, -0.0f},
      {"3.25e-2", false, CellKind::Number, 3.25e-2f}, {"1D3", false, CellKind::Number, 1000},
      {"0x10", false, CellKind::Number, 16},    {"-7e-46", false, CellKind::Number, -0.0f},
      {"20,9", true, CellKind::Number, 20.9f},  {"-1,5e3", true, CellKind::Number, -1500},
      {"20,9", false, CellKind::Text, NAN},     {"1e40", false, CellKind::Text, NAN},
      {"6 V", false, CellKind::Text, NAN},      {"12:30:05", false, CellKind::Text, NAN},
      {"05/14/2024", false, CellKind::Text, NAN}, {"abc", false, CellKind::Text, NAN},
      {"#DIV/0!", false, CellKind::Text, NAN},  {"1,2,3", true, CellKind::Text, NAN},
      // Too small for a sample is 0 of its sign; too large is no sample; two signs are no number.
      {"1e-400", false, CellKind::Number, 0},   {"-1e-400", true, CellKind::Number, -0.0f},
      {"0.0000000000000000000000000000000000000000000001", false, CellKind::Number, 0},
      {"1e400", false, CellKind::Text, NAN},    {"+-400", false, CellKind::Text, NAN},
      {"-+400", false, CellKind::Text, NAN},
      // With a decimal comma, points between groups of three are thousands marks.
      {"10.000", true, CellKind::Number, 10000}, {"10.000", false, CellKind::Number, 10},
      {"1.234.567", true, CellKind::Number, 1234567}, {"-1.234,50", true, CellKind::Number, -1234.5f},
      {"1.234,50", false, CellKind::Text, NAN}, {"0.040", true, CellKind::Number, 0.04f},
      {"20.5", true, CellKind::Number, 20.5f},  {"1.23.4", true, CellKind::Text, NAN},
  };
  for (const auto& c : cases) {
    float v = 0;
    EXPECT_EQ(readCell(c.cell, c.decimalComma, v), c.kind) << "\"" << c.cell << "\"";
    if (c.kind == CellKind::Number || c.kind == CellKind::Gap) {
      EXPECT_TRUE(sameSample(v, c.value)) << "\"" << c.cell << "\": " << v;
    }
  }
  // A decimal comma is read in a cell of any length.
  float v = 0;
  EXPECT_EQ(readCell("20,5" + std::string(70, '0'), true, v), CellKind::Number);
  EXPECT_EQ(v, 20.5f);

  // In a file: every gap a gap, every text cell a gap the window counts by column.
  const std::string text = "t,O2,CO2\n0,20.9,0.04\n1,,NA\n2,n/a?,-nan\n3,#N/A,0.05\n4,x,y\n5,20.7,0.06\n";
  const ImportResult got = importedAsOffered(text);
  ASSERT_TRUE(got.file) << got.refusal;
  const DataFile& f = *got.file;
  ASSERT_EQ(f.nChannels, 3);
  const float o2[] = {20.9f, NAN, NAN, NAN, NAN, 20.7f}, co2[] = {0.04f, NAN, NAN, 0.05f, NAN, 0.06f};
  for (int k = 0; k <= 5; ++k) {
    EXPECT_TRUE(sameSample(f.channels[2][size_t(k)], o2[k])) << k;
    EXPECT_TRUE(sameSample(f.channels[3][size_t(k)], co2[k])) << k;
  }
  EXPECT_EQ(got.textCells, (std::vector<std::pair<int, int64_t>>{{2, 2}, {3, 1}}));
  EXPECT_EQ(textCellsMessage(got),
            (std::vector<std::string>{"3 cells were not a number and will be gaps:", "columns 2 (2), 3 (1)."}));
}

// The separator of a file and its decimal mark, from its lines: a comma in a label or a text
// cell of a TAB file stays in its field; a European csv (semicolons, decimal commas) and a
// TAB file with decimal commas read right; a comma csv with a semicolon in a text cell stays
// a comma csv.
TEST(TextImport, SeparatorAndDecimalMarkFromTheLines) {
  const struct {
    const char* what;
    std::string text;
    char separator;
    bool decimalComma;
    std::vector<std::string> labels;
    std::vector<std::vector<float>> samples;  // per channel, entries 0..
  } cases[] = {
      {"TAB with commas", "Time\tnote\tTemp, \u00B0C\tO2\n0\tok, fine\t21.5\t20.9\n1\tx\t21.6\t20.8\n", '\t', false,
       {"Time", "Temp, \u00B0C", "O2"}, {{0, 1}, {21.5f, 21.6f}, {20.9f, 20.8f}}},
      {"European csv", "Zeit;O2;CO2\n0;20,9;0,04\n1;20,85;0,05\n", ';', true, {"Zeit", "O2", "CO2"},
       {{0, 1}, {20.9f, 20.85f}, {0.04f, 0.05f}}},
      {"TAB, decimal comma", "t\tO2\n0,5\t20,9\n1,5\t20,8\n", '\t', true, {"t", "O2"}, {{0.5f, 1.5f}, {20.9f, 20.8f}}},
      {"comma csv, semicolon in a note", "t,O2,note\n0,20.9,a;b\n1,20.8,c;d\n", ',', false, {"t", "O2"},
       {{0, 1}, {20.9f, 20.8f}}},
      {"compacted data", "Time (sec) \tO2" + std::string(28, ' ') + "\tS.D.\n 5\t 20.9\t 0.1\t\n 15\t 20.8\t 0\t\n",
       '\t', false, {"Time (sec)", "O2", "S.D."}, {{5, 15}, {20.9f, 20.8f}, {0.1f, 0}}},
  };
  for (const auto& c : cases) {
    const TextLayout layout = detectLayout(bytesOf(c.text));
    EXPECT_EQ(layout.separator, c.separator) << c.what;
    EXPECT_EQ(layout.decimalComma, c.decimalComma) << c.what;
    const ImportResult got = importedAsOffered(c.text);
    ASSERT_TRUE(got.file) << c.what << ": " << got.refusal;
    ASSERT_EQ(size_t(got.file->nChannels), c.labels.size()) << c.what;
    EXPECT_EQ(got.textCellCount(), 0) << c.what;
    for (size_t ch = 0; ch < c.labels.size(); ++ch) {
      EXPECT_EQ(rt::trimRight(got.file->meta.labels[ch + 1]), c.labels[ch]) << c.what;
      for (size_t k = 0; k < c.samples[ch].size(); ++k)
        EXPECT_FLOAT_EQ(got.file->channels[ch + 1][k], c.samples[ch][k]) << c.what << " channel " << ch + 1;
    }
  }
}

// The export and the import of a file whose label holds a line end and whose samples hold a
// gap: the gap is written "NaN" (pandas and R read " NAN" as text), the label stays one field
// and every sample keeps its case.
TEST(TextImport, ReadsBackTheExportOfAGapAndOfALabelHoldingALineEnd) {
  MadeFile m(5, 1);
  m.f.meta.labels[1] = "O2\rppm";
  m.f.channels[1][3] = NAN;
  CsvRequest out;
  out.first = 1, out.last = 5, out.headerMode = kCsvLabelsOnly, out.channels = {1};
  const std::string text = csvText(m.view(), out);
  EXPECT_EQ(text.substr(0, 9), "\"O2\rppm\"\n");
  EXPECT_NE(text.find("\nNaN\n"), std::string::npos) << text;
  ImportRequest in;
  in.firstDataLine = 2, in.labelLine = 1, in.load[1] = true;
  const ImportResult got = stageImport(bytesOf(text), in);
  ASSERT_TRUE(got.file) << got.refusal;
  ASSERT_EQ(got.file->nCases, 4);
  const float* x = got.file->channels[1].get();
  EXPECT_EQ(x[0], 1.0f);
  EXPECT_EQ(x[1], 2.0f);
  EXPECT_TRUE(std::isnan(x[2]));
  EXPECT_EQ(x[4], 5.0f);
  EXPECT_EQ(got.file->meta.labels[1].substr(0, 6), "O2\rppm");
  EXPECT_EQ(previewImport(bytesOf(text)).lines.size(), 6u);

  // A quote that opens no field (an inch mark) or is never closed joins no lines.
  in.labelLine = 0, in.firstDataLine = 1;
  EXPECT_EQ(stageImport(bytesOf("5\" pipe,1\n2\n3\n"), in).file->nCases, 2);
  EXPECT_EQ(stageImport(bytesOf("\"open,1\n2\n3\n"), in).file->nCases, 2);
}

// The program's own export, imported with the choices the window offers before the user
// changes any: every case from entry 0 on and every channel come back, a column of one-digit
// values and a gap included, whichever header the export wrote, and whatever the labels are:
// labels that are numbers are still the header.
TEST(TextImport, TheExportComesBackWholeWithTheDefaultChoices) {
  for (const bool numbered : {false, true}) {
    MadeFile m(24, 3);
    for (int32_t k = 0; k <= 24; ++k) m.f.channels[1][size_t(k)] = float(k % 10);  // "5", "0" on line 10
    m.f.channels[3][7] = NAN;
    auto label = [&](int c) { return numbered ? std::to_string(c) : "chan " + std::to_string(c); };
    for (int c = 1; c <= 3; ++c) m.f.meta.labels[size_t(c)] = label(c);
    for (int16_t mode : {kCsvLabelsOnly, kCsvIntervalLine, kCsvTimeColumns}) {
      CsvRequest out;
      out.first = 0, out.last = 24, out.headerMode = mode, out.channels = {1, 2, 3};
      const std::string text = csvText(m.view(), out);
      const ImportResult got = importedAsOffered(text);
      const std::string what = std::to_string(mode) + (numbered ? " numbered" : "");
      ASSERT_TRUE(got.file) << what << ": " << got.refusal;
      const DataFile& f = *got.file;
      const int skipped = mode == kCsvTimeColumns ? 2 : 0;  // elapsed time and time of day come in as channels
      ASSERT_EQ(f.nChannels, 3 + skipped) << what;
      ASSERT_EQ(f.nCases, 24) << what;
      for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(rt::trimRight(f.meta.labels[size_t(c + skipped)]), label(c)) << what;
        for (int32_t k = 0; k <= 24; ++k)
          EXPECT_TRUE(sameSample(f.channels[size_t(c + skipped)][size_t(k)], m.f.channels[size_t(c)][size_t(k)]))
              << what << " " << c << " " << k;
      }
    }
  }
}

// The program's own csv, imported with the window's first choices and exported again, is the
// same file byte for byte: labels holding the separator, a gap, infinities, negative numbers.
TEST(TextImport, TheOwnCsvRoundTripsByteForByte) {
  MadeFile m(30, 3);
  m.f.meta.labels[1] = "O2 %";
  m.f.meta.labels[2] = "CO2, ppm";
  m.f.meta.labels[3] = "time (seconds; P.D.)";
  m.f.channels[1][0] = INFINITY;
  m.f.channels[2][5] = NAN;
  m.f.channels[3][2] = -INFINITY;
  for (int32_t k = 0; k <= 30; ++k) m.f.channels[3][size_t(k)] = k == 2 ? -INFINITY : -0.125f * float(k * k);
  for (const char separator : {',', '\t'}) {
    CsvRequest out;
    out.first = 0, out.last = 30, out.headerMode = kCsvLabelsOnly, out.channels = {1, 2, 3}, out.separator = separator;
    const std::string text = csvText(m.view(), out);
    const ImportResult got = importedAsOffered(text);
    ASSERT_TRUE(got.file) << got.refusal;
    ASSERT_EQ(got.file->nChannels, 3);
    EXPECT_EQ(csvText(viewOf(*got.file), out), text) << int(separator);
  }
}

// A forty-channel recording exported with its date, time, counter and interpolation columns
// (45 columns) comes back with its forty channels: the export's own time columns are the ones
// left for the limit of forty.
TEST(TextImport, AFortyChannelExportWithItsTimeColumnsComesBackWhole) {
  MadeFile m(30, 40);
  float flags[31] = {};
  CsvRequest out;
  out.first = 0, out.last = 30, out.dateColumn = true, out.dateKind = 1, out.timeCounter = true;
  out.interpolation = true, out.interpolationFlags = flags, out.markerColumn = true;
  for (int16_t c = 1; c <= 40; ++c) out.channels.push_back(c);
  const std::string text = csvText(m.view(), out);
  const ImportPreview p = previewImport(bytesOf(text));
  EXPECT_EQ(p.columns, 46);
  const ImportResult got = stageImport(bytesOf(text), defaultImportRequest(p));
  ASSERT_TRUE(got.file) << got.refusal;
  ASSERT_EQ(got.file->nChannels, 40);
  for (int c = 1; c <= 40; ++c) {
    EXPECT_EQ(rt::trimRight(got.file->meta.labels[size_t(c)]), "chan " + std::to_string(c));
    EXPECT_EQ(got.file->channels[size_t(c)][30], float(c * 30)) << c;
  }
}

// The preview's choices: the first line holding data (not one of titles, labels or units),
// the line of names above them, every column holding numbers or gaps (not a flag or a date),
// counted on the lines holding data.
TEST(TextImport, ThePreviewChoosesTheFirstDataLineTheNamesAndTheNumberColumns) {
  const struct {
    const char* text;
    int firstDataLine, labelLine, columns;
    std::vector<bool> ticked;
  } cases[] = {
      {"time,O2,flag\n0,20.9,a\n1,20.8,b\n", 2, 1, 3, {true, true, false}},
      {"run 3\ntime,O2\n0,5\n1,0\n\n", 3, 2, 2, {true, true}},    // a short file ending in a blank line
      {"5,2\n3,4\n", 1, 0, 2, {true, true}},                          // no header
      {"1,2\n3,4\n", 2, 1, 2, {true, true}},                          // the columns' indices name them
      {"0,1\n1,0\n2,3\n", 1, 0, 2, {true, true}},                    // ... unless their count goes on below
      {"05/14/2024,1,2\n05/15/2024,3,NaN\n", 1, 0, 3, {false, true, true}},
      {"a\nb\n", 1, 0, 1, {false}},                                    // no data: from line 1
      {"time,O2,CO2\ns,%,ppm\n0,20.9,400\n1,20.8,NA\n", 3, 1, 3, {true, true, true}},  // names, then units
      {"a,b,c\n1,NA,3\n4,NA,6\n", 2, 1, 3, {true, true, true}},      // a column of R's gaps
      {"x,y\n\n1,2\n3,4\n", 3, 1, 2, {true, true}},                  // a blank line under the names
      {"\"1\",\"2\"\n0.5,1.5\n2.5,3.5\n", 2, 1, 2, {true, true}},    // quoted names that are numbers
      {"1,2\n 0.5, 1.5\n 2.5, 3.5\n", 2, 1, 2, {true, true}},        // the export's numbers under number labels
  };
  for (const auto& c : cases) {
    const ImportPreview p = previewImport(bytesOf(c.text));
    EXPECT_EQ(p.columns, c.columns) << c.text;
    const ImportRequest r = defaultImportRequest(p);
    EXPECT_EQ(r.firstDataLine, c.firstDataLine) << c.text;
    EXPECT_EQ(r.labelLine, c.labelLine) << c.text;
    for (size_t k = 0; k < c.ticked.size(); ++k) EXPECT_EQ(r.load[k + 1], c.ticked[k]) << c.text << " column " << k + 1;
    EXPECT_FALSE(r.load[c.ticked.size() + 1]) << c.text;
  }
  EXPECT_EQ(previewImport(bytesOf("a\nb\n")).firstDataLine, 0);

  // Sixteen columns named a to p: each named so and ticked.
  std::string names, row;
  for (char c = 'a'; c <= 'p'; ++c) names += std::string(c > 'a' ? "," : "") + c, row += c > 'a' ? ",1" : "1";
  const ImportResult urchins = importedAsOffered(names + "\n" + row + "\n" + row + "\n");
  ASSERT_TRUE(urchins.file);
  ASSERT_EQ(urchins.file->nChannels, 16);
  EXPECT_EQ(rt::trimRight(urchins.file->meta.labels[16]), "p");
}

}  // namespace
}  // namespace qv
