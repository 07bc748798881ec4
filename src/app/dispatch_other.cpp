// The commands of the Script, Window, Special and Help menus.
#include "app/shell_hooks.h"
#include "calculators/commands.h"
#include "core/channel_selection.h"
#include "core/commands.h"
#include "core/popups.h"
#include "core/undo.h"
#include "app/dispatch_internal.h"
#include "app/dispatcher.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "app/menu_bar.h"
#include "plot/menu_rules.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/windows.h"
#include "core/script_recorder.h"
#include "scripts/commands.h"
#include "scripts/script_steps.h"
#include "core/script_state.h"
#include "thermoreg/commands.h"
#include "transforms/commands.h"

namespace qv::dispatch {

namespace {

// Unlike the colour dialog, this count is not held to 40; it is 0 when no file is in use.
int16_t channelsOfFileInUse() { return fileInUse() ? nChannels[TheFileInUse] : 0; }

// The three ways to run a script; the one running is checked.
constexpr Cmd kScriptRuns[] = {Cmd::RunScriptAllFiles, Cmd::RunScriptFirstManual, Cmd::RunScriptOneFile};

// ScriptRunOnce becomes 1 for All Files, 0 for First Manual and 100 for One File. Only the chosen
// run item is checked. A multi-channel view is switched to a single plot of channel 1 and redrawn;
// otherwise only the time and date line is redrawn.
bool runScript(const CommandRun& r) {
  const Cmd run = r.row.id;
  RunScript = 1;
  ScriptStopNote.clear();
  upvip();
  ScriptRunOnce = run == Cmd::RunScriptAllFiles ? 1 : run == Cmd::RunScriptFirstManual ? 0 : 100;
  for (Cmd c : kScriptRuns) FBMenu(c, c == run ? 2 : 1);
  if (multiChannelView()) {
    FileSHORTS[TheFileInUse][kViewModeWord] = 0;
    ActiveChannel = 1;
    FindMinMax();
    DrawPlot(0, 0, 0, 1);
  } else {
    DRAWTIMEDATE();
  }
  return false;
}

// The channel count at the start of recording is kept for the script's steps. The Record item is
// disabled while recording runs.
bool recordScript(const CommandRun&) {
  InitialNumberOfScriptOperationChannels = channelsOfFileInUse();
  FBMenu(Cmd::RecordScript, 0);
  playIfSoundsOn("longclick.mp3");
  RecordSCRIPT = 1;
  RunScript = 0;
  ScriptStopNote.clear();
  // A loaded or replayed script leaves ScriptCOUNT at 0: its steps tell whether one exists.
  if (scriptExists()) CheckScriptRecording();
  else ScriptCOUNT = 0;
  // CheckScriptRecording may clear RecordSCRIPT; in that case the Record item is enabled again.
  if (!RecordSCRIPT) FBMenu(Cmd::RecordScript, 1);
  DRAWTIMEDATE();
  return false;
}

// Stops recording. Control 52 is removed from the plot window, All Files is checked as the run
// mode, the other run items and Save are enabled, and the script is armed for every file.
bool haltRecording(const CommandRun&) {
  FBMenu(Cmd::RecordScript, 1);
  playIfSoundsOn("longclick.mp3");
  PlotForward();
  const int w = 1000 + TheFileInUse;
  // The control is removed only when it exists, and only after its window is made the output
  // window.
  if (rt::controlExistsIn(w, 52)) {
    rt::setOutputWindow(w);
    rt::removeControl(52);
  }
  FBMenu(Cmd::RunScriptAllFiles, 2);
  FBMenu(Cmd::RunScriptFirstManual, 1);
  FBMenu(Cmd::RunScriptOneFile, 1);
  FBMenu(Cmd::SaveScript, 1);
  ArmScriptForEveryFile();
  DRAWTIMEDATE();
  return false;
}

// A failed load returns without touching the run mode or the view. A loaded script starts in mode
// 0 and is shown at once.
bool loadScript(const CommandRun&) {
  if (!LoadScriptFromFile()) return false;
  InitialNumberOfScriptOperationChannels = channelsOfFileInUse();
  if (fileInUse()) RefreshSCREEN();
  ScriptRunOnce = 0;
  VIEWSCRIPT();
  return false;
}

bool saveScript(const CommandRun&) {
  SaveSCRIPTtoFile();
  RefreshSCREEN();
  return false;
}

// All run items lose their check and Interrupt gets one. ScriptRunOnce is left as it was.
bool interruptScript(const CommandRun&) {
  RunScript = 0;
  ScriptStopNote.clear();
  for (Cmd c : kScriptRuns) FBMenu(c, 1);
  DRAWTIMEDATE();
  FBMenu(Cmd::InterruptScript, 2);
  return false;
}

// With the script gone, Save and the three run items are disabled, while Record and Interrupt are
// enabled again.
bool clearScript(const CommandRun&) {
  ClearSCRIPT();
  Rip();
  RunScript = 0;
  ScriptStopNote.clear();
  FBMenu(Cmd::RecordScript, 1);
  FBMenu(Cmd::InterruptScript, 1);
  FBMenu(Cmd::SaveScript, 0);
  for (Cmd c : kScriptRuns) FBMenu(c, 0);
  DRAWTIMEDATE();
  ScriptRunOnce = 0;
  return false;
}

// Turning quiet runs off also calls wssst().
bool quietScriptRuns(const CommandRun&) {
  TogglePrefs(kPrefQuietScripts);
  if (prefsArray[kPrefQuietScripts]) {
    FBMenu(Cmd::QuietScriptRuns, 2);
  } else {
    FBMenu(Cmd::QuietScriptRuns, 1);
    wssst();
  }
  return false;
}

// For example, with slots 0 and 3 open, item 2 chooses slot 3. The checks on menu items 1 to 20
// are cleared before the chosen item is checked.
bool windowOfFile(const CommandRun& r) {
  const uint16_t item = r.item;
  // Item n is the n-th open file in slot order; the count stops at the last file slot.
  const int16_t slot = SlotOfOpenFile(item);
  // No open file for this item: nothing changes, the menu marks included.
  if (slot < 0) return false;
  for (int16_t i = 1; i <= 20; ++i) FBMenu(kWindowMenu, i, 1);
  FBMenu(kWindowMenu, int16_t(item), 2);
  switchFileInUse(slot);
  rt::bringWindowForward(1000 + slot);
  // The pending action and event id are cleared before the tool bar, the comments and the menus
  // are drawn for the new file.
  action = eventID = 0;
  ActiveChannel = rememberedChannel(slot);
  MakeChannelSelectionsPopUp();
  ToolBar();
  DRAWCOMMENTS();
  SETMENU(1);
  if (multiChannelView()) MultiChannelChanSelectWindow(1);
  return false;
}

bool expressionEvaluator(const CommandRun&) {
  ExpressionEvaluator(0);
  return false;
}

// Mode 0 is Metabolic Allometry and mode 1 is Minimum Flowrates.
template <int16_t Mode>
bool metabolism(const CommandRun&) {
  METABOLISM(Mode);
  return false;
}

// The menu item number is passed through to HelpMenuPick, which tells the help pages apart by it.
bool helpPick(const CommandRun& r) {
  HelpMenuPick(int16_t(r.item));
  return false;
}

// clang-format off
constexpr CommandBinding kBindings[] = {
  {Cmd::RecordScript, recordScript},
  {Cmd::HaltRecording, haltRecording},
  {Cmd::LoadScript, loadScript},
  {Cmd::ViewScript, call<VIEWSCRIPT>},
  {Cmd::SaveScript, saveScript},
  {Cmd::RunScriptAllFiles, runScript},
  {Cmd::RunScriptFirstManual, runScript},
  {Cmd::RunScriptOneFile, runScript},
  {Cmd::InterruptScript, interruptScript},
  {Cmd::ClearScript, clearScript},
  {Cmd::QuietScriptRuns, quietScriptRuns},
  {Cmd::WindowOfFile, windowOfFile},
  {Cmd::SimpleMath, call<SIMPLECALC>},
  {Cmd::SimpleRegression, call<SimpleRegression>},
  {Cmd::ExpressionEvaluator, expressionEvaluator},
  {Cmd::StpAdjustment, call<STPflowAdjust>},
  {Cmd::AltitudePressure, call<ALTITUDE>},
  {Cmd::AltitudeSimulation, call<AltitudeSimulation>},
  {Cmd::PartialPressures, call<PO2CALC>},
  {Cmd::DissolvedOxygen, call<DissolvedO2CALC>},
  {Cmd::MetabolicAllometry, metabolism<0>},
  {Cmd::MinimumFlowrates, metabolism<1>},
  {Cmd::ChamberWashout, call<ChamberWashout>},
  {Cmd::Q10Adjustment, call<Q10adjust>},
  {Cmd::ClosedSystem, call<ClosedSystemRespirometry>},
  {Cmd::Ventilation, call<VENTILATION>},
  {Cmd::ThermoregulatoryCosts, call<ComputeThermoregulationCosts>},
  {Cmd::DayOfTheYear, call<DayOfTheYear>},
  {Cmd::Sunrise, call<Sunrise>},
  {Cmd::UnitConversions, call<UnitCONVERSIONS>},
  {Cmd::HelpBook, helpPick},
  {Cmd::ToolbarKey, helpPick},
  {Cmd::MakerWebsite, helpPick},
  {Cmd::MailToMaker, helpPick},
};
// clang-format on

}  // namespace

std::span<const CommandBinding> otherBindings() { return kBindings; }

}  // namespace qv::dispatch

namespace qv {

namespace {

// A calculator of the Special menu, with the help subject its row names or without.
bool runCalculator(uint16_t item, bool withHelp) {
  // Returns false, running nothing, when the Special menu has no row at this item or the row is
  // not marked overTools. The help subject is set only when asked for and the row's help is
  // non-zero.
  const CommandRow* r = commandAt(kSpecialMenu, item);
  if (!r || !r->overTools) return false;
  if (withHelp && r->help) HelpSubject = r->help;
  RunCommandHandler(r->id);
  return true;
}

}  // namespace

// A calculator opened over a tool window from the Special menu: the tool window's help subject
// is left as it is.
bool RunCalculatorOverTool(uint16_t item) { return runCalculator(item, false); }

// Unlike RunCalculatorOverTool, this sets the help subject to the calculator's own when its row
// names one.
bool RunCalculator(uint16_t item) { return runCalculator(item, true); }

}  // namespace qv
