// The commands of the File menu and its submenus, of the application menu, and Quit.
#include <string>

#include "app/about.h"
#include "app/chooser.h"
#include "core/colors.h"
#include "app/dispatch_internal.h"
#include "app/dispatcher.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "app/menu_bar.h"
#include "core/menu_state.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "datafiles/datafiles.h"
#include "core/unsaved_changes.h"
#include "output/commands.h"
#include "core/output_state.h"
#include "core/open_rules.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/app.h"
#include "runtime/clock.h"
#include "runtime/events.h"
#include "runtime/scripted.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv::dispatch {

namespace {

// The open road changes the set of open files: the Window menu follows.
void openRoad() {
  FILELOADING();
  FIxWINDOWSmenu();
}

// Asks about one changed file, with that file in use and its plot window in front. False
// when the Quit is to stop here (Cancel, or a save that did not go through). A save of only
// part of the file leaves changes unsaved: the question comes again.
bool mayQuitLeaving(int16_t slot) {
  switchFileInUse(slot);
  ActiveChannel = rememberedChannel(slot);
  PlotForward();
  for (;;) {
    const CheckDumpAnswer answer = CHECKDUMP(slot);
    if (answer == CheckDumpAnswer::DontSave) return true;
    if (answer != CheckDumpAnswer::Save) return false;
    const SaveResult saved = SAVEDATAFILE(1, 0, 0);
    if (saved != SaveResult::Partial) return saved == SaveResult::Saved;
  }
}

// "Data Output": says where results go and how to send them; it goes away by itself.
void dataOutputNotice(const std::string& name) {
  BuildWINDOW(15, "Data Output", 55, 110, 485, 215, 262);
  WARNINGSTRIPES(1, 10, 33, 5);
  DrawIcon(129, 20, 40);
  SetTextStyle(KestrixFont, 16, 0);
  rt::foreColor(RGBblack);
  PrintAt(65, 35, "Results will be sent to a  ");
  rt::foreColor(RGBblue);
  rt::drawString(name);
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 13, 0);
  PrintAt(65, 58, "To save results, press the 'P' key");
  PrintAt(65, 76, "in the window that shows them");
  rt::FBButton(1, 1, "Proceed", {330, 70, 420, 92}, 4);
  playIfSoundsOn("brrrp.mp3");
  const uint32_t deadline = rt::TickCount() + 240;
  if (rt::script::active()) {
    // Scripted runs do not wait on the clock; the notice closes at its deadline.
    rt::waitUntilTick(deadline);
  } else {
    installModalHandlers();
    const auto late = [deadline] { return rt::TickCount() >= deadline; };
    for (;;) {
      const int a = takeAction(15, late).action;
      if (a == kActionNone || a == kActionButton || a == kActionWindowClick || a == kActionCloseBox || a == kActionKey) break;
    }
  }
  rt::closeWindow(15);
}

}  // namespace

void quit(int16_t menu) {
  gQuitPending = false;
  // Every open file with unsaved changes is offered for saving, each in front in its turn.
  for (int16_t s = 0; s < 20; ++s) {
    if (nCases[s] <= 0 || nChannels[s] <= 0 || FileSHORTS[s][kChangeMarkWord] == 0) continue;
    if (!mayQuitLeaving(s)) {
      if (menu == 0) RefreshSCREEN();
      return;
    }
  }
  rt::closeWindow(41);
  if (menu == kFileMenu) KillMCHpictures(0);
  rt::exitProgram(0);
}

