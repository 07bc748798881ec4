// Files other tools write, through File > Import > Text as a person takes them: the window
// shows the choices the table's import was made with, Setup OK with nothing changed brings in
// every channel of the table, and a file it cannot read is refused with the reason and the
// setting that reads it.
#include <cmath>
#include <string>

#include "app/dispatcher.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "formats/text_import.h"
#include "formats/foreign_files.h"
#include "open_road_fixture.h"
#include "runtime/menus.h"
#include "runtime/scripted.h"
#include "runtime/utf8.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

// After the fixture: Qt's headers name a macro as the fixture names its slots.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace qv;

namespace opentest {
namespace {

constexpr int kImportWindow = 14, kDecimalComma = 15, kSeparatorPopup = 16, kSeparatorMenu = 1106, kLabelBox = 18,
              kLabelField = 71;

bool sameSample(float got, float want) {
  return std::isnan(want) ? std::isnan(got) : got == want && std::signbit(got) == std::signbit(want);
}

std::string shownSeparator() {
  return rt::trimRight(rt::menuItemText(kSeparatorMenu, rt::controlValueIn(kImportWindow, kSeparatorPopup)));
}

// The window 14 of `path` as it opens, nothing chosen yet.
void openImportWindow(const std::string& path) {
  qvtest::script({("open " + path).c_str()});
  EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
  ASSERT_TRUE(rt::windowExists(kImportWindow));
}

// Each import from a table as fresh as the test's start: its folder (the file written again),
// its file table and its windows.
class ForeignImport : public OpenRoad {
 protected:
  void startAgain(const std::string& name = {}, const std::string& bytes = {}) {
    TearDown();
    SetUp();
    if (!name.empty()) writeText(name, bytes);
  }
};

TEST_F(ForeignImport, TheWindowOffersWhatTheTableImportsAndImportsIt) {
  for (const qvtest::ForeignFile& file : qvtest::foreignFiles()) {
    SCOPED_TRACE(file.what);
    const std::string path = writeText(file.name, file.bytes);
    std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.end());
    if (auto decoded = utf8FromUtf16(bytes)) bytes = *decoded;
    const ImportPreview p = previewImport(bytes);
    const ImportRequest offered = defaultImportRequest(p);

    openImportWindow(path);
    EXPECT_EQ(shownSeparator(), separatorName(file.separator));
    EXPECT_EQ(rt::controlValueIn(kImportWindow, kDecimalComma) == 1, file.decimalComma);
    for (int k = 1; k <= int(p.lines.size()); ++k) {
      EXPECT_EQ(rt::controlValueIn(kImportWindow, k) == 1, p.firstLine + k - 1 == offered.firstDataLine) << "row " << k;
      rt::setOutputWindow(kImportWindow);
      EXPECT_EQ(rt::controlTitle(k), std::to_string(p.firstLine + k - 1));
    }
    EXPECT_EQ(rt::controlValueIn(kImportWindow, kLabelBox) == 1, offered.labelLine > 0);
    if (offered.labelLine > 0) {
      EXPECT_EQ(rt::editTextIn(kImportWindow, kLabelField), std::to_string(offered.labelLine));
    }
    for (int c = 1; c <= p.columns && c <= 40; ++c)
      EXPECT_EQ(rt::controlValueIn(kImportWindow, 20 + c) == 1, bool(offered.load[size_t(c)])) << "column " << c;
    startAgain(file.name, file.bytes);

    const std::string open = "open " + path;
    // The question (Import), the Caution after the import, the file's values window.
    const bool question = !file.warning.empty(), caution = !importCaution(bytes, p, offered, stageImport(bytes, offered)).empty();
    if (question && caution) qvtest::script({open.c_str(), "click 19", "click 1", "key 13", "key 13"});
    else if (question) qvtest::script({open.c_str(), "click 19", "click 1", "key 13"});
    else if (caution) qvtest::script({open.c_str(), "click 19", "key 13", "key 13"});
    else qvtest::script({open.c_str(), "click 19", "key 13"});
    DoMENU(74, 2);
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    const int f = TheFileInUse;
    ASSERT_TRUE(slotIsOpen(f));
    EXPECT_EQ(FileName[f], file.name);
    ASSERT_EQ(size_t(nChannels[f]), file.channels.size());
    for (size_t c = 0; c < file.channels.size(); ++c) {
      const qvtest::ExpectedChannel& want = file.channels[c];
      EXPECT_EQ(rt::trimRight(RetrieveLabelOf(f, int(c) + 1)), want.label);
      ASSERT_EQ(size_t(nCases[f]) + 1, want.samples.size());
      for (size_t k = 0; k < want.samples.size(); ++k)
        EXPECT_TRUE(sameSample(GetDatum(f, int16_t(c + 1), int32_t(k)), want.samples[k])) << want.label << " " << k;
    }
    startAgain();
  }
}

// The separator chosen in the window reads the file again: cut at commas, a semicolon file
// with decimal commas is offered otherwise; chosen back, it imports whole.
TEST_F(ForeignImport, TheSeparatorChosenReadsTheFileAgain) {
  const std::string text = "Zeit;O2;CO2\n10:00:00;20,9;0,04\n10:00:01;20,8;0,05\n10:00:02;20,85;0,04\n";
  const std::string path = writeText("times.csv", text);
  qvtest::script({("open " + path).c_str(), "popup 16 1"});
  EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
  EXPECT_EQ(shownSeparator(), "comma");
  EXPECT_EQ(rt::editTextIn(kImportWindow, 100), "There are 3 variables in this file.");
  EXPECT_EQ(rt::controlValueIn(kImportWindow, kDecimalComma), 0);
  startAgain("times.csv", text);

  qvtest::script({("open " + path).c_str(), "popup 16 1", "popup 16 2", "click 19", "key 13"});
  DoMENU(74, 2);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  ASSERT_EQ(nChannels[f], 2);
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(f, 1)), "O2");
  EXPECT_FLOAT_EQ(GetDatum(f, 1, 2), 20.85f);
  EXPECT_FLOAT_EQ(GetDatum(f, 2, 1), 0.05f);
}

