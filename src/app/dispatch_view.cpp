// The commands of the View menu with its submenus, and the plot window's channel popup (menu 5).
#include <algorithm>

#include "core/colors.h"
#include "plot/menu_rules.h"
#include "core/change_mark.h"
#include "core/channel_selection.h"
#include "core/commands.h"
#include "core/menu_state.h"
#include "core/popups.h"
#include "core/undo.h"
#include "app/dispatch_internal.h"
#include "app/dispatcher.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "app/menu_bar.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "editing/commands.h"
#include "runtime/sound.h"
#include "datafiles/datafiles.h"
#include "output/commands.h"
#include "core/results_scaling.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "core/script_recorder.h"
#include "scripts/commands.h"
#include "core/script_state.h"

namespace qv::dispatch {

namespace {

// Redraws either every channel or the single plot, chosen by the file's view-mode word, so callers
// need not check which view is up.
void redrawView() {
  if (multiChannelView()) DrawALLCHANNELS(0);
  else DrawPlot(0, 0, 0, 1);
}

// Tool-bar buttons of the zoom.
void zoomButtons(bool zoomed) {
  // Without a tool bar there are no zoom buttons to update.
  if (!rt::windowExists(kToolBarWindow)) return;
  // The tool bar becomes the output window only while its controls change; the previous output
  // window is restored only if it still exists.
  const int saved = rt::outputWindow();
  rt::setOutputWindow(kToolBarWindow);
  // Control 589 is hidden in both directions; 590 is shown, and set pressed, only while zoomed.
  if (rt::controlExists(589)) rt::setControlShown(589, false);
  if (rt::controlExists(590)) {
    rt::setControlShown(590, zoomed);
    if (zoomed) rt::setButtonState(590, 1);
  }
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
}

// Zooms to the current block, clamped to the file's cases. For example, a block of 0 to 5 in 100
// cases gives 1 to 5. The block is then cleared, so the zoomed plot opens with no block.
void zoomIn() {
  const int f = TheFileInUse;
  // Without a block there is nothing to zoom to (the "+" key and the tool bar queue this too).
  if (!hasBlock() || EndBlock.inUse() < 1) return;
  FileSHORTS[f][kZoomedWord] = 1;
  // The zoom bounds must be stored before ZoomEffect, which works from them.
  zoomleft[f] = std::max<int32_t>(BeginBlock.inUse(), 1);
  zoomright[f] = std::min<int32_t>(EndBlock.inUse(), nCases[f]);
  // A one-case block would give an empty range, so it is widened by one case. For example, a block
  // of 40 to 40 becomes 40 to 41.
  if (zoomright[f] <= zoomleft[f]) zoomright[f] = std::min<int32_t>(zoomleft[f] + 1, nCases[f]);
  ZoomEffect();
  // The block is cleared only after ZoomEffect has used the zoom bounds.
  BeginBlock.inUse() = EndBlock.inUse() = 0;
  FileSHORTS[f][kBlockStateWord] = 0;
  CLEARBLOCK();
  // The menus are offered again before the redraw, so zoom-dependent items match the new state.
  offerMenus();
  redrawView();
  RestoreTheToolBar();
  zoomButtons(true);
  PlotForward();
}

void zoomOut() {
  // Only the zoom flag is cleared; zoomleft and zoomright keep their last values.
  FileSHORTS[TheFileInUse][kZoomedWord] = 0;
  offerMenus();
  redrawView();
  RestoreTheToolBar();
  zoomButtons(false);
  PlotForward();
}

void markersButton(const char* title, bool enabled) {
  // The plot window of a file is 1000 plus its slot. Its control 332 is the markers button that
  // the main loop maps to Show Markers.
  const int w = 1000 + TheFileInUse;
  if (!rt::controlExistsIn(w, 332)) return;
  const int saved = rt::outputWindow();
  rt::setOutputWindow(w);
  rt::setControlTitle(332, title);
  rt::setButtonState(332, enabled ? 1 : 0);
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
}

// "Interpolation Marker Removal": asks before the markers of interpolated spans go.
void removeInterpolationMarkers() {
  const int f = TheFileInUse;
  WarningSpec s;
  s.window = 21;
  s.title = "Interpolation Marker Removal";
  s.heading = "Warning:  ";
  s.lines = {"this can't be undone."};
  s.buttons = {"Proceed Anyway", "Cancel"};
  s.defaultButton = 2;
  s.icon = 128;
  s.sound = "bzot.mp3";
  s.left = 100;
  s.top = 150;
  s.width = 376;
  // Only the first button ("Proceed Anyway") goes on; the default is Cancel.
  if (ShowWarning(s) != 1) return;
  // The stored count is clamped so the 1-based loop below stays within the marker array.
  const int count = std::clamp<int>(FileSHORTS[f][kMarkerCountWord], 0, kMaxMarkers);
  bool removed = false;
  for (int k = 1; k <= count; ++k) {
    // Entries whose field 2 holds 199 or 200 have fields 1 and 2 zeroed. The marker count is left
    // as it was.
    if (MarkersArray[f][k][2] == 199 || MarkersArray[f][k][2] == 200) {
      MarkersArray[f][k][1] = MarkersArray[f][k][2] = 0;
      removed = true;
    }
  }
  // The markers are kept with the file: closing it now must ask before the removal is lost.
  if (removed) MarkFileChanged(f);
  // The screen is redrawn only when markers are showing; otherwise the change appears on the next
  // draw.
  if (prefsArray[kPrefShowMarkers] == 1) {
    RefreshSCREEN();
    DRAWMARKERS(0, 1);
  }
}

void toggleShowMarkers() {
  const int f = TheFileInUse;
  // TogglePrefs flips the preference first, so the branch below reads the new state.
  TogglePrefs(kPrefShowMarkers);
  if (prefsArray[kPrefShowMarkers] == 1) {
    PlotForward();
    offerCommand(Cmd::ShowMarkers);
    if (FileSHORTS[f][kMarkerCountWord] > 0) DRAWMARKERS(0, 1);
    markersButton("Hide Markers", true);
  } else {
    // Hiding markers closes this file's window 3000 plus its slot.
    rt::closeWindow(3000 + f);
    RefreshSCREEN();
    offerCommand(Cmd::ShowMarkers);
    if (multiChannelView()) RefreshPLOTBLOCK(0);
    markersButton("Show Markers", true);
  }
}

void setScaleMode(int channel, int mode) {
  // Channels outside 1 to kMaxChannels are ignored; field 4 of the channel's scaling row holds the
  // mode.
  if (channel >= 1 && channel <= kMaxChannels) scalingFactorArray[channel][4] = float(mode);
}

// Returns false: zooming never changes the channel list, so the popup is not rebuilt.
bool zoomInCommand(const CommandRun&) {
  zoomIn();
  return false;
}

bool zoomOutCommand(const CommandRun&) {
  zoomOut();
  return false;
}

bool redraw(const CommandRun&) {
  RefreshSCREEN();
  if (multiChannelView()) RefreshPLOTBLOCK(0);
  return false;
}

bool removeOverlay(const CommandRun&) {
  prefsArray[kPrefOverlay] = 0;
  RefreshSCREEN();
  return false;
}

bool multipleChannels(const CommandRun&) {
  MultiChannelDisplay(0);
  if (printblock && rt::controlExists(1)) rt::setButtonState(1, 1);
  return false;
}

bool singleChannel(const CommandRun&) {
  MultiChannelDisplay(1);
  offerCommand(Cmd::Overlay);
  return false;
}

bool plotStyles(const CommandRun&) {
  // The plot is redrawn only when SETCOLORS reports a change, but the block is drawn again
  // whatever it reports.
  const int16_t changed = SETCOLORS();
  if (hasBlock()) DrawBLOCK();
  PlotForward();
  if (changed) {
    if (multiChannelView()) {
      DrawALLCHANNELS(0);
      RefreshPLOTBLOCK(0);
    } else {
      DrawPlot(0, 0, 0, 1);
    }
  }
  ClearWINDOW41();
  return false;
}

bool plotAsHistogram(const CommandRun&) {
  // The menu state is 2 for checked and 1 for unchecked, as checkOnly uses it.
  PlotAsHistogram = PlotAsHistogram ? 0 : 1;
  FBMenu(Cmd::PlotAsHistogram, PlotAsHistogram ? 2 : 1);
  redrawView();
  return false;
}

bool allChannelValues(const CommandRun&) {
  const int f = TheFileInUse;
  AllValues = AllValues ? 0 : 1;
  if (AllValues) {
    // The channels, then where their values go; leaving the first window asks nothing more.
    if (nCases[f] > 0 && !SetUpAllValuesDisplay()) AllValues = 0;
    else if (nCases[f] > 0) DoALLVALUES(1);
  } else {
    // Turning the display off closes the value fields and repaints the screen.
    CloseValFields();
    RefreshSCREEN();
  }
  FBMenu(Cmd::AllChannelValues, AllValues ? 2 : 1);
  return false;
}

// The Markers menu: the tool-bar's markers button follows a file left without markers.
template <void (*F)()>
bool markers(const CommandRun&) {
  // F runs first, so the check sees the marker count it leaves. A file left with no markers gets a
  // disabled "Show Markers" button.
  F();
  if (FileSHORTS[TheFileInUse][kMarkerCountWord] == 0) markersButton("Show Markers", false);
  return false;
}

// Show Grid Lines and Show Zero Lines: each its preference.
template <int16_t Index>
bool gridOrZeroLines(const CommandRun& r) {
  playIfSoundsOn("longclick.mp3");
  // The menu check below follows the preference's new value.
  TogglePrefs(Index);
  RefreshSCREEN();
  FBMenu(r.row.id, prefsArray[Index] ? 2 : 1);
  return false;
}

// Screen segments and time segments: one leaves the other's item on.
template <int16_t Index, Cmd Other>
bool segments(const CommandRun& r) {
  playIfSoundsOn("longclick.mp3");
  TogglePrefs(Index);
  FBMenu(r.row.id, prefsArray[Index] ? 2 : 1);
  // Turning one kind on unchecks the other's menu item; the other preference itself is not changed
  // here.
  if (prefsArray[Index]) FBMenu(Other, 1);
  RefreshSCREEN();
  return false;
}

// The item chosen is checked, the other items of its menu are not.
void checkOnly(const CommandRow& chosen) {
  // Every row of the chosen row's menu is unchecked, then the chosen one is checked.
  for (const CommandRow& r : commandRows())
    if (r.menu == chosen.menu) FBMenu(r.id, 1);
  FBMenu(chosen.id, 2);
}

// The scaling of the active channel: items 1 to 3 are the modes 0 to 2.
bool scalingActive(const CommandRun& r) {
  // Item 4 only moves the check mark. For example, item 2 sets mode 1 on the active channel and
  // DrawAllScaleMode to 1.
  const uint16_t item = r.item;
  checkOnly(r.row);
  if (item <= 3) {
    setScaleMode(ActiveChannel, item - 1);
    DrawAllScaleMode = int16_t(item - 1);
    ScaleChangeREDRAW(ActiveChannel);
  } else if (item == 5) {
    MANUALSCALING();
  } else if (item == 6) {
    ScaleGRAPHIC();
  }
  return false;
}

// The scaling of every channel: items 1 to 3 are the modes 0 to 2.
bool scalingAll(const CommandRun& r) {
  const uint16_t item = r.item;
  checkOnly(r.row);
  // Only the file's own channels, 1 to nChannels, get the mode; ScaleChangeREDRAW(0) then redraws
  // them all.
  for (int c = 1; c <= nChannels[TheFileInUse]; ++c) setScaleMode(c, item - 1);
  DrawAllScaleMode = int16_t(item - 1);
  ScaleChangeREDRAW(0);
  return false;
}

// Show Comments and Show Block Instructions.
template <int16_t Index>
bool commentsOrBlocks(const CommandRun& r) {
  playIfSoundsOn("longclick.mp3");
  TogglePrefs(Index);
  const bool comments = r.row.id == Cmd::ShowComments;
  // Preference 2 hides the comments (their item is checked while they show); preference 20
  // shows the block instructions.
  if (prefsArray[Index]) {
    FBMenu(r.row.id, comments ? 1 : 2);
    upvip();
  } else {
    FBMenu(r.row.id, comments ? 2 : 1);
    downvip();
    if (!comments) rt::closeWindow(2002);
  }
  // Both branches reopen the block window and redraw the comments, so each toggle repaints them.
  OPENBLOCKWINDOW();
  if (hasBlock()) DrawBLOCK();
  DRAWCOMMENTS();
  // When preference 2 is on, the comments' window 3 is closed after the redraw.
  if (comments && prefsArray[Index]) rt::closeWindow(3);
  PlotForward();
  return false;
}

// Items 1 to 5 are four to eight digits.
bool significantDigits(const CommandRun& r) {
  rt::playSound("click.mp3");
  // Item 1 gives 4 digits and item 5 gives 8; the runtime's float formatting follows the same
  // value.
  SignificantFigures = int16_t(r.item + 3);
  rt::gFBFloatMaxDigits = SignificantFigures;
  checkOnly(r.row);
  return false;
}

bool changeChannel(const CommandRun& r) {
  const uint16_t item = r.item;
  const int f = TheFileInUse;
  // The previous channel is saved before any change, so DrawNewChan runs only when the channel
  // really moved.
  old = ActiveChannel;
  // With the option key held, or overlay colour red at 1, the pick marks an overlay channel
  // instead of switching.
  const bool overlayPick = rt::optionKeyDown() || OverlayColor[0].red == 1;
  const int n = nChannels[f];
  if (!overlayPick) {
    // An item outside 1 to the channel count leaves the active channel, and the recorded script,
    // untouched.
    if (item >= 1 && int(item) <= n) {
      ActiveChannel = int16_t(item);
      RecordScriptStep(stepOf(Cmd::ChangeChannel), {float(item)});
      if (multiChannelView()) wssst();
    }
    if (multiChannelView()) MultiChannelIndicator();
    if (ActiveChannel != old) DrawNewChan(1);
    return false;
  }
  // Overlay flags sit at 42 plus the channel; at most one is set, so each pick replaces the last
  // overlay.
  for (int c = 1; c <= n; ++c) OverlayArray[f][42 + c] = 0;
  if (item >= 1 && int(item) <= n) OverlayArray[f][42 + item] = 1;
  ChannelSelectControlFlag = -99;
  // The overlay is drawn with scale mode 0, and the user's mode is restored afterwards.
  const int16_t savedMode = DrawAllScaleMode;
  DrawAllScaleMode = 0;
  DrawOVERLAY();
  DrawAllScaleMode = savedMode;
  FindMinMax();
  rt::colorNumber(7);
  EndBeep();
  PlotForward();
  return false;
}

// clang-format off
constexpr CommandBinding kBindings[] = {
  {Cmd::ShowMarkers, markers<toggleShowMarkers>},
  {Cmd::InsertMarkers, markers<InsertMarker>},
  {Cmd::RemoveMarkersInBlock, markers<RemoveMarkersFromBlock>},
  {Cmd::RemoveInterpolationMarkers, markers<removeInterpolationMarkers>},
  {Cmd::ExportMarkers, markers<PrintMarkersToFile>},
  {Cmd::ShowNotes, markers<ShowNotes>},
  {Cmd::GridLines, gridOrZeroLines<11>},
  {Cmd::ZeroLines, gridOrZeroLines<13>},
  {Cmd::ScreenSegments, segments<12, Cmd::TimeSegments>},
  {Cmd::TimeSegments, segments<19, Cmd::ScreenSegments>},
  {Cmd::ActiveHighResolution, scalingActive},
  {Cmd::ActiveIncludeZero, scalingActive},
  {Cmd::ActiveNormalScaling, scalingActive},
  {Cmd::ActiveManualScaling, scalingActive},
  {Cmd::ActiveInteractiveScaling, scalingActive},
  {Cmd::AllHighResolution, scalingAll},
  {Cmd::AllIncludeZero, scalingAll},
  {Cmd::AllNormalScaling, scalingAll},
  {Cmd::ZoomIn, zoomInCommand},
  {Cmd::ZoomOut, zoomOutCommand},
  {Cmd::Redraw, redraw},
  {Cmd::Overlay, call<OVERLAY>},
  {Cmd::RemoveOverlay, removeOverlay},
  {Cmd::ShowComments, commentsOrBlocks<2>},
  {Cmd::ShowBlockInstructions, commentsOrBlocks<20>},
  {Cmd::MultipleChannels, multipleChannels},
  {Cmd::SingleChannel, singleChannel},
  {Cmd::PlotStyles, plotStyles},
  {Cmd::PlotAsHistogram, plotAsHistogram},
  {Cmd::AllChannelValues, allChannelValues},
  {Cmd::DigitsFour, significantDigits},
  {Cmd::DigitsFive, significantDigits},
  {Cmd::DigitsSix, significantDigits},
  {Cmd::DigitsSeven, significantDigits},
  {Cmd::DigitsEight, significantDigits},
  {Cmd::ChangeChannel, changeChannel},
};
// clang-format on

}  // namespace

// Each command here must appear in no other binding list. The dispatcher reports any row bound
// twice or never.
std::span<const CommandBinding> viewBindings() { return kBindings; }

}  // namespace qv::dispatch
