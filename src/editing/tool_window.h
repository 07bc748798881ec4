#pragma once
// Small pieces the channel edits' windows share.
#include <string>
#include <string_view>

#include "runtime/geometry.h"

namespace qv {

// Grows the window to `height` pixels of content when it is shorter, and moves it up as far
// as it must to keep its bottom on the screen.
void keepToolWindowOnScreen(int window, int height);
// Where a tool window of this content size goes: right of the plot window of the file in use
// when the screen has room there, else over its lower right corner; always on the screen.
rt::Rect besideThePlot(int width, int height);
// Where a tool window that asks about the whole trace goes (a baseline's start and end): right
// of the plot window, else under it, so that it covers none of the plot; on a screen with room
// for neither, over the middle of the plot at the foot of the screen, the trace's two ends in
// view beside it.
rt::Rect clearOfThePlot(int width, int height);
// The plot after cases were cut from the file (or, with wholeFile false, from the active
// channel alone): the multi-channel view's strips, or the single plot, and the slider.
void redrawAfterReshape(int file, bool wholeFile);
// A label as the file keeps it: cut or padded with blanks to 30 characters.
std::string fixedLabel(std::string_view typed);
// The heading line of a channel edit's window at (x, y): "Channel n:" in bold, the channel's
// label after it in plain type, so that a label of the full 30 characters fits the window.
void channelHeading(int x, int y, int channel);

}  // namespace qv
