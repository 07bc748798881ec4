// The menu bar built from the command table, with the states that follow the preferences.
#include "app/menu_bar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/output_state.h"
#include "core/prefs.h"
#include "runtime/menus.h"

namespace qv {

namespace {

// The platform's Preferences command takes over Edit item 37 (text and key).
void FBMenuPreferences(int menu, int item) {
  std::string text = rt::menuItemText(menu, item);
  rt::menuDeleteItem(menu, item);
  bindToApplicationMenu(kAppPreferencesItem, menu, item, text.empty() ? "Preferences..." : text, 0);
}

// The platform's standard Edit menu: its commands act on the focused edit field first.
void FBEditMenu(int menu, std::string_view title) {
  rt::menuCreate(menu, title);
  rt::menuSetItems(menu, 1, "Undo;Redo;-;Cut;Copy;Paste;Delete;Select All");
  rt::menuSetCommandKey(menu, 1, 'Z');
  rt::menuSetCommandKey(menu, 2, 'Z', true);
  rt::menuSetCommandKey(menu, 4, 'X');
  rt::menuSetCommandKey(menu, 5, 'C');
  rt::menuSetCommandKey(menu, 6, 'V');
  rt::menuSetCommandKey(menu, 8, 'A');
  rt::menuSetEditAction(menu, 1, rt::EditAction::Undo);
  rt::menuSetEditAction(menu, 4, rt::EditAction::Cut);
  rt::menuSetEditAction(menu, 5, rt::EditAction::Copy);
  rt::menuSetEditAction(menu, 6, rt::EditAction::Paste);
  rt::menuSetEditAction(menu, 8, rt::EditAction::SelectAll);
}

// The item's text as FBMenu takes it: its Ctrl key as "/" and the key before the text.
std::string itemText(const CommandRow& r) {
  std::string text = r.chord ? std::string{'/', r.chord} : std::string();
  return text + r.title;
}

void buildItems(int16_t menu);

// An item of `menu`: a command, or the parent of a submenu (built then, with its items).
void buildItem(int16_t menu, int16_t item) {
  for (const MenuRow& m : menuRows())
    if (m.parent == menu && m.parentItem == item) {
      MakeHierMenu(menu, uint16_t(item), m.title, m.menu);
      buildItems(m.menu);
      return;
    }
  const CommandRow* r = commandAt(menu, item);
  if (!r || !r->title || r->platform) return;
  FBMenu(menu, item, r->state, itemText(*r));
  if (r->appMenu) FBMenuPreferences(menu, item);
}

// The items of a menu in order, so that the gaps between them become separators.
void buildItems(int16_t menu) {
  int16_t last = 0;
  for (const CommandRow& r : commandRows())
    if (r.menu == menu) last = std::max(last, r.item);
  for (const MenuRow& m : menuRows())
    if (m.parent == menu) last = std::max(last, m.parentItem);
  for (int16_t item = 1; item <= last; ++item) buildItem(menu, item);
}

// The checks that follow the preferences and the items this build has no address for, over the
// states the table builds with (the menu rules follow the recording in use, plot/menu_rules.h).
void liveStates() {
  // Built checked whatever the preference; the second check follows it.
  if (prefsArray[kPrefRecordEdits]) FBMenu(Cmd::RecordEdits, 2);
  FBMenu(Cmd::NoInterpolatedData, int16_t(AvoidInterpolation ? 2 : 1));
  if (prefsArray[kPrefGridLines]) FBMenu(Cmd::GridLines, 2);
  if (prefsArray[kPrefZeroLines]) FBMenu(Cmd::ZeroLines, 2);
  if (prefsArray[kPrefScreenSegments]) FBMenu(Cmd::ScreenSegments, 2);
  if (prefsArray[kPrefTimeSegments]) FBMenu(Cmd::TimeSegments, 2);
  if (prefsArray[kPrefBlockInstructions]) FBMenu(Cmd::ShowBlockInstructions, 2);
  // The check shows the digits numbers are written with.
  constexpr Cmd kDigits[] = {Cmd::DigitsFour, Cmd::DigitsFive, Cmd::DigitsSix, Cmd::DigitsSeven, Cmd::DigitsEight};
  if (SignificantFigures >= 4 && SignificantFigures <= 8) FBMenu(kDigits[SignificantFigures - 4], 2);
  if (MakerWebAddress().empty()) FBMenu(Cmd::MakerWebsite, 0);
  if (MakerMailAddress().empty()) FBMenu(Cmd::MailToMaker, 0);
}

}  // namespace

void MAINMENU() {
  std::vector<int> bar;
  for (const MenuRow& m : menuRows()) {
    if (m.parent != 0) continue;
    if (m.platformEdit) FBEditMenu(m.menu, m.title);
    else FBMenu(m.menu, 0, m.state, m.title);
    buildItems(m.menu);
    bar.push_back(m.menu);
  }
  liveStates();
  rt::setMenuBar(bar);
}

}  // namespace qv
