// The script file: its bytes, a hand-made file loaded and saved back, and files refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <variant>

#include "app/dispatcher.h"
#include "runtime/windows.h"
#include "script_fixture.h"
#include "scripts/script_file.h"

using namespace qv;
using scripttest::HandScript;

namespace {

class ScriptFile : public scripttest::ScriptTest {
 protected:
  void save(const std::string& path) {
    const std::string answer = "save " + path;
    drive({answer.c_str()}, [] { SaveSCRIPTtoFile(); });
  }
  bool load(const std::string& path, bool refused = false) {
    const std::string answer = "open " + path;
    bool loaded = false;
    if (refused) drive({answer.c_str(), "click 1"}, [&] { loaded = LoadScriptFromFile(); });
    else drive({answer.c_str()}, [&] { loaded = LoadScriptFromFile(); });
    return loaded;
  }
};

// Three steps and the automatic-run switch, where the layout puts them.
TEST_F(ScriptFile, SavedBytesFollowTheLayout) {
  ScriptSequenceArray[1][1] = 1, ScriptSequenceArray[1][2] = 2;
  ScriptSequenceArray[2][1] = 12;
  ScriptSequenceArray[3][1] = 16, ScriptSequenceArray[3][2] = 1, ScriptSequenceArray[3][4] = 1;
  autoscript = 1;
  save(dir + "/three.QVscript");
  const auto b = scripttest::readBytes(dir + "/three.QVscript");
  ASSERT_EQ(b.size(), 5826u);
  const struct {
    size_t at;
    std::vector<uint8_t> bytes;
  } expected[] = {{112, {0, 0, 0, 0}},           {116, {0x3F, 0x80, 0, 0}}, {120, {0x40, 0, 0, 0}},
                  {228, {0x41, 0x40, 0, 0}},     {340, {0x41, 0x80, 0, 0}}, {344, {0x3F, 0x80, 0, 0}},
                  {352, {0x3F, 0x80, 0, 0}},     {5824, {0, 1}}};
  for (const auto& e : expected)
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + long(e.at), b.begin() + long(e.at + e.bytes.size())), e.bytes)
        << "at " << e.at;
}

TEST_F(ScriptFile, AHandMadeFileLoadsAndSavesBackByteForByte) {
  HandScript h;
  // Records 0 and 41..51 hold whatever they hold, a NaN among them.
  for (int w = 0; w < 28; ++w) h.value(0, w, float(w) * 1.25f - 3);
  for (int r = 41; r <= 51; ++r)
    for (int w = 0; w < 28; ++w) h.value(r, w, float(r * 100 + w));
  h.word(45, 7, 0x7FC00001u);
  h.value(1, 1, 1), h.value(1, 2, 4);
  h.value(2, 0, 1), h.value(2, 1, 12);
  h.value(3, 1, 11), h.value(3, 4, 5), h.value(3, 8, 2.5f), h.value(3, 9, -0.75f), h.value(3, 10, 3);
  h.value(4, 1, 99);
  h.value(5, 1, 25);
  h.autoscript(1);
  scripttest::writeBytes(dir + "/hand.QVscript", h.bytes);
  ScriptCOUNT = 7;
  ASSERT_TRUE(load(dir + "/hand.QVscript"));
  EXPECT_EQ(ScriptFileName, "hand.QVscript");
  EXPECT_EQ(ScriptCOUNT, 0);
  EXPECT_EQ(autoscript, 1);
  EXPECT_EQ(ScriptIsLoaded, 1);
  EXPECT_EQ(ScriptSequenceArray[3][8], 2.5f);
  EXPECT_EQ(rt::menuItemState(6, 8), 1);
  EXPECT_EQ(rt::menuItemState(6, 9), 1);
  save(dir + "/again.QVscript");
  EXPECT_EQ(scripttest::readBytes(dir + "/again.QVscript"), h.bytes);
}

TEST_F(ScriptFile, AFileWithoutTheSwitchLoadsWithAutomaticRunOff) {
  HandScript h;
  h.value(1, 1, 12);
  h.bytes.resize(5824);
  scripttest::writeBytes(dir + "/short.QVscript", h.bytes);
  autoscript = 1;
  ASSERT_TRUE(load(dir + "/short.QVscript"));
  EXPECT_EQ(autoscript, 0);
  EXPECT_EQ(ScriptSequenceArray[1][1], 12.0f);
}