// A file of more header lines than the window has rows: the rows show the lines from two above
// the data, each button titled with its line, and another first line is chosen by its row.
TEST_F(ForeignImport, DataBelowTheTenthLineAreShownAndChosenByTheirLine) {
  std::string text;
  for (int k = 1; k <= 14; ++k) text += "header line " + std::to_string(k) + "\n";
  text += "t,O2\n";
  for (int k = 0; k < 6; ++k) text += std::to_string(k) + ",20." + std::to_string(k) + "\n";
  const std::string path = writeText("long.csv", text);
  openImportWindow(path);
  rt::setOutputWindow(kImportWindow);
  EXPECT_EQ(rt::controlTitle(1), "14");
  EXPECT_EQ(rt::controlValueIn(kImportWindow, 3), 1);  // line 16, the first data line
  EXPECT_EQ(rt::editTextIn(kImportWindow, kLabelField), "15");
  startAgain("long.csv", text);

  qvtest::script({("open " + path).c_str(), "click 4", "click 19", "key 13"});  // from line 17
  DoMENU(74, 2);
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  EXPECT_EQ(nCases[f], 4);
  EXPECT_EQ(GetDatum(f, 1, 0), 1.0f);
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(f, 2)), "O2");
}

// Over each box the caption its channel takes and the first values it reads; the lines the data
// leave out from the names on are named (the units under the names, a comment among the rows).
// With the names unticked, the captions and the lines named follow.
TEST_F(ForeignImport, TheWindowShowsEachColumnsCaptionOverItsValuesAndTheLinesLeftOut) {
  std::string text = "Device,OXY-1\nSerial,SN1234\ntime_s,O2 (%),CO2 (%)\ns,%,%\n";
  for (int k = 0; k < 10; ++k) {
    if (k == 3) text += "# door opened\n";
    text += "10:00:0" + std::to_string(k) + ",20." + std::to_string(9 - k) + ",0.0" + std::to_string(k) + "\n";
  }
  const std::string path = writeText("logger.csv", text);
  openImportWindow(path);
  EXPECT_EQ(rt::controlValueIn(kImportWindow, 5), 1);  // line 5, the first row
  EXPECT_EQ(rt::editTextIn(kImportWindow, kLabelField), "3");
  EXPECT_EQ(rt::editTextIn(kImportWindow, 301), "time_s");
  EXPECT_EQ(rt::editTextIn(kImportWindow, 302), "O2 (%)");
  EXPECT_EQ(rt::editTextIn(kImportWindow, 402), "20.9  20.8  20.7");
  EXPECT_EQ(rt::editTextIn(kImportWindow, 403), "0  0.01  0.02");
  EXPECT_TRUE(rt::editTextIn(kImportWindow, 401).starts_with("10:00:00")) << rt::editTextIn(kImportWindow, 401);
  EXPECT_EQ(rt::controlValueIn(kImportWindow, 21), 0);
  EXPECT_EQ(rt::controlValueIn(kImportWindow, 22), 1);
  EXPECT_EQ(rt::editTextIn(kImportWindow, 217), "2 lines left out: 4 units, 8 comment");
  startAgain("logger.csv", text);

  qvtest::script({("open " + path).c_str(), "click 18"});
  EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
  EXPECT_TRUE(rt::editTextIn(kImportWindow, 302).starts_with("input cha")) << rt::editTextIn(kImportWindow, 302);
  EXPECT_EQ(rt::editTextIn(kImportWindow, 217), "1 line left out: 8 comment");
}

