// Reading and writing a Sable ExpeData file of 40 channels of 6,100,000 cases (976 MB) on
// disk: the reader on the file as the open road runs it, beside a plain read of the same bytes
// into memory of the kind the samples are in (large pages), touched, in stretches shared between
// as many threads as the reader uses; the writer streaming to the disk as the save road runs
// it, beside a plain write of the same bytes from such memory in pieces of the writer's size,
// through the same temporary and rename. The runs alternate; each side is the best of its runs,
// so both meet the machine at its least loaded; the reader's arrays, like the bound's buffer,
// are memory the process touched before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "formats/file_source.h"
#include "runtime/parallel_runs.h"
#include "formats/sable_format.h"
#include "ratio_reporter.h"
#include "resident_memory.h"
#include "read_bounds.h"
#include "runtime/atomic_file.h"
#include "full_size_file.h"

using namespace qv;

namespace {

constexpr int32_t kCases = kMaxCases;
constexpr int kChannels = kMaxChannels;

std::string tempPath(const char* what) {
  return (std::filesystem::temp_directory_path() / ("qv-sable-bench-" + std::to_string(getpid()) + what)).string();
}

struct Recording {
  DataFile file;
  std::vector<int16_t> channels;
  std::string path = tempPath(".RIVozar");
  uint64_t size = 0;
  Recording() {
    file = qvbench::makeFullSizeFile();
    file.meta.info.interval = 1.0f;
    file.meta.startDate = "01-01-2024";
    file.meta.startTime = "00:00:00";
    for (int16_t c = 1; c <= kChannels; ++c) channels.push_back(c);
    writeToDisk(path);
    size = std::filesystem::file_size(path);
  }
  ~Recording() {
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".again");
    std::filesystem::remove(path + ".plain");
  }
  bool writeToDisk(const std::string& to) const {
    rt::AtomicFileWriter out(to);
    if (out.failed()) return false;
    const std::string error = writeSableFile(
        viewOf(file), 0, kCases, channels,
        [&out](std::span<const uint8_t> chunk) { return out.write(chunk.data(), chunk.size()); }, {});
    return error.empty() && out.commit();
  }
};

const Recording& recording() {
  static const Recording r;
  return r;
}

// The reader's stretches, and the writer's pieces.
constexpr size_t kReadStretch = size_t(1) << 18, kWritePiece = size_t(1) << 22;

// The read's bound: the whole file read into a buffer already allocated and touched (a fresh
// buffer would add the kernel's zero-filling of 1 GB to the bound), in stretches shared between
// the threads the reader uses.
void plainRead(const std::string& path, qvbench::LargePageBytes& buffer) {
  const std::optional<FileSource> file = FileSource::open(path);
  if (!file) return;
  const size_t stretches = (buffer.size() + kReadStretch - 1) / kReadStretch;
  rt::forEachRun(stretches, qvbench::workThreads(), [&](size_t s) {
    const size_t at = s * kReadStretch;
    file->readAt(at, buffer.data() + at, std::min(kReadStretch, buffer.size() - at));
  });
  benchmark::DoNotOptimize(buffer.data());
}

bool plainWrite(const std::string& path, const qvbench::LargePageBytes& buffer) {
  rt::AtomicFileWriter out(path);
  for (size_t at = 0; at < buffer.size(); at += kWritePiece)
    if (!out.write(buffer.data() + at, std::min(kWritePiece, buffer.size() - at))) return false;
  return out.commit();
}

bool readFromDisk(const std::string& path) {
  std::optional<FileSource> file = FileSource::open(path);
  if (!file) return false;
  SableLoadResult r = decodeSableFile(*file);
  benchmark::DoNotOptimize(r.file.channels.data());
  return r.ok() && r.file.nCases == kCases;
}

template <class F>
double seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ReadSableFromDisk(benchmark::State& state) {
  const Recording& rec = recording();
  qvbench::LargePageBytes buffer(size_t(rec.size));
  double bound = 1e9, read = 1e9;
  for (auto _ : state) {
    bound = std::min(bound, seconds([&] { plainRead(rec.path, buffer); }));
    read = std::min(read, seconds([&] {
      if (!readFromDisk(rec.path)) state.SkipWithError("the file was refused");
    }));
  }
  state.counters["read_ms"] = read * 1e3;
  state.counters["plain_read_ms"] = bound * 1e3;
  state.counters["x_plain_read"] = read / bound;
  state.counters["file_MB"] = double(rec.size) / 1e6;
  qvbench::recordGoal("Sable read", qvbench::boundText("plain read on the same threads", bound), read / bound, 3.3);
}

void BM_WriteSableToDisk(benchmark::State& state) {
  const Recording& rec = recording();
  qvbench::LargePageBytes buffer(size_t(rec.size));
  plainRead(rec.path, buffer);
  double bound = 1e9, write = 1e9;
  for (auto _ : state) {
    bound = std::min(bound, seconds([&] { plainWrite(rec.path + ".plain", buffer); }));
    write = std::min(write, seconds([&] {
      if (!rec.writeToDisk(rec.path + ".again")) state.SkipWithError("the file was not written");
    }));
  }
  state.counters["write_ms"] = write * 1e3;
  state.counters["plain_write_ms"] = bound * 1e3;
  state.counters["x_plain_write"] = write / bound;
  qvbench::recordGoal("Sable write", qvbench::boundText("plain write of the same bytes", bound), write / bound, 3.6);
}

}  // namespace

BENCHMARK(BM_ReadSableFromDisk)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_WriteSableToDisk)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
QV_BENCH_MAIN_KEEPING_FREED_MEMORY()
