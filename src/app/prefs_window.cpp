// The preferences window: the tab control and fixed buttons, the event loop, and the steps of
// closing it.
#include <string>

#include "app/dispatcher.h"
#include "core/help.h"
#include "app/menu_bar.h"
#include "app/prefs_window.h"
#include "core/color_dialog.h"
#include "core/command_table.h"
#include "core/commands.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/images.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/prefs_controls.h"
#include "core/prefs_file.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "plot/plot.h"
#include "runtime/clock.h"
#include "runtime/events.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// These fixed buttons lie outside the id range DRAWPREFERENCEBUTTONS removes, so they stay up
// across page changes. The exception is 335, which showPage removes.
constexpr int16_t kHelpButton = 334, kExport = 340, kImport = 341, kStore = 332, kDone = 333, kPlotStyle = 335;
// The help subject of each tab is indexed by page number, and index 0 is unused. A page outside
// 1..4 falls back to page 1's subject.
constexpr int16_t kHelpOfPage[5] = {0, 261, 263, 262, 264};

// The plot window of the file in use, when an open file has one (0 otherwise): from the
// start-up chooser there is none, and nothing may be drawn for a slot without a file.
int openPlotWindow() {
  const int f = TheFileInUse;
  return slotIsOpen(f) && rt::windowExists(1000 + f) ? 1000 + f : 0;
}

void drawGears() {
  rt::setOutputWindow(kPrefsWindow);
  DrawThisImage(CreateCGImageFromBundleResource("DUdoderi", "gears.png"), 10, 5, 100, 83);
}

void buildWindow() {
  BuildWINDOW(kPrefsWindow, "User Preferences", 10, 90, 640, 460, 6);
  rt::FBTabControl(kPrefsTabs, {"Appearance, Sounds", " Fonts, Plots ", "File Handling", " Operations "},
                   {110, 8, 620, 34}, 1);
  rt::FBButton(kHelpButton, 1, "?", {130, 343, 165, 363}, 1);
  rt::FBButton(kExport, 1, "Export", {180, 343, 280, 363}, 1);
  rt::FBButton(kImport, 1, "Import...", {290, 343, 390, 363}, 1);
  rt::FBButton(kStore, 1, "Store Preferences", {405, 343, 530, 363}, 1);
  rt::FBButton(kDone, 1, "Done", {540, 343, 615, 363}, 4);
}

// Three ticks at 60 per second give 50 ms.
void wait50ms() { rt::waitUntilTick(rt::TickCount() + 3); }

// The plot window's markers button and the Markers menu item show prefsArray[kPrefShowMarkers].
void showMarkersChoice() {
  // Only the value 1 counts as shown; any other value gives "Show Markers".
  const bool shown = prefsArray[kPrefShowMarkers] == 1;
  FBMenu(Cmd::ShowMarkers, shown ? 2 : 1);
  const int w = openPlotWindow();
  // Without a plot window or its control 332, only the menu item is updated. The previous output
  // window is restored only if it still exists.
  if (!w || !rt::controlExistsIn(w, 332)) return;
  const int saved = rt::outputWindow();
  rt::setOutputWindow(w);
  rt::setControlTitle(332, shown ? "Hide Markers" : "Show Markers");
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
}

// The View menu's switches that an imported record replaces.
void showImportedSwitches() {
  showMarkersChoice();
  FBMenu(Cmd::GridLines, prefsArray[kPrefGridLines] ? 2 : 1);
  FBMenu(Cmd::ZeroLines, prefsArray[kPrefZeroLines] ? 2 : 1);
  FBMenu(Cmd::ScreenSegments, prefsArray[kPrefScreenSegments] ? 2 : 1);
  FBMenu(Cmd::TimeSegments, prefsArray[kPrefTimeSegments] ? 2 : 1);
  FBMenu(Cmd::ShowComments, prefsArray[kPrefShowComments] ? 2 : 1);
}

