// A menu's page lists what that menu holds: every item its table names in bold is an item of
// the menu or of one of its submenus, in the menu's own words.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "app/menu_bar.h"
#include "app/menus_fixture.h"
#include "core/menus.h"
#include "core/text_constants.h"
#include "help_html.h"
#include "runtime/menus.h"

using namespace qv;
using namespace helptest;

namespace {

// An item's words as a reader sees them: no key letter before, no key hint after (two blanks
// part it from the words).
std::string words(std::string t) {
  if (t.size() >= 2 && t[0] == '/') t = t.substr(2);
  const size_t start = t.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  const size_t hint = t.find("  ", start);
  if (hint != std::string::npos) t = t.substr(0, hint);
  return visibleText(t);
}

// The words of every item of `menu` and of the submenus it holds.
void collect(int menu, std::set<std::string>& out) {
  for (int i = 1; i <= rt::menuItemCount(menu); ++i) {
    const std::string w = words(rt::menuItemText(menu, i));
    if (!w.empty() && w != "-") out.insert(w);
    if (const int sub = rt::menuSubmenu(menu, i); sub != 0) collect(sub, out);
  }
}

// The bold names of the first cell of each row of the page's tables.
std::vector<std::string> namedItems(const std::string& page) {
  const std::string html = readPage(page);
  std::vector<std::string> names;
  const std::regex firstCell("<tr><td>([\\s\\S]*?)</td>");
  const std::regex bold("<b>([\\s\\S]*?)</b>");
  for (auto r = std::sregex_iterator(html.begin(), html.end(), firstCell); r != std::sregex_iterator(); ++r) {
    const std::string cell = (*r)[1].str();
    for (auto b = std::sregex_iterator(cell.begin(), cell.end(), bold); b != std::sregex_iterator(); ++b)
      names.push_back(words((*b)[1].str()));
  }
  return names;
}

class MenuPages : public menutest::MenusTest {};

}  // namespace

TEST_F(MenuPages, TheEditPageNamesOnlyItemsOfTheEditMenu) {
  BuildSpecialCharacters();
  MAINMENU();
  std::set<std::string> items;
  collect(kEditMenu, items);
  const auto named = namedItems("QVeditmenu.html");
  ASSERT_GE(named.size(), 20u);
  for (const std::string& n : named)
    EXPECT_TRUE(items.count(n)) << "the Edit page names \"" << n << "\", which the Edit menu does not hold";
}
