// A file is open at most once: a request to open a file that is open already (File > Open,
// Import, a replayed step, a document handed over) brings that file's window to the front
// instead of reading the file into a second slot, whose saves would undo the first one's.
#include "core/filetable.h"
#include "core/menu_state.h"
#include "core/popups.h"
#include "core/warning.h"
#include "datafiles/open_road.h"
#include "plot/close_roads.h"
#include "plot/menu_rules.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/files.h"
#include "runtime/windows.h"

namespace qv {

void BringOpenFileForward(int16_t slot) {
  if (!slotIsOpen(slot)) return;
  const int16_t f = TheFileInUse;
  if (slotIsOpen(f) && f != slot) ActiveChannelArray[f] = ActiveChannel;
  TheFileInUse = slot;
  ActiveChannel = plot::rememberedChannel(slot);
  chanB = plot::blockChannel(slot);
  Cancel_Open = 0;
  const int win = 1000 + slot;
  if (rt::windowExists(win)) {
    rt::bringWindowForward(win);
    rt::setOutputWindow(win);
    MakeChannelSelectionsPopUp();
    DRAWCOMMENTS();
    if (FileSHORTS[slot][kBlockStateWord] == 2) DrawBLOCK();
  }
  SETMENU(1);
  Warn(kWarningWindow, "Already open: ", {"\"" + FileName[slot] + "\" is open already; its window is in front.",
                                "A file is opened once: changes and saves go to that one window."});
  if (rt::windowExists(win)) rt::bringWindowForward(win);
}

}  // namespace qv
