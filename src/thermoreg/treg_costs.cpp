// The costs of one animal case by case, with the result's counts and sums. Each case's cost
// stands alone, so long climates are shared between threads; the sums are added in case order,
// or in runs where every partial sum is exact in double, which gives the same bits.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "runtime/parallel_runs.h"
#include "thermoreg/treg_model.h"
#include "thermoreg/treg_shared.h"

namespace qv {

namespace {

// The cases a run takes, and the cases from which runs are shared between threads.
constexpr int32_t kCostRun = 1 << 16;
constexpr int32_t kCostThreadsFrom = 1 << 18;

// What the animal and the settings give every case.
struct Model {
  bool noSun, torporOn, located, writeAll;
  float tb, rise, activeBMR, activeC, e;
  double massTerm, log2Q10;

  Model(const TregCases& cs, const TregAnimal& a, const TregSettings& s, std::span<float> costs) {
    const float m = treg::missingMarker(s);
    noSun = !a.sunAccess || !s.sunAllowed;
    torporOn = s.canUseTorpor && s.useTorpor;
    tb = a.tb == m && s.replacementTb ? s.defaultTb : a.tb;
    // The active phase: a warmer body (up to the highest Tb set), a higher conductance.
    rise = s.variableTb ? s.tbChange : 0.0f;
    if (s.tbMax > 0.0f && tb + rise > s.tbMax) rise = std::max(s.tbMax - tb, 0.0f);
    activeBMR = float(double(a.bmr) * std::pow(double(s.torporQ10), double(rise) / 10.0));
    activeC = s.variableConductance ? a.c * s.conductanceFactor : a.c;
    massTerm = 0.0092 * std::pow(double(a.mass), 0.66);
    log2Q10 = std::log2(double(s.torporQ10)) / 10.0;
    e = s.torporEntry;
    located = !cs.days.empty();
    writeAll = costs.size() >= size_t(cs.nCases) + 1;
  }
};

// The temperature at which a torpid body's slowed rate, bmr x 2^(k (T - tb)), meets its loss to
// the air, c x (T - ts): the lowest such T above the air, where a body cooling from tb comes to
// rest. The surplus of the loss, g(T) = c (T - ts) - bmr 2^(k (T - tb)), is concave and below 0
// at the air; it rises up to its peak (or tb), so a root there is the only one on the way, and
// Newton's steps from the air climb to it without passing it. With no root below tb the slowed
// rate outruns the loss all the way up: the body does not cool, and stays at tb.
double torporBalance(double bmr, double k, double c, double tb, double ts) {
  if (!(bmr > 0.0)) return ts;  // nothing made: the body cools to the air
  if (!(c > 0.0)) return tb;    // nothing lost: it keeps its temperature
  const auto surplus = [&](double x) { return c * (x - ts) - bmr * std::exp2(k * (x - tb)); };
  double top = tb;
  // g'(T) = c - bmr k ln2 2^(k (T - tb)) falls as T rises: g peaks where it reaches 0.
  if (k > 0.0) top = std::min(top, tb + std::log2(c / (bmr * k * std::numbers::ln2)) / k);
  if (!(top > ts)) return tb;
  const double atTop = surplus(top);
  if (atTop < 0.0) return tb;
  if (atTop == 0.0) return top;
  double x = ts;
  for (int i = 0; i < 100; ++i) {
    const double slope = c - bmr * k * std::numbers::ln2 * std::exp2(k * (x - tb));
    const double next = std::min(x - surplus(x) / slope, top);
    if (!(next > x)) break;
    const bool settled = next - x <= 1e-12 * (1.0 + std::fabs(x));
    x = next;
    if (settled) break;
  }
  return x;
}

// The last balance found: a climate held for a while repeats its air, and each case's balance
// depends on nothing else of the case.
struct LastBalance {
  float ts = std::numeric_limits<float>::quiet_NaN(), c = 0.0f, tb = 0.0f, balance = 0.0f;

  float at(double bmr, double k, float cNow, float tbNow, float tsNow) {
    if (!(tsNow == ts && cNow == c && tbNow == tb))
      ts = tsNow, c = cNow, tb = tbNow, balance = float(torporBalance(bmr, k, c, tb, ts));
    return balance;
  }
};

// The counts and sums of a run of cases, and what tells whether its sums are exact: every
// value added, whatever the sum, is a whole multiple of the unit in the last place of the
// smallest exponent among them, and their sizes add up to below 2^52 such units. Then no add
// of theirs rounds, in any order. The sizes are the sums themselves and twice the negative
// values: no chain of adds of their own.
struct Tally {
  int32_t cases = 0, atBMR = 0, offBMR = 0, torporCases = 0, activeCases = 0;
  float highest = 0.0f;
  double sumAll = 0, sumOffBMR = 0, sumTorpor = 0, sumActive = 0;
  double negatives = 0;
  uint32_t leastExponent = 0xFF, topExponent = 0;  // exponent fields of the values other than 0

