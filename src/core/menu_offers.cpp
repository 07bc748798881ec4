// The rules of the menus' items, read against a state of the program.
#include "core/menu_offers.h"

#include "core/filetable.h"
#include "core/open_rules.h"

namespace qv {

// Two passes: the first settles the rules that need no recording (Always and ByItsCommands leave
// the item to its commands, and ScriptCommands is dimmed only while no recording is open), so the
// second can dim every other rule at once when no file is in use.
std::optional<bool> offeredIn(Offered rule, const MenuWorld& w) {
  switch (rule) {
    case Offered::Always:
    case Offered::ByItsCommands: return std::nullopt;
    case Offered::ScriptCommands: return w.file ? std::nullopt : std::optional<bool>(false);
    default: break;
  }
  if (!w.file) return false;
  switch (rule) {
    case Offered::WithFile: return true;
    case Offered::WithBlock:
    case Offered::WithBlockCheckedWhenZoomed: return w.block;
    // With one channel this fails even when a block is set.
    case Offered::WithBlockAndTwoChannels: return w.block && w.channels >= 2;
    case Offered::With128Cases: return w.cases >= 128;
    case Offered::WhenZoomed: return w.zoomed && !w.strips;
    case Offered::WithTwoChannels: return w.channels >= 2;
    case Offered::WithTwoChannelsInSingleView: return w.channels >= 2 && !w.strips;
    case Offered::WithRoomForAChannel: return w.channels < kMaxChannels;
    case Offered::WithMarkersCheckedWhenShown: return w.markers > 0;
    case Offered::WithThreeFiles: return w.openFiles >= 3;
    // Holds only while no block is set but the last one set still lies inside the recording.
    case Offered::WithLastBlock: return !w.block && w.lastBlockInFile;
    case Offered::WithRoomToAppend: return appendAllowed(w.cases);
    case Offered::Always:
    case Offered::ByItsCommands:
    case Offered::ScriptCommands: break;
  }
  return std::nullopt;
}

std::optional<int16_t> offeredState(Offered rule, const MenuWorld& w, int16_t current) {
  const std::optional<bool> on = offeredIn(rule, w);
  if (!on) return std::nullopt;
  // A failing rule gives 0 whatever the item showed.
  if (!*on) return int16_t(0);
  switch (rule) {
    case Offered::WithBlockCheckedWhenZoomed: return int16_t(w.zoomed ? 2 : 1);
    case Offered::WithMarkersCheckedWhenShown: return int16_t(w.markersShown ? 2 : 1);
    // Other rules keep a check the item already had: 2 stays 2, while 0 or 1 becomes 1, so a
    // dimmed item comes back on but not checked.
    default: return int16_t(current == 2 ? 2 : 1);
  }
}

}  // namespace qv
