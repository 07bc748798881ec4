// Window 1200, the channel picker: a narrow column of one button per strip, level with its
// strip; the close box folds it to a stub. It stands beside the plot window where the screen
// has room for it, else in the plot window's own frame, in a column beside the plot: it never
// covers the plot, the plot window's controls or another window of the program, which all
// keep clear of it as of the tool bar. A person who drags it by its title keeps it where they
// put it.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/popups.h"
#include "core/results_scaling.h"
#include "plot/block_support.h"
#include "plot/draw_support.h"
#include "plot/multichannel.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/scale.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kPickerWidth = 32;

// The picker's place beside the plot window: right of its frame, level with its content.
rt::Rect besidePlot(int f, int height) {
  const rt::Margins m = rt::frameMargins(rt::kFloatingWindowClass);
  const int left = rt::windowFrameRect(plot::kPlotWindowBase + f).right + m.left;
  const int top = rt::windowContentRect(plot::kPlotWindowBase + f).top;
  return {left, top, left + kPickerWidth, top + height};
}

// Which file's plot the picker was last put beside, and, per file, where the person dragged it
// since: kept as its distance from the place beside that plot, so that it follows the plot
// window and another file's picker is never put over this one's.
std::optional<int> gPlacedFor;
rt::Rect gPlacedAt{};
std::array<std::optional<rt::Point>, kSlots> gPersonsOffset;

// A picker moved since the program placed it was moved by the person: that place is kept for its
// file.
void notePersonsPlace() {
  if (!gPlacedFor || !rt::windowExists(kChannelPickerWindow) || rt::windowDocked(kChannelPickerWindow)) return;
  const rt::Rect now = rt::windowContentRect(kChannelPickerWindow);
  const int f = *gPlacedFor;
  if (std::abs(now.left - gPlacedAt.left) + std::abs(now.top - gPlacedAt.top) <= 4 ||
      !rt::windowExists(plot::kPlotWindowBase + f))
    return;
  // From where the plot stands now: a move of the plot window places its picker anew.
  const rt::Rect home = besidePlot(f, now.height());
  gPersonsOffset[size_t(f)] = rt::Point{now.left - home.left, now.top - home.top};
}

// White on the dark tool-bar colours, black on the light ones, where white could not be read.
void stubLabel() {
  const RGB& back = ToolBarBackgroundColor;
  const bool light = 0.299 * back.red + 0.587 * back.green + 0.114 * back.blue > 0.6 * 65535;
  rt::foreColor(light ? RGBblack : RGBwhite);
  rt::textFont(KestrixFont);
  rt::textSize(12);
  rt::moveTo(3, 11);
  rt::drawString("chn");
}

}  // namespace

bool plot::pickerFitsBeside(int f) {
  const int win = kPlotWindowBase + f;
  if (!rt::windowExists(win)) return true;
  const rt::Margins m = rt::frameMargins(rt::kFloatingWindowClass);
  return rt::windowFrameRect(win).right + m.left + kPickerWidth + m.right <= rt::screenRect().right;
}

bool plot::makeRoomForPicker(int f) {
  const int win = kPlotWindowBase + f;
  if (!slotIsOpen(f) || !rt::windowExists(win)) return false;
  const int16_t view = FileSHORTS[f][kViewModeWord];
  if (view != 0 && view != 1) return false;  // a plot image being printed keeps the layout it started with
  const int column = view == 1 && !pickerFitsBeside(f) ? kPickerWidth : 0;
  if (rt::sideColumn(win) == column) return false;
  rt::setSideColumn(win, column);
  return true;
}

void plot::placeControlsOfWidth(int f) {
  const int win = kPlotWindowBase + f;
  if (!rt::windowExists(win)) return;
  const int saved = rt::outputWindow();
  rt::setOutputWindow(win);
  rt::removeControl(kPlotSlider);
  MakeChannelSelectionsPopUp();
  rt::setOutputWindow(win);
  if (nCases[f] > ScreenWidth) MakeSlider();
  rt::setOutputWindow(rt::windowExists(saved) ? saved : win);
}

void MultiChannelChanSelectWindow(int16_t keep) {
  const int f = TheFileInUse;
  notePersonsPlace();
  rt::closeWindow(kChannelPickerWindow);
  if (!slotIsOpen(f) || FileSHORTS[f][kViewModeWord] == 0 || !rt::windowExists(1000 + f)) return;
  const int saved = rt::outputWindow();
  const rt::Rect plot = rt::windowContentRect(1000 + f);
  const bool open = MultiChanSelectorWindow != 0;
  // Open, it reaches down to the last strip's end so every channel's button is whole.
  int height = 20;
  if (open) {
    for (int c : plot::shownChannels(f)) height = std::max(height, plot::stripOfChannel(f, c).bottom);
    height = std::min(height, std::max(plot.height(), 20));
  }
  const bool docked = rt::sideColumn(1000 + f) > 0;
  rt::Rect at = besidePlot(f, height);
  if (const auto& off = gPersonsOffset[size_t(f)]; !docked && off)
    at = {at.left + off->x, at.top + off->y, at.right + off->x, at.bottom + off->y};
  // Beside the work, as the tool bar: it never takes the keyboard from the plot, and what the
  // program places keeps clear of it.
  rt::openWindow(kChannelPickerWindow, " ", at, rt::kFloatingWindowClass,
                 rt::kAttrCloseBox | rt::kAttrBeside | (docked ? rt::kAttrHidden : 0u));
  if (docked) {
    rt::dockWindow(kChannelPickerWindow, 1000 + f);
    rt::showWindow(kChannelPickerWindow);
    rt::setOutputWindow(kChannelPickerWindow);
  } else {
    gPlacedFor = f;
    gPlacedAt = rt::windowContentRect(kChannelPickerWindow);
    // The "chn" band above the buttons is its title too: the frame's is mostly its buttons.
    rt::setDragBand(kChannelPickerWindow, {0, 0, kPickerWidth, std::min(height, 30)});
  }
  rt::setWindowBackground(kChannelPickerWindow, ToolBarBackgroundColor);
  // The background colour serves later erases; the new canvas is painted with it here.
  rt::foreColor(ToolBarBackgroundColor);
  rt::paintRect({0, 0, kPickerWidth, height});
  if (open) {
    // The picker shows the active channel's scale, as its strip was drawn with.
    plot::takeActiveChannelScale();
    rt::textFont(1);
    rt::textSize(10);
    for (int c : plot::shownChannels(f)) {
      const plot::StripEdges e = plot::stripOfChannel(f, c);
      const int bottom = std::min(e.bottom, height);
      if (e.top + 1 >= bottom) continue;
      rt::FBButton(600 + c, c == ActiveChannel ? 2 : 1, std::to_string(c), {1, e.top + 1, 31, bottom}, 1);
      // A button as short as a narrow strip takes its number in a type that fits it.
      rt::setEditFont(600 + c, KestrixFont, int16_t(std::clamp(bottom - e.top - 3, 7, 12)), 0);
      if (keep == 0) LastBottom = int16_t(e.bottom - 1);
    }
  }
  stubLabel();
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
  else rt::setOutputWindow(1000 + f);
}

}  // namespace qv
