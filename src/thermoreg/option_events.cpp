/*
 * Holds the active-phase conductance factor and wraps takeAction's pair into an OptionEvent.
 */
#include "core/event_state.h"
#include "thermoreg/option_windows.h"

namespace qv {

float ActivePhaseConductanceIncrease = 0.0f;

OptionEvent nextOptionEvent(int window) {
  const auto [a, id] = takeAction(window);
  return {a, id};
}

}  // namespace qv
