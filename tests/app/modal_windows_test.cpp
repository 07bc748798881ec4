// Every modal window over one table. One click acts once however often the event pump turns
// with nothing new between two records: the window's run with empty passes between its records
// ends as the run without them does (the sounds heard, what every window shows at each click,
// the file's data and mark). Quit chosen while the window is up ends it at once, as its close
// box does, with nothing applied, and the program then quits through the unsaved-changes
// question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <map>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/chooser.h"
#include "app/dispatcher.h"
#include "app/main_loop.h"
#include "calculators/world_map.h"
#include "core/backup_cache.h"
#include "core/command_table.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/menu_gate.h"
#include "core/menus.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "core/undo.h"
#include "datafiles/load_windows.h"
#include "datafiles/text_size_warning.h"
#include "hands.h"
#include "menus_fixture.h"
#include "plot/menu_rules.h"
#include "plot/plot_state.h"
#include "respirometry/commands.h"
#include "respirometry/equation_viewer.h"
#include "runtime/menus.h"
#include "runtime/scripted.h"
#include "runtime/sound.h"
#include "runtime/windows.h"
#include "scripts/commands.h"
#include "test_paths.h"

using namespace qv;

namespace {

// A record that only moves the pump on (the pointer left a control).
constexpr const char* kIdle = "dialog 29 0";
constexpr int kEmptyPasses = 6;

using Records = std::vector<std::string>;

// A record with the files the windows open put in: %csv% a small delimited text file,
// %example% the program's example recording.
std::string expanded(std::string line, const std::string& dir) {
  const std::pair<std::string, std::string> names[] = {
      {"%csv%", dir + "/values.csv"},
      {"%example%", std::string(QV_RESOURCE_DIR) + "/examples/respirometry-run.KXdata"}};
  for (const auto& [name, path] : names)
    if (const size_t at = line.find(name); at != std::string::npos) line.replace(at, name.size(), path);
  return line;
}

// How a row brings its window up: a command of the table picked from its menu as the menu bar
// gives it to the dispatcher (after setting up what it needs), or a call of the program's own.
struct Opening {
  std::optional<Cmd> command;
  std::function<void()> run;

