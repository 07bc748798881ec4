// What each tool window's menu handler keeps of the menus, by the sets of the command table.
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

// The handlers the gate knows: core's own, and those their windows' files register.
std::vector<std::pair<rt::Handler, MenuKeeps>>& knownHandlers() {
  static std::vector<std::pair<rt::Handler, MenuKeeps>> known{{noMENU, MenuKeeps::QuitAndSave},
                                                             {ShowSpecificHelpWindow, MenuKeeps::HelpAndCalculators},
                                                             {KILLSCRIPT_for_Help, MenuKeeps::Help}};
  return known;
}

// The handlers found unknown, each reported once.
std::vector<rt::Handler>& reportedUnknown() {
  static std::vector<rt::Handler> reported;
  return reported;
}

bool calculatorChoice(int menu, int item) {
  const CommandRow* r = commandAt(menu, item);
  return r && r->overTools;
}

}  // namespace

bool menuHandlerKeeps(rt::Handler handler, MenuKeeps keeps) {
  knownHandlers().emplace_back(handler, keeps);
  return true;
}

std::optional<MenuKeeps> keepsOfHandler(rt::Handler handler) {
  for (const auto& [h, keeps] : knownHandlers())
    if (h == handler) return keeps;
  return std::nullopt;
}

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
  if (const std::optional<MenuKeeps> keeps = keepsOfHandler(handler)) return keepsChoice(*keeps, menu, item);
  // A window whose handler nobody registered: it keeps Quit, and the fault is told once.
  std::vector<rt::Handler>& reported = reportedUnknown();
  if (std::find(reported.begin(), reported.end(), handler) == reported.end()) {
    reported.push_back(handler);
    rt::reportFatal("The menus' gate does not know the menu handler of a waiting window; it keeps Quit alone.");
  }
  return isQuitChoice(menu, item);
}

}  // namespace qv
