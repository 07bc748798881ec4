// The closed-chamber factor, and its window opened from the interval scans.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/core_files.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/respirometry_settings.h"
#include "core/view_state.h"
#include "respirometry/commands.h"
#include "respirometry/constant_volume.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

// The fields run chamber volume (ml), elapsed time, pressure (torr), temperature (deg C) and R.H.
// (%), as the refusal words below confirm.
ChamberDescription chamber(float h, float celsius) { return {1000.0f, 10.0f, 760.0f, celsius, h}; }

TEST(ConstantVolume, FactorRemovesTheWaterVapourOfTheChamberAir) {
  struct Case {
    float h, celsius;
    double dry, factor;
  };
  // The vapour is h % of the saturation pressure: 17.53707 torr at 20 C, 47.03281 at 37 C.
  const Case cases[] = {{0, 0, 1000.0, 100.0}, {50, 20, 988.4625, 92.10251}, {100, 37, 938.1147, 82.62003}};
  // At 50 % and 20 C the vapour is 8.7685 torr, so the dry volume is 1000 × 751.23 / 760 = 988.46
  // ml; times about 0.9318 to bring it to 0 C, divided by the 10 minutes, the factor is 92.10.
  for (const Case& c : cases) {
    EXPECT_NEAR(dryChamberVolume(chamber(c.h, c.celsius)), c.dry, c.dry * 2e-4) << c.h;
    EXPECT_NEAR(stpFactor(chamber(c.h, c.celsius)), c.factor, c.factor * 1e-5) << c.h;
  }
}

TEST(ConstantVolume, DescriptionsThatGiveNoFactorAreNamed) {
  struct Case {
    ChamberDescription c;
    const char* word;
  };
  // Each description breaks one rule: a time of zero or less, zero volume, zero or NaN pressure, a
  // temperature at -273.16, or an R.H. outside 0 to 100.
  const Case cases[] = {{{1000, 0, 760, 20, 0}, "elapsed time"},     {{1000, -1, 760, 20, 0}, "elapsed time"},
                        {{0, 10, 760, 20, 0}, "chamber volume"},     {{1000, 10, 0, 20, 0}, "pressure"},
                        {{1000, 10, 760, -273.16f, 0}, "temperature"}, {{1000, 10, 760, 20, 101}, "R.H."},
                        {{1000, 10, 760, 20, -1}, "R.H."},           {{1000, 10, NAN, 20, 0}, "pressure"}};
  for (const Case& c : cases) {
    const auto p = chamberProblem(c.c);
    ASSERT_TRUE(p) << c.word;
    // The problem text must name the offending field.
    EXPECT_NE(p->find(c.word), std::string::npos) << *p;
  }
  EXPECT_FALSE(chamberProblem(chamber(100, 37)));
}

class ConstantVolumeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    coretest::makeFile(0, 2, 20);
    TheFileInUse = 0;
    ActiveChannel = 1;
    // These stored values become the window's starting fields, so a Done with nothing typed
    // recomputes from them.
    recording(0).info = {
        .interval = 1, .flow = 100, .flowTemperature = 25, .pressure = 750, .effectiveVolume = 500, .bodyMass = 30};
    // A factor of 1 makes any stored result visible.
    STPfactor[0] = 1.0f;
    Tminutes = 0.0f;
    startRH = 0.0f;
    GasType = 1;
  }
  void TearDown() override { FreeFileSlot(0); }
};

TEST_F(ConstantVolumeWindow, DoneStoresTheChamberAndTheFactor) {
  // Fields 101 to 104 and 108 take the same chamber as the 50 % at 20 C case above; control 50 is
  // Done.
  qvtest::script({"type 101 1000", "type 102 10", "type 103 760", "type 104 20", "type 108 50", "click 50"});
  ConstantVolumeRespirometry();
  EXPECT_NEAR(STPfactor[0], 92.1031f, 1e-3);
  EXPECT_EQ(recording(0).info.effectiveVolume, 1000.0f);
  EXPECT_EQ(recording(0).info.pressure, 760.0f);
  EXPECT_EQ(recording(0).info.flowTemperature, 20.0f);
  EXPECT_EQ(startRH, 50.0f);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
  EXPECT_FALSE(rt::windowExists(16));
}

TEST_F(ConstantVolumeWindow, AStoredTimeOfZeroOpensAsOneAndUnchangedWordsLeaveNoMark) {
  qvtest::script({"shot 16 /dev/null", "click 50"});
  ConstantVolumeRespirometry();
  // A stored time of zero would divide the factor by zero, so the window offers 1.
  EXPECT_EQ(Tminutes, 1.0f);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
  // At 750 torr, 25 C and 0 % R.H. this is about 452.0.
  EXPECT_NEAR(STPfactor[0], 500.0f * 273.16f / 298.16f * 750.0f / 760.0f, 1e-2);
}

// Only the field that takes the typing shows its text selected, not all eight.
TEST_F(ConstantVolumeWindow, OneFieldShowsItsTextSelected) {
  int selected = -1;
  // The hook runs when the window waits for input; it counts the selections only at the first
  // wait, then queues Done so the call returns.
  rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
    if (selected < 0) {
      selected = 0;
      for (int id = 101; id <= 108; ++id) selected += !rt::editSelectionIn(16, id).empty();
    }
    qvtest::script({"click 50"});
  });
  ConstantVolumeRespirometry();
  rt::script::setWaitHook(nullptr);
  EXPECT_LE(selected, 1);
}

TEST_F(ConstantVolumeWindow, BadFieldsAreRefusedAndTheWindowStays) {
  for (const char* typed : {"type 102 0", "type 103 0", "type 103 abc", "type 105 abc", "type 108 120"}) {
    STPfactor[0] = 1.0f;
    // The first Done is refused (the warning's OK), the field mended, the second Done stores.
    qvtest::script({typed, "click 50", "click 1", "type 102 10", "type 103 760", "type 105 20.95", "type 108 0",
                    "click 50"});
    ConstantVolumeRespirometry();
    // Nothing left queued shows the refusal kept the window open for the mending steps.
    EXPECT_EQ(rt::script::pendingCount(), 0u) << typed;
    // Temperature stays at 25 C and R.H. at 0, so about 45.81.
    EXPECT_NEAR(STPfactor[0], 500.0f * 273.16f / 298.16f / 10.0f, 1e-3) << typed;
    EXPECT_EQ(recording(0).info.pressure, 760.0f);
  }
}

}  // namespace
