#pragma once
// What every channel edit does around its own work: the script step it records and takes
// back, where its parameters come from, refusals (in replay they stop the run), a new
// channel, the change mark, the redraw, the comment-log line.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Entries 0..nCases of a channel of slot f, to work on in place (the slot and channel exist).
std::span<float> channelSamples(int f, int16_t channel);

// Step k of a script being replayed supplies the edit's parameters (k >= 1, the script
// armed); some edits also require ScriptRunOnce.
bool stepSuppliesParameters(int16_t step, bool needsRunOnce = false);
// Step k of a script being replayed with the edit's window shown (a "1st Run Manual" run, or
// a script not run automatically): the window starts from the step's words, so that the values
// recorded are what Return applies.
bool stepPresetsWindow(int16_t step);

// An edit run: the step it recorded at entry, withdrawn unless the run completes; a completed
// run's step goes with the undo copy it made, so that Undo takes both back.
class EditRun {
 public:
  // Records the edit's operation code when a script is being recorded.
  explicit EditRun(int16_t opCode);
  ~EditRun();
  EditRun(const EditRun&) = delete;
  EditRun& operator=(const EditRun&) = delete;

  // The step recorded at entry (0 none).
  int16_t step() const { return step_; }
  // Writes a parameter word (2..27) into the recorded step; nothing when none was recorded.
  void setWord(int word, float value) const;
  // The run did its work: its step stays in the script.
  void complete() { completed_ = true; }

 private:
  int16_t step_ = 0;
  bool completed_ = false;
  uint64_t copiesBefore_ = 0;
};

// Refuses an edit. In replay (step >= 1) the message names the step and the run is marked
// failed (ScriptStepFailed) so that the replay stops; otherwise the warning window shows it.
void refuseEdit(int16_t step, const std::string& title, const std::vector<std::string>& lines);

// A replayed step (step >= 1) whose words that the edit reads as numbers are not all numbers
// is refused, naming the step and the word, before anything is changed. True when every one
// is a number (and always outside replay).
bool stepWordsAreNumbers(int16_t step, std::initializer_list<int> words, const std::string& title);

// Word `word` of replayed step `step` as the whole number lo..hi it stands for (truncated). A
// word beyond them, as a damaged or hand-edited script may hold, is refused as a word that is
// no number is: naming the step and the word, before anything is changed.
std::optional<int> stepWholeWord(int16_t step, int word, int lo, int hi, const std::string& title);
// The same for a word the table of whole-number step words names (core/step_words.h) by the
// step's operation code, with the range it gives.
std::optional<int> stepRuleWord(int16_t step, int word, const std::string& title);

// Appends an empty channel to the file in use, or says why it cannot (40 channels, memory).
bool newChannelOrRefuse(int16_t step, const std::string& title);

// After the work: change mark, data generation, ChangedChan, the plot redrawn (the edited
// strip in the multi-channel view), the block window when a block is shown.
void finishEdit(int16_t channel);

// The comment-log line: GetChanLABEL's start (mode 0 edit, 1 channel added, 2 deleted) and
// the edit's words, when edits are logged (prefsArray[kPrefRecordEdits]).
void logEdit(int mode, int16_t channel, std::string_view words);

// Closes the tool window (4) of an edit and the windows analyses open beside it (6, 41).
void closeToolWindows();

}  // namespace qv
