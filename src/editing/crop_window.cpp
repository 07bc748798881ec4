// Edit > Crop File to Block... and Change or Remove > Remove Channel...: the two edits that
// take cases or channels out of a file for good.
#include <array>
#include <string>

#include "core/channel_selection.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/splash.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "core/shown_case.h"
#include "editing/commands.h"
#include "editing/edit_frame.h"
#include "editing/slot_reshape.h"
#include "editing/tool_window.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kCropWindow = 9, kSelectionWindow = 10;
constexpr int kCropButton = 10, kCancelButton = 2;

void buildCropWindow() {
  // The window is a 400 by 150 rectangle placed by besideThePlot.
  const rt::Rect r = besideThePlot(400, 150);
  BuildWINDOW(kCropWindow, "Crop File", int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom), 6);
  DrawIcon(129, 20, 48);
  DrawIcon(128, 60, 48);
  DrawIcon(130, 100, 48);
  SetTextStyle(KestrixFont, 16, 0);
  PrintAt(20, 76, "Delete all data outside the block");
  SetTextStyle(KestrixFont, 14, 0);
  PrintAt(20, 98, "Manually adjust date if necessary.");
  bzot();
  rt::FBButton(kCancelButton, 1, "Cancel", {180, 116, 270, 138}, 1);
  rt::FBButton(kCropButton, 1, "OK to Crop", {286, 116, 390, 138}, 4);
}

// A crop cannot be undone: only its own button or Return crops. A click into another window
// brings that window forward and leaves the question open.
bool askToCrop() {
  // Only Cancel, the close box or the crop button end the loop. Every other action is taken and
  // ignored.
  for (;;) {
    const auto [a, id] = takeAction(kCropWindow);
    if ((a == kActionButton && id == kCancelButton) || (a == kActionCloseBox && id == kCropWindow)) return false;
    if (a == kActionButton && id == kCropButton) return true;
  }
}

}  // namespace

void CROPFILE() {
  const int f = TheFileInUse;
  // Cropping needs block state 2. Without it the call does nothing.
  if (!slotIsOpen(f) || FileSHORTS[f][kBlockStateWord] != 2) return;
  const int32_t b = BeginBlock[f], e = EndBlock[f];
  // The block must be ordered and lie within cases 1..nCases; otherwise nothing happens and no
  // window opens.
  if (b < 1 || e < b || e > nCases[f]) return;
  bool crop = false;
  {
    // The braces end savedHandlers' lifetime as soon as the answer is known, before any cropping
    // begins.
    SavedHandlers savedHandlers;
    buildCropWindow();
    installModalHandlers();
    crop = askToCrop();
  }
  if (crop) {
    rt::setCursor(rt::Cursor::Wait);
    const ReshapeOutcome done = cropFile(f, b, e);
    // The cases outside the block are gone, so the old block bounds no longer mean anything. The
    // block is cleared and zeroed.
    CLEARBLOCK();
    FileSHORTS[f][kBlockStateWord] = 0;
    BeginBlock[f] = EndBlock[f] = 0;
    // The log uses b and e captured before the crop, so it names the cases as they were numbered
    // in the uncropped file.
    logEdit(0, ActiveChannel, "channel" + rt::PSstrLong(ActiveChannel) + " was cropped to cases" + rt::PSstrLong(shownCase(b)) +
                                  " to" + rt::PSstrLong(shownCase(e)));
    redrawAfterReshape(f, true);
    rt::setCursor(rt::Cursor::Arrow);
    // The crop itself has already been done. This only reports that the start time was left as it
    // was.
    if (done.startTimeUnread)
      Warn(kWarningWindow, "Crop File: ", {"The start time \"" + StartTime[f] + "\" does not read as hours:minutes:seconds.",
                                 "It was left as it was; set it in the file's description."});
  }
  // The tool windows and the crop window are closed whether the user cropped or cancelled.
  closeToolWindows();
  rt::closeWindow(kCropWindow);
  action = eventID = 0;
}

void CUTCHANNEL() {
  const int f = TheFileInUse;
  // Slots above 20 are not handled.
  if (!slotIsOpen(f) || f > 20) return;
  const int n = nChannels[f];
  ChannelSelectControlFlag = -99;
  rt::closeWindow(kSelectionWindow);
  playIfSoundsOn("ahem.mp3");
  // The dialog ticks into the row that also holds the multi-channel view's choice: that
  // choice is kept aside and follows its channels.
  std::array<int16_t, kMaxChannels + 1> shown{};
  // Row 1 of the overlay flags is saved for every possible channel, because the selection dialog
  // writes its ticks into that row.
  for (int c = 1; c <= kMaxChannels; ++c) shown[size_t(c)] = overlayFlag(f, 1, c);
  FinishedWithSound = 0;
  const int16_t result = SELECTCHANNELS("Channels to Delete (No 'Undo' Possible) ", 0, kSelectNone, 0, kModeDelete);
  std::array<bool, kMaxChannels + 1> ticked{};
  int count = 0;
  // The assignment inside the sum records each tick and counts it in the same step. Only channels
  // 1 to n are checked.
  for (int c = 1; c <= n; ++c) count += (ticked[size_t(c)] = overlayFlag(f, 1, c) != 0);
  // The saved row is put back whatever the dialog returned, so the view's choice survives a
  // cancel.
  for (int c = 1; c <= kMaxChannels; ++c) overlayFlag(f, 1, c) = shown[size_t(c)];
  if (result == kSelectionClosed || FinishedWithSound == 4 || count == 0) return;
  // At least one channel must remain. For example, with n = 3 and all 3 ticked, nothing is
  // deleted.
  if (count >= n) {
    bzot();
    Warn(kWarningWindow, "Remove Channel: ", {"A file keeps at least one channel.", "No channel was deleted."});
    return;
  }
  deleteChannels(f, ticked);
  if (prefsArray[kPrefSoundLevel] == 50) Rip();
  MakeChannelSelectionsPopUp();
  // The plot is updated only when the plot window for slot f is open.
  if (rt::windowExists(1000 + f)) UpdateSCREEN(22, 0);
}

}  // namespace qv
