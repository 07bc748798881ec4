// Edit > Respirometry > Effective Volume: the flow window (44), then the results window (4).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/change_mark.h"
#include "core/command_table.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/output_state.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/stats_state.h"
#include "core/typed_number.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "plot/plot_state.h"
#include "respirometry/commands.h"
#include "respirometry/effective_volume.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "output/stats_text.h"
#include "stats/stats_block.h"

namespace qv {

namespace {

// Window numbers of the flow dialog and the results dialog, and the control numbers inside each;
// the flow window's buttons and the results window's buttons reuse small numbers because each set
// lives in its own window.
constexpr int kFlowWindow = 44, kResultsWindow = 4;
constexpr int kFlowField = 101, kCompute = 1, kFlowHelp = 2;
constexpr int kStore = 1, kDone = 2, kResultsHelp = 3;
constexpr int16_t kHelpSubject = 198;
constexpr const char* kTitle = "Effective Volume";

// Places a window `offset` pixels below BottomOfPlotArea, 20 pixels higher when the tool-bar
// preference is set and 5 lower otherwise, then clamps the top to at least 40 and keeps the bottom
// 10 pixels above 900. For example, offset 124, height 219, pref 0 and BottomOfPlotArea 600 give
// 729, clamped to 900 - 219 - 10 = 671.
int windowTop(int offset, int height) {
  const int d = prefsArray[kPrefToolBarPosition] ? -20 : 5;
  return std::clamp(BottomOfPlotArea + offset + d, 40, 900 - height - 10);
}

// The 219 here must match the height passed to windowTop, or the clamp would let the window run
// past its limit; the flow field starts with the recording's stored flow.
void buildFlowWindow(int f, const std::string& title) {
  const int top = windowTop(124, 219);
  BuildWINDOW(kFlowWindow, title, 4, int16_t(top), 318, int16_t(top + 219), 6);
  GrayBOX(1, 4, 25, 296, 70);
  SetTextStyle(KestrixFont, 12, 1);
  PrintAt(12, 41, "Effective volume from a washout curve");
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(12, 54, "Gas data must be in units of % concentration");
  PrintAt(12, 66, "with the baseline corrected to zero");
  SetTextStyle(KestrixFont, 14, 0);
  PrintAt(14, 110, "Flow rate (ml/min):");
  EFForeColor = EFBackColor = 1;
  buildef(1, kFlowField, rt::PSstr(recording(f).info.flow), 170, 95, 290, 115, 3, 1);
  rt::FBButton(kFlowHelp, 1, "?", {14, 170, 44, 192}, 1);
  rt::FBButton(kCompute, 1, "Compute Effective Volume", {80, 170, 290, 192}, 4);
}

enum class FlowAnswer { Compute, Closed };

// The flow window's loop; the flow typed in `flow` when it computes.
FlowAnswer askFlow(float& flow) {
  // Help opens the help book and keeps waiting; the close box ends without a flow.
  for (;;) {
    const auto [a, id] = takeAction(kFlowWindow);
    if (a == kActionButton && id == kFlowHelp) {
      OpenHelpBook();
      continue;
    }
    if (a == kActionCloseBox) return FlowAnswer::Closed;
    // Only a button, a key or a click into another window tries to read the flow; every other
    // action is ignored, so clicking away from the dialog counts as asking for a computation.
    if (a != kActionButton && a != kActionKey && !(a == kActionWindowClick && id != kFlowWindow)) continue;
    const TypedReading v = readTyped(rt::editText(kFlowField));
    // An empty reading or a flow of 0 or less falls through to the warning, whose second line
    // gives either the number that was typed or the reason it was not read as one.
    if (v.value && *v.value > 0.0) {
      flow = float(*v.value);
      return FlowAnswer::Compute;
    }
    Warn(kWarningWindow, "Effective volume: ", {"The flow rate must be a number of ml/min greater than 0.",
                                                v.value ? "It is" + rt::PSstr(*v.value) + "." : v.why, "Nothing was computed."});
    // The flow window is made the output window again so the loop keeps waiting on it after the
    // warning.
    rt::setOutputWindow(kFlowWindow);
  }
}

// The volume of the line stands where the statistics show their mean; the S.D., range and n are
// those of the pairs' volumes, whose scatter shows the analyser's noise.
void publish(const WashoutVolumes& r, int32_t B, int32_t E) {
  // Fills the shared statistics globals: the mean slot gets the fitted volume rather than the
  // pairs' mean, and the block's first and last case indices go to x1float and SecondXvalue.
  meanValue = r.volume;
  StandardDeviation = r.sd;
  nrPoints = r.n;
  mi = r.min, ma = r.max;
  x1float = float(B), SecondXvalue = float(E);
}

// The results window's size, used both to build it and to lay out its lines and buttons.
constexpr int kResultsWidth = 322, kResultsHeight = 306;
// Edit-field numbers this window adds; the pairs' n, S.D., C.V., S.E. and range reuse the shared
// statistics field numbers.
constexpr int kFitSEField = 118, kFitNoteField = 119, kPairsMeanField = 120;
constexpr rt::RGB kGreenText{0, 0x8000, 0};

void valueField(int id, const std::string& text, rt::Rect r, rt::RGB color, int size = 12, int face = 0) {
  rt::FBEditField(id, text, r, 7);
  rt::setEditFont(id, KestrixFont, size, face);
  rt::setEditColors(id, color, RGBwhite);
}

// The texts of the results, apart from their window: the fitted volume and its own standard
// error first, then the pairs' volumes under a heading of their own.
struct VolumeTexts {
  std::string volume, volumeSE, fitNote;
  StatsText pairs;
};

// volumeSE is NaN with fewer than three fitted samples, so it is shown as "--"; the pairs' text
// comes from composeStatsText with the recording's interval and start and no integrated total.
VolumeTexts volumeTexts(int f, const WashoutVolumes& r, int32_t B, int32_t E) {
  VolumeTexts t;
  t.volume = rt::PSstr(r.volume);
  t.volumeSE = std::isfinite(r.volumeSE) ? rt::PSstr(r.volumeSE) : "--";
  t.fitNote = "line through" + rt::PSstrLong(r.fitted) + " samples, weighted by c\u00B2;" + rt::PSstrLong(r.leftOut) +
              " left out";
  StatsTextInput in;
  in.n = r.n, in.mean = r.mean, in.sd = r.sd, in.min = r.min, in.max = r.max;
  in.firstCase = float(B), in.lastCase = float(E);
  in.intervalSeconds = recording(f).info.interval, in.startMinutes = recording(f).info.start;
  in.analysisCode = 0, in.row = 6;
  in.withIntegratedTotal = false;
  t.pairs = composeStatsText(in);
  return t;
}

void drawResults(int f, const std::string& title, const WashoutVolumes& r, int32_t B, int32_t E) {
  const int top = windowTop(138, kResultsHeight);
  BuildWINDOW(kResultsWindow, title, 4, int16_t(top), int16_t(4 + kResultsWidth), int16_t(top + kResultsHeight), 6);
  rt::setOutputWindow(kResultsWindow);
  const WashoutSpan span = washoutSpan(B, E, r.n, recording(f).info.interval);
  // washoutSpan decides the unit of the span, and the shared `minutes` flag is set to match (1
  // above 600 s).
  minutes = span.inMinutes ? 1 : 0;
  const VolumeTexts t = volumeTexts(f, r, B, E);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(4, 13, "  Channel" + rt::PSstrLong(ActiveChannel) + "   " + RetrieveLabelOf(f, ActiveChannel));
  // Cases are shown counted from 1: B = 0 and E = 1200 read "cases 1 to 1201".
  PrintAt(4, 27, " cases" + rt::PSstrLong(B + 1) + " to" + rt::PSstrLong(E + 1) + ";  " + span.text + "         ");
  // The clock line is drawn only when the statistics text produced one.
  if (!t.pairs.clockLine.empty()) {
    rt::foreColor(kGreenText);
    PrintAt(1, 41, t.pairs.clockLine);
    rt::foreColor(RGBblack);
  }
  DoubleLINE(0, int16_t(kResultsWidth - 2), 45);
  // The volume of the line and its own standard error.
  SetTextStyle(KestrixFont, 15, 0);
  rt::foreColor(RGBred);
  PrintAt(4, 66, "Volume = ");
  valueField(kMeanField, t.volume, {84, 52, 250, 68}, RGBred, 14, rt::kBold);
  PrintAt(254, 66, "ml");
  SetTextStyle(KestrixFont, 12, 0);
  rt::foreColor(RGBblue);
  PrintAt(4, 88, "S.E. of the fitted volume = ");
  valueField(kFitSEField, t.volumeSE, {174, 76, 280, 90}, RGBblue);
  PrintAt(284, 88, "ml");
  valueField(kFitNoteField, t.fitNote, {4, 96, kResultsWidth - 6, 110}, kGreenText, 11);
  DoubleLINE(0, int16_t(kResultsWidth - 2), 116);
  // The pairs' volumes, the mean of ratios of noisy samples, and their spread.
  SetTextStyle(KestrixFont, 12, rt::kBold);
  rt::foreColor(RGBblack);
  PrintAt(4, 132, "Volumes of the pairs of samples:");
  SetTextStyle(KestrixFont, 12, 0);
  rt::foreColor(RGBblue);
  PrintAt(4, 152, "     mean = ");
  valueField(kPairsMeanField, t.pairs.mean, {70, 140, 176, 154}, RGBblue);
  PrintAt(186, 152, "n = ");
  valueField(kNField, t.pairs.n, {218, 140, 312, 154}, kGreenText);
  PrintAt(4, 172, "      S.D. = ");
  valueField(kSDField, t.pairs.sd, {70, 160, 176, 174}, RGBblue);
  PrintAt(180, 172, "C.V. = ");
  valueField(kCVField, t.pairs.cv, {218, 160, 312, 174}, RGBblue);
  PrintAt(4, 192, "      S.E. = ");
  valueField(kSEField, t.pairs.se, {70, 180, 176, 194}, RGBblue);
  rt::foreColor(kGreenText);
  PrintAt(23, 212, "range:");
  valueField(kRangeField, t.pairs.range, {70, 200, 312, 214}, kGreenText, 11);
  rt::foreColor(RGBblack);
  // Any pair without a volume raises a red caution banner and a sound; the pairs' statistics then
  // cover fewer pairs than the block has.
  if (r.unusable > 0) {
    rt::foreColor(RGBred);
    rt::paintRect({1, 222, kResultsWidth - 6, 247});
    SetTextStyle(KestrixFont, 13, 1);
    rt::foreColor(RGBwhite);
    PrintAt(12, 239, "Caution:  some points were not usable!");
    rt::foreColor(RGBblack);
    bzot();
  }
  const int y = kResultsHeight - 26;
  rt::FBButton(kStore, 1, "Store Effective Volume; Exit", {10, y, 204, y + 20}, 1);
  rt::FBButton(kResultsHelp, 1, "?", {210, y, 235, y + 20}, 1);
  rt::FBButton(kDone, 1, "Done", {243, y, 312, y + 20}, 4);
}

// The results window's loop; true when the mean is to be stored.
bool askStore() {
  // Store returns true; clicks inside the results window are ignored; any other button (Done), the
  // close box or a click into another window returns false.
  for (;;) {
    const auto [a, id] = takeAction(kResultsWindow);
    if (a == kActionButton && id == kResultsHelp) {
      OpenHelpBook();
      continue;
    }
    if (a == kActionButton && id == kStore) return true;
    if (a == kActionWindowClick && id == kResultsWindow) continue;
    if (a == kActionButton || a == kActionCloseBox || a == kActionWindowClick) return false;
  }
}

// Shows the tool bar hidden for the dialogs again, brings plot window 1000 + f forward if it
// exists and clears row, action and eventID for the next command.
void finish(int f) {
  bup();
  RestoreTheToolBar();
  if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
  rt::setCursor(rt::Cursor::Arrow);
  row = 0;
  action = eventID = 0;
}

}  // namespace

void EFFECTIVEVOLUME() {
  // The command's own code stands until the tool runs: nothing to report, nothing to repeat.
  AnalysisCode = resultsCodeOf(Cmd::EffectiveVolume);
  const int f = TheFileInUse;
  // An unopened file slot or a channel outside 1..nChannels ends the command silently, before the
  // help subject is changed.
  if (!slotIsOpen(f) || ActiveChannel < 1 || ActiveChannel > nChannels[f]) return;
  HelpSubject = kHelpSubject;
  AnalysisCode = 0;
  const int32_t B = BeginBlock[f], E = EndBlock[f];
  // The block must be in state 2, lie inside cases 0..nCases and span at least two cases, since
  // every volume needs a pair of samples.
  if (FileSHORTS[f][kBlockStateWord] != 2 || B < 0 || E > nCases[f] || E - B < 1) {
    Warn(kWarningWindow, "Effective volume: ", {"Select a block of at least two cases of the washout first.", "Nothing was computed."});
    return;
  }
  // Kept for the whole command, including each early return below.
  SavedHandlers savedHandlers;
  const std::string title = std::string(kTitle) + ", Channel" + rt::PSstrLong(ActiveChannel);
  rt::setCursor(rt::Cursor::Arrow);
  // Window 6 (the flow-configuration window) and any earlier results window are closed before the
  // flow window opens.
  rt::closeWindow(6);
  rt::closeWindow(kResultsWindow);
  HideTheToolBar();
  GasType = 1;
  buildFlowWindow(f, title);
  installModalHandlers();
  float flow = 0.0f;
  const FlowAnswer answer = askFlow(flow);
  rt::closeWindow(kFlowWindow);
  if (answer == FlowAnswer::Closed) {
    finish(f);
    return;
  }
  rt::setCursor(rt::Cursor::Wait);
  // One slot per pair: a block from B to E holds E - B pairs, the length washoutVolumes expects.
  std::vector<float> volumes(size_t(E - B));
  // The channel holds nCases + 1 samples, indices 0..nCases, which is why E may equal nCases in
  // the check above.
  const std::span<const float> samples(channelData(f, ActiveChannel), size_t(nCases[f]) + 1);
  const WashoutVolumes r = washoutVolumes(samples, B, E, flow, recording(f).info.interval, volumes);
  rt::setCursor(rt::Cursor::Arrow);
  // No usable pair is reported before the line's volume is looked at, so this message takes
  // precedence over the one below.
  if (r.n == 0) {
    Warn(kWarningWindow, "Effective volume: ",
         {"No pair of the block gives a volume: a later sample must be below the one before and above 0.",
          "Nothing was computed."});
    finish(f);
    return;
  }
  // washoutVolumes gives 0 when the line through the positive samples does not fall.
  if (r.volume <= 0.0) {
    Warn(kWarningWindow, "Effective volume: ",
         {"The samples of the block above 0 do not fall: the washout gives no volume.", "Nothing was computed."});
    finish(f);
    return;
  }
  // Channel 0 receives the pairs' volumes, each at the case where its pair ends (B + 1 + j), with
  // its first value set to 0; this is skipped when channel 0 has no data.
  if (float* scratch = channelData(f, 0)) {
    std::copy(volumes.begin(), volumes.end(), scratch + B + 1);
    scratch[0] = 0.0f;
  }
  publish(r, B, E);
  drawResults(f, title, r, B, E);
  // Storing writes the fitted volume, not the pairs' mean, and marks the file changed only when
  // the value differs; the results window stays open on Store and is closed on any other answer.
  if (askStore()) {
    const float stored = float(r.volume);
    if (recording(f).info.effectiveVolume != stored) MarkFileChanged(f);
    recording(f).info.effectiveVolume = stored;
  } else {
    rt::closeWindow(kResultsWindow);
  }
  finish(f);
}

}  // namespace qv
