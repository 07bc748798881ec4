// Effective volume: the pairs of a washout, and the tool's two windows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/core_files.h"
#include "core/filetable.h"
#include "core/output_state.h"
#include "core/stats_state.h"
#include "core/view_state.h"
#include "plot/plot_state.h"
#include "respirometry/commands.h"
#include "respirometry/effective_volume.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "stats/stats_block.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

// 21 cases from 10 % falling by 0.9 a case (case 0 is not in the block).
std::vector<float> washout(int cases, double r) {
  std::vector<float> v(size_t(cases) + 1, 0.0f);
  for (int k = 1; k <= cases; ++k) v[size_t(k)] = float(10.0 * std::pow(r, k - 1));
  return v;
}

WashoutVolumes run(const std::vector<float>& s, float flow, std::vector<float>& volumes) {
  volumes.assign(s.size() - 2, 0.0f);
  return washoutVolumes(s, 1, int32_t(s.size()) - 1, flow, 1.0f, volumes);
}

// A washout from 1 % in a chamber of `ml` at 500 ml/min, one sample a second for `seconds`, with
// an analyser's noise of S.D. `sd` (%), normal by Box and Muller from a seeded Mersenne twister
// (whose numbers every library gives alike).
std::vector<float> noisyWashout(double ml, int seconds, double sd, uint32_t seed) {
  std::mt19937 bits(seed);
  const auto uniform = [&] { return (double(bits()) + 0.5) / 4294967296.0; };
  std::vector<float> v(size_t(seconds) + 2, 0.0f);
  for (int k = 1; k <= seconds + 1; ++k) {
    const double noise = sd * std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * M_PI * uniform());
    v[size_t(k)] = float(std::exp(-(k - 1) * 500.0 / 60.0 / ml) + noise);
  }
  return v;
}

TEST(EffectiveVolume, AConstantFallGivesOneVolume) {
  std::vector<float> volumes;
  const WashoutVolumes r = run(washout(21, 0.9), 600.0f, volumes);
  EXPECT_EQ(r.n, 20);
  EXPECT_EQ(r.unusable, 0);
  EXPECT_NEAR(r.mean, 94.9124, 2e-3);
  EXPECT_NEAR(r.mean, 10.0 / std::log(1.0 / 0.9), 1e-3) << "the washout law";
  EXPECT_NEAR(r.volume, r.mean, 1e-3) << "the line through a clean washout";
  EXPECT_EQ(r.fitted, 21);
  EXPECT_LT(r.sd, 1e-4f);
  EXPECT_NEAR(r.min, r.mean, 1e-3);
  EXPECT_NEAR(r.max, r.mean, 1e-3);
  for (float v : volumes) EXPECT_NEAR(v, 94.9124f, 2e-3f);
}

TEST(EffectiveVolume, PairsThatGiveNoVolumeAreCountedAndLeftOut) {
  struct Case {
    const char* what;
    int kase;
    float value;
  };
  const Case cases[] = {{"a rise", 11, 0.0f},       {"a later 0", 11, 0.0f}, {"a later negative", 11, -0.5f},
                        {"a gap", 11, NAN},         {"an equal pair", 11, 0.0f}};
  for (const Case& c : cases) {
    std::vector<float> s = washout(21, 0.9);
    if (std::string(c.what) == "a rise") {
      for (int k = 11; k <= 21; ++k) s[size_t(k)] *= 1.2f;
    } else if (std::string(c.what) == "an equal pair") {
      s[11] = s[10];
      for (int k = 12; k <= 21; ++k) s[size_t(k)] = s[size_t(k) - 1] * 0.9f;
    } else {
      s[size_t(c.kase)] = c.value;
    }
    std::vector<float> volumes;
    const WashoutVolumes r = run(s, 600.0f, volumes);
    const int32_t bad = std::string(c.what) == "a rise" || std::string(c.what) == "an equal pair" ? 1 : 2;
    EXPECT_EQ(r.unusable, bad) << c.what;
    EXPECT_EQ(r.n, 20 - bad) << c.what;
    EXPECT_NEAR(r.mean, 94.9124, 2e-3) << c.what;
    EXPECT_EQ(volumes[9], kUnusableVolume) << c.what << ": the pair ending at case 11";
    // A sample with no logarithm is left off the line; the others keep their times.
    if (bad == 2) {
      EXPECT_EQ(r.fitted, 20) << c.what;
      EXPECT_NEAR(r.volume, 94.9124, 2e-3) << c.what;
    }
  }
}

