/*
 * Tracks the pointer over the plot window of slot f. followPointer records the pointer's position,
 * switches between the arrow and cross cursor as it enters or leaves the trace area, and reports
 * the case under it. It refreshes the data bar only when x differs from lastX, which the caller
 * must keep between calls.
 */
#include "plot/pick_tracking.h"

#include <algorithm>

#include "core/colors.h"
#include "core/cursors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/pointer_case.h"
#include "plot/cursor_pick.h"
#include "plot/block_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/pointer_view.h"
#include "runtime/events.h"
#include "runtime/windows.h"

namespace qv::pick {

namespace {

// The data bar's case: CaseUnderPointer keeps it inside the file, right for a readout.
int32_t readoutCase(int f, int x, int width) {
  return CaseUnderPointer(plotPointerView(f, width), x).kase;
}

}  // namespace

PlotPointer followPointer(int f, int& lastX) {
  PlotPointer p;
  const int win = plot::kPlotWindowBase + f;
  if (!rt::windowExists(win)) return p;
  const rt::Point at = rt::pointerIn(win);
  const int width = rt::windowContentRect(win).width();
  p.x = at.x;
  p.y = at.y;
  // The position is clamped so it fits into the 16-bit globals.
  HorizPosition = int16_t(std::clamp(at.x, -32000, 32000));
  VerticalPosition = int16_t(std::clamp(at.y, -32000, 32000));
  // The trace area runs from x 1 to the width, and from y 20 up to, but not including,
  // BottomOfPlotArea.
  p.inside = at.x >= 1 && at.x <= width && at.y >= 20 && at.y < BottomOfPlotArea;
  if (!p.inside) {
    if (WithinThePlotRegion) rt::setCursor(rt::Cursor::Arrow);
    WithinThePlotRegion = 0;
    return p;
  }
  if (!WithinThePlotRegion) SetCrossCursor();
  WithinThePlotRegion = 1;
  p.kase = caseAt(plot::blockViewOfSlot(f), at.x);
  // The data bar is updated only when the pointer has moved sideways.
  if (at.x != lastX) {
    lastX = at.x;
    // The output window is saved and restored around the data bar update, which may change it.
    const int saved = rt::outputWindow();
    const int32_t c = readoutCase(f, at.x, width);
    UpdateDataBar(float(c) * recording(f).info.interval, c);
    if (rt::windowExists(saved)) rt::setOutputWindow(saved);
  }
  return p;
}

}  // namespace qv::pick
