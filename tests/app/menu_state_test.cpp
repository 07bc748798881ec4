// The menu rules: every item as its row's rule gives it in states of a recording, and the Window
// menu.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "plot/menu_rules.h"
#include "core/menu_offers.h"
#include "core/prefs.h"
#include "menus_fixture.h"
#include "runtime/menus.h"

using namespace qv;

namespace {

class MenuState : public menutest::MenusTest {
 protected:
  // A recording of `channels` x `cases` in slot 0, its block, zoom, view and markers as given.
  void recordingIs(const MenuWorld& w) {
    openFile(0, w.channels, w.cases);
    FileSHORTS[0][kBlockStateWord] = w.block ? 2 : 0;
    if (w.block) setBlock(10, 20);
    FileSHORTS[0][kZoomedWord] = w.zoomed ? 1 : 0;
    FileSHORTS[0][kViewModeWord] = w.strips ? 2 : 0;
    FileSHORTS[0][kMarkerCountWord] = int16_t(w.markers);
    prefsArray[kPrefShowMarkers] = w.markersShown ? 1 : 0;
  }
};

// The states the rules are read in: every rule of the table holds in one of them and fails in
// another (the test below fails for a rule none of them reaches).
std::vector<MenuWorld> states() {
  std::vector<MenuWorld> out;
  for (int channels : {1, 2, 40})
    for (int32_t cases : {127, 128})
      for (bool block : {false, true})
        for (bool zoomed : {false, true}) {
          MenuWorld w;
          w.file = true;
          w.channels = channels;
          w.cases = cases;
          w.block = block;
          w.zoomed = zoomed;
          w.strips = channels == 40 && !block;
          w.markers = zoomed ? 3 : 0;
          w.markersShown = block;
          out.push_back(w);
        }
  return out;
}

}  // namespace

// In every state of a recording, each item of the bar, and each menu and submenu, shows what the
// rule of its row gives.
TEST_F(MenuState, EveryItemFollowsTheRuleOfItsRow) {
  for (const MenuWorld& state : states()) {
    recordingIs(state);
    SETMENU(1);
    const MenuWorld w = menuWorldNow();
    EXPECT_EQ(w.block, state.block);
    EXPECT_EQ(w.cases, state.cases);
    for (const CommandRow& r : commandRows()) {
      if (!r.title || r.item == 0 || !rt::menuExists(r.menu)) continue;
      const int shown = rt::menuItemState(r.menu, r.item);
      if (const std::optional<int16_t> rule = offeredState(r.offered, w, int16_t(shown))) {
        EXPECT_EQ(shown, *rule) << r.title << " with " << state.channels << " channels, " << state.cases << " cases"
                                << (state.block ? ", a block" : "") << (state.zoomed ? ", zoomed" : "");
      }
    }
    for (const MenuRow& m : menuRows())
      if (const std::optional<bool> on = offeredIn(m.offered, w)) {
        EXPECT_EQ(m.parent ? rt::menuItemState(m.parent, m.parentItem) != 0 : rt::menuEnabled(m.menu), *on) << m.title;
      }
  }
}

// Every rule that can dim an item is reached: some state of the program offers the item and some
// state dims it (the Script menu's commands are offered by the first recording, as start-up's
// test shows), and no item is built dimmed without a rule or commands to offer it. A command
// whose rule no state reaches (dimmed for ever with a block set) fails here.
TEST(MenuRules, EveryRuleOfTheTableIsReachedBothWays) {
  std::vector<MenuWorld> worlds{MenuWorld{}};
  for (MenuWorld w : states())
    for (int files : {1, 3})
      for (bool lastBlock : {false, true}) {
        w.openFiles = files;
        w.lastBlockInFile = lastBlock;
        worlds.push_back(w);
        w.cases = 6'100'000;  // as long as a recording is, with no room for another after it
        worlds.push_back(w);
        w.cases = 128;
      }
  const auto reached = [&worlds](Offered rule, bool on) {
    for (const MenuWorld& w : worlds)
      if (offeredIn(rule, w) == on) return true;
    return false;
  };
  for (const CommandRow& r : commandRows()) {
    // An item built dimmed is offered by its rule, or by the commands its row says switch it.
    if (r.state == 0) {
      EXPECT_NE(r.offered, Offered::Always) << int(r.id) << ": built dimmed, and no rule offers it";
    }
    if (r.offered == Offered::Always || r.offered == Offered::ByItsCommands) continue;
    if (r.offered != Offered::ScriptCommands) {
      EXPECT_TRUE(reached(r.offered, true)) << int(r.id) << ": never offered";
    }
    EXPECT_TRUE(reached(r.offered, false)) << int(r.id) << ": never dimmed";
  }
  for (const MenuRow& m : menuRows())
    if (m.offered != Offered::Always && m.offered != Offered::ByItsCommands) {
      EXPECT_TRUE(reached(m.offered, true) && reached(m.offered, false)) << m.title;
    }
}

