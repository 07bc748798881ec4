// The tests of the shell run with the hooks the program installs at start-up, so a lower
// layer's call upward reaches the shell as it does in the program.
#include <gtest/gtest.h>

#include "app/shell_hooks.h"

namespace {

struct ShellHooks : ::testing::Environment {
  void SetUp() override { qv::InstallShellHooks(); }
};

[[maybe_unused]] const ::testing::Environment* const installed = ::testing::AddGlobalTestEnvironment(new ShellHooks);

}  // namespace
