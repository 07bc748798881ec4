#include "fitting/asymptote_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "runtime/parallel_runs.h"

namespace qv {

namespace {

// A long block is shared between threads a run of cases at a time; below this many cases
// starting threads costs more than it saves.
constexpr int32_t kParallelFrom = 1 << 18;
constexpr int32_t kRunOfCases = 1 << 16;

// The threads that share a block.
unsigned logThreads(int32_t len) {
  if (len < kParallelFrom) return 1;
  return rt::threadsForRuns(size_t((len + kRunOfCases - 1) / kRunOfCases));
}

// What every trial over a block shares: the cases holding a sample, their count, and the mean and
// centred sum of squares of their case numbers (counted from the block's start, so that long
// blocks lose no digits). None of these depends on the trial's A. The centred sum of squares is
// a chain over the whole block: the first trial adds it beside its own sums, in the same pass.
struct TrialBlock {
  int32_t begin = 0, end = 0, n = 0;
  double mx = 0.0, Sxx = 0.0;
  bool sxxKnown = false;
};

// Where the case numbers summed stay below 2^53, every partial sum of them is a whole number a
// double holds exactly, so their sum in any order is the sum case by case: counted in integers.
constexpr int64_t kExactCaseSums = int64_t(1) << 53;

TrialBlock trialBlock(std::span<const float> v, int32_t begin, int32_t end) {
  TrialBlock b;
  b.begin = begin;
  b.end = end;
  // Whole numbers: the runs' counts add up the same in any order.
  const int32_t runs = end < begin ? 0 : (end - begin) / kRunOfCases + 1;
  std::vector<std::array<int64_t, 2>> counted(size_t(runs), {0, 0});
  rt::forEachRun(size_t(runs), logThreads(end - begin + 1), [&](size_t r) {
    const int32_t k0 = begin + int32_t(r) * kRunOfCases, k1 = std::min(end, k0 + kRunOfCases - 1);
    int64_t n = 0, sx = 0;
    for (int32_t k = k0; k <= k1; ++k) {
      const bool held = std::isfinite(v[size_t(k)]);
      n += held;
      sx += held ? int64_t(k - begin) : 0;
    }
    counted[r] = {n, sx};
  });
  int64_t n = 0, sxWhole = 0;
  for (const auto& [runN, runSx] : counted) n += runN, sxWhole += runSx;
  b.n = int32_t(n);
  if (b.n < 1) {
    b.sxxKnown = true;
    return b;
  }
  double sx = double(sxWhole);
  if (sxWhole >= kExactCaseSums) {
    sx = 0.0;
    for (int32_t k = begin; k <= end; ++k)
      if (std::isfinite(v[size_t(k)])) sx += double(k - begin);
  }
  b.mx = sx / b.n;
  return b;
}

// The log a trial takes of one sample: ln|A - s|.
inline double logDistance(double A, float s) { return std::log(std::fabs(A - double(s))); }

// Up to three trials at once, so that the passes over the block serve all of them. Each trial's
// sums take the cases one by one in case order, exactly as a trial made alone.
constexpr int kMostTrialsAtOnce = 3;

// Room for the logs of a search, kept from trial to trial (the pages of a long block's logs cost
// more to come by than to fill) and never filled beforehand: every element read is written first.
double* heldLogs(size_t count) {
  thread_local std::unique_ptr<double[]> held;
  thread_local size_t capacity = 0;
  if (capacity < count) {
    held.reset();
    held.reset(new double[count]);
    capacity = count;
  }
  return held.get();
}

// The logs of m trials over a block, trial t's ln|A[t] - v[case]| at at(t)[case - begin], NaN at
// a gap.
template <int m>
class TrialLogs {
 public:
  explicit TrialLogs(size_t len) : len_(len), logs_(heldLogs(len * size_t(m))) {}
  double* at(int t) const { return logs_ + size_t(t) * len_; }

