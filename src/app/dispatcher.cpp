// The command dispatcher: a menu choice or a queued pair runs the handler bound to its command's
// row, and the last analysis runs again through the same handlers.
#include "app/dispatcher.h"

#include <array>
#include <cstdio>
#include <string>

#include "core/channel_selection.h"
#include "core/commands.h"
#include "core/popups.h"
#include "core/undo.h"
#include "app/dispatch_internal.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/menu_gate.h"
#include "app/menu_bar.h"
#include "core/prefs.h"
#include "plot/close_roads.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv {

namespace dispatch {

bool fileInUse() { return slotIsOpen(TheFileInUse); }

bool hasBlock() { return fileInUse() && FileSHORTS[TheFileInUse][kBlockStateWord] == 2; }

bool multiChannelView() { return fileInUse() && FileSHORTS[TheFileInUse][kViewModeWord] != 0; }

int16_t rememberedChannel(int16_t slot) { return plot::rememberedChannel(slot); }

// The active channel of each file lives in one place, ActiveChannelArray: it is written when
// the file is left (and by every plot drawing) and read when the file comes back.
void switchFileInUse(int16_t slot) {
  const int16_t f = TheFileInUse;
  if (f >= 0 && f < 20 && f != slot && nChannels[f] > 0) ActiveChannelArray[f] = ActiveChannel;
  TheFileInUse = slot;
}

namespace {

// The handler of every command, at the place of its row.
struct Handlers {
  std::array<CommandHandler, kCommands> of{};
  std::string problems;
};

const Handlers& handlers() {
  static const Handlers h = [] {
    Handlers built;
    std::array<int, kCommands> bound{};
    for (auto bindings : {fileBindings(), editBindings(), analyzeBindings(), viewBindings(), otherBindings()})
      for (const CommandBinding& b : bindings) {
        built.of[size_t(b.command)] = b.run;
        ++bound[size_t(b.command)];
      }
    for (const CommandRow& r : commandRows()) {
      const int n = bound[size_t(r.id)];
      if (n == 1) continue;
      const std::string what = r.title ? r.title : "item " + std::to_string(r.item);
      built.problems += "command " + std::to_string(size_t(r.id)) + " (menu " + std::to_string(r.menu) + ", " + what +
                        (n == 0 ? ") has no handler\n" : ") has more than one handler\n");
    }
    return built;
  }();
  return h;
}

// Runs the command of the row with its help subject set first; true when the channel list
// may have changed.
bool run(const CommandRow& row, uint16_t item) {
  const CommandHandler h = handlers().of[size_t(row.id)];
  if (!h) return false;
  if (row.help) HelpSubject = row.help;
  const CommandUnderWay running(row.id);
  return h(CommandRun{row, item});
}

}  // namespace
}  // namespace dispatch

std::string CommandBindingProblems() { return dispatch::handlers().problems; }

bool RunCommandHandler(Cmd c) {
  const CommandRow& row = commandRow(c);
  const CommandHandler h = dispatch::handlers().of[size_t(c)];
  if (!h) return false;
  const CommandUnderWay running(c);
  return h(CommandRun{row, uint16_t(row.item)});
}

int16_t DoCommand(Cmd c, uint16_t item) {
  const CommandRow& row = commandRow(c);
  return DoMENU(row.menu, item != 0 ? item : uint16_t(row.item));
}

int16_t DoMENU(int16_t menu, uint16_t item) {
  struct Running {
    Running() { ++CommandsUnderWay; }
    ~Running() { --CommandsUnderWay; }
  } running;
  MENU_or_ToolBar_PICKED = 0;
  bool popup = false;
  // A pick may arrive before the first file is open (the start-up window) or after the last
  // one was closed: only the commands that need no file run then.
  if (const CommandRow* row = commandAt(menu, item); row && (dispatch::fileInUse() || row->withoutFile))
    popup = dispatch::run(*row, item);
  if (popup && dispatch::fileInUse()) MakeChannelSelectionsPopUp();
  if (rt::outputWindow()) rt::colorNumber(7);
  MenuIDENTIFIER = 0;
  rt::FlushEvents();
  return 0;
}

void HANDLEMENU() {
  rt::setCursor(rt::Cursor::Arrow);
  DoMENU(int16_t(rt::menuNumber()), uint16_t(rt::menuItemNumber()));
  action = eventID = 0;
  rt::FlushEvents();
}

void StartupMenuHandler() { DoMENU(int16_t(rt::menuNumber()), uint16_t(rt::menuItemNumber())); }

namespace {
// No tool window waits while the main loop or start-up takes the picks.
[[maybe_unused]] const bool kMainLoopKeeps = menuHandlerOfTheShell(HANDLEMENU);
[[maybe_unused]] const bool kStartupKeeps = menuHandlerOfTheShell(StartupMenuHandler);
}  // namespace

std::string DurationText(double seconds) {
  double v = seconds;
  const char* unit = " sec";
  if (v >= 120) {
    v /= 60;
    unit = " min";
    if (v > 120) {
      v /= 60;
      unit = " hr";
      if (v > 24) {
        v /= 24;
        unit = " days";
      }
    }
  }
  std::string text = rt::PSstr(v);
  if (text.size() >= 8) text.resize(7);
  return text + unit;
}

}  // namespace qv
