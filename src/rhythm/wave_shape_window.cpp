// "Wave Shape Statistics" (window 6): the rise and decay times of the last waveform run, their
// test of equal means and a chart of both sets.
#include <algorithm>
#include <string>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/sounds.h"
#include "core/stats_state.h"
#include "core/text_format.h"
#include "output/output.h"
#include "plot/plot.h"
#include "rhythm/wave_shape.h"
#include "rhythm/waveform_windows.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kShapeWindow = 6, kResultsWindow = 4;
constexpr int kHistograms = 1, kShapeDone = 2;
// The chart's box; bars stand on kBaseline and reach at most 49 pixels up, so the tallest stops
// just below the top edge.
constexpr int kBoxLeft = 4, kBoxTop = 133, kBoxRight = 305, kBoxBottom = 191, kBaseline = 185;
const char* const kNothing = "**";

std::string num(double v) { return StringFormatter(float(v)); }

// A 7-pixel key square whose bottom lies 2 pixels above the text baseline y, filled and framed,
// with black restored afterwards.
void swatch(int y, const RGB& fill, const RGB& frame) {
  rt::foreColor(fill);
  rt::paintRect({4, y - 9, 11, y - 2});
  rt::foreColor(frame);
  rt::frameRect({4, y - 9, 11, y - 2});
  rt::foreColor(RGBblack);
}

void showSet(const ShapeSet& s, bool rise, int y1, int y2) {
  SetTextStyle(KestrixFont, 12, 0);
  // Rise uses light blue framed in blue and decay uses red framed in black, the same colours as
  // the chart's bars.
  rise ? swatch(y1, lightBlue, RGBblue) : swatch(y1, RGBred, RGBblack);
  PrintAt(14, y1, rise ? "rise time  " : "decay time ");
  rt::foreColor(RGBred);
  // A set with no values (n is 0) prints "**" for its mean, spread and both ends of its range.
  rt::drawString(s.n > 0 ? num(s.mean) : kNothing);
  rt::foreColor(RGBblack);
  rt::drawString(" \xC2\xB1" + (s.n > 0 ? num(s.sd) : std::string(kNothing)) + " sec");
  PrintAt(25, y2, "N  = " + rt::PSstrLong(s.n) + "      range" + (s.n > 0 ? num(s.min) : " **") + " to" +
                      (s.n > 0 ? num(s.max) : " **"));
}

// Maps a mean onto the chart's 300-pixel span from mi to ma, offset by 11. For example, mi 0, ma 2
// and mean 0.5 give 0.5*300/2+11 = 86. A zero or negative range puts the mark at 11.
int barX(double mean, const WaveShape& w) {
  const double range = double(w.ma) - double(w.mi);
  return range > 0.0 ? int((mean - w.mi) * 300.0 / range) + 11 : 11;
}

void chart(const WaveShape& w) {
  rt::foreColor(RGBwhite);
  rt::paintRect({kBoxLeft, kBoxTop, kBoxRight, kBoxBottom});
  rt::foreColor(mediumDarkGray);
  rt::frameRect({kBoxLeft, kBoxTop, kBoxRight, kBoxBottom});
  rt::moveTo(kBoxLeft, kBaseline);
  rt::lineTo(kBoxRight - 1, kBaseline);
  int32_t largest = 0;
  // Bins are read from 1 to kShapeBins. The largest bin of either set scales both sets, so their
  // heights compare directly.
  for (int k = 1; k <= kShapeBins; ++k) largest = std::max({largest, w.riseBins[size_t(k)], w.decayBins[size_t(k)]});
  // With every bin empty, only the empty framed box and baseline remain, with no mean triangles.
  if (largest == 0) return;
  for (int k = 1; k <= kShapeBins; ++k) {
    // With a largest bin of 20, a bin of 7 becomes 7*49/20 = 17 pixels. Integer division turns
    // small bins into 0, and those are skipped.
    const int rise = int(w.riseBins[size_t(k)] * 49 / largest), decay = int(w.decayBins[size_t(k)] * 49 / largest);
    // Each bin takes an 8-pixel slot, with the rise bar at its left and the decay bar 4 pixels to
    // the right.
    const int xr = 7 + 8 * (k - 1), xd = 11 + 8 * (k - 1);
    if (rise > 0) {
      rt::foreColor(lightBlue);
      rt::paintRect({xr, kBaseline - rise, xr + 4, kBaseline});
      rt::foreColor(RGBblue);
      rt::frameRect({xr, kBaseline - rise, xr + 4, kBaseline});
    }
    if (decay > 0) {
      rt::foreColor(RGBred);
      rt::paintRect({xd, kBaseline - decay, xd + 4, kBaseline});
      rt::foreColor(RGBblack);
      rt::frameRect({xd, kBaseline - decay, xd + 4, kBaseline});
    }
  }
  // The means: a light-blue triangle under the baseline, a red one at the top of the box.
  auto triangle = [](int x, int top, int bottom, bool down, const RGB& c) {
    rt::foreColor(c);
    for (int y = top; y <= bottom; ++y) {
      // With down false the apex is the top row and the triangle widens below it; with down true
      // the widest row is at the top.
      const int half = down ? bottom - y : y - top;
      rt::moveTo(x - half, y);
      rt::lineTo(x + half, y);
    }
  };
  if (w.rise.n > 0) triangle(barX(w.rise.mean, w), kBaseline, kBaseline + 5, false, lightBlue);
  if (w.decay.n > 0) triangle(barX(w.decay.mean, w), kBoxTop + 1, kBoxTop + 6, true, RGBred);
  rt::foreColor(RGBblack);
}

