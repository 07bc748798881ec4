#include "stats/block_stats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qv {

namespace {

// The first pass: how many cases count and their sum, added in case order.
template <class Keep>
void sumInCaseOrder(const float* x, BlockStats& s, Keep keep) {
  double sum = 0.0;
  int32_t n = 0;
  for (int32_t k = s.begin; k <= s.end; ++k) {
    const float v = x[k];
    if (keep(k, v)) {
      sum += double(v);
      ++n;
    }
  }
  s.n = n;
  s.sum = sum;
}

// The second pass: the squared deviations from the mean, in case order, and (with Extremes)
// the extremes and the last value included.
template <bool Extremes = true, class Keep>
void deviations(const float* x, BlockStats& s, Keep keep) {
  if (s.n == 0) return;
  const double mean = s.sum / double(s.n);
  double squares = 0.0;
  float lo = std::numeric_limits<float>::infinity();
  float hi = -std::numeric_limits<float>::infinity();
  float last = 0.0f;
  for (int32_t k = s.begin; k <= s.end; ++k) {
    const float v = x[k];
    if (keep(k, v)) {
      const double d = double(v) - mean;
      squares += d * d;
      if constexpr (Extremes) {
        hi = v > hi ? v : hi;
        lo = v < lo ? v : lo;
        last = v;
      }
    }
  }
  s.mean = mean;
  s.sd = float(std::sqrt(squares / double(s.n)));
  if constexpr (Extremes) {
    s.min = lo;
    s.max = hi;
    s.lastValue = last;
  }
}

template <class Keep>
void twoPasses(const float* x, BlockStats& s, Keep keep) {
  sumInCaseOrder(x, s, keep);
  deviations(x, s, keep);
}

constexpr auto finite = [](int32_t, float v) { return std::isfinite(v); };

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QV_STATS_LANES 1
// The finite samples of cases a..b summed in eight lanes, with their count, their extremes, and
// the smallest non-zero and the largest of their magnitudes, which tell whether any partial sum
// can round.
struct LaneSum {
  double sum = 0.0;
  int64_t n = 0;
  float smallest = std::numeric_limits<float>::infinity(), largest = 0.0f;
  float lo = std::numeric_limits<float>::infinity(), hi = -std::numeric_limits<float>::infinity();
};

// a where the mask is set, else b: in plain logic, which the compiler keeps in vector registers.
__attribute__((target("avx"))) inline __m256 select(__m256 mask, __m256 a, __m256 b) {
  return _mm256_or_ps(_mm256_and_ps(mask, a), _mm256_andnot_ps(mask, b));
}

__attribute__((target("avx,popcnt"))) LaneSum sumInLanes(const float* x, int32_t a, int32_t b) {
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  const __m256 finiteLimit = _mm256_set1_ps(std::numeric_limits<float>::max());
  const __m256 inf = _mm256_set1_ps(std::numeric_limits<float>::infinity()), zero = _mm256_setzero_ps();
  __m256d s0 = _mm256_setzero_pd(), s1 = _mm256_setzero_pd();
  const __m256 minusInf = _mm256_set1_ps(-std::numeric_limits<float>::infinity());
  __m256 smallest = inf, largest = zero, lo = inf, hi = minusInf;
  LaneSum r;
  int64_t k = a;
  for (; k + 7 <= b; k += 8) {
    const __m256 v = _mm256_loadu_ps(x + k);
    const __m256 m = _mm256_and_ps(v, magnitude);
    const __m256 ok = _mm256_cmp_ps(m, finiteLimit, _CMP_LE_OQ);  // false for a NaN or an infinity
    const __m256 kept = _mm256_and_ps(v, ok);                       // a gap adds 0
    s0 = _mm256_add_pd(s0, _mm256_cvtps_pd(_mm256_castps256_ps128(kept)));
    s1 = _mm256_add_pd(s1, _mm256_cvtps_pd(_mm256_extractf128_ps(kept, 1)));
    r.n += std::popcount(unsigned(_mm256_movemask_ps(ok)));
    const __m256 nonZero = _mm256_and_ps(ok, _mm256_cmp_ps(m, zero, _CMP_GT_OQ));
    smallest = _mm256_min_ps(smallest, select(nonZero, m, inf));
    largest = _mm256_max_ps(largest, _mm256_and_ps(m, ok));
    lo = _mm256_min_ps(lo, select(ok, v, inf));
    hi = _mm256_max_ps(hi, select(ok, v, minusInf));
  }
  alignas(32) double sums[8];
  alignas(32) float small[8], large[8], los[8], his[8];
  _mm256_store_pd(sums, s0);
  _mm256_store_pd(sums + 4, s1);
  _mm256_store_ps(small, smallest);
  _mm256_store_ps(large, largest);
  _mm256_store_ps(los, lo);
  _mm256_store_ps(his, hi);
  r.sum = ((sums[0] + sums[1]) + (sums[2] + sums[3])) + ((sums[4] + sums[5]) + (sums[6] + sums[7]));
  for (int l = 0; l < 8; ++l) {
    r.smallest = std::min(r.smallest, small[l]), r.largest = std::max(r.largest, large[l]);
    r.lo = std::min(r.lo, los[l]), r.hi = std::max(r.hi, his[l]);
  }
  for (; k <= b; ++k) {
    const float v = x[k];
    if (!std::isfinite(v)) continue;
    r.sum += double(v);
    ++r.n;
    const float m = std::fabs(v);
    if (m > 0.0f) r.smallest = std::min(r.smallest, m);
    r.largest = std::max(r.largest, m);
    r.lo = std::min(r.lo, v), r.hi = std::max(r.hi, v);
  }
  return r;
}

// Every float is a whole multiple of the spacing of floats at the smallest non-zero magnitude
// among them, q. When n x the largest magnitude stays below 2^53 q, every partial sum, in any
// order, is such a multiple within the 53 bits of a double: no addition rounds, and the sum in
// lanes is the sum in case order to the bit.
bool lanesAreExact(const LaneSum& r) {
  if (r.largest == 0.0f) return true;
  int e = 0;
  std::frexp(r.smallest, &e);
  const double q = std::ldexp(1.0, std::max(e - 24, -149));
  return double(r.n) * double(r.largest) < std::ldexp(q, 53) * (1.0 - 0x1p-20);
}
#endif

// The statistics of the finite samples. Their sum is taken in lanes where that is the sum in
// case order to the bit, at about a read pass instead of a chain of additions; so are the
// extremes unless one is a zero (of two zeros the case order keeps the first one's sign). The
// squared deviations stay one chain in case order. Everything is the same bits as two passes in
// case order.
void statsOfFinite(const float* x, BlockStats& s) {
#if defined(QV_STATS_LANES)
  static const bool avx = __builtin_cpu_supports("avx") && __builtin_cpu_supports("popcnt");
  if (avx && int64_t(s.end) - s.begin >= 64) {
    const LaneSum r = sumInLanes(x, s.begin, s.end);
    if (lanesAreExact(r)) {
      s.n = int32_t(r.n);
      s.sum = r.sum;
      if (r.n == 0 || r.lo == 0.0f || r.hi == 0.0f) return deviations(x, s, finite);
      // A block without a gap needs no test of each case.
      if (r.n == int64_t(s.end) - s.begin + 1)
        deviations<false>(x, s, [](int32_t, float) { return true; });
      else
        deviations<false>(x, s, finite);
      s.min = r.lo;
      s.max = r.hi;
      int32_t k = s.end;
      while (!std::isfinite(x[k])) --k;
      s.lastValue = x[k];
      return;
    }
  }
#endif
  twoPasses(x, s, finite);
}

}  // namespace

