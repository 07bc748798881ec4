// Worked examples of the fitting pages: the regression of one channel on another, the slope
// against time, the polynomial, the asymptote, time and selective integration and the event
// count. Each runs the fit the window runs and returns the texts the window shows.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/case_filters.h"
#include "core/curve_fit_state.h"
#include "core/fit_state.h"
#include "core/text_format.h"
#include "example_blocks.h"
#include "example_registry.h"
#include "fitting/asymptote_search.h"
#include "fitting/event_count.h"
#include "fitting/line_fit.h"
#include "fitting/polynomial_fit.h"
#include "fitting/residuals.h"
#include "fitting/slope_panel.h"
#include "runtime/numtext.h"
#include "stats/block_value_range.h"

using namespace qv;
using namespace helptest;

namespace {

// The buttons of "Time Units".
int16_t fitTimeUnit(const std::string& name) {
  // The index into this list is the unit code, so "Seconds" gives 0 and "Hours" gives 2; any other
  // wording, including a change of case, throws.
  const char* const names[] = {"Seconds", "Minutes", "Hours", "Days"};
  for (int16_t u = 0; u < 4; ++u)
    if (name == names[u]) return u;
  throw ExampleInputError{"no time unit \"" + name + "\""};
}

// Values as the fit logs them where the model says; the rest as they are.
std::vector<float> loggedCopy(std::span<const float> v, const ExampleBlock& b, bool log) {
  // The whole channel is copied so indices outside the block keep their values; only begin..end,
  // inclusive, are ever logged.
  std::vector<float> out(v.begin(), v.end());
  if (!log) return out;
  // The block is checked before any value is logged, so a single value of 0 or less refuses the
  // whole example.
  if (!allPositive(v, b.begin, b.end)) throw ExampleInputError{"the block holds values of 0 or less"};
  for (int32_t k = b.begin; k <= b.end; ++k) out[size_t(k)] = fitLog10(out[size_t(k)]);
  return out;
}

// The panel both line fits show, and the slope tests.
ExampleResults linePanel(const LineFit& fit, const ExampleInputs& in) {
  // "P zero" tests the fitted slope against 0; "n" is stored as a double like every other number.
  ExampleResults out{{"a", fitNumber(fit.a)}, {"b", fitNumber(fit.b)}, {"r2", fitNumber(fit.r2)},
                     {"n", double(fit.n)}, {"P zero", double(testSlope(fit, 0.0f))}};
  // Only a fit against time carries an intercept at t = 0, so regression results never hold this
  // key.
  if (fit.againstTime) out["a from t = 0"] = fitNumber(fit.aAtZero);
  // The typed slope and the prediction point are optional, and their keys appear only when the
  // input names them.
  if (in.has("typed slope")) out["P typed"] = double(testSlope(fit, float(in.number("typed slope"))));
  if (in.has("predict at")) out["predicted"] = double(predictY(fit, in.number("predict at")));
  return out;
}

}  // namespace

QV_HELP_EXAMPLE(regression_channels) {
  const ExampleBlock b = exampleBlock(in, "x channel");
  const int yChannel = in.integer("y channel");
  const std::string& model = in.text("model");
  // The model's code is its position in the popup; code 1 logs Y only, code 2 logs X only and code
  // 3 logs both.
  const int16_t m = model == "Linear (least-squares)" ? 0
                    : model == "Linear X, Log Y"       ? 1
                    : model == "Log X, Linear Y"       ? 2
                    : model == "Log X, Log Y"          ? 3
                                                       : int16_t(-1);
  if (m < 0) throw ExampleInputError{"no model \"" + model + "\""};
  // For example, "Log X, Linear Y" gives m = 2, so X is logged here and the Y copy on the next
  // line is not.
  const auto x = loggedCopy(exampleChannel(b.channel), b, m == 2 || m == 3);
  const auto y = loggedCopy(exampleChannel(yChannel), b, m == 1 || m == 3);
  // Both channels use the x channel's block limits and no case filters, and the fit receives
  // values that are already logged.
  LineFit fit = fitBetween(x, y, b.begin, b.end, CaseFilters{});
  // The model code is set after the fit; only the panel sees it, not the arithmetic.
  fit.model = m;
  return linePanel(fit, in);
}

