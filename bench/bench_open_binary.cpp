// Opening an own-format binary file of 40 channels of 6,100,000 cases (976 MB) as the user meets
// it: File > Open answered with the file, the reader, every post-load fix the preferences have on
// by default (the aberrant ends, the spike check), the undo copy and the plot window with its
// first picture drawn. Its bound is a plain read of the same arrays into arrays of the same kind
// (large pages), the channels shared between as many threads as the open uses. Both take arrays
// the process has touched before (those of the round before come back), so that neither holds
// the system's first filling of new memory, which costs this machine anything from a tenth of a
// second to seconds a gigabyte. The two take turns; each is the best of its rounds. The open's
// peak memory is printed beside the file's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/dispatcher.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "formats/binary_format.h"
#include "plot/close_roads.h"
#include "runtime/events.h"
#include "runtime/parallel_runs.h"
#include "runtime/runtime.h"
#include "runtime/scripted.h"
#include "full_size_file.h"
#include "ratio_reporter.h"
#include "resident_memory.h"
#include "the_program.h"

using namespace qv;

namespace {

constexpr int kRounds = 5;

// The recording on disk for the length of the run.
struct Recording {
  std::string path;
  uint64_t size = 0;
  uint64_t arraysAt = 0;  // where the first array begins
  Recording() {
    path = (std::filesystem::temp_directory_path() / ("qv-open-bench-" + std::to_string(getpid()) + ".KXdata")).string();
    DataFile f = qvbench::makeFullSizeFile();
    f.meta.info.interval = 0.1f;
    const std::vector<uint8_t> bytes = qvbench::fullSizeFileBytes(f);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    size = bytes.size();
    // The file ends with the arrays, the trailer's 28 bytes and the comment's two.
    arraysAt = size - 30 - uint64_t(qvbench::kChannels) * arrayBytes();
  }
  ~Recording() { std::filesystem::remove(path); }
  static size_t arrayBytes() { return (size_t(qvbench::kCases) + 1) * sizeof(float); }
};

const Recording& recording() {
  static const Recording r;
  return r;
}

// The bound: each array of the file read by one positioned read into an array of its own,
// allocated as the reader allocates them, the channels shared between the threads the reader
// uses.
void plainRead(const Recording& rec) {
  const int fd = ::open(rec.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<SampleArray> arrays(static_cast<size_t>(qvbench::kChannels));
  for (SampleArray& a : arrays) a = allocateSamples(qvbench::kCases);
  rt::forEachRun(arrays.size(), rt::threadsForRuns(arrays.size()), [&](size_t c) {
    const off_t at = off_t(rec.arraysAt + c * Recording::arrayBytes());
    auto* p = reinterpret_cast<uint8_t*>(arrays[c].get());
    for (size_t done = 0; done < Recording::arrayBytes();) {
      const ssize_t got = ::pread(fd, p + done, Recording::arrayBytes() - done, at + off_t(done));
      if (got <= 0) break;
      done += size_t(got);
    }
  });
  ::close(fd);
  benchmark::DoNotOptimize(arrays.data());
}

// File > Open as the user picks it, answered with the recording: until the plot is drawn.
void openThroughTheMenu(const Recording& rec) {
  rt::script::pushLine("open " + rec.path);
  DoMENU(1, 1);
  rt::refreshPump();
}

void closeTheFile() {
  plot::releaseSlot(TheFileInUse);
  NumberOfOpenFiles = 0;
  TheFileInUse = 0;
}

qvbench::Best gOpen;
long long gPeak = -1;

void PlainRead(benchmark::State& state) {
  for (auto _ : state) {
    const double s = qvbench::timed([] { plainRead(recording()); });
    gOpen.bound = std::min(gOpen.bound, s);
    state.SetIterationTime(s);
  }
}

void OpenAsTheUserMeetsIt(benchmark::State& state) {
  for (auto _ : state) {
    const double s = qvbench::timed([] { openThroughTheMenu(recording()); });
    if (nCases[TheFileInUse] != qvbench::kCases) state.SkipWithError("the file was not opened");
    closeTheFile();
    gOpen.measured = std::min(gOpen.measured, s);
    state.SetIterationTime(s);
  }
}

// What an open holds at its peak beyond what the process held before, the memory freed before
// it handed back to the system first so that the open must take all it uses anew.
long long openPeak() {
  malloc_trim(0);
  const long long peak = qvbench::peakGrowth([] { openThroughTheMenu(recording()); });
  closeTheFile();
  return peak;
}

}  // namespace

int main(int argc, char** argv) {
  qvbench::startTheProgram(argc, argv);
  TheFileInUse = 0;
  qvbench::keepFreedMemory();
  benchmark::Initialize(&argc, argv);
  recording();
  gPeak = openPeak();
  qvbench::registerRounds(kRounds, {{"PlainRead", PlainRead, 1, true}, {"OpenAsTheUserMeetsIt", OpenAsTheUserMeetsIt, 1, true}});
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const Recording& rec = recording();
  if (std::isfinite(gOpen.measured) && std::isfinite(gOpen.bound)) {
    std::printf("open with its fixes and first plot %.0f ms = %.2f x a plain read on the same threads %.0f ms "
                "(goal <= 1.5); open peak %.0f MB for a file of %.0f MB (goal <= +64), best of %d rounds each\n",
                gOpen.measured * 1e3, gOpen.measured / gOpen.bound, gOpen.bound * 1e3, double(gPeak) / 1e6,
                double(rec.size) / 1e6, kRounds);
    qvbench::recordGoal("open own binary file with its fixes and first plot",
                        qvbench::boundText("plain read on the same threads", gOpen.bound), gOpen.measured / gOpen.bound, 1.5);
    qvbench::recordGoal("open own binary file: peak over the file, MB", "none: the goal is MB",
                        double(gPeak - (long long)rec.size) / 1e6, 64);
  }
  return 0;
}
