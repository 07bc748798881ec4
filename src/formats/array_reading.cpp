#include "formats/array_reading.h"

#include <algorithm>
#include <atomic>

#include "formats/binary_format.h"
#include "formats/load_fixes.h"
#include "runtime/parallel_runs.h"

namespace qv {

namespace {

// Below this many bytes in all, starting threads costs more than it saves.
constexpr uint64_t kParallelFrom = uint64_t(16) << 20;
// A stretch of the file read at once stays in the second-level cache until it is repaired, and
// is turned and repaired a block at a time in the first: every sample comes in from memory once.
constexpr size_t kStretchEntries = size_t(1) << 16, kBlockEntries = 1024;

// Entries from..to - 1 of array a: read a stretch at a time, turned to host order (with the
// spike check on, the block's range taken on the way, which spares the check a quiet block)
// and repaired a block at a time. `afterSeam`, when asked for, takes entry from + 1 as read,
// before any repair.
bool fillRange(const ByteSource& source, uint64_t offset, float* a, size_t from, size_t to, bool bigEndianInFile,
               ArrayRepair& repair, float* afterSeam = nullptr) {
  const bool spikes = repair.checksSpikes();
  for (size_t done = from; done < to;) {
    const size_t end = std::min(to, done + kStretchEntries);
    if (!source.readAt(offset + done * sizeof(float), a + done, (end - done) * sizeof(float))) return false;
    for (; done < end; done = std::min(end, done + kBlockEntries)) {
      // Entry 0 holds no sample; it is written in host order and stays so.
      const size_t lo = std::max<size_t>(done, 1), hi = std::min(end, done + kBlockEntries);
      SampleRange fresh;
      if (spikes) fresh = samplesToHostMeasured(a + lo, hi - lo, bigEndianInFile);
      else samplesToHostInPlace(a + lo, hi - lo, bigEndianInFile);
      if (afterSeam && done == from) *afterSeam = a[from + 1];
      if (spikes) repair.advance(hi, lo, fresh);
      else repair.advance(hi);
    }
  }
  return true;
}

// The threads a fill of `runs` runs takes, over `bytes` bytes in all.
unsigned fillThreads(uint64_t bytes, size_t runs) { return bytes < kParallelFrom ? 1 : rt::threadsForRuns(runs); }

}  // namespace

std::optional<std::vector<ChannelRepairs>> fillArrays(const ByteSource& source, uint64_t offset,
                                                      std::span<float* const> arrays, size_t entries,
                                                      bool bigEndianInFile, LoadRepairs repairs) {
  // The caller's source outlives the fill, which ends here: it is lent, not shared.
  const std::shared_ptr<const ByteSource> lent(std::shared_ptr<const ByteSource>{}, &source);
  ArraysFilling fill(lent, offset, {arrays.begin(), arrays.end()}, entries, bigEndianInFile, repairs);
  if (!fill.finish()) return std::nullopt;
  return fill.repairsMade();
}

ArraysFilling::ArraysFilling(std::shared_ptr<const ByteSource> source, uint64_t offset, std::vector<float*> arrays,
                             size_t entries, bool bigEndianInFile, LoadRepairs repairs)
    : source_(std::move(source)),
      arrays_(std::move(arrays)),
      failed_(new std::atomic<bool>[arrays_.size()]),
      seams_(new Seam[arrays_.size()]),
      parts_(entries >= kHalvesFrom ? 2 : 1) {
  for (size_t k = 0; k < arrays_.size(); ++k) failed_[k] = false;
  runs_ = std::make_unique<rt::RunsInFlight>(
      arrays_.size() * parts_, fillThreads(uint64_t(entries) * sizeof(float) * arrays_.size(), arrays_.size() * parts_),
      [=, this](size_t r) { fillPart(r / parts_, r % parts_, offset, entries, bigEndianInFile, repairs); });
}

void ArraysFilling::fillPart(size_t k, size_t part, uint64_t offset, size_t entries, bool bigEndianInFile,
                             LoadRepairs repairs) {
  const ByteSource& source = *source_;
  const uint64_t at = offset + k * uint64_t(entries) * sizeof(float);
  float* a = arrays_[k];
  const std::span<float> all{a, entries};
  // In two halves, on two threads at once: the second takes its first case as no spike, and the
  // thread that finishes second puts the seam right, in the rare array where that was not so
  // checking the second half again from there, on its samples read anew.
  const size_t m = parts_ == 1 ? entries : entries / 2;
  Seam& seam = seams_[k];
  ArrayRepair repair = part == 0 ? ArrayRepair(all, repairs) : ArrayRepair(all, repairs, m);
  const bool read = part == 0 ? fillRange(source, at, a, 0, m, bigEndianInFile, repair)
                              : fillRange(source, at, a, m, entries, bigEndianInFile, repair,
                                          &seam.afterSeam);
  if (!read) failed_[k] = true;
  seam.made[part] = repair.made();
  if (parts_ == 1 || seam.halvesDone.fetch_add(1, std::memory_order_acq_rel) == 0 || failed_[k]) return;
  const SeamRepair s = repairSeam(all, m, seam.afterSeam, repairs);
  if (s.checkAgain) {
    ArrayRepair again(all, repairs, m);
    if (!fillRange(source, at, a, m + 1, entries, bigEndianInFile, again)) failed_[k] = true;
    seam.made[1] = again.made();
  }
  seam.made[1].spikes += s.spikes;
}

bool ArraysFilling::awaitArray(size_t k) {
  if (k >= arrays_.size()) return true;
  for (size_t part = 0; part < parts_; ++part) runs_->awaitRun(k * parts_ + part);
  return !failed_[k];
}

bool ArraysFilling::finish() {
  runs_->finish();
  for (size_t k = 0; k < arrays_.size(); ++k)
    if (failed_[k]) return false;
  return true;
}

std::vector<ChannelRepairs> ArraysFilling::repairsMade() const {
  std::vector<ChannelRepairs> made(arrays_.size());
  for (size_t k = 0; k < arrays_.size(); ++k) {
    made[k] = seams_[k].made[0];
    if (parts_ == 2) made[k] += seams_[k].made[1];
  }
  return made;
}

bool ArraysFilling::holds(const float* array) const {
  return std::find(arrays_.begin(), arrays_.end(), array) != arrays_.end();
}

}  // namespace qv