  Opening(Cmd c, void (*before)() = nullptr) : command(c), run([c, before] {
    if (before) before();
    DoMENU(commandRow(c).menu, int16_t(commandRow(c).item));
  }) {}
  template <class F>
  Opening(F f) : run(std::move(f)) {}
  void operator()() const { run(); }
};

// One modal window: the command that leads to it, the records that bring it up within the
// command, records that act in it and leave it up, and the records that end the command.
struct ModalWindow {
  const char* name;
  Opening open;
  Records reach, act, end;
  // What the file holds for the window, before the command (none: the file as start-up leaves it).
  void (*data)() = nullptr;
};

// Channel 1 of the file in use rises towards 10 (an asymptote the search finds).
void risingToTen() {
  for (int32_t k = 1; k <= nCases[TheFileInUse]; ++k)
    PutDatum(TheFileInUse, 1, k, 10.0f - 8.0f * std::exp(-float(k) / 300.0f));
}


// clang-format off
const ModalWindow kWindows[] = {
  // Analyze
  {"polynomial fit: channels", Cmd::FitPolynomial, {}, {"click 2", "click 1"}, {"click 5", "click 155", "click 1"}},
  {"polynomial fit", Cmd::FitPolynomial, {"click 1", "click 5", "click 155"}, {"click 3", "popup 40 2"}, {"click 1"}},
  {"polynomial fit: Y from X", Cmd::FitPolynomial, {"click 1", "click 5", "click 155", "click 7"},
   {"type 2 3", "click 10", "type 2 4"}, {"click 11", "click 1"}},
  {"regression: type", Cmd::Regression, {"click 1", "click 5", "click 155"}, {"click 2", "click 1"},
   {"click 6", "click 15"}},
  {"regression", Cmd::Regression, {"click 1", "click 5", "click 155", "click 6"}, {"click 9"}, {"click 15"}},
  {"regression: residuals", Cmd::Regression, {"click 1", "click 5", "click 155", "click 6", "click 21"},
   {"click 1", "save cancel"}, {"click 2", "click 15"}},
  {"regression: predict", Cmd::Regression, {"click 1", "click 5", "click 155", "click 6", "click 20"},
   {"type 112 3", "click 9", "type 111 2", "click 8"}, {"click 10", "click 15"}},
  {"FFT", Cmd::FFT, {},
   {"click 9", "mouse down 300 200 1000", "mouse up 300 200 1000", "mouse drag 5 5 4", "click 25", "click 20"},
   {"click 26"}},
  {"descriptive statistics", Cmd::DescriptiveStats, {}, {"click 2", "click 1"}, {"dialog 4 4"}},
  {"scan: interval", Cmd::Minimum, {}, {"click 156", "click 156"}, {"type 101 20", "click 124", "dialog 4 4"}},
  {"scan: results", Cmd::Minimum, {"type 101 20", "click 124"}, {"click 2"}, {"dialog 4 4"}},
  {"scan: most variable", Cmd::MostVariable, {"type 101 20", "click 124"}, {}, {"click 120", "dialog 4 4"}},
  {"integrate block", Cmd::IntegrateBlock, {}, {"click 140", "click 2"}, {"dialog 4 4"}},
  {"running average", Cmd::RunningAverage, {}, {"key 8"}, {"key 13"}},
  {"pair differences", Cmd::PairsDifference, {}, {"key 8"}, {"key 13"}},
  {"waveform: triggers", Cmd::Waveform, {}, {"click 9", "click 8"}, {"click 5"}},
  {"waveform: results", Cmd::Waveform, {"click 1"}, {}, {"click 11"}},
  {"slope vs time: time units", Cmd::SlopeVsTime, {}, {"click 15", "click 15"}, {"click 12", "dialog 4 4"}},
  {"slope vs time", Cmd::SlopeVsTime, {"click 11"}, {"click 154", "click 2"}, {"dialog 4 4"}},
  {"asymptote", Cmd::Asymptote, {}, {"click 1"}, {"click 2"}},
  {"asymptote: found", Cmd::Asymptote, {}, {"click 1"}, {"click 2"}, risingToTen},
  {"asymptote: a step replayed", {Cmd::Asymptote, [] {
     RunScript = 1;
     ScriptCOUNT = 1;
     ScriptSequenceArray[1][1] = 38, ScriptSequenceArray[1][2] = 12, ScriptSequenceArray[1][3] = 1;
     ScriptSequenceArray[1][4] = std::log(0.5f), ScriptSequenceArray[1][5] = 6;
   }}, {}, {"click 1"}, {"click 2"}, risingToTen},
  {"time integration", Cmd::TimeIntegration, {}, {"click 245"}, {"dialog 4 4"}},
  {"event counting", Cmd::EventCounting, {}, {"click 245"}, {"dialog 4 4"}},
  {"cross-channel subset", Cmd::CrossChannelSubset, {}, {"click 119", "click 2"}, {"click 120"}},
  {"block shift rules", Cmd::ShiftRules, {}, {"click 1", "click 2"}, {"click 3"}},
  {"large histogram", Cmd::DescriptiveStats, {"click 332"}, {"click 3", "click 3"}, {"click 5", "dialog 4 4"}},
  {"slope vs time: residuals", Cmd::SlopeVsTime, {"click 11", "click 119"}, {"click 1", "save cancel"},
   {"click 2", "dialog 4 4"}},
  {"slope vs time: predict", Cmd::SlopeVsTime, {"click 11", "click 120"}, {"type 112 3", "click 9", "type 111 2"},
   {"click 10", "dialog 4 4"}},
  // Time series
  {"periodicity: parameters", Cmd::BasicTimeSeries, {"click 6"}, {"click 2"}, {"click 30", "click 3"}},
  {"stepped sampling: scatter channels", Cmd::SteppedSampling, {"click 144"}, {"click 1", "click 5"},
   {"dialog 4 6", "click 142"}},
  {"periodicity: screening", Cmd::BasicTimeSeries, {"click 6", "click 31"}, {}, {"click 14", "click 3"}},
  {"basic time series", Cmd::BasicTimeSeries, {}, {"type 101 3", "click 1"}, {"click 3"}},
  {"stepped sampling", Cmd::SteppedSampling, {}, {"click 1"}, {"click 142"}},
  // Analysis utilities
  {"automatic block width", Cmd::BlockWidth, {}, {"click 60", "click 59"}, {"click 112"}},
  {"scale results", Cmd::ScaleResults, {}, {"click 1", "click 234"}, {"click 233"}},
  // Edit
  {"edit file data", Cmd::EditFileData, {}, {}, {"click 334"}},
  {"baseline", Cmd::Baseline, {}, {"click 19"}, {"click 18"}},
  {"lag time", Cmd::LagTime, {}, {"click 2"}, {"click 3"}},
  {"integrate", Cmd::Integrate, {}, {"click 2", "click 126", "click 126"}, {"dialog 4 4"}},
  {"derivative", Cmd::Derivative, {}, {"click 2"}, {"dialog 4 4"}},
  {"smoothing", Cmd::Smoothing, {}, {"click 12", "click 32"}, {"dialog 4 4"}},
  {"remove spikes", Cmd::RemoveSpikes, {}, {"click 2", "click 41"}, {"dialog 4 4"}},
  {"remove references", Cmd::RemoveReferences, {}, {"click 2", "click 1"}, {"click 9"}},
  {"transformations", Cmd::StandardTransformations, {}, {"click 2"}, {"dialog 4 4"}},
  {"custom transformations", Cmd::CustomTransforms, {}, {}, {"click 53"}},
  {"custom transformations: deletion", Cmd::CustomTransforms, {"click 51"}, {}, {"click 51", "click 53"}},
  {"polynomial transformation", Cmd::StandardTransformations, {"popup 144 2"}, {"popup 43 2"}, {"click 11", "dialog 4 4"}},
  {"breakpoint transformation", Cmd::StandardTransformations, {"popup 144 20"}, {"click 52", "click 51"},
   {"dialog 4 19", "dialog 4 4"}},
  {"expression transforms", Cmd::ExpressionTransforms, {}, {}, {"click 250"}},
  {"scale to block", Cmd::ScaleToBlock, {}, {"click 52", "click 111"}, {"click 112"}},
  {"crop file", Cmd::CropFile, {}, {}, {"dialog 4 9"}},
  {"re-arrange channels", Cmd::RearrangeChannels, {}, {"click 2", "click 228"}, {"click 229"}},
  {"interactive spikes", Cmd::InteractiveSpikes, {}, {"key 8", "key 28"}, {"key 13"}},
  {"preferences", Cmd::Preferences, {}, {"popup 500 2", "popup 500 1"}, {"click 333"}},
  {"baseline: typed values", Cmd::Baseline, {"click 4"}, {}, {"click 18"}},
  {"baseline: block with the cursor", Cmd::Baseline, {"click 3"}, {"key 32", "key 32"}, {"key 27", "click 18"}},
  {"baseline: periodic", Cmd::Baseline, {"click 8"}, {"click 15", "click 15"}, {"dialog 4 5"}},
  {"edit file data: comments", Cmd::EditFileData, {"click 333"}, {}, {"dialog 4 515", "click 334"}},
  {"edit file data: information", Cmd::EditFileData, {"click 335"}, {}, {"dialog 4 444", "click 334"}},
  {"lag time: best lag", Cmd::LagTime, {"click 5"}, {}, {"click 2", "click 3"}},
  {"lag time: comparison channel", Cmd::LagTime, {"click 5", "click 1"}, {"click 2", "click 3"},
   {"dialog 4 10", "click 2", "click 3"}},
  // Change and remove
  {"set blocks: picking", Cmd::ChangeBlocks, {}, {"key 32"}, {"dialog 4 9"}},
  {"set blocks", Cmd::ChangeBlocks, {"dialog 3 9"}, {}, {"dialog 4 9"}},
  {"cut block", Cmd::SelectiveBlockRemoval, {}, {"click 1", "click 2"}, {"dialog 4 9"}},
  {"delete channels", Cmd::RemoveChannel, {}, {"click 2", "click 2"}, {"dialog 4 10"}},
  // Markers
  {"insert marker", Cmd::InsertMarkers, {}, {"click 10", "click 11"}, {"dialog 4 4"}},
  {"insert marker: placing", Cmd::InsertMarkers, {"click 1"}, {"key 28"}, {"click 2"}},
  {"notes", Cmd::ShowNotes, {}, {}, {"click 2"}},
  // Respirometry
  {"heat equivalence", Cmd::O2HeatEquivalence, {}, {"click 2", "click 1"}, {"dialog 4 44"}},
  {"effective volume", Cmd::EffectiveVolume, {}, {}, {"dialog 4 44"}},
  {"gas exchange", Cmd::VO2, {}, {"click 1", "click 1"}, {"dialog 4 4"}},
  {"gas exchange: channels", Cmd::VO2, {"click 3"}, {"click 2", "click 1"}, {"dialog 4 6"}},
  {"gas exchange: flow configuration", Cmd::VO2, {"click 3", "click 1", "click 135"}, {"click 2", "click 1"},
   {"dialog 4 6"}},
  {"gas exchange: second window", Cmd::VO2, {"click 3", "click 1", "click 135", "click 6"}, {"click 31", "click 30"},
   {"dialog 4 4"}},
  {"analyser humidity", Cmd::SensorHumidity, {}, {"click 1", "click 1"}, {"dialog 4 4"}},
  {"VO2 in water", Cmd::VO2InWater, {}, {"click 2", "click 1"}, {"dialog 4 4"}},
  {"humidity: units", Cmd::SensorHumidity, {"click 2", "click 1", "click 135"}, {},
   {"click 202", "type 101 760", "click 1", "click 123", "type 101 50", "click 124", "click 123", "type 101 20",
    "click 124"}},
  {"humidity: pressure", Cmd::SensorHumidity, {"click 2", "click 1", "click 135", "click 202"}, {"type 101 755"},
   {"click 1", "click 123", "type 101 50", "click 124", "click 123", "type 101 20", "click 124"}},
  {"humidity: source", Cmd::SensorHumidity, {"click 2", "click 1", "click 135", "click 202", "type 101 760", "click 1"},
   {"click 1", "click 123"}, {"type 101 50", "click 124", "click 123", "type 101 20", "click 124"}},
  {"humidity: sensor temperature", Cmd::SensorHumidity,
   {"click 2", "click 1", "click 135", "click 202", "type 101 760", "click 1", "click 123", "type 101 50",
    "click 124"}, {"click 1", "click 123"}, {"type 101 20", "click 124"}},
  // Special
  {"simple math", Cmd::SimpleMath, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"simple regression", Cmd::SimpleRegression, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"STP flow", Cmd::StpAdjustment, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"altitude", Cmd::AltitudePressure, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"altitude simulation", Cmd::AltitudeSimulation, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"partial pressures", Cmd::PartialPressures, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"dissolved oxygen", Cmd::DissolvedOxygen, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"metabolism", Cmd::MetabolicAllometry, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"metabolism: mass", Cmd::MinimumFlowrates, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"chamber washout", Cmd::ChamberWashout, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"Q10", Cmd::Q10Adjustment, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"closed system", Cmd::ClosedSystem, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"ventilation", Cmd::Ventilation, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"day of the year", Cmd::DayOfTheYear, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"sun cycle", Cmd::Sunrise, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"unit conversions", Cmd::UnitConversions, {}, {"key 13", "key 9", "key 13"}, {"dialog 4 8"}},
  {"expression evaluator", Cmd::ExpressionEvaluator, {}, {}, {"click 250"}},
  {"thermoregulation costs", Cmd::ThermoregulatoryCosts, {}, {"click 1"}, {"dialog 4 4"}},
  {"thermoregulation options", Cmd::ThermoregulatoryCosts, {"click 258"}, {"click 1", "click 1"}, {"dialog 4 99", "dialog 4 4"}},
  {"thermoregulation: location", Cmd::ThermoregulatoryCosts, {"click 258", "click 700", "click 701"}, {},
   {"dialog 4 190", "click 700", "dialog 4 99", "dialog 4 4"}},
  {"thermoregulation: convection", Cmd::ThermoregulatoryCosts, {"click 258", "click 25"}, {"click 52", "click 53"},
   {"dialog 4 1201", "dialog 4 99", "dialog 4 4"}},
  {"thermoregulation: rejection", Cmd::ThermoregulatoryCosts, {"click 258", "click 888"}, {"click 1", "click 1"},
   {"click 10", "dialog 4 99", "dialog 4 4"}},
  // View and scaling
  {"overlay: channels", Cmd::Overlay, {}, {"click 2", "click 2"}, {"dialog 4 10"}},
  {"multiple channels", Cmd::MultipleChannels, {}, {"click 6", "click 7"}, {"dialog 4 6"}},
  {"plot colours", Cmd::PlotStyles, {}, {"click 127"}, {"click 134"}},
  {"all values: channels", Cmd::AllChannelValues, {}, {"click 2", "click 2"}, {"click 50", "click 1"}},
  {"all values: placement", Cmd::AllChannelValues, {"click 50"}, {}, {"click 1"}},
  {"scale: typed limits", Cmd::ActiveManualScaling, {}, {"type 101 0"}, {"click 3"}},
  {"scale: interactively", Cmd::ActiveInteractiveScaling, {}, {}, {"dialog 4 11"}},
  {"overlay options", Cmd::Overlay, {"click 133"}, {"click 3", "click 3"}, {"click 5"}},
  {"multiple channels: channels", Cmd::MultipleChannels, {"click 1"}, {"click 2", "click 2"}, {"dialog 4 10", "click 23"}},
  {"multiple channels: scaling mode", Cmd::MultipleChannels, {"click 1", "dialog 4 10"}, {"click 2", "click 1"}, {"click 23"}},
  // Compact
  {"compact by cases", Cmd::SampleAveraging, {}, {"click 14", "click 15"}, {"dialog 4 4"}},
  {"compact by time", Cmd::TimeAveraging, {}, {"click 1"}, {"dialog 4 4"}},
  // File, import, append, results, application
  {"save as: channels", Cmd::SaveAs, {}, {"click 2", "click 2"}, {"dialog 4 10"}},
  {"save as: format", Cmd::SaveAs, {"key 13"}, {"click 2", "click 1"}, {"click 7", "save cancel"}},
  {"save as: conditional", Cmd::SaveAs, {"key 13", "click 4", "click 10", "click 7"}, {"click 2", "click 1"},
   {"click 125", "type 100 5", "click 30", "save cancel"}},
  {"file information", Cmd::FileInfo, {}, {}, {"dialog 4 444"}},
  {"close files", Cmd::CloseSeveral, {}, {"click 28"}, {"click 26"}},
  {"closing the last file", Cmd::CloseFile, {}, {}, {"click 3"}},
  {"about", Cmd::About, {}, {}, {"click 22"}},
  {"about: more", Cmd::About, {"click 20"}, {}, {"click 1", "click 22"}},
  {"time scale", Cmd::AdjustTimeScale, {}, {}, {"dialog 4 20"}},
  {"spreadsheet options", Cmd::ResultsToSpreadsheet, {}, {"click 1", "click 1"}, {"dialog 4 9"}},
  {"screen image options", Cmd::PrintImage, {}, {"click 1", "click 1"}, {"dialog 4 200"}},
  {"import: delimited text", Cmd::ImportText, {"open %csv%"}, {"click 21", "click 21"}, {"click 20"}},
  {"append: merge or stack", Cmd::AppendOwn, {"open %example%"}, {}, {"click 3"}},
  {"append: channels", Cmd::AppendOwn, {"open %example%", "click 1"}, {"click 245", "click 246"}, {"click 352"}},
  {"stack: channels", Cmd::AppendOwn, {"open %example%", "click 2"}, {"click 247", "click 247"}, {"click 352"}},
  // Scripts
  {"script view", Cmd::ViewScript, {}, {"click 247", "click 247"}, {"click 246"}},
  {"script: recording over a script", {Cmd::RecordScript, [] {
     ScriptSequenceArray[1][1] = 16;
   }}, {}, {}, {"click 2"}},
  {"script: a step", {Cmd::ViewScript, [] {
     ScriptSequenceArray[1][1] = 16;
   }}, {"click 1"}, {"click 3", "click 3"}, {"click 1", "click 246"}},
  // Windows that commands and loads put up on their way
  {"unsaved changes", {Cmd::CloseFile, [] {
     FileSHORTS[0][kChangeMarkWord] = 1;
     prefsArray[kPrefWarnBeforeClosing] = 1;
   }}, {}, {}, {"click 3"}},
  {"file-type chooser", [] { SelectFileTYPE(0, 120, 200, 0, 0); }, {}, {"click 7"}, {"click 5"}},
  {"warning", {Cmd::EffectiveVolume, [] {
     FileSHORTS[0][kBlockStateWord] = 0;
   }}, {}, {}, {"click 1"}},
  {"sample interval", [] {
     recording(0).info.interval = 0;
     CheckSampleInterval();
   }, {}, {"type 101 2"}, {"click 1"}},
  {"markers beyond the table", [] { MarkersWarning(); }, {}, {}, {"click 1"}},
  {"a file refused", [] { BADFILE(3); }, {}, {}, {"key 13"}},
  {"too many files", [] { TooManyFiles(3); }, {}, {}, {"click 28", "click 26"}},
  {"large text file", [] { KestRixTextSizeWarning(); }, {}, {}, {"click 1"}},
  {"script replay warning", [] { ScriptWarning(); }, {}, {}, {"click 1"}},
  {"gas exchange equation", [] { SHOWGASEQUATION(); }, {}, {}, {"click 10"}},
  {"closed-chamber data", [] { ConstantVolumeRespirometry(); }, {}, {"click 2", "click 1"},
   {"type 101 1000", "type 102 10", "type 103 760", "type 104 25", "type 108 50", "click 50"}},
  {"world map", [] { GetMapCoordinates(0); }, {}, {"click 142", "click 21"}, {"click 20"}},
};
// clang-format on

// Every command that opens a tool window of its own (its row says what the window keeps of the
// menus) has a row above, or shows the window of a command that has one.
TEST(ModalWindowTable, EveryCommandsWindowHasARow) {
  // Commands that show another command's window, for another gas, file kind, limit or scan.
  const std::map<Cmd, Cmd> kSameWindow{
      {Cmd::Maximum, Cmd::Minimum},          {Cmd::MostLevel, Cmd::Minimum},
      {Cmd::SelectiveIntegration, Cmd::TimeIntegration}, {Cmd::VCO2, Cmd::VO2},
      {Cmd::EWL, Cmd::VO2},                  {Cmd::CO2HeatEquivalence, Cmd::O2HeatEquivalence},
      {Cmd::AppendSableOrOwn, Cmd::AppendOwn}, {Cmd::StackAny, Cmd::AppendOwn},
      {Cmd::BlockScale100, Cmd::ScaleToBlock},
  };
  std::set<Cmd> shown;
  for (const ModalWindow& w : kWindows)
    if (w.open.command) shown.insert(*w.open.command);
  for (const CommandRow& r : commandRows()) {
    if (r.keeps == MenuKeeps::None) continue;
    const auto same = kSameWindow.find(r.id);
    EXPECT_TRUE(shown.count(same == kSameWindow.end() ? r.id : same->second))
        << "command " << int(r.id) << " \"" << (r.title ? r.title : "") << "\" opens a window no row shows";
  }
}

class ModalWindows : public menutest::MenusTest {
 protected:
  void SetUp() override { prepare(); }
  // The same, with the file holding what the window needs.
  void prepare(const ModalWindow& w) {
    prepare();
    if (w.data) w.data();
  }
  // The program as start-up leaves it, with one file of three channels and a block.
  void prepare() {
    MenusTest::SetUp();
    ResetMainLoop();
    openFile(0, 3, 2000);
    setBlock(100, 600);
    prefsArray[kPrefAutorepeat] = 0;  // no automatic repeat after edits
    AllValues = 0;
    RecordSCRIPT = RunScript = 0;
    ScriptCOUNT = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    prefsArray[kPrefSoundLevel] = 20;  // sounds on: every click is heard
    click = 1;
    FileSHORTS[0][kChangeMarkWord] = 0;
    rt::setHandler(rt::Vector::Dialog, DoDIALOG);
    rt::setHandler(rt::Vector::Menu, HANDLEMENU);
  }

