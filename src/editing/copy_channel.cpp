// Edit > Duplicate Channel, the "D" key, script step 18, and the way other tools get a new
// channel that starts as a copy of the one they work on.
#include "editing/copy_channel.h"
#include "plot/menu_rules.h"

#include <algorithm>
#include <cstring>

#include "core/change_mark.h"
#include "core/command_table.h"
#include "core/menus.h"
#include "core/filetable.h"
#include "core/popups.h"
#include "core/view_state.h"
#include "editing/commands.h"
#include "editing/edit_frame.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

// Set by COPYCHAN to the number of the channel that the last duplicate went to.
int16_t DestinationChannel = 0;

namespace {

const int16_t kCopyStep = stepOf(Cmd::DuplicateChannel);

void redrawAfterCopy(int f) {
  // 1000 + f is the plot window of slot f. The function does nothing when that window is closed.
  if (!rt::windowExists(1000 + f)) return;
  // When the view mode word is nonzero, only a set block is redrawn. Otherwise the min and max are
  // found again and the plot is drawn again.
  if (FileSHORTS[f][kViewModeWord] != 0) {
    if (FileSHORTS[f][kBlockStateWord] == 2) DrawBLOCK();
    return;
  }
  FindMinMax();
  rt::bringWindowForward(1000 + f);
  DrawPlot(0, 0, 0, 1);
}

}  // namespace

// The count is doubled in 64 bits so that a large halfWidth cannot overflow. For example,
// halfWidth 512 gives "1024 points". Trailing spaces pad the text before it is cut to kLabelWidth.
std::string scratchChannelLabel(int16_t blockChannel, int32_t halfWidth) {
  std::string s = "FFT: channel" + rt::PSstrLong(blockChannel) + ";" + rt::PSstrLong(int64_t(2) * halfWidth) + " points    ";
  return s.substr(0, kLabelWidth);
}

void copyDisplayRow(const float* source, float* destination) {
  // All 14 floats of the display row are copied, and then element 1 is offset by 100.
  std::copy(source, source + 14, destination);
  destination[1] = source[1] + 100.0f;
}

void COPYCHAN(int16_t redraw) {
  EditRun run(kCopyStep);
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || nChannels[f] >= kMaxChannels) return;
  const int16_t source = ActiveChannel;
  if (source < 0 || source > nChannels[f]) return;
  if (!newChannelOrRefuse(run.step(), "Duplicate Channel")) return;
  // d is read after newChannelOrRefuse has succeeded, so it is the value nChannels holds at that
  // point.
  const int16_t d = nChannels[f];
  DestinationChannel = d;
  copyDisplayRow(fileVariableArray[f][source], fileVariableArray[f][d]);
  // Copies nCases + 1 floats, so case 0 is included.
  std::memcpy(channelData(f, d), channelData(f, source), (size_t(nCases[f]) + 1) * sizeof(float));
  ActiveChannel = d;
  // A copy of channel 0 gets a label built from chanB and ABunit instead of a copied one.
  SetChannelLabel(f, d, source == 0 ? scratchChannelLabel(chanB, ABunit) : RetrieveLabelOf(f, source));
  chanB = d;
  logEdit(1, source, "copy to new channel" + rt::PSstrLong(d));
  run.complete();
  if (redraw) redrawAfterCopy(f);
  MarkFileChanged(f, d);
  FBMenu(Cmd::MultipleChannels, 4, "Show Multiple Channels...");
  offerMenus();
  MakeChannelSelectionsPopUp();
}

}  // namespace qv
