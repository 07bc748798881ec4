// The redraw of the single-channel plot window: title, frame, trace, scale labels and grid,
// zero line, page lines, overlay, markers, note buttons, time axis, comments, block
// highlight and header line, in that order.
#include <algorithm>
#include <cmath>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/data_generation.h"
#include "core/filetable.h"
#include "core/menu_state.h"
#include "plot/menu_rules.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/text_format.h"
#include "plot/draw_support.h"
#include "plot/multichannel.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/scale.h"
#include "plot/window_name.h"
#include "runtime/checked_whole.h"
#include "runtime/menus.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kAuxWindow = 16;

// Compacted means of the active channel in place of its samples.
void drawCompacted(int f, int ch, const plot::PlotView& v, int32_t xOffset, double yScale) {
  // F is the number of cases per compacted mean; the spread row sits 40 rows after the channel,
  // capped at row 80.
  const int32_t F = CompactedChannel[f];
  const std::vector<float>& row = ParseArray[f][ch];
  const std::vector<float>& sd = ParseArray[f][std::min(ch + 40, 80)];
  if (F <= 0 || row.empty()) return;
  parse = F;
  const int32_t n = v.nCases;
  const int bottom = BottomOfPlotArea;
  // small is a paged view at 2 or more pixels per case. lower lifts the trace by 0.3% of
  // PlotHeight only in a paged view at 1 pixel per case, so a PlotHeight of 400 gives 1.
  const bool small = !v.wholeFile && v.xstep >= 2;
  const bool whole = v.wholeFile;
  const int lower = (!small && !whole) ? int(std::trunc(0.003 * PlotHeight)) : 0;
  const int sdTop = small ? 20 : 33;
  // Maps a mean to y with yScale and a rounded 5.6-pixel offset, clamped between 31 and bottom - 3
  // so it stays inside the frame.
  auto yOf = [&](float value) {
    const double y = bottom - std::round((double(value) - minimumValue) * yScale + 5.6) + lower;
    return rt::pixelOf(std::clamp(y, 31.0, double(bottom - 3)), bottom - 3);
  };
  const int64_t lastGroup = int64_t(row.size()) - 1;
  int64_t k0 = 0, k1 = std::min<int64_t>(n / F, lastGroup);
  // On a page, the first group is one before the page start so the line enters from the left edge.
  // For example, F 10, width 500 and page 2 give groups 49 to 100.
  if (!small && !whole) {
    const int64_t p = plot::clampedPage(v);
    k0 = std::max<int64_t>(0, (p - 1) * v.screenWidth / F - 1);
    k1 = std::min<int64_t>(n, p * v.screenWidth) / F;
    // One more group is taken when it holds a nonzero mean, and a zero last group is dropped.
    if (k1 + 1 <= lastGroup && row[size_t(k1 + 1)] != 0) ++k1;
    k1 = std::min(k1, lastGroup);
    if (k1 >= 0 && row[size_t(k1)] == 0) --k1;
  }
  bool have = false;
  for (int64_t k = k0; k <= k1; ++k) {
    const float value = row[size_t(k)];
    // Non-finite means are skipped, and the line joins the neighbouring finite points across the
    // gap.
    if (!std::isfinite(value)) continue;
    double xd;
    // Small views place a group at xstep pixels per case, the whole view scales cases to the
    // screen width, and a page places groups F pixels apart counted from k0.
    if (small) xd = std::round(double(v.xstep) * k * F) + xOffset;
    else if (whole) xd = std::round(double(k) * F * v.screenWidth / std::max<int32_t>(n, 1)) + xOffset;
    else xd = double(k - k0) * F;
    const int x = rt::pixelOf(xd);
    const int y = yOf(value);
    if (have) rt::lineTo(x, y);
    else rt::moveTo(x, y);
    have = true;
    if (ShowDot) rt::frameOval({x - 3, y - 3, x + 3, y + 3});
    // The spread bar runs ±sd·yScale around the mean, at most 30000 pixels, and is clipped to
    // sdTop..bottom. Moving back to the mean keeps the next segment starting there.
    if (prefsArray[kPrefCompactionSD] && size_t(k) < sd.size() && std::isfinite(sd[size_t(k)])) {
      const double h = std::min(std::fabs(double(sd[size_t(k)]) * yScale), 30000.0);
      const int a = int(std::max(y - h, double(sdTop))), b = int(std::min(y + h, double(bottom)));
      rt::moveTo(x, a);
      rt::lineTo(x, b);
      rt::moveTo(x, y);
    }
  }
}

