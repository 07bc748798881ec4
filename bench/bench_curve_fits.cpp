// The polynomial fit, the asymptote search and the residuals of a line over a full-size block
// (6,100,000 cases), each beside a simple pass over the same samples in the same run, its sums
// in eight independent lanes, on as many threads as the work uses:
// - a degree-9 fit beside one Horner pass of a degree-9 polynomial on one thread (goal 79x),
//   "Show All r^2" beside the same pass (goal 317x);
// - the asymptote search (12 iterations), whose logs are worked out by several threads, beside
//   one pass of std::log on as many (goal: 2.3 x (its trials + 2));
// - the residuals window's ranges and pixel mask (what it draws; the four columns are built only
//   when they are saved) beside one read pass on one thread (goal 59x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "read_bounds.h"
#include "fitting/asymptote_search.h"
#include "fitting/polynomial_fit.h"
#include "fitting/residuals.h"

namespace {

constexpr int32_t kCases = 6100000;
constexpr int kRounds = 3;

const std::vector<float>& channelX() {
  static const std::vector<float> v = [] {
    std::vector<float> s(size_t(kCases) + 1);
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(double(i) / 1000.0);
    return s;
  }();
  return v;
}

const std::vector<float>& channelY() {
  static const std::vector<float> v = [] {
    std::vector<float> s(size_t(kCases) + 1);
    uint32_t seed = 99;
    for (size_t i = 0; i < s.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      s[i] = float(10.0 - 8.0 * std::exp(-double(i) / 1.5e6) + 0.001 * double(seed >> 8) / 16777216.0);
    }
    return s;
  }();
  return v;
}

// f(sample) over cases a..b summed in eight lanes.
template <class F>
double lanesOf(const float* y, int32_t a, int32_t b, F&& f) {
  double s[8] = {};
  const int32_t n = b - a + 1;
  int32_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (int l = 0; l < 8; ++l) s[l] += f(double(y[a + i + l]));
  for (; i < n; ++i) s[0] += f(double(y[a + i]));
  return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

double horner9(double v) {
  return ((((((((0.1 * v + 0.2) * v + 0.3) * v + 0.4) * v + 0.5) * v + 0.6) * v + 0.7) * v + 0.8) * v + 0.9) * v + 1.0;
}

void Horner9(benchmark::State& state) {
  const auto& x = channelX();
  for (auto _ : state) benchmark::DoNotOptimize(lanesOf(x.data(), 1, kCases, horner9));
}

void Degree9(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qv::fitPolynomial(channelX(), channelY(), 1, kCases, 9));
}

void ShowAll(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qv::polynomialSeries(channelX(), channelY(), 1, kCases));
}

// One log a case, the cases shared in runs between as many threads as the search's logs use.
void LogPass(benchmark::State& state) {
  const auto& y = channelY();
  const auto logOf = [](double v) { return std::log(std::fabs(10.5 - v)); };
  const size_t runs = size_t((kCases - 1) / qvbench::kRunOfCases) + 1;
  std::vector<double> sums(runs);
  for (auto _ : state) {
    qv::rt::forEachRun(runs, qvbench::workThreads(), [&](size_t r) {
      const int32_t from = 1 + int32_t(r) * qvbench::kRunOfCases;
      sums[r] = lanesOf(y.data(), from, std::min(kCases, from + qvbench::kRunOfCases - 1), logOf);
    });
    benchmark::DoNotOptimize(sums.data());
  }
}

int gTrials = 0;

void Search(benchmark::State& state) {
  const auto& y = channelY();
  for (auto _ : state) {
    const qv::AsymptoteFit f = qv::searchAsymptote(y, 1, kCases, y[1], y[size_t(kCases)] + 0.001f, 12);
    gTrials = f.trials;
    benchmark::DoNotOptimize(f.A);
  }
}

void ReadPass(benchmark::State& state) {
  const auto& y = channelY();
  for (auto _ : state) benchmark::DoNotOptimize(qvbench::readPass({y.data()}, 1, kCases));
}

void ResidualsWindow(benchmark::State& state) {
  qv::LineFit fit;
  fit.againstTime = true;
  fit.begin = 1;
  fit.end = kCases;
  fit.a = 2.0f;
  fit.b = 1e-6f;
  for (auto _ : state) {
    const qv::FitResiduals r = qv::residualRanges(fit, channelY(), {});
    const auto mask = qv::residualMask(fit, channelY(), {}, r, qv::residualScale(r, 2), 2);
    benchmark::DoNotOptimize(mask.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qvbench::registerRounds(kRounds, {{"Horner9", Horner9},
                                    {"Degree9", Degree9},
                                    {"ShowAll", ShowAll},
                                    {"LogPass", LogPass},
                                    {"Search", Search},
                                    {"ReadPass", ReadPass},
                                    {"ResidualsWindow", ResidualsWindow}});
  qvbench::BestRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  qvbench::printBestRatio(reporter, "Polynomial of degree 9", kCases, "Degree9", "Horner9", 79);
  qvbench::printBestRatio(reporter, "Show All r^2", kCases, "ShowAll", "Horner9", 317);
  qvbench::printBestRatio(reporter, ("Asymptote search (" + std::to_string(gTrials) + " trials)").c_str(), kCases,
                          "Search", "LogPass", std::floor(2.3 * (gTrials + 2)));
  qvbench::printBestRatio(reporter, "Residuals window", kCases, "ResidualsWindow", "ReadPass", 59);
  return 0;
}
