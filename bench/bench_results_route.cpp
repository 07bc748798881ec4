// One report sent to a results file as the route sends it: the check that the file's name still
// names the file the route writes, then the report's row appended and put on the disk before the
// next one is asked for. The goal is the person's wait after pressing P, in milliseconds; the
// same rows appended without waiting for the disk are printed beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ratio_reporter.h"
#include "runtime/files.h"

using namespace qv;

namespace {

constexpr int kRoute = 5;
constexpr int kReports = 200;
constexpr double kGoalMs = 20;
const std::string kRow =
    " 125.2157, 14.42943,51, 101, 150,channel 1,Basic stats,09:15:10,09:16:00,50,12.5,11,61,1,run.KXdata\n";

std::string routePath() {
  return (std::filesystem::temp_directory_path() / ("qv-route-bench-" + std::to_string(getpid()) + ".csv")).string();
}

double reportsSeconds(bool onDisk) {
  const std::string path = routePath();
  if (rt::openOutputFile(kRoute, path) != rt::OutputOpening::Opened) return -1;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kReports; ++i) {
    if (!rt::outputFileStillAtPath(kRoute) || !rt::writeToFile(kRoute, kRow, nullptr, onDisk)) return -1;
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rt::closeFile(kRoute);
  std::filesystem::remove(path);
  return s / kReports;
}

double gOnDisk = 1e9, gBuffered = 1e9;

void ReportOnTheDisk(benchmark::State& state) {
  for (auto _ : state) {
    const double s = reportsSeconds(true);
    if (s < 0) state.SkipWithError("the route's file could not be written");
    gOnDisk = std::min(gOnDisk, s);
    state.SetIterationTime(s);
  }
}

void ReportLeftToTheSystem(benchmark::State& state) {
  for (auto _ : state) {
    const double s = reportsSeconds(false);
    if (s < 0) state.SkipWithError("the route's file could not be written");
    gBuffered = std::min(gBuffered, s);
    state.SetIterationTime(s);
  }
}

}  // namespace

BENCHMARK(ReportOnTheDisk)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportLeftToTheSystem)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("One report on the disk: %.3f ms (left to the system: %.3f ms), goal <= %g ms\n", gOnDisk * 1e3,
              gBuffered * 1e3, kGoalMs);
  qvbench::recordGoal("Results route: one report on the disk, ms", qvbench::kTimeGoal, gOnDisk * 1e3, kGoalMs);
  return 0;
}