void zoomNote(const plot::PlotView& v, double pixelsPerCase) {
  std::string note;
  // A zoom above 1 pixel per case reads, for example, "zoomed  2.5 X"; a paged view at 2 pixels
  // per case reads "expanded2X".
  if (v.zoomed && pixelsPerCase > 1) note = "zoomed" + rt::PSusing("###.#", pixelsPerCase) + " X ";
  else if (!v.zoomed && !v.wholeFile && v.xstep >= 2) note = "expanded" + rt::PSstrLong(v.xstep) + "X ";
  if (note.empty()) return;
  rt::textSize(12);
  rt::textFace(rt::kItalic);
  rt::moveTo(80, 59);
  rt::drawString(note);
  rt::textFace(0);
  rt::textSize(10);
}

void scaleLabels(const plot::DrawScale& ds) {
  // Labels are drawn only in the include-zero and normal scale modes; zeroLine writes the zero
  // label for the other two modes.
  if (ScaleMode != plot::kIncludeZero && ScaleMode != plot::kNormalScale) return;
  const int lines = std::max<int>(PlotLines, 1);
  rt::foreColor(plotForeColor);
  const int size = prefsArray[kPrefLabelTextSize] > 0 ? prefsArray[kPrefLabelTextSize] : 10;
  rt::textSize(size);
  for (int i = 1; i <= lines; ++i) {
    // Label i sits on grid line i: PlotHeight 300 with 3 lines gives y 133, 233 and 333.
    const int y = int(std::trunc(double(i) * PlotHeight / lines + 33));
    const double value = plot::gridLabelValue(ds, i, lines);
    // A zero label is raised 2 pixels and written " 0".
    const int base = value == 0 ? y - 2 : y;
    const std::string text = value == 0 ? " 0" : rt::PSstr(value);
    // Histogram bars fill the plot up to the trace, and the labels are drawn over them: each
    // label gets a patch of the plot's background so that it stays readable.
    if (PlotAsHistogram) {
      rt::foreColor(plotBackColor);
      rt::paintRect({1, base - size, rt::stringWidth(text) + 5, base + 3});
      rt::foreColor(plotForeColor);
    }
    // Two pixels in: a negative value's sign stays off the plot's frame.
    rt::moveTo(2, base);
    rt::drawString(text);
  }
}

void gridLines() {
  if (!prefsArray[kPrefGridLines]) return;
  const int lines = std::max<int>(PlotLines, 1);
  rt::foreColor(plotForeColor);
  // Only the inner lines are drawn: 1 to lines - 1.
  for (int i = 1; i < lines; ++i)
    plot::dottedHLine(10, ScreenWidth, int(std::trunc(double(i) * PlotHeight / lines + 33)));
}

void zeroLine(const plot::DrawScale& ds) {
  if (!(ds.high > 0 && ds.low < 0 && prefsArray[kPrefZeroLines])) return;
  // Drawn only when the scale spans zero. For example, high 5, low -5 and PlotHeight 300 give y =
  // 300·5/10 + 34 = 184.
  const int y = int(std::trunc(PlotHeight * ds.high / ds.range() + 34));
  rt::foreColor(Pwhite);
  // Dashes are 8 pixels long and start every 20 pixels across the width.
  for (int k = 1; k <= ScreenWidth / 20; ++k) {
    rt::moveTo(20 * k - 12, y);
    rt::lineTo(20 * k, y);
  }
  if (ScaleMode == plot::kFixedLimits || ScaleMode == plot::kHighResolution) {
    rt::foreColor(plotForeColor);
    rt::moveTo(2, y + 4);
    rt::drawString(" 0");
  }
}

}  // namespace

