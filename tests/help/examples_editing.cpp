// Worked examples of the editing pages: each runs the edit on a copy of a channel of the
// shipped recording and returns the values the edited channel then holds.
#include <span>
#include <string>
#include <vector>

#include "editing/running_sums.h"
#include "example_blocks.h"
#include "example_registry.h"

using namespace qv;
using namespace helptest;

namespace {

std::vector<float> channelCopy(const ExampleInputs& in) {
  const auto v = exampleChannel(in.integer("channel"));
  return {v.begin(), v.end()};
}

}  // namespace

QV_HELP_EXAMPLE(running_sum) {
  std::vector<float> v = channelCopy(in);
  runningSum(v, v);
  return {{"value", double(v[size_t(exampleCase(in, "case"))])}};
}

QV_HELP_EXAMPLE(sample_difference) {
  const std::vector<float> before = channelCopy(in);
  std::vector<float> v = before;
  sampleDifference(v, v);
  const size_t k = size_t(exampleCase(in, "case"));
  return {{"value", double(v[k])}, {"at", double(before[k])}, {"before", double(before[k - 1])}};
}
