// The polynomial fit, the asymptote search and the residuals of a line, called directly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fitting/asymptote_search.h"
#include "fitting/polynomial_fit.h"
#include "fitting/residuals.h"

using namespace qv;

namespace {

// Case 0 unused; cases 1..n from f(i), i = 1..n.
std::vector<float> series(int n, const std::function<double(int)>& f) {
  // Sized n + 1 so that case i sits at index i. Element 0 stays 0, and every call in this file
  // passes a range that starts at 1, so that element is never fitted.
  std::vector<float> v(size_t(n) + 1, 0.0f);
  // The double from f is narrowed to float, as the fits' inputs are. Whole numbers such as 10000 +
  // i stay exact, but sin values are rounded.
  for (int i = 1; i <= n; ++i) v[size_t(i)] = float(f(i));
  return v;
}

// One table row for the polynomial test. An empty coefficient list skips the coefficient checks
// and keeps only the R² and variance checks, as the far-from-zero row does.
struct PolyCase {
  const char* name;
  int n, degree;
  std::function<double(int)> x, y;
  std::vector<double> coefficients;  // highest power first, then the constant
  double r2, variance;
};

// Worked row 1: X = 0..9 and Y = 1 + 2X + 3X². The slope is 2 + 3·cov(X, X²)/var X = 2 +
// 3·742.5/82.5 = 29, and the constant is 95.5 − 29·4.5 = −35. The residuals are 3(X² − 9X + 12),
// whose squares sum to 4752, and 4752 / (10 − 2) = 594.
TEST(PolynomialFit, CoefficientsR2AndVariance) {
  const std::vector<PolyCase> cases = {
      {"line through a parabola", 10, 1, [](int i) { return i - 1; },
       [](int i) { return 1 + 2.0 * (i - 1) + 3.0 * (i - 1) * (i - 1); }, {29, -35}, 0.9359003, 594},
      {"the parabola itself", 10, 2, [](int i) { return i - 1; },
       [](int i) { return 1 + 2.0 * (i - 1) + 3.0 * (i - 1) * (i - 1); }, {3, 2, 1}, 1, 0},
      {"four X repeated", 20, 3, [](int i) { return (i - 1) % 4 + 1; },
       [](int i) {
         const double X = (i - 1) % 4 + 1;
         return X * X * X - 2 * X + (i % 3) - 1;
       },
       {1.1, -0.6, -1.1, -0.2}, 0.9987614, 0.775},
      {"X far from zero", 200, 8, [](int i) { return 10000 + i; }, [](int i) { return std::sin(i / 25.0); }, {},
       0.9999988, 6.3296e-7},
  };
  for (const PolyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto x = series(c.n, c.x), y = series(c.n, c.y);
    const PolynomialFit f = fitPolynomial(x, y, 1, c.n, c.degree);
    ASSERT_TRUE(f.fitted()) << f.refused;
    EXPECT_EQ(f.n, c.n);
    // power is indexed by exponent, so the k-th listed coefficient (highest first) is power[degree
    // − k]. The tolerance is relative, plus an absolute 1e-6 for coefficients near zero.
    for (size_t k = 0; k < c.coefficients.size(); ++k)
      EXPECT_NEAR(f.power[size_t(c.degree) - k], c.coefficients[k], 1e-6 * (1 + std::fabs(c.coefficients[k])));
    EXPECT_NEAR(f.r2, c.r2, 1e-7);
    // The + 1e-9 lets the parabola's exact variance of 0 pass, since a purely relative tolerance
    // would then be 0.
    EXPECT_NEAR(f.variance, c.variance, 1e-4 * c.variance + 1e-9);
  }
}

TEST(PolynomialFit, MeansAndValuesFarFromZero) {
  const auto x = series(10, [](int i) { return i - 1; });
  const auto y = series(10, [](int i) { return 1 + 2.0 * (i - 1) + 3.0 * (i - 1) * (i - 1); });
  const PolynomialFit line = fitPolynomial(x, y, 1, 10, 1);
  EXPECT_NEAR(line.meanX, 4.5, 1e-12);
  // This is the SD with divisor n: sqrt(82.5 / 10) = 2.8722813. sdY follows the same rule.
  EXPECT_NEAR(line.sdX, 2.8722813, 1e-7);
  // The sum of Y is 10 + 2·45 + 3·285 = 955, and 955 / 10 = 95.5.
  EXPECT_NEAR(line.meanY, 95.5, 1e-12);
  EXPECT_NEAR(line.sdY, 86.101394, 1e-5);
  // Degree 1 is the least-squares line: constant = mean Y - slope x mean X.
  EXPECT_NEAR(line.power[0], line.meanY - line.power[1] * line.meanX, 1e-9);

  const auto fx = series(200, [](int i) { return 10000 + i; });
  const auto fy = series(200, [](int i) { return std::sin(i / 25.0); });
  const PolynomialFit far = fitPolynomial(fx, fy, 1, 200, 8);
  // 10100 is X at case 100, where the data are sin(100/25) = sin 4 ≈ −0.7568. The expected value
  // is the degree-8 curve's own value there. It is evaluated at X near 10⁴, whose eighth power is
  // about 10³².
  EXPECT_NEAR(far.at(10100.0), -0.756626, 2e-6);
}

TEST(PolynomialFit, RefusesWhatTheBlockCannotCarry) {
  // Every X is equal, so X has no spread and even a line is refused.
  const auto flatX = series(10, [](int) { return 3; });
  const auto y = series(10, [](int i) { return i; });
  EXPECT_FALSE(fitPolynomial(flatX, y, 1, 10, 1).fitted());
  // X takes only the four values 1..4, so degree 4 is refused. The reason text must name the 4.
  const auto four = series(20, [](int i) { return (i - 1) % 4 + 1; });
  const PolynomialFit refused = fitPolynomial(four, y, 1, 20, 4);
  EXPECT_FALSE(refused.fitted());
  EXPECT_NE(refused.refused.find("4"), std::string::npos) << refused.refused;
  const auto flatY = series(10, [](int) { return 7; });
  // With a flat Y the fit is still made, and R² is reported as exactly 1.
  const PolynomialFit constant = fitPolynomial(y, flatY, 1, 10, 2);
  ASSERT_TRUE(constant.fitted());
  EXPECT_EQ(constant.r2, 1.0);
  // n <= d + 1 leaves no variance to estimate.
  EXPECT_EQ(fitPolynomial(y, y, 1, 3, 2).variance, 0.0);
}

TEST(PolynomialFit, GapsAreLeftOut) {
  auto x = series(12, [](int i) { return i; });
  auto y = series(12, [](int i) { return 2.0 * i * i - 1; });
  // One gap in X at case 3 and one gap in Y at case 7 leave 12 − 2 = 10 cases. Y = 2X² − 1 is then
  // fitted exactly.
  x[3] = NAN;
  y[7] = NAN;
  const PolynomialFit f = fitPolynomial(x, y, 1, 12, 2);
  ASSERT_TRUE(f.fitted());
  EXPECT_EQ(f.n, 10);
  EXPECT_NEAR(f.power[2], 2.0, 1e-9);
  std::vector<float> out(x.size());
  evaluatePolynomial(f, x, out);
  // Evaluation needs only X. Case 3 has no X and stays NaN, while case 7 lost only its Y and is
  // predicted as 2·49 − 1 = 97.
  EXPECT_TRUE(std::isnan(out[3]));
  EXPECT_NEAR(out[7], 97.0f, 1e-4);
}

TEST(PolynomialFit, SeriesStopsAtTheFirstRefusedOrFallingDegree) {
  const auto x = series(20, [](int i) { return (i - 1) % 4 + 1; });
  const auto y = series(20, [](int i) {
    const double X = (i - 1) % 4 + 1;
    return X * X * X - 2 * X + (i % 3) - 1;
  });
  // r2 is indexed by degree. Degree 4 is refused, because X has four values, so r2[4] stays 0 and
  // the series stops there with degree 3 shown.
  const PolynomialSeries s = polynomialSeries(x, y, 1, 20);
  EXPECT_NEAR(s.r2[1], 0.8807566, 1e-6);
  EXPECT_NEAR(s.r2[2], 0.9976735, 1e-6);
  EXPECT_NEAR(s.r2[3], 0.9987614, 1e-6);
  EXPECT_EQ(s.r2[4], 0.0f);
  EXPECT_TRUE(s.stopped);
  EXPECT_EQ(s.last, 4);
  EXPECT_EQ(s.shown.degree, 3);
  // With the coefficients 1.1, −0.6, −1.1, −0.2: 1.1·15.625 − 0.6·6.25 − 1.1·2.5 − 0.2 = 10.4875.
  EXPECT_NEAR(s.shown.at(2.5), 10.4875, 1e-9);
  const double expected[] = {-0.8, 4, 20.8, 56.2};
  for (int X = 1; X <= 4; ++X) EXPECT_NEAR(s.shown.at(X), expected[X - 1], 1e-9);

  const auto fx = series(200, [](int i) { return 10000 + i; });
  const auto fy = series(200, [](int i) { return std::sin(i / 25.0); });
  const PolynomialSeries far = polynomialSeries(fx, fy, 1, 200);
  EXPECT_GE(far.shown.degree, 8);
  // Up to the degree shown, R² never falls from one degree to the next.
  for (int k = 2; k <= far.shown.degree; ++k) EXPECT_GE(far.r2[size_t(k)], far.r2[size_t(k) - 1]);
}

// Worked row "rising": the gap closes by e^(−0.05) per 1 s case. The rate is 1 − e^(−0.05·60) =
// 0.950213, and the time is ln 2 / 0.05 = 13.86 s = 0.231049 min.
struct AsymptoteCase {
  const char* name;
  int n;
  std::function<double(int)> v;
  double A, toleranceA, rate, time;  // rate per minute and time for 50 % at 1 s a case
};

TEST(AsymptoteSearch, ExponentialApproaches) {
  const std::vector<AsymptoteCase> cases = {
      {"rising", 100, [](int i) { return 10 - 8 * std::exp(-0.05 * i); }, 10, 1e-4, 0.950213, 0.231049},
      {"oxygen", 200, [](int i) { return 20.95 - 0.95 * std::exp(-0.05 * i); }, 20.95, 1e-4, 0.9502, 0.2310},
      {"slow", 100, [](int i) { return 10 - 8 * std::exp(-0.005 * i); }, 10, 1e-3, 0.259182, 2.31049},
      {"falling", 60, [](int i) { return 5 + 3 * std::exp(-0.1 * i); }, 5, 1e-4, 0.997521, 0.115525},
  };
  for (const AsymptoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = series(c.n, c.v);
    float lo = INFINITY, hi = -INFINITY;
    // The smallest and largest values of the block are passed as the bounds of the search.
    for (int i = 1; i <= c.n; ++i) lo = std::min(lo, v[size_t(i)]), hi = std::max(hi, v[size_t(i)]);
    const AsymptoteFit f = searchAsymptote(v, 1, c.n, lo, hi, 12);
    ASSERT_TRUE(f.found()) << f.refused;
    EXPECT_NEAR(f.A, c.A, c.toleranceA);
    EXPECT_GT(f.r2, 0.99);
    const AsymptoteRate r = asymptoteRate(f.b, 1.0, 1, lnRemainingOf(6));
    EXPECT_NEAR(r.rate, c.rate, 1e-3 * c.rate);
    EXPECT_NEAR(r.time, c.time, 1e-3 * c.time);
    // The fit keeps one residual per case of the block.
    EXPECT_EQ(f.residuals.size(), size_t(c.n));
  }
  const auto v = series(100, [](int i) { return 10 - 8 * std::exp(-0.05 * i); });
  // Here the bounds are the first and last values rather than the min and max. For a monotone
  // approach both give the same range.
  EXPECT_GT(searchAsymptote(v, 1, 100, v[1], v[100], 12).r2, 0.999999);
}

TEST(AsymptoteSearch, NoLevelApproachedIsSaid) {
  const auto line = series(1000, [](int i) { return i; });
  // A straight line approaches no level, and a flat series gives bounds that are equal; both are
  // reported as not found.
  EXPECT_FALSE(searchAsymptote(line, 1, 1000, 1, 1000, 12).found());
  const auto flat = series(50, [](int) { return 4; });
  EXPECT_FALSE(searchAsymptote(flat, 1, 50, 4, 4, 12).found());
}

TEST(AsymptoteSearch, GapsAndLongBlocks) {
  auto v = series(100, [](int i) { return 10 - 8 * std::exp(-0.05 * i); });
  v[40] = NAN;
  const AsymptoteFit f = searchAsymptote(v, 1, 100, v[1], v[100], 12);
  ASSERT_TRUE(f.found());
  EXPECT_NEAR(f.A, 10, 1e-4);
  // The gap at case 40 is left out, giving 99 cases. Residuals are indexed from 0 for case 1, so
  // index 39 holds that gap as NaN.
  EXPECT_EQ(f.n, 99);
  EXPECT_TRUE(std::isnan(f.residuals[39]));
  // Residuals are kept for at most 200,000 cases: a block of 200,001 keeps none.
  const auto longBlock = series(200001, [](int i) { return 10 - 8 * std::exp(-0.00001 * i); });
  const AsymptoteFit g = searchAsymptote(longBlock, 1, 200001, longBlock[1], longBlock[200001], 6);
  ASSERT_TRUE(g.found()) << g.refused;
  EXPECT_TRUE(g.residuals.empty());
}

TEST(AsymptoteSearch, RateTable) {
  // 9 gives ln 0.1, which is 10 % of the gap left. 0 gives ln 0.5.
  EXPECT_NEAR(lnRemainingOf(9), std::log(0.1), 1e-6);
  EXPECT_NEAR(lnRemainingOf(0), std::log(0.5), 1e-6);
  EXPECT_STREQ(rateSuffix(2), "/hr");
  EXPECT_STREQ(durationSuffix(3), " days");
}

// The block 11..15 holding 2, 4, 5, 4, 5 at 1 s.
struct ResidualsOfALine : ::testing::Test {
  // Twenty zeros each. SetUp fills only cases 11..15, so any read outside the block sees 0.
  std::vector<float> y = std::vector<float>(20, 0.0f), x = std::vector<float>(20, 0.0f);
  void SetUp() override {
    const float v[] = {2, 4, 5, 4, 5};
    // X runs 1..5 over the block.
    for (int i = 0; i < 5; ++i) y[size_t(11 + i)] = v[i], x[size_t(11 + i)] = float(i + 1);
  }
};

TEST_F(ResidualsOfALine, TimeAndRegressionLines) {
  LineFit time;
  time.againstTime = true;
  // 2.8 and 0.6 are the least-squares line of 2, 4, 5, 4, 5 against time 0..4. The slope is 6/10,
  // and the constant is 4 − 0.6·2.
  time.begin = 11, time.end = 15, time.dt = 1.0f, time.a = 2.8f, time.b = 0.6f;
  const FitResiduals r = fitResiduals(time, y, {});
  // 2 − 2.8, 4 − 3.4, 5 − 4.0, 4 − 4.6 and 5 − 5.2. They sum to 0.
  const float expected[] = {-0.8f, 0.6f, 1.0f, -0.6f, -0.2f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(r.x[size_t(i)], float(i));
    EXPECT_NEAR(r.predicted[size_t(i)], 2.8 + 0.6 * i, 1e-6);
    EXPECT_NEAR(r.residual[size_t(i)], expected[i], 1e-6);
  }
  // 2.8 + 0.6·10 = 8.8. predictX inverts the line: (5 − 2.8)/0.6 = 3.66667.
  EXPECT_NEAR(predictY(time, 10), 8.8, 1e-6);
  EXPECT_NEAR(predictX(time, 5), 3.66667, 1e-5);
  EXPECT_STREQ(predictionModelText(time), "linear time and Y");

  LineFit pair = time;
  pair.againstTime = false;
  // Against X = 1..5, the constant 2.2 gives the same predictions as time 0..4 with 2.8, so the
  // residuals are unchanged.
  pair.a = 2.2f;
  const FitResiduals q = fitResiduals(pair, y, x);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(q.residual[size_t(i)], expected[i], 1e-6);
  EXPECT_NEAR(predictY(pair, 10), 8.2, 1e-6);
  EXPECT_NEAR(predictX(pair, 5), 4.66667, 1e-5);
  const std::string text = residualsText(q, ',', 3);
  EXPECT_EQ(text.substr(0, text.find('\n')), "X  value,Y value,predicted,residual");
  // One header and five rows, each ending in a newline.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
  pair.model = 3;
  EXPECT_STREQ(predictionModelText(pair), "log X and log Y");
}

TEST_F(ResidualsOfALine, LogLogModel) {
  LineFit f;
  f.begin = 11, f.end = 15, f.model = 3, f.a = 0.36423f, f.b = 0.52037f;
  std::vector<float> lx(20), ly(20);
  // The log-log model is given log10 arrays and predicts a + b·log X. At case 11, log10 2 −
  // 0.36423 = −0.063199.
  for (int k = 11; k <= 15; ++k) lx[size_t(k)] = std::log10(x[size_t(k)]), ly[size_t(k)] = std::log10(y[size_t(k)]);
  const FitResiduals r = fitResiduals(f, ly, lx);
  const double expected[] = {-0.063199, 0.081184, 0.086461, -0.075463, -0.028982};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(r.residual[size_t(i)], expected[i], 2e-6);
}

TEST_F(ResidualsOfALine, FlatAndSingleValuesScaleByOneUnit) {
  LineFit f;
  f.begin = 11, f.end = 15, f.a = 3.0f, f.b = 0.0f;
  std::vector<float> flat(20, 3.0f), oneX(20, 2.0f);
  // All five cases sit at X = 2 with residual 0.
  const FitResiduals r = fitResiduals(f, flat, oneX);
  const ResidualScale s = residualScale(r, 3);
  EXPECT_TRUE(std::isfinite(s.perUnitR) && std::isfinite(s.perUnitX));
  EXPECT_EQ(s.zeroRow, 2);
  // With a slope of 0 there is no X for a Y, so predictX gives NaN.
  EXPECT_TRUE(std::isnan(predictX(f, 5)));
  const auto mask = residualMask(r, s, 3);
  // The five 3-by-3 dots coincide, leaving 9 set cells.
  EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 9);
  // The time fit's last case lands on the box's right edge, not beyond it.
  LineFit t = f;
  t.againstTime = true;
  std::vector<float> two(20, 0.0f);
  two[11] = 1.0f, two[12] = 2.0f;
  t.end = 12;
  const FitResiduals tr = fitResiduals(t, two, {});
  const auto tm = residualMask(tr, residualScale(tr, 2), 2);
  bool atEdge = false;
  // Only column 467 is scanned, over every row.
  for (int row = 0; row < kResidualMaskHeight; ++row) atEdge = atEdge || tm[size_t(row) * kResidualMaskWidth + 467];
  EXPECT_TRUE(atEdge);
}

