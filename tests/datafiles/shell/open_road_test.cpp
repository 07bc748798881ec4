// The open road from the File menu to a drawn plot window, and every way a load can fail to
// go through, after which the open files are exactly as they were.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/chooser.h"
#include "app/dispatcher.h"
#include "app/main_loop.h"
#include "core/backup_cache.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "app/menu_bar.h"
#include "core/prefs.h"
#include "core/undo.h"
#include "formats/byte_source.h"
#include "datafiles/datafiles.h"
#include "datafiles/open_road.h"
#include "formats/hand_bytes.h"
#include "open_road_fixture.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/clock.h"
#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/numtext.h"
#include "runtime/scripted.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "core/script_state.h"
#include "core/data_generation.h"
#include "support/qvtest.h"
#include "test_paths.h"

using namespace qv;
using opentest::OpenRoad;
using opentest::pictureOfTable;

namespace {

const std::string kExample = QV_RESOURCE_DIR + "/examples/respirometry-run.KXdata";

SampleArray noMemory(int32_t) { return nullptr; }

// File > Open answered with `path`; the lines of the Load Warning, read while it waits for its
// click (none when it was not shown).
std::vector<std::string> openReadingTheLoadWarning(const std::string& path) {
  std::vector<std::string> said;
  rt::recordDrawing(true);
  rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
    if (!rt::windowExists(1166) || !said.empty()) return;
    for (const qvtest::DrawnText& t : qvtest::drawnTexts(1166)) said.push_back(t.text);
    qvtest::script({"click 1"});
  });
  qvtest::script({("open " + path).c_str()});
  DoMENU(1, 1);
  rt::script::setWaitHook(nullptr);
  rt::recordDrawing(false);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  return said;
}

bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST_F(OpenRoad, TheExampleOpensIntoSlotZeroWithItsPlot) {
  const uint32_t generation = DataGeneration[0];
  EXPECT_EQ(openThroughMenu(kExample), 0);
  EXPECT_EQ(nCases[0], 10800);
  EXPECT_EQ(nChannels[0], 5);
  EXPECT_EQ(FileName[0], "respirometry-run.KXdata");
  EXPECT_EQ(CFURLarrayMain[0], kExample);
  EXPECT_EQ(CFURLarrayOutput[0], kExample);
  EXPECT_EQ(FileSHORTS[0][kInUseWord], 1);
  EXPECT_EQ(FileSHORTS[0][kPlotWindowWord], 1);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
  EXPECT_EQ(FileSHORTS[0][kBlockStateWord], 0);
  EXPECT_TRUE(rt::windowExists(1000));
  EXPECT_FALSE(rt::windowExists(15)) << "the loading window is gone";
  EXPECT_EQ(NumberOfOpenFiles, 1);
  EXPECT_EQ(FileJustLoaded, 1);
  EXPECT_EQ(Cancel_Open, 0);
  EXPECT_EQ(TypeOfFile, 0);
  EXPECT_GT(DataGeneration[0], generation);
  EXPECT_TRUE(UndoAvailable()) << "channel 1 is the undo copy";
  EXPECT_EQ(prefsArray[kPrefShowMarkers], 1) << "at most 100 markers: drawn";
  EXPECT_EQ(rt::menuItemState(kMarkersMenu, 1), 2);
  EXPECT_EQ(recording(0).info.start, 9 * 60 + 12) << "the start time of day in minutes";
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "setup.mp3"), sounds.end());
}

