// The timing-error warning, its list of cases and the longest averaging interval.
#include "thermoreg/timing_windows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/warning.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "thermoreg/commands.h"
#include "thermoreg/treg_state.h"

namespace qv {

namespace {

constexpr int16_t kTimeErrorWindow = 25, kListWindow = 1202, kIntervalWindow = 90;
// Buttons of the warning window.
constexpr int kShowErrors = 1, kClose = 2, kCancelSaving = 3;
constexpr int kIntervalField = 3, kIntervalDone = 10;

void buildWarning(int count, bool withCancel) {
  // The window is 30 pixels taller when it has to hold the cancel check box.
  BuildWINDOW(kTimeErrorWindow, "Possible time error", 100, 100, 521, withCancel ? 349 : 319, 6);
  WARNINGSTRIPES(1, 10, 33, 8);
  DrawIcon(129, 30, 66);
  SetTextStyle(KestrixFont, 30, rt::kBold);
  const rt::RGB shades[] = {rgbyellow, RGBred, RGBblack};
  // The heading is drawn three times, one pixel apart, in yellow, red and black, for a shadowed
  // look.
  for (int k = 0; k < 3; ++k) {
    rt::foreColor(shades[k]);
    PrintAt(120 + k, 56 + k, "WARNING !");
  }
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 13, 0);
  const std::string first = count == 1 ? "Quorvelant detected a possible timing error"
                                       : "Quorvelant detected " + std::to_string(count) + " possible timing errors";
  const char* rest[] = {"in the data file.   This can cause problems with any",
                        "calculations involving activity periods.   Please check",
                        "the 'time of day' channel and fix any errors."};
  PrintAt(30, 100, first);
  for (int k = 0; k < 3; ++k) PrintAt(30, 118 + 18 * k, rest[k]);
  // From 101 errors on, the button says only the first 100 are shown.
  rt::FBButton(kShowErrors, 1, count < 101 ? "Show Error Locations" : "Show First 100 Error Locations",
               {30, 190, 260, 212}, 1);
  rt::FBButton(kClose, 1, "Close", {300, 190, 390, 212}, 4);
  if (withCancel) rt::FBButton(kCancelSaving, 1, "Cancel Saving of Results", {30, 230, 300, 250}, 2);
}

}  // namespace

// Lists at most kTimingErrorsListed cases, read from TimingErrors starting at index 1. The list
// window is closed and rebuilt on each call, then the warning is brought back in front of it.
void ShowTimingErrors() {
  const int shown = std::min<int>(prefsArray[kPrefTimingErrors], kTimingErrorsListed);
  rt::closeWindow(kListWindow);
  BuildWINDOW(kListWindow, "Timing error locations", 600, 50, 800, 500, 5);
  rt::setWindowMinSize(kListWindow, 200, 120);
  std::string text = "Possible errors at cases:\n";
  for (int k = 1; k <= shown; ++k) text += std::to_string(TimingErrors[size_t(k)]) + "   ";
  rt::FBTextView(1, {8, 8, 192, 442}, false);
  rt::textViewSetPlain(1, text);
  if (rt::windowExists(kTimeErrorWindow)) rt::bringWindowForward(kTimeErrorWindow);
}

// Returns 0 at once with no errors recorded. Otherwise it shows the warning modally and returns 1
// only if the cancel box is ticked when it closes.
int16_t TimingWarning(int16_t withCancel) {
  const int count = prefsArray[kPrefTimingErrors];
  if (count <= 0) return 0;
  SavedHandlers saved;
  const int savedOutput = rt::outputWindow();
  buildWarning(count, withCancel != 0);
  playIfSoundsOn("bzot.mp3");
  // Sound levels of 26 and above add a scream to the buzz.
  if (prefsArray[kPrefSoundLevel] >= 26) scream();
  installModalHandlers();
  int16_t cancel = 0;
  for (;;) {
    const auto [a, id] = takeAction(kTimeErrorWindow);
    if (a == kActionButton && id == kShowErrors) {
      ShowTimingErrors();
    } else if (a == kActionButton && id == kCancelSaving && withCancel) {
      // The check box toggles, so a second click undoes the cancel.
      cancel = int16_t(cancel ? 0 : 1);
      rt::setButtonState(kCancelSaving, cancel ? 2 : 1);
    } else if (a == kActionCloseBox && id == kListWindow) {
      rt::closeWindow(kListWindow);
    } else if ((a == kActionButton && id == kClose) || (a == kActionCloseBox && id == kTimeErrorWindow) ||
               (a == kActionWindowClick && id != kTimeErrorWindow && id != kListWindow)) {
      break;
    }
  }
  rt::closeWindow(kTimeErrorWindow);
  if (savedOutput && rt::windowExists(savedOutput)) rt::setOutputWindow(savedOutput);
  return cancel;
}

void SetLongestTimeAverage() {
  SavedHandlers saved;
  const int savedOutput = rt::outputWindow();
  BuildWINDOW(kIntervalWindow, "Maximum Averaging Interval", 100, 100, 500, 300, 262);
  SetTextStyle(KestrixFont, 13, 0);
  const float now = MaxAverageIntervalinDays;
  EFForeColor = 0, EFBackColor = 0;
  buildef(0, 1,
          "Set the maximum averaging interval for .csv file processing of thermoregulatory cost data (currently" +
              rt::PSstr(now) + (now > 1 ? " days)" : " day)"),
          20, 16, 380, 70, 7, 0);
  PrintAt(20, 106, "New interval: ");
  EFForeColor = 0, EFBackColor = 6;
  // The field starts at 1 rather than the current interval, which is shown in the text above it
  // instead.
  buildef(1, kIntervalField, "1", 120, 93, 190, 110, 3, 2);
  PrintAt(200, 106, "day(s)");
  rt::FBButton(kIntervalDone, 1, "Done", {290, 150, 380, 172}, 4);
  rt::selectEditField(kIntervalField, 0, 1);
  installModalHandlers();
  // Done takes a number of days above 0, or says why not and waits; the close box keeps the
  // interval as it was.
  for (;;) {
    const auto [a, id] = takeAction(kIntervalWindow);
    if (a == kActionCloseBox) break;
    if (!(a == kActionButton && id == kIntervalDone)) continue;
    const TypedReading typed = readTyped(rt::editText(kIntervalField));
    if (typed.value && *typed.value > 0) {
      MaxAverageIntervalinDays = float(*typed.value);
      break;
    }
    Warn(qv::kWarningWindow, "Maximum averaging interval: ",
         {"The interval must be a number of days above 0.", typed.value ? "It is" + rt::PSstr(*typed.value) + "." : typed.why,
          "It stays" + rt::PSstr(now) + (now > 1 ? " days." : " day.")});
    // Warn may leave its own window as the output, so output is pointed back at this dialog before
    // the next try.
    rt::setOutputWindow(kIntervalWindow);
  }
  rt::closeWindow(kIntervalWindow);
  // The previous output window is restored only if it still exists.
  if (savedOutput && rt::windowExists(savedOutput)) rt::setOutputWindow(savedOutput);
}

}  // namespace qv
