// Block Shift Rules (window 14): whether a shifted block shares a case with the old one.
#include "core/help.h"
#include "core/event_state.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "plot/plot.h"
#include "runtime/events.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kRulesWindow = 14, kOverlap = 1, kNoOverlap = 2, kDone = 3;
constexpr int kWidth = 330, kHeight = 170;
// The fill colours of the two diagram blocks and their black outlines.
constexpr rt::RGB kBlack{0, 0, 0}, kGrey{0xA000, 0xA000, 0xA000}, kLightBlue{0xB000, 0xD800, 0xFFFF};

// Two consecutive blocks: sharing an edge, or one pixel apart. Both are filled before either
// is outlined, so that the second's fill leaves the first's outline whole.
void diagram(int left, int top, int gap) {
  constexpr int kSize = 28;
  const rt::Rect first{left, top, left + kSize, top + kSize};
  // The second square starts at the first's last column plus `gap`. With gap 0 the two outlines
  // share a column; with gap 2 one column is left between them.
  const rt::Rect second{left + kSize - 1 + gap, top, left + 2 * kSize - 1 + gap, top + kSize};
  rt::foreColor(kGrey);
  rt::paintRect(first);
  rt::foreColor(kLightBlue);
  rt::paintRect(second);
  rt::foreColor(kBlack);
  rt::frameRect(first);
  rt::frameRect(second);
}

void setRadios() {
  // Button state 2 marks the chosen radio. A preference of 1 selects Overlap, and any other value
  // selects Do Not Overlap.
  rt::setButtonState(kOverlap, prefsArray[kPrefBlockShiftOverlap] == 1 ? 2 : 1);
  rt::setButtonState(kNoOverlap, prefsArray[kPrefBlockShiftOverlap] == 1 ? 1 : 2);
}

void buildRulesWindow() {
  const rt::Rect screen = rt::screenRect();
  // The window is centred across the screen, 160 rows from the top.
  const int left = (screen.width() - kWidth) / 2, top = 160;
  rt::openWindow(kRulesWindow, "Rules For Shifting Blocks", {left, top, left + kWidth, top + kHeight},
                 rt::kDocumentWindowClass, rt::kAttrCloseBox);
  rt::setWindowBackground(kRulesWindow, {0xEEEE, 0xEEEE, 0xEEEE});
  rt::textFont(KestrixFont);
  rt::textSize(12);
  rt::FBButton(kOverlap, 1, "Overlap 1 Case", {20, 24, 200, 44}, 3);
  rt::FBButton(kNoOverlap, 1, "Do Not Overlap", {20, 74, 200, 94}, 3);
  rt::FBButton(kDone, 1, "Done", {kWidth - 100, kHeight - 36, kWidth - 20, kHeight - 14}, 4);
  setRadios();
  diagram(220, 20, 0);
  diagram(220, 70, 2);
}

}  // namespace

void ShiftBlockRules() {
  SavedHandlers savedHandlers;
  HideTheToolBar();
  buildRulesWindow();
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(kRulesWindow);
    if (a == kActionButton && (id == kOverlap || id == kNoOverlap)) {
      // The preference is written as soon as a radio is clicked, so nothing puts it back when the
      // window closes.
      prefsArray[kPrefBlockShiftOverlap] = id == kOverlap ? 1 : 0;
      setRadios();
      continue;
    }
    // Done, the close box, or a click in another window ends the loop.
    if ((a == kActionButton && id == kDone) || (a == kActionCloseBox && id == kRulesWindow) || (a == kActionWindowClick && id != kRulesWindow)) break;
  }
  rt::closeWindow(kRulesWindow);
  RestoreTheToolBar();
  PlotForward();
}

}  // namespace qv
