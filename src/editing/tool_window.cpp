/*
 * Works out where the channel edits' tool windows go on the screen, relative to the plot window of
 * the file in use (window 1000 plus the file number), and keeps an open tool window on the screen.
 * It also redraws that plot after cases are cut and draws the heading those windows share.
 * besideThePlot and clearOfThePlot only compute rectangles; keepToolWindowOnScreen moves a window
 * that already exists.
 */
#include "editing/tool_window.h"

#include <algorithm>

#include "core/filetable.h"
#include "core/kit.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "plot/plot.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"

namespace qv {

void keepToolWindowOnScreen(int window, int height) {
  if (!rt::windowExists(window)) return;
  rt::Rect r = rt::windowContentRect(window);
  if (r.bottom - r.top < height) r.bottom = r.top + height;
  // Room for the title bar above the content.
  const rt::Rect screen = rt::screenRect();
  const int excess = r.bottom - screen.bottom;
  if (excess > 0) {
    const int up = std::min(excess, std::max(0, r.top - screen.top - 24));
    r.top -= up;
    r.bottom -= up;
  }
  r.bottom = std::min(r.bottom, screen.bottom);
  rt::setWindowContentRect(window, r);
}

rt::Rect besideThePlot(int width, int height) {
  const rt::Rect screen = rt::screenRect();
  const int plotWindow = 1000 + TheFileInUse;
  // Without a plot window, the plot is taken to end at x 0 with its top at 60, so the tool window
  // goes at the screen's left.
  rt::Rect plot = rt::windowExists(plotWindow) ? rt::windowContentRect(plotWindow) : rt::Rect{0, 60, 0, 300};
  int left = plot.right + 8;
  if (left + width > screen.right) left = screen.right - width - 8;
  // Sits 40 below the plot's top, but at least 24 below the screen's top and, where there is room,
  // 8 above its bottom.
  int top = std::clamp(plot.top + 40, screen.top + 24, std::max(screen.top + 24, screen.bottom - height - 8));
  left = std::max(left, screen.left);
  return {left, top, left + width, top + height};
}

rt::Rect clearOfThePlot(int width, int height) {
  const rt::Rect screen = rt::screenRect();
  const int plotWindow = 1000 + TheFileInUse;
  if (!rt::windowExists(plotWindow)) return besideThePlot(width, height);
  const rt::Rect plot = rt::windowContentRect(plotWindow), frame = rt::windowFrameRect(plotWindow);
  const rt::Margins m = rt::frameMargins(rt::kDocumentWindowClass);
  const int gap = 6;
  // The tool window's left edge is just right of the plot's frame, allowing for the tool window's
  // own left frame margin and the gap.
  const int right = frame.right + m.left + gap;
  if (right + width + m.right <= screen.right) {
    const int top = std::clamp(plot.top, screen.top + m.top, std::max(screen.top + m.top, screen.bottom - height - m.bottom));
    return {right, top, right + width, top + height};
  }
  const int below = frame.bottom + m.top + gap;
  const int left = std::clamp(plot.left, screen.left + m.left, std::max(screen.left + m.left, screen.right - width - m.right));
  if (below + height + m.bottom <= screen.bottom) return {left, below, left + width, below + height};
  const int middle = std::clamp((plot.left + plot.right - width) / 2, screen.left + m.left,
                                std::max(screen.left + m.left, screen.right - width - m.right));
  const int top = std::max(screen.top + m.top, screen.bottom - height - m.bottom);
  return {middle, top, middle + width, top + height};
}

void redrawAfterReshape(int f, bool wholeFile) {
  if (!rt::windowExists(1000 + f)) return;
  rt::bringWindowForward(1000 + f);
  // In the multi-channel view, only the active channel's strip is redrawn unless the whole file
  // was cut, and the slider is rebuilt only then.
  if (FileSHORTS[f][kViewModeWord] != 0) {
    if (!wholeFile) ChangedChan = ActiveChannel;
    DrawALLCHANNELS(wholeFile ? 0 : ActiveChannel);
    if (wholeFile) MakeSlider();
    RefreshSCREEN();
    return;
  }
  FindMinMax();
  DrawPlot(0, 0, 0, 1);
  MakeSlider();
}

std::string fixedLabel(std::string_view typed) {
  return rt::fitChars(typed, kLabelWidth);
}

void channelHeading(int x, int y, int channel) {
  SetTextStyle(KestrixFont, 12, rt::kBold);
  PrintAt(x, y, "  Channel" + rt::PSstrLong(channel) + ":  ");
  rt::textFace(0);
  rt::drawString(rt::trimRight(RetrieveLabel(channel)));
}

}  // namespace qv
