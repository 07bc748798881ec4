// The replay's entries, one for each command that records a step, in the places of the rows.
#include "scripts/replay_table.h"

#include <array>

#include "core/menu_gate.h"

namespace qv {

namespace {

std::array<ReplayEntry, kCommands> gEntries;
std::string gProblems;

// The row of the command recording `code`; none for a code no command records.
const CommandRow* rowOfCode(int code) { return code == 0 ? nullptr : commandOfStep(code); }

std::string named(const CommandRow& r) {
  return "command " + std::to_string(size_t(r.id)) + " (" + (r.title ? std::string(r.title) : "no item") + ")";
}

}  // namespace

// A step's command says what the walk does: an analysis runs on a block, under the code a replay
// of it runs under; a command replayed on a block chosen first takes its block, then its call;
// every other command is a call.
StepAction stepAction(int code) {
  if (code == endOfScript().code) return {StepKind::End, 0};
  const CommandRow* row = rowOfCode(code);
  if (!row) return {};
  if (row->results != 0) return {StepKind::Block, replayedResultsCode(*row)};
  return {row->stepOnBlock ? StepKind::BlockThenCall : StepKind::Call, 0};
}

// The entry runs as its command: the windows it shows keep what the command's row keeps.
ReplayEntry replayEntry(int code) {
  const CommandRow* row = rowOfCode(code);
  if (!row || !gEntries[size_t(row->id)]) return {};
  return [command = row->id, entry = gEntries[size_t(row->id)]](int16_t step) {
    const CommandUnderWay running(command);
    return entry(step);
  };
}

ReplayEntry setReplayEntry(int code, ReplayEntry entry) {
  const CommandRow* row = rowOfCode(code);
  if (!row) return {};
  std::swap(gEntries[size_t(row->id)], entry);
  return entry;
}

void clearReplayEntries() {
  for (auto& e : gEntries) e = nullptr;
}

void bindReplayEntries(std::span<const ReplayBinding> bindings) {
  clearReplayEntries();
  std::array<int, kCommands> bound{};
  for (const ReplayBinding& b : bindings) {
    gEntries[size_t(b.command)] = b.run;
    ++bound[size_t(b.command)];
  }
  gProblems.clear();
  for (const CommandRow& r : commandRows()) {
    const int n = bound[size_t(r.id)];
    if (r.step != 0 && n != 1)
      gProblems += named(r) + " records step " + std::to_string(r.step) +
                   (n == 0 ? " and has no replay entry\n" : " and has more than one replay entry\n");
    if (r.step == 0 && n != 0) gProblems += named(r) + " records no step but has a replay entry\n";
  }
}

std::string ReplayBindingProblems() { return gProblems; }

}  // namespace qv