  template <bool kExactness>
  void add(double& sum, float v) {
    sum += v;
    if constexpr (!kExactness) return;
    if (v < 0.0f) negatives -= v;
    const uint32_t bits = std::bit_cast<uint32_t>(v) & 0x7FFFFFFFu;
    const uint32_t exponent = bits >> 23;
    topExponent = std::max(topExponent, exponent);
    // A subnormal's unit is that of the smallest normal exponent.
    if (bits != 0) leastExponent = std::min(leastExponent, std::max(exponent, 1u));
  }
  void join(const Tally& r) {
    cases += r.cases, atBMR += r.atBMR, offBMR += r.offBMR;
    torporCases += r.torporCases, activeCases += r.activeCases;
    highest = std::max(highest, r.highest);
    sumAll += r.sumAll, sumOffBMR += r.sumOffBMR, sumTorpor += r.sumTorpor, sumActive += r.sumActive;
    negatives += r.negatives;
    leastExponent = std::min(leastExponent, r.leastExponent);
    topExponent = std::max(topExponent, r.topExponent);
  }
  // A value that is not finite (exponent field 255) never fits.
  bool exact() const {
    if (topExponent == 0) return true;  // nothing but zeros
    if (topExponent >= 0xFF) return false;
    const double sizes = sumAll + sumOffBMR + sumTorpor + sumActive + 2 * negatives;
    return sizes < std::ldexp(1.0, 52 + int(leastExponent) - 150);
  }
};

// The costs of cases from..to into `costs` and `out`; with kExactness, what tells whether the
// sums are exact too (which the one run in case order does not need).
template <bool kExactness>
void costRun(const TregCases& cs, const Model& md, const TregAnimal& a, const TregSettings& s, int32_t from,
             int32_t to, std::span<float> costs, Tally& out) {
  // Counted here and handed over at the end: the runs' tallies lie side by side.
  Tally r;
  LastBalance lastBalance;
  const TregChannels& ch = cs.ch;
  for (int32_t i = from; i <= to; ++i) {
    const size_t k = size_t(i);
    const uint8_t st = cs.state[k];
    float f = 0.0f;
    if (!st) {
      if (md.writeAll || k < costs.size()) costs[k] = 0.0f;
      continue;
    }
    const float t = ch.time[k];
    // A stand-in is read in place of the missing value (which may lie past a short channel).
    const float shade = st & TregCases::kShadeFromSun ? ch.sun[k] : ch.shade[k];
    const float sun = st & TregCases::kSunFromShade ? shade : ch.sun[k];
    float dawn = s.dawn, dusk = s.dusk;
    if (md.located) {
      const SunCycleDay& d = cs.days[size_t(int(ch.day[k]))];
      dawn = d.sunrise, dusk = d.sunset;
    }
    bool active, torporWindow;
    if (s.dayActive) {
      active = dawn < t && t <= dusk;
      torporWindow = !active && (t > dusk + s.torporStartLag || t < dawn - s.torporEndLag);
    } else {
      // Midnight is one instant: 0 h and 24 h both lie in the night's active phase.
      active = t < dawn || t >= dusk;
      torporWindow = !active && t > dawn + s.torporStartLag && t < dusk - s.torporEndLag;
    }
    const float cNow = active ? md.activeC : a.c;
    const float tbNow = active ? md.tb + md.rise : md.tb, lctNow = active ? a.lct + md.rise : a.lct;
    const float bmrNow = active ? md.activeBMR : a.bmr;
    const float ta = !s.dayActive || md.noSun ? shade : std::max(shade, sun);
    ++r.cases;
    float cost = (tbNow - ta) * cNow;
    if (s.windUsed) {
      const float w = (!active && s.shelteredWhenInactive) || (st & TregCases::kStillAir) ? treg::kStillAir : ch.wind[k];
      // Wind is a cold stress: it adds nothing at or above the lower critical temperature.
      const double below = std::max(double(lctNow - ta), 0.0);
      cost += float(std::sqrt(double(w)) * md.massTerm * std::pow(below, 0.32));
    }
    cost = std::max(cost, bmrNow);
    // Torpor below the lower critical temperature; at or above it the animal is not cold, and
    // the cost stays what keeping its Tb costs there (at least BMR').
    if (md.torporOn && torporWindow && shade < lctNow) {
      const float ts = shade;
      const float range = tbNow - s.minTorporTb;
      const float e = md.e;
      float floor = s.minTorporTb;
      if (!s.dayActive) {
        if (dawn <= t && t <= dawn + e) floor = tbNow - ((t - dawn) / e) * range;
        if (dusk - e <= t && t <= dusk) floor = tbNow - ((dusk - t) / e) * range;
      } else {
        if (dawn - e <= t && t <= dawn) floor = tbNow - ((dawn - t) / e) * range;
        if (dusk <= t && t <= dusk + e) floor = tbNow - ((t - dusk) / e) * range;
      }
      // The torpid body settles where its slowed rate meets its loss to the air, unless the
      // floor (the minimum Tb, or the ramp of entry or arousal) holds it warmer; there it
      // spends at least what that body loses.
      const float tbT = std::max(floor, lastBalance.at(a.bmr, md.log2Q10, cNow, tbNow, ts));
      const float slowed = float(double(a.bmr) * std::exp2(md.log2Q10 * double(tbT - tbNow)));
      cost = std::max(slowed, (tbT - ts) * cNow);
      ++r.torporCases;
      r.template add<kExactness>(r.sumTorpor, cost);
    }
    if (cNow > 0.0f && cost > 0.0f && std::isfinite(cost)) {
      f = cost > bmrNow * 1.0001f || (!active && md.torporOn) ? cost : bmrNow;
      r.highest = std::max(r.highest, f);
      r.template add<kExactness>(r.sumAll, f);
    }
    // Thermoneutral is what the case finally costs, so that the mean splits into the cases at
    // BMR' and the mean of the others (a torpor case below BMR' among them).
    if (f == bmrNow) {
      ++r.atBMR;
    } else {
      ++r.offBMR;
      r.template add<kExactness>(r.sumOffBMR, f);
    }
    if (md.writeAll || k < costs.size()) costs[k] = f > 0.0f ? f : 0.0f;
    if (active && s.activeTimeMean) {
      ++r.activeCases;
      r.template add<kExactness>(r.sumActive, f);
    }
  }
  out = r;
}

TregResult resultOf(const TregCases& cs, const TregSettings& s, const Tally& t, std::span<float> costs) {
  TregResult r;
  r.rejected = cs.rejected, r.outOfRange = cs.outOfRange, r.timingErrors = cs.timingErrors;
  r.timingErrorCases = cs.timingErrorCases;
  r.cases = t.cases, r.atBMR = t.atBMR, r.offBMR = t.offBMR;
  r.torporCases = t.torporCases, r.activeCases = t.activeCases;
  r.highest = t.highest;
  r.sumAll = t.sumAll, r.sumOffBMR = t.sumOffBMR, r.sumTorpor = t.sumTorpor, r.sumActive = t.sumActive;
  r.mean = r.cases > 0 ? float(r.sumAll / r.cases) : std::numeric_limits<float>::quiet_NaN();
  tregRunningMeans(costs, cs.nCases, cs.interval, s.maxAverageDays, r);
  return r;
}

}  // namespace

TregResult tregComputeInOrder(const TregCases& cs, const TregAnimal& a, const TregSettings& s, std::span<float> costs) {
  Tally t;
  costRun<false>(cs, Model(cs, a, s, costs), a, s, 1, cs.nCases, costs, t);
  return resultOf(cs, s, t, costs);
}

TregResult tregCompute(const TregCases& cs, const TregAnimal& a, const TregSettings& s, std::span<float> costs) {
  if (cs.nCases < kCostThreadsFrom) return tregComputeInOrder(cs, a, s, costs);
  const Model md(cs, a, s, costs);
  std::vector<Tally> runs(size_t((cs.nCases + kCostRun - 1) / kCostRun));
  rt::forEachRunOfCases(1, cs.nCases, kCostRun, kCostThreadsFrom, [&](int64_t from, int64_t to) {
    costRun<true>(cs, md, a, s, int32_t(from), int32_t(to), costs, runs[size_t((from - 1) / kCostRun)]);
  });
  Tally t;
  for (const Tally& r : runs) t.join(r);
  // Sums that would round take the one order that defines them: the cases again, one by one.
  if (!t.exact()) return tregComputeInOrder(cs, a, s, costs);
  return resultOf(cs, s, t, costs);
}

}  // namespace qv
