/*
 * Tests the program's own text data format in both directions. encodeTextDataFile and
 * writeTextDataFile turn a DataFile's case range and chosen channels into CR-ended text, and
 * decodeTextDataFile reads text back into a DataFile, with a refusal code and a marker count.
 * Tests compare exact bytes against kSmallFileText. Samples after a round trip are compared
 * against atTextPrecision, because the text keeps fewer digits than a float. Further tests cover
 * streaming in chunks, subsets, refused ranges and headers, short or damaged text, the marker cap,
 * committing forty labels to a slot, and the size warning.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "formats/format_table.h"
#include "formats/text_data_format.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"

using namespace qv;

namespace {

std::string asText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
// A view over the string's own bytes with no copy, so the string must outlive the span.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Allocates channel 0 as well as channels 1 to `channels`, and zeroes entries 0 through `cases`,
// so every index a test touches exists.
DataFile makeFile(int32_t cases, int16_t channels) {
  DataFile f;
  f.nCases = cases;
  f.nChannels = channels;
  for (int c = 0; c <= channels; ++c) {
    f.channels[size_t(c)] = allocateSamples(cases);
    for (int32_t k = 0; k <= cases; ++k) f.channels[size_t(c)][k] = 0;
  }
  return f;
}

// Six cases of two channels, made by hand from the layout.
DataFile smallFile() {
  DataFile f = makeFile(6, 2);
  // Values that reach each number spelling the layout uses: plain decimals, 5E-03 and 5E+09 in
  // exponent form, negatives, and a whole 100000.
  const float ch1[] = {20.9f, 20.95f, 21, 0.005f, -3, 100000};
  const float ch2[] = {37, 37.125f, 36.5f, 5e9f, 0, -0.001f};
  for (int k = 1; k <= 6; ++k) {
    f.channels[1][k] = ch1[k - 1];
    f.channels[2][k] = ch2[k - 1];
  }
  FileMeta& m = f.meta;
  m.info.interval = 0.5f, m.info.flow = 150, m.info.flowTemperature = 25.5f, m.info.pressure = 760, m.info.effectiveVolume = 0, m.info.bodyMass = 35.2f;
  m.info.device = 3;
  m.startDate = "03/14/2024";
  m.startTime = "09:30:00";
  // A comment holding quotes, a CR and two UTF-8 signs. In the written text the quotes become byte
  // A5, the CR becomes a blank, and µ and ° become single bytes, as kSmallFileText shows.
  m.comment = "Run 3: \"fast\"\r\xC2\xB5-scale 20 \xC2\xB0" "C";
  m.labels[1] = "O2 (%)";
  m.labels[2] = "Temp \"core\" \xC2\xB0" "C";
  // The channel lines hold variables 2 to 6 of their channel: [1][3] lands second in channel 1's
  // line, and [2][2] lands first in channel 2's. Index 14 goes to the trailer line instead.
  m.variables[1][3] = 1;
  m.variables[2][2] = -1.25f;
  m.variables[2][3] = 0.01f;
  m.variables[1][14] = 7;
  // The marker at case 0 lies outside cases 1 to 6 and is not written, so the file announces 3
  // markers.
  m.markers = {{0, 65}, {1, 200}, {4, 66}, {6, 199}};
  return f;
}

// The same file as the format writes it (Mac Roman: 0xA5 bullet, 0xA1 degree, 0xB5 micro).
const std::string kSmallFileText =
    " 6, 0.5, 2\r"
    "\"03/14/2024\",\"09:30:00\"\r"
    "\"Run 3: \xA5" "fast\xA5 \xB5" "-scale 20 \xA1" "C\"\r"
    " 0, 1, 0, 0, 0,\"O2 (%)                        \"\r"
    "-1.25, 0.01, 0, 0, 0,\"Temp \xA5" "core\xA5 \xA1" "C                \"\r"
    " 150, 35.2, 760, 25.5, 0\r"
    " 3\r"
    " 1, 200\r"
    " 4, 66\r"
    " 6, 199\r"
    " 20.9, 37,\r"
    " 20.95, 37.125,\r"
    " 21, 36.5,\r"
    " 5E-03, 5E+09,\r"
    "-3, 0,\r"
    " 100000,-1E-03,\r"
    " 3\r"
    " 7, 0, 0, 0, 0, 0\r";

// Both channels of smallFile, in order.
const int16_t kBoth[] = {1, 2};

// What a sample becomes after a trip through the format's number text.
float atTextPrecision(float x) { return float(rt::PSval(rt::PSstr(x))); }

}  // namespace

// The layout runs as follows: cases, interval and channels; date and time; comment; one line per
// channel with five variables and a 30-character label; flow, body mass, pressure, flow
// temperature and effective volume; the marker count and markers; one row per case, each value
// followed by a comma; the device; and six trailer values. Non-negative numbers carry a leading
// blank.
TEST(TextDataFormat, WritesTheLayoutByteForByte) {
  DataFile f = smallFile();
  TextWriteResult w = encodeTextDataFile(viewOf(f), 0, 6, kBoth);
  ASSERT_TRUE(w.ok()) << w.error;
  EXPECT_EQ(asText(w.bytes), kSmallFileText);
}

TEST(TextDataFormat, ReadsTheLayoutBack) {
  TextReadResult r = decodeTextDataFile(bytesOf(kSmallFileText));
  ASSERT_TRUE(r.ok());
  const DataFile& f = *r.file;
  EXPECT_EQ(f.nCases, 6);
  EXPECT_EQ(f.nChannels, 2);
  const float ch2[] = {37, 37.125f, 36.5f, 5e9f, 0, -0.001f};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(f.channels[2][k], ch2[k - 1]) << k;
  EXPECT_EQ(f.channels[1][4], 0.005f);
  EXPECT_EQ(f.channels[1][0], f.channels[1][1]);  // entry 0 is taken from case 1
  EXPECT_EQ(f.channels[2][0], 37.0f);
  const FileMeta& m = f.meta;
  EXPECT_EQ(m.info.interval, 0.5f);
  EXPECT_EQ(m.info.flow, 150.0f);
  EXPECT_EQ(m.info.bodyMass, 35.2f);
  EXPECT_EQ(m.info.pressure, 760.0f);
  EXPECT_EQ(m.info.flowTemperature, 25.5f);
  EXPECT_EQ(m.info.device, 3.0f);
  EXPECT_EQ(m.startDate, "03/14/2024");
  EXPECT_EQ(m.startTime, "09:30:00");
  // Reading does not undo the writer's substitutions: byte A5 comes back as a bullet, not a quote,
  // and the CR stays a blank.
  EXPECT_EQ(m.comment, "Run 3: \xE2\x80\xA2" "fast\xE2\x80\xA2 \xC2\xB5-scale 20 \xC2\xB0" "C");
  EXPECT_EQ(m.labels[2], "Temp \xE2\x80\xA2" "core\xE2\x80\xA2 \xC2\xB0" "C                ");
  // The label keeps its padding to 30 characters. The bullet and the degree sign count as one
  // character each, though each takes several bytes in UTF-8.
  EXPECT_EQ(rt::charCount(m.labels[2]), 30u);
  EXPECT_EQ(m.variables[2][2], -1.25f);
  EXPECT_EQ(m.variables[2][3], 0.01f);
  EXPECT_EQ(m.variables[1][14], 7.0f);
  ASSERT_EQ(m.markers.size(), 3u);
  EXPECT_EQ(m.markers[0].kase, 1);
  EXPECT_EQ(m.markers[0].code, 200);
  EXPECT_EQ(m.markers[2].kase, 6);  // the marker at the last case is kept
  EXPECT_EQ(m.markers[2].code, 199);
  EXPECT_EQ(r.markersInFile, 3);
}

TEST(TextDataFormat, RoundTripKeepsSamplesAtTheirTextPrecision) {
  const int32_t n = 500;
  DataFile f = makeFile(n, 3);
  for (int32_t k = 1; k <= n; ++k) {
    // Channel 1 covers both signs up to about ±21. Channel 2 spans binary exponents -30 to 39 and
    // is negative when k is a multiple of 3.
    f.channels[1][k] = float(std::sin(k * 0.1) * 20.9 + 0.0001 * k);
    f.channels[2][k] = float(std::ldexp(1.0 + k / 997.0, (k % 70) - 30)) * (k % 3 ? 1.0f : -1.0f);
    f.channels[3][k] = float(k) * 1e-6f;  // all below 2^-7: exponent notation
  }
  f.meta.info.interval = 0.1f;
  f.meta.labels[3] = std::string(35, 'x');  // cut to 30 characters
  f.meta.markers = {{1, 65}, {250, 66}, {n, 67}};
  std::string comment;
  // Each repeat is a quote, a degree sign, a micro sign, a CR, a point and an x: six characters.
  for (int i = 0; i < 50; ++i) comment += "\"\xC2\xB0\xC2\xB5\r.x";  // 300 characters
  f.meta.comment = comment;

  rt::gFBFloatMaxDigits = 2;  // a report lowered the digits: the data keep 5
  TextWriteResult w = encodeTextDataFile(viewOf(f), 0, n, std::vector<int16_t>{1, 2, 3});
  // The writer leaves the global setting as it found it. The value is set back to 5 at once, so
  // nothing after this sees the lowered digits.
  EXPECT_EQ(rt::gFBFloatMaxDigits, 2);
  rt::gFBFloatMaxDigits = 5;
  ASSERT_TRUE(w.ok());
  TextReadResult r = decodeTextDataFile(w.bytes);
  ASSERT_TRUE(r.ok());
  const DataFile& g = *r.file;
  ASSERT_EQ(g.nCases, n);
  ASSERT_EQ(g.nChannels, 3);
  for (int c = 1; c <= 3; ++c)
    for (int32_t k = 1; k <= n; ++k)
      ASSERT_EQ(g.channels[size_t(c)][k], atTextPrecision(f.channels[size_t(c)][k])) << c << " " << k;
  EXPECT_EQ(g.channels[3][5], 5e-6f);
  EXPECT_EQ(g.meta.info.interval, 0.1f);
  EXPECT_EQ(g.meta.labels[3], std::string(30, 'x'));
  ASSERT_EQ(g.meta.markers.size(), 3u);
  EXPECT_EQ(g.meta.markers[0].kase, 1);
  EXPECT_EQ(g.meta.markers[2].kase, n);

  std::string kept;
  // After the trip each quote is a bullet and each CR a blank. The comment stops at 252
  // characters, which is 42 whole repeats.
  for (int i = 0; i < 42; ++i) kept += "\xE2\x80\xA2\xC2\xB0\xC2\xB5 .x";  // 252 characters
  EXPECT_EQ(g.meta.comment, kept);
}

TEST(TextDataFormat, NonNumbersAndInfinitiesRoundTrip) {
  DataFile f = makeFile(6, 2);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // -nan must come back as a NaN too, and FLT_MAX as the value atTextPrecision gives it.
  const float ch1[] = {nan, inf, -inf, 1.5f, -nan, FLT_MAX};
  for (int k = 1; k <= 6; ++k) f.channels[1][k] = ch1[k - 1], f.channels[2][k] = float(k);
  TextWriteResult w = encodeTextDataFile(viewOf(f), 0, 6, kBoth);
  ASSERT_TRUE(w.ok());
  // Special values are spelled NAN, INF and -INF, with the usual leading blank on the non-negative
  // ones.
  EXPECT_NE(asText(w.bytes).find(" NAN, 1,\r INF, 2,\r-INF, 3,\r"), std::string::npos);
  TextReadResult r = decodeTextDataFile(w.bytes);
  ASSERT_TRUE(r.ok());
  const float* back = r.file->channels[1].get();
  EXPECT_TRUE(std::isnan(back[1]));
  EXPECT_EQ(back[2], inf);
  EXPECT_EQ(back[3], -inf);
  EXPECT_EQ(back[4], 1.5f);
  EXPECT_TRUE(std::isnan(back[5]));
  EXPECT_EQ(back[6], atTextPrecision(FLT_MAX));
  EXPECT_TRUE(std::isnan(back[0]));  // entry 0 is case 1
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(r.file->channels[2][k], float(k)) << "the row kept its place";
}

// A file of several chunks: every row arrives whole across the chunk ends, and a sink that
// refuses stops the writing.
TEST(TextDataFormat, StreamsInChunksAndStopsWhenTheSinkRefuses) {
  const int32_t n = 6000;
  DataFile f = makeFile(n, 40);
  std::vector<int16_t> all;
  for (int16_t c = 1; c <= 40; ++c) {
    all.push_back(c);
    // The values differ by channel and case, so a row torn at a chunk end, or shifted, would show
    // in the comparison.
    for (int32_t k = 1; k <= n; ++k) f.channels[size_t(c)][k] = float(k) * 0.37f - float(c) * 1.3e-3f;
  }
  std::vector<uint8_t> text;
  int chunks = 0, progressCalls = 0;
  const std::string error = writeTextDataFile(
      viewOf(f), 0, n, all,
      [&](std::span<const uint8_t> chunk) {
        // Each chunk stays within kTextChunkBytes, and 6000 rows of 40 values need several chunks.
        EXPECT_LE(chunk.size(), kTextChunkBytes);
        text.insert(text.end(), chunk.begin(), chunk.end());
        // Always true; the counter only counts the chunks.
        return ++chunks > 0;
      },
      [&](int32_t, int32_t) { ++progressCalls; });
  ASSERT_EQ(error, "");
  EXPECT_GE(chunks, 2);
  EXPECT_GT(progressCalls, 1);
  TextReadResult r = decodeTextDataFile(text);
  ASSERT_TRUE(r.ok());
  for (int c = 1; c <= 40; ++c)
    for (int32_t k = 1; k <= n; ++k)
      ASSERT_EQ(r.file->channels[size_t(c)][k], atTextPrecision(f.channels[size_t(c)][k])) << c << " " << k;

  int calls = 0;
  // The sink accepts the first chunk and refuses the second. The writer must return
  // kTextSinkRefused and not call the sink again, so calls ends at 2.
  const std::string refused =
      writeTextDataFile(viewOf(f), 0, n, all, [&calls](std::span<const uint8_t>) { return ++calls < 2; });
  EXPECT_EQ(refused, kTextSinkRefused);
  EXPECT_EQ(calls, 2);
}

TEST(TextDataFormat, BlockAndChannelSubset) {
  DataFile f = makeFile(30, 7);
  for (int c = 1; c <= 7; ++c)
    for (int32_t k = 1; k <= 30; ++k) f.channels[size_t(c)][k] = float(100 * c + k);
  for (int c = 1; c <= 7; ++c) f.meta.variables[c][14] = float(c);
  f.meta.markers = {{10, 1}, {11, 2}, {20, 3}, {21, 4}};
  const int16_t some[] = {2, 5};
  // First 10 and last 20 write cases 11 to 20, ten cases in all.
  TextWriteResult w = encodeTextDataFile(viewOf(f), 10, 20, some);
  ASSERT_TRUE(w.ok());
  const std::string text = asText(w.bytes);
  // The trailer line is 18 bytes long, so rfind landing at size minus 18 shows that it ends the
  // text.
  EXPECT_EQ(text.rfind(" 1, 2, 3, 4, 5, 6\r"), text.size() - 18);  // six trailer values, saved or not
  TextReadResult r = decodeTextDataFile(w.bytes);
  ASSERT_TRUE(r.ok());
  const DataFile& g = *r.file;
  EXPECT_EQ(g.nCases, 10);
  EXPECT_EQ(g.nChannels, 2);
  // Channels 2 and 5 become 1 and 2, and case 11 becomes case 1.
  EXPECT_EQ(g.channels[1][1], 211.0f);   // case 11 of channel 2
  EXPECT_EQ(g.channels[2][10], 520.0f);  // case 20 of channel 5
  // The markers at cases 10 and 21 fall outside cases 11 to 20. Those at 11 and 20 shift down by
  // 10, to 1 and 10.
  ASSERT_EQ(g.meta.markers.size(), 2u);  // the marker at the first case lies outside
  EXPECT_EQ(g.meta.markers[0].kase, 1);
  EXPECT_EQ(g.meta.markers[0].code, 2);
  EXPECT_EQ(g.meta.markers[1].kase, 10);
  EXPECT_EQ(g.meta.markers[1].code, 3);
}

TEST(TextDataFormat, WriterRefusesWhatItCannotWriteReadably) {
  DataFile f = makeFile(10, 2);
  struct Case {
    int32_t first, last;
    std::vector<int16_t> channels;
  } cases[] = {
      {-1, 10, {1}}, {0, 11, {1}}, {6, 5, {1}}, {3, 7, {1}},  // range outside or under 5 cases
      {0, 10, {}},   {0, 10, {3}}, {0, 10, {0}},              // no channel, or one the file lacks
  };
  // Every refusal must also leave the bytes empty, with no partial text.
  for (const auto& c : cases) {
    TextWriteResult w = encodeTextDataFile(viewOf(f), c.first, c.last, c.channels);
    EXPECT_FALSE(w.ok()) << c.first << ".." << c.last;
    EXPECT_TRUE(w.bytes.empty());
  }
  // Cases 6 to 10, five cases, form the shortest range accepted.
  EXPECT_TRUE(encodeTextDataFile(viewOf(f), 5, 10, kBoth).ok());
}

TEST(TextDataFormat, LineEndsOfOtherSystemsReadTheSame) {
  // Two copies of the layout: one with every CR turned into LF, and one with every CR turned into
  // CR LF.
  std::string lf = kSmallFileText, crlf;
  for (char& ch : lf)
    if (ch == '\r') ch = '\n';
  for (char ch : kSmallFileText) crlf += ch == '\r' ? std::string("\r\n") : std::string(1, ch);
  for (const std::string& text : {lf, crlf}) {
    TextReadResult r = decodeTextDataFile(bytesOf(text));
    ASSERT_TRUE(r.ok());
    // These checks read from the data, the device line and the trailer, so the parts after every
    // changed line end are covered.
    EXPECT_EQ(r.file->channels[2][6], -0.001f);
    EXPECT_EQ(r.file->meta.info.device, 3.0f);
    EXPECT_EQ(r.file->meta.variables[1][14], 7.0f);
  }
}

TEST(TextDataFormat, ShortFileReadsZerosForWhatIsMissing) {
  // Announces 8 cases of 2 channels and no markers, then gives only five data values.
  const std::string text =
      " 8, 1, 2\r\"d\",\"t\"\r\"c\"\r 0, 1, 0, 0, 0,\"a\"\r 0, 1, 0, 0, 0,\"b\"\r 1, 2, 3, 4, 5\r 0\r"
      " 1, 2,\r 3, 4,\r 5,";
  TextReadResult r = decodeTextDataFile(bytesOf(text));
  ASSERT_TRUE(r.ok());
  const DataFile& f = *r.file;
  EXPECT_EQ(f.nCases, 8);
  // The fifth value fills case 3's first channel. Case 3's second channel, the later cases and the
  // device are absent, and all read as 0.
  EXPECT_EQ(f.channels[1][3], 5.0f);
  EXPECT_EQ(f.channels[2][3], 0.0f);
  for (int32_t k = 4; k <= 8; ++k) EXPECT_EQ(f.channels[1][k], 0.0f);
  EXPECT_EQ(f.meta.info.device, 0.0f);
  // The label is padded to 30 characters when read as well.
  EXPECT_EQ(f.meta.labels[1], "a" + std::string(29, ' '));
}

TEST(TextDataFormat, RefusesCountsAndSizesItCannotHold) {
  // rest is the tail of a one-channel header: date and time, comment, one channel line, info line,
  // and zero markers. rest3 is the same tail for three channels.
  const std::string rest = "\"d\",\"t\"\r\"c\"\r 0, 1, 0, 0, 0,\"a\"\r 0, 0, 0, 0, 0\r 0\r";
  std::string rest3 = "\"d\",\"t\"\r\"c\"\r";
  for (int c = 0; c < 3; ++c) rest3 += " 0, 1, 0, 0, 0,\"a\"\r";
  rest3 += " 0, 0, 0, 0, 0\r 0\r";
  std::string rows;
  for (int k = 0; k < 10; ++k) rows += " 1,\r";
  struct Case {
    const char* name;
    std::string text;
    int16_t refusal;
  } cases[] = {
      {"4 cases", " 4, 1, 1\r" + rest + rows, kRefusedFormat},
      {"6,100,001 cases", " 6100001, 1, 1\r" + rest + rows, kRefusedFormat},
      {"41 channels", " 10, 1, 41\r" + rest + rows, kRefusedFormat},
      {"no channel", " 10, 1, 0\r" + rest + rows, kRefusedFormat},
      {"not a number", "abc\r" + rest + rows, kRefusedFormat},
      {"6,100,000 x 40 values in a few bytes", " 6100000, 1, 40\r\"d\",\"t\"\r\"c\"\r", kRefusedDamaged},
      {"more values than bytes left", " 10, 1, 3\r" + rest3 + " 1, 2, 3,\r 1, 2, 3,\r", kRefusedDamaged},
      {"negative marker count", " 10, 1, 1\r\"d\",\"t\"\r\"c\"\r 0, 1, 0, 0, 0,\"a\"\r 0, 0, 0, 0, 0\r-1\r" + rows,
       kRefusedDamaged},
  };
  // A first line out of range or not a number must give kRefusedFormat: under 5 cases, over
  // 6,100,000 cases, no channel, or over 40 channels. kRefusedDamaged is for counts the remaining
  // bytes cannot hold, or a negative marker count.
  for (const auto& c : cases) {
    TextReadResult r = decodeTextDataFile(bytesOf(c.text));
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.refusal, c.refusal) << c.name;
  }
  // The same header with 10 cases and 1 channel reads fine, so each case above fails only on the
  // value it changes.
  EXPECT_TRUE(decodeTextDataFile(bytesOf(" 10, 1, 1\r" + rest + rows)).ok());
}

TEST(TextDataFormat, KeepsTheFirst32500Markers) {
  // A file of 5 cases that announces and lists 32501 markers; marker k sits at case k%5+1 with
  // code k.
  std::string text = " 5, 1, 1\r\"d\",\"t\"\r\"c\"\r 0, 1, 0, 0, 0,\"a\"\r 0, 0, 0, 0, 0\r 32501\r";
  for (int k = 1; k <= 32501; ++k) text += " " + std::to_string(k % 5 + 1) + ", " + std::to_string(k) + "\r";
  // Data and a device follow the markers, which checks that the reader moves past the markers it
  // drops.
  text += " 1,\r 2,\r 3,\r 4,\r 5,\r 9\r";
  TextReadResult r = decodeTextDataFile(bytesOf(text));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.markersInFile, 32501);
  // Only kMaxMarkers are kept, while markersInFile reports all 32501. The last one kept has code
  // 32500, so the reader keeps the first ones in the file.
  EXPECT_EQ(r.file->meta.markers.size(), size_t(kMaxMarkers));
  EXPECT_EQ(r.file->meta.markers.back().code, 32500);
  EXPECT_EQ(r.file->channels[1][5], 5.0f);
  EXPECT_EQ(r.file->meta.info.device, 9.0f);
}

TEST(TextDataFormat, FortyChannelsLandEightToALabelString) {
  DataFile f = makeFile(5, 40);
  for (int c = 1; c <= 40; ++c) f.meta.labels[size_t(c)] = "ch" + std::to_string(c);
  std::vector<int16_t> all;
  for (int16_t c = 1; c <= 40; ++c) all.push_back(c);
  TextWriteResult w = encodeTextDataFile(viewOf(f), 0, 5, all);
  ASSERT_TRUE(w.ok());
  TextReadResult r = decodeTextDataFile(w.bytes);
  ASSERT_TRUE(r.ok());
  // Commits into slot 3, where each LabelStrings entry holds eight 30-character labels: entry 2
  // holds channels 9 to 16, and entry 5 holds channels 33 to 40.
  commitDataFile(std::move(*r.file), 3);
  EXPECT_EQ(rt::trimRight(rt::midChars(LabelStrings[3][5], 0, 30)), "ch33");
  EXPECT_EQ(rt::trimRight(rt::midChars(LabelStrings[3][5], 7 * 30, 30)), "ch40");
  EXPECT_EQ(rt::trimRight(rt::midChars(LabelStrings[3][2], 0, 30)), "ch9");
  // Releases slot 3's arrays, so the global slot does not carry into later tests.
  freeSlotArrays(3);
}

// Older versions of the program read an own text file of up to 32,767 cases; the save says so
// from 32,768 on, and of no other format.
TEST(TextDataFormat, SizeWarningFrom32768Cases) {
  const FileFormat& text = fileFormat(FormatId::OwnText);
  // The warning counts cases as last minus first. Range 0 to 32767 is 32767 cases and passes;
  // range 100 to 32868 is 32768 cases and warns.
  EXPECT_FALSE(tooLongForOldReaders(text, 0, 32767));
  EXPECT_TRUE(tooLongForOldReaders(text, 0, 32768));
  EXPECT_TRUE(tooLongForOldReaders(text, 100, 32868));
  // No other format warns, even at 6,100,000 cases.
  for (const FileFormat& f : fileFormats()) {
    if (f.id == FormatId::OwnText) continue;
    EXPECT_FALSE(tooLongForOldReaders(f, 0, 6'100'000)) << f.name;
  }
}
