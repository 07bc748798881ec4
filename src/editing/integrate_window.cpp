// Edit > Integrate... and Derivative... (script steps 4 and 5): a channel's running sum or
// sample-to-sample difference, in place or into a new channel.
#include <algorithm>
#include <span>
#include <string>

#include "core/change_mark.h"
#include "core/channel_list.h"
#include "core/channel_roles.h"
#include "core/command_table.h"
#include "core/data_generation.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/saved_handlers.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "core/text_constants.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "editing/commands.h"
#include "editing/edit_frame.h"
#include "editing/running_sums.h"
#include "editing/tool_window.h"
#include "output/output.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The derive flag chooses which of these two step codes the EditRun records.
const int16_t kIntegralStep = stepOf(Cmd::Integrate), kDerivativeStep = stepOf(Cmd::Derivative);
constexpr int kToolWindow = 4;
constexpr int kNewChannelBox = 126, kLabelField = 101, kOKButton = 123, kHelpButton = 122;
constexpr int16_t kHelpPage = 183;
constexpr int16_t kListTop = 24;

// The offer is the integral or derivative word followed by the channel's label, with trailing
// spaces trimmed.
std::string labelOffer(int16_t channel) { return (derive ? derivative : integral) + " " + rt::trimRight(RetrieveLabel(channel)); }

// The list's bottom: rows of 18 pixels from the panel's top (the heading stands above it).
int listBottom(int channels) { return kListTop + 20 + 18 * channels; }

void buildWindow(int16_t source, bool offerNewChannel) {
  const int f = TheFileInUse;
  const int n = nChannels[f];
  // From 15 channels on, the first argument grows by 18 per channel: 20 channels give 18*20 - 252
  // = 108.
  OpenResultsWindow(int16_t(n >= 15 ? 18 * n - 252 : 0), 0, derive ? "Take Derivative Over Time" : "Integrate Over Time",
                    0);
  // With 5 channels the list ends at 24 + 20 + 90 = 134, so the window must reach 244.
  keepToolWindowOnScreen(kToolWindow, listBottom(n) + 110);
  wssst();
  const int16_t active = ActiveChannel;
  // ActiveChannel is switched to source only while TRANSCHAN draws the list, then put back.
  ActiveChannel = source;
  SetTextStyle(KestrixFont, 13, rt::kBold);
  PrintAt(12, 18, derive ? "Select Channel for Derivative" : "Select Channel to Integrate");
  TRANSCHAN("", "", "", kListTop, 0, 6, 1);
  ActiveChannel = active;
  if (rt::controlExists(source)) rt::setButtonState(source, 2);
  const int y = listBottom(n) + 10;
  // The new-channel box appears only when the caller passes true for it.
  if (offerNewChannel) rt::FBButton(kNewChannelBox, 1, "Results to New Channel", {12, y, 220, y + 20}, 2);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(12, y + 42, "Label:");
  EFForeColor = EFBackColor = 1;
  buildef(1, kLabelField, labelOffer(source), 60, int16_t(y + 28), 300, int16_t(y + 48), 3, 0);
  rt::FBButton(kHelpButton, 1, "?", {20, y + 62, 50, y + 84}, 1);
  rt::FBButton(kOKButton, 1, "OK", {210, y + 62, 300, y + 84}, 4);
}

// The window's loop: false when the close box ended it. `source` and `toNew` follow the clicks.
bool askForChannel(int16_t& source, bool& toNew) {
  const int n = nChannels[TheFileInUse];
  for (;;) {
    const auto [a, id] = takeAction(kToolWindow);
    if (a == kActionCloseBox && id == kToolWindow) return false;
    // Buttons 1..n are the channels. Picking one deselects the previous one and replaces the label
    // field with the new channel's offer, discarding any label typed so far.
    if (a == kActionButton && id >= 1 && id <= n) {
      if (rt::controlExists(source)) rt::setButtonState(source, 1);
      source = int16_t(id);
      rt::setButtonState(source, 2);
      rt::setEditTextIn(kToolWindow, kLabelField, labelOffer(source));
      continue;
    }
    if (a == kActionButton && id == kNewChannelBox) {
      toNew = !toNew;
      rt::setControlValue(kNewChannelBox, toNew ? 1 : 0);
      continue;
    }
    if (a == kActionButton && id == kHelpButton) {
      HelpSubject = kHelpPage;
      OpenHelpBook();
      rt::setOutputWindow(kToolWindow);
      continue;
    }
    // A click in the window acts like OK.
    if ((a == kActionButton && id == kOKButton) || a == kActionWindowClick) return true;
  }
}

