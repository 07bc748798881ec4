// What each waiting window keeps of the menus: its command's row for a tool window, Quit and
// Save for a question, everything for the shell.
#include "core/menu_gate.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/event_state.h"
#include "core/help.h"
#include "core/script_state.h"
#include "runtime/app.h"

namespace qv {

namespace {

enum class Kind : uint8_t { Shell, Question, OwnWindow, ToolWindow };

struct Known {
  rt::Handler handler;
  Kind kind;
  MenuKeeps actsOn;
};

// The handlers the gate knows: core's own, and those their windows' files register.
std::vector<Known>& knownHandlers() {
  static std::vector<Known> known{{noMENU, Kind::Question, MenuKeeps::QuitAndSave},
                                  {ShowSpecificHelpWindow, Kind::ToolWindow, MenuKeeps::HelpAndCalculators},
                                  {KILLSCRIPT_for_Help, Kind::ToolWindow, MenuKeeps::Help}};
  return known;
}

const Known* known(rt::Handler handler) {
  for (const Known& k : knownHandlers())
    if (k.handler == handler) return &k;
  return nullptr;
}

// The commands under way, innermost last.
std::vector<Cmd>& underWay() {
  static std::vector<Cmd> commands;
  return commands;
}

// Faults told once each: handlers unknown, and tool windows that act on another set than their
// row keeps.
std::vector<rt::Handler>& reportedUnknown() {
  static std::vector<rt::Handler> reported;
  return reported;
}
std::vector<std::pair<Cmd, rt::Handler>>& reportedDisagreements() {
  static std::vector<std::pair<Cmd, rt::Handler>> reported;
  return reported;
}
std::string& problems() {
  static std::string text;
  return text;
}

bool calculatorChoice(int menu, int item) {
  const CommandRow* r = commandAt(menu, item);
  return r && r->overTools;
}

void tellDisagreement(const CommandRow& row, const Known& k) {
  auto& reported = reportedDisagreements();
  const std::pair<Cmd, rt::Handler> fault{row.id, k.handler};
  if (std::find(reported.begin(), reported.end(), fault) != reported.end()) return;
  reported.push_back(fault);
  const std::string line = "command " + std::to_string(size_t(row.id)) + " (" + (row.title ? row.title : "no item") +
                           "): its row keeps set " + std::to_string(int(MenuKeeps(row.keeps))) +
                           ", a window of it acts on set " + std::to_string(int(k.actsOn)) + "\n";
  problems() += line;
  rt::reportFatal("A window keeps other menu choices than its command's row: " + line);
}

}  // namespace

bool menuHandlerActsOn(rt::Handler handler, MenuKeeps keeps) {
  knownHandlers().push_back({handler, Kind::ToolWindow, keeps});
  return true;
}

bool menuHandlerOfTheShell(rt::Handler handler) {
  knownHandlers().push_back({handler, Kind::Shell, MenuKeeps::Everything});
  return true;
}

bool menuHandlerOfItsOwn(rt::Handler handler, MenuKeeps keeps) {
  knownHandlers().push_back({handler, Kind::OwnWindow, keeps});
  return true;
}

std::optional<MenuKeeps> actsOfHandler(rt::Handler handler) {
  if (const Known* k = known(handler)) return k->actsOn;
  return std::nullopt;
}

CommandUnderWay::CommandUnderWay(Cmd c) { underWay().push_back(c); }
CommandUnderWay::~CommandUnderWay() { underWay().pop_back(); }

const CommandRow* commandUnderWay() { return underWay().empty() ? nullptr : &commandRow(underWay().back()); }

std::optional<MenuKeeps> keepsOfWaitingWindow(rt::Handler handler) {
  const Known* k = known(handler);
  if (!k) {
    // A window whose handler nobody registered: it keeps Quit, and the fault is told once.
    std::vector<rt::Handler>& reported = reportedUnknown();
    if (std::find(reported.begin(), reported.end(), handler) == reported.end()) {
      reported.push_back(handler);
      rt::reportFatal("The menus' gate does not know the menu handler of a waiting window; it keeps Quit alone.");
    }
    return std::nullopt;
  }
  switch (k->kind) {
    case Kind::Shell: return MenuKeeps::Everything;
    case Kind::Question: return MenuKeeps::QuitAndSave;
    case Kind::OwnWindow: return k->actsOn;
    case Kind::ToolWindow: break;
  }
  const CommandRow* row = commandUnderWay();
  // A tool window opened by no command (a test calling its entry point) keeps what its handler
  // acts on.
  if (!row) return k->actsOn;
  if (MenuKeeps(row->keeps) != k->actsOn) tellDisagreement(*row, *k);
  return row->keeps;
}

std::string menuGateProblems() { return problems(); }

bool isQuitChoice(int menu, int item) {
  return isCommand(menu, item, Cmd::Quit) || isCommand(menu, item, Cmd::QuitFromDesktop);
}

bool keepsChoice(MenuKeeps keeps, int menu, int item) {
  if (isQuitChoice(menu, item)) return true;
  const bool help = menu == kHelpMenu;
  // A calculator opens over the window; Load Script stops a script that runs.
  const bool helpAndCalculators =
      help || calculatorChoice(menu, item) || (isCommand(menu, item, Cmd::LoadScript) && RunScript != 0);
  switch (keeps) {
    case MenuKeeps::None: return false;
    case MenuKeeps::QuitAndSave: return isCommand(menu, item, Cmd::Save);
    case MenuKeeps::Help: return help;
    case MenuKeeps::HelpAndCalculators: return helpAndCalculators;
    case MenuKeeps::HelpAndScaleResults: return helpAndCalculators || isCommand(menu, item, Cmd::ScaleResults);
    case MenuKeeps::HelpAndUndo: return helpAndCalculators || isCommand(menu, item, Cmd::Undo);
    case MenuKeeps::Everything: return true;
  }
  return false;
}

bool toolTakesMenuChoice(rt::Handler handler, int menu, int item) {
  if (!handler) return true;
  const std::optional<MenuKeeps> keeps = keepsOfWaitingWindow(handler);
  return keeps ? keepsChoice(*keeps, menu, item) : isQuitChoice(menu, item);
}

}  // namespace qv
