// The periodicity test's windows: K asked in window 12, then the chart of the K regressions,
// the period named with its slope test, the other peaks, and the print and save passes.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/colors.h"
#include "core/data_generation.h"
#include "core/destinations.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/fit_state.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/line_values.h"
#include "core/output_state.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/stats_state.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "plot/plot.h"
#include "rhythm/periodicity.h"
#include "rhythm/time_series.h"
#include "rhythm/tool_events.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/panels.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Window 12 is reused: first for the K dialog, then for the chart. On leaving, output returns to
// window 6 if it still exists.
constexpr int16_t kTestWindow = 12, kSeriesWindow = 6;
constexpr int kKField = 101, kBlockSizeField = 102, kCancel = 30, kOK = 31, kHelpButton = 32, kTextView = 40;
constexpr int kPrint = 1, kSave = 2, kShowPeaks = 3, kThresholdField = 4, kDone = 14, kContinue = 200;
constexpr int16_t kParametersHelp = 274;
// Bar k is drawn at kChartLeft + k × kAxisWidth / K, so the K-th bar always lands at the right end
// of the 510-pixel axis whatever K is.
constexpr int kChartLeft = 44, kAxisWidth = 510, kChartTop = 120;
constexpr int kTestWidth = 588, kTestHeight = 636;
// The other peaks: the button row, then two entries a line from kPeaksTop.
constexpr int kPeaksButtonTop = 360, kPeaksTop = 398;

// The regressions of the last test, kept while block, lag, step, K and the data are the same.
struct CachedTest {
  // f starts at -1, so the first call never matches the key and always computes.
  int f = -1;
  int16_t channel = 0;
  int32_t begin = 0, end = 0, lag = 0, step = 0, K = 0;
  // The value of DataGeneration for the file when the regressions were computed. If it differs
  // now, the samples have changed, and the cached results are dropped even when block and
  // parameters match.
  uint32_t generation = 0;
  float dt = 0.0f;
  std::vector<LagRegression> r;
};
// One cache for the whole window. Redraws, Show Other Peaks, print and save all reuse it instead
// of recomputing.
CachedTest gTest;

// The result is a reference into gTest.r. It stays valid only until a call with a different key
// replaces the vector, so callers use it right away.
const std::vector<LagRegression>& regressionsFor(const SeriesBlock& b, int32_t lag, int32_t step, int32_t K) {
  const uint32_t g = DataGeneration[b.f];
  CachedTest& c = gTest;
  if (c.f != b.f || c.channel != b.channel || c.begin != b.begin || c.end != b.end || c.lag != lag ||
      c.step != step || c.K != K || c.generation != g || c.dt != b.dt) {
    // The key is written first, with an empty vector. The regressions are then computed into that
    // vector.
    c = {b.f, b.channel, b.begin, b.end, lag, step, K, g, b.dt, {}};
    c.r = periodicityRegressions(b.y, b.begin, b.end, lag, step, K, b.dt);
  }
  return c.r;
}

// Each button only appears when the block holds at least minimumBlock samples. That keeps K within
// what the block can support.
struct ValueButton {
  int id;
  const char* text;
  int32_t minimumBlock;
};
constexpr ValueButton kValues[] = {{10, "50", 0},    {2, "100", 151}, {3, "200", 251},  {4, "300", 351},
                                   {5, "400", 451},  {6, "500", 551}, {7, "750", 851},  {8, "1000", 1101}};