// Each refused file gives the warning and leaves the script, its name and its switch exactly
// as they were.
TEST_F(ScriptFile, FilesThatAreNoScriptAreRefusedAndKeepTheOldScript) {
  ScriptSequenceArray[1][1] = 1, ScriptSequenceArray[1][2] = 3;
  ScriptSequenceArray[2][1] = 12;
  ScriptSequenceArray[47][5] = 8;
  autoscript = 1;
  ScriptFileName = "old.QVscript";
  ScriptIsLoaded = 1;
  const ScriptImage before = currentScript();
  const auto sized = [](size_t n) {
    HandScript h;
    h.bytes.resize(n);
    return h;
  };
  const auto withWord = [](int record, int w, uint32_t bits) {
    HandScript h;
    h.word(record, w, bits);
    return h;
  };
  const auto withValue = [](int record, int w, float v) {
    HandScript h;
    h.value(record, w, v);
    return h;
  };
  HandScript switched;
  switched.autoscript(7);
  const struct {
    const char* name;
    HandScript file;
  } cases[] = {{"empty", sized(0)},
               {"one record", sized(112)},
               {"one byte short", sized(5825)},
               {"too long", sized(6000)},
               {"code 46", withValue(40, 1, 46)},
               {"code 2.5", withValue(3, 1, 2.5f)},
               {"NaN code", withWord(1, 1, 0x7FC00000u)},
               {"pause flag 2", withValue(2, 0, 2)},
               {"switch 7", switched}};
  for (const auto& c : cases) {
    const std::string path = dir + "/" + c.name + ".QVscript";
    scripttest::writeBytes(path, c.file.bytes);
    EXPECT_FALSE(load(path, true)) << c.name;
    const ScriptImage now = currentScript();
    EXPECT_EQ(std::memcmp(&now.records, &before.records, sizeof before.records), 0) << c.name;
    EXPECT_EQ(autoscript, 1) << c.name;
    EXPECT_EQ(ScriptFileName, "old.QVscript") << c.name;
  }
}

// Every word a step's operation reads as a whole number is one, in its range, or the file is
// refused with the step, the word and the range; a fit's step not yet run (word 2 = 0) holds
// no unit yet.
TEST_F(ScriptFile, AWordItsOperationReadsAsAWholeNumberIsCheckedOnLoading) {
  const auto stepOf = [](int code, std::initializer_list<std::pair<int, float>> words) {
    HandScript h;
    h.value(1, 1, float(code));
    for (auto [w, v] : words) h.value(1, w, v);
    return h;
  };
  const struct {
    const char* name;
    HandScript file;
    const char* reason;  // "" when the file loads
  } cases[] = {
      {"asymptote iterations", stepOf(38, {{2, 3e9f}, {3, 1}}),
       "Step 1 (\"find ASYMPTOTE\"): its word [2] is 3000000000, not a whole number from 6 to 50."},
      {"asymptote time unit", stepOf(38, {{2, 12}, {3, 4}}),
       "Step 1 (\"find ASYMPTOTE\"): its word [3] is 4, not a whole number from 0 to 3."},
      {"slope time unit", stepOf(16, {{2, 1}, {4, -3e9f}}),
       "Step 1 (\"SLOPE vs. TIME\"): its word [4] is -3000000000, not a whole number from 0 to 3."},
      {"regression log mode", stepOf(17, {{2, 1}, {4, 1}, {5, 2}, {6, NAN}}),
       "Step 1 (\"REGRESS channels\"): its word [6] is not a number."},
      {"time integration unit", stepOf(36, {{2, 1}, {6, 70}}),
       "Step 1 (\"TIME INTEGRATION\"): its word [6] is 70, not one of 65, 66, 67 or 228."},
      {"event counting unit", stepOf(37, {{2, 1}, {6, INFINITY}}),
       "Step 1 (\"EVENT COUNTING\"): its word [6] is not a number."},
      {"channel", stepOf(1, {{2, 41}}), "Step 1 (\"CHANGE CHANNEL to:\"): its word [2] is 41, not a whole number from 1 to 40."},
      {"spike action", stepOf(7, {{9, 5}}), "Step 1 (\"remove SPIKES\"): its word [9] is 5, not a whole number from 0 to 4."},
      {"gas exchange flow channel", stepOf(8, {{5, 1e6f}}),
       "Step 1 (\"O2 CONSUMPTION\"): its word [5] is 1000000, not a whole number from -32768 to 32767."},
      {"reference extra cases", stepOf(40, {{9, -1}}),
       "Step 1 (\"remove REFERENCES\"): its word [9] is -1, not a whole number from 0 to 32767."},
      {"fit not yet run", stepOf(36, {{6, 0}}), ""},
      {"asymptote not yet run", stepOf(38, {{3, 9}}), ""},
      {"words as recorded", stepOf(38, {{2, 12}, {3, 3}, {4, -2.3f}, {5, 9}}), ""},
  };
  for (const auto& c : cases) {
    const auto decoded = decodeScript(c.file.bytes);
    const auto* error = std::get_if<ScriptFileError>(&decoded);
    EXPECT_EQ(error ? error->reason : "", c.reason) << c.name;
  }
  // Script > Load says so and keeps the script in memory.
  ScriptSequenceArray[1][1] = 12;
  const std::string path = dir + "/damaged.QVscript";
  scripttest::writeBytes(path, cases[0].file.bytes);
  EXPECT_FALSE(load(path, true));
  EXPECT_EQ(ScriptSequenceArray[1][1], 12.0f);
}

