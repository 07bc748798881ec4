// The multi-channel view drawn in a real plot window: strips in their rows, one-strip
// redraws, the scale modes the redraws leave, the entry points, windows 6 and 11.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/channel_selection.h"
#include "core/colors.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/results_scaling.h"
#include "plot/draw_support.h"
#include "plot/multichannel.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot_fixture.h"
#include "runtime/scripted.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;
using namespace plottest;

namespace {

// The window number of the plot window that every pixel, control and title check reads.
constexpr int kPlot = 1000;

// Five channels of 1,000 cases (offscreen plot 1,000 x 429: BottomOfPlotArea 391); channel 4
// is flat and channel 5 NaN from case 300 on.
void openStrips(std::vector<int> shown) {
  resetPlotState();
  CustomScreenPlot = 0;
  MultiChanSelectorWindow = 1;
  DrawAllScaleMode = 2;
  // Channel 4 is the constant 3 and channel 5 turns NaN at case 300, so the flat and NaN paths are
  // both exercised.
  PlotFile f = makeFile(1000, {[](int32_t k) { return std::sin(k / 40.0f) * 20; },
                               [](int32_t k) { return k / 10.0f; },
                               [](int32_t k) { return 50 - k / 50.0f; }, [](int32_t) { return 3.0f; },
                               [](int32_t k) {
                                 return k < 300 ? float(k) : std::numeric_limits<float>::quiet_NaN();
                               }});
  openPlot(std::move(f), 0);
  setPlotSize(0, 1000, 429);
  // overlayFlag(0, 1, c) marks the channels drawn as strips; overlayFlag(0, 2, c) is a separate
  // set that the window 6 test expects to be kept.
  for (int c : shown) overlayFlag(0, 1, c) = 1;
  // View mode 1 selects the strip view; the window 6 cases treat 0 as the single view.
  FileSHORTS[0][kViewModeWord] = 1;
}

}  // namespace

TEST(MultiChannel, FullRedrawLaysOutTheStripsWithTheirButtons) {
  openStrips({1, 3, 5});
  DrawALLCHANNELS(0);
  // Three strips share the 360 rows from 31 to 391, 120 rows each, so their tops are 31, 151 and
  // 271 and the buttons sit one pixel lower.
  const int tops[] = {32, 152, 272};  // a pixel under the strip's top line
  int k = 0;
  for (int c : {1, 3, 5}) {
    EXPECT_EQ(fileVariableArray[0][c][8], 120);
    const rt::Rect r = rt::controlRect(700 + c);
    EXPECT_EQ(r.top, tops[k]) << c;
    // Each strip button, 700 plus the channel, stands 12 pixels in from the right edge of the
    // 1000-wide plot.
    EXPECT_EQ(r.left, 1000 - 12);
    ASSERT_TRUE(rt::controlExistsIn(1200, 600 + c));
    // Picker buttons are numbered 600 plus the channel; the active channel's button is in state 2
    // and the others in state 1.
    EXPECT_EQ(rt::buttonStateIn(1200, 600 + c), c == ActiveChannel ? 2 : 1);
    ++k;
  }
  // Channel 2 is not shown, so it has no strip button.
  EXPECT_FALSE(rt::controlExists(702));
  EXPECT_EQ(LastMCH, 5);
  EXPECT_EQ(rt::windowTitle(kPlot), "File 1: 'test.KXdata' ( 5 channels, 1,000 samples ) ");
  // The picker's close box folds it to the stub and back.
  MultiChanSelectorWindow = 0;
  // With MultiChanSelectorWindow at 0 the picker folds to a 20-pixel stub without channel buttons;
  // setting it to 1 brings the buttons back.
  MultiChannelChanSelectWindow(0);
  EXPECT_EQ(rt::windowContentRect(1200).height(), 20);
  EXPECT_FALSE(rt::controlExistsIn(1200, 601));
  MultiChanSelectorWindow = 1;
  MultiChannelChanSelectWindow(0);
  EXPECT_TRUE(rt::controlExistsIn(1200, 601));
}

