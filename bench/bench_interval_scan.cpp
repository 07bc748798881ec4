// Interval scans over a full-size block (6,100,000 cases) with windows of half of it. The
// running-sum scanners (13, 14, 47) are set beside one read pass of the samples on one thread,
// as they run (goal within 118x); the rank-tree scanners (19, 22 mode 0) beside one sort of the
// values (goal within 10x). Bounds and scans take turns; the best of each counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "noisy_samples.h"
#include "ratio_reporter.h"
#include "stats/interval_scan.h"

namespace {

constexpr int32_t kCases = qvbench::kChannelCases;

const std::vector<float>& samples() { return qvbench::noisySamples(); }

void SortValues(benchmark::State& state) {
  const std::vector<float>& v = samples();
  for (auto _ : state) {
    std::vector<float> copy(v.begin() + 1, v.end());
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
}

template <qv::ScanKind kind>
void Scan(benchmark::State& state) {
  qv::ScanRequest r;
  r.samples = samples();
  r.begin = 1;
  r.end = kCases;
  r.length = kCases / 2;
  r.kind = kind;
  r.limits = {false, false, 20.0f, 21.0f};
  for (auto _ : state) benchmark::DoNotOptimize(qv::scanIntervals(r));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The bounds and the scans take turns; each is the best of its rounds.
  qvbench::registerRounds(3, {{"ReadPass", qvbench::ReadPass},
                              {"SortValues", SortValues},
                              {"Scan-MeanMinimum", Scan<qv::ScanKind::MeanMinimum>},
                              {"Scan-MeanMaximum", Scan<qv::ScanKind::MeanMaximum>},
                              {"Scan-PointToPoint", Scan<qv::ScanKind::MostVariablePoints>},
                              {"Scan-MostLevel", Scan<qv::ScanKind::MostLevel>},
                              {"Scan-OverallSlope", Scan<qv::ScanKind::MostVariableSlope>}});
  qvbench::BestRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double read = reporter.best["ReadPass"], sort = reporter.best["SortValues"];
  const struct { const char* name; bool bySort; } rows[] = {
      {"Scan-MeanMinimum", false}, {"Scan-MeanMaximum", false}, {"Scan-PointToPoint", false},
      {"Scan-MostLevel", true},    {"Scan-OverallSlope", true}};
  for (const auto& row : rows) {
    const double t = reporter.best[row.name], bound = row.bySort ? sort : read;
    if (t > 0 && bound > 0) {
      std::printf("%s over %d cases: %.1f ms, ratio %.2f to one %s (goal <= %d)\n", row.name, kCases,
                  t * 1e3, t / bound, row.bySort ? "sort" : "read pass", row.bySort ? 10 : 118);
      qvbench::recordGoal(row.name, qvbench::boundText(row.bySort ? "one sort" : "read pass", bound), t / bound,
                          row.bySort ? 10 : 118);
    }
  }
  return 0;
}
