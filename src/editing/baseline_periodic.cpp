// The periodic method of the "Baseline Correction" window: baseline points at every marker
// of one character, or at a period picked on the plot or typed in minutes, joined by the
// lines through neighbouring points' windows and subtracted at once.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/prefs_file.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "core/view_state.h"
#include "editing/baseline.h"
#include "editing/baseline_points.h"
#include "editing/baseline_window.h"
#include "editing/edit_frame.h"
#include "plot/cursor_pick.h"
#include "plot/draw_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/clock.h"
#include "runtime/macroman.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

// The last interval in minutes that periodFromMinutes accepted. buildWindow shows it in the field,
// or 45 while it is 0.
float SteppedBaselineInterval = 0;

namespace {

// Wide enough for "minutes" after the interval's field.
constexpr int kWidth = 310, kHeight = 236;
constexpr char kTitle[] = "Periodic Baseline Correction";

std::vector<MarkerAt> markersOfFile(int f) {
  std::vector<MarkerAt> m;
  // The stored marker count is clamped to 0..kMaxMarkers. Rows 1..n are read, taking columns 1 and
  // 2 of each.
  const int n = std::clamp<int>(FileSHORTS[f][kMarkerCountWord], 0, kMaxMarkers);
  for (int k = 1; k <= n; ++k) m.push_back({MarkersArray[f][k][1], MarkersArray[f][k][2]});
  return m;
}

void tooFewPoints(int16_t step) {
  refuseEdit(step, kTitle, {"The baseline needs at least two points inside the file;",
                            "fewer were found, so nothing was subtracted."});
}

// Subtracts the chain through the points; false (with the reason) when there are too few.
bool correctAtPoints(const std::vector<int32_t>& cases, int16_t step) {
  const auto channel = activeBaselineChannel();
  if (channel.empty()) return false;
  // Counted before filling, so an oversized set is refused whole rather than cut short in the
  // table.
  if (cases.size() > size_t(kMaxBaselinePoints)) {
    refuseEdit(step, kTitle, {"The baseline holds at most" + rt::PSstrLong(kMaxBaselinePoints) + " points;" +
                                  rt::PSstrLong(int32_t(cases.size())) + " were found.",
                              "Nothing was subtracted."});
    return false;
  }
  // Cases whose five-case window falls outside the file are dropped here. That is why the count
  // can fall below two even when more cases were given.
  const int32_t n = fillPointTable(channel, cases, BaselineValuesArray);
  if (n < 2) {
    tooFewPoints(step);
    return false;
  }
  // The backup is taken only once a subtraction will surely follow.
  backupBaselineOnce();
  FixAutoBaselineChannel(n);
  return true;
}

// A period from `first` refused when it does not advance or does not fit the table.
bool periodFits(int32_t first, int32_t period) {
  const int32_t cases = nCases[TheFileInUse];
  if (period < 1) {
    refuseEdit(0, kTitle, {"The period is shorter than one sample interval;", "pick or type a longer one."});
    return false;
  }
  // For example, with 1000 cases from case 1, a period of 300 gives 999 / 300 + 1 = 4 points.
  if (periodPointCount(first, period, cases) > kMaxBaselinePoints) {
    refuseEdit(0, kTitle, {"A period of" + rt::PSstrLong(period) + " cases gives more than" +
                               rt::PSstrLong(kMaxBaselinePoints) + " points;",
                           "the shortest period that fits is" + rt::PSstrLong(shortestFittingPeriod(first, cases)) +
                               " cases."});
    return false;
  }
  return true;
}

void buildWindow(int f) {
  rt::Rect plot{10, 40, 10, 40};
  if (rt::windowExists(1000 + f)) plot = rt::windowContentRect(1000 + f);
  const rt::Rect screen = rt::screenRect();
  // The window sits 6 pixels right of the plot, clamped so that its full width stays on screen.
  // Without a plot window it uses the small default rectangle.
  const int left = std::clamp(plot.right + 6, 0, screen.right - kWidth);
  const int top = std::clamp(plot.top + 30, 40, screen.bottom - kHeight - 10);
  BuildWINDOW(int16_t(kPeriodicWindow), kTitle, int16_t(left), int16_t(top), int16_t(left + kWidth),
              int16_t(top + kHeight), 6);
  SetTextStyle(KestrixFont, 14, 1);
  rt::foreColor(RGBblue);
  PrintAt(12, 22, "Select method to identify");
  PrintAt(12, 40, "baseline regions:");
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 12, 0);
  rt::FBButton(kMarkerButton, 1, "Set Baselines at Marker:", {10, 52, 190, 74}, 4);
  EFForeColor = EFBackColor = 1;
  // Shows the low byte of the last marker as a character, or nothing when there is none yet.
  const std::string marker = LastBaselineMarker > 0 ? rt::macRomanChar(uint8_t(LastBaselineMarker & 0xFF)) : "";
  buildef(1, kMarkerField, marker, 198, 54, 230, 72, 3, 1);
  rt::FBButton(kDefaultsBox, 1, "Make These Values the Defaults", {10, 80, 290, 98}, 3);
  PrintAt(12, 118, "Adjust positions by ");
  buildef(1, kShiftField, rt::PSstrLong(LastBaselineShift), 140, 104, 190, 122, 3, 1);
  PrintAt(196, 118, "samples");
  rt::FBButton(kPeriodPickButton, 1, "Pick Interbaseline Interval...", {10, 134, 290, 156}, 1);
  rt::FBButton(kStartPickButton, 1, "Pick Start Point...", {10, 162, 150, 184}, 1);
  PrintAt(158, 178, "interval: ");
  const std::string minutes = SteppedBaselineInterval > 0 ? rt::PSstr(SteppedBaselineInterval) : "45";
  buildef(1, kIntervalField, minutes, 210, 164, 250, 182, 3, 1);
  PrintAt(254, 178, "minutes");
  // Built inactive; windowLoop activates it once a start point has been picked.
  rt::FBButton(kIntervalOK, 0, "Interval and Start Point OK", {10, 200, 290, 222}, 1);
}