void DrawPlot(int16_t noOverlay, int32_t xOffset, int16_t commentsA, int16_t commentsB) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  const int win = 1000 + f;
  if (!rt::windowExists(win)) return;
  // Whether the width changed is kept so that the controls can be placed for the new width at the
  // very end.
  const bool widthChanged = plot::makeRoomForPicker(f);
  rt::setOutputWindow(win);
  // The width is clamped to 1..32767 so it fits an int16 and never divides by zero.
  ScreenWidth = int16_t(std::clamp(rt::windowContentRect(win).width(), 1, 32767));
  const int32_t n = nCases[f];
  const int ch = std::clamp<int>(ActiveChannel, 0, kMaxChannels);

  // 1. The scale of the active channel.
  plot::takeActiveChannelScale();
  FIxWINDOWSmenu();
  // The output window is set to the plot again before anything is drawn.
  rt::setOutputWindow(win);

  // 2. Title.
  const bool zoomed = FileSHORTS[f][kZoomedWord] != 0;
  // A zoomed title counts the cases between the zoom edges, not the whole file.
  const int32_t visible = zoomed ? zoomright[f] - zoomleft[f] : n;
  rt::setWindowTitle(win, plot::singleViewTitle(f, visible));

  // 3. Buttons and fields rebuilt further on.
  for (int id = kFirstNoteButton; id <= kLastNoteButton; ++id) rt::removeControl(id);
  offerCommand(Cmd::Overlay);
  rt::backColor(gray);
  ThisFileName = FileName[f];
  rt::textFont(1);
  rt::textSize(10);
  // The per-channel value fields 201 onward go here and are rebuilt by DoALLVALUES near the end.
  if (AllValues)
    for (int id = 201; id <= 200 + nChannels[f]; ++id) rt::removeControl(id);

  // 4.
  if (FileSHORTS[f][kCompressedWord]) wsst();
  else wssst();

  // 5. Frame and data area; what lies under the plot is cleared for the time axis.
  rt::penNormal();
  rt::eraseRect({0, BottomOfPlotArea - 2, ScreenWidth, BottomOfPlotArea + 60});
  rt::foreColor({0, 0, 0});
  rt::moveTo(0, 18);
  rt::lineTo(ScreenWidth, 18);
  rt::moveTo(0, 0);
  rt::lineTo(0, BottomOfPlotArea + 21);
  rt::foreColor(plotBackColor);
  // The background is painted from row 29 and the frame from row 30, so the frame's top line lies
  // inside the painted area.
  rt::paintRect({0, 29, ScreenWidth, BottomOfPlotArea - 2});
  rt::foreColor(plotForeColor);
  rt::frameRect({0, 30, ScreenWidth, BottomOfPlotArea - 2});

  // 6. Pixels per case, and the end of the data on a last, partial page.
  Xstep = int16_t(plot::xstepFor(n, ScreenWidth, FileSHORTS[f][kPageWord], Xstep));
  const int page = std::max<int>(FileSHORTS[f][kPageWord], 1);
  // On a partial last page a 1-pixel line marks the end of the data: n 1200, width 500, page 3 and
  // Xstep 1 put it at x = 1200 − 1000 = 200.
  if (!zoomed && !FileSHORTS[f][kCompressedWord] && n > ScreenWidth && int64_t(n) < int64_t(page) * ScreenWidth) {
    const int64_t x = int64_t(Xstep) * n - int64_t(page - 1) * ScreenWidth;
    if (x >= 0 && x <= ScreenWidth) rt::paintRect({int(x), 31, int(x) + 1, BottomOfPlotArea - 2});
  }

  // 7.
  rt::foreColor({0, 0, 0});
  rt::textSize(10);
  // More cases than half the width always get 1 pixel per case.
  if (n > ScreenWidth / 2) Xstep = 1;
  rt::foreColor(PlotDataLineColor);
  // Data that fits one screen has only page 1; the stored page is then clamped to the view's page
  // range.
  if (!FileSHORTS[f][kCompressedWord] && n <= ScreenWidth) FileSHORTS[f][kPageWord] = 1;
  FileSHORTS[f][kPageWord] = int16_t(plot::clampedPage(plot::viewOfSlot(f)));
  ActiveChannelArray[f] = ActiveChannel;

  // 8. The trace.
  const plot::PlotView v = plot::viewOfSlot(f);
  const plot::DrawScale ds = plot::drawScale(minimumValue, maximumValue);
  const double yScale = PlotHeight / ds.range();
  const double baseY = plot::traceBaseLine(v, BottomOfPlotArea) + ds.low * yScale;
  // Values are clipped only with fixed limits outside the whole-file view.
  const bool clip = ScaleMode == plot::kFixedLimits && !v.wholeFile;
  // Means of data that have changed since (an edit, a new time scale) describe nothing now.
  if (CompactedChannel[f] != 0 && ParseGeneration[f] != DataGeneration[f]) CompactedChannel[f] = 0;
  const bool compacted = CompactedChannel[f] != 0 && !ParseArray[f][ch].empty();
  const plot::TraceMap m = plot::traceMap(v);
  // Compacted means replace the samples unless the view is zoomed without being paged at 2 or more
  // pixels per case.
  if (compacted && (!zoomed || (!v.wholeFile && Xstep >= 2))) drawCompacted(f, ch, v, xOffset, yScale);
  else DrawPlotUsingCoreGraphics(0, 0, 1, m.first, m.last, baseY, yScale, int16_t(ch), m.x0, m.pixelsPerCase, clip);
  rt::penNormal();
  if (prefsArray[kPrefShowZoomFactor] == 1) zoomNote(v, m.pixelsPerCase);

  // 9-12. Scale labels, grid, caption, zero line.
  prefsArray[kPrefLabelTextSize] = prefsArray[kPrefLargeLabels] ? 12 : 10;
  scaleLabels(ds);
  gridLines();
  DRAWLABELSTUFF();
  zeroLine(ds);

  // 13. Page lines.
  if (!zoomed) DrawSCREENWIDTHS();

  // 14. Overlay; the active channel's scale is put back afterwards.
  if (noOverlay == 0 && prefsArray[kPrefOverlay]) {
    // The overlay draws with the same scale globals, so they are saved and restored for every
    // later step.
    const int16_t keepMode = ScaleMode, keepLines = PlotLines;
    const float keepMin = minimumValue, keepMax = maximumValue, keepRange = range, keepSpan = span;
    DrawOVERLAY();
    rt::setOutputWindow(win);
    ScaleMode = keepMode, PlotLines = keepLines;
    minimumValue = keepMin, maximumValue = keepMax, range = keepRange, span = keepSpan;
  }

  // 15-18. Markers, notes, time axis, comments.
  if (prefsArray[kPrefShowMarkers] == 1 && FileSHORTS[f][kMarkerCountWord] > 0) {
    DRAWMARKERS(0, 1);
  } else {
    // Without markers, the marker strip between rows 19 and 29 is cleared.
    rt::eraseRect({0, 19, ScreenWidth, 29});
  }
  rt::setOutputWindow(win);
  if (NumberOfNotes[f] > 0) NOTEMARKERS();
  // The time axis needs a positive sampling interval; its last argument is 1 when the time-scale
  // preference is set.
  if (recording(f).info.interval > 0)
    DrawTimeIndex(0, int16_t(BottomOfPlotArea - 3), int16_t(prefsArray[kPrefTimeScale] != 0 ? 1 : 0));
  // The comment strip is drawn only when both comment arguments are nonzero.
  if (commentsA && commentsB) DRAWCOMMENTS();
  rt::setOutputWindow(win);

  // 19. Block highlight, once on the fresh picture.
  if (EndBlock.inUse() != 0 || FileSHORTS[f][kBlockStateWord] == 3) RefreshPLOTBLOCK(0);
  rt::setOutputWindow(win);

  // 20-21.
  rt::penNormal();
  PlotChan = ActiveChannel;
  // The slider is removed when every case fits on one screen.
  if (n <= ScreenWidth) rt::removeControl(kPlotSlider);
  SETMENU(1);
  rt::setOutputWindow(win);
  DRAWTIMEDATE();
  if (AllValues) DoALLVALUES(0);
  rt::setOutputWindow(win);
  LastHorizPosition = 0;
  // Window 16 is closed for files of 4001 cases or more.
  if (n >= 4001) rt::closeWindow(kAuxWindow);
  if (widthChanged) plot::placeControlsOfWidth(f);
  rt::setOutputWindow(win);
  rt::backColor(gray);
}

}  // namespace qv
