// File > Append or Stack > Adjust Time Scale...: the window driven as a person would.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include "datafiles/datafiles.h"
#include "save_fixture.h"

using namespace qv;

namespace {

class TimeScaleWindow : public savetest::SaveTest {};

// The titles of the buttons drawn as the default in the window titled `title`.
std::vector<std::string> defaultButtons(const char* title) {
  std::vector<std::string> out;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == title)
      for (QPushButton* b : top->findChildren<QPushButton*>())
        if (b->isDefault()) out.push_back(b->text().toStdString());
  return out;
}

}  // namespace

// The adjustment cannot be undone: Return leaves the file as it is, and the button drawn as
// the default is the one Return stands for. "OK: Adjust" adjusts and marks the file changed.
TEST_F(TimeScaleWindow, ReturnLeavesTheFileAndIsTheDefaultButton) {
  openFile(0, 2, 6, "run.KXdata", false);
  recording(0).info.interval = 1.0f;
  FileSHORTS[0][kChangeMarkWord] = 0;
  std::vector<std::string> drawnDefault;
  // A refused interval sounds while the window and its buttons are up.
  rt::setSoundObserver([&](const std::string& s) {
    if (s == "bzot.mp3" && rt::controlExistsIn(20, 2)) drawnDefault = defaultButtons("Time Scale Adjustment");
  });
  records({"type 21 0", "click 2", "key 13", "type 21 0.5", "key 13"});
  AdjustTimeScale();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(drawnDefault, (std::vector<std::string>{"Cancel"}));
  EXPECT_FALSE(rt::windowExists(20));
  EXPECT_EQ(nCases[0], 6);
  EXPECT_EQ(recording(0).info.interval, 1.0f);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);

  records({"type 21 0.5", "click 2"});
  AdjustTimeScale();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(nCases[0], 12);
  EXPECT_EQ(recording(0).info.interval, 0.5f);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
}
