// After the user resized a plot window: the plot geometry taken from the new size, the view
// redrawn, the bars and the block window rebuilt, and the comments window moved along.
#include <algorithm>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/strip_layout.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kCommentWindow = 3;
constexpr int kMarkersButton = 332, kWidthField = 17, kControl100 = 100;

void blockDurationField(int f) {
  if (!rt::controlExists(kWidthField)) return;
  const bool hasBlock = FileSHORTS[f][kBlockStateWord] == 2;
  // The duration is the block's case span times the sampling interval; 100 cases at 0.01 s give 1
  // second.
  const double seconds = (double(EndBlock[f]) - double(BeginBlock[f])) * recording(f).info.interval;
  rt::setEditText(kWidthField, plot::blockDurationText(hasBlock, seconds));
}

void rebuildBlockWindow(int f) {
  const rt::Rect screen = rt::screenRect();
  const bool hasBlock = FileSHORTS[f][kBlockStateWord] == 2;
  // The block window reaches 72 rows below the plot area when comments are shown, and 132
  // otherwise. It adds the height of the open block window when there is a block, or 240 when not.
  // For example, 562 + 72 + 240 = 874, capped at the screen height.
  const int below = prefsArray[kPrefShowComments] ? 72 : 132;
  const int present = hasBlock && rt::windowExists(2) ? rt::windowContentRect(2).height() : 240;
  BlockWindowRight = ScreenWidth;
  BlockWindowBottom = int16_t(std::min(screen.height(), BottomOfPlotArea + below + present));
  // Windows 2 and 2002 are closed and the open flag is cleared before OPENBLOCKWINDOW builds the
  // block window at the new size.
  rt::closeWindow(2);
  rt::closeWindow(2002);
  BlockWindowIsOpen = 0;
  OPENBLOCKWINDOW();
  DrawBLOCK();
  FixTheCommentsWindow();
}

}  // namespace

void ResizeTheMainWindow(int16_t rebuild) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(1000 + f)) return;
  const int win = 1000 + f;
  rt::setOutputWindow(win);
  rt::removeControl(kMarkersButton);
  const rt::Rect content = rt::windowContentRect(win);
  ScreenWidth = int16_t(std::clamp(content.width(), 1, 32767));
  // Here the plot area's bottom is kept at 40 or more, while readLayout allows 0.
  BottomOfPlotArea = int16_t(std::clamp(content.height() - 38, 40, 32767));
  PlotHeight = int16_t(std::clamp(content.height() - 78, 1, 32767));
  // These controls are removed so that the redraw and MakeSlider rebuild them to fit the new
  // width.
  rt::removeControl(kPlotSlider);
  rt::removeControl(kWidthField);
  rt::removeControl(kControl100);
  if (prefsArray[kPrefToolBarLocked] && prefsArray[kPrefToolBarPosition]) {
    ToolBar();
    rt::setOutputWindow(win);
  }
  // The sound level is set to 0 for the redraw and put back right after it, so redrawing plays no
  // sound.
  const int16_t sounds = prefsArray[kPrefSoundLevel];
  prefsArray[kPrefSoundLevel] = 0;
  if (FileSHORTS[f][kViewModeWord] != 0) {
    CustomScreenPlot = 0;
    DrawALLCHANNELS(0);
    RefreshPLOTBLOCK(0);
  } else {
    DrawPlot(0, 0, 0, 1);
  }
  prefsArray[kPrefSoundLevel] = sounds;
  // Each call may leave another window current, so the plot window is made the output window again
  // after each one.
  rt::setOutputWindow(win);
  MakeChannelSelectionsPopUp();
  rt::setOutputWindow(win);
  if (nCases[f] > ScreenWidth) MakeSlider();
  rt::setOutputWindow(win);
  blockDurationField(f);
  if (rebuild) rebuildBlockWindow(f);
  rt::setOutputWindow(win);
}

void FixTheCommentsWindow() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(kCommentWindow) || !rt::windowExists(1000 + f)) return;
  // The same place the comments window is built at: below the plot, past the data bar's start.
  const rt::Rect plot = rt::windowContentRect(1000 + f);
  // The comments window sits 331 pixels right of the plot content's left edge and 30 below its
  // bottom.
  rt::moveWindow(kCommentWindow, plot.left + 331, plot.bottom + 30);
}

}  // namespace qv