// B is the block size, shown in the read-only field. For example, B = 300 passes 0, 151 and 251
// but stops at 351, so only the 50, 100 and 200 buttons are built.
void buildParametersWindow(int32_t B) {
  const int16_t left = int16_t((ScreenWidth - 640) / 2 + 53);
  BuildWINDOW(kTestWindow, "Periodicity Test Parameters", left, 150, int16_t(left + 530), 150 + 280, 262);
  rt::FBTextView(kTextView, {8, 8, 262, 272}, false);
  if (const auto bytes = rt::readWholeFile(rt::resourcePath("RTFfiles", "periodicity test.html")))
    rt::textViewSetHtml(kTextView, std::string(bytes->begin(), bytes->end()));
  // The explanation is shown whole: the view, and the window with it, grow to its length.
  const int viewBottom = std::clamp(8 + rt::textViewTextHeight(kTextView), 272, rt::screenRect().height() - 200);
  // The window is only enlarged when the help text is taller than the default 272-pixel view. The
  // window keeps an 8-pixel margin below the view.
  if (viewBottom > 272) {
    rt::setControlRect(kTextView, {8, 8, 262, viewBottom});
    rt::Rect r = rt::windowContentRect(kTestWindow);
    r.bottom = r.top + viewBottom + 8;
    rt::setWindowContentRect(kTestWindow, r);
  }
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(275, 28, "block size is");
  EFForeColor = EFBackColor = 0;
  buildef(0, kBlockSizeField, rt::PSstrLong(B), 370, 14, 450, 32, 7, 0);
  PrintAt(275, 58, "value of ");
  SetTextStyle(int16_t(rt::fontNumber("Apple Chancery")), 16, 0);
  PrintAt(275 + 56, 58, "K:");
  SetTextStyle(KestrixFont, 11, 0);
  PrintAt(275, 84, "pick a button value, or type a");
  PrintAt(275, 98, "value directly into the edit field");
  EFForeColor = EFBackColor = 1;
  buildef(1, kKField, "50", 370, 42, 450, 62, 3, 1);
  int i = 0;
  for (const ValueButton& v : kValues) {
    // Break rather than continue: kValues is in ascending minimumBlock order, so every later
    // button would also fail the test.
    if (B < v.minimumBlock) break;
    // Two columns of four buttons. For example, i = 5 gives column 1 and row 1, so x = 400 and y =
    // 132.
    const int x = 280 + 120 * (i / 4), y = 108 + 24 * (i % 4);
    rt::FBButton(v.id, 1, v.text, {x, y, x + 100, y + 20}, 1);
    ++i;
  }
  rt::FBButton(kHelpButton, 1, "?", {275, 240, 305, 262}, 1);
  rt::FBButton(kCancel, 1, "Cancel", {320, 240, 410, 262}, 1);
  rt::FBButton(kOK, 1, "OK", {425, 240, 515, 262}, 4);
}

// ---- the test window ------------------------------------------------------------------

struct Pass {
  // printer selects the page layout in drawBars and ShowRegressionPeaks. top shifts every drawing
  // of the pass down by that many pixels.
  bool printer = false;
  int top = 0;  // 115 lower on the page
};

