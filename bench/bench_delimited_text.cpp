// Delimited text at full size, each beside its bound measured in the same run, one bound pass
// before each measured pass, the ratios taken between the best of each:
// - the csv export of 40 channels x 6,100,000 cases with time columns and a marker column
//   over 32,500 markers, beside a reference the export beats: a bare std::to_chars pass over
//   the same samples (goal <= 2);
// - the import of 2,000,000 lines of 40 columns, beside a bare std::from_chars pass over the
//   same text (goal <= 2);
// - the compaction kernel on 40 x 6,100,000 cases (factor 16, the smallest that fits), beside
//   one read pass of the same samples on one thread, as the kernel runs; the kernel reads each
//   group twice (the sum, then the deviations from the mean), each sum in case order (goal <= 13);
// - the import window's first look, a time of its own (the person waits for the window): at
//   1,000,000 lines of German whole numbers that read both ways (1.412), the number that decides
//   a few thousand lines past those read from the top (goal <= 50 ms), and at a file whose second
//   line holds 2,000,000 separators, which are counted, not judged (goal <= 100 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/compaction.h"
#include "formats/csv_export.h"
#include "formats/text_import.h"
#include "full_size_file.h"
#include "ratio_reporter.h"
#include "resident_memory.h"
#include "read_bounds.h"
#include "text_bounds.h"

namespace {

using qvbench::kCases;
using qvbench::kChannels;

constexpr int32_t kMarkers = 32500;
constexpr int64_t kImportLines = 2000000;
constexpr int32_t kFactor = 16;

const qv::DataFile& recording() {
  static qv::DataFile f = [] {
    qv::DataFile d = qvbench::makeFullSizeFile();
    d.meta.info.interval = 0.1f;
    d.meta.startTime = "09:30:00";
    d.meta.startDate = "05/14/2024";
    for (int c = 1; c <= kChannels; ++c) d.meta.labels[size_t(c)] = "channel " + std::to_string(c);
    // Markers spread over the file, given out of order as a user adds them.
    for (int32_t m = 0; m < kMarkers; ++m)
      d.meta.markers.push_back({int32_t((int64_t(m) * 7919 % kMarkers) * (kCases / kMarkers) + 1), 65 + m % 26});
    return d;
  }();
  return f;
}

std::vector<int16_t> allChannels() {
  std::vector<int16_t> c;
  for (int16_t k = 1; k <= kChannels; ++k) c.push_back(k);
  return c;
}

// The import's text: the first 2,000,000 entries of the file as a label line and data rows.
const std::vector<uint8_t>& importText() {
  static std::vector<uint8_t> t = [] {
    qv::CsvRequest r;
    r.first = 0, r.last = int32_t(kImportLines - 1), r.headerMode = qv::kCsvLabelsOnly, r.channels = allChannels();
    std::vector<uint8_t> bytes;
    const std::string error = qv::writeCsvFile(qv::viewOf(recording()), r, [&bytes](std::span<const uint8_t> chunk) {
      bytes.insert(bytes.end(), chunk.begin(), chunk.end());
      return true;
    });
    if (!error.empty()) std::abort();
    return bytes;
  }();
  return t;
}

using qvbench::Best;
using qvbench::timed;

Best gCsv, gImport, gKernel;
double gLookBothWays = 1e9, gLookWide = 1e9;

// The first look's texts: 1,000,000 lines "k;1.412" with one "1.234.567" at line 5,000; names, a
// line of 2,000,000 commas, 3,000 rows.
const std::vector<uint8_t>& bothWaysText() {
  static std::vector<uint8_t> t = [] {
    std::string s = "Zeit;Anzahl\n";
    for (int k = 0; k < 1000000; ++k)
      s += std::to_string(k) + (k == 5000 ? ";1.234.567" : ";1." + std::to_string(100 + k % 900)) + "\n";
    return std::vector<uint8_t>(s.begin(), s.end());
  }();
  return t;
}

const std::vector<uint8_t>& wideLineText() {
  static std::vector<uint8_t> t = [] {
    std::string s = "t,O2\n" + std::string(2000000, ',') + "\n";
    for (int k = 0; k < 3000; ++k) s += std::to_string(k) + ",20.9\n";
    return std::vector<uint8_t>(s.begin(), s.end());
  }();
  return t;
}

// The writing reference: every sample of every channel through std::to_chars into a chunk-sized
// buffer, a comma after each, a line end per row; the buffer is reused when full.
void toCharsPass() {
  static const std::unique_ptr<char[]> buf = std::make_unique<char[]>(qv::kTextChunkBytes);
  const qv::DataFile& f = recording();
  const float* ch[kChannels + 1];
  for (int c = 1; c <= kChannels; ++c) ch[c] = f.channels[size_t(c)].get();
  char* p = buf.get();
  char* const limit = buf.get() + qv::kTextChunkBytes - 4096;
  for (int32_t k = 0; k <= kCases; ++k) {
    if (p > limit) {
      benchmark::DoNotOptimize(buf.get());
      p = buf.get();
    }
    for (int c = 1; c <= kChannels; ++c) {
      p = std::to_chars(p, p + 32, ch[c][k]).ptr;
      *p++ = ',';
    }
    p[-1] = '\n';
  }
  benchmark::DoNotOptimize(p);
}

// The reading bound: every number of the text through std::from_chars into a float.
void fromCharsPass() { qvbench::fromCharsPass<float>(importText()); }

// The kernel's bound: one read pass of cases 1..nCases of every channel.
void readPass() {
  const qv::DataFile& f = recording();
  std::vector<const float*> channels;
  for (int c = 1; c <= kChannels; ++c) channels.push_back(f.channels[size_t(c)].get());
  benchmark::DoNotOptimize(qvbench::readChannels(channels, 1, kCases, 1));
}

void BM_CsvExport(benchmark::State& state) {
  qv::CsvRequest r;
  r.first = 0, r.last = kCases, r.markerColumn = true, r.channels = allChannels();
  const qv::DataFileView v = qv::viewOf(recording());
  size_t written = 0;
  for (auto _ : state) {
    gCsv.bound = std::min(gCsv.bound, timed(toCharsPass));
    written = 0;
    const double s = timed([&] {
      const std::string error = qv::writeCsvFile(v, r, [&written](std::span<const uint8_t> chunk) {
        benchmark::DoNotOptimize(chunk.data());
        written += chunk.size();
        return true;
      });
      if (!error.empty()) state.SkipWithError(error.c_str());
    });
    gCsv.measured = std::min(gCsv.measured, s);
    state.SetIterationTime(s);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(written));
  state.counters["x_to_chars"] = gCsv.measured / gCsv.bound;
}

void BM_TextImport(benchmark::State& state) {
  qv::ImportRequest r;
  r.firstDataLine = 2, r.labelLine = 1, r.name = "import.csv";
  // The table's shape as the window gives it: each row's count of fields is checked against it.
  r.tableFields = r.tableColumns = kChannels;
  r.kinds.assign(kChannels, qv::ColumnKind::Number);
  for (int c = 1; c <= qv::kImportColumns; ++c) r.setLoad(c, true);
  for (auto _ : state) {
    gImport.bound = std::min(gImport.bound, timed(fromCharsPass));
    const double s = timed([&] {
      qv::ImportResult got = qv::stageImport(importText(), r);
      if (!got.file || got.file->nCases != kImportLines - 1) state.SkipWithError("the text did not import whole");
      else benchmark::DoNotOptimize(got.file->channels[1].get());
    });
    gImport.measured = std::min(gImport.measured, s);
    state.SetIterationTime(s);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(importText().size()));
  state.counters["x_from_chars"] = gImport.measured / gImport.bound;
}

void BM_CompactionKernel(benchmark::State& state) {
  const qv::DataFile& f = recording();
  const auto groups = size_t(qv::compactedGroups(kCases, kFactor));
  std::vector<std::vector<float>> means(kChannels + 1, std::vector<float>(groups)), sds = means;
  for (auto _ : state) {
    gKernel.bound = std::min(gKernel.bound, timed(readPass));
    const double s = timed([&] {
      for (int c = 1; c <= kChannels; ++c)
        qv::compactChannel(f.channels[size_t(c)].get(), kCases, kFactor, 1, means[size_t(c)].data(),
                           sds[size_t(c)].data());
      benchmark::DoNotOptimize(means[1].data());
    });
    gKernel.measured = std::min(gKernel.measured, s);
    state.SetIterationTime(s);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCases) * kChannels);
  state.counters["x_read_pass"] = gKernel.measured / gKernel.bound;
}

