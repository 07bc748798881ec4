#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "core/core_files.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/samples_in_flight.h"
#include "core/script_state.h"
#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/scripted.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

class EventProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    action = eventID = 0;
    installModalHandlers();
  }
};

}  // namespace

TEST_F(EventProtocol, ButtonsCloseBoxesAndExplanationWindows) {
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  rt::FBButton(3, 1, "Go", {10, 10, 80, 30}, 1);
  qvtest::script({"click 3", "dialog 4 12"});
  rt::FBHandleEvents();
  EXPECT_EQ(action, 1);
  EXPECT_EQ(eventID, 3);
  rt::FBHandleEvents();
  EXPECT_EQ(action, 4);
  EXPECT_EQ(eventID, 12);

  BuildWINDOW(55, "Explanation", 100, 100, 300, 200, 6);
  qvtest::script({"dialog 3 55"});
  rt::FBHandleEvents();
  EXPECT_EQ(action, 55);
  EXPECT_EQ(eventID, 0);
  EXPECT_FALSE(rt::windowExists(55));
}

TEST_F(EventProtocol, ScriptedInputThatRunsOutEndsTheLoopAtOnce) {
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  int status = qvtest::exitStatusOf([] { takeAction(12); });
  EXPECT_EQ(status, 3);
  EXPECT_NE(rt::lastFatalMessage().find("ran out"), std::string::npos);
}

TEST_F(EventProtocol, ClickOnDisabledOrMissingControlIsRefused) {
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  rt::FBButton(3, 0, "Off", {10, 10, 80, 30}, 1);
  qvtest::script({"click 3"});
  EXPECT_EQ(qvtest::exitStatusOf([] { rt::FBHandleEvents(); }), 3);
  qvtest::script({"click 9"});
  EXPECT_EQ(qvtest::exitStatusOf([] { rt::FBHandleEvents(); }), 3);
}

TEST_F(EventProtocol, CheckReturnKeys) {
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  buildef(1, 3, "", 20, 20, 200, 36, 1, 0);
  qvtest::script({"key 97", "key 98", "key 13"});
  rt::FBHandleEvents();
  rt::FBHandleEvents();
  EXPECT_EQ(action, 0);
  rt::FBHandleEvents();
  EXPECT_EQ(action, 16);
  EXPECT_EQ(rt::editText(3), "ab");

  struct Case {
    int key;
    int action;
    const char* text;
  } cases[] = {
      {3, 16, "ab"},     // Enter
      {9, 7, "ab"},      // Tab
      {32, -990, "ab "}, // a blank is inserted and reported
      {30, 0, "ab"},     // up and down arrows are dropped
      {31, 0, "ab"},
  };
  for (const auto& c : cases) {
    rt::setEditText(3, "ab");
    action = 0;
    std::string rec = "key " + std::to_string(c.key);
    qvtest::script({rec.c_str()});
    rt::FBHandleEvents();
    EXPECT_EQ(action, c.action) << c.key;
    EXPECT_EQ(rt::editText(3), c.text) << c.key;
  }
  // Left and right reach the field: the cursor moves, so the next letter goes between.
  rt::setEditText(3, "ab");
  rt::selectEditField(3, 2, 2);
  qvtest::script({"key 28", "key 120"});
  rt::FBHandleEvents();
  rt::FBHandleEvents();
  EXPECT_EQ(rt::editText(3), "axb");
}

TEST_F(EventProtocol, KeysWithoutAFieldReachTheDialogHandler) {
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  qvtest::script({"key 66"});
  rt::FBHandleEvents();
  EXPECT_EQ(action, 16);
  EXPECT_EQ(eventID, 66);
}

TEST_F(EventProtocol, QuitInAModalWindowWaitsForTheMainLoop) {
  gQuitPending = false;
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  rt::menuCreate(1, "File");
  rt::menuSetItems(1, 1, "a;b;c;d;e;Save;g;h;i;j;k;l;m;n;o;p;q;r;s;t;Quit");
  qvtest::script({"menu 1 21", "menu 1 6"});
  rt::FBHandleEvents();
  EXPECT_TRUE(gQuitPending);
  EXPECT_TRUE(rt::windowExists(12));
  rt::FBHandleEvents();
  EXPECT_EQ(action, 1);  // Save reaches the tool as a click on button -99
  EXPECT_EQ(eventID, -99);
  gQuitPending = false;
  rt::menuDelete(1);
}

