// The plot window's layout, the vertical scale of the active channel, the per-redraw
// refresh of both, and the zoom animation.
#include <algorithm>
#include <cmath>

#include "core/colors.h"
#include "core/command_table.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/menu_state.h"
#include "core/prefs.h"
#include "core/shell_hooks.h"
#include "plot/draw_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/scale.h"
#include "plot/trace.h"
#include "runtime/menus.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The plot window of file slot f has id kPlotWindowBase + f; slot 2, for example, gets window
// 1002.
constexpr int kPlotWindowBase = 1000;

// Reads the layout globals back from the plot window's content.
void readLayout(int win) {
  const rt::Rect r = rt::windowContentRect(win);
  ScreenWidth = int16_t(std::clamp(r.width(), 1, 32767));
  // The plot area ends 38 rows above the content's bottom, and the plot is 78 rows shorter than
  // the content. For a 600-row content that gives BottomOfPlotArea 562 and PlotHeight 522. The
  // clamps keep both within int16_t, and keep ScreenWidth and PlotHeight at 1 or more.
  BottomOfPlotArea = int16_t(std::clamp(r.height() - 38, 0, 32767));
  PlotHeight = int16_t(std::clamp(r.height() - 78, 1, 32767));
}

}  // namespace

void DrawMAINWINDOW(int16_t, int16_t) {
  const int f = TheFileInUse;
  if (f < 0 || f >= kMaxOpenFiles) return;
  const rt::Rect screen = rt::screenRect();
  const plot::WindowLayout l =
      plot::layoutFromScreen(screen.width(), screen.height(), prefsArray[kPrefToolBarPosition]);
  ScreenHeight = int16_t(l.screenHeight);
  BlockWindowBottom = int16_t(l.screenHeight);
  BlockWindowRight = int16_t(l.w);
  // The file counts as compressed when it has more cases than the window has pixels across. For
  // example, 5000 cases in a 1200-wide layout sets the word to 1.
  FileSHORTS[f][kCompressedWord] = nCases[f] > l.w ? 1 : 0;

  const int win = kPlotWindowBase + f;
  // A window that is already open is closed, so the plot window is always rebuilt from scratch at
  // the layout's size.
  if (rt::windowExists(win)) rt::closeWindow(win);
  if (rt::windowExists(kChannelPickerWindow)) rt::hideWindow(kChannelPickerWindow);
  rt::openWindow(win, " Quorvelant Main Plot Window " + rt::PSstrLong(f),
                 {l.left, l.top, l.left + l.width, l.top + l.height}, rt::kDocumentWindowClass,
                 rt::kAttrCloseBox | rt::kAttrResizable);
  rt::setWindowMinSize(win, 640, 250);

  // The globals are read from the new content before painting, because the paint rectangle uses
  // ScreenWidth and BottomOfPlotArea.
  readLayout(win);
  rt::backColor(gray);
  rt::foreColor(plotBackColor);
  rt::paintRect({0, 18, ScreenWidth, BottomOfPlotArea - 2});
  rt::textFont(1);
  rt::textSize(10);
  ToolBar();
  // The tool bar may have moved the window over and narrowed it to keep it on the screen.
  readLayout(win);
  rt::setOutputWindow(win);
  // RightLim keeps 321 pixels clear at the right; a 1200-wide plot gives 879.
  RightLim = ScreenWidth - 321;
  FileSHORTS[f][kPlotWindowWord] = 1;
  if (rt::menuExists(kHelpMenu)) FBMenu(Cmd::ToolbarKey, 1);
}

namespace {

// The extremes come from `columns` when it is given and can answer for the range; otherwise the
// samples are scanned. Both results go through scaleFor with the current five scale globals, and
// all five are written back. When printblock is set, the range is the block, and EndBlock is
// raised to BeginBlock so the range never runs backwards.
void findMinMax(const plot::ColumnReuse* columns) {
  const int f = TheFileInUse;
  if (f < 0 || f >= kSlots) return;
  rt::setCursor(rt::Cursor::Wait);
  const plot::PlotView v = plot::viewOfSlot(f);
  const plot::CaseRange r = printblock ? plot::visibleRange(v, BeginBlock.inUse(), std::max<int32_t>(EndBlock.inUse(), BeginBlock.inUse()))
                                       : plot::visibleRange(v);
  const float* samples = plot::channelSamples(f, ActiveChannel);
  plot::Extremes e;
  if (!columns || !columns->extremesOf(samples, r.first, r.last, e)) e = plot::scanExtremes(samples, r.first, r.last);
  const plot::Scale s =
      plot::scaleFor(e, ScaleMode, {minimumValue, maximumValue, range, PlotLines, span});
  minimumValue = s.minimumValue;
  maximumValue = s.maximumValue;
  range = s.range;
  PlotLines = s.plotLines;
  span = s.span;
  rt::setCursor(rt::Cursor::Arrow);
}

}  // namespace

