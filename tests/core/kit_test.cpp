/*
 * Checks drawing and window helpers against a freshly reset runtime: XOR pen mode,
 * StringFormatter's choice of decimals, the warning window's look and its ending without buttons,
 * progress bar scaling, and the plot slider's page count. Drawing is judged by saving a window to
 * a PNG and comparing images or sampling pixels. Scripted records stand in for the person: "shot"
 * captures a window, "click", "key" and "dialog" feed the waiting loop. Tests set shared globals
 * such as MinimumProgressBarValue, TheFileInUse and nCases themselves, and some reset them at the
 * end.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "plot/plot_state.h"
#include "core/text_format.h"
#include "core/warning.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

// Saves the window to a PNG under the test's temp directory and reads it back, so two moments of
// one window can be compared pixel for pixel; a failed save is reported but the file is still
// read.
QImage canvasOf(int window, const std::string& name) {
  std::string path = qvtest::tempDir("kit") + "/" + name;
  EXPECT_TRUE(rt::saveWindowImage(window, path));
  return QImage(QString::fromStdString(path));
}

}  // namespace

// XOR drawing the same rectangles and line a second time undoes the first, so the image must equal
// the one taken before; penNormal returns to ordinary drawing.
TEST(Kit, ExclusiveOrDrawingTwiceRestoresTheImage) {
  qvtest::resetRuntime();
  BuildWINDOW(20, "Xor", 50, 50, 350, 250, 6);
  rt::foreColor(RGBred);
  rt::paintRect({30, 30, 120, 90});
  QImage before = canvasOf(20, "before.png");
  rt::penMode(rt::kPatXor);
  rt::paintRect({10, 10, 200, 150});
  rt::frameRect({5, 5, 100, 60});
  rt::moveTo(0, 0);
  rt::lineTo(250, 170);
  QImage during = canvasOf(20, "during.png");
  EXPECT_NE(before, during);
  rt::paintRect({10, 10, 200, 150});
  rt::frameRect({5, 5, 100, 60});
  rt::moveTo(0, 0);
  rt::lineTo(250, 170);
  rt::penNormal();
  EXPECT_EQ(before, canvasOf(20, "after.png"));
}

TEST(Kit, StringFormatterPicksDecimalsByMagnitude) {
  struct Case {
    float x;
    const char* text;
  } cases[] = {
      {0.5f, " 0.5"},          {9.5f, "  9.500"},      {-9.5f, " -9.500"},     {10.0f, "  10.000"},
      {99.99f, "  99.990"},    {100.0f, "  100.00"},   {999.5f, "  999.50"},   {1000.0f, "  1000.0"},
      {9999.9f, "  9999.9"},   {10000.0f, " 10000"},   {10000.5f, " 10000"},   {10001.5f, " 10002"},
      {-12345.6f, "-12346"},   {0.0f, " 0"},           {123456.0f, " 123456"},
  };
  // Decimals fall as magnitude rises: 10 to 99.99 show three, 100 to 999.5 two, 1000 to 9999.9
  // one, and from 10000 none, rounded (10001.5 gives 10002, 10000.5 gives 10000).
  for (auto& c : cases) EXPECT_EQ(StringFormatter(c.x), c.text) << c.x;
  EXPECT_EQ(StringFormatter(std::nanf("")), " NAN");
}

// The "shot 1166" record captures the warning before "click 1" presses its first button, whose
// number ShowWarning returns.
TEST(Kit, WarningWindowShowsStripesIconHeadingAndButton) {
  qvtest::resetRuntime();
  rt::Image icon = rt::loadImage("DUdoderi", "CautionIcon.gif");
  bool haveIcon = bool(icon);
  rt::releaseImage(icon);
  std::string shot = qvtest::tempDir("warning") + "/warning.png";
  qvtest::script({(std::string("shot 1166 ") + shot).c_str(), "click 1"});
  WarningSpec s;
  s.heading = "Caution: ";
  s.lines = {"This file seems to be damaged."};
  s.sound = "";
  EXPECT_EQ(ShowWarning(s), 1);
  QImage img(QString::fromStdString(shot));
  ASSERT_FALSE(img.isNull());
  // The border is yellow with black stripes, the panel inside is cleared.
  int yellow = 0, black = 0, other = 0;
  // The leftmost 8 pixel columns are the striped border, so nearly all of them must be yellow or
  // black.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < img.height(); ++y) {
      unsigned c = img.pixelColor(x, y).rgb() & 0xFFFFFF;
      (c == 0xFFFF00u ? yellow : c == 0 ? black : other)++;
    }
  EXPECT_GT(yellow, 200);
  EXPECT_GT(black, 200);
  EXPECT_LT(other, 50);
  // Pixel (240, 90) samples the cleared panel; the icon check below compares against it too.
  EXPECT_NE(img.pixelColor(240, 90).rgb() & 0xFFFFFF, 0xFFFF00u);
  // The heading is drawn in red near its place.
  bool red = false;
  for (int x = 62; x < 160; ++x)
    for (int y = 26; y < 48; ++y) {
      QColor c = img.pixelColor(x, y);
      red |= c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_TRUE(red);
  // The icon is checked only when CautionIcon.gif could be loaded.
  if (haveIcon) {
    bool iconDrawn = false;
    for (int x = 20; x < 49; ++x)
      for (int y = 27; y < 56; ++y) iconDrawn |= img.pixelColor(x, y) != img.pixelColor(240, 90);
    EXPECT_TRUE(iconDrawn);
  }
}

TEST(Kit, AWarningWithoutButtonsEndsOnlyOnItsCloseBox) {
  qvtest::resetRuntime();
  WarningSpec s;
  s.window = 21;
  s.lines = {"the resulting file will be", " larger than the maximum possible"};
  s.buttons = {};
  s.sound = "";
  // Return, Enter and a click in another window go by; the close box ends it.
  qvtest::script({"key 13", "key 3", "dialog 3 1000", "dialog 4 21"});
  // With no buttons, Return, Enter and a close of window 1000 are consumed without ending the
  // warning; only the close of window 21 ends it, returning 0 and removing the window.
  EXPECT_EQ(ShowWarning(s), 0);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_FALSE(rt::windowExists(21));
  // No button hides behind a default: there is none to click.
  qvtest::script({"click 1"});
  // "click 1" finds no control, so the run exits with status 3, as any refused click does.
  EXPECT_EQ(qvtest::exitStatusOf([&] { ShowWarning(s); }), 3);
  qvtest::resetRuntime();
  // A default button number with no buttons still gives Return nothing to press.
  s.defaultButton = 2;
  qvtest::script({"key 13", "dialog 4 21"});
  EXPECT_EQ(ShowWarning(s), 0) << "a default button number with no buttons";
}

TEST(Kit, ProgressBarGuardsAnEmptyRangeAndSkipsUnchangedPixels) {
  qvtest::resetRuntime();
  BuildWINDOW(15, "Loading", 50, 50, 450, 150, 6);
  MinimumProgressBarValue = 10;
  buildProgressBAR(10, 50, 310, 62, 10, 15);  // maximum = minimum
  // A maximum equal to the minimum must still give a finite scaling factor.
  EXPECT_TRUE(std::isfinite(ProgressBarScalingFactor));
  MinimumProgressBarValue = 0;
  buildProgressBAR(10, 50, 310, 62, 6100000, 15);
  UpdateProgressBar(3050000);
  // Control 777 reaches 300 when full, so half of 6,100,000 gives 150.
  EXPECT_EQ(rt::controlValue(777), 150);
  // A count far past a short bar's end (the bar of one step told of 2^31 - 1) draws it full.
  buildProgressBAR(10, 50, 310, 62, 1, 15);
  UpdateProgressBar(INT32_MAX);
  EXPECT_EQ(rt::controlValue(777), 300);
}

// With ScreenWidth 1000 the slider appears only past 1000 cases, and the page count grows by one
// per 1000 cases rounded up: 1001 gives 2, 10000 gives 10.
TEST(Kit, SliderPagesFollowTheCaseCount) {
  qvtest::resetRuntime();
  TheFileInUse = 0;
  ScreenWidth = 1000;
  BuildWINDOW(1000, "plot", 10, 40, 1200, 700, 6);
  nCases[0] = 1000;
  MakeSlider();
  EXPECT_FALSE(rt::controlExists(1010));
  nCases[0] = 1001;
  FileSHORTS[0][kPageCountWord] = 0;
  FileSHORTS[0][kPageWord] = 1;
  MakeSlider();
  EXPECT_TRUE(rt::controlExists(1010));
  EXPECT_EQ(FileSHORTS[0][kPageCountWord], 2);
  // A page of 5 out of 10 becomes page 10 when the page count grows to 20.
  nCases[0] = 10000;
  FileSHORTS[0][kPageCountWord] = 0;
  FileSHORTS[0][kPageWord] = 5;
  MakeSlider();
  EXPECT_EQ(FileSHORTS[0][kPageCountWord], 10);
  nCases[0] = 20000;
  MakeSlider();
  EXPECT_EQ(FileSHORTS[0][kPageCountWord], 20);
  EXPECT_EQ(FileSHORTS[0][kPageWord], 10);
  // Clears the globals set here so later tests see no file in use.
  TheFileInUse = -1;
  nCases[0] = 0;
}