// Every residual's dot lies whole inside the plot box, the smallest and the last included.
TEST_F(ResidualsOfALine, EveryDotInsideTheBox) {
  LineFit time;
  time.againstTime = true;
  time.begin = 11, time.end = 15, time.dt = 1.0f, time.a = 2.8f, time.b = 0.6f;
  const FitResiduals r = fitResiduals(time, y, {});
  for (int dot : {2, 3}) {
    SCOPED_TRACE(dot);
    const auto mask = residualMask(r, residualScale(r, dot), dot);
    // 5·dot² set cells means the five dots neither overlap nor lose a cell to clipping.
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 5 * dot * dot);
    for (int row = 0; row < kResidualMaskHeight; ++row)
      for (int col = 0; col < kResidualMaskWidth; ++col)
        if (mask[size_t(row) * kResidualMaskWidth + size_t(col)]) {
          EXPECT_GE(row, kResidualBoxTop);
          EXPECT_LT(row, kResidualBoxBottom);
          // Mask columns start at kResidualMaskLeft, so they are shifted into the box's
          // coordinates before the comparison.
          EXPECT_GE(col + kResidualMaskLeft, kResidualBoxLeft);
          EXPECT_LT(col + kResidualMaskLeft, kResidualBoxRight);
        }
  }
}

// Residuals far to one side of zero put the zero line far off the box: a row held in range, not
// a conversion out of an int's range.
TEST_F(ResidualsOfALine, ZeroFarOffTheBoxIsARowBeyondIt) {
  LineFit one;
  // The block is one case, predicted as 0, so its residual is v itself.
  one.begin = one.end = 11;
  one.a = 0.0f, one.b = 0.0f;
  // 3e38 is near float's largest value.
  for (const float v : {1e7f, -1e7f, 3e38f}) {
    std::vector<float> far(20, 0.0f);
    far[11] = v;
    const ResidualScale s = residualScale(fitResiduals(one, far, x), 3);
    // Positive residuals put the zero row past the bottom of the box, and negative ones put it
    // above the top.
    if (v > 0) EXPECT_GT(s.zeroRow, kResidualBoxBottom) << v;
    else EXPECT_LT(s.zeroRow, kResidualBoxTop) << v;
  }
}

}  // namespace
