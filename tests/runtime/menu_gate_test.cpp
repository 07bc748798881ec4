// The menus' gate while a window waits: what the waiting window takes may change while it waits
// (a script started or stopped), and a menu opened then offers its items as the gate decides now.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <utility>

#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

constexpr int kScript = 5;
bool gScriptRuns = false;

void toolWaits() {}

// The waiting tool takes Stop (item 4) while a script runs, and nothing else.
bool gate(rt::Handler handler, int menu, int item) {
  return handler != toolWaits || (menu == kScript && item == 4 && gScriptRuns);
}

// The item of that text in the menu bar's menus, and its menu.
std::pair<QMenu*, QAction*> itemOfBar(const QString& text) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* bar = top->findChild<QMenuBar*>())
      for (QAction* menu : bar->actions())
        if (QMenu* m = menu->menu())
          for (QAction* a : m->actions())
            if (a->text() == text) return {m, a};
  return {nullptr, nullptr};
}

}  // namespace

TEST(MenuGate, AMenuOpenedWhileAWindowWaitsOffersWhatTheGateTakesNow) {
  qvtest::resetRuntime();
  rt::openWindow(1000, "plot", {100, 100, 500, 300}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  rt::menuCreate(kScript, "Script");
  rt::menuSetItems(kScript, 1, "Run;Record;Edit;Stop");
  rt::setMenuBar({kScript});
  rt::windowShowsMenuBar(1000, true);
  rt::setMenuGate(gate);
  gScriptRuns = false;
  rt::setHandler(rt::Vector::Menu, toolWaits);
  const auto [menu, stop] = itemOfBar("Stop");
  ASSERT_NE(stop, nullptr);
  EXPECT_FALSE(stop->isEnabled());
  for (bool runs : {true, false}) {
    gScriptRuns = runs;
    emit menu->aboutToShow();
    EXPECT_EQ(stop->isEnabled(), runs);
    EXPECT_EQ(rt::menuChoiceEnabled(kScript, 4), runs);
    EXPECT_FALSE(itemOfBar("Run").second->isEnabled());
  }
  rt::setMenuGate(nullptr);
  rt::setHandler(rt::Vector::Menu, nullptr);
}

// The menu draws a chord as it draws texts, an ampersand marking a mnemonic: a chord holding one
// is shown as text of its own with the ampersand doubled, so that "Ctrl+&" reads whole; the
// chord still chooses the item. Any other chord is the action's own.
TEST(MenuKeys, AnAmpersandChordShowsWhole) {
  qvtest::resetRuntime();
  rt::openWindow(1000, "plot", {100, 100, 500, 300}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  rt::menuCreate(2, "Edit");
  rt::menuSetItems(2, 1, "Open;fix Endian Byte Order");
  rt::menuSetCommandKey(2, 1, 'O');
  rt::menuSetCommandKey(2, 2, '&');
  rt::setMenuBar({2});
  rt::windowShowsMenuBar(1000, true);
  const auto [menu, fix] = itemOfBar("fix Endian Byte Order\tCtrl+&&");
  ASSERT_NE(fix, nullptr);
  EXPECT_EQ(fix->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Ampersand));
  const auto [same, open] = itemOfBar("Open");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_O));
}