  // What a run leaves: how it ended, the sounds in order with every window's fields at each
  // click, and the file table.
  struct Trace {
    int status = 0;
    size_t left = 0;
    std::vector<std::string> heard;
    std::string files;
  };

  static std::string windowsShown() {
    std::string s;
    for (int w : rt::windowIds())
      for (int id = 1; id <= 1200; ++id)
        if (rt::controlExistsIn(w, id))
          s += std::to_string(w) + "/" + std::to_string(id) + "=" + rt::editTextIn(w, id) + ";";
    return s;
  }

  static std::string filesShown() {
    std::string s;
    for (int f = 0; f < kMaxOpenFiles; ++f) {
      if (nCases[f] <= 0) continue;
      uint64_t h = 1469598103934665603ull;
      // Channel 0 is the tools' scratch work, no data of the file.
      for (int c = 1; c <= nChannels[f]; ++c)
        for (int32_t k = 0; k <= nCases[f] && gPointersToFileData[f][c]; ++k) {
          const float v = GetDatum(f, c, k);
          unsigned char b[sizeof v];
          std::memcpy(b, &v, sizeof v);
          for (unsigned char x : b) h = (h ^ x) * 1099511628211ull;
        }
      s += std::to_string(f) + ":" + std::to_string(nChannels[f]) + "x" + std::to_string(nCases[f]) + " mark " +
           std::to_string(FileSHORTS[f][kChangeMarkWord]) + " " + std::to_string(h) + ";";
    }
    return s;
  }