// The rules as a person meets them: the analyses wait for a block, regressing needs a second
// channel, the FFT 128 cases, Zoom Out a zoom; a check shows the zoom and the markers shown.
TEST(MenuRules, WhatTheRulesOfferInStatesOfARecording) {
  MenuWorld w;
  w.file = true, w.channels = 1, w.cases = 127, w.openFiles = 1;
  const auto state = [&w](Cmd c) { return offeredState(commandRow(c).offered, w, 1); };
  EXPECT_EQ(state(Cmd::DescriptiveStats), 0);
  EXPECT_EQ(state(Cmd::FFT), 0);
  EXPECT_EQ(state(Cmd::RunningAverage), std::nullopt);
  w.block = true;
  EXPECT_EQ(state(Cmd::DescriptiveStats), 1);
  EXPECT_EQ(state(Cmd::Regression), 0) << "one channel";
  EXPECT_EQ(state(Cmd::FFT), 0) << "a block does not make 128 cases";
  EXPECT_EQ(state(Cmd::ZoomIn), 1);
  w.zoomed = true, w.channels = 2, w.cases = 128;
  EXPECT_EQ(state(Cmd::Regression), 1);
  EXPECT_EQ(state(Cmd::FFT), 1);
  EXPECT_EQ(state(Cmd::ZoomIn), 2);
  EXPECT_EQ(state(Cmd::ZoomOut), 1);
  w.strips = true;
  EXPECT_EQ(state(Cmd::ZoomOut), 0);
  EXPECT_EQ(state(Cmd::Overlay), 0);
  w.markers = 4;
  EXPECT_EQ(state(Cmd::ShowMarkers), 1);
  w.markersShown = true;
  EXPECT_EQ(state(Cmd::ShowMarkers), 2);
  // With no recording the items that need one are dimmed; the Script menu's too, until the first.
  EXPECT_EQ(offeredState(commandRow(Cmd::Save).offered, MenuWorld{}, 1), 0);
  EXPECT_EQ(offeredState(commandRow(Cmd::RecordScript).offered, MenuWorld{}, 1), 0);
  EXPECT_EQ(offeredState(commandRow(Cmd::RecordScript).offered, w, 0), std::nullopt);
}

TEST_F(MenuState, ResetLastBlockOnlyWhileTheLastBlockLiesInTheFile) {
  openFile(0, 2, 300);
  FileSHORTS[0][kBlockStateWord] = 0;
  EndBlock.inUse() = 250;
  SETMENU(1);
  EXPECT_EQ(rt::menuItemState(2, 2), 1);
  EndBlock.inUse() = 301;
  SETMENU(1);
  EXPECT_EQ(rt::menuItemState(2, 2), 0);
}

TEST_F(MenuState, WindowMenuListsTheOpenFilesInSlotOrder) {
  openFile(4, 1, 10);
  openFile(1, 1, 10);
  FIxWINDOWSmenu();
  EXPECT_EQ(NumberOfOpenFiles, 2);
  EXPECT_EQ(rt::menuItemText(7, 1), "file 1");
  EXPECT_EQ(rt::menuItemText(7, 2), "file 4");
  EXPECT_EQ(rt::menuItemState(1, 11), 0);
  openFile(2, 1, 10);
  FIxWINDOWSmenu();
  EXPECT_EQ(rt::menuItemCount(7), 3);
  EXPECT_EQ(rt::menuItemState(1, 11), 1);
  WindowsMenuCheckmark(1005);  // the plot window 1004 in front: slot 4, the third open file
  EXPECT_EQ(rt::menuItemState(7, 3), 2);
  EXPECT_EQ(rt::menuItemState(7, 1), 1);
  FreeFileSlot(2);
  FIxWINDOWSmenu();
  EXPECT_EQ(rt::menuItemCount(7), 2);
  EXPECT_EQ(SlotOfOpenFile(2), 4);
  EXPECT_EQ(SlotOfOpenFile(3), -1);
}
