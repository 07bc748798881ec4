// Pointer tracking of the main loop: which case the pointer is over, the data bar, the
// values of the chosen channels, the distance from the block's first edge and the outline
// box of the fixed-width block.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/colors.h"
#include "core/channel_selection.h"
#include "core/commands.h"
#include "core/popups.h"
#include "core/undo.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "app/main_loop.h"
#include "core/cursors.h"
#include "core/menu_state.h"
#include "core/pointer_case.h"
#include "core/prefs.h"
#include "core/text_format.h"
#include "core/open_rules.h"
#include "plot/data_bar_texts.h"
#include "plot/plot.h"
#include "plot/pointer_view.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The box is framed in XOR pen mode, so framing the same rectangle a second time erases it.
// TrackPointer relies on this to remove the previous box before it moves the box, and the pen is
// reset afterwards so that later drawing is normal.
void frameOutlineBox(int left, int right) {
  rt::penMode(rt::kPatXor);
  rt::frameRect({left, 31, right, BottomOfPlotArea - 3});
  rt::penNormal();
}

// Writes the value at `kase` of each channel flagged in OverlayArray[f][126 + k] into consecutive
// edit fields of the file's window, starting at 201. The active channel is skipped. For example,
// if channels 2 and 5 are flagged and channel 1 is active, channel 2 goes to field 201 and channel
// 5 to field 202. The field number also advances for a field that does not exist.
void showValues(int f, int32_t kase) {
  const int w = 1000 + f;
  int field = 201;
  for (int k = 1; k <= nChannels[f]; ++k) {
    if (k == ActiveChannel || !OverlayArray[f][126 + k]) continue;
    if (rt::controlExistsIn(w, field))
      rt::setEditTextIn(w, field, " ch" + std::to_string(k) + ": " + StringFormatter(GetDatum(f, k, kase)));
    ++field;
  }
}

}  // namespace

void TrackPointer() {
  const int f = TheFileInUse;
  const int w = 1000 + f;
  // Nothing is tracked for a file index outside 0..19, a closed plot window or a file with no
  // cases.
  if (f < 0 || f >= 20 || !rt::windowExists(w) || nCases[f] < 1) return;
  if (FileSHORTS[f][kPageWord] < 1) FileSHORTS[f][kPageWord] = 1;
  const rt::Point p = rt::pointerIn(w);
  const int width = rt::windowContentRect(w).width();
  // The pointer position is clamped before it is narrowed to int16_t.
  HorizPosition = int16_t(std::clamp(p.x, -32000, 32000));
  VerticalPosition = int16_t(std::clamp(p.y, -32000, 32000));
  // The pointer is inside when x is in (0, width] and y is in [20, BottomOfPlotArea - 3).
  const bool inside = p.x > 0 && p.x <= width && p.y >= 20 && p.y < BottomOfPlotArea - 3;
  if (!inside) {
    if (WithinThePlotRegion) rt::setCursor(rt::Cursor::Arrow);
    WithinThePlotRegion = 0;
    rt::setHandler(rt::Vector::Mouse, noMOUSE);
    rt::backColor(gray);
    // IntBoxLeft == -10 means no box is on screen. Framing the old box again erases it, and the
    // pair is then reset to that marker.
    if (prefsArray[kPrefAutoBlockWidth] && IntBoxLeft != -10) {
      rt::setOutputWindow(w);
      frameOutlineBox(IntBoxLeft, IntBoxRight);
      IntBoxLeft = -10;
      IntBoxRight = -5;
    }
    return;
  }
  // The cursor is changed only when the pointer enters the plot region, not on every call.
  if (!WithinThePlotRegion) SetCrossCursor();
  WithinThePlotRegion = 1;
  PointerView v = plotPointerView(f, width);
  // The fixed-width box of the file in use, whichever file set the width last.
  v.abu = automaticBlockPixels(ABunit, Xstep, ScreenWidth, nCases[f]);
  v.abunit = ABunit;
  const PointerCase c = CaseUnderPointer(v, p.x);
  // The box, data bar and values are updated only when x has changed since the last call.
  if (p.x != LastHorizPosition) {
    LastHorizPosition = int16_t(p.x);
    rt::setOutputWindow(w);
    if (prefsArray[kPrefAutoBlockWidth]) {
      // The old box is erased before the new one is drawn halfWidth pixels to each side of the
      // pointer.
      if (IntBoxLeft != -10) frameOutlineBox(IntBoxLeft, IntBoxRight);
      IntBoxLeft = int16_t(std::clamp<int64_t>(p.x - c.halfWidth, -32000, 32000));
      IntBoxRight = int16_t(std::clamp<int64_t>(p.x + c.halfWidth, -32000, 32000));
      frameOutlineBox(IntBoxLeft, IntBoxRight);
    }
    const float interval = recording(f).info.interval;
    // The data bar time is the case times the sampling interval. For example, case 250 at 0.01 s
    // gives 2.5 s.
    UpdateDataBar(float(c.kase) * interval, c.kase);
    if (AllValues) showValues(f, c.kase);
    const int state = FileSHORTS[f][kBlockStateWord];
    // In block states 1 and 3, field 17 shows the unsigned distance from the block's first edge.
    // For example, kase 120 and b 200 give 80 cases times the interval.
    if ((state == 1 || state == 3) && rt::controlExistsIn(w, 17)) {
      const int32_t b = BeginBlock.inUse();
      rt::setEditTextIn(w, 17, plot::headerDurationText(double(c.kase > b ? c.kase - b : b - c.kase) * interval));
      rt::setEditFont(17, 3, 12, 0);
    }
  }
  rt::setOutputWindow(w);
  rt::setHandler(rt::Vector::Mouse, HandleMOUSE);
}

}  // namespace qv
