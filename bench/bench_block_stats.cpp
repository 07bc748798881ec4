// Statistics of a full-size block (6,100,000 cases, filters off) beside one read pass of the
// same samples on one thread, as the statistics run. They read them twice by design (the sum,
// then the deviations from the mean), and their results are pinned to the bits of additions
// kept in case order: the sum of samples whose partial sums cannot round (these) is taken in
// lanes at about a read pass, the squared deviations in one chain of additions at the adder's
// latency. The goal is within 17 read passes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "noisy_samples.h"
#include "ratio_reporter.h"
#include "stats/block_stats.h"

namespace {

constexpr int32_t kCases = qvbench::kChannelCases;

const std::vector<float>& samples() { return qvbench::noisySamples(); }

void BlockStatistics(benchmark::State& state) {
  const std::vector<float>& v = samples();
  for (auto _ : state) {
    qv::BlockStats s = qv::blockStats(v, 1, kCases);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * kCases);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qvbench::registerRounds(5, "ReadPass", qvbench::ReadPass, "BlockStatistics", BlockStatistics);
  qvbench::BestRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  qvbench::printBestRatio(reporter, "block statistics", kCases, "BlockStatistics", "ReadPass", 17);
  return 0;
}
