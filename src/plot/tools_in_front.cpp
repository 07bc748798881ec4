#include "plot/tools_in_front.h"

#include "plot/block_support.h"
#include "runtime/windows.h"

namespace qv {

void keepToolsInFront(int f, std::initializer_list<int> tools) {
  const int plot = plot::kPlotWindowBase + f;
  if (!rt::windowExists(plot)) return;
  // Beside first, so that a click that made a tool the person's window gives it back.
  for (int t : tools) rt::setWindowBeside(t, true);
  rt::bringWindowForward(plot);
  for (int t : tools)
    if (rt::windowExists(t)) rt::bringWindowForward(t);
}

}  // namespace qv