// A file large enough for its arrays to come in on helper threads while the window is built:
// when the open returns, every sample is in, repaired, and channel 1 is the undo copy; what the
// repairs replaced is said once the arrays are in, each sample once, a spike where the halves
// of an array read on two threads meet too.
TEST_F(OpenRoad, ALargeFileIsWholeWhenTheOpenReturns) {
  constexpr int32_t kCases = 2200000;  // 3 channels, 26 MB of arrays
  auto value = [](int c, int32_t k) {
    return k == 777 * c || (c == 2 && k == (kCases + 1) / 2) ? 9000.0f : float(c * 10 + k % 97);
  };
  const std::string path = writeRecording("large.KXdata", kCases, 3, value);
  const std::vector<std::string> said = openReadingTheLoadWarning(path);
  EXPECT_TRUE(holds(said, "Spike filter: 4 samples 400 or more above or below both neighbours were given their mean,"));
  EXPECT_TRUE(holds(said, "channels 1, 2 (2), 3."));
  ASSERT_EQ(TheFileInUse, 0);
  ASSERT_EQ(nCases[0], kCases);
  for (int c = 1; c <= 3; ++c) {
    const float* x = channelData(0, c);
    int32_t wrong = 0;
    for (int32_t k = 1; k <= kCases; ++k) wrong += x[k] == float(c * 10 + k % 97) ? 0 : 1;
    EXPECT_EQ(wrong, 0) << "channel " << c << ": the spike at case " << 777 * c << " is the mean of its neighbours";
  }
  ASSERT_TRUE(UndoAvailable());
  EXPECT_EQ(std::memcmp(UndoRowForBackup() + 1, channelData(0, 1) + 1, size_t(kCases) * sizeof(float)), 0);
}

// The arrays cannot be read after the front was (the file shrank, the disk failed): the plot
// window already built goes with the file, the user is told the file is damaged, and the open
// files are as they were.
TEST_F(OpenRoad, ArraysThatCannotBeReadAfterAllTakeTheFileAway) {
  openFiles(2);
  ActiveChannel = 2;
  const opentest::TablePicture before = pictureOfTable();
  const std::string path = writeRecording("shrinks.KXdata", 5000, 3);
  rt::setSoundObserver([&](const std::string& s) {
    if (s == "setup.mp3") std::filesystem::resize_file(path, 2000);
  });
  qvtest::script({("open " + path).c_str(), "dialog 3 1166"});
  DoMENU(1, 1);
  rt::setSoundObserver(nullptr);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_TRUE(pictureOfTable() == before);
  EXPECT_FALSE(rt::windowExists(1002));
  EXPECT_EQ(openThroughMenu(writeRecording("after.KXdata", 70)), 2);
}

namespace {

// The arrays of the next own binary file opened are read through this: every read that reaches
// past the middle of the file fails, as a disk that fails while the arrays come in.
struct FailsPastTheMiddle final : ByteSource {
  std::shared_ptr<const ByteSource> file;
  explicit FailsPastTheMiddle(std::shared_ptr<const ByteSource> f) : file(std::move(f)) {}
  uint64_t size() const override { return file->size(); }
  bool readAt(uint64_t offset, void* dst, size_t n) const override {
    return offset + n <= file->size() / 2 && file->readAt(offset, dst, n);
  }
};

void failArraysOfNextOpen() {
  setArraySourceShim([](std::shared_ptr<const ByteSource> file) {
    setArraySourceShim(nullptr);
    return std::make_shared<FailsPastTheMiddle>(std::move(file));
  });
}

// What of the program a late refusal must leave as it found it, beyond the file table.
struct ProgramPicture {
  opentest::TablePicture table;
  std::string undo, blockTitle;
  bool toolWindow = false;
  int clearBlockItem = -1;
  int16_t justLoaded = 0, noUndoChange = 0, markersDrawn = 0, blockChannel = 0;
  std::vector<std::string> windowMenu;
  bool operator==(const ProgramPicture&) const = default;
};

ProgramPicture pictureOfProgram() {
  ProgramPicture p;
  p.table = pictureOfTable();
  p.undo = UndoAvailable() ? "available" : UndoRefusalText();
  p.blockTitle = rt::windowExists(2) ? rt::windowTitle(2) : "";
  p.toolWindow = rt::windowExists(4);
  p.clearBlockItem = rt::menuItemState(kEditMenu, 7);
  p.justLoaded = FileJustLoaded;
  p.noUndoChange = NoUndoChange;
  p.markersDrawn = prefsArray[kPrefShowMarkers];
  p.blockChannel = chanB;
  for (int i = 1; i <= rt::menuItemCount(kWindowMenu); ++i) p.windowMenu.push_back(rt::menuItemText(kWindowMenu, i));
  return p;
}

}  // namespace

