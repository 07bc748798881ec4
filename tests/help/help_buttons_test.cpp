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

// One row of the table below: window names the row in traces and failures, open runs the command,
// records are queued as script lines before open runs, and subject is the help subject whose page
// must be shown afterwards.
struct HelpButton {
  const char* window;
  std::function<void()> open;  // the command, as its menu item gives it
  std::initializer_list<const char*> records;  // the "?" click, then leaving the window
  int subject;
};

class HelpButtons : public menutest::MenusTest {
 protected:
  // Runs once for the whole table, since all rows live in one test: the menus are built, a file
  // opened and a block set before the first row, and nothing resets them between rows.
  void SetUp() override {
    MenusTest::SetUp();
    BuildSpecialCharacters();
    MAINMENU();
    openFile(0, 3, 500);
    setBlock(100, 200);
    prefsArray[kPrefAutorepeat] = 0;  // no automatic repeat
  }
  // This and pageFile both normalize lexically and use '/' separators, so the comparison in the
  // row loop matches one file however each path was spelled.
  static std::string shownFile() {
    rt::setOutputWindow(kHelpWindow);
    return std::filesystem::path(rt::textViewFile(kHelpView)).lexically_normal().generic_string();
  }
  // The expected file comes from the same resource lookup, under "help", that gives the page of a
  // subject.
  static std::string pageFile(int subject) {
    return std::filesystem::path(rt::resourcePath("help", HelpPagePath(subject))).lexically_normal().generic_string();
  }
};

// Gives the row lambdas a short form of DoMENU taking a menu and an item number.
void menu(int16_t m, uint16_t i) { DoMENU(m, i); }

}  // namespace

