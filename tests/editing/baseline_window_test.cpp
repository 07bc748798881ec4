// The "Baseline Correction" window driven by scripted input on a recording with its plot:
// the automatic method from Return, the line on the plot, Select again, Cancel (also for
// the fortieth step), undo, replay and the refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/line_values.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/stub_log.h"
#include "core/undo.h"
#include "formats/datafile.h"
#include "editing/baseline.h"
#include "editing/baseline_math.h"
#include "editing/commands.h"
#include "core/output_state.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

constexpr int kPlot = 1000;

float drift(int32_t i) { return 3.0f + 0.002f * float(i); }
float wave(int32_t i) { return 7.0f + float(std::sin(i * 0.01)); }

class BaselineWindow : public ::testing::Test {
 protected:
  std::vector<std::string> notices;
  std::string dir;

  void SetUp() override {
    qvtest::resetRuntime();
    dir = qvtest::tempDir("baseline_window");
    setNotBuiltRecorder([this](const std::string& call) { notices.push_back(call); });
    std::memset(prefsArray, 0, sizeof prefsArray);
    prefsArray[kPrefBaselineMode] = 14;
    prefsArray[kPrefRecordEdits] = 1;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    RecordSCRIPT = 1;
    ScriptCOUNT = 0;
    RunScript = autoscript = ScriptRunOnce = 0;
    ScriptStepFailed = 0;
    auto_block = 0;
    SteppedBaselineInterval = 0;
    for (auto& row : scalingFactorArray) row[4] = 2;
  }
  void TearDown() override {
    setNotBuiltRecorder(nullptr);
    for (int s = 0; s < kSlots; ++s) freeSlotArrays(s);
    RecordSCRIPT = ScriptCOUNT = 0;
    autoscript = ScriptRunOnce = 0;
    TheFileInUse = -1;
  }

  // Slot 0 holds the channels (value of case k, entry 0 = 0) with its plot 1200 pixels wide.
  void recording(int32_t cases, const std::vector<std::function<float(int32_t)>>& channels) {
    for (int s = 0; s < kSlots; ++s) {
      freeSlotArrays(s);
      std::memset(FileSHORTS[s], 0, sizeof FileSHORTS[s]);
      BeginBlock[s] = EndBlock[s] = 0;
    }
    DataFile f;
    f.nCases = cases;
    f.nChannels = int16_t(channels.size());
    for (size_t c = 0; c < channels.size(); ++c) {
      SampleArray a = allocateSamples(cases);
      a[0] = 0;
      for (int32_t k = 1; k <= cases; ++k) a[k] = channels[c](k);
      f.channels[c + 1] = std::move(a);
      f.meta.labels[c + 1] = "chan " + std::to_string(c + 1);
    }
    f.meta.name = "run.KXdata";
    f.meta.info.interval = 1;
    commitDataFile(std::move(f), 0);
    FileSHORTS[0][kPageWord] = 1;
    TheFileInUse = 0;
    ActiveChannel = chanB = 1;
    Xstep = 1;
    ScaleMode = 2;
    AnalysisCode = 0;
    DefaultColors();
    DrawMAINWINDOW(0, 0);
    const rt::Rect r = rt::windowContentRect(kPlot);
    rt::setWindowContentRect(kPlot, {r.left, r.top, r.left + 1200, r.top + 500});
    ScreenWidth = 1200;
    BottomOfPlotArea = 462;
    PlotHeight = 422;
    FileSHORTS[0][kCompressedWord] = 0;  // the paged view
    DrawPlot(0, 0, 0, 0);
  }

  static void script(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) ASSERT_TRUE(rt::script::pushLine(l)) << l;
  }

  static std::vector<float> samples(int channel) {
    const float* p = channelData(0, channel);
    return {p, p + nCases[0] + 1};
  }

  std::string shot(const std::string& name) { return "shot " + std::to_string(kPlot) + " " + dir + "/" + name; }

  // Pixels of the baseline's green in a picture of the plot's data area.
  int greenPixels(const std::string& name) const {
    const QImage img(QString::fromStdString(dir + "/" + name));
    int n = 0;
    for (int y = 31; y < BottomOfPlotArea - 2 && y < img.height(); ++y)
      for (int x = 0; x < 1200 && x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        n += std::abs(qRed(p) - green.red / 257) <= 12 && std::abs(qGreen(p) - green.green / 257) <= 12 &&
             std::abs(qBlue(p) - green.blue / 257) <= 12;
      }
    return n;
  }
};

}  // namespace

