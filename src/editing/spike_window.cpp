// Edit > Remove Spikes... (script step 7).
#include "editing/spike_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/prefs_file.h"
#include "core/saved_handlers.h"
#include "core/script_state.h"
#include "core/shown_number.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "core/shown_case.h"
#include "editing/commands.h"
#include "editing/edit_frame.h"
#include "editing/single_plot.h"
#include "editing/spikes.h"
#include "editing/tool_window.h"
#include "output/output.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/checked_whole.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The script step code of Remove Spikes; EditRun records this window's run under it.
constexpr int16_t kSpikeStep = stepOf(Cmd::RemoveSpikes);
// The plot window of file f has the id kPlotWindowBase + f, as showChannel and REMOVESPIKE compute
// it.
constexpr int kToolWindow = 4, kPlotWindowBase = 1000;
// Channel radio buttons are 1..40.
constexpr int kSweepButton = 41, kSingleButton = 42, kAbsoluteButton = 43, kTrimButton = 44;
constexpr int kInteractiveButton = 45, kBlockBox = 46, kDoneButton = 47, kUndoButton = 48;
constexpr int kHelpButton = 49, kDefaultsBox = 50, kStopButton = 51, kDirectionPopup = 59;
constexpr int kUpLimitField = 101, kUpValueField = 102, kLowLimitField = 103, kLowValueField = 104;
constexpr int kThresholdField = 105, kCountField = 106, kCountCaption = 107;
// The menu SpikeTrimPopup builds for the direction popup; it has the same number as the popup
// control.
constexpr int kDirectionMenu = 59;
// The first is set as the help subject when the window opens; the second is set by the ? button
// before the help book opens.
constexpr int16_t kHelpOfWindow = 182, kHelpOfButton = 257;
// Step words.
constexpr int kWordThreshold = 4, kWordUpLimit = 5, kWordUpValue = 6, kWordLowLimit = 7, kWordLowValue = 8;
// Words 9 to 11 hold the last action, its direction and whether it was a single scan;
// writeStepWords leaves them as they were when no action ran.
constexpr int kWordAction = 9, kWordDirection = 10, kWordSingle = 11;
// The values word 9 holds; replayAction acts only on a whole number from 0 to 4.
enum Action : int { kNoAction = 0, kSpikeAction = 1, kTrimAction = 2, kInteractiveAction = 3, kAbsoluteAction = 4 };
// readStepNumbers gives the upper limit and its value this number when a step holds 0 in both
// words.
constexpr float kStepDefaultLimit = 1000.0f;
// How long a sweep runs before the Stop button and the progress bar appear.
constexpr auto kProgressAfter = std::chrono::milliseconds(400);
constexpr const char* kTitle = "Automatic Spike Removal";
constexpr int kProgressBarControl = 777;  // the id buildProgressBAR gives its bar

struct Session {
  int f = 0;
  // Toggled by the block box; extentOf uses it only while the file's block state word is 2.
  bool block = false;
  int direction = spikes::kAllSpikes;
  // 0 when no copy was taken or the last copy was undone.
  int16_t backedUp = 0;             // the channel of the undo copy taken in this window
  // Each channel appears at most once; when it is empty, REMOVESPIKE does not keep a recorded
  // step.
  std::vector<int16_t> changed;     // channels changed and not undone
  bool countShown = false;
  // What writeStepWords writes into words 9 to 11.
  int lastAction = kNoAction, lastDirection = 0, lastSingle = 0;
  // The numbers the fields were given, by field: one left as shown gives its number whole (a
  // replayed step's threshold with every digit).
  std::map<int, ShownNumber> shown;
};

// Cases from..to, counted from 1 and inclusive.
struct Extent {
  int32_t from = 1, to = 0;
  bool block = false;
};

// Example: with the block on, BeginBlock 0, EndBlock 5000 and 3000 cases, the extent is 1..3000,
// marked as a block.
Extent extentOf(const Session& s) {
  const int f = s.f;
  if (s.block && FileSHORTS[f][kBlockStateWord] == 2) return {std::max(BeginBlock[f], 1), std::min(EndBlock[f], nCases[f]), true};
  return {1, nCases[f], false};
}

