// The person's window: what a press of the person's mouse becomes, what the program's own
// showing and activating of windows does not become, the label strip that goes with its window,
// and windows kept on the screen. Presses are sent to the windows' widgets as Qt delivers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <utility>
#include <vector>

#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

std::vector<std::pair<int, int>> gGot;  // (3, window) for a click into a window, (-1, window) for a mouse press
void dialog() {
  if (rt::dialogKind() == 3) gGot.push_back({3, rt::dialogId()});
}
void mouse() { gGot.push_back({-1, rt::mouseWindow()}); }

// The drawing surface of the window titled `title`.
QWidget* canvasOf(const char* title) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == title)
      for (QWidget* child : top->findChildren<QWidget*>())
        if (QString(child->metaObject()->className()).endsWith("Canvas")) return child;
  return nullptr;
}

std::vector<std::pair<int, int>> pressIn(const char* title) {
  QWidget* canvas = canvasOf(title);
  EXPECT_NE(canvas, nullptr) << title;
  if (!canvas) return {};
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), canvas->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &press);
  gGot.clear();
  // A refresh pump hands on no input: the waiting pump does.
  rt::refreshPump();
  EXPECT_TRUE(gGot.empty()) << "a refresh pump handed on a press";
  while (rt::eventsPending()) rt::FBHandleEvents();
  return gGot;
}

// A tool window (4) waits on the person.
std::vector<int> toolWaits() { return {4}; }

class WindowPerson : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    rt::setHandler(rt::Vector::Dialog, dialog);
    rt::setHandler(rt::Vector::Mouse, mouse);
    rt::openWindow(1000, "plot", {100, 100, 500, 300}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
    rt::openWindow(2002, "instructions", {100, 400, 500, 500}, rt::kDocumentWindowClass,
                   rt::kAttrCloseBox | rt::kAttrBeside);
    rt::openWindow(1999, "tool bar", {10, 40, 100, 700}, rt::kFloatingWindowClass, rt::kAttrBeside);
  }
  void TearDown() override {
    rt::script::setActive(true);
    rt::setWaitingChain(nullptr);
  }
};

}  // namespace

