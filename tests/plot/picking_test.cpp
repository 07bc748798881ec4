// Picking a case or a block with the cursor: the view's own mapping, the loops driven by
// scripted input, and the ways out without a pick.
#include <gtest/gtest.h>

#include <cmath>

#include "core/event_state.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "editing/baseline.h"
#include "plot/cursor_pick.h"
#include "core/output_state.h"
#include "plot/block_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot_fixture.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;
using namespace plottest;

namespace {

// Clears the scripted input, then queues a press and a release at the same x and y 200, so each
// call is one click with no drag between.
void click(int x) {
  qvtest::script({});
  for (const std::string& l : {"mouse down " + std::to_string(x) + " 200 1000", "mouse up " + std::to_string(x) + " 200 1000"})
    rt::script::pushLine(l);
}

}  // namespace

// Traced on 10,800 cases in 1,287 pixels. In the whole file, 600 × 10,800 / 1,287 ≈ 5,034.97 gives
// 5,034. Page 2 starts after 1,287 cases, so x 100 is 1,387. A zoom of 1,000..2,000 gives 1,000 +
// 600 × 1,000 / 1,287 ≈ 1,466. Page 9 would reach 8 × 1,287 + 600 = 10,896, past the last case.
TEST(Picking, TheCaseUnderAClickFollowsTheViewShown) {
  plot::BlockView v;
  v.nCases = 10800;
  v.width = 1287;
  struct Row {
    plot::BlockViewKind kind;
    int page, x;
    int32_t zl, zr;
    std::optional<int32_t> want;
  } rows[] = {
      {plot::BlockViewKind::WholeFile, 1, 600, 1, 2, 5034},
      {plot::BlockViewKind::Paged, 2, 100, 1, 2, 1387},
      {plot::BlockViewKind::Zoomed, 1, 600, 1000, 2000, 1466},
      {plot::BlockViewKind::Paged, 1, 0, 1, 2, std::nullopt},        // left edge: case 0
      {plot::BlockViewKind::Paged, 9, 600, 1, 2, std::nullopt},      // past the data
  };
  for (const Row& r : rows) {
    v.kind = r.kind;
    v.page = r.page;
    v.zoomLeft = r.zl;
    v.zoomRight = r.zr;
    EXPECT_EQ(pick::caseAt(v, r.x), r.want) << int(r.kind) << " x " << r.x;
  }
}

// Each span is 10 cases either side of the case, clamped to 1..1,000: case 3 gives 1..13 because 3
// − 10 falls below 1, and case 995 gives 985..1,000 because 1,005 passes the end.
TEST(Picking, ABaselineBlockStaysInsideTheFile) {
  struct Row {
    int32_t c, begin, end;
  } rows[] = {{3, 1, 13}, {500, 490, 510}, {995, 985, 1000}};
  for (const Row& r : rows) {
    const pick::CaseSpan s = pick::blockAround(r.c, 10, 1000);
    EXPECT_EQ(s.begin, r.begin) << r.c;
    EXPECT_EQ(s.end, r.end) << r.c;
  }
}

TEST(Picking, GETPointPicksInTheWholeFileViewAndCanBeLeft) {
  drawSinePlot(10800, 1287);
  FileSHORTS[0][kCompressedWord] = 1;
  DrawPlot(0, 0, 0, 1);
  click(600);
  // The click at x 600 of the whole-file view must pick the same case as the WholeFile row of the
  // mapping test.
  ASSERT_TRUE(GETPoint());
  EXPECT_EQ(BeginBlock[0], 5034);
  EXPECT_EQ(PlotDialogMode, 0);

  // Escape, and button 132, leave without a pick.
  BeginBlock[0] = 7;
  // BeginBlock was set to 7 so that both ways out can be seen to leave it untouched.
  qvtest::script({"key 27"});
  EXPECT_FALSE(GETPoint());
  qvtest::script({"dialog 1 132"});
  EXPECT_FALSE(GETPoint());
  EXPECT_EQ(BeginBlock[0], 7);

  // A file of one case has no case to pick: back at once, no input taken.
  drawSinePlot(1, 1287);
  // After the reset no script is queued, so both loops must return false without waiting for
  // input.
  EXPECT_FALSE(GETPoint());
  EXPECT_FALSE(GetBlocksWithCursor(1));
}

