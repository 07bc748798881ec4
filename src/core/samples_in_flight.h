#pragma once
// A file committed to its slot while helper threads still fill its sample arrays: the open
// builds the plot window, its menus and the first picture meanwhile. Whatever reads a channel
// of it in that time waits for that channel first (the plot's one way to the samples and the
// undo copy do); any event a pump hands to its handler meanwhile waits for every channel; the
// open waits for them all before it hands the file over, and freeing the slot's arrays waits
// too. One file at most is in flight, on the main thread's watch.
#include <memory>

namespace qv {

class SamplesInFlight {
 public:
  virtual ~SamplesInFlight() = default;
  // False when the channel could not be read whole.
  virtual bool awaitChannel(int channel) = 0;
  // False when any channel could not be read whole; the same answer however often it is asked.
  virtual bool finish() = 0;
};

// The fill of `slot`'s arrays, until finishSamplesInFlight; one in flight before is finished first.
void putSamplesInFlight(int slot, std::unique_ptr<SamplesInFlight> filling);
// True when channel `channel` of `slot` is whole: at once when nothing of the slot is in flight.
bool awaitSamples(int slot, int channel);
// Waits for every channel in flight. False when any could not be read whole; nothing is in
// flight afterwards either way.
bool finishSamplesInFlight();
// Waits for the arrays of `slot` when they are in flight, before they are freed or moved.
void settleSamplesOf(int slot);

}  // namespace qv
