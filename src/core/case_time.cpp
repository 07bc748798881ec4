#include "core/case_time.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace qv {

double decimalInterval(double interval) {
  const float f = float(interval);
  if (!std::isfinite(interval) || double(f) != interval) return interval;
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return interval;
  double d = interval;
  const auto r = std::from_chars(buf, end, d);
  return r.ec == std::errc() ? d : interval;
}

double toMicrosecond(double seconds) {
  if (!(std::fabs(seconds) < 1e9)) return seconds;
  return std::round(seconds * 1e6) / 1e6;
}

double secondsAt(double kase, double decimal) {
  // Samples closer than ten microseconds keep their product unrounded, or neighbours would merge.
  return decimal >= 1e-5 ? toMicrosecond(kase * decimal) : kase * decimal;
}

double caseSeconds(double kase, double interval) { return secondsAt(kase, decimalInterval(interval)); }

}  // namespace qv
