#include "editing/references.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/float_lanes.h"
#include "runtime/checked_whole.h"

namespace qv::refs {

bool isReference(float v, const Settings& s) { return s.downwards ? v <= s.cutoff : v >= s.cutoff; }

namespace {

// The first case from i (below end) that is a reference, or end: eight cases at a time while
// none of them is.
int32_t nextReference(std::span<const float> x, int32_t i, int32_t end, const Settings& s) {
  const lanes::F8 cutoff = lanes::splat8(s.cutoff);
  for (; i + 8 <= end; i += 8) {
    const lanes::F8 v = lanes::load8(x.data() + i);
    if (lanes::any(s.downwards ? v <= cutoff : v >= cutoff)) break;
  }
  while (i < end && !isReference(x[size_t(i)], s)) ++i;
  return i;
}

}  // namespace

Found findStretches(std::span<const float> x, int32_t start, int32_t end, const Settings& s,
                    std::span<const int32_t> markerCases, size_t room) {
  Found found;
  start = std::max(start, 1);
  end = int32_t(std::min<int64_t>(end, int64_t(x.size()) - 1));
  for (int32_t i = nextReference(x, start, end, s); i < end; i = nextReference(x, i, end, s)) {
    int32_t e = i + 1;
    while (e < end && isReference(x[size_t(e)], s)) ++e;
    Stretch st{i - s.leftExtra, e + s.rightExtra};
    bool edges = true;
    if (s.leftToMarker) {
      const auto it = std::upper_bound(markerCases.begin(), markerCases.end(), i);
      if (it == markerCases.begin()) edges = false;
      else st.left = *(it - 1);
    }
    if (s.rightToMarker) {
      const auto it = std::upper_bound(markerCases.begin(), markerCases.end(), e);
      if (it == markerCases.end()) edges = false;
      else st.right = *it;
    }
    if (!edges) {
      ++found.skipped;
    } else if (found.stretches.size() < room) {
      found.stretches.push_back(st);
    } else {
      found.full = true;
    }
    i = e + 1;
  }
  return found;
}

float lineAt(float a, float b, int32_t l, int32_t r, int32_t i) {
  return float(double(a) + double(i - l) * (double(b) - double(a)) / double(r - l));
}

std::optional<Stretch> replaceStretch(std::span<float> x, Stretch edges, const Settings& s) {
  const int32_t last = int32_t(x.size()) - 1;
  const int32_t l = std::max(edges.left, 1), r = std::min(edges.right, last);
  if (r <= l) return std::nullopt;
  const float a = x[size_t(l)], b = x[size_t(r)];
  if (s.interpolate && (std::isnan(a) || std::isnan(b))) return std::nullopt;
  // A gap inside the edges stays a gap.
  int32_t i = l;
  if (s.interpolate) {
    // Four cases at a time, each worked out in double as lineAt works it out.
    using D4 = double __attribute__((vector_size(32)));
    const double da = a, rise = double(b) - double(a), run = double(r - l);
    for (; i + 3 <= r; i += 4) {
      const D4 k = {double(i - l), double(i + 1 - l), double(i + 2 - l), double(i + 3 - l)};
      const lanes::F4 line = __builtin_convertvector(da + k * rise / run, lanes::F4);
      const lanes::F4 v = lanes::load(x.data() + i);
      const lanes::F4 out = lanes::select(v != v, v, line);
      std::memcpy(x.data() + i, &out, sizeof out);
    }
  }
  for (; i <= r; ++i)
    if (!std::isnan(x[size_t(i)])) x[size_t(i)] = s.interpolate ? lineAt(a, b, l, r, i) : s.fixedValue;
  return Stretch{l, r};
}

int32_t wordCount(float w, int32_t lo, int32_t hi) {
  const int32_t none = std::max(lo, std::min(0, hi));
  return rt::wholeIn<int32_t>(std::clamp(double(w), double(lo), double(hi)), lo, hi).value_or(none);
}

}  // namespace qv::refs
