// Print File Image run on scripted answers, and the windows around it: whatever way the tool
// ends, the plot keeps its tool bar, its mouse and its paging; window 1166 while printing;
// the notes list following its window's size.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/channel_selection.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/text_format.h"
#include "output/commands.h"
#include "output/image_print.h"
#include "formats/notes_table.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/plot_fixture.h"
#include "runtime/panels.h"
#include "runtime/scripted.h"
#include "runtime/files.h"
#include "runtime/windows.h"
#include "runtime/write_faults.h"
#include "support/faulty_disk.h"
#include "support/qvtest.h"

using namespace qv;
using namespace plottest;

namespace {

constexpr int kToolBar = 1999, kAlert = 1166, kNotes = 6000;

// A file of the example's length (10,800 cases, two channels) in a plot `width` wide, with
// its tool bar.
void examplePlot(int width) {
  resetPlotState();
  openPlot(makeFile(10800, {[](int32_t k) { return float(20 + std::sin(k * 0.01)); },
                            [](int32_t k) { return float(k % 50); }}),
           0);
  setPlotSize(0, width, 429);
  DrawPlot(0, 0, 0, 1);
  ToolBar();
}

std::string line(const std::string& record, const std::string& path) { return record + " " + path; }

void expectCleanedUp(const char* how) {
  EXPECT_TRUE(rt::windowVisible(kToolBar)) << how;
  EXPECT_EQ(ToolbarIsHidden, 0) << how;
  EXPECT_EQ(printblock, 0) << how;
  EXPECT_EQ(ChannelSelectControlFlag, 0) << how;
  EXPECT_FALSE(rt::windowExists(kAlert)) << how;
}

}  // namespace

TEST(PrintImage, EveryCancelLeavesTheToolBarAndADragSelectsABlock) {
  const char* const cancels[][5] = {
      {"click 9", "click 233", "click 23", "page cancel", nullptr},
      {"click 9", "click 233", "click 23", "page ok", "print cancel"},
      {"dialog 4 200", nullptr, nullptr, nullptr, nullptr},
  };
  for (const auto& answers : cancels) {
    examplePlot(1000);
    ASSERT_TRUE(rt::windowVisible(kToolBar));
    for (const char* a : answers)
      if (a) qvtest::script({a});
    SCREENIMAGE(0);
    expectCleanedUp(answers[3] ? answers[3] : answers[0]);
    runMouse({"mouse down 300 100 1000", "mouse drag 450 100 1000", "mouse up 600 100 1000"});
    EXPECT_EQ(FileSHORTS[0][kBlockStateWord], 2) << answers[0];
    EXPECT_LT(BeginBlock[0], EndBlock[0]) << answers[0];
  }
}

// Escape and the close box end every question of the tool before the printer is asked: the
// page set-up answer queued after them is never taken.
TEST(PrintImage, EscapeOrTheCloseBoxInAnyQuestionPrintsNothing) {
  const std::vector<std::vector<std::string>> ways = {
      {"key 27"}, {"dialog 4 10"},                             // the channels
      {"click 233", "key 27"}, {"click 233", "dialog 4 10"},   // the scaling
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.front() + " then " + way.back());
    examplePlot(1000);
    std::vector<std::string> answers = {"click 9"};  // Next in the options
    answers.insert(answers.end(), way.begin(), way.end());
    answers.push_back("page ok");
    for (const std::string& a : answers) rt::script::pushLine(a);
    SCREENIMAGE(0);
    EXPECT_EQ(rt::script::pendingCount(), 1u) << "the printer's page set-up was asked";
    rt::script::clear();
    expectCleanedUp("escape");
  }
}

TEST(PrintImage, PrintingKeepsThePlotsWidthPagesAndViewWord) {
  examplePlot(1287);
  ASSERT_EQ(ScreenWidth, 1287);
  const std::string pdf = qvtest::tempDir("print-image") + "/image.pdf";
  const std::string print = line("print", pdf);
  qvtest::script({"click 9", "click 233", "click 23", "page ok", print.c_str()});
  SCREENIMAGE(0);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
  // The page is drawn 832 wide; the plot pages at its own width again: 10,800 / 1,287 -> 9.
  EXPECT_EQ(ScreenWidth, 1287);
  EXPECT_EQ(FileSHORTS[0][kPageCountWord], 9);
  EXPECT_EQ(FileSHORTS[0][kViewModeWord], 0);
  EXPECT_EQ(gPrintedFromWidth, 0);
  expectCleanedUp("printed");
}