// The undo copy follows the channel being changed: taken before the first change of a
// channel, and again before a change of another one, so Undo restores the last changed.
void backUpBefore(Session& s, int16_t ch) {
  // A repeated edit of the same channel keeps the copy taken before the first edit, so Undo goes
  // back past all of them.
  if (s.backedUp == ch) return;
  MAKEBACKUP(ch);
  LastChan = ch;
  s.backedUp = ch;
}

// Adds the channel once only, finishes the edit, and then draws into the tool window again and
// brings it forward.
void noteChanged(Session& s, int16_t ch) {
  if (std::find(s.changed.begin(), s.changed.end(), ch) == s.changed.end()) s.changed.push_back(ch);
  finishEdit(ch);
  rt::bringWindowForward(kToolWindow);
  rt::setOutputWindow(kToolWindow);
}

// Empty for the whole channel; otherwise a second log line with the block's ends, given as
// shownCase shows them.
std::string blockWords(const std::string& what, const Extent& e) {
  if (!e.block) return "";
  return "\r             " + what + " within block from" + rt::PSstrLong(shownCase(e.from)) + " to" +
         rt::PSstrLong(shownCase(e.to));
}

// A field that still holds the ShownNumber it was built with is read through that number;
// otherwise the typed text is parsed. If the text is not a number, this warns with the reason and
// returns nothing, so the caller changes nothing.
std::optional<float> fieldNumber(const Session& s, int field, const std::string& what) {
  const std::string text = rt::editTextIn(kToolWindow, field);
  const auto shown = s.shown.find(field);
  const TypedReading r = shown != s.shown.end() ? shown->second.reading(text) : readTyped(text);
  if (r.value) return float(*r.value);
  Warn(kWarningWindow, "Spike Removal: ",
       {"The " + what + " must be a number.", r.why, "Nothing was changed: correct it and try again."});
  return std::nullopt;
}

// The box is made on the first call only, checked when the defaults preference is on.
void showDefaultsBox() {
  rt::setOutputWindow(kToolWindow);
  if (!rt::controlExists(kDefaultsBox))
    rt::FBButton(kDefaultsBox, prefsArray[kPrefSpikeDefaults] ? 2 : 1, "Use as Defaults", {170, 206, 312, 224}, 2);
}

// The caption is written the first time only; the count is rewritten on every call.
void showCount(Session& s, int64_t total) {
  rt::setOutputWindow(kToolWindow);
  if (!s.countShown) {
    rt::setEditTextIn(kToolWindow, kCountCaption, "Spikes removed:");
    s.countShown = true;
  }
  rt::setEditTextIn(kToolWindow, kCountField, rt::PSstrLong(total));
}

// A long sweep shows how many cases are left to look at and can be stopped between passes.
struct SweepProgress {
  // Timing starts when the object is made, just before the sweep begins.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool shown = false;
  size_t firstPending = 0;

  // spikeSweep calls this between passes with the cases still pending, and a false return stops
  // it. The bar's full length is the pending count at the first showing (at least 1), and the bar
  // fills by how far that count has dropped. Example: 800 pending at first and 300 now puts the
  // bar at 500; a pending count above 800 gives 0.
  bool operator()(int64_t, int64_t, size_t pending) {
    if (!shown) {
      if (std::chrono::steady_clock::now() - start < kProgressAfter || !rt::windowExists(kToolWindow)) return true;
      shown = true;
      firstPending = std::max<size_t>(pending, 1);
      rt::setOutputWindow(kToolWindow);
      rt::FBButton(kStopButton, 1, "Stop", {256, 96, 312, 116}, 1);
      buildProgressBAR(204, 100, 250, 112, int32_t(std::min<size_t>(firstPending, INT32_MAX)), kToolWindow);
      action = eventID = 0;
    }
    UpdateProgressBar(int32_t(std::min(firstPending - std::min(pending, firstPending), size_t(INT32_MAX))));
    rt::refreshPump();
    // A click on Stop that is waiting in the queue ends the sweep after this pass.
    return !rt::takeQueuedClick(kStopButton);
  }

  // Runs when the sweep returns, whether or not it was stopped; it removes only controls that were
  // shown, and only from a window that still exists.
  ~SweepProgress() {
    if (!shown || !rt::windowExists(kToolWindow)) return;
    rt::setOutputWindow(kToolWindow);
    rt::removeControl(kStopButton);
    rt::removeControl(kProgressBarControl);
  }
};