// A damaged row among a logger's rows is named under the lines left out, the interval starts at
// the step of the logger's clock with its source beside it, and the Caution after an import at
// another interval says both again; the damaged row is a case of gaps at its time.
TEST_F(ForeignImport, TheWindowNamesADamagedRowAndWhereTheIntervalCameFrom) {
  std::string text = "time,O2 (%),CO2 (%)\n";
  for (int k = 0; k < 12; ++k) {
    const std::string clock = "10:00:" + std::string(k < 2 ? "0" : "") + std::to_string(5 * k);
    text += k == 5 ? clock + ",,20.9,0.09\n" : clock + ",20.9" + std::to_string(k % 10) + ",0.0" + std::to_string(k % 10) + "\n";
  }
  const std::string path = writeText("damaged.csv", text);
  openImportWindow(path);
  EXPECT_EQ(rt::editTextIn(kImportWindow, 220), "line 7: 4 fields where the table has 3: read as gaps");
  EXPECT_EQ(rt::editTextIn(kImportWindow, 215), "5");
  EXPECT_EQ(rt::editTextIn(kImportWindow, 222), "the step of column 1, time");
  EXPECT_EQ(rt::editTextIn(kImportWindow, 100), "There are 3 variables in this file.");
  rt::setOutputWindow(kImportWindow);
  EXPECT_EQ(rt::controlRect(23).width(), 40);
  EXPECT_EQ(rt::controlRect(24).width(), 0) << "no box for the field the damaged row has more";
  startAgain("damaged.csv", text);
  rt::recordDrawing(true);
  qvtest::script({("open " + path).c_str(), "type 215 1", "click 19"});
  EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
  ASSERT_TRUE(rt::windowExists(1166));
  EXPECT_TRUE(qvtest::drawnText(1166, "line 7: 4 fields where the table has 3: read as gaps."));
  EXPECT_TRUE(qvtest::drawnText(1166, "The interval typed, 1 s, is not the step of column 1, time (5 s):"));
  startAgain("damaged.csv", text);

  qvtest::script({("open " + path).c_str(), "click 19", "key 13", "key 13"});  // the caution, the editor
  DoMENU(74, 2);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  ASSERT_EQ(nChannels[f], 2);
  EXPECT_EQ(nCases[f], 11);
  EXPECT_FLOAT_EQ(recording(f).info.interval, 5.0f);
  EXPECT_TRUE(std::isnan(GetDatum(f, 1, 5)) && std::isnan(GetDatum(f, 2, 5)));
  EXPECT_FLOAT_EQ(GetDatum(f, 2, 6), 0.06f);
}

