#pragma once
// What a replay tells the user: the running notice of the plot window and the message of a
// run that stopped, apart from the windows that show them.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct ReplayStop {
  int16_t step = 0;      // the step that stopped the run
  int code = 0;          // its operation code
  std::string file;      // the file the run was on
  std::string why;       // what stopped it ("" when nothing more is known)
  bool stillArmed = false;  // the script waits for the next file opened
  bool chainEnds = false;   // the script opens files itself: no further one is opened
};

// The lines of the warning: which step on which file, why, and what happens to the steps and
// files after it.
std::vector<std::string> replayStopLines(const ReplayStop& stop);
// The plot header's note while the script stays unarmed after the stop.
std::string replayStopNote(int16_t step);

// The running notice: the step, and the file as the n-th of the run ("file 7 of 20" when the
// run knows how many it has, `total` 0 when it does not, and then the file's name).
std::string replayProgressText(int16_t step, int ordinal, int total, const std::string& file);

}  // namespace qv