// Spike sweep (sweep) or single scan of the active channel; the count goes to field 106.
void removeSpikes(Session& s, float thr, bool sweep, int direction) {
  const int f = s.f;
  const int16_t ch = ActiveChannel;
  const Extent e = extentOf(s);
  const spikes::Range r = spikes::scanRange(e.from, e.to, nCases[f]);
  const std::span<float> x = channelSamples(f, ch);
  int64_t total = 0;
  // When no spike lies in the range, no undo copy is taken and nothing is logged, and the count
  // shows 0.
  if (spikes::firstSpike(x, r, thr, direction) <= r.last) {
    backUpBefore(s, ch);
    rt::setCursor(rt::Cursor::Wait);
    if (sweep) {
      // Scoped to the sweep, so the Stop button and the bar are removed before the edit is logged.
      SweepProgress progress;
      total = spikes::spikeSweep(x, r, thr, direction, std::ref(progress));
    } else {
      total = spikes::spikePass(x, r, thr, direction);
    }
    rt::setCursor(rt::Cursor::Arrow);
    Tick();
    logEdit(0, ch, "Spike sweep, threshold" + rt::PSstr(thr) + "," + rt::PSstrLong(total) + " removed" +
                       blockWords("Spike sweep", e));
    noteChanged(s, ch);
  }
  showCount(s, total);
}

void trimChannel(Session& s, const spikes::TrimLimits& t) {
  const int f = s.f;
  const int16_t ch = ActiveChannel;
  const Extent e = extentOf(s);
  const std::span<float> x = channelSamples(f, ch);
  // When trimming would change no sample, nothing is backed up, logged or marked as changed.
  if (!spikes::trimWouldChange(x, e.from, e.to, t)) return;
  backUpBefore(s, ch);
  spikes::trim(x, e.from, e.to, t);
  Tick();
  logEdit(0, ch, "Trim, limits:  > " + rt::PSstr(t.upLimit) + " (replace with" + rt::PSstr(t.upValue) + "), <" +
                     rt::PSstr(t.lowLimit) + " (replace with" + rt::PSstr(t.lowValue) + ")" + blockWords("Trim", e));
  noteChanged(s, ch);
}

void absoluteChannel(Session& s) {
  const int f = s.f;
  const int16_t ch = ActiveChannel;
  const Extent e = extentOf(s);
  const std::span<float> x = channelSamples(f, ch);
  if (!spikes::absoluteWouldChange(x, e.from, e.to)) return;
  backUpBefore(s, ch);
  spikes::absoluteValue(x, e.from, e.to);
  Tick();
  logEdit(0, ch, "Absolute Value");
  noteChanged(s, ch);
}

// The order TrimLimits takes: upper limit, upper value, lower limit, lower value.
spikes::TrimLimits currentLimits() { return {UpTrimLimit, UpTrimValue, LowTrimLimit, LowTrimValue}; }

// Makes ch the active channel, retitles the channel popup of the file's plot window if it has one
// ("Chan" on screens narrower than 996), and redraws the plot when the window exists, rescaling
// first when ScaleMode is 0 or more.
void showChannel(int16_t ch) {
  const int f = TheFileInUse;
  ActiveChannel = ch;
  chanB = ch;
  const int win = kPlotWindowBase + f;
  if (rt::controlExistsIn(win, kChannelPopup)) {
    rt::setOutputWindow(win);
    rt::setControlTitle(kChannelPopup, (ScreenWidth >= 996 ? "Channel" : "Chan") + rt::PSstrLong(ch));
    rt::setControlValue(kChannelPopup, ch);
  }
  if (!rt::windowExists(win)) return;
  if (ScaleMode >= 0) FindMinMax();
  DrawPlot(0, 0, 0, 1);
}

// The strip is erased first, so a shorter label leaves none of the old one behind.
void showHeader() {
  rt::setOutputWindow(kToolWindow);
  rt::eraseRect({0, 0, 322, 28});
  channelHeading(10, 20, ActiveChannel);
}

// Replaces any ShownNumber the field had, so fieldNumber reads it against the number just shown.
void numberField(Session& s, int id, float value, int left, int top, int right, int bottom) {
  const ShownNumber& shown = s.shown.insert_or_assign(id, ShownNumber(value)).first->second;
  buildef(1, int16_t(id), shown.text, int16_t(left), int16_t(top), int16_t(right), int16_t(bottom), 3, 2);
}