void redrawPlotOfFileInUse() {
  const int w = openPlotWindow();
  if (!w) return;
  rt::setOutputWindow(w);
  // A nonzero view mode draws all channels; otherwise the single plot is drawn.
  if (FileSHORTS[TheFileInUse][kViewModeWord] != 0) DrawALLCHANNELS(0);
  else DrawPlot(0, 0, 0, 1);
}

void importSettings() {
  // After the settings are loaded, the plot and the View menu switches are brought into line with
  // them. The preferences window is then brought forward again.
  GetSettings(1);
  redrawPlotOfFileInUse();
  showImportedSwitches();
  rt::bringWindowForward(kPrefsWindow);
  rt::setOutputWindow(kPrefsWindow);
}

// "Plot Style...": the colour dialog, then the plot in the colours it left.
void plotStyles() {
  const int16_t changed = SETCOLORS();
  // The plot is redrawn only when SETCOLORS reports a change and a plot window exists. A selected
  // block (state 2) is drawn before the rest.
  if (changed && openPlotWindow()) {
    const int f = TheFileInUse;
    if (FileSHORTS[f][kBlockStateWord] == 2) DrawBLOCK();
    PlotForward();
    if (FileSHORTS[f][kViewModeWord] != 0) {
      DrawALLCHANNELS(0);
      RefreshPLOTBLOCK(0);
    } else {
      DrawPlot(0, 0, 0, 1);
    }
  }
  rt::bringWindowForward(kPrefsWindow);
  rt::setOutputWindow(kPrefsWindow);
}

void showPage(int16_t page) {
  // These three ids lie outside the range DRAWPREFERENCEBUTTONS removes, so they are removed here
  // first.
  for (int id : {kPlotStyle, int16_t(300), int16_t(301)}) rt::removeControl(id);
  DRAWPREFERENCEBUTTONS(page);
}

// A page control: its setting first, then what the window does about it.
void pageControl(int id) {
  // ApplyPreferenceControl changes the setting and returns the follow-up the window then carries
  // out.
  switch (ApplyPreferenceControl(id)) {
    case PrefsFollowUp::NormalSounds:
      wsst();
      bup();
      break;
    case PrefsFollowUp::StrangeSounds:
      // There is a short pause before the sound plays.
      wait50ms();
      playIfSoundsOn("skid.mp3");
      scream();
      break;
    case PrefsFollowUp::BlockBeep:
      wait50ms();
      playIfSoundsOn("lobeep.mp3");
      break;
    case PrefsFollowUp::FrontAgain: rt::bringWindowForward(kPrefsWindow); break;
    case PrefsFollowUp::QuartzWarning: QuartzWarning(); break;
    case PrefsFollowUp::SpreadsheetWarning: xlsFileWarning(); break;
    case PrefsFollowUp::RedrawSample: PrintExampleWindowLabels(); break;
    case PrefsFollowUp::TextFont: {
      // ChooseTextFont returns the chosen name, and the first font button is retitled with it.
      const std::string name = ChooseTextFont(id);
      if (rt::controlExists(105)) rt::setControlTitle(105, name + "     (best; available on all systems) ");
      break;
    }
    // Nothing is done here for a markers change; SETPREFERENCES records clicks on 27 and 28 and
    // applies them after closing.
    case PrefsFollowUp::MarkersChanged:
    case PrefsFollowUp::None:
    case PrefsFollowUp::NotAPageControl: break;
  }
}

// Leaving: the markers of the plot brought into line with the default the user left.
void applyMarkersDefault() {
  const int w = openPlotWindow();
  // When markers are shown, the plot is brought forward and markers are drawn only if the file has
  // any. When they are hidden, the whole screen is refreshed. In both cases the menu item and the
  // button are updated.
  if (prefsArray[kPrefShowMarkers] == 1) {
    if (w) {
      PlotForward();
      if (FileSHORTS[TheFileInUse][kMarkerCountWord] > 0) DRAWMARKERS(0, 1);
    }
  } else if (w) {
    RefreshSCREEN();
  }
  showMarkersChoice();
}

}  // namespace

