// Merging a decoded second file into a file (append, stack) and bringing data to another
// sample interval, as plain functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "datafiles/merge.h"
#include "datafiles/resample.h"

using namespace qv;

namespace {

// A file whose channel c holds `values` (case 1 onward) plus 1000 x (c - 1); entry 0 = -1.
DataFile fileOf(const std::vector<float>& values, int channels = 1, float interval = 1.0f) {
  // Builds the test file; the channel loop below runs from 0 through `channels`, so slot 0 is
  // filled too (with values minus 1000), and every write reaches index nCases, one past the case
  // count, because entry 0 sits before case 1.
  DataFile f;
  f.nCases = int32_t(values.size());
  f.nChannels = int16_t(channels);
  for (int c = 0; c <= channels; ++c) {
    f.channels[size_t(c)] = allocateSamples(f.nCases);
    f.channels[size_t(c)][0] = -1;
    // Case k of channel c holds values[k-1] + 1000 × (c - 1); for values {1, 2, 3}, channel 3
    // holds 2001, 2002, 2003, which lets a test tell which source channel ended up where.
    for (size_t k = 0; k < values.size(); ++k) f.channels[size_t(c)][k + 1] = values[k] + 1000.0f * float(c - 1);
    f.meta.labels[size_t(c)] = "L" + std::to_string(c);
    // Coefficient word 1 equals the channel number, so a test can see whose coefficients a merged
    // channel kept.
    f.meta.variables[c][1] = float(c);
  }
  f.meta.info.interval = interval;
  return f;
}

// Case k holds k, so a sample's value names the case it came from; the adjusted-time tests rely on
// this to see where each sample landed.
DataFile casesNumbered(int32_t n, float interval, int channels = 1) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) v[size_t(k)] = float(k + 1);
  return fileOf(v, channels, interval);
}

std::vector<float> channel(const DataFile& f, int c) {
  // Only cases 1..nCases are copied; entry 0 is left out and is checked separately where it
  // matters.
  return {f.channels[size_t(c)].get() + 1, f.channels[size_t(c)].get() + 1 + f.nCases};
}

// A channel's samples against the expected ones, a gap (NaN) matching a gap.
::testing::Matcher<const std::vector<float>&> samplesAre(const std::vector<float>& want) {
  // Pointwise also requires equal lengths, so a result with extra or missing cases fails too.
  return ::testing::Pointwise(::testing::NanSensitiveFloatEq(), want);
}
constexpr float kNaN = NAN;

// An allocator that returns null for every size; passing it makes a merge or rescale report
// NoMemory.
SampleArray noMemory(int32_t) { return nullptr; }

MergeChoices pickAll(IntervalChoice interval = IntervalChoice::Original) {
  MergeChoices c;
  // Every picker entry set to 1 chooses every channel and label of the second file.
  c.picker.fill(1);
  c.interval = interval;
  return c;
}

}  // namespace

// Appending 3 cases of a 3-channel file and 2 cases of a 2-channel file gives 5 cases and 3
// channels, and the second file's cases follow the first's. Its marker at case 1 moves past the
// first file's 3 cases to case 4.
TEST(Append, JoinsEveryCaseOfBothFilesEntryZeroTheFirsts) {
  const DataFile a = fileOf({1, 2, 3}, 3);
  DataFile b = fileOf({10, 20}, 2);
  b.meta.markers = {{1, 7}};
  MergeChoices c;
  const MergeResult r = appendFiles(viewOf(a), b, c);
  ASSERT_TRUE(r.file);
  const DataFile& j = *r.file;
  EXPECT_EQ(j.nCases, 5);
  EXPECT_EQ(j.nChannels, 3);
  EXPECT_EQ(channel(j, 1), (std::vector<float>{1, 2, 3, 10, 20}));
  EXPECT_THAT(channel(j, 3), samplesAre({2001, 2002, 2003, kNaN, kNaN})) << "a channel the second file lacks";
  EXPECT_EQ(j.channels[1][0], -1);
  ASSERT_EQ(j.meta.markers.size(), 1u);
  EXPECT_EQ(j.meta.markers[0].kase, 4);
  EXPECT_EQ(j.meta.labels[1], "L1") << "no label picked from the second file";

  // With the narrower file first, channel 3 exists only in the second file, so its first two cases
  // are gaps and its label and coefficients come from that file.
  const MergeResult wider = appendFiles(viewOf(b), a, c);
  ASSERT_TRUE(wider.file);
  EXPECT_THAT(channel(*wider.file, 3), samplesAre({kNaN, kNaN, 2001, 2002, 2003}));
  EXPECT_TRUE(std::isnan(wider.file->channels[3][0])) << "the first file has no sample at entry 0 either";
  EXPECT_EQ(wider.file->meta.labels[3], "L3");
  EXPECT_EQ(wider.file->meta.variables[3][1], 3) << "a channel only the second file has keeps its coefficients";
}

