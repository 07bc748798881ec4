/*
 * Tests how analysis reports reach their destination: a text file, a spreadsheet file, or the
 * printer route, which writes a spool file in the data folder and prints it to PDF when sent. Each
 * test sets PortForResultsOutput and calls OPEN_OUTPUT_PORT, which returns 1 when the route opens
 * and 0 when not. It then writes with writeToRoute, writeReportToRoute or PrintText and ends with
 * SendTextToPrinter or rt::closeFile. Save panels, alerts and print dialogs are answered by lines
 * queued with qvtest::script. A pendingCount() of 0 shows every queued answer was used. The
 * fixture gives each test its own folder with the data home under it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plot/label_strip.h"
#include "core/menu_state.h"
#include "output/output.h"
#include "output/file_headers.h"
#include "output/route_texts.h"
#include "output_fixture.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/panels.h"
#include "runtime/scripted.h"
#include "runtime/sound.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "runtime/write_faults.h"
#include "support/faulty_disk.h"

using namespace qv;

namespace {

// Reads the whole file in binary mode so line ends come back unchanged; a file that cannot be
// opened gives an empty string.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs of blanks as one: the PDF's text layout does not keep blank widths exactly.
std::string oneBlank(const std::string& s) {
  // Collapses each run of blanks, so "a   b" becomes "a b" and a leading run keeps a single blank.
  std::string out;
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// Asks the shell whether the tool is on the path; PDF content checks are skipped or cut short
// without it.
bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

struct RouteTest : ::testing::Test {
  std::string dir;
  std::unique_ptr<outtest::DataHome> home;
  void SetUp() override {
    qvtest::resetRuntime();
    outtest::resetRoute();
    // Each test's folder is named after the test and holds the data home, so the spool files of
    // different tests are kept apart.
    dir = qvtest::tempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    home = std::make_unique<outtest::DataHome>(dir + "/data");
    outtest::fileWithPlotWindow(3, 100);
    outtest::routeMenus();
  }
  // The sound observer is dropped because its lambda refers to locals of the test that set it.
  void TearDown() override {
    outtest::resetRoute();
    rt::setSoundObserver(nullptr);
  }
  // Items 17 to 19 of menu 1, then items 1 to 3 of menu 80, in that order. Tests compare the whole
  // vector, which reads {1, 0, 0, 1, 1, 1} once a route is closed.
  static std::vector<int> menuStates() {
    std::vector<int> s;
    for (int i = 17; i <= 19; ++i) s.push_back(rt::menuItemState(1, i));
    for (int i = 1; i <= 3; ++i) s.push_back(rt::menuItemState(80, i));
    return s;
  }
};

}  // namespace

TEST_F(RouteTest, TextFileRouteWritesUtf8LinesAndClosesAsItOpened) {
  // The blank in the name checks that the chosen path is used as given.
  const std::string path = dir + "/run 1 results.txt";
  qvtest::script({("save " + path).c_str()});
  AnalysisCode = 12;
  PortForResultsOutput = kRouteTextFile;
  rt::FBEditField(54, "12 saved", {0, 0, 80, 14}, 7);  // the plot window's data-bar note

  ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
  EXPECT_EQ(PortForResultsOutput, kRouteTextFile);
  EXPECT_EQ(AnalysisCode, 0) << "no earlier analysis is reported into a new destination";
  // Only the leaf of the chosen path is kept as ResultsFileName.
  EXPECT_EQ(ResultsFileName, "run 1 results.txt");
  EXPECT_EQ(ThisFileName, "file 0");

  // The report writer writes straight to the route, or prints through it.
  EXPECT_TRUE(writeToRoute("  Ta = 23.5 °C, mass 12 g\n"));
  // PrintText goes wherever FBRoute points. Pointing it at the route and back to 0 sends this line
  // into the same file after the first.
  FBRoute(PortForResultsOutput);
  PrintText("    mean, S.D.: 1.5, 0.25\n");
  FBRoute(0);
  // Nresults is set so the test can show that SendTextToPrinter zeroes it on closing.
  Nresults = 2;
  SendTextToPrinter();

  const std::string text = readText(path);
  // The degree sign is spelled as the UTF-8 bytes C2 B0 so the check does not hang on the source
  // encoding. The literal is split because \xB0C would read C as one more hex digit. The file
  // opens with the header for file 0.
  EXPECT_EQ(text, TextResultsHeader(0) + "  Ta = 23.5 \xC2\xB0" "C, mass 12 g\n    mean, S.D.: 1.5, 0.25\n");
  // Line ends are written as bare newlines, with no carriage returns.
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(PortForResultsOutput, kRouteNone);
  EXPECT_EQ(Nresults, 0);
  // Sending also empties the plot window's data-bar note set above.
  EXPECT_EQ(rt::editTextIn(1000, 54), "");
  EXPECT_FALSE(rt::isFileOpen(kRouteTextFile));
  EXPECT_EQ(menuStates(), (std::vector<int>{1, 0, 0, 1, 1, 1}));
}

TEST_F(RouteTest, CancelledSavePanelLeavesNoRouteAndTheMenus) {
  for (int16_t route : {kRouteTextFile, kRouteSpreadsheet}) {
    // A non-zero sound level lets the cancel be heard, and the observer collects the names of
    // sounds played.
    prefsArray[kPrefSoundLevel] = 25;
    std::vector<std::string> sounds;
    rt::setSoundObserver([&](const std::string& s) { sounds.push_back(s); });
    const auto before = menuStates();
    // The spreadsheet route asks for its options first.
    if (route == kRouteSpreadsheet) qvtest::script({"click 20", "save cancel"});
    else qvtest::script({"save cancel"});
    PortForResultsOutput = route;
    EXPECT_EQ(OPEN_OUTPUT_PORT(), 0);
    EXPECT_EQ(PortForResultsOutput, kRouteNone);
    // A cancelled open leaves every checked menu item in its earlier state.
    EXPECT_EQ(menuStates(), before);
    EXPECT_FALSE(rt::isFileOpen(route));
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "downvip.mp3"), sounds.end());
    EXPECT_EQ(qv::rt::script::pendingCount(), 0u);
  }
}

TEST_F(RouteTest, OpeningAnyRouteClearsTheAnalysisCode) {
  struct Case {
    int16_t route;
    std::string answer;
  } cases[] = {{kRouteTextFile, "save " + dir + "/a.txt"}, {kRouteSpreadsheet, "save " + dir + "/b.csv"}, {kRoutePrinter, ""}};
  for (const auto& c : cases) {
    if (c.route == kRouteSpreadsheet) qvtest::script({"click 20"});
    if (!c.answer.empty()) qvtest::script({c.answer.c_str()});
    // Whatever analysis code is set beforehand, every route's opening clears it.
    AnalysisCode = 28;
    PortForResultsOutput = c.route;
    EXPECT_EQ(OPEN_OUTPUT_PORT(), 1) << c.route;
    EXPECT_EQ(AnalysisCode, 0) << c.route;
    EXPECT_TRUE(rt::isFileOpen(c.route)) << c.route;
    // For the printer, sending shows page setup. Cancelling it prints nothing but still closes the
    // route.
    if (c.route == kRoutePrinter) qvtest::script({"page cancel"});
    SendTextToPrinter();
    EXPECT_EQ(PortForResultsOutput, kRouteNone);
  }
}

TEST_F(RouteTest, ResultsWindowClosesOnlyWhenTheFileHasCases) {
  // With 100 cases a cancelled save closes the results window; with 0 cases the window stays.
  for (int32_t cases : {100, 0}) {
    nCases[0] = cases;
    rt::openWindow(4, "results", {10, 600, 332, 950}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
    qvtest::script({"save cancel"});
    PortForResultsOutput = kRouteTextFile;
    OPEN_OUTPUT_PORT();
    EXPECT_EQ(rt::windowExists(4), cases == 0) << cases;
  }
  // nCases is shared state, so file 0's count is put back for later tests.
  nCases[0] = 100;
}

TEST_F(RouteTest, SpoolRoutePrintsReportLinesWholeToPdf) {
  PortForResultsOutput = kRoutePrinter;
  ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
  // The spool lives in the data home's Quorvelant folder and is empty right after opening.
  EXPECT_EQ(spoolFilePath(), dir + "/data/Quorvelant/printfile");
  EXPECT_EQ(rt::fileSize(spoolFilePath()), 0u);
  const std::string lines[] = {
      "BASIC STATS, CHANNEL 2, flow (ml/min)",
      "   cases 11 to 60,  elapsed time 49 sec",
      "      mean = 1,234.5,  S.D. = 0.25,  n = 50",
      "      range: -3.5 to 7.25",
  };
  for (const auto& l : lines) writeToRoute(l + "\n");
  const std::string pdf = dir + "/spool.pdf";
  // "page ok" accepts page setup, and the print line names the PDF to write.
  qvtest::script({"page ok", ("print " + pdf).c_str()});
  SendTextToPrinter();
  EXPECT_EQ(PortForResultsOutput, kRouteNone);
  EXPECT_EQ(qv::rt::script::pendingCount(), 0u);
  ASSERT_GT(rt::fileSize(pdf), 0u);

  // The PDF has been made by now. The text and image checks need poppler's tools, so without them
  // the test ends as skipped.
  if (!have("pdftotext") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils are not installed";
  // -layout keeps each printed line on one text line, with its horizontal spacing.
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + dir + "/spool.txt'").c_str()), 0);
  const std::string text = oneBlank(readText(dir + "/spool.txt"));
  // Every report line comes out on one line of the page, commas and indentation kept.
  for (const auto& l : lines) {
    // The search starts at the line's first non-blank, with blank runs collapsed as in the
    // extracted text.
    const std::string trimmed = oneBlank(l.substr(l.find_first_not_of(' ')));
    const size_t at = text.find(trimmed);
    ASSERT_NE(at, std::string::npos) << trimmed << "\n--- printed:\n" << text;
    // Only blanks may come before the match on its line, so no report line was run into the one
    // before. On the first line rfind gives npos, and npos + 1 wraps to 0.
    const size_t lineStart = text.rfind('\n', at) + 1;
    EXPECT_EQ(text.substr(lineStart, at - lineStart).find_first_not_of(' '), std::string::npos);
  }
  // A match's column is its offset from the start of its line. "mean =" is indented 6 in the
  // report and "BASIC STATS" not at all.
  const size_t col0 = text.find("BASIC STATS") - (text.rfind('\n', text.find("BASIC STATS")) + 1);
  const size_t col1 = text.find("mean =") - (text.rfind('\n', text.find("mean =")) + 1);
  EXPECT_GT(col1, col0) << "the indentation of a report line is kept";

  // Renders only page 1, at 50 dpi, into page-1.png.
  ASSERT_EQ(std::system(("pdftoppm -png -r 50 -f 1 -l 1 '" + pdf + "' '" + dir + "/page'").c_str()), 0);
  QImage page(QString::fromStdString(dir + "/page-1.png"));
  ASSERT_FALSE(page.isNull());
  // Print sits in the upper left of a white page.
  int darkTop = 0, darkBottom = 0;
  // Counts pixels darker than mid grey in the top quarter and below it. Print must appear above,
  // with none below.
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) (y < page.height() / 4 ? darkTop : darkBottom)++;
  EXPECT_GT(darkTop, 100);
  EXPECT_EQ(darkBottom, 0);
}

// A PDF printed over a file takes its place only once whole (written beside it, renamed over
// it, its permissions kept): until then the file is as it was, and a print whose rename the disk
// refuses leaves it so and says why.
TEST_F(RouteTest, APrintedPdfTakesTheFilesPlaceOnlyOnceWhole) {
  const std::string pdf = dir + "/results.pdf";
  // An earlier file of 16 bytes with mode 0640, whose content and permissions both passes must
  // leave in place or carry over.
  ASSERT_TRUE(rt::writeFileAtomic(pdf, "an earlier print", 16));
  ::chmod(pdf.c_str(), 0640);
  std::string atRename;
  // At the rename onto the PDF, records what the target holds at that moment, before it is
  // replaced.
  qvtest::faultyDisk().onCall = [&](rt::SaveCall call, const std::string& path) {
    if (call == rt::SaveCall::Rename && path == pdf) atRename = readText(pdf);
  };
  std::vector<std::string> told;
  rt::recordDrawing(true);
  for (const bool refused : {true, false}) {
    // In the first pass the rename fails with EIO; in the second it succeeds.
    if (refused) qvtest::faultyDisk().failCall(rt::SaveCall::Rename, EIO);
    // The reports not printed the first time are emptied when asked about.
    if (!refused) qvtest::script({"alert 2"});
    PortForResultsOutput = kRoutePrinter;
    ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
    writeToRoute("BASIC STATS, CHANNEL 2\n");
    // On each wait, collects the words shown in window 1166 and answers with "click 1".
    rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
      std::string words;
      for (const rt::ShownItem& i : rt::shownItems(1166)) words += i.text + " ";
      told.push_back(words);
      rt::script::pushLine("click 1");
    });
    qvtest::script({"page ok", ("print " + pdf).c_str()});
    SendTextToPrinter();
    rt::script::setWaitHook(nullptr);
    // Clears the fault so the next pass writes normally.
    qvtest::faultyDisk().failNoCall();
    EXPECT_EQ(atRename, "an earlier print") << "the file is as it was while the pages are written";
  }
  qvtest::faultyDisk().onCall = nullptr;
  rt::recordDrawing(false);
  ASSERT_FALSE(told.empty());
  // The first alert carries the system's text for EIO.
  EXPECT_NE(told.front().find("Input/output error"), std::string::npos) << told.front();
  // After the second pass the file starts with %PDF; rfind from position 0 matches only a prefix.
  EXPECT_EQ(readText(pdf).rfind("%PDF", 0), 0u);
  EXPECT_EQ(rt::fileModeOf(pdf), 0640u);
  // No temporary file named .quorvelant-save-... is left beside the PDF.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".quorvelant-save-"), std::string::npos) << e.path();
}

TEST_F(RouteTest, OpeningAnOpenRouteAgainKeepsItsFile) {
  PortForResultsOutput = kRoutePrinter;
  ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
  ASSERT_TRUE(writeToRoute("BASIC STATS\n"));
  EXPECT_TRUE(RouteIsOpen());
  // Opening an open route again returns 1 and keeps the spool, so the second line follows the
  // first.
  EXPECT_EQ(OPEN_OUTPUT_PORT(), 1);
  ASSERT_TRUE(writeToRoute("    Mean = 2\n"));
  // Closing the file directly, without sending, leaves the spool's text to be read.
  rt::closeFile(kRoutePrinter);
  EXPECT_EQ(readText(spoolFilePath()), "BASIC STATS\n    Mean = 2\n");
  EXPECT_FALSE(RouteIsOpen());
}

// Empty It while another instance's printer route writes the spool: its reports are kept, and
// the person is told that these go after them (nothing is said when nothing was to be emptied).
TEST_F(RouteTest, ASpoolHoldingReportsIsEmptiedOnlyWhenTheUserSaysSo) {
  // The folder is made first so the spool can be written before any route opens.
  rt::makeFolders(dir + "/data/Quorvelant");
  // "alert 1" keeps the old report ahead of the new one, and "alert 2" empties the spool first.
  // When another instance holds the spool, "alert 2" still keeps its report and the person is
  // told. An empty spool asks nothing.
  struct Case {
    const char* answer;  // "" for no question
    std::string spool, kept;
    bool anotherInstance = false;
  } cases[] = {{"alert 1", "BASIC STATS\n", "BASIC STATS\nlater\n"},
               {"alert 2", "BASIC STATS\n", "later\n"},
               {"alert 2", "BASIC STATS\n", "BASIC STATS\nlater\n", true},
               {"", "", "later\n", true}};
  for (const Case& c : cases) {
    // The temporary stream writes the starting content and closes at the end of the statement.
    std::ofstream(spoolFilePath(), std::ios::binary | std::ios::trunc) << c.spool;
    // For the other-instance cases the spool is opened for appending and a shared flock is taken
    // on it, as a writer in another process holds it.
    const int other = c.anotherInstance ? ::open(spoolFilePath().c_str(), O_WRONLY | O_APPEND) : -1;
    if (other >= 0) {
      ASSERT_EQ(::flock(other, LOCK_SH), 0);
    }
    // The person reads the warning, when there is one, and presses its OK.
    rt::recordDrawing(true);
    std::string told;
    // The hook acts only while window 1166 is up, leaving the question's answer to the script.
    rt::script::setWaitHook([&told](rt::script::Wanted, rt::RecordKind) {
      if (!rt::windowExists(1166)) return;
      for (const rt::ShownItem& i : rt::shownItems(1166)) told += i.text + " ";
      rt::script::pushLine("click 1");
    });
    if (*c.answer) qvtest::script({c.answer});
    PortForResultsOutput = kRoutePrinter;
    ASSERT_EQ(OPEN_OUTPUT_PORT(), 1) << c.answer;
    // Every scripted answer was used, so a question came exactly in the cases that queued one.
    EXPECT_EQ(qv::rt::script::pendingCount(), 0u) << c.answer;
    writeToRoute("later\n");
    rt::closeFile(kRoutePrinter);
    PortForResultsOutput = kRouteNone;
    EXPECT_EQ(readText(spoolFilePath()), c.kept) << c.answer;
    // "was not emptied" appears only when another instance held a spool that had reports.
    EXPECT_EQ(told.find("was not emptied") != std::string::npos, c.anotherInstance && !c.spool.empty()) << told;
    rt::script::setWaitHook(nullptr);
    rt::recordDrawing(false);
    if (other >= 0) ::close(other);
  }
}

TEST_F(RouteTest, CancelledPageSetUpPrintsNothingAndClosesTheRoute) {
  for (const char* answers : {"page cancel", "print cancel"}) {
    // The report of the first pass was not printed: the second opening asks.
    if (std::string(answers) == "print cancel") qvtest::script({"alert 2"});
    PortForResultsOutput = kRoutePrinter;
    ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
    writeToRoute("BASIC STATS\n");
    Nresults = 1;
    // "page cancel" stops at page setup; "page ok" then "print cancel" stops at the print dialog.
    if (std::string(answers) == "page cancel") qvtest::script({"page cancel"});
    else qvtest::script({"page ok", "print cancel"});
    SendTextToPrinter();
    EXPECT_EQ(PortForResultsOutput, kRouteNone) << answers;
    EXPECT_EQ(Nresults, 0) << answers;
    // Either cancel leaves the menus as they are after a completed send.
    EXPECT_EQ(menuStates(), (std::vector<int>{1, 0, 0, 1, 1, 1})) << answers;
    EXPECT_EQ(qv::rt::script::pendingCount(), 0u) << answers;
  }
  EXPECT_TRUE(std::filesystem::directory_iterator(dir + "/data/Quorvelant")->path().filename() == "printfile");
}

TEST_F(RouteTest, SpoolThatCannotBeMadeLeavesNoRouteAndSaysSo) {
  // A plain file sits where the data home should be, so the data folder and the spool cannot be
  // made.
  std::ofstream(dir + "/blocked") << "a file where the data folder would be";
  outtest::DataHome blocked(dir + "/blocked");
  // "click 1" answers the message that reports this.
  qvtest::script({"click 1"});
  PortForResultsOutput = kRoutePrinter;
  EXPECT_EQ(OPEN_OUTPUT_PORT(), 0);
  EXPECT_EQ(PortForResultsOutput, kRouteNone);
  EXPECT_FALSE(rt::isFileOpen(kRoutePrinter));
  EXPECT_EQ(qv::rt::script::pendingCount(), 0u) << "the message was shown and answered";
  // With no route open, writing reports failure.
  EXPECT_FALSE(writeToRoute("lost\n"));
}

// The alert ends on any key (Return, Escape, Space, a letter), its close box, a click into
// another window or a press of the mouse button, each once: nothing is left for the window
// that comes back.
TEST_F(RouteTest, NoOutputAlertEndsOnAnyKeyOrClick) {
  rt::openWindow(4, "results", {10, 600, 332, 950}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  // Codes 13, 27, 32 and 120 are Return, Escape, Space and the letter x in ASCII. The mouse press
  // comes as a down and an up.
  const std::vector<std::vector<const char*>> inputs = {
      {"key 13"}, {"key 3"}, {"key 27"}, {"key 32"}, {"key 120"}, {"dialog 4 1166"}, {"dialog 3 4"},
      {"mouse down 20 20", "mouse up 20 20"}};
  for (const auto& records : inputs) {
    SCOPED_TRACE(records.front());
    // Starts from an empty script and pushes the raw records, so only these inputs are queued.
    qvtest::script({});
    for (const char* r : records) rt::script::pushLine(r);
    NoOutputPortAlert();
    EXPECT_FALSE(rt::windowExists(1166));
    EXPECT_EQ(rt::frontWindow(), 4) << "the window that was active comes back";
    // Two pumps let any leftover event arrive. After them the button must be up, with no script
    // line or event waiting.
    rt::trackingPump();
    rt::trackingPump();
    EXPECT_FALSE(rt::Button());
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    EXPECT_FALSE(rt::eventsPending());
  }
}

// Reports of a second file go under that file's header, on the text route as its header block and
// in the spool as its printed header; a report of the same file again gets none.
TEST_F(RouteTest, AReportOfAnotherFileGoesUnderThatFilesHeader) {
  coretest::makeFile(1, 2, 50);
  FileName[1] = "second run";
  for (const int16_t route : {kRouteTextFile, kRoutePrinter}) {
    SCOPED_TRACE(route);
    const std::string path = dir + "/batch " + std::to_string(route) + ".txt";
    if (route == kRouteTextFile) qvtest::script({("save " + path).c_str()});
    TheFileInUse = 0;
    PortForResultsOutput = route;
    ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
    // The first report of file 0 follows the route's start: the file-0 header block on the text
    // route, nothing in the spool.
    ASSERT_TRUE(writeReportToRoute("first report\n"));
    TheFileInUse = 1;
    // Switching to file 1 puts its header before this report; the third report, from the same
    // file, gets none.
    ASSERT_TRUE(writeReportToRoute("second report\n"));
    ASSERT_TRUE(writeReportToRoute("third report\n"));
    const std::string file = route == kRouteTextFile ? path : spoolFilePath();
    rt::closeFile(route);
    const std::string head = route == kRouteTextFile ? TextResultsHeader(0) : std::string();
    // In the spool the header is the printed form of PrintedSpoolHeader(1), after a newline.
    const std::string second = route == kRouteTextFile ? TextResultsHeader(1) : "\n" + printedText(PrintedSpoolHeader(1));
    EXPECT_EQ(readText(file), head + "first report\n" + second + "second report\nthird report\n");
    PortForResultsOutput = kRouteNone;
  }
  TheFileInUse = 0;
}

TEST_F(RouteTest, APrintedSpoolIsEmptiedSoTheNextPrintHoldsOnlyItsOwnReport) {
  const std::string reports[] = {"Cases301 to601 Mean = 7.25", "Cases701 to901 Mean = 9"};
  // A page drawn before, as Print File Image draws one: the reports printed after it are laid
  // out and drawn at one size.
  rt::printNextPageTo(dir + "/image.pdf");
  // With FBRoute(128) the drawing goes to the page set up by printNextPageTo, and CloseLPrint ends
  // it.
  rt::FBRoute(128);
  rt::moveTo(20, 20);
  rt::drawString("an image of the plot");
  ASSERT_TRUE(rt::CloseLPrint());
  for (int k = 0; k < 2; ++k) {
    // No question: an unanswered alert would find no scripted answer and fail here.
    PortForResultsOutput = kRoutePrinter;
    ASSERT_EQ(OPEN_OUTPUT_PORT(), 1) << k;
    writeToRoute(reports[k] + "\n");
    const std::string pdf = dir + "/report" + std::to_string(k) + ".pdf";
    qvtest::script({"page ok", ("print " + pdf).c_str()});
    SendTextToPrinter();
    EXPECT_EQ(qv::rt::script::pendingCount(), 0u) << k;
    // After printing the spool is empty, so the next opening finds no reports to ask about.
    EXPECT_EQ(rt::fileSize(spoolFilePath()), 0u) << "the printed reports are done with";
    ASSERT_GT(rt::fileSize(pdf), 0u);
    // Without pdftotext, only the existence of each PDF is checked.
    if (!have("pdftotext")) continue;
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
    const std::string text = oneBlank(readText(pdf + ".txt"));
    EXPECT_NE(text.find(oneBlank(reports[k])), std::string::npos) << text;
    // Each PDF holds its own report and not the other one.
    EXPECT_EQ(text.find(oneBlank(reports[1 - k])), std::string::npos) << text;
  }
}
