// Window 99: a file that gives its sample interval as zero (or as no length of time at
// all). The interval becomes 9.999 s unless the user types the right one, or the load is
// cancelled.
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/saved_handlers.h"
#include "core/text_constants.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "formats/load_fixes.h"
#include "datafiles/load_windows.h"
#include "runtime/numtext.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Ids that the event loop in CheckSampleInterval compares takeAction's results against: the edit
// field and the two buttons.
constexpr int kIntervalField = 101;
constexpr int kContinueButton = 1, kCancelLoadButton = 2;

// Draws the warning text, the interval field filled with "9.999" to match the message and the two
// buttons, then selects the field's text from 0 to 32767.
void buildSampleIntervalWindow() {
  BuildWINDOW(kSampleIntervalWindow, "Sample Interval Warning", 180, 120, 640, 420, 6);
  WARNINGSTRIPES(1, 10, 33, 6);
  rt::playSound("bub3.mp3");
  DrawIcon(129, 20, 60);
  SetTextStyle(KestrixFont, 18, rt::kBold);
  rt::foreColor(RGBred);
  PrintAt(62, 44, "Caution:  ");
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 14, 0);
  rt::drawString("The file had a sample interval of");
  int y = 66;
  for (const char* line : {"zero, which has been changed to 9.999 sec.", "You can re-set it to a correct value in the",
                           " 'Edit File Data ' window of the EDIT Menu,", "or enter the correct value here:"}) {
    PrintAt(62, y, line);
    y += 19;
  }
  buildef(1, kIntervalField, "9.999", 62, 150, 152, 168, 0, 2);
  PrintAt(160, 164, "seconds");
  SetTextStyle(KestrixFont, 13, rt::kItalic);
  PrintAt(62, 200, bullet + " If you do not cancel loading, be sure to save");
  PrintAt(74, 217, "the file after correcting the sample rate.");
  rt::FBButton(kCancelLoadButton, 1, "Cancel Load", {200, 248, 310, 270}, 1);
  rt::FBButton(kContinueButton, 1, "Continue...", {330, 248, 440, 270}, 4);
  rt::selectEditField(kIntervalField, 0, 32767);
}

}  // namespace

// Returns 1 to go on loading and 0 only after Cancel Load. Every way out of the loop writes an
// interval to the recording: the typed one after Continue, and the replacement otherwise, even on
// a cancelled load.
int16_t CheckSampleInterval() {
  const int f = TheFileInUse;
  // A slot outside 0..kSlots-1, or an interval that is already usable, asks nothing.
  if (f < 0 || f >= kSlots || sampleIntervalUsable(recording(f).info.interval)) return 1;
  SavedHandlers saved;
  // Kept so that drawing goes back to the earlier output window afterwards, if that window still
  // exists.
  const int savedOutput = rt::outputWindow();
  buildSampleIntervalWindow();
  installModalHandlers();
  bool cancelled = false;
  // The close box keeps the replacement the window names; Continue takes what is typed, or
  // says why it cannot and waits.
  float interval = kZeroIntervalReplacement;
  for (bool done = false; !done;) {
    const auto [a, id] = takeAction(kSampleIntervalWindow);
    if (a == kActionButton && id == kCancelLoadButton) {
      cancelled = done = true;
    } else if (a == kActionCloseBox) {
      done = true;
    } else if ((a == kActionButton && id == kContinueButton) || (a == kActionWindowClick && id != kSampleIntervalWindow)) {
      const TypedReading typed = readTyped(rt::editTextIn(kSampleIntervalWindow, kIntervalField));
      if (typed.value && sampleIntervalUsable(float(*typed.value))) {
        interval = float(*typed.value);
        done = true;
      } else {
        // The message gives either the number that was read, when it is not usable, or readTyped's
        // reason that the text is no number; the loop then goes on.
        Warn(kWarningWindow, "Sample interval: ",
             {"The sample interval must be a number of seconds greater than 0.",
              typed.value ? "It is" + rt::PSstr(*typed.value) + "." : typed.why, "Type it again, or Cancel Load."});
        // Output is pointed back at this window after the warning.
        rt::setOutputWindow(kSampleIntervalWindow);
      }
    }
  }
  rt::closeWindow(kSampleIntervalWindow);
  if (rt::windowExists(savedOutput)) rt::setOutputWindow(savedOutput);
  recording(f).info.interval = interval;
  return cancelled ? 0 : 1;
}

}  // namespace qv