TEST_F(BaselineWindow, ReturnRunsTheAutomaticMethodAndReturnAcceptsIt) {
  recording(3000, {drift, wave});
  const auto before = samples(1);
  const auto other = samples(2);
  FileSHORTS[0][kBlockStateWord] = 2;
  BeginBlock[0] = 100;
  EndBlock[0] = 200;
  script({"key 13", "key 13"});
  FixTheBASELINE(0);

  for (int32_t i = 1; i <= 3000; ++i) ASSERT_NEAR(GetDatum(0, 1, i), 0.0, 1e-4) << i;
  EXPECT_EQ(samples(2), other);
  EXPECT_EQ(ScriptCOUNT, 1);
  EXPECT_EQ(ScriptSequenceArray[1][1], 3.0f);
  EXPECT_EQ(ScriptSequenceArray[1][4], 2.0f);
  EXPECT_NEAR(ScriptSequenceArray[1][5], 3.0, 1e-4);
  EXPECT_NEAR(ScriptSequenceArray[1][6], 0.002, 1e-8);
  EXPECT_EQ(ScriptSequenceArray[1][7], 15.0f);
  EXPECT_EQ(CommentContainer[0], "\r   \u2206  Channel 1, chan 1:  automatic baseline");
  EXPECT_FALSE(rt::windowExists(4));
  EXPECT_EQ(FileSHORTS[0][kCompressedWord], 0) << "the whole-file view the line needed is put back";
  EXPECT_EQ(FileSHORTS[0][kBlockStateWord], 2);
  EXPECT_EQ(int32_t(BeginBlock[0]), 100);
  EXPECT_EQ(int32_t(EndBlock[0]), 200);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
  EXPECT_EQ(BASELINE, 0);

  ASSERT_TRUE(UNDO());
  EXPECT_EQ(samples(1), before);
}

// The window covers none of the plot: right of it when the screen has room, else under it; a
// plot that fills the screen keeps both ends of its trace in view, the window over its middle.
TEST_F(BaselineWindow, TheWindowLeavesTheTracesEndsInView) {
  recording(3000, {drift});
  const rt::Rect screen = rt::screenRect();
  const struct {
    const char* what;
    rt::Rect plot;
    bool clear;  // of the whole plot; else of its first and last fifth
  } cases[] = {
      {"room beside", {20, 60, screen.width() / 2, 460}, true},
      {"room under", {20, 60, screen.right - 20, screen.height() / 3}, true},
      {"a plot filling the screen", {20, 60, screen.right - 20, screen.bottom - 40}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt::setWindowContentRect(kPlot, c.plot);
    const rt::Rect p = rt::windowContentRect(kPlot);
    rt::Rect tool;
    rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
      tool = rt::windowFrameRect(4);
      rt::script::pushLine("click 18");
    });
    FixTheBASELINE(0);
    rt::script::setWaitHook(nullptr);
    ASSERT_GT(tool.width(), 0);
    EXPECT_TRUE(tool.left >= screen.left && tool.right <= screen.right && tool.top >= screen.top &&
                tool.bottom <= screen.bottom);
    const bool overlaps = tool.left < p.right && p.left < tool.right && tool.top < p.bottom && p.top < tool.bottom;
    if (c.clear) EXPECT_FALSE(overlaps);
    else EXPECT_TRUE(tool.left >= p.left + p.width() / 5 && tool.right <= p.right - p.width() / 5);
  }
}

TEST_F(BaselineWindow, TheLineIsDrawnInGreenAndSelectAgainErasesIt) {
  recording(3000, {drift});
  prefsArray[kPrefBlockCursor] = 10;
  script({"key 13", shot("line.png"), "click 9", shot("again.png"), "click 2",
          shot("second.png"), "click 18"});
  FixTheBASELINE(0);
  EXPECT_GT(greenPixels("line.png"), 600) << "a line across the whole plot";
  EXPECT_EQ(greenPixels("again.png"), 0);
  EXPECT_GT(greenPixels("second.png"), 600);
  EXPECT_EQ(prefsArray[kPrefBlockCursor], 0);
}

TEST_F(BaselineWindow, CancelWithdrawsTheFortiethStepAndLeavesTheData) {
  recording(1000, {drift});
  const auto before = samples(1);
  ScriptCOUNT = 39;
  ScriptSequenceArray[40][4] = 8;  // words of an older recording
  script({"key 13", "click 18"});
  FixTheBASELINE(0);
  EXPECT_EQ(samples(1), before);
  EXPECT_EQ(ScriptCOUNT, 39);
  EXPECT_EQ(RecordSCRIPT, 1) << "recording goes on";
  EXPECT_EQ(ScriptSequenceArray[40][1], 0.0f);
  EXPECT_EQ(ScriptSequenceArray[40][4], 0.0f);
  EXPECT_EQ(CommentContainer[0], "");

  script({"dialog 4 4"});
  FixTheBASELINE(0);
  EXPECT_EQ(samples(1), before);
  EXPECT_EQ(ScriptCOUNT, 39);
}