TEST(MultiChannel, AFixedLimitStripStaysInsideItsRowsAndOneStripRedrawTouchesNothingElse) {
  openStrips({1, 2, 3});
  // Channel 2 gets scale mode -1 with limits 20 and 40, while its values run from 0 to 99.9, so
  // most of the trace lies outside the limits and must be held inside the strip's rows.
  scalingFactorArray[2][4] = -1;
  scalingFactorArray[2][5] = 20;  // channel 2 runs 0..100: most of it outside
  scalingFactorArray[2][6] = 40;
  DrawALLCHANNELS(0);
  const plot::StripEdges e = plot::stripOfChannel(0, 2);
  ASSERT_EQ(e.top, 151);
  ASSERT_EQ(e.bottom, 271);
  // The trace is first found anywhere in columns 150 to 900 of the plot area, then within strip
  // 2's rows.
  const Extent trace = columnExtent(kPlot, 150, 900, 31, 390, PlotDataLineColor, 3000);
  ASSERT_TRUE(trace.found());
  const Extent inStrip2 = columnExtent(kPlot, 150, 900, e.top, e.bottom, PlotDataLineColor, 3000);
  EXPECT_TRUE(inStrip2.found());

  const std::vector<rt::RGB> above = pixels(kPlot, {0, 31, 1000, e.top});
  const std::vector<rt::RGB> below = pixels(kPlot, {0, e.bottom + 1, 1000, 391});
  const std::vector<rt::RGB> before = pixels(kPlot, {0, 31, 1000, 391});
  // Redrawing only channel 2 must leave every pixel unchanged; setting y to 391 ends both loops
  // after the first difference, so only one failure is reported.
  DrawALLCHANNELS(2);
  for (int y = 31; y < 391; ++y)
    for (int x = 0; x < 1000; ++x)
      if (!(rt::canvasPixel(kPlot, x, y) == before[size_t((y - 31) * 1000 + x)])) {
        ADD_FAILURE() << "changed at " << x << "," << y;
        y = 391;
        break;
      }
  EXPECT_EQ(above, pixels(kPlot, {0, 31, 1000, e.top}));
  EXPECT_EQ(below, pixels(kPlot, {0, e.bottom + 1, 1000, 391}));
  EXPECT_EQ(before, pixels(kPlot, {0, 31, 1000, 391}));
  // The buttons of the other strips stay one pixel below their strip tops.
  for (int c : {1, 3}) EXPECT_EQ(rt::controlRect(700 + c).top, plot::stripOfChannel(0, c).top + 1);
}

// Captions shrink with their strips; strips too low for readable ones show none (the picker
// still names each channel) rather than covering the traces with unreadable type.
TEST(MultiChannel, StripsTooLowForReadableCaptionsShowNone) {
  // Counts drawn texts that begin with "Channel" and checks on the way that every drawn text is at
  // least the readable size.
  const auto captions = [] {
    int channelCaptions = 0;
    for (const qvtest::DrawnText& t : qvtest::drawnTexts(kPlot)) {
      EXPECT_GE(t.size, rt::kReadableTextSize) << t.text;
      if (t.text.rfind("Channel", 0) == 0) ++channelCaptions;
    }
    return channelCaptions;
  };
  openStrips({1, 3, 5});
  rt::recordDrawing(true);
  DrawALLCHANNELS(0);
  EXPECT_EQ(captions(), 3);

  resetPlotState();
  std::vector<std::function<float(int32_t)>> waves;
  // Forty strips over 360 rows leave about 9 rows each, too low for a readable caption, so none is
  // expected.
  for (int c = 1; c <= 40; ++c) waves.push_back([c](int32_t k) { return std::sin(k / float(10 + c)); });
  openPlot(makeFile(1000, waves), 0);
  setPlotSize(0, 1000, 429);
  for (int c = 1; c <= 40; ++c) overlayFlag(0, 1, c) = 1;
  FileSHORTS[0][kViewModeWord] = 1;
  rt::recordDrawing(true);
  DrawALLCHANNELS(0);
  EXPECT_EQ(captions(), 0);
  rt::recordDrawing(false);
  // Every channel still has its picker button, which names the channel when no caption does.
  for (int c = 1; c <= 40; ++c) EXPECT_TRUE(rt::controlExistsIn(1200, 600 + c)) << c;
}

TEST(MultiChannel, FlatAndNaNChannelsDraw) {
  openStrips({4, 5});
  DrawALLCHANNELS(0);
  // Channel 5 is redrawn alone after the full draw; both strip buttons must remain.
  DrawALLCHANNELS(5);
  EXPECT_TRUE(rt::controlExists(704));
  EXPECT_TRUE(rt::controlExists(705));
}