 private:
  size_t len_;
  double* logs_;
};

// Fills the logs of cases k0..k1.
template <int m>
void fillLogRun(std::span<const float> v, const TrialBlock& b, const std::array<double, m>& A,
                const TrialLogs<m>& logs, int32_t k0, int32_t k1) {
  // In locals: a log written might otherwise be one of the trials' A, to be read again.
  const std::array<double, m> a = A;
  std::array<double*, m> out;
  for (int t = 0; t < m; ++t) out[size_t(t)] = logs.at(t) + (k0 - b.begin);
  const float* s = v.data() + k0;
  for (int32_t i = 0; i <= k1 - k0; ++i)
    for (int t = 0; t < m; ++t) out[size_t(t)][i] = std::isfinite(s[i]) ? logDistance(a[size_t(t)], s[i]) : NAN;
}

// Fills the logs a run of cases at a time on this thread and the kept helpers; sum(from, to)
// hears each run in case order once its logs are in, while later runs are still being worked
// out: whichever thread finds the summing free takes the runs that are in, in order.
template <int m, class Sum>
void fillLogs(std::span<const float> v, const TrialBlock& b, const std::array<double, m>& A,
              const TrialLogs<m>& logs, Sum&& sum) {
  const int32_t len = std::max(b.end - b.begin + 1, 0);
  const int32_t runs = (len + kRunOfCases - 1) / kRunOfCases;
  const auto runCases = [&](int32_t r) {
    const int32_t k0 = b.begin + r * kRunOfCases;
    return std::array<int32_t, 2>{k0, std::min(b.end, k0 + kRunOfCases - 1)};
  };
  std::vector<std::atomic<bool>> done(static_cast<size_t>(runs));
  std::mutex summing;
  int32_t nextToSum = 0;  // under `summing`
  const auto sumWhatIsIn = [&] {
    std::unique_lock lock(summing, std::try_to_lock);
    if (!lock.owns_lock()) return;
    for (; nextToSum < runs && done[size_t(nextToSum)].load(std::memory_order_acquire); ++nextToSum) {
      const auto [k0, k1] = runCases(nextToSum);
      sum(k0, k1);
    }
  };
  rt::forEachRun(size_t(runs), logThreads(len), [&](size_t r) {
    const auto [k0, k1] = runCases(int32_t(r));
    fillLogRun<m>(v, b, A, logs, k0, k1);
    done[r].store(true, std::memory_order_release);
    sumWhatIsIn();
  });
  // Every run is in: the runs no thread got to sum are summed here.
  const std::lock_guard lock(summing);
  for (; nextToSum < runs; ++nextToSum) {
    const auto [k0, k1] = runCases(nextToSum);
    sum(k0, k1);
  }
}

// Sum of one trial's logs and, the first time over the block, the centred sum of squares of the
// case numbers, each a chain in case order. The running sums are held in locals while a stretch
// is added: through names a caller captured, every add would wait on a store and a load, as a
// log might be one of them.
template <int m>
struct LogSums {
  std::array<double, kMostTrialsAtOnce> sy{};
  double Sxx = 0.0;