TEST_F(BaselineWindow, ACancelledWindowLeavesTheMarkAndTheUndoOfTheEditBefore) {
  recording(1000, {wave, drift, wave, wave, drift});
  FileSHORTS[0][kChangeMarkWord] = 0;
  const auto two = samples(2), five = samples(5);
  ActiveChannel = 5;
  script({"click 18"});
  FixTheBASELINE(0);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0) << "nothing was applied";

  ActiveChannel = 2;
  script({"key 13", "key 13"});
  FixTheBASELINE(0);
  EXPECT_NEAR(samples(2)[500], 0.0, 1e-4);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);

  ActiveChannel = 5;
  script({"click 18"});
  FixTheBASELINE(0);
  ASSERT_TRUE(UNDO());
  EXPECT_EQ(samples(2), two) << "Undo takes back the correction made before the cancelled window";
  EXPECT_EQ(samples(5), five);
}

TEST_F(BaselineWindow, TooFewCasesAndATypedLetterAreRefusedAndThePassGoesOn) {
  recording(2, {drift});
  script({"key 13", "click 1", "type 114 x15", "click 12", "click 2", "click 1", "click 13", "click 2", "key 13"});
  FixTheBASELINE(0);
  EXPECT_NEAR(GetDatum(0, 1, 2), 0.0, 1e-6) << "End of File on 2 cases averages case 2";
  EXPECT_NEAR(GetDatum(0, 1, 1), drift(1) - drift(2), 1e-6);
  EXPECT_EQ(auto_block, 0.0f) << "15 clamped to 2 * 0.5 - 1";
}

TEST_F(BaselineWindow, AReplayedStepRecomputesTheLineOrIsRefused) {
  recording(1000, {drift});
  RecordSCRIPT = 0;
  autoscript = 1;
  ScriptRunOnce = 1;
  float* step = ScriptSequenceArray[3];
  step[1] = 3;
  step[4] = 2;
  step[5] = 99;
  step[6] = 99;
  step[7] = 15;
  FixTheBASELINE(3);
  for (int32_t i = 1; i <= 1000; ++i) ASSERT_NEAR(GetDatum(0, 1, i), 0.0, 1e-4) << i;
  EXPECT_EQ(ScriptStepFailed, 0);

  // The typed methods subtract the stored line exactly; a word that is no number is refused.
  for (int method : {4, 5}) {
    recording(1000, {drift});
    ScriptStepFailed = 0;
    step[4] = float(method);
    step[5] = 3;
    step[6] = 0.002f;
    FixTheBASELINE(3);
    EXPECT_EQ(ScriptStepFailed, 0);
    for (int32_t i = 1; i <= 1000; ++i) ASSERT_NEAR(GetDatum(0, 1, i), 0.0, 1e-5) << i;
  }
  recording(1000, {drift});
  const auto before = samples(1);
  step[6] = NAN;
  script({"click 1"});
  FixTheBASELINE(3);
  EXPECT_EQ(samples(1), before);
  EXPECT_EQ(ScriptStepFailed, 3);
}

TEST_F(BaselineWindow, ZoomAndTheMultiChannelViewComeBackAfterTheWindow) {
  recording(3000, {drift, wave});
  zoomleft[0] = 100;
  zoomright[0] = 400;
  FileSHORTS[0][kZoomedWord] = 1;
  FileSHORTS[0][kViewModeWord] = 1;
  scalingFactorArray[1][4] = -1;
  script({"key 13", "key 13"});
  FixTheBASELINE(0);
  EXPECT_NEAR(GetDatum(0, 1, 2000), 0.0, 1e-4);
  EXPECT_EQ(FileSHORTS[0][kZoomedWord], 1);
  EXPECT_EQ(FileSHORTS[0][kViewModeWord], 1);
  EXPECT_EQ(FileSHORTS[0][kCompressedWord], 0);
  EXPECT_EQ(scalingFactorArray[1][4], 0.0f) << "fixed limits would no longer fit the corrected channel";
  EXPECT_EQ(ChangedChan, 1);
}

