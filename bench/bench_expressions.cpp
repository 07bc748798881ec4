// Typed expressions run over a full-size channel (6,100,000 cases) beside the same formula
// written in C++ over the same span, timed in turns; goal: within 10 times of the C++.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "transforms/expression.h"

namespace {

constexpr size_t kCases = 6100000;
constexpr double kGoal = 10;

// Both inputs and the output hold kCases values from index 0, and every timed pass overwrites out.
struct Data {
  std::vector<float> x, y, out;
};

Data& data() {
  static Data d = [] {
    Data s;
    s.x.resize(kCases);
    s.y.resize(kCases);
    s.out.resize(kCases);
    uint32_t seed = 977;
    for (size_t i = 0; i < kCases; ++i) {
      // A fixed linear congruential seed, so each run gets the same samples. The top 24 bits
      // divided by 2^24 put x in [0.5, 1.5), and y = 2 - x keeps x + y near 2.
      seed = seed * 1664525u + 1013904223u;
      s.x[i] = 0.5f + float(seed >> 8) * (1.0f / 16777216.0f);
      s.y[i] = 2.0f - s.x[i];
    }
    return s;
  }();
  return d;
}

// Looks a text up by its pointer, not by its characters, so each constant compiles once on first
// use. Any later call with the same pointer reuses that code.
const qv::expr::Code& compiled(const char* text) {
  static std::vector<std::pair<const char*, qv::expr::Code>> cache;
  for (const auto& [t, c] : cache)
    if (t == text) return c;
  cache.emplace_back(text, qv::expr::compile(text).code);
  return cache.back().second;
}

constexpr const char* kDefault = "10 * (x + y)/2.0 + sin( \u03C0*0.5 ) `[ example ]`";
constexpr const char* kNested = "1+x*(2+x*(3+x*(4+x*(5+x*6))))";

// Compiles before the loop, so only evaluateSpan over the whole span is timed.
void run(benchmark::State& state, const char* text) {
  Data& d = data();
  const qv::expr::Code& code = compiled(text);
  for (auto _ : state) {
    benchmark::DoNotOptimize(qv::expr::evaluateSpan(code, d.x, d.y, d.out));
    benchmark::ClobberMemory();
  }
}

template <class F>
void native(benchmark::State& state, F f) {
  Data& d = data();
  for (auto _ : state) {
    // Widens each pair to double, runs the lambda, and narrows the result to float. ClobberMemory
    // below keeps these stores from being dropped.
    for (size_t i = 0; i < kCases; ++i) d.out[i] = float(f(double(d.x[i]), double(d.y[i])));
    benchmark::ClobberMemory();
  }
}

void DefaultText(benchmark::State& s) { run(s, kDefault); }
void DefaultTextInCpp(benchmark::State& s) {
  native(s, [](double x, double y) { return 10 * (x + y) / 2.0 + std::sin(std::numbers::pi * 0.5); });
}
void NestedPolynomial(benchmark::State& s) { run(s, kNested); }
void NestedPolynomialInCpp(benchmark::State& s) {
  native(s, [](double x, double) { return 1 + x * (2 + x * (3 + x * (4 + x * (5 + x * 6)))); });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Each C++ reference is registered beside its expression, three rounds each.
  qvbench::registerRounds(3, "DefaultTextInCpp", DefaultTextInCpp, "DefaultText", DefaultText);
  qvbench::registerRounds(3, "NestedPolynomialInCpp", NestedPolynomialInCpp, "NestedPolynomial", NestedPolynomial);
  qvbench::BestRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& [work, bound] : {std::pair<const char*, const char*>{"DefaultText", "DefaultTextInCpp"},
                                    {"NestedPolynomial", "NestedPolynomialInCpp"}}) {
    const auto w = reporter.best.find(work), b = reporter.best.find(bound);
    // Skips a pair if either result is absent or the bound is not positive; the negated test also
    // catches NaN.
    if (w == reporter.best.end() || b == reporter.best.end() || !(b->second > 0)) continue;
    // For example, an expression at 50 ms beside 8 ms in C++ prints a ratio of 6.25, within the
    // goal of 10.
    std::printf("Expression %s over %zu cases: %.1f ms, the same formula in C++ %.1f ms, ratio %.2f (goal <= %g)\n",
                work, kCases, w->second * 1e3, b->second * 1e3, w->second / b->second, kGoal);
    qvbench::recordGoal(std::string("expression ") + work, qvbench::boundText("the same formula in C++", b->second),
                        w->second / b->second, kGoal);
  }
  return 0;
}
