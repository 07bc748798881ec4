// The best-fit lag search of the Lag window (windows 40 and 10).
#include "editing/lag_search_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "core/typed_number.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "editing/best_lag.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Window 4 is the Lag window, whose field 111 receives the lag this search finds. Window 40 is the
// setup window and window 10 is the channel chooser.
constexpr int kToolWindow = 4, kSetupWindow = 40, kChooserWindow = 10;
constexpr int kMaxLagField = 112, kLagField = 111;
// In the chooser, channel k is button k, and selection OK is button 41.
constexpr int kSelectSecond = 1, kSetupCancel = 2, kSelectionOK = 41;
constexpr int kSetupWidth = 320, kSetupHeight = 230;
constexpr int kChooserRows = 20, kChooserColumn = 230;

// Each span has nCases + 1 entries, entry 0 included, so cases are indexed 1..nCases directly.
std::span<const float> channelSpan(int f, int channel) {
  return {channelData(f, channel), size_t(nCases[f]) + 1};
}

// Only trailing spaces are removed, so a padded label does not widen its chooser button.
std::string trimmedLabel(int channel) {
  std::string s = RetrieveLabel(channel);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Beside the Lag window, or to its left when the screen ends first.
rt::Rect setupPlace() {
  // When window 4 is not open, a fixed rectangle stands in as its place.
  const rt::Rect tool = rt::windowExists(kToolWindow) ? rt::windowContentRect(kToolWindow) : rt::Rect{10, 400, 332, 750};
  const rt::Rect screen = rt::screenRect();
  int left = tool.right + 8;
  // For example, with tool.right 900 and screen.right 1000, left would be 908 and 908 + 320 passes
  // the screen edge. The window then goes at tool.left - 328, and never left of 0.
  if (left + kSetupWidth > screen.right) left = std::max(0, tool.left - 8 - kSetupWidth);
  const int top = std::clamp(tool.top, 40, screen.bottom - kSetupHeight - 10);
  return {left, top, left + kSetupWidth, top + kSetupHeight};
}

void buildSetupWindow(float interval, int32_t begin) {
  const rt::Rect r = setupPlace();
  BuildWINDOW(kSetupWindow, "Best-fit Lag Setup", int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom),
              6);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(20, 32, "Maximum lag:");
  EFForeColor = EFBackColor = 1;
  // The largest lag the block allows: reads stop at case 1.
  buildef(1, kMaxLagField, rt::PSstr(double(begin - 1) * interval), 115, 19, 205, 37, 3, 1);
  PrintAt(215, 32, "seconds");
  SetTextStyle(KestrixFont, 11, 0);
  PrintAt(20, 60, "A smaller value will reduce search time.");
  PrintAt(20, 76, "A negative value will lag-delay this channel.");
  rt::FBButton(kSelectSecond, 1, "Select Second Channel...", {130, 190, 300, 212}, 4);
  rt::FBButton(kSetupCancel, 1, "Cancel", {30, 190, 110, 212}, 1);
}

// The typed maximum in cases, truncated toward zero; a warning and nothing for a text that is
// not a number.
std::optional<int32_t> typedMaximumLag(int f) {
  const TypedReading r = readTyped(rt::editTextIn(kSetupWindow, kMaxLagField));
  const double v = r.value.value_or(0.0);
  const double interval = recording(f).info.interval;
  // Dividing by the interval also screens out a zero interval, which gives an infinity or NaN, and
  // values too large to count.
  if (!r.value || !std::isfinite(v / interval)) {
    Warn(kWarningWindow, "Best-fit Lag Setup: ",
         {"The maximum lag must be a number of seconds.", r.value ? "The file's sample interval cannot count it." : r.why});
    return std::nullopt;
  }
  // Truncation goes toward zero on both sides. For example, 2.57 s at 0.1 s gives 25 cases, -2.57
  // s gives -25, and anything beyond the file is held to ±nCases.
  const double cases = std::clamp(std::trunc(v / interval), -double(nCases[f]), double(nCases[f]));
  return int32_t(cases);
}