namespace {

// A click at case x of the paged view (one pixel a case).
std::vector<std::string> pickAt(int x) {
  return {"mouse down " + std::to_string(x) + " 200 1000", "mouse up " + std::to_string(x) + " 200 1000"};
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

float zero(int32_t) { return 0.0f; }

}  // namespace

TEST_F(BaselineWindow, TypedLinesTakeTheFieldsOnTheirButtonOrReturn) {
  // The channel lies on the typed line, so the line is drawn over it and subtracting it leaves 0.
  recording(1000, {[](int32_t i) { return 10.0f + 0.01f * float(i); }});
  const auto sloped = samples(1);
  // A letter is refused and the fields stay; "?" does not end the wait; the button takes them.
  script({"click 4", "type 111 10", "type 112 abc", "click 11", "click 1", "click 19", "type 112 20", "click 11",
          shot("typed.png"), "key 13"});
  FixTheBASELINE(0);
  EXPECT_FLOAT_EQ(GetDatum(0, 1, 0), -10) << "entry 0 loses the start value";
  EXPECT_NEAR(GetDatum(0, 1, 500), 0, 1e-5);
  EXPECT_NEAR(GetDatum(0, 1, 1000), 0, 1e-5);
  EXPECT_EQ(ScriptSequenceArray[1][4], 4.0f);
  EXPECT_FLOAT_EQ(ScriptSequenceArray[1][5], 10);
  EXPECT_FLOAT_EQ(ScriptSequenceArray[1][6], 0.01f);
  EXPECT_GT(greenPixels("typed.png"), 600);
  ASSERT_TRUE(UNDO());
  EXPECT_EQ(samples(1), sloped);

  recording(1000, {zero});
  const auto before = samples(1);
  script({"click 5", "type 112 2.5", "key 13", "key 13"});
  FixTheBASELINE(0);
  for (int32_t i = 0; i <= 1000; ++i) ASSERT_FLOAT_EQ(GetDatum(0, 1, i), -2.5f) << i;

  // The close box during the wait leaves the window with nothing changed, nor marked.
  recording(1000, {zero});
  const int steps = ScriptCOUNT;
  script({"click 5", "dialog 4 4"});
  FixTheBASELINE(0);
  EXPECT_EQ(samples(1), before);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
  EXPECT_EQ(ScriptCOUNT, steps);
}

TEST_F(BaselineWindow, CursorPicksGiveAMeanOrTheLineThroughThemInCaseOrder) {
  recording(1000, {drift});
  prefsArray[kPrefBlockCursor] = 0;
  prefsArray[kPrefBaselineMode] = 14;
  script(join({{"click 3"}, pickAt(700), pickAt(100), {"key 13"}}));
  FixTheBASELINE(0);
  for (int32_t i = 1; i <= 1000; ++i) ASSERT_NEAR(GetDatum(0, 1, i), 0.0, 1e-4) << i;

  recording(1000, {drift});
  prefsArray[kPrefBlockCursor] = 0;
  prefsArray[kPrefBaselineMode] = 13;
  script(join({{"click 3"}, pickAt(100), pickAt(700), {"key 13"}}));
  FixTheBASELINE(0);
  EXPECT_NEAR(GetDatum(0, 1, 700), 0.0, 1e-5) << "the second pick's mean";

  // A cancelled pick ends the method with no line; the window goes on.
  recording(1000, {drift});
  const auto before = samples(1);
  prefsArray[kPrefBlockCursor] = 0;
  script({"click 7", "key 27", "click 18"});
  FixTheBASELINE(0);
  EXPECT_EQ(samples(1), before);
}

// Each accepted line logs what its method is, once; the typed ones and a cancelled line log
// nothing.
TEST_F(BaselineWindow, TheLogSaysWhichMethodMadeTheLine) {
  const std::string automatic = "\r   \u2206  Channel 1, chan 1:  automatic baseline";
  const std::string picked = "\r   \u2206  Channel 1, chan 1:  baseline:  start; end";
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::string log;
  } cases[] = {
      {"automatic", {"click 2", "key 13"}, automatic},
      {"start and end", join({{"click 3"}, pickAt(700), pickAt(100), {"key 13"}}), picked},
      {"start or end", join({{"click 7"}, pickAt(500), {"key 13"}}), picked},
      {"typed begin and end", {"click 4", "type 111 1", "type 112 2", "click 11", "key 13"}, ""},
      {"typed constant", {"click 5", "type 112 2.5", "key 13", "key 13"}, ""},
      {"picked, then cancelled", join({{"click 7"}, pickAt(500), {"click 18"}}), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recording(1000, {drift});
    CommentContainer[0].clear();
    prefsArray[kPrefBlockCursor] = 0;
    script(c.lines);
    FixTheBASELINE(0);
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    EXPECT_EQ(CommentContainer[0], c.log);
  }
}

TEST_F(BaselineWindow, MultiplePointsFollowABentBaselineFromLeftToRight) {
  const auto bent = [](int32_t i) { return i <= 400 ? 3.0f + 0.01f * float(i) : 7.0f - 0.005f * float(i - 400); };
  recording(1000, {bent});
  const float entry0 = GetDatum(0, 1, 0);
  prefsArray[kPrefBlockCursor] = 0;
  script(join({{"click 6"}, pickAt(100), pickAt(400), pickAt(300), pickAt(700), {shot("multi.png"), "click 131"}}));
  FixTheBASELINE(0);
  EXPECT_EQ(GetDatum(0, 1, 0), entry0);
  for (int32_t i = 1; i <= 1000; ++i) ASSERT_NEAR(GetDatum(0, 1, i), 0.0, 1e-5) << i;
  EXPECT_EQ(ScriptSequenceArray[1][4], 6.0f);
  EXPECT_EQ(BaselineON, 0);
  EXPECT_FALSE(rt::windowExists(4));

  // With two picks OK cannot be pressed; Cancel Baseline leaves the window for another method.
  recording(1000, {bent});
  const auto before = samples(1);
  prefsArray[kPrefBlockCursor] = 0;
  script(join({{"click 6"}, pickAt(100), pickAt(400), {"click 132", "click 18"}}));
  FixTheBASELINE(0);
  EXPECT_EQ(samples(1), before);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
}

TEST_F(BaselineWindow, PeriodicBaselinesFromMarkersAPeriodOrMinutes) {
  const auto stepped = [](int32_t i) { return 2.0f + 0.001f * float(i) + (i >= 700 ? 1.0f : 0.0f); };
  recording(1000, {stepped});
  for (auto [k, c] : {std::pair{1, 900}, {2, 100}, {3, 500}}) {
    MarkersArray[0][k][1] = c;
    MarkersArray[0][k][2] = 'A';
  }
  FileSHORTS[0][kMarkerCountWord] = 3;
  script({"click 8", "type 111 A", "type 112 0", shot("periodic.png"), "click 1"});
  FixTheBASELINE(0);
  for (int32_t i = 1; i <= 501; ++i) ASSERT_NEAR(GetDatum(0, 1, i), 0.0, 1e-5) << i;
  EXPECT_NEAR(GetDatum(0, 1, 700), 0.5, 1e-4);
  EXPECT_NEAR(GetDatum(0, 1, 1000), -0.24996, 1e-4);
  EXPECT_EQ(ScriptCOUNT, 1);
  EXPECT_EQ(ScriptSequenceArray[1][4], 8.0f);
  EXPECT_EQ(ScriptSequenceArray[1][5], float('A'));
  EXPECT_EQ(LastBaselineMarker, 'A');
  EXPECT_NE(CommentContainer[0].find("baseline from markers"), std::string::npos);

  // The replayed step does the same without waiting.
  const auto corrected = samples(1);
  recording(1000, {stepped});
  FileSHORTS[0][kMarkerCountWord] = 3;
  RecordSCRIPT = 0;
  autoscript = ScriptRunOnce = 1;
  FixTheBASELINE(1);
  EXPECT_EQ(samples(1), corrected);
  autoscript = ScriptRunOnce = 0;
  RecordSCRIPT = 1;
  ScriptCOUNT = 0;
  std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);

