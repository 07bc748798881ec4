// Descriptive Stats and the interval scans as computations: handed their settings, they return
// their results, whatever the program's shared state holds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/analysis_results.h"
#include "core/scan_state.h"
#include "core/stats_state.h"
#include "stats/block_stats.h"
#include "stats/scan_result.h"

namespace qv {
namespace {

// A respirometry-like channel of 3,000 cases: a slow wave on a drift, some noise, two gaps.
std::vector<float> channel() {
  std::vector<float> x(3001, 0.0f);
  uint32_t seed = 12345;
  for (int k = 1; k <= 3000; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = double(seed >> 8) / double(1u << 24) - 0.5;
    x[size_t(k)] = float(20.9 - 0.5 * std::sin(k / 37.0) + 0.0002 * k + 0.05 * noise);
  }
  x[700] = x[701] = NAN;
  return x;
}

// Interpolated cases 240..250 and 1500..1560.
std::vector<float> interpolated() {
  std::vector<float> f(3001, 0.0f);
  for (int k = 1500; k <= 1560; ++k) f[size_t(k)] = 1.0f;
  for (int k = 240; k <= 250; ++k) f[size_t(k)] = 1.0f;
  return f;
}

// Every question of the scan on a block, as typed (no limit), with a lower limit, and avoiding
// the interpolated cases: the window found and its statistics, as the program found them when
// the scans were first handed their settings. Nothing of the program's shared state is set, and
// none is changed.
TEST(AnalysisResults, AScanHandedItsSettingsReturnsTheWindowItFinds) {
  struct Golden {
    int16_t code;
    int variant;  // 0 as typed, 1 lower limit 20.6 on, 2 interpolated cases avoided
    int32_t first, n;
    double mean;
    double sd, min, max;
  } golden[] = {
      {13, 0, 245, 90, 0x1.4925c53e93e94p+4, 0x1.9e3502p-4, 0x1.46f92ep+4, 0x1.4cd952p+4},
      {13, 1, 245, 31, 0x1.4b18388421084p+4, 0x1.b66e98p-5, 0x1.49ad5cp+4, 0x1.4cd952p+4},
      {13, 2, 240, 79, 0x1.48bebd84dc5acp+4, 0x1.46f71cp-4, 0x1.46f92ep+4, 0x1.4b7126p+4},
      {14, 0, 2688, 90, 0x1.5d4e7e5555555p+4, 0x1.a5cab8p-4, 0x1.59bd28p+4, 0x1.5f85c6p+4},
      {14, 1, 2688, 90, 0x1.5d4e7e5555555p+4, 0x1.a5cab8p-4, 0x1.59bd28p+4, 0x1.5f85c6p+4},
      {14, 2, 2688, 90, 0x1.5d4e7e5555555p+4, 0x1.a5cab8p-4, 0x1.59bd28p+4, 0x1.5f85c6p+4},
      {19, 0, 1526, 90, 0x1.599a7916c16c1p+4, 0x1.90cedep-4, 0x1.5679acp+4, 0x1.5bb074p+4},
      {19, 1, 245, 31, 0x1.4b18388421084p+4, 0x1.b66e98p-5, 0x1.49ad5cp+4, 0x1.4cd952p+4},
      {19, 2, 596, 90, 0x1.56a2e1ddddddep+4, 0x1.92d018p-4, 0x1.534b1ep+4, 0x1.58be6p+4},
      {22, 0, 1467, 90, 0x1.53500471c71c7p+4, 0x1.3c96b2p-2, 0x1.4b4aaap+4, 0x1.5b0a88p+4},
      {22, 1, 1467, 90, 0x1.53500471c71c7p+4, 0x1.3c96b2p-2, 0x1.4b4aaap+4, 0x1.5b0a88p+4},
      {22, 2, 1930, 90, 0x1.5475d85b05b06p+4, 0x1.3c4146p-2, 0x1.4caab2p+4, 0x1.5c67bp+4},
      {47, 0, 304, 90, 0x1.4f7d9f7777777p+4, 0x1.3a7318p-2, 0x1.478b0ep+4, 0x1.573e8cp+4},
      {47, 1, 2693, 90, 0x1.5d3f57e93e93fp+4, 0x1.c39772p-4, 0x1.590606p+4, 0x1.5f85c6p+4},
      {47, 2, 304, 90, 0x1.4f7d9f7777777p+4, 0x1.3a7318p-2, 0x1.478b0ep+4, 0x1.573e8cp+4},
  };
  const std::vector<float> x = channel(), flags = interpolated();
  MMLBegin = MMLpoints = 7;
  meanValue = -1.0;
  for (const Golden& g : golden) {
    SCOPED_TRACE(std::to_string(g.code) + " variant " + std::to_string(g.variant));
    ScanSettings s;
    s.samples = x;
    s.channel = 2;
    s.code = g.code;
    s.begin = 200;
    s.end = 2800;
    s.points = 90;
    if (g.variant == 1) s.lowerOn = true, s.lower = 20.6f;
    if (g.variant == 2) {
      s.interpolation.avoidInterpolation = true;
      s.interpolation.interpolated = flags;
    }
    const ScanResult r = scanAnalysis(s);
    EXPECT_EQ(r.code, g.code);
    EXPECT_EQ(r.channel, 2);
    EXPECT_EQ(r.first, g.first);
    EXPECT_EQ(r.points, 90);
    EXPECT_EQ(r.window.begin, g.first);
    EXPECT_EQ(r.window.end, g.first + 89);
    EXPECT_EQ(r.window.stats.n, g.n);
    EXPECT_EQ(r.window.stats.mean, g.mean);
    EXPECT_EQ(double(r.window.stats.sd), g.sd);
    EXPECT_EQ(double(r.window.stats.min), g.min);
    EXPECT_EQ(double(r.window.stats.max), g.max);
  }
  EXPECT_EQ(MMLBegin, 7);
  EXPECT_EQ(MMLpoints, 7);
  EXPECT_EQ(meanValue, -1.0);

  // A window longer than the block finds nothing: a result with no window and no cases.
  ScanSettings tooLong;
  tooLong.samples = x;
  tooLong.begin = 200;
  tooLong.end = 250;
  tooLong.points = 90;
  const ScanResult none = scanAnalysis(tooLong);
  EXPECT_FALSE(none.found());
  EXPECT_EQ(none.window.stats.n, 0);
}

TEST(AnalysisResults, DescriptiveStatsHandedItsSettingsReturnTheStatisticsOfTheBlock) {
  const std::vector<float> x = channel();
  meanValue = -1.0;
  StatisticsSettings s;
  s.samples = x;
  s.channel = 3;
  s.begin = 200;
  s.end = 2800;
  StatisticsResult r = blockStatistics(s);
  EXPECT_EQ(r.channel, 3);
  EXPECT_EQ(r.begin, 200);
  EXPECT_EQ(r.end, 2800);
  EXPECT_EQ(r.stats.n, 2599) << "the two gaps are no cases";
  EXPECT_EQ(r.stats.mean, 0x1.533cb48269c9dp+4);
  EXPECT_EQ(double(r.stats.sd), 0x1.8ef544p-2);
  EXPECT_EQ(double(r.stats.min), 0x1.46f92ep+4);
  EXPECT_EQ(double(r.stats.max), 0x1.5f85c6p+4);
  s.window = {true, 20.8f, 21.2f};
  r = blockStatistics(s);
  EXPECT_EQ(r.stats.n, 808);
  EXPECT_EQ(r.stats.mean, 0x1.4fcc40b353a4cp+4);
  EXPECT_EQ(double(r.stats.sd), 0x1.d0a2dp-4);
  EXPECT_EQ(double(r.stats.min), 0x1.4ccd0ap+4);
  EXPECT_EQ(double(r.stats.max), 0x1.533218p+4);
  EXPECT_EQ(meanValue, -1.0);
}

}  // namespace
}  // namespace qv