// The page printed to a PDF takes the file's place only once whole: a print whose rename the disk
// refuses leaves the file as it was and says so.
TEST(PrintImage, APdfTakesTheFilesPlaceOnlyOnceWhole) {
  examplePlot(1000);
  const std::string pdf = qvtest::tempDir("print-image-over") + "/image.pdf";
  ASSERT_TRUE(rt::writeFileAtomic(pdf, "an earlier image", 16));
  const std::string print = line("print", pdf);
  qvtest::faultyDisk().failCall(rt::SaveCall::Rename, EIO);
  qvtest::script({"click 9", "click 233", "click 23", "page ok", print.c_str(), "click 1"});
  SCREENIMAGE(0);
  qvtest::faultyDisk().failNoCall();
  EXPECT_EQ(qvtest::faultyDisk().reached, 1);
  EXPECT_EQ(std::filesystem::file_size(pdf), 16u) << "the file as it was";
  qvtest::script({"click 9", "click 233", "click 23", "page ok", print.c_str()});
  SCREENIMAGE(0);
  std::ifstream in(pdf, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(pdf).parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".quorvelant-save-"), std::string::npos) << e.path();
  expectCleanedUp("printed over a file");
}

TEST(PrintImage, TheOptionsNameThePlotHeightBox) {
  examplePlot(1000);
  std::string box;
  rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
    if (box.empty()) rt::setOutputWindow(200), box = rt::controlTitle(8);
    rt::script::pushLine("dialog 4 200");
  });
  SCREENIMAGE(0);
  rt::script::setWaitHook(nullptr);
  EXPECT_EQ(box, "Non-standard Plot Height");
  expectCleanedUp("closed");
}

TEST(PrintImage, AlertCountsTheStripsDrawn) {
  examplePlot(1000);
  showPrintingAlert(4);
  ASSERT_TRUE(rt::windowExists(kAlert));
  rt::setOutputWindow(kAlert);
  ASSERT_TRUE(rt::controlExists(777));
  EXPECT_EQ(rt::controlValue(777), 0);
  showPrintingProgress(2);
  EXPECT_GT(rt::controlValueIn(kAlert, 777), 0);
  showPrintingProgress(4);
  rt::setOutputWindow(kAlert);
  const rt::Rect bar = rt::controlRect(777);
  EXPECT_EQ(rt::controlValue(777), bar.width());
  // Everything inside the window's 355 x 170.
  EXPECT_LE(bar.right, 355);
  EXPECT_LE(bar.bottom, 170);
  std::filesystem::create_directories("plot-shots");
  EXPECT_TRUE(rt::saveWindowImage(kAlert, "plot-shots/printing-alert.png"));
  rt::closeWindow(kAlert);
  // The progress handed the drawing back to a page of the printer: that job ends here.
  rt::CloseLPrint();
}

TEST(NotesWindow, TheListAndTheBandFollowTheWindowsSize) {
  examplePlot(1000);
  fileRemarks[0] = {{"5", "09:12:05", "start"}, {"5500", "10:43:40", "lights off"}};
  NumberOfNotes[0] = 2;
  TempContainer = "note # 1\nstart\n";
  rt::openWindow(kNotes, "notes", {50, 100, 590, 314}, rt::kDocumentWindowClass,
                 rt::kAttrCloseBox | rt::kAttrResizable);
  struct Size {
    int width, height;
  } sizes[] = {{540, 214}, {900, 600}, {360, 200}, {1400, 850}};
  for (const Size& s : sizes) {
    const rt::Rect at = rt::windowContentRect(kNotes);
    rt::setWindowContentRect(kNotes, {at.left, at.top, at.left + s.width, at.top + s.height});
    FitNotesWindow();
    rt::setOutputWindow(kNotes);
    const rt::Rect list = rt::controlRect(1), done = rt::controlRect(2), save = rt::controlRect(11);
    // The list fills the window down to the band; the buttons sit in the band at the right.
    EXPECT_EQ(list.width(), s.width) << s.width;
    EXPECT_EQ(list.bottom, s.height - 56) << s.height;
    EXPECT_EQ(done.right, s.width - 20) << s.width;
    EXPECT_EQ(done.bottom, s.height - 12) << s.height;
    EXPECT_GT(done.top, list.bottom) << s.height;
    EXPECT_LT(save.right, done.left) << s.width;
    EXPECT_GE(save.left, 0) << s.width;
  }
  std::filesystem::create_directories("plot-shots");
  EXPECT_TRUE(rt::saveWindowImage(kNotes, "plot-shots/notes-wide.png"));
  rt::closeWindow(kNotes);
}

namespace {

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Prints the plot to a PDF named `name`, with or without its zero lines (box 7 of the options),
// and renders its page at 100 dpi.
QImage printedPage(const std::string& name, bool zeroLines) {
  const std::string dir = qvtest::tempDir("print-" + name);
  const std::string pdf = dir + "/image.pdf";
  const std::string print = line("print", pdf);
  if (!zeroLines) qvtest::script({"click 7"});
  qvtest::script({"click 9", "click 233", "click 23", "page ok", print.c_str()});
  SCREENIMAGE(0);
  expectCleanedUp(name.c_str());
  if (!std::filesystem::exists(pdf)) return {};
  if (std::system(("pdftoppm -png -r 100 -f 1 -l 1 '" + pdf + "' '" + dir + "/page'").c_str()) != 0) return {};
  return QImage(QString::fromStdString(dir + "/page-1.png")).convertToFormat(QImage::Format_Grayscale8);
}

bool dark(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) < 160; }