TEST_F(WindowPerson, OnlyAPressIntoAnotherWindowIsAClickIntoIt) {
  EXPECT_EQ(rt::userWindow(), 1000) << "a window shown beside takes nothing from the person's window";
  rt::script::setActive(false);
  using Got = std::vector<std::pair<int, int>>;
  EXPECT_EQ(pressIn("plot"), (Got{{-1, 1000}}));
  // The program brings a beside window forward: a press into the plot stays a press there.
  rt::bringWindowForward(2002);
  EXPECT_EQ(rt::frontWindow(), 2002);
  EXPECT_EQ(pressIn("plot"), (Got{{-1, 1000}}));
  EXPECT_EQ(rt::frontWindow(), 1000);
  // A press into the instructions is a click into them; then they are the person's. While no tool
  // window waits, the press goes on into the window: the first click is not used up.
  EXPECT_EQ(pressIn("instructions"), (Got{{3, 2002}, {-1, 2002}}));
  EXPECT_EQ(rt::userWindow(), 2002);
  EXPECT_EQ(pressIn("plot"), (Got{{3, 1000}, {-1, 1000}}));
  // The tool bar's presses belong to its buttons.
  EXPECT_EQ(pressIn("tool bar"), (Got{{-1, 1999}}));
  EXPECT_EQ(rt::userWindow(), 1000);

  // A tool window the program opens is the person's; while it waits, a press into the plot is a
  // click into it and only that (it ends many tools); when the tool closes, the plot is again the
  // person's window.
  rt::openWindow(4, "tool", {600, 100, 900, 400}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  EXPECT_EQ(rt::userWindow(), 4);
  rt::setWaitingChain(toolWaits);
  EXPECT_EQ(pressIn("plot"), (Got{{3, 1000}}));
  rt::setWaitingChain(nullptr);
  rt::openWindow(4, "tool", {600, 100, 900, 400}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  rt::closeWindow(4);
  EXPECT_EQ(rt::userWindow(), 1000);

  // Activations, whoever makes them, are no clicks.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(top, &activate);
  }
  gGot.clear();
  rt::refreshPump();
  EXPECT_TRUE(gGot.empty());
}

// A tool that works on the plot stands beside it: in front of it, while the plot keeps the
// person's presses; a press into the tool makes it theirs until the tool is set beside again.
TEST_F(WindowPerson, AToolBesideThePlotIsInFrontAndThePlotKeepsThePresses) {
  rt::script::setActive(false);
  using Got = std::vector<std::pair<int, int>>;
  rt::openWindow(4, "tool", {600, 100, 900, 400}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  EXPECT_EQ(rt::userWindow(), 4);
  rt::setWindowBeside(4, true);
  EXPECT_EQ(rt::userWindow(), 1000);
  rt::bringWindowForward(1000);
  rt::bringWindowForward(4);
  EXPECT_EQ(rt::frontWindow(), 4);
  rt::setWaitingChain(toolWaits);
  EXPECT_EQ(pressIn("plot"), (Got{{-1, 1000}}));
  EXPECT_EQ(pressIn("tool"), (Got{{3, 4}}));
  EXPECT_EQ(rt::userWindow(), 4);
  rt::setWindowBeside(4, true);
  EXPECT_EQ(rt::userWindow(), 1000);
  rt::setWindowBeside(4, false);
  rt::bringWindowForward(4);
  EXPECT_EQ(rt::userWindow(), 4) << "an ordinary window again";
}

// A click that ends its window ends only that one: the release, addressed to the window the press
// went into, goes with it, and the button is not held down for the next window to come up (an
// alert over an alert). A press into a window that stays is held until its release.
TEST_F(WindowPerson, AReleaseLostWithItsWindowLeavesTheButtonUp) {
  rt::script::setActive(false);
  QWidget* plot = canvasOf("plot");
  ASSERT_NE(plot, nullptr);
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(rt::Button()) << "a press into the plot, not yet released";
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_FALSE(rt::Button());

  for (const bool close : {true, false}) {
    rt::openWindow(1166, "alert", {300, 200, 760, 340}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
    QWidget* alert = canvasOf("alert");
    ASSERT_NE(alert, nullptr);
    QTest::mousePress(alert, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(rt::Button());
    if (close) rt::closeWindow(1166);
    else rt::hideWindow(1166);
    EXPECT_FALSE(rt::Button()) << (close ? "closed" : "hidden") << " with the press its release was for";
  }
}

TEST_F(WindowPerson, TheLabelStripGoesWithItsWindow) {
  rt::openWindow(4, "analysis", {100, 100, 420, 475}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  rt::openWindow(966, "", {102, 479, 424, 497}, rt::kStripWindowClass, rt::kAttrHidden);
  rt::showWindow(966);
  EXPECT_TRUE(rt::windowVisible(966));
  rt::hideWindow(4);
  EXPECT_FALSE(rt::windowVisible(966));
  rt::showWindow(4);
  rt::showWindow(966);
  rt::closeWindow(4);
  EXPECT_FALSE(rt::windowVisible(966));
}

TEST_F(WindowPerson, WindowsAreKeptOnTheScreen) {
  // Offscreen there is no frame: a place on the screen is kept, and one past its edge is moved
  // the least distance that brings the window back.
  struct Case {
    rt::Rect asked, got;
  } cases[] = {
      {{195, 570, 517, 920}, {195, 550, 517, 900}},
      {{1300, 100, 1600, 200}, {1140, 100, 1440, 200}},
      {{1300, 850, 1500, 950}, {1240, 800, 1440, 900}},
      {{200, 300, 500, 600}, {200, 300, 500, 600}},
  };
  for (const Case& c : cases) {
    rt::openWindow(7, "placed", c.asked, rt::kDocumentWindowClass, rt::kAttrCloseBox);
    EXPECT_EQ(rt::windowContentRect(7), c.got) << c.asked.left << "," << c.asked.top;
    rt::moveWindow(7, c.asked.left, c.asked.top);
    EXPECT_EQ(rt::windowContentRect(7), c.got) << "moved to " << c.asked.left << "," << c.asked.top;
  }
  EXPECT_EQ(rt::windowFrameRect(7), rt::windowContentRect(7));
}

// What the person must reach stays uncovered: a window the program places over the tool bar
// kept over the others, or over a window's menu bar, is moved the least that clears them both;
// the help pages are a window apart, not kept over the others, and a press into them is none of
// the program's clicks.
TEST_F(WindowPerson, WindowsArePlacedClearOfTheToolBarAndTheMenuBars) {
  rt::menuCreate(1, "File");
  rt::menuSetItems(1, 1, "Open");
  rt::setMenuBar({1});
  rt::windowShowsMenuBar(1000, true);
  QApplication::processEvents();  // the menu bar is shown once Qt has laid the window out
  const rt::Rect plot = rt::windowContentRect(1000);
  const rt::Rect bar = rt::windowFrameRect(1000);
  ASSERT_LT(bar.top, plot.top) << "the plot shows its menu bar above its content";
  struct Case {
    rt::Rect asked, got;
  } cases[] = {
      {{50, 200, 300, 300}, {102, 200, 352, 300}},      // over the tool bar: right of it
      {{300, 80, 600, 180}, {300, plot.top + 2, 600, plot.top + 102}},  // over the menu bar: under it
      {{600, 720, 900, 800}, {600, 720, 900, 800}},     // clear of both: where asked
  };
  for (const Case& c : cases) {
    rt::openWindow(7, "placed", c.asked, rt::kDocumentWindowClass, rt::kAttrCloseBox);
    EXPECT_EQ(rt::windowContentRect(7), c.got) << c.asked.left << "," << c.asked.top;
  }
  // A window a person sizes keeps clear of the tool bar too; it may open over a menu bar, as the
  // files' plots, sized as well, open one over another.
  rt::openWindow(7, "sized", cases[0].asked, rt::kDocumentWindowClass, rt::kAttrCloseBox | rt::kAttrResizable);
  EXPECT_EQ(rt::windowContentRect(7), cases[0].got);
  // The tool bar put below the plot afterwards: the window it would cover moves the least that
  // clears it (down past its bottom); the plot stays where it is.
  rt::openWindow(8, "comments", {300, 470, 700, 530}, rt::kDocumentWindowClass,
                 rt::kAttrCloseBox | rt::kAttrResizable);
  rt::openWindow(1999, "tool bar", {100, 450, 600, 490}, rt::kFloatingWindowClass, rt::kAttrBeside);
  EXPECT_EQ(rt::windowContentRect(8), (rt::Rect{300, 492, 700, 552}));
  EXPECT_EQ(rt::windowContentRect(1000), plot);
  rt::openWindow(1999, "tool bar", {10, 40, 100, 700}, rt::kFloatingWindowClass, rt::kAttrBeside);
  rt::openWindow(41, "help", {50, 80, 300, 300}, rt::kDocumentWindowClass, rt::kAttrCloseBox | rt::kAttrApart);
  EXPECT_EQ(rt::windowContentRect(41), (rt::Rect{102, plot.top + 2, 352, plot.top + 222}));
  EXPECT_NE(rt::frontWindow(), 41) << "a window apart is never the front window";
  rt::script::setActive(false);
  EXPECT_TRUE(pressIn("help").empty()) << "a press into the help pages is no click into the program's windows";
  rt::menuDelete(1);
}
