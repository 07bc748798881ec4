#include "core/samples_in_flight.h"

#include <algorithm>
#include <vector>

#include "runtime/events.h"

namespace qv {

namespace {

// One fill and what became of it. Several are in flight only when the slot of a fill was
// freed before its open collected it (the open still learns its outcome), or were one open
// ever run inside another: picks and documents handed over while a file loads wait for the
// load, but each fill answers to its own ticket whatever runs meanwhile.
struct Entry {
  uint64_t ticket = 0;
  int slot = -1;  // -1 once the slot's arrays were freed or moved: the fill is its open's alone
  std::unique_ptr<SamplesInFlight> filling;
  bool settled = false;  // finished; `whole` holds its outcome
  bool whole = true;
};

// Never destroyed: the file table's arrays, freed when the program ends, still look here.
std::vector<Entry>& gEntries = *new std::vector<Entry>;
uint64_t gLastTicket = 0;

void settle(Entry& e) {
  if (e.settled) return;
  e.whole = e.filling->finish();
  e.settled = true;
}

// A pump of an open may hand an event to its handler before the open is done (a notice of the
// desktop, a click in a window the open asks with): whatever it runs meets every array whole.
// The outcomes stay for the opens to collect.
void wholeBeforeEvents() {
  for (Entry& e : gEntries) settle(e);
  rt::setBeforeEvents(nullptr);
}

void watchEvents() {
  const bool any = std::any_of(gEntries.begin(), gEntries.end(), [](const Entry& e) { return !e.settled; });
  rt::setBeforeEvents(any ? wholeBeforeEvents : nullptr);
}

Entry* attachedTo(int slot) {
  for (Entry& e : gEntries)
    if (e.slot == slot) return &e;
  return nullptr;
}

}  // namespace

uint64_t putSamplesInFlight(int slot, std::unique_ptr<SamplesInFlight> filling) {
  if (!filling) return 0;
  // Arrays of the slot from before were freed when the new ones came in: whatever fill wrote
  // them is its own open's now.
  settleSamplesOf(slot);
  gEntries.push_back({++gLastTicket, slot, std::move(filling), false, true});
  watchEvents();
  return gLastTicket;
}

uint64_t samplesTicketOf(int slot) {
  const Entry* e = attachedTo(slot);
  return e ? e->ticket : 0;
}

bool awaitSamples(int slot, int channel) {
  Entry* e = attachedTo(slot);
  return !e || e->filling->awaitChannel(channel);
}

bool finishSamplesInFlight(uint64_t ticket, std::vector<std::string>* notices) {
  const auto it = std::find_if(gEntries.begin(), gEntries.end(), [&](const Entry& e) { return e.ticket == ticket; });
  if (ticket == 0 || it == gEntries.end()) return true;
  settle(*it);
  const bool whole = it->whole;
  if (notices) *notices = it->filling->notices();
  gEntries.erase(it);
  watchEvents();
  return whole;
}

void settleSamplesOf(int slot) {
  while (Entry* e = attachedTo(slot)) {
    settle(*e);
    e->slot = -1;
  }
  watchEvents();
}

void settleArray(const float* array) {
  if (!array || gEntries.empty()) return;
  for (Entry& e : gEntries)
    if (!e.settled && e.filling->holds(array)) settle(e);
  watchEvents();
}

}  // namespace qv