TEST(MultiChannel, RedrawsLeaveEveryChannelItsOwnScaleMode) {
  openStrips({1, 2, 3});
  ActiveChannel = 1;
  // Channel 1 is given scale mode -1 with limits 0 and 10, and two full redraws must leave those
  // settings as they are.
  scalingFactorArray[1][4] = -1;
  scalingFactorArray[1][5] = 0;
  scalingFactorArray[1][6] = 10;
  DrawALLCHANNELS(0);
  DrawALLCHANNELS(0);
  EXPECT_EQ(scalingFactorArray[1][4], -1);
  EXPECT_EQ(scalingFactorArray[1][5], 0);
  EXPECT_EQ(scalingFactorArray[1][6], 10);
  // The global ScaleMode follows the active channel, channel 1, after the draw.
  EXPECT_EQ(ScaleMode, -1);
  ActiveChannel = 3;
  DrawALLCHANNELS(0);
  // Channel 3 was never set and ends in mode 2, the DrawAllScaleMode chosen in openStrips, while
  // channel 1 keeps -1.
  EXPECT_EQ(scalingFactorArray[3][4], 2);
  EXPECT_EQ(scalingFactorArray[1][4], -1);
}

TEST(MultiChannel, ChannelChangeTakesAChannelOfTheFile) {
  openStrips({1, 2});
  DrawALLCHANNELS(0);
  ActiveChannel = 2;
  // An argument of 0 leaves the active channel at 2; 45 ends at channel 5, the file's last
  // channel, and chanB is set to 5 as well.
  CHANNELCHANGE(0);
  EXPECT_EQ(ActiveChannel, 2);
  CHANNELCHANGE(45);
  EXPECT_EQ(ActiveChannel, 5);
  EXPECT_EQ(chanB, 5);
}