// The cue under the plot before a pick on it.
void cue(int16_t which) {
  const int f = TheFileInUse;
  if (!rt::windowExists(1000 + f)) return;
  const rt::Rect plot = rt::windowContentRect(1000 + f);
  const int bottom = plot.top + BottomOfPlotArea;
  // The two cues sit at different heights above the plot's bottom edge, sized to their one or two
  // lines of text.
  const rt::Rect r = which == kPeriodPickButton ? rt::Rect{plot.left + 120, bottom - 100, plot.left + 520, bottom - 47}
                                                : rt::Rect{plot.left + 150, bottom - 125, plot.left + 500, bottom - 70};
  BuildWINDOW(int16_t(kCueWindow), "", int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom), 2);
  if (prefsArray[kPrefSoundLevel]) PlaySound("brrrp.mp3");
  const rt::Rect box{0, 0, r.width(), r.height()};
  SetTextStyle(KestrixFont, 14, 1);
  // Twelve passes alternate the colours, each held at least one tick, to flash the cue. It then
  // stays 84 more ticks before closing.
  for (int pass = 1; pass <= 12; ++pass) {
    rt::setOutputWindow(kCueWindow);
    rt::foreColor(pass % 2 ? RGBblue : VeryLightGray);
    rt::paintRect(box);
    rt::foreColor(pass % 2 ? RGBwhite : RGBblue);
    if (which == kPeriodPickButton) {
      PrintAt(8, 22, "   Pick a block from the center of the first");
      PrintAt(8, 42, "baseline to the center of the NEXT baseline...");
    } else {
      PrintAt(8, 32, "click the center of the first baseline...");
    }
    rt::flushWindow(kCueWindow);
    rt::waitUntilTick(rt::TickCount() + 1);
  }
  rt::waitUntilTick(rt::TickCount() + 84);
  rt::closeWindow(kCueWindow);
  rt::foreColor(RGBblack);
}

// Picks are made on the first page of the paged view.
void resetViewForPick() {
  const int f = TheFileInUse;
  // Redraws only when the page, zoom or compression actually changes.
  if (FileSHORTS[f][kPageWord] == 1 && FileSHORTS[f][kZoomedWord] == 0 && FileSHORTS[f][kCompressedWord] == 0) return;
  FileSHORTS[f][kPageWord] = 1;
  FileSHORTS[f][kZoomedWord] = FileSHORTS[f][kCompressedWord] = 0;
  if (!rt::windowExists(1000 + f)) return;
  plot::takeActiveChannelScale();
  DrawPlot(0, 0, 0, 0);
}

