/*
 * Explores the program's windows state by state: at each wait `wanted` takes a `Seen` from `look`
 * and turns its key into a `Node` in `nodes_`, whose choices come from `windowChoices` or
 * `answerChoices`. `act` makes one choice not yet tried, or the first step of a breadth-first way
 * (`wayTo`) towards one, and pushes its records to the script queue. At the next wait `arrive`
 * stores the state reached in the previous node's `next`, so the map of where choices lead grows
 * over runs. `startRun` resets the per-run counters before each run, and `starts_` keeps the first
 * state each command reached, which `hasWork` searches from.
 */
#include "window_fit/walker.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/windows.h"

namespace fit {

using qv::rt::RecordKind;
using qv::rt::ShownItem;
using qv::rt::ShownKind;
namespace script = qv::rt::script;

namespace {

constexpr int kMostSteps = 600;    // choices in one run before it is given up
constexpr int kMostEscapes = 40;   // steps on the way back to the main loop
constexpr int kMostVisits = 10;    // times one state is passed through on the way to another
// Past this many pointer waits the run is given up; at one press every 50 waits, that allows eight
// presses.
constexpr int kMostPointerWaits = 400;
const std::string kMainLoop = "main loop";

// Keys are built from titles and button texts without digits, so "Plot 3" and "Plot 12" both give
// "Plot " and count as one state.
std::string withoutDigits(const std::string& s) {
  std::string t;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) t += c;
  return t;
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Text, pictures and frames cannot be acted on; every other kind counts as a control, both in keys
// and in choices.
bool isControl(const ShownItem& i) {
  return i.kind != ShownKind::Text && i.kind != ShownKind::Picture && i.kind != ShownKind::Frame;
}

// A button a person takes to leave the window.
bool leavingTitle(const std::string& title) {
  // rfind at 0 is a prefix test on the lowered title: "Cancel" and "Done editing" match, while
  // "Not done" does not.
  const std::string t = lower(title);
  for (const char* w : {"cancel", "done", "close", "quit", "exit"})
    if (t.rfind(w, 0) == 0) return true;
  return false;
}

bool isPlotWindow(int w) { return w >= 1000 && w <= 1019; }

// The front window if it is a plot, else the first visible plot window in windowIds order; 0 when
// there is none.
int visiblePlot() {
  const int front = qv::rt::frontWindow();
  if (isPlotWindow(front)) return front;
  for (int id : qv::rt::windowIds())
    if (isPlotWindow(id) && qv::rt::windowVisible(id)) return id;
  return 0;
}

}  // namespace

Seen look(int window) {
  Seen s;
  s.window = window;
  s.title = qv::rt::windowTitle(window);
  s.items = qv::rt::shownItems(window);
  s.key = std::to_string(window) + " " + withoutDigits(s.title);
  // Each enabled or disabled control adds its id, kind, a "-" when disabled, and its left, top and
  // width, so enabling a button or moving a control makes a new state.
  for (const ShownItem& i : s.items) {
    if (!isControl(i)) continue;
    s.key += "|" + std::to_string(i.id) + ":" + std::to_string(int(i.kind)) + (i.enabled ? "" : "-") + ":" +
             std::to_string(i.box.left) + "," + std::to_string(i.box.top) + "," + std::to_string(i.box.width());
    if (i.kind == ShownKind::Button) s.key += withoutDigits(i.text);
  }
  return s;
}

void Walker::setAnswers(std::vector<std::string> openPaths, std::string folder) {
  openPaths_ = std::move(openPaths);
  folder_ = std::move(folder);
}

void Walker::startRun(int menu, int item) {
  command_ = {menu, item};
  running_ = true;
  started_ = finished_ = false;
  lastKey_.clear();
  lastChoice_ = -1;
  steps_ = escapes_ = pointerWaits_ = 0;
  stuck_.clear();
  outs_.clear();
  ++runs_[command_];
}

int Walker::runsOf(int menu, int item) const {
  auto it = runs_.find({menu, item});
  return it == runs_.end() ? 0 : it->second;
}

Walker::Node& Walker::node(const std::string& key, const std::string& window,
                           const std::function<std::vector<Choice>()>& choices) {
  // A node's choices are built once, on the key's first sight; later visits reuse them and keep
  // its tried set.
  auto it = nodes_.find(key);
  if (it != nodes_.end()) return it->second;
  Node& n = nodes_[key];
  n.window = window;
  n.choices = choices();
  return n;
}

bool Walker::open(const Node& n, size_t choice) const {
  if (n.tried.count(choice)) return false;
  const Choice& c = n.choices[choice];
  // Once-choices are keyed by the node's window string and their first record, not by the state,
  // so a bad value typed into one field is typed in one state of that window only.
  return !c.once || !madeOnce_.count(n.window + "|" + c.records[0]);
}

// Of a row of like controls (a channel list of 40 buttons or fields) the first, the second, the
// middle and the last stand for the rest.
std::set<int> standIns(const std::vector<ShownItem>& items) {
  // Rows are grouped by kind, button type, width and height; only enabled buttons and fields take
  // part.
  std::map<std::string, std::vector<int>> rows;
  for (const ShownItem& i : items)
    if (isControl(i) && i.enabled && (i.kind == ShownKind::Button || i.kind == ShownKind::Field))
      rows[std::to_string(int(i.kind)) + " " + std::to_string(i.buttonType) + " " + std::to_string(i.box.width()) +
           " " + std::to_string(i.box.height())]
          .push_back(i.id);
  std::set<int> kept;
  for (auto& [like, ids] : rows) {
    // Rows of up to six are kept whole; a row of 40 keeps positions 0, 1, 20 and 39, and a row of
    // 7 keeps 0, 1, 3 and 6.
    if (ids.size() <= 6) {
      kept.insert(ids.begin(), ids.end());
      continue;
    }
    for (size_t k : {size_t(0), size_t(1), ids.size() / 2, ids.size() - 1}) kept.insert(ids[k]);
  }
  return kept;
}

std::vector<Walker::Choice> Walker::windowChoices(const Seen& s) const {
  std::vector<Choice> c;
  const std::string w = std::to_string(s.window);
  const std::set<int> kept = standIns(s.items);
  for (const ShownItem& i : s.items) {
    if (!isControl(i) || !i.enabled) continue;
    if ((i.kind == ShownKind::Button || i.kind == ShownKind::Field) && !kept.count(i.id)) continue;
    const std::string id = std::to_string(i.id);
    switch (i.kind) {
      case ShownKind::Button:
        // Buttons of type 2 or 3 come first (order 0); those whose title starts a way out come
        // last and leave (order 6); the rest sit at order 2.
        if (i.buttonType == 2 || i.buttonType == 3) c.push_back({{"click " + id}, 0, false});
        else if (leavingTitle(i.text)) c.push_back({{"click " + id}, 6, true});
        else c.push_back({{"click " + id}, 2, false});
        break;
      case ShownKind::Popup:
      case ShownKind::Tabs: {
        // A long list: its first, second, middle and last items.
        std::vector<int> picks = i.choices;
        // A popup of 9 items yields items 0, 1, 4 and 8.
        if (picks.size() > 4) picks = {picks[0], picks[1], picks[picks.size() / 2], picks.back()};
        for (int k : picks) c.push_back({{"popup " + id + " " + std::to_string(k)}, 1, false});
        break;
      }
      case ShownKind::Field:
        // Marked once: the bad value and Return are tried once per window, whatever state the
        // window is in.
        c.push_back({{"type " + id + " " + std::string(kTypedNotANumber), "key 13"}, 3, false, true});
        break;
      default: break;
    }
  }
  // A click into the plot (the plot window is named when the click is made).
  if (visiblePlot()) c.push_back({{"mouse down 400 150 PLOT", "mouse up 400 150 PLOT"}, 4, false});
  // Return always comes in at order 5, and Escape and the close box at order 6 as ways out.
  c.push_back({{"key 13"}, 5, false});
  c.push_back({{"key 27"}, 6, true});
  if (qv::rt::windowHasCloseBox(s.window)) c.push_back({{"dialog 4 " + w}, 6, true});
  // The stable sort keeps item order within each order value, so the close box stays after Escape.
  std::stable_sort(c.begin(), c.end(), [](const Choice& a, const Choice& b) { return a.order < b.order; });
  return c;
}

std::vector<Walker::Choice> Walker::answerChoices(RecordKind kind) const {
  std::vector<Choice> c;
  switch (kind) {
    case RecordKind::Open: {
      // A recording, or the text file when the command imports text, as a person would pick.
      const std::string command = qv::rt::menuItemText(command_.first, command_.second);
      // Offers the ".csv" files when the command's menu text mentions "Text" or "csv", and the
      // other files otherwise.
      const bool text = command.find("Text") != std::string::npos || command.find("csv") != std::string::npos;
      for (const std::string& p : openPaths_)
        if ((p.size() >= 4 && p.compare(p.size() - 4, 4, ".csv") == 0) == text) c.push_back({{"open " + p}, 0, false});
      c.push_back({{"open cancel"}, 6, true});
      break;
    }
    case RecordKind::Save:
      // saves_ grows in act with each save made, so successive saves go to saved-0, saved-1 and so
      // on.
      c.push_back({{"save " + folder_ + "/saved-" + std::to_string(saves_)}, 0, false});
      c.push_back({{"save cancel"}, 6, true});
      break;
    case RecordKind::Page:
      c.push_back({{"page ok"}, 0, false});
      c.push_back({{"page cancel"}, 6, true});
      break;
    case RecordKind::Print:
      c.push_back({{"print " + folder_ + "/printed.pdf"}, 0, false});
      c.push_back({{"print cancel"}, 6, true});
      break;
    case RecordKind::Color:
      c.push_back({{"color 0 0 40000"}, 0, false});
      c.push_back({{"color cancel"}, 6, true});
      break;
    // Any other record kind only gets "alert 1", counted as a way out.
    default: c.push_back({{"alert 1"}, 6, true}); break;
  }
  return c;
}

long Walker::wayTo(const std::string& from, const std::function<bool(const std::string&)>& goal) const {
  // firstStep maps each state reached to the choice out of `from` that first led there; for
  // example, if choice 2 leads from A to B and B's choice 0 to the goal C, the search returns 2.
  // `from` itself is not tested against the goal.
  std::map<std::string, long> firstStep{{from, -1}};
  std::deque<std::string> queue{from};
  while (!queue.empty()) {
    const std::string k = queue.front();
    queue.pop_front();
    if (k != from && goal(k)) return firstStep[k];
    auto it = nodes_.find(k);
    // States that were only reached, never entered, have no node and end the search there.
    if (it == nodes_.end()) continue;
    for (const auto& [choice, to] : it->second.next) {
      if (firstStep.count(to)) continue;
      firstStep[to] = k == from ? long(choice) : firstStep[k];
      queue.push_back(to);
    }
  }
  return -1;
}

long Walker::wayToWork(const std::string& from) const {
  return wayTo(from, [this](const std::string& k) {
    auto it = nodes_.find(k);
    if (it == nodes_.end()) return false;
    for (size_t i = 0; i < it->second.choices.size(); ++i)
      if (open(it->second, i)) return true;
    return false;
  });
}

bool Walker::hasWork(int menu, int item) const {
  auto it = starts_.find({menu, item});
  // A command not yet run has work; an empty start means its run went straight back to the main
  // loop with no wait between, so there is nothing to try.
  if (it == starts_.end()) return true;
  if (it->second.empty()) return false;
  auto n = nodes_.find(it->second);
  if (n == nodes_.end()) return false;
  for (size_t i = 0; i < n->second.choices.size(); ++i)
    if (open(n->second, i)) return true;
  return wayToWork(it->second) >= 0;
}

void Walker::push(const Records& r) {
  for (std::string line : r) {
    // "PLOT" becomes the visible plot's number as the line is pushed; with no plot visible the
    // line is dropped.
    if (const size_t at = line.find("PLOT"); at != std::string::npos) {
      const int plot = visiblePlot();
      if (!plot) continue;
      line.replace(at, 4, std::to_string(plot));
    }
    script::pushLine(line);
  }
}

void Walker::act(const std::string& key, Node& n) {
  if (++steps_ > kMostSteps) throw AbortRun{"the run took more than " + std::to_string(kMostSteps) + " steps"};
  long pick = -1;
  // While searching, the first open choice is taken; failing that, a known way to work is taken,
  // at most kMostVisits times per state per run so that circling between states ends.
  if (running_ && escapes_ == 0) {
    for (size_t i = 0; i < n.choices.size() && pick < 0; ++i)
      if (open(n, i)) pick = long(i);
    if (pick < 0 && ++stuck_[key] <= kMostVisits) pick = wayToWork(key);
  }
  if (pick < 0) {
    // Nothing left to find from here: back to the main loop the way known, else by each way
    // out in turn (a way out first, then Return, buttons, the rest).
    if (++escapes_ > kMostEscapes) throw AbortRun{"no way out of " + key};
    // escapes_ is reset only in startRun, so once a run starts heading out it keeps doing so. A
    // known way to the main loop comes first; otherwise the choices are ranked (ways out, Return,
    // order-2 buttons, the rest) and outs_ cycles through them, so with three ways the visits take
    // ways 0, 1, 2, 0.
    pick = wayTo(key, [](const std::string& k) { return k == kMainLoop; });
    if (pick < 0) {
      std::vector<size_t> ways(n.choices.size());
      for (size_t i = 0; i < ways.size(); ++i) ways[i] = i;
      auto rank = [&](size_t i) {
        const Choice& c = n.choices[i];
        return c.leaves ? 0 : c.records == Records{"key 13"} ? 1 : c.order == 2 ? 2 : 3;
      };
      std::stable_sort(ways.begin(), ways.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); });
      if (ways.empty()) throw AbortRun{"nothing to do in " + key};
      pick = long(ways[size_t(outs_[key]++) % ways.size()]);
    }
  }
  // The pick is marked tried whatever chose it, including a first step on a way to work.
  n.tried.insert(size_t(pick));
  if (n.choices[size_t(pick)].once) madeOnce_.insert(n.window + "|" + n.choices[size_t(pick)].records[0]);
  lastKey_ = key;
  lastChoice_ = pick;
  const Records& r = n.choices[size_t(pick)].records;
  if (!r.empty() && r[0].rfind("save ", 0) == 0 && r[0] != "save cancel") ++saves_;
  push(r);
}

