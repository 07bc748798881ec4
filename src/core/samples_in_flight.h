#pragma once
// A file committed to its slot while helper threads still fill its sample arrays: the open
// builds the plot window, its menus and the first picture meanwhile. Whatever reads a channel
// of it in that time waits for that channel first (the plot's one way to the samples and the
// undo copy do); any event a pump hands to its handler meanwhile waits for every fill; an array
// being filled is freed only once its fill is done, whoever frees it.
//
// Each open owns the outcome of its own fill: it is kept for the open that put the fill in
// flight, under its ticket, whatever was opened, closed or chosen meanwhile, and no other open
// collects it. All of it lives on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class SamplesInFlight {
 public:
  virtual ~SamplesInFlight() = default;
  // False when the channel could not be read whole.
  virtual bool awaitChannel(int channel) = 0;
  // False when any channel could not be read whole; the same answer however often it is asked.
  virtual bool finish() = 0;
  // Whether `array` is one of the arrays this fill writes.
  virtual bool holds(const float* array) const = 0;
  // What the user is to be told of the file once every channel is whole (what the repairs made
  // as the arrays came in changed); asked after finish().
  virtual std::vector<std::string> notices() const { return {}; }
};

// The fill of `slot`'s arrays; its ticket (never 0) collects the outcome.
uint64_t putSamplesInFlight(int slot, std::unique_ptr<SamplesInFlight> filling);
// The ticket of the fill of `slot`'s arrays whose outcome its open has not collected yet (an
// event may have waited for the fill already); 0 when there is none.
uint64_t samplesTicketOf(int slot);
// True when channel `channel` of `slot` is whole: at once when nothing of the slot is in flight.
bool awaitSamples(int slot, int channel);
// Waits for the fill of `ticket` and forgets it. False when any of its arrays could not be read
// whole; true for a ticket of nothing (0, or collected already). The fill's notices go to
// `notices` when it is given.
bool finishSamplesInFlight(uint64_t ticket, std::vector<std::string>* notices = nullptr);
// Waits for the fill of `slot`'s arrays before they are freed or moved; its outcome stays for
// its ticket, and the slot has nothing in flight afterwards.
void settleSamplesOf(int slot);
// Waits for the fill that writes `array`, if any, before it is freed.
void settleArray(const float* array);

}  // namespace qv