void buildSpikeWindow(Session& s, int16_t checkedChannel) {
  const int f = TheFileInUse;
  OpenResultsWindow(0, 0, kTitle, 0);
  wssst();
  showHeader();
  DoubleLINE(0, 322, 28);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(12, 44, "Removing spikes:");
  PrintAt(12, 64, "Threshold:");
  EFForeColor = EFBackColor = 1;
  numberField(s, kThresholdField, threshold, 88, 50, 150, 68);
  SpikeTrimPopup(kDirectionMenu);
  rt::FBAppearanceButton(kDirectionPopup, 1, spikes::kAllSpikes, kDirectionMenu, 0, "", {156, 48, 314, 68},
                         rt::kControlPopupButton);
  rt::FBButton(kSweepButton, 1, "Spike Sweep", {12, 74, 104, 94}, 1);
  rt::FBButton(kSingleButton, 1, "Single Scan", {108, 74, 200, 94}, 1);
  buildef(1, kCountCaption, "", 12, 98, 130, 114, 7, 0);
  buildef(1, kCountField, "", 132, 98, 200, 114, 7, 1);
  DoubleLINE(0, 322, 120);
  PrintAt(12, 142, " Upper limit:");
  numberField(s, kUpLimitField, UpTrimLimit, 94, 128, 172, 146);
  PrintAt(182, 142, "Set to:");
  numberField(s, kUpValueField, UpTrimValue, 232, 128, 312, 146);
  PrintAt(12, 164, "Lower limit:");
  numberField(s, kLowLimitField, LowTrimLimit, 94, 150, 172, 168);
  PrintAt(182, 164, "Set to:");
  numberField(s, kLowValueField, LowTrimValue, 232, 150, 312, 168);
  rt::FBButton(kTrimButton, 1, "Trim Data", {12, 174, 110, 194}, 1);
  rt::FBButton(kAbsoluteButton, 1, "Absolute Value", {116, 174, 232, 194}, 1);
  DoubleLINE(0, 322, 200);
  // The block box exists only when the file's block state word is 2.
  if (FileSHORTS[f][kBlockStateWord] == 2) rt::FBButton(kBlockBox, 1, "Work Within Block", {12, 206, 160, 224}, 2);
  rt::FBButton(kHelpButton, 1, "?", {8, 230, 38, 250}, 1);
  rt::FBButton(kUndoButton, 1, "Undo", {44, 230, 96, 250}, 1);
  rt::FBButton(kInteractiveButton, 1, "Go to Interactive Spike Removal...", {100, 230, 316, 250}, 1);
  DrawChannelButtons(260);
  rt::setOutputWindow(kToolWindow);
  // The channel that was active when the window opened starts out checked.
  rt::setButtonStateIn(kToolWindow, checkedChannel, 2);
  rt::FBButton(kDoneButton, 1, "Done", {246, 318, 312, 338}, 4);
}

// Sets the step's words from the settings and the last action.
void writeStepWords(int16_t target, const Session& s) {
  // A target outside 1..40 is left alone. The five numbers are always written; the action words
  // are written only after an action, so a step with no action keeps its earlier ones.
  if (target < 1 || target > 40) return;
  float* w = ScriptSequenceArray[target];
  w[kWordThreshold] = threshold;
  w[kWordUpLimit] = UpTrimLimit;
  w[kWordUpValue] = UpTrimValue;
  w[kWordLowLimit] = LowTrimLimit;
  w[kWordLowValue] = LowTrimValue;
  if (s.lastAction == kNoAction) return;
  w[kWordAction] = float(s.lastAction);
  w[kWordDirection] = float(s.lastDirection);
  w[kWordSingle] = float(s.lastSingle);
}

// A word that is not finite keeps the current value. Example: words 5 and 6 both 0 set the upper
// limit and its value to 1000, whatever they were.
void readStepNumbers(int16_t step) {
  const float* w = ScriptSequenceArray[step];
  auto finiteOr = [](float v, float old) { return std::isfinite(v) ? v : old; };
  threshold = finiteOr(w[kWordThreshold], threshold);
  UpTrimLimit = finiteOr(w[kWordUpLimit], UpTrimLimit);
  UpTrimValue = finiteOr(w[kWordUpValue], UpTrimValue);
  LowTrimLimit = finiteOr(w[kWordLowLimit], LowTrimLimit);
  LowTrimValue = finiteOr(w[kWordLowValue], LowTrimValue);
  if (w[kWordUpLimit] == 0.0f && w[kWordUpValue] == 0.0f) UpTrimLimit = UpTrimValue = kStepDefaultLimit;
}

