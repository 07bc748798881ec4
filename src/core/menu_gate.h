#pragma once
// The menus' gate: while a window waits, the menus offer only the choices it keeps, by the
// mouse as by their Ctrl chords (the menus dim the rest, and a dimmed item's chord is a key of
// the window that has the keyboard). What a command's tool windows keep is its row's `keeps`
// (core/command_table.h), read here for the command whose windows are up; every set keeps
// Quit. A question, a warning or a panel a command asks on its way (the windows whose menu
// handler is noMENU) keeps Quit and File > Save, which it sees as its button -99. The shell's
// own handlers (the main loop, start-up, the file-type chooser) mean that no window waits. A
// window no command owns (the spreadsheet's note cells) keeps the set its handler names.
//
// Each menu handler says what it acts on where it is defined; a tool window's handler that acts
// on other choices than its command's row keeps is a fault of this build, told once, and the
// window table's test fails on it (tests/app/modal_windows_test.cpp). A handler the gate does
// not know keeps Quit alone, and is told too.
#include <optional>
#include <string>

#include "core/command_table.h"
#include "runtime/events.h"

namespace qv {

// Registers a tool window's menu handler and the set of choices it acts on; true, so that the
// handler's file registers it where it defines it.
bool menuHandlerActsOn(rt::Handler handler, MenuKeeps keeps);
// Registers a handler of the shell, which takes every choice: no window waits while it is in.
bool menuHandlerOfTheShell(rt::Handler handler);
// Registers the handler of a window no command owns (one the results route asks, whichever
// command reports): it keeps the set its handler acts on, whoever asks.
bool menuHandlerOfItsOwn(rt::Handler handler, MenuKeeps keeps);
// What a handler acts on; none for a handler the gate does not know.
std::optional<MenuKeeps> actsOfHandler(rt::Handler handler);

// The command whose windows are up while it runs: the dispatcher, the automatic repeat and the
// replay hold one for the command they run. Commands nest (a calculator over a tool window);
// the innermost is the one whose windows wait.
class CommandUnderWay {
 public:
  explicit CommandUnderWay(Cmd c);
  ~CommandUnderWay();
  CommandUnderWay(const CommandUnderWay&) = delete;
  CommandUnderWay& operator=(const CommandUnderWay&) = delete;
};
// The row of the innermost command under way; none when no command runs.
const CommandRow* commandUnderWay();

// What a window waiting with `handler` keeps: the row's set for a tool window, Quit and Save
// for a question, everything for the shell; none for a handler the gate does not know (the
// fault told).
std::optional<MenuKeeps> keepsOfWaitingWindow(rt::Handler handler);
// What is wrong with the tool windows that waited so far: a handler acting on other choices
// than the row of its command keeps. "" when every one agreed.
std::string menuGateProblems();

// Whether a set keeps the choice (menu, item), named as the handler receives it.
bool keepsChoice(MenuKeeps keeps, int menu, int item);
// File > Quit, or Quit as the desktop sends it.
bool isQuitChoice(int menu, int item);
// The menus' gate (rt::setMenuGate): whether the window waiting with `handler` takes the choice.
// No handler (nothing waits) takes every choice.
bool toolTakesMenuChoice(rt::Handler handler, int menu, int item);

}  // namespace qv