std::optional<int32_t> shiftTyped() {
  const std::string text = rt::editTextIn(kPeriodicWindow, kShiftField);
  const auto v = typedNumber(text);
  // Truncated toward zero, so -3.9 becomes -3. The bound keeps the value within int16_t, where
  // LastBaselineShift and the marker run store it.
  if (v && std::abs(*v) <= 32767) return int32_t(std::trunc(*v));
  refuseEdit(0, kTitle, {"The shift must be a whole number of samples from -32767 to 32767;",
                         v ? "\"" + text + "\" is not one." : readTyped(text).why});
  return std::nullopt;
}

// None keeps the window waiting. Markers applied and recorded its words. Unrecorded applied with
// no marker words. Leave means the window was closed or the person clicked elsewhere.
enum class Form { None, Markers, Unrecorded, Leave };

Form markerForm(int16_t step) {
  const std::string text = rt::utf8ToMacRoman(rt::editTextIn(kPeriodicWindow, kMarkerField));
  const auto shift = shiftTyped();
  if (!shift) return Form::None;
  // The words are written before the correction is tried, so they stay set even when it is
  // refused. An empty field records marker code 0.
  setBaselineWord(4, kAutoPeriodic);
  setBaselineWord(5, text.empty() ? 0.0f : float(uint8_t(text[0])));
  setBaselineWord(6, float(*shift));
  LastBaselineShift = int16_t(*shift);
  if (!DoBaselineWithMarkers(text, int16_t(*shift), step)) return Form::None;
  logEdit(0, ActiveChannel, "automatic periodic baseline (from markers) ");
  return Form::Markers;
}

Form periodFromBlock() {
  const int f = TheFileInUse;
  cue(kPeriodPickButton);
  resetViewForPick();
  BaseLineButton = 0;
  const bool picked = GetBlocksWithCursor(0);
  // Cleared again after the pick so that no stale button press outlives it.
  BaseLineButton = 0;
  rt::bringWindowForward(kPeriodicWindow);  // picking on the plot put it behind
  if (!picked) return Form::None;
  // The block's width is the period, and its start, raised to at least 1, is the first point. A
  // block from 120 to 420 gives points every 300 cases from 120.
  const int32_t first = std::max(1, BeginBlock[f]), period = EndBlock[f] - BeginBlock[f];
  if (!periodFits(first, period)) return Form::None;
  if (!correctAtPoints(periodPointCases(first, period, nCases[f]), 0)) return Form::None;
  logEdit(0, ActiveChannel, "automatic periodic baseline (from blocks) ");
  return Form::Unrecorded;
}

Form periodFromMinutes(int32_t start) {
  const int f = TheFileInUse;
  const std::string text = rt::editTextIn(kPeriodicWindow, kIntervalField);
  const auto minutes = typedNumber(text);
  if (!minutes || *minutes <= 0) {
    PlaySound("bzot.mp3", "DIduzodu");
    refuseEdit(0, kTitle, {"The interval must be a number of minutes above 0;",
                           minutes ? "\"" + text + "\" is not one." : readTyped(text).why});
    return Form::None;
  }
  // Remembered before the period is checked, so a refused period still keeps the typed minutes.
  SteppedBaselineInterval = float(*minutes);
  // Minutes go to seconds and are divided by the recording's interval: 45 minutes at an interval
  // of 10 give 2700 / 10 = 270 cases.
  const int32_t period = periodOfMinutes(*minutes, recording(f).info.interval);
  if (!periodFits(start, period)) return Form::None;
  FileSHORTS[f][kBlockStateWord] = 0;
  if (!correctAtPoints(periodPointCases(start, period, nCases[f]), 0)) return Form::None;
  logEdit(0, ActiveChannel, "automatic periodic baseline (from interval) ");
  return Form::Unrecorded;
}

