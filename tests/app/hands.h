#pragma once
// The person's hands on the widgets themselves, as Qt delivers them: keys to the widget that has
// the keyboard, a click on a widget, with scripted input off while they act, as on a desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <string>

#include "runtime/scripted.h"
#include "runtime/windows.h"

namespace hands {

inline QWidget* topOf(int window) {
  const std::string title = qv::rt::windowTitle(window);
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle().toStdString() == title) return top;
  return nullptr;
}

// The widget of the window that has the keyboard: its focused field, else the window itself. A
// window the loop waits on while the person works in another (the plot a block is picked in) leaves
// the keyboard with that one.
inline QWidget* keyboardOf(int window) {
  QWidget* top = topOf(window);
  if (!top) top = topOf(qv::rt::userWindow());
  if (!top) return nullptr;
  QWidget* f = top->focusWidget();
  return f ? f : top;
}

// The input a person gives arrives while scripted input is off, as on a desktop.
template <class F>
void byHand(F&& act) {
  qv::rt::script::setActive(false);
  act();
  qv::rt::script::setActive(true);
}

// What a desktop's window manager does on a click into a window that does not have the keyboard
// (Set Blocks while blocks are picked on the plot, which has it): it activates the window, and the
// field clicked into has the keyboard before anything is typed. The offscreen platform activates
// no window on a click; it activates each window as it is shown, even one shown beside another
// (the cumulative plot beside Integrate Over Time).
inline void activatedByTheClick(QWidget* clicked) {
  QWidget* top = clicked->window();
  if (top->isActiveWindow()) return;
  top->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(top)) << "the window clicked into was not activated";
}

}  // namespace hands
