/*
 * Builds each text from the stored case number and the interval, choosing the unit from the size
 * of the value; nothing here keeps state between calls.
 */
#include "plot/block_texts.h"

#include <cmath>

#include "core/case_time.h"
#include "plot/data_bar_texts.h"
#include "runtime/numtext.h"

namespace qv::plot {

std::string dragCaseText(int64_t kase, double interval) {
  const double t = double(kase) * interval;
  std::string text = " #" + rt::PSstrLong(kase + 1) + ";  ";
  if (!std::isfinite(t)) return text + " " + kCannotShow;
  // Over 172800 seconds the time shows in days; over 60 seconds it shows in minutes, or in hours
  // past 60 minutes, so 3600 seconds reads 60 min and 7200 reads 2 hr.
  if (t > 172800) return text + fitNumber(t / 86400, rt::PSstr(t / 86400)) + " days";
  if (t > 60) {
    const double minutes = t / 60;
    if (minutes > 60) return text + fitNumber(t / 3600, rt::PSstr(t / 3600)) + " hr";
    return text + fitNumber(minutes, rt::PSstr(minutes)) + " min";
  }
  return text + fitNumber(t, rt::PSstr(t)) + " sec";
}

std::string dragTimeOfDayText(int64_t kase, double interval, double startMinutes) {
  return clockText(caseSeconds(double(kase), interval) / 60.0 + startMinutes);
}

std::string blockWidthText(double seconds) {
  if (!std::isfinite(seconds)) return kCannotShow;
  // The width switches units at other edges than the drag readout: 120 seconds reads 2 min, 7200
  // reads 120 min, 86400 reads 24 hr, and anything longer is shown in days.
  if (seconds < 120) return fitNumber(seconds, rt::PSstr(seconds)) + " sec";
  const double minutes = seconds / 60;
  if (minutes <= 120) return fitNumber(minutes, rt::PSstr(minutes)) + " min";
  const double hours = minutes / 60;
  if (hours <= 24) return fitNumber(hours, rt::PSstr(hours)) + " hr";
  return fitNumber(hours / 24, rt::PSstr(hours / 24)) + " days";
}

// One wording whether the window opens or follows a new block, so its title does not change
// its words and blanks under the person's eyes as the block moves.
std::string blockWindowTitle(int channel, std::string_view label, int32_t begin, int32_t end) {
  // The case numbers are widened to 64 bits so that end + 1 cannot overflow; begin 100 and end 200
  // give cases 101 to 201, N = 101.
  return "Channel" + rt::PSstrLong(channel) + ", " + std::string(label) + "; cases" + rt::PSstrLong(int64_t(begin) + 1) +
         " to" + rt::PSstrLong(int64_t(end) + 1) + " (N =" + rt::PSstrLong(int64_t(end) + 1 - begin) + ") ";
}

}  // namespace qv::plot
