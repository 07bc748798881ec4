// The label strip under a tool window: the channel label of the button under the pointer,
// and the active channel's label printed.
#include <gtest/gtest.h>

#include <string>

#include "core/core_files.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "plot/label_strip.h"
#include "plot/plot_state.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

TEST(LabelStrip, ShowsTheButtonUnderThePointerAndHidesWhenItLeaves) {
  qvtest::resetRuntime();
  coretest::makeFile(0, 3, 5);
  TheFileInUse = 0;
  SetChannelLabel(0, 3, "Flow ml/min");
  BuildWINDOW(4, "Results", 100, 100, 500, 400, 6);
  // The strip's label is found through this button's control number, 3, on window 4.
  rt::FBButton(3, 1, "3", {10, 10, 30, 30}, 1);  // the window's channel button 3
  MakeButtonChannelLabelWindow(4);
  ASSERT_TRUE(rt::windowExists(kLabelStripWindow));
  EXPECT_FALSE(rt::windowVisible(kLabelStripWindow));
  EXPECT_EQ(rt::outputWindow(), 4);
  const rt::Rect strip = rt::windowContentRect(kLabelStripWindow), tool = rt::windowContentRect(4);
  EXPECT_EQ(strip.left, tool.left + 2);
  EXPECT_EQ(strip.top, tool.bottom + 4);
  // The strip sits 2 pixels right of the tool window's content and 4 below it, at a fixed width of
  // 322.
  EXPECT_EQ(strip.width(), 322);

  // The expected line is a "Channel 3:" prefix, the label fitted to 30 characters, then 43 spaces
  // of padding.
  const std::string shown = "Channel 3:   " + rt::fitChars("Flow ml/min", 30) + std::string(43, ' ');
  prefsArray[kPrefButtonUnderPointer] = 3;
  ShowButtonChannelLabel(4);
  EXPECT_EQ(rt::editTextIn(kLabelStripWindow, 1), shown);
  EXPECT_TRUE(rt::windowVisible(kLabelStripWindow));
  EXPECT_EQ(rt::outputWindow(), 4);
  // Pointer values 41 and 0 leave the strip untouched: the last label stays shown and the window
  // stays visible.
  for (int other : {41, 0}) {
    prefsArray[kPrefButtonUnderPointer] = int16_t(other);
    ShowButtonChannelLabel(4);
    EXPECT_EQ(rt::editTextIn(kLabelStripWindow, 1), shown);
    EXPECT_TRUE(rt::windowVisible(kLabelStripWindow));
  }
  // A control numbered as no channel button of this window (another window's, gone since) names
  // no channel.
  prefsArray[kPrefButtonUnderPointer] = 2;
  // Control 2 is no channel button of window 4, so the strip is hidden instead of showing a stale
  // label.
  ShowButtonChannelLabel(4);
  EXPECT_FALSE(rt::windowVisible(kLabelStripWindow));
  prefsArray[kPrefButtonUnderPointer] = 3;
  ShowButtonChannelLabel(4);
  // After showing channel 3 again, a negative value also hides the strip, and the output window
  // stays 4 throughout.
  prefsArray[kPrefButtonUnderPointer] = -99;
  ShowButtonChannelLabel(4);
  EXPECT_FALSE(rt::windowVisible(kLabelStripWindow));
  EXPECT_EQ(rt::outputWindow(), 4);
  // The preference is shared state, so it is put back to 0 for later tests.
  prefsArray[kPrefButtonUnderPointer] = 0;
}

namespace {
std::string gPrinted;
// Appends each piece of routed text, so gPrinted holds the whole output of one call.
void capture(std::string_view text) { gPrinted += text; }
}  // namespace

TEST(LabelStrip, PrintChannelLabelWritesTheActiveLabelAndALineEnd) {
  coretest::makeFile(0, 3, 5);
  TheFileInUse = 0;
  ActiveChannel = 2;
  gPrinted.clear();
  setTextOutputRoute(capture);
  PrintChannelLabel();
  // The route is cleared before the checks so later text output is not collected here.
  setTextOutputRoute(nullptr);
  // The file made by makeFile labels channel 2 "chan 2"; the label is fitted to 30 characters and
  // ends with a newline.
  EXPECT_EQ(gPrinted, rt::fitChars("chan 2", 30) + "\n");
  // The active channel is put back to 1, which other tests take as given.
  ActiveChannel = 1;
}