  void push(const Records& lines) {
    const std::string dir = qvtest::tempDir("modal-windows");
    std::ofstream(dir + "/values.csv") << "time,O2,CO2\n1,20.9,0.04\n2,20.8,0.05\n3,20.7,0.06\n";
    for (const std::string& l : lines)
      if (!rt::script::pushLine(expanded(l, dir))) ADD_FAILURE() << "malformed scripted line: " << l;
  }

  Trace run(const ModalWindow& w, int emptyPasses) {
    prepare(w);
    Records lines = w.reach;
    lines.insert(lines.end(), w.act.begin(), w.act.end());
    lines.insert(lines.end(), w.end.begin(), w.end.end());
    push(lines);
    rt::script::setEmptyPasses(emptyPasses);
    Trace t;
    rt::setSoundObserver([&t](const std::string& name) {
      t.heard.push_back(name == "click.mp3" ? name + " " + windowsShown() : name);
    });
    t.status = qvtest::exitStatusOf(w.open);
    rt::setSoundObserver(nullptr);
    t.left = rt::script::pendingCount();
    t.files = filesShown();
    rt::script::clear();
    return t;
  }
};

}  // namespace

TEST_F(ModalWindows, OneClickActsOnceWhileThePumpTurnsWithNothingNew) {
  for (const ModalWindow& w : kWindows) {
    SCOPED_TRACE(w.name);
    // What a run leaves behind that start-up does not set again (the last duration typed,
    // the view a tool left) is the same before the two runs compared.
    run(w, 0);
    const Trace once = run(w, 0);
    EXPECT_EQ(once.status, -1) << rt::lastFatalMessage();
    EXPECT_EQ(once.left, 0u);
    const Trace idle = run(w, kEmptyPasses);
    EXPECT_EQ(idle.status, once.status) << rt::lastFatalMessage();
    EXPECT_EQ(idle.left, once.left);
    EXPECT_EQ(idle.files, once.files);
    EXPECT_EQ(idle.heard, once.heard);
  }
}

