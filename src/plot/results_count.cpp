/*
 * Puts field 18 on the data bar of the plot window of the file in use. It runs from x 884 to the
 * channel popup's left edge less 6, or to ScreenWidth − 105 if that is nearer. The field is made
 * only when the plot is at least 1100 wide and the room is at least 60 pixels. TabFileDATABAR
 * shows the saved-results count, with a shorter wording when the full one does not fit. The output
 * window is restored afterwards if it still exists.
 */
#include "plot/results_count.h"

#include <algorithm>
#include <string>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/output_state.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kCountField = 18, kChannelPopup = 333, kLeft = 884;
constexpr int kMinimumPlotWidth = 1100;

int plotWindowOfFileInUse() {
  const int f = TheFileInUse;
  return f >= 0 && f < kMaxOpenFiles && rt::windowExists(1000 + f) ? 1000 + f : 0;
}

void countField(int window, std::string_view text, int font, std::string_view shortText = {}) {
  const int saved = rt::outputWindow();
  rt::setOutputWindow(window);
  // The old field is always removed, so a plot that has become too narrow shows no count at all.
  rt::removeControl(kCountField);
  // It ends before the channel popup, which grows left with a long label.
  const int right = rt::controlExists(kChannelPopup) ? std::min(ScreenWidth - 105, rt::controlRect(kChannelPopup).left - 6)
                                                     : ScreenWidth - 105;
  // A 1200-wide plot with no popup gives right = 1095, which leaves 211 pixels.
  if (ScreenWidth >= kMinimumPlotWidth && right - kLeft >= 60) {
    // A narrow room takes the count without its words.
    rt::textFont(int16_t(font));
    rt::textSize(9);
    // Without a short text, the full text is used even when it is too wide for the room.
    const bool fits = shortText.empty() || rt::stringWidth(text) + 6 <= right - kLeft;
    rt::FBEditField(kCountField, fits ? text : shortText, {kLeft, 2, right, 16}, 7);
    rt::setEditFont(kCountField, int16_t(font), 9, 0);
    rt::setEditColors(kCountField, RGBblack, gray);
  }
  if (saved && rt::windowExists(saved)) rt::setOutputWindow(saved);
}

}  // namespace

void showResultsCount(std::string_view text) {
  if (const int w = plotWindowOfFileInUse()) countField(w, text, 1);
}

void TabFileDATABAR() {
  if (const int w = plotWindowOfFileInUse())
    countField(w, "new file; total saved = " + rt::PSstr(Nresults), KestrixFont, "saved =" + rt::PSstr(Nresults));
}

}  // namespace qv
