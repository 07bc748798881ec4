/*
 * Builds the sample file that the format tests write and read back, and compares two files field
 * by field. sampleFile gives channel 0 zeros and each other channel deterministic samples, a label
 * and variables, plus fixed info values, a start date and time, a comment, markers and notes.
 * expectSameFile checks the counts first, then the samples bit for bit, then the description
 * fields sampleFile fills.
 */
#include "hand_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "runtime/utf8.h"

namespace qvtest {

using namespace qv;

DataFile sampleFile(int32_t cases, int channels) {
  DataFile f;
  f.nCases = cases;
  f.nChannels = int16_t(channels);
  // Every array holds cases + 1 floats, with entry 0 before case 1, so the zero fill runs to cases
  // + 1.
  f.channels[0] = allocateSamples(cases);
  std::fill_n(f.channels[0].get(), size_t(cases) + 1, 0.0f);
  for (int c = 1; c <= channels; ++c) {
    SampleArray a = allocateSamples(cases);
    // Each value is 20 + c + 0.001 × ((7919i + 31c) mod 1000), so it lies within a unit above 20 +
    // c; for c = 1, i = 1 this is 21 + 0.950 = 21.95. The int64_t cast keeps 7919i from
    // overflowing an int for large case counts.
    for (int32_t i = 1; i <= cases; ++i) a[size_t(i)] = 20.0f + float(c) + 0.001f * float((int64_t(i) * 7919 + c * 31) % 1000);
    a[0] = a[1];
    f.channels[size_t(c)] = std::move(a);
    f.meta.labels[size_t(c)] = rt::fitChars("Channel " + std::to_string(c) + " °C", kLabelWidth);
    for (int w = 2; w <= 6; ++w) f.meta.variables[c][w] = float(c * 10 + w);
  }
  // Word 14 is set for channels 1 to 6 whatever the channel count, and expectSameFile compares it
  // the same way.
  for (int c = 1; c <= 6; ++c) f.meta.variables[c][14] = 0.5f * float(c);
  f.meta.info.interval = 0.5f;
  f.meta.info.flow = 500;
  f.meta.info.flowTemperature = 25;
  f.meta.info.pressure = 760;
  f.meta.info.effectiveVolume = 1200;
  f.meta.info.bodyMass = 35.5f;
  f.meta.info.device = 3;
  f.meta.startDate = "05-14-2024";
  f.meta.startTime = "13:30:30";
  f.meta.info.start = 810.5f;
  f.meta.comment = "Mouse 4, fasted\rBaseline at • marks";
  f.meta.markers = {{1, 200}, {cases / 2, 5}, {cases, 199}};
  f.meta.notes = {{"2", "13:30:31", "lid closed"}, {std::to_string(cases), "end", "last case"}};
  return f;
}

void expectSameFile(const DataFile& a, const DataFile& b) {
  ASSERT_EQ(a.nCases, b.nCases);
  ASSERT_EQ(a.nChannels, b.nChannels);
  for (int c = 1; c <= a.nChannels; ++c) {
    ASSERT_TRUE(a.channels[size_t(c)] && b.channels[size_t(c)]);
    // Comparing (nCases + 1) × 4 bytes covers entry 0 through the last case, so NaNs with equal
    // bits match while 0 and -0 differ.
    EXPECT_EQ(0, std::memcmp(a.channels[size_t(c)].get(), b.channels[size_t(c)].get(), (size_t(a.nCases) + 1) * 4))
        << "channel " << c;
    EXPECT_EQ(a.meta.labels[size_t(c)], b.meta.labels[size_t(c)]);
    for (int w = 2; w <= 6; ++w) EXPECT_EQ(a.meta.variables[c][w], b.meta.variables[c][w]);
  }
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(a.meta.variables[c][14], b.meta.variables[c][14]);
  for (int w = 1; w <= 8; ++w) EXPECT_EQ(a.meta.info.word(w), b.meta.info.word(w)) << "info " << w;
  EXPECT_EQ(a.meta.startDate, b.meta.startDate);
  EXPECT_EQ(a.meta.startTime, b.meta.startTime);
  EXPECT_EQ(a.meta.comment, b.meta.comment);
  ASSERT_EQ(a.meta.markers.size(), b.meta.markers.size());
  for (size_t k = 0; k < a.meta.markers.size(); ++k) {
    EXPECT_EQ(a.meta.markers[k].kase, b.meta.markers[k].kase);
    EXPECT_EQ(a.meta.markers[k].code, b.meta.markers[k].code);
  }
  ASSERT_EQ(a.meta.notes.size(), b.meta.notes.size());
  for (size_t k = 0; k < a.meta.notes.size(); ++k) {
    EXPECT_EQ(a.meta.notes[k].caseText, b.meta.notes[k].caseText);
    EXPECT_EQ(a.meta.notes[k].timeText, b.meta.notes[k].timeText);
    EXPECT_EQ(a.meta.notes[k].text, b.meta.notes[k].text);
  }
}

}  // namespace qvtest
