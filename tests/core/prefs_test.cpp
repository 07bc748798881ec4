/*
 * Tests the preferences record: how the settings are encoded into a fixed-size byte record and
 * read back, the installed and user copies on disk, how records that are short, foreign or partly
 * damaged are handled, the names given to reset settings, export and import through scripted
 * panels, and toggles. Each test starts from a fresh runtime, paths inside its own temporary
 * folder and the default settings, and TearDown puts empty paths, defaults and no sound observer
 * back, so the tests do not depend on their order. Walks over the fields go through
 * preferencesLayout(), which gives each stored field's kind, check and pointer in record order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/prefs_fields.h"
#include "core/prefs_labels.h"
#include "core/prefs_file.h"
#include "core/prefs_record.h"
#include "runtime/files.h"
#include "runtime/scripted.h"
#include "runtime/sound.h"
#include "core/script_state.h"
#include "support/qvtest.h"
#include "test_paths.h"

using namespace qv;

namespace {

// The record described by the hand-made fixture, checked for gaps as it is read.
std::vector<uint8_t> fixtureRecord() {
  // Each fixture line reads "offset type value"; blank lines and lines starting with '#' are
  // skipped.
  std::ifstream in(std::string(QV_FIXTURES) + "/prefs_defaults.txt");
  EXPECT_TRUE(in) << "fixture missing";
  std::vector<uint8_t> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    size_t offset;
    std::string type;
    f >> offset >> type;
    // The stated offset must equal the bytes built so far, so a gap or an overlap in the fixture
    // fails on that line.
    EXPECT_EQ(offset, out.size()) << line;
    // Pushes the low n bytes of v, most significant first: be(0x1234, 2) pushes 0x12, then 0x34.
    auto be = [&](uint32_t v, int n) {
      for (int i = n - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
    };
    // Colour components go low byte first, the opposite of every other field: 0x1234 gives 0x34,
    // then 0x12.
    if (type == "rgb") {
      for (int i = 0; i < 3; ++i) {
        unsigned c;
        f >> c;
        out.push_back(uint8_t(c & 0xFF));
        out.push_back(uint8_t(c >> 8));
      }
    } else if (type == "i16") {
      int v;
      f >> v;
      // Casting through int16_t and then uint16_t turns -1 into 0xFFFF before it is written
      // big-endian.
      be(uint16_t(int16_t(v)), 2);
    } else {
      // Any other type is a float, read as text and written as its four IEEE bytes, big-endian.
      std::string v;
      f >> v;
      be(std::bit_cast<uint32_t>(std::stof(v)), 4);
    }
  }
  return out;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // A failed ASSERT only returns from this helper, but the test is still marked failed.
  ASSERT_TRUE(rt::writeFileAtomic(path, bytes));
}

class Prefs : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    dir = qvtest::tempDir("prefs");
    // Both copies live in the temporary folder and their folders are not created here; tests that
    // need a folder make it themselves.
    setPreferencesPaths(dir + "/installed/QVprefs.QVpr", dir + "/user/QVprefs.QVpr");
    SetPreferenceDefaults();
    TheFileInUse = -1;
    // No file left open in slot 0 by a test before: reading would leave its view word alone.
    FreeFileSlot(0);
    FileSHORTS[0][kViewModeWord] = 0;
    // Sounds depend on whether a script is running, so each test starts with no script.
    RunScript = 0;
  }
  void TearDown() override {
    // With empty paths the installed path points back to the program's own installed record, as
    // the second test relies on.
    setPreferencesPaths("", "");
    SetPreferenceDefaults();
    rt::setSoundObserver(nullptr);
  }
  std::string dir;
};

// A value for each field that differs from its default and lies within what it may hold.
void setEveryFieldAwayFromItsDefault() {
  // k counts fields from 1, so each field gets a different value.
  int k = 0;
  for (const PrefsField& f : preferencesLayout()) {
    ++k;
    switch (f.kind) {
      // For k = 1 this gives {7, 0x1235, 65534}.
      case PrefsField::Rgb: *f.rgb = {uint16_t(k * 7), uint16_t(0x1234 + k), uint16_t(65535 - k)}; break;
      case PrefsField::I16:
        switch (f.check) {
          case PrefsField::Switch: *f.i16 = int16_t(f.defaultValue == 0 ? 1 : 0); break;
          // Takes the low end unless that is the default, then the high end; both lie inside the
          // range.
          case PrefsField::Range: *f.i16 = int16_t(f.defaultValue == f.lo ? f.hi : f.lo); break;
          // Needs at least two codes: takes the first unless it is the default, then the second.
          case PrefsField::OneOf: *f.i16 = f.codes[0] == f.defaultValue ? f.codes[1] : f.codes[0]; break;
          // For unchecked words, k = 1 gives -301.
          default: *f.i16 = int16_t(-300 - k); break;
        }
        break;
      case PrefsField::F32:
        *f.f32 = std::isfinite(f.lo) ? float(f.lo + (f.hi - f.lo) / 3) : float(-12.25 * k);
        break;
      default: break;
    }
  }
}

// Values are grouped by kind in layout order, so two snapshots compare field by field.
struct Snapshot {
  std::vector<RGB> rgb;
  std::vector<int16_t> i16;
  std::vector<float> f32;
};

Snapshot snapshot() {
  Snapshot s;
  for (const PrefsField& f : preferencesLayout()) {
    if (f.kind == PrefsField::Rgb) s.rgb.push_back(*f.rgb);
    if (f.kind == PrefsField::I16) s.i16.push_back(*f.i16);
    if (f.kind == PrefsField::F32) s.f32.push_back(*f.f32);
  }
  return s;
}

}  // namespace

TEST_F(Prefs, DefaultsRecordIsTheLayoutByteForByte) {
  const auto expected = fixtureRecord();
  // The size is checked first, so a wrong field count is reported apart from wrong content.
  ASSERT_EQ(expected.size(), kPrefsRecordSize);
  EXPECT_EQ(EncodePreferences(), expected);
}

TEST_F(Prefs, InstalledRecordHoldsTheDefaults) {
  setPreferencesPaths("", "");
  auto installed = rt::readWholeFile(installedPreferencesPath());
  ASSERT_TRUE(installed) << installedPreferencesPath();
  EXPECT_EQ(*installed, fixtureRecord());
}

TEST_F(Prefs, WriteThenReadGivesBackEveryStoredField) {
  setEveryFieldAwayFromItsDefault();
  // With spike defaults off, storing would write the standard trim instead of these values (see
  // the trim test below).
  prefsArray[kPrefSpikeDefaults] = 1;  // the trim fields are kept as they are
  prefsArray[kPrefQuartzOnly] = 0;
  TheFileInUse = 3;
  // The view word is written from the file in use (slot 3) and read back into slot 0.
  FileSHORTS[3][kViewModeWord] = 2;
  // Read back, a negative latitude gives northLatitude 0 and a positive longitude gives
  // westLongitude 1.
  latitude = -33.5f;
  longitude = 151.25f;
  const auto record = EncodePreferences();
  ASSERT_EQ(record.size(), kPrefsRecordSize);
  // Reading always sets the Quartz flag to 1, so the expected snapshot is taken with it set.
  prefsArray[kPrefQuartzOnly] = 1;  // what reading makes of it
  const Snapshot written = snapshot();

  SetPreferenceDefaults();
  // Set again after the defaults so that reading takes the trim fields as the record holds them.
  prefsArray[kPrefSpikeDefaults] = 1;
  PrefsReadResult r = ApplyPreferencesRecord(record);
  ASSERT_TRUE(r.accepted);
  EXPECT_TRUE(r.fixed.empty());
  const Snapshot read = snapshot();
  EXPECT_EQ(read.rgb, written.rgb);
  EXPECT_EQ(read.i16, written.i16);
  EXPECT_EQ(read.f32, written.f32);
  EXPECT_EQ(FileSHORTS[0][kViewModeWord], 2);
  EXPECT_EQ(northLatitude, 0);
  EXPECT_EQ(westLongitude, 1);
  // Colour components are stored low byte first.
  EXPECT_EQ(record[0], uint8_t(plotForeColor.red & 0xFF));
  EXPECT_EQ(record[1], uint8_t(plotForeColor.red >> 8));
  // Field 1 is plotForeColor, so k = 1 makes its green 0x1235, whose high byte, stored second, is
  // 0x12.
  EXPECT_EQ(record[3], 0x12);
  // TearDown does not clear slot 3, so it is cleared here.
  TheFileInUse = -1;
  FileSHORTS[3][kViewModeWord] = 0;
}

TEST_F(Prefs, ReadingForcesQuartzAndTakesTheHemispheresFromTheSigns) {
  prefsArray[kPrefQuartzOnly] = 0;
  latitude = 0.0f;
  longitude = -120.0f;
  auto record = EncodePreferences();
  // Cleared again after encoding, so the 1 seen after reading can only come from reading.
  prefsArray[kPrefQuartzOnly] = 0;
  ASSERT_TRUE(ApplyPreferencesRecord(record).accepted);
  EXPECT_EQ(prefsArray[kPrefQuartzOnly], 1);
  EXPECT_EQ(northLatitude, 0);
  EXPECT_EQ(westLongitude, 0);
}

TEST_F(Prefs, OlderRecordSetsTheSubplotStyle) {
  prefsArray[kPrefSubplotColors] = 3;
  prefsArray[kPrefGridLines] = 0;
  auto record = EncodePreferences();
  SetPreferenceDefaults();
  ASSERT_TRUE(ApplyPreferencesRecord(record).accepted);
  EXPECT_EQ(prefsArray[kPrefSubplotColors], 3);
  // Cut to the older size, the record sets the subplot style to 1 whatever it was before, while
  // the fields before the cut are still read.
  record.resize(kOldPrefsRecordSize);
  SetPreferenceDefaults();
  prefsArray[kPrefSubplotColors] = 4;
  ASSERT_TRUE(ApplyPreferencesRecord(record).accepted);
  EXPECT_EQ(prefsArray[kPrefSubplotColors], 1);
  EXPECT_EQ(prefsArray[kPrefGridLines], 0);  // the rest was read in full
}

TEST_F(Prefs, StoringWithoutSpikeDefaultsWritesTheStandardTrim) {
  std::vector<std::string> sounds;
  rt::setSoundObserver([&](const std::string& s) { sounds.push_back(s); });
  prefsArray[kPrefSpikeDefaults] = 0;
  // Values away from the standard trim show that a save without spike defaults replaces them.
  UpTrimLimit = 55.0f, UpTrimValue = 50.0f, LowTrimLimit = -5.0f, LowTrimValue = -1.0f, threshold = 7.0f;
  SaveSettings(0);
  // The save also sets threshold to 1 and plays wsst.mp3 once.
  EXPECT_EQ(threshold, 1.0f);
  EXPECT_EQ(rt::fileSize(userPreferencesPath()), kPrefsRecordSize);
  EXPECT_EQ(sounds, std::vector<std::string>{"wsst.mp3"});
  GetSettings(0);
  EXPECT_EQ(UpTrimLimit, 1000.0f);
  EXPECT_EQ(UpTrimValue, 0.0f);
  EXPECT_EQ(LowTrimLimit, -1000.0f);
  EXPECT_EQ(LowTrimValue, 0.0f);
  EXPECT_EQ(threshold, 1.0f);

  prefsArray[kPrefSpikeDefaults] = 1;
  UpTrimLimit = 55.0f, threshold = 7.0f;
  // At level 0 the second save plays nothing, so the count stays at one.
  prefsArray[kPrefSoundLevel] = 0;  // silent
  SaveSettings(0);
  SetPreferenceDefaults();
  GetSettings(0);
  EXPECT_EQ(UpTrimLimit, 55.0f);
  EXPECT_EQ(threshold, 7.0f);
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(Prefs, TheUserCopyWinsOverTheInstalledDefault) {
  GetSettings(0);  // neither exists: the defaults stay, nothing is said
  EXPECT_EQ(prefsArray[kPrefGridLines], 1);
  rt::makeFolders(dir + "/installed");
  prefsArray[kPrefGridLines] = 0;
  // Only the installed copy exists, so reading takes it.
  writeBytes(installedPreferencesPath(), EncodePreferences());
  SetPreferenceDefaults();
  GetSettings(0);
  EXPECT_EQ(prefsArray[kPrefGridLines], 0);
  prefsArray[kPrefGridLines] = 1;
  prefsArray[kPrefZeroLines] = 0;
  SaveSettings(0);  // the user's copy is made, the installed one left alone
  SetPreferenceDefaults();
  GetSettings(0);
  EXPECT_EQ(prefsArray[kPrefGridLines], 1);
  EXPECT_EQ(prefsArray[kPrefZeroLines], 0);
}

TEST_F(Prefs, ShortOrForeignFilesChangeNothingAndSaySo) {
  rt::makeFolders(dir + "/user");
  // Every size here is rejected: the record is not applied and exactly one warning is shown.
  for (size_t size : {size_t(0), size_t(100), size_t(411), size_t(413), size_t(4000)}) {
    writeBytes(userPreferencesPath(), std::vector<uint8_t>(size, 0x41));
    prefsArray[kPrefGridLines] = 0;
    FiO2 = 21.5f;
    // The scripted click answers the warning; no pending answer left proves the warning was shown.
    qvtest::script({"click 1"});
    GetSettings(0);
    EXPECT_EQ(rt::script::pendingCount(), 0u) << size << ": no warning";
    EXPECT_EQ(prefsArray[kPrefGridLines], 0) << size;
    EXPECT_EQ(FiO2, 21.5f) << size;
  }
}

TEST_F(Prefs, GarbageOfTheRightSizeIsForeignAndBringsInNoColour) {
  const RGB back = plotBackColor, text = plotForeColor, overlay2 = OverlayColor[2];
  const int16_t toolbar = ToolBarBackground;
  // Three seeds of random bytes of exactly the record size; each must be judged foreign.
  for (unsigned seed : {7u, 8u, 9u}) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> garbage(kPrefsRecordSize);
    for (auto& b : garbage) b = uint8_t(gen());
    EXPECT_TRUE(IsForeignPreferencesRecord(garbage)) << seed;
    const std::string path = dir + "/garbage.QVpr";
    writeBytes(path, garbage);
    // GetSettings(1) asks through the open panel, so the script gives the path, then the click for
    // the warning.
    qvtest::script({(std::string("open ") + path).c_str(), "click 1"});
    GetSettings(1);
    EXPECT_EQ(rt::script::pendingCount(), 0u) << seed << ": no warning";
    EXPECT_TRUE(plotBackColor == back && plotForeColor == text && OverlayColor[2] == overlay2) << seed;
    EXPECT_EQ(ToolBarBackground, toolbar);
    StoredColors colors;
    EXPECT_FALSE(DecodeStoredColors(garbage, colors));
  }
}

TEST_F(Prefs, AFewImpossibleFieldsInOurOwnRecordTakeTheirDefaults) {
  std::vector<uint8_t> rec = EncodePreferences();
  EXPECT_FALSE(IsForeignPreferencesRecord(rec));
  // Offsets of three checked words: spoil them and keep the rest.
  size_t offset = 0;
  std::vector<const PrefsField*> spoiled;
  for (const PrefsField& f : preferencesLayout()) {
    // Byte sizes follow the kinds: Rgb 6, F32 4, every other kind 2, and their sum must equal the
    // record size.
    const size_t n = f.kind == PrefsField::Rgb ? 6 : f.kind == PrefsField::F32 ? 4 : 2;
    if (f.kind == PrefsField::I16 && f.check == PrefsField::Switch && spoiled.size() < 3) {
      // 0x7F in the high byte of a big-endian word makes it at least 0x7F00 (32512), which no
      // switch can hold.
      rec[offset] = 0x7F;
      spoiled.push_back(&f);
    }
    offset += n;
  }
  ASSERT_EQ(offset, kPrefsRecordSize);
  ASSERT_EQ(spoiled.size(), 3u);
  // An odd background shows that the record's own colours are still applied around the fixed
  // fields.
  plotBackColor = {1, 2, 3};
  const PrefsReadResult r = ApplyPreferencesRecord(rec);
  EXPECT_FALSE(r.foreign);
  EXPECT_EQ(r.fixed.size(), 3u);
  for (const PrefsField* f : spoiled) EXPECT_EQ(*f->i16, int16_t(f->defaultValue)) << f->name;
  EXPECT_FALSE(plotBackColor == RGB({1, 2, 3}));  // the record's own colours are taken
}

TEST_F(Prefs, ARecordOfZerosDrawsTracesInTheDefaultColoursNotBlackOnBlack) {
  const std::vector<uint8_t> zeros(kPrefsRecordSize, 0);
  ASSERT_FALSE(IsForeignPreferencesRecord(zeros));
  // Dark colours are set first, so the light grey background and red trace that follow must come
  // from reading.
  StandardDarkColors();
  EXPECT_TRUE(ApplyPreferencesRecord(zeros).accepted);
  EXPECT_FALSE(PlotDataLineColor == plotBackColor);
  EXPECT_TRUE(plotBackColor == RGB({54000, 54000, 54000}));
  StoredColors colors;
  ASSERT_TRUE(DecodeStoredColors(zeros, colors));
  // The stored-colours path has to give the same result as reading the whole record.
  StandardDarkColors();
  ApplyStoredColors(colors);
  EXPECT_TRUE(PlotDataLineColor == RGB({55535, 0, 0}) && plotBackColor == RGB({54000, 54000, 54000}));
}

TEST_F(Prefs, ResetSettingsAreNamedAsThePreferencesWindowNamesThem) {
  using Lines = std::vector<std::string>;
  // Each line carries the label the preferences window shows, indented four spaces.
  EXPECT_EQ(ResetPreferencesLines({"prefsArray[2]", "prefsArray[3]", "OpenAsk"}),
            (Lines{"    Show Comments", "    Smoothing default",
                   "    'Open' Toolbar Button Asks for File Type(s) to Access"}));
  // Seven resets give six names, then "and 1 more".
  const std::vector<std::string> seven(7, "prefsArray[16]");
  const Lines shown = ResetPreferencesLines(seven);
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[0], "    Warn Before Closing or Quitting if a File Has Been Changed");
  EXPECT_EQ(shown[6], "    and 1 more");
  // Every field that a damaged record can reset has a name people know.
  for (const PrefsField& f : preferencesLayout()) {
    if (f.kind != PrefsField::Rgb && f.kind != PrefsField::Reserved) {
      EXPECT_NE(PreferenceLabel(f.name), f.name);
    }
  }
}

TEST_F(Prefs, ExportAndImportGoThroughThePanels) {
  const std::string path = dir + "/exported.QVpr";
  // A cancelled save panel writes nothing.
  qvtest::script({"save cancel"});
  SaveSettings(1);
  EXPECT_FALSE(rt::fileExists(path));
  prefsArray[kPrefTimeScale] = 0;
  RQ = 0.7f;
  qvtest::script({(std::string("save ") + path).c_str()});
  SaveSettings(1);
  EXPECT_EQ(rt::fileSize(path), kPrefsRecordSize);
  // Exporting never writes the user copy.
  EXPECT_FALSE(rt::fileExists(userPreferencesPath()));
  SetPreferenceDefaults();
  // A cancelled open panel leaves the defaults, so time scale stays at 1.
  qvtest::script({"open cancel"});
  GetSettings(1);
  EXPECT_EQ(prefsArray[kPrefTimeScale], 1);
  qvtest::script({(std::string("open ") + path).c_str()});
  GetSettings(1);
  EXPECT_EQ(prefsArray[kPrefTimeScale], 0);
  EXPECT_EQ(RQ, 0.7f);
}

TEST_F(Prefs, TogglesFlipBetweenZeroAndOne) {
  // Any nonzero value toggles to 0, and 0 toggles to 1.
  prefsArray[kPrefScreenSegments] = 5;
  TogglePrefs(kPrefScreenSegments);
  EXPECT_EQ(prefsArray[kPrefScreenSegments], 0);
  TogglePrefs(kPrefScreenSegments);
  EXPECT_EQ(prefsArray[kPrefScreenSegments], 1);
  // Index 91 is toggled only so that the call runs; index 0 then reads 1, and the untouched index
  // 7 reads 0.
  TogglePrefs(91);
  TogglePrefs(0);
  EXPECT_EQ(ToggleValue(0), 1);
  EXPECT_EQ(ToggleValue(7), 0);
}