// The field of the names line, as the person finds it: the lowest of the window's fields that
// take typing.
QLineEdit* namesField() {
  QLineEdit* field = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || top->windowTitle().toStdString() != rt::windowTitle(kImportWindow)) continue;
    for (QLineEdit* le : top->findChildren<QLineEdit*>())
      if (le->isVisible() && le->isEnabled() && !le->isReadOnly() &&
          (!field || le->mapTo(top, QPoint(0, 0)).y() > field->mapTo(top, QPoint(0, 0)).y()))
        field = le;
  }
  return field;
}

// Another line typed for the names: the captions over the boxes follow the keys before anything
// is clicked, read from the column that line's first field names (a line as wide as the rows,
// where the names the window chose are one field shorter over a column counting the rows), and
// Return in the field imports with them.
TEST_F(ForeignImport, TheCaptionsFollowTheNamesLineAsItIsTyped) {
  const std::string text = "O2,CO2\n,%,ppm\n1,20.9,400\n2,20.8,401\n3,20.7,402\n";
  const std::string path = writeText("units.csv", text);
  int step = 0;
  std::string shownBefore, shownTyped[2];
  rt::script::setWaitHook([&](rt::script::Wanted what, rt::RecordKind) {
    if (what != rt::script::Wanted::Action) return;
    if (waitingWindow() != kImportWindow) return qvtest::script({"key 13"});  // the file-data editor
    QLineEdit* names = namesField();
    ASSERT_NE(names, nullptr);
    rt::script::setActive(false);
    if (step == 0) {
      shownBefore = rt::editTextIn(kImportWindow, 302);
      QTest::mouseClick(names, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
      QTest::keyClick(names, Qt::Key_Home);
      QTest::keyClick(names, Qt::Key_End, Qt::ShiftModifier);
      QTest::keyClicks(names, "2");
    } else if (step == 1) {
      shownTyped[0] = rt::editTextIn(kImportWindow, 302), shownTyped[1] = rt::editTextIn(kImportWindow, 303);
      QTest::keyClick(names, Qt::Key_Return);
    }
    rt::script::setActive(true);
    ++step;
  });
  qvtest::script({("open " + path).c_str()});
  DoMENU(74, 2);
  rt::script::setWaitHook(nullptr);
  EXPECT_EQ(shownBefore, "O2");
  EXPECT_EQ(shownTyped[0], "%");
  EXPECT_EQ(shownTyped[1], "ppm");
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  ASSERT_EQ(nChannels[f], 2);
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(f, 1)), "%");
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(f, 2)), "ppm");
  EXPECT_FLOAT_EQ(GetDatum(f, 2, 2), 402.0f);
}

// Numbers a comma or a point reads both ways, with nothing in the file to decide: the window
// says how they are read and the values show it; Decimal comma reads them the other way.
TEST_F(ForeignImport, NumbersThatReadBothWaysAreNamedWithTheirReading) {
  const std::string text = "Time,Count\n0,\"1,250\"\n1,\"1,300\"\n2,\"1,275\"\n";
  const std::string path = writeText("counts.csv", text);
  openImportWindow(path);
  EXPECT_EQ(rt::editTextIn(kImportWindow, 219),
            "Column 2: 1,250 is read as 1250, not 1.25; nothing in the file tells which. Decimal comma reads it "
            "the other way.");
  EXPECT_EQ(rt::editTextIn(kImportWindow, 402), "1250  1300  1275");
  startAgain("counts.csv", text);

  qvtest::script({("open " + path).c_str(), "click 15"});
  EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
  EXPECT_TRUE(rt::editTextIn(kImportWindow, 219).starts_with("Column 2: 1,250 is read as 1.25, not 1250;"));
  EXPECT_EQ(rt::editTextIn(kImportWindow, 402), "1.25  1.3  1.275");
}