void BM_ImportFirstLook(benchmark::State& state) {
  for (auto _ : state) {
    bool wrong = false;
    const double both = timed([&] { wrong = !qv::previewImport(bothWaysText()).layout.decimalComma; });
    // The line of separators is a row of gaps whose fields past the table's are empty: the table
    // keeps its two columns.
    const double wide = timed([&] { wrong = wrong || qv::previewImport(wideLineText()).columns != 2; });
    if (wrong) state.SkipWithError("the first look read the texts otherwise");
    gLookBothWays = std::min(gLookBothWays, both), gLookWide = std::min(gLookWide, wide);
    state.SetIterationTime(both + wide);
  }
}

BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_TextImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_CompactionKernel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ImportFirstLook)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);


}  // namespace

int main(int argc, char** argv) {
  qvbench::keepFreedMemory();
  benchmark::Initialize(&argc, argv);
  recording();
  importText();
  std::printf("import text of %lld lines x %d columns: %.1f MB\n", static_cast<long long>(kImportLines), kChannels,
              double(importText().size()) / 1e6);
  benchmark::RunSpecifiedBenchmarks();
  qvbench::printRatio("csv of 40 x 6,100,000 cases with 32,500 markers", gCsv, "reference: to_chars of the numbers", 2);
  qvbench::printRatio("import of 2,000,000 lines x 40 columns", gImport, "bare from_chars pass", 2);
  qvbench::printRatio("compaction kernel, 40 x 6,100,000 cases by 16", gKernel, "one read pass", 13);
  qvbench::printTimeGoals({{"import's first look at 1,000,000 lines read both ways, ms", gLookBothWays, 50},
                           {"import's first look at a line of 2,000,000 separators, ms", gLookWide, 100}});
  benchmark::Shutdown();
  return 0;
}
