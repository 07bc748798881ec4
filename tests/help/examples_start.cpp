// Worked examples of the Getting Started page that no other page holds: the O2 channel of the
// shipped recording after Correct Baseline with two block picks, as Basic Descriptive Stats
// then shows a block of it. Cases are given as the program shows them (stored + 1).
#include <vector>

#include "editing/baseline_math.h"
#include "example_blocks.h"
#include "example_registry.h"
#include "output/stats_text.h"
#include "stats/block_stats.h"

using namespace qv;
using namespace helptest;

QV_HELP_EXAMPLE(baseline_two_blocks) {
  const auto source = exampleChannel(in.integer("channel"));
  std::vector<float> c(source.begin(), source.end());
  const auto fit = baselineRegression(c, in.integer("baseline 1 first") - 1, in.integer("baseline 1 last") - 1,
                                      in.integer("baseline 2 first") - 1, in.integer("baseline 2 last") - 1);
  if (!fit) throw ExampleInputError{"the baseline blocks hold no line"};
  subtractLine(c, fit->line);
  const int32_t begin = in.integer("first") - 1, end = in.integer("last") - 1;
  if (begin < 1 || end > exampleCases() || end < begin) throw ExampleInputError{"the block lies outside the recording"};
  return {{"mean", statsTextOf(blockStats(c, begin, end), begin, end).mean}};
}
