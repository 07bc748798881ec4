#include "rhythm/tool_events.h"

#include "core/event_state.h"
#include "core/help.h"
#include "runtime/events.h"

namespace qv {

ToolEvent nextToolEvent(int window) {
  const auto [a, id] = takeAction(window);
  return {a, id, MENU_or_ToolBar_PICKED != 0};
}

ToolEvent nextToolEvent(int window, int16_t helpSubject) {
  HelpSubject = helpSubject;
  rt::setHandler(rt::Vector::Menu, ShowSpecificHelpWindow);
  return nextToolEvent(window);
}

}  // namespace qv