TEST_F(ModalWindows, QuitEndsTheWindowAtOnceAndQuitsThroughTheUnsavedChangesQuestion) {
  for (const ModalWindow& w : kWindows) {
    SCOPED_TRACE(w.name);
    prepare(w);
    prefsArray[kPrefWarnBeforeClosing] = 1;
    FileSHORTS[0][kChangeMarkWord] = 1;
    gQuitPending = false;
    Records lines = w.reach;
    // Quit, then the main loop's next pass, then "Do Not Save" in the question.
    for (const char* l : {"quit", kIdle, "click 2"}) lines.push_back(l);
    push(lines);
    const std::string before = filesShown();
    // A window whose menus are the main loop's quits from inside: the question comes at once.
    std::optional<size_t> leftByTheWindow;
    const int status = qvtest::exitStatusOf([&] {
      w.open();
      leftByTheWindow = rt::script::pendingCount();
      MainLoopPass();
    });
    if (leftByTheWindow) {
      EXPECT_EQ(*leftByTheWindow, 2u) << "the window went on waiting after Quit";
    }
    EXPECT_EQ(status, 0) << rt::lastFatalMessage();
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    EXPECT_EQ(filesShown(), before) << "Quit applied what the window would have done";
    rt::script::clear();
    gQuitPending = false;
  }
}

namespace {

// What a window left with nothing applied leaves as it was: the data and change marks of the
// files, the undo copy and the script.
std::string keptState(const std::string& files) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const void* p, size_t n) {
    for (const unsigned char* b = static_cast<const unsigned char*>(p); n--; ++b) h = (h ^ *b) * 1099511628211ull;
  };
  if (const float* copy = UndoCopy(); copy && UndoAvailable()) mix(copy, sizeof(float) * (size_t(nCases[0]) + 1));
  mix(&ScriptCOUNT, sizeof ScriptCOUNT);
  mix(ScriptSequenceArray, sizeof ScriptSequenceArray);
  return files + " undo " + std::to_string(UndoAvailable()) + " " + std::to_string(h);
}

// A person's hands that end whatever window waits for them: Escape (or its close box), after
// a letter and a digit typed where no field takes them; a panel is cancelled. Windows that do
// not end after a dozen tries fail the run.
rt::script::WaitHook endingHands(bool closeBox, std::optional<std::string>& before,
                                 const std::function<std::string()>& state) {
  return [closeBox, &before, state, tries = 0](rt::script::Wanted what, rt::RecordKind answer) mutable {
    if (what == rt::script::Wanted::Answer) {
      const char* cancel = answer == rt::RecordKind::Open    ? "open cancel"
                           : answer == rt::RecordKind::Save  ? "save cancel"
                           : answer == rt::RecordKind::Page  ? "page cancel"
                           : answer == rt::RecordKind::Print ? "print cancel"
                           : answer == rt::RecordKind::Color ? "color cancel"
                                                             : "alert 2";
      rt::script::pushLine(cancel);
      return;
    }
    if (what != rt::script::Wanted::Action) return;
    if (!before) {
      before = state();
      rt::script::pushLine("dialog 16 120");  // "x"
      rt::script::pushLine("dialog 16 53");   // "5"
    }
    if (++tries > 12)
      rt::script::fail("the window \"" + rt::windowTitle(waitingWindow()) + "\" does not end by " +
                       (closeBox ? "its close box" : "Escape"));
    rt::script::pushLine(closeBox ? "dialog 4 " + std::to_string(waitingWindow()) : std::string("key 27"));
  };
}

}  // namespace

// Escape and the close box end every window as its Cancel (its Done where it has none) ends it:
// the command returns with data, change mark, undo copy and script as they were when the
// window came up. A letter and a digit that no field takes do nothing on the way.
TEST_F(ModalWindows, EscapeAndTheCloseBoxEndEveryWindowWithNothingApplied) {
  for (const ModalWindow& w : kWindows) {
    for (bool closeBox : {false, true}) {
      SCOPED_TRACE(std::string(w.name) + (closeBox ? ", close box" : ", Escape"));
      prepare(w);
      push(w.reach);
      std::optional<std::string> before;
      rt::script::setWaitHook(endingHands(closeBox, before, [] { return keptState(filesShown()); }));
      const int status = qvtest::exitStatusOf(w.open);
      rt::script::setWaitHook(nullptr);
      EXPECT_EQ(status, -1) << rt::lastFatalMessage();
      ASSERT_TRUE(before.has_value()) << "the window never waited";
      EXPECT_EQ(keptState(filesShown()), *before);
      rt::script::clear();
      gQuitPending = false;
    }
  }
}

namespace {

using hands::activatedByTheClick;
using hands::byHand;
using hands::keyboardOf;
using hands::topOf;

// The first field a person can type into, top to bottom and left to right.
QLineEdit* firstField(int window) {
  QWidget* top = topOf(window);
  if (!top) return nullptr;
  QLineEdit* first = nullptr;
  QPoint firstAt;
  for (QLineEdit* le : top->findChildren<QLineEdit*>()) {
    if (!le->isVisible() || !le->isEnabled() || le->isReadOnly()) continue;
    const QPoint at = le->mapTo(top, QPoint(0, 0));
    if (!first || at.y() < firstAt.y() || (at.y() == firstAt.y() && at.x() < firstAt.x())) first = le, firstAt = at;
  }
  return first;
}

// Ends whatever window waits, by Escape, a dozen tries at most; panels are cancelled.
void endByEscape(rt::script::Wanted what, rt::RecordKind answer, int& tries) {
  if (what == rt::script::Wanted::Answer) {
    rt::script::pushLine(answer == rt::RecordKind::Open    ? "open cancel"
                         : answer == rt::RecordKind::Save  ? "save cancel"
                         : answer == rt::RecordKind::Page  ? "page cancel"
                         : answer == rt::RecordKind::Print ? "print cancel"
                         : answer == rt::RecordKind::Color ? "color cancel"
                                                           : "alert 2");
    return;
  }
  if (what != rt::script::Wanted::Action) return;
  if (++tries > 12) rt::script::fail("the window \"" + rt::windowTitle(waitingWindow()) + "\" does not end by Escape");
  rt::script::pushLine("key 27");
}

}  // namespace

// What every field and text of every window shows, by window and control.
std::map<std::string, std::string> fieldsShown() {
  std::map<std::string, std::string> shown;
  for (int w : rt::windowIds())
    for (int id = 1; id <= 1200; ++id)
      if (rt::controlExistsIn(w, id)) shown[std::to_string(w) + "/" + std::to_string(id)] = rt::editTextIn(w, id);
  return shown;
}

