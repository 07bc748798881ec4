// Commands on a full-size file (40 channels of 6,100,000 cases), each timed from the command
// to its window drawn, as the user waits for them (offscreen): showing all 40 channels in
// strips, a resize of the plot window in the strips, Basic Descriptive Stats of the whole file,
// and a smoothing of the whole channel. Goal: each answers within 100 ms. Best of the rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/dispatcher.h"
#include "core/channel_selection.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "formats/datafile.h"
#include "datafiles/open_road.h"
#include "plot/multichannel.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/runtime.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "full_size_file.h"
#include "ratio_reporter.h"
#include "the_program.h"

using namespace qv;

namespace {

constexpr int kRounds = 5;
constexpr int kPlotWindow = 1000;
constexpr int kGoalMs = 100;

std::map<std::string, double> gBest;

void keepBest(const char* name, double seconds) {
  auto [it, fresh] = gBest.emplace(name, seconds);
  if (!fresh) it->second = std::min(it->second, seconds);
}

// The file in slot 0 as an open leaves it: the single view of channel 1, drawn.
void openTheFile() {
  DataFile d = qvbench::makeFullSizeFile();
  d.meta.info.interval = 0.1f;
  d.meta.name = "commands.KXdata";
  d.meta.startTime = "09:00:00";
  d.meta.startDate = "05/14/2024";
  commitDataFile(std::move(d), 0);
  TheFileInUse = 0;
  FileSHORTS[0][kInUseWord] = 1;
  FileSHORTS[0][kPageWord] = 1;
  NumberOfOpenFiles = 1;
  SetUpLoadedFile();
  rt::refreshPump();
}

void singleView() {
  if (FileSHORTS[0][kViewModeWord] == 0) return;
  plot::returnToSingleView(0);
  rt::refreshPump();
}

// The user's steps as scripted records, then the command; until its window is drawn.
template <class F>
double command(std::initializer_list<const char*> steps, F&& pick) {
  for (const char* s : steps) rt::script::pushLine(s);
  return qvbench::timed([&] {
    pick();
    rt::refreshPump();
  });
}

// View > Show Multiple Channels..., "Use Standard Multichan Settings": every channel a strip.
void ShowFortyStrips(benchmark::State& state) {
  for (auto _ : state) {
    singleView();
    const double s = command({"click 20"}, [] { DoMENU(4, 12); });
    if (plot::shownChannels(0).size() != size_t(qvbench::kChannels)) state.SkipWithError("the strips were not shown");
    keepBest("showing 40 strips", s);
    state.SetIterationTime(s);
  }
}

// The plot window made narrower or wider by the user, in the strips.
void ResizeTheStrips(benchmark::State& state) {
  if (FileSHORTS[0][kViewModeWord] == 0) command({"click 20"}, [] { DoMENU(4, 12); });
  int turn = 0;
  for (auto _ : state) {
    const rt::Rect r = rt::windowContentRect(kPlotWindow);
    rt::setWindowContentRect(kPlotWindow, {r.left, r.top, r.left + (++turn % 2 ? 1300 : 1400), r.bottom});
    const double s = command({}, [] { ResizeTheMainWindow(1); });
    keepBest("a resize of the 40 strips", s);
    state.SetIterationTime(s);
  }
}

// Analyze > Basic Descriptive Stats of a block that is the whole file; the window's close box.
void BasicStatsOfTheWholeFile(benchmark::State& state) {
  singleView();
  BeginBlock[0] = 1;
  EndBlock[0] = qvbench::kCases;
  FileSHORTS[0][kBlockStateWord] = 2;
  for (auto _ : state) {
    const double s = command({"dialog 4 4"}, [] { DoMENU(3, 1); });
    keepBest("Basic Stats of the whole file", s);
    state.SetIterationTime(s);
  }
  FileSHORTS[0][kBlockStateWord] = 0;
}

// Edit > Smoothing..., "Smooth All" with the settings it offers.
void SmoothingTheChannel(benchmark::State& state) {
  singleView();
  for (auto _ : state) {
    const double s = command({"click 1"}, [] { DoMENU(2, 16); });
    keepBest("smoothing a whole channel", s);
    state.SetIterationTime(s);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qvbench::startTheProgram(argc, argv);
  openTheFile();
  benchmark::Initialize(&argc, argv);
  qvbench::registerRounds(kRounds, {{"ShowFortyStrips", ShowFortyStrips, 1, true},
                                    {"ResizeTheStrips", ResizeTheStrips, 1, true},
                                    {"BasicStatsOfTheWholeFile", BasicStatsOfTheWholeFile, 1, true},
                                    {"SmoothingTheChannel", SmoothingTheChannel, 1, true}});
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [what, seconds] : gBest) {
    std::printf("%-36s %6.1f ms from the command to its window drawn (goal <= %d ms), best of %d rounds\n",
                what.c_str(), seconds * 1e3, kGoalMs, kRounds);
    qvbench::recordGoal(what + ", ms", qvbench::kTimeGoal, seconds * 1e3, kGoalMs);
  }
  return 0;
}