QV_HELP_EXAMPLE(slope_time) {
  const ExampleBlock b = exampleBlock(in);
  // Without a "log" input, Y stays linear.
  const bool logY = exampleYes(in, "log", false);
  const auto y = loggedCopy(exampleChannel(b.channel), b, logY);
  // The time step comes from the recording's sample interval, converted to the chosen unit.
  const float dt = timeStep(exampleInterval(), fitTimeUnit(in.text("unit")));
  LineFit fit = fitAgainstTime(y, b.begin, b.end, CaseFilters{}, dt);
  // The code 1 matches "Linear X, Log Y" above, since only Y can be logged against time.
  fit.model = logY ? 1 : 0;
  return linePanel(fit, in);
}

QV_HELP_EXAMPLE(polynomial) {
  const ExampleBlock b = exampleBlock(in, "x channel");
  // Any non-finite value shows as "**" in place of a number.
  const auto shown = [](double v) { return std::isfinite(v) ? rt::PSstr(v) : std::string("**"); };
  const PolynomialFit p =
      fitPolynomial(exampleChannel(b.channel), exampleChannel(in.integer("y channel")), b.begin, b.end,
                    in.integer("degree"));
  ExampleResults out{{"N", double(p.n)},
                     {"mean X", shown(p.meanX) + " \u00b1 " + shown(p.sdX)},
                     {"mean Y", shown(p.meanY) + " \u00b1 " + shown(p.sdY)}};
  // A refused fit reports only N, the means and the refusal text, with no coefficients.
  if (!p.fitted()) {
    out["refused"] = p.refused;
    return out;
  }
  // The coefficients run from c0 to c<degree>, which is degree + 1 entries.
  for (int k = 0; k <= p.degree; ++k) out["c" + std::to_string(k)] = shown(p.power[size_t(k)]);
  out["variance"] = shown(p.variance);
  out["r2"] = shown(p.r2);
  // The typed X passes through float before evaluation, so the polynomial is evaluated at the
  // single-precision value.
  if (in.has("X typed")) out["Y"] = "Y = " + shown(p.at(double(float(in.number("X typed")))));
  return out;
}

QV_HELP_EXAMPLE(asymptote) {
  const ExampleBlock b = exampleBlock(in);
  const auto v = exampleChannel(b.channel);
  // The search is bounded by the block's own lowest and highest values.
  const ValueRange range = blockValueRange(v, b.begin, b.end);
  const AsymptoteFit a = searchAsymptote(v, b.begin, b.end, range.min, range.max, in.integer("iterations"));
  // When the search finds nothing, only these two keys are returned.
  if (!a.found()) return {{"asymptote", std::string("none")}, {"refused", a.refused}};
  const auto shown = [](double x) { return std::isfinite(x) ? StringFormatter(float(x)) : std::string("**"); };
  // The change popup's items by their words.
  const std::string& change = in.text("change");
  // The item is the 1-based position in the popup, so "10 %" gives 3; 0 means no match.
  int item = 0;
  const char* const items[] = {"1 %", "5 %", "10 %", "25 %", "33 %", "50 %", "67 %", "75 %", "90 %", "95 %", "99 %"};
  for (int k = 0; k < 11; ++k)
    if (change == items[k]) item = k + 1;
  if (!item) throw ExampleInputError{"no change \"" + change + "\""};
  const int16_t unit = fitTimeUnit(in.text("unit"));
  // The rate is derived from the fit's b, the sample interval, the time unit and the chosen
  // fraction of change.
  const AsymptoteRate r = asymptoteRate(a.b, exampleInterval(), unit, lnRemainingOf(item));
  // A rate of 0.99999 or more prints as " > .99999", and a non-finite rate prints as "**".
  const std::string rate = !std::isfinite(r.rate) ? std::string("**") : r.rate < 0.99999 ? shown(r.rate) : " > .99999";
  // The S.D. is |(1 − r2)·A|; for example, A = 50 and r2 = 0.98 give 1.0, while C.D. gives 98%.
  return {{"asymptote", shown(a.A)},
          {"S.D.", "\u00b1 " + shown(std::fabs((1.0 - a.r2) * a.A))},
          {"C.D.", shown(a.r2 * 100.0) + "% "},
          {"rate constant", rate + rateSuffix(unit)},
          {"time", shown(r.time) + durationSuffix(unit)}};
}

