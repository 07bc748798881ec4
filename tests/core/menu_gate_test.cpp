// The menus' gate: a waiting window takes the menu choices its handler keeps, and a window whose
// handler the gate does not know takes Quit alone, the fault told.
#include <gtest/gtest.h>

#include "core/event_state.h"
#include "core/menu_gate.h"
#include "runtime/app.h"

using namespace qv;

namespace {

void unknownHandler() {}

TEST(MenuGate, AKnownWindowTakesWhatItKeepsAndAnUnknownOneQuitAlone) {
  const struct {
    int menu, item;
    bool noMenuTakes, unknownTakes;
  } cases[] = {
      {kFileMenu, 21, true, true},    // Quit
      {0, 11, true, true},            // Quit as the desktop asks it
      {kFileMenu, 6, true, false},    // Save
      {kHelpMenu, 1, false, false},   // Help
      {kEditMenu, 11, false, false},  // Correct Baseline...
      {kFileMenu, 1, false, false},   // Open...
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolTakesMenuChoice(noMENU, c.menu, c.item), c.noMenuTakes) << c.menu << "," << c.item;
    EXPECT_EQ(toolTakesMenuChoice(unknownHandler, c.menu, c.item), c.unknownTakes) << c.menu << "," << c.item;
    // With nothing waiting, every choice goes through.
    EXPECT_TRUE(toolTakesMenuChoice(nullptr, c.menu, c.item));
  }
  EXPECT_FALSE(keepsOfHandler(unknownHandler));
  EXPECT_NE(rt::lastFatalMessage().find("does not know"), std::string::npos);
}

}  // namespace
