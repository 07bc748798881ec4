// A replayed step's words as the operations take them: every digit of a value the window of a
// "1st Run Manual" replay shows rounded, and words out of their range refused as damaged.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/change_mark.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "runtime/numtext.h"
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
    prefsArray[48] = 1;  // quiet runs
    // Channel 1 near 100, with readings of 10.000001 (a reference just under a cutoff of
    // 10.0000019, not under the 10 its field shows) and of 101 (just above an upper limit of
    // 100.999992, not above the 101 shown).
    for (int32_t k = 0; k <= nCases[0]; ++k) PutDatum(0, 1, k, 100.0f + float(k % 5) * 0.25f);
    for (int32_t k : {20, 21, 22, 60}) PutDatum(0, 1, k, 10.000001f);
    for (int32_t k : {35, 36, 70}) PutDatum(0, 1, k, 101.0f);
    original = samplesOf(0);
  }
  void TearDown() override {
    prefsArray[48] = 0;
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