// A replayed step on the whole channel: word 9 the action, 10 and 11 the direction and a
// single scan (0 and 0 in older scripts: a sweep of all spikes).
void replayAction(Session& s, int16_t step) {
  const float* w = ScriptSequenceArray[step];
  // A word that is not a whole number from 0 to 4 counts as no action.
  const int act = rt::wholeIn<int>(w[kWordAction], kNoAction, kAbsoluteAction).value_or(kNoAction);
  if (act == kSpikeAction) {
    const int dir = rt::whole(w[kWordDirection]).value_or(spikes::kAllSpikes);
    // A direction outside the popup's range sweeps all spikes.
    const int direction = dir >= spikes::kAllSpikes && dir <= spikes::kUpOnly ? dir : spikes::kAllSpikes;
    // Only exactly 1 means a single scan; older scripts hold 0 there and sweep.
    const bool single = w[kWordSingle] == 1.0f;
    removeSpikes(s, threshold, !single, direction);
    s.lastAction = kSpikeAction;
    s.lastDirection = dir;
    s.lastSingle = single ? 1 : 0;
  } else if (act == kTrimAction) {
    trimChannel(s, currentLimits());
    s.lastAction = act;
  } else if (act == kAbsoluteAction) {
    absoluteChannel(s);
    s.lastAction = act;
  } else if (act == kInteractiveAction) {
    // The tool window closes before the interactive removal starts; the channel counts as changed
    // only when that removal reports true.
    rt::closeWindow(kToolWindow);
    if (IntREMOVESPIKE(0)) s.changed.push_back(ActiveChannel);
    s.lastAction = act;
  }
}

// Ids 1 to the file's channel count, and no more than kMaxChannels.
bool isChannelButton(int id) { return id >= 1 && id <= nChannels[TheFileInUse] && id <= kMaxChannels; }

// The window's loop; returns when the window ends. True when it ended by going on to the
// interactive repair.
bool runWindow(Session& s, int16_t& checked) {
  // The close box, a click in another window and Done all end the loop with false; only the
  // interactive button returns true.
  for (;;) {
    const auto [a, id] = takeAction(kToolWindow);
    if (a == kActionCloseBox && id == kToolWindow) return false;
    if (a == kActionWindowClick && id != kToolWindow) return false;
    if (a != kActionButton) continue;
    if (id == kDoneButton) return false;
    if (isChannelButton(id)) {
      // Unchecks the previous channel's button before checking the new one, so one channel stays
      // checked.
      rt::setButtonStateIn(kToolWindow, checked, 1);
      checked = int16_t(id);
      rt::setButtonStateIn(kToolWindow, id, 2);
      showChannel(int16_t(id));
      rt::bringWindowForward(kToolWindow);
      showHeader();
      continue;
    }
    switch (id) {
      case kSweepButton:
      case kSingleButton: {
        // A bad threshold leaves the channel, the threshold and the last action as they were.
        const auto t = fieldNumber(s, kThresholdField, "threshold");
        if (!t) break;
        threshold = *t;
        removeSpikes(s, threshold, id == kSweepButton, s.direction);
        s.lastAction = kSpikeAction;
        s.lastDirection = s.direction;
        s.lastSingle = id == kSingleButton ? 1 : 0;
        showDefaultsBox();
        break;
      }
      case kTrimButton: {
        // The fields are read in order and reading stops at the first bad one, so there is one
        // warning at most; the limits change only when all four are numbers.
        const auto ul = fieldNumber(s, kUpLimitField, "upper limit");
        const auto uv = ul ? fieldNumber(s, kUpValueField, "upper replacement") : std::nullopt;
        const auto ll = uv ? fieldNumber(s, kLowLimitField, "lower limit") : std::nullopt;
        const auto lv = ll ? fieldNumber(s, kLowValueField, "lower replacement") : std::nullopt;
        if (!lv) break;
        UpTrimLimit = *ul;
        UpTrimValue = *uv;
        LowTrimLimit = *ll;
        LowTrimValue = *lv;
        trimChannel(s, currentLimits());
        s.lastAction = kTrimAction;
        showDefaultsBox();
        break;
      }
      case kAbsoluteButton:
        absoluteChannel(s);
        s.lastAction = kAbsoluteAction;
        break;
      case kInteractiveButton:
        s.lastAction = kInteractiveAction;
        return true;
      case kBlockBox:
        s.block = !s.block;
        rt::setButtonStateIn(kToolWindow, kBlockBox, s.block ? 2 : 1);
        break;
      case kDefaultsBox:
        prefsArray[kPrefSpikeDefaults] = prefsArray[kPrefSpikeDefaults] ? 0 : 1;
        rt::setButtonStateIn(kToolWindow, kDefaultsBox, prefsArray[kPrefSpikeDefaults] ? 2 : 1);
        break;
      case kUndoButton:
        // Acts only on a copy taken in this window. Resetting backedUp makes the next edit of the
        // same channel take a fresh copy.
        if (s.backedUp != 0 && UNDO()) {
          std::erase(s.changed, s.backedUp);
          s.backedUp = 0;
          UpdateSCREEN(0, 0);
          rt::bringWindowForward(kToolWindow);
        }
        break;
      case kDirectionPopup: {
        const int v = rt::controlValueIn(kToolWindow, kDirectionPopup);
        // Popup values outside the direction range are ignored.
        if (v >= spikes::kAllSpikes && v <= spikes::kUpOnly) s.direction = v;
        break;
      }
      case kHelpButton:
        HelpSubject = kHelpOfButton;
        OpenHelpBook();
        break;
      default: break;
    }
  }
}

}  // namespace

