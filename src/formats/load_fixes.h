#pragma once
// Repairs applied to the samples of a file just read: implausible values at the ends of the
// arrays (left there by acquisition start-up and old writers), and isolated spikes.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/datafile.h"

namespace qv {

// A value beyond this magnitude at case 0 or the last case is taken as garbage.
constexpr float kAberrantEndLimit = 2e20f;
// A spike must stand this far from both neighbours.
constexpr float kSpikeHeight = 400.0f;
// The reader's start-of-array fix: magnitudes below the first or above the second.
constexpr float kStartTinyLimit = 1e-6f;
constexpr float kStartHugeLimit = 1e7f;
// An interval of zero is replaced by this (seconds) until the user gives the right one.
constexpr float kZeroIntervalReplacement = 9.999f;

// The import's wild last value: beyond this magnitude, and as far from the case before.
constexpr float kImportWildLastLimit = 10000.0f;

// None of the repairs touches an infinity: pandas, R and this program write one where a
// computation overflowed, and it stays that, as a gap stays a gap. Each repair says what it
// changed, so that the user is told from the repair itself: a value that takes an equal one
// (a 0 followed by a 0) is no change.
// `samples` is a channel's whole array, entries 0..nCases (nCases >= 1).
// Case 0 beyond +-2e20 takes case 1; then the last case beyond +-2e20 takes the one before.
struct AberrantEndsFixed {
  bool start = false, last = false;
};
AberrantEndsFixed fixAberrantEnds(std::span<float> samples);
// Cases 2, 1, then 0 whose magnitude is below 1e-6 take the value of the case after them;
// then the same for magnitudes above 1e7. Only cases whose successor exists are touched.
// The cases changed: bit k for case k.
unsigned fixStartOfArray(std::span<float> samples);
// A strict local extreme at least 400 from both neighbours becomes their mean. Cases 1 to
// nCases - 1 in order, case 0 serving as the left neighbour of case 1; a replaced value is
// the left neighbour of the next case. No case next to an infinity is replaced. The count of
// samples replaced.
int32_t spikeCheckChannel(std::span<float> samples);
// An imported channel's last case beyond +-10,000 whose step from the case before is also
// beyond 10,000 (an instrument's end-of-record code) takes the value of that case; a large
// value that follows on from its neighbour is data and stays. True when it was replaced.
bool fixWildLastCase(std::span<float> samples);

// The lowest and highest of some samples, gaps left out (low above high when there is none).
struct SampleRange {
  float low = std::numeric_limits<float>::infinity(), high = -std::numeric_limits<float>::infinity();
};
SampleRange rangeOfSamples(const float* samples, size_t n);

// What the repairs of one channel changed.
struct ChannelRepairs {
  int start = 0;        // samples of cases 0 to 2 (the start-of-array fix, an aberrant case 0)
  bool last = false;    // the last case (aberrant, or the import's wild last value)
  int32_t spikes = 0;   // samples the spike check replaced
  ChannelRepairs& operator+=(const ChannelRepairs& o) {
    start += o.start;
    last = last || o.last;
    spikes += o.spikes;
    return *this;
  }
};

// What the repairs of a file just read changed, channel by channel, so that the user is told.
struct RepairsMade {
  bool startFix = false;     // the start-of-array fix was made (own binary files)
  bool importRule = false;   // the last case by the import's rule
  std::vector<std::pair<int, int>> start;  // (channel, samples of cases 0 to 2 changed)
  std::vector<int> last;                   // channels whose last case was changed
  std::vector<std::pair<int, int>> spikes;  // (channel, samples the spike check replaced)
  // Channel `channel`'s repairs, in channel order.
  void add(int channel, const ChannelRepairs& r);
  bool any() const { return !start.empty() || !last.empty() || !spikes.empty(); }
};
// The repairs of arrays 0, 1, ... as channels 1, 2, ...
RepairsMade repairsOfChannels(std::span<const ChannelRepairs> channels, bool startFix);
// The import's wild last values of every channel put right, and noted.
RepairsMade fixWildLastCases(DataFile& f);
// What the load warnings say of them (nothing when nothing changed): how many samples of which
// channels, and why; for the spike filter, where it is turned off. Cases are numbered as the
// windows number them.
std::vector<std::string> repairsMadeLines(const RepairsMade& r);

// The repairs of a file just read that the open road asks for: the aberrant ends, and (a
// preference) the spike check.
struct LoadRepairs {
  bool ends = false;
  bool spikes = false;
};

// A channel's array repaired as a reader fills it in order, a stretch at a time, so that each
// sample is repaired while the reader still has it in cache: the reader's start-of-array fix
// once the first entries are in, then the repairs asked for, each case as soon as the cases it
// looks at are in. The result is that of fixStartOfArray, fixAberrantEnds and
// spikeCheckChannel run one after the other on the whole array, and so is what made() says.
class ArrayRepair {
 public:
  ArrayRepair(std::span<float> samples, LoadRepairs repairs) : s_(samples), r_(repairs) {}
  // The part of the array from entry `from` on (from >= 4), filled by a reader of its own: its
  // spike check starts at case from + 1 and takes x[from] as read; the start of the array is
  // the other part's. repairSeam puts the two parts' meeting right.
  ArrayRepair(std::span<float> samples, LoadRepairs repairs, size_t from)
      : s_(samples), r_(repairs), started_(true), nextCase_(from + 1) {}
  // Entries 0..ready - 1 are in, in host order; `ready` never goes back.
  void advance(size_t ready) { advanceTo(ready, nullptr, 0); }
  // The same, `fresh` being the range of entries freshFrom..ready - 1 as they came in: where the
  // cases to look at and their neighbours lie closer together than a spike stands, none of them
  // is looked at one by one (most recordings are all such stretches).
  void advance(size_t ready, size_t freshFrom, SampleRange fresh) { advanceTo(ready, &fresh, freshFrom); }
  // What the repairs changed so far.
  const ChannelRepairs& made() const { return made_; }
  // Whether the spike check is on (a range of the samples coming in spares it quiet stretches).
  bool checksSpikes() const { return r_.spikes; }

 private:
  std::span<float> s_;
  LoadRepairs r_;
  bool started_ = false, lastFixed_ = false;
  size_t nextCase_ = 1;  // the next case the spike check looks at
  ChannelRepairs made_;
  void advanceTo(size_t ready, const SampleRange* fresh, size_t freshFrom);
};

// Where an array repaired in two parts meets, once both are done: the first part checked the
// cases before m - 1, the second those after m, taking x[m] as read. Checks case m - 1 and then
// case m, whose right neighbour as read is `afterSeam` (the second part may have repaired it).
// When case m was a spike after all, the second part's check must be made again from case
// m + 1, on the samples as read, and what it said of them counts no more.
struct SeamRepair {
  int32_t spikes = 0;  // of cases m - 1 and m
  bool checkAgain = false;
};
SeamRepair repairSeam(std::span<float> samples, size_t m, float afterSeam, LoadRepairs repairs);

// The repairs over channels 1..nChannels of a file, the channels shared between threads.
RepairsMade repairChannels(DataFile& f, LoadRepairs repairs);

// The logic of the sample-interval check (CheckSampleInterval) every reader runs: an
// interval of zero needs the user's word, and so does one that is no length of time at all
// (negative, infinite or not a number).
bool sampleIntervalUsable(float interval);
struct SampleIntervalCheck {
  bool needsWarning = false;  // the interval was not usable: the warning window asks
  float interval = 0;         // the interval to use until then
};
SampleIntervalCheck sampleIntervalCheck(float interval);

}  // namespace qv
