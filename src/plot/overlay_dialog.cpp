// View > Overlay: which channels are drawn over the active one, and how.
#include "core/channel_selection.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/shell_hooks.h"
#include "core/sounds.h"
#include "core/open_rules.h"
#include "plot/block_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/windows.h"

namespace qv {

// When non-zero, the colour legend is shown after a custom overlay choice.
int16_t showcolorlegend = 0;

namespace {

constexpr int kOptionsWindow = 14, kChannelWindow = 10, kResults = 4;
enum OverlayOption { kThisPlotOnly = 1, kAllPlots, kDashed, kLegend, kSelectionOK };

void buildOptionsWindow() {
  const rt::Rect p = rt::windowContentRect(plot::kPlotWindowBase + TheFileInUse);
  BuildWINDOW(kOptionsWindow, "Overlay Lines and Persistance", int16_t(p.left + 80), int16_t(p.top + 80),
              int16_t(p.left + 380), int16_t(p.top + 250), 6);
  SetTextStyle(KestrixFont, 12, 0);
  // Button state 2 marks the option in force; exactly one of the two overlay options starts in
  // state 2.
  rt::FBButton(kThisPlotOnly, prefsArray[kPrefOverlay] ? 1 : 2, "Overlay on This Plot Only", {20, 14, 280, 34}, 3);
  rt::FBButton(kAllPlots, prefsArray[kPrefOverlay] ? 2 : 1, "Overlay on All Subsequent Plots", {20, 40, 280, 60}, 3);
  rt::FBButton(kDashed, prefsArray[kPrefDashedOverlay] ? 2 : 1, "Use Dashed Overlay Lines", {20, 74, 280, 94}, 2);
  rt::FBButton(kLegend, showcolorlegend ? 2 : 1, "Display Color Legend", {20, 100, 280, 120}, 2);
  rt::FBButton(kSelectionOK, 1, "Selection OK", {150, 136, 280, 160}, 4);
}

void runOptionsWindow() {
  SavedHandlers handlers;
  installModalHandlers();
  buildOptionsWindow();
  for (bool done = false; !done;) {
    const auto [a, id] = takeAction(kOptionsWindow);
    if (a == kActionButton && (id == kThisPlotOnly || id == kAllPlots)) {
      prefsArray[kPrefOverlay] = id == kAllPlots ? 1 : 0;
      // Both buttons are set together so that exactly one overlay option stays in state 2.
      rt::setButtonStateIn(kOptionsWindow, kThisPlotOnly, prefsArray[kPrefOverlay] ? 1 : 2);
      rt::setButtonStateIn(kOptionsWindow, kAllPlots, prefsArray[kPrefOverlay] ? 2 : 1);
    } else if (a == kActionButton && id == kDashed) {
      TogglePrefs(kPrefDashedOverlay);
    } else if (a == kActionButton && id == kLegend) {
      showcolorlegend = showcolorlegend ? 0 : 1;
    } else if ((a == kActionButton && id == kSelectionOK) || (a == kActionWindowClick && id != kOptionsWindow) ||
               (a == kActionCloseBox && id == kOptionsWindow)) {
      done = true;
    }
  }
  rt::closeWindow(kOptionsWindow);
}

}  // namespace

void OVERLAY() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(plot::kPlotWindowBase + f)) return;
  // DrawOVERLAY sets ScaleMode for each channel, so the user's mode is restored after drawing.
  const int16_t savedMode = ScaleMode;
  ChannelSelectControlFlag = -99;
  HideTheToolBar();
  const int16_t result = SELECTCHANNELS("Overlay Channel Selection", ActiveChannel, kSelectNone, 0, kModeOverlay);
  RestoreTheToolBar();
  // A cleared selection closes the channel and results windows, turns the overlay off and redraws
  // the whole screen.
  if (result == kSelectionCleared) {
    rt::closeWindow(kChannelWindow);
    rt::closeWindow(kResults);
    prefsArray[kPrefOverlay] = 0;
    RefreshSCREEN();
  } else {
    rt::closeWindow(kOptionsWindow);
    // Without the custom choice the defaults apply: dashed lines, no legend, and the overlay kept
    // on later plots.
    if (!CustomOverlay) {
      prefsArray[kPrefDashedOverlay] = 1;
      showcolorlegend = 0;
      prefsArray[kPrefOverlay] = 1;
    } else {
      runOptionsWindow();
      // The legend is shown through the file-info hook with flag 0.
      if (showcolorlegend) hooks::call(hooks::fileInfo, "", "", "", int16_t(0));
    }
    // The multi-channel view is redrawn as a whole; the single-trace view is redrawn without the
    // overlay, then the overlay is drawn on top.
    if (FileSHORTS[f][kViewModeWord] != 0) {
      RefreshSCREEN();
    } else {
    // A fresh picture first: channels taken out of the overlay must not stay drawn.
    DrawPlot(1, 0, 0, 1);
    DrawOVERLAY();
    }
  }
  ScaleMode = savedMode;
  FindMinMax();
  // The event state is cleared and the queue flushed so the dialog's last click does not reach the
  // plot.
  action = eventID = 0;
  rt::FlushEvents();
  rt::penNormal();
  rt::foreColor({0, 0, 0});
  EndBeep();
  PlotForward();
}

}  // namespace qv
