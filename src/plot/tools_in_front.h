#pragma once
// Tools that work on the plot with the mouse (spikes clicked away, points clicked to average)
// keep their windows in front of the plot for as long as they are open, while the plot keeps
// the person's clicks and keys: a click into the plot acts at once, and the windows with the
// tool's counts, results and buttons are never hidden behind it.
#include <initializer_list>

namespace qv {

// The windows `tools` stand beside the plot window of slot f: the plot comes forward, then
// they come in front of it. Called whenever the plot may have come over them.
void keepToolsInFront(int f, std::initializer_list<int> tools);

}  // namespace qv