// The zero line is at top + 66 and the frame runs from top + 8 to top + 124. This leaves 58 pixels
// either side, so a bar of up to 50 pixels from barHeight always fits.
void drawChartFrame(const Pass& p, int32_t K, int32_t lag, int32_t step, float dt) {
  const int top = kChartTop + p.top, zero = top + 66;
  rt::foreColor(RGBblack);
  rt::frameRect({kChartLeft, top + 8, kChartLeft + kAxisWidth + 28, top + 124});
  rt::moveTo(kChartLeft, zero);
  rt::lineTo(kChartLeft + kAxisWidth + 27, zero);
  SetTextStyle(KestrixFont, 10, 0);
  PrintAt(4, zero - 22, "slope");
  PrintAt(kChartLeft - 12, zero - 8, "+");
  PrintAt(kChartLeft - 12, zero + 4, "0");
  PrintAt(kChartLeft - 12, zero + 18, "-");
  // Ticks with their intervals; the first label is the starting lag.
  const int32_t every = tickEvery(K);
  const int axisY = top + 124;
  // Labels in four digits; one that would run into the one before it is left out.
  const int digits = rt::gFBFloatMaxDigits;
  // The saved setting is restored at the end. Other windows' number output keeps its own digit
  // count.
  rt::gFBFloatMaxDigits = 4;
  const std::string first = intervalText(double(float(double(lag) * dt)), " hr");
  PrintAt(kChartLeft - 10, axisY + 14, first);
  int lastRight = 0;
  for (int32_t k = every; k <= K; k += every) {
    // For example, K = 50 gives ticks every 25. Tick k = 25 sits at x = 44 + 25·510/50 + 4 = 303.
    const int x = kChartLeft + int(int64_t(k) * kAxisWidth / K) + 4;
    rt::moveTo(x, axisY);
    rt::lineTo(x, axisY + 4);
    const std::string t = intervalText(double((double(k) * step + lag) * dt), " hr");
    const int w = rt::stringWidth(t);
    // A label is drawn only if it starts more than 6 pixels past the previous label and ends
    // inside the window width. Skipped labels leave their tick mark.
    if (x - w / 2 > lastRight + 6 && x + w / 2 < kTestWidth) {
      PrintAt(x - w / 2, axisY + 28, t);
      lastRight = x + w / 2;
    }
  }
  rt::gFBFloatMaxDigits = digits;
  SetTextStyle(KestrixFont, 11, 0);
  PrintAt(kChartLeft + 120, axisY + 44,
          "interval between points (step size" + rt::PSstr(double(float(double(step) * dt))) + " sec) ");
}

void drawBars(const Pass& p, const std::vector<LagRegression>& r, float maxR2) {
  const int32_t K = int32_t(r.size());
  const int zero = kChartTop + p.top + 66;
  const auto xOf = [&](int32_t k) { return kChartLeft + int(int64_t(k) * kAxisWidth / K); };
  // a and b are the left and right edges of a bar relative to its tick, before the shift below. K
  // = 50 gives bars 9 pixels wide. K = 300 gives a = 43 and b = 44.
  int a = 34, b = 43;
  if (K == 50) a = 34, b = 43;
  else if (K == 100 || (K == 200 && !p.printer)) a = 34, b = 38;
  else if (K == 200) a = 34, b = 35;
  else a = int(44 - 250.0 / K), b = int(44 + 250.0 / K);
  // Our chart starts at kChartLeft rather than 0: the offsets keep their width, not their place.
  a -= 34, b -= 34;
  if (K <= 200) {
    for (int32_t k = 1; k <= K; ++k) {
      const LagRegression& x = r[size_t(k - 1)];
      if (!std::isfinite(x.r2)) continue;
      const float h = barHeight(x, maxR2);
      const int len = int(std::fabs(h));
      // rr is at least l + 1, so a bar is never zero width even when a and b coincide.
      const int l = xOf(k) + a, rr = std::max(xOf(k) + b, l + 1);
      const rt::Rect bar = h >= 0 ? rt::Rect{l, zero - len, rr, zero} : rt::Rect{l, zero + 1, rr, zero + 1 + len};
      // Only bars at the maximum r² (scaled height above 49.999) are red. This uses the same test
      // bestRegression applies.
      rt::foreColor(std::fabs(h) > 49.999f ? RGBred : darkGray);
      rt::paintRect(bar);
      rt::foreColor(RGBblack);
      rt::frameRect(bar);
    }
    return;
  }
  // Above K = 200 there is no room for bars. Each regression becomes a vertical line, and the line
  // tops are joined by a polyline.
  std::vector<rt::PointF> pts;
  int bestX = -1, bestY = 0;
  rt::foreColor(darkGray);
  for (int32_t k = 1; k <= K; ++k) {
    const LagRegression& x = r[size_t(k - 1)];
    if (!std::isfinite(x.r2)) continue;
    const float h = barHeight(x, maxR2);
    const int px = xOf(k) + b + 1, py = zero - int(h);
    rt::moveTo(px, zero);
    rt::lineTo(px, py);
    pts.push_back({double(px), double(py)});
    // Only the first point at the maximum is marked. That matches the shortest interval that
    // bestRegression names as the period.
    if (bestX < 0 && std::fabs(h) > 49.999f) bestX = px, bestY = py;
  }
  if (pts.size() > 1) rt::strokePolyline(pts.data(), pts.size(), 1.0, RGBblack, false);
  if (bestX >= 0) {
    rt::foreColor(RGBred);
    rt::paintRect({bestX - 1, bestY - 1, bestX + 2, bestY + 2});
  }
}

