// The last block analysis run again on a new block.
#include "app/shell_hooks.h"

#include <optional>

#include "app/dispatcher.h"
#include "core/command_table.h"
#include "core/output_state.h"
#include "core/script_state.h"
#include "output/commands.h"
#include "scripts/commands.h"
#include "plot/menu_rules.h"

namespace qv {

namespace {

// The command whose results code AnalysisCode holds, when that code is one the command runs
// again under.
void runLastAnalysis() {
  const Report* report = reportOf(AnalysisCode);
  const std::optional<Cmd> command = commandOfResults(AnalysisCode);
  if (report && report->repeats && command) RunCommandHandler(*command);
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