namespace {

// What a person sees of the program at a moment: the files (data, marks), each file's block, the
// windows on the screen with their titles, what every field and button of them shows, the window
// that waits, and the sounds heard since `heard` was cleared (but the click of a button, which a
// key does not make).
struct Seen {
  std::vector<std::string> heard;
  std::string now(const std::string& files) const {
    std::string s = files + "\nblocks";
    for (int f = 0; f < kMaxOpenFiles; ++f)
      if (nCases[f] > 0)
        s += " " + std::to_string(f) + ":" + std::to_string(FileSHORTS[f][kBlockStateWord]) + "/" +
             std::to_string(BeginBlock[f]) + "-" + std::to_string(EndBlock[f]);
    s += "\nwindows";
    for (int w : rt::windowIds())
      if (rt::windowVisible(w)) s += " " + std::to_string(w) + " \"" + rt::windowTitle(w) + "\"";
    s += "\nwaiting " + std::to_string(waitingWindow()) + "\ncontrols";
    for (int w : rt::windowIds())
      for (int id = 1; id <= 1200; ++id)
        if (rt::controlExistsIn(w, id))
          s += " " + std::to_string(w) + "/" + std::to_string(id) + "=" + rt::editTextIn(w, id) + "#" +
               std::to_string(rt::buttonStateIn(w, id));
    s += "\nheard";
    for (const std::string& h : heard) s += " " + h;
    return s;
  }
};

// Where two views of the program part, for the failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t from = at > 60 ? at - 60 : 0;
  return "\n  ..." + a.substr(from, 160) + "\n  ..." + b.substr(from, 160);
}

// The windows that wait on after their outlined button (a calculator's Calculate, a stage of the
// same window): every other outlined button ends its window, and Return with it.
const std::set<std::string> kOutlinedKeepsItWaiting = {
    "polynomial fit: Y from X", "periodicity: parameters", "insert marker", "insert marker: placing",
    "humidity: pressure", "gas exchange: channels", "transformations", "baseline: typed values",
    "asymptote: found", "asymptote: a step replayed", "compact by cases", "compact by time", "save as: channels", "multiple channels: channels", "stack: channels",
    "simple regression", "STP flow", "altitude", "altitude simulation", "partial pressures", "dissolved oxygen",
    "metabolism", "metabolism: mass", "chamber washout", "Q10", "closed system", "ventilation", "day of the year",
    "sun cycle", "unit conversions"};

// The windows with no outlined button (or only a dimmed one), where Return is what the window's
// loop makes of it, as their pages say.
enum class NoOutline {
  Nothing,       // a choice to make first, an analysis's results (Return ends them only in a script)
  ActsAndWaits,  // its own act: a recalculation, the default method, the whole-file view
  Ends,          // Done of a tool on the plot, a notice, the panel beside the map
  IntoItsText,   // a line of the text that has the keyboard
};
const std::map<std::string, NoOutline> kNoOutline = {
    {"polynomial fit: channels", NoOutline::Nothing},
    {"FFT", NoOutline::Nothing},
    {"descriptive statistics", NoOutline::Nothing},
    {"scan: results", NoOutline::Nothing},
    {"integrate block", NoOutline::Nothing},
    {"waveform: results", NoOutline::Nothing},
    {"slope vs time", NoOutline::Nothing},
    {"large histogram", NoOutline::Nothing},
    {"stepped sampling: scatter channels", NoOutline::Nothing},
    {"expression transforms", NoOutline::Nothing},
    {"re-arrange channels", NoOutline::Nothing},
    {"edit file data: information", NoOutline::Nothing},
    {"lag time: comparison channel", NoOutline::Nothing},
    {"notes", NoOutline::Nothing},
    {"humidity: units", NoOutline::Nothing},
    {"simple math", NoOutline::Nothing},
    {"expression evaluator", NoOutline::Nothing},
    {"thermoregulation costs", NoOutline::Nothing},
    {"scale: interactively", NoOutline::Nothing},
    {"file information", NoOutline::Nothing},
    {"close files", NoOutline::Nothing},
    {"about", NoOutline::Nothing},
    {"append: merge or stack", NoOutline::Nothing},
    {"script: recording over a script", NoOutline::Nothing},
    {"script replay warning", NoOutline::Nothing},
    {"time integration", NoOutline::ActsAndWaits},
    {"event counting", NoOutline::ActsAndWaits},
    {"baseline", NoOutline::ActsAndWaits},
    {"baseline: block with the cursor", NoOutline::ActsAndWaits},
    {"running average", NoOutline::Ends},
    {"pair differences", NoOutline::Ends},
    {"a file refused", NoOutline::Ends},
    {"world map", NoOutline::Ends},
    {"edit file data: comments", NoOutline::IntoItsText},
};

// The window that waits in a view of the program.
std::string waitingIn(const std::string& seen) {
  const size_t at = seen.find("\nwaiting ");
  return at == std::string::npos ? "" : seen.substr(at + 9, seen.find('\n', at + 9) - at - 9);
}

}  // namespace

// Return and the keypad's Enter, typed where the keyboard is, press the window's outlined button:
// the run goes on exactly as after a click on that button, as the person sees it when the program
// next waits (files, blocks, windows, what each shows, the sounds) and when the command has
// returned; and it leads where that button leads: the window ends, or (kOutlinedKeepsItWaiting)
// waits on. A window with no outlined button takes Return as its loop reads it (kNoOutline says
// where that leads), and ends by Escape all the same.
TEST_F(ModalWindows, ReturnPressesTheOutlinedButton) {
  for (const ModalWindow& w : kWindows) {
    for (int qtKey : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
      SCOPED_TRACE(std::string(w.name) + (qtKey == Qt::Key_Enter ? ", Enter" : ", Return"));
      // How the run ends after the first action: by the key, or by a click on the outlined button.
      int outlined = 0, window = 0;
      struct Run {
        std::string before, after, last;
      };
      const auto runWith = [&](bool byKey) {
        prepare(w);
        push(w.reach);
        bool acted = false;
        int tries = 0;
        Seen seen;
        Run r;
        rt::setSoundObserver([&seen](const std::string& name) {
          if (name != "click.mp3") seen.heard.push_back(name);
        });
        rt::script::setWaitHook([&](rt::script::Wanted what, rt::RecordKind answer) {
          if (acted && r.after.empty()) r.after = seen.now(filesShown());
          if (acted || what != rt::script::Wanted::Action) return endByEscape(what, answer, tries);
          acted = true;
          window = waitingWindow();
          seen.heard.clear();
          r.before = seen.now(filesShown());
          if (!byKey) {
            // The click on the outlined button, wherever the window stands.
            outlined = rt::outlinedButtonIn(window);
            if (outlined) rt::script::pushLine("dialog 1 " + std::to_string(outlined));
            else rt::script::pushLine("key 13");
            return;
          }
          QWidget* k = keyboardOf(window);
          ASSERT_NE(k, nullptr) << "no widget has the keyboard";
          byHand([&] { QTest::keyClick(k, Qt::Key(qtKey), qtKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier); });
        });
        const int status = qvtest::exitStatusOf(w.open);
        rt::script::setWaitHook(nullptr);
        // What the files hold and their marks (the undo copy of a file imported meanwhile is not
        // the first file's).
        if (r.after.empty()) r.after = seen.now(filesShown());
        r.last = filesShown();
        rt::setSoundObserver(nullptr);
        rt::script::clear();
        gQuitPending = false;
        EXPECT_EQ(status, -1) << rt::lastFatalMessage();
        return r;
      };
      const Run clicked = runWith(false);
      const Run keyed = runWith(true);
      // Scale to Block alone closes after the scaling its Return sets; a click leaves it up.
      if (std::strcmp(w.name, "scale to block") == 0) continue;
      EXPECT_EQ(keyed.last, clicked.last) << "outlined button " << outlined;
      const std::string stillWaiting = std::to_string(window);
      const auto without = kNoOutline.find(w.name);
      if (without == kNoOutline.end() || without->second != NoOutline::IntoItsText) {
        EXPECT_TRUE(keyed.after == clicked.after) << "Return and a click on outlined button " << outlined
                                                  << " part:" << firstDifference(keyed.after, clicked.after);
      }
      if (outlined) {
        EXPECT_TRUE(without == kNoOutline.end()) << "window " << window << " outlines button " << outlined;
        if (kOutlinedKeepsItWaiting.count(w.name)) {
          EXPECT_EQ(waitingIn(keyed.after), stillWaiting) << "outlined button " << outlined << " ended the window";
        } else {
          EXPECT_NE(waitingIn(keyed.after), stillWaiting)
              << "outlined button " << outlined << " of window " << window << " left it waiting";
        }
        continue;
      }
      ASSERT_TRUE(without != kNoOutline.end()) << "window " << window << " outlines no button";
      switch (without->second) {
        case NoOutline::Nothing:
          EXPECT_TRUE(keyed.after == keyed.before) << "Return did something:" << firstDifference(keyed.after, keyed.before);
          break;
        case NoOutline::ActsAndWaits:
        case NoOutline::IntoItsText:
          EXPECT_EQ(waitingIn(keyed.after), stillWaiting);
          EXPECT_NE(keyed.after, keyed.before) << "Return did nothing";
          break;
        case NoOutline::Ends: EXPECT_NE(waitingIn(keyed.after), stillWaiting) << "Return left the window waiting"; break;
      }
    }
  }
}

