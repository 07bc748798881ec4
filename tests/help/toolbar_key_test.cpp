// The key to the tool bar says what the tool bar does: every button has its row, with the
// button's own label and, for the buttons that give a menu command, that item's own words.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "core/event_state.h"
#include "core/menus.h"
#include "core/text_constants.h"
#include "app/menus_fixture.h"
#include "help_html.h"
#include "plot/toolbar_layout.h"
#include "runtime/menus.h"
#include "app/menu_bar.h"

using namespace qv;
using namespace helptest;

namespace {

struct Row {
  std::string label, command;
  bool hasCommand = false;
};

std::map<int, Row> keyRows() {
  std::map<int, Row> rows;
  const std::string html = readPage("HelpFiles/toolbarKey.html");
  const std::regex row("<tr data-tool=\"(\\d+)\">([\\s\\S]*?)</tr>");
  const std::regex label("<span data-label=\"\\d+\">([\\s\\S]*?)</span>");
  const std::regex command("<td data-command=\"\\d+\">([\\s\\S]*?)</td>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[2].str();
    Row r;
    std::smatch m;
    if (std::regex_search(body, m, label)) r.label = visibleText(m[1].str());
    if (std::regex_search(body, m, command)) {
      r.command = visibleText(m[1].str());
      r.hasCommand = true;
    }
    rows[std::stoi((*it)[1].str())] = r;
  }
  return rows;
}

// A menu item's words as a reader sees them: no key letter before, no key hint after.
std::string itemWords(int menu, int item) {
  std::string t = rt::menuItemText(menu, item);
  if (t.size() >= 2 && t[0] == '/') t = t.substr(2);
  const size_t hint = t.find("  ");
  const size_t start = t.find_first_not_of(' ');
  if (hint != std::string::npos && hint > start) t = t.substr(0, hint);
  return visibleText(t);
}

class ToolbarKey : public menutest::MenusTest {};

}  // namespace

TEST_F(ToolbarKey, EveryButtonIsDecodedBesideItsCommand) {
  BuildSpecialCharacters();
  MAINMENU();
  openFile(0, 3, 500);
  setBlock(100, 200);
  const auto rows = keyRows();
  // The buttons the plot's own handler serves, by the menu item of the same command.
  const std::map<int, std::pair<int, int>> served = {
      {590, {kViewMenu, 7}},          {591, {kChangeRemoveMenu, 3}}, {592, {kAnalyzeMenu, 27}},
      {593, {kAnalyzeMenu, 28}},      {594, {kChangeRemoveMenu, 1}}, {595, {kMarkersMenu, 3}},
      {598, {kFileMenu, 13}},         {599, {kHelpMenu, 2}},
  };
  for (const plot::ToolButton& b : plot::toolButtons()) {
    const int id = std::abs(b.id);
    auto it = rows.find(id);
    if (it == rows.end()) {
      ADD_FAILURE() << "button " << id << " \"" << b.title << "\" has no row in the key";
      continue;
    }
    EXPECT_EQ(it->second.label, b.title) << "button " << id;
    int menu = 0, item = 0;
    if (served.count(id)) {
      std::tie(menu, item) = served.at(id);
    } else if (id != 563 && id != 564 && id != 596 && id != 588) {
      MenuIDENTIFIER = MenuItem = 0;
      SetMenuButton(int16_t(id));
      menu = MenuIDENTIFIER;
      item = MenuItem;
      MenuIDENTIFIER = MenuItem = 0;
      ASSERT_NE(menu, 0) << "button " << id << " queued no command";
    }
    // "Spk" gives a command of no menu item: its row names it in words.
    if (menu == 0 || rt::menuItemText(menu, item).empty()) continue;
    EXPECT_TRUE(it->second.hasCommand) << "button " << id << " names no command";
    EXPECT_EQ(it->second.command, itemWords(menu, item)) << "button " << id << " (menu " << menu << " item " << item << ")";
  }
  EXPECT_EQ(rows.size(), plot::toolButtons().size()) << "the key has rows for buttons the bar lacks";
}