  // Two characters match nothing: said, nothing logged; then the close box leaves both windows.
  recording(1000, {stepped});
  FileSHORTS[0][kMarkerCountWord] = 3;
  const auto before = samples(1);
  script({"click 8", "type 111 AB", "click 1", "click 1", "dialog 4 5"});
  FixTheBASELINE(0);
  EXPECT_EQ(samples(1), before);
  EXPECT_EQ(CommentContainer[0], "");
  EXPECT_EQ(ScriptCOUNT, 0) << "nothing made, nothing recorded";

  // 45 minutes at 1 s from case 100 of 10,000: points every 2,700 cases; the step is withdrawn, and said.
  recording(10000, {drift});
  FileSHORTS[0][kMarkerCountWord] = 0;
  script(join({{"click 8", "click 3"}, pickAt(100), {"type 113 45", "click 4", "click 1"}}));
  FixTheBASELINE(0);
  for (int32_t i = 1; i <= 10000; ++i) ASSERT_NEAR(GetDatum(0, 1, i), 0.0, 1e-3) << i;
  EXPECT_EQ(ScriptCOUNT, 0);
  EXPECT_EQ(SteppedBaselineInterval, 45.0f);

  // 0.1 minutes at 10 s is no period: refused at once, the window kept.
  recording(1000, {drift});
  qv::recording(0).info.interval = 10;
  const auto flat = samples(1);
  script(join({{"click 8", "click 3"}, pickAt(100), {"type 113 0.1", "click 4", "click 1", "dialog 4 5"}}));
  FixTheBASELINE(0);
  EXPECT_EQ(samples(1), flat);
}