// A click into the window's first field and "2.5" typed there (after Home and Shift-End, which
// select what the field holds) leave "2.5" in the field and nothing else changed: no other field, no data, no
// channel switched by the digits, and the window still waits.
TEST_F(ModalWindows, WhatIsTypedIntoAFieldGoesIntoTheField) {
  for (const ModalWindow& w : kWindows) {
    SCOPED_TRACE(w.name);
    prepare(w);
    push(w.reach);
    int tries = 0, typedIn = 0;
    QPointer<QLineEdit> field;
    std::string before;
    std::map<std::string, std::string> shownBefore;
    bool checked = false;
    rt::script::setWaitHook([&](rt::script::Wanted what, rt::RecordKind answer) {
      if (what == rt::script::Wanted::Action && !typedIn) {
        typedIn = waitingWindow();
        field = firstField(typedIn);
        if (!field) return endByEscape(what, answer, tries);
        before = keptState(filesShown()) + " channel " + std::to_string(ActiveChannel);
        shownBefore = fieldsShown();
        byHand([&] {
          QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
          activatedByTheClick(field);
          QTest::keyClick(keyboardOf(typedIn), Qt::Key_Home);
          QTest::keyClick(keyboardOf(typedIn), Qt::Key_End, Qt::ShiftModifier);
          QTest::keyClicks(keyboardOf(typedIn), "2.5");
        });
        return;
      }
      if (what == rt::script::Wanted::Action && field && !checked) {
        checked = true;
        EXPECT_EQ(waitingWindow(), typedIn) << "the typing ended the window";
        EXPECT_EQ(field->text().toStdString(), "2.5");
        EXPECT_EQ(keptState(filesShown()) + " channel " + std::to_string(ActiveChannel), before);
        // Exactly one field shows something else: the one typed into, which shows "2.5".
        std::vector<std::string> changed;
        for (const auto& [at, text] : fieldsShown())
          if (shownBefore.count(at) == 0 || shownBefore[at] != text) changed.push_back(at + "=" + text);
        EXPECT_EQ(changed.size(), 1u) << ::testing::PrintToString(changed);
      }
      endByEscape(what, answer, tries);
    });
    const int status = qvtest::exitStatusOf(w.open);
    rt::script::setWaitHook(nullptr);
    EXPECT_EQ(status, -1) << rt::lastFatalMessage();
    if (field) {
      EXPECT_TRUE(checked) << "the window never waited again";
    }
    rt::script::clear();
    gQuitPending = false;
  }
}


namespace {

// The menu bar as the plot window shows it with a file open, so that its items and their Ctrl
// chords are there for the hands (the fixture's plot window is a plain window, its menus those of
// start-up).
void plotShowsTheMenuBar() {
  for (int16_t m = kFileMenu; m <= kScriptMenu; ++m) FBMenu(m, 0, 1);
  SETMENU(0);
  rt::windowShowsMenuBar(1000, true);
}

// The menu bar's item of that text, in any menu or submenu of the plot's menu bar.
QAction* menuItem(const QString& text) {
  QWidget* plot = topOf(1000);
  QMenuBar* bar = plot ? plot->findChild<QMenuBar*>() : nullptr;
  if (!bar) return nullptr;
  const QList<QAction*> menus = bar->actions();
  std::vector<QAction*> todo(menus.begin(), menus.end());
  while (!todo.empty()) {
    QAction* a = todo.back();
    todo.pop_back();
    if (a->text() == text) return a;
    if (QMenu* m = a->menu())
      for (QAction* sub : m->actions()) todo.push_back(sub);
  }
  return nullptr;
}

// An edit of channel 1 that Undo would take back: the undo copy holds the channel as it was.
void anEditUndoCouldTakeBack() {
  MAKEBACKUP(1);
  for (int32_t k = 1; k <= nCases[0]; ++k) PutDatum(0, 1, k, GetDatum(0, 1, k) + 1.0f);
}

// What a Ctrl chord must leave as it was while a tool window waits: besides the file's data and
// mark, the undo copy and the script, the block and the windows on screen.
std::string keptAndShown() {
  std::string s = "block " + std::to_string(FileSHORTS[0][kBlockStateWord]) + " " + std::to_string(BeginBlock.inUse()) +
                  "-" + std::to_string(EndBlock.inUse()) + " windows";
  for (int id : rt::windowIds())
    if (rt::windowVisible(id)) s += " " + std::to_string(id);
  return s;
}

}  // namespace

