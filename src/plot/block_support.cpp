/*
 * Helpers shared by the block routines, each reading the slot's view mode or the plot window's
 * place. An f outside 0..kSlots-1 counts as the single-channel view.
 */
#include "plot/block_support.h"

#include "core/filetable.h"
#include "core/prefs.h"
#include "plot/draw_support.h"
#include "plot/plot_state.h"
#include "runtime/menus.h"
#include "runtime/windows.h"

namespace qv::plot {

BlockView blockViewOfSlot(int f) {
  const bool multi = f >= 0 && f < kSlots && FileSHORTS[f][kViewModeWord] != 0;
  return blockViewOf(viewOfSlot(f), multi);
}

int highlightBottom(int f) {
  if (f >= 0 && f < kSlots && FileSHORTS[f][kViewModeWord] != 0) return LastBottom;
  return BottomOfPlotArea - 3;
}

void closeHistograms() {
  for (int w = kFirstHistogramWindow; w <= kLastHistogramWindow; ++w) rt::closeWindow(w);
}

rt::Point blockWindowOrigin(int f) {
  const rt::Rect plot = rt::windowContentRect(kPlotWindowBase + f);
  // With kPrefShowComments set the corner is 99 pixels below the plot area, otherwise 170.
  return {plot.left + 331, plot.top + BottomOfPlotArea + (prefsArray[kPrefShowComments] ? 99 : 170)};
}

}  // namespace qv::plot