BlockStats blockStats(std::span<const float> samples, int32_t begin, int32_t end,
                      const CaseFilters& filters, const ValueWindow& window) {
  BlockStats s;
  s.begin = std::max(begin, int32_t(1));
  int64_t last = samples.empty() ? 0 : int64_t(samples.size()) - 1;
  last = std::min<int64_t>(last, filters.lastCase());
  s.end = int32_t(std::min<int64_t>(end, last));
  if (s.begin > s.end) return s;

  // A sample that is not a finite number (a gap in the recording, a failed conversion) is
  // no case: counted in n it would turn the mean, S.D. and total into "**" beside a range
  // that still looks sound.
  const float* x = samples.data();
  const float lower = window.lower, upper = window.upper;
  if (!filters.active() && !window.on)
    statsOfFinite(x, s);
  else if (!window.on)
    twoPasses(x, s, [&](int32_t k, float v) { return std::isfinite(v) && filters.includes(k); });
  else
    twoPasses(x, s, [&](int32_t k, float v) {
      return std::isfinite(v) && lower <= v && v <= upper && filters.includes(k);
    });
  s.tooFewInWindow = window.on && s.n < 3;
  return s;
}

StatisticsResult blockStatistics(const StatisticsSettings& s) {
  StatisticsResult r;
  r.stats = blockStats(s.samples, s.begin, s.end, s.filters, s.window);
  r.begin = s.begin;
  r.end = s.end;
  r.channel = s.channel;
  return r;
}

}  // namespace qv
