// The menus' gate: a tool window takes the menu choices its command's row keeps, a question
// Quit and Save whoever asks it, a window of no command what its handler names; a window whose
// handler the gate does not know takes Quit alone, and a tool window whose handler acts on other
// choices than its row keeps is told, the fault named by its command.
#include <gtest/gtest.h>

#include "core/event_state.h"
#include "core/help.h"
#include "core/menu_gate.h"
#include "runtime/app.h"

using namespace qv;

namespace {

void unknownHandler() {}
void helpOnlyTool() {}
[[maybe_unused]] const bool kHelpOnly = menuHandlerActsOn(helpOnlyTool, MenuKeeps::Help);
void ownWindow() {}
[[maybe_unused]] const bool kOwn = menuHandlerOfItsOwn(ownWindow, MenuKeeps::HelpAndCalculators);

TEST(MenuGate, AWindowTakesWhatItsKindAndItsCommandsRowKeep) {
  const struct {
    int menu, item;
    bool question, unknown, baselineTool, ownWindow;
  } cases[] = {
      {kFileMenu, 21, true, true, true, true},       // Quit
      {0, 11, true, true, true, true},               // Quit as the desktop asks it
      {kFileMenu, 6, true, false, false, false},     // Save
      {kHelpMenu, 1, false, false, true, true},      // Help
      {kSpecialMenu, 1, false, false, true, true},   // Simple Math, a calculator
      {kEditMenu, 11, false, false, false, false},   // Correct Baseline...
      {kFileMenu, 1, false, false, false, false},    // Open...
  };
  // Correct Baseline's row keeps Help and the calculators: its tool windows take them, its
  // questions do not.
  const CommandUnderWay baseline(Cmd::Baseline);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.menu) + "," + std::to_string(c.item));
    EXPECT_EQ(toolTakesMenuChoice(noMENU, c.menu, c.item), c.question);
    EXPECT_EQ(toolTakesMenuChoice(unknownHandler, c.menu, c.item), c.unknown);
    EXPECT_EQ(toolTakesMenuChoice(ShowSpecificHelpWindow, c.menu, c.item), c.baselineTool);
    EXPECT_EQ(toolTakesMenuChoice(ownWindow, c.menu, c.item), c.ownWindow);
    // With nothing waiting, every choice goes through.
    EXPECT_TRUE(toolTakesMenuChoice(nullptr, c.menu, c.item));
  }
  EXPECT_FALSE(actsOfHandler(unknownHandler));
  EXPECT_NE(rt::lastFatalMessage().find("does not know"), std::string::npos);
}

// The gate follows the row, not the handler: a tool window of Correct Baseline whose handler acts
// on Help alone is offered the calculators as its row says, and the disagreement is told once,
// naming the command.
TEST(MenuGate, AToolWindowActingOnOtherChoicesThanItsRowIsTold) {
  {
    const CommandUnderWay baseline(Cmd::Baseline);
    EXPECT_TRUE(toolTakesMenuChoice(helpOnlyTool, kSpecialMenu, 1));
    EXPECT_TRUE(toolTakesMenuChoice(helpOnlyTool, kHelpMenu, 1));
  }
  EXPECT_NE(menuGateProblems().find("Correct Baseline..."), std::string::npos);
  // The innermost command is the one whose window waits: a calculator over the tool keeps Help.
  const CommandUnderWay baseline(Cmd::Baseline);
  const CommandUnderWay calculator(Cmd::SimpleMath);
  EXPECT_EQ(commandUnderWay()->id, Cmd::SimpleMath);
  EXPECT_FALSE(toolTakesMenuChoice(KILLSCRIPT_for_Help, kSpecialMenu, 1));
  EXPECT_TRUE(toolTakesMenuChoice(KILLSCRIPT_for_Help, kHelpMenu, 1));
}

}  // namespace
