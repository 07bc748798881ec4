// The spreadsheet route's windows driven by scripted input: the options window and its
// interlocks, the results-per-line window, and the notes window that begins a line.
#include <gtest/gtest.h>

#include "core/analysis_results.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/analysis_results.h"
#include "output/commands.h"
#include "output/output.h"
#include "output/route_texts.h"
#include "output/spreadsheet.h"
#include "output_fixture.h"
#include "runtime/files.h"
#include "runtime/scripted.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "stats/block_stats.h"
#include "core/stats_state.h"
#include "support/faulty_disk.h"

using namespace qv;

namespace {

struct SpreadsheetWindowTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    qvtest::resetRuntime();
    outtest::resetRoute();
    dir = qvtest::tempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    outtest::fileWithPlotWindow(3, 100);
    storeSpreadsheetOptions({});
    NMultipleResults = 2;
    note1 = note2 = " ";
  }
  void TearDown() override {
    rt::script::setWaitHook(nullptr);
    outtest::resetRoute();
    storeSpreadsheetOptions({});
  }
  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Basic Stats of cases 10..13 of channel 2 (n 4, mean 2.5, S.D. 1.25, range 1..4) handed over
  // for the next report.
  static void publishStatsOfChannel2() {
    StatisticsResult r;
    r.stats.n = 4;
    r.stats.mean = 2.5;
    r.stats.sd = 1.25f;
    r.stats.min = 1;
    r.stats.max = 4;
    r.begin = 10;
    r.end = 13;
    r.channel = 2;
    handOver(r);
    ch = 2;
    AnalysisCode = 12;
  }
  // The texts of the warning window the program waits on next; its OK then answers it.
  std::vector<std::string> warned;
  void answerWarnings() {
    rt::recordDrawing(true);
    rt::script::setWaitHook([this](rt::script::Wanted, rt::RecordKind) {
      if (!rt::windowExists(1166)) return;
      for (const auto& t : qvtest::drawnTexts(1166)) warned.push_back(t.text);
      rt::script::pushLine("click 1");
    });
  }
  bool warnedOf(const std::string& text) const {
    return std::find(warned.begin(), warned.end(), text) != warned.end();
  }
  int16_t openSpreadsheet(std::initializer_list<const char*> windowRecords, const std::string& path) {
    qvtest::script(windowRecords);
    const std::string save = "save " + path;
    qvtest::script({save.c_str()});
    PortForResultsOutput = kRouteSpreadsheet;
    return OPEN_OUTPUT_PORT();
  }
};

}  // namespace

TEST_F(SpreadsheetWindowTest, OptionsAndResultsPerLineChosenInTheWindows) {
  const std::string path = dir + "/run results.txt";
  // The Excel format unlocks several results per line; a second note brings the first.
  ASSERT_EQ(openSpreadsheet({"click 9", "click 10", "click 8", "click 1", "click 20", "click 3", "click 20"}, path), 1);
  EXPECT_EQ(qv::rt::script::pendingCount(), 0u);
  const SpreadsheetOptions o = currentSpreadsheetOptions();
  EXPECT_EQ(o.UseExcelFormat, 1);
  EXPECT_EQ(o.UseMultipleResults, 1);
  EXPECT_EQ(o.Note_1, 1);
  EXPECT_EQ(o.Note_2, 1);
  EXPECT_EQ(o.tabTime, 1);
  EXPECT_EQ(NMultipleResults, 3);
  SendTextToPrinter();
  const std::string header = readText(path);
  EXPECT_EQ(header, spreadsheetHeader(o, 3));
  EXPECT_EQ(header.rfind("note#1\tnote#2\tMean\tSD\tN\tminimum\tmaximum\tVariable\tStrtTime\tEndTime\tlower limit\t", 0),
            0u);
  EXPECT_NE(header.find("\ttime for change (sec)\tMean 2\t"), std::string::npos);
}

TEST_F(SpreadsheetWindowTest, MultipleResultsAreDimmedWithoutTheExcelFormat) {
  qvtest::script({"click 10"});
  PortForResultsOutput = kRouteSpreadsheet;
  EXPECT_EQ(qvtest::exitStatusOf([] { OPEN_OUTPUT_PORT(); }), 3);
}

TEST_F(SpreadsheetWindowTest, ACloseBoxCancelsTheRouteAndKeepsTheOptions) {
  // The options window's box, then the results-per-line window's.
  for (auto records : {std::vector<const char*>{"click 5", "dialog 4 9"},
                       std::vector<const char*>{"click 9", "click 10", "click 20", "dialog 4 9"}}) {
    storeSpreadsheetOptions({});
    for (const char* r : records) qvtest::script({r});
    PortForResultsOutput = kRouteSpreadsheet;
    EXPECT_EQ(OPEN_OUTPUT_PORT(), 0);
    EXPECT_EQ(PortForResultsOutput, kRouteNone);
    EXPECT_FALSE(rt::windowExists(9));
    EXPECT_EQ(qv::rt::script::pendingCount(), 0u);
  }
  EXPECT_EQ(currentSpreadsheetOptions().tabChan, 0) << "nothing of a cancelled window is kept";
}