// Up to 16 rows of two entries are erased and redrawn. Any list left from an earlier threshold
// disappears.
void ShowRegressionPeaks(const Pass& p, const std::vector<LagRegression>& r, float maxR2) {
  const int top = p.top;
  rt::eraseRect({0, top + kPeaksTop - 13, kTestWidth, top + kPeaksTop + 16 * 13});
  // The heading beside the button goes with the list it heads.
  if (!p.printer) rt::eraseRect({360, top + kPeaksButtonTop, kTestWidth, top + kPeaksTop - 13});
  // The threshold is re-read from the edit field on every call. A blank or out-of-range entry
  // becomes 0.01 through peakThreshold.
  const float t = peakThreshold(rt::PSval(rt::editTextIn(kTestWindow, kThresholdField)));
  if (!p.printer) rt::setButtonStateIn(kTestWindow, kShowPeaks, 1);
  const auto peaks = otherPeaks(r, t, maxR2);
  // 32 entries fill the 16 on-screen rows. The printed page allows 50.
  const size_t most = p.printer ? 50 : 32;
  const int saved = rt::gFBFloatMaxDigits;
  rt::gFBFloatMaxDigits = 4;
  SetTextStyle(KestrixFont, 13, 0);
  rt::foreColor(RGBblack);
  size_t i = 0;
  for (; i < peaks.size() && i < most; ++i) {
    const LagRegression& x = r[size_t(peaks[i])];
    // Even-numbered peaks go in the left column (x = 25) and odd ones in the right (x = 280). Each
    // pair shares a 13-pixel row.
    const int px = i % 2 == 0 ? 25 : 280, py = top + kPeaksTop + 13 * int(i / 2);
    rt::moveTo(px, py);
    rt::drawString(intervalText(double(x.interval), " hours") + ";   r");
    // The "2" of r² is drawn as a superscript. The pen moves up 5 pixels at size 9, then back down
    // at size 13.
    rt::move(0, -5);
    rt::textSize(9);
    rt::drawString("2");
    rt::move(0, 5);
    rt::textSize(13);
    rt::drawString(" = " + rt::PSstr(x.r2));
  }
  rt::gFBFloatMaxDigits = saved;
  // The heading only appears when the list holds at least two peaks.
  if (i >= 2) {
    SetTextStyle(KestrixFont, 12, rt::kBold);
    PrintAt(p.printer ? 200 : 400, top + kPeaksButtonTop + 15, "Other peaks found at:");
  }
}

