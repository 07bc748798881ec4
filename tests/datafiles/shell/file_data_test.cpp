// Edit File Data: what typed fields become in the file table, what is refused and kept, when
// the file counts as changed, and the window's roads through the information and comments
// windows.
#include <filesystem>

#include "core/event_state.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/view_state.h"
#include "datafiles/datafiles.h"
#include "datafiles/file_data_values.h"
#include "datafiles/file_data_window.h"
#include "open_road_fixture.h"
#include "plot/plot_state.h"
#include "runtime/scripted.h"
#include "runtime/sound.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;
using opentest::OpenRoad;

TEST(FileDataValues, LabelsStartTimesAndIntervals) {
  // labelCell cuts a label at 30 characters counted as UTF-8 characters rather than bytes (µ, °
  // and ∆ each take several bytes). It pads short labels with spaces up to 30 characters.
  const std::string cut = labelCell("VO2 µmol/min at 25 °C, ∆ dry gas");
  EXPECT_EQ(cut, "VO2 µmol/min at 25 °C, ∆ dry g");
  EXPECT_EQ(rt::charCount(cut), 30u);
  EXPECT_EQ(labelCell("O2"), "O2" + std::string(28, ' '));

  // The time must be hh:mm:ss with two digits in each part, and it is turned into minutes. For
  // example, 07:05:00 gives 7 × 60 + 5 = 425, and 13:30:30 gives 810 + 30/60 = 810.5.
  EXPECT_EQ(startTimeMinutes("07:05:00"), 425.0f);
  EXPECT_EQ(startTimeMinutes("13:30:30"), 810.5f);
  // 23:59:59 gives 1439 + 59/60, just above 1439.
  EXPECT_EQ(startTimeMinutes("23:59:59").value_or(0) > 1439, true);
  for (const char* bad : {"7:05:00", "24:00:00", "12:60:00", "12:30:60", "12:30", "99:99:99", "ab:cd:ef", "12:30:00 "})
    EXPECT_FALSE(startTimeMinutes(bad)) << bad;

  EXPECT_EQ(intervalValue("0.5"), 0.5f);
  // intervalValue refuses zero, negative values, blank text, words, values beyond float range
  // (1e39) and nan.
  for (const char* bad : {"0", "-1", "", "abc", "1e39", "nan"}) EXPECT_FALSE(intervalValue(bad)) << bad;
  EXPECT_FALSE(finiteValue("")) << "a blank value is no number";
  EXPECT_FALSE(finiteValue("-1e39"));
}

// A value no recording has is refused with its reason: a sample interval, flow, barometric
// pressure, effective volume or body mass of 0 or less (every time axis, rate, correction to STP,
// washout and figure per gram would be wrong), a flow temperature below absolute zero.
TEST(FileDataValues, ValuesNoRecordingHasAreRefusedWithTheirReason) {
  struct Value {
    // Each Value pairs the stored FileInfo member with the FileDataEntry field typed for it, so
    // one table of cases drives both infoValueRefusal and applyFileData.
    float FileInfo::*stored;
    FieldText FileDataEntry::*field;
  };
  const Value interval{&FileInfo::interval, &FileDataEntry::interval}, flow{&FileInfo::flow, &FileDataEntry::flow},
      temperature{&FileInfo::flowTemperature, &FileDataEntry::flowTemperature},
      pressure{&FileInfo::pressure, &FileDataEntry::pressure},
      volume{&FileInfo::effectiveVolume, &FileDataEntry::effectiveVolume},
      mass{&FileInfo::bodyMass, &FileDataEntry::bodyMass};
  const struct {
    Value value;
    const char* typed;
    const char* why;  // "" when taken
  } cases[] = {
      {interval, "0", "The sample interval (seconds) must be greater than 0; it is 0."},
      {interval, "-0.5", "The sample interval (seconds) must be greater than 0; it is -0.5."},
      {flow, "0", "The flow rate (ml/min) must be greater than 0; it is 0."},
      {flow, "-150", "The flow rate (ml/min) must be greater than 0; it is -150."},
      {pressure, "-760", "The barometric pressure (torr) must be greater than 0; it is -760."},
      {pressure, "0", "The barometric pressure (torr) must be greater than 0; it is 0."},
      {mass, "-28.4", "The body mass (g) must be greater than 0; it is -28.4."},
      {mass, "1e39", "The body mass (g): \"1e39\" lies beyond what a value can hold (3.4E+38 at most)."},
      {mass, "0", "The body mass (g) must be greater than 0; it is 0."},
      {mass, "0.4", ""},
      {mass, "x5", "The body mass (g): \"x5\" is not a number."},
      {mass, "", "The body mass (g): nothing was typed."},
      {flow, "150", ""},
      {flow, "500,5", ""},  // a decimal comma: 500.5, never 500
      {flow, "1,500", "The flow rate (ml/min): \"1,500\" could be 1.500 or 1500: type 1.500 (decimal point) or 1500 (no comma)."},
      {pressure, "745,5", ""},
      {temperature, "-5", ""},
      {temperature, "22,5", ""},
      {temperature, "x", "The flow temperature (°C): \"x\" is not a number."},  // never 0 °C
      {temperature, "-300", "The flow temperature (°C) of -300 °C is below absolute zero (-273.15 °C)."},
      {volume, "0", "The effective volume (ml) must be greater than 0; it is 0."},
      {volume, "-1000", "The effective volume (ml) must be greater than 0; it is -1000."},
      {volume, "1000", ""},
  };
  // Each case starts with a stored value of 7 shown as " 7". A refused entry must leave 7 in
  // place, report exactly its reason, and end the warning's lines with that reason. A taken entry
  // must store what finiteValue reads from the typed text; for example, "500,5" becomes 500.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(infoValueRefusal(c.value.stored, c.typed).value_or(""), c.why);
    FileDescription d;
    d.info.*c.value.stored = 7;
    FileDataEntry e;
    e.*c.value.field = {" 7", c.typed};
    const FileDataOutcome out = applyFileData(e, d);
    EXPECT_EQ(d.info.*c.value.stored, *c.why ? 7.0f : *finiteValue(c.typed)) << "a refused value keeps the old one";
    EXPECT_EQ(out.reasons, *c.why ? std::vector<std::string>{c.why} : std::vector<std::string>{});
    if (*c.why) {
      const std::vector<std::string> lines = refusedFieldLines(out);
      EXPECT_EQ(lines.back(), c.why) << "the warning says why";
    }
  }
}