TEST_F(ScriptFile, CancellingLoadScriptChangesNothing) {
  ScriptSequenceArray[1][1] = 12;
  autoscript = 1;
  ScriptRunOnce = 1;
  ScriptFileName = "kept.QVscript";
  rt::menuSetItemState(6, 8, 0);
  // Menu Load Script...: no Script Sequence window follows a cancelled panel.
  drive({"open cancel"}, [] { DoMENU(6, 4); });
  EXPECT_EQ(ScriptSequenceArray[1][1], 12.0f);
  EXPECT_EQ(autoscript, 1);
  EXPECT_EQ(ScriptRunOnce, 1);
  EXPECT_EQ(ScriptFileName, "kept.QVscript");
  EXPECT_EQ(rt::menuItemState(6, 8), 0);
  EXPECT_FALSE(rt::windowExists(200));
}

TEST_F(ScriptFile, ACancelledSaveWritesNothing) {
  drive({"save cancel"}, [] { SaveSCRIPTtoFile(); });
  drive({"save /nonexistent-folder/x.QVscript", "click 1"}, [] { SaveSCRIPTtoFile(); });
  EXPECT_FALSE(rt::fileExists("/nonexistent-folder/x.QVscript"));
}

// A transformation step keeps the label its result took: the file carries it after the records
// and gives it back; a label cut short or left over is refused, and a script without labels keeps
// the layout of 5,826 bytes.
TEST_F(ScriptFile, ATransformationsLabelTravelsWithTheScript) {
  ScriptSequenceArray[1][1] = 11, ScriptSequenceArray[1][4] = 25, ScriptSequenceArray[1][5] = 3;
  StepResultLabel[1] = "RQ \u00B5";
  ScriptSequenceArray[2][1] = 12;
  StepResultLabel[2] = "left over from a step made before";
  const std::string path = dir + "/labelled.QVscript";
  save(path);
  const auto b = scripttest::readBytes(path);
  ASSERT_EQ(b.size(), 5826u + 4 + 2 + 2 + 5);
  EXPECT_EQ(std::string(b.begin() + 5826, b.begin() + 5830), "QVrl");
  StepResultLabel[1].clear();
  ASSERT_TRUE(load(path));
  EXPECT_EQ(StepResultLabel[1], "RQ \u00B5");
  EXPECT_EQ(StepResultLabel[2], "");
  EXPECT_EQ(scripttest::readBytes(path), b) << "saved again byte for byte";
  save(path);
  EXPECT_EQ(scripttest::readBytes(path), b);

  std::vector<uint8_t> cut(b.begin(), b.end() - 1);
  scripttest::writeBytes(dir + "/cut.QVscript", cut);
  EXPECT_FALSE(load(dir + "/cut.QVscript", true));
  std::vector<uint8_t> stray(b.begin(), b.begin() + 5826);
  for (char c : std::string("more")) stray.push_back(uint8_t(c));
  scripttest::writeBytes(dir + "/stray.QVscript", stray);
  EXPECT_FALSE(load(dir + "/stray.QVscript", true));
  EXPECT_EQ(StepResultLabel[1], "RQ \u00B5") << "a refused file changes nothing";
}

}  // namespace
