// VO2 over a full-size channel (6,100,000 cases) with a flow channel beside one read pass of the
// same two inputs on one thread, as the kernel runs. Standard should stay within 11x of the pass;
// Instantaneous takes one exponential a case (its flow changes every case) and should stay
// within 42x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "noisy_samples.h"
#include "ratio_reporter.h"
#include "respirometry/gas_kernel.h"

namespace {

constexpr size_t kCases = size_t(qvbench::kChannelCases);

std::vector<float> noisy(float base, float spread, uint32_t seed) { return qvbench::noisyChannel(base, spread, seed); }

const std::vector<float>& gas() {
  static const std::vector<float> v = noisy(0.5f, 1.0f, 12345);
  return v;
}
const std::vector<float>& flow() {
  static const std::vector<float> v = noisy(450.0f, 100.0f, 777);
  return v;
}

void ReadPass(benchmark::State& state) {
  const std::vector<float>& g = gas();
  const std::vector<float>& f = flow();
  for (auto _ : state) benchmark::DoNotOptimize(qvbench::readPass({g.data(), f.data()}, 0, int32_t(kCases)));
}

void runKernel(benchmark::State& state, bool instantaneous) {
  qv::GasKernelSettings s;
  s.instantaneous = instantaneous;
  qv::GasKernelInputs in;
  in.gas = gas();
  in.flow = flow();
  std::vector<float> out(kCases + 1);
  for (auto _ : state) {
    qv::computeGasExchange(s, in, out);
    benchmark::DoNotOptimize(out.data());
  }
}

void Standard(benchmark::State& state) { runKernel(state, false); }
void Instantaneous(benchmark::State& state) { runKernel(state, true); }

// Rounds of the pass and the two kernels, interleaved so that a slow spell of the machine
// touches both sides of a ratio; each side is the best of its rounds.
constexpr int kRounds = 5;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qvbench::registerRounds(kRounds, {{"ReadPass", ReadPass}, {"Standard", Standard}, {"Instantaneous", Instantaneous}});
  qvbench::BestRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double bound = reporter.best["ReadPass"];
  if (bound <= 0) return 0;
  for (const auto& [name, goal] : {std::pair<const char*, double>{"Standard", 11}, {"Instantaneous", 42}}) {
    const double t = reporter.best[name];
    std::printf("VO2 %s over %zu cases with a flow channel: %.1f ms, read pass %.1f ms, ratio %.2f (goal <= %.0f), best of %d rounds each\n",
                name, kCases, t * 1e3, bound * 1e3, t / bound, goal, kRounds);
    qvbench::recordGoal(std::string("VO2 ") + name, qvbench::boundText("read pass", bound), t / bound, goal);
  }
  return 0;
}
