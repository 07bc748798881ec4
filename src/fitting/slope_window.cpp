// "Slope Over Time": a least-squares line of one channel's block against elapsed time, drawn
// over the block window, with its slope tests.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "core/command_table.h"
#include "core/help.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/saved_handlers.h"
#include "core/script_state.h"
#include "core/warning.h"
#include "fitting/commands.h"
#include "fitting/fit_drawing.h"
#include "core/fit_state.h"
#include "fitting/fit_steps.h"
#include "editing/edit_frame.h"
#include "fitting/line_fit.h"
#include "fitting/slope_panel.h"
#include "output/commands.h"
#include "output/output.h"
#include "core/output_state.h"
#include "output/results_layout.h"
#include "plot/label_strip.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/checked_whole.h"
#include "runtime/events.h"
#include "core/script_recorder.h"
#include "runtime/windows.h"
#include "stats/analysis_window.h"
#include "core/stats_state.h"
#include "output/subset.h"

namespace qv {

namespace {

// The results window (4) is made the output window again after each drawing into the block window
// (2), so that later text lands in the results window.
constexpr int kResultsWindow = 4, kBlockWindow = 2, kNoticeWindow = 90, kLabelStrip = 966;
constexpr int16_t kHelpRowHeight = 25;
constexpr int kResiduals = 119, kPredict = 120, kPrint = 153, kTest = 154, kHelp = 200;
constexpr int16_t kSlopeHelp = 192;

// State of one Slope Over Time session, passed by reference to every handler. step is the script
// step that completeFitStep fills in at the end. typingSlope is set by a click in the typed-slope
// field, so that the next Return runs REGPROB instead of being treated as a key.
struct Run {
  int f = 0;
  int16_t step = 0;  // the step recorded (0 none)
  CaseFilters filters;
  bool typingSlope = false;
};

// The span holds nCases[f]+1 values so that cases can be indexed from 1, as the block loops do. A
// channel with no data gives an empty span, which compute treats as nothing to fit.
std::span<float> channelOf(int f, int c) {
  float* p = gPointersToFileData[f][c].get();
  return p ? std::span<float>(p, size_t(nCases[f]) + 1) : std::span<float>();
}

// Takes the smallest value from max(BeginBlock, 1) through EndBlock, clipped to the channel's
// length. If that range holds no cases, INFINITY comes back.
float blockMinimum(int f, int c) {
  const auto x = channelOf(f, c);
  float m = INFINITY;
  for (int32_t k = std::max<int32_t>(BeginBlock.inUse(), 1); k <= EndBlock.inUse() && size_t(k) < x.size(); ++k)
    m = std::min(m, x[size_t(k)]);
  return m;
}

// Draws only when the block window exists. The horizontal step is the elapsed time per pixel
// column: dt·ValueOfB·nPoints divided by the width, which is floored at 1 to avoid dividing by
// zero. For example, dt 0.5, ValueOfB 2, nPoints 300 and width 600 give a step of 0.5.
void drawFittedLine(float dt, bool logY) {
  if (!rt::windowExists(kBlockWindow)) return;
  const rt::Rect r = rt::windowContentRect(kBlockWindow);
  const BlockScaleY s{UpperLimit, BlockMinY, BlockMaxY};
  const double step = double(dt) * double(ValueOfB) * nPoints / std::max(r.width(), 1);
  const auto pts = fittedLinePoints(ValueOfA, step, r.width(), r.height() - 16, s, logY);
  rt::setOutputWindow(kBlockWindow);
  if (pts.size() > 1) rt::strokePolyline(pts.data(), pts.size(), 1.5, RGBred, true);
  rt::setOutputWindow(kResultsWindow);
}

// Channel 0 serves as the work copy: values are copied there, with log10 taken if asked, so the
// source channel is never altered. A missing channel, or one whose length differs from the work
// channel, stops the fit before anything is published or drawn.
void compute(Run& r) {
  const int f = r.f;
  rt::setCursor(rt::Cursor::Wait);
  const float dt = timeStep(recording(f).info.interval, TimeUnits);
  const auto source = channelOf(f, ch);
  const auto work = channelOf(f, 0);
  if (source.empty() || work.size() != source.size()) return;
  bool logY = UseLogY == 1;
  // Even one value of 0 or less in the block rules out the log model. UseLogY is cleared globally,
  // so the step recorded at the end and later runs use the linear model.
  if (logY && !allPositive(source, BeginBlock.inUse(), EndBlock.inUse())) {
    UseLogY = 0;
    logY = false;
    logModelRefused("The block holds values of 0 or less: log(Y) cannot be taken.");
  }
  LineFit fit;
  if (logY) {
    // The whole channel is copied, but log10 is applied only to block cases; cases outside the
    // block keep their raw values.
    std::copy(source.begin(), source.end(), work.begin());
    for (int32_t k = std::max<int32_t>(BeginBlock.inUse(), 1); k <= EndBlock.inUse() && size_t(k) < work.size(); ++k)
      work[size_t(k)] = fitLog10(work[size_t(k)]);
    fit = fitAgainstTime(work, BeginBlock.inUse(), EndBlock.inUse(), r.filters, dt);
  } else {
    fit = copyAndFitAgainstTime(source, work, BeginBlock.inUse(), EndBlock.inUse(), r.filters, dt);
  }
  // The model word published with the fit is 1 for log(Y) and 0 for linear.
  fit.model = logY ? 1 : 0;
  publishFit(fit, kCodeSlopeVsTime);
  drawFittedLine(dt, logY);

  rt::setOutputWindow(kResultsWindow);
  REGRESSIONSTATS(fit.n);
  // In 12 points the model with the longest unit's name fits the window.
  SetTextStyle(KestrixFont, 12, 0);
  rt::foreColor(RGBblue);
  PrintAt(0, 42, std::string(" model:  ") + (logY ? "log " : "") + "Y = a + b * (elapsed time in " +
                     timeUnitName(TimeUnits) + ")");
  rt::foreColor(RGBblack);
  rt::FBButton(kTest, 1, "Test", {262, 186, 318, 204}, 1);
  rt::FBButton(kResiduals, 1, "Residuals...", {4, 212, 104, 232}, 1);
  rt::FBButton(kPredict, 1, "Predict Values...", {110, 212, 230, 232}, 1);
  if (PortForResultsOutput != 0) rt::FBButton(kPrint, 1, "Print", {240, 212, 318, 232}, 1);
  rt::setCursor(rt::Cursor::Arrow);
}

// The old channel's button is released, then chanB and ch are set together, so the block drawn,
// the header and the fit all show the new channel.
void chooseChannel(Run& r, int c) {
  if (rt::controlExists(ch)) rt::setButtonState(ch, 1);
  chanB = ch = int16_t(c);
  DrawBLOCK();
  rt::setOutputWindow(kResultsWindow);
  WriteHEADER();
  compute(r);
}

// Returns false only for Return while a script is running, which ends the window. Keys that map to
// no channel in 1..nChannels are ignored and the loop goes on.
bool key(Run& r, int k) {
  if (k == 13) {
    if (r.typingSlope) {
      r.typingSlope = false;
      REGPROB();
      return true;
    }
    // Return is not a channel key: it ends a script's window and is ignored otherwise.
    return RunScript == 0;
  }
  if (k == '/' || k == '?') {
    OpenHelpBook();
    return true;
  }
  // Key 133 maps straight to channel 11. Other keys go through analysisKeyChannel, limited to
  // kMaxChannels.
  const int c = k == 133 ? 11 : analysisKeyChannel(k, std::min<int>(nChannels[r.f], kMaxChannels));
  if (c >= 1 && c <= nChannels[r.f]) chooseChannel(r, c);
  return true;
}

// Returns false only when a toolbar button was picked. Every other button clears typingSlope
// first; the slope field then sets it again. Channel buttons are the ids from 1 to min(nChannels,
// kMaxChannels).
bool button(Run& r, int id) {
  if (toolbarButtonPicked(id)) return false;
  r.typingSlope = false;
  if (id >= 1 && id <= std::min<int>(nChannels[r.f], kMaxChannels)) {
    chooseChannel(r, id);
    return true;
  }
  switch (id) {
    case kTypedSlopeField:
      r.typingSlope = true;
      rt::selectEditField(id, 0, int(rt::editText(id).size()));
      break;
    case kPrint:
      // The print takes Pslope, so the current slope is copied there first.
      Pslope = slope;
      DRAFTPRINT("p");
      break;
    case kTest: RegressionProbCalcs(); break;
    case kResiduals: RegressionRESIDS(LastFit.n, 0); break;
    case kPredict: PredictRegressionValues(1); break;
    case kHelp:
      OpenHelpBook();
      // After the help book, the fit is computed again to redraw the results.
      compute(r);
      break;
    default: break;
  }
  if (rt::windowExists(kResultsWindow)) rt::setOutputWindow(kResultsWindow);
  return true;
}

// The help subject and the menu handler are set again before each wait. The loop ends on a menu or
// toolbar pick, on a handler returning false, on a click in any window other than the label strip
// or the results window, or on the results window's close box.
void eventLoop(Run& r) {
  for (;;) {
    HelpSubject = kSlopeHelp;
    rt::setHandler(rt::Vector::Menu, ShowSpecificHelpWindow);
    const auto [a, id] = waitForAnalysisEvent();
    if (MENU_or_ToolBar_PICKED) return;
    switch (a) {
      case kActionButton:
        if (!button(r, id)) return;
        break;
      case kActionKey:
        if (!key(r, id)) return;
        break;
      case kActionWindowClick:
        if (id != kLabelStrip && id != kResultsWindow) return;
        break;
      case kActionCloseBox:
        if (id == kResultsWindow) {
          rt::closeWindow(kResultsWindow);
          return;
        }
        break;
      default: break;
    }
  }
}

}  // namespace

void TIMESLOPE() {
  const int f = TheFileInUse;
  // Nothing opens unless the file index is valid, the file has at least one case and one channel,
  // and a scratch channel is available.
  if (f < 0 || f >= kMaxOpenFiles || nCases[f] < 1 || nChannels[f] < 1 || !scratchChannel(f)) return;
  SavedHandlers saved;
  HelpSubject = kSlopeHelp;
  Run r;
  r.f = f;
  const float* replayed = replayedStep(stepOf(Cmd::SlopeVsTime));
  // A replayed step's time unit is one of the four, or the step is damaged.
  std::optional<int> unit;
  // A replayed step whose unit word is rejected returns before any step is recorded or any window
  // is opened.
  if (replayed && !(unit = stepRuleWord(ScriptCOUNT, 4, "Slope Over Time"))) return;
  r.step = RecordScriptStep(stepOf(Cmd::SlopeVsTime));
  r.filters = PrepareCaseFilters(false, true);
  AnalysisCode = kCodeSlopeVsTime;
  // The analysis starts on ActiveChannel when it is valid, otherwise on channel 1. The block is
  // redrawn only when it shows another channel.
  ch = ActiveChannel >= 1 && ActiveChannel <= nChannels[f] ? ActiveChannel : 1;
  if (chanB != ch) {
    chanB = ch;
    DrawBLOCK();
  }
  // The help button sits on the row a subsampling box would take: the window is that much
  // taller, or the button is cut off at its bottom edge.
  OpenResultsWindow(kHelpRowHeight, 0, "Slope Over Time", 0);
  CHANNELSELECT();
  resetTypedSlope();
  bool answered = true;
  if (replayed) {
    WriteHEADER();
    TimeUnits = int16_t(*unit);
    // Only a stored value of exactly 1 selects the log model.
    UseLogY = replayed[5] == 1.0f ? 1 : 0;
  } else {
    WriteHEADER();
    answered = TIMECHOICE(0, blockMinimum(f, ch));
    rt::setOutputWindow(kResultsWindow);
  }
  // Escape or the close box on the first question leaves the analysis, as it would the
  // window: nothing is fitted or drawn into the block window.
  if (answered) {
    rt::FBEditField(kTypedSlopeField, "1", {104, 186, 169, 202}, 3);
    compute(r);
    MakeButtonChannelLabelWindow(kResultsWindow);
    rt::setOutputWindow(kResultsWindow);
    if (rt::controlExists(ch)) rt::setButtonState(ch, 2);
    rt::bringWindowForward(kResultsWindow);
    installModalHandlers();
    rt::setHandler(rt::Vector::Edit, AnalysisWindowKeys);
    rt::setHandler(rt::Vector::Mouse, noMOUSE);
    eventLoop(r);
  } else {
    rt::closeWindow(kResultsWindow);
  }

  // The step is completed even when the first question was declined, with word 2 set to 1, the
  // time unit in word 4 and the log flag in word 5.
  completeFitStep(r.step, {{2, 1.0f}, {4, float(TimeUnits)}, {5, float(UseLogY)}});
  rt::FlushEvents();
  rt::closeWindow(kNoticeWindow);
  REFRESHBLOCK();
  if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
}

}  // namespace qv