// Only picker[2] is set, so label 2 comes from the second file and label 1 does not. newStartDate
// takes the second file's date but keeps the first file's time. The New interval takes 2.0 as it
// stands, so the case count is just 2 + 1.
TEST(Append, AppliesTheChoicesOfTheAppendWindow) {
  DataFile a = fileOf({1, 2}, 2);
  DataFile b = fileOf({3}, 2, 2.0f);
  a.meta.startTime = "09:00:00", a.meta.startDate = "1-1-2020";
  b.meta.startTime = "10:00:00", b.meta.startDate = "2-2-2021";
  b.meta.labels[2] = "new two";
  MergeChoices c;
  c.picker[2] = 1;
  c.newStartDate = true;
  c.interval = IntervalChoice::New;
  const MergeResult r = appendFiles(viewOf(a), b, c);
  ASSERT_TRUE(r.file);
  EXPECT_EQ(r.file->meta.labels[1], "L1");
  EXPECT_EQ(r.file->meta.labels[2], "new two");
  EXPECT_EQ(r.file->meta.startTime, "09:00:00");
  EXPECT_EQ(r.file->meta.startDate, "2-2-2021");
  EXPECT_EQ(r.file->meta.info.interval, 2.0f) << "the second file's interval, nothing resampled";
  EXPECT_EQ(r.file->nCases, 3);
}

TEST(Append, RefusesPastCapacityAndWhenMemoryIsShort) {
  const DataFile a = fileOf({1, 2, 3});
  const DataFile b = fileOf({4, 5});
  // The sum of the two case counts may reach kMaxCases but not exceed it: (kMaxCases - 2) + 2
  // fits, (kMaxCases - 2) + 3 does not.
  EXPECT_TRUE(appendFits(kMaxCases - 2, 2));
  EXPECT_FALSE(appendFits(kMaxCases - 2, 3));
  EXPECT_EQ(appendFiles(viewOf(a), b, {}, noMemory).refusal, MergeRefusal::NoMemory);
}

// Adjust brings the second file to the first file's 1 s interval. Its samples 10 and 20, 2 s
// apart, become 10, 15, 20, and its first sample lands 2 s after case 3, at case 5. Case 4 lies
// between 3 and 10 and holds 6.5, and the marker at its case 1 moves to case 5.
TEST(Append, AdjustedStretchKeepsItsTime) {
  DataFile a = fileOf({1, 2, 3});
  DataFile b = fileOf({10, 20}, 1, 2.0f);
  b.meta.markers = {{1, 3}};
  const MergeResult r = appendFiles(viewOf(a), b, pickAll(IntervalChoice::Adjust));
  ASSERT_TRUE(r.file);
  EXPECT_EQ(channel(*r.file, 1), (std::vector<float>{1, 2, 3, 6.5, 10, 15, 20}));
  EXPECT_EQ(r.file->meta.markers.at(0).kase, 5);
  EXPECT_EQ(r.file->meta.info.interval, 1.0f);
}