void SETPREFERENCES() {
  SavedHandlers savedHandlers;
  // The toolbar is hidden while the window is up and restored at the end. The window opens on page
  // 1.
  HideTheToolBar();
  buildWindow();
  int16_t page = 1;
  DRAWPREFERENCEBUTTONS(page);
  SetThePreferenceButtons();
  drawGears();
  installModalHandlers();
  bool markersChanged = false;
  bool done = false;
  while (!done) {
    const auto [a, id] = takeAction(kPrefsWindow);
    // Quit chosen meanwhile ends the window as Done; the main loop then quits.
    if (gQuitPending) break;
    rt::setOutputWindow(kPrefsWindow);
    // The window's close box ends it the same way as Done.
    if (a == kActionCloseBox && id == kPrefsWindow) {
      done = true;
    } else if (a == kActionButton) {
      switch (id) {
        case kPrefsTabs:
          // The page follows the value of the tab control.
          page = int16_t(rt::controlValue(kPrefsTabs));
          showPage(page);
          break;
        case kHelpButton:
          HelpSubject = kHelpOfPage[page >= 1 && page <= 4 ? page : 1];
          OpenHelpBook();
          rt::bringWindowForward(kPrefsWindow);
          break;
        case kStore: SaveSettings(0); break;
        case kExport: SaveSettings(1); break;
        case kImport: importSettings(); break;
        case kDone: done = true; break;
        case kPlotStyle: plotStyles(); break;
        default:
          // 27 and 28 are the Hidden and Visible marker radios. A click on either is remembered so
          // the plot's markers can be updated after the window closes.
          if (id == 27 || id == 28) markersChanged = true;
          pageControl(id);
          break;
      }
    }
    // After each action the control states and gears are redrawn, except once the window is
    // ending.
    if (!done && rt::windowExists(kPrefsWindow)) {
      rt::setOutputWindow(kPrefsWindow);
      SetThePreferenceButtons();
      drawGears();
    }
  }
  // Pending events are discarded before the closing sound plays and the window closes.
  rt::FlushEvents();
  playIfSoundsOn("piiing.mp3");
  rt::closeWindow(kPrefsWindow);
  // The markers default is applied after the window has closed, so the drawing goes to the plot
  // window.
  if (markersChanged) applyMarkersDefault();
  RestoreTheToolBar();
}

void xlsFileWarning() {
  WarningSpec s;
  s.window = 212;
  s.title = "Excel format warning";
  s.heading = "Caution: ";
  // The three sentences, broken to the window's width.
  s.lines = {"Kestrix tab-delimited files with the extension '.xls'  may",
             "be flagged as suspicious by Excel (since they do not use",
             "standard Excel binary format).    If so, you may get a",
             "warning message when you open these files, which you can",
             "ignore.",
             "Comma-separated files (.csv) do not have this issue."};
  s.buttons = {"Close"};
  s.sound = "bzot.mp3";
  s.left = 100;
  s.top = 200;
  s.width = 495;
  // The warning ends on a click in its window as well as by its button.
  s.endsOnWindowClick = true;
  ShowWarning(s);
  // Output is set back to the preferences window for the drawing that follows.
  rt::setOutputWindow(kPrefsWindow);
}

void QuartzWarning() {
  WarningSpec s;
  s.window = 212;
  s.title = "Drawing Speed Warning";
  s.heading = "Caution: ";
  s.lines = {"Quartz-only drawing will be a little", " slow for big files ( > 2 million samples)"};
  // This warning has no buttons; it ends by a click in its window.
  s.buttons = {};
  s.sound = "bzot.mp3";
  s.left = 150;
  s.top = 200;
  s.width = 395;
  s.endsOnWindowClick = true;
  ShowWarning(s);
  rt::setOutputWindow(kPrefsWindow);
}

}  // namespace qv
