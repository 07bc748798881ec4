// Looking commands up in their table: by menu choice, by results code, by script step.
#include "core/command_table.h"

namespace qv {

const CommandRow* commandAt(int menu, int item) {
  for (const CommandRow& r : commandRows())
    if (r.menu == menu && (r.item == item || (r.item == 0 && r.menu != 0))) return &r;
  return nullptr;
}

bool isCommand(int menu, int item, Cmd c) {
  const CommandRow* r = commandAt(menu, item);
  return r && r->id == c;
}

void FBMenu(Cmd c, int16_t state) {
  const CommandRow& r = commandRow(c);
  FBMenu(r.menu, r.item, state);
}

void FBMenu(Cmd c, int16_t state, std::string_view text) {
  const CommandRow& r = commandRow(c);
  FBMenu(r.menu, r.item, state, text);
}

void FBSubmenu(int16_t submenu, int16_t state) {
  // Menus with parent 0 are top-level and set nothing; each submenu row with this number sets its
  // parent's item.
  for (const MenuRow& m : menuRows())
    if (m.menu == submenu && m.parent != 0) FBMenu(m.parent, m.parentItem, state);
}

const Report* reportOf(int16_t code) {
  // Rows use 0 for "no code", so without this check, 0 would match the first command that has no
  // results code.
  if (code == 0) return nullptr;
  // Command rows are searched before the other results, so a code listed in both gives the
  // command's own report.
  for (const CommandRow& r : commandRows())
    if (r.results == code) return &r.report;
  for (const OtherResults& o : otherResults())
    if (o.code == code) return &o.report;
  return nullptr;
}

std::optional<Cmd> commandOfResults(int16_t code) {
  if (code == 0) return std::nullopt;
  for (const CommandRow& r : commandRows())
    if (r.results == code) return r.id;
  for (const OtherResults& o : otherResults())
    if (o.code == code) return o.command;
  return std::nullopt;
}

const CommandRow* commandOfStep(int code) {
  if (code == 0) return nullptr;
  for (const CommandRow& r : commandRows())
    if (r.step == code) return &r;
  return nullptr;
}

std::string_view stepLabelOf(int code) {
  // The end-of-script step is checked first because no command row records it.
  if (code == endOfScript().code) return endOfScript().label;
  const CommandRow* r = commandOfStep(code);
  return r && r->stepLabel ? r->stepLabel : "";
}

int16_t replayedResultsCode(const CommandRow& row) {
  // The first replayed entry for this command wins; without one, the replay uses the command's own
  // code.
  for (const OtherResults& o : otherResults())
    if (o.command == row.id && o.replayed) return o.code;
  return row.results;
}

}  // namespace qv
