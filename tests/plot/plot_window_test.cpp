/*
 * Checks the plot window against what it shows: the title, the layout words, the scale, the drawn
 * traces, markers, notes, time ticks, overlays, the zoom and the header controls. Each test resets
 * the state and opens a file into a slot with the fixture, then calls DrawPlot. It reads results
 * back as globals, window titles, control rectangles, canvas pixels scanned for a colour or a
 * predicate, or whole window images compared before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <limits>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "formats/notes_table.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot_fixture.h"
#include "runtime/windows.h"

using namespace qv;
using namespace plottest;

namespace {

constexpr rt::RGB kWhite{65535, 65535, 65535};
constexpr rt::RGB kRed{65535, 0, 0};
constexpr rt::RGB kGreen{0, 65535, 0};

// Lenient colour tests: a component must exceed both others by more than 15,000 of 65,535, so
// shades count while white, black and grey do not.
bool reddish(rt::RGB c) { return c.red > c.green + 15000 && c.red > c.blue + 15000; }
bool greenish(rt::RGB c) { return c.green > c.red + 15000 && c.green > c.blue + 15000; }

// The same scan as columnExtent, but with a predicate in place of one colour and a tolerance.
template <class Pred>
Extent extentWhere(int window, int x0, int x1, int y0, int y1, Pred pred) {
  Extent e;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (pred(rt::canvasPixel(window, x, y))) {
        if (e.top < 0 || y < e.top) e.top = y;
        if (y > e.bottom) e.bottom = y;
      }
  return e;
}

// Values stay within 0..1, one period about every 314 cases.
float wave(int32_t k) { return 0.5f + 0.5f * std::sin(k * 0.02f); }

}  // namespace

// With no size set, the window is 1,287 wide and the plot words equal what setPlotSize gives for
// height 429. 5,000 cases exceed the width and are squeezed in, while 1,000 cases in slot 3 are
// not.
TEST(PlotWindow, LayoutIsReadBackFromTheWindow) {
  resetPlotState();
  openPlot(makeFile(5000, {wave}), 0);
  EXPECT_TRUE(rt::windowExists(1000));
  EXPECT_EQ(rt::windowTitle(1000), " Quorvelant Main Plot Window  0");
  EXPECT_EQ(ScreenWidth, 1287);
  EXPECT_EQ(BottomOfPlotArea, 391);
  EXPECT_EQ(PlotHeight, 351);
  EXPECT_EQ(RightLim, 966);
  EXPECT_EQ(BlockWindowRight, 1290);
  EXPECT_EQ(FileSHORTS[0][kPlotWindowWord], 1);
  EXPECT_EQ(FileSHORTS[0][kCompressedWord], 1);  // longer than the width: whole file squeezed in
  resetPlotState();
  openPlot(makeFile(1000, {wave}), 3);
  EXPECT_TRUE(rt::windowExists(1003));
  EXPECT_EQ(FileSHORTS[3][kCompressedWord], 0);
}

TEST(PlotWindow, TitleCountsChannelsAndCompression) {
  resetPlotState();
  openPlot(makeFile(1000, {wave}, "one.KXdata"), 0);
  DrawPlot(0, 0, 0, 1);
  EXPECT_EQ(rt::windowTitle(1000), "File 1: 'one.KXdata' ( 1 channel, 1,000 samples ) ");
  resetPlotState();
  openPlot(makeFile(3000, {wave, wave}, "two.KXdata"), 1);
  setPlotSize(1, 1200, 429);
  DrawPlot(0, 0, 0, 1);
  // The fold is cases over width: 3,000 / 1,200 = 2.50.
  EXPECT_EQ(rt::windowTitle(1001), "File 2: 'two.KXdata' ( 2 channels, 3,000 samples;  compressed  2.50-fold ) ");
  setPlotSize(1, 1000, 429);
  DrawPlot(0, 0, 0, 1);
  EXPECT_EQ(rt::windowTitle(1001), "File 2: 'two.KXdata' ( 2 channels, 3,000 samples ) ");
}

TEST(PlotWindow, ScaleOfTheVisibleRangeOrOfTheBlock) {
  resetPlotState();
  openPlot(makeFile(5000, {[](int32_t k) { return float(k); }}), 0);
  FileSHORTS[0][kCompressedWord] = 0;
  FileSHORTS[0][kPageWord] = 2;
  ScaleMode = 0;
  FindMinMax();  // page 2 at 1,287 pixels: cases 1,288..2,574
  // ScaleMode 0 pads each end by 5% of the span. Page 2 spans 2,574 − 1,288 = 1,286, giving 1,288
  // − 64.3 and 2,574 + 64.3; the block 10..20 spans 10, giving 9.5 and 20.5.
  EXPECT_NEAR(minimumValue, 1288 - 0.05 * 1286, 1e-2);
  EXPECT_NEAR(maximumValue, 2574 + 0.05 * 1286, 1e-2);
  printblock = 1;
  BeginBlock.inUse() = 10;
  EndBlock.inUse() = 20;
  FindMinMax();
  EXPECT_NEAR(minimumValue, 9.5, 1e-4);
  EXPECT_NEAR(maximumValue, 20.5, 1e-4);
  printblock = 0;

  // With −1 in column 4 of channel 1's row, ComputePlotFactors takes columns 5 and 6 as the fixed
  // minimum and maximum, 16 apart. parse takes the slot's compaction value, and Xstep comes back
  // as 1.
  scalingFactorArray[1][4] = -1;
  scalingFactorArray[1][5] = -7;
  scalingFactorArray[1][6] = 9;
  CompactedChannel[0] = 25;
  ComputePlotFactors(0);
  EXPECT_EQ(ScaleMode, -1);
  EXPECT_EQ(minimumValue, -7);
  EXPECT_EQ(maximumValue, 9);
  EXPECT_EQ(range, 16);
  EXPECT_EQ(parse, 25);
  EXPECT_EQ(Xstep, 1);
}

TEST(PlotWindow, OneCaseSpikeShowsInBothRenderers) {
  // force 0 and 1 select the two renderers, each drawing the same one-case spike over a white
  // square painted first.
  for (uint16_t force : {0, 1}) {
    resetPlotState();
    PlotDataLineColor = kRed;
    openPlot(makeFile(10000, {[](int32_t k) { return k == 5000 ? 1.0f : 0.0f; }}), 0);
    rt::foreColor(kWhite);
    rt::paintRect({0, 0, 400, 400});
    rt::foreColor(PlotDataLineColor);
    // 10,000 cases in 100 pixels from x = 100; the spike's case at x = 150.
    DrawPlotUsingCoreGraphics(force, 0, 0, 1, 10000, 300, 200, 1, 100, 0.01, 0);
    const Extent e = extentWhere(1000, 148, 152, 60, 320, reddish);
    ASSERT_TRUE(e.found()) << force;
    // The spike's column must reach from about y 100 down to the base line near 300, so one case
    // among 100 per pixel is not lost.
    EXPECT_LE(e.top, 102) << force;  // reaches the spike at y 100
    EXPECT_GE(e.top, 98) << force;
    EXPECT_GE(e.bottom, 299) << force;
    // The flat parts stay on the base line.
    EXPECT_TRUE(extentWhere(1000, 120, 120, 290, 310, reddish).found()) << force;
    EXPECT_FALSE(extentWhere(1000, 120, 120, 60, 290, reddish).found()) << force;
  }
}

TEST(PlotWindow, NonFiniteSamplesAndEmptyChannelsDrawSafely) {
  resetPlotState();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Channel 1 has a NaN first sample then k mod 50; channel 2 is all NaN; channel 3 is infinite
  // except 3e38 every seventh case; channel 4 is constant.
  openPlot(makeFile(3000,
                    {[&](int32_t k) { return k == 1 ? nan : float(k % 50); },
                     [&](int32_t) { return nan; },
                     [&](int32_t k) { return k % 7 ? std::numeric_limits<float>::infinity() : 3e38f; },
                     [&](int32_t) { return 4.0f; }}),
           0);
  for (int16_t ch = 1; ch <= 4; ++ch) {
    ActiveChannel = ch;
    DrawPlot(0, 0, 0, 1);
    EXPECT_TRUE(std::isfinite(minimumValue)) << ch;
    EXPECT_TRUE(std::isfinite(maximumValue)) << ch;
  }
  ActiveChannel = 2;  // all NaN: a unit scale
  DrawPlot(0, 0, 0, 1);
  EXPECT_EQ(minimumValue, 0);
  EXPECT_EQ(maximumValue, 1);
  ActiveChannel = 1;  // a NaN first sample is passed over
  DrawPlot(0, 0, 0, 1);
  // The real samples of channel 1 include 0 at case 50, so a minimum under 0.5 shows the scale
  // came from them.
  EXPECT_LT(minimumValue, 0.5f);
}

TEST(PlotWindow, MarkerLabelsAndCrowding) {
  resetPlotState();
  prefsArray[kPrefShowMarkers] = 1;
  PlotFile f = makeFile(1000, {wave});
  // Each marker is looked for at x equal to its case, with its label in rows 19..29 just right of
  // it; x 200..300 has no marker, so it must have no label.
  f.meta.markers = {{100, 65}, {400, 203}, {700, 200}};
  openPlot(std::move(f), 0);
  DrawPlot(0, 0, 0, 1);
  const rt::RGB black{0, 0, 0};
  for (int x : {100, 400, 700}) {
    EXPECT_TRUE(colorIn(1000, {x - 3, 19, x + 10, 29}, black, 20000)) << x;
    EXPECT_TRUE(colorIn(1000, {x, 40, x + 1, 300}, Pwhite, 0)) << x;
  }
  EXPECT_FALSE(colorIn(1000, {200, 19, 300, 29}, black, 20000));

  // 150 markers in 1,287 pixels: lines without labels.
  resetPlotState();
  prefsArray[kPrefShowMarkers] = 1;
  PlotFile g = makeFile(1000, {wave});
  // 150 markers 6 cases apart from case 3; the second sits at case 9, where its line is looked
  // for.
  for (int k = 0; k < 150; ++k) g.meta.markers.push_back({3 + 6 * k, 65});
  openPlot(std::move(g), 0);
  DrawPlot(0, 0, 0, 1);
  EXPECT_FALSE(colorIn(1000, {0, 19, 1000, 29}, black, 20000));
  EXPECT_TRUE(colorIn(1000, {9, 40, 10, 300}, Pwhite, 0));

  prefsArray[kPrefShowMarkers] = 0;  // markers hidden
  DrawPlot(0, 0, 0, 1);
  EXPECT_FALSE(colorIn(1000, {9, 40, 10, 300}, Pwhite, 0));
}

TEST(PlotWindow, AllThreeHundredNoteButtonsComeAndGo) {
  resetPlotState();
  PlotFile f = makeFile(1000, {wave});
  // Note k sits at case 3k and has button 5000 + k, so 300 notes reach 5300; lowering
  // NumberOfNotes to 2 must remove buttons from 5003 on at the next draw.
  for (int k = 1; k <= 300; ++k) f.meta.notes.push_back({std::to_string(3 * k), "", "note"});
  openPlot(std::move(f), 0);
  DrawPlot(0, 0, 0, 1);
  for (int id : {5001, 5150, 5151, 5300}) EXPECT_TRUE(rt::controlExists(id)) << id;
  EXPECT_TRUE(isNoteButton(5300));
  EXPECT_FALSE(isNoteButton(5301));
  NumberOfNotes[0] = 2;
  DrawPlot(0, 0, 0, 1);
  EXPECT_TRUE(rt::controlExists(5002));
  for (int id : {5003, 5150, 5151, 5300}) EXPECT_FALSE(rt::controlExists(id)) << id;
}

TEST(PlotWindow, HourTicksUnderThePlot) {
  resetPlotState();
  prefsArray[kPrefTimeScale] = 1;
  PlotFile f = makeFile(5000, {wave});
  // At 10 s per case from 23:30:00, the first hour comes after 1,800 s, case 180, drawn at x 181,
  // then every 360 cases at 541 and 901; x 361 is a half hour and must have no tick.
  f.meta.info.interval = 10;
  f.meta.startTime = "23:30:00";
  openPlot(std::move(f), 0);
  FileSHORTS[0][kCompressedWord] = 0;  // paged
  DrawPlot(0, 0, 0, 1);
  const int axis = BottomOfPlotArea - 3;
  for (int x : {181, 541, 901}) EXPECT_TRUE(near(rt::canvasPixel(1000, x, axis + 2), plotForeColor, 300)) << x;
  EXPECT_FALSE(near(rt::canvasPixel(1000, 361, axis + 2), plotForeColor, 300));
  EXPECT_TRUE(colorIn(1000, {161, axis + 3, 200, axis + 15}, plotForeColor, 20000));  // "hr 24"
}

TEST(PlotWindow, OverlayOfTenTimesTheRangeSpansTheSameHeight) {
  resetPlotState();
  plotBackColor = kWhite;
  PlotDataLineColor = kRed;
  OverlayColor[2] = kGreen;
  prefsArray[kPrefOverlay] = 1;
  // Channel 2 is ten times channel 1, yet each is drawn to its own scale, so the red and green
  // traces must span the same height within 3 pixels.
  openPlot(makeFile(1000, {wave, [](int32_t k) { return 10 * wave(k); }}), 0);
  overlayFlag(0, 1, 1) = 1;
  overlayFlag(0, 1, 2) = 1;
  DrawPlot(0, 0, 0, 1);
  const Extent red = extentWhere(1000, 50, 950, 31, BottomOfPlotArea - 3, reddish);
  const Extent green = extentWhere(1000, 50, 950, 31, BottomOfPlotArea - 3, greenish);
  ASSERT_TRUE(red.found());
  ASSERT_TRUE(green.found());
  EXPECT_NEAR(green.bottom - green.top, red.bottom - red.top, 3);
  EXPECT_GT(red.bottom - red.top, 150);
  EXPECT_EQ(ActiveChannel, 1);
  EXPECT_FLOAT_EQ(maximumValue, 1.25f);  // the active channel's scale is kept
  EXPECT_TRUE(rt::controlExists(444));

  // With only the active channel chosen nothing is laid over and no button is built.
  overlayFlag(0, 1, 2) = 0;
  DrawPlot(0, 0, 0, 1);
  EXPECT_FALSE(extentWhere(1000, 50, 950, 31, BottomOfPlotArea - 3, greenish).found());
  EXPECT_FALSE(rt::controlExists(444));
}

TEST(PlotWindow, ZoomRangeAndCompactedDataBelongToTheirFile) {
  resetPlotState();
  // File 1 is zoomed to 1..190,000 with compaction 10 and 20,001 compacted rows, all in slot 0's
  // arrays.
  openPlot(makeFile(200000, {wave}), 0);
  FileSHORTS[0][kZoomedWord] = 1;
  zoomleft[0] = 1;
  zoomright[0] = 190000;
  CompactedChannel[0] = 10;
  ParseArray[0][1].assign(20001, 0.0f);
  DrawPlot(0, 0, 0, 1);

  openPlot(makeFile(1000, {[](int32_t k) { return float(k); }}), 1);
  DrawPlot(0, 0, 0, 1);
  // The reference image of file 2 is taken before any of its own zoom or compaction words are set.
  const std::string plain = windowImage(1001);
  // A zoom of file 1 does not reach file 2, and file 2 draws its own samples even when
  // its compaction word was left set with no compacted rows of its own.
  CompactedChannel[1] = 10;
  DrawPlot(0, 0, 0, 1);
  EXPECT_EQ(windowImage(1001), plain);
  FileSHORTS[1][kZoomedWord] = 1;
  zoomleft[1] = 10;
  zoomright[1] = 500;
  DrawPlot(0, 0, 0, 1);
  // A zoom changes the view but not the sample count in the title.
  EXPECT_NE(rt::windowTitle(1001).find("1,000 samples"), std::string::npos);
}

TEST(PlotWindow, ZoomAnimationLeavesNothingBehind) {
  resetPlotState();
  openPlot(makeFile(1000, {wave}), 0);
  DrawPlot(0, 0, 0, 1);
  // Block edges at pixels 300 and 500 give the animation a range to draw over, and the image after
  // it must equal the one before.
  FileSHORTS[0][kBlockLeftWord] = 300;
  FileSHORTS[0][kBlockRightWord] = 500;
  const std::string before = windowImage(1000);
  ZoomEffect();
  EXPECT_EQ(windowImage(1000), before);
}

TEST(PlotWindow, HeaderLineFollowsTheWidth) {
  resetPlotState();
  prefsArray[kPrefShowMarkers] = 1;
  PlotFile f = makeFile(3000, {wave, wave, wave});
  f.meta.markers = {{100, 65}};
  openPlot(std::move(f), 0);
  overlayFlag(0, 1, 2) = 1;
  overlayFlag(0, 1, 3) = 1;
  setPlotSize(0, 1100, 429);
  DrawPlot(0, 0, 0, 1);
  // The readout joins date and time with @ and shows the interval with three decimals in seconds.
  EXPECT_EQ(rt::editText(53), "05/14/2024@09:15:00;  interval  1.000 sec");
  EXPECT_EQ(rt::editText(17), "      none");
  for (int id : {54, 55, 56, 97, 17, 332, 444}) EXPECT_TRUE(rt::controlExists(id)) << id;
  overlayFlag(0, 1, 3) = 0;  // one overlay channel: no clearing button
  DrawPlot(0, 0, 0, 1);
  EXPECT_FALSE(rt::controlExists(444));
  // A narrow window (a small screen, a large scale) keeps the readout and the buttons: those the
  // header has no room for go to the foot row, under the time axis, inside the window and clear
  // of the header's fields and of each other, and the page slider ends before them.
  overlayFlag(0, 1, 3) = 1;
  for (int width : {780, 1000}) {
    SCOPED_TRACE(width);
    setPlotSize(0, width, 429);
    FileSHORTS[0][kCompressedWord] = 0;  // the paged view, which has the slider
    DrawPlot(0, 0, 0, 1);
    MakeChannelSelectionsPopUp();
    MakeSlider();
    std::vector<rt::Rect> placed;
    for (int id : {53, 54, 55, 56, 333, 97, 17, 332, 444}) {
      ASSERT_TRUE(rt::controlExists(id)) << id;
      const rt::Rect r = rt::controlRect(id);
      // Each control must lie inside the window, no lower than 38 pixels under the plot area, and
      // clear of every control placed earlier in the list.
      EXPECT_TRUE(r.left >= 0 && r.right <= width && r.top >= 0 && r.bottom <= BottomOfPlotArea + 38) << id;
      for (const rt::Rect& o : placed)
        EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom) << id;
      placed.push_back(r);
    }
    int footLeft = width;
    for (int id : {97, 17, 332, 444})
      if (rt::controlRect(id).top > BottomOfPlotArea) footLeft = std::min(footLeft, rt::controlRect(id).left);
    EXPECT_LT(footLeft, width) << "the overlay's button at least is on the foot row";
    // Control 17 is on the foot row exactly when the width is below 832: at 780 but not at 1,000.
    EXPECT_EQ(rt::controlRect(17).top > BottomOfPlotArea, width < 832);
    ASSERT_TRUE(rt::controlExists(kPlotSlider));
    EXPECT_LT(rt::controlRect(kPlotSlider).right, footLeft);
  }
  EXPECT_EQ(rt::controlRect(332).top, 0) << "a window 1000 wide has the markers' button in the header";
}

TEST(PlotWindow, PageLinesZeroLineAndHistogram) {
  resetPlotState();
  prefsArray[kPrefScreenSegments] = 1;
  prefsArray[kPrefZeroLines] = 1;
  openPlot(makeFile(5000, {[](int32_t k) { return std::sin(k * 0.01f); }}), 0);
  ASSERT_EQ(FileSHORTS[0][kCompressedWord], 1);
  DrawPlot(0, 0, 0, 1);
  // Page boundaries of the paged view, at trunc(k x 1287 x 1287 / 5000 + 2).
  const rt::RGB inverted{uint16_t(65535 - plotBackColor.red), uint16_t(65535 - plotBackColor.green),
                         uint16_t(65535 - plotBackColor.blue)};
  // 1,287 × 1,287 / 5,000 + 2 gives 333.3, 664.5 and 995.8 for k 1..3, truncated to 333, 664 and
  // 995; x 500 lies between boundaries.
  for (int x : {333, 664, 995}) EXPECT_TRUE(colorIn(1000, {x, 300, x + 1, 304}, inverted, 600)) << x;
  EXPECT_FALSE(colorIn(1000, {500, 300, 501, 304}, inverted, 600));
  // Dashed zero line of a scale from -1.25 to 1.25.
  const int y = int(std::trunc(PlotHeight * maximumValue / (maximumValue - minimumValue) + 34));
  EXPECT_TRUE(near(rt::canvasPixel(1000, 15, y), Pwhite, 0));
  EXPECT_FALSE(near(rt::canvasPixel(1000, 5, y), Pwhite, 0));

  PlotAsHistogram = 1;
  PlotDataLineColor = kRed;
  DrawPlot(0, 0, 0, 1);
  // In histogram mode column 600 must hold a red bar more than 3 rows tall.
  const Extent bars = extentWhere(1000, 600, 600, 31, BottomOfPlotArea - 3, reddish);
  ASSERT_TRUE(bars.found());
  EXPECT_GT(bars.bottom - bars.top, 3);
}