TEST_F(HelpButtons, EachWindowsQuestionMarkOpensItsPage) {
  // Rows that share a command, such as the four on item 17 of the Special menu, differ only in
  // their records, which reach a different window before its "?" is clicked; some subjects, such
  // as 196 and 248, are the page of more than one window. The last three rows push no records.
  const HelpButton rows[] = {
      {"Basic Descriptive Stats", [] { menu(kAnalyzeMenu, 1); }, {"click 200", "dialog 4 4"}, 186},
      {"Integrate Block", [] { menu(kAnalyzeMenu, 6); }, {"click 200", "dialog 4 4"}, 188},
      {"Slope vs Time", [] { menu(kAnalyzeMenu, 15); }, {"click 11", "click 200", "dialog 4 4"}, 192},
      {"Find Asymptote", [] { menu(kAnalyzeMenu, 17); }, {"click 1", "click 10", "click 2"}, 194},
      {"Fit Polynomial", [] { menu(kAnalyzeMenu, 18); }, {"click 1", "click 5", "click 155", "click 6", "click 1"}, 195},
      {"Time Integration", [] { menu(kAnalyzeMenu, 20); }, {"click 241", "dialog 4 4"}, 196},
      {"Event Counting", [] { menu(kAnalyzeMenu, 21); }, {"click 241", "dialog 4 4"}, 196},
      {"Integrate", [] { menu(kEditMenu, 13); }, {"click 122", "dialog 4 4"}, 183},
      {"Waveform", [] { menu(kAnalyzeMenu, 11); }, {"click 10", "click 5"}, 189},
      {"Basic Time Series", [] { menu(kTimeSeriesMenu, 1); }, {"click 5", "click 3"}, 190},
      {"Periodicity Test Parameters", [] { menu(kTimeSeriesMenu, 1); }, {"click 6", "click 32", "click 30", "click 3"}, 274},
      {"Stepped Sampling", [] { menu(kTimeSeriesMenu, 2); }, {"click 143", "click 142"}, 202},
      {"Correct Lag Time", [] { menu(kEditMenu, 12); }, {"click 2", "click 3"}, 138},
      {"Smoothing", [] { menu(kEditMenu, 16); }, {"click 4", "dialog 4 4"}, 178},
      {"Correct Baseline", [] { menu(kEditMenu, 11); }, {"click 19", "click 18"}, 184},
      {"Automatic Spike Removal", [] { menu(kEditMenu, 17); }, {"click 49", "click 47"}, 257},
      {"Interactive Spike Removal", [] { menu(kEditMenu, 17); }, {"click 45", "key 63", "key 13"}, 258},
      {"Remove References", [] { menu(kEditMenu, 18); }, {"click 11", "click 9"}, 181},
      {"Re-arrange Channels", [] { menu(kEditMenu, 32); }, {"click 232", "click 229"}, 141},
      {"Edit File Data", [] { menu(kEditMenu, 9); }, {"click 336", "click 334"}, 277},
      {"Block Width", [] { menu(kAnalysisUtilitiesMenu, 2); }, {"click 113", "click 112"}, 139},
      {"Preferences", [] { menu(kEditMenu, 37); }, {"click 334", "click 333"}, 261},
      {"Plot Styles", [] { menu(kViewMenu, 15); }, {"click 135", "click 134"}, 265},
      {"Sample Averaging", [] { menu(kCompactMenu, 1); }, {"click 24", "click 23"}, 180},
      {"Compute VO2, first window",
       [] {
         // These settings change only here but stay changed for every later row, since no row
         // restores them.
         DoSMOOTH = 0, prefsArray[kPrefGasLagCorrection] = prefsArray[kPrefGasBaselineCorrection] = 0;
         menu(kRespirometryMenu, 1);
       },
       {"click 200", "dialog 4 4"}, 251},
      {"Sensor Humidity Correction", [] { menu(kRespirometryMenu, 3); }, {"click 5", "dialog 4 4"}, 278},
      {"VO2 in Water", [] { menu(kRespirometryMenu, 7); }, {"click 5", "click 153", "click 200", "dialog 4 4"}, 197},
      {"Effective Volume", [] { menu(kRespirometryMenu, 12); }, {"click 2", "dialog 4 44"}, 198},
      {"Standard Transformations", [] { menu(kEditMenu, 22); }, {"click 299", "dialog 4 4"}, 179},
      {"Expression Transforms", [] { menu(kEditMenu, 24); }, {"click 150", "dialog 4 8"}, 280},
      {"Expression Evaluator", [] { menu(kSpecialMenu, 3); }, {"click 150", "dialog 4 8"}, 238},
      {"Unit Conversions", [] { menu(kSpecialMenu, 21); }, {"click 300", "click 120"}, 273},
      {"Adjust Time Scale", [] { menu(kAppendMenu, 5); }, {"click 4", "click 1"}, 240},
      {"Simple Math", [] { menu(kSpecialMenu, 1); }, {"click 141", "dialog 4 8"}, 204},
      {"Simple Regression", [] { menu(kSpecialMenu, 2); }, {"click 3", "dialog 4 8"}, 276},
      {"STP Adjustment", [] { menu(kSpecialMenu, 5); }, {"click 16", "dialog 4 8"}, 205},
      {"Altitude and Pressure", [] { menu(kSpecialMenu, 6); }, {"click 15", "dialog 4 8"}, 271},
      {"Altitude Simulation", [] { menu(kSpecialMenu, 7); }, {"click 15", "dialog 4 8"}, 272},
      {"pO2 and pH2O", [] { menu(kSpecialMenu, 8); }, {"click 4", "dialog 4 8"}, 248},
      {"Dissolved Oxygen", [] { menu(kSpecialMenu, 9); }, {"click 4", "dialog 4 8"}, 248},
      {"Metabolic Allometry", [] { menu(kSpecialMenu, 11); }, {"click 4", "dialog 4 8"}, 150},
      {"Minimum Flowrates", [] { menu(kSpecialMenu, 12); }, {"click 4", "dialog 4 8"}, 150},
      {"Chamber Washout", [] { menu(kSpecialMenu, 13); }, {"click 18", "dialog 4 8"}, 269},
      {"Q10 Adjustment", [] { menu(kSpecialMenu, 14); }, {"click 4", "dialog 4 8"}, 249},
      {"Closed System Respirometry", [] { menu(kSpecialMenu, 15); }, {"click 3", "dialog 4 8"}, 235},
      {"Ventilation", [] { menu(kSpecialMenu, 16); }, {"click 4", "dialog 4 8"}, 236},
      {"Sunrise, Sunset", [] { menu(kSpecialMenu, 20); }, {"click 242", "dialog 4 8"}, 247},
      {"World map", [] { menu(kSpecialMenu, 20); }, {"click 230", "dialog 1 19", "dialog 4 778", "dialog 4 8"}, 268},
      {"Thermoregulatory Costs", [] { menu(kSpecialMenu, 17); }, {"click 254", "dialog 4 4"}, 244},
      {"Cost options", [] { menu(kSpecialMenu, 17); }, {"click 258", "click 11", "dialog 4 99", "dialog 4 4"}, 256},
      {"Convection", [] { menu(kSpecialMenu, 17); },
       {"click 258", "click 25", "dialog 1 51", "dialog 4 1201", "dialog 4 99", "dialog 4 4"}, 259},
      {"Data Rejection Criteria", [] { menu(kSpecialMenu, 17); },
       {"click 258", "click 888", "dialog 1 11", "dialog 4 880", "dialog 4 99", "dialog 4 4"}, 260},
      {"Help menu", [] { menu(kHelpMenu, 1); }, {}, 1},
      {"Key to Toolbar Buttons", [] { menu(kHelpMenu, 2); }, {}, 266},
      {"tool bar, Key", [] { action = 1, eventID = 599, HandlePlotDIALOG(); }, {}, 266},
  };
  for (const HelpButton& r : rows) {
    SCOPED_TRACE(r.window);
    // Closing the help window and clearing HelpSubject first means a window or subject left by the
    // row before cannot pass this row's checks.
    rt::closeWindow(kHelpWindow);
    HelpSubject = 0;
    // All records are queued before the command runs; a line that pushLine refuses stops the whole
    // test, not just this row.
    for (const char* line : r.records) ASSERT_TRUE(rt::script::pushLine(line)) << line;
    // exitStatusOf runs the command; the row must end with status -1, and a pending count of 0
    // shows every queued record was used.
    const int status = qvtest::exitStatusOf(r.open);
    EXPECT_EQ(status, -1) << r.window << " did not take its records";
    EXPECT_EQ(rt::script::pendingCount(), 0u) << r.window;
    // Any records left over are dropped so they cannot feed the next row's command.
    rt::script::clear();
    ASSERT_TRUE(rt::windowExists(kHelpWindow)) << r.window << ": no help";
    EXPECT_EQ(shownFile(), pageFile(r.subject)) << r.window;
    // Every window but id 1000, the help window and the tool bar is closed, so the next row starts
    // from those alone; the help window is closed at the top of the next row.
    for (int id : rt::windowIds())
      if (id != 1000 && id != kHelpWindow && id != kToolBarWindow) rt::closeWindow(id);
  }
}