TEST(EffectiveVolume, AFallToZeroOrBelowGivesNoPair) {
  std::vector<float> volumes;
  WashoutVolumes r = run({0, 0.0f, -1.0f, -2.0f}, 600.0f, volumes);
  EXPECT_EQ(r.n, 0);
  EXPECT_EQ(r.unusable, 2);
  EXPECT_EQ(r.fitted, 0);
  EXPECT_EQ(r.volume, 0.0);
  // One pair falls, but the line through the block rises: no volume.
  r = run({0, 1.0f, 2.0f, 1.5f, 3.0f, 4.0f}, 600.0f, volumes);
  EXPECT_EQ(r.n, 1);
  EXPECT_EQ(r.volume, 0.0);
}

// A 1000 ml chamber washed out at 500 ml/min under an analyser's noise of 2 and 10 ppm, over the
// first minute, over one time constant (2 min) and over ten (20 min, down into the noise). Each
// pair's volume divides by the small fall between two noisy samples, and their mean runs high (at
// 10 ppm by 2 % to 25 % and more); the line through the logarithms, each weighted by the square
// of its sample, stays within four of its standard errors of the true volume, also where the
// block's tail is noise alone (an unweighted line gives 1018 and 1146 ml there), and says how
// many samples it left out.
TEST(EffectiveVolume, ANoisyWashoutGivesItsTrueVolume) {
  const struct {
    double sd;  // %
    int seconds;
    double within;  // ml
  } cases[] = {{0.0002, 60, 1.0}, {0.0002, 120, 0.5}, {0.001, 60, 5.0}, {0.001, 120, 2.5},
               {0.0002, 1200, 0.3}, {0.001, 1200, 1.5}};
  for (const auto& c : cases)
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE(testing::Message() << c.sd << " %, " << c.seconds << " s, seed " << seed);
      std::vector<float> volumes;
      const std::vector<float> s = noisyWashout(1000.0, c.seconds, c.sd, seed);
      const WashoutVolumes r = run(s, 500.0f, volumes);
      EXPECT_NEAR(r.volume, 1000.0, c.within);
      EXPECT_NEAR(r.volume, 1000.0, 4.0 * r.volumeSE);
      int32_t noLogarithm = 0;
      for (size_t k = 1; k < s.size(); ++k) noLogarithm += !(s[k] > 0.0f);
      EXPECT_EQ(r.leftOut, noLogarithm);
      EXPECT_EQ(r.fitted + r.leftOut, c.seconds + 1);
      if (c.seconds == 1200) {
        EXPECT_GT(r.leftOut, 40) << "the tail is noise";
      }
      if (c.sd == 0.001 && c.seconds <= 120) {
        EXPECT_GT(r.mean, 1010.0);
      }
    }
}

// The fitted volume's own standard error: what an independent weighted least-squares fit of the
// same samples gives (normal equations in long double, S.E. of the slope carried to the volume),
// and the spread the volume really has over many recordings of the same chamber. It is far below
// the pairs' S.E., which describes the pairs' scatter, not the volume.
TEST(EffectiveVolume, TheFittedVolumesStandardErrorIsItsOwn) {
  const int seconds = 240, recordings = 200;
  double sum = 0.0, sum2 = 0.0, meanSE = 0.0;
  for (uint32_t seed = 1; seed <= uint32_t(recordings); ++seed) {
    std::vector<float> volumes;
    const std::vector<float> s = noisyWashout(1000.0, seconds, 0.001, seed);
    const WashoutVolumes r = run(s, 500.0f, volumes);
    sum += r.volume, sum2 += r.volume * r.volume, meanSE += r.volumeSE / recordings;
    if (seed <= 3) {
      long double W = 0, X = 0, Y = 0, XX = 0, XY = 0, YY = 0;
      int n = 0;
      for (int k = 1; k <= seconds + 1; ++k) {
        if (!(s[size_t(k)] > 0.0f)) continue;
        const long double w = (long double)s[size_t(k)] * s[size_t(k)], x = k - 1, y = std::log((long double)s[size_t(k)]);
        W += w, X += w * x, Y += w * y, XX += w * x * x, XY += w * x * y, YY += w * y * y, ++n;
      }
      const long double sxx = XX - X * X / W, sxy = XY - X * Y / W, syy = YY - Y * Y / W;
      const long double b = sxy / sxx, se = std::sqrt((syy - b * sxy) / (n - 2) / sxx);
      // The gas of one interval as the program takes it: 0.0166667 of the ml/min a second.
      const long double volume = -(long double)float(500.0 * 0.0166667) / b;
      EXPECT_NEAR(r.volume, double(volume), 1e-6 * double(volume)) << seed;
      EXPECT_NEAR(r.volumeSE, double(volume * se / -b), 1e-6 * double(volume * se / -b)) << seed;
      const double pairsSE = double(r.sd) / std::sqrt(double(r.n));
      EXPECT_GT(pairsSE, 20.0 * r.volumeSE) << seed;
    }
  }
  const double mean = sum / recordings, sd = std::sqrt((sum2 - sum * sum / recordings) / (recordings - 1));
  EXPECT_NEAR(meanSE, sd, 0.2 * sd) << "the standard error is the volume's spread";
  EXPECT_NEAR(mean, 1000.0, 3.0 * sd / std::sqrt(double(recordings)));
}

