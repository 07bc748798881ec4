#include "app/shell_hooks.h"

#include <string>

#include "app/chooser.h"
#include "app/dispatcher.h"
#include "scripts/replay_table.h"
#include "app/main_loop.h"
#include "core/destinations.h"
#include "core/panel_places.h"
#include "core/event_state.h"
#include "core/menu_gate.h"
#include "core/shell_hooks.h"
#include "datafiles/datafiles.h"
#include "editing/commands.h"
#include "plot/close_roads.h"
#include "plot/plot.h"
#include "respirometry/commands.h"
#include "scripts/commands.h"
#include "runtime/app.h"
#include "runtime/file_locks.h"
#include "runtime/instance_lists.h"
#include "runtime/menus.h"
#include "runtime/panels.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Save, as the File menu's: where the file came from, or where the user says when it has no
// place of its own. A save that left part of the changes unwritten (some channels or cases
// only) keeps the file open, as a cancel does.
plot::SaveOutcome saveInPlace() {
  switch (SAVEDATAFILE(0, 1, 0)) {
    case SaveResult::Saved: return plot::SaveOutcome::Saved;
    case SaveResult::Failed: return plot::SaveOutcome::Failed;
    case SaveResult::Cancelled:
    case SaveResult::Partial: break;
  }
  return plot::SaveOutcome::Cancelled;
}

// A new file asked for with the file-type chooser and loaded by the open road, whose own
// result says whether a file came in.
bool openRoadLoad() {
  SelectFileTYPE(0, 120, 200, 1, 0);
  return LOADFILE(0) == 0;
}

}  // namespace

void InstallShellHooks() {
  // A command of the table without its handler (or with two) is a fault of this build.
  if (const std::string problems = CommandBindingProblems(); !problems.empty()) {
    rt::reportFatal("The command table and its handlers disagree:\n" + problems);
    rt::exitProgram(70);
  }
  // So is a command that records a script step the replay cannot run.
  RegisterReplayOperations();
  if (const std::string problems = ReplayBindingProblems(); !problems.empty()) {
    rt::reportFatal("The command table and the replay's entries disagree:\n" + problems);
    rt::exitProgram(70);
  }
  rt::setPressTaker(loopTakesPresses);
  rt::setWaitingChain(waitingChain);
  rt::setMenuGate(toolTakesMenuChoice);
  rt::setPrintFolderSource([] { return PanelFolder("printed pages", PanelFor::Recording); });
  hooks::mainMenuHandler = HANDLEMENU;
  hooks::startupMenuHandler = StartupMenuHandler;
  hooks::mainLoopPass = MainLoopPass;
  hooks::repeatLastAnalysis = RepeatLastAnalysis;
  hooks::runCalculator = RunCalculatorOverTool;
  hooks::flashScriptStep = FLASHSCRIPTsequenceStep;
  hooks::fileInfo = FILEINFO;
  hooks::fixComments = FixCOMMENTS;
  hooks::cutBlock = CUTBLOCK;
  hooks::removeMarkersFromBlock = RemoveMarkersFromBlock;
  hooks::smoothing = SMOOTHING;
  hooks::constantVolumeWindow = ConstantVolumeRespirometry;
  hooks::selectFileType = SelectFileTYPE;
  hooks::drawPlot = DrawPlot;
  hooks::drawAllChannels = DrawALLCHANNELS;
  plot::setStandardRoads(saveInPlace, openRoadLoad);
  rt::setPrintFileCheck(MayPrintTo);
  rt::setFolderBusyQuestion(AskWhenFolderBusy);
  rt::setNoLocksNotice(TellNoLocks);
  rt::setInstanceListNotice(TellListKeptElsewhere);
}

}  // namespace qv
