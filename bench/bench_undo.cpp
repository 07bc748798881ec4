// Undo and the interpolation flags at full size: a channel of 6,100,000 cases, 16,000
// interpolated spans (unsorted, some overlapping). Each result is printed with its ratio to
// one plain copy of the channel into memory of the kind the backup store is (large pages,
// touched), shared between as many threads as the program's copies of whole channels use for
// the backup and undo, on one thread for the flags, measured between the runs of the same
// benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "core/backup_cache.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/undo.h"
#include "full_size_file.h"
#include "ratio_reporter.h"
#include "runtime/parallel_runs.h"

using namespace qv;

namespace {

constexpr int32_t kCases = 6100000;
constexpr int kSpans = 16000;

void makeFile() {
  static bool made = false;
  if (made) return;
  made = true;
  TheFileInUse = 0;
  nCases[0] = kCases;
  nChannels[0] = 1;
  FileSHORTS[0][kInUseWord] = 1;
  gPointersToFileData[0][1] = allocateSamples(kCases);
  for (int32_t k = 0; k <= kCases; ++k) PutDatum(0, 1, k, float(k % 1000) * 0.25f);
  std::mt19937 gen(42);
  std::uniform_int_distribution<int32_t> at(1, kCases), len(1, 2000);
  for (int s = 0; s < kSpans; ++s) {
    const int32_t start = at(gen);
    MarkersArray[0][2 * s + 1][1] = start;
    MarkersArray[0][2 * s + 1][2] = 200;
    MarkersArray[0][2 * s + 2][1] = std::min(kCases, start + len(gen));
    MarkersArray[0][2 * s + 2][2] = 199;
  }
  FileSHORTS[0][kMarkerCountWord] = int16_t(2 * kSpans);
  prefsArray[kPrefSoundLevel] = 0;
  prefsArray[kPrefRecordEdits] = 0;
}

qvbench::LargePageBytes& copyTarget() {
  static qvbench::LargePageBytes v((size_t(kCases) + 1) * sizeof(float));
  return v;
}

// The bulk copies of the backup and the undo take up to this many threads.
constexpr unsigned kCopyThreads = 4;
constexpr size_t kRunBytes = size_t(1) << 20;

// One plain copy of the channel, in runs shared between `threads` threads.
void copyChannelOn(unsigned threads) {
  const size_t bytes = (size_t(kCases) + 1) * sizeof(float);
  const auto* from = reinterpret_cast<const uint8_t*>(channelData(0, 1));
  uint8_t* to = copyTarget().data();
  const size_t runs = (bytes + kRunBytes - 1) / kRunBytes;
  rt::forEachRun(runs, std::min(threads, rt::threadsForRuns(runs)), [&](size_t r) {
    std::memcpy(to + r * kRunBytes, from + r * kRunBytes, std::min(kRunBytes, bytes - r * kRunBytes));
  });
  benchmark::ClobberMemory();
}
void copyChannel() { copyChannelOn(1); }
void copyChannelShared() { copyChannelOn(kCopyThreads); }

template <class F>
double secondsOf(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The bound, one copy of the channel, is measured beside every measured run (the best of a few
// copies just before it), so that both see the same caches, clock and neighbours; the ratio is the
// best run over the best bound of the whole benchmark.
template <class Bound, class F>
void timed(benchmark::State& state, Bound&& copy, F&& work) {
  makeFile();
  double bound = 1e9, best = 1e9;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) bound = std::min(bound, secondsOf(copy));
    const double seconds = secondsOf([&] {
      work();
      benchmark::ClobberMemory();
    });
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  state.counters["memcpy_ms"] = bound * 1e3;
  state.counters["x_memcpy"] = best / bound;
}

void BM_MemcpyChannel(benchmark::State& state) { timed(state, copyChannel, copyChannel); }

void BM_MakeInterpolationRecord(benchmark::State& state) {
  timed(state, copyChannel, [&] {
    if (!MakeInterpolationRecord()) state.SkipWithError("no backup store");
  });
}

void BM_BackupAndUndo(benchmark::State& state) {
  timed(state, copyChannelShared, [&] {
    if (!MAKEBACKUP(1) || !UNDO()) state.SkipWithError("undo refused");
  });
}

}  // namespace

BENCHMARK(BM_MemcpyChannel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeInterpolationRecord)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupAndUndo)->UseManualTime()->Unit(benchmark::kMillisecond);

namespace {

// A backup and its undo copy the channel twice, so two copies are the floor (goal 4.6); the flags
// write one byte a case of every span (about 2.6 channel lengths here) beside clearing them
// (goal 8).
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (!r.counters.count("x_memcpy")) continue;
      const double x = r.counters.at("x_memcpy");
      if (r.benchmark_name().starts_with("BM_BackupAndUndo"))
        qvbench::recordGoal("backup and undo",
                            qvbench::boundText("copy on the same threads", double(r.counters.at("memcpy_ms")) / 1e3), x, 4.6);
      if (r.benchmark_name().starts_with("BM_MakeInterpolationRecord"))
        qvbench::recordGoal("interpolation flags", qvbench::boundText("copy", double(r.counters.at("memcpy_ms")) / 1e3), x,
                            8);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