// Every interval pair must leave the first file's cases as they were; channel 2's first three
// cases stay 1001..1003. With 0.5 s against 0.1 s the expected result is only the first file's
// three cases.
TEST(Append, AdjustedNeverWritesOverTheOpenFilesCases) {
  struct Case {
    float intervalA, intervalB;
    std::vector<float> joined;
  } cases[] = {
      {2.0f, 1.0f, {1, 2, 3, 20, 40}},
      {1.0f, 2.0f, {1, 2, 3, 6.5, 10, 15, 20, 25, 30, 35, 40}},
      {1.0f, 1.0f, {1, 2, 3, 10, 20, 30, 40}},
      {0.5f, 0.1f, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    const DataFile a = fileOf({1, 2, 3}, 2, c.intervalA);
    const DataFile b = fileOf({10, 20, 30, 40}, 2, c.intervalB);
    const MergeResult r = appendFiles(viewOf(a), b, pickAll(IntervalChoice::Adjust));
    ASSERT_TRUE(r.file) << c.intervalA << " " << c.intervalB;
    EXPECT_EQ(channel(*r.file, 1), c.joined) << c.intervalA << " " << c.intervalB;
    const std::vector<float> two = channel(*r.file, 2);
    EXPECT_EQ(std::vector<float>(two.begin(), two.begin() + 3), (std::vector<float>{1001, 1002, 1003}));
  }
}

// Stacking adds the picked channels 1 and 3 of the second file after the first file's 10, as
// channels 11 and 12, with their labels and coefficients. The result takes the longer length, 5
// cases, and the 3-case file is padded with gaps.
TEST(Stack, AddsThePickedChannelsAfterTheFileInUse) {
  const DataFile a = fileOf({1, 2, 3}, 10);
  DataFile b = fileOf({5, 6, 7, 8, 9}, 3);
  MergeChoices c;
  c.picker[1] = c.picker[3] = 1;
  const MergeResult r = stackFiles(viewOf(a), b, c);
  ASSERT_TRUE(r.file);
  const DataFile& j = *r.file;
  EXPECT_EQ(j.nChannels, 12);
  EXPECT_EQ(j.nCases, 5);
  EXPECT_THAT(channel(j, 1), samplesAre({1, 2, 3, kNaN, kNaN})) << "the shorter file has no samples past its length";
  EXPECT_EQ(channel(j, 11), (std::vector<float>{5, 6, 7, 8, 9}));
  EXPECT_EQ(channel(j, 12), (std::vector<float>{2005, 2006, 2007, 2008, 2009}));
  EXPECT_EQ(j.meta.labels[1], "L1");
  EXPECT_EQ(j.meta.labels[2], "L2");
  EXPECT_EQ(j.meta.labels[11], "L1");
  EXPECT_EQ(j.meta.labels[12], "L3");
  EXPECT_EQ(j.meta.variables[12][1], 3);
  EXPECT_EQ(j.meta.variables[2][1], 2);

  // With the files swapped, the 3-channel file comes first and the picked channel 1 of the other
  // becomes channel 4, padded to 5 cases.
  const MergeResult shorter = stackFiles(viewOf(b), a, c);
  ASSERT_TRUE(shorter.file);
  EXPECT_THAT(channel(*shorter.file, 4), samplesAre({1, 2, 3, kNaN, kNaN}));
}

TEST(Stack, RefusesMoreChannelsThanFit) {
  const DataFile a = fileOf({1}, 35);
  const DataFile b = fileOf({1}, 8);
  // A 35-channel file has room for 5 more; picking 6 is refused, and dropping one lets the check
  // pass so the failing allocator decides.
  EXPECT_EQ(channelsThatFit(35), 5);
  MergeChoices c;
  for (int k = 1; k <= 6; ++k) c.picker[size_t(k)] = 1;
  EXPECT_EQ(stackFiles(viewOf(a), b, c).refusal, MergeRefusal::TooManyChannels);
  c.picker[6] = 0;
  EXPECT_EQ(stackFiles(viewOf(a), b, c, noMemory).refusal, MergeRefusal::NoMemory);
}

// A 1000-case file at 1 s takes a 200-case file at 2 s. The second file's case k lands on case 2k,
// and the odd cases between hold the midpoint k + 0.5. Cases after 400 are gaps, the length stays
// 1000, and a marker at case 50 moves to case 100.
TEST(Stack, AdjustedChannelsLandAtTheirTimes) {
  {
    const DataFile a = casesNumbered(1000, 1.0f);
    DataFile b = casesNumbered(200, 2.0f);
    b.meta.markers = {{50, 1}};
    const MergeResult r = stackFiles(viewOf(a), b, pickAll(IntervalChoice::Adjust));
    ASSERT_TRUE(r.file);
    const float* x = r.file->channels[2].get();
    EXPECT_EQ(r.file->nCases, 1000);
    for (int k = 1; k <= 200; ++k) EXPECT_EQ(x[2 * k], float(k)) << k;
    for (int k = 1; k < 200; ++k) EXPECT_EQ(x[2 * k + 1], float(k) + 0.5f) << k;
    EXPECT_TRUE(std::isnan(x[401]));
    EXPECT_TRUE(std::isnan(x[1000]));
    ASSERT_EQ(r.file->meta.markers.size(), 1u);
    EXPECT_EQ(r.file->meta.markers[0].kase, 100);
  }
  {
    // Going the other way, 1000 cases at 1 s onto 100 cases at 10 s, ten samples fall on each new
    // case.
    const DataFile a = casesNumbered(100, 10.0f);
    const DataFile b = casesNumbered(1000, 1.0f);
    const MergeResult r = stackFiles(viewOf(a), b, pickAll(IntervalChoice::Adjust));
    ASSERT_TRUE(r.file);
    EXPECT_EQ(r.file->nCases, 100);
    const float* x = r.file->channels[2].get();
    // Case k (at 10k s) holds the sample of 10k s, the first of the ten that fall on it.
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(x[k], float(10 * k)) << k;
  }
}

TEST(Stack, MarkersAndFileDataByChoice) {
  DataFile a = fileOf({1, 2, 3, 4});
  DataFile b = fileOf({1, 2, 3, 4});
  a.meta.markers = {{3, 1}};
  b.meta.markers = {{2, 2}};
  b.meta.startTime = "12:00:00";
  b.meta.info.pressure = 760;
  MergeChoices c = pickAll();
  // Sets the marker choice and returns the resulting marker cases. Choice 0 keeps both files'
  // markers in case order, 1 keeps only the first file's, and 2 only the second's.
  const auto markersWith = [&](int16_t m) {
    c.markers = m;
    std::vector<int32_t> k;
    const MergeResult r = stackFiles(viewOf(a), b, c);
    for (const Marker& x : r.file->meta.markers) k.push_back(x.kase);
    return k;
  };
  EXPECT_EQ(markersWith(0), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(markersWith(1), (std::vector<int32_t>{3}));
  EXPECT_EQ(markersWith(2), (std::vector<int32_t>{2}));
  // With the old file data not kept, the start time and the file values such as pressure come from
  // the second file.
  c.keepOldFileData = false;
  const MergeResult r = stackFiles(viewOf(a), b, c);
  EXPECT_EQ(r.file->meta.startTime, "12:00:00");
  EXPECT_EQ(r.file->meta.info.pressure, 760);
}

TEST(MergeComments, ByMode) {
  // Mode 0 keeps the first file's comment with a note and drops the second's. Mode 1 keeps only
  // the second's. Mode 2 keeps the first's, then a heading naming the original file, then the
  // second's.
  const auto joined = [](int mode) { return MergeComments("old\r", mode, "a.KXdata", "b.KXdata", "new\r"); };
  EXPECT_EQ(joined(0).substr(0, 4), "old\r");
  EXPECT_NE(joined(0).find("comments are from original file\r\r"), std::string::npos);
  EXPECT_EQ(joined(0).find("new\r"), std::string::npos);
  EXPECT_EQ(joined(1).find("old"), std::string::npos);
  EXPECT_NE(joined(1).find("comments are from appended file\r\rnew\r"), std::string::npos);
  EXPECT_EQ(joined(2).substr(0, 4), "old\r");
  EXPECT_NE(joined(2).find("appended file's comments follow:\r\rnew\r"), std::string::npos);
  EXPECT_NE(joined(2).find("original file:  'a.KXdata'\r"), std::string::npos);
}

// Each row rescales a 2-channel file from one interval to another. At 1 s to 0.1 s, three cases
// become 30. The cases up to 1 s hold 10, and the rest rise by one per tenth, from 11 at 1.1 s to
// 30.
TEST(TimeScale, ResamplesEveryChannelAndMarker) {
  struct Case {
    std::vector<float> values;
    float from, to;
    std::vector<float> expected;
  };
  std::vector<float> tenths(30);
  for (int k = 0; k < 30; ++k) tenths[size_t(k)] = k < 10 ? 10.0f : float(k + 1);
  const std::vector<Case> cases = {
      {{10, 20, 30}, 1.0f, 0.5f, {10, 10, 15, 20, 25, 30}},
      // Where several samples fall on one new case the first stays: case t at t x 2 s holds
      // the sample of that time, not one up to a new interval later.
      {{1, 2, 3, 4, 5, 6}, 1.0f, 2.0f, {2, 4, 6}},
      {{10, 20, 30, 40, 50, 60}, 1.0f, 3.0f, {30, 60}},
      {{10, 20, 30, 40, 50, 60}, 1.0f, 2.5f, {30, 50}},
      {{10, 20, 30}, 1.0f, 0.1f, tenths},
  };
  for (const Case& c : cases) {
    // Channel 2's last case must equal channel 1's plus 1000, so every channel is rescaled, not
    // just the first.
    DataFile f = fileOf(c.values, 2, c.from);
    ASSERT_EQ(adjustTimeScale(f, c.to), TimeScaleRefusal::None);
    EXPECT_EQ(channel(f, 1), c.expected) << c.to;
    EXPECT_EQ(f.meta.info.interval, c.to);
    EXPECT_EQ(f.channels[2][size_t(f.nCases)], c.expected.back() + 1000.0f);
  }
  // Marker cases scale with the interval ratio: case 100 at 1 s becomes 200 at 0.5 s and 1000 at
  // 0.1 s. Case 1 going to 2 s stays at 1 rather than falling to 0.
  const auto markerAfter = [](int32_t n, int32_t kase, float from, float to) {
    DataFile f = casesNumbered(n, from);
    f.meta.markers = {{kase, 9}};
    EXPECT_EQ(adjustTimeScale(f, to), TimeScaleRefusal::None);
    return f.meta.markers[0].kase;
  };
  EXPECT_EQ(markerAfter(300, 100, 1.0f, 0.5f), 200);
  EXPECT_EQ(markerAfter(300, 100, 1.0f, 0.1f), 1000);
  EXPECT_EQ(markerAfter(300, 1, 1.0f, 2.0f), 1);
}

TEST(TimeScale, RefusesAndChangesNothing) {
  DataFile f = casesNumbered(6100, 1.0f);
  f.meta.markers = {{10, 1}};
  const float* before = f.channels[1].get();
  // Each refusal must leave the file untouched. 6100 cases at 0.0009999 s would exceed the case
  // limit, 0 is no interval, and at 1e6 s no case remains. The same buffer pointer afterwards
  // shows nothing was swapped in.
  EXPECT_EQ(adjustTimeScale(f, 0.0009999f), TimeScaleRefusal::TooManyCases);
  EXPECT_EQ(adjustTimeScale(f, 0.0f), TimeScaleRefusal::BadInterval);
  EXPECT_EQ(adjustTimeScale(f, 0.5f, noMemory), TimeScaleRefusal::NoMemory);
  EXPECT_EQ(adjustTimeScale(f, 1e6f), TimeScaleRefusal::NoCases);
  EXPECT_EQ(f.nCases, 6100);
  EXPECT_EQ(f.channels[1].get(), before);
  EXPECT_EQ(f.meta.markers[0].kase, 10);
  EXPECT_EQ(f.meta.info.interval, 1.0f);
  // The scaled count itself is not capped: 6,100,000 × (1.0 / 0.5) = 12,200,000.
  EXPECT_EQ(timeScaledCount(6100000, 1.0f, 0.5f), 12200000);
}