namespace {

bool open(const CommandRun&) {
  TypeOfFile = kOpenOwnFile;
  openRoad();
  return false;
}

// Save (in place) and Save As.
template <bool As>
bool save(const CommandRun&) {
  const int16_t f = TheFileInUse;
  if (As) EndBeep();
  const int16_t keptChannel = ActiveChannel;
  const int32_t keptCases = nCases[f];
  const SaveResult saved = SAVEDATAFILE(As ? 1 : 0, As ? 0 : 1, 0);
  ActiveChannel = keptChannel;
  nCases[f] = keptCases;
  if (As) rt::closeWindow(5);
  // A save the person cancelled changed nothing, the plot's title included.
  if (saved != SaveResult::Cancelled) RestoreWindowName();
  if (As) SaveAsBigENDIAN = 0;
  return false;
}

bool closeFile(const CommandRun&) {
  CloseThisPlotWindow(TheFileInUse);
  FIxWINDOWSmenu();
  return false;
}

bool closeSeveral(const CommandRun&) {
  SelectWhichFileToClose();
  FIxWINDOWSmenu();
  return false;
}

bool fileInfo(const CommandRun&) {
  FILEINFO("", "", "", 1);
  return false;
}

bool printImage(const CommandRun&) {
  SCREENIMAGE(1);
  return false;
}

bool outputResults(const CommandRun&) {
  DRAFTPRINT(" ");
  return false;
}

bool printAndClose(const CommandRun&) {
  SendTextToPrinter();
  // The route is closed: nothing is left to output. The Send Results To: submenu stays
  // reachable so that a new route can be chosen.
  FBMenu(Cmd::OutputResults, 0);
  return false;
}

bool quitCommand(const CommandRun& r) {
  quit(r.row.menu);
  return false;
}

bool openHandedOver(const CommandRun&) {
  openRoad();
  return false;
}

// Import: a file of its own slot, of the type the item names.
template <int16_t Type>
bool import(const CommandRun&) {
  MergeThisFile = 0;
  TypeOfFile = Type;
  openRoad();
  return false;
}

// Append or Stack: the file read is merged into the file in use.
template <int16_t Type>
bool append(const CommandRun&) {
  MergeThisFile = 1;
  TypeOfFile = Type;
  openRoad();
  return false;
}

// Send Results To: the route of the item.
template <int16_t Route>
bool sendResults(const CommandRun& r) {
  // The menus keep a second choice out while a route is open; a choice queued before the
  // route opened must not empty the file that now holds its reports either.
  if (RouteIsOpen()) return false;
  static const char* const name[4] = {"", "printer file", "Spreadsheet", "text file"};
  PortForResultsOutput = Route;
  if (fileInUse()) FBSubmenu(kSendResultsMenu, 1);
  const int16_t opened = OPEN_OUTPUT_PORT();
  SetRouteMenus();
  if (opened != 0 && *name[r.item]) dataOutputNotice(name[r.item]);
  RestoreTheToolBar();
  return false;
}

// clang-format off
constexpr CommandBinding kBindings[] = {
  {Cmd::About, call<AboutQuorvelant>},
  {Cmd::Open, open},
  {Cmd::ImportOwnBinary, import<kOpenAnyFile>},
  {Cmd::ImportText, import<kOpenImportText>},
  {Cmd::ImportSable, import<kOpenSableOrOwnBinary>},
  {Cmd::AppendOwn, append<kOpenOwnFile>},
  {Cmd::AppendSableOrOwn, append<kOpenSableOrOwnBinary>},
  {Cmd::StackAny, append<kOpenAnyFile>},
  {Cmd::AdjustTimeScale, call<AdjustTimeScale>},
  {Cmd::Save, save<false>},
  {Cmd::SaveAs, save<true>},
  {Cmd::ExportBlock, call<ExportBlockData>},
  {Cmd::CloseFile, closeFile},
  {Cmd::CloseSeveral, closeSeveral},
  {Cmd::FileInfo, fileInfo},
  {Cmd::PrintImage, printImage},
  {Cmd::ResultsToPrinter, sendResults<kRoutePrinter>},
  {Cmd::ResultsToSpreadsheet, sendResults<kRouteSpreadsheet>},
  {Cmd::ResultsToTextFile, sendResults<kRouteTextFile>},
  {Cmd::OutputResults, outputResults},
  {Cmd::PrintAndClose, printAndClose},
  {Cmd::Quit, quitCommand},
  {Cmd::QuitFromDesktop, quitCommand},
  {Cmd::OpenHandedOver, openHandedOver},
};
// clang-format on

}  // namespace

std::span<const CommandBinding> fileBindings() { return kBindings; }

}  // namespace qv::dispatch