// Runs the edit of `source` into itself or a new channel; false when no channel could be had.
bool runEdit(EditRun& run, int16_t source, bool toNew, const std::string& typedLabel) {
  const int f = TheFileInUse;
  const std::string label = fixedLabel(typedLabel);
  int16_t dest = source;
  if (toNew) {
    if (!newChannelOrRefuse(run.step(), derive ? "Derivative" : "Integrate")) return false;
    // The channel just appended is the highest-numbered one.
    dest = nChannels[f];
  } else {
    // The backup is made only for an in-place edit, before the source data is overwritten.
    MAKEBACKUP(source);
    LastChan = source;
  }
  rt::setCursor(rt::Cursor::Wait);
  SetChannelLabel(f, dest, label);
  // The spans cover entries 0..nCases, as channelSamples does.
  const size_t n = size_t(nCases[f]) + 1;
  const std::span<const float> in(channelData(f, source), n);
  const std::span<float> out(channelData(f, dest), n);
  if (derive) sampleDifference(in, out);
  else runningSum(in, out);
  ChangedChan = dest;
  if (derive) downvip();
  else upvip();
  // complete() only sets a flag. The step is kept or withdrawn when run is destroyed at the end of
  // INTEGRATE.
  run.complete();
  MarkFileChanged(f, dest);
  raiseDataGeneration(f);
  // Mode 1 logs a channel added; mode 0 logs an edit in place.
  logEdit(toNew ? 1 : 0, dest, std::string(derive ? "derivative" : "integral") + " of channel" + rt::PSstrLong(source));
  if (toNew) {
    // The new channel becomes active, and the channel popup is rebuilt to include it.
    ActiveChannel = chanB = dest;
    MakeChannelSelectionsPopUp();
  }
  rt::setCursor(rt::Cursor::Arrow);
  return true;
}

}  // namespace

void INTEGRATE(int16_t step) {
  const int f = TheFileInUse;
  // This returns before any EditRun exists, so nothing is recorded.
  if (!slotIsOpen(f) || ActiveChannel < 1 || ActiveChannel > nChannels[f]) return;
  HelpSubject = kHelpPage;
  EditRun run(derive ? kDerivativeStep : kIntegralStep);
  const int16_t entry = ActiveChannel;
  MainDataChannel = entry;
  SecondChannel = FlowRateChannel = 0;
  int16_t source = entry;
  bool toNew = false, ran = false;
  // In replay with parameters there is no window: the active channel is edited in place under its
  // offered label.
  if (stepSuppliesParameters(step, true)) {
    ran = runEdit(run, source, false, labelOffer(source));
  } else {
    SavedHandlers savedHandlers;
    closeToolWindows();
    if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
    HideTheToolBar();
    buildWindow(source, nChannels[f] < kMaxChannels && RecordSCRIPT == 0);
    installModalHandlers();
    // The label is read before closeToolWindows removes the field.
    if (askForChannel(source, toNew)) ran = runEdit(run, source, toNew, rt::editTextIn(kToolWindow, kLabelField));
    closeToolWindows();
    RestoreTheToolBar();
    rt::setCursor(rt::Cursor::Arrow);
    // Clearing action and eventID keeps the tool window's last event from reaching the main loop.
    action = eventID = 0;
  }
  // A refusal or the close box ends here, and the destructor of run withdraws its step.
  if (!ran) return;
  // A click may have changed the source, but the active channel goes back to the one at entry.
  if (!toNew) ActiveChannel = chanB = entry;
  if (!rt::windowExists(1000 + f)) return;
  rt::bringWindowForward(1000 + f);
  // In a multi-channel view an in-place edit redraws one strip. A new channel needs the full
  // redraw with argument 1.
  if (!toNew && FileSHORTS[f][kViewModeWord] != 0) DrawONEmultichan();
  else UpdateSCREEN(toNew ? 1 : 0, 0);
}

}  // namespace qv