// The incurrent fractions are percentages of the air and the RQ a ratio the balances divide by:
// a fraction outside 0-100 % or an RQ of 0 or less is refused with its reason, the old value kept.
TEST(FileDataValues, ImpossibleGasSettingsAreRefusedWithTheirReason) {
  // The gas settings are members of FileDescription itself, not of its FileInfo, so they get their
  // own table. Refusals here are reported by the setting's short name.
  const struct {
    float FileDescription::*setting;
    const char* name;
    const char* typed;
    const char* why;  // "" when taken
  } cases[] = {
      {&FileDescription::fio2, "FiO2", "120", "The incurrent O2 (FiO2, %) must be from 0 to 100 %; it is 120."},
      {&FileDescription::fio2, "FiO2", "-0.5", "The incurrent O2 (FiO2, %) must be from 0 to 100 %; it is -0.5."},
      {&FileDescription::fio2, "FiO2", "100", ""},
      {&FileDescription::fico2, "FiCO2", "100.5", "The incurrent CO2 (FiCO2, %) must be from 0 to 100 %; it is 100.5."},
      {&FileDescription::fico2, "FiCO2", "-1", "The incurrent CO2 (FiCO2, %) must be from 0 to 100 %; it is -1."},
      {&FileDescription::fico2, "FiCO2", "0", ""},
      {&FileDescription::rq, "RQ", "0", "The RQ must be greater than 0; it is 0."},
      {&FileDescription::rq, "RQ", "-0.85", "The RQ must be greater than 0; it is -0.85."},
      {&FileDescription::rq, "RQ", "abc", "The RQ: \"abc\" is not a number."},
      {&FileDescription::rq, "RQ", "1e39", "The RQ: \"1e39\" lies beyond what a value can hold (3.4E+38 at most)."},
      {&FileDescription::fio2, "FiO2", "20,95", ""},  // 20.95, never 20
      {&FileDescription::fio2, "FiO2", "twenty", "The incurrent O2 (FiO2, %): \"twenty\" is not a number."},
      {&FileDescription::fio2, "FiO2", "", "The incurrent O2 (FiO2, %): nothing was typed."},
      {&FileDescription::rq, "RQ", "0.7", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.typed);
    FileDescription d;
    // The settings start from typical values, so a refused case can be checked against the value
    // it had before.
    d.fio2 = 20.95f, d.fico2 = 0.04f, d.rq = 0.85f;
    const float before = d.*c.setting;
    FileDataEntry e;
    FieldText& field = std::string(c.name) == "FiO2" ? e.fio2 : std::string(c.name) == "FiCO2" ? e.fico2 : e.rq;
    field = {"shown", c.typed};
    const FileDataOutcome out = applyFileData(e, d);
    EXPECT_EQ(d.*c.setting, *c.why ? before : *finiteValue(c.typed));
    EXPECT_EQ(out.refused, *c.why ? std::vector<std::string>{c.name} : std::vector<std::string>{});
    EXPECT_EQ(out.reasons, *c.why ? std::vector<std::string>{c.why} : std::vector<std::string>{});
  }
}

