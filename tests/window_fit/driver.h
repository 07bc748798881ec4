#pragma once
// The main loop of the program as the walk runs it: pass by pass, with the recording opened
// afresh (or the change undone) whenever a run left it changed, and whatever a run left behind
// taken away before the next.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace fit {

class Driver {
 public:
  // The recording (two copies of it, opened in turn) and the significant digits numbers are
  // shown in.
  void use(const std::vector<std::string>& copies, int channels, int16_t digits);

  // One pass of the main loop.
  void pass();
  // Whether the program's wait now is the main loop's own (not a window's it opened).
  bool topLevel() const;
  // Passes until the records and events waiting are taken (at most `passes`).
  void settle(int passes = 8);

  // The recording as it was, one file open, its block dragged across it.
  bool fresh() const;
  void makeFresh();
  // Windows, records, events and half-done commands a run left go; the settings are put back.
  void tidy();

 private:
  void reopen();
  void showDigits(int16_t n);

  uint64_t topPass_ = 0;
  std::vector<std::string> copies_;
  int copy_ = 0, channels_ = 0;
  int16_t digits_ = 5;
  std::set<int> baseWindows_;
  std::vector<int16_t> prefs_;
};

}  // namespace fit
