#pragma once
// The command dispatcher: runs the command of every menu item, of the (menu, item) pairs
// that tool-bar and tool-window buttons queue, and of the plot window's channel popup
// (menu 5, item = channel). Every row of the command table (core/command_table.h) has its
// handler here, bound by the dispatch_*.cpp file of its menu.
#include <cstdint>
#include <span>
#include <string>

#include "core/command_table.h"

namespace qv {

// A command as it runs: its row, and the item chosen (the channel of the channel popup, the
// file of the Window menu; the row's own item otherwise).
struct CommandRun {
  const CommandRow& row;
  uint16_t item;
};
// True when the command may have changed the channel list (the channel popup is then rebuilt).
using CommandHandler = bool (*)(const CommandRun& run);
struct CommandBinding {
  Cmd command;
  CommandHandler run;
};

// The command as its menu item runs it (DoMENU of its pair); `item` for the commands of a
// menu made as the program runs, else the row's own.
int16_t DoCommand(Cmd c, uint16_t item = 0);
// The command's handler alone, on the file in use (the auto repeat runs an analysis again so).
bool RunCommandHandler(Cmd c);
// What is wrong with the handlers: a row bound to none or to more than one. "" when every row
// has exactly one.
std::string CommandBindingProblems();

// Always 0. Commands run to completion inside it; Quit may end the process.
int16_t DoMENU(int16_t menu, uint16_t item);
// The main loop's menu handler: the command of the pick, then the event state cleared.
void HANDLEMENU();
// The dispatcher as the menu handler of start-up (picks with no file open).
void StartupMenuHandler();

// The calculators of the Special menu (they need no file); false for another item.
bool RunCalculator(uint16_t item);

// A duration as the block readouts show it: " sec", " min", " hr" or " days".
std::string DurationText(double seconds);

}  // namespace qv
