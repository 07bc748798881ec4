#pragma once
// The operations a replayed script can call, one entry for each command that records a step
// (bound by its row of the command table), and what the walk does around each code: a plain
// call, a block step (with the analysis it names), the end of the script.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/command_table.h"

namespace qv {

// Runs step `step` of the script; false when the operation refused it (the run stops there).
using ReplayEntry = std::function<bool(int16_t step)>;

enum class StepKind { PassedOver, Call, Block, BlockThenCall, End };

struct StepAction {
  StepKind kind = StepKind::PassedOver;
  // For a block step, the analysis code the block's repeat runs; 0 leaves AnalysisCode alone.
  int16_t analysisCode = 0;
};

// What the walk does for an operation code (0, 99 and the unlabelled codes are passed over).
StepAction stepAction(int code);

// The entry of a code (that of the command recording it); an empty function when this build
// has none for it.
ReplayEntry replayEntry(int code);
// Puts an entry in place for the command recording `code` and returns the one it replaces
// (tests put fakes in this way).
ReplayEntry setReplayEntry(int code, ReplayEntry entry);
// Empties the table.
void clearReplayEntries();

// An operation of the replay, bound to the row of the command whose step it replays.
struct ReplayBinding {
  Cmd command;
  ReplayEntry run;
};
// Fills the table from the bindings; start-up calls it once.
void bindReplayEntries(std::span<const ReplayBinding> bindings);
// What is wrong with the bindings last made: a row with a step bound to no entry or to more
// than one, an entry bound to a row without a step. "" when every step has exactly one entry.
std::string ReplayBindingProblems();

// Binds every operation this build can replay (scripts/replay_operations.cpp).
void RegisterReplayOperations();

}  // namespace qv
