// The own binary format of a whole file of 40 channels of 6,100,000 cases (976 MB):
// - the decode of its bytes in memory, beside a plain copy of the same array bytes into arrays
//   of the same kind (large pages) already touched, shared between as many threads as the
//   decode uses;
// - Save As in that format as the save road makes it (status window, writer, temporary file
//   renamed into place), beside a plain write of the same bytes from a buffer already touched
//   through the same temporary and rename; the memory the save adds is printed beside its goal.
// Each side takes turns with its bound; the best of each counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/filetable.h"
#include "formats/binary_format.h"
#include "datafiles/save_writing.h"
#include "runtime/atomic_file.h"
#include "runtime/parallel_runs.h"
#include "runtime/runtime.h"
#include "full_size_file.h"
#include "ratio_reporter.h"
#include "resident_memory.h"

using namespace qv;

namespace {

using qvbench::kCases;
using qvbench::kChannels;
using qvbench::timed;

constexpr int kRounds = 4;

const DataFile& sourceFile() {
  static const DataFile f = [] {
    DataFile d = qvbench::makeFullSizeFile();
    d.meta.info.interval = 0.1f;
    d.meta.startDate = "01-01-2024";
    d.meta.startTime = "00:00:00";
    return d;
  }();
  return f;
}

// The file's bytes, in memory of the kind the samples are in.
const qvbench::LargePageBytes& fileBytes() {
  static const qvbench::LargePageBytes bytes(qvbench::fullSizeFileBytes(sourceFile()));
  return bytes;
}

size_t arrayBytes() { return (size_t(kCases) + 1) * sizeof(float); }

qvbench::Best gDecode, gSave;
long long gSavePeak = -1;

// The decode's bound: the array bytes copied as they are into channel arrays already allocated
// and touched, the channels shared between the threads the decode uses.
void PlainCopy(benchmark::State& state) {
  static std::vector<SampleArray> arrays = [] {
    std::vector<SampleArray> a(static_cast<size_t>(kChannels));
    for (SampleArray& s : a) s = allocateSamples(kCases);
    return a;
  }();
  const uint8_t* src = fileBytes().data() + fileBytes().size() - 30 - size_t(kChannels) * arrayBytes();
  for (auto _ : state) {
    const double s = timed([&] {
      rt::forEachRun(arrays.size(), rt::threadsForRuns(arrays.size()),
                     [&](size_t c) { std::memcpy(arrays[c].get(), src + c * arrayBytes(), arrayBytes()); });
      benchmark::DoNotOptimize(arrays.data());
    });
    gDecode.bound = std::min(gDecode.bound, s);
    state.SetIterationTime(s);
  }
}

void DecodeBinaryFile(benchmark::State& state) {
  for (auto _ : state) {
    BinaryLoadResult r;
    const double s = timed([&] { r = decodeBinaryFile(fileBytes()); });
    if (!r.ok()) state.SkipWithError("file refused");
    gDecode.measured = std::min(gDecode.measured, s);
    state.SetIterationTime(s);
  }
}

std::string savePath(const char* what) {
  return (std::filesystem::temp_directory_path() / ("qv-save-bench-" + std::to_string(getpid()) + what)).string();
}

// The save's bound: the file's bytes, already made and touched, written as they are in pieces
// of the size the writer hands on, through a temporary beside the target that is then renamed
// over it (the disk takes each stretch while the next is written).
void PlainWrite(benchmark::State& state) {
  const std::string path = savePath("-plain.KXdata");
  const qvbench::LargePageBytes& bytes = fileBytes();
  for (auto _ : state) {
    const double s = timed([&] {
      rt::AtomicFileWriter out(path);
      for (size_t at = 0; at < bytes.size(); at += kBinaryChunkBytes)
        out.write(bytes.data() + at, std::min(kBinaryChunkBytes, bytes.size() - at));
      if (!out.commit()) state.SkipWithError(out.error().c_str());
    });
    gSave.bound = std::min(gSave.bound, s);
    state.SetIterationTime(s);
  }
  std::filesystem::remove(path);
}

// File > Save As in the own binary format, whole file, every channel, from the slot.
void SaveAsOwnBinary(benchmark::State& state) {
  const std::string path = savePath("-saved.KXdata");
  SaveJob job;
  job.format = kSaveOwnBinary;
  job.range = {0, kCases, true};
  for (int16_t c = 1; c <= kChannels; ++c) job.channels.push_back(c);
  for (auto _ : state) {
    double s = 0;
    const long long peak = qvbench::peakGrowth([&] { s = timed([&] { writeSavedFile(0, job, {path, true, {}, false}); }); });
    if (std::filesystem::file_size(path) != fileBytes().size()) state.SkipWithError("the file was not saved whole");
    if (gSavePeak < 0 || peak > gSavePeak) gSavePeak = peak;
    gSave.measured = std::min(gSave.measured, s);
    state.SetIterationTime(s);
  }
  std::filesystem::remove(path);
}

void loadSlot() {
  DataFile d = qvbench::makeFullSizeFile();
  d.meta = sourceFile().meta;
  d.meta.name = "bench.KXdata";
  commitDataFile(std::move(d), 0);
  TheFileInUse = 0;
  FileSHORTS[0][kInUseWord] = 1;
}

void printBeside(const char* what, const qvbench::Best& b, const char* bound, double goal) {
  if (!std::isfinite(b.measured) || !std::isfinite(b.bound)) return;  // left out by a filter
  std::printf("%s: %.0f ms, %s %.0f ms, ratio %.2f (goal <= %g), best of %d rounds each\n", what, b.measured * 1e3,
              bound, b.bound * 1e3, b.measured / b.bound, goal, kRounds);
  qvbench::recordGoal(what, qvbench::boundText(bound, b.bound), b.measured / b.bound, goal);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("QV_EVENTS");
  rt::initRuntime(argc, argv);
  qvbench::keepFreedMemory();
  benchmark::Initialize(&argc, argv);
  fileBytes();
  loadSlot();
  qvbench::registerRounds(kRounds, {{"PlainCopy", PlainCopy, 1, true},
                                    {"DecodeBinaryFile", DecodeBinaryFile, 1, true},
                                    {"PlainWrite", PlainWrite, 1, true},
                                    {"SaveAsOwnBinary", SaveAsOwnBinary, 1, true}});
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printBeside("decoding the own binary format", gDecode, "plain copy on the same threads", 1.5);
  printBeside("Save As own binary format", gSave, "plain write of the same bytes", 1.5);
  if (gSavePeak >= 0) {
    std::printf("Save As own binary format adds %.1f MB to the memory in use at its peak (goal <= 64 MB)\n",
                double(gSavePeak) / 1e6);
    qvbench::recordGoal("Save As own binary format: memory added, MB", "none: the goal is MB", double(gSavePeak) / 1e6, 64);
  }
  return 0;
}
