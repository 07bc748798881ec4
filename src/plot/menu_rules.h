#pragma once
// The menu rules: every item (and every menu, and every item a submenu hangs from) offered as
// the rule of its row says (core/command_table.h, Offered), read against the recording in use;
// and the tool bar's buttons that follow the block. See core/menu_state.h for the Window menu.
#include <cstdint>

#include "core/menu_offers.h"
#include "core/menu_state.h"

namespace qv {

// What the rules read now: the recording in use, its block and view, the files open.
MenuWorld menuWorldNow();
// Sets every item, menu and submenu by its rule against the program as it is now.
void offerMenus();
// The same for one command's item.
void offerCommand(Cmd c);
// The menu rules and the tool bar for the file in use; mode non-zero restores the tool bar first.
void SETMENU(uint16_t mode);

}  // namespace qv
