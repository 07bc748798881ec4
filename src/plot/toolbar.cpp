// The tool bar (window 1999): a floating bar of small buttons beside, below or above the
// plot window of the file in use. Its close box moves it to the next place (main loop).
#include <algorithm>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/prefs.h"
#include "core/text_constants.h"
#include "plot/block_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/toolbar_layout.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kVerticalHeight = 666, kLowScreenVerticalHeight = 400;

bool verticalBar() { return prefsArray[kPrefToolBarPosition] == 0; }

int plotWindowOfFileInUse() {
  const int f = TheFileInUse;
  return f >= 0 && f < kMaxOpenFiles ? plot::kPlotWindowBase + f : 0;
}

// The bar's content rectangle in screen pixels, moving the plot window where the place needs
// room. On a desktop the window manager frames both windows: the bar's frame and the plot
// window's (title bar, menu bar) must not cover each other, so that the plot's title and menus
// stay within reach.
rt::Rect barFrame(int plotWin) {
  const rt::Rect screen = rt::screenRect();
  const rt::Margins bm = rt::frameMargins(rt::kFloatingWindowClass);
  rt::Rect p = rt::windowContentRect(plotWin);
  rt::Rect po = rt::windowFrameRect(plotWin);
  const int place = prefsArray[kPrefToolBarPosition];
  if (place == 0) {
    // A screen too low for the column of buttons (a laptop's at a large scale) gets two columns.
    const int room = std::max(screen.bottom - 40 - bm.bottom, 100);
    const bool twoColumns = plot::toolsHeight(plot::layoutTools(plot::kVerticalBarWidth, true)) + 4 > room;
    const int width = twoColumns ? plot::kTwoColumnBarWidth : plot::kVerticalBarWidth;
    const int barRight = 2 + width + bm.right;
    const int leftMost = std::max(92, barRight + (p.left - po.left) + 1);
    if (p.left < leftMost) {
      // Moved right, the plot window keeps its right edge on the screen where its least width allows.
      const int shift = leftMost - p.left;
      const int right = std::max(leftMost + 640, std::min(p.right + shift, screen.right - (po.right - p.right)));
      rt::setWindowContentRect(plotWin, {leftMost, p.top, right, p.bottom});
      p = rt::windowContentRect(plotWin);
    }
    const int wanted = screen.height() < 481 ? kLowScreenVerticalHeight : kVerticalHeight;
    // The last row of buttons reaches a few pixels past the bar's usual height.
    const int needed = plot::toolsHeight(plot::layoutTools(width, true)) + 4;
    const int height = std::min(std::max(twoColumns ? needed : wanted, needed), room);
    return {2, 40, 2 + width, 40 + height};
  }
  const int width = std::max(p.width() - 22, 80);
  // A bar whose buttons take more than one row grows a row at a time.
  const int height = plot::horizontalBarHeight(plot::layoutTools(width, false));
  if (place == 1) {
    const int top = std::max(p.bottom + 18, po.bottom + bm.top);
    return {p.left, top, p.left + width, top + height};
  }
  const int bottom = po.top - bm.bottom;
  if (p.top - (height + 36) < 1 || bottom - height - bm.top < screen.top + 1) {
    const int barTop = std::max(37, screen.top + bm.top + 1);
    const int plotTop = std::max(61 + height, barTop + height + bm.bottom + (p.top - po.top));
    rt::moveWindow(plotWin, p.left, plotTop);
    return {p.left, barTop, p.left + width, barTop + height};
  }
  return {p.left, bottom - height, p.left + width, bottom};
}

std::string barTitle() {
  if (verticalBar()) return "Toolbar";
  const std::string arrow = " \xE2\x86\x92 ";
  return "Toolbar:    Click close button to change toolbar location   (left" + arrow + "bottom" + arrow + "top) ";
}

bool fileHasBlock(int f) { return f >= 0 && f < kMaxOpenFiles && FileSHORTS[f][kBlockStateWord] == 2; }

void toolbutton(const plot::PlacedTool& t) {
  const int id = std::abs(t.id);
  rt::removeControl(id);
  rt::textFont(KestrixFont);
  rt::textSize(12);
  // Buttons of the block start hidden and dimmed, but "Del Mkr"; they keep their place.
  const bool hidden = t.id < 0;
  rt::FBButton(id, hidden && id != 595 ? 0 : 1, t.title, t.rect, 1);
  if (hidden) rt::setControlShown(id, false);
}

void showTool(int id, int state) {
  if (!rt::controlExists(id)) return;
  rt::setControlShown(id, true);
  rt::setButtonState(id, state);
}

}  // namespace

void ToolBar() {
  ScreenHeight = int16_t(std::clamp(rt::screenRect().height(), 0, 32767));
  rt::closeWindow(kToolBarWindow);
  const int plotWin = plotWindowOfFileInUse();
  if (!plotWin || !rt::windowExists(plotWin)) return;
  rt::setOutputWindow(plotWin);
  const rt::Rect frame = barFrame(plotWin);
  rt::openWindow(kToolBarWindow, barTitle(), frame, rt::kFloatingWindowClass,
                 rt::kAttrCloseBox | rt::kAttrResizable | rt::kAttrBeside);
  rt::setWindowBackground(kToolBarWindow, ToolBarBackgroundColor);
  rt::backColor(ToolBarBackgroundColor);
  rt::setWindowMinSize(kToolBarWindow, 80, 20);
  DRAWTOOLS();
}

void DRAWTOOLS() {
  if (!rt::windowExists(kToolBarWindow)) return;
  RestoreTheToolBar();
  const int barWidth = rt::windowContentRect(kToolBarWindow).width();
  const int saved = rt::outputWindow();
  rt::setOutputWindow(kToolBarWindow);
  for (const plot::PlacedTool& t : plot::layoutTools(barWidth, verticalBar())) toolbutton(t);
  const int f = TheFileInUse;
  if (f >= 0 && f < kMaxOpenFiles) {
    if (FileSHORTS[f][kViewModeWord] == 1) rt::setControlShown(581, false);
    if (FileSHORTS[f][kZoomedWord]) showTool(590, 1);
    if (fileHasBlock(f)) {
      for (int id : {589, 591, 592, 593, 595}) showTool(id, 1);
      for (int id = 565; id <= 576; ++id) showTool(id, id == 574 && nChannels[f] < 2 ? 0 : 1);
    }
  }
  rt::textSize(12);
  const int plotWin = plotWindowOfFileInUse();
  if (plotWin && rt::windowExists(plotWin)) rt::setOutputWindow(plotWin);
  else if (rt::windowExists(saved)) rt::setOutputWindow(saved);
}

}  // namespace qv
