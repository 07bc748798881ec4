#pragma once
// The check of every window the walk looks at: its faults, each reported once, and the count of
// windows and states checked.
#include <set>
#include <string>
#include <vector>

#include "window_fit/walker.h"

namespace fit {

class FitCheck {
 public:
  // The recording's channel count, named with each fault.
  void setChannels(int channels) { channels_ = channels; }
  void operator()(const Seen& s);

  const std::vector<std::string>& faults() const { return lines_; }
  size_t windows() const { return windows_.size(); }
  const std::set<std::string>& windowNames() const { return windows_; }
  size_t states() const { return states_.size(); }

 private:
  int channels_ = 0;
  std::set<std::string> seen_, windows_, states_, shot_;
  std::vector<std::string> lines_;
  int shots_ = 0;
};

}  // namespace fit