// A "1st Run Manual" replay opens the window on the recorded step: its method is the one
// Return runs, and the cases, typed values or marker and shift start as recorded. Return at
// every stage gives, on a file of another length, what the automatic replay gives.
TEST_F(BaselineWindow, AManualReplayOffersTheRecordedStepAndReturnAppliesIt) {
  const auto signal = [](int32_t i) { return drift(i) + wave(i) + (i >= 600 ? 0.5f : 0.0f); };
  const struct {
    const char* name;
    std::vector<std::string> record;
    std::vector<std::string> shown;  // the fields of the window that waits, at each Return
  } cases[] = {
      {"automatic", {"type 114 40", "click 2", "key 13"}, {"4: 40", "4: 40"}},
      {"typed begin and end",
       {"click 4", "type 111 1.5", "type 112 2.25", "click 11", "key 13"},
       {"4: 15", "4: 15 1.5 2.475", "4: 15"}},
      {"typed constant", {"click 5", "type 112 2.5", "key 13", "key 13"}, {"4: 15", "4: 15 2.5", "4: 15"}},
      {"markers", {"click 8", "type 111 A", "type 112 -3", "click 1"}, {"4: 15", "5: A -3 45"}},
  };
  const auto file = [&](int32_t cases) {
    recording(cases, {signal});
    for (auto [k, c] : {std::pair{1, 150}, {2, 450}, {3, 900}}) {
      MarkersArray[0][k][1] = c;
      MarkersArray[0][k][2] = 'A';
    }
    FileSHORTS[0][kMarkerCountWord] = 3;
  };
  std::vector<std::string> shown;
  const auto view = [&] {
    const int w = waitingWindow();
    std::string v = std::to_string(w) + ":";
    for (int id : {114, 111, 112, 113})
      if (rt::controlExistsIn(w, id)) {
        const std::string text = rt::editTextIn(w, id);
        v += " " + text.substr(text.find_first_not_of(' ') == std::string::npos ? 0 : text.find_first_not_of(' '));
      }
    return v;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordSCRIPT = 1, ScriptCOUNT = 0, autoscript = ScriptRunOnce = 0;
    auto_block = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    file(1000);
    script(c.record);
    FixTheBASELINE(0);
    ASSERT_EQ(ScriptCOUNT, 1);
    const std::vector<float> step(ScriptSequenceArray[1], ScriptSequenceArray[1] + 8);
    RecordSCRIPT = 0;
    autoscript = ScriptRunOnce = 1;
    file(1300);
    FixTheBASELINE(1);
    ASSERT_EQ(ScriptStepFailed, 0);
    const std::vector<float> automatic = samples(1);

    auto_block = 0;
    ScriptRunOnce = 0;
    file(1300);
    shown.clear();
    rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
      shown.push_back(view());
      qvtest::script({shown.size() > 8 ? "key 27" : "key 13"});
    });
    FixTheBASELINE(1);
    rt::script::setWaitHook(nullptr);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(ScriptStepFailed, 0);
    EXPECT_EQ(samples(1), automatic);
    // The method and its cases stay; an automatic line drawn on this file is its own.
    EXPECT_EQ(ScriptSequenceArray[1][4], step[4]);
    EXPECT_EQ(ScriptSequenceArray[1][7], step[7]);
  }
}

// Change Blocks and Scale to Block share the recording and its plot.
using BlockEdits = BaselineWindow;

TEST_F(BlockEdits, ChangeBlocksSetsTheSelectedAndPickedBlocksOnce) {
  recording(1000, {drift});
  const auto before = samples(1);
  prefsArray[kPrefBlockCursor] = 1;
  prefsArray[kPrefSoundLevel] = 26;
  FileSHORTS[0][kBlockStateWord] = 2;
  BeginBlock[0] = 120;
  EndBlock[0] = 340;
  script({"dialog 3 9", shot("set.png"), "shot 9 " + dir + "/setwin.png", "type 101 5", "click 1"});
  BLOCKSET();
  for (int32_t i = 1; i <= 1000; ++i)
    ASSERT_EQ(GetDatum(0, 1, i), i >= 120 && i <= 340 ? 5.0f : before[size_t(i)]) << i;
  EXPECT_EQ(CommentContainer[0], "\r   \u2206  Channel 1, chan 1:  block from 121 to 341 changed to 5");
  EXPECT_EQ(FileSHORTS[0][kBlockStateWord], 2);
  EXPECT_EQ(BeginBlock[0], 120);
  EXPECT_EQ(EndBlock[0], 340);
  EXPECT_EQ(blockvalue, 5.0f);
  ASSERT_TRUE(UNDO());
  EXPECT_EQ(samples(1), before);

  // Two picked blocks, one undo copy; 2.5 is offered back as it was typed.
  recording(1000, {drift});
  FileSHORTS[0][kBlockStateWord] = 0;
  prefsArray[kPrefBlockCursor] = 1;
  CommentContainer[0].clear();
  script({"mouse down 100 200 1000", "mouse up 200 200 1000", "mouse down 500 200 1000", "mouse up 520 200 1000",
          "dialog 3 9", "type 101 -1", "click 1"});
  BLOCKSET();
  for (int32_t i = 1; i <= 1000; ++i)
    ASSERT_EQ(GetDatum(0, 1, i), (i >= 100 && i <= 200) || (i >= 500 && i <= 520) ? -1.0f : before[size_t(i)]) << i;
  EXPECT_EQ(std::count(CommentContainer[0].begin(), CommentContainer[0].end(), '\r'), 2);
  ASSERT_TRUE(UNDO());
  EXPECT_EQ(samples(1), before);

  blockvalue = 2.5f;
  FileSHORTS[0][kBlockStateWord] = 2;
  script({"dialog 3 9", "type 101 abc", "click 1", "click 1", "click 2"});
  BLOCKSET();
  EXPECT_EQ(samples(1), before) << "a letter refused, then Cancel";
  EXPECT_EQ(rt::PSstr(blockvalue), " 2.5");
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
}

