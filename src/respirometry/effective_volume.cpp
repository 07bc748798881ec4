#include "respirometry/effective_volume.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

namespace {

// The volume of the weighted least-squares line through (k, ln(sample k)): the pairs' volumes
// are each the ratio of two noisy samples, whose mean runs high (the mean of 1 / x lies above
// 1 / the mean of x), while the line's slope is a weighted sum of every sample's logarithm. An
// analyser's noise is the same at every concentration c, so the noise of ln(c) is that noise
// over c: each logarithm is weighted by c^2, the inverse of its variance, and the samples near
// the noise floor (whose logarithm the noise alone makes) barely count. The line's own standard
// error gives the volume's: V = K / b, so S.E.(V) = V x S.E.(b) / |b|.
void fitVolume(std::span<const float> samples, int32_t first, int32_t last, float k, WashoutVolumes& r) {
  double sumW = 0.0, sumX = 0.0, sumY = 0.0;
  int32_t n = 0;
  const auto usable = [&](int32_t i) { return samples[size_t(i)] > 0.0f && std::isfinite(samples[size_t(i)]); };
  const auto weight = [&](int32_t i) { return double(samples[size_t(i)]) * double(samples[size_t(i)]); };
  for (int32_t i = first; i <= last; ++i) {
    if (!usable(i)) continue;
    const double w = weight(i);
    sumW += w, sumX += w * double(i - first), sumY += w * std::log(double(samples[size_t(i)])), ++n;
  }
  r.fitted = n;
  r.leftOut = last - first + 1 - n;
  if (n < 2) return;
  const double meanX = sumX / sumW, meanY = sumY / sumW;
  double sxx = 0.0, sxy = 0.0;
  for (int32_t i = first; i <= last; ++i) {
    if (!usable(i)) continue;
    const double w = weight(i), dx = double(i - first) - meanX;
    sxx += w * dx * dx;
    sxy += w * dx * (std::log(double(samples[size_t(i)])) - meanY);
  }
  const double b = sxy / sxx;
  const double volume = double(k) / b;
  if (!(std::isfinite(volume) && volume > 0.0)) return;
  r.volume = volume;
  if (n < 3) return;
  double ss = 0.0;
  for (int32_t i = first; i <= last; ++i) {
    if (!usable(i)) continue;
    const double e = std::log(double(samples[size_t(i)])) - meanY - b * (double(i - first) - meanX);
    ss += weight(i) * e * e;
  }
  r.volumeSE = volume * std::sqrt(ss / double(n - 2) / sxx) / std::fabs(b);
}

}  // namespace

WashoutVolumes washoutVolumes(std::span<const float> samples, int32_t first, int32_t last, float flow,
                              float intervalSeconds, std::span<float> volumes) {
  WashoutVolumes r;
  // The gas that flows through in one interval, negative so that dividing by the (negative)
  // logarithm of the fall gives a positive volume.
  const float k = float(double(flow) * -0.0166667) * intervalSeconds;
  fitVolume(samples, first, last, k, r);
  double sum = 0.0;
  for (int32_t i = first; i < last; ++i) {
    const float a = float(double(samples[size_t(i)]) * 0.01);
    const float b = float(double(samples[size_t(i) + 1]) * 0.01);
    float v = kUnusableVolume;
    if (a > b && b > 0.0f) {
      const float q = (a - b) / a;
      const float L = float(std::log(double(1.0f - q)));
      const float volume = k / L;
      if (std::isfinite(volume) && volume > 0.0f) v = volume;
    }
    volumes[size_t(i - first)] = v;
    if (v == kUnusableVolume) {
      ++r.unusable;
    } else {
      sum += double(v);
      ++r.n;
    }
  }
  if (r.n == 0) return r;
  const double mean1 = sum / double(r.n);
  double ss = 0.0;
  float lo = 1.0E30f, hi = -1.0E30f;
  for (float v : volumes.first(size_t(last - first))) {
    if (v == kUnusableVolume) continue;
    ss += (double(v) - mean1) * (double(v) - mean1);
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  r.mean = mean1;
  r.sd = float(std::sqrt(ss / double(r.n)));
  r.min = lo, r.max = hi;
  return r;
}

WashoutSpan washoutSpan(int32_t first, int32_t last, int32_t pairs, float intervalSeconds) {
  WashoutSpan d;
  double t = double(std::max(last - first, 0)) * double(intervalSeconds);
  d.inMinutes = t > 600.0;
  if (d.inMinutes) t /= 60.0;
  char text[80];
  std::snprintf(text, sizeof text, "block %.4g%s; %d %s", t, d.inMinutes ? " min" : " sec", int(pairs),
                pairs == 1 ? "pair" : "pairs");
  d.text = text;
  return d;
}

}  // namespace qv