TEST_F(EventProtocol, AnEventIsTakenOnceHoweverOftenThePumpTurns) {
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  rt::FBButton(3, 1, "Go", {10, 10, 80, 30}, 1);
  qvtest::script({"click 3", "key 13"});
  rt::script::setEmptyPasses(4);
  const TakenAction click = takeAction(12);
  EXPECT_EQ(click.action, 1);
  EXPECT_EQ(click.id, 3);
  EXPECT_EQ(action, 0);
  const TakenAction key = takeAction(12);  // through the empty passes to the next record
  EXPECT_EQ(key.action, 16);
  EXPECT_EQ(key.id, 13);
  // Nothing is left to take: the wait runs out of input rather than taking the key again.
  EXPECT_EQ(qvtest::exitStatusOf([] { takeAction(12); }), 3);
  // An event left from before the wait is none of the window's.
  qvtest::script({"click 3"});
  action = 4, eventID = 12;
  EXPECT_EQ(takeAction(12).action, 1);
}

// A key reaches a window's loop as a person means it: Return and Enter, typed in a field or not,
// press the outlined button (a click on it), or come as Return where it has none (or it is dimmed);
// Escape, in a field or not, is the close box; a key the window gives a meaning comes as itself;
// any other key is nothing, and the loop waits on.
TEST_F(EventProtocol, KeysComeToTheLoopAsThePersonMeansThem) {
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  rt::FBButton(3, 1, "Go", {10, 10, 80, 30}, 1);
  rt::FBButton(4, 1, "OK", {100, 10, 180, 30}, 4);
  const KeysTaken arrows = [](int key) { return key == 28 || key == 29; };
  struct Case {
    std::vector<const char*> records;
    bool withField;
    int okState;
    TakenAction taken;
  } cases[] = {
      {{"key 13"}, false, 1, {1, 4}},
      {{"key 3"}, false, 1, {1, 4}},
      {{"key 13"}, true, 1, {1, 4}},
      {{"key 3"}, true, 1, {1, 4}},
      {{"key 13"}, true, 0, {16, 13}},
      {{"key 27"}, false, 1, {4, 12}},
      {{"key 27"}, true, 1, {4, 12}},
      {{"key 28"}, false, 1, {16, 28}},
      {{"key 120", "key 53", "key 29"}, false, 1, {16, 29}},  // "x" and "5" are nothing
      {{"key 120", "key 53", "click 3"}, true, 1, {1, 3}},    // typed into the field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.records.front()) + (c.okState ? "" : ", OK dimmed"));
    rt::removeControl(5);
    rt::setButtonState(4, c.okState);
    if (c.withField) buildef(1, 5, "", 20, 40, 200, 56, 1, 0);
    for (const char* r : c.records) qvtest::script({r});
    const TakenAction t = takeAction(12, arrows);
    EXPECT_EQ(t.action, c.taken.action);
    EXPECT_EQ(t.id, c.taken.id);
    EXPECT_EQ(takenByReturn(), c.records.front() == std::string("key 13") || c.records.front() == std::string("key 3"));
    EXPECT_EQ(rt::script::pendingCount(), 0u);
  }
  EXPECT_EQ(rt::editText(5), "x5") << "the letter and the digit went into the field";
}

// Escape is the close box of the window the person is in: a window the tool opened (its plot) ends
// alone, as its close box would; from the tool itself or a window opened before it, Escape ends
// the tool.
TEST_F(EventProtocol, EscapeIsTheCloseBoxOfTheWindowThePersonIsIn) {
  constexpr int kBefore = 30, kTool = 12, kToolsPlot = 22;
  BuildWINDOW(kBefore, "Plot", 10, 10, 90, 90, 6);
  BuildWINDOW(kTool, "Tool", 100, 100, 400, 300, 262);
  BuildWINDOW(kToolsPlot, "Tool's plot", 420, 100, 700, 300, 262);
  struct Case {
    int personIn;
    int closed;
  } cases[] = {{kToolsPlot, kToolsPlot}, {kTool, kTool}, {kBefore, kTool}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.personIn);
    rt::bringWindowForward(c.personIn);
    qvtest::script({"key 27"});
    const TakenAction t = takeAction(kTool);
    EXPECT_EQ(t.action, 4);
    EXPECT_EQ(t.id, c.closed);
  }
  // The window the key was typed in counts, though the tool was brought forward after its plot.
  rt::bringWindowForward(kTool);
  QWidget* plot = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == "Tool's plot") plot = top;
  ASSERT_NE(plot, nullptr);
  rt::script::setActive(false);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  const TakenAction t = takeAction(kTool, [&, sent = false]() mutable {
    if (!sent) QApplication::sendEvent(plot, &escape);
    sent = true;
    return false;
  });
  rt::script::setActive(true);
  EXPECT_EQ(t.action, 4);
  EXPECT_EQ(t.id, kToolsPlot);
}

