// Every window the program can show fits what it holds. The program runs as it does for a
// person, on recordings of 2 and of 40 channels with labels of the full 30 characters; a
// walker (walker.h) picks every menu command from the main loop and does in each window what a
// person could do there; every window it waits in, every window left open and every printed
// page is checked (runtime/window_fit.h), and every window's menus against its command's row
// (core/menu_gate.h). Each fault is one line naming the window, what does not fit and the
// pixels at stake; the last line counts the windows and states checked.
// QV_FIT_VERBOSE=1 tells on standard error how each command's runs went.
#include <QApplication>
#include <QEvent>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/startup.h"
#include "core/menu_gate.h"
#include "runtime/app.h"
#include "runtime/menus.h"
#include "runtime/scripted.h"
#include "runtime/window_fit.h"
#include "window_fit/check.h"
#include "window_fit/driver.h"
#include "window_fit/recordings.h"
#include "window_fit/walker.h"

using namespace qv;
namespace fs = std::filesystem;

namespace {

// Runs of one command: on the 2-channel recording until every state is walked through (or this
// many); on the 40-channel one the first few, which reach the windows that list channels.
constexpr int kMostRunsOfACommand = 30;
constexpr int kMostRunsAtFortyChannels = 10;

// Drops the requests to paint the windows' widgets.
class NoPainting : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    return e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest || e->type() == QEvent::UpdateLater;
  }
};

struct Recording {
  int channels;
  int16_t digits;  // significant digits: with 40 channels the most offered, every number at its widest
  std::vector<std::string> copies;  // two to open in turn, a third for the open panel, the text
};

// Every command of the menu bar, in its menus' order (a submenu's items where it hangs); Quit
// ends the program and is left out.
void commandsOf(int menu, std::vector<std::pair<int, int>>& out) {
  for (int item = 1; item <= rt::menuItemCount(menu); ++item) {
    if (rt::menuItemIsSeparator(menu, item)) continue;
    if (const int sub = rt::menuSubmenu(menu, item)) {
      commandsOf(sub, out);
      continue;
    }
    if ((menu == 1 && item == 21) || rt::menuItemText(menu, item) == "Quit") continue;
    out.push_back({menu, item});
  }
}

}  // namespace

int main(int, char** argv) {
  const auto began = std::chrono::steady_clock::now();
  const bool verbose = std::getenv("QV_FIT_VERBOSE") != nullptr;
  const fs::path dir = fs::temp_directory_path() / ("qv-window-fit-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("HOME", (dir / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "home/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "home/.local/share").c_str(), 1);
  unsetenv("QV_EVENTS");

  std::vector<Recording> recordings{{2, 5, {}}, {40, 8, {}}};
  for (Recording& r : recordings) {
    for (const char* c : {"a", "b", "c"}) {
      r.copies.push_back((dir / (std::to_string(r.channels) + "-channels-" + c + ".KXdata")).string());
      fit::writeRecording(r.copies.back(), r.channels);
    }
    r.copies.push_back((dir / (std::to_string(r.channels) + "-channels.csv")).string());
    fit::writeTextRecording(r.copies.back(), r.channels);
  }

  // The offscreen platform says for every window that it places no window hints.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (!m.contains(QLatin1String("does not support"))) std::cerr << m.toStdString() << "\n";
  });
  char* args[] = {argv[0], const_cast<char*>(recordings[0].copies[0].c_str()), nullptr};
  StartProgram(2, args);
  // No one looks at the screen: windows are measured, not painted (unless pictures are asked for).
  NoPainting noPainting;
  if (!std::getenv("QV_FIT_SHOTS")) qApp->installEventFilter(&noPainting);
  rt::setExitHook([](int status) { throw rt::ProgramExit{status, rt::lastFatalMessage()}; });
  rt::script::setActive(true);
  rt::recordDrawing(true);

  fit::FitCheck check;
  fit::Driver driver;
  fit::Walker startWalker;
  fit::Walker* walker = &startWalker;
  rt::setPageFinishedHook([&](int window) { check(fit::look(window)); });
  rt::script::setWaitHook([&](rt::script::Wanted what, rt::RecordKind answer) {
    const bool top = driver.topLevel();
    if (walker) walker->wanted(what, answer, top);
  });
  try {
    SetDEFAULTS();
  } catch (const fit::AbortRun& a) {
    std::cerr << "window_fit: start-up: " << a.why << "\n";
  } catch (const rt::ProgramExit& e) {
    std::cerr << "window_fit: the program ended at start-up: " << e.message << "\n";
    return 2;
  }
  driver.settle();

  int runs = 0, givenUp = 0;
  for (const Recording& rec : recordings) {
    check.setChannels(rec.channels);
    fit::Walker w;
    w.setAnswers({rec.copies[2], rec.copies[3]}, dir.string());
    w.onSeen([&](const fit::Seen& s) { check(s); });
    walker = &w;
    driver.use({rec.copies[0], rec.copies[1]}, rec.channels, rec.digits);
    std::vector<std::pair<int, int>> commands;
    for (int menu : rt::menuBarMenus()) commandsOf(menu, commands);
    const int most = rec.channels == 2 ? kMostRunsOfACommand : kMostRunsAtFortyChannels;
    for (auto [menu, item] : commands) {
      while (w.hasWork(menu, item) && w.runsOf(menu, item) < most) {
        driver.makeFresh();
        if (!rt::menuChoiceEnabled(menu, item)) break;
        w.startRun(menu, item);
        ++runs;
        try {
          for (int i = 0; i < 40 && !w.finished(); ++i) driver.pass();
          driver.settle();
        } catch (const fit::AbortRun& a) {
          ++givenUp;
          if (verbose) std::cerr << "menu " << menu << " item " << item << ": a run given up: " << a.why << "\n";
        } catch (const rt::ProgramExit& e) {
          ++givenUp;
          if (verbose) std::cerr << "menu " << menu << " item " << item << ": a run ended: " << e.message << "\n";
        }
        driver.tidy();
      }
      if (verbose) std::cerr << "menu " << menu << " item " << item << ": " << w.runsOf(menu, item) << " runs\n";
    }
  }
  walker = nullptr;

  for (const std::string& f : check.faults()) std::cout << f << "\n";
  // Every window met keeps the menu choices its command's row keeps (core/menu_gate.h).
  const std::string gate = menuGateProblems();
  if (!gate.empty()) std::cout << "menus' gate: " << gate;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (verbose) {
    for (const std::string& w : check.windowNames()) std::cerr << "seen: " << w << "\n";
    std::cerr << runs << " runs (" << givenUp << " given up) in " << seconds << " s\n";
  }
  std::cout << "window_fit: " << check.windows() << " windows in " << check.states() << " states checked" << std::endl;
  fs::remove_all(dir);
  // Straight out: the program's own ending would ask about the files it holds.
  std::_Exit(check.faults().empty() && gate.empty() ? 0 : 1);
}
