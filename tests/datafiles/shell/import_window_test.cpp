// File > Import > Text driven as the user drives it: window 14 set up, the file committed
// through the open road, the file-data editor after it; a cancel or a refusal changes nothing.
#include <cmath>
#include <string>

#include "app/dispatcher.h"
#include "core/filetable.h"
#include "open_road_fixture.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

// After the fixture: Qt's headers name a macro as the fixture names its slots.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace qv;

namespace opentest {
namespace {

// A label line, then twelve rows: a time, CO2, O2 and a one-letter flag.
std::string gasText() {
  std::string t = "Elapsed time (sec),\"CO2, ppm\",O2 %,f\n";
  for (int k = 0; k < 12; ++k)
    t += std::to_string(100 + k) + "," + std::to_string(400 + k) + ".5,20.9" + std::to_string(k % 10) + ",a\n";
  return t;
}

TEST_F(OpenRoad, ImportedTextBecomesANewFileAfterTheFileDataEditor) {
  const std::string path = writeText("gas.csv", gasText());
  // The elapsed time steps by 1 s: the caution after the import says the 0.5 typed is not its step.
  qvtest::script({("open " + path).c_str(), "click 2", "type 215 0.5", "click 19", "key 13", "key 13"});
  DoMENU(74, 2);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  EXPECT_FALSE(rt::windowExists(14));
  EXPECT_EQ(nChannels[f], 3);  // the flag column starts unselected
  EXPECT_EQ(nCases[f], 11);
  EXPECT_FLOAT_EQ(recording(f).info.interval, 0.5f);
  EXPECT_EQ(FileName[f], "gas.csv");
  EXPECT_EQ(RetrieveLabelOf(f, 2).substr(0, 9), "CO2, ppm ");
  EXPECT_EQ(RetrieveLabelOf(f, 3).substr(0, 5), "O2 % ");
  EXPECT_EQ(GetDatum(f, 1, 0), 100.0f);
  EXPECT_EQ(GetDatum(f, 2, 0), 400.5f);
  EXPECT_EQ(GetDatum(f, 2, 11), 411.5f);
  EXPECT_EQ(GetDatum(f, 3, 11), 20.91f);
}

// With the choices offered and nothing changed: the data from the line after the labels (entry
// 0 first), every column of numbers, one-digit ones included.
TEST_F(OpenRoad, TheOfferedChoicesImportEveryRowAndEveryColumn) {
  std::string t = "time,count,O2\n";
  for (int k = 0; k < 12; ++k) t += std::to_string(k) + "," + std::to_string(k % 10) + ",20." + std::to_string(k) + "\n";
  qvtest::script({("open " + writeText("counts.csv", t)).c_str(), "click 19", "key 13"});
  DoMENU(74, 2);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  EXPECT_EQ(nChannels[f], 3);
  EXPECT_EQ(nCases[f], 11);
  EXPECT_EQ(RetrieveLabelOf(f, 2).substr(0, 6), "count ");
  EXPECT_EQ(GetDatum(f, 1, 0), 0.0f);
  EXPECT_EQ(GetDatum(f, 2, 8), 8.0f);
  EXPECT_EQ(GetDatum(f, 3, 11), 20.11f);
}

TEST_F(OpenRoad, ACancelledOrRefusedImportChangesNothing) {
  openThroughMenu(writeRecording("run.KXdata", 200, 2));
  const TablePicture before = pictureOfTable();
  const std::string path = writeText("gas.csv", gasText());
  // An interval that is none, and a names line that is no line number (the interval field 215, the
  // names line 71).
  for (const char* typed : {"215 0", "215 -1", "215 abc", "71 1.5"}) {
    qvtest::script({("open " + path).c_str(), (std::string("type ") + typed).c_str(), "click 19",
                    "click 1",  // the warning's OK: the window stays
                    "click 20"});
    DoMENU(74, 2);
    EXPECT_EQ(rt::script::pendingCount(), 0u) << typed;
    EXPECT_FALSE(rt::windowExists(14));
    EXPECT_TRUE(pictureOfTable() == before) << typed;
  }
  // One data line from the line chosen on: refused after the window.
  qvtest::script({("open " + writeText("short.csv", "a,b\n10,20\n")).c_str(), "click 2", "click 19", "click 1"});
  DoMENU(74, 2);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_TRUE(pictureOfTable() == before);
}

TEST_F(OpenRoad, TheImportWindowsButtonsFollowItsBottomEdge) {
  const std::string path = writeText("gas.csv", gasText());
  // The user drags the window taller, and narrower than it may be, while a warning is up.
  bool resized = false;
  rt::setSoundObserver([&resized](const std::string&) {
    if (resized || !rt::windowExists(14)) return;
    const rt::Rect r = rt::windowContentRect(14);
    rt::setWindowContentRect(14, {r.left, r.top, r.left + 500, r.top + 820});
    resized = true;
  });
  qvtest::script({("open " + path).c_str(), "click 95", "click 19", "click 1"});  // nothing selected
  EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
  ASSERT_TRUE(resized);
  ASSERT_TRUE(rt::windowExists(14));
  const rt::Rect w = rt::windowContentRect(14);
  EXPECT_EQ(w.width(), 660);
  EXPECT_EQ(w.height(), 820);
  rt::setOutputWindow(14);
  for (int id : {19, 20, 198}) EXPECT_EQ(rt::controlRect(id).bottom, 820 - 30) << id;
  EXPECT_EQ(rt::controlRect(95).bottom, 714);
}

// Each box shows the caption its channel takes over the first values it reads: without a row
// of names, "input channel" and the column.
TEST_F(OpenRoad, FortyFiveColumnsOfferFortyBoxesEachWithItsCaptionAndValues) {
  std::string t;
  for (int k = 0; k < 12; ++k) {
    for (int c = 1; c <= 45; ++c) t += std::to_string(100 * c + k) + (c < 45 ? "," : "\n");
  }
  qvtest::script({("open " + writeText("wide.csv", t)).c_str()});
  EXPECT_EQ(qvtest::exitStatusOf([] { DoMENU(74, 2); }), 3);
  rt::setOutputWindow(14);
  EXPECT_EQ(rt::controlRect(60).width(), 40);
  EXPECT_EQ(rt::controlRect(61).width(), 0);
  EXPECT_EQ(rt::editTextIn(14, 417), "1700  1701  1702");
  EXPECT_EQ(rt::editTextIn(14, 440), "4000  4001  4002");
  EXPECT_EQ(rt::editTextIn(14, 317).substr(0, 9), "input cha");
}

// Any of a file's columns may be loaded, the limit of forty being on the columns chosen: the
// boxes past the fortieth are on the next page of boxes.
TEST_F(OpenRoad, ColumnsPastTheFortiethAreChosenOnTheNextPage) {
  std::string t;
  for (int k = 0; k < 12; ++k) {
    for (int c = 1; c <= 46; ++c) t += std::to_string(100 * c + k) + (c < 46 ? "," : "\n");
  }
  // Forty are ticked at first; the first is unticked, the next page shows 41 to 46, and 46 is
  // ticked; a forty-first tick is refused at OK, then taken back.
  qvtest::script({("open " + writeText("wide.csv", t)).c_str(), "click 21", "click 98", "click 26", "click 25",
                  "click 19", "click 1", "click 25", "click 19", "key 13"});
  DoMENU(74, 2);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  EXPECT_EQ(nChannels[f], 40);
  EXPECT_EQ(GetDatum(f, 1, 0), 200.0f);
  EXPECT_EQ(GetDatum(f, 39, 0), 4000.0f);
  EXPECT_EQ(GetDatum(f, 40, 11), 4611.0f);
}

// A European spreadsheet's csv: semicolons between the fields, decimal commas in the numbers.
// The window says so and reads it right; with the decimal comma unticked the numbers are text,
// and the window says how many cells were not numbers before anything is kept.
TEST_F(OpenRoad, SemicolonsDecimalCommasAndTextCellsAreReadOrReported) {
  openThroughMenu(writeRecording("run.KXdata", 200, 2));
  const TablePicture before = pictureOfTable();
  const std::string path = writeText("euro.csv", "Zeit;O2;CO2\n0;20,9;0,04\n1;20,85;0,05\n2;NA;0,06\n");
  qvtest::script({("open " + path).c_str(), "click 15", "click 19", "click 2"});  // the question: Cancel
  DoMENU(74, 2);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_TRUE(pictureOfTable() == before);

  qvtest::script({("open " + path).c_str(), "click 19", "key 13"});
  DoMENU(74, 2);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  const int f = TheFileInUse;
  ASSERT_EQ(nChannels[f], 3);
  EXPECT_EQ(RetrieveLabelOf(f, 2).substr(0, 3), "O2 ");
  EXPECT_FLOAT_EQ(GetDatum(f, 2, 1), 20.85f);
  EXPECT_FLOAT_EQ(GetDatum(f, 3, 2), 0.06f);
  EXPECT_TRUE(std::isnan(GetDatum(f, 2, 2)));
}

// "Stop Input", pressed by hand while a long file comes in, ends the reading there: the lines read
// so far are the file, and the caution says the rest was left out.
TEST_F(OpenRoad, StopInputEndsALongImportWithTheLinesReadSoFar) {
  std::string t = "t,O2\n";
  for (int k = 0; k < 60000; ++k) t += std::to_string(k) + ",20." + std::to_string(k % 10) + "\n";
  const std::string path = writeText("long.csv", t);
  // The person's click on the button, the first time the window shows it (the timer runs as the
  // screen catches up between the lines read).
  bool pressed = false;
  QTimer hand;
  QObject::connect(&hand, &QTimer::timeout, [&pressed] {
    if (pressed) return;
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == "Stop Input") {
          pressed = true;
          rt::script::setActive(false);
          QTest::mouseClick(b, Qt::LeftButton);
          rt::script::setActive(true);
          return;
        }
  });
  hand.start(0);
  qvtest::script({("open " + path).c_str(), "click 19", "click 1", "key 13"});  // the caution, the editor
  DoMENU(74, 2);
  hand.stop();
  ASSERT_TRUE(pressed);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  const int f = TheFileInUse;
  ASSERT_TRUE(slotIsOpen(f));
  EXPECT_EQ(FileName[f], "long.csv");
  EXPECT_GE(nCases[f], 4095);
  EXPECT_LT(nCases[f], 59999) << "the reading went on to the end";
  EXPECT_FLOAT_EQ(GetDatum(f, 1, nCases[f]), float(nCases[f]));
}

}  // namespace
}  // namespace opentest