constexpr int kStoreButton = 1, kFitSEField = 118, kFitNoteField = 119, kPairsMeanField = 120;

class EffectiveVolumeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    coretest::makeFile(0, 1, 700);
    gPointersToFileData[0][0] = allocateSamples(700);
    for (int32_t k = 0; k <= 700; ++k) PutDatum(0, 0, k, 5.0f);
    TheFileInUse = 0;
    ActiveChannel = 1;
    const std::vector<float> s = washout(700, 0.999);
    for (int32_t k = 0; k <= 700; ++k) PutDatum(0, 1, k, s[size_t(k)]);
    recording(0).info = {
        .interval = 1, .flow = 100, .flowTemperature = 25, .pressure = 760, .effectiveVolume = 500, .bodyMass = 30};
    setBlock(1, 21);
  }
  void TearDown() override { FreeFileSlot(0); }
  static void setBlock(int32_t b, int32_t e) {
    BeginBlock[0] = b, EndBlock[0] = e;
    FileSHORTS[0][kBlockStateWord] = 2;
  }
  static void washoutOf(double r) {
    const std::vector<float> s = washout(700, r);
    for (int32_t k = 0; k <= 700; ++k) PutDatum(0, 1, k, s[size_t(k)]);
  }
};

TEST_F(EffectiveVolumeWindow, StoreSetsTheFilesVolumeAndItsMark) {
  washoutOf(0.9);
  qvtest::script({"type 101 600", "click 1", "click 1"});
  EFFECTIVEVOLUME();
  EXPECT_NEAR(recording(0).info.effectiveVolume, 94.9124f, 2e-3f);
  EXPECT_FLOAT_EQ(float(meanValue), recording(0).info.effectiveVolume);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 1);
  EXPECT_EQ(nrPoints, 20);
  EXPECT_EQ(rt::editTextIn(4, kNField), "20");
  EXPECT_NEAR(GetDatum(0, 0, 2), 94.9124f, 2e-3f);
  EXPECT_EQ(GetDatum(0, 0, 0), 0.0f);
  EXPECT_EQ(GetDatum(0, 0, 1), 5.0f) << "only cases B + 1 to E hold volumes";
  EXPECT_TRUE(rt::windowExists(4)) << "the results stay on screen";
  // Under noise it stores the volume of the line, not the pairs' mean.
  const std::vector<float> noisy = noisyWashout(1000.0, 120, 0.001, 1);
  for (int32_t k = 1; k <= 121; ++k) PutDatum(0, 1, k, noisy[size_t(k)]);
  setBlock(1, 121);
  qvtest::script({"type 101 500", "click 1", "click 1"});
  EFFECTIVEVOLUME();
  EXPECT_NEAR(recording(0).info.effectiveVolume, 1000.0f, 2.5f);
}

