// Damaged delimited text: a logger's table of 1,000,000 rows and 12 columns (a clock, ten numbers,
// a note), LF line ends, with 10 % of its rows damaged by every kind (a field added or lost, a
// separator lost, blanks for the separators, a stray quote at a row's start, middle or end, a
// garbled row, a line written twice, a comment line), staged beside the same table undamaged
// staged in the same run (goal: at most 2 times); and the import window's first look at 1,000,000
// lines with a quote opened on line 2 and closed on the last (goal: at most 1,000 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "formats/text_import.h"
#include "ratio_reporter.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kNumbers = 10;

std::string clockOf(int k) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", (k / 3600) % 24, k / 60 % 60, k % 60);
  return buf;
}

// The table's text; with `damaged`, one row in ten damaged, each kind in turn.
std::vector<uint8_t> loggerTable(bool damaged) {
  std::mt19937 random(116);
  std::string t = "time";
  for (int c = 1; c <= kNumbers; ++c) t += ",channel " + std::to_string(c);
  t += ",note\n";
  const char* notes[] = {"", "", "", "door opened", "animal resting quietly", "it's calm"};
  int kind = 0;
  char buf[32];
  for (int k = 0; k < kRows; ++k) {
    std::vector<std::string> f = {clockOf(k)};
    for (int c = 1; c <= kNumbers; ++c) {
      std::snprintf(buf, sizeof buf, "%.3f", 20 + 5 * std::sin(k * 0.001 + c) + double(random() % 1000) / 1e4);
      f.push_back(buf);
    }
    f.push_back(notes[random() % 6]);
    auto joined = [&](char sep) {
      std::string line;
      for (size_t i = 0; i < f.size(); ++i) line += (i ? std::string(1, sep) : "") + f[i];
      return line;
    };
    if (!damaged || k % 10 != 5) {
      t += joined(',') + "\n";
      continue;
    }
    switch (kind++ % 10) {
      case 0: f.insert(f.begin() + 3, "7"); t += joined(',') + "\n"; break;
      case 1: f.erase(f.begin() + 4); t += joined(',') + "\n"; break;
      case 2: f[2] += f[3], f.erase(f.begin() + 3); t += joined(',') + "\n"; break;
      case 3: t += joined(' ') + "\n"; break;
      case 4: t += "\"" + joined(',') + "\n"; break;
      case 5: f[6].insert(0, "\""); t += joined(',') + "\n"; break;
      case 6: t += joined(',') + ",\"\n"; break;
      case 7: {
        std::string line = joined(',');
        line[12] = '#', line[30] = '?';
        t += line + "\n";
        break;
      }
      case 8: t += joined(',') + "\n" + joined(',') + "\n"; break;
      default: t += joined(',') + "\n# sensor checked\n"; break;
    }
  }
  return {t.begin(), t.end()};
}

// Names, a quote opened on line 2 and closed on the last of 1,000,000 lines.
std::vector<uint8_t> openQuoteText() {
  std::string t = "t,O2\n0,\"20.9\n";
  for (int k = 1; k < kRows - 1; ++k) t += std::to_string(k) + ",20.9\n";
  t += std::to_string(kRows - 1) + ",20.9\"\n";
  return {t.begin(), t.end()};
}

const std::vector<uint8_t>& clean() {
  static const std::vector<uint8_t> t = loggerTable(false);
  return t;
}
const std::vector<uint8_t>& damaged() {
  static const std::vector<uint8_t> t = loggerTable(true);
  return t;
}
const std::vector<uint8_t>& openQuote() {
  static const std::vector<uint8_t> t = openQuoteText();
  return t;
}

using qvbench::Best;
using qvbench::timed;

Best gStage;
double gFirstLook = 1e9, gDamagedLook = 1e9;

// The import with the window's first choices; an error where it is not the table's rows.
double staged(const std::vector<uint8_t>& bytes, benchmark::State& state) {
  const qv::ImportRequest r = qv::defaultImportRequest(qv::previewImport(bytes));
  return timed([&] {
    const qv::ImportResult got = qv::stageImport(bytes, r);
    if (!got.file || got.file->nCases + 1 != kRows || got.file->nChannels != kNumbers)
      state.SkipWithError("the table did not import as its rows");
    else benchmark::DoNotOptimize(got.file->channels[1].get());
  });
}

void BM_DamagedStage(benchmark::State& state) {
  for (auto _ : state) {
    gStage.bound = std::min(gStage.bound, staged(clean(), state));
    const double s = staged(damaged(), state);
    gStage.measured = std::min(gStage.measured, s);
    state.SetIterationTime(s);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(damaged().size()));
  state.counters["x_clean"] = gStage.measured / gStage.bound;
}

void BM_FirstLook(benchmark::State& state) {
  for (auto _ : state) {
    bool wrong = false;
    const double open = timed([&] { wrong = qv::previewImport(openQuote()).columns != 2; });
    const double look = timed([&] { wrong = wrong || qv::previewImport(damaged()).columns != kNumbers + 2; });
    if (wrong) state.SkipWithError("the first look read the texts otherwise");
    gFirstLook = std::min(gFirstLook, open), gDamagedLook = std::min(gDamagedLook, look);
    state.SetIterationTime(open + look);
  }
}

BENCHMARK(BM_DamagedStage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FirstLook)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  clean();
  damaged();
  openQuote();
  std::printf("tables of %d rows x 12 columns: %.1f MB clean, %.1f MB damaged\n", kRows, double(clean().size()) / 1e6,
              double(damaged().size()) / 1e6);
  benchmark::RunSpecifiedBenchmarks();
  qvbench::printRatio("import of 1,000,000 x 12, 10 % of rows damaged", gStage, "the same table undamaged", 2);
  qvbench::printTimeGoals({{"first look at 1,000,000 lines, a quote open from line 2, ms", gFirstLook, 1000},
                           {"first look at the damaged 1,000,000 x 12, ms", gDamagedLook, 1000}});
  benchmark::Shutdown();
  return 0;
}