// Escape or the close box while blocks are picked ends Change Blocks at once: nothing set, the
// selected block as it was, though another was picked on the way.
TEST_F(BlockEdits, EscapeOrTheCloseBoxWhilePickingEndsChangeBlocksWithNothingChanged) {
  for (const char* way : {"key 27", "dialog 4 9"}) {
    SCOPED_TRACE(way);
    recording(1000, {drift});
    const auto before = samples(1);
    prefsArray[kPrefBlockCursor] = 1;
    FileSHORTS[0][kBlockStateWord] = 2;
    BeginBlock[0] = 120;
    EndBlock[0] = 340;
    script({"mouse down 500 200 1000", "mouse up 520 200 1000", way});
    BLOCKSET();
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    EXPECT_FALSE(rt::windowExists(9));
    EXPECT_EQ(samples(1), before);
    EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
    EXPECT_EQ(FileSHORTS[0][kBlockStateWord], 2);
    EXPECT_EQ(BeginBlock[0], 120);
    EXPECT_EQ(EndBlock[0], 340);
    rt::script::clear();
  }
}

namespace {

// The shown top-level window titled `title`, as the person meets it.
QWidget* shownWindow(const std::string& title) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle().toStdString() == title) return top;
  return nullptr;
}

}  // namespace

// On a desktop "Set Blocks" is the active window from the start: no click activates it. While
// blocks are still picked, the value typed into its field and Return, or a click on "Change
// Block(s) ", set the selected and the picked blocks and close the window; a click on Cancel
// ends it with nothing set.
TEST_F(BlockEdits, ChangeBlocksAppliesByReturnOrItsButtonWhileBlocksArePicked) {
  for (const char* hand : {"Return", "Change Block(s) ", "Cancel"}) {
    SCOPED_TRACE(hand);
    recording(1000, {drift});
    const auto before = samples(1);
    prefsArray[kPrefBlockCursor] = 1;
    FileSHORTS[0][kBlockStateWord] = 2;
    BeginBlock[0] = 120;
    EndBlock[0] = 340;
    script({"mouse down 500 200 1000", "mouse up 520 200 1000"});
    bool handed = false;
    rt::script::setWaitHook([&](rt::script::Wanted what, rt::RecordKind) {
      if (what != rt::script::Wanted::Action) return;
      if (handed) return rt::script::fail("Set Blocks waits on after " + std::string(hand));
      handed = true;
      QWidget* w = shownWindow("Set Blocks (Channel 1) ");
      ASSERT_NE(w, nullptr);
      QLineEdit* value = w->findChild<QLineEdit*>();
      ASSERT_NE(value, nullptr);
      rt::script::setActive(false);
      value->selectAll();
      QTest::keyClicks(value, "5");
      if (std::string(hand) == "Return") {
        QTest::keyClick(value, Qt::Key_Return);
      } else {
        for (QPushButton* b : w->findChildren<QPushButton*>())
          if (b->text().toStdString() == hand) QTest::mouseClick(b, Qt::LeftButton);
      }
      rt::script::setActive(true);
    });
    BLOCKSET();
    rt::script::setWaitHook(nullptr);
    EXPECT_TRUE(handed);
    EXPECT_FALSE(rt::windowExists(9));
    const bool set = std::string(hand) != "Cancel";
    for (int32_t i = 1; i <= 1000; ++i)
      ASSERT_EQ(GetDatum(0, 1, i), set && ((i >= 120 && i <= 340) || (i >= 500 && i <= 520)) ? 5.0f : before[size_t(i)])
          << i;
    EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], set ? 1 : 0);
    rt::script::clear();
  }
}

