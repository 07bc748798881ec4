// The cost options and the windows they open, driven by scripted input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "calculators/sun_cycle.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/prefs_file.h"
#include "core/prefs_record.h"
#include "runtime/sound.h"
#include "runtime/windows.h"
#include "support/qvtest.h"
#include "thermoreg/commands.h"
#include "thermoreg/cost_option_values.h"
#include "thermoreg/option_windows.h"

using namespace qv;

namespace {

class CostOptions : public ::testing::Test {
 protected:
  // Names of the sounds played, in order, across the whole test.
  std::vector<std::string> heard;
  int convectionOK = -1;  // "Selection OK" as the last click in window 1201 found it
  // State of button 3 in the rejection window, as the last click found it.
  int rejectionWind = -1;
  void SetUp() override {
    qvtest::resetRuntime();
    for (int s = 0; s < kSlots; ++s) FreeFileSlot(s);
    // Preferences are saved into a fresh temporary folder for each test.
    setPreferencesPaths(installedPreferencesPath(), qvtest::tempDir("thermoreg") + "/QVprefs.QVpr");
    GiveDefaults();
    // Clears the event state an earlier test may have left set.
    action = eventID = 0;
    gQuitPending = false;
    TheFileInUse = -1;
    prefsArray[kPrefSoundLevel] = 20;
    // A click sound marks each scripted click. The observer samples the buttons of any open window
    // at that moment, so a test can check a state that existed only while TregCostOptions was
    // running.
    rt::setSoundObserver([this](const std::string& name) {
      heard.push_back(name);
      if (name != "click.mp3") return;
      if (rt::windowExists(kConvectionWindow)) convectionOK = rt::buttonStateIn(kConvectionWindow, 50);
      if (rt::windowExists(kRejectionWindow)) rejectionWind = rt::buttonStateIn(kRejectionWindow, 3);
    });
  }
  // The observer captures `this`, so it is removed before the fixture is destroyed.
  void TearDown() override { rt::setSoundObserver(nullptr); }
};

// Eleven texts the check accepts. Each case below changes one member and leaves the rest as they
// are.
CostOptionTexts validTexts() { return {"2", "44", "1.4", "12", "2", "2.2", "6", "18", "0", "0", "37"}; }

}  // namespace

TEST(CostOptionValuesCheck, ClampsAndRefusals) {
  CostOptionTexts t = validTexts();
  // Out-of-range values are clamped instead of refused: a q10 of 7 becomes 5, an entry time of 0
  // becomes 0.5, a default Tb of 0 becomes 37, and a max active Tb of 43.9 becomes 43.
  t.q10 = "7", t.entryTime = "0", t.defaultTb = "0", t.maxActiveTb = "43.9";
  CostOptionsCheck c = checkCostOptions(t);
  ASSERT_TRUE(c.values);
  EXPECT_EQ(c.values->q10, 5.0f);
  EXPECT_EQ(c.values->entryTime, 0.5f);
  EXPECT_EQ(c.values->defaultTb, 37.0f);
  EXPECT_EQ(c.values->maxActiveTb, 43);
  // The lower clamp: a q10 of 0.5 becomes 1.
  t.q10 = "0.5";
  EXPECT_EQ(checkCostOptions(t).values->q10, 1.0f);
  const struct {
    std::string CostOptionTexts::*member;
    const char* text;
    const char* field;
    const char* reason;
  } refused[] = {
      {&CostOptionTexts::dawn, "25", "Dawn is at", "must be 0 to 24 hours"},
      {&CostOptionTexts::dusk, "-1", "Dusk is at", "must be 0 to 24 hours"},
      {&CostOptionTexts::startLag, "-2", "Torpor Start Lag (hours):", "must be 0 hours or more"},
      {&CostOptionTexts::conductanceFactor, "0", "-X Higher in Active Phase", "must be above 0"},
      {&CostOptionTexts::conductanceFactor, "1e35", "-X Higher in Active Phase", "must be 1E+30 or less"},
      {&CostOptionTexts::entryTime, "30", "Entry, arousal tme (hr):", "must be 0 to 24 hours"},
      {&CostOptionTexts::minimumTorporTb, "abc", "Minimum Tb", "is not a number: \"abc\" is not a number"},
      {&CostOptionTexts::q10, "", "Torpor Q10:", "is not a number: Nothing was typed"},
      {&CostOptionTexts::tbChange, "1e35", "\u00B0C warmer when active", "must be 1E+30 or less"},
      {&CostOptionTexts::defaultTb, "-1e35", "If Tb Is Missing, Set Tb To:", "must be -1E+30 or more"},
  };
  // Starting each case from the valid texts makes the changed member the only one the refusal can
  // name.
  for (const auto& r : refused) {
    CostOptionTexts bad = validTexts();
    bad.*r.member = r.text;
    c = checkCostOptions(bad);
    EXPECT_FALSE(c.values) << r.text;
    EXPECT_EQ(c.field, r.field);
    EXPECT_EQ(c.reason, r.reason) << r.text;
  }
}