// "Channel for Comparison": the second channel, 0 when the window is closed.
int16_t chooseComparisonChannel(int f) {
  HideTheToolBar();
  const int n = nChannels[f];
  // With 25 channels there are 2 columns and 20 rows, and channel 21 starts the second column.
  const int columns = n > kChooserRows ? 2 : 1, rows = std::min(n, kChooserRows);
  const auto title = [](int k) { return rt::PSstrLong(k) + "  " + trimmedLabel(k); };
  // A column is as wide as its widest title needs.
  int column = kChooserColumn;
  // The width starts at 230 and only grows, so the widest title decides one width for every
  // column.
  for (int k = 1; k <= n; ++k) column = std::max(column, rt::buttonWidthFor(title(k), 3) + 10);
  const int width = 20 + columns * column, height = 70 + rows * 22;
  const rt::Rect screen = rt::screenRect();
  // The window is centred across the screen and vertically, but its top is never above 40.
  const int left = (screen.right - width) / 2, top = std::max(40, (screen.bottom - height) / 2);
  BuildWINDOW(kChooserWindow, "Channel for Comparison", int16_t(left), int16_t(top), int16_t(left + width),
              int16_t(top + height), 6);
  SetTextStyle(KestrixFont, 12, 0);
  for (int k = 1; k <= n; ++k) {
    // For example, channel 21 gets x = 10 + column and y = 10, the top of the second column.
    const int x = 10 + ((k - 1) / kChooserRows) * column, y = 10 + ((k - 1) % kChooserRows) * 22;
    rt::FBButton(k, 1, title(k), {x, y, x + column - 10, y + 20}, 3);
  }
  const rt::Rect okBox{width - 130, height - 40, width - 20, height - 16};
  // OK is built inactive (state 0) so it cannot end the loop before a channel is picked.
  rt::FBButton(kSelectionOK, 0, "selection OK", okBox, 1);
  int16_t chosen = 0;
  for (;;) {
    const auto [a, id] = takeAction(kChooserWindow);
    // The close box answers 0, and searchBestLag then ends the setup window too.
    if (a == kActionCloseBox && id == kChooserWindow) {
      chosen = 0;
      break;
    }
    if (a == kActionButton && id >= 1 && id <= n) {
      // The previous pick goes back to state 1 before the new one gets state 2, so only one
      // channel shows as chosen.
      if (chosen) rt::setButtonStateIn(kChooserWindow, chosen, 1);
      chosen = int16_t(id);
      rt::setButtonStateIn(kChooserWindow, chosen, 2);
      // The output window is set first so the rebuilt, now active OK button lands in window 10.
      rt::setOutputWindow(kChooserWindow);
      rt::FBButton(kSelectionOK, 1, "Selection OK", okBox, 4);
      continue;
    }
    // OK counts only once a channel is chosen; every other action is ignored and the loop waits
    // again.
    if (chosen && a == kActionButton && id == kSelectionOK) break;
  }
  rt::closeWindow(kChooserWindow);
  return chosen;
}

void showBestSoFar(BestLag best, float interval) {
  rt::setOutputWindow(kSetupWindow);
  // The result area is erased first so a shorter new value leaves none of the old text behind.
  rt::eraseRect({10, 130, kSetupWidth - 10, 180});
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(20, 148, "r-squared = " + rt::PSstr(best.rsquared));
  PrintAt(20, 168, "  lag = " + rt::PSstr(double(best.lag) * interval) + " sec");
  // Flushing makes each improvement visible while the search is still running.
  rt::flushWindow(kSetupWindow);
}

}  // namespace

