// A window's "?" opens the page of its subject: each row opens a window as the menu does,
// clicks its "?" and leaves it as a person would; the help window must then show that
// subject's page. Add a row when a window gets its page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/dispatcher.h"
#include "app/menu_bar.h"
#include "core/event_state.h"
#include "core/help.h"
#include "core/menu_state.h"
#include "core/menus.h"
#include "app/menus_fixture.h"
#include "core/prefs.h"
#include "core/text_constants.h"
#include "plot/plot.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

struct HelpButton {
  const char* window;
  std::function<void()> open;  // the command, as its menu item gives it
  std::initializer_list<const char*> records;  // the "?" click, then leaving the window
  int subject;
};

class HelpButtons : public menutest::MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    BuildSpecialCharacters();
    MAINMENU();
    openFile(0, 3, 500);
    setBlock(100, 200);
    prefsArray[14] = 0;  // no automatic repeat
  }
  static std::string shownFile() {
    rt::setOutputWindow(kHelpWindow);
    return std::filesystem::path(rt::textViewFile(kHelpView)).lexically_normal().generic_string();
  }
  static std::string pageFile(int subject) {
    return std::filesystem::path(rt::resourcePath("help", HelpPagePath(subject))).lexically_normal().generic_string();
  }
};

void menu(int16_t m, uint16_t i) { DoMENU(m, i); }

}  // namespace

TEST_F(HelpButtons, EachWindowsQuestionMarkOpensItsPage) {
  const HelpButton rows[] = {
      {"Basic Descriptive Stats", [] { menu(kAnalyzeMenu, 1); }, {"click 200", "dialog 4 4"}, 186},
      {"Integrate Block", [] { menu(kAnalyzeMenu, 6); }, {"click 200", "dialog 4 4"}, 188},
      {"Block Width", [] { menu(kAnalysisUtilitiesMenu, 2); }, {"click 113", "click 112"}, 139},
      {"Preferences", [] { menu(kEditMenu, 37); }, {"click 334", "click 333"}, 261},
      {"Plot Styles", [] { menu(kViewMenu, 15); }, {"click 135", "click 134"}, 265},
      {"Sample Averaging", [] { menu(kCompactMenu, 1); }, {"click 24", "click 23"}, 180},
      {"Compute VO2, first window",
       [] {
         DoSMOOTH = 0, prefsArray[4] = prefsArray[5] = 0;
         menu(kRespirometryMenu, 1);
       },
       {"click 200", "dialog 4 4"}, 251},
      {"Sensor Humidity Correction", [] { menu(kRespirometryMenu, 3); }, {"click 5", "dialog 4 4"}, 278},
      {"VO2 in Water", [] { menu(kRespirometryMenu, 7); }, {"click 5", "click 153", "click 200", "dialog 4 4"}, 197},
      {"Effective Volume", [] { menu(kRespirometryMenu, 12); }, {"click 2", "dialog 4 44"}, 198},
      {"Help menu", [] { menu(kHelpMenu, 1); }, {}, 1},
      {"Key to Toolbar Buttons", [] { menu(kHelpMenu, 2); }, {}, 266},
      {"tool bar, Key", [] { action = 1, eventID = 599, HandlePlotDIALOG(); }, {}, 266},
  };
  for (const HelpButton& r : rows) {
    SCOPED_TRACE(r.window);
    rt::closeWindow(kHelpWindow);
    HelpSubject = 0;
    for (const char* line : r.records) ASSERT_TRUE(rt::script::pushLine(line)) << line;
    const int status = qvtest::exitStatusOf(r.open);
    EXPECT_EQ(status, -1) << r.window << " did not take its records";
    EXPECT_EQ(rt::script::pendingCount(), 0u) << r.window;
    rt::script::clear();
    ASSERT_TRUE(rt::windowExists(kHelpWindow)) << r.window << ": no help";
    EXPECT_EQ(shownFile(), pageFile(r.subject)) << r.window;
    for (int id : rt::windowIds())
      if (id != 1000 && id != kHelpWindow && id != kToolBarWindow) rt::closeWindow(id);
  }
}
