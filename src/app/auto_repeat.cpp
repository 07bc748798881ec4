// The last block analysis run again on a new block.
#include "app/shell_hooks.h"

#include "core/output_state.h"
#include "core/script_state.h"
#include "output/commands.h"
#include "scripts/commands.h"
#include "fitting/commands.h"
#include "plot/menu_rules.h"
#include "plot/plot.h"
#include "rhythm/commands.h"
#include "stats/commands.h"

namespace qv {

namespace {

void runLastAnalysis() {
  switch (AnalysisCode) {
    case kCodeDescriptiveStats: AVERAGE(); break;
    case kCodeMeanMinimum:
    case kCodeMeanMaximum:
    case kCodeMostLevel:
    case kCodeMostVariable: Minimum_Maximum_Level(AnalysisCode); break;
    case kCodeWaveform: WAVEFORM(); break;
    case kCodeSlopeVsTime: TIMESLOPE(); break;
    case kCodeRegression: REGRESSION(); break;
    case kCodeTimeSeries: TIMESERIES(); break;
    case kCodeTimeIntegration: TIMEINTEGRATE(0); break;
    case kCodeEventCounter: TIMEINTEGRATE(1); break;
    case kCodeAsymptote: ASYMPTOTE(); break;
    case kCodePolynomial:
    case kCodePolynomialReplay: FITPOLYNOMIAL(); break;
    case kCodeSelectiveIntegration: TIMEINTEGRATE(2); break;
    case kCodeAreaIntegration: GETAREA(); break;
    default: break;
  }
}

// A replayed analysis sends its report to the open results destination as soon as its window
// has closed, unless "P" in the window sent it already; a report the destination refuses stops
// the replay at its step (the warning has said which file and why).
void reportReplayedAnalysis(int16_t reportsBefore) {
  if (!ScriptReplayRunning() || !RouteIsOpen() || Nresults != reportsBefore) return;
  if (DRAFTPRINT("p")) return;
  ScriptStepFailed = ScriptCOUNT;
  ScriptFailureText = "Its report could not be written to the results file.";
}

}  // namespace

void RepeatLastAnalysis() {
  SETMENU(1);
  const int16_t reportsBefore = Nresults;
  runLastAnalysis();
  reportReplayedAnalysis(reportsBefore);
}

}  // namespace qv