// The keyboard starts in the window's first field, the topmost then the leftmost, whatever the
// order the fields were made in; Tab goes on in reading order and comes round, and what is typed
// goes to the field it reached.
TEST_F(EventProtocol, KeysStartInTheFirstFieldAndTabMovesInReadingOrder) {
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  buildef(1, 5, "", 20, 80, 120, 96, 1, 0);   // the second row
  buildef(1, 6, "", 200, 40, 300, 56, 1, 0);  // the first row, right
  buildef(1, 7, "", 20, 42, 120, 58, 1, 0);   // the first row, left, two pixels lower
  EXPECT_EQ(rt::focusedEditField(), 7);
  for (int next : {6, 5, 7, 6}) {
    qvtest::script({"key 9"});
    while (rt::script::pendingCount() > 0) rt::FBHandleEvents();
    EXPECT_EQ(rt::focusedEditField(), next);
  }
  qvtest::script({"key 50"});
  while (rt::script::pendingCount() > 0) rt::FBHandleEvents();
  EXPECT_EQ(rt::editText(6), "2");
  EXPECT_EQ(rt::editText(7), "");
}

TEST_F(EventProtocol, QuitEndsTheWaitAsTheCloseBoxOfTheWindow) {
  gQuitPending = false;
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  BuildWINDOW(13, "Nested", 120, 120, 300, 200, 6);
  rt::menuCreate(1, "File");
  rt::menuSetItems(1, 1, "a;b;c;d;e;Save;g;h;i;j;k;l;m;n;o;p;q;r;s;t;Quit");
  qvtest::script({"menu 1 21"});
  const TakenAction inner = takeAction(13);
  EXPECT_TRUE(gQuitPending);
  EXPECT_EQ(inner.action, 4);
  EXPECT_EQ(inner.id, 13);
  // The window around it ends too, at once: no input is taken.
  const TakenAction outer = takeAction(12);
  EXPECT_EQ(outer.action, 4);
  EXPECT_EQ(outer.id, 12);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  gQuitPending = false;
  rt::menuDelete(1);
}

TEST_F(EventProtocol, RefreshPumpAndFlushLeaveScriptedRecordsAlone) {
  BuildWINDOW(12, "Tool", 100, 100, 400, 300, 6);
  rt::FBButton(3, 1, "Go", {10, 10, 80, 30}, 1);
  qvtest::script({"click 3"});
  buildProgressBAR(10, 200, 290, 212, 1000, 12);  // its first appearance runs the refresh pump
  rt::refreshPump();
  rt::FlushEvents();
  EXPECT_EQ(rt::script::pendingCount(), 1u);
  rt::FBHandleEvents();
  EXPECT_EQ(action, 1);
  EXPECT_EQ(eventID, 3);
}

TEST_F(EventProtocol, SetMenuButtonBlockOnlyCommandsNeedABlock) {
  TheFileInUse = 0;
  FileSHORTS[0][kBlockStateWord] = 0;
  MenuIDENTIFIER = MenuItem = 0;
  SetMenuButton(565);
  EXPECT_EQ(MenuIDENTIFIER, 0);
  FileSHORTS[0][kBlockStateWord] = 2;
  SetMenuButton(565);
  EXPECT_EQ(MenuIDENTIFIER, 3);
  EXPECT_EQ(MenuItem, 1);
  EXPECT_EQ(menuidx, 3);
  EXPECT_EQ(menuitemx, 1);
  SetMenuButton(559);
  EXPECT_EQ(menuidx, 76);
  EXPECT_EQ(menuitemx, 1);
  FileSHORTS[0][kBlockStateWord] = 0;
  TheFileInUse = -1;
}

// The replay's pause button, which a tool window's loop takes as a tool-bar button, goes on with a
// running script; with none running it is nothing.
TEST_F(EventProtocol, ThePauseButtonGoesOnWithARunningScriptOnly) {
  for (int16_t running : {0, 1}) {
    RunScript = running;
    BaseLineButton = 0;
    SetMenuButton(135);
    EXPECT_EQ(BaseLineButton, running ? 135 : 0);
  }
  RunScript = 0;
  BaseLineButton = 0;
}

namespace {

// A file's arrays still coming in, as the open leaves them: which channels were awaited,
// whether it was finished, and the array it writes.
struct FakeFilling final : SamplesInFlight {
  std::vector<int>* awaited;
  int* finished;
  bool whole;
  const float* array = nullptr;
  FakeFilling(std::vector<int>* a, int* f, bool w, const float* writes = nullptr)
      : awaited(a), finished(f), whole(w), array(writes) {}
  bool awaitChannel(int channel) override {
    awaited->push_back(channel);
    return whole;
  }
  bool finish() override {
    ++*finished;
    return whole;
  }
  bool holds(const float* a) const override { return a == array; }
};

int gFinishedWhenHandled = -1;
int* gFinishedCount = nullptr;
void noteFinishedCount() { gFinishedWhenHandled = *gFinishedCount; }

}  // namespace