TEST_F(BlockEdits, ScaleToBlockMapsTheActiveChannelsBlockRange) {
  // Block 101..105 holds 2..6; case 1 holds 10.
  const auto ramp = [](int32_t i) { return i == 1 ? 10.0f : i >= 101 && i <= 105 ? float(i - 99) : 4.0f; };
  recording(1000, {ramp, [](int32_t i) { return float(i); }});
  const auto before = samples(1);
  FileSHORTS[0][kBlockStateWord] = 2;
  BeginBlock[0] = 101;
  EndBlock[0] = 105;
  chanB = 2;  // the block window shows another channel: its range must not be used
  script({"type 1 100", "type 2 0", "click 113", "click 111", "click 111", "shot 4 " + dir + "/scale.png",
          "click 110"});
  BLOCKSCALE(0, 0);
  EXPECT_FLOAT_EQ(GetDatum(0, 1, 102), 25);
  EXPECT_FLOAT_EQ(GetDatum(0, 1, 105), 100);
  EXPECT_EQ(GetDatum(0, 1, 1), 10.0f) << "block only";
  EXPECT_EQ(std::count(CommentContainer[0].begin(), CommentContainer[0].end(), '\r'), 1);
  EXPECT_EQ(ScriptSequenceArray[1][1], 41.0f);
  EXPECT_EQ(ScriptSequenceArray[1][8], 1.0f);

  // The whole file, 10 and 5; the close box undoes it and nothing is logged.
  recording(1000, {ramp});
  FileSHORTS[0][kBlockStateWord] = 2;
  BeginBlock[0] = 101;
  EndBlock[0] = 105;
  CommentContainer[0].clear();
  script({"type 1 10", "type 2 5", "click 111", "dialog 4 4"});
  BLOCKSCALE(0, 0);
  EXPECT_EQ(samples(1), before);
  EXPECT_EQ(CommentContainer[0].find("Block scale"), std::string::npos);
  FileSHORTS[0][kBlockStateWord] = 2;
  BeginBlock[0] = 101;
  EndBlock[0] = 105;
  script({"type 1 100", "type 2 0", "click 111", "click 112"});
  BLOCKSCALE(0, 0);
  EXPECT_FLOAT_EQ(GetDatum(0, 1, 1), 200);

  // A flat block and no block are refused.
  recording(1000, {[](int32_t) { return 3.0f; }});
  const auto flat = samples(1);
  FileSHORTS[0][kBlockStateWord] = 2;
  BeginBlock[0] = 1;
  EndBlock[0] = 50;
  script({"click 1"});  // each refusal is said in a warning
  BLOCKSCALE(1, 0);
  FileSHORTS[0][kBlockStateWord] = 0;
  script({"click 1"});
  BLOCKSCALE(1, 0);
  EXPECT_EQ(samples(1), flat);
}

// Limits that are not numbers keep the window up after Return, and the step and the log record
// the scaling that was applied, not limits typed afterwards and never applied.
TEST_F(BlockEdits, ScaleToBlockRecordsTheScalingItApplied) {
  const auto ramp = [](int32_t i) { return i == 1 ? 10.0f : i >= 101 && i <= 105 ? float(i - 99) : 4.0f; };
  recording(1000, {ramp});
  FileSHORTS[0][kBlockStateWord] = 2;
  BeginBlock[0] = 101;
  EndBlock[0] = 105;
  script({"type 1 100", "type 2 0", "click 113", "click 111", "type 1 abc", "key 13", "click 1", "type 1 50",
          "click 112"});
  BLOCKSCALE(0, 0);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_FALSE(rt::windowExists(4));
  EXPECT_FLOAT_EQ(GetDatum(0, 1, 105), 100);
  EXPECT_FLOAT_EQ(GetDatum(0, 1, 102), 25);
  EXPECT_EQ(ScriptSequenceArray[1][6], 100.0f);
  EXPECT_EQ(ScriptSequenceArray[1][7], 0.0f);
  EXPECT_EQ(ScriptSequenceArray[1][8], 1.0f);
  EXPECT_NE(CommentContainer[0].find("scale 100 to 0"), std::string::npos) << CommentContainer[0];
}

TEST_F(BlockEdits, AReplayedScalingRunsAtOnceOverTheBlockOrTheFile) {
  const auto ramp = [](int32_t i) { return i == 1 ? 10.0f : i >= 101 && i <= 105 ? float(i - 99) : 4.0f; };
  RecordSCRIPT = 0;
  autoscript = ScriptRunOnce = 1;
  float* step = ScriptSequenceArray[2];
  for (auto [mode, onlyBlock, caseOne] : {std::tuple{0, 1, 10.0f}, {0, 0, 200.0f}, {1, 0, 10.0f}}) {
    recording(1000, {ramp});
    FileSHORTS[0][kBlockStateWord] = 2;
    BeginBlock[0] = 101;
    EndBlock[0] = 105;
    step[1] = 41;
    step[5] = float(mode);
    step[6] = 100;
    step[7] = 0;
    step[8] = float(onlyBlock);
    BLOCKSCALE(0, 2);
    EXPECT_FLOAT_EQ(GetDatum(0, 1, 102), 25) << mode;
    EXPECT_FLOAT_EQ(GetDatum(0, 1, 1), caseOne) << mode << onlyBlock;
    EXPECT_FALSE(rt::windowExists(4));
  }
}
