// Edit > Correct Lag Time (script step 2): the Lag window and the shift it applies.
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "core/command_table.h"
#include "core/help.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/saved_handlers.h"
#include "core/shown_number.h"
#include "core/sounds.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "editing/commands.h"
#include "editing/edit_frame.h"
#include "editing/lag_search_window.h"
#include "editing/lag_shift.h"
#include "output/output.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// This is the script step recorded for this command, passed to EditRun.
constexpr int16_t kLagStep = stepOf(Cmd::LagTime);
constexpr int kToolWindow = 4;
constexpr int kLagOK = 1, kLagHelp = 2, kLagCancel = 3, kBestFitButton = 5;
constexpr const char* kTitle = "Lag Time Correction";

// Shifts the active channel by `seconds`; refuses (with its message) what the file cannot take.
bool applyLag(EditRun& run, int16_t step, float seconds) {
  const int f = TheFileInUse;
  const int16_t ch = ActiveChannel;
  const float interval = recording(f).info.interval;
  const std::optional<int32_t> n = lagInCases(seconds, interval);
  if (!n) {
    refuseEdit(step, kTitle, {"A lag of" + rt::PSstr(seconds) + " sec cannot be counted in samples of" +
                                  rt::PSstr(interval) + " sec.",
                              "The channel was not shifted."});
    return false;
  }
  const int32_t N = nCases[f];
  // For example, in a 1000-case file a lag of 500 cases is refused, since it is not under 500,
  // while 499 is applied.
  if (!lagFitsFile(*n, N)) {
    refuseEdit(step, kTitle, {"A lag of" + rt::PSstr(seconds) + " sec is" + rt::PSstrLong(*n) +
                                  " samples: half the file or more (the file has" + rt::PSstrLong(N) + " samples).",
                              "The channel was not shifted."});
    return false;
  }
  rt::setCursor(rt::Cursor::Wait);
  MAKEBACKUP(ch);
  // The span has N + 1 entries, entry 0 included, to match shiftChannel's 1-based layout.
  shiftChannel(std::span<float>(channelData(f, ch), size_t(N) + 1), *n);
  LastChan = ChangedChan = ch;
  // The lag is recorded in seconds, and only after the shift, so a refused lag is never written
  // into the run.
  run.setWord(2, seconds);
  run.complete();
  EndBeep();
  rt::setCursor(rt::Cursor::Arrow);
  finishEdit(ch);
  logEdit(0, ch, "Lag correction = " + rt::PSstr(seconds) + " sec");
  return true;
}

// The lag the field starts with: left as shown, it is that lag with every digit.
ShownNumber buildLagWindow(float lag, bool offerSearch) {
  const int f = TheFileInUse;
  OpenResultsWindow(0, 0, kTitle, 0);
  wssst();
  SetTextStyle(KestrixFont, 12, rt::kUnderline);
  PrintAt(12, 24, " Channel" + rt::PSstrLong(ActiveChannel) + "  " + RetrieveLabel(ActiveChannel));
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(12, 56, "Enter lag (in seconds) to advance this channel:");
  EFForeColor = EFBackColor = 1;
  // The ShownNumber keeps the exact value behind the text, so an untouched field reads back as the
  // full lag.
  const ShownNumber shown(lag);
  buildef(1, 111, shown.text, 110, 68, 210, 86, 3, 1);
  // The search button appears only when LAGTIME allows it and BestFitLagTime's own conditions
  // hold: a set block and at least two channels.
  if (offerSearch && FileSHORTS[f][kBlockStateWord] == 2 && nChannels[f] >= 2) {
    DoubleLINE(10, 310, 104);
    SetTextStyle(KestrixFont, 12, rt::kBold);
    PrintAt(12, 126, "Alternately...");
    rt::FBButton(kBestFitButton, 1, "Compute Best-fit Lag Time...", {60, 136, 262, 158}, 1);
    SetTextStyle(KestrixFont, 11, 0);
    PrintAt(40, 180, "This option finds the lag advance that");
    PrintAt(40, 195, "yields the highest correlation between");
    PrintAt(40, 210, "the active channel and a second channel.");
  }
  rt::FBButton(kLagOK, 1, "Lag Time OK", {190, 300, 300, 322}, 4);
  rt::FBButton(kLagHelp, 1, "?", {20, 300, 50, 322}, 1);
  rt::FBButton(kLagCancel, 1, "Cancel", {90, 300, 170, 322}, 1);
  return shown;
}

// The window's loop; true when the user confirmed a typed lag, in `seconds`.
bool askForLag(const ShownNumber& shown, float& seconds) {
  for (;;) {
    const auto [a, id] = takeAction(kToolWindow);
    // Cancel or the close box returns false, and nothing is shifted.
    if ((a == kActionButton && id == kLagCancel) || (a == kActionCloseBox && id == kToolWindow)) return false;
    if (a == kActionButton && id == kLagHelp) {
      HelpSubject = 138;
      OpenHelpBook();
      continue;
    }
    if (a == kActionButton && id == kBestFitButton) {
      // The search may write a found lag into field 111. Output is then pointed back at window 4
      // because the search windows changed it.
      BestFitLagTime();
      rt::setOutputWindow(kToolWindow);
      continue;
    }
    // A click in another window counts as confirming, the same as the OK button.
    const bool ok = (a == kActionButton && id == kLagOK) || (a == kActionWindowClick && id != kToolWindow);
    if (!ok) continue;
    const TypedReading typed = shown.reading(rt::editTextIn(kToolWindow, 111));
    if (typed.value) {
      seconds = float(*typed.value);
      return true;
    }
    Warn(kWarningWindow, "Lag Time Correction: ",
         {"The lag must be a number of seconds.", typed.why, "The field shows the lag it held again."});
    // After an unreadable entry the field gets its starting text back and the loop waits again.
    rt::setEditTextIn(kToolWindow, 111, shown.text);
  }
}

}  // namespace

void LAGTIME(float seconds, int16_t step) {
  const int f = TheFileInUse;
  // Returns without showing anything when no file is open or the active channel is out of range.
  if (!slotIsOpen(f) || ActiveChannel < 1 || ActiveChannel > nChannels[f]) return;
  EditRun run(kLagStep);
  // When the step supplies its parameters, the lag is applied directly and no window is shown.
  if (stepSuppliesParameters(step)) {
    applyLag(run, step, seconds);
    return;
  }
  SavedHandlers savedHandlers;
  // A replayed step that is not run automatically shows its recorded lag for confirmation.
  const ShownNumber shown = buildLagWindow(step >= 1 ? seconds : 0.0f, seconds <= 0);
  installModalHandlers();
  float typed = 0;
  if (askForLag(shown, typed)) applyLag(run, step, typed);
  closeToolWindows();
  RestoreTheToolBar();
  rt::setCursor(rt::Cursor::Arrow);
  // The last event is cleared so the caller does not act on the click that closed this window.
  action = eventID = 0;
}

}  // namespace qv
