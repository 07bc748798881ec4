#pragma once
// The program as the benchmarks that drive it through its menus start it: offscreen, no event
// file, the shell's hooks in, scripted answers on, the preferences at their defaults.
#include <cstdlib>

#include "app/shell_hooks.h"
#include "app/startup.h"
#include "runtime/runtime.h"
#include "runtime/scripted.h"

namespace qvbench {

inline void startTheProgram(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("QV_EVENTS");
  qv::rt::initRuntime(argc, argv);
  qv::InstallShellHooks();
  qv::rt::script::setActive(true);
  qv::GiveDefaults();
}

}  // namespace qvbench
