/*
 * Builds a joint data file from the file in use's view and a second decoded file. It either
 * appends the second file's cases after the first's (appendFiles) or stacks the second file's
 * picked channels beside the first's (stackFiles). Both check counts first and return a
 * MergeRefusal with no file when data is missing, a limit would be passed, or an allocation fails.
 * Otherwise every channel is allocated through the caller's allocator and starts as gaps. The
 * first file's samples are copied as they are, and the second file's are placed through a
 * CaseMapping, stretched by the ratio of the intervals when adjusting. The metadata starts as a
 * copy of the first file's, with labels, markers and the joined comment added.
 */
#include <algorithm>
#include <cstring>
#include <limits>

#include "core/text_constants.h"
#include "datafiles/merge.h"
#include "datafiles/resample.h"

namespace qv {

namespace {

// NaN marks a case with no sample, so it cannot be taken for a measured value.
constexpr float kGap = std::numeric_limits<float>::quiet_NaN();

// The second file's interval over the first's: with 0.01 for the first and 0.02 for the second,
// the ratio is 2.
double intervalRatio(const DataFileView& a, const DataFile& b) {
  return statedInterval(b.meta.info.interval) / statedInterval(a.meta->info.interval);
}

// The ratio is used only when this holds, and both intervals must be positive, so intervalRatio
// never divides by zero or a negative interval.
bool adjusting(const MergeChoices& c, const DataFileView& a, const DataFile& b) {
  return c.interval == IntervalChoice::Adjust && statedInterval(a.meta->info.interval) > 0 &&
         statedInterval(b.meta.info.interval) > 0;
}

// Each file needs 1 to kMaxCases cases and 1 to kMaxChannels channels, else the merge is refused
// as NoData before any count is derived from them.
bool hasData(const DataFileView& a, const DataFile& b) {
  return a.nCases >= 1 && a.nCases <= kMaxCases && b.nCases >= 1 && b.nCases <= kMaxCases && a.nChannels >= 1 &&
         a.nChannels <= kMaxChannels && b.nChannels >= 1 && b.nChannels <= kMaxChannels;
}

// Only IntervalChoice::New takes the second file's interval; every other choice keeps the first
// file's.
float jointInterval(const MergeChoices& c, const DataFileView& a, const DataFile& b) {
  return c.interval == IntervalChoice::New ? b.meta.info.interval : a.meta->info.interval;
}

// Every array of the joint file, or none when memory is short. The channels start as gaps:
// where a channel has no sample of its own (a channel the other file lacks, the stretch past
// a shorter file's end) it has no sample in the joint file either, not a measured 0. The
// scratch channel starts at 0.
bool allocateJoint(DataFile& j, int channels, int32_t cases, SampleArray (*allocate)(int32_t)) {
  // Channels are indexed from 1, so channels + 1 arrays are made, and each holds cases + 1 floats
  // so index cases is valid. On a failed allocation the loop stops at once with false.
  for (int c = 0; c <= channels; ++c) {
    if (!(j.channels[size_t(c)] = allocate(cases))) return false;
    std::fill_n(j.channels[size_t(c)].get(), size_t(cases) + 1, c == 0 ? 0.0f : kGap);
  }
  return true;
}

// Once out holds kMaxMarkers, further markers are dropped. A mapped case outside 1..count is
// clamped: with count 100, a case mapped to 130 lands on 100 and one mapped to 0 lands on 1.
void keepMarkers(std::vector<Marker>& out, const std::vector<Marker>& in, const CaseMapping& map, int32_t count) {
  for (const Marker& m : in) {
    if (out.size() >= size_t(kMaxMarkers)) return;
    out.push_back({int32_t(std::clamp<int64_t>(map(m.kase), 1, count)), m.code});
  }
}

std::string joinedComment(const DataFileView& a, const DataFile& b, const MergeChoices& c) {
  return MergeComments(a.meta->comment, c.commentMode, a.meta->name, b.meta.name, b.meta.comment);
}

}  // namespace

// Never negative: a file already at or past kMaxChannels has room for 0.
int channelsThatFit(int channels) { return std::max(0, kMaxChannels - channels); }

// The sum is taken in 64 bits, so two large 32-bit counts cannot overflow before the comparison.
bool appendFits(int32_t casesA, int32_t casesB) { return int64_t(casesA) + casesB <= kMaxCases; }

// Mode 1 drops the original comment and keeps only the appended file's. Mode 0 keeps only the
// original's, and mode 2 keeps both. Any other mode gets just the line naming the original file.
// Lines are separated by "\r".
std::string MergeComments(const std::string& comment, int mode, const std::string& originalName,
                          const std::string& newName, const std::string& newComment) {
  const std::string lead = "  -- > Merged the file:  '" + newName + " '; ";
  std::string out = mode == 1 ? std::string() : comment;
  out += "\r" + bullet + "  original file:  '" + originalName + "'\r";
  if (mode == 0) out += lead + "comments are from original file\r\r";
  else if (mode == 1) out += lead + "comments are from appended file\r\r" + newComment;
  else if (mode == 2) out += lead + "appended file's comments follow:\r\r" + newComment;
  return out;
}

MergeResult appendFiles(const DataFileView& a, const DataFile& b, const MergeChoices& choices,
                        SampleArray (*allocate)(int32_t)) {
  const int32_t nA = a.nCases, nB = b.nCases;
  if (!hasData(a, b)) return {std::nullopt, MergeRefusal::NoData};
  if (!appendFits(nA, nB)) return {std::nullopt, MergeRefusal::TooManyCases};
  const bool adjust = adjusting(choices, a, b);
  // The third argument nA is where the mapped cases of the second file start, so they follow the
  // first file's cases.
  const CaseMapping map{adjust ? intervalRatio(a, b) : 1.0, 0, nA};
  // With a ratio above 1 the second file's mapped end can pass the plain sum checked above, so the
  // joint length is checked again after mapping.
  const int64_t count = std::max<int64_t>(nA, map(nB));
  if (count > kMaxCases) return {std::nullopt, MergeRefusal::TooManyCases};
  // A channel only one file has keeps the gaps from allocateJoint over the other file's stretch.
  const int channels = std::max<int>(a.nChannels, b.nChannels);

  MergeResult r;
  DataFile& j = r.file.emplace();
  if (!allocateJoint(j, channels, int32_t(count), allocate)) return {std::nullopt, MergeRefusal::NoMemory};
  j.nCases = int32_t(count);
  j.nChannels = int16_t(channels);
  for (int c = 1; c <= channels; ++c) {
    float* dst = j.channels[size_t(c)].get();
    // nA + 1 floats are copied, index 0 included, matching the array layout made by allocateJoint.
    if (c <= a.nChannels) std::memcpy(dst, a.channels[size_t(c)], (size_t(nA) + 1) * sizeof(float));
    // A second file at a finer interval has its first samples fall on the last case of the
    // first: the open file's cases are kept as they are, the appended ones start after them.
    if (c <= b.nChannels) placeSamples(b.channels[size_t(c)].get(), 1, nB, map, {dst, size_t(count) + 1}, nA, nA);
  }

  FileMeta& m = j.meta;
  // The first file's metadata is the base, so its markers, labels and values stay unless replaced
  // below.
  m = *a.meta;
  m.info.interval = jointInterval(choices, a, b);
  if (choices.newStartTime) m.startTime = b.meta.startTime;
  if (choices.newStartDate) m.startDate = b.meta.startDate;
  for (int c = 1; c <= channels; ++c) {
    // A channel beyond the first file always takes the second file's label. A shared channel takes
    // it only when picked and the second file has that channel. Coefficients are taken from the
    // second file only for channels the first file lacks.
    const bool fromB = c > a.nChannels || (choices.picker[size_t(c)] != 0 && c <= b.nChannels);
    if (fromB) m.labels[size_t(c)] = b.meta.labels[size_t(c)];
    if (c > a.nChannels) std::memcpy(m.variables[c], b.meta.variables[c], sizeof m.variables[c]);
  }
  // Only the second file's markers pass through the mapping; the first file's came with the copy
  // and count toward the kMaxMarkers cap first.
  keepMarkers(m.markers, b.meta.markers, map, j.nCases);
  m.comment = joinedComment(a, b, choices);
  return r;
}

MergeResult stackFiles(const DataFileView& a, const DataFile& b, const MergeChoices& choices,
                       SampleArray (*allocate)(int32_t)) {
  if (!hasData(a, b)) return {std::nullopt, MergeRefusal::NoData};
  int added = 0;
  // Only the second file's channels with a non-zero picker entry are added, so the check below is
  // against the picked count, not nChannels.
  for (int k = 1; k <= b.nChannels; ++k) added += choices.picker[size_t(k)] != 0 ? 1 : 0;
  if (added > channelsThatFit(a.nChannels)) return {std::nullopt, MergeRefusal::TooManyChannels};
  const bool adjust = adjusting(choices, a, b);
  // An offset of 0 makes the second file's channels start at case 1, alongside the first file's
  // rather than after them.
  const CaseMapping map{adjust ? intervalRatio(a, b) : 1.0, 0, 0};
  const int64_t count = std::max<int64_t>(a.nCases, map(b.nCases));
  if (count > kMaxCases) return {std::nullopt, MergeRefusal::TooManyCases};
  const int channels = a.nChannels + added;

  MergeResult r;
  DataFile& j = r.file.emplace();
  if (!allocateJoint(j, channels, int32_t(count), allocate)) return {std::nullopt, MergeRefusal::NoMemory};
  j.nCases = int32_t(count);
  j.nChannels = int16_t(channels);
  FileMeta& m = j.meta;
  m = *a.meta;
  for (int c = 1; c <= a.nChannels; ++c)
    std::memcpy(j.channels[size_t(c)].get(), a.channels[size_t(c)], (size_t(a.nCases) + 1) * sizeof(float));
  // The k-th channel added is channel cA + k, with its label and coefficients.
  int to = a.nChannels;
  for (int k = 1; k <= b.nChannels; ++k) {
    if (choices.picker[size_t(k)] == 0) continue;
    ++to;
    const float* src = b.channels[size_t(k)].get();
    float* dst = j.channels[size_t(to)].get();
    dst[0] = src[1];
    placeSamples(src, 1, b.nCases, map, {dst, size_t(count) + 1}, 0);
    m.labels[size_t(to)] = b.meta.labels[size_t(k)];
    std::memcpy(m.variables[to], b.meta.variables[k], sizeof m.variables[to]);
  }

  m.info.interval = jointInterval(choices, a, b);
  // Unless the old data is kept, the file values, start time and start date all come from the
  // second file.
  if (!choices.keepOldFileData) {
    const FileInfo& added = b.meta.info;
    m.info.flow = added.flow, m.info.flowTemperature = added.flowTemperature, m.info.pressure = added.pressure;
    m.info.effectiveVolume = added.effectiveVolume, m.info.bodyMass = added.bodyMass, m.info.device = added.device;
    m.startTime = b.meta.startTime;
    m.startDate = b.meta.startDate;
  }
  // Markers are rebuilt here. Choice 1 keeps only the first file's, choice 2 only the second's,
  // and any other value keeps both, the first file's taken first against the cap.
  m.markers.clear();
  if (choices.markers != 2) keepMarkers(m.markers, a.meta->markers, CaseMapping{}, j.nCases);
  if (choices.markers != 1) keepMarkers(m.markers, b.meta.markers, map, j.nCases);
  // The stable sort orders by case and keeps a first-file marker ahead of a second-file marker at
  // the same case.
  std::stable_sort(m.markers.begin(), m.markers.end(), [](const Marker& x, const Marker& y) { return x.kase < y.kase; });
  m.comment = joinedComment(a, b, choices);
  return r;
}

}  // namespace qv