// A file whose arrays cannot be read after its window was built leaves the program exactly as
// a refusal up front does: the file before it in front with its block, its block window and
// commands, its tool window and its undo copy, and nothing of the refused file anywhere.
TEST_F(OpenRoad, ALateRefusalLeavesTheProgramAsItWas) {
  openFiles(2);
  const int f = TheFileInUse;
  ActiveChannel = 2;
  BeginBlock[f] = 5;
  EndBlock[f] = 20;
  FileSHORTS[f][kBlockStateWord] = 2;
  OPENBLOCKWINDOW();
  DrawBLOCK();
  ASSERT_TRUE(MAKEBACKUP(2));
  rt::openWindow(4, "Descriptive Stats", {10, 600, 332, 950}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  FileJustLoaded = 0;  // the file was worked on since it was opened
  const ProgramPicture before = pictureOfProgram();
  ASSERT_EQ(before.undo, "available");

  failArraysOfNextOpen();
  qvtest::script({("open " + writeRecording("fails.KXdata", 3000, 3)).c_str(), "dialog 3 1166"});
  DoMENU(1, 1);
  EXPECT_EQ(rt::script::pendingCount(), 0u) << "the damaged-file window was shown and closed";
  const ProgramPicture after = pictureOfProgram();
  EXPECT_TRUE(after.table == before.table);
  EXPECT_EQ(after.undo, before.undo);
  EXPECT_EQ(after.blockTitle, before.blockTitle);
  EXPECT_EQ(after.toolWindow, before.toolWindow);
  EXPECT_EQ(after.clearBlockItem, before.clearBlockItem);
  EXPECT_EQ(after.justLoaded, before.justLoaded) << "no script would start on the file before";
  EXPECT_EQ(after.windowMenu, before.windowMenu);
  EXPECT_TRUE(after == before);
  EXPECT_FALSE(rt::windowExists(1002));
}

namespace {

// When the desktop hands a document over while a file opened from the File menu loads: right
// behind the pick (the loading window's first pump delivers it), once the file is read (the
// pump of the repairs' bar), or while its plot window is drawn (the pumps of the drawing).
enum class HandedOver { BehindThePick, OnceRead, WhileDrawn };

struct WhileLoading {
  HandedOver when;
  bool firstWhole;
};

std::string whileLoadingName(const ::testing::TestParamInfo<WhileLoading>& i) {
  static const char* const kWhen[] = {"BehindThePick", "OnceRead", "WhileDrawn"};
  return std::string(kWhen[int(i.param.when)]) + (i.param.firstWhole ? "_FirstWhole" : "_FirstFails");
}

class OpenWhileLoading : public OpenRoad, public ::testing::WithParamInterface<WhileLoading> {};

std::vector<std::string> windowMenuItems() {
  std::vector<std::string> items;
  for (int i = 1; i <= rt::menuItemCount(kWindowMenu); ++i) items.push_back(rt::menuItemText(kWindowMenu, i));
  return items;
}

int listedAs(const std::vector<std::string>& items, const std::string& name) {
  return int(std::count_if(items.begin(), items.end(), [&](const std::string& t) { return t.find(name) != std::string::npos; }));
}

}  // namespace

// A document the desktop hands over while another file loads is not opened in the middle of
// that open: it waits for the open to end, whichever way it ends, and the main loop opens it
// then. So each open keeps its own outcome: the first file in its own slot under its own name,
// or, when its arrays fail after its window is up, refused alone with its slot described again
// as before (slot 21 kept for it) and the file before in front with its change mark; the
// document in the lowest slot free after that, whole and in front.
TEST_P(OpenWhileLoading, AFileOpenedWhileAnotherLoadsKeepsItsOwnOutcome) {
  const WhileLoading c = GetParam();
  openFiles(3);
  CloseThisPlotWindow(1);  // slot 1 is free, and still describes the file closed there
  rt::setHandler(rt::Vector::Menu, HANDLEMENU);
  rt::setHandler(rt::Vector::Documents, MyFinderInfo);
  const int before = TheFileInUse;
  ASSERT_NE(before, 1);
  FileSHORTS[before][kChangeMarkWord] = 1;  // worked on, not saved
  ActiveChannel = 2;
  const opentest::TablePicture table = pictureOfTable();
  const std::string first = writeRecording("first.KXdata", 3000, 3);
  const std::string second = writeRecording("second.KXdata", 2500, 2, [](int ch, int32_t k) { return float(ch + k); });
  if (!c.firstWhole) failArraysOfNextOpen();

  int handedOver = 0;
  const auto handOver = [&] {
    if (handedOver++) return;
    rt::Event e;
    e.kind = rt::EventKind::Documents;
    e.paths = {second};
    rt::postEvent(e);  // the program's own pumps deliver it
  };
  if (c.when == HandedOver::BehindThePick) handOver();
  rt::setSoundObserver([&](const std::string& s) {
    if (c.when == HandedOver::OnceRead && s == "setup.mp3") handOver();
  });
  setCommittedHook([&](int) {
    if (c.when == HandedOver::WhileDrawn) handOver();
  });
  std::vector<std::string> answers = {"open " + first};
  if (!c.firstWhole) answers.push_back("dialog 3 1166");  // the damaged-file window closed
  for (const auto& a : answers) ASSERT_TRUE(rt::script::pushLine(a));
  DoMENU(1, 1);
  setCommittedHook(nullptr);
  rt::setSoundObserver(nullptr);
  EXPECT_EQ(handedOver, 1);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_FALSE(rt::eventsPending());
  EXPECT_TRUE(DocumentsWaiting()) << "the document was delivered during the open, and waits";
  EXPECT_EQ(FileHasBeenClicked, 1);
  for (int s = 0; s < kMaxOpenFiles; ++s) EXPECT_FALSE(slotIsOpen(s) && FileName[s] == "second.KXdata") << s;

  // The first open's own outcome.
  if (c.firstWhole) {
    EXPECT_EQ(TheFileInUse, 1);
    EXPECT_EQ(FileName[1], "first.KXdata");
    EXPECT_EQ(CFURLarrayMain[1], first);
    EXPECT_EQ(nCases[1], 3000);
    EXPECT_TRUE(rt::windowExists(1001));
    EXPECT_EQ(FileSHORTS[1][kChangeMarkWord], 0);
    EXPECT_EQ(samplesTicketOf(1), 0u) << "its arrays are in";
    EXPECT_EQ(openFileCount(), 3);
  } else {
    EXPECT_TRUE(pictureOfTable() == table) << "the slot, the file table, the change mark and the file in use as before";
    EXPECT_EQ(listedAs(windowMenuItems(), "first"), 0);
  }

  // The main loop's next pass opens the document.
  const std::string shot = "shot " + std::to_string(1000 + TheFileInUse) + " " + dir + "/plot.png";
  qvtest::script({shot.c_str()});
  MainLoopPass();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_FALSE(DocumentsWaiting());
  EXPECT_EQ(FileHasBeenClicked, 0);
  const int b = TheFileInUse;
  EXPECT_EQ(b, c.firstWhole ? 3 : 1) << "the lowest slot free once the first open ended";
  ASSERT_TRUE(slotIsOpen(b));
  EXPECT_EQ(FileName[b], "second.KXdata");
  EXPECT_TRUE(rt::windowExists(1000 + b));
  int32_t wrong = 0;
  for (int ch = 1; ch <= 2; ++ch)
    for (int32_t k = 1; k <= 2500; ++k) wrong += channelData(b, ch)[k] == float(ch + k) ? 0 : 1;
  EXPECT_EQ(wrong, 0) << "the second file is whole";
  EXPECT_EQ(openFileCount(), c.firstWhole ? 4 : 3);
  EXPECT_EQ(NumberOfOpenFiles, openFileCount());
  EXPECT_EQ(FileSHORTS[before][kChangeMarkWord], 1) << "the file before keeps its change mark";
  if (c.firstWhole) {
    EXPECT_EQ(FileName[1], "first.KXdata");
  }
  for (int s = 0; s < kMaxOpenFiles; ++s) {
    if (slotIsOpen(s)) continue;
    EXPECT_FALSE(rt::windowExists(1000 + s)) << s;
    EXPECT_EQ(gPointersToFileData[s][1].get(), nullptr) << "nothing of a refused file in memory";
  }
  const std::vector<std::string> listed = windowMenuItems();
  EXPECT_EQ(listedAs(listed, "first"), c.firstWhole ? 1 : 0);
  EXPECT_EQ(listedAs(listed, "second"), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, OpenWhileLoading,
                         ::testing::Values(WhileLoading{HandedOver::BehindThePick, true},
                                           WhileLoading{HandedOver::BehindThePick, false},
                                           WhileLoading{HandedOver::OnceRead, true},
                                           WhileLoading{HandedOver::OnceRead, false},
                                           WhileLoading{HandedOver::WhileDrawn, true},
                                           WhileLoading{HandedOver::WhileDrawn, false}),
                         whileLoadingName);

// The same for any command that lets the screen catch up while it runs: picking a file in the
// Window menu draws its comments strip, whose pump hands on the desktop's notices. The document
// waits for the command to end rather than taking the file in use in the middle of the switch.
TEST_F(OpenRoad, AFileHandedOverWhileACommandRunsWaitsForIt) {
  openFiles(2);
  rt::setHandler(rt::Vector::Menu, HANDLEMENU);
  rt::setHandler(rt::Vector::Documents, MyFinderInfo);
  ASSERT_EQ(TheFileInUse, 1);
  const std::string handed = writeRecording("handed.KXdata", 500, 2);
  rt::Event e;
  e.kind = rt::EventKind::Documents;
  e.paths = {handed};
  rt::postEvent(e);
  DoMENU(kWindowMenu, 1);  // the first file to the front
  EXPECT_EQ(TheFileInUse, 0) << "the switch ends as picked";
  EXPECT_TRUE(DocumentsWaiting()) << "the document was delivered during the command, and waits";
  EXPECT_EQ(openFileCount(), 2);
  qvtest::script({("shot 1000 " + dir + "/switched.png").c_str()});  // what the pass's wait for input sees
  MainLoopPass();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_FALSE(DocumentsWaiting());
  EXPECT_EQ(openFileCount(), 3);
  EXPECT_EQ(TheFileInUse, 2);
  EXPECT_EQ(FileName[2], "handed.KXdata");
}

TEST_F(OpenRoad, ANewFileTakesTheLowestFreeSlot) {
  openFiles(3);
  EXPECT_EQ(TheFileInUse, 2);
  CloseThisPlotWindow(1);
  const int slot = openThroughMenu(writeRecording("again.KXdata", 60));
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(FileName[1], "again.KXdata");
  EXPECT_EQ(nCases[1], 60);
  EXPECT_EQ(NumberOfOpenFiles, 3);
  EXPECT_EQ(FileSHORTS[1][kBlockStateWord], 0) << "nothing of the file closed in the slot is left";
}

// Every kind of load that does not go through, 25 in a row: after each one the open files,
// their slots, windows and the file in use are exactly as before.
TEST_F(OpenRoad, TwentyFiveLoadsThatDoNotGoThroughChangeNothing) {
  openFiles(3);
  ActiveChannel = 2;
  qvtest::HandBytes cut;
  cut.text("-999").cr().i16(500).f32(1.0f).i16(2);  // ends inside the header
  qvtest::HandBytes sable;
  sable.f32le(1003.0f).text("rest of a Sable file");
  struct Failure {
    const char* what;
    std::string path;
    std::vector<std::string> answers;
    int16_t menu = 1, item = 1;
    bool noMemory = false;
  };
  const std::string shot = "shot 1166 " + dir + "/refusal.png";
  const std::vector<Failure> failures = {
      {"panel cancelled", "", {"open cancel"}},
      {"cut inside the header", writeBytes("cut.KXdata", cut.b), {shot, "dialog 3 1166"}},
      {"first value 4", writeText("four.KXdata", "4\r1,1\r"), {shot, "dialog 3 1166"}},
      {"plain text", writeText("letter.KXdata", "Dear colleague,\r"), {shot, "dialog 3 1166"}},
      {"too many cases", writeText("huge.KXdata", "7000000, 1, 1\r"), {shot, "dialog 3 1166"}},
      {"41 channels as text", writeText("wide.KXdata", "5, 1, 41\r\"d\",\"t\"\r\"c\"\r"), {shot, "dialog 3 1166"}},
      {"no such file", dir + "/missing.KXdata", {shot, "dialog 3 1166"}},
      {"BCD cut", writeText("old.KXdata", "-99\r12345\r"), {shot, "dialog 3 1166"}},
      {"Sable cut", writeBytes("run.exp", sable.b), {shot, "dialog 3 1166"}},
      {"zero interval, load cancelled", writeRecording("zero.KXdata", 50, 1, {}, 0, 0.0f), {"click 2"}},
      {"no memory", writeRecording("big.KXdata", 80), {shot, "dialog 3 1166"}, 1, 1, true},
      {"delimited import cancelled", writeText("data.csv", "a,b\r1,2\r3,4\r5,6\r"), {"click 20"}, kImportMenu, 2},
      {"append, panel cancelled", "", {"open cancel"}, kAppendMenu, 1},
  };
  const opentest::TablePicture before = pictureOfTable();
  for (int n = 0; n < 25; ++n) {
    const Failure& f = failures[size_t(n) % failures.size()];
    SCOPED_TRACE(f.what);
    std::vector<std::string> lines;
    if (!f.path.empty()) lines.push_back("open " + f.path);
    lines.insert(lines.end(), f.answers.begin(), f.answers.end());
    for (const auto& l : lines) ASSERT_TRUE(rt::script::pushLine(l));
    if (f.noMemory) setLoadAllocator(noMemory);
    EXPECT_EQ(qvtest::exitStatusOf([&] { DoMENU(f.menu, uint16_t(f.item)); }), -1);
    setLoadAllocator(nullptr);
    EXPECT_EQ(rt::script::pendingCount(), 0u);
    EXPECT_TRUE(pictureOfTable() == before);
    EXPECT_EQ(TypeOfFile, 0);
    EXPECT_EQ(MergeThisFile, 0);
    for (int w : {15, 99, 990, 1166}) EXPECT_FALSE(rt::windowExists(w)) << w;
  }
  // And the road still opens a file afterwards.
  EXPECT_EQ(openThroughMenu(writeRecording("after.KXdata", 70)), 3);
}

TEST_F(OpenRoad, AZeroSampleIntervalIsAskedFor) {
  const std::string answer = "open " + writeRecording("zero.KXdata", 50, 1, {}, 0, 0.0f);
  qvtest::script({answer.c_str(), "type 101 2.5", "click 1"});
  DoMENU(1, 1);
  EXPECT_EQ(recording(0).info.interval, 2.5f);
  // A text that is no interval is refused with its reason and the window waits; "0,5" is 0.5.
  const std::string another = "open " + writeRecording("zero too.KXdata", 50, 1, {}, 0, 0.0f);
  qvtest::script({another.c_str(), "type 101 abc", "key 13", "click 1", "type 101 0,5", "key 13"});
  DoMENU(1, 1);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(TheFileInUse, 1);
  EXPECT_EQ(recording(1).info.interval, 0.5f);
  // The close box keeps the replacement the window names.
  const std::string third = "open " + writeRecording("zero three.KXdata", 50, 1, {}, 0, 0.0f);
  qvtest::script({third.c_str(), "type 101 7", "dialog 4 99"});
  DoMENU(1, 1);
  EXPECT_EQ(recording(2).info.interval, 9.999f) << "closed: the replacement stays";
}

// Every repair of a file just read says what it replaced, in one Load Warning, whether the
// reader repairs each array as it reads it (binary) or the arrays once read (text).
TEST_F(OpenRoad, EndsAndSpikesAreRepairedOnTheWayInAndSaid) {
  // Channel 1: a spike at case 2, garbage at the end; channel 2: an end beyond +-2e20 after
  // a case beyond it too.
  const float samples[2][6] = {{10, 500, 10, 20, 30, 3e20f}, {1, 2, 3, 4, 3e20f, -5e20f}};
  std::string text = "6, 1, 2\r\"05/14/2024\",\"09:00:00\"\r\"c\"\r0, 1, 0, 0, 0,\"O2\"\r0, 1, 0, 0, 0,\"CO2\"\r"
                     "0, 0, 0, 0, 0\r0\r";
  for (int k = 0; k < 6; ++k) text += rt::PSstr(samples[0][k]) + "," + rt::PSstr(samples[1][k]) + ",\r";
  const std::string spikeLine = "Spike filter: 1 sample 400 or more above or below both neighbours was given their mean,";
  for (bool binary : {false, true})
    for (int16_t filter : {1, 0}) {
      SCOPED_TRACE(binary);
      prefsArray[kPrefFilterNewFiles] = filter;
      const std::string name = "spiky" + std::to_string(filter) + (binary ? "b" : "") + ".KXdata";
      const std::vector<std::string> said = openReadingTheLoadWarning(
          binary ? writeRecording(name, 6, 2, [&](int c, int32_t k) { return samples[c - 1][k - 1]; })
                 : writeText(name, text));
      const int f = TheFileInUse;
      ASSERT_EQ(nCases[f], 6);
      EXPECT_EQ(GetDatum(f, 1, 2), filter ? 10.0f : 500.0f) << filter;
      EXPECT_EQ(GetDatum(f, 1, 6), 30.0f) << "the last case takes the one before";
      EXPECT_EQ(GetDatum(f, 1, 5), 30.0f) << "and never makes its neighbour a spike";
      EXPECT_EQ(GetDatum(f, 2, 6), 3e20f) << "the case before, far out too";
      auto saidLine = [&](const std::string& line) { return holds(said, line); };
      EXPECT_TRUE(saidLine("Last case: 2 samples beyond \u00B12e20 were given the value of the case before,"));
      EXPECT_TRUE(saidLine("channels 1, 2."));
      EXPECT_EQ(saidLine(spikeLine), filter == 1);
      EXPECT_EQ(saidLine("channel 1."), filter == 1);
      EXPECT_EQ(saidLine("The filter is on unless turned off (Edit > Preferences..., File Handling:"), filter == 1);
    }
}

TEST_F(OpenRoad, MarkersAreDrawnUpToAHundred) {
  openThroughMenu(writeRecording("hundred.KXdata", 300, 1, {}, 100));
  EXPECT_EQ(FileSHORTS[0][kMarkerCountWord], 100);
  EXPECT_EQ(prefsArray[kPrefShowMarkers], 1);
  openThroughMenu(writeRecording("more.KXdata", 300, 1, {}, 101));
  EXPECT_EQ(FileSHORTS[1][kMarkerCountWord], 101);
  EXPECT_EQ(prefsArray[kPrefShowMarkers], 0);
  EXPECT_EQ(rt::menuItemState(kMarkersMenu, 1), 1) << "offered, not checked";
}

TEST_F(OpenRoad, MoreMarkersThanTheTableHoldsAreCutWithACaution) {
  // Our writer never writes more than the table holds: this file is made by hand.
  qvtest::HandBytes b;
  b.text("-999").cr().i16(100).f32(1.0f).i16(1).padded("05/14/2024", 10).padded("09:00:00", 8).f32(0);
  b.f32(0).f32(1).f32(0).f32(0).f32(0).padded("O2", 30);
  for (int k = 0; k < 5; ++k) b.f32(0);
  b.i16(32501);
  for (int m = 0; m < 32501; ++m) b.i16(1 + m % 100).i16(65);
  b.f32le(20.0f);
  for (int k = 1; k <= 100; ++k) b.f32(20.0f + float(k % 3));
  const std::string answer = "open " + writeBytes("crowded.KXdata", b.b);
  qvtest::script({answer.c_str(), "click 1"});  // "Click to Continue"
  DoMENU(1, 1);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(nCases[0], 100);
  EXPECT_EQ(FileSHORTS[0][kMarkerCountWord], 32500);
  EXPECT_EQ(prefsArray[kPrefShowMarkers], 0);
}

TEST_F(OpenRoad, OpeningWhileRecordingEndsTheRecordingWithAnOpenStep) {
  openFiles(1);
  RecordSCRIPT = 1;
  ScriptCOUNT = 2;
  openThroughMenu(writeRecording("scripted.KXdata", 90));
  EXPECT_EQ(ScriptSequenceArray[3][1], 33.0f);
  EXPECT_EQ(ScriptSequenceArray[3][2], 5.0f) << "the kind of request";
  EXPECT_EQ(RecordSCRIPT, 0);
  EXPECT_EQ(RunScript, 1);
  EXPECT_EQ(ScriptRunOnce, 1);
  EXPECT_EQ(autoscript, 1);
  EXPECT_EQ(ScriptCOUNT, 0);
  EXPECT_EQ(FileJustLoaded, 1) << "the armed script runs on the file just opened";
  EXPECT_EQ(nCases[1], 90);
}

TEST_F(OpenRoad, TheLastFileWindowLoadsANewFileThroughTheRoad) {
  openFiles(1);
  OpenAsk = 0;  // the chooser asks nothing: the program's own files
  const opentest::TablePicture before = pictureOfTable();
  // "Load New File", then the panel cancelled: the question comes back; keep the file.
  qvtest::script({"click 2", "open cancel", "click 3"});
  CloseThisPlotWindow(0);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_TRUE(pictureOfTable().slots == before.slots);
  const std::string answer = "open " + writeRecording("next.KXdata", 120);
  qvtest::script({"click 2", answer.c_str()});
  CloseThisPlotWindow(0);
  EXPECT_EQ(TheFileInUse, 1);
  EXPECT_EQ(FileName[1], "next.KXdata");
  EXPECT_FALSE(slotIsOpen(0));
  EXPECT_FALSE(rt::windowExists(1000));
}

TEST_F(OpenRoad, TheLabelWarningGoesByItselfAndOpensTheFileDataEditor) {
  openFiles(1);
  LABELwarn();
  EXPECT_TRUE(stubCalls.empty()) << "a file with labels needs no warning";
  SetChannelLabel(0, 1, "[ NO LABELS ]");
  const uint32_t start = rt::TickCount();
  qvtest::script({"click 334"});  // Done of Edit File Data
  LABELwarn();
  EXPECT_GE(rt::TickCount(), start + 480);
  EXPECT_FALSE(rt::windowExists(4));
  EXPECT_EQ(rt::script::pendingCount(), 0u) << "Edit File Data took the click";
  EXPECT_TRUE(stubCalls.empty());
  EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "downvip.mp3") != sounds.end());
}