Form windowLoop(int16_t step) {
  bool defaults = false;
  int32_t start = 0;
  for (;;) {
    const auto [a, id] = takeAction(kPeriodicWindow);
    // A click in another window ends the method just as the close box does.
    if (a == kActionCloseBox || (a == kActionWindowClick && id != kPeriodicWindow)) return Form::Leave;
    // Only buttons below 100 are handled; other actions keep the loop waiting.
    if (a != kActionButton || id >= 100) continue;
    const std::string marker = rt::utf8ToMacRoman(rt::editTextIn(kPeriodicWindow, kMarkerField));
    // Every button press remembers the field's first byte, even one that ends nothing.
    if (!marker.empty()) LastBaselineMarker = int16_t(uint8_t(marker[0]));
    Form done = Form::None;
    if (id == kDefaultsBox) {
      // A toggle whose state shows in the box. Defaults are saved only when a method finishes.
      defaults = !defaults;
      rt::setOutputWindow(kPeriodicWindow);
      rt::setButtonState(kDefaultsBox, defaults ? 2 : 1);
    } else if (id == kMarkerButton) {
      done = markerForm(step);
    } else if (id == kPeriodPickButton) {
      done = periodFromBlock();
    } else if (id == kStartPickButton) {
      cue(kStartPickButton);
      resetViewForPick();
      const int f = TheFileInUse;
      const bool picked = GETPoint();
      rt::bringWindowForward(kPeriodicWindow);
      // A start point counts only strictly inside the file, above 0 and below nCases. Until then
      // the interval button does nothing.
      if (picked && BeginBlock[f] > 0 && BeginBlock[f] < nCases[f]) {
        start = BeginBlock[f];
        rt::setOutputWindow(kPeriodicWindow);
        rt::setButtonState(kIntervalOK, 1);
      }
    } else if (id == kIntervalOK && start > 0) {
      // Needs a start point picked earlier in this same window loop.
      done = periodFromMinutes(start);
    }
    if (done != Form::None) {
      if (defaults) SaveSettings(0);
      return done;
    }
  }
}

// A replayed marker step shown in the window: its marker and shift in the fields, so that
// Return sets the baselines at them as an automatic run does. Words that are no marker or
// shift leave the fields as from the menu.
void offerMarkerStep(const OfferedBaseline& offered) {
  const float code = offered.word5, shift = offered.word6;
  // Written as negations so that NaN words fail both tests and leave the fields alone.
  if (!(code >= 1 && code <= 255) || !(std::abs(shift) <= 32767)) return;
  rt::setEditTextIn(kPeriodicWindow, kMarkerField, rt::macRomanChar(uint8_t(std::trunc(code))));
  rt::setEditTextIn(kPeriodicWindow, kShiftField, rt::PSstrLong(int32_t(std::trunc(shift))));
}

}  // namespace

bool DoBaselineWithMarkers(const std::string& macRomanMarker, int16_t shift, int16_t step) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return false;
  const auto cases = markerPointCases(markersOfFile(f), macRomanMarker, shift, nCases[f]);
  // A refusal inside correctAtPoints carries the step; the edit is logged only on success.
  if (!correctAtPoints(cases, step)) return false;
  logEdit(0, ActiveChannel, "baseline from markers");
  return true;
}

MethodEnd periodicBaseline(int16_t step, bool replaying, const OfferedBaseline* offered) {
  const int f = TheFileInUse;
  HideTheToolBar();
  buildWindow(f);
  if (!replaying && offered) offerMarkerStep(*offered);
  Form done = Form::None;
  if (replaying) {
    const float* w = ScriptSequenceArray[step];
    // Word 5 may be 0 here, which turns into a one-character marker of byte 0.
    if (!std::isfinite(w[5]) || !std::isfinite(w[6]) || w[5] < 0 || w[5] > 255 || std::abs(w[6]) > 32767) {
      refuseEdit(step, kTitle, {"The step's marker or shift (words 5 and 6) is not one the method can use.",
                                "Nothing was subtracted."});
    } else {
      const std::string marker(1, char(uint8_t(std::trunc(w[5]))));
      if (DoBaselineWithMarkers(marker, int16_t(std::trunc(w[6])), step)) done = Form::Markers;
    }
  } else {
    installModalHandlers();
    done = windowLoop(step);
  }
  rt::closeWindow(kPeriodicWindow);
  RestoreTheToolBar();
  if (done == Form::Markers || done == Form::Unrecorded) {
    // BaselineWasDrawn is set only while the view-mode word is 0.
    if (FileSHORTS[f][kViewModeWord] == 0) BaselineWasDrawn = 1;
    EndBeep();
  }
  switch (done) {
    case Form::Markers: return MethodEnd::Applied;
    case Form::Unrecorded: return MethodEnd::AppliedUnrecorded;
    case Form::Leave: return MethodEnd::LeaveWindow;
    default: return MethodEnd::Nothing;
  }
}

int16_t AutoPeriodicBASELINE(int16_t step) {
  // The method's outcome is dropped; the caller always gets 0.
  periodicBaseline(step, stepSuppliesParameters(step, true));
  return 0;
}

}  // namespace qv
