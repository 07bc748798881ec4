// Edit > "Scale to Block..." and "Block Scale, 0-100", script step 41: the active channel
// rescaled so that the selected block's range becomes the typed one (or 0 to 100), over the
// block or the whole file, optionally renamed.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "core/shown_case.h"
#include "editing/block_values.h"
#include "editing/commands.h"
#include "editing/edit_frame.h"
#include "plot/block_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The script step this tool records under; BLOCKSCALE hands it to EditRun, which then fills words
// 5 to 8 of that step when a scaling is completed.
constexpr int16_t kScaleStep = stepOf(Cmd::ScaleToBlock);
constexpr int kScaleWindow = 4;
constexpr int kUpperField = 1, kLowerField = 2, kLabelField = 3;
// Each limit's three fill buttons have consecutive ids: Leftmost, then Highest or Lowest, then
// Rightmost. fillFrom depends on this order, because it is given the first id of the group and
// reads the other two as first + 1 and first + 2.
constexpr int kUpperLeft = 53, kUpperHigh = 54, kUpperRight = 55, kLowerLeft = 56, kLowerLow = 57, kLowerRight = 58;
constexpr int kZeroTo100 = 52, kSetScale = 111, kBlockOnly = 113, kUndoScale = 59, kCancel = 110, kDone = 112;
constexpr int kWidth = 340, kHeight = 230;
constexpr char kTitle[] = " Set Scale to Block Limits ";

// Removes trailing spaces only. For example, "Temp   " becomes "Temp". The label field is filled
// with the trimmed label, so setScale compares against the trimmed old label, and a padded label
// is not taken as renamed.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The span covers cases 0 to nCases inclusive, so it holds nCases + 1 floats (1001 for 1000
// cases). Callers pass case numbers as direct indices into it.
std::span<float> activeChannel(int f) { return {channelData(f, ActiveChannel), size_t(nCases[f]) + 1}; }

// The active channel's block range as it is now; refused (with the reason) without a block
// or when the block is flat.
std::optional<ValueRange> rangeOrRefuse(int16_t step) {
  const int f = TheFileInUse;
  // Only block state 2 counts as a selected block here; any other value is refused before the
  // range is read.
  if (FileSHORTS[f][kBlockStateWord] != 2) {
    refuseEdit(step, "Scale to Block", {"Select a block first: its range is what the scale is set from."});
    return std::nullopt;
  }
  const auto r = blockRange(activeChannel(f), BeginBlock[f], EndBlock[f]);
  // The negated test also refuses when the range is not comparable, as well as a flat block. For
  // example, a block that holds only 3.0 gives high == low and is refused.
  if (!r || !(r->high > r->low)) {
    refuseEdit(step, "Scale to Block", {"The block holds one value only (or none), so it has no range to scale",
                                        "from. Nothing was changed."});
    return std::nullopt;
  }
  return r;
}

// Rescales the active channel; false when refused (nothing changed then).
bool rescale(double upper, double lower, bool blockOnly, int16_t step, bool& backedUp) {
  // The negated comparison catches reversed limits, equal limits and NaN alike. Only a non-finite
  // limit gets a message here. For finite limits in the wrong order there is only the sound, and
  // the script path in BLOCKSCALE adds its own message.
  if (!(upper > lower)) {
    if (prefsArray[kPrefSoundLevel]) PlaySound("bzot.mp3");
    if (!std::isfinite(upper) || !std::isfinite(lower))
      refuseEdit(step, "Scale to Block", {"The limits must be numbers. Nothing was changed."});
    return false;
  }
  // The range is read afresh on each call, so a second scaling in the same window works from the
  // block's values as the first scaling left them.
  const auto r = rangeOrRefuse(step);
  if (!r) return false;
  const auto s = blockScale(*r, upper, lower);
  // When blockScale gives no scale, false is returned before any backup or change is made.
  if (!s) return false;
  const int f = TheFileInUse;
  // Once a backup succeeds, backedUp stays true, so later scalings in the same session leave the
  // first copy alone. Undo then returns the channel to its state before the first scaling of the
  // session.
  if (!backedUp) backedUp = MAKEBACKUP(ActiveChannel);
  LastChan = ActiveChannel;
  // The scale always comes from the block's range. Block Only decides only where the scale is
  // applied: cases BeginBlock to EndBlock, or 1 to nCases. Case 0 is not touched either way.
  applyBlockScale(activeChannel(f), blockOnly ? BeginBlock[f] : 1, blockOnly ? EndBlock[f] : nCases[f], *s);
  finishEdit(ActiveChannel);
  return true;
}