TEST(FileDataValues, OnlyWhatTheFileKeepsMarksItChanged) {
  FileDescription d;
  d.labels = {"O2", "CO2"};
  d.info.interval = 1, d.info.bodyMass = 28.4f, d.info.start = 552;
  d.time = "09:12:00";
  d.fio2 = 20.95f;
  FileDataEntry e;
  e.labels = {{"O2", "O2"}, {"CO2", "CO2"}};
  e.interval = {" 1", " 1"};
  // A field left as shown keeps its stored value, however the text rounded it.
  d.info.effectiveVolume = 1.0f / 3;
  e.effectiveVolume = {" 0.33333", " 0.33333"};
  EXPECT_FALSE(applyFileData(e, d).fileChanged);
  EXPECT_EQ(d.info.effectiveVolume, 1.0f / 3);

  // FiO2 takes the new 21 but does not count as a change to the file.
  FileDataEntry settings = e;
  settings.fio2.typed = "21";
  EXPECT_FALSE(applyFileData(settings, d).fileChanged);
  EXPECT_EQ(d.fio2, 21.0f);

  // Four refused fields are named in entry order: an interval of 0, a mass of 1e39, the hour 24
  // and 30 February. None of them changes the stored values or marks the file.
  FileDataEntry refused = e;
  refused.interval.typed = "0";
  refused.time = {"09:12:00", "24:00:00"};
  refused.bodyMass = {" 28.4", "1e39"};
  refused.date = {"", "02-30-2024"};
  const FileDataOutcome out = applyFileData(refused, d);
  EXPECT_FALSE(out.fileChanged);
  EXPECT_EQ(out.refused, (std::vector<std::string>{"sample interval", "mass", "start time", "start date"}));
  EXPECT_EQ(d.info.interval, 1.0f);
  EXPECT_EQ(d.time, "09:12:00");

  // A label, start time or date that is taken marks the file changed. The label is stored padded
  // by labelCell, and the start time is stored as 425 minutes.
  FileDataEntry edited = e;
  edited.labels[1].typed = "CO2 %";
  edited.time.typed = "07:05:00";
  edited.date.typed = "05-14-2024";
  EXPECT_TRUE(applyFileData(edited, d).fileChanged);
  EXPECT_EQ(d.labels[1], labelCell("CO2 %"));
  EXPECT_EQ(d.info.start, 425.0f);
  EXPECT_EQ(d.date, "05-14-2024");
}

namespace {

class EditFileDataWindow : public OpenRoad {
 protected:
  // The fixture opens a 3-channel recording, labels channels 1 and 2, and clears the mark.
  // TearDown stops script recording so that later tests start with no steps counted.
  void SetUp() override {
    OpenRoad::SetUp();
    ASSERT_EQ(openThroughMenu(writeRecording("run.KXdata", 200, 3)), 0);
    f = TheFileInUse;
    SetChannelLabel(f, 1, "O2");
    SetChannelLabel(f, 2, "CO2");
    FileSHORTS[f][kChangeMarkWord] = 0;
  }
  void TearDown() override {
    RecordSCRIPT = 0;
    ScriptCOUNT = 0;
    OpenRoad::TearDown();
  }
  int f = 0;
};

}  // namespace

TEST_F(EditFileDataWindow, DoneWithoutEditsLeavesTheFileUnchanged) {
  // Button 334 is Done. Without edits, the window (6) closes, the mark stays clear and the
  // interval keeps its 1.
  qvtest::script({"click 334"});
  EditFileData(1);
  EXPECT_EQ(FileSHORTS[f][kChangeMarkWord], 0);
  EXPECT_FALSE(rt::windowExists(6));
  EXPECT_EQ(recording(f).info.interval, 1.0f);
}

TEST_F(EditFileDataWindow, EditsReachTheFileAndMarkIt) {
  RecordSCRIPT = 1;
  ScriptCOUNT = 0;
  // Field 101 is channel 1's label, 230 the sample interval and 239 the start time. Done records a
  // single script step, code 29.
  qvtest::script({"type 101 VO2 µmol/min at 25 °C, ∆ dry gas", "type 230 0.5", "type 239 07:05:00", "click 334"});
  EditFileData(1);
  EXPECT_EQ(RetrieveLabelOf(f, 1), "VO2 µmol/min at 25 °C, ∆ dry g");
  EXPECT_EQ(RetrieveLabelOf(f, 2), labelCell("CO2"));
  EXPECT_EQ(recording(f).info.interval, 0.5f);
  EXPECT_EQ(StartTime[f], "07:05:00");
  EXPECT_EQ(recording(f).info.start, 425.0f);
  EXPECT_EQ(FileSHORTS[f][kChangeMarkWord], 1);
  EXPECT_EQ(ScriptCOUNT, 1);
  EXPECT_EQ(ScriptSequenceArray[1][1], 29.0f);
}

