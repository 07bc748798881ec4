// Window 6 "Conditional Data Save": which channel's values decide whether a row is saved,
// the test, and the value tested against.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/typed_number.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/warning.h"
#include "datafiles/save_options.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Channel buttons take ids 1..n, the channel numbers themselves, alongside the value field, the OK
// button and the five test buttons 125..129.
constexpr int16_t kWindow = 6, kValue = 100, kOk = 30, kFirstTest = 125, kLastTest = 129;
// Indexed by test id minus kFirstTest: 125 is "<", 127 is " = " and 129 is " > ".
const char* const kTestTitles[] = {"<", " =< ", " = ", " >=  ", " > "};

void build(int n) {
  // Channel k's button spans 17k+10..17k+28, so channel 3 spans 61..79. The stored filter channel
  // and test start pressed, in state 2.
  BuildWINDOW(kWindow, "Conditional Data Save", 40, 75, 610, int16_t(conditionalWindowBottom(n)), 262);
  for (int k = 1; k <= n; ++k)
    rt::FBButton(k, k == prefsArray[kPrefExportFilterChannel] ? 2 : 1,
                 "channel" + rt::PSstrLong(k) + ":  " + RetrieveLabel(k), {10, 17 * k + 10, 370, 17 * k + 28}, 3);
  for (int16_t t = kFirstTest; t <= kLastTest; ++t) {
    const int top = 30 + 23 * (t - kFirstTest);
    rt::FBButton(t, t == prefsArray[kPrefExportFilterTest] ? 2 : 1, kTestTitles[t - kFirstTest],
                 {390, top, 440, top + 20}, 3);
  }
  EFForeColor = 0;
  EFBackColor = 6;
  std::string value = rt::PSstr(selectionvalue);
  // PSstr's text may start with a space; one such space is dropped before the value goes in the
  // field.
  if (!value.empty() && value[0] == ' ') value.erase(0, 1);
  buildef(1, kValue, value, 439, 76, 550, 96, 1, 0);
  SetTextStyle(KestrixFont, 18, 0);
  PrintAt(20, 20, "Save if this channel's values       .....       meet this condition:");
  rt::FBButton(kOk, 1, "Selection OK", {370, 160, 550, 180}, 4);
}

// Radio behaviour: the chosen id gets state 2, and every other button from first to last gets
// state 1.
void pick(int16_t first, int16_t last, int16_t id) {
  for (int16_t b = first; b <= last; ++b) rt::setButtonStateIn(kWindow, b, b == id ? 2 : 1);
}

// On a readable number it stores the number in selectionvalue and returns true; otherwise it warns
// with readTyped's reason, points output back here and returns false.
bool takeValue() {
  const std::string text = rt::editTextIn(kWindow, kValue);
  const TypedReading r = readTyped(text);
  if (r.value) {
    selectionvalue = float(*r.value);
    return true;
  }
  Warn(kWarningWindow, "Conditional save: ", {r.why, "Please type the value to test against."});
  rt::setOutputWindow(kWindow);
  return false;
}

}  // namespace

// Returns true only once a test is chosen and a number is read; the close box or a pending quit
// returns false. A firstSaved within 1..n becomes the filter channel before the window is built.
bool ConditionalSaveWindow(int16_t firstSaved) {
  const int f = TheFileInUse;
  const int n = std::clamp<int>(nChannels[f], 0, kMaxChannels);
  SavedHandlers saved;
  if (firstSaved >= 1 && firstSaved <= n) prefsArray[kPrefExportFilterChannel] = firstSaved;
  build(n);
  installModalHandlers();
  bool done = false;
  while (!done) {
    const auto [what, id] = takeAction(kWindow);
    // Quit ends the window; the save road then stops.
    if (gQuitPending || (what == kActionCloseBox && id == kWindow)) break;
    if (what == kActionButton && id >= 1 && id <= n) {
      prefsArray[kPrefExportFilterChannel] = id;
      pick(1, int16_t(n), id);
    } else if (what == kActionButton && id >= kFirstTest && id <= kLastTest) {
      prefsArray[kPrefExportFilterTest] = id;
      pick(kFirstTest, kLastTest, id);
    } else if ((what == kActionButton && id == kOk) || (what == kActionWindowClick && id != kWindow)) {
      // A test and a number to test against: the window stays until both are there.
      const int16_t t = prefsArray[kPrefExportFilterTest];
      // A stored test in 25..29 passes, as well as the window's own 125..129; any other value
      // means no test was chosen.
      if ((t < kFirstTest || t > kLastTest) && (t < 25 || t > 29)) {
        Warn(kWarningWindow, "Conditional save: ", {"Please choose the test the values must meet."});
        rt::setOutputWindow(kWindow);
        continue;
      }
      done = takeValue();
      if (!done && rt::windowExists(kWindow)) rt::bringWindowForward(kWindow);
    }
  }
  rt::closeWindow(kWindow);
  return done;
}

}  // namespace qv
