#include "window_fit/driver.h"

#include <algorithm>

#include "app/main_loop.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/output_state.h"
#include "core/prefs.h"
#include "plot/plot.h"
#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "window_fit/recordings.h"

namespace fit {

using namespace qv;

namespace {

bool isPlotWindow(int id) { return id >= 1000 && id <= 1019; }

}  // namespace

void Driver::use(const std::vector<std::string>& copies, int channels, int16_t digits) {
  copies_ = copies;
  channels_ = channels;
  reopen();
  showDigits(digits);
  prefs_.assign(prefsArray, prefsArray + sizeof prefsArray / sizeof prefsArray[0]);
  baseWindows_.clear();
  for (int id : rt::windowIds()) baseWindows_.insert(id);
}

// The pass's first wait is the main loop's own, unless something queued is taken first.
void Driver::pass() {
  topPass_ = (!rt::eventsPending() && !MENU_or_ToolBar_PICKED) ? rt::waitingPasses() + 1 : 0;
  MainLoopPass();
  topPass_ = 0;
}

bool Driver::topLevel() const { return topPass_ != 0 && rt::waitingPasses() == topPass_; }

void Driver::settle(int passes) {
  for (int i = 0; i < passes && (rt::script::pendingCount() || rt::eventsPending() || MENU_or_ToolBar_PICKED); ++i)
    pass();
}

// The other copy opened as the desktop hands a document over, every other file closed, and a
// block dragged across the plot.
void Driver::reopen() {
  copy_ = 1 - copy_;
  std::vector<int16_t> old;
  for (int16_t s = 0; s < 20; ++s)
    if (FileSHORTS[s][kInUseWord]) old.push_back(s);
  rt::Event e;
  e.kind = rt::EventKind::Documents;
  e.paths = {copies_[size_t(copy_)]};
  rt::postEvent(e);
  const auto loaded = [&] {
    const int f = TheFileInUse;
    return f >= 0 && f < 20 && FileSHORTS[f][kInUseWord] && std::find(old.begin(), old.end(), f) == old.end();
  };
  for (int i = 0; i < 10 && (rt::eventsPending() || !loaded()); ++i) pass();
  for (int16_t s : old) {
    if (s == TheFileInUse || !FileSHORTS[s][kInUseWord]) continue;
    FileSHORTS[s][kChangeMarkWord] = 0;
    CloseThisPlotWindow(s);
  }
  settle();
  const std::string plot = std::to_string(1000 + TheFileInUse);
  for (const char* line : {"mouse down 300 200 ", "mouse drag 500 200 ", "mouse up 700 200 "})
    rt::script::pushLine(line + plot);
  settle(20);
}

bool Driver::fresh() const {
  const int f = TheFileInUse;
  if (f < 0 || f >= 20 || !FileSHORTS[f][kInUseWord] || FileSHORTS[f][kChangeMarkWord]) return false;
  if (FileSHORTS[f][kBlockStateWord] != 2 || nCases[f] != kRecordingCases || nChannels[f] != channels_) return false;
  int open = 0;
  for (int s = 0; s < 20; ++s) open += FileSHORTS[s][kInUseWord] != 0;
  return open == 1 && std::equal(prefs_.begin(), prefs_.end(), prefsArray);
}

// A change the program can undo is undone, as a person would; anything else, or an undo that
// leaves the file changed, takes the recording opened afresh.
void Driver::makeFresh() {
  if (fresh()) return;
  const int f = TheFileInUse;
  if (f >= 0 && f < 20 && FileSHORTS[f][kInUseWord] && FileSHORTS[f][kChangeMarkWord] && rt::menuChoiceEnabled(2, 1)) {
    rt::script::pushLine("menu 2 1");
    settle();
    if (fresh()) return;
  }
  reopen();
}

void Driver::tidy() {
  rt::script::clear();
  rt::FlushEvents();
  action = eventID = 0;
  MenuIDENTIFIER = MenuItem = MENU_or_ToolBar_PICKED = 0;
  gQuitPending = false;
  for (int id : rt::windowIds())
    if (!baseWindows_.count(id) && !isPlotWindow(id)) rt::closeWindow(id);
  RestoreTheToolBar();
  if (!prefs_.empty()) std::copy(prefs_.begin(), prefs_.end(), prefsArray);
  showDigits(digits_);
}

// Chosen from the View menu, as a person chooses them.
void Driver::showDigits(int16_t n) {
  digits_ = n;
  if (SignificantFigures == n) return;
  rt::script::pushLine("menu 79 " + std::to_string(n - 3));
  settle();
}

}  // namespace fit