// The window shows the fitted volume with its own standard error and the samples the line left
// out, and the pairs' mean, S.D., S.E. and n under their own heading: each the computation's own.
TEST_F(EffectiveVolumeWindow, TheWindowShowsTheFitsOwnErrorApartFromThePairs) {
  // Ten time constants of a 500 ml chamber: the tail is noise.
  const std::vector<float> noisy = noisyWashout(500.0, 600, 0.001, 7);
  for (int32_t k = 1; k <= 601; ++k) PutDatum(0, 1, k, noisy[size_t(k)]);
  setBlock(1, 601);
  std::vector<float> volumes(600);
  const WashoutVolumes r = washoutVolumes(noisy, 1, 601, 500.0f, 1.0f, volumes);
  ASSERT_GT(r.leftOut, 0);
  int looked = 0;
  qvtest::script({"type 101 500", "click 1"});
  rt::script::setWaitHook([&](rt::script::Wanted, rt::RecordKind) {
    if (looked++ > 0 || !rt::controlExistsIn(4, kStoreButton)) return;
    qvtest::script({"click 2"});
    EXPECT_EQ(rt::editTextIn(4, kMeanField), rt::PSstr(r.volume));
    EXPECT_EQ(rt::editTextIn(4, kFitSEField), rt::PSstr(r.volumeSE));
    EXPECT_EQ(rt::editTextIn(4, kFitNoteField),
              "line through" + rt::PSstrLong(r.fitted) + " samples, weighted by c\u00B2;" + rt::PSstrLong(r.leftOut) +
                  " left out");
    EXPECT_EQ(rt::editTextIn(4, kPairsMeanField), rt::PSstr(r.mean));
    EXPECT_EQ(rt::editTextIn(4, kNField), std::to_string(r.n));
    EXPECT_EQ(rt::editTextIn(4, kSEField), rt::PSstr(double(r.sd) / std::sqrt(double(r.n))));
  });
  EFFECTIVEVOLUME();
  rt::script::setWaitHook(nullptr);
  EXPECT_EQ(looked, 1);
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_NEAR(r.volume, 500.0, 4.0 * r.volumeSE);
  EXPECT_GT(double(r.sd) / std::sqrt(double(r.n)), 10.0 * r.volumeSE);
}

TEST_F(EffectiveVolumeWindow, DoneStoresNothingAndTheCloseBoxComputesNothing) {
  qvtest::script({"type 101 600", "click 1", "click 2"});
  EFFECTIVEVOLUME();
  EXPECT_EQ(recording(0).info.effectiveVolume, 500.0f);
  EXPECT_EQ(FileSHORTS[0][kChangeMarkWord], 0);
  EXPECT_FALSE(rt::windowExists(4));
  for (int32_t k = 0; k <= 700; ++k) PutDatum(0, 0, k, 5.0f);
  qvtest::script({"type 101 600", "dialog 4 44"});
  EFFECTIVEVOLUME();
  EXPECT_EQ(GetDatum(0, 0, 2), 5.0f);
  EXPECT_EQ(GetDatum(0, 0, 0), 5.0f);
}

TEST_F(EffectiveVolumeWindow, BadFlowsOneCaseBlocksAndRisingLinesAreRefused) {
  qvtest::script({"type 101 0", "click 1", "click 1", "type 101 abc", "click 1", "click 1", "dialog 4 44"});
  EFFECTIVEVOLUME();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_EQ(GetDatum(0, 0, 2), 5.0f);
  setBlock(5, 5);
  qvtest::script({"click 1"});
  EFFECTIVEVOLUME();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_FALSE(rt::windowExists(44));
  // One pair falls, the line through the block rises: refused, nothing stored.
  for (int32_t k = 1; k <= 6; ++k) PutDatum(0, 1, k, float(k));
  PutDatum(0, 1, 4, 2.5f);
  setBlock(1, 6);
  qvtest::script({"type 101 600", "click 1", "click 1"});
  EFFECTIVEVOLUME();
  EXPECT_EQ(rt::script::pendingCount(), 0u);
  EXPECT_FALSE(rt::windowExists(4));
  EXPECT_EQ(GetDatum(0, 0, 4), 5.0f);
  EXPECT_EQ(recording(0).info.effectiveVolume, 500.0f);
}

// The line names the block's own span and the count of pairs apart: 784 usable pairs of a
// 20-minute block are not 13.07 minutes of anything.
TEST(EffectiveVolume, TheResultsLineGivesTheBlocksSpanAndItsPairs) {
  EXPECT_EQ(washoutSpan(2, 1202, 784, 1.0f).text, "block 20 min; 784 pairs");
  EXPECT_TRUE(washoutSpan(2, 1202, 784, 1.0f).inMinutes);
  EXPECT_EQ(washoutSpan(2, 602, 600, 1.0f).text, "block 600 sec; 600 pairs");
  EXPECT_EQ(washoutSpan(2, 603, 1, 1.0f).text, "block 10.02 min; 1 pair");
  EXPECT_EQ(washoutSpan(10, 31, 20, 0.5f).text, "block 10.5 sec; 20 pairs");
}

}  // namespace
