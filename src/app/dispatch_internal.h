#pragma once
// The per-menu parts of the command dispatcher: each dispatch_*.cpp binds the handlers of its
// menus' commands, and shares here what the handlers of several menus use.
#include <cstdint>
#include <span>

#include "app/dispatcher.h"

namespace qv::dispatch {

// The file in use holds data (a slot with cases and channels).
bool fileInUse();
bool hasBlock();
bool multiChannelView();
// Makes slot the file in use, keeping the active channel of the file left behind.
void switchFileInUse(int16_t slot);
// The active channel remembered for a slot (1 when none is).
int16_t rememberedChannel(int16_t slot);

// A handler that calls an entry point of no arguments and leaves the channel list alone.
template <void (*F)()>
bool call(const CommandRun&) {
  F();
  return false;
}
// The same for an entry point that may change the channel list.
template <void (*F)()>
bool callThenPopup(const CommandRun&) {
  F();
  return true;
}

void quit(int16_t menu);

// The handlers of each menu's commands (and of the commands no menu shows).
std::span<const CommandBinding> fileBindings();
std::span<const CommandBinding> editBindings();
std::span<const CommandBinding> analyzeBindings();
std::span<const CommandBinding> viewBindings();
std::span<const CommandBinding> otherBindings();

}  // namespace qv::dispatch