TEST_F(EditFileDataWindow, ARefusedFieldKeepsItsValueAndIsNamed) {
  const float fio2 = FiO2;
  const float flow = recording(f).info.flow, pressure = recording(f).info.pressure, mass = recording(f).info.bodyMass;
  std::vector<std::string> warned;
  // The observer catches each warning sound and keeps window 1166's title. The count then shows
  // that four refused fields produced one warning, not four.
  rt::setSoundObserver([&](const std::string& name) {
    if (name == "bub3.mp3") warned.push_back(rt::windowTitle(1166));
  });
  qvtest::script({"type 230 0", "type 225 -150", "type 233 0", "type 234 -28.4", "type 240 21", "click 334",
                  "click 1"});  // the warning's OK
  EditFileData(1);
  rt::setSoundObserver(nullptr);
  EXPECT_EQ(rt::script::pendingCount(), 0u) << "one warning";
  EXPECT_EQ(warned.size(), 1u);
  EXPECT_EQ(recording(f).info.interval, 1.0f);
  EXPECT_EQ(recording(f).info.flow, flow);
  EXPECT_EQ(recording(f).info.pressure, pressure);
  EXPECT_EQ(recording(f).info.bodyMass, mass);
  EXPECT_EQ(FiO2, 21.0f);
  // FiO2 is taken while every refused value stays as it was. The file stays unmarked because FiO2
  // is a setting of the program, so the global is restored at the end for later tests.
  EXPECT_EQ(FileSHORTS[f][kChangeMarkWord], 0) << "FiO2 is a setting of the program";
  FiO2 = fio2;
}

TEST_F(EditFileDataWindow, InformationAndCommentsOnTheWayKeepTheLabels) {
  // Going through the information window (335, closed by its close box) and the comments window
  // (333, Done) keeps the label typed before. Done then stores it and marks the file.
  qvtest::script({"type 101 Oxygen", "click 335", "dialog 4 444", "click 333", "click 2", "click 334"});
  EditFileData(1);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(RetrieveLabelOf(f, 1), labelCell("Oxygen"));
  EXPECT_EQ(RetrieveLabelOf(f, 2), labelCell("CO2"));
  EXPECT_EQ(FileSHORTS[f][kChangeMarkWord], 1);
}

TEST_F(EditFileDataWindow, AChannelButtonMakesItsChannelActive) {
  // A channel button sets both the global active channel and the file's own entry, and closes the
  // window.
  qvtest::script({"click 2"});
  EditFileData(1);
  EXPECT_EQ(ActiveChannel, 2);
  EXPECT_EQ(ActiveChannelArray[f], 2);
  EXPECT_FALSE(rt::windowExists(6));
}

TEST_F(EditFileDataWindow, ManyChannelsRaiseTheWindowAndKeepItOnTheScreen) {
  const int16_t n = nChannels[f];
  nChannels[f] = 14;
  // Going from 14 to 20 channels raises the window's top by 132, that is, 6 channels × 22. At 40
  // channels, the labels' 20 per channel must fit above the 48 kept for the buttons, and the
  // bottom must stay within 900. nChannels is restored afterwards.
  const rt::Rect fourteen = fileDataWindowRect(f);
  nChannels[f] = 20;
  const rt::Rect twenty = fileDataWindowRect(f);
  EXPECT_EQ(fourteen.top - twenty.top, 132);
  nChannels[f] = 40;
  const rt::Rect forty = fileDataWindowRect(f);
  EXPECT_GE(forty.height() - 48, 20 * 40) << "the bottom buttons stay below the last label";
  EXPECT_LE(forty.bottom, 900);
  nChannels[f] = n;
}

TEST_F(OpenRoad, FortyChannelsFitTheScreenInBothWindows) {
  ASSERT_EQ(openThroughMenu(writeRecording("forty.KXdata", 100, 40)), 0);
  const std::string info = "shot 444 " + dir + "/info40.png", edit = "shot 6 " + dir + "/edit40.png";
  // With 40 channels, each window is captured to a picture before it is closed. The two files
  // existing afterwards show that both windows were opened and drawn.
  qvtest::script({info.c_str(), "dialog 4 444", edit.c_str(), "click 334"});
  FILEINFO("", "", "", 1);
  EditFileData(1);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  for (const char* png : {"/info40.png", "/edit40.png"}) EXPECT_TRUE(std::filesystem::exists(dir + png)) << png;
}
