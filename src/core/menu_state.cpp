/*
 * Keeps the Window menu in step with the file table's open slots and maps its item numbers back to
 * slots, so that item n is the n-th open slot counted upward from slot 0. FIxWINDOWSmenu rebuilds
 * the items and NumberOfOpenFiles after slots open or close; WindowsMenuCheckmark and
 * SlotOfOpenFile count open slots the same way, so they agree with the menu only after such a
 * rebuild. The file also flashes a cue box and removes multi-channel picture controls.
 */
#include "core/menu_state.h"

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_offers.h"
#include "core/menus.h"
#include "core/prefs.h"
#include "runtime/clock.h"
#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv {

std::string ThisFileName;
int16_t MultiChannelImages[41];

void FIxWINDOWSmenu() {
  NumberOfOpenFiles = 0;
  while (rt::menuItemCount(kWindowMenu) > 0) rt::menuDeleteItem(kWindowMenu, rt::menuItemCount(kWindowMenu));
  for (int s = 0; s < 20; ++s) {
    if (!slotIsOpen(s)) continue;
    ++NumberOfOpenFiles;
    ThisFileName = FileName[s];
    // A file name is shown as it is, never read as a Command key.
    rt::menuSetItemText(kWindowMenu, NumberOfOpenFiles, ThisFileName.empty() ? " " : ThisFileName);
    rt::menuSetItemState(kWindowMenu, NumberOfOpenFiles, 1);
  }
  // Close Several Files follows the count, by its rule.
  MenuWorld w;
  w.file = NumberOfOpenFiles > 0;
  w.openFiles = NumberOfOpenFiles;
  const CommandRow& closeSeveral = commandRow(Cmd::CloseSeveral);
  // Only `file` and `openFiles` are filled in, so a rule that reads any other field sees it at its
  // default.
  if (const auto state = offeredState(closeSeveral.offered, w, int16_t(rt::menuItemState(kFileMenu, closeSeveral.item))))
    FBMenu(Cmd::CloseSeveral, *state);
}

void WindowsMenuCheckmark(int16_t position) {
  for (int16_t i = 1; i <= 20; ++i) FBMenu(kWindowMenu, i, 1);
  int count = 0;
  // Open slots below `position` are counted: with slots 0 and 2 open and position 3, count is 2
  // and item 2 is checked. With none counted, nothing is checked.
  for (int s = 0; s < position && s < 20; ++s)
    if (slotIsOpen(s)) ++count;
  if (count >= 1) FBMenu(kWindowMenu, int16_t(count), 2);
}

int16_t SlotOfOpenFile(int n) {
  int count = 0;
  for (int s = 0; s < 20; ++s)
    if (slotIsOpen(s) && ++count == n) return int16_t(s);
  return -1;
}

void MOVE_CURSOR_CUE(int16_t left, int16_t top, int16_t right, int16_t bottom, std::string_view text, uint16_t y) {
  rt::colorNumber(6);
  rt::paintRect({left, top, right, bottom});
  rt::penMode(rt::kPatXor);
  if (prefsArray[kPrefSoundLevel]) rt::playSound("brrrp.mp3");
  // Nine passes alternate colours 1 and 6 under the xor pen, each waiting two ticks, before pen
  // and colour are restored.
  for (int i = 0; i < 9; ++i) {
    rt::colorNumber(i % 2 == 0 ? 1 : 6);
    // The screen catches up; what the person does meanwhile stays queued for the loop that
    // follows the cue.
    rt::keepResponsive();
    SetTextStyle(KestrixFont, 16, 0);
    rt::moveTo(25, y);
    rt::drawString(text);
    rt::flushWindow(rt::outputWindow());
    rt::waitUntilTick(rt::TickCount() + 2);  // about 35 ms
    rt::textSize(12);
  }
  rt::penNormal();
  rt::colorNumber(7);
}

void KillMCHpictures(int16_t index) {
  // Indices outside 0..40 are ignored. A zero entry means no picture, and an entry is set back to
  // 0 once its control is gone.
  if (index < 0 || index > 40) return;
  if (MultiChannelImages[index] != 0) {
    if (rt::controlExists(MultiChannelImages[index])) rt::removeControl(MultiChannelImages[index]);
    MultiChannelImages[index] = 0;
  }
}

}  // namespace qv
