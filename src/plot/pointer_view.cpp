/*
 * Copies, for file slot f, the case count, both widths, the zoom and compression flags, the zoom
 * bounds, the X step and the page into one PointerView value. f is used as an index without a
 * check, so callers must pass an open slot.
 */
#include "plot/pointer_view.h"

#include "core/filetable.h"
#include "core/view_state.h"
#include "plot/plot_state.h"

namespace qv {

PointerView plotPointerView(int f, int width) {
  PointerView v;
  v.nCases = nCases[f];
  v.screenWidth = ScreenWidth;
  v.windowWidth = width;
  v.zoomed = FileSHORTS[f][kZoomedWord] != 0;
  v.compressed = FileSHORTS[f][kCompressedWord] != 0;
  v.zoomLeft = zoomleft[f];
  v.zoomRight = zoomright[f];
  v.xstep = Xstep;
  v.page = FileSHORTS[f][kPageWord];
  return v;
}

}  // namespace qv