// This draws the same content on screen and on paper; p decides the offsets and the colour rules.
// When no regression has an r², it stops after the message and draws no slope test or peak list.
void drawPass(const Pass& p, const SeriesBlock& b, int32_t lag, int32_t step, const std::vector<LagRegression>& r) {
  const int32_t K = int32_t(r.size());
  PrintSeriesBASICS(b, 0, p.top);
  drawChartFrame(p, K, lag, step, b.dt);
  const float maxR2 = maximumR2(r);
  drawBars(p, r, maxR2);
  const int32_t best = bestRegression(r);
  const int foot = kChartTop + p.top + 190;
  SetTextStyle(KestrixFont, 14, rt::kBold);
  if (best < 0) {
    rt::foreColor(RGBred);
    PrintAt(40, foot, "No regression has an r-squared: the block is flat at every interval tested.");
    rt::foreColor(RGBblack);
    return;
  }
  const LagRegression& x = r[size_t(best)];
  rt::foreColor(RGBred);
  rt::moveTo(40, foot);
  rt::drawString("Periodicity is highest at " + periodText(double(x.interval), K) + "; r");
  rt::move(0, -6);
  rt::textSize(10);
  rt::drawString("2");
  rt::move(0, 6);
  rt::textSize(14);
  rt::drawString(" = " + rt::PSstr(x.r2));
  // The slope test of the best regression, with its own sums; judged (red) by the chance that one
  // of the K intervals tried fits so well in a trace with no rhythm, since it is the best of K.
  rsquared = x.r2, ValueOfB = x.slope, nPoints = x.n, slope = 0.0f;
  sumx2 = x.Sxx, sumy2 = x.Syy, sumxy = x.Sxy;
  const PeriodTest test = periodTest(x, K);
  probability = test.P;
  // NaN (no test possible) is shown as " **". Anything at or below 0.00001 is shown as that floor
  // rather than as its digits.
  const auto pText = [](double v) {
    return !std::isfinite(v) ? std::string(" **") : v <= 0.00001 ? std::string(" < 0.00001") : rt::PSstr(v);
  };
  SetTextStyle(KestrixFont, 12, 0);
  rt::foreColor(RGBblack);
  PrintAt(40, foot + 20,
          "N  = " + rt::PSstrLong(x.n) + "  Probability slope equals zero is" + pText(test.P) + " at this interval;");
  // The corrected probability is shown in red on screen only when it falls below 0.05. Printed
  // pages keep it black.
  rt::foreColor(!p.printer && test.overK < 0.05 ? RGBred : RGBblack);
  PrintAt(40, foot + 36,
          "Corrected for the" + rt::PSstrLong(K) + " intervals tried, the probability is" + pText(test.overK));
  rt::foreColor(RGBblack);
  ShowRegressionPeaks(p, r, maxR2);
}

// This runs a modal loop that only Continue or the close box ends. Afterwards the button and the
// caution area are removed, so the chart can be drawn there.
void StepSizeWarning(int32_t K) {
  rt::setOutputWindow(kTestWindow);
  if (const rt::Image img = rt::loadImage("DUdoderi", "CautionIcon.png")) {
    rt::drawImage(img, {100, 275, 128, 304});
    rt::releaseImage(img);
  }
  SetTextStyle(KestrixFont, 16, rt::kBold);
  rt::foreColor(RGBred);
  PrintAt(140, 300, "CAUTION:  ");
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 14, 0);
  PrintAt(240, 300, "the selected block is not big enough for this");
  PrintAt(140, 320, "combination of step size and step number, so the number of");
  PrintAt(140, 340, "steps has been reduced to" + rt::PSstrLong(K) + ", so that the last");
  PrintAt(140, 360, "regression keeps at least three points.");
  rt::FBButton(kContinue, 1, "Continue", {250, 380, 350, 404}, 4);
  rt::flushWindow(kTestWindow);
  for (;;) {
    const ToolEvent e = nextToolEvent(kTestWindow);
    if ((e.action == kActionButton && e.id == kContinue) || (e.action == kActionCloseBox && e.id == kTestWindow))
      break;
  }
  rt::setOutputWindow(kTestWindow);
  rt::removeControl(kContinue);
  rt::eraseRect({90, 265, kTestWidth, 410});
}

// The point count in the message is an estimate: block length less lag, less half the total steps.
// For example, N = 1000, lag = 1, K = 50, step = 1 gives 974. Regression k actually uses N − lag −
// k·step pairs.
void buildTestWindow(const SeriesBlock& b, int32_t K, int32_t lag, int32_t step) {
  const int16_t left = int16_t((ScreenWidth - 640) / 2 + 20);
  BuildWINDOW(kTestWindow,
              "Channel" + rt::PSstrLong(b.channel) + ":  " + rt::PSstrLong(K) +
                  "-Step Interval Test: Summary Plot of Correlations",
              left, 46, int16_t(left + kTestWidth), int16_t(46 + kTestHeight), 262);
  SetTextStyle(KestrixFont, 11, 0);
  rt::foreColor(RGBblack);
  PrintAt(56, 8 + 16, "Computing " + rt::PSstrLong(K) + " regressions of about" +
                          rt::PSstr(double(b.end - b.begin + 1 - lag) - double(K) * step * 0.5) + " points each. . .");
  (void)lag;
}

