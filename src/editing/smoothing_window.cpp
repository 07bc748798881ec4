// Edit > Smoothing (script step 6), and the quiet smoothing of the waveform analysis.
#include "editing/smoothing_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "core/help.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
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
#include "editing/smoothing.h"
#include "output/output.h"
#include "plot/plot_state.h"
#include "runtime/checked_whole.h"
#include "runtime/clock.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

// Size button (1..10) of the last smoothing run; stored after each run and reset to 1 when the
// smoothing-default preference is 0. windowStart clamps it to 1..10 before use.
int16_t nSmooth = 1;
// Cycles of the last run; SMOOTHING raises it to at least 1 before the window reads it. Being an
// int16_t is why kMostCycles stops at 32767.
int16_t nCycles = 1;

namespace {

// Script step number for the Smoothing command, handed to EditRun.
constexpr int16_t kSmoothStep = stepOf(Cmd::Smoothing);
constexpr int kBlockWord = kSmoothBlockWord;
constexpr int kToolWindow = 4, kQuietWindow = 44;
// Control ids in window 4; size buttons are 11..20, cycle buttons 31..40, limit boxes 41 and 42.
constexpr int kSmoothAll = 1, kSmoothBlock = 2, kCopyButton = 3, kHelpButton = 4;
constexpr int kSizeBase = 10;  // size button b is control 10 + b
constexpr int kMinus1 = 31, kPlus1 = 32, kPlus5 = 33, kPresetBase = 34;
constexpr int kUpperBox = 41, kLowerBox = 42;
constexpr int kCyclesField = 101, kIntervalField = 102, kUpperField = 104, kLowerField = 105;
// Upper bound on cycles, the largest value nCycles (int16_t) can hold.
constexpr int kMostCycles = 32767;
// Default limits of ±9e30. windowStart treats a recorded limit at this value as an unticked box.
constexpr float kNoLimit = 9.0e30f;
constexpr const char* kTitle = "Nearest-Neighbor Smoothing";
// Cycle counts set by the seven preset buttons, ids 34..40, laid out 43 pixels apart.
constexpr std::array<int, 7> kPresets{1, 3, 6, 10, 20, 40, 100};

// One run's choices, whether they come from the window, a script step's words or the quiet form.
struct Settings {
  int button = 1;
  int cycles = 1;
  float upper = kNoLimit, lower = -kNoLimit;
  bool conditional = false;
  bool block = false;
};

// Truncates first, so 10.9 passes as button 10 and 0.5 fails; NaN fails both comparisons.
bool sizeButtonValid(double b) { return std::trunc(b) >= 1 && std::trunc(b) <= 10; }

// Time spanned by the window: (width - 1) sample intervals. For example, button 1 (3 samples) at
// an interval of 0.001 gives 0.002 sec.
std::string intervalText(int button) {
  const int f = TheFileInUse;
  return rt::PSstr(double(smoothingWidth(button) - 1) * recording(f).info.interval) + " sec";
}

// Repaints the top strip with the active channel's number and label. It is called again after Copy
// Active Channel.
void showHeader() {
  rt::setOutputWindow(kToolWindow);
  rt::eraseRect({0, 0, 322, 30});
  SetTextStyle(KestrixFont, 12, rt::kBold);
  PrintAt(10, 20, "  Channel" + rt::PSstrLong(ActiveChannel) + ":  " + RetrieveLabel(ActiveChannel));
}

// The -1 button is disabled once the count is 1.
void setCyclesText(int cycles) {
  rt::setEditTextIn(kToolWindow, kCyclesField, rt::PSstrLong(cycles));
  rt::setButtonStateIn(kToolWindow, kMinus1, cycles <= 1 ? 0 : 1);
}

// Copy Active Channel is disabled while a script is being recorded.
int copyButtonState() { return RecordSCRIPT ? 0 : 1; }

// The numbers the limits' fields start with: left as shown, a field gives its number with
// every digit (a replayed step's limit, or the channel's extreme).
struct LimitFields {
  ShownNumber upper{0}, lower{0};
};

// The window starts from `start`: its size, cycles, and the limits of its ticked boxes (the
// boxes follow prefsArray 69 and 70).
LimitFields buildSmoothingWindow(const Settings& start) {
  const int f = TheFileInUse;
  const int button = start.button, cycles = start.cycles;
  OpenResultsWindow(0, 0, kTitle, 0);
  wssst();
  showHeader();
  DoubleLINE(0, 322, 30);
  SetTextStyle(KestrixFont, 12, 0);
  // Size buttons sit in two columns of five: b 1..5 at x 12, 6..10 at x 112, y = 40 + ((b - 1) %
  // 5) * 22. For example, b = 7 gives y 84.
  for (int b = 1; b <= 10; ++b) {
    const int x = b <= 5 ? 12 : 112, y = 40 + ((b - 1) % 5) * 22;
    // The start's button is drawn lit (state 2); the label drops the first character of
    // PSstrLong's text.
    rt::FBButton(kSizeBase + b, b == button ? 2 : 1, rt::PSstrLong(smoothingWidth(b)).substr(1) + " Samples",
                 {x, y, x + 98, y + 20}, 3);
  }
  PrintAt(215, 50, "smoothing");
  PrintAt(215, 64, "interval:");
  EFForeColor = EFBackColor = 1;
  buildef(1, kIntervalField, intervalText(button), 215, 70, 312, 86, 7, 1);
  PrintAt(215, 108, "cycles:");
  PrintAt(215, 124, "(repetitions) ");
  buildef(1, kCyclesField, rt::PSstrLong(cycles), 260, 96, 312, 112, 3, 1);
  rt::FBButton(kMinus1, cycles <= 1 ? 0 : 1, "-1", {12, 156, 52, 176}, 1);
  rt::FBButton(kPlus1, 1, "+1", {56, 156, 96, 176}, 1);
  rt::FBButton(kPlus5, 1, "+5", {100, 156, 140, 176}, 1);
  for (size_t i = 0; i < kPresets.size(); ++i) {
    const int x = 12 + int(i) * 43;
    rt::FBButton(kPresetBase + int(i), 1, std::to_string(kPresets[i]), {x, 182, x + 40, 202}, 1);
  }
  DoubleLINE(0, 322, 210);
  PrintAt(12, 228, "Conditional smoothing if:");
  // Extremes of the active channel over cases 1..nCases. With no cases they stay at -inf and +inf.
  float hi = -INFINITY, lo = INFINITY;
  const float* x = channelData(f, ActiveChannel);
  for (int32_t i = 1; i <= nCases[f]; ++i) {
    hi = std::max(hi, x[i]);
    lo = std::min(lo, x[i]);
  }
  // The limits' fields take a value of the most digits the program shows.
  rt::FBButton(kUpperBox, prefsArray[kPrefExcludeBelow] ? 2 : 1, "Data <", {10, 236, 70, 254}, 2);
  rt::FBButton(kLowerBox, prefsArray[kPrefExcludeAbove] ? 2 : 1, "Data > ", {164, 236, 224, 254}, 2);
  // A ticked box shows the start's limit; an unticked one shows the channel's extreme.
  const LimitFields limits{ShownNumber(prefsArray[kPrefExcludeBelow] ? start.upper : hi),
                           ShownNumber(prefsArray[kPrefExcludeAbove] ? start.lower : lo)};
  buildef(1, kUpperField, limits.upper.text, 74, 236, 160, 254, 3, 1);
  buildef(1, kLowerField, limits.lower.text, 228, 236, 318, 254, 3, 1);
  for (int id : {kUpperBox, kLowerBox}) rt::setEditFont(id, KestrixFont, 11, 0);
  rt::FBButton(kSmoothAll, 1, "Smooth All", {200, 300, 310, 322}, 4);
  // Smooth Block is offered only while the block-state word is 2, i.e. a block is selected.
  if (FileSHORTS[f][kBlockStateWord] == 2) rt::FBButton(kSmoothBlock, 1, "Smooth Block", {80, 300, 190, 322}, 1);
  // Copy Active Channel appears only while the file has room for another channel.
  if (nChannels[f] < kMaxChannels)
    rt::FBButton(kCopyButton, copyButtonState(), "Copy Active Channel", {12, 268, 170, 290}, 1);
  rt::FBButton(kHelpButton, 1, "?", {12, 300, 42, 322}, 1);
  // Selects the cycles text so that typing replaces it.
  rt::selectEditField(kCyclesField, 0, 99);
  return limits;
}

// Reads a field as a number. With `shown`, the reading is made against the number the field
// started with, so an untouched field gives that number with every digit. On failure it warns and
// gives nothing, and the window stays open.
std::optional<double> typedNumber(int field, const std::string& what, const ShownNumber* shown = nullptr) {
  const std::string text = rt::editTextIn(kToolWindow, field);
  const TypedReading r = shown ? shown->reading(text) : readTyped(text);
  if (r.value) return r.value;
  Warn(kWarningWindow, "Smoothing: ",
       {"The " + what + " must be a number.", r.why, "Nothing was smoothed yet: correct it and smooth again."});
  return std::nullopt;
}

// The cycles of field 101: below 1 (however far) counts as 1.
std::optional<int> typedCycles() {
  const auto v = typedNumber(kCyclesField, "number of cycles");
  if (!v) return std::nullopt;
  // Zero or negative entries become 1. A value wholeIn cannot place in 1..32767 brings the
  // warning.
  if (const auto cycles = rt::wholeIn<int>(std::max(*v, 1.0), 1, kMostCycles)) return cycles;
  Warn(kWarningWindow, "Smoothing: ", {"At most" + rt::PSstrLong(kMostCycles) + " cycles.", "Nothing was smoothed yet."});
  return std::nullopt;
}

// Starts from the typed count (unreadable counts as 1, then clamped to 1..32767) and applies the
// button. For example, 32767 stays 32767 after +5, while a preset replaces the count outright.
void stepCycles(int id) {
  // What is typed counts as far as it is a count (no number counts as 1).
  const double v = qv::typedNumber(rt::editTextIn(kToolWindow, kCyclesField)).value_or(1.0);
  int c = rt::wholeIn<int>(std::clamp(v, 1.0, double(kMostCycles)), 1, kMostCycles).value_or(1);
  if (id == kMinus1) c = std::max(1, c - 1);
  if (id == kPlus1) c = std::min(kMostCycles, c + 1);
  if (id == kPlus5) c = std::min(kMostCycles, c + 5);
  if (id >= kPresetBase && id < kPresetBase + int(kPresets.size())) c = kPresets[size_t(id - kPresetBase)];
  setCyclesText(c);
}

// The window's loop: the settings when the user asks to smooth, nothing when the window closes.
std::optional<Settings> askForSettings(int button, const LimitFields& limits) {
  const int f = TheFileInUse;
  for (;;) {
    // Waits for the next action aimed at window 4.
    const auto [a, id] = takeAction(kToolWindow);
    if (a == kActionCloseBox && id == kToolWindow) return std::nullopt;
    // A size button moves the lit state from the old button to the new one and updates the shown
    // interval. Nothing is smoothed yet.
    if (a == kActionButton && id > kSizeBase && id <= kSizeBase + 10) {
      rt::setButtonStateIn(kToolWindow, kSizeBase + button, 1);
      button = id - kSizeBase;
      rt::setButtonStateIn(kToolWindow, id, 2);
      rt::setEditTextIn(kToolWindow, kIntervalField, intervalText(button));
      continue;
    }
    // Ids 31..40 cover -1, +1, +5 and the seven presets.
    if (a == kActionButton && id >= kMinus1 && id < kPresetBase + int(kPresets.size())) {
      stepCycles(id);
      continue;
    }
    if (a == kActionButton && (id == kUpperBox || id == kLowerBox)) {
      // Each box toggles its preference word, which is also what a later run's window starts from.
      int16_t& on = prefsArray[id == kUpperBox ? kPrefExcludeBelow : kPrefExcludeAbove];
      on = on ? 0 : 1;
      rt::setButtonStateIn(kToolWindow, id, on ? 2 : 1);
      continue;
    }
    if (a == kActionButton && id == kHelpButton) {
      HelpSubject = 178;
      OpenHelpBook();
      continue;
    }
    // After the copy, window 4 is brought forward and its header redrawn. Copy is disabled once
    // the channel count reaches the maximum.
    if (a == kActionButton && id == kCopyButton) {
      COPYCHAN(1);
      rt::bringWindowForward(kToolWindow);
      showHeader();
      if (nChannels[f] >= kMaxChannels) rt::setButtonStateIn(kToolWindow, kCopyButton, 0);
      continue;
    }
    // Smoothing starts on Smooth Block (only if a block is still selected), on Smooth All, or on a
    // click in any other window.
    const bool block = a == kActionButton && id == kSmoothBlock && FileSHORTS[f][kBlockStateWord] == 2;
    if (!(block || (a == kActionButton && id == kSmoothAll) || (a == kActionWindowClick && id != kToolWindow))) continue;
    Settings s;
    s.button = button;
    s.block = block;
    const auto cycles = typedCycles();
    // An unusable cycle count has already warned; the loop waits for a corrected entry.
    if (!cycles) continue;
    s.cycles = *cycles;
    s.conditional = prefsArray[kPrefExcludeBelow] || prefsArray[kPrefExcludeAbove];
    // Only a ticked box is a limit: the other field still shows the channel's extreme rounded
    // to 7 digits, which would keep a sample just beyond it from being smoothed.
    std::optional<double> upper = s.upper, lower = s.lower;
    if (prefsArray[kPrefExcludeBelow]) upper = typedNumber(kUpperField, "upper limit", &limits.upper);
    // The lower field is read only if the upper one succeeded, so at most one warning appears per
    // attempt.
    if (upper && prefsArray[kPrefExcludeAbove]) lower = typedNumber(kLowerField, "lower limit", &limits.lower);
    if (!upper || !lower) continue;
    s.upper = float(*upper);
    s.lower = float(*lower);
    return s;
  }
}

// The settings a step's words hold, when they are ones smoothing can use.
std::optional<Settings> wordSettings(const float* w) {
  // Word 4 is the size, 5 the cycles, 6 and 7 the upper and lower limits, 8 the conditional flag,
  // plus the block word. A NaN in any of them rejects the whole set.
  for (int k : {4, 5, 6, 7, 8, kBlockWord})
    if (std::isnan(w[k])) return std::nullopt;
  // Below 1 counts as 1, as in the window.
  const auto cycles = rt::wholeIn<int>(std::max(double(w[5]), 1.0), 1, kMostCycles);
  if (!sizeButtonValid(w[4]) || !cycles || !std::isfinite(w[6]) || !std::isfinite(w[7])) return std::nullopt;
  Settings s;
  s.button = int(std::trunc(w[4]));
  s.cycles = *cycles;
  s.upper = w[6];
  s.lower = w[7];
  // Conditional and block are on only for exactly 1.0.
  s.conditional = w[8] == 1.0f;
  s.block = w[kBlockWord] == 1.0f;
  return s;
}

// A replayed step's words, or why they cannot be used.
std::optional<Settings> stepSettings(int16_t step) {
  // Words that are not numbers are reported by stepWordsAreNumbers and end the step.
  if (!stepWordsAreNumbers(step, {4, 5, 6, 7, 8, kBlockWord}, "Smoothing")) return std::nullopt;
  std::optional<Settings> s = wordSettings(ScriptSequenceArray[step]);
  if (!s) {
    refuseEdit(step, "Smoothing", {"The step's size or number of cycles is not one smoothing can use.",
                                   "Nothing was smoothed."});
    return std::nullopt;
  }
  // A block step with no block selected is refused, not widened to the whole channel.
  if (s->block && FileSHORTS[TheFileInUse][kBlockStateWord] != 2) {
    refuseEdit(step, "Smoothing", {"The step smooths a block, and no block is selected.", "Nothing was smoothed."});
    return std::nullopt;
  }
  return s;
}

// Where the window starts: the size and cycles of the last run, or, for a replayed step shown
// in its window, the step's own settings (a box is ticked for each limit the step kept).
Settings windowStart(int16_t step) {
  // Without a usable step to show, the window opens with the remembered size and cycles,
  // unconditional and not limited to a block.
  Settings start;
  start.button = std::clamp<int>(nSmooth, 1, 10);
  start.cycles = nCycles;
  if (!stepPresetsWindow(step)) return start;
  const std::optional<Settings> recorded = wordSettings(ScriptSequenceArray[step]);
  if (!recorded) return start;
  if (recorded->conditional) {
    // A box is ticked only for a recorded limit that differs from the ±9e30 default.
    prefsArray[kPrefExcludeBelow] = recorded->upper < kNoLimit ? 1 : 0;
    prefsArray[kPrefExcludeAbove] = recorded->lower > -kNoLimit ? 1 : 0;
  }
  return *recorded;
}

// Clips the block or the whole channel to 1..nCases. For example, a block 0..50 in a 40-case file
// gives 1..40.
CaseRange rangeOf(const Settings& s) {
  const int f = TheFileInUse;
  return s.block ? smoothingRange(BeginBlock[f], EndBlock[f], nCases[f]) : smoothingRange(1, nCases[f], nCases[f]);
}

// Smooths the active channel; the progress bar in window 4 when asked for.
void smoothChannel(const Settings& s, bool progressBar) {
  const int f = TheFileInUse;
  const int16_t ch = ActiveChannel;
  // Span of nCases + 1 entries, because entry 0 is part of the layout smoothCycles expects.
  const std::span<float> x(channelData(f, ch), size_t(nCases[f]) + 1);
  const CaseRange range = rangeOf(s);
  std::vector<float> before;
  // Unsmoothed copy, needed only to restore cases outside the limits afterwards.
  if (s.conditional) before.assign(x.begin(), x.end());
  if (progressBar) {
    rt::removeControl(kCopyButton);
    // The bar takes the place of the copy button and counts cycles + 1 steps, since each cycle c
    // reports c + 1.
    buildProgressBAR(12, 276, 310, 290, s.cycles + 1, kToolWindow);
  }
  // Backup of the channel before any sample changes.
  MAKEBACKUP(ch);
  rt::setCursor(rt::Cursor::Wait);
  smoothCycles(x, range, smoothingWidth(s.button), s.cycles, [&](int c) {
    if (progressBar) UpdateProgressBar(c + 1);
  });
  if (s.conditional) keepOutsideLimits(before, x, range, s.upper, s.lower);
  rt::setCursor(rt::Cursor::Arrow);
  LastChan = ChangedChan = ch;
}

void writeStepWords(const EditRun& run, int16_t step, const Settings& s) {
  // Words go to the run's own step when it has one, else to the caller's step if it is 1..40, else
  // nowhere.
  const int16_t target = run.step() >= 1 ? run.step() : (step >= 1 && step <= 40 ? step : int16_t(0));
  if (target == 0) return;
  float* w = ScriptSequenceArray[target];
  w[4] = float(s.button);
  w[5] = float(s.cycles);
  w[6] = s.upper;
  w[7] = s.lower;
  w[8] = s.conditional ? 1.0f : 0.0f;
  w[kBlockWord] = s.block ? 1.0f : 0.0f;
}

// Logs the width, cycles and both ends of the range as shownCase presents them.
void logSmoothing(const Settings& s) {
  const CaseRange r = rangeOf(s);
  logEdit(0, ActiveChannel, "smoothed" + rt::PSstrLong(smoothingWidth(s.button)) + " points by" +
                                rt::PSstrLong(s.cycles) + " cycles, from" + rt::PSstrLong(shownCase(r.first)) + " to" +
                                rt::PSstrLong(shownCase(r.last)));
}

// The waveform analysis's form: the block, 3 samples, 3 cycles, behind a blank window 44; the
// step that calls it stands for it in a script.
void quietSmoothing() {
  const int f = TheFileInUse;
  // Without a selected block nothing happens: no window, no log.
  if (FileSHORTS[f][kBlockStateWord] != 2) return;
  const rt::Rect screen = rt::screenRect();
  // A 200 by 80 blank window centred on the screen, shown while smoothing runs.
  BuildWINDOW(kQuietWindow, "", int16_t(screen.right / 2 - 100), int16_t(screen.bottom / 2 - 40),
              int16_t(screen.right / 2 + 100), int16_t(screen.bottom / 2 + 40), 6);
  Settings s;
  s.button = 1;
  s.cycles = 3;
  s.block = true;
  smoothChannel(s, false);
  logSmoothing(s);
  rt::closeWindow(kQuietWindow);
  finishEdit(ActiveChannel);
}

}  // namespace

