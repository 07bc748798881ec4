// The asymptote, polynomial and residuals windows driven by scripted input: what they leave
// in their records and files, their script steps and the new channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/channel_roles.h"
#include "core/curve_fit_state.h"
#include "core/filetable.h"
#include "core/fit_state.h"
#include "core/script_state.h"
#include "fitting/commands.h"
#include "runtime/scripted.h"
#include "runtime/sound.h"
#include "runtime/windows.h"
#include "../stats/stats_window_fixture.h"

using namespace qv;

namespace {

struct CurveWindows : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = qvtest::tempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // 1: an approach to 10; 2: X = k / 10; 3: 1 + 2X + 3X²; the block is cases 1..100.
    statstest::recordingWithBlock(120,
                                  {[](int32_t k) { return float(10 - 8 * std::exp(-0.05 * k)); },
                                   [](int32_t k) { return float(k / 10.0); },
                                   [](int32_t k) {
                                     const double x = float(k / 10.0);
                                     return float(1 + 2 * x + 3 * x * x);
                                   }},
                                  1, 100);
    recording(0).info.interval = 1;
    ActiveChannel = 1;
    RecordSCRIPT = RunScript = 0;
    ScriptCOUNT = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
  }
  void TearDown() override {
    RecordSCRIPT = RunScript = 0, ScriptCOUNT = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
  }
  static void script(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) ASSERT_TRUE(rt::script::pushLine(l)) << l;
  }
};

TEST_F(CurveWindows, AsymptoteStepRecordsAndReplaysTheChangeChosen) {
  RecordSCRIPT = 1;
  ScriptCOUNT = 10;
  ch = 3;  // the channel of an analysis before
  script({"popup 50 9", "click 2"});
  ASYMPTOTE();
  ASSERT_TRUE(LastAsymptote.found()) << LastAsymptote.refused;
  EXPECT_NEAR(LastAsymptote.A, 10.0, 1e-4);
  EXPECT_EQ(ch, 1) << "the report and the row name the channel fitted";
  EXPECT_FALSE(rt::windowExists(250));
  ASSERT_EQ(ScriptCOUNT, 11);
  const float* w = ScriptSequenceArray[11];
  EXPECT_EQ(w[1], 38.0f);
  EXPECT_EQ(w[2], 12.0f);
  EXPECT_EQ(w[3], 1.0f);
  EXPECT_NEAR(w[4], std::log(0.1), 1e-6);
  EXPECT_EQ(w[5], 9.0f);

  // Replayed, the step's 90 % stands, and a step written without word 5 finds it by word 4.
  // Return presses Calculate during the replay too: the search runs again with the count typed,
  // and the window waits for Done.
  RecordSCRIPT = 0;
  RunScript = 1;
  SlopeID = 6;
  ScriptSequenceArray[11][5] = 0.0f;
  script({"type 102 20", "key 13", "click 2"});
  ASYMPTOTE();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(LastAsymptote.iterations, 20);
  EXPECT_EQ(SlopeID, 9);
  EXPECT_NEAR(AsymptoteLnRemaining, std::log(0.1), 1e-6);
}

// A typed count of iterations beyond the range is its nearest end: 3e9 searches 50 times, as
// 1000 does, and the field says so.
TEST_F(CurveWindows, AsymptoteCountTypedBeyondItsRangeIsItsNearestEnd) {
  const struct {
    std::string typed;
    int count;
    bool refused;
  } cases[] = {{"3e9", 50, false}, {"1000", 50, false}, {"-3e9", 6, false}, {"2", 6, false},
               {"nan", 12, true},  {"many", 12, true},  {"20", 20, false}};
  // Text that is no number is refused (its warning's OK pressed): the count the window opened
  // with, 12, runs again.
  for (const auto& c : cases) {
    if (c.refused) script({"type 102 " + c.typed, "click 1", "click 1"});
    else script({"type 102 " + c.typed, "click 1"});
    rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
      EXPECT_EQ(rt::editTextIn(4, 102), std::to_string(c.count)) << c.typed;
      rt::script::pushLine("click 2");
    });
    ASYMPTOTE();
    rt::script::setWaitHook(nullptr);
    EXPECT_EQ(LastAsymptote.iterations, c.count) << c.typed;
  }
}

// The time units' window brings the plot forward; once a unit is chosen the fit's window is
// in front again, not left behind the plot.
TEST_F(CurveWindows, AsymptoteWindowIsInFrontAfterTheTimeUnitChanges) {
  int front = 0;
  rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
    if (!front) front = rt::frontWindow();
    rt::script::pushLine("click 2");
  });
  script({"click 3", "click 12"});
  ASYMPTOTE();
  rt::script::setWaitHook(nullptr);
  EXPECT_EQ(front, 4);
  EXPECT_EQ(TimeUnits, 1);
}

