#pragma once
// The menus' gate: while a tool window waits, the menus offer only the choices its menu handler
// keeps, by the mouse as by their Ctrl chords (the menus dim the rest, and a dimmed item's chord
// is a key of the window that has the keyboard). A handler keeps one of the sets of the command
// table (MenuKeeps), named by commands: every set keeps Quit; noMENU keeps File > Save besides
// (the window sees it as its button -99); the help handlers keep the Help menu, and
// ShowSpecificHelpWindow the calculators of the Special menu too. A handler the gate does not
// know keeps Quit alone, and is reported: every window that waits has its handler known here.
#include <optional>

#include "core/command_table.h"
#include "runtime/events.h"

namespace qv {

// Registers what a tool window's own menu handler keeps; true, so that the handler's file
// registers it where it defines it.
bool menuHandlerKeeps(rt::Handler handler, MenuKeeps keeps);
// What a handler keeps; none for a handler the gate does not know.
std::optional<MenuKeeps> keepsOfHandler(rt::Handler handler);
// Whether a set keeps the choice (menu, item), named as the handler receives it.
bool keepsChoice(MenuKeeps keeps, int menu, int item);
// File > Quit, or Quit as the desktop sends it.
bool isQuitChoice(int menu, int item);
// The menus' gate (rt::setMenuGate): whether `handler` takes the choice. No handler (nothing
// waits) takes every choice.
bool toolTakesMenuChoice(rt::Handler handler, int menu, int item);

}  // namespace qv