void SMOOTHING(int16_t step) {
  const int f = TheFileInUse;
  // Needs an open file and an active channel that exists in it.
  if (!slotIsOpen(f) || ActiveChannel < 1 || ActiveChannel > nChannels[f]) return;
  HelpSubject = 178;
  // Both limit boxes start unticked on every call; only windowStart may tick them from a replayed
  // step.
  prefsArray[kPrefExcludeBelow] = prefsArray[kPrefExcludeAbove] = 0;
  if (step == kQuietSmoothing) {
    quietSmoothing();
    return;
  }
  EditRun run(kSmoothStep);
  // When the smoothing-default preference is 0, the last run's size and cycles are forgotten.
  if (prefsArray[kPrefSmoothingDefault] == 0) nCycles = nSmooth = 1;
  nCycles = std::max<int16_t>(nCycles, 1);
  std::optional<Settings> s;
  // A step that supplies its own parameters runs without the window.
  if (stepSuppliesParameters(step, true)) {
    s = stepSettings(step);
  } else {
    SavedHandlers savedHandlers;
    const Settings start = windowStart(step);
    const LimitFields limits = buildSmoothingWindow(start);
    installModalHandlers();
    s = askForSettings(start.button, limits);
    // Closing the window smooths nothing and writes no step words.
    if (!s) {
      closeToolWindows();
      RestoreTheToolBar();
      action = eventID = 0;
      return;
    }
  }
  // Reached when stepSettings refused the step's words.
  if (!s) return;
  // The bar exists only for two or more cycles with window 4 open, so replayed steps without a
  // window run without it.
  const bool bar = s->cycles >= 2 && rt::windowExists(kToolWindow);
  smoothChannel(*s, bar);
  nSmooth = int16_t(s->button);
  nCycles = int16_t(s->cycles);
  // A moment to see the bar full; without one, the smoothed channel is the answer, at once.
  if (bar) rt::waitUntilTick(rt::TickCount() + 6);
  // The settings used are written into the step's words before the run is completed.
  writeStepWords(run, step, *s);
  run.complete();
  skid();
  logSmoothing(*s);
  closeToolWindows();
  RestoreTheToolBar();
  action = eventID = 0;
  finishEdit(ActiveChannel);
}

}  // namespace qv
