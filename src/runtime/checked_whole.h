#pragma once
// Numbers that become counts, indices and pixels. A float beyond the range of the integer it
// is turned into (or a NaN) has no such integer, and converting it anyway is undefined: a
// value that was stored or typed is refused instead (wholeIn gives nothing, and the caller
// says so in the words of its field or step), and a pixel is clamped, since a point far off
// the window draws as one at its edge.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace qv::rt {

// `v` truncated toward zero, when that lies in lo..hi; nothing for a NaN, an infinity or
// anything outside.
template <class Int>
inline std::optional<Int> wholeIn(double v, Int lo, Int hi) {
  if (!(v > double(lo) - 1.0 && v < double(hi) + 1.0)) return std::nullopt;
  const double t = std::trunc(v);
  if (t < double(lo) || t > double(hi)) return std::nullopt;
  return Int(t);
}

// `v` truncated toward zero when it fits an Int at all.
template <class Int = int32_t>
inline std::optional<Int> whole(double v) {
  return wholeIn<Int>(v, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
}

// A point this far off the window is drawn at this distance: still off it, and well inside
// an int and the painter's own coordinates.
constexpr double kFarPixel = 30000;

// A pixel coordinate: `v` truncated toward zero, clamped to +-kFarPixel; a NaN (a value that is
// no number, such as the scale of a block of gaps) gives `ifNaN`.
inline int pixelOf(double v, int ifNaN = 0) {
  if (std::isnan(v)) return ifNaN;
  return int(std::trunc(v < -kFarPixel ? -kFarPixel : v > kFarPixel ? kFarPixel : v));
}

}  // namespace qv::rt