// With a block cursor of 0 a click picks one case: on 1,000 cases in 1,000 pixels, x 250 is case
// 250 for both ends, and the block state word becomes 2.
TEST(Picking, GetBlocksWithCursorInPointsAndBlocksMode) {
  drawSinePlot(1000, 1000);
  prefsArray[kPrefBlockCursor] = 0;
  BaseLineButton = 0;
  click(250);
  ASSERT_TRUE(GetBlocksWithCursor(1));
  EXPECT_EQ(BeginBlock[0], 250);
  EXPECT_EQ(EndBlock[0], 250);
  EXPECT_EQ(FileSHORTS[0][kBlockStateWord], 2);

  // A block cursor of 10 makes each click pick the clamped span around the clicked case, the same
  // spans blockAround gives.
  prefsArray[kPrefBlockCursor] = 10;
  NpointsInBaselineBlock = 10;
  ABu = 10;
  const auto bare = pixels(1000, {0, 40, 1000, 41});
  for (auto [x, begin, end] : {std::tuple{3, 1, 13}, {500, 490, 510}, {995, 985, 1000}}) {
    click(x);
    ASSERT_TRUE(GetBlocksWithCursor(1));
    EXPECT_EQ(BeginBlock[0], begin) << x;
    EXPECT_EQ(EndBlock[0], end) << x;
  }
  // The box that followed the pointer is gone.
  EXPECT_EQ(pixels(1000, {0, 40, 1000, 41}), bare);
}

// A block is picked as on the plot itself: dragged, or clicked at both ends with a page turned
// between the clicks.
TEST(Picking, ABlockPickTakesTwoClicksAcrossPages) {
  drawSinePlot(5000, 1000);
  FileSHORTS[0][kCompressedWord] = 0;
  FileSHORTS[0][kPageWord] = 3;
  DrawPlot(0, 0, 0, 0);
  prefsArray[kPrefBlockCursor] = 1;
  BaseLineButton = 0;
  // Page 3 of 1,000-case pages starts after case 2,000, so x 300 is case 2,300; the key turns to
  // page 4, where x 100 is case 3,100.
  qvtest::script({"mouse down 300 200 1000", "mouse up 300 200 1000", "key 29", "mouse down 100 200 1000",
                  "mouse up 100 200 1000"});
  ASSERT_TRUE(GetBlocksWithCursor(1));
  EXPECT_EQ(BeginBlock[0], 2300);
  EXPECT_EQ(EndBlock[0], 3100);
  EXPECT_EQ(FileSHORTS[0][kPageWord], 4);
}

TEST(Picking, ReturnTogglesTheWholeFileViewAndEscapeCancels) {
  drawSinePlot(5000, 1000);
  prefsArray[kPrefBlockCursor] = 0;
  BaseLineButton = 0;
  const int16_t wholeFile = FileSHORTS[0][kCompressedWord];
  // Return flips the whole-file flag whichever way it stood, then Escape ends the loop without a
  // pick and leaves 132 in BaseLineButton.
  qvtest::script({"key 13", "key 27"});
  EXPECT_FALSE(GetBlocksWithCursor(1));
  EXPECT_EQ(FileSHORTS[0][kCompressedWord], wholeFile ? 0 : 1);
  EXPECT_EQ(BaseLineButton, 132);
  BaseLineButton = 0;
  qvtest::script({"dialog 3 9"});
  EXPECT_FALSE(GetBlocksWithCursor(1));
  EXPECT_EQ(BaseLineButton, 131);
}

TEST(Picking, ADragInsideAPickRunsNoAutomaticRepeat) {
  drawSinePlot(1000, 1000);
  prefsArray[kPrefBlockCursor] = 0;
  prefsArray[kPrefAutorepeat] = 1;
  AnalysisCode = 12;
  BaseLineButton = 0;
  // The press at 100 and release at 300 give the block 100..300, and with autorepeat on and an
  // analysis code set the pick must still open no window 4.
  qvtest::script({"mouse down 100 200 1000", "mouse drag 200 200 1000", "mouse up 300 200 1000"});
  ASSERT_TRUE(GetBlocksWithCursor(0));
  EXPECT_EQ(BeginBlock[0], 100);
  EXPECT_EQ(EndBlock[0], 300);
  EXPECT_FALSE(rt::windowExists(4));
  AnalysisCode = 0;
}