void Walker::wanted(script::Wanted what, RecordKind answer, bool topLevel) {
  if (what == script::Wanted::Pointer) {
    // A press and release in the plot, at a new place each time the loop asks again.
    if (qv::rt::Button() && qv::rt::windowExists(qv::rt::mouseWindow())) {
      const int w = qv::rt::mouseWindow();
      const qv::rt::Point p = qv::rt::pointerIn(w);
      script::pushLine("mouse up " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(w));
    } else if (++pointerWaits_ % 50 == 0) {
      if (pointerWaits_ > kMostPointerWaits) throw AbortRun{"a mouse-tracking loop waits for a press"};
      push({"mouse down " + std::to_string(200 + pointerWaits_) + " 150 PLOT"});
    }
    return;
  }
  auto arrive = [&](const std::string& key) {
    // Records the state just reached as where the last choice led.
    if (lastChoice_ >= 0) nodes_[lastKey_].next[size_t(lastChoice_)] = key;
    lastChoice_ = -1;
  };
  if (what == script::Wanted::Answer) {
    // The answer key includes the state it came from, so the same panel reached from two windows
    // makes two nodes.
    const std::string key = std::string("answer ") + qv::rt::recordKindName(answer) + " after " + lastKey_;
    arrive(key);
    // emplace keeps only the first state a command's run reaches.
    if (running_ && started_) starts_.emplace(command_, key);
    act(key, node(key, key, [&] { return answerChoices(answer); }));
    return;
  }
  if (topLevel) {
    arrive(kMainLoop);
    // At the main loop every visible window is checked; the first top-level wait of a run picks
    // the command, and the next one ends the run.
    for (int id : qv::rt::windowIds())
      if (qv::rt::windowVisible(id) && seen_) seen_(look(id));
    if (running_ && !started_) {
      started_ = true;
      script::pushLine("menu " + std::to_string(command_.first) + " " + std::to_string(command_.second));
    } else if (running_) {
      finished_ = true;
      running_ = false;
      starts_.emplace(command_, "");
    }
    return;
  }
  // Away from the main loop, the front window is the one waiting.
  const int front = qv::rt::frontWindow();
  Seen s = look(front);
  if (seen_) seen_(s);
  arrive(s.key);
  if (running_ && started_) starts_.emplace(command_, s.key);
  // The node's window string (number and title without digits) is the scope of its once-choices.
  act(s.key, node(s.key, std::to_string(front) + " " + withoutDigits(s.title), [&] { return windowChoices(s); }));
}

}  // namespace fit
