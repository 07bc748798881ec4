#pragma once
// Stepped sampling: equally spaced blocks (a block, then a skip) laid forwards and backwards
// from a start point between two end points, with each block's statistics. Plain functions
// over a channel's samples; gaps are left out of every statistic. Case numbers are the ones
// the block window and the data bar show: entry k of a channel is case k + 1, so a file of n
// samples holds cases 2..n + 1.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/shown_case.h"

namespace qv {

constexpr int32_t kMaxSteppedBlocks = 12000;

struct SteppedLayout {
  int32_t blockN = 0, skipN = 0, step = 0;
  int32_t nBefore = 0, nAfter = 0;
  int32_t first = 0, last = 0;  // first and last block start
  int32_t count() const { return nBefore + nAfter; }
};

// The layout, or a message saying why there is none: blocks of round(size / dt) samples, one
// every round((size + skip) / dt) samples, for the table, the step plot and the scatterplot
// alike, so that a block starts a whole number of steps from the start point and never drifts
// off the times the settings name. A block is laid when all its samples lie between the end
// points, the last one after the start point included. Requires 2 <= left <= start <= right <= nCases + 1, size and
// skip >= 0, a block of at least one sample and 1 to 12,000 blocks (before the start point,
// after it or both).
struct SteppedLayoutResult {
  SteppedLayout layout;
  std::string error;  // empty when the layout holds
};
SteppedLayoutResult steppedLayout(float size, float skip, float dt, int64_t left, int64_t start, int64_t right,
                                  int32_t nCases);

struct SteppedBlock {
  int32_t start = 0, end = 0;  // first and last case of the block, b and b + blockN - 1
  int32_t position = 0;        // b - start point, samples
  float seconds = 0.0f;        // dt x position
  float mean = 0.0f, minimum = 0.0f, maximum = 0.0f, sd = 0.0f;  // NaN when every sample is a gap
  bool interpolated = false;
};

// The block table of one channel: block b covers the blockN cases b .. b + blockN - 1, entries
// b - 1 .. b + blockN - 2. `flags` (entries 1..nCases, may be empty) marks interpolated entries.
std::vector<SteppedBlock> steppedBlocks(std::span<const float> y, const SteppedLayout& l, int32_t startPoint,
                                        float dt, std::span<const float> flags);

// The grey line: at lag j the mean of the block j before and the block j after the block at
// position 0, for the lags that have a block on both sides; entry 0 is the centre block.
std::vector<float> steppedMeanLine(const std::vector<SteppedBlock>& blocks);

// The scatterplot's block means: the cases of each block, as the table's.
std::vector<float> steppedMeans(std::span<const float> y, const SteppedLayout& l);

// The delimited export of the tables of up to ten channels (one table per channel, all of the
// same layout).
struct SteppedExport {
  std::string fileName, date;  // date "MM/dd/yy"
  int32_t nCases = 0, nChannels = 0;
  float size = 0, skip = 0, dt = 0;
  int32_t startPoint = 0;
  std::vector<int> channels;
  std::vector<std::string> labels;
  char separator = ',';
  int digits = 5;
};
std::string steppedExportText(const SteppedExport& e, const std::vector<std::vector<SteppedBlock>>& tables);

}  // namespace qv
