// The Scan Interval dialog (window 5) and the scan driver: the duration and the exclusion
// limits are asked, the window length announced, the most-variable mode chosen, and the scan
// run over the block of the channel in use.
#include <cmath>
#include <span>
#include <string>

#include "core/help.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/shown_number.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "output/output.h"
#include "core/output_state.h"
#include "output/results_layout.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "stats/analysis_window.h"
#include "stats/block_value_range.h"
#include "stats/commands.h"
#include "stats/scan_result.h"
#include "core/scan_state.h"
#include "stats/scan_windows.h"
#include "core/stats_state.h"

namespace qv {

namespace {

// Window numbers of the scan dialog and of the analysis results window it is placed beside.
constexpr int kScanWindow = 5, kResultsWindow = 4;
constexpr int kDurationField = 101, kIntervalOK = 124, kReuse = 156, kLowerBox = 157, kUpperBox = 158;
constexpr int kLowerField = 1001, kUpperField = 1002;
// Both mode buttons exist only after the duration dialog is closed, so kOverallSlope can share its
// id with kIntervalOK.
constexpr int kOverallSlope = 124, kPointToPoint = 120;
constexpr int kScanHelp = 187;
constexpr int kWidth = 330;

// Minimum and maximum of the block on channel ch; not valid when the block holds only gaps.
ValueRange blockRange() {
  return blockValueRange(analysisSamples(TheFileInUse, ch), BeginBlock.inUse(), EndBlock.inUse());
}

// 0 when the slot is not in use, and scanWindowCases refuses any duration for an interval of 0.
double sampleInterval() { return analysisSlotInUse(TheFileInUse) ? recording(TheFileInUse).info.interval : 0.0; }

// Below the plot area, beside the results window, and always on the screen.
void openScanWindow(int height) {
  // Default placement, used when neither the results window nor the file's plot window is open.
  int left = 340, top = 560;
  if (rt::windowExists(kResultsWindow)) {
    const rt::Rect r = rt::windowContentRect(kResultsWindow);
    left = r.right + 12;
    top = r.top;
  } else if (analysisSlotInUse(TheFileInUse) && rt::windowExists(1000 + TheFileInUse)) {
    const rt::Rect p = rt::windowContentRect(1000 + TheFileInUse);
    left = p.left + 334;
    top = p.top + BottomOfPlotArea + 123;
  }
  const rt::Rect s = rt::screenRect();
  // The clamp to the left edge comes last, so on a screen narrower than 330 pixels the window
  // starts at the screen's left. In the same way, the top is kept 24 pixels below the screen top.
  left = std::max(s.left, std::min(left, s.right - kWidth));
  top = std::max(s.top + 24, std::min(top, s.bottom - height));
  BuildWINDOW(kScanWindow, "Scan Interval", int16_t(left), int16_t(top), int16_t(left + kWidth), int16_t(top + height),
              6);
}

// The block's cases and duration, and a rule under them.
void headerLines(int y) {
  SetTextStyle(KestrixFont, 12, 0);
  const ResultsHeader h =
      resultsHeader(ch, RetrieveLabel(ch), BeginBlock.inUse(), EndBlock.inUse(), sampleInterval());
  PrintAt(6, y, h.casesLine);
  DoubleLINE(0, kWidth, int16_t(y + 6));
}

void setBox(int id, bool on) {
  // State 2 shows a box as on and 1 as off; nothing happens when the control is absent.
  if (rt::controlExistsIn(kScanWindow, id)) rt::setButtonStateIn(kScanWindow, id, on ? 2 : 1);
}

// The duration the dialog starts with: left as shown, it is that duration with every digit (a
// replayed step's own).
ShownNumber buildDialog(int32_t blockCases, const ValueRange& block) {
  openScanWindow(272);
  SetTextStyle(KestrixFont, 14, 0);
  PrintAt(2, 28, " Number of seconds to scan:");
  const ShownNumber duration(startsize);
  // The field starts with startsize. When an exclusion is on, the limit fields show the stored
  // limit; when it is off, they show the block's minimum or maximum.
  rt::FBEditField(kDurationField, duration.text, {210, 10, 320, 34}, 3);
  rt::setEditFont(kDurationField, KestrixFont, 14, rt::kBold);
  headerLines(54);
  INTERVALCHOICE(blockCases);
  SetTextStyle(KestrixFont, 12, 0);
  rt::FBButton(kReuse, ConstScan ? 2 : 1, "Re-use This Interval", {10, 196, 200, 214}, 2);
  PrintAt(10, 236, "Exclude  if");
  rt::FBButton(kLowerBox, prefsArray[kPrefExcludeBelow] ? 2 : 1, "<", {84, 222, 122, 240}, 2);
  rt::FBEditField(kLowerField, rt::PSstr(prefsArray[kPrefExcludeBelow] ? LowerScanLimit : block.min),
                  {124, 222, 212, 240}, 3);
  rt::FBButton(kUpperBox, prefsArray[kPrefExcludeAbove] ? 2 : 1, " > ", {84, 246, 122, 264}, 2);
  rt::FBEditField(kUpperField, rt::PSstr(prefsArray[kPrefExcludeAbove] ? UpperScanLimit : block.max),
                  {124, 246, 212, 264}, 3);
  rt::FBButton(kIntervalOK, 1, "Interval OK", {218, 238, 318, 264}, 4);
  // Selects all of the duration text, so typing replaces it.
  rt::selectEditField(kDurationField, 0, 999);
  return duration;
}

// A limit typed in its field; nothing (after saying so) when the text is not a number.
std::optional<float> typedLimit(int field, const char* name) {
  const std::string text = rt::editTextIn(kScanWindow, field);
  const TypedReading r = readTyped(text);
  if (r.value) return float(*r.value);
  Warn(kWarningWindow, "Caution: ", {refusalAbout(std::string(name) + " limit", r), "Type a number, or switch the limit off."});
  return std::nullopt;
}

// When the text is no number, the reading's own reason comes first; when it is a number the
// interval cannot count, the text is quoted.
std::string badDurationText(const std::string& text) {
  const TypedReading r = readTyped(text);
  const std::string rule = "type a number of seconds, 0 or more, that the file's sample interval can count.";
  if (!r.value) return r.why + " The duration of a scan: " + rule;
  return "\"" + text + "\" cannot be the duration of a scan: " + rule;
}

// Wait keeps the loop going, Take tries to read the numbers, and Close leaves the dialog.
enum class Pass { Wait, Take, Close };

// One event of the dialog's loop.
Pass dialogEvent(int a, int id) {
  // A menu or toolbar pick, Interval OK, or a click in another window all try to take the numbers.
  if (MENU_or_ToolBar_PICKED) return Pass::Take;
  if (a == kActionCloseBox) return Pass::Close;
  if ((a == kActionWindowClick && id != kScanWindow) || (a == kActionButton && id == kIntervalOK)) return Pass::Take;
  if (a != kActionButton) return Pass::Wait;
  // The toggles change ConstScan and the exclusion prefs at once, so they stay changed even when
  // the dialog is closed.
  if (id == kReuse) {
    ConstScan = ConstScan ? 0 : 1;
    setBox(kReuse, ConstScan);
  } else if (id == kLowerBox || id == kUpperBox) {
    const int pref = id == kLowerBox ? kPrefExcludeBelow : kPrefExcludeAbove;
    prefsArray[pref] = prefsArray[pref] ? 0 : 1;
    setBox(id, prefsArray[pref]);
  } else if (id != kDurationField && id != kLowerField && id != kUpperField) {
    rt::setOutputWindow(kScanWindow);
    SETimeIntVlCHOICE(id);
  }
  return Pass::Wait;
}

// The dialog's numbers: false (after saying why) when one of them cannot be taken.
bool takeNumbers(ScanDialogResult& r, bool shown, const ValueRange& block, const ShownNumber& duration) {
  const std::string text = rt::editTextIn(kScanWindow, kDurationField);
  // scanWindowCases must accept the seconds: they must be finite, 0 or more, and count fewer than
  // INT32_MAX cases. Example: 2.5 s at 0.01 s gives 250 + 0.9999, rounded to 251 cases.
  std::optional<float> seconds = parseScanSeconds(text, sampleInterval());
  // Left as shown, the duration is the one shown there, every digit of it.
  if (duration.leftAsShown(text) && scanWindowCases(duration.value, sampleInterval())) seconds = float(duration.value);
  if (!seconds) {
    r.why = badDurationText(text);
    if (shown) {
      Warn(kWarningWindow, "Scan interval: ", {r.why, "The dialog keeps the last good duration."});
      rt::setEditTextIn(kScanWindow, kDurationField, duration.text);
    }
    return false;
  }
  std::optional<float> lower = LowerScanLimit, upper = UpperScanLimit;
  if (shown && prefsArray[kPrefExcludeBelow]) lower = typedLimit(kLowerField, "lower");
  // The upper limit is read only after the lower one succeeds, so one bad entry raises one
  // warning.
  if (shown && prefsArray[kPrefExcludeAbove] && lower) upper = typedLimit(kUpperField, "upper");
  if (!lower || !upper) return false;
  const ScanLimits l = scanLimits(prefsArray[kPrefExcludeBelow], *lower, prefsArray[kPrefExcludeAbove], *upper, block);
  LowerScanLimit = l.lower;
  UpperScanLimit = l.upper;
  r.seconds = *seconds;
  // With Re-use on, this duration becomes the start of the next dialog.
  if (ConstScan) startsize = *seconds;
  return true;
}

}  // namespace

// Refuses at once when the block holds only gaps. With ConstScan on, the dialog is built but its
// loop is skipped, and the numbers come from the stored duration and limits. The close box returns
// r without setting end.
ScanDialogResult ScanInterval(int32_t blockCases) {
  ScanDialogResult r;
  PlotForward();
  const ValueRange block = blockRange();
  if (!block.valid) {
    r.end = ScanDialogEnd::Refused;
    r.why = "The block holds no sample, only gaps: there is nothing to scan.";
    return r;
  }
  const ShownNumber duration = buildDialog(blockCases, block);
  HelpSubject = kScanHelp;
  installModalHandlers();
  rt::setHandler(rt::Vector::Menu, ShowSpecificHelpWindow);
  rt::setHandler(rt::Vector::Mouse, noMOUSE);
  const bool shown = ConstScan == 0;
  // done starts true when the dialog is not to be used.
  for (bool done = !shown; !done;) {
    if (rt::windowExists(kScanWindow) && rt::frontWindow() != kScanWindow) rt::bringWindowForward(kScanWindow);
    const auto [a, id] = takeAction(kScanWindow, [] { return MENU_or_ToolBar_PICKED != 0; });
    const Pass p = dialogEvent(a, id);
    if (p == Pass::Close) {
      rt::closeWindow(kScanWindow);
      return r;
    }
    // A failed take keeps the loop running, and the dialog is brought forward again after the
    // warning.
    done = p == Pass::Take && takeNumbers(r, true, block, duration);
    if (!done) rt::bringWindowForward(kScanWindow);
  }
  if (!shown && !takeNumbers(r, false, block, duration)) {
    rt::closeWindow(kScanWindow);
    r.end = ScanDialogEnd::Refused;
    return r;
  }
  r.end = ScanDialogEnd::Taken;
  // Scans take no account of the cross-channel subset; a subset that is on is said not to apply.
  DataFilterNotice(UseCrossChanIndex ? "Cross-channel selection not applied to scans" : "No cross-channel selection");
  rt::closeWindow(kScanWindow);
  return r;
}

namespace {

// Word w of step s, when s is a step.
float* stepWordOf(int16_t s, int w) {
  // Null for step 0 and for any step outside the script table, so callers can pass 0 for 'no
  // step'.
  return s >= 1 && s < kScriptRecords ? &ScriptSequenceArray[s][w] : nullptr;
}

// The script step that replays this scan with its duration given, or 0.
int16_t replayedStep() {
  if (!RunScript || ScriptCOUNT < 1 || ScriptCOUNT >= kScriptRecords) return 0;
  // Word 2 above 0 marks a step that carries its own duration.
  return ScriptSequenceArray[ScriptCOUNT][2] > 0.0f ? ScriptCOUNT : 0;
}

// The most-variable mode: 0 overall slope, 1 point-to-point; nothing when the question was left
// by its close box or Escape (it has no Cancel: that is how a person backs out of the scan).
std::optional<int16_t> variableMode(int16_t recordedStep) {
  if (const int16_t s = replayedStep()) {
    // A replayed step skips the question: word 10 equal to 1 means point-to-point, and ConstScan
    // follows autoscript.
    ConstScan = autoscript == 1 ? 1 : 0;
    return ScriptSequenceArray[s][10] == 1.0f ? 1 : 0;
  }
  SetTextStyle(KestrixFont, 12, 0);
  rt::FBButton(kOverallSlope, 1, "Maximum Overall Slope", {35, 100, 290, 122}, 4);
  rt::FBButton(kPointToPoint, 1, "Maximum Point-to-Point Variance", {35, 128, 290, 150}, 1);
  rt::setHandler(rt::Vector::Mouse, noMOUSE);
  rt::setHandler(rt::Vector::Menu, noMENU);
  int16_t mode = -1;
  while (mode < 0) {
    const auto [a, id] = takeAction(kScanWindow);
    if (a == kActionButton && id == kPointToPoint) mode = 1;
    else if (a == kActionButton && id == kOverallSlope) mode = 0;
    else if (a == kActionWindowClick && id != kScanWindow) mode = 0;
    else if (a == kActionCloseBox) return std::nullopt;
  }
  rt::setOutputWindow(kScanWindow);
  // The chosen button is shown pressed and the other is removed, so the window shows the mode
  // during the scan.
  rt::setButtonState(mode ? kPointToPoint : kOverallSlope, 2);
  rt::removeControl(mode ? kOverallSlope : kPointToPoint);
  // The running step is updated only when it gave no duration (word 2 is 0). The mode is written
  // to word 10 of it and of the recorded step; a 0 for either is skipped.
  const int16_t current = RunScript && ScriptCOUNT >= 1 && ScriptCOUNT < kScriptRecords &&
                                  ScriptSequenceArray[ScriptCOUNT][2] == 0.0f
                              ? ScriptCOUNT
                              : 0;
  for (int16_t s : {recordedStep, current})
    if (float* w = stepWordOf(s, 10)) *w = float(mode);
  return mode;
}

}  // namespace

// Runs the scan for MMLpoints cases over the block and shows its progress in the reopened scan
// window. A back-out from the mode question returns {true, nothing}. Otherwise it returns {false,
// winner}, and MMLBegin moves to the winner's first case; MMLpoints is unchanged.
ScanOutcome PerformTheScan(int16_t code, const CaseFilters& interpolation, int16_t recordedStep) {
  rt::closeWindow(kScanWindow);
  const int32_t blockCases = EndBlock.inUse() - BeginBlock.inUse() + 1;
  // A window longer than the block turns Re-use off, so the next scan asks again.
  if (MMLpoints > blockCases) ConstScan = 0;
  openScanWindow(code == kCodeMostVariable ? 164 : 104);
  headerLines(20);
  SetTextStyle(KestrixFont, 18, 0);
  // Example: 251 cases at 0.01 s read 'scan is 2.5 seconds'; from 600 s the duration is given in
  // minutes, and above 3600 s in hours.
  PrintAt(40, 65, "scan is " + scanDurationText(MMLpoints, sampleInterval()));
  SetTextStyle(KestrixFont, 12, 0);

  ScanKind kind = scanKindOf(code);
  if (code == kCodeMostVariable) {
    const std::optional<int16_t> asked = variableMode(recordedStep);
    rt::setHandler(rt::Vector::Menu, ShowSpecificHelpWindow);
    rt::setHandler(rt::Vector::Mouse, noMOUSE);
    if (!asked) {
      rt::closeWindow(kScanWindow);
      if (rt::windowExists(kResultsWindow)) rt::bringWindowForward(kResultsWindow);
      return {true, std::nullopt};
    }
    const int16_t mode = *asked;
    // A new interval may change the mode: the code follows the mode of this scan.
    AnalysisCode = mode == 1 ? kCodeMostVariablePointToPoint : kCodeMostVariable;
    if (mode == 1) kind = ScanKind::MostVariablePoints;
  }

  rt::setCursor(rt::Cursor::Wait);
  // Example: 1000 block cases and a 251-case window give 750 starting positions; the result is
  // never below 1.
  const int32_t span = std::max<int32_t>(blockCases - MMLpoints + 1, 1);  // the window starts
  buildProgressBAR(35, 80, 262, 91, span, kScanWindow);
  ScanRequest q;
  q.samples = analysisSamples(TheFileInUse, ch);
  q.begin = BeginBlock.inUse();
  q.end = EndBlock.inUse();
  q.length = MMLpoints;
  q.kind = kind;
  q.avoidInterpolation = AvoidInterpolation && interpolation.avoidInterpolation;
  if (q.avoidInterpolation) q.interpolated = interpolation.interpolated;
  q.limits = scanLimits(prefsArray[kPrefExcludeBelow], LowerScanLimit, prefsArray[kPrefExcludeAbove], UpperScanLimit,
                        blockRange());
  q.progress = [](int32_t done) {
    rt::setOutputWindow(kScanWindow);
    UpdateProgressBar(done);
    rt::refreshPump();
  };
  // With no samples the scan is not run and nothing is found.
  const std::optional<ScanWinner> found = q.samples.empty() ? std::nullopt : scanIntervals(q);
  rt::setOutputWindow(kScanWindow);
  // The bar is filled to the end, whether or not the scan reported every step.
  UpdateProgressBar(span);
  rt::setCursor(rt::Cursor::Arrow);
  skid();
  if (found) MMLBegin = found->first;
  rt::closeWindow(kScanWindow);
  if (rt::windowExists(kResultsWindow)) {
    rt::bringWindowForward(kResultsWindow);
    rt::setOutputWindow(kResultsWindow);
  }
  return {false, found};
}

}  // namespace qv