TEST(MultiChannel, WindowSixOutcomes) {
  struct Case {
    const char* what;
    int16_t viewBefore;
    std::vector<std::string> lines;
    int16_t viewAfter;
    std::vector<int> strips;
  };
  // Each case scripts window 6 input and gives the view mode before and after and, where a strip
  // view is involved, the strips that should be marked.
  const std::vector<Case> cases = {
      {"standard settings", 0, {"click 20"}, 1, {1, 2, 3, 4, 5}},
      {"cancel", 0, {"click 8"}, 0, {}},
      {"close box", 1, {"dialog 4 6"}, 1, {2, 3}},
      {"one channel", 1, {"click 3", "click 1"}, 0, {}},
      {"same view", 1, {"click 5", "click 1"}, 1, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openStrips({2, 3});
    // Channel 4 is put among the channels to save, so each case can check that window 6 does not
    // clear it.
    overlayFlag(0, 2, 4) = 1;
    FileSHORTS[0][kViewModeWord] = c.viewBefore;
    // A strip view that already exists is drawn first so its picker and buttons are present when
    // window 6 opens.
    if (c.viewBefore) DrawALLCHANNELS(0);
    for (const std::string& l : c.lines) ASSERT_TRUE(rt::script::pushLine(l));
    MultiChannelDisplay(0);
    EXPECT_EQ(FileSHORTS[0][kViewModeWord], c.viewAfter);
    // Every scripted line must be used up, which shows the dialog ran to its end.
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    std::vector<int> strips;
    for (int ch = 1; ch <= 5; ++ch)
      if (overlayFlag(0, 1, ch)) strips.push_back(ch);
    // When the view is single both before and after, the marked strips are not checked.
    if (c.viewAfter || c.viewBefore) {
      EXPECT_EQ(strips, c.strips);
    }
    EXPECT_EQ(overlayFlag(0, 2, 4), 1);  // the channels to save stay
  }
  // A file of one channel: nothing.
  resetPlotState();
  // With only one channel, MultiChannelDisplay opens no window 6 and leaves the view single.
  openPlot(makeFile(100, {[](int32_t k) { return float(k); }}), 0);
  MultiChannelDisplay(0);
  EXPECT_FALSE(rt::windowExists(6));
  EXPECT_EQ(FileSHORTS[0][kViewModeWord], 0);
}

TEST(MultiChannel, WindowElevenSetsScreenHeightsFromClicks) {
  openStrips({1, 2, 3});
  DrawALLCHANNELS(0);
  // Two press-and-release pairs in window 11, at heights 100 and 250, set the strip boundaries,
  // and click 1 closes the window; the expected values come from those two heights.
  for (const char* l : {"mouse down 100 100 11", "mouse up 100 100 11", "mouse down 100 250 11",
                        "mouse up 100 250 11", "click 1"})
    ASSERT_TRUE(rt::script::pushLine(l));
  ChangeCHARTHITE(1);
  EXPECT_EQ(fileVariableArray[0][1][8], 100);
  EXPECT_EQ(fileVariableArray[0][1][9], 148);
  EXPECT_EQ(fileVariableArray[0][2][8], 150);
  EXPECT_EQ(fileVariableArray[0][2][9], 298);
  EXPECT_EQ(fileVariableArray[0][3][8], 122);
  EXPECT_EQ(fileVariableArray[0][3][9], 420);
  EXPECT_EQ(CustomScreenPlot, 1);
  EXPECT_FALSE(rt::windowExists(11));
}

TEST(MultiChannel, PrintedHeightsLeaveTheScreenStripsAlone) {
  openStrips({1, 2, 3, 4});
  DrawALLCHANNELS(0);
  for (const char* l : {"mouse down 100 60 11", "mouse up 100 60 11", "mouse down 100 115 11",
                        "mouse up 100 115 11", "mouse down 100 170 11", "mouse up 100 170 11", "click 1"})
    ASSERT_TRUE(rt::script::pushLine(l));
  // Argument 0 sets the printed strip heights, so the screen values still show 90, which is 360
  // rows over four strips.
  ChangeCHARTHITE(0);
  EXPECT_EQ(fileVariableArray[0][1][8], 90);
  EXPECT_EQ(fileVariableArray[0][4][9], 421);
  // The printed layout is held in PrintedStrips as fractional heights and bases, and CustomPlot
  // marks it as set.
  EXPECT_NEAR(PrintedStrips[0][1].height, 97.78, 0.01);
  EXPECT_NEAR(PrintedStrips[0][4].base, 485.0, 0.01);
  EXPECT_EQ(CustomPlot, 1);
}

TEST(MultiChannel, ResizeClearsCustomHeightsAndShowsTheBlockDuration) {
  openStrips({1, 2});
  CustomScreenPlot = 1;
  // With an interval of 0.5 s and a block from 100 to 340, the 240 cases last 120 s, shown as " 2
  // min"; ending at 339 gives 239 × 0.5 = 119.5 s, shown in seconds.
  recording(0).info.interval = 0.5;
  BeginBlock[0] = 100;
  EndBlock[0] = 340;
  FileSHORTS[0][kBlockStateWord] = 2;
  setPlotSize(0, 1000, 429);
  ResizeTheMainWindow(0);
  EXPECT_EQ(CustomScreenPlot, 0);
  // The resize clears the custom heights, so two strips return to 180 rows each, half of 360.
  EXPECT_EQ(fileVariableArray[0][1][8], 180);
  ASSERT_TRUE(rt::controlExistsIn(kPlot, 17));
  EXPECT_EQ(rt::editTextIn(kPlot, 17), " 2 min");
  EndBlock[0] = 339;
  ResizeTheMainWindow(0);
  EXPECT_EQ(rt::editTextIn(kPlot, 17), " 119.5 sec");
  // Block state 0 means there is no block, and field 17 reads "none".
  FileSHORTS[0][kBlockStateWord] = 0;
  ResizeTheMainWindow(0);
  EXPECT_EQ(rt::editTextIn(kPlot, 17), "      none");
}

TEST(MultiChannel, EveryChannelHasAWholeButtonLevelWithItsStripAtOneToFortyChannels) {
  // The counts include 35 and 38, where 360 rows do not divide evenly, to check that each button
  // still matches its strip exactly.
  for (int n : {1, 5, 10, 20, 35, 38, 40}) {
    resetPlotState();
    CustomScreenPlot = 0;
    MultiChanSelectorWindow = 1;
    DrawAllScaleMode = 2;
    std::vector<std::function<float(int32_t)>> channels;
    for (int c = 1; c <= n; ++c) channels.push_back([c](int32_t k) { return std::sin(k / 30.0f + c); });
    openPlot(makeFile(500, channels), 0);
    setPlotSize(0, 1000, 429);
    for (int c = 1; c <= n; ++c) overlayFlag(0, 1, c) = 1;
    FileSHORTS[0][kViewModeWord] = 1;
    DrawALLCHANNELS(0);
    const int pickerHeight = rt::windowContentRect(1200).height();
    for (int c = 1; c <= n; ++c) {
      ASSERT_TRUE(rt::controlExistsIn(1200, 600 + c)) << n << " channels, channel " << c;
      rt::setOutputWindow(1200);
      const rt::Rect b = rt::controlRect(600 + c);
      const plot::StripEdges e = plot::stripOfChannel(0, c);
      EXPECT_EQ(b.top, e.top + 1) << n << ": " << c;
      EXPECT_EQ(b.bottom, e.bottom) << n << ": " << c;
      // No button may reach below the bottom of the picker window.
      EXPECT_LE(b.bottom, pickerHeight) << n << ": " << c;
    }
  }
}

// With no room on the screen beside the plot window, the picker stands in a column of the plot
// window's own frame: the plot and every control of the window keep left of it, what the program
// places keeps off it, and the single view gives the column back.
TEST(MultiChannel, APickerWithNoRoomBesideThePlotStandsInAColumnOfItsFrame) {
  openStrips({1, 2, 3});
  const rt::Rect screen = rt::screenRect();
  const rt::Rect before = rt::windowContentRect(kPlot);
  // The plot window is moved flush with the screen's right edge, so the picker has no room beside
  // it and must dock.
  rt::moveWindow(kPlot, screen.right - before.width(), before.top);
  DrawALLCHANNELS(0);
  ASSERT_TRUE(rt::windowExists(1200));
  EXPECT_TRUE(rt::windowDocked(1200));
  const rt::Rect plot = rt::windowContentRect(kPlot), picker = rt::windowContentRect(1200);
  // The docked column takes 32 pixels off the plot's width, and ScreenWidth follows the narrower
  // plot.
  EXPECT_EQ(plot.width(), before.width() - 32);
  EXPECT_EQ(ScreenWidth, plot.width());
  EXPECT_EQ(picker.left, plot.right);
  EXPECT_EQ(picker.top, plot.top);
  EXPECT_LE(picker.right, screen.right);
  rt::setOutputWindow(kPlot);
  // Every plot-window control numbered 1 to 1100 must end left of the column.
  for (int id = 1; id <= 1100; ++id) {
    if (!rt::controlExists(id)) continue;
    EXPECT_LE(rt::controlRect(id).right, ScreenWidth) << "control " << id;
  }
  // A tool window asked for over the column is placed off it.
  rt::openWindow(77, "Tool", {picker.left - 100, picker.top + 40, picker.left + 100, picker.top + 140},
                 rt::kDocumentWindowClass, rt::kAttrCloseBox);
  const rt::Rect tool = rt::windowFrameRect(77);
  EXPECT_TRUE(tool.right <= picker.left || tool.left >= picker.right) << tool.left << ".." << tool.right;
  rt::closeWindow(77);
  // One channel again: the plot takes its whole width back.
  plot::returnToSingleView(0);
  EXPECT_EQ(rt::windowContentRect(kPlot).width(), before.width());
  EXPECT_EQ(ScreenWidth, before.width());
  EXPECT_FALSE(rt::windowExists(1200));
}

// A picker the person dragged keeps that place for its file, as its distance from the file's plot
// window; another file's picker is not put there.
TEST(MultiChannel, ThePickerKeepsThePersonsPlacePerFile) {
  openStrips({1, 3, 5});
  setPlotSize(0, 400, 300);
  DrawALLCHANNELS(0);
  // A 400 by 300 plot leaves room on the screen, so the picker opens beside the plot and not
  // docked.
  ASSERT_EQ(rt::sideColumn(kPlot), 0) << "the test needs room beside the plot";
  const rt::Rect home = rt::windowContentRect(1200);
  rt::moveWindow(1200, home.left - 200, home.top + 150);
  const rt::Rect dragged = rt::windowContentRect(1200);
  // How far the picker stands left of the plot window's right edge.
  const auto fromPlot = [](int f) { return rt::windowContentRect(1200).left - rt::windowFrameRect(kPlot + f).right; };
  const auto persons = fromPlot(0);
  // Reopening the picker for the same file keeps the dragged position.
  MultiChannelChanSelectWindow(0);
  EXPECT_EQ(rt::windowContentRect(1200).left, dragged.left);
  EXPECT_EQ(rt::windowContentRect(1200).top, dragged.top);

  // Another file in strips: its picker beside its own plot, not at the first file's place.
  openPlot(makeFile(200, {[](int32_t k) { return float(k); }, [](int32_t k) { return float(-k); }}), 1);
  setPlotSize(1, 400, 300);
  overlayFlag(1, 1, 2) = 1;
  FileSHORTS[1][kViewModeWord] = 1;
  // The picker follows the file in use, so switching to file 1 places it beside file 1's own plot.
  TheFileInUse = 1;
  MultiChannelChanSelectWindow(0);
  const rt::Rect second = rt::windowContentRect(1200);
  EXPECT_FALSE(second.left == dragged.left && second.top == dragged.top) << "the first file's place";
  EXPECT_NE(fromPlot(1), persons);
  // Back to the first file: the person's place again, from its plot window.
  TheFileInUse = 0;
  // Back on file 0, the picker returns to the same offset from file 0's plot window.
  MultiChannelChanSelectWindow(0);
  EXPECT_EQ(fromPlot(0), persons);
}
