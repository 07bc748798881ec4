#pragma once
// The next event of a rhythm tool window's modal loop, taken and cleared in one call.
#include <cstdint>

namespace qv {

struct ToolEvent {
  int action = 0, id = 0;
  bool menuPicked = false;  // a menu or tool-bar command was chosen: the loop ends
};

// The next event of the tool's window `window`, taken once (takeAction).
ToolEvent nextToolEvent(int window);
// The same in a tool window that keeps help and the calculators reachable from the menus.
ToolEvent nextToolEvent(int window, int16_t helpSubject);

}  // namespace qv