  template <bool checkGaps, bool withSxx>
  void add(std::span<const float> v, const TrialBlock& b, const TrialLogs<m>& logs, int32_t k0, int32_t k1) {
    double a0 = sy[0], a1 = sy[1], a2 = sy[2], q = Sxx;
    const size_t i0 = size_t(k0 - b.begin);
    const double* l0 = logs.at(0) + i0;
    const double* l1 = m > 1 ? logs.at(1) + i0 : l0;
    const double* l2 = m > 2 ? logs.at(2) + i0 : l0;
    for (int32_t k = k0, i = 0; k <= k1; ++k, ++i) {
      if (checkGaps && !std::isfinite(v[size_t(k)])) continue;
      a0 += l0[i];
      if constexpr (m > 1) a1 += l1[i];
      if constexpr (m > 2) a2 += l2[i];
      if constexpr (withSxx) {
        const double dx = double(k - b.begin) - b.mx;
        q += dx * dx;
      }
    }
    sy = {a0, a1, a2};
    Sxx = q;
  }
};

// Keeps two running sums each in a register of its own: paired in one vector, the compiler kept
// the pair on the stack, and every add waited on a store and a load.
inline void inRegisters(double& a, double& b) {
#if defined(__x86_64__) || defined(__i386__)
  asm("" : "+x"(a), "+x"(b));
#elif defined(__aarch64__)
  asm("" : "+w"(a), "+w"(b));
#endif
}

// Sums of products around the means of one trial's logs, case by case. Without a gap the
// products are made four cases at a time and added one by one in case order: the same sums, with
// nothing but the adds waiting on each other.
template <bool checkGaps>
std::array<double, 2> spreadOf(std::span<const float> v, const TrialBlock& b, const double* logs, double my) {
  const double mx = b.mx;
  const int32_t len = b.end - b.begin + 1;
  double Sxy = 0.0, Syy = 0.0;
  int32_t i = 0;
  if constexpr (!checkGaps) {
    using Double4 = double __attribute__((vector_size(32)));
    const Double4 mx4 = {mx, mx, mx, mx}, my4 = {my, my, my, my}, four = {4.0, 4.0, 4.0, 4.0};
    Double4 x = {0.0, 1.0, 2.0, 3.0};  // case numbers from the block's start: whole, held exactly
    for (; i + 4 <= len; i += 4, x += four) {
      Double4 y;
      std::memcpy(&y, logs + i, sizeof y);
      const Double4 dy = y - my4, dx = x - mx4;
      const Double4 xy = dx * dy, yy = dy * dy;
      Sxy = (((Sxy + xy[0]) + xy[1]) + xy[2]) + xy[3];
      Syy = (((Syy + yy[0]) + yy[1]) + yy[2]) + yy[3];
      inRegisters(Sxy, Syy);
    }
  }
  for (; i < len; ++i) {
    if (checkGaps && !std::isfinite(v[size_t(b.begin + i)])) continue;
    const double dx = double(i) - mx, dy = logs[i] - my;
    Sxy += dx * dy;
    Syy += dy * dy;
  }
  return {Sxy, Syy};
}

template <int m>
void trialsAt(std::span<const float> v, TrialBlock& b, const double* At, AsymptoteTrial* out) {
  static_assert(m >= 1 && m <= kMostTrialsAtOnce);
  const size_t len = size_t(std::max(b.end - b.begin + 1, 0));
  const TrialLogs<m> logs(len);
  std::array<double, m> A;
  std::copy(At, At + m, A.begin());
  // Without a gap in the block, the passes that sum the logs need not look at the samples again.
  const bool gapFree = size_t(b.n) == len;
  LogSums<m> sums;
  const bool withSxx = !b.sxxKnown;
  fillLogs<m>(v, b, A, logs, [&](int32_t k0, int32_t k1) {
    if (gapFree && withSxx) sums.template add<false, true>(v, b, logs, k0, k1);
    else if (gapFree) sums.template add<false, false>(v, b, logs, k0, k1);
    else if (withSxx) sums.template add<true, true>(v, b, logs, k0, k1);
    else sums.template add<true, false>(v, b, logs, k0, k1);
  });
  if (withSxx) {
    b.Sxx = sums.Sxx;
    b.sxxKnown = true;
  }
  std::array<bool, m> wanted{};
  for (int t = 0; t < m; ++t) {
    out[t] = AsymptoteTrial{};
    out[t].n = b.n;
    wanted[size_t(t)] = b.n >= 3 && std::isfinite(sums.sy[size_t(t)]) && b.Sxx > 0.0;
  }
  // Each trial's sums around its mean are chains of their own: a trial to a thread.
  std::array<std::array<double, 2>, m> spread{};
  const auto spreadTrial = [&](size_t t) {
    if (!wanted[t]) return;
    const double my = sums.sy[t] / b.n;
    spread[t] = gapFree ? spreadOf<false>(v, b, logs.at(int(t)), my) : spreadOf<true>(v, b, logs.at(int(t)), my);
  };
  rt::forEachRun(size_t(m), logThreads(int32_t(len)) == 1 ? 1u : unsigned(m), spreadTrial);
  for (int t = 0; t < m; ++t) {
    AsymptoteTrial& r = out[t];
    const auto [Sxy, Syy] = spread[size_t(t)];
    if (!wanted[size_t(t)] || !(Syy > 0.0)) continue;
    const double my = sums.sy[size_t(t)] / b.n;
    r.r2 = Sxy * Sxy / b.Sxx / Syy;
    r.b = Sxy / b.Sxx;
    r.a = my - r.b * (b.mx + double(b.begin));
  }
}

}  // namespace

AsymptoteTrial asymptoteTrial(std::span<const float> v, int32_t begin, int32_t end, double A) {
  AsymptoteTrial t;
  TrialBlock b = trialBlock(v, begin, end);
  trialsAt<1>(v, b, &A, &t);
  return t;
}

AsymptoteFit searchAsymptote(std::span<const float> v, int32_t begin, int32_t end, float lo, float hi,
                             int iterations, const AsymptoteStep& step) {
  AsymptoteFit f;
  begin = std::max(begin, 1);
  end = int32_t(std::min<int64_t>(end, int64_t(v.size()) - 1));
  f.iterations = std::clamp(iterations, 6, 50);
  f.begin = begin;
  f.end = end;
  f.blockMin = lo;
  f.blockMax = hi;
  int32_t first = begin, last = end;
  while (first <= end && !std::isfinite(v[size_t(first)])) ++first;
  while (last >= first && !std::isfinite(v[size_t(last)])) --last;
  const double range = double(hi) - double(lo);
  if (last - first < 2 || !(range > 0.0) || !std::isfinite(range)) {
    f.refused = "The block is flat or too short: no asymptote found.";
    return f;
  }
  f.rising = v[size_t(last)] > v[size_t(first)];
  const double extreme = f.rising ? hi : lo, side = f.rising ? 1.0 : -1.0;
  const double d = range * 0.01;
  TrialBlock block = trialBlock(v, begin, end);
  // Points are kept as distances from the extreme, with the trial made there.
  struct Point {
    double at = 0.0, A = 0.0;
    AsymptoteTrial trial;
    double r2() const { return trial.r2; }
  };
  // Trials at m distances, in one pass over the block.
  const auto trialsAtPoints = [&]<int m>(std::array<double, m> at) {
    std::array<Point, m> q;
    std::array<double, m> A;
    std::array<AsymptoteTrial, m> t;
    for (int i = 0; i < m; ++i) A[size_t(i)] = extreme + side * at[size_t(i)];
    trialsAt<m>(v, block, A.data(), t.data());
    f.trials += m;
    for (int i = 0; i < m; ++i) q[size_t(i)] = {at[size_t(i)], A[size_t(i)], t[size_t(i)]};
    return q;
  };
  // Inner to outer.
  std::array<Point, 3> p{};
  {
    const double inner = 1e-4 * d, outer = d;
    p = trialsAtPoints.template operator()<3>({inner, (inner + outer) / 2, outer});
  }
  // Widen outwards while the outer point is the better one.
  bool widen = p[2].r2() > p[1].r2();
  while (widen) {
    p[1] = p[2];
    const double at = p[1].at + 0.5 * (p[1].at - p[0].at);
    if (at > kFarthestAsymptote * range) {
      f.refused = "The block does not approach a level: no asymptote found.";
      return f;
    }
    p[2] = trialsAtPoints.template operator()<1>({at})[0];
    widen = p[2].r2() >= p[1].r2();
  }
  // Bracket: the midpoints on both sides of the middle, then the best point with its two
  // neighbours (an end point keeps the two points beside it).
  Point best = p[0];
  for (const Point& q : p)
    if (q.r2() > best.r2()) best = q;
  for (int k = 0; k < f.iterations; ++k) {
    // The two midpoints do not depend on each other: one pass makes both trials.
    const auto [m1, m2] = trialsAtPoints.template operator()<2>({(p[0].at + p[1].at) / 2, (p[1].at + p[2].at) / 2});
    const std::array<Point, 5> five{p[0], m1, p[1], m2, p[2]};
    int i = 0;
    for (int j = 1; j < 5; ++j)
      if (five[size_t(j)].r2() > five[size_t(i)].r2()) i = j;
    const int centre = std::clamp(i, 1, 3);
    p = {five[size_t(centre - 1)], five[size_t(centre)], five[size_t(centre + 1)]};
    for (const Point& q : {m1, m2})
      if (q.r2() > best.r2()) best = q;
    if (step) step(k + 1, best.A, best.r2());
  }
  if (!(best.r2() >= 0.0)) {
    f.refused = "No trial could be computed: no asymptote found.";
    return f;
  }
  // The asymptote reported comes with the line of its own trial, so that its rate and plots go
  // together.
  const AsymptoteTrial& t = best.trial;
  f.A = best.A;
  f.r2 = t.r2;
  f.a = t.a;
  f.b = t.b;
  f.n = t.n;
  if (int64_t(end) - begin + 1 <= kMostAsymptoteResiduals) {
    f.residuals.assign(size_t(end - begin + 1), NAN);
    for (int32_t k = begin; k <= end; ++k) {
      const float s = v[size_t(k)];
      if (std::isfinite(s))
        f.residuals[size_t(k - begin)] = float(logDistance(f.A, s) - (t.a + t.b * double(k)));
    }
  }
  return f;
}

double secondsPerUnit(int16_t u) { return u == 1 ? 60.0 : u == 2 ? 3600.0 : u == 3 ? 86400.0 : 1.0; }
const char* rateSuffix(int16_t u) { return u == 1 ? "/min" : u == 2 ? "/hr" : u == 3 ? "/day" : "/sec"; }
const char* durationSuffix(int16_t u) {
  return u == 1 ? " minutes" : u == 2 ? " hours" : u == 3 ? " days" : " seconds";
}

AsymptoteRate asymptoteRate(double bPerCase, double secondsPerCase, int16_t timeUnits, float lnRemaining) {
  AsymptoteRate r;
  if (!(secondsPerCase > 0.0)) return {NAN, NAN, NAN};
  r.k = secondsPerUnit(timeUnits) / secondsPerCase * bPerCase;
  r.rate = 1.0 - std::exp(r.k);
  r.time = r.k != 0.0 ? std::fabs(double(lnRemaining) / r.k) : NAN;
  return r;
}

float lnRemainingOf(int item) {
  static const double kP[] = {0, 0.01, 0.05, 0.10, 0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 0.75, 0.90, 0.95, 0.99};
  return float(std::log(1.0 - kP[item >= 1 && item <= 11 ? item : 6]));
}

}  // namespace qv