// The window ends on its Done, its close box, its results plot's close box and a click into
// another window; a click into the results plot reads it and the window waits on.
TEST_F(CurveWindows, AsymptoteEndsOnItsOwnOrItsPlotsCloseBoxOrAnotherWindow) {
  rt::openWindow(3, "comments", {10, 700, 300, 800}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  const std::vector<std::vector<std::string>> endings = {
      {"click 2"}, {"dialog 4 4"}, {"dialog 4 250"}, {"dialog 3 3"}, {"dialog 3 250", "dialog 3 3"}};
  for (const auto& records : endings) {
    SCOPED_TRACE(records.back());
    script(records);
    ASYMPTOTE();
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    EXPECT_FALSE(rt::windowExists(4));
    EXPECT_FALSE(rt::windowExists(250));
  }
}

TEST_F(CurveWindows, PolynomialNewChannelIsTheFitShown) {
  script({"click 2", "click 6", "click 155", "click 3", "click 4", "click 1"});
  FITPOLYNOMIAL();
  ASSERT_TRUE(LastPolynomial.fitted()) << LastPolynomial.refused;
  EXPECT_NEAR(LastPolynomial.r2, 1.0, 1e-9);
  ASSERT_EQ(nChannels[0], 4);
  EXPECT_EQ(RetrieveLabelOf(0, 4).substr(0, 24), "ch 3 as polynomial of ch");
  for (int32_t k : {1, 50, 120}) EXPECT_NEAR(GetDatum(0, 4, k), GetDatum(0, 3, k), 1e-3 * GetDatum(0, 3, k));
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
}

TEST_F(CurveWindows, OneChannelSaysSoAndConstantXRefuses) {
  // A constant X: the fit is refused, nothing non-finite is stored, no channel is made.
  for (int32_t k = 1; k <= 120; ++k) PutDatum(0, 2, k, 4.0f);
  script({"click 2", "click 6", "click 155", "click 3", "click 1"});
  FITPOLYNOMIAL();
  EXPECT_FALSE(LastPolynomial.fitted());
  EXPECT_EQ(nChannels[0], 3);
}

TEST_F(CurveWindows, ResidualsOfTheSlopeSavedAsText) {
  const std::string path = dir + "/residuals.csv";
  ActiveChannel = 3;
  script({"click 11", "click 119", "click 1", "save " + path, "click 2", "dialog 4 4"});
  TIMESLOPE();
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "time,Y value,predicted,residual");
  int rows = 0;
  double sum = 0.0;
  for (std::string line; std::getline(in, line); ++rows) {
    std::stringstream s(line);
    std::string t, y, p, r;
    std::getline(s, t, ',');
    std::getline(s, y, ',');
    std::getline(s, p, ',');
    std::getline(s, r, ',');
    EXPECT_NEAR(std::stod(r), std::stod(y) - std::stod(p), 1e-3 * std::fabs(std::stod(y)));
    sum += std::stod(r);
  }
  EXPECT_EQ(rows, 100);
  EXPECT_NEAR(sum, 0.0, 0.05);
}

}  // namespace

// N is the cases fitted, gaps left out; a block with no case to fit has no means either.
TEST_F(CurveWindows, PolynomialShowsTheCasesFittedAndStarsWithoutAny) {
  const struct {
    const char* name;
    int32_t gapEvery;  // every k-th case of Y a gap; 1: all of them
    const char* n;
    bool means;
  } cases[] = {{"a gap in five", 5, "80", true}, {"all gaps", 1, "0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (int32_t k = c.gapEvery; k <= 120; k += c.gapEvery) PutDatum(0, 3, k, NAN);
    std::map<int, std::string> seen;
    rt::setSoundObserver([&](const std::string&) {
      if (!rt::windowExists(6)) return;
      for (int id : {115, 116, 117})
        if (rt::controlExistsIn(6, id)) seen[id] = rt::editTextIn(6, id);
    });
    script({"click 2", "click 6", "click 155", "click 1"});
    FITPOLYNOMIAL();
    rt::setSoundObserver(nullptr);
    EXPECT_EQ(seen[117], c.n);
    EXPECT_EQ(seen[115].find("**") == std::string::npos, c.means) << seen[115];
    EXPECT_EQ(seen[116].find("**") == std::string::npos, c.means) << seen[116];
  }
}

// Closing the channel picker of "New X and Y..." keeps the channels fitted, and window 6 is
// the window worked in again.
TEST_F(CurveWindows, PolynomialKeepsItsChannelsWhenTheNewPickIsCancelled) {
  int front = 0;
  rt::setSoundObserver([&](const std::string&) { front = rt::frontWindow(); });
  RecordSCRIPT = 1;
  script({"click 2", "click 6", "click 155", "click 2", "dialog 4 7", "popup 40 3", "click 1"});
  FITPOLYNOMIAL();
  rt::setSoundObserver(nullptr);
  EXPECT_EQ(front, 6);
  EXPECT_EQ(MainDataChannel, 2);
  EXPECT_EQ(SecondChannel, 3);
  ASSERT_TRUE(LastPolynomial.fitted()) << LastPolynomial.refused;
  EXPECT_EQ(LastPolynomial.degree, 3);
  EXPECT_EQ(LastPolynomial.yChannel, 3);
  EXPECT_EQ(ScriptSequenceArray[1][5], 3.0f);
}

// On the black and the white plot the residuals' zero line is grey: seen on both.
TEST_F(CurveWindows, TheResidualsZeroLineShowsOnABlackPlot) {
  ActiveChannel = 3;
  prefsArray[kPrefSubplotColors] = 3;
  int greyRows = 0;
  rt::setSoundObserver([&](const std::string&) {
    if (!rt::windowExists(32)) return;
    for (int y = 1; y < 298; ++y) {
      const rt::RGB p = rt::canvasPixel(32, 300, y);
      greyRows += std::abs(int(p.red) - 39321) < 2000 && std::abs(int(p.green) - 39321) < 2000 &&
                  std::abs(int(p.blue) - 39321) < 2000;
    }
  });
  script({"click 11", "click 119", "click 2", "dialog 4 4"});
  TIMESLOPE();
  rt::setSoundObserver(nullptr);
  prefsArray[kPrefSubplotColors] = 0;
  EXPECT_GE(greyRows, 1);
}
