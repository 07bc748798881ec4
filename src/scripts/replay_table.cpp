#include "scripts/replay_table.h"

#include <array>

#include "core/command_table.h"

namespace qv {

namespace {

constexpr int kHighestCode = 99;
std::array<ReplayEntry, kHighestCode + 1> gEntries;

bool inTable(int code) { return code >= 0 && code <= kHighestCode; }

}  // namespace

// A step's command says what the walk does: an analysis runs on a block, under the code a replay
// of it runs under; a command replayed on a block chosen first takes its block, then its call;
// every other command is a call.
StepAction stepAction(int code) {
  if (code == endOfScript().code) return {StepKind::End, 0};
  const CommandRow* row = commandOfStep(code);
  if (!row) return {};
  if (row->results != 0) return {StepKind::Block, replayedResultsCode(*row)};
  return {row->stepOnBlock ? StepKind::BlockThenCall : StepKind::Call, 0};
}

ReplayEntry replayEntry(int code) { return inTable(code) ? gEntries[size_t(code)] : ReplayEntry{}; }

ReplayEntry setReplayEntry(int code, ReplayEntry entry) {
  if (!inTable(code)) return {};
  std::swap(gEntries[size_t(code)], entry);
  return entry;
}

void clearReplayEntries() {
  for (auto& e : gEntries) e = nullptr;
}

}  // namespace qv
