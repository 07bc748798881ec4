// The time integration and event counting window driven by scripted input: the counts and
// statistics shown and reported, the boxes, the order test, the unit, the scaling, the
// trigger pick in the block window and the step it records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/output_state.h"
#include "core/results_scaling.h"
#include "core/script_state.h"
#include "core/stats_state.h"
#include "fitting/commands.h"
#include "fitting/event_window.h"
#include "plot/plot_state.h"
#include "plot/trigger_pick.h"
#include "runtime/numtext.h"
#include "runtime/sound.h"
#include "runtime/windows.h"
#include "../stats/stats_window_fixture.h"

using namespace qv;

namespace {

const float kD[] = {0, 0, 5, 5, 0, 0, 5, 5, 5, 0, 5};

struct EventWindow : statstest::WindowTest {
  std::vector<std::string> sounds;
  void open(int32_t cases, float (*value)(int32_t), double interval) {
    dir = qvtest::tempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    statstest::recordingWithBlock(cases, {value}, 1, cases);
    recording(0).info.interval = float(interval);
    LastPosSelectiveLimit = LastNegSelectiveLimit = 0.0f;
    RecordSCRIPT = RunScript = 0;
    ScriptCOUNT = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    prefsArray[kPrefSoundLevel] = 1;
    rt::setSoundObserver([this](const std::string& s) { sounds.push_back(s); });
  }
  void TearDown() override {
    rt::setSoundObserver(nullptr);
    closeRouteAndFiles();
    // The step recorded here is no script of the tests that follow.
    RecordSCRIPT = RunScript = 0;
    ScriptCOUNT = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
  }
  static double shown(int id) { return rt::PSval(rt::editTextIn(4, id)); }
  bool heard(const std::string& s) const { return std::find(sounds.begin(), sounds.end(), s) != sounds.end(); }
};

TEST_F(EventWindow, CountsTimesAndReportsEventsAboveAndBelowTheTriggers) {
  open(10, [](int32_t k) { return kD[k]; }, 1.0);
  const std::string path = openTextRoute();
  RecordSCRIPT = 1;
  script({"type 101 4", "type 103 1", "click 245", "key 80", "dialog 3 1000"});
  TIMEINTEGRATE(1);
  EXPECT_EQ(shown(102), 3);
  EXPECT_EQ(shown(104), 2);
  EXPECT_DOUBLE_EQ(shown(110), 2.5);
  EXPECT_DOUBLE_EQ(shown(111), 0.5);
  EXPECT_DOUBLE_EQ(shown(112), 2);
  EXPECT_DOUBLE_EQ(shown(113), 3);
  EXPECT_DOUBLE_EQ(shown(120), 1.5);
  EXPECT_DOUBLE_EQ(shown(121), 0.5);
  EXPECT_EQ(AnalysisCode, kCodeEventCounter);
  // The step keeps the triggers and the boxes.
  EXPECT_EQ(ScriptSequenceArray[1][1], 37.0f);
  EXPECT_EQ(ScriptSequenceArray[1][2], 1.0f);
  EXPECT_EQ(ScriptSequenceArray[1][4], 4.0f);
  EXPECT_EQ(ScriptSequenceArray[1][5], 1.0f);
  EXPECT_EQ(ScriptSequenceArray[1][8], 1.0f);
  RecordSCRIPT = 0;

  // Only the timed events longer than 1 s, the remembered triggers back; no file on Cancel.
  script({"click 226", "click 225", "type 115 1", "click 245", "shot 4 " + dir + "/counting.png", "popup 227 3",
          "save cancel", "dialog 3 1000"});
  TIMEINTEGRATE(1);
  EXPECT_EQ(rt::editTextIn(4, 101), " 4");
  EXPECT_EQ(shown(102), 2);
  EXPECT_EQ(shown(104), 1);
  EXPECT_DOUBLE_EQ(shown(120), 2);
  EXPECT_EQ(rt::editTextIn(4, 121), " 0");

  closeRouteAndFiles();
  const std::string report = readText(path);
  const size_t at = report.find("EVENT COUNTER");
  ASSERT_NE(at, std::string::npos) << report;
  EXPECT_DOUBLE_EQ(rt::PSval(report.substr(report.find("upper limit:", at) + 12)), 4);
  EXPECT_DOUBLE_EQ(rt::PSval(report.substr(report.find("lower limit:", at) + 12)), 1);
  EXPECT_NE(report.find("'positive ' events (above upper limit):  3", at), std::string::npos) << report;
}

TEST_F(EventWindow, TimeAndIntegralBetweenLimitsAndTheOrderTest) {
  open(10, [](int32_t k) { return float(k); }, 30.0);
  IntegrationUnit = kUnitNone;
  script({"type 101 3", "type 103 6", "click 245", "dialog 3 1000"});
  TIMEINTEGRATE(0);
  // "None" of the statistics is no unit here: minutes, as the report says.
  EXPECT_EQ(IntegrationUnit, kUnitMinutes);
  EXPECT_EQ(rt::buttonStateIn(4, kUnitMinutes), 2);
  EXPECT_DOUBLE_EQ(shown(102), 1.5);
  EXPECT_NE(rt::editTextIn(4, 102).find(" min"), std::string::npos);
  EXPECT_NEAR(shown(104), 33.333, 1e-3);

  // Crossed limits by Return: refused, the results stand; then scaled, then the integral.
  scalingFactorArray[1][1] = 1;
  scalingFactorArray[1][2] = 2;
  scalingFactorArray[1][3] = 10;
  script({"type 101 7", "key 13", "shot 4 " + dir + "/time.png", "type 101 3", "click 231", "dialog 3 1000"});
  TIMEINTEGRATE(0);
  EXPECT_TRUE(heard("bzot.mp3"));
  EXPECT_DOUBLE_EQ(shown(102), 13);
  EXPECT_DOUBLE_EQ(meanValue, 1.5);
  script({"click 231", "click 230", "shot 4 " + dir + "/selective.png", "dialog 3 1000"});
  TIMEINTEGRATE(0);
  EXPECT_EQ(AnalysisCode, kCodeSelectiveIntegration);
  EXPECT_DOUBLE_EQ(shown(102), 9);
  EXPECT_NEAR(shown(104), 32.727, 1e-3);
}

TEST_F(EventWindow, TheTriggerIsPickedInTheBlockWindow) {
  open(10, [](int32_t k) { return float(k); }, 1.0);
  const std::string y = std::to_string(UpperLimit - 2);
  // A press left of the plot area does not end the pick; the one inside does.
  script({"click 218", "mouse down 0 20 2", "mouse up 0 20 2", "mouse down 50 " + y + " 2", "mouse up 50 " + y + " 2",
          "click 219", "mouse down 50 2 2", "mouse up 50 2 2", "dialog 3 1000"});
  TIMEINTEGRATE(1);
  EXPECT_EQ(rt::editTextIn(4, 101), rt::PSstr(BlockMinY));
  EXPECT_EQ(rt::editTextIn(4, 103), rt::PSstr(BlockMaxY));
  EXPECT_FLOAT_EQ(trigger, BlockMaxY);
}

}  // namespace