// With a tool window waiting and no field holding the keyboard, Ctrl+Z, Ctrl+A and Ctrl with a
// digit or a letter are no menu commands on the file behind it (Undo, Select All, Fit Polynomial,
// Standard Transformations; 4 names no channel of the three): the window goes on waiting, and
// the data, the change mark, the undo copy, the script, the block and the windows are as they were.
TEST_F(ModalWindows, CtrlChordsInAWaitingWindowLeaveTheFileAlone) {
  for (const ModalWindow& w : kWindows) {
    SCOPED_TRACE(w.name);
    prepare();
    anEditUndoCouldTakeBack();
    plotShowsTheMenuBar();
    // What the chords choose from the plot.
    for (const auto& [m, item] : {std::pair{kEditMenu, 1}, {kEditMenu, 8}, {kAnalyzeMenu, 18}, {kEditMenu, 22}})
      ASSERT_TRUE(rt::menuChoiceEnabled(m, item)) << m << " " << item;
    push(w.reach);
    int tries = 0, waiting = 0;
    std::string before;
    bool checked = false;
    rt::script::setWaitHook([&](rt::script::Wanted what, rt::RecordKind answer) {
      if (what == rt::script::Wanted::Action && !waiting) {
        waiting = waitingWindow();
        // The window itself has the keys (where it stands beside the plot the person works in,
        // the plot has them).
        QWidget* top = topOf(waiting);
        if (!top) top = topOf(rt::userWindow());
        ASSERT_NE(top, nullptr);
        before = keptState(filesShown()) + " " + keptAndShown();
        byHand([&] {
          for (Qt::Key k : {Qt::Key_Z, Qt::Key_A, Qt::Key_4, Qt::Key_T}) QTest::keyClick(top, k, Qt::ControlModifier);
        });
        return;
      }
      if (what == rt::script::Wanted::Action && waiting && !checked) {
        checked = true;
        EXPECT_EQ(waitingWindow(), waiting) << "a Ctrl chord ended the window";
        EXPECT_EQ(keptState(filesShown()) + " " + keptAndShown(), before);
      }
      endByEscape(what, answer, tries);
    });
    const int status = qvtest::exitStatusOf(w.open);
    rt::script::setWaitHook(nullptr);
    EXPECT_EQ(status, -1) << rt::lastFatalMessage();
    if (!before.empty()) {
      EXPECT_TRUE(checked) << "the window never waited again";
    }
    rt::script::clear();
    gQuitPending = false;
  }
}

// The menu choices a waiting tool window keeps work by the mouse and by their chords: the
// menus offer Help where the window's menu handler takes it, and choosing it shows the help
// page while the window goes on waiting; Ctrl+Q ends the window at once and quits through the
// unsaved-changes question.
TEST_F(ModalWindows, TheMenuChoicesAWaitingWindowKeepsStillWork) {
  constexpr int kUnsavedQuestion = 67;
  for (const ModalWindow& w : kWindows) {
    SCOPED_TRACE(w.name);
    prepare();
    plotShowsTheMenuBar();
    prefsArray[kPrefWarnBeforeClosing] = 1;
    FileSHORTS[0][kChangeMarkWord] = 1;
    push(w.reach);
    int tries = 0, waiting = 0, passesAfterQuit = 0;
    bool helpAsked = false, quitAsked = false;
    rt::script::setWaitHook([&](rt::script::Wanted what, rt::RecordKind answer) {
      if (what != rt::script::Wanted::Action || quitAsked) {
        // After Ctrl+Q: the main loop's pass, then "Do Not Save" in the question.
        if (what == rt::script::Wanted::Action && passesAfterQuit++ < 3) {
          rt::script::pushLine(rt::windowExists(kUnsavedQuestion) ? "click 2" : kIdle);
          return;
        }
        return endByEscape(what, answer, tries);
      }
      if (!waiting) {
        waiting = waitingWindow();
        const rt::Handler handler = rt::handler(rt::Vector::Menu);
        EXPECT_TRUE(!handler || keepsOfHandler(handler)) << "the menus' gate does not know the window's handler";
        QAction* help = menuItem("Quorvelant Help");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->isEnabled(), toolTakesMenuChoice(rt::handler(rt::Vector::Menu), kHelpMenu, 1));
        if (help->isEnabled()) {
          helpAsked = true;
          rt::closeWindow(kHelpWindow);
          byHand([&] { help->trigger(); });
          return;
        }
      } else if (helpAsked) {
        EXPECT_TRUE(rt::windowVisible(kHelpWindow)) << "Help did not show its page";
      }
      EXPECT_EQ(waitingWindow(), waiting) << "the window stopped waiting";
      QAction* quit = menuItem("Quit");
      ASSERT_NE(quit, nullptr);
      EXPECT_TRUE(quit->isEnabled());
      quitAsked = true;
      QWidget* top = topOf(waiting);
      if (!top) top = topOf(rt::userWindow());
      ASSERT_NE(top, nullptr);
      byHand([&] { QTest::keyClick(top, Qt::Key_Q, Qt::ControlModifier); });
    });
    const int status = qvtest::exitStatusOf([&] {
      w.open();
      MainLoopPass();
    });
    rt::script::setWaitHook(nullptr);
    EXPECT_TRUE(quitAsked) << "the window never waited";
    EXPECT_EQ(status, 0) << rt::lastFatalMessage();
    rt::script::clear();
    gQuitPending = false;
  }
}

// Ctrl with a digit is that digit of the window whether or not a field has the keyboard: in
// Descriptive Stats, Ctrl+2 shows channel 2, as "2" does, and Regress Channels (its chord in the
// Analyze menu) does not open.
TEST_F(ModalWindows, CtrlWithADigitIsTheDigitOfTheWindow) {
  const ModalWindow* stats = nullptr;
  for (const ModalWindow& m : kWindows)
    if (std::strcmp(m.name, "descriptive statistics") == 0) stats = &m;
  ASSERT_NE(stats, nullptr);
  for (bool intoAField : {false, true}) {
    SCOPED_TRACE(intoAField ? "a field has the keyboard" : "no field has the keyboard");
    prepare();
    plotShowsTheMenuBar();
    ASSERT_TRUE(rt::menuChoiceEnabled(kAnalyzeMenu, 16));
    int tries = 0, waiting = 0;
    bool checked = false;
    rt::script::setWaitHook([&](rt::script::Wanted what, rt::RecordKind answer) {
      if (what == rt::script::Wanted::Action && !waiting) {
        waiting = waitingWindow();
        ASSERT_EQ(chanB, 1);
        QLineEdit* field = firstField(waiting);
        ASSERT_NE(field, nullptr);
        byHand([&] {
          if (intoAField) QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
          QTest::keyClick(intoAField ? static_cast<QWidget*>(field) : topOf(waiting), Qt::Key_2, Qt::ControlModifier);
        });
        return;
      }
      if (what == rt::script::Wanted::Action && waiting && !checked) {
        checked = true;
        EXPECT_EQ(waitingWindow(), waiting);
        EXPECT_EQ(chanB, 2);
        EXPECT_EQ(ch, 2);
      }
      endByEscape(what, answer, tries);
    });
    const int status = qvtest::exitStatusOf(stats->open);
    rt::script::setWaitHook(nullptr);
    EXPECT_EQ(status, -1) << rt::lastFatalMessage();
    EXPECT_TRUE(checked);
    rt::script::clear();
  }
}
