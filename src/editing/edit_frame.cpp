/*
 * Provides the frame that every channel edit runs inside. An EditRun records a script step when it
 * is built. When it is destroyed, it withdraws that step, or, if complete() was called, ties the
 * step to the undo copies made since it was built. The parameter checks read the step's words from
 * ScriptSequenceArray and send every failure through refuseEdit, which in replay also records the
 * failure for the script. finishEdit and logEdit act on TheFileInUse once the edit's work is done.
 */
#include "editing/edit_frame.h"

#include "core/change_mark.h"
#include "core/data_generation.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/step_words.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "plot/plot.h"
#include "runtime/checked_whole.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "core/script_recorder.h"

namespace qv {

std::span<float> channelSamples(int f, int16_t channel) {
  // The span holds nCases + 1 floats so that callers index cases from 1 directly. For example, 100
  // cases give entries 0..100.
  return {channelData(f, channel), size_t(nCases[f]) + 1};
}

bool stepSuppliesParameters(int16_t step, bool needsRunOnce) {
  // Step 0, meaning no replay, never supplies parameters. Step 3 with autoscript 1 does, but when
  // needsRunOnce is set it also needs ScriptRunOnce to be nonzero.
  return step >= 1 && autoscript == 1 && (!needsRunOnce || ScriptRunOnce != 0);
}

bool stepPresetsWindow(int16_t step) {
  // This tests against the stricter form (needsRunOnce true), so a replayed step that is held back
  // only because ScriptRunOnce is 0 still presets the window.
  return step >= 1 && step <= kMostScriptSteps && !stepSuppliesParameters(step, true);
}

// The undo-copy count is taken before any work, so the destructor ties only the copies made during
// this run to the step.
EditRun::EditRun(int16_t opCode) : step_(RecordScriptStep(opCode)), copiesBefore_(UndoCopiesMade()) {}

// The destructor runs on every exit path, so an edit that returns early without calling complete()
// loses its recorded step.
EditRun::~EditRun() {
  if (!completed_) WithdrawScriptStep(step_);
  else TieUndoToScriptStep(copiesBefore_, step_);
}

void EditRun::setWord(int word, float value) const {
  setStepWord(step_, word, value);
}

void refuseEdit(int16_t step, const std::string& title, const std::vector<std::string>& lines) {
  WarningSpec w;
  w.title = title;
  w.lines = lines;
  if (step >= 1) {
    ScriptStepFailed = step;
    // Title "Integrate" with lines {"A.", "B."} gives "Integrate: A. B.".
    ScriptFailureText = title + ":";
    for (const auto& l : lines) ScriptFailureText += " " + l;
    w.heading = "Script step" + rt::PSstrLong(step) + " stopped: ";
  }
  ShowWarning(w);
}

bool stepWordsAreNumbers(int16_t step, std::initializer_list<int> words, const std::string& title) {
  if (step < 1) return true;
  // A result of 0 means every listed word is a number; any other value names the first word that
  // is not, and it is quoted in the refusal.
  const int bad = firstNonNumberWord(step, words);
  if (bad == 0) return true;
  refuseEdit(step, title, {"Word [" + std::to_string(bad) + "] of the step is not a number.", "Nothing was changed."});
  return false;
}

namespace {

std::optional<int> ruledWord(int16_t step, const WholeWordRule& rule, const std::string& title) {
  // When the step or word lies outside the script table, nothing is returned and no warning is
  // shown.
  if (step < 1 || step >= kScriptRecords || rule.word < 0 || rule.word >= kScriptWords) return std::nullopt;
  if (!stepWordsAreNumbers(step, {rule.word}, title)) return std::nullopt;
  const float v = ScriptSequenceArray[step][rule.word];
  if (const auto n = wholeWordValue(rule, v)) return int(*n);
  refuseEdit(step, title, {"Word [" + std::to_string(rule.word) + "] of the step " + wholeWordProblem(rule, v) + ".",
                           "Nothing was changed."});
  return std::nullopt;
}

}  // namespace

std::optional<int> stepWholeWord(int16_t step, int word, int lo, int hi, const std::string& title) {
  return ruledWord(step, wholeWordRange(word, lo, hi), title);
}

std::optional<int> stepRuleWord(int16_t step, int word, const std::string& title) {
  if (step < 1 || step >= kScriptRecords) return std::nullopt;
  // The operation code is read from word 1 as a whole number from 0 to 99, and an unreadable code
  // counts as 0. A word that the rule table does not name for that code yields nothing, with no
  // refusal.
  const auto rule = wholeWordRule(rt::wholeIn<int>(ScriptSequenceArray[step][1], 0, 99).value_or(0), word);
  if (!rule) return std::nullopt;
  return ruledWord(step, *rule, title);
}

bool newChannelOrRefuse(int16_t step, const std::string& title) {
  const int f = TheFileInUse;
  // A file slot out of range gives false without any warning.
  if (f < 0 || f >= kMaxOpenFiles) return false;
  // The channel limit is checked before memory is tried, so the refusal names the right cause.
  if (nChannels[f] >= kMaxChannels) {
    refuseEdit(step, title, {"The file already has " + std::to_string(kMaxChannels) + " channels, the most a file can have.",
                             "Nothing was changed."});
    return false;
  }
  if (!MakeOneNewChannel()) {
    refuseEdit(step, title, {"There is not enough memory for another channel.", "Nothing was changed."});
    return false;
  }
  return true;
}

void finishEdit(int16_t channel) {
  const int f = TheFileInUse;
  // Nothing is marked when the slot is not open. The window 1000 + f is brought forward and
  // redrawn only when it exists.
  if (!slotIsOpen(f)) return;
  MarkFileChanged(f, channel);
  raiseDataGeneration(f);
  ChangedChan = channel;
  if (!rt::windowExists(1000 + f)) return;
  rt::bringWindowForward(1000 + f);
  UpdateSCREEN(0, 0);
}

void logEdit(int mode, int16_t channel, std::string_view words) {
  const int f = TheFileInUse;
  if (!prefsArray[kPrefRecordEdits] || f < 0 || f >= kMaxOpenFiles) return;
  // The edit's words are appended after GetChanLABEL has begun EditRecord, and the finished record
  // is added to the file's comment text.
  GetChanLABEL(mode, channel);
  EditRecord += words;
  CommentContainer[f] += EditRecord;
}

void closeToolWindows() {
  for (int w : {4, 6, 41}) rt::closeWindow(w);
}

}  // namespace qv