// A comment deep in a long file, past the lines the window reads, is no case either: the caution
// after the import names it, and not the comment the window named before.
TEST_F(ForeignImport, ACommentPastTheLinesShownIsLeftOutAndNamed) {
  std::string text = "t,O2\n";
  for (int k = 0; k < 2500; ++k)
    text += (k == 3 ? "# door opened\n" : k == 2400 ? "# sensor swapped\n" : "") + std::to_string(k) + ",20.9\n";
  const std::string path = writeText("long.csv", text);
  openImportWindow(path);
  EXPECT_EQ(rt::editTextIn(kImportWindow, 217), "1 line left out: 5 comment");
  startAgain("long.csv", text);
  rt::recordDrawing(true);
  qvtest::script({("open " + path).c_str(), "click 19"});
  EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
  ASSERT_TRUE(rt::windowExists(1166));
  EXPECT_TRUE(qvtest::drawnText(1166, "1 line left out: 2403 comment."));
  startAgain("long.csv", text);

  qvtest::script({("open " + path).c_str(), "click 19", "click 1", "key 13"});
  DoMENU(74, 2);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  EXPECT_EQ(nCases[f], 2499);
  EXPECT_EQ(GetDatum(f, 1, 2400), 2400.0f);
}

// What cannot be read is refused with the reason and the setting that would read it; UTF-16
// is read as its text, and only true binary data are called so.
TEST_F(ForeignImport, ARefusalSaysWhyAndWhatReadsTheFile) {
  const struct {
    const char* name;
    const char* text;
    std::vector<const char*> said;
  } nothing[] = {
      // No line of numbers when cut at the separator found: the warning names the separator.
      {"words.csv", "name,kind\nowl,bird\nfox,mammal\n",
       {"Please select at least one column to load.", "No line of the first 3 holds a number when cut at the comma:",
        "choose the separator of the file under Delimiters."}},
      // A file of names alone: the separator is right and there is nothing to load.
      {"names.csv", "time,O2 (%),CO2 (%)\n",
       {"The file holds no lines of data: its one line, line 1,", "holds names only."}},
  };
  for (const auto& c : nothing) {
    SCOPED_TRACE(c.name);
    rt::recordDrawing(true);
    qvtest::script({("open " + writeText(c.name, c.text)).c_str(), "click 19"});
    EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
    ASSERT_TRUE(rt::windowExists(1166));
    for (const char* line : c.said) EXPECT_TRUE(qvtest::drawnText(1166, line)) << line;
    EXPECT_EQ(qvtest::drawnText(1166, "choose the separator of the file under Delimiters."), c.said.size() == 3);
    startAgain();
  }
  rt::recordDrawing(true);

  std::vector<uint8_t> binary = {'Q', 'V', 0, 1, 2, 3, 0, 0, 0xFF, 0x10, 0, 7};
  qvtest::script({("open " + writeBytes("run.bin", binary)).c_str()});
  EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
  ASSERT_TRUE(rt::windowExists(1166));
  EXPECT_TRUE(qvtest::drawnText(1166, "it holds binary data."));
  startAgain();

  // UTF-16 without a byte-order mark, big-endian.
  std::string be;
  for (char c : std::string("t\tO2\n0\t20.9\n1\t20.8\n")) be += '\0', be += c;
  qvtest::script({("open " + writeText("be.txt", be)).c_str(), "click 19", "key 13"});
  DoMENU(74, 2);
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  ASSERT_EQ(nChannels[f], 2);
  EXPECT_FLOAT_EQ(GetDatum(f, 2, 1), 20.8f);
}

}  // namespace
}  // namespace opentest
