#pragma once
// When the menus offer a command: the rule its row names (Offered, core/command_table.h) read
// against what the recording in use holds. The menu rules (plot/menu_rules.h) gather that
// state and set every item by it; the tests read the rules against states of their own.
#include <cstdint>
#include <optional>

#include "core/command_table.h"

namespace qv {

// What the rules read of the program: the recording in use and the files open.
struct MenuWorld {
  bool file = false;            // a recording is in use
  bool block = false;           // it has a block
  bool zoomed = false;          // the view is zoomed in on the block
  bool strips = false;          // the view shows its channels in strips
  int channels = 0;
  int32_t cases = 0;
  int markers = 0;
  bool markersShown = false;
  int openFiles = 0;
  bool lastBlockInFile = false;  // the last block set still lies inside the recording
};

// Whether the menus offer an item of this rule; none for the rules that leave the item to its
// commands (Always, ByItsCommands, and ScriptCommands once a recording is open).
std::optional<bool> offeredIn(Offered rule, const MenuWorld& w);

// The state the rules give an item that shows `current` (0 dimmed, 1 on, 2 checked): dimmed
// where the rule does not hold; where it holds, checked as its rule says, or as it was.
// None where the rules leave the item as it is.
std::optional<int16_t> offeredState(Offered rule, const MenuWorld& w, int16_t current);

}  // namespace qv