TEST_F(CostOptions, DoneStoresTypedValuesAndRefusalsKeepTheWindow) {
  // The typed 7, 0 and 0 come back clamped as in checkCostOptions. Click 10 is Done, which closes
  // the window.
  qvtest::script({"type 168 7", "type 165 0", "type 140 0", "type 110 5.5", "click 10"});
  TregCostOptions();
  EXPECT_EQ(TorporQ10, 5.0f);
  EXPECT_EQ(TorporEntryTime, 0.5f);
  EXPECT_EQ(DefaultTb, 37.0f);
  EXPECT_EQ(DaytimeStart, 5.5f);
  EXPECT_FALSE(rt::windowExists(kCostOptionsWindow));
  // A dawn of 25 is refused by name (the warning's OK), the window stays and takes a good one.
  qvtest::script({"type 110 25", "type 133 -2", "click 10", "click 1", "type 110 7", "type 133 1", "click 10"});
  TregCostOptions();
  EXPECT_EQ(DaytimeStart, 7.0f);
  EXPECT_EQ(TorporStartLag, 1.0f);
  // A factor of 0 and the text "abc" are each refused and the warning is dismissed; the window
  // then takes 1.6.
  qvtest::script({"type 802 0", "dialog 4 99", "click 1", "type 802 abc", "click 10", "click 1", "type 802 1.6",
                  "click 10"});
  TregCostOptions();
  EXPECT_EQ(ActivePhaseConductanceIncrease, 1.6f);
}

TEST_F(CostOptions, SwitchesChangeAtOnce) {
  // The defaults must have torpor on, so the click can be seen switching it off.
  ASSERT_EQ(UseTorpor, 1);
  qvtest::script({"click 2", "click 9", "click 7", "click 700", "click 10"});
  TregCostOptions();
  EXPECT_EQ(CalculationsCanUseTorpor, 0);
  EXPECT_EQ(UseTorpor, 0);
  EXPECT_EQ(dayActive, 0);
  EXPECT_EQ(BMRinWatts, 1);
  EXPECT_EQ(ComputeDawnAndDusk, 1);
  // The saved settings come back as they were stored.
  const std::vector<uint8_t> bytes = EncodePreferences();
  const float q10 = TorporQ10;
  GiveDefaults();
  ApplyPreferencesRecord(bytes);
  EXPECT_EQ(CalculationsCanUseTorpor, 0);
  EXPECT_EQ(dayActive, 0);
  EXPECT_EQ(BMRinWatts, 1);
  EXPECT_EQ(TorporQ10, q10);
}

TEST_F(CostOptions, WindNeedsAChannelAndLeavesTheTableColumns) {
  // Slot 0 holds a file with 10 cases and 4 channels, and wind starts with no channel and unused.
  TheFileInUse = 0;
  FileSHORTS[0][kInUseWord] = 1;
  nCases[0] = 10;
  nChannels[0] = 4;
  prefsArray[kPrefWindChannel] = 0, prefsArray[kPrefWindUsed] = 0;
  qvtest::script({"click 25", "click 52", "click 51", "dialog 4 1300", "dialog 4 1201", "click 10"});
  TregCostOptions();
  EXPECT_EQ(convectionOK, 0);  // "Yes" without a channel
  EXPECT_EQ(prefsArray[kPrefWindUsed], 1);
  qvtest::script({"click 25", "click 3", "click 50", "click 888", "click 10", "click 10"});
  TregCostOptions();
  EXPECT_EQ(prefsArray[kPrefWindChannel], 3);
  // The rule's value before the clicks, so the check can see it flip either way.
  const int16_t shadeRule = prefsArray[kPrefRejectNoShadeTa];
  qvtest::script({"click 25", "click 53", "click 50", "click 888", "click 1", "click 10", "click 10"});
  TregCostOptions();
  EXPECT_EQ(prefsArray[kPrefWindUsed], 0);
  EXPECT_EQ(rejectionWind, 0);  // dimmed while wind is off
  EXPECT_EQ(prefsArray[kPrefRejectNoShadeTa], shadeRule ? 0 : 1);
}

TEST_F(CostOptions, LocationCommitsOnlyOnDoCalculations) {
  // The position starts at 40 N, 105 W with dawn and dusk computed.
  latitude = 40.0f, longitude = 105.0f, northLatitude = 1, westLongitude = 1;
  ComputeDawnAndDusk = 1;
  qvtest::script({"click 701", "type 1 40", "click 102", "type 2 105", "click 103", "click 241", "click 10"});
  TregCostOptions();
  EXPECT_EQ(latitude, -40.0f);
  EXPECT_EQ(northLatitude, 0);
  EXPECT_TRUE(sunTableHolds(-40.0f, 105.0f));
  // Index 172 falls near the June solstice, which is winter at 40 S. Sunrise plus daylight gives
  // sunset: 7.3715 + 9.3223 = 16.6938, which matches 16.6937 to rounding.
  EXPECT_NEAR(SunCycleArray[172].daylight, 9.3223f, 1e-4f);
  EXPECT_NEAR(SunCycleArray[172].sunrise, 7.3715f, 1e-4f);
  EXPECT_NEAR(SunCycleArray[172].sunset, 16.6937f, 1e-4f);
  EXPECT_TRUE(rt::windowExists(777));
  // The sun-cycle window stays open after the run and must be closed before the next script.
  rt::closeWindow(777);
  // A map pick and the close box: the position stays.
  qvtest::script({"click 701", "click 242", "mouse down 810 570 778", "mouse up 810 570 778", "click 20",
                  "dialog 4 190", "click 10"});
  TregCostOptions();
  EXPECT_EQ(latitude, -40.0f);
  EXPECT_EQ(longitude, 105.0f);
  EXPECT_EQ(northLatitude, 0);
  EXPECT_EQ(westLongitude, 1);
}