void logScale(bool blockOnly, const std::string& upper, const std::string& lower) {
  const int f = TheFileInUse;
  // The block bounds are read at the time of logging and converted through shownCase. Only the
  // block-only form names cases.
  const std::string where = blockOnly ? " from" + rt::PSstrLong(shownCase(BeginBlock[f])) + " to" + rt::PSstrLong(shownCase(EndBlock[f]))
                                      : std::string(" (entire file) ");
  logEdit(0, ActiveChannel, "Block scale" + where + "; scale " + upper + " to " + lower);
}

void buildWindow(int f) {
  rt::Rect plot{10, 40, 10, 40};
  if (rt::windowExists(plot::kPlotWindowBase + f)) plot = rt::windowContentRect(plot::kPlotWindowBase + f);
  const rt::Rect screen = rt::screenRect();
  // The window is placed just right of the plot and kept on screen. For example, a plot whose
  // right edge is at 900 on a screen whose right edge is at 1024 gives clamp(906, 0, 684) = 684.
  // The top is kept at 40 or lower on the screen, and clear of the bottom.
  const int left = std::clamp(plot.right + 6, 0, screen.right - kWidth);
  const int top = std::clamp(plot.top, 40, screen.bottom - kHeight - 10);
  BuildWINDOW(int16_t(kScaleWindow), kTitle, int16_t(left), int16_t(top), int16_t(left + kWidth),
              int16_t(top + kHeight), 6);
  SetTextStyle(KestrixFont, 12, 0);
  EFForeColor = EFBackColor = 1;
  buildef(1, kLabelField, trimmed(RetrieveLabel(ActiveChannel)), 10, 10, 330, 28, 3, 1);
  PrintAt(10, 56, "upper limit:");
  // The two limit fields start from maximumValue and minimumValue as they stand when the window
  // opens.
  buildef(1, kUpperField, rt::PSstr(maximumValue), 88, 42, 184, 60, 3, 1);
  PrintAt(10, 110, "lower limit:");
  buildef(1, kLowerField, rt::PSstr(minimumValue), 88, 96, 184, 114, 3, 1);
  rt::FBButton(kUpperLeft, 1, "Leftmost", {10, 66, 90, 84}, 3);
  rt::FBButton(kUpperHigh, 1, "Highest", {94, 66, 170, 84}, 3);
  rt::FBButton(kUpperRight, 1, "Rightmost", {174, 66, 260, 84}, 3);
  rt::FBButton(kLowerLeft, 1, "Leftmost", {10, 120, 90, 138}, 3);
  rt::FBButton(kLowerLow, 1, "Lowest", {94, 120, 170, 138}, 3);
  rt::FBButton(kLowerRight, 1, "Rightmost", {174, 120, 260, 138}, 3);
  rt::FBButton(kZeroTo100, 1, "Zero to 100 %", {190, 42, 330, 60}, 1);
  rt::FBButton(kBlockOnly, 1, "Block Only", {190, 96, 330, 114}, 2);
  rt::FBButton(kSetScale, 1, "OK - Set Scale", {10, 150, 160, 172}, 4);
  rt::FBButton(kUndoScale, 1, "Undo", {170, 150, 250, 172}, 1);
  rt::FBButton(kCancel, 1, "Cancel", {170, 190, 250, 212}, 1);
  rt::FBButton(kDone, 1, "Done", {260, 190, 330, 212}, 1);
}

// first is the id of the group's Leftmost button, and the three buttons act as a radio set: the
// pressed one gets state 2. Leftmost takes the value at BeginBlock and Rightmost the value at
// EndBlock, each index clamped to 0..nCases. The middle button takes the block's high for the
// upper field or its low for the lower field. When the block has no range, the field is left as it
// was.
void fillFrom(int field, int first, int id) {
  const int f = TheFileInUse;
  rt::setOutputWindow(kScaleWindow);
  for (int k = first; k < first + 3; ++k) rt::setButtonState(k, k == id ? 2 : 1);
  const auto ch = activeChannel(f);
  const auto r = blockRange(ch, BeginBlock[f], EndBlock[f]);
  float v = 0;
  if (id == first) v = ch[size_t(std::clamp(BeginBlock[f], 0, nCases[f]))];
  else if (id == first + 2) v = ch[size_t(std::clamp(EndBlock[f], 0, nCases[f]))];
  else if (r) v = field == kUpperField ? r->high : r->low;
  else return;
  rt::setEditTextIn(kScaleWindow, field, rt::PSstr(v));
}

