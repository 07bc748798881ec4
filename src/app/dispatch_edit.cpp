// The commands of the Edit menu with its submenus Respirometry, Compact & Average and Change or
// Remove, and the tool bar's interactive spike repair.
#include <array>

#include "core/channel_selection.h"
#include "core/commands.h"
#include "core/popups.h"
#include "core/undo.h"
#include "app/dispatch_internal.h"
#include "app/dispatcher.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "app/menu_bar.h"
#include "plot/menu_rules.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "formats/binary_format.h"
#include "datafiles/datafiles.h"
#include "editing/commands.h"
#include "editing/file_reshape.h"
#include "editing/slot_reshape.h"
#include "output/commands.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "respirometry/commands.h"
#include "runtime/windows.h"
#include "transforms/commands.h"

namespace qv::dispatch {

namespace {

void showBlockDuration(int32_t cases) {
  const int f = TheFileInUse;
  const int w = 1000 + f;
  if (rt::controlExistsIn(w, 17)) rt::setEditTextIn(w, 17, DurationText(double(cases) * recording(f).info.interval));
}

void selectAll() {
  const int f = TheFileInUse;
  if (rt::frontWindow() == 15) return;
  PlotForward();
  RefreshPLOTBLOCK(0);
  const int32_t n = nCases[f];
  BeginBlock.inUse() = 1;
  EndBlock.inUse() = n;
  FileSHORTS[f][kBlockStateWord] = 2;
  const int W = ScreenWidth > 0 ? ScreenWidth : 1;
  if (FileSHORTS[f][kCompressedWord]) {
    FileSHORTS[f][kBlockLeftWord] = int16_t(double(W) / n + 1);
    FileSHORTS[f][kBlockRightWord] = int16_t(W + 1);
  } else {
    const int page = FileSHORTS[f][kPageWord] >= 1 ? FileSHORTS[f][kPageWord] : 1;
    const int64_t p = int64_t(page - 1) * W;
    // Pixel edges far outside the window are kept inside the 16-bit words.
    auto clampPixel = [](int64_t v) { return int16_t(v < -32000 ? -32000 : v > 32000 ? 32000 : v); };
    FileSHORTS[f][kBlockRightWord] = clampPixel((n - p) * Xstep);
    FileSHORTS[f][kBlockLeftWord] = clampPixel((1 - p) * Xstep);
  }
  RefreshPLOTBLOCK(0);
  if (rt::windowExists(2)) rt::setOutputWindow(2);
  rt::penNormal();
  DrawBLOCK();
  SETMENU(1);
  PlotForward();
  showBlockDuration(n);
}

void autoRepeatAfterEdit() {
  if (prefsArray[kPrefAutorepeat] && AutoSS && hasBlock()) AUTO_REPEAT();
}

// Undo took away the channel an edit had added: the channel roles and the block window leave
// it, and the plot goes back to the channel that was active before it came.
void afterAddedChannelRemoved(int f, const RemovedByUndo& r) {
  std::array<bool, kMaxChannels + 1> gone{};
  gone[size_t(r.channel)] = true;
  const bool blockShowedIt = chanB == r.channel;
  followChannels(f, reshape::mapAfterDeletion(r.channel, gone));
  ActiveChannel = ActiveChannelArray[f] = int16_t(LastChan);
  if (blockShowedIt) chanB = FileSHORTS[f][kBlockChannelWord] = int16_t(LastChan);
  MakeChannelSelectionsPopUp();
}

bool gasExchange(int16_t gas) {
  GasType = gas;
  if (DoSMOOTH) SMOOTHING(0);
  if (prefsArray[kPrefGasBaselineCorrection]) FixTheBASELINE(0);
  if (prefsArray[kPrefGasLagCorrection]) LAGTIME(0.0f, 0);
  GASEXCHANGE(0);
  RestoreTheToolBar();
  return true;
}

bool undo(const CommandRun&) {
  const int f = TheFileInUse;
  // Nothing to undo in a file without changes, unless it was saved after its undo copy was
  // made: the saved file then holds the edit that Undo takes back.
  if (FileSHORTS[f][kChangeMarkWord] == 0 && !UndoCopySavedSince()) return false;
  if (!UNDO()) return true;
  // The step count of a recording under way follows the step Undo took back.
  if (RecordSCRIPT) DRAWTIMEDATE();
  if (LastUndoRemoval().channel != 0) afterAddedChannelRemoved(f, LastUndoRemoval());
  if (multiChannelView()) {
    DrawALLCHANNELS(0);
    RefreshPLOTBLOCK(0);
    MultiChannelIndicator();
    if (ActiveChannel == LastChan && hasBlock()) DrawBLOCK();
  } else if (ActiveChannel == LastChan) {
    if (hasBlock()) DrawBLOCK();
    DrawPlot(0, 0, 0, 1);
  }
  return true;
}

// Cut, Copy and Paste act on the field that has the keyboard; with none they do nothing.
bool onlyInAField(const CommandRun&) { return false; }

bool editFileData(const CommandRun&) {
  EditFileData(1);
  rt::closeWindow(3);
  DRAWCOMMENTS();
  return true;
}

bool baseline(const CommandRun&) {
  FixTheBASELINE(0);
  return false;
}

bool lagTime(const CommandRun&) {
  LAGTIME(0.0f, 0);
  return false;
}

// Integrate and Derivative share the tool.
template <int16_t Derive>
bool integrate(const CommandRun&) {
  derive = Derive;
  INTEGRATE(0);
  return false;
}

bool smoothing(const CommandRun&) {
  SMOOTHING(0);
  PlotForward();
  autoRepeatAfterEdit();
  return true;
}

bool removeSpikes(const CommandRun&) {
  REMOVESPIKE(0);
  rt::closeWindow(4);
  bup();
  if (hasBlock()) DrawBLOCK();
  PlotForward();
  autoRepeatAfterEdit();
  return false;
}

bool removeReferences(const CommandRun&) {
  REMOVEREFS(0);
  return false;
}

bool transformations(const CommandRun&) {
  TRANSFORMATIONS(0);
  return true;
}

bool customTransforms(const CommandRun&) {
  HideTheToolBar();
  GetCustomTransformation(0);
  RestoreTheToolBar();
  return false;
}

bool expressionTransforms(const CommandRun&) {
  ExpressionEvaluator(1);
  return false;
}

template <int16_t ZeroToHundred>
bool blockScale(const CommandRun&) {
  BLOCKSCALE(ZeroToHundred, 0);
  return false;
}

bool duplicateChannel(const CommandRun&) {
  const int f = TheFileInUse;
  // The tool-bar button queues this too: a full file gets no 41st channel.
  if (nChannels[f] >= kMaxChannels) return false;
  COPYCHAN(1);
  if (prefsArray[kPrefMultiChannelAsk] && FileSHORTS[f][kViewModeWord] == 1) {
    MultiChannelDisplay(0);
    FileSHORTS[f][kViewModeWord] = 1;
  }
  return false;
}

bool recordEdits(const CommandRun&) {
  TogglePrefs(kPrefRecordEdits);
  FBMenu(Cmd::RecordEdits, prefsArray[kPrefRecordEdits] ? 2 : 1);
  return false;
}

bool fixEndian(const CommandRun&) {
  FixEndianByteOrder();
  RefreshSCREEN();
  return false;
}

bool interactiveSpikes(const CommandRun&) {
  IntREMOVESPIKE(0);
  return false;
}

template <int16_t Gas>
bool gasExchangeOf(const CommandRun&) {
  return gasExchange(Gas);
}

bool analyserHumidity(const CommandRun&) {
  ANALYZER_HUMIDITY(0);
  return false;
}

bool waterVO2(const CommandRun&) {
  WATERVO2(0);
  RestoreTheToolBar();
  return true;
}

template <int16_t Gas>
bool heatEquivalence(const CommandRun&) {
  GasType = Gas;
  SelectHeatEquivalence("xx", 50, 70);
  return false;
}

template <int16_t Mode>
bool cutBlock(const CommandRun&) {
  CUTBLOCK(Mode);
  return false;
}

// clang-format off
constexpr CommandBinding kBindings[] = {
  {Cmd::Undo, undo},
  {Cmd::ResetLastBlock, call<ResetLastBlock>},
  {Cmd::Cut, onlyInAField},
  {Cmd::Copy, onlyInAField},
  {Cmd::Paste, onlyInAField},
  {Cmd::ClearBlock, call<CLEARBLOCK>},
  {Cmd::SelectAll, call<selectAll>},
  {Cmd::EditFileData, editFileData},
  {Cmd::Baseline, baseline},
  {Cmd::LagTime, lagTime},
  {Cmd::Integrate, integrate<0>},
  {Cmd::Derivative, integrate<1>},
  {Cmd::Smoothing, smoothing},
  {Cmd::RemoveSpikes, removeSpikes},
  {Cmd::RemoveReferences, removeReferences},
  {Cmd::VO2, gasExchangeOf<1>},
  {Cmd::VCO2, gasExchangeOf<2>},
  {Cmd::SensorHumidity, analyserHumidity},
  {Cmd::EWL, gasExchangeOf<3>},
  {Cmd::VO2InWater, waterVO2},
  {Cmd::O2HeatEquivalence, heatEquivalence<1>},
  {Cmd::CO2HeatEquivalence, heatEquivalence<2>},
  {Cmd::EffectiveVolume, call<EFFECTIVEVOLUME>},
  {Cmd::StandardTransformations, transformations},
  {Cmd::CustomTransforms, customTransforms},
  {Cmd::ExpressionTransforms, expressionTransforms},
  {Cmd::ScaleToBlock, blockScale<0>},
  {Cmd::BlockScale100, blockScale<1>},
  {Cmd::SampleAveraging, call<PARSEbySAMPLES>},
  {Cmd::TimeAveraging, call<PARSEbyTIME>},
  {Cmd::ChangeBlocks, call<BLOCKSET>},
  {Cmd::SelectiveBlockRemoval, cutBlock<0>},
  {Cmd::CutBlockAllChannels, cutBlock<1>},
  {Cmd::RemoveChannel, callThenPopup<CUTCHANNEL>},
  {Cmd::CropFile, call<CROPFILE>},
  {Cmd::DuplicateChannel, duplicateChannel},
  {Cmd::RearrangeChannels, call<REARRANGE>},
  {Cmd::RecordEdits, recordEdits},
  {Cmd::FixEndian, fixEndian},
  {Cmd::Preferences, call<SETPREFERENCES>},
  {Cmd::InteractiveSpikes, interactiveSpikes},
};
// clang-format on

}  // namespace

std::span<const CommandBinding> editBindings() { return kBindings; }

}  // namespace qv::dispatch