// Wraps the active channel around. Example: with 4 channels, 5 becomes 1 and 0 becomes 4.
void ShiftChannelsSpikeMode() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  int16_t ch = ActiveChannel;
  if (ch < 1) ch = nChannels[f];
  if (ch > nChannels[f]) ch = 1;
  showChannel(ch);
  action = eventID = 0;
  if (FileSHORTS[f][kViewModeWord] != 0) MultiChannelIndicator();
}

void REMOVESPIKE(int16_t step) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || ActiveChannel < 1 || ActiveChannel > nChannels[f]) return;
  // A replayed step with a word that is no number changes nothing (its threshold is not the
  // one used last).
  if (stepSuppliesParameters(step, true) &&
      !stepWordsAreNumbers(step, {kWordThreshold, kWordUpLimit, kWordUpValue, kWordLowLimit, kWordLowValue,
                                  kWordAction, kWordDirection, kWordSingle},
                           kTitle))
    return;
  // An action the window does not have (a damaged script) would leave the channel silently as
  // it was.
  if (stepSuppliesParameters(step, true) && !stepWholeWord(step, kWordAction, kNoAction, kAbsoluteAction, kTitle)) return;
  HelpSubject = kHelpOfWindow;
  EditRun run(kSpikeStep);
  const SinglePlotSwitch view = enterSinglePlot();
  Session s;
  s.f = f;
  // The step's numbers fill the fields whenever the step is 1..40, even when the window then runs
  // interactively.
  if (step != 0 && step >= 1 && step <= 40) readStepNumbers(step);
  SavedHandlers savedHandlers;
  int16_t checked = ActiveChannel;
  buildSpikeWindow(s, checked);
  // The defaults preference is switched on each time the window opens, so the settings are saved
  // at the end unless the box is unchecked.
  prefsArray[kPrefSpikeDefaults] = 1;
  installModalHandlers();
  // A replayed step acts once, with no loop and no clicks.
  if (stepSuppliesParameters(step, true)) {
    replayAction(s, step);
  } else if (runWindow(s, checked)) {
    rt::closeWindow(kToolWindow);
    if (IntREMOVESPIKE(0)) s.changed.push_back(ActiveChannel);
  }
  if (prefsArray[kPrefSpikeDefaults]) SaveSettings(0);
  // A recorded step stays only when something was changed; a replayed one keeps the values used.
  if (run.step() >= 1 && !s.changed.empty()) {
    writeStepWords(run.step(), s);
    run.complete();
  } else if (run.step() == 0 && step >= 1 && step <= 40) {
    writeStepWords(step, s);
  }
  closeToolWindows();
  RestoreTheToolBar();
  leaveSinglePlot(view);
  // The plot window is brought forward only if it still exists after the single plot is left.
  if (rt::windowExists(kPlotWindowBase + f)) rt::bringWindowForward(kPlotWindowBase + f);
  rt::setCursor(rt::Cursor::Arrow);
  action = eventID = 0;
}

}  // namespace qv
