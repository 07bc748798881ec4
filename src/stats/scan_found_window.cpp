// The window a scan found, as the analysis window shows it: its statistics and caption, its
// flash in the block window, making it the block, and the window that says none was found.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/menus.h"
#include "core/command_table.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "output/output.h"
#include "core/output_state.h"
#include "plot/block_geometry.h"
#include "plot/block_support.h"
#include "plot/block_texts.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "stats/analysis_window.h"
#include "stats/block_value_range.h"
#include "stats/commands.h"
#include "stats/scan_result.h"
#include "core/scan_state.h"
#include "stats/scan_windows.h"
#include "stats/stats_block.h"
#include "core/stats_state.h"

namespace qv {

// Left pixel column of the last flash in the block window, set from flashEdges when a window is
// found and reset to 0 when none is; FlashTheSelectedArea paints from it, and ComputeMinMaxLevel
// returns it.
int16_t stINT = 0;

namespace {

// Window numbers: the analysis results window, the block window the flash is painted in, and the
// modal failure window.
constexpr int kResultsWindow = 4, kBlockWindow = 2, kFailureWindow = 19;
// Control ids in the results window: the caption field, the Store button and the three buttons
// that are switched on only while a found window is shown.
constexpr int kCaption = 999, kStore = 121, kSetBlock = 118, kDistribution = 232, kBig = 332;
constexpr int kPlotWidthField = 17;

// Creates the caption field at the foot of the results window on first use and only replaces its
// text afterwards, so repeated scans never stack fields; the font is set again each time.
void caption(const std::string& text) {
  toAnalysisResults();
  if (!rt::controlExists(kCaption)) rt::FBEditField(kCaption, text, {2, 316, 318, 332}, 7);
  else rt::setEditText(kCaption, text);
  rt::setEditFont(kCaption, KestrixFont, 11, 0);
}

// The window's left and right pixels in the block window.
int16_t flashEdges(int16_t& right) {
  // The offset of the window's first case from the block's first case, scaled to pixels. Example:
  // MMLBegin 150, block begins at 100, BlockXscale 0.5 gives left 25; with MMLpoints 40 the right
  // edge is 40 × 0.5 + 25 = 45.
  const double left = std::trunc(double(MMLBegin - BeginBlock.inUse()) * BlockXscale);
  const double r = std::trunc(double(MMLpoints) * BlockXscale + left);
  right = plot::pixelWord(r);
  return plot::pixelWord(left);
}

// Writes the statistics from row 5 of the results window; the Store button is created only when it
// is missing, so a second call leaves one button.
void showStatistics() {
  toAnalysisResults();
  WriteHEADER();
  row = 5;
  BasicSTATS(1);
  bup();
  WriteHEADER();
  IntBUTTON();
  DoubleLINE(0, 320, 30);
  if (!rt::controlExists(kStore)) rt::FBButton(kStore, 1, "Store", {256, 15, 298, 29}, 1);
}

}  // namespace

// Modal: it loops on its own window until OK, the close box or a click in another window. The
// Interpolation Checking button flips AvoidInterpolation at once and keeps the menu check and the
// button in step with it. The window opens 20 and 60 pixels inside the results window, or at 200,
// 200 when that window is absent.
void ScanFailureWindow() {
  const int saved = CurrentlyActiveWindow;
  CurrentlyActiveWindow = kResultsWindow;
  PlaySound("bzot.mp3", "DIduzodu");
  int left = 200, top = 200;
  if (rt::windowExists(kResultsWindow)) {
    const rt::Rect r = rt::windowContentRect(kResultsWindow);
    left = r.left + 20;
    top = r.top + 60;
  }
  BuildWINDOW(kFailureWindow, "scan failure", int16_t(left), int16_t(top), int16_t(left + 330), int16_t(top + 170), 6);
  WARNINGSTRIPES(1, 10, 33, 8);
  EmbossPrint(0, "No block found...", 18, 30, 42);
  SetTextStyle(KestrixFont, 14, 0);
  rt::foreColor(RGBblack);
  PrintAt(30, 70, "Either switch off interpolation checking,");
  PrintAt(30, 90, "or use a shorter scan interval.");
  SetTextStyle(KestrixFont, 12, 0);
  rt::FBButton(1, AvoidInterpolation ? 2 : 1, "Interpolation Checking", {30, 108, 220, 126}, 2);
  rt::FBButton(2, 1, "OK -- Proceed", {180, 134, 310, 156}, 4);
  for (;;) {
    const auto [a, id] = takeAction(kFailureWindow);
    if (a == kActionButton && id == 1) {
      AvoidInterpolation = AvoidInterpolation ? 0 : 1;
      FBMenu(Cmd::NoInterpolatedData, AvoidInterpolation ? 2 : 1);
      // Output is pointed back at the failure window before its button state is set.
      rt::setOutputWindow(kFailureWindow);
      rt::setButtonState(1, AvoidInterpolation ? 2 : 1);
      continue;
    }
    if ((a == kActionButton && id == 2) || a == kActionCloseBox || (a == kActionWindowClick && id != kFailureWindow))
      break;
  }
  rt::closeWindow(kFailureWindow);
  // The closed window cannot stay active, so it falls back to the results window.
  CurrentlyActiveWindow = int16_t(saved == kFailureWindow ? kResultsWindow : saved);
  toAnalysisResults();
}

// Each pass paints the rectangle once in XOR, so an even count leaves the block window as it was
// and an odd one leaves the area inverted: count 7 blinks three times and ends inverted, as count
// 1 does. The sound plays only for counts of 2 or more and a nonzero sound level.
void FlashTheSelectedArea(int16_t count, int16_t right) {
  if (!rt::windowExists(kBlockWindow)) return;
  if (prefsArray[kPrefSoundLevel] != 0 && count >= 2) PlaySound("brrrp.mp3", "DIduzodu");
  const int saved = rt::outputWindow();
  for (int k = 0; k < count; ++k) {
    rt::setOutputWindow(kBlockWindow);
    rt::penNormal();
    rt::penMode(rt::kPatXor);
    rt::foreColor(RGBblack);
    if (right - 1 == stINT) ++right;  // at least one pixel wide
    // The bottom is UpperLimit, but never above row 3, so the rectangle keeps at least one row
    // below its top at 2.
    rt::paintRect({stINT, 2, right, std::max<int>(UpperLimit, 3)});
    rt::penNormal();
    rt::refreshPump();
  }
  if (saved && rt::windowExists(saved)) rt::setOutputWindow(saved);
}

// Returns the flash's left pixel, or 0 when there is nothing to show. If no window was found or
// the channel has no samples, an empty result still goes through handOver, the clock-time strip is
// greyed and the four window buttons are switched off. The failure window appears only when
// nothing was found while interpolation checking is on.
int16_t ComputeMinMaxLevel(int16_t code, const std::optional<ScanWinner>& found, int16_t first,
                           const CaseFilters& interpolation) {
  const int f = TheFileInUse;
  const auto x = analysisSamples(f, ch);
  if (!found || x.empty()) {
    // Nothing to show: no statistics of a window that was not found (nor of one kept from
    // another block or file), and nothing for a report to print.
    if (!found && AvoidInterpolation) ScanFailureWindow();
    ScanResult none;
    none.code = code;
    none.channel = InCH;
    none.window.channel = ch;
    handOver(none);
    showStatistics();
    // No cases, so no clock times either.
    toAnalysisResults();
    rt::foreColor(VeryLightGray);
    rt::paintRect({0, 31, 320, 46});
    rt::foreColor(RGBblack);
    caption(kNoWindowCaption);
    // Nothing was found, so there is nothing to store either.
    for (int id : {kSetBlock, kStore, kDistribution, kBig}) setAnalysisButton(id, 0);
    DoINTEGRATION(1);
    return stINT = 0;
  }
  const ValueRange block = blockValueRange(x, BeginBlock.inUse(), EndBlock.inUse());
  // The exclusion limits are recomputed against this block and written back, so the globals match
  // the limits the statistics use.
  const ScanLimits limits =
      scanLimits(prefsArray[kPrefExcludeBelow], LowerScanLimit, prefsArray[kPrefExcludeAbove], UpperScanLimit, block);
  LowerScanLimit = limits.lower;
  UpperScanLimit = limits.upper;
  CaseFilters filters;
  // Interpolation filters apply only when both the global switch and the caller's filters ask for
  // them; otherwise the default CaseFilters is used.
  if (AvoidInterpolation && interpolation.avoidInterpolation) filters = interpolation;
  // The window found, with its statistics on the channel shown.
  ScanResult result;
  result.code = code;
  result.channel = InCH;
  result.first = MMLBegin;
  result.points = MMLpoints;
  result.window = scanWindowStatistics(x, ch, MMLBegin, MMLpoints, filters, limits);

  int16_t right = 0;
  stINT = flashEdges(right);
  // One flash when first and ScanNewSelectedChannel are both 0, seven otherwise.
  FlashTheSelectedArea(first == 0 && ScanNewSelectedChannel == 0 ? 1 : 7, right);
  toAnalysisResults();
  rt::bringWindowForward(kResultsWindow);
  CurrentlyActiveWindow = kResultsWindow;

  handOver(result);
  showStatistics();
  caption(scanCaption(code, InCH, MMLBegin, MMLpoints));
  for (int id : {kSetBlock, kStore, kDistribution, kBig}) setAnalysisButton(id, 1);
  DoINTEGRATION(1);
  return stINT;
}

// Makes the found window the file's block. It returns early unless the slot is in use and cases
// MMLBegin to MMLBegin + MMLpoints − 1 lie in 1..nCases; the sum is taken in 64 bits so a large
// window cannot overflow. Example: begin 901 and 100 points need nCases ≥ 1000.
void SWITCHBLOCKS() {
  const int f = TheFileInUse;
  if (!analysisSlotInUse(f) || MMLpoints < 1 || MMLBegin < 1 || int64_t(MMLBegin) + MMLpoints - 1 > nCases[f]) return;
  if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
  RefreshPLOTBLOCK(0);
  BeginBlock[f] = MMLBegin;
  EndBlock[f] = MMLBegin + MMLpoints - 1;
  const plot::BlockView v = plot::blockViewOfSlot(f);
  // The block's pixel columns are recomputed from the plot view, and the state word is set to 2.
  FileSHORTS[f][kBlockLeftWord] = plot::caseColumn(v, BeginBlock[f]);
  FileSHORTS[f][kBlockRightWord] = plot::caseColumn(v, EndBlock[f]);
  FileSHORTS[f][kBlockStateWord] = 2;
  const int win = 1000 + f;
  if (rt::windowExists(win) && rt::controlExistsIn(win, kPlotWidthField)) {
    rt::setOutputWindow(win);
    // The width shown is (points − 1) × sample interval: 100 points at 0.01 s give 0.99 s.
    rt::setEditText(kPlotWidthField, plot::blockWidthText(double(MMLpoints - 1) * recording(f).info.interval));
  }
  RefreshPLOTBLOCK(0);
  DrawBLOCK();
  if (rt::windowExists(kResultsWindow)) rt::bringWindowForward(kResultsWindow);
  toAnalysisResults();
}

}  // namespace qv
