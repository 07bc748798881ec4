// The one list of operations a script can replay, each bound to the row of the command whose
// step it replays. The library is linked as one static archive, so each operation is named here
// rather than registering itself; start-up checks that every step has its entry.
#include <string>

#include "core/menus.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/open_rules.h"
#include "core/script_state.h"
#include "datafiles/datafiles.h"
#include "datafiles/open_road.h"
#include "formats/open_requests.h"
#include "editing/commands.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "respirometry/commands.h"
#include "transforms/commands.h"
#include "scripts/replay_table.h"
#include "scripts/replay_words.h"

namespace qv {

namespace {

// The operation ran unless it refused its step.
bool ran(int16_t step) { return ScriptStepFailed != step; }

// The channel command, which records nothing. The walk has checked the channel against the file.
bool changeChannel(int16_t step) {
  old = ActiveChannel;
  CHANNELCHANGE(int16_t(stepWord(step, 2)));
  return true;
}

bool lag(int16_t step) {
  LAGTIME(ScriptSequenceArray[step][2], step);
  return ran(step);
}

bool baseline(int16_t step) {
  FixTheBASELINE(step);
  return ran(step);
}

// The walk has set derive from the step's code.
bool integrate(int16_t step) {
  INTEGRATE(step);
  return ran(step);
}

bool blockScale(int16_t step) {
  BLOCKSCALE(0, step);
  return ran(step);
}

bool smoothing(int16_t step) {
  SMOOTHING(step);
  return ran(step);
}

bool spikes(int16_t step) {
  REMOVESPIKE(step);
  return ran(step);
}

bool references(int16_t step) {
  REMOVEREFS(step);
  return ran(step);
}

bool gasExchange(int16_t step) {
  GASEXCHANGE(step);
  return ran(step);
}

bool analyserHumidity(int16_t step) {
  ANALYZER_HUMIDITY(step);
  return ran(step);
}

bool waterVO2(int16_t step) {
  WATERVO2(step);
  return ran(step);
}

// A block step whose block is chosen: the analysis named by AnalysisCode runs on it.
bool blockAnalysis(int16_t step) {
  AUTO_REPEAT();
  return ran(step);
}

bool transformations(int16_t step) {
  TRANSFORMATIONS(step);
  return ran(step);
}

bool duplicate(int16_t step) {
  COPYCHAN(1);
  return ran(step);
}

// A save that fails must not pass for a saved file; a cancelled panel is the user's choice.
bool save(int16_t step, int16_t ask, int16_t inPlace) {
  if (SAVEDATAFILE(ask, inPlace, 0) != SaveResult::Failed) return ran(step);
  ScriptStepFailed = step;
  ScriptFailureText = "The file could not be saved.";
  return false;
}

// The step succeeds only when the file it picked is in use: newly loaded, or open already and
// brought to the front. A cancelled panel or a file that could not be read stops the run, so
// that no later step works on (and saves over) the file the run started on.
bool open(int16_t step) {
  const int type = stepWord(step, 2);
  if (firstNonNumberWord(step, {2}) != 0) {
    ScriptFailureText = "The step's file type (word [2]) is not a number.";
    return false;
  }
  if (!isOpeningType(type)) {
    // Not marked as told: the walk's stop message names the step and this reason.
    ScriptFailureText = "The step names file type " + std::to_string(type) + ", which opens no file.";
    return false;
  }
  TypeOfFile = int16_t(type);
  Cancel_Open = 1;
  FILELOADING();
  if (!ran(step)) return false;
  if (Cancel_Open != 0 || !slotIsOpen(TheFileInUse)) {
    ScriptFailureText = "No file was opened: the open panel was cancelled or the file could not be read.";
    return false;
  }
  return true;
}

bool editFileData(int16_t step) {
  EditFileData(1);
  return ran(step);
}

// clang-format off
const ReplayBinding kBindings[] = {
  {Cmd::ChangeChannel, changeChannel},
  {Cmd::LagTime, lag},
  {Cmd::Baseline, baseline},
  {Cmd::Integrate, integrate},
  {Cmd::Derivative, integrate},
  {Cmd::Smoothing, smoothing},
  {Cmd::RemoveSpikes, spikes},
  {Cmd::RemoveReferences, references},
  {Cmd::VO2, gasExchange},
  {Cmd::VCO2, gasExchange},
  {Cmd::EWL, gasExchange},
  {Cmd::SensorHumidity, analyserHumidity},
  {Cmd::VO2InWater, waterVO2},
  {Cmd::StandardTransformations, transformations},
  {Cmd::ScaleToBlock, blockScale},
  {Cmd::DuplicateChannel, duplicate},
  {Cmd::Open, open},
  {Cmd::Save, [](int16_t s) { return save(s, 0, 1); }},
  {Cmd::SaveAs, [](int16_t s) { return save(s, 1, 0); }},
  {Cmd::EditFileData, editFileData},
  // The block analyses: each runs on the block chosen for its step.
  {Cmd::DescriptiveStats, blockAnalysis},
  {Cmd::Minimum, blockAnalysis},
  {Cmd::Maximum, blockAnalysis},
  {Cmd::MostLevel, blockAnalysis},
  {Cmd::MostVariable, blockAnalysis},
  {Cmd::IntegrateBlock, blockAnalysis},
  {Cmd::Waveform, blockAnalysis},
  {Cmd::BasicTimeSeries, blockAnalysis},
  {Cmd::SlopeVsTime, blockAnalysis},
  {Cmd::Regression, blockAnalysis},
  {Cmd::Asymptote, blockAnalysis},
  {Cmd::FitPolynomial, blockAnalysis},
  {Cmd::TimeIntegration, blockAnalysis},
  {Cmd::EventCounting, blockAnalysis},
  {Cmd::SelectiveIntegration, blockAnalysis},
};
// clang-format on

}  // namespace

void RegisterReplayOperations() { bindReplayEntries(kBindings); }

}  // namespace qv
