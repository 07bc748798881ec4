#pragma once
// A person who opens every window the program can show: from the main loop it picks a
// command, and wherever the program then waits it does what the window offers (each check
// box, radio button, popup item, tab and button, bad values typed into the fields, the keys,
// the close box), one thing it has not done yet in that state at a time, over as many runs of
// the command as it takes. It remembers where each choice led, so that a later run walks
// straight to the states that still have choices left. A run that goes round in circles is
// given up (AbortRun).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scripted.h"
#include "runtime/window_fit.h"

namespace fit {

using Records = std::vector<std::string>;

// What the person types into a field to see it refused.
constexpr std::string_view kTypedNotANumber = "x";

// Thrown out of the program's waiting loop to give up a run.
struct AbortRun {
  std::string why;
};

// One window as it stands: what is on it and what a person could do there.
struct Seen {
  int window = 0;
  std::string title;
  std::string key;  // the window's number and title and its controls as they stand
  std::vector<qv::rt::ShownItem> items;
};

Seen look(int window);

class Walker {
 public:
  // Files the open panel may be answered with, and the folder for saved and printed files.
  void setAnswers(std::vector<std::string> openPaths, std::string folder);
  // Each window the person looks at (every wait, every finished page).
  void onSeen(std::function<void(const Seen&)> f) { seen_ = std::move(f); }

  // The next run starts with this menu pick at the main loop.
  void startRun(int menu, int item);
  bool running() const { return running_; }
  // The program is back at the main loop after the run's command.
  bool finished() const { return finished_; }
  // Whether a run of the command could still reach a choice not made.
  bool hasWork(int menu, int item) const;
  int runsOf(int menu, int item) const;

  // The program waits; `topLevel` when it is the main loop's own wait. Pushes the records of
  // what the person does (none at the main loop when there is nothing to start).
  void wanted(qv::rt::script::Wanted what, qv::rt::RecordKind answer, bool topLevel);

 private:
  struct Choice {
    Records records;
    int order = 0;     // lower ones are tried first
    bool leaves = false;  // a way out: cancel, close, Escape
    bool once = false;    // made once in a window, whatever its state (a bad value typed)
  };
  struct Node {
    std::string window;  // the window's number and title
    std::vector<Choice> choices;
    std::set<size_t> tried;
    std::map<size_t, std::string> next;
  };

  Node& node(const std::string& key, const std::string& window, const std::function<std::vector<Choice>()>& choices);
  // A choice of the node still to be made.
  bool open(const Node& n, size_t choice) const;
  std::vector<Choice> windowChoices(const Seen& s) const;
  std::vector<Choice> answerChoices(qv::rt::RecordKind kind) const;
  // The first choice on the way from `from` to a state the goal names, or -1.
  long wayTo(const std::string& from, const std::function<bool(const std::string&)>& goal) const;
  // The first choice on the way from `from` to a state with a choice not made, or -1.
  long wayToWork(const std::string& from) const;
  void act(const std::string& key, Node& n);
  void push(const Records& r);

  std::function<void(const Seen&)> seen_;
  std::vector<std::string> openPaths_;
  std::string folder_;
  std::map<std::string, Node> nodes_;
  std::map<std::pair<int, int>, std::string> starts_;
  std::map<std::pair<int, int>, int> runs_;
  std::pair<int, int> command_{0, 0};
  bool running_ = false, started_ = false, finished_ = false;
  std::string lastKey_;
  long lastChoice_ = -1;
  int steps_ = 0, escapes_ = 0, pointerWaits_ = 0, saves_ = 0;
  std::map<std::string, int> stuck_, outs_;
  std::set<std::string> madeOnce_;
};

}  // namespace fit
