// The data rejection rules of the costs: which missing microclimate values reject a case.
#include "core/event_state.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "runtime/windows.h"
#include "thermoreg/option_windows.h"

namespace qv {

namespace {

constexpr int16_t kShadeMissing = 1, kSunMissing = 2, kWindMissing = 3, kClose = 10, kHelpButton = 11;
constexpr int16_t kRejectionHelp = 260;

// A disabled rule shows state 0; an enabled one shows 2 while its preference is on and 1 while it
// is off. Its note is a static text with id 20 + id, placed under the button.
void rule(int16_t id, int16_t word, std::string_view text, std::string_view note, int top, bool enabled) {
  rt::FBButton(id, enabled ? (prefsArray[word] ? 2 : 1) : 0, text, {12, top, 292, top + 20}, 2);
  EFForeColor = 0, EFBackColor = 0;
  buildef(0, int16_t(20 + id), note, 32, int16_t(top + 20), 292, int16_t(top + 38), 7, 0);
}

}  // namespace

void SetRejectionRules() {
  BuildWINDOW(kRejectionWindow, "Data Rejection Criteria", 150, 60, 450, 320, 6);
  SetTextStyle(int16_t(rt::fontNumber("Lucida Grande")), 14, 0);
  EFForeColor = 0, EFBackColor = 0;
  buildef(0, 30, "Set the criteria for rejecting microclimate data on a case-by-case basis", 10, 8, 290, 48, 7, 0);
  rule(kShadeMissing, kPrefRejectNoShadeTa, "Reject data if shade Ta is missing",
       "(otherwise, use sun Ta if available) ", 56, true);
  rule(kSunMissing, kPrefRejectNoSunTa, "Reject data if sun Ta is missing", "(otherwise, use shade Ta if available) ",
       104, true);
  // The wind rule is enabled only when wind is used.
  rule(kWindMissing, kPrefRejectNoWind, "Reject data if wind speed is missing",
       "(otherwise, assume wind speed = .01 m/s) ", 152, prefsArray[kPrefWindUsed] != 0);
  rt::FBButton(kHelpButton, 1, "?", {12, 222, 42, 242}, 1);
  rt::FBButton(kClose, 1, "Close", {200, 222, 290, 242}, 4);
  for (bool done = false; !done && !gQuitPending;) {
    const OptionEvent e = nextOptionEvent(kRejectionWindow);
    if (e.kind == kActionButton && e.id >= kShadeMissing && e.id <= kWindMissing) {
      // The preference word is found by position: button ids 1 to 3 follow the order of the three
      // preference words from kPrefRejectNoShadeTa, so button 2 toggles kPrefRejectNoShadeTa + 1.
      const int16_t word = int16_t(kPrefRejectNoShadeTa - kShadeMissing + e.id);
      TogglePrefs(word);
      rt::setButtonStateIn(kRejectionWindow, e.id, prefsArray[word] ? 2 : 1);
    } else if (e.kind == kActionButton && e.id == kHelpButton) {
      HelpSubject = kRejectionHelp;
      OpenHelpBook();
    } else if ((e.kind == kActionButton && e.id == kClose) || e.kind == kActionCloseBox) {
      done = true;
    }
  }
  // The window is closed after the loop, which also ends on a pending quit, and the options window
  // is then brought forward.
  rt::closeWindow(kRejectionWindow);
  if (rt::windowExists(kCostOptionsWindow)) rt::bringWindowForward(kCostOptionsWindow);
}

}  // namespace qv
