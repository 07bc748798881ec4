#include "core/samples_in_flight.h"

#include "runtime/events.h"

namespace qv {

namespace {

int gSlot = -1;
std::unique_ptr<SamplesInFlight> gFilling;

// A pump of the open may hand a menu pick or a click to its handler before the open is done:
// whatever it runs meets the arrays whole. The fill's outcome stays for the open to collect.
void wholeBeforeEvents() {
  if (gFilling) gFilling->finish();
}

}  // namespace

void putSamplesInFlight(int slot, std::unique_ptr<SamplesInFlight> filling) {
  finishSamplesInFlight();
  gSlot = slot;
  gFilling = std::move(filling);
  if (gFilling) rt::setBeforeEvents(wholeBeforeEvents);
}

bool awaitSamples(int slot, int channel) {
  if (!gFilling || slot != gSlot) return true;
  return gFilling->awaitChannel(channel);
}

bool finishSamplesInFlight() {
  if (!gFilling) return true;
  const bool whole = gFilling->finish();
  gFilling.reset();
  gSlot = -1;
  rt::setBeforeEvents(nullptr);
  return whole;
}

void settleSamplesOf(int slot) {
  if (gFilling && slot == gSlot) finishSamplesInFlight();
}

}  // namespace qv
