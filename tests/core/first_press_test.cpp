// The person's first press, as a waiting loop takes it: in the window the loop waits on, or in the
// plot while the loop's mouse handler takes clicks there, the press counts the first time, however
// the window manager had the windows; in any other window it is a click into that window and
// nothing more. Presses are sent to the windows' widgets as Qt delivers them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/event_state.h"
#include "core/filetable.h"
#include "runtime/events.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

constexpr int kPlot = 1000, kComments = 3, kTool = 4;
constexpr int kPause = 135, kExit = 26;

QWidget* topNamed(const char* title) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == title) return top;
  return nullptr;
}

QWidget* canvasOf(const char* title) {
  if (QWidget* top = topNamed(title))
    for (QWidget* child : top->findChildren<QWidget*>())
      if (QString(child->metaObject()->className()).endsWith("Canvas")) return child;
  return nullptr;
}

QWidget* buttonOf(const char* title, const char* text) {
  if (QWidget* top = topNamed(title))
    for (auto* b : top->findChildren<QAbstractButton*>())
      if (b->text() == text) return b;
  return nullptr;
}

// A person's click on the widget: press and release.
void click(QWidget* w) {
  ASSERT_NE(w, nullptr);
  const QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// What the tool window's loop takes while it waits, the person's hands acting (`hands`) during its
// first pass: {0, 0} when the wait runs a few passes with nothing for it.
TakenAction waitWhile(const std::function<void()>& hands) {
  int passes = 0;
  return takeAction(kTool, [&] {
    if (++passes == 1 && hands) hands();
    return passes > 3;
  });
}

class FirstPress : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    rt::setPressTaker(loopTakesPresses);
    rt::setWaitingChain(waitingChain);
    installModalHandlers();
    TheFileInUse = 0;
    rt::openWindow(kPlot, "plot", {100, 100, 700, 400}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
    rt::FBButton(kPause, 1, "Continue Script; Step 1", {400, 35, 556, 53}, 1);
    rt::openWindow(kComments, "comments", {100, 450, 700, 520}, rt::kDocumentWindowClass,
                   rt::kAttrCloseBox | rt::kAttrBeside);
    rt::openWindow(kTool, "tool", {750, 100, 1050, 400}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
    rt::FBButton(kExit, 1, "Exit", {10, 10, 80, 30}, 1);
    rt::script::setActive(false);
  }
  void TearDown() override {
    rt::script::setActive(true);
    rt::setPressTaker(nullptr);
    rt::setWaitingChain(nullptr);
    TheFileInUse = -1;
  }
};

}  // namespace

TEST_F(FirstPress, ThePressCountsOnceWhereTheLoopWaitsAndIsAWindowClickElsewhere) {
  struct Case {
    const char* what;
    rt::Handler mouse;         // the loop's mouse handler: DoMouse takes clicks (action -999)
    int personsWindow;         // where the person's last click went
    std::function<void()> hands;
    TakenAction taken;
  } cases[] = {
      {"the plot, asked for", DoMouse, kTool, [] { click(canvasOf("plot")); }, {-999, 1}},
      {"the plot, not asked for", noMOUSE, kTool, [] { click(canvasOf("plot")); }, {3, kPlot}},
      {"another window while the plot is asked for", DoMouse, kTool, [] { click(canvasOf("comments")); },
       {3, kComments}},
      {"the loop's own button after a click elsewhere", noMOUSE, kComments, [] { click(buttonOf("tool", "Exit")); },
       {1, kExit}},
      {"the loop's own drawing after a click elsewhere", DoMouse, kPlot, [] { click(canvasOf("tool")); },
       {-999, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::setHandler(rt::Vector::Mouse, c.mouse);
    if (c.personsWindow == kTool) rt::bringWindowForward(kTool);
    else click(canvasOf(c.personsWindow == kPlot ? "plot" : "comments"));
    rt::FlushEvents();
    const TakenAction t = waitWhile(c.hands);
    EXPECT_EQ(t.action, c.taken.action);
    EXPECT_EQ(t.id, c.taken.id);
    const TakenAction after = waitWhile(nullptr);
    EXPECT_EQ(after.action, 0) << "then " << after.action << " " << after.id;
  }
}

// A press on a control of another window is a click into that window, which ends many tools, and
// then the control's click: the tool's discard of what is pending as it ends does not lose it.
TEST_F(FirstPress, TheClickOnAnotherWindowsButtonOutlastsTheToolItEnds) {
  rt::bringWindowForward(kTool);
  const TakenAction first = waitWhile([] { click(buttonOf("plot", "Continue Script; Step 1")); });
  EXPECT_EQ(first.action, 3);
  EXPECT_EQ(first.id, kPlot);
  rt::postEvent({rt::EventKind::Dialog, 16, 'x', 0, 0, {}});
  rt::FlushEvents();
  const TakenAction then = waitWhile(nullptr);
  EXPECT_EQ(then.action, 1);
  EXPECT_EQ(then.id, kPause);
  EXPECT_EQ(waitWhile(nullptr).action, 0) << "the click acts once; the stray key was discarded";
}

// While a warning the tool shows waits, a press into the tool, the plot or the comments may bring
// that window forward, never over the tool and its warning: the warning stays in front, and the
// tool in front of every window but its warning. Once the main loop waits, the tool waits no more.
TEST_F(FirstPress, APressElsewhereLeavesTheWaitingWindowsInFront) {
  constexpr int kWarning = 1166;
  for (const char* pressed : {"tool", "plot", "comments"}) {
    SCOPED_TRACE(pressed);
    rt::bringWindowForward(kTool);
    waitWhile(nullptr);
    rt::openWindow(kWarning, "warning", {800, 150, 1000, 250}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
    int passes = 0;
    takeAction(kWarning, [&] {
      if (++passes == 1) click(canvasOf(pressed));
      return passes > 3;
    });
    EXPECT_EQ(rt::frontWindow(), kWarning);
    rt::closeWindow(kWarning);
    EXPECT_EQ(rt::frontWindow(), kTool);
  }
  forgetWaitingWindows();
  click(canvasOf("plot"));
  EXPECT_EQ(rt::frontWindow(), kPlot);
}
