#pragma once
// The bound most benchmarks measure beside their work: one pass that reads the same samples into
// sums kept in eight independent lanes, which the compiler turns into vector additions: what the
// memory and the adders can stream. (One chain of additions, each waiting for the one before,
// runs at the adder's latency instead, several times slower.) A work shared between threads is
// held against the same pass shared between as many threads, in runs of cases as the work's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/parallel_runs.h"

namespace qvbench {

// Cases a..b of every array, each case's values added into one of eight lanes in double.
inline double readLanes(std::initializer_list<const float*> arrays, int32_t a, int32_t b) {
  double s[8] = {};
  const int32_t n = b - a + 1;
  int32_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (const float* v : arrays)
      for (int l = 0; l < 8; ++l) s[l] += double(v[a + i + l]);
  for (; i < n; ++i)
    for (const float* v : arrays) s[0] += double(v[a + i]);
  return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

// The runs of cases a shared pass takes in turn.
constexpr int32_t kRunOfCases = 1 << 16;

// The threads the program's work shares a long pass between: all the machine offers, at most 8.
inline unsigned workThreads() { return qv::rt::threadsForRuns(size_t(1) << 20); }

// One read pass of cases a..b of the arrays on `threads` threads (this one among them).
inline double readPass(std::initializer_list<const float*> arrays, int32_t a, int32_t b, unsigned threads = 1) {
  if (threads <= 1) return readLanes(arrays, a, b);
  const size_t runs = size_t((b - a) / kRunOfCases) + 1;
  std::vector<double> sums(runs);
  qv::rt::forEachRun(runs, threads, [&](size_t r) {
    const int32_t from = a + int32_t(r) * kRunOfCases;
    sums[r] = readLanes(arrays, from, std::min(b, from + kRunOfCases - 1));
  });
  double s = 0;
  for (double x : sums) s += x;
  return s;
}

// The same over whole arrays of several channels, the channels shared between the threads.
inline double readChannels(const std::vector<const float*>& channels, int32_t a, int32_t b, unsigned threads) {
  std::vector<double> sums(channels.size());
  qv::rt::forEachRun(channels.size(), threads, [&](size_t c) { sums[c] = readLanes({channels[c]}, a, b); });
  double s = 0;
  for (double x : sums) s += x;
  return s;
}

}  // namespace qvbench