// Time Integration and Selective Integration: the limits as the fields hold them (the field
// after ≥ first).
QV_HELP_EXAMPLE(time_integration) {
  const ExampleBlock b = exampleBlock(in);
  const std::string& mode = in.text("mode");
  TimeIntArgs a;
  // Only the codes 0 and 2 are accepted here; mode 1 is the event count below.
  a.mode = mode == "Time Integration" ? 0 : mode == "Selective Integration" ? 2 : int16_t(-1);
  if (a.mode < 0) throw ExampleInputError{"no mode \"" + mode + "\""};
  // field101 holds the lower limit and field103 the upper one.
  a.field101 = float(in.number("at least"));
  a.field103 = float(in.number("at most"));
  a.first = b.begin;
  a.last = b.end;
  a.interval = exampleInterval();
  // When no unit is given, minutes are used.
  a.unit = exampleTimeUnit(in.text("unit"), kUnitMinutes);
  const TimeIntRecord r = DoTIMEINT(exampleChannel(b.channel), a);
  // The value is narrowed to float before the test, so a double beyond float range also shows
  // "**".
  const bool finite = std::isfinite(float(r.value));
  // The unit suffix is added only for Time Integration, and the "%" only for Selective
  // Integration.
  return {{"result", finite ? StringFormatter(float(r.value)) + (a.mode == 0 ? integrationUnitText(a.unit) : "")
                            : std::string("**")},
          {"percentage", r.percent ? StringFormatter(float(*r.percent)) + (a.mode == 0 ? " " : " %") : "**"}};
}

QV_HELP_EXAMPLE(event_count) {
  const ExampleBlock b = exampleBlock(in);
  TimeIntArgs a;
  // Mode 1 makes the same routine count events instead of integrating.
  a.mode = 1;
  a.field101 = float(in.number("positive at least"));
  a.field103 = float(in.number("negative at most"));
  a.first = b.begin;
  a.last = b.end;
  a.interval = exampleInterval();
  const bool countAll = exampleYes(in, "count all", true);
  // A minimum duration applies only when not counting all; for example, "count all" = No with
  // "longer than" 30 uses 30 seconds.
  a.useMinimum = !countAll && in.has("longer than");
  a.minimumSeconds = a.useMinimum ? in.number("longer than") : 0.0;
  const EventCount c = DoTIMEINT(exampleChannel(b.channel), a).events;
  ExampleResults out;
  // Positive and negative events share one loop, with s pointing at each set of counts in turn.
  for (const auto& [name, s] : {std::pair{std::string("positive"), &c.positive}, std::pair{std::string("negative"), &c.negative}}) {
    // When no event was timed, every statistic shows "**".
    const auto stat = [&](double v) { return s->timed.empty() ? std::string("**") : rt::PSstr(v); };
    // "count all" reports s->all; otherwise count() gives the number that passed the duration
    // filter.
    out[name + " events"] = double(countAll ? s->all : s->count());
    out[name + " mean"] = stat(s->mean);
    out[name + " S.D."] = stat(s->sd);
    out[name + " min"] = stat(s->min);
    out[name + " max"] = stat(s->max);
  }
  return out;
}
