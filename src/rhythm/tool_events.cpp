#include "rhythm/tool_events.h"

#include "core/event_state.h"
#include "core/help.h"
#include "runtime/events.h"

namespace qv {

ToolEvent nextToolEvent(int window) {
  // A menu pick the window hands on ends the wait by itself, so the next click is not spent on
  // it; one made before this wait is the caller's to act on and does not end it again.
  const bool pickedBefore = MENU_or_ToolBar_PICKED != 0;
  const auto [a, id] = takeAction(window, [pickedBefore] { return !pickedBefore && MENU_or_ToolBar_PICKED != 0; });
  return {a, id, MENU_or_ToolBar_PICKED != 0};
}

ToolEvent nextToolEvent(int window, int16_t helpSubject) {
  HelpSubject = helpSubject;
  rt::setHandler(rt::Vector::Menu, ShowSpecificHelpWindow);
  return nextToolEvent(window);
}

}  // namespace qv
