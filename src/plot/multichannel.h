#pragma once
// The strips of the multi-channel view, as the redraws, the picker and the set-up windows
// share them.
#include <cstdint>
#include <vector>

namespace qv::plot {

// Channels of slot f that have a strip (row 1 of OverlayArray), in channel order.
std::vector<int> shownChannels(int f);
// Flags channel 1 when no channel has a strip, sets LastMCH and, unless custom heights are
// kept, gives the shown channels equal strips (display words 8, 9, 11, 12).
void layOutStrips(int f);
// The strip of channel ch in the output window, scaled by `mode` (-1: the channel's fixed
// limits); the scale globals and ActiveChannel are as before afterwards.
void drawStrip(int f, int ch, int16_t mode);
// Whether the channel picker has room on the screen beside the plot window of slot f, frame and
// all (else it stands in a column of the plot window's own frame).
bool pickerFitsBeside(int f);
// The plot window of slot f keeps the column for the picker in its frame while its multi-channel
// view has no room beside it, and gives it back otherwise: called before a redraw reads the plot's
// width; true when that width changed.
bool makeRoomForPicker(int f);
// The plot window's controls placed by the plot's width (the channel popup, the page slider) put
// where a width changed without a resize (the picker's column taken or given back) has them.
void placeControlsOfWidth(int f);

}  // namespace qv::plot

namespace qv::plot {
// Back to the single-channel view of slot f: the strips' flags (row 1) cleared, their
// buttons and the picker gone, the single plot drawn and the menus of that view enabled.
void returnToSingleView(int f);
}  // namespace qv::plot