namespace {

float gap(int32_t) { return std::numeric_limits<float>::quiet_NaN(); }
float zero(int32_t) { return 0.0f; }

// The cells of the spreadsheet rows after the header.
std::string unblanked(std::string s) { return s.erase(0, s.find_first_not_of(' ')); }

std::vector<std::vector<std::string>> rowsOf(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    rows.emplace_back(1);
    for (char c : line) {
      if (c == ',') rows.back().emplace_back();
      else rows.back().back() += c;
    }
  }
  return rows;
}

}  // namespace

// A value the window cannot give ("**") is no 0 in the report or the row, and the row's N is
// this analysis's own.
TEST_F(EventWindow, ReportsAndRowsSayWhatTheWindowShows) {
  const struct {
    const char* name;
    float (*value)(int32_t);
    int16_t mode;
    const char* fraction;  // the report's line of the fraction
  } cases[] = {
      {"all gaps, time", gap, 0, "fraction of total time:"},
      {"all gaps, integral", gap, 2, "fraction of total:"},
      {"zero total", zero, 2, "fraction of total:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(10, c.value, 1.0);
    const std::string path = openTextRoute();
    script({"type 101 -1", "type 103 1", "click 245", "key 80", "dialog 3 1000"});
    TIMEINTEGRATE(c.mode);
    EXPECT_EQ(rt::editTextIn(4, 104), "**");
    closeRouteAndFiles();
    const std::string report = readText(path);
    const size_t at = report.find(c.fraction);
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_EQ(report.substr(at + std::strlen(c.fraction), 3), "**\n") << report;
  }

  // Rows of all three after an analysis that counted 600 cases.
  open(10, [](int32_t k) { return kD[k]; }, 1.0);
  const std::string path = dir + "/results.csv";
  script({"click 1", "click 20", "save " + path});
  PortForResultsOutput = kRouteSpreadsheet;
  ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
  for (int16_t mode : {0, 1, 2}) {
    nrPoints = 600;
    // Triggers 4 and 6: no negative event is timed, so its S.D. shows "**".
    script({"type 101 4", "type 103 6", "click 245", "key 80", "dialog 3 1000"});
    TIMEINTEGRATE(mode);
  }
  closeRouteAndFiles();
  // The event count writes its events above and below the triggers on rows of their own,
  // each with the count of its events and the statistics of their durations.
  const auto rows = rowsOf(readText(path));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][2], "10");  // the samples of the block
  EXPECT_EQ(rows[3][2], "10");
  EXPECT_EQ(rows[1][2], unblanked(LastEventFields.positiveEvents));
  EXPECT_EQ(rows[2][2], unblanked(LastEventFields.negativeEvents));
  EXPECT_EQ(rows[2][1], "");  // the negative events' S.D. the window shows as "**"
  // The limits under their own captions, not under minimum and maximum.
  const std::string header = readText(path).substr(0, readText(path).find('\n'));
  auto column = [&](const std::string& caption) {
    const size_t at = header.find(caption);
    return at == std::string::npos ? size_t(99) : size_t(std::count(header.begin(), header.begin() + std::ptrdiff_t(at), ','));
  };
  EXPECT_EQ(rows[0][3], "");
  EXPECT_EQ(rows[0].at(column("lower limit")), " 4");
  EXPECT_EQ(rows[0].at(column("upper limit")), " 6");
}

// The upper trigger's line is magenta, the lower one's green, as the two requests name them.
TEST_F(EventWindow, TriggerLinesInMagentaAndGreen) {
  const struct {
    int16_t colour;
    rt::RGB drawn;
  } cases[] = {{5, {65535, 0, 65535}}, {2, {0, 65535, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    open(10, [](int32_t k) { return float(k); }, 1.0);
    script({"mouse down 50 40 2", "mouse up 50 40 2"});
    GetTRIGGER(c.colour, 0);
    const rt::RGB p = rt::canvasPixel(2, 100, 40);
    EXPECT_EQ(p.red / 256, c.drawn.red / 256);
    EXPECT_EQ(p.green / 256, c.drawn.green / 256);
    EXPECT_EQ(p.blue / 256, c.drawn.blue / 256);
  }
}