// Empty when the field's text does not read as a number through typedNumber.
std::optional<double> fieldValue(int id) { return typedNumber(rt::editTextIn(kScaleWindow, id)); }

// The scaling in effect: what the log and the script step record when the window closes, so
// that limits typed after it and never applied are not written down as if they were.
struct Applied {
  // Holds the field text as typed, for the log, and the parsed values, for script words 6 and 7.
  bool blockOnly = false;
  std::string upper, lower;
  double upperValue = 0, lowerValue = 0;
};

// Reads the limits and label and scales; the label is written only with a scaling. False when
// the typed limits are not numbers (refused with the reason, nothing changed).
bool setScale(bool blockOnly, bool& backedUp, std::optional<Applied>& applied) {
  // When a limit does not parse, the reason shown is for the upper field's text if that one
  // failed, and otherwise for the lower field's text.
  const auto upper = fieldValue(kUpperField), lower = fieldValue(kLowerField);
  if (!upper || !lower) {
    refuseEdit(0, "Scale to Block",
               {"The upper and lower limits must be numbers. Nothing was changed.",
                readTyped(rt::editTextIn(kScaleWindow, upper ? kLowerField : kUpperField)).why});
    return false;
  }
  const std::string labelBefore = RetrieveLabel(ActiveChannel);
  // Step 0 is passed so that a refusal here is not attributed to a script step.
  const bool scaled = rescale(*upper, *lower, blockOnly, 0, backedUp);
  rt::bringWindowForward(kScaleWindow);  // it stays open for another scaling
  // A refused rescale still returns true. Only unreadable text returns false, which is what keeps
  // the window open on the closing path in runWindow.
  if (!scaled) return true;
  // Each successful scaling overwrites this, so the last one applied is the one logged and
  // recorded.
  applied = Applied{blockOnly, rt::editTextIn(kScaleWindow, kUpperField), rt::editTextIn(kScaleWindow, kLowerField),
                    *upper, *lower};
  const std::string label = rt::editTextIn(kScaleWindow, kLabelField);
  if (label != trimmed(labelBefore)) SetChannelLabel(TheFileInUse, ActiveChannel, label);
  return true;
}

// The window's loop; returns the scaling in effect when it closes, if any.
std::optional<Applied> runWindow(bool& blockOnly, bool& backedUp) {
  std::optional<Applied> applied;
  // A scaling counts as in effect only while backedUp is true. After Undo clears it, an earlier
  // scaling is no longer reported.
  const auto inEffect = [&]() { return backedUp ? applied : std::nullopt; };
  for (;;) {
    const auto [a, id] = takeAction(kScaleWindow);
    if (a == kActionCloseBox) {
      // The close box reverts the session's scaling. When UNDO succeeds, nothing is reported as in
      // effect.
      if (backedUp && UNDO()) backedUp = false;
      return inEffect();
    }
    // Return presses "OK - Set Scale" and then closes the window, as a click into another window does.
    if ((a == kActionButton && id == kSetScale && takenByReturn()) || (a == kActionWindowClick && id != kScaleWindow)) {
      // Limits that are not numbers keep the window up, so the person can mend them.
      if (!setScale(blockOnly, backedUp, applied)) continue;
      return inEffect();
    }
    // Any other action that is not a button press is ignored.
    if (a != kActionButton) continue;
    switch (id) {
      case kUpperLeft: case kUpperHigh: case kUpperRight: fillFrom(kUpperField, kUpperLeft, id); break;
      case kLowerLeft: case kLowerLow: case kLowerRight: fillFrom(kLowerField, kLowerLeft, id); break;
      case kZeroTo100:
        // This only fills the fields. Nothing is scaled until OK is pressed.
        rt::setEditTextIn(kScaleWindow, kUpperField, "100");
        rt::setEditTextIn(kScaleWindow, kLowerField, "0");
        break;
      // A plain click on OK scales and keeps the window open for another try; its result is not
      // needed here.
      case kSetScale: setScale(blockOnly, backedUp, applied); break;
      case kBlockOnly:
        // This affects only the next scaling. A scaling already applied keeps the extent it was
        // given.
        blockOnly = !blockOnly;
        rt::setOutputWindow(kScaleWindow);
        rt::setButtonState(kBlockOnly, blockOnly ? 2 : 1);
        break;
      case kUndoScale:
        LastChan = ActiveChannel;
        // Clearing backedUp makes the next scaling take a fresh backup, and leaves nothing in
        // effect until that scaling happens.
        if (backedUp && UNDO()) backedUp = false;
        RefreshSCREEN();
        rt::bringWindowForward(kScaleWindow);
        break;
      case kCancel:
      // Cancel returns exactly as Done does: scalings already applied stay in place and are
      // logged.
      case kDone: return inEffect();
      default: break;
    }
  }
}

}  // namespace

