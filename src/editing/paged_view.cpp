/*
 * Switches a file's plot to the paged single-channel view for a modal task and then restores it.
 * enterPagedView records the zoom flag, zoom bounds, whole-file and multi-channel settings, clears
 * them, and pages to where the zoom began; it redraws only if something changed. leavePagedView
 * must receive that same SavedViews to put each setting back and redraw in the matching mode.
 */
#include "editing/paged_view.h"

#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/view_state.h"
#include "plot/block_support.h"
#include "plot/marker_order.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/windows.h"

namespace qv {

SavedViews enterPagedView(int f) {
  SavedViews s;
  s.zoomed = FileSHORTS[f][kZoomedWord] != 0;
  s.zoomLeft = zoomleft[f];
  s.zoomRight = zoomright[f];
  s.wholeFile = FileSHORTS[f][kCompressedWord];
  s.multiChannel = FileSHORTS[f][kViewModeWord];
  if (s.zoomed) {
    FileSHORTS[f][kZoomedWord] = 0;
    // The page is the one containing the zoom's left edge, so the paged view opens where the
    // zoomed view was.
    FileSHORTS[f][kPageWord] = int16_t(markers::pageOf(zoomleft[f], ScreenWidth));
    const int win = plot::kPlotWindowBase + f;
    if (rt::controlExistsIn(win, kPlotSlider)) {
      rt::setOutputWindow(win);
      rt::setControlValue(kPlotSlider, FileSHORTS[f][kPageWord]);
    }
  }
  FileSHORTS[f][kCompressedWord] = 0;
  FileSHORTS[f][kViewModeWord] = 0;
  // When none of the three settings was on, the plot is already paged and is not redrawn.
  if (s.zoomed || s.wholeFile || s.multiChannel) DrawPlot(0, 0, 0, 1);
  return s;
}

void leavePagedView(int f, const SavedViews& s) {
  FileSHORTS[f][kCompressedWord] = s.wholeFile;
  FileSHORTS[f][kViewModeWord] = s.multiChannel;
  if (s.zoomed) {
    // The zoom bounds are put back from the saved copy because paging may have moved them.
    zoomleft[f] = s.zoomLeft;
    zoomright[f] = s.zoomRight;
    FileSHORTS[f][kZoomedWord] = 1;
    ZoomEffect();
    if (s.multiChannel) RefreshMULTICHAN();
    else DrawPlot(0, 0, 0, 1);
    RestoreTheToolBar();
    // When the toolbar has control 589, it is hidden and reset and control 590 is shown and set,
    // matching the restored zoom.
    if (rt::controlExistsIn(kToolBarWindow, 589)) {
      rt::setOutputWindow(kToolBarWindow);
      rt::setControlShown(589, false);
      rt::setButtonState(589, 0);
      rt::setControlShown(590, true);
      rt::setButtonState(590, 1);
    }
  } else if (s.wholeFile && !s.multiChannel) {
    UpdateSCREEN(0, 1);
  } else {
    RefreshSCREEN();
  }
  RestoreTheToolBar();
}

}  // namespace qv