void placeButtons(const std::string& threshold) {
  rt::FBButton(kShowPeaks, 0, "Show Other Peaks Where r-squared > ", {25, kPeaksButtonTop, 285, kPeaksButtonTop + 20}, 1);
  EFForeColor = EFBackColor = 1;
  buildef(1, kThresholdField, threshold, 292, kPeaksButtonTop, 350, kPeaksButtonTop + 20, 3, 1);
  rt::FBButton(kPrint, 1, "Print...", {25, kTestHeight - 32, 125, kTestHeight - 10}, 1);
  rt::FBButton(kSave, 1, "Save...", {140, kTestHeight - 32, 240, kTestHeight - 10}, 1);
  rt::FBButton(kDone, 1, "Done", {kTestWidth - 125, kTestHeight - 32, kTestWidth - 25, kTestHeight - 10}, 4);
}

// The window is rebuilt from scratch on every call. After printing or saving, the screen is
// redrawn the same way, with the cached regressions and the current threshold text.
void screenPass(const SeriesBlock& b, int32_t lag, int32_t step, int32_t K, bool reduced, const std::string& t) {
  buildTestWindow(b, K, lag, step);
  if (reduced) StepSizeWarning(K);
  rt::setOutputWindow(kTestWindow);
  buildProgressBAR(56, 10, 556, 20, K, kTestWindow);
  rt::setCursor(rt::Cursor::Wait);
  // The progress bar is built for K steps but only filled once, after all regressions are returned
  // together.
  const auto& r = regressionsFor(b, lag, step, K);
  UpdateProgressBar(K);
  rt::setCursor(rt::Cursor::Arrow);
  rt::setOutputWindow(kTestWindow);
  rt::removeControl(777);
  // This clears the strip that held the "Computing…" message and the progress bar.
  rt::eraseRect({0, 0, kTestWidth, 26});
  placeButtons(t);
  drawPass({}, b, lag, step, r);
  rt::flushWindow(kTestWindow);
  skid();
}

void printPass(const SeriesBlock& b, int32_t lag, int32_t step, int32_t K) {
  // Cancelling page setup or the print dialog returns with nothing printed and no warning.
  if (!rt::pageSetup()) return;
  rt::setPageScale(0.85);
  rt::SetPrintJobName("Periodicity test of '" + FileName[b.f] + "'");
  if (!rt::FBPrintDialogRuntime()) return;
  const auto& r = regressionsFor(b, lag, step, K);
  // Drawing between route 128 and route 0 goes to the print job rather than the window.
  rt::FBRoute(128);
  Pass p{true, 0};
  SetTextStyle(KestrixFont, 14, rt::kBold);
  drawPass(p, b, lag, step, r);
  const int32_t peaks = std::min<int32_t>(int32_t(otherPeaks(r, peakThreshold(rt::PSval(rt::editTextIn(
                                                              kTestWindow, kThresholdField))),
                                                          maximumR2(r)).size()), 50);
  // The rule sits below the printed peak rows. For example, 7 peaks take 4 rows, giving 398 + 52 +
  // 6 = 456.
  const int rule = kPeaksTop + 13 * ((peaks + 1) / 2) + 6;
  rt::foreColor(RGBblack);
  rt::moveTo(10, rule);
  rt::lineTo(600, rule);
  PrintTheComments(int16_t(rule + 20));
  rt::FBRoute(0);
  if (!rt::CloseLPrint()) Warn(kWarningWindow, "Periodicity Test: ", withPrintFailure({"The page could not be printed."}));
}

