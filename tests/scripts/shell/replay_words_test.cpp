// A replayed step's words as the operations take them: every digit of a value the window of a
// "1st Run Manual" replay shows rounded, and words out of their range refused as damaged.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/change_mark.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "core/fit_state.h"
#include "script_fixture.h"
#include "scripts/replay_table.h"

using namespace qv;
using scripttest::putSamples;
using scripttest::samplesOf;

namespace {

using Words = std::array<float, kScriptWords>;

class ReplayWords : public scripttest::ScriptTest {
 protected:
  std::vector<float> original;
  void SetUp() override {
    ScriptTest::SetUp();
    RegisterReplayOperations();
    prefsArray[kPrefQuietScripts] = 1;  // quiet runs
    // Channel 1 near 100, with readings of 10.000001 (a reference just under a cutoff of
    // 10.0000019, not under the 10 its field shows) and of 101 (just above an upper limit of
    // 100.999992, not above the 101 shown).
    for (int32_t k = 0; k <= nCases[0]; ++k) PutDatum(0, 1, k, 100.0f + float(k % 5) * 0.25f);
    for (int32_t k : {20, 21, 22, 60}) PutDatum(0, 1, k, 10.000001f);
    for (int32_t k : {35, 36, 70}) PutDatum(0, 1, k, 101.0f);
    original = samplesOf(0);
  }
  void TearDown() override {
    RegisterReplayOperations();
    prefsArray[kPrefQuietScripts] = 0;
    ScriptTest::TearDown();
  }
  // Step 1 alone, with `words`; replays it on the file as it was: automatically, or in a
  // "1st Run Manual" run answered by `records`. The samples it leaves.
  std::vector<float> replay(const Words& words, bool manual, std::initializer_list<const char*> records) {
    putSamples(0, original);
    FileSHORTS[0][kChangeMarkWord] = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    std::memcpy(ScriptSequenceArray[1], words.data(), sizeof(float) * kScriptWords);
    RunScript = 1, autoscript = 1, ScriptRunOnce = manual ? 0 : 1;
    ScriptStepFailed = 0;
    drive(records, [] { DOSCRIPT(); });
    EXPECT_EQ(ScriptStepFailed, 0);
    return samplesOf(0);
  }
  static Words stepWords() {
    Words w{};
    std::memcpy(w.data(), ScriptSequenceArray[1], sizeof(float) * kScriptWords);
    return w;
  }
};

Words step(int code, std::initializer_list<std::pair<int, float>> set) {
  Words w{};
  w[1] = float(code);
  for (auto [k, v] : set) w[size_t(k)] = v;
  return w;
}

// The value as its field shows it, read back: what a window that rounds would apply.
float rounded(float v) { return float(rt::PSval(rt::PSstr(v))); }

}  // namespace

// A step whose values have more digits than their fields show: Return in the manual run's
// window gives, bit for bit, the automatic run's data, and the step keeps its words. The same
// step with its values rounded gives other data (the file tells the two apart).
TEST_F(ReplayWords, AManualReplayKeepsEveryDigitOfTheStep) {
  const struct {
    const char* what;
    Words words;
    std::vector<int> long_;  // the words that hold more digits than their fields show
    std::initializer_list<const char*> manual;
  } cases[] = {
      {"transformation a + b * X^c",
       step(11, {{4, 5}, {8, 1234.5678f}, {9, 0.987654321f}, {10, 1.0000001f}, {11, 1}, {15, 5}}),
       {8, 9, 10},
       {"key 13", "click 159"}},
      {"reference removal, fixed value", step(40, {{4, 1}, {5, 0}, {6, 10.0000019f}, {8, 3.14159274f}}), {6, 8},
       {"click 10", "key 13"}},
      {"smoothing limits", step(6, {{4, 1}, {5, 2}, {6, 100.999992f}, {7, 10.0000019f}, {8, 1}}), {6, 7}, {"key 13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k : c.long_) ASSERT_NE(rounded(c.words[size_t(k)]), c.words[size_t(k)]) << "word " << k;
    const std::vector<float> automatic = replay(c.words, false, {});
    const Words afterAutomatic = stepWords();
    const std::vector<float> manual = replay(c.words, true, c.manual);
    EXPECT_TRUE(manual == automatic);
    EXPECT_NE(manual, original);
    EXPECT_EQ(std::memcmp(stepWords().data(), c.words.data(), sizeof(Words)), 0);
    EXPECT_EQ(std::memcmp(afterAutomatic.data(), c.words.data(), sizeof(Words)), 0);
    Words shortened = c.words;
    for (int k : c.long_) shortened[size_t(k)] = rounded(shortened[size_t(k)]);
    EXPECT_FALSE(replay(shortened, false, {}) == automatic);
  }
}

// A replayed fit step with a word out of its range (a file edited by hand, or damaged) is
// refused as the spike step's is: its window says which word, the run stops there and the file
// is as it was. Nothing comes out per second for a unit of 3e9.
TEST_F(ReplayWords, AFitStepWithAWordOutOfItsRangeIsRefused) {
  const struct {
    const char* what;
    Words words;
    const char* reason;
  } cases[] = {
      {"asymptote iterations", step(38, {{2, 3e9f}, {3, 1}}),
       "Asymptote Analysis: Word [2] of the step is 3000000000, not a whole number from 6 to 50."},
      {"asymptote time unit", step(38, {{2, 12}, {3, -1}}),
       "Asymptote Analysis: Word [3] of the step is -1, not a whole number from 0 to 3."},
      {"slope time unit", step(16, {{2, 1}, {4, 3e9f}}),
       "Slope Over Time: Word [4] of the step is 3000000000, not a whole number from 0 to 3."},
      {"time integration unit", step(36, {{2, 1}, {4, 0}, {5, 1}, {6, 1e10f}}),
       "Time Integration: Word [6] of the step is 1E+10, not one of 65, 66, 67 or 228."},
      {"event counting unit", step(37, {{2, 1}, {6, NAN}}), "Event Counting: Word [6] of the step is not a number."},
      {"selective integration limit", step(45, {{2, 1}, {4, INFINITY}, {6, 66}}),
       "Selective Integration: Word [4] of the step is not a number."},
      {"regression log mode", step(17, {{2, 1}, {4, 1}, {5, 2}, {6, 3e9f}}),
       "Cross-Channel Regression: Word [6] of the step is 3000000000, not a whole number from 0 to 3."},
      {"spike action", step(7, {{4, 5}, {9, 3e9f}}),
       "Automatic Spike Removal: Word [9] of the step is 3000000000, not a whole number from 0 to 4."},
  };
  // Step 1 chooses the block the fit of step 2 runs on (a replay starts with none).
  setReplayEntry(2, [this](int16_t) {
    setBlock(10, 60);
    return true;
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int16_t keptUnits = TimeUnits;
    ScriptFailureText.clear();
    putSamples(0, original);
    FileSHORTS[0][kChangeMarkWord] = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    ScriptSequenceArray[1][1] = 2;
    std::memcpy(ScriptSequenceArray[2], c.words.data(), sizeof(float) * kScriptWords);
    RunScript = 1, autoscript = 1, ScriptRunOnce = 1;
    drive({"click 1", "click 1"}, [] { DOSCRIPT(); });  // the step's own message, then the stop
    EXPECT_EQ(ScriptFailureText.find(c.reason), 0u) << ScriptFailureText;
    EXPECT_EQ(RunScript, 0);
    EXPECT_EQ(TimeUnits, keptUnits);
    EXPECT_TRUE(samplesOf(0) == original);
    EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
    EXPECT_FALSE(rt::windowExists(4));
  }
}