// Answers NaN unless a file is open, the channel is in range and a block is set (state 2). It also
// answers NaN unless the block, moved back by lag, stays inside 1..nCases. For example, block
// 100..200 with lag 150 gives first = -50 and NaN. The 64-bit arithmetic keeps an extreme lag from
// overflowing.
float BestLagRegression(int32_t lag, int16_t channel) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || channel < 1 || channel > nChannels[f] || FileSHORTS[f][kBlockStateWord] != 2)
    return std::numeric_limits<float>::quiet_NaN();
  const int64_t first = int64_t(BeginBlock[f]) - lag, last = int64_t(EndBlock[f]) - lag;
  if (first < 1 || last > nCases[f] || BeginBlock[f] < 1 || EndBlock[f] > nCases[f])
    return std::numeric_limits<float>::quiet_NaN();
  // The active channel is the one compared against `channel`.
  return lagRSquared(channelSpan(f, ActiveChannel), channelSpan(f, channel), BeginBlock[f], EndBlock[f], lag);
}

namespace {

// Returns false only when the typed maximum cannot be read, which keeps the setup window open for
// correction. Every other outcome, including a closed chooser, returns true and ends the setup
// loop.
bool searchBestLag() {
  const int f = TheFileInUse;
  const float interval = recording(f).info.interval;
  const int32_t begin = BeginBlock[f], end = EndBlock[f];
  const std::optional<int32_t> typed = typedMaximumLag(f);
  if (!typed) return false;
  const int32_t m = limitSearchLag(*typed, begin, end, nCases[f]);
  // When the limit changes the typed value, the field is rewritten so it shows the maximum
  // actually searched.
  if (m != *typed) rt::setEditTextIn(kSetupWindow, kMaxLagField, rt::PSstr(double(m) * interval));
  const int16_t second = chooseComparisonChannel(f);
  if (second == 0) return true;
  rt::setOutputWindow(kSetupWindow);
  rt::setCursor(rt::Cursor::Wait);
  // The bar spans |m| steps, at least 1, so a zero maximum still gives a nonzero range.
  buildProgressBAR(20, 100, kSetupWidth - 20, 114, std::max<int32_t>(std::abs(m), 1), kSetupWindow);
  const auto progress = [&](int64_t scanned, BestLag best) {
    rt::setOutputWindow(kSetupWindow);
    UpdateProgressBar(int32_t(scanned));
    showBestSoFar(best, interval);
  };
  // The range always includes 0. For example, m = -30 searches -30..0 and m = 50 searches 0..50.
  const int32_t lo = std::min(m, 0), hi = std::max(m, 0);
  const BestLag best =
      bestLagSearch(channelSpan(f, ActiveChannel), channelSpan(f, second), begin, end, lo, hi, progress);
  rt::setCursor(rt::Cursor::Arrow);
  // The best lag goes into the Lag window's field in seconds; it is applied only when the user
  // confirms it there.
  rt::setEditTextIn(kToolWindow, kLagField, rt::PSstr(double(best.lag) * interval));
  return true;
}
}  // namespace

// Any result from searchBestLag is discarded.
void CalculateBestLag() { searchBestLag(); }

void BestFitLagTime() {
  const int f = TheFileInUse;
  // Returns silently without a file, a set block (state 2) or at least two channels.
  if (!slotIsOpen(f) || FileSHORTS[f][kBlockStateWord] != 2 || nChannels[f] < 2) return;
  const int32_t begin = BeginBlock[f], end = EndBlock[f];
  if (begin < 1 || end > nCases[f] || begin > end) return;
  buildSetupWindow(recording(f).info.interval, begin);
  for (;;) {
    const auto [a, id] = takeAction(kSetupWindow);
    if ((a == kActionButton && id == kSetupCancel) || (a == kActionCloseBox && id == kSetupWindow)) break;
    // A false search leaves the loop running so the maximum can be retyped.
    if (a == kActionButton && id == kSelectSecond && searchBestLag()) break;
  }
  rt::closeWindow(kSetupWindow);
  // This undoes the toolbar hiding done by the chooser, and runs even when the chooser never
  // opened.
  RestoreTheToolBar();
}

}  // namespace qv