// Both entry points share findMinMax; this one always scans the samples.
void FindMinMax() { findMinMax(nullptr); }

void FindMinMaxFrom(const plot::ColumnReuse& columns) { findMinMax(&columns); }

void plot::takeActiveChannelScale() {
  // Row ch of scalingFactorArray holds the scale mode in element 4 and the fixed lower and upper
  // limits in elements 5 and 6.
  const int ch = std::clamp<int>(ActiveChannel, 0, kMaxChannels);
  ScaleMode = plot::scaleModeOf(scalingFactorArray[ch][4]);
  // Fixed limits set only the minimum and maximum and leave `range` as it was. Callers such as
  // ComputePlotFactors recompute it afterwards.
  if (ScaleMode == plot::kFixedLimits) {
    minimumValue = scalingFactorArray[ch][5];
    maximumValue = scalingFactorArray[ch][6];
  } else {
    FindMinMax();
  }
}

void ComputePlotFactors(int16_t) {
  const int f = TheFileInUse;
  if (f < 0 || f >= kSlots) return;
  const int win = kPlotWindowBase + f;
  if (rt::windowExists(win)) {
    rt::setOutputWindow(win);
    // The width is taken from the live content rectangle only when the window exists; otherwise
    // the last ScreenWidth stands.
    ScreenWidth = int16_t(std::clamp(rt::windowContentRect(win).width(), 1, 32767));
  }
  plot::takeActiveChannelScale();
  Xstep = int16_t(plot::xstepFor(nCases[f], ScreenWidth, FileSHORTS[f][kPageWord], Xstep));
  // This recomputes the range because the fixed-limit branch of takeActiveChannelScale does not
  // set it.
  range = maximumValue - minimumValue;
  const bool zoomed = FileSHORTS[f][kZoomedWord] != 0;
  // A nonzero compacted channel becomes `parse` unless the file is zoomed with an X step below 2.
  if ((!zoomed || Xstep >= 2) && CompactedChannel[f] != 0) parse = CompactedChannel[f];
  // An unzoomed file never keeps an X step below 1; a step of 0, for example, becomes 1.
  if (!zoomed && Xstep < 2) Xstep = 1;
  LastHorizPosition = 0;
}

void ZoomEffect() {
  const int f = TheFileInUse;
  if (f < 0 || f >= kMaxOpenFiles || !rt::windowExists(kPlotWindowBase + f)) return;
  const int win = kPlotWindowBase + f;
  rt::setOutputWindow(win);
  // Each box is centred on the midpoint of the block's left and right edges, half-way down the
  // plot area. Every pass frames it in XOR, flushes, and frames it again to erase it, then widens
  // it by 50 pixels on each side. It grows by `step` upward and downward. For example, cx 400 on a
  // 1200-wide plot gives limit 800, so half-widths run 13, 63, … 763, which is 16 boxes. With
  // BottomOfPlotArea 562, cy is 270 and step is 13.
  const int cx = (FileSHORTS[f][kBlockLeftWord] + FileSHORTS[f][kBlockRightWord]) / 2;
  const int limit = std::max(ScreenWidth - cx, cx);
  const int cy = (BottomOfPlotArea - 22) / 2;
  const int step = (cy - 10) / 20;
  rt::penMode(rt::kPatXor);
  rt::penSize(1, 1);
  int half = 13, up = 0;
  // The guard caps the animation at 1000 boxes.
  for (int guard = 0; half <= limit && guard < 1000; ++guard) {
    up += step;
    const rt::Rect box{cx - half, cy - up, cx + half, cy + up};
    rt::frameRect(box);
    rt::flushWindow(win);
    rt::frameRect(box);
    half += 50;
  }
  rt::penNormal();
}

void PlotForward() {
  const int w = 1000 + TheFileInUse;
  // Nothing happens when no file is in use or its plot window is not open.
  if (TheFileInUse < 0 || !rt::windowExists(w)) return;
  rt::bringWindowForward(w);
  rt::setOutputWindow(w);
}

void AUTO_REPEAT() { hooks::call(hooks::repeatLastAnalysis); }

}  // namespace qv