TEST_F(SpreadsheetWindowTest, NotesWindowBeginsEveryLine) {
  const std::string path = dir + "/run results.csv";
  ASSERT_EQ(openSpreadsheet({"click 8", "click 20"}, path), 1);
  publishStatsOfChannel2();

  qvtest::script({"type 1 dose 2", "type 2 ok, fine", "key 13"});
  DRAFTPRINT("P");
  EXPECT_FALSE(rt::windowExists(30));
  EXPECT_EQ(note1, "dose 2");
  EXPECT_EQ(note2, "ok, fine");
  // The next line asks again, offering the notes as they were.
  qvtest::script({"key 13"});
  DRAFTPRINT(" ");
  EXPECT_EQ(qv::rt::script::pendingCount(), 0u);
  EXPECT_EQ(Nresults, 2);
  SendTextToPrinter();

  const std::string text = readText(path);
  const std::string row = "dose 2,\"ok, fine\", 2.5, 1.25,4, 1, 4,chan 2,,,,,,,,,,\n";
  EXPECT_EQ(text, "note#1,note#2,Mean,SD,N,minimum,maximum,Variable,lower limit,upper limit,"
                  "time within limits (sec),sum within limits (x sec),% within limits,asymptote,C.D. (%),"
                  "slope of ln (per sec),change (%),time for change (sec)\n" +
                      row + row);
}

// Three results a line and five reports: the route closed on a line of two ends it, so that
// the file's last line has its line end as every other.
TEST_F(SpreadsheetWindowTest, ALineLeftOpenIsEndedWhenTheRouteCloses) {
  const std::string path = dir + "/run results.txt";
  ASSERT_EQ(openSpreadsheet({"click 9", "click 10", "click 20", "click 3", "click 20"}, path), 1);
  StatisticsResult r;
  r.stats.n = 4;
  r.stats.mean = 2.5;
  r.begin = 10;
  r.end = 13;
  handOver(r);
  ch = 2;
  AnalysisCode = 12;
  for (int k = 0; k < 5; ++k) DRAFTPRINT(" ");
  SendTextToPrinter();
  const std::string text = readText(path);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);  // the header and two lines
  const size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
  const std::string header = text.substr(0, text.find('\n'));
  EXPECT_LT(std::count(text.begin() + std::ptrdiff_t(lastLine), text.end(), '\t'),
            std::count(header.begin(), header.end(), '\t'));
}

// A program killed after a report loses none of it: each row is in the file when the report
// returns. A disk that fills up takes none of the report it refuses, says so at once with the
// file and the analysis, and counts only what the file holds.
TEST_F(SpreadsheetWindowTest, EachRowIsOnTheDiskWhenMadeAndARefusedOneIsSaidAtOnce) {
  const std::string path = dir + "/run results.csv";
  ASSERT_EQ(openSpreadsheet({"click 20"}, path), 1);
  publishStatsOfChannel2();
  DRAFTPRINT(" ");
  // On the disk while the route is open: the header and the row.
  const std::string once = readText(path);
  const std::string head = once.substr(0, once.find('\n') + 1), row = once.substr(head.size());
  ASSERT_EQ(std::count(once.begin(), once.end(), '\n'), 2) << once;
  EXPECT_EQ(row.rfind(" 2.5, 1.25,4, 1, 4,chan 2", 0), 0u) << row;

  answerWarnings();
  qvtest::faultyDisk().fullOutputWrites = 1;
  DRAFTPRINT(" ");
  EXPECT_TRUE(warnedOf("The BASIC STATS report could not be written to"));
  EXPECT_TRUE(warnedOf(path + ":"));
  EXPECT_TRUE(warnedOf("No space left on device."));
  EXPECT_EQ(Nresults, 1);
  EXPECT_EQ(readText(path), head + row) << "nothing of the refused row";

  DRAFTPRINT(" ");
  EXPECT_EQ(Nresults, 2);
  EXPECT_EQ(readText(path), head + row + row);
  SendTextToPrinter();
}

// A results file on a disk that takes nothing (/dev/full) is refused when it is chosen, before
// any report is counted into it.
TEST_F(SpreadsheetWindowTest, AResultsFileThatTakesNothingIsRefusedWhenChosen) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  answerWarnings();
  EXPECT_EQ(openSpreadsheet({"click 20"}, "/dev/full"), 0);
  EXPECT_EQ(PortForResultsOutput, kRouteNone);
  EXPECT_FALSE(rt::isFileOpen(kRouteSpreadsheet));
  EXPECT_TRUE(warnedOf("The results file could not be written:"));
}
