#include "thermoreg/treg_model.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>

#include "treg_fixture.h"

using namespace qv;
using qvtest::Climate;
using qvtest::hourlyClimate;

namespace {

TregAnimal animal() { return TregAnimal{28.0f, 0.015f, 0.5f * 0.335f, true, 39.0f, 15.5f}; }

TregChannels channels(const Climate& c) { return {c.shade, c.sun, c.time, c.day, c.wind}; }

TregResult run(const Climate& c, const TregSettings& s, std::vector<float>* costs = nullptr,
               TregAnimal a = animal(), std::span<const SunCycleDay> table = {}) {
  std::vector<float> local(size_t(c.n) + 1, -1.0f);
  std::vector<float>& out = costs ? *costs : local;
  out.assign(size_t(c.n) + 1, -1.0f);
  return tregRun(channels(c), c.n, c.interval, a, s, out, table);
}

// The plain definition of a best running mean: every window summed afresh.
float naiveBest(const std::vector<float>& v, int32_t n, int32_t len) {
  double best = -9e30;
  for (int32_t s = 1; s + len - 1 <= n; ++s) {
    double sum = 0;
    int32_t count = 0;
    for (int32_t k = s; k < s + len; ++k)
      if (v[size_t(k)] > 0) sum += v[size_t(k)], ++count;
    if (count > 0 && count >= int32_t(0.7 * len)) best = std::max(best, sum / count);
  }
  return best > 0 ? float(best) : 0.0f;
}

// The body temperature at which the slowed rate BMR x 2.2^((T - Tb) / 10) meets the loss to the
// air c x (T - ts), found the plain way: up from the air in steps of 0.01 C to the first where the
// loss wins, then halved; Tb when there is none below it (the body cannot cool).
double balanceTb(double ts, double bmr, double c, double tb) {
  const auto surplus = [&](double x) { return bmr * std::pow(2.2, (x - tb) / 10) - c * (x - ts); };
  double hi = ts;
  while (hi < tb && surplus(hi) > 0) hi += 0.01;
  if (hi >= tb) return tb;
  double lo = hi - 0.01;
  for (int i = 0; i < 60; ++i) (surplus((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
  return hi;
}

}  // namespace

TEST(TregModel, HourlyFixtureCostsAndSummary) {
  std::vector<float> costs;
  const TregResult r = run(hourlyClimate(), TregSettings{}, &costs);
  // Torpor at the heat balance: 12.4 C in 11 C air (3 h), above the floor of 12 C; at 4 h the
  // arousal ramp's floor, 12 C, is below the balance too; at 19 h (27 C air) the entry ramp's
  // 25.5 C is below the balance of 35.4 C. From 20 h the air is at or above the LCT: BMR.
  const std::array<double, 24> expected = {0.06,  0.045, 0.03,  0.0205146, 0.0224211, 0.1875, 0.375, 0.462,
                                           0.441, 0.42,  0.399, 0.378, 0.357,     0.336,     0.315,  0.294,
                                           0.273, 0.252, 0.231, 0.1263209, 0.1675,    0.1675,    0.1675, 0.1675};
  for (int k = 1; k <= 48; ++k) EXPECT_NEAR(costs[size_t(k)], expected[size_t((k - 1) % 24)], 1e-6) << "case " << k;
  EXPECT_NEAR(r.mean, 0.2372815, 2e-6);
  EXPECT_NEAR(r.highest, 0.462, 1e-6);
  EXPECT_EQ(r.cases, 48);
  EXPECT_NEAR(100.0 * r.atBMR / r.cases, 16.667, 1e-3);
  EXPECT_NEAR(r.sumOffBMR / r.offBMR, 0.2512378, 1e-6);
  EXPECT_NEAR(r.best6h, 0.4125, 1e-6);
  EXPECT_NEAR(r.best12h, 0.3585, 1e-6);
  // A file one day-window long still has its day mean.
  EXPECT_NEAR(r.bestDay, 0.2372815, 2e-6);
  EXPECT_NEAR(r.sumTorpor / r.torporCases, 0.0702509, 2e-6);
  EXPECT_NEAR(100.0 * r.torporCases / r.cases, 29.167, 1e-3);
  EXPECT_EQ(r.timingErrors, 0);
  Climate oneDay = hourlyClimate(1, 1);
  EXPECT_NEAR(run(oneDay, TregSettings{}).bestDay, 0.2372815, 2e-6);
}

// One case at a time, each state against its formula written out, with the window's bird and
// the options as first shown (active by day 6 to 18 h: Tb' 41, LCT' 30, C' 0.021, BMR' = BMR x
// 2.2^0.2; at rest Tb 39, LCT 28, C 0.015, torpor down to 12 C). `at` is the time of day.
TEST(TregModel, StatesAgainstTheirFormulas) {
  const double bmr = 0.5 * 0.335, bmrActive = bmr * std::pow(2.2, 0.2);
  const double windTerm = 0.0092 * std::pow(15.5, 0.66);
  // The torpid body at rest, of conductance c: at its heat balance, held at the floor of 12 C.
  const auto torpor = [&](double ts, double c = 0.015) {
    const double tbT = std::max(12.0, balanceTb(ts, bmr, c, 39.0));
    return std::max(bmr * std::pow(2.2, (tbT - 39.0) / 10.0), c * (tbT - ts));
  };
  struct State {
    const char* what;
    float at, ta, wind;  // wind 0: not used
    bool dayActive;
    double cost;
    float c = 0.015f;
    bool torpor = true;
  };
  // A bird whose LCT (28 C) lies below where its still-air loss meets BMR (39 - 0.1675 / 0.02 =
  // 30.6 C): between the two it is not cold, and costs what keeping 39 C costs, torpor or not.
  const float warm = 0.02f;
  const State states[] = {
      // Wind is a cold stress: nothing at or above LCT'.
      {"wind above LCT', 4 m/s", 12.5f, 35.0f, 4.0f, true, std::max((41.0 - 35.0) * 0.021, bmrActive)},
      {"wind at LCT'", 12.5f, 30.0f, 4.0f, true, (41.0 - 30.0) * 0.021},
      {"wind below LCT'", 12.5f, 20.0f, 4.0f, true, (41.0 - 20.0) * 0.021 + 2.0 * windTerm * std::pow(10.0, 0.32)},
      // (A nocturnal animal at dawn is at rest, its torpor not yet begun.)
      {"wind at rest, not sheltered", 6.0f, 20.0f, 1.0f, false, 0.015 * 19 + windTerm * std::pow(8.0, 0.32)},
      // One torpor formula on both sides of Tmin - 1 and of Tmin.
      {"torpor at Tmin - 1 - 0.1", 0.5f, 10.9f, 0, true, torpor(10.9)},
      {"torpor at Tmin - 1", 0.5f, 11.0f, 0, true, torpor(11.0)},
      {"torpor at Tmin - 1 + 0.1", 0.5f, 11.1f, 0, true, torpor(11.1)},
      {"torpor at Tmin - 0.1", 0.5f, 11.9f, 0, true, torpor(11.9)},
      {"torpor at Tmin + 0.1", 0.5f, 12.1f, 0, true, torpor(12.1)},
      {"torpor in the cold", 0.5f, 2.0f, 0, true, 0.015 * 10},
      // Mild nights: the body at the balance, well above the floor.
      {"torpor at 15 C", 0.5f, 15.0f, 0, true, torpor(15.0)},
      {"torpor at 19 C", 0.5f, 19.0f, 0, true, torpor(19.0)},
      {"torpor at 25 C", 0.5f, 25.0f, 0, true, torpor(25.0)},
      // Above 39 - 0.1675 / 0.015 = 27.8 C the slowed rate outruns the loss at every Tb: no
      // cooling, BMR, as at and above LCT' (28 C).
      {"torpor at 27.7 C", 0.5f, 27.7f, 0, true, torpor(27.7)},
      {"torpor at 27.9 C", 0.5f, 27.9f, 0, true, bmr},
      {"torpor at LCT'", 0.5f, 28.0f, 0, true, bmr},
      // The LCT below Tb - BMR / C.
      {"LCT below the balance, torpor, 0.02 C below LCT'", 0.5f, 27.98f, 0, true, torpor(27.98, warm), warm},
      {"LCT below the balance, torpor, at LCT'", 0.5f, 28.0f, 0, true, 0.02 * 11, warm},
      {"LCT below the balance, no torpor, 0.02 C below LCT'", 0.5f, 27.98f, 0, true, 0.02 * 11.02, warm, false},
      {"LCT below the balance, no torpor, at LCT'", 0.5f, 28.0f, 0, true, 0.02 * 11, warm, false},
      {"LCT below the balance, torpor, above LCT'", 0.5f, 30.0f, 0, true, 0.02 * 9, warm},
      {"LCT below the balance, torpor, above the balance", 0.5f, 30.7f, 0, true, bmr, warm},
      // Midnight is one instant: active for a nocturnal animal at 0 h and at 24 h, at rest (in
      // torpor) for a diurnal one at both.
      {"nocturnal at 0 h", 0.0f, 20.0f, 0, false, (41.0 - 20.0) * 0.021},
      {"nocturnal at 24 h", 24.0f, 20.0f, 0, false, (41.0 - 20.0) * 0.021},
      {"nocturnal just before dawn", 5.9f, 20.0f, 0, false, (41.0 - 20.0) * 0.021},
      {"nocturnal at dawn", 6.0f, 20.0f, 0, false, 0.015 * 19},
      {"nocturnal at noon", 12.0f, 20.0f, 0, false, torpor(20.0)},
      {"diurnal at 0 h", 0.0f, 20.0f, 0, true, torpor(20.0)},
      {"diurnal at 24 h", 24.0f, 20.0f, 0, true, torpor(20.0)},
  };
  for (const State& k : states) {
    TregSettings s;
    s.dayActive = k.dayActive;
    s.windUsed = k.wind > 0;
    s.shelteredWhenInactive = false;
    s.useTorpor = k.torpor;
    TregAnimal a = animal();
    a.c = k.c;
    Climate c;
    c.n = 1;
    c.shade = c.sun = {0.0f, k.ta};
    c.time = {0.0f, k.at};
    c.day = {0.0f, 172.0f};
    c.wind = {0.0f, k.wind};
    std::vector<float> costs;
    run(c, s, &costs, a);
    EXPECT_NEAR(costs[1], k.cost, 2e-7) << k.what;
  }
  // The test vectors: 0.3139781 W, 0.0150000 W and 0.0199285 W before; the torpor cost at
  // 27.98 C of the bird whose LCT lies below the balance, 0.22 W at 28 C, 0.1072 W just below it.
  EXPECT_NEAR(std::max((41.0 - 35.0) * 0.021, bmrActive), 0.1961098, 1e-7);
  EXPECT_NEAR(torpor(11.0), 0.0205146, 1e-7);
  EXPECT_NEAR(torpor(27.98, warm), 0.1072038, 1e-6);
  // Continuous across Tmin - 1 and across the temperature above which the body cannot cool.
  EXPECT_NEAR(torpor(11.0 + 1e-6), torpor(11.0), 1e-7);
  EXPECT_NEAR(torpor(39.0 - bmr / 0.015 - 1e-6), bmr, 1e-7);
}

// What the pages say of how close the model comes, recomputed from the model's own costs: the
// wind fit against Bakken's (1990) standard operative temperature; and the torpid body, which is
// the one at which the slowed rate balances the loss to the air.
TEST(TregModel, HowCloseAsThePagesSay) {
  const double bmr = 0.5 * 0.335;
  // Every case at one time of day, with its own air and wind.
  const auto costsAt = [](float at, bool dayActive, const std::vector<float>& ta, const std::vector<float>& wind) {
    TregSettings s;
    s.dayActive = dayActive;
    s.windUsed = !wind.empty();
    s.shelteredWhenInactive = false;
    s.zeroIsMissing = false;  // 0 C is air too
    Climate c;
    c.n = int32_t(ta.size());
    c.shade = c.sun = ta, c.wind = wind;
    c.shade.insert(c.shade.begin(), 0.0f), c.sun = c.shade;
    if (s.windUsed) c.wind.insert(c.wind.begin(), 0.0f);
    c.time.assign(size_t(c.n) + 1, at), c.day.assign(size_t(c.n) + 1, 172.0f);
    std::vector<float> costs;
    run(c, s, &costs);
    return costs;
  };
  struct Range {
    double low = 1e9, high = -1e9, lowTa = 0, highTa = 0;
  };
  // At rest (a nocturnal bird at dawn) and active (a diurnal one at noon), -40 C to 1 C below the LCT.
  for (const bool active : {false, true}) {
    const double tb = active ? 41 : 39, c = active ? 0.021 : 0.015, lct = active ? 30 : 28;
    const double floor = active ? bmr * std::pow(2.2, 0.2) : bmr;
    std::vector<float> ta, wind;
    for (int k = 0; k <= int(10 * (lct - 1 + 40)); ++k)
      for (int u = 1; u <= 8; ++u) ta.push_back(float(-40 + 0.1 * k)), wind.push_back(0.5f * float(u));
    const std::vector<float> costs = costsAt(active ? 12.0f : 6.0f, active, ta, wind);
    Range r;
    for (size_t k = 0; k < ta.size(); ++k) {
      const double bakken = std::max(c * (1 + 0.26 * std::sqrt(double(wind[k]))) * (tb - ta[k]), floor);
      const double off = costs[k + 1] / bakken - 1;
      if (off < r.low) r.low = off, r.lowTa = ta[k];
      if (off > r.high) r.high = off, r.highTa = ta[k];
    }
    SCOPED_TRACE(active ? "active" : "at rest");
    EXPECT_NEAR(r.low, active ? -0.17 : -0.10, 0.005);
    EXPECT_NEAR(r.lowTa, -40, 1e-4);
    EXPECT_NEAR(r.high, active ? 0.03 : 0.17, 0.005);
    if (!active) {
      EXPECT_NEAR(r.highTa, 22.8, 1e-4);
    }
  }
  // Mild nights: torpor at 0.5 h in air from Tmin - 1 to the LCT, the body at the balance.
  std::vector<float> ta;
  for (int k = 0; k <= 170; ++k) ta.push_back(float(11 + 0.1 * k));
  const std::vector<float> costs = costsAt(0.5f, true, ta, {});
  double worst = 0;
  for (size_t k = 0; k < ta.size(); ++k) {
    const double tbT = std::max(balanceTb(ta[k], bmr, 0.015, 39.0), 12.0);
    const double balanced = std::max(bmr * std::pow(2.2, (tbT - 39) / 10), 0.015 * (tbT - ta[k]));
    worst = std::max(worst, std::fabs(costs[k + 1] / balanced - 1));
  }
  EXPECT_LT(worst, 2e-6);
}

TEST(TregModel, SettingsChangeTheMean) {
  struct Case {
    const char* what;
    std::function<void(TregSettings&, Climate&)> set;
    double mean;
  };
  const Case cases[] = {
      {"nocturnal", [](TregSettings& s, Climate&) { s.dayActive = false; }, 0.2706886},
      {"no torpor", [](TregSettings& s, Climate&) { s.useTorpor = false; }, 0.331167},
      {"no sun", [](TregSettings& s, Climate&) { s.sunAllowed = false; }, 0.2792815},
      {"wind, sheltered at rest", [](TregSettings& s, Climate&) { s.windUsed = true; }, 0.2998664},
      {"wind, not sheltered",
       [](TregSettings& s, Climate&) { s.windUsed = true, s.shelteredWhenInactive = false; }, 0.3070216},
      {"calm wind kept",
       [](TregSettings& s, Climate& c) {
         s.windUsed = true, s.shelteredWhenInactive = false, s.rejectMissingWind = false;
         std::fill(c.wind.begin(), c.wind.end(), 0.0f);
       },
       0.2422129},
      // Torpor stays shut through the whole active phase though no inactive case falls on dawn.
      {"dawn off the hour", [](TregSettings& s, Climate&) { s.dawn = 6.5f; }, 0.2288440},
  };
  for (const Case& k : cases) {
    Climate c = hourlyClimate();
    TregSettings s;
    k.set(s, c);
    const TregResult r = run(c, s);
    EXPECT_NEAR(r.mean, k.mean, 2e-6) << k.what;
    if (std::string(k.what) == "nocturnal") {
      EXPECT_NEAR(r.sumTorpor / r.torporCases, 0.0639570, 2e-6);
      EXPECT_NEAR(100.0 * r.torporCases / r.cases, 45.833, 1e-3);
    }
    if (std::string(k.what) == "dawn off the hour") {
      EXPECT_NEAR(100.0 * r.torporCases / r.cases, 33.333, 1e-3);
    }
  }
}

TEST(TregModel, HoursHeldAtShortIntervals) {
  // The time runs on within each hour while the climate holds.
  const Climate minute = hourlyClimate(60);
  std::vector<float> costs;
  const TregResult m = run(minute, TregSettings{}, &costs);
  EXPECT_NEAR(m.mean, 0.2447370, 2e-6);
  EXPECT_EQ(m.timingErrors, 0);
  EXPECT_NEAR(m.best6h, naiveBest(costs, minute.n, 360), 1e-6);
  EXPECT_NEAR(m.best12h, naiveBest(costs, minute.n, 720), 1e-6);
  EXPECT_NEAR(m.bestDay, naiveBest(costs, minute.n, 1440), 1e-6);

  // At 1 s a day holds more cases than 16 bits count: the windows still span 6, 12 and 24 h.
  const Climate second = hourlyClimate(3600);
  const TregResult s = run(second, TregSettings{}, &costs);
  EXPECT_NEAR(s.mean, 0.2448852, 2e-6);
  EXPECT_EQ(s.timingErrors, 0);
  EXPECT_NEAR(s.best6h, 0.4305540, 2e-6);
  EXPECT_NEAR(s.best12h, 0.3714144, 2e-6);
  EXPECT_NEAR(s.bestDay, 0.2448852, 2e-6);
}

TEST(TregModel, TimingErrorsCountFallsButMidnight) {
  Climate c = hourlyClimate();
  c.time[14] = 11.0f;  // the clock put back an hour after noon
  TregResult r = run(c, TregSettings{});
  EXPECT_EQ(r.timingErrors, 1);
  ASSERT_EQ(r.timingErrorCases.size(), 1u);
  EXPECT_EQ(r.timingErrorCases[0], 14);

  // The last time before midnight a hair short of its place (times summed in single
  // precision): still midnight.
  Climate minute = hourlyClimate(60);
  minute.time[1440] = 23.983139f;
  EXPECT_EQ(run(minute, TregSettings{}).timingErrors, 0);
  Climate second = hourlyClimate(3600, 2);
  second.time[86400] = 23.9997215f;
  EXPECT_EQ(run(second, TregSettings{}).timingErrors, 0);

  // 150 falls: all counted, the first 100 listed.
  Climate falls = hourlyClimate(1, 13);
  for (int32_t k = 1; k <= falls.n; ++k) falls.time[size_t(k)] = k <= 301 ? ((k % 2) ? 12.0f : 10.0f) : 12.0f;
  r = run(falls, TregSettings{});
  EXPECT_EQ(r.timingErrors, 150);
  EXPECT_EQ(r.timingErrorCases.size(), 100u);
  EXPECT_EQ(r.timingErrorCases.back(), 200);
}

// A long climate is prepared in stretches, some on other threads: what each stretch finds is
// put together in case order. Falls of the clock sit on stretch borders (the first case of one,
// checked against the last time of the one before; the last case of one), a whole stretch has no
// time (the next one's first case is checked across it), and more falls than are listed.
TEST(TregModel, ALongClimateIsPreparedInCaseOrder) {
  Climate c = hourlyClimate(3600, 4);  // 345,600 cases of 1 s
  constexpr int32_t kStretch = 65536;
  const auto fall = [&](int32_t k) { c.time[size_t(k)] = c.time[size_t(k - 1)] - 1.0f; };
  fall(kStretch + 1);
  fall(2 * kStretch);
  for (int32_t j = 0; j < 150; ++j) fall(2 * kStretch + 128 + 100 * j);
  for (int32_t k = 3 * kStretch + 1; k <= 4 * kStretch; ++k) c.time[size_t(k)] = std::nanf("");
  for (int32_t k = 4 * kStretch + 1; k <= c.n; ++k) c.shade[size_t(k)] = c.sun[size_t(k)] = std::nanf("");
  std::vector<SunCycleDay> table(367);
  for (int d = 0; d < 367; ++d) table[size_t(d)] = SunCycleDay{12.0f, float(d) / 100.0f, 12.0f + float(d) / 100.0f};
  TregSettings located;
  located.dawnDuskFromLocation = true;
  const TregCases cases = tregPrepare(channels(c), c.n, c.interval, located, table);

  // The first case after the stretch without time falls back from 6.6 h to 0.8 h.
  EXPECT_EQ(cases.timingErrors, 1 + 1 + 150 + 1);
  std::vector<int32_t> listed = {kStretch + 1, 2 * kStretch};
  for (int32_t j = 0; j < 98; ++j) listed.push_back(2 * kStretch + 128 + 100 * j);
  EXPECT_EQ(cases.timingErrorCases, listed);
  EXPECT_EQ(cases.outOfRange, kStretch);
  EXPECT_EQ(cases.rejected, c.n - 4 * kStretch);
  // The last case kept ends the third stretch, on day 174.
  EXPECT_EQ(cases.lastDawn, 1.74f);
  EXPECT_EQ(cases.lastDusk, 13.74f);
  EXPECT_EQ(cases.state[size_t(3 * kStretch)], TregCases::kKept);
  EXPECT_EQ(cases.state[size_t(3 * kStretch + 1)], 0);
  EXPECT_EQ(cases.state[size_t(c.n)], 0);
}

// A long climate's costs are worked out in stretches on several threads: they, the counts, and
// the sums (added in stretches only where no add rounds) are those of the cases one by one.
TEST(TregModel, ALongClimateCostsAsCaseByCase) {
  struct Variant {
    const char* what;
    std::function<void(Climate&, TregSettings&, TregAnimal&)> change;
  };
  const Variant variants[] = {
      {"defaults", [](Climate&, TregSettings&, TregAnimal&) {}},
      {"wind, night active, active mean, gaps",
       [](Climate& c, TregSettings& s, TregAnimal&) {
         s.windUsed = true, s.dayActive = false, s.activeTimeMean = true, s.rejectMissingSun = false;
         for (int32_t k = 7; k <= c.n; k += 1013) c.sun[size_t(k)] = std::nanf("");
       }},
      {"negative costs", [](Climate&, TregSettings&, TregAnimal& a) { a.bmr = -0.5f, a.c = 0.001f; }},
      {"sums that round: one case a billion times dearer",
       [](Climate& c, TregSettings&, TregAnimal&) { c.shade[size_t(c.n / 2)] = c.sun[size_t(c.n / 2)] = -1e9f; }},
      {"an infinite cost", [](Climate& c, TregSettings&, TregAnimal&) { c.shade[100000] = c.sun[100000] = -3e38f; }},
  };
  for (const Variant& v : variants) {
    Climate c = hourlyClimate(3600, 4);  // 345,600 cases of 1 s
    TregSettings s;
    TregAnimal a = animal();
    v.change(c, s, a);
    const TregCases cases = tregPrepare(channels(c), c.n, c.interval, s);
    std::vector<float> shared(size_t(c.n) + 1, -1.0f), inOrder(size_t(c.n) + 1, -1.0f);
    const TregResult r = tregCompute(cases, a, s, shared), want = tregComputeInOrder(cases, a, s, inOrder);
    SCOPED_TRACE(v.what);
    EXPECT_EQ(shared, inOrder);
    EXPECT_EQ(std::make_tuple(r.cases, r.atBMR, r.offBMR, r.torporCases, r.activeCases),
              std::make_tuple(want.cases, want.atBMR, want.offBMR, want.torporCases, want.activeCases));
    const auto bits = [](const TregResult& x) {
      return std::make_tuple(std::bit_cast<uint64_t>(x.sumAll), std::bit_cast<uint64_t>(x.sumOffBMR),
                             std::bit_cast<uint64_t>(x.sumTorpor), std::bit_cast<uint64_t>(x.sumActive),
                             std::bit_cast<uint32_t>(x.highest), std::bit_cast<uint32_t>(x.mean),
                             std::bit_cast<uint32_t>(x.best6h), std::bit_cast<uint32_t>(x.bestDay));
    };
    EXPECT_EQ(bits(r), bits(want));
    EXPECT_GT(r.cases, 300000);
  }
}

TEST(TregModel, MissingValuesAndRejections) {
  Climate c = hourlyClimate();
  c.shade[2] = 0.0f;  // missing while zero marks missing; the sun reads 9 there
  TregSettings s;
  s.rejectMissingShade = false;
  TregResult r = run(c, s);
  EXPECT_EQ(r.cases, 48);
  EXPECT_NEAR(r.mean, 0.2372815, 2e-6);
  s.rejectMissingShade = true;
  r = run(c, s);
  EXPECT_EQ(r.cases, 47);
  EXPECT_EQ(r.rejected, 1);
  EXPECT_NEAR(r.mean, 0.2413726, 2e-6);
  // A sample that is no number is missing too, and -9999 marks missing when 0 does not.
  Climate gap = hourlyClimate();
  gap.shade[2] = NAN;
  EXPECT_NEAR(run(gap, s).mean, 0.2413726, 2e-6);
  s.zeroIsMissing = false;
  gap.shade[2] = -9999.0f;
  EXPECT_NEAR(run(gap, s).mean, 0.2413726, 2e-6);

  // A time outside 0..24 h or a day outside 1..366 rejects the case, counted apart.
  Climate odd = hourlyClimate();
  odd.time[5] = 25.0f;
  odd.time[6] = -1.0f;
  r = run(odd, TregSettings{});
  EXPECT_EQ(r.cases, 46);
  EXPECT_EQ(r.outOfRange, 2);
  std::vector<SunCycleDay> table(367, SunCycleDay{12.0f, 6.0f, 18.0f});
  TregSettings located;
  located.dawnDuskFromLocation = true;
  Climate days = hourlyClimate();
  days.day[3] = 0.0f;
  days.day[4] = 367.0f;
  r = run(days, located, nullptr, animal(), table);
  EXPECT_EQ(r.outOfRange, 2);
  EXPECT_EQ(r.cases, 46);

  // Nothing accepted: no mean.
  Climate none = hourlyClimate();
  std::fill(none.shade.begin(), none.shade.end(), 0.0f);
  r = run(none, TregSettings{});
  EXPECT_EQ(r.cases, 0);
  EXPECT_TRUE(std::isnan(r.mean));
  EXPECT_EQ(r.best6h, 0.0f);
}

TEST(TregModel, PhasesFromTheDayOfEachCase) {
  // Dawn and dusk per case: two days with different day lengths.
  std::vector<SunCycleDay> table(367, SunCycleDay{12.0f, 6.0f, 18.0f});
  table[173] = SunCycleDay{16.0f, 4.0f, 20.0f};
  TregSettings located;
  located.dawnDuskFromLocation = true;
  Climate c = hourlyClimate();
  std::vector<float> fixed, perDay;
  run(c, TregSettings{}, &fixed);
  const TregCases cases = tregPrepare({c.shade, c.sun, c.time, c.day, c.wind}, c.n, c.interval, located, table);
  EXPECT_EQ(cases.lastDawn, 4.0f);
  run(c, located, &perDay, animal(), table);
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(perDay[size_t(k)], fixed[size_t(k)]) << k;
  EXPECT_NE(perDay[24 + 6], fixed[24 + 6]);  // 5 h on day 173 is daytime there

  // Dawn and dusk of 51.5 N, 0 on days 172 and 173.
  annualSunTable(51.5f, 0.0f);
  const TregResult london = run(c, located, nullptr, animal(), SunCycleArray);
  EXPECT_NEAR(london.mean, 0.310806, 1e-5);
  EXPECT_NEAR(100.0 * london.torporCases / london.cases, 16.667, 1e-3);

  // A rise of 0 still has phases (the torpor, the shelter, the active mean see them).
  TregSettings flat;
  flat.tbChange = 0;
  flat.activeTimeMean = true;
  const TregResult r = run(c, flat);
  EXPECT_EQ(r.activeCases, 24);
  EXPECT_GT(r.torporCases, 0);
  // The highest active Tb holds the rise back: 39 + 2 capped at 40.
  TregSettings capped;
  capped.tbMax = 40;
  std::vector<float> low;
  run(c, capped, &low);
  EXPECT_NEAR(low[8], (40 - 19) * 0.021, 1e-6);
}

// The running means side by side (sums exact in double) give the very bits of each window slid
// on its own, and data whose sums would round takes the one-by-one path.
TEST(TregModel, RunningMeansMatchTheOneByOneSlide) {
  uint32_t seed = 99;
  const auto uniform = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / 16777216.0f;
  };
  struct Data {
    const char* what;
    std::function<float(int32_t)> value;
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const Data sets[] = {
      {"all above 0", [&](int32_t) { return 0.1f + uniform(); }},
      {"scattered zeros", [&](int32_t) { return uniform() < 0.2f ? 0.0f : 0.1f + uniform(); }},
      {"long empty stretches", [&](int32_t k) { return (k / 37) % 3 == 1 ? 0.0f : 0.3f + uniform(); }},
      {"negatives and gaps", [&](int32_t k) { return k % 11 == 0 ? nan : k % 7 == 0 ? -uniform() : uniform(); }},
      {"a thousandfold apart", [&](int32_t k) { return (k % 5 ? 1.0f : 1000.0f) * (1.0f + uniform()); }},
      {"past exact", [&](int32_t k) { return k % 5 ? 1e-20f * uniform() : 1e20f * uniform(); }},
      {"subnormal", [&](int32_t k) { return k % 3 ? 1e-40f * (1.0f + uniform()) : 0.0f; }},
      {"infinite", [&](int32_t k) { return k == 50 ? inf : uniform(); }},
      {"nothing above 0", [&](int32_t) { return 0.0f; }},
  };
  const double interval = 86400.0 / 16;  // 16 cases a day: windows of 4, 8 and 16 x days
  for (const Data& d : sets)
    for (const int32_t n : {1, 3, 10, 40, 300})
      for (const float days : {0.25f, 0.5f, 1.0f, 2.7f, 30.0f}) {
        std::vector<float> costs(size_t(n) + 1, 0.0f);
        for (int32_t k = 1; k <= n; ++k) costs[size_t(k)] = d.value(k);
        TregResult fast, plain;
        tregRunningMeans(costs, n, interval, days, fast);
        tregRunningMeansPlain(costs, n, interval, days, plain);
        const std::string at = std::string(d.what) + ", " + std::to_string(n) + " cases, " + std::to_string(days);
        EXPECT_EQ(std::bit_cast<uint32_t>(fast.best6h), std::bit_cast<uint32_t>(plain.best6h)) << at;
        EXPECT_EQ(std::bit_cast<uint32_t>(fast.best12h), std::bit_cast<uint32_t>(plain.best12h)) << at;
        EXPECT_EQ(std::bit_cast<uint32_t>(fast.bestDay), std::bit_cast<uint32_t>(plain.bestDay)) << at;
      }
  // A day at 1 s, some cases rejected: windows of 21,600 to 86,400 cases.
  const int32_t n = 200000;
  std::vector<float> costs(size_t(n) + 1, 0.0f);
  for (int32_t k = 1; k <= n; ++k) costs[size_t(k)] = (k / 5000) % 9 == 4 ? 0.0f : 0.15f + uniform();
  TregResult fast, plain;
  tregRunningMeans(costs, n, 1.0, 1.0f, fast);
  tregRunningMeansPlain(costs, n, 1.0, 1.0f, plain);
  EXPECT_EQ(std::bit_cast<uint32_t>(fast.best6h), std::bit_cast<uint32_t>(plain.best6h));
  EXPECT_EQ(std::bit_cast<uint32_t>(fast.best12h), std::bit_cast<uint32_t>(plain.best12h));
  EXPECT_EQ(std::bit_cast<uint32_t>(fast.bestDay), std::bit_cast<uint32_t>(plain.bestDay));
  EXPECT_GT(fast.bestDay, 0.0f);
}
