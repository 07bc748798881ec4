/*
 * Builds the loading window's lines about a file as text: the recording date and time, channel and
 * case counts, and the sample interval, each behind a bullet, with case counts grouped by
 * thousands.
 */
#include "datafiles/file_facts.h"

#include "runtime/numtext.h"

namespace qv {

namespace {
constexpr std::string_view kBullet = "\u2022";
}

// Each bound picks a picture just wide enough for the count: 12345 takes "##,###" and reads
// 12,345.
std::string MakeCaseNumber(int32_t count) {
  if (count <= 999) return rt::PSstrLong(count);
  if (count <= 9999) return rt::PSusing("#,###", count);
  if (count <= 99999) return rt::PSusing("##,###", count);
  if (count <= 999999) return rt::PSusing("###,###", count);
  return rt::PSusing("#,###,###", count);
}

std::string recordedOnLine(std::string_view date, std::string_view time) {
  return std::string(kBullet) + "  Recorded on " + std::string(date) + ", starting at " + std::string(time);
}

std::string contentsLine(int channels, int32_t cases) {
  std::string s(kBullet);
  if (channels == 1)
    s += "  Contains one channel";
  else
    s += "  Contains" + rt::PSstrLong(channels) + " channels";
  s += " with " + MakeCaseNumber(cases) + " cases";
  if (channels >= 2) s += " each";
  return s;
}

std::string sampleIntervalLine(float seconds) {
  std::string s = std::string(kBullet) + "  Sample interval" + rt::PSstr(seconds) + " second";
  // Only intervals above 1 second get the plural.
  if (seconds > 1.0f) s += "s";
  return s;
}

}  // namespace qv