// Rows holding a line drawn across the page: more than half of the row dark.
std::vector<int> ruledRows(const QImage& page) {
  std::vector<int> rows;
  for (int y = 0; y < page.height(); ++y) {
    int n = 0;
    for (int x = 0; x < page.width(); ++x) n += dark(page, x, y);
    if (n > page.width() / 2) rows.push_back(y);
  }
  return rows;
}

// The rows where two renders of a page differ, below `from`.
std::vector<int> differingRows(const QImage& a, const QImage& b, int from) {
  std::vector<int> rows;
  for (int y = from; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        rows.push_back(y);
        break;
      }
  return rows;
}

}  // namespace

// A channel that reaches an infinity is drawn as its finite samples: its limits, its zero line
// and its trace are those of the same channel with a gap in that case. Channel 2 holds 10, -5 at
// case 20 and an infinity at case 700, so its strip runs from -5 to 10 and its zero line lies two
// thirds of the way down; the page is rendered and read.
TEST(PrintImage, AChannelReachingAnInfinityPrintsAsItsFiniteSamples) {
  if (!have("pdftoppm") || !have("pdftotext")) GTEST_SKIP() << "poppler-utils are not installed";
  const auto page = [](float at700, bool zeroLines, const std::string& name) {
    examplePlot(1000);
    for (int32_t k = 0; k <= nCases[0]; ++k) PutDatum(0, 2, k, k == 20 ? -5.0f : k == 700 ? at700 : 10.0f);
    return printedPage(name, zeroLines);
  };
  const QImage infinite = page(INFINITY, true, "infinity"), gap = page(NAN, true, "gap");
  const QImage plain = page(INFINITY, false, "plain");
  ASSERT_FALSE(infinite.isNull());
  ASSERT_FALSE(gap.isNull());
  ASSERT_FALSE(plain.isNull());

  // The strips' frames: the first ruled row is the file line's band; the strips follow.
  const std::vector<int> ruled = ruledRows(infinite);
  ASSERT_GE(ruled.size(), 3u);
  const int below = ruled.front() + 1;  // under the title, whose clock may differ between prints
  EXPECT_TRUE(differingRows(infinite, gap, below).empty()) << "the infinity is drawn unlike a gap";

  // Channel 2's strip: between the last two ruled rows that lie far apart (its frame).
  int top = -1, bottom = -1;
  for (size_t k = 1; k < ruled.size(); ++k)
    if (ruled[k] - ruled[k - 1] > infinite.height() / 20) top = ruled[k - 1], bottom = ruled[k];
  ASSERT_GT(bottom, top);
  // The zero line is all that sets the page apart from the one printed without it: dashes
  // along one row two thirds of the way down the strip, across the page.
  const std::vector<int> zero = differingRows(infinite, plain, below);
  ASSERT_FALSE(zero.empty()) << "no zero line";
  EXPECT_LE(zero.back() - zero.front(), 1) << "the zero line is one row";
  const double at = double(zero.front() - top) / double(bottom - top);
  EXPECT_NEAR(at, 2.0 / 3.0, 0.03) << "rows " << top << " to " << bottom << ", zero at " << zero.front();
  int dashes = 0;
  for (int x = 1; x < infinite.width(); ++x) dashes += dark(infinite, x, zero.front()) && !dark(infinite, x - 1, zero.front());
  EXPECT_GT(dashes, 30);

  // Its limits are the finite samples'.
  const std::string pdf = qvtest::tempDir("print-infinity-text") + "/image.pdf";
  const std::string print = line("print", pdf);
  examplePlot(1000);
  for (int32_t k = 0; k <= nCases[0]; ++k) PutDatum(0, 2, k, k == 20 ? -5.0f : k == 700 ? INFINITY : 10.0f);
  qvtest::script({"click 9", "click 233", "click 23", "page ok", print.c_str()});
  SCREENIMAGE(0);
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
  std::ifstream in(pdf + ".txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t channel2 = text.find("channel 2");
  ASSERT_NE(channel2, std::string::npos) << text;
  const size_t rowStart = text.rfind('\n', channel2) + 1;
  EXPECT_EQ(text.substr(rowStart, text.find_first_not_of("0123456789", rowStart) - rowStart), "10") << text;
  EXPECT_NE(text.find("\n-5", channel2), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  EXPECT_EQ(text.find("INF"), std::string::npos) << text;
}
