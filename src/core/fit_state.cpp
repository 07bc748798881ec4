/*
 * Holds the last regression's published values and the Student t test of its slope. publishFit
 * copies a LineFit into LastFit and the older globals; TestSlope then tests LastFit's slope
 * against the global slope and stores the result in probability. slopeProbability turns the fit's
 * sums into a t statistic, and twoSidedStudentP gives its two-sided p.
 */
#include "core/fit_state.h"

#include <cmath>
#include <numbers>

#include "core/line_values.h"

namespace qv {

LineFit LastFit;
int16_t LastFitCode = 0;
float rsquared = 0.0f;
double sumx2 = 0.0, sumy2 = 0.0, sumxy = 0.0;
float probability = 1.0f;
float slope = 0.0f;
float SlopeZeroProb = 1.0f, SlopeTestProb = 1.0f, Pslope = 0.0f;
float avalx = 0.0f;
int16_t TimeUnits = 0;
int16_t UseLogY = 0;
int16_t RegressionXChannel = 0, RegressionYChannel = 0;
float minx1 = 9.0e30f, maxx1 = -9.0e30f;
std::vector<float> RegressionX;

// Exact finite series, one for even df and one for odd. For df = 2 and t = 2, theta = 1/3 and p =
// 1 − √(2/3) ≈ 0.1835; for df = 1 and t = 1, theta = π/4 and p = 0.5.
double twoSidedStudentP(double t, int32_t df) {
  if (df < 1 || std::isnan(t)) return NAN;
  if (std::isinf(t)) return 0.0;
  if (df % 2 == 0) {
    const double theta = df / (t * t + df);
    double sum = 1.0, term = 1.0;
    for (int32_t i = 2; i <= df - 2; i += 2) {
      term *= double(i - 1) / i * theta;
      sum += term;
    }
    return 1.0 - std::sqrt(1.0 - theta) * sum;
  }
  const double theta = std::atan(std::fabs(t) / std::sqrt(double(df)));
  const double c = std::cos(theta);
  double sum = 0.0;
  if (df > 1) {
    double term = c;
    sum = term;
    for (int32_t j = 3; j <= df - 2; j += 2) {
      term *= double(j - 1) / j * c * c;
      sum += term;
    }
  }
  return 1.0 - 2.0 / std::numbers::pi * (theta + std::sin(theta) * sum);
}

double slopeProbability(const LineFit& fit, float slope) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (fit.n < 3 || !(fit.Sxx > 0.0) || std::isnan(fit.b)) return kNone;
  const double q = float(fit.Sxy * fit.Sxy / fit.Sxx);
  // Residual variance over n − 2 degrees of freedom divided by Sxx: the squared standard error of
  // the slope.
  const double s2 = (fit.Syy - q) / double(fit.n - 2) / fit.Sxx;
  if (!std::isfinite(s2)) return kNone;
  // No scatter about the line (r² = 1, within rounding): t is infinite against any other slope.
  if (!(s2 > 0.0)) return fit.b != slope ? 0.0 : kNone;
  const double t = double(fit.b - slope) / std::sqrt(s2);
  return twoSidedStudentP(t, fit.n - 2);
}

float testSlope(const LineFit& fit, float slope) {
  const float p = float(slopeProbability(fit, slope));
  if (std::isnan(p)) return kNotComputed;
  // Fits with no p become kNotComputed; real ones are kept at 0.00001 or above.
  return p < 0.00001f ? 0.00001f : p;
}

void publishFit(const LineFit& fit, int16_t code) {
  LastFit = fit;
  LastFitCode = code;
  ValueOfA = fit.a;
  ValueOfB = fit.b;
  rsquared = fit.r2;
  avalx = fit.aAtZero;
  sumx2 = fit.Sxx;
  sumy2 = fit.Syy;
  sumxy = fit.Sxy;
}

void TestSlope() { probability = testSlope(LastFit, slope); }

}  // namespace qv