// While a file's arrays come in, a reader of one channel waits for it alone, an event a pump
// hands over meets every array in, freeing the slot's arrays waits, and the outcome (a channel
// that could not be read) stays for the open that put the fill in flight, under its ticket.
TEST_F(EventProtocol, EventsMeetTheArraysOfAFileInFlightWhole) {
  std::vector<int> awaited;
  int finished = 0;
  gFinishedCount = &finished;
  const uint64_t ticket = putSamplesInFlight(3, std::make_unique<FakeFilling>(&awaited, &finished, false));
  EXPECT_EQ(samplesTicketOf(3), ticket);
  EXPECT_TRUE(awaitSamples(2, 1)) << "another slot has nothing in flight";
  EXPECT_FALSE(awaitSamples(3, 5));
  EXPECT_EQ(awaited, std::vector<int>{5});
  EXPECT_EQ(finished, 0);

  rt::setHandler(rt::Vector::Menu, noteFinishedCount);
  rt::postEvent({rt::EventKind::Menu, 1, 1, 0, 0, {}});
  rt::FBHandleEvents();
  EXPECT_EQ(gFinishedWhenHandled, 1) << "every array was in before the menu pick ran";
  EXPECT_FALSE(finishSamplesInFlight(ticket)) << "the outcome is the fill's";
  EXPECT_TRUE(finishSamplesInFlight(ticket)) << "collected: nothing in flight any more";

  gFinishedWhenHandled = -1;
  rt::postEvent({rt::EventKind::Menu, 1, 1, 0, 0, {}});
  rt::FBHandleEvents();
  EXPECT_EQ(gFinishedWhenHandled, 1) << "with nothing in flight the pump waits for nothing";

  const uint64_t freed = putSamplesInFlight(4, std::make_unique<FakeFilling>(&awaited, &finished, true));
  freeSlotArrays(4);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(samplesTicketOf(4), 0u);
  EXPECT_TRUE(awaitSamples(4, 1));
  EXPECT_EQ(awaited.size(), 1u) << "settled: nothing is awaited any more";
  EXPECT_TRUE(finishSamplesInFlight(freed));
}

// Two opens in flight at once (the second started from a pump of the first): each collects its
// own outcome, whichever finishes first, and a slot's fill answers for that slot alone.
TEST_F(EventProtocol, EachOpenCollectsTheOutcomeOfItsOwnFill) {
  std::vector<int> awaited;
  int finished = 0;
  const uint64_t first = putSamplesInFlight(2, std::make_unique<FakeFilling>(&awaited, &finished, false));
  const uint64_t second = putSamplesInFlight(5, std::make_unique<FakeFilling>(&awaited, &finished, true));
  EXPECT_NE(first, second);
  EXPECT_TRUE(awaitSamples(5, 1));
  EXPECT_FALSE(awaitSamples(2, 1));
  EXPECT_TRUE(finishSamplesInFlight(second)) << "the second file is whole, whatever the first";
  EXPECT_FALSE(finishSamplesInFlight(first)) << "the first file's failure stays its own";
  EXPECT_EQ(finished, 2);

  // The first file closed while its arrays came in: the slot is free of it at once, a file
  // read into the slot after it has a fill of its own, and the first open still learns its
  // outcome.
  const uint64_t closed = putSamplesInFlight(2, std::make_unique<FakeFilling>(&awaited, &finished, false));
  settleSamplesOf(2);
  const uint64_t next = putSamplesInFlight(2, std::make_unique<FakeFilling>(&awaited, &finished, true));
  EXPECT_EQ(samplesTicketOf(2), next);
  EXPECT_TRUE(awaitSamples(2, 1));
  EXPECT_TRUE(finishSamplesInFlight(next));
  EXPECT_FALSE(finishSamplesInFlight(closed));
}

// An array that a fill still writes is freed only once the fill is done, by whatever road
// frees it: here the deletion of its channel.
TEST_F(EventProtocol, DeletingAChannelWaitsForTheFillOfItsArray) {
  using namespace coretest;
  makeFile(6, 3, 10);
  std::vector<int> awaited;
  int finished = 0;
  const uint64_t ticket =
      putSamplesInFlight(6, std::make_unique<FakeFilling>(&awaited, &finished, true, channelData(6, 2)));
  const bool ticked[] = {false, false, true, false};
  ASSERT_EQ(DeleteChannels(6, ticked), 1);
  EXPECT_EQ(finished, 1) << "the fill was done before channel 2's array was freed";
  EXPECT_TRUE(finishSamplesInFlight(ticket));
  FreeFileSlot(6);
}
