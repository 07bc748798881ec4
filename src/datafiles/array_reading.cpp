#include "datafiles/array_reading.h"

#include <algorithm>
#include <atomic>

#include "datafiles/binary_format.h"
#include "datafiles/load_fixes.h"
#include "runtime/parallel_runs.h"

namespace qv {

namespace {

// Below this many bytes in all, starting threads costs more than it saves.
constexpr uint64_t kParallelFrom = uint64_t(16) << 20;
// A stretch of the file read at once stays in the second-level cache until it is repaired, and
// is turned and repaired a block at a time in the first: every sample comes in from memory once.
constexpr size_t kStretchEntries = size_t(1) << 16, kBlockEntries = 1024;

bool fillOne(const ByteSource& source, uint64_t offset, float* a, size_t entries, bool bigEndianInFile,
             LoadRepairs repairs) {
  ArrayRepair repair({a, entries}, repairs);
  for (size_t done = 0; done < entries;) {
    const size_t end = std::min(entries, done + kStretchEntries);
    if (!source.readAt(offset + done * sizeof(float), a + done, (end - done) * sizeof(float))) return false;
    for (; done < end; done = std::min(end, done + kBlockEntries)) {
      // Entry 0 holds no sample; it is written in host order and stays so.
      const size_t from = std::max<size_t>(done, 1), to = std::min(end, done + kBlockEntries);
      samplesToHostInPlace(a + from, to - from, bigEndianInFile);
      repair.advance(to);
    }
  }
  return true;
}

unsigned fillThreads(size_t arrays, size_t entries) {
  const uint64_t bytes = uint64_t(entries) * sizeof(float) * arrays;
  return bytes < kParallelFrom ? 1 : rt::threadsForRuns(arrays);
}

}  // namespace

bool fillArrays(const ByteSource& source, uint64_t offset, std::span<float* const> arrays, size_t entries,
                bool bigEndianInFile, LoadRepairs repairs) {
  const uint64_t arrayBytes = uint64_t(entries) * sizeof(float);
  std::atomic<bool> failed{false};
  rt::forEachRun(arrays.size(), fillThreads(arrays.size(), entries), [&](size_t k) {
    if (!failed && !fillOne(source, offset + k * arrayBytes, arrays[k], entries, bigEndianInFile, repairs)) failed = true;
  });
  return !failed;
}

ArraysFilling::ArraysFilling(std::shared_ptr<const ByteSource> source, uint64_t offset, std::vector<float*> arrays,
                             size_t entries, bool bigEndianInFile, LoadRepairs repairs)
    : source_(std::move(source)), arrays_(std::move(arrays)), failed_(new std::atomic<bool>[arrays_.size()]) {
  for (size_t k = 0; k < arrays_.size(); ++k) failed_[k] = false;
  const uint64_t arrayBytes = uint64_t(entries) * sizeof(float);
  runs_ = std::make_unique<rt::RunsInFlight>(
      arrays_.size(), fillThreads(arrays_.size(), entries), [=, this](size_t k) {
        if (!fillOne(*source_, offset + k * arrayBytes, arrays_[k], entries, bigEndianInFile, repairs)) failed_[k] = true;
      });
}

bool ArraysFilling::awaitArray(size_t k) {
  if (k >= arrays_.size()) return true;
  runs_->awaitRun(k);
  return !failed_[k];
}

bool ArraysFilling::finish() {
  runs_->finish();
  for (size_t k = 0; k < arrays_.size(); ++k)
    if (failed_[k]) return false;
  return true;
}

}  // namespace qv