void build(const WaveShape& w) {
  OPENWINDOW6("Wave Shape Statistics", 232);
  SetTextStyle(KestrixFont, 13, rt::kBold);
  PrintAt(8, 18, "Rise and decay times (mean \xC2\xB1 S.D.) ");
  showSet(w.rise, true, 40, 58);
  showSet(w.decay, false, 83, 101);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(14, 124, "rise/decay = " + (w.ratio ? num(*w.ratio) : std::string(kNothing)));
  if (w.P) {
    rt::foreColor(*w.P < 0.05 ? RGBred : green);
    // At or below 0.00001 the exact value is replaced by "P<.00001"; a P under 0.05 prints in red.
    PrintAt(170, 124, *w.P > 0.00001 ? "  P = " + num(*w.P) : std::string("  P<.00001"));
    rt::foreColor(RGBblack);
  } else {
    PrintAt(170, 124, "  P = **");
  }
  chart(w);
  // The histogram button appears only with at least 11 values, and the loop below also ignores it
  // below 10.
  if (NumberOfWavePeaks >= 11)
    rt::FBButton(kHistograms, 1, "Peak and Interval Histograms...", {6, 200, 236, 222}, 4);
  rt::FBButton(kShapeDone, 1, "Done", {244, 200, 306, 222}, 1);
}

}  // namespace

void WaveShapeStats() {
  HelpSubject = kWaveformHelp;
  const WaveShape w = waveShapeStats(PeakValuesArray);
  StandardDeviation = float(w.decay.sd);
  meanValue = w.decay.mean;
  mi = w.mi, ma = w.ma;
  // The decay set's count is what build tests before offering the histogram button.
  NumberOfWavePeaks = w.decay.n;
  build(w);
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(kShapeWindow);
    if (a == kActionCloseBox && id == kShapeWindow) break;
    if (a == kActionButton && id == kShapeDone) break;
    // A click in the data file's window (1000 plus its number) also ends this window.
    if (a == kActionWindowClick && id == 1000 + TheFileInUse) break;
    const bool histograms = a == kActionButton && id == kHistograms;
    if (!histograms || NumberOfWavePeaks < 10) continue;
    const bool elsewhere = WaveShapeHistograms();
    // Window 7 is closed and the block redrawn; unless leaving, window 6 is built again with its
    // handlers reinstalled.
    rt::closeWindow(7);
    REFRESHBLOCK();
    if (elsewhere || gQuitPending) break;
    build(w);
    installModalHandlers();
    Tick();
  }
  rt::closeWindow(kShapeWindow);
  if (rt::windowExists(kResultsWindow)) rt::bringWindowForward(kResultsWindow);
  popresult = 999;
  action = 0;
  // Events still queued from this window are dropped before control returns to the caller.
  rt::FlushEvents();
}

}  // namespace qv
