/*
 * Checks where the results window (window 4), its second window (window 6) and the data filter
 * notice (window 90) go, and what the results window shows. The first three tests call the layout
 * functions with fixed numbers. The fixture tests open the windows through OpenResultsWindow,
 * CHANNELSELECT, IntBUTTON, WriteHEADER, OPENWINDOW6 and DataFilterNotice, then read back the
 * runtime's windows, controls and button states. These calls read process-wide globals such as
 * AnalysisCode, ch, UseCrossChanIndex and prefsArray, so SetUp sets a known state and TearDown
 * puts the changed ones back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/backup_cache.h"
#include "core/screen_place.h"
#include "output/output.h"
#include "output/results_layout.h"
#include "output_fixture.h"
#include "core/case_filters.h"
#include "core/data_generation.h"
#include "core/stats_state.h"

using namespace qv;

// Each flag has its own effect: subset adds 25 to the bottom (1013 to 1038) and wider adds 15 to
// the right (422 to 437). On a 900 screen the subset window, 375 high, is moved up by 138 to end
// at 900, giving top 525. The wider window with extra 25 is 350 high, so it is moved up to end at
// 900 (top 550) and only then grows by 25, to 925.
TEST(ResultsLayout, WindowsBelowAndBesideThePlot) {
  const PlotPlace plot{100, 40, 500};
  struct Case {
    int extra;
    bool subset, wider;
    int screen;
    Box expected;
  } cases[] = {
      {0, false, false, 2000, {100, 663, 422, 1013}},
      {0, true, false, 2000, {100, 663, 422, 1038}},
      {0, false, true, 2000, {100, 663, 437, 1013}},
      // Low on the screen: moved up by the overflow, the height kept; the extra height after.
      {0, true, false, 900, {100, 525, 422, 900}},
      {25, false, true, 900, {100, 550, 437, 925}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(resultsWindowBounds(plot, c.extra, c.subset, c.wider, c.screen), c.expected) << c.extra << c.subset << c.screen;
  // Window 6 adjoins window 4 at its top, or 25 pixels higher with the tool bar elsewhere.
  EXPECT_EQ(secondResultsWindowBounds(plot, 200, false), (Box{423, 663, 739, 863}));
  EXPECT_EQ(secondResultsWindowBounds(plot, 200, true).top, 638);
}

// Buttons 1 to 16 share the row at the y passed, 260. Buttons 17 to 31 sit 17 lower, at 277, and
// 32 to 40 sit at 294. Two-digit numbers get wider buttons (10 is 19 wide, 9 only 14), and titles
// from 32 on start with a blank.
TEST(ResultsLayout, ChannelButtonsInThreeRows) {
  struct Case {
    int k;
    Box box;
    const char* title;
  } cases[] = {
      {1, {56, 260, 70, 276}, "1"},     {9, {168, 260, 182, 276}, "9"},   {10, {183, 260, 202, 276}, "10"},
      {16, {297, 260, 316, 276}, "16"}, {17, {5, 277, 25, 293}, "17"},    {31, {299, 277, 319, 293}, "31"},
      {32, {5, 294, 25, 311}, " 32"},   {40, {173, 294, 193, 311}, " 40"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(channelButtonBox(c.k, 260), c.box) << c.k;
    EXPECT_EQ(channelButtonTitle(c.k), c.title);
  }
}

TEST(ResultsLayout, HeaderBand) {
  // The case numbers shown are the block bounds plus one, so 10 and 59 become 11 to 60. The
  // duration is (59 - 10) x 1.0 = 49, which stays in seconds.
  ResultsHeader h = resultsHeader(3, "O2 analyser", 10, 59, 1.0);
  EXPECT_EQ(h.channelLine, "  Channel 3   O2 analyser                   ");
  EXPECT_EQ(h.casesLine, " cases 11 to 60;  duration 49 sec         ");
  EXPECT_FALSE(h.inMinutes);
  // A 40-character name is cut to 30 characters and loses its trailing padding. 600 seconds show
  // as 10 min, and inMinutes is set.
  h = resultsHeader(12, std::string(40, 'x'), 0, 600, 1.0);
  EXPECT_EQ(h.channelLine, "  Channel 12   " + std::string(30, 'x'));
  EXPECT_EQ(h.casesLine, " cases 1 to 601;  duration 10 min         ");
  EXPECT_TRUE(h.inMinutes);
  // One case gives (7 - 7) x 0.5 = 0 sec. Below, 1234 sec becomes 1234 / 60 = 20.5667 min, not
  // rounded to a whole minute.
  EXPECT_EQ(resultsHeader(1, "", 7, 7, 0.5).casesLine, " cases 8 to 8;  duration 0 sec         ");
  EXPECT_EQ(resultsHeader(1, "", 0, 1234, 1.0).casesLine, " cases 1 to 1235;  duration 20.5667 min         ");

  // Only these codes are checked. 12 both marks a channel and shows the histogram buttons. 13, 14,
  // 19 and 22 show the buttons without a mark. 16, 28 and 47 mark without buttons, and 99 does
  // neither.
  for (int16_t code : {13, 14, 19, 22, 99}) EXPECT_FALSE(headerMarksChannel(code)) << code;
  for (int16_t code : {12, 16, 28, 47}) EXPECT_TRUE(headerMarksChannel(code)) << code;
  for (int16_t code : {12, 13, 14, 19, 22}) EXPECT_TRUE(showsHistogramButtons(code)) << code;
  for (int16_t code : {16, 28, 47, 99}) EXPECT_FALSE(showsHistogramButtons(code)) << code;

  // With the limit on, the line quotes the value. With it off, the line names the absent limit and
  // ignores the value passed.
  EXPECT_EQ(upperLimitLine(true, 12.5f), "Data >  12.5 ignored");
  EXPECT_EQ(lowerLimitLine(true, -3.0f), "Data <-3 ignored");
  EXPECT_EQ(upperLimitLine(false, 1.0f), "No upper limit");
  EXPECT_EQ(lowerLimitLine(false, 1.0f), "No lower limit");
}

namespace {

// Opens a file with a plot window and puts blocks 10 to 59 in use. It turns off the cross-channel
// selection and both exclusion limits and picks minutes as the unit, so the results window opens
// with no data filter but with a unit row.
struct ResultsWindowTest : ::testing::Test {
  void SetUp() override {
    qvtest::resetRuntime();
    outtest::fileWithPlotWindow(40, 200);
    BeginBlock.inUse() = 10;
    EndBlock.inUse() = 59;
    UseCrossChanIndex = 0;
    prefsArray[kPrefExcludeBelow] = prefsArray[kPrefExcludeAbove] = 0;
    IntegrationUnit = kUnitMinutes;
  }
  // These globals are set directly by the tests, so they are returned to a fixed state before the
  // next test runs.
  void TearDown() override {
    UseCrossChanIndex = 0;
    SubsetRowBuiltFor = {};
    AnalysisCode = 0;
    BottomOfPlotArea = 500;
  }
  // Returns the ids passed, in their order, whose button in window 4 has state 2, the state these
  // tests read as marked.
  static std::vector<int> marked(std::initializer_list<int> ids) {
    std::vector<int> out;
    for (int id : ids)
      if (rt::buttonStateIn(4, id) == 2) out.push_back(id);
    return out;
  }
};

}  // namespace

TEST_F(ResultsWindowTest, StatisticsFurnitureMarksChannelAndUnit) {
  AnalysisCode = 12;
  OpenResultsWindow(0, 1, "'Descriptive Stats:  Mean, Range, SD, SE", 0);
  ch = 3;
  CHANNELSELECT();
  IntBUTTON();
  EXPECT_EQ(rt::windowTitle(4), "'Descriptive Stats:  Mean, Range, SD, SE");
  // Window 1000 is the plot window; the results window is aligned with its left edge.
  const rt::Rect plot = rt::windowContentRect(1000);
  EXPECT_EQ(rt::windowContentRect(4).left, plot.left);
  EXPECT_EQ(rt::windowContentRect(4).height(), 375);
  for (int k = 1; k <= 40; ++k) ASSERT_TRUE(rt::controlExistsIn(4, k)) << k;
  // The 40th channel button matches channelButtonBox(40, 260), so the channel rows start at y 260
  // inside the window.
  EXPECT_EQ(rt::controlRect(40), (rt::Rect{173, 294, 193, 311}));
  for (int id : {200, 232, 332, 231, 65, 66, 67, 228, 68, 99, 998}) EXPECT_TRUE(rt::controlExistsIn(4, id)) << id;
  std::vector<int> channels;
  for (int k = 1; k <= 40; ++k)
    if (rt::buttonStateIn(4, k) == 2) channels.push_back(k);
  EXPECT_EQ(channels, std::vector<int>{3});
  // Of the unit row only 66 is marked, with minutes chosen as the unit in SetUp.
  EXPECT_EQ(marked({65, 66, 67, 228, 68}), std::vector<int>{66});
  EXPECT_EQ(minutes, 0);
  // A change of channel moves the mark.
  ch = 17;
  // WriteHEADER alone redraws the mark from the current ch, and the old button drops back to state
  // 1.
  WriteHEADER();
  EXPECT_EQ(rt::buttonStateIn(4, 3), 1);
  EXPECT_EQ(rt::buttonStateIn(4, 17), 2);
  // The strip under the window names the channel under the pointer.
  EXPECT_TRUE(rt::windowExists(966));
}

// Code 13 marks no channel but keeps histogram button 232. Code 16 marks the channel and has no
// histogram button, matching headerMarksChannel and showsHistogramButtons for these codes.
TEST_F(ResultsWindowTest, ScansMarkNoChannelAndOtherCodesShowNoHistogram) {
  AnalysisCode = 13;
  OpenResultsWindow(0, 1, "Mean Minimum", 0);
  ch = 2;
  CHANNELSELECT();
  for (int k = 1; k <= 40; ++k) EXPECT_NE(rt::buttonStateIn(4, k), 2) << k;
  EXPECT_TRUE(rt::controlExistsIn(4, 232));

  AnalysisCode = 16;
  // With no integration unit, the unit buttons are not made at all.
  IntegrationUnit = 0;
  OpenResultsWindow(0, 1, "Slope", 0);
  CHANNELSELECT();
  IntBUTTON();
  EXPECT_FALSE(rt::controlExistsIn(4, 232));
  EXPECT_FALSE(rt::controlExistsIn(4, 66)) << "no unit row while no unit is in use";
  EXPECT_EQ(rt::buttonStateIn(4, 2), 2);
}

TEST_F(ResultsWindowTest, SubsetBoxAndDataFilterNotice) {
  AnalysisCode = 12;
  // Never built: the box is dimmed.
  OpenResultsWindow(0, 1, "Stats", 0);
  EXPECT_EQ(rt::buttonStateIn(4, 99), 0);
  EXPECT_FALSE(rt::windowExists(90)) << "no notice while no filter is on";

  // A subset of 2 cases cannot be switched on; once on it can always be switched off.
  float* row = BackupCacheRow(kSubsetRow);
  ASSERT_NE(row, nullptr);
  std::fill(row, row + 201, 0.0f);
  row[5] = row[6] = 1.0f;
  row[0] = 2.0f;
  // Records the subset row as built for file 0 at its current data generation, so the box is no
  // longer treated as never built.
  SubsetRowBuiltFor = {0, DataGeneration[0]};
  OpenResultsWindow(0, 1, "Stats", 0);
  EXPECT_EQ(rt::buttonStateIn(4, 99), 0);
  UseCrossChanIndex = 1;
  OpenResultsWindow(0, 1, "Stats", 0);
  EXPECT_EQ(rt::buttonStateIn(4, 99), 2);
  ASSERT_TRUE(rt::windowExists(90));
  EXPECT_EQ(rt::windowTitle(90), "Data Filter In Use:");
  EXPECT_EQ(rt::editTextIn(90, 1), "cross-channel selection in use");
  EXPECT_EQ(rt::editTextIn(90, 2), "No upper limit");
  EXPECT_EQ(rt::outputWindow(), 4) << "drawing goes on in the results window";

  // An exclusion limit alone opens the notice too, with its line.
  UseCrossChanIndex = 0;
  prefsArray[kPrefExcludeAbove] = 1;
  UpperScanLimit = 12.5f;
  // The notice is closed first so that DataFilterNotice builds it again with the new limit line.
  rt::closeWindow(90);
  DataFilterNotice("interpolated data are ignored");
  EXPECT_EQ(rt::editTextIn(90, 2), "Data >  12.5 ignored");
  EXPECT_EQ(rt::editTextIn(90, 3), "No lower limit");
  // The preference is put back here, since TearDown does not reset prefsArray.
  prefsArray[kPrefExcludeAbove] = 0;
}

TEST_F(ResultsWindowTest, SecondResultsWindowAdjoinsTheFirst) {
  // With the tool bar preference at 0 and the plot bottom at 200, window 6 lies level with window
  // 4 and directly to its right.
  prefsArray[kPrefToolBarPosition] = 0;
  BottomOfPlotArea = 200;
  OpenResultsWindow(0, 0, "Running average", 0);
  OPENWINDOW6("Pair differences", 300);
  const rt::Rect four = rt::windowContentRect(4), six = rt::windowContentRect(6);
  EXPECT_EQ(six.top, four.top);
  EXPECT_EQ(six.left, four.right + 1);
  EXPECT_EQ(six.height(), 300);
  // Opening window 4 again closes window 6.
  OpenResultsWindow(0, 0, "Running average", 0);
  EXPECT_FALSE(rt::windowExists(6));
}

// On the 1440 x 900 screen the plot window takes (its plot area ending at 391), the notice
// asked for at y 906 would be off the screen and the results window is already moved up to
// the bottom: the notice goes on the screen, beside the results window.
TEST_F(ResultsWindowTest, TheDataFilterNoticeIsOnTheScreenBesideALowResultsWindow) {
  // Gives the plot window the content rect described above, so the notice and results window are
  // placed from those numbers.
  rt::setWindowContentRect(1000, {94, 41, 1384, 470});
  BottomOfPlotArea = 391;
  prefsArray[kPrefExcludeAbove] = 1;
  UpperScanLimit = 1234.5f;
  AnalysisCode = 12;
  OpenResultsWindow(0, 1, "'Descriptive Stats:  Mean, Range, SD, SE", 0);
  DataFilterNotice("interpolated data are ignored");
  ASSERT_TRUE(rt::windowExists(90));
  const rt::Rect notice = rt::windowContentRect(90), results = rt::windowContentRect(4);
  // Both windows are checked, since moving the notice out of the way must not push either one off
  // the screen.
  EXPECT_TRUE(fitsOnScreen(notice, rt::screenRect()));
  EXPECT_TRUE(fitsOnScreen(results, rt::screenRect()));
  // Content rects leave out the title bar, so kTitleBarHeight is taken off each top before
  // comparing. The notice may lie to either side, above or below.
  const bool apart = notice.left >= results.right || notice.right <= results.left ||
                     notice.top - kTitleBarHeight >= results.bottom || notice.bottom <= results.top - kTitleBarHeight;
  EXPECT_TRUE(apart) << "the notice covers the results window";
  // The notice's image goes to QV_SHOTS when that variable is set and not empty, otherwise to a
  // temporary folder.
  const char* dir = std::getenv("QV_SHOTS");
  EXPECT_TRUE(rt::saveWindowImage(90, (dir && *dir ? std::string(dir) : qvtest::tempDir("notice")) + "/notice_90.png"));
  prefsArray[kPrefExcludeAbove] = 0;
}
