// The menu rules: every item offered as its row's rule says, against the state of the file in
// use; and the tool bar's buttons that follow the block.
#include "plot/menu_rules.h"

#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/menus.h"
#include "plot/plot_state.h"
#include "runtime/menus.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Tool-bar buttons, when the tool bar exists. The output window is put back afterwards.
struct ToolBarButtons {
  int savedOutput = rt::outputWindow();
  bool exists = rt::windowExists(kToolBarWindow);
  ToolBarButtons() {
    if (exists) rt::setOutputWindow(kToolBarWindow);
  }
  ~ToolBarButtons() {
    if (exists && rt::windowExists(savedOutput)) rt::setOutputWindow(savedOutput);
  }
  void hide(std::initializer_list<int> ids) const {
    for (int id : ids)
      if (rt::controlExists(id)) rt::setControlShown(id, false);
  }
  void show(std::initializer_list<int> ids, int state = 1) const {
    for (int id : ids)
      if (rt::controlExists(id)) {
        rt::setControlShown(id, true);
        rt::setButtonState(id, state);
      }
  }
  void enable(std::initializer_list<int> ids, int state = 1) const {
    for (int id : ids)
      if (rt::controlExists(id)) rt::setButtonState(id, state);
  }
};

// The tool bar's buttons that follow the block (analyses, zoom): hidden without one.
void noBlockButtons(bool zoomed) {
  if (!rt::windowExists(kToolBarWindow)) return;
  const int front = rt::frontWindow();
  ToolBarButtons tb;
  tb.hide({565, 566, 567, 568, 569, 570, 571, 572, 573, 574, 575, 576, 592, 593, 595, 591, 589});
  if (zoomed) tb.show({589, 590});
  tb.enable({598});
  if (front) rt::bringWindowForward(front);
}

void blockButtons(int f, bool zoomed) {
  if (!rt::windowExists(kToolBarWindow)) return;
  const int front = rt::frontWindow();
  if (BaselineON == 0) RestoreTheToolBar();
  ToolBarButtons tb;
  // Buttons built hidden show once a block is set, without a rebuild of the bar.
  if (zoomed) tb.hide({589});
  else tb.show({589});
  tb.show({565, 566, 567, 568, 569, 570, 571, 572, 573, 574, 575, 576, 591, 592, 593, 595});
  if (zoomed) tb.show({589, 590});
  // Regress Channels needs two channels, as its menu item does.
  if (nChannels[f] < 2) tb.enable({574}, 0);
  tb.enable({598});
  if (front) rt::bringWindowForward(front);
}

void offerItem(int16_t menu, int16_t item, Offered rule, const MenuWorld& w) {
  if (!rt::menuExists(menu) || item > rt::menuItemCount(menu)) return;
  const int16_t current = int16_t(rt::menuItemState(menu, item));
  if (const std::optional<int16_t> state = offeredState(rule, w, current); state && *state != current)
    FBMenu(menu, item, *state);
}

}  // namespace

MenuWorld menuWorldNow() {
  MenuWorld w;
  w.openFiles = NumberOfOpenFiles;
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return w;
  w.file = true;
  w.block = FileSHORTS[f][kBlockStateWord] == 2;
  w.zoomed = FileSHORTS[f][kZoomedWord] != 0;
  w.strips = FileSHORTS[f][kViewModeWord] != 0;
  w.channels = nChannels[f];
  w.cases = nCases[f];
  w.markers = FileSHORTS[f][kMarkerCountWord];
  w.markersShown = prefsArray[kPrefShowMarkers] == 1;
  w.lastBlockInFile = EndBlock.inUse() >= 1 && EndBlock.inUse() <= nCases[f];
  return w;
}

void offerMenus() {
  const MenuWorld w = menuWorldNow();
  for (const MenuRow& m : menuRows()) {
    if (m.parent != 0) {
      offerItem(m.parent, m.parentItem, m.offered, w);
    } else if (rt::menuExists(m.menu)) {
      const std::optional<bool> on = offeredIn(m.offered, w);
      if (on && *on != rt::menuEnabled(m.menu)) FBMenu(m.menu, 0, *on ? 1 : 0);
    }
  }
  for (const CommandRow& r : commandRows())
    if (r.title && r.item > 0) offerItem(r.menu, r.item, r.offered, w);
}

void offerCommand(Cmd c) {
  const CommandRow& r = commandRow(c);
  offerItem(r.menu, r.item, r.offered, menuWorldNow());
}

void SETMENU(uint16_t mode) {
  if (mode) RestoreTheToolBar();
  offerMenus();
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  const bool zoomed = FileSHORTS[f][kZoomedWord] != 0;
  if (FileSHORTS[f][kBlockStateWord] != 2) noBlockButtons(zoomed);
  else blockButtons(f, zoomed);
}

}  // namespace qv
