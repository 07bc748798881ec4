#pragma once
// Sample arrays filled straight from a data file, channel by channel in parallel.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "formats/byte_source.h"
#include "formats/load_fixes.h"
#include "runtime/parallel_runs.h"

namespace qv {

// Array k of `arrays` (entries floats each) takes the bytes at offset + k x entries x 4 of
// the source; entry 0 is kept as stored, entries 1.. are turned to host order from the
// file's, then the start-of-array fix and the repairs asked for are applied, a stretch at a
// time as it comes in. What the repairs changed in each array; nothing when any bytes could not
// be read.
std::optional<std::vector<ChannelRepairs>> fillArrays(const ByteSource& source, uint64_t offset,
                                                      std::span<float* const> arrays, size_t entries,
                                                      bool bigEndianInFile, LoadRepairs repairs = {});

// Arrays of at least this many entries are filled as two halves on two threads at once, so
// that the last runs of a fill end close together.
constexpr size_t kHalvesFrom = size_t(1) << 20;

// The same fill left to helper threads (fillArrays is one finished at once), so that this
// thread can go on while the arrays come in and wait for each only where it needs it. The source
// is kept for as long as the fill runs; the arrays must outlive it. Destroying it waits for the
// fill.
class ArraysFilling {
 public:
  ArraysFilling(std::shared_ptr<const ByteSource> source, uint64_t offset, std::vector<float*> arrays,
                size_t entries, bool bigEndianInFile, LoadRepairs repairs);
  // False when array k could not be read whole.
  bool awaitArray(size_t k);
  // False when any array could not be read whole.
  bool finish();
  // Whether `array` is one of the arrays filled.
  bool holds(const float* array) const;
  // What the repairs changed in each array, once finish() said every array is whole.
  std::vector<ChannelRepairs> repairsMade() const;

 private:
  // Where an array's halves meet: the second half's first sample but one as read, and how
  // many halves are done. What each half's repairs changed, the seam's own in the second's:
  // each half writes its own before it counts itself done, and the one done last puts the
  // seam right.
  struct Seam {
    std::atomic<int> halvesDone{0};
    float afterSeam = 0;
    ChannelRepairs made[2];
  };
  void fillPart(size_t k, size_t part, uint64_t offset, size_t entries, bool bigEndianInFile, LoadRepairs repairs);

  std::shared_ptr<const ByteSource> source_;
  std::vector<float*> arrays_;
  std::unique_ptr<std::atomic<bool>[]> failed_;
  std::unique_ptr<Seam[]> seams_;
  size_t parts_;
  std::unique_ptr<rt::RunsInFlight> runs_;
};

}  // namespace qv