void BLOCKSCALE(int16_t mode, int16_t step) {
  const int f = TheFileInUse;
  // Returns without a word when the slot is not open, or when the active channel is out of range
  // or has no data.
  if (!slotIsOpen(f) || ActiveChannel < 1 || ActiveChannel > nChannels[f] || !channelData(f, ActiveChannel)) return;
  const bool replaying = stepSuppliesParameters(step);
  EditRun run(kScaleStep);
  bool backedUp = false;
  if (replaying) {
    if (!stepWordsAreNumbers(step, {5, 6, 7, 8}, "Scale to Block")) return;
    const float* w = ScriptSequenceArray[step];
    // Word 5 selects 0-100 when it truncates to 1 (for example, 1.7). That mode forces block-only
    // with limits 100 and 0, whatever words 6 to 8 hold.
    const bool zeroTo100 = std::isfinite(w[5]) && std::trunc(w[5]) == 1;
    // Otherwise block-only applies when word 8 is finite and nonzero.
    const bool blockOnly = zeroTo100 || (std::isfinite(w[8]) && w[8] != 0);
    const double upper = zeroTo100 ? 100 : w[6], lower = zeroTo100 ? 0 : w[7];
    if (rescale(upper, lower, blockOnly, step, backedUp))
      logScale(blockOnly, rt::PSstr(float(upper)), rt::PSstr(float(lower)));
    else if (ScriptStepFailed != step)
      refuseEdit(step, "Scale to Block", {"The step's upper limit is not above its lower limit. Nothing was changed."});
    return;
  }
  run.setWord(5, mode);
  if (mode == 1) {
    // Mode 1 skips the window. It scales the block to 0-100 and records words 6 to 8 as 100, 0 and
    // 1, which matches what a replay derives from word 5 = 1.
    if (!rescale(100, 0, true, 0, backedUp)) return;
    logEdit(0, ActiveChannel, "Block scale from" + rt::PSstrLong(shownCase(BeginBlock[f])) + " to" +
                                  rt::PSstrLong(shownCase(EndBlock[f])) + "; scale 0 to 100 (%) ");
    run.setWord(6, 100);
    run.setWord(7, 0);
    run.setWord(8, 1);
    run.complete();
    return;
  }
  HideTheToolBar();
  buildWindow(f);
  installModalHandlers();
  bool blockOnly = false;
  // Logging and the script step's words 6 to 8 are written only when a scaling is still in effect
  // as the window closes.
  if (const auto applied = runWindow(blockOnly, backedUp)) {
    logScale(applied->blockOnly, applied->upper, applied->lower);
    run.setWord(6, float(applied->upperValue));
    run.setWord(7, float(applied->lowerValue));
    run.setWord(8, applied->blockOnly ? 1 : 0);
    run.complete();
  }
  // This cleanup runs whether or not anything was scaled.
  rt::closeWindow(kScaleWindow);
  RestoreTheToolBar();
  // The plot block is redrawn only when the view mode word is nonzero.
  if (FileSHORTS[f][kViewModeWord] != 0) RefreshPLOTBLOCK(0);
  LastChan = ActiveChannel;
  action = eventID = 0;
}

}  // namespace qv
