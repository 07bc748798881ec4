// DOSCRIPT on a file with its plot window, fake operations in the replay table: the channel
// count question, stops, Interrupt, the run modes, and what every run puts back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/main_loop.h"
#include "app/menu_bar.h"
#include "core/event_state.h"
#include "core/change_mark.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "datafiles/open_road.h"
#include "core/output_state.h"
#include "plot/plot_state.h"
#include "output/commands.h"
#include "output/output.h"
#include "output/route_texts.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "script_fixture.h"
#include "scripts/replay_table.h"
#include "support/faulty_disk.h"

using namespace qv;

namespace {

class Replay : public scripttest::ScriptTest {
 protected:
  std::vector<int> ran;  // the steps the fake operations ran
  void SetUp() override {
    ScriptTest::SetUp();
    RegisterReplayOperations();
    // The Script menu as a file's first load leaves it.
    for (int16_t i = 1; i <= 14; ++i) FBMenu(kScriptMenu, i, 1);
    for (int c : {2, 12}) setReplayEntry(c, [this](int16_t s) { ran.push_back(s); return true; });
    InitialNumberOfScriptOperationChannels = 6;
    ScriptRunOnce = 1;
    RunScript = 1;
    autoscript = 1;
    prefsArray[kPrefSoundLevel] = 12;
    prefsArray[kPrefAutorepeat] = 1;  // the user's Autorepeat
    prefsArray[kPrefQuietScripts] = 1;  // quiet runs
  }
  void TearDown() override {
    RegisterReplayOperations();
    prefsArray[kPrefQuietScripts] = 0;
    ScriptTest::TearDown();
  }
  void steps(std::initializer_list<std::pair<int, float>> s) {
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    int k = 1;
    for (auto [code, word2] : s) {
      ScriptSequenceArray[k][1] = float(code);
      ScriptSequenceArray[k][2] = word2;
      ++k;
    }
  }
  // The program's own operations, but for step code 2, which chooses the block the statistics
  // step after it runs on.
  void replayTheOperationsWithABlockStep() {
    RegisterReplayOperations();
    setReplayEntry(2, [this](int16_t s) {
      ran.push_back(s);
      setBlock(10, 60);
      return true;
    });
  }
  void expectPutBack() {
    EXPECT_EQ(prefsArray[kPrefSoundLevel], 12);
    EXPECT_EQ(prefsArray[kPrefAutorepeat], 1);
    EXPECT_EQ(ScriptCOUNT, 0);
    EXPECT_EQ(FileJustLoaded, 0);
    EXPECT_FALSE(ScriptReplayRunning());
  }
};

TEST_F(Replay, AnotherChannelCountAsksFirst) {
  steps({{2, 1.0f}, {2, 1.0f}});
  InitialNumberOfScriptOperationChannels = 5;
  drive({"click 1"}, [] { DOSCRIPT(); });  // Cancel Script
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(RunScript, 0);
  expectPutBack();

  RunScript = 1;
  drive({"click 2"}, [] { DOSCRIPT(); });  // Continue Anyway
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(RunScript, 1);  // all files: still armed
  expectPutBack();

  // "1st Run Manual" does not ask.
  ran.clear();
  ScriptRunOnce = 0;
  drive({}, [] { DOSCRIPT(); });
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(ScriptRunOnce, 1);
}

// A channel the file does not have stops the run at its step and changes nothing; so does an
// operation this build lacks. Each says so in one warning.
TEST_F(Replay, StopsNameTheStepAndChangeNothing) {
  openFile(1, 5, 100);
  InitialNumberOfScriptOperationChannels = 5;
  const float before = GetDatum(1, 1, 10);
  steps({{1, 7.0f}, {2, 1.0f}});
  drive({"click 1"}, [] { DOSCRIPT(); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(ActiveChannel, 1);
  EXPECT_EQ(GetDatum(1, 1, 10), before);
  EXPECT_EQ(RunScript, 0);
  expectPutBack();

  RunScript = 1;
  steps({{2, 1.0f}, {32, 0.0f}, {2, 1.0f}});
  drive({"click 1", "click 1"}, [] { DOSCRIPT(); });  // the step's own message, then the stop
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(RunScript, 0);
  expectPutBack();

  // A good channel goes through the channel popup's road.
  RunScript = 1;
  ran.clear();
  steps({{1, 4.0f}, {2, 1.0f}});
  drive({}, [] { DOSCRIPT(); });
  EXPECT_EQ(ActiveChannel, 4);
  EXPECT_EQ(ran, (std::vector<int>{2}));
}

// An OPEN FILE step whose file type opens nothing stops the run naming the step, rather than
// replaying the script again on the same file without end.
TEST_F(Replay, AnOpenStepThatOpensNothingStopsTheRun) {
  setReplayEntry(2, [this](int16_t s) {
    ran.push_back(s);
    if (ran.size() > 3) RunScript = 0;  // would otherwise go round for ever
    return true;
  });
  for (float type : {9999.0f, 0.0f, 1.0f, 2.0f, 6.0f}) {
    ran.clear();
    RunScript = 1;
    ScriptRunOnce = 1;
    steps({{2, 1.0f}, {33, type}});
    drive({"click 1"}, [] { DOSCRIPT(); });  // the message naming step 2
    EXPECT_EQ(ran, (std::vector<int>{1})) << type;
    EXPECT_EQ(RunScript, 0) << type;
    expectPutBack();
  }
}

// A run bound to file B stops when B is closed while it waits for a block: no step works on
// file A, which comes into use, and A's unsaved change stays unsaved.
TEST_F(Replay, ClosingTheFileOfTheRunStopsIt) {
  openFile(1, 6, 100);
  FileSHORTS[1][kChangeMarkWord] = 1;
  TheFileInUse = 0;
  steps({{12, 0.0f}, {34, 0.0f}});
  setReplayEntry(34, [this](int16_t s) { ran.push_back(s); return true; });
  drive({"dialog 4 1000", "click 1"}, [] { DOSCRIPT(); });  // B's close box, then the message
  EXPECT_TRUE(ran.empty()) << "no step ran on the other file";
  EXPECT_EQ(TheFileInUse, 1);
  EXPECT_EQ(FileSHORTS[1][kChangeMarkWord], 1);
  EXPECT_EQ(RunScript, 0);
  expectPutBack();
}

TEST_F(Replay, InterruptEndsTheWaitForABlock) {
  steps({{12, 0.0f}, {2, 1.0f}});
  drive({"menu 6 12"}, [] { DOSCRIPT(); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(RunScript, 0);
  // No analysis comes to take the block request's place: it goes with the wait.
  EXPECT_FALSE(rt::windowExists(4));
  expectPutBack();
}

// The pause button lets the user go on without a block: the step after runs.
TEST_F(Replay, ThePauseButtonContinues) {
  steps({{12, 0.0f}, {2, 1.0f}});
  drive({"click 135"}, [] { DOSCRIPT(); });
  EXPECT_EQ(ran, (std::vector<int>{2}));
  EXPECT_FALSE(rt::controlExistsIn(1000, 135));
  expectPutBack();
}

TEST_F(Replay, OneFileModeDisarms) {
  steps({{2, 1.0f}});
  ScriptRunOnce = 100;
  drive({}, [] { DOSCRIPT(); });
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(RunScript, 0);
  expectPutBack();
}

// A file opened with no script armed stays "just loaded" until the user works on it: Run Script
// then starts at once on it, and a run that has ended on it waits for the next file. A file
// already worked on (its data changed, an analysis window opened) is not replayed over.
TEST_F(Replay, RunStartsOnAFileJustLoadedNotOnOneWorkedOn) {
  steps({{2, 1.0f}});
  RunScript = 0;
  FileJustLoaded = 1;
  drive({"key 0"}, [] { MainLoopPass(); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(FileJustLoaded, 1);
  DoMENU(6, 10);
  drive({"key 0"}, [] { MainLoopPass(); });
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(FileJustLoaded, 0);
  DoMENU(6, 8);
  drive({"key 0"}, [] { MainLoopPass(); });
  EXPECT_EQ(ran, (std::vector<int>{1}));

  struct Case {
    const char* what;
    void (*work)();
  } cases[] = {
      {"its data changed", [] { MarkFileChanged(0, 1); }},
      {"an analysis window", [] {
         OpenResultsWindow(0, 0, "Descriptive Stats:  Mean, Range, SD, SE", 0);
         rt::closeWindow(4);
       }},
  };
  for (const Case& k : cases) {
    ran.clear();
    DoMENU(6, 12);  // Interrupt Script
    FileJustLoaded = 1;
    k.work();
    DoMENU(6, 8);
    drive({"key 0"}, [] { MainLoopPass(); });
    EXPECT_TRUE(ran.empty()) << k.what << ": the script ran over the user's work";
    EXPECT_EQ(RunScript, 1) << k.what << ": armed for the next file";
  }
}

// A step that stops the run, even one whose operation said why itself (a failed Save As), is
// followed by a message naming the step, the file and what becomes of the files after it; the
// header then says the script is not armed, until it is armed again.
TEST_F(Replay, AStopSaysWhichStepWhichFileAndThatTheScriptIsDisarmed) {
  std::vector<std::string> warned;
  rt::recordDrawing(true);
  rt::script::setWaitHook([&warned](rt::script::Wanted, rt::RecordKind) {
    if (!rt::windowExists(1166)) return;
    for (const auto& t : qvtest::drawnTexts(1166)) warned.push_back(t.text);
    rt::script::pushLine("click 1");
  });
  setReplayEntry(20, [](int16_t s) {
    ScriptStepFailed = s;
    ScriptFailureText = "The file could not be saved.";
    return false;
  });
  steps({{2, 1.0f}, {20, 0.0f}, {2, 1.0f}});
  drive({}, [] { DOSCRIPT(); });
  rt::script::setWaitHook({});
  auto said = [&warned](const std::string& text) {
    return std::any_of(warned.begin(), warned.end(), [&](const std::string& w) { return w.find(text) != w.npos; });
  };
  EXPECT_TRUE(said("Step 2 (SAVE AS) stopped the script on"));
  EXPECT_TRUE(said("\"" + FileName[0] + "\"."));
  EXPECT_TRUE(said("The script is no longer armed"));
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(RunScript, 0);
  expectPutBack();
  EXPECT_EQ(rt::editTextIn(1000, 53), " Script stopped at step 2; not armed");
  DoMENU(6, 8);
  EXPECT_NE(rt::editTextIn(1000, 53).find("interval"), std::string::npos) << "armed again: the plain header";
}

// The running notice counts the files of the run: "file 1 of 1" for one file, the file's
// name (its start, when long) while the run goes on over files not known in advance.
TEST_F(Replay, TheRunningNoticeNamesTheFile) {
  std::string notice;
  setReplayEntry(2, [&notice](int16_t) {
    notice = rt::editTextIn(1000, 53);
    return true;
  });
  steps({{2, 1.0f}});
  struct Case {
    int16_t mode;
    std::string name, expected;
  } cases[] = {
      {100, "short.KXdata", " Script Running... Step 1, file 1 of 1"},
      {1, "short.KXdata", " Script Running... Step 1, file 1: short.KXdata"},
      {1, "a very long recording name.KXdata", " Script Running... Step 1, file 1: a very long recording\u2026"},
  };
  for (const Case& k : cases) {
    FileName[0] = k.name;
    RunScript = 1;
    ScriptRunOnce = k.mode;
    drive({}, [] { DOSCRIPT(); });
    EXPECT_EQ(notice, k.expected);
  }
}

}  // namespace

using scripttest::putSamples;
using scripttest::samplesOf;

// An OPEN FILE step succeeds only when the file it picked is in use. A cancelled panel or a
// damaged file stops the run with a message naming the step: the step after it never works on
// the file the run started on.
TEST_F(Replay, AnOpenStepThatLoadsNothingStopsBeforeTheNextStep) {
  const std::string damaged = dir + "/damaged.KXdata";
  scripttest::writeBytes(damaged, {'4', '\r', '1', ',', '1', '\r'});
  const std::string open = "open " + damaged;
  struct Case {
    const char* what;
    std::vector<std::string> records;
  } cases[] = {
      {"panel cancelled", {"open cancel", "click 1"}},
      {"damaged file", {open, "dialog 3 1166", "click 1"}},
  };
  for (const Case& k : cases) {
    ran.clear();
    RunScript = 1;
    ScriptRunOnce = 1;
    steps({{33, 7.0f}, {2, 1.0f}});
    qvtest::script({});
    for (const auto& r : k.records) rt::script::pushLine(r);
    EXPECT_EQ(qvtest::exitStatusOf([] { DOSCRIPT(); }), -1) << k.what;
    EXPECT_EQ(rt::script::pendingCount(), 0u) << k.what;
    EXPECT_TRUE(ran.empty()) << k.what << ": the step after the open ran";
    EXPECT_EQ(RunScript, 1) << k.what << ": the script stays armed for the next file opened";
    EXPECT_EQ(TheFileInUse, 0) << k.what;
    EXPECT_EQ(openFileCount(), 1) << k.what;
    expectPutBack();
  }
}

// A replayed step whose number word is no number (NaN, infinite) is refused, naming the step,
// before anything is changed: a spike step does not run with the threshold used last.
TEST_F(Replay, ANumberWordThatIsNoNumberStopsTheStepAndChangesNothing) {
  RegisterReplayOperations();
  struct Case {
    const char* what;
    int code;
    std::vector<std::pair<int, float>> words;
  } cases[] = {
      {"spike threshold", 7, {{4, NAN}, {9, 1}}},
      {"trim limit", 7, {{4, 5}, {5, INFINITY}, {9, 2}}},
      {"smoothing limit", 6, {{4, 1}, {5, 1}, {6, NAN}}},
      {"reference cutoff", 40, {{6, NAN}}},
      {"gas exchange RQ", 8, {{15, NAN}}},
      {"water saturation", 32, {{3, 1}, {6, NAN}}},
      {"humidity factor", 35, {{6, NAN}}},
      {"transform 'a'", 11, {{4, 5}, {8, NAN}}},
  };
  threshold = 1;  // the threshold used last, which a NaN must not stand for
  PutDatum(0, 1, 50, 5000.0f);
  const std::vector<float> before = samplesOf(0);
  for (const Case& k : cases) {
    // Each case on the file as it was, whatever an earlier one did.
    putSamples(0, before);
    FileSHORTS[0][kChangeMarkWord] = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    ScriptSequenceArray[1][1] = float(k.code);
    for (auto [w, v] : k.words) ScriptSequenceArray[1][w] = v;
    RunScript = 1;
    ScriptRunOnce = 1;
    autoscript = 1;
    drive({"click 1", "click 1"}, [] { DOSCRIPT(); });  // the step's own message, then the stop
    EXPECT_EQ(RunScript, 0) << k.what;
    EXPECT_EQ(nChannels[0], 6) << k.what;
    EXPECT_TRUE(samplesOf(0) == before) << k.what;
    EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0) << k.what;
  }
}

namespace {

// A help page's words, tags left out and white space folded.
std::string pageText(const std::string& page) {
  const std::vector<uint8_t> b = scripttest::readBytes(rt::resourcePath("help", "HelpFiles/" + page));
  std::string out;
  bool inTag = false;
  for (char c : std::string(b.begin(), b.end())) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag && std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (!inTag) out += c;
  }
  return out;
}

int reportsIn(const std::string& path) {
  const std::vector<uint8_t> b = scripttest::readBytes(path);
  const std::string text(b.begin(), b.end());
  int n = 0;
  for (size_t at = text.find("BASIC STATS"); at != std::string::npos; at = text.find("BASIC STATS", at + 1)) ++n;
  return n;
}

}  // namespace

// A replayed analysis's report reaches the open results file when its window closes, once
// (not a second time when "P" in the window sent it); a report the file refuses stops the run
// at its step, which the stop message names.
TEST_F(Replay, ReplayedResultsReachTheResultsFile) {
  replayTheOperationsWithABlockStep();
  const std::string path = dir + "/replay results.txt";
  PortForResultsOutput = kRouteTextFile;
  qvtest::script({("save " + path).c_str()});
  ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
  steps({{2, 1.0f}, {12, 0.0f}});
  struct Case {
    const char* what;
    std::vector<const char*> records;
    int reports;
  } cases[] = {
      {"Return", {"key 13"}, 1},
      {"P, then Return", {"key 80", "key 13"}, 2},
  };
  for (const Case& k : cases) {
    RunScript = 1;
    qvtest::script({});
    for (const char* r : k.records) rt::script::pushLine(r);
    EXPECT_EQ(qvtest::exitStatusOf([] { DOSCRIPT(); }), -1) << k.what;
    EXPECT_EQ(rt::script::pendingCount(), 0u) << k.what;
    EXPECT_EQ(reportsIn(path), k.reports) << k.what;
    EXPECT_EQ(Nresults, k.reports) << k.what;
    EXPECT_EQ(RunScript, 1) << k.what;
  }
  // The pages say what the two cases above do.
  const std::string scripts = pageText("SCRIPT overview.html");
  EXPECT_NE(scripts.find("the report of each analysis the script runs is written there as its window closes, whether "
                         "or not you press P in it, once for each block"),
            std::string::npos);
  const std::string route = pageText("tab file options.html");
  EXPECT_NE(route.find("goes to the open destination by itself when the analysis window closes, one report for each "
                       "block analysed, as if P had been pressed; pressing P in the window sends it then, and it is "
                       "not sent a second time"),
            std::string::npos);

  qvtest::faultyDisk().fullOutputWrites = 1;
  drive({"key 13", "click 1", "click 1"}, [] { DOSCRIPT(); });  // Return, "Not saved", the stop
  EXPECT_EQ(reportsIn(path), 2);
  EXPECT_EQ(Nresults, 2);
  EXPECT_EQ(RunScript, 0);
  EXPECT_EQ(ScriptStopNote, " Script stopped at step 2; not armed");
  expectPutBack();
  SendTextToPrinter();
}

// A script that opens the next file, replayed over three files into one text results file: each
// file's report stands under that file's own header, and the first file's header is the one the
// file was created with (a single file's results read as they always did).
TEST_F(Replay, EachFilesReportsStandUnderItsOwnHeader) {
  replayTheOperationsWithABlockStep();
  const std::vector<uint8_t> recording = scripttest::readBytes(rt::resourcePath("examples", "respirometry-run.KXdata"));
  ASSERT_FALSE(recording.empty());
  for (const char* name : {"second.KXdata", "third.KXdata"}) scripttest::writeBytes(dir + "/" + name, recording);
  const std::string path = dir + "/batch results.txt";
  PortForResultsOutput = kRouteTextFile;
  qvtest::script({("save " + path).c_str()});
  ASSERT_EQ(OPEN_OUTPUT_PORT(), 1);
  InitialNumberOfScriptOperationChannels = 0;  // the files differ in their channels
  steps({{2, 1.0f}, {12, 0.0f}, {33, 7.0f}});
  const std::string second = "open " + dir + "/second.KXdata", third = "open " + dir + "/third.KXdata";
  // Each file: the statistics window ended by Return, then the next file; the third's open
  // panel is cancelled and the run says so.
  drive({"key 13", second.c_str(), "key 13", third.c_str(), "key 13", "open cancel", "click 1"}, [] { DOSCRIPT(); });
  ASSERT_EQ(openFileCount(), 3);
  SendTextToPrinter();

  const std::vector<uint8_t> b = scripttest::readBytes(path);
  const std::string text(b.begin(), b.end());
  std::vector<std::string> order;  // the file lines and reports, as they come
  for (size_t at = 0; at < text.size();) {
    const size_t file = text.find("  FILE `", at), report = text.find("BASIC STATS", at);
    if (file == std::string::npos && report == std::string::npos) break;
    if (file < report) {
      const size_t end = text.find(" '", file);
      order.push_back(text.substr(file + 8, end - file - 8));
      at = end;
    } else {
      order.push_back("report");
      at = report + 1;
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{FileName[0], "report", "second.KXdata", "report", "third.KXdata", "report"}));
  EXPECT_EQ(text.find(TextResultsHeader(0)), 0u) << "the first file's header starts the file as before";
  EXPECT_NE(text.find(TextResultsHeader(1)), std::string::npos) << "a later file's header is the whole block";
}