void savePass(const SeriesBlock& b, int32_t lag, int32_t step, int32_t K) {
  // With the Excel preference on, the file is tab-separated with an .xls default name; otherwise
  // it is comma-separated .csv.
  const bool tabs = UseExcelFormat != 0;
  const auto path = ChooseFileToWrite("File for time series results:", tabs ? "time series data.xls" : "time series data.csv");
  if (!path) return;
  const auto& r = regressionsFor(b, lag, step, K);
  std::string label = RetrieveLabelOf(b.f, b.channel);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  const std::string text =
      periodicityExportText({FileName[b.f], label, b.begin, b.end, K, tabs ? '\t' : ',', rt::gFBFloatMaxDigits}, r);
  std::string why;
  if (!rt::writeFileAtomic(*path, text.data(), text.size(), &why))
    Warn(kWarningWindow, "Periodicity Test: ", {"The file could not be written.", why});
}

}  // namespace

// Returns the chosen K, or 0 when the dialog is closed, cancelled, or the typed value is not in
// 1..B. Fractions are truncated, so 75.9 gives 75.
int32_t PERIODICITYSAMPLES(int32_t B) {
  buildParametersWindow(B);
  int32_t K = 0;
  for (;;) {
    const auto [a, id, menuPicked] = nextToolEvent(kTestWindow);
    if (a == kActionCloseBox && id == kTestWindow) {
      K = 0;
      break;
    }
    if (a == kActionButton) {
      if (id == kCancel) break;
      if (id == kHelpButton) {
        HelpSubject = kParametersHelp;
        OpenHelpBook();
        continue;
      }
      bool value = false;
      for (const ValueButton& v : kValues)
        if (v.id == id) rt::setEditTextIn(kTestWindow, kKField, v.text), value = true;
      if (value || id != kOK) continue;
    } else {
      continue;
    }
    const double typed = std::trunc(rt::PSval(rt::editTextIn(kTestWindow, kKField)));
    K = typed > 0 && typed <= B ? int32_t(typed) : 0;
    break;
  }
  rt::closeWindow(kTestWindow);
  return K;
}

void SUMTIMESTATS(const SeriesBlock& b, int32_t lag, int32_t step, int32_t K, bool reduced) {
  std::string threshold = ".01";
  screenPass(b, lag, step, K, reduced, threshold);
  for (;;) {
    // The loop ends on a menu pick, the close box, Done, or a click in another window. Every other
    // event either acts on a button or is ignored.
    const auto [a, id, menuPicked] = nextToolEvent(kTestWindow);
    if (menuPicked) break;
    if ((a == kActionCloseBox && id == kTestWindow) || (a == kActionButton && id == kDone) ||
        (a == kActionWindowClick && id != kTestWindow))
      break;
    if (a != kActionButton) continue;
    // The threshold text is captured before any action, so a full redraw after print or save keeps
    // what the user typed.
    threshold = rt::editTextIn(kTestWindow, kThresholdField);
    if (id == kShowPeaks) {
      rt::setOutputWindow(kTestWindow);
      ShowRegressionPeaks({}, regressionsFor(b, lag, step, K), maximumR2(regressionsFor(b, lag, step, K)));
      rt::flushWindow(kTestWindow);
    } else if (id == kPrint || id == kSave) {
      if (id == kPrint) printPass(b, lag, step, K);
      else savePass(b, lag, step, K);
      screenPass(b, lag, step, K, reduced, threshold);
    }
  }
  rt::closeWindow(kTestWindow);
  // Window 12 is gone by now. Output is sent to the series window, when present, so later drawing
  // does not go to a closed window.
  if (rt::windowExists(kSeriesWindow)) rt::setOutputWindow(kSeriesWindow);
  rt::penNormal();
}

}  // namespace qv
