#pragma once
// The effective volume of a flow-through chamber from a recorded washout: the volume of the
// weighted least-squares line through the logarithms of the samples, with its standard error,
// and one volume for each pair of consecutive samples by the exponential washout law, with
// their statistics.
#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace qv {

// What a volume slot holds for a pair that gives no volume.
constexpr float kUnusableVolume = 2.0E20f;

struct WashoutVolumes {
  // The effective volume (ml): flow x interval / the fall of ln(sample) per interval, that fall
  // the slope of the least-squares line through (case, ln(sample)) over the samples above 0,
  // each weighted by the square of its sample. 0 when the line does not fall (or fewer than two
  // samples are above 0).
  double volume = 0.0;
  // The standard error of that volume, from the scatter of the logarithms about the line
  // (n - 2 degrees of freedom); NaN with fewer than three samples on the line.
  double volumeSE = std::numeric_limits<double>::quiet_NaN();
  int32_t fitted = 0;    // samples on the line
  int32_t leftOut = 0;   // samples of the block with no logarithm (0 or below, or gaps)
  int32_t n = 0;         // usable pairs
  int32_t unusable = 0;  // pairs that gave no volume
  double mean = 0.0;     // of the pairs' volumes, ml
  float sd = 0.0f;       // population S.D. (divisor n)
  float min = 0.0f, max = 0.0f;
};

// The washout in samples[first..last] (in %, baseline at zero), flow in ml/min, interval in s.
// A gap or a sample at or below 0 has no logarithm: it is left off the line, the others keep
// their times. A pair (k, k + 1) is usable when the earlier sample a and the later b satisfy
// a > b > 0 and give a finite volume (flow x interval / ln(a / b)). volumes[j] gets the volume
// of the pair ending at first + 1 + j, or kUnusableVolume; it holds last - first entries.
WashoutVolumes washoutVolumes(std::span<const float> samples, int32_t first, int32_t last, float flow,
                              float intervalSeconds, std::span<float> volumes);

// The block the volumes come from and the count of its usable pairs, for the results line:
// the block's span (last - first) x interval in seconds up to 600 s, then in minutes, 4
// significant digits, then the pairs: "block 20 min; 784 pairs". The pairs are not a time: noise
// or a rise drops pairs from anywhere in the block.
struct WashoutSpan {
  bool inMinutes = false;
  std::string text;
};
WashoutSpan washoutSpan(int32_t first, int32_t last, int32_t pairs, float intervalSeconds);

}  // namespace qv
