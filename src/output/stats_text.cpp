/*
 * Turns the shared statistics of an analysis into the texts of a report: case numbers become clock
 * times, sample counts become durations and spans in the integration unit, and sums become
 * integrated totals. publishedStatsTextInput gathers the shared statistics, the slot's recording
 * interval and start, and the channel's scaling into one StatsTextInput, which composeStatsText
 * turns into strings. Any non-finite number prints as "**". In closed-chamber runs the mean is
 * replaced by an O2 uptake or CO2 output rate, and no integrated total is given.
 */
#include "output/stats_text.h"

#include <cmath>

#include "core/case_time.h"
#include "core/closed_chamber.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/respirometry_settings.h"
#include "core/text_format.h"
#include "core/output_state.h"
#include "runtime/numtext.h"
#include "core/stats_state.h"
#include "plot/data_bar_texts.h"

namespace qv {

namespace {

// "**" marks numbers that are undefined, such as the result of a division by zero.
std::string numberText(double x) { return std::isfinite(x) ? rt::PSstr(x) : "**"; }

// Interval over the unit's seconds: the factor from a sum of samples to the total.
std::optional<double> unitFactor(double intervalSeconds, int16_t unit) {
  // With no unit, a total is a plain sum of samples, so the interval does not matter.
  if (unitIsNone(unit)) return 1.0;
  // For example, a 2 s interval in minutes gives 2/60 ≈ 0.0333. A missing or non-positive interval
  // gives no factor, and callers then print "**" or "".
  if (!std::isfinite(intervalSeconds) || intervalSeconds <= 0.0) return std::nullopt;
  return intervalSeconds / unitSeconds(unit);
}

}  // namespace

double clockMinutes(double kase, double intervalSeconds, double startMinutes) {
  return caseSeconds(kase, intervalSeconds) / 60.0 + startMinutes;
}

// For example, 1500 minutes becomes 60 after the whole day is taken off, the clock of 1:00. The
// two trailing spaces keep the time apart from the "to" that follows it in composeStatsText.
std::string MakeTimeString(double minutes) {
  if (!std::isfinite(minutes)) return "**";
  // The clock the data bar shows for the same time, so that a report or a row names the time
  // the plot's readout gives: midnight is 0:00:00 of the next day, never 24:00:00 of the day
  // before. Whole days are taken off first, so that any time of a long recording has its clock.
  return plot::clockText(std::fmod(minutes, 1440.0)) + "  ";
}

// Any unit not listed counts as seconds. The two no-unit kinds give 0, so callers test unitIsNone
// before dividing, as unitFactor does.
double unitSeconds(int16_t unit) {
  switch (unit) {
    case kUnitMinutes: return 60.0;
    case kUnitHours: return 3600.0;
    case kUnitDays: return 86400.0;
    case kUnitNone:
    case kUnitNoneArea: return 0.0;
    default: return 1.0;
  }
}

bool unitIsNone(int16_t unit) { return unit == kUnitNone || unit == kUnitNoneArea; }

std::string Duration::text() const {
  return std::isfinite(value) ? StringFormatter(float(value)) + unit : "**";
}

// n samples span n-1 intervals. For example, n=31 at 2 s gives 60 s, which is 1 in minutes; n ≤ 1
// gives 0.
Duration elapsedDuration(int32_t n, double intervalSeconds, int16_t unit) {
  Duration d;
  const double seconds = double(n > 1 ? n - 1 : 0) * intervalSeconds;
  d.overTenMinutes = seconds > 600.0;
  switch (unit) {
    case kUnitMinutes: d.value = seconds / 60.0; d.unit = " min"; break;
    case kUnitHours: d.value = seconds / 3600.0; d.unit = " hours"; break;
    case kUnitDays: d.value = seconds / 86400.0; d.unit = " days"; break;
    default: d.value = seconds; d.unit = " sec"; break;
  }
  return d;
}

std::string IntegratedTotal::text() const { return valid ? numberText(total) : "**"; }

// The addend applies once per sample, so it is converted by the same unit factor as the sum. For
// example, factor 2, addend 1, unscaled 100, n=30, 1 s interval in minutes: 200 + 30/60 = 200.5. A
// negative n counts as 0.
IntegratedTotal scaleIntegratedTotal(double unscaledTotal, int32_t n, const ResultScaling& scaling,
                                     double intervalSeconds, int16_t unit) {
  IntegratedTotal t;
  t.nPoints = n > 0 ? n : 0;
  const std::optional<double> k = unitFactor(intervalSeconds, unit);
  if (!k) {
    t.valid = false;
    return t;
  }
  t.total = scaling.factor * unscaledTotal + scaling.addend * double(t.nPoints) * *k;
  t.valid = std::isfinite(t.total);
  return t;
}

IntegratedTotal integratedTotal(double sumOfValues, int32_t n, const ResultScaling& scaling,
                                double intervalSeconds, int16_t unit) {
  const std::optional<double> k = unitFactor(intervalSeconds, unit);
  // When no factor exists, the 0 passed here does not matter, because scaleIntegratedTotal finds
  // the same missing factor and marks the total invalid.
  return scaleIntegratedTotal(k ? sumOfValues * *k : 0.0, n, scaling, intervalSeconds, unit);
}

namespace {

std::string plainNumber(double x, int digits) {
  std::string t = rt::PSstr(x, digits);
  // Drops one leading space from PSstr's text so the number reads inside a phrase.
  return !t.empty() && t[0] == ' ' ? t.substr(1) : t;
}

std::string samplesText(int32_t n) { return plainNumber(double(n > 0 ? n : 0), 10) + (n == 1 ? " sample" : " samples"); }

// n x interval in the unit, with the unit's word; "" when the unit has no seconds to count.
std::string spanInUnit(int32_t n, double intervalSeconds, int16_t unit, int digits) {
  if (!unitFactor(intervalSeconds, unit)) return "";
  const char* word = unit == kUnitMinutes ? " min" : unit == kUnitHours ? " hours" : unit == kUnitDays ? " days" : " sec";
  return plainNumber(double(n > 0 ? n : 0) * intervalSeconds / unitSeconds(unit), digits) + word;
}

}  // namespace

// For example, 30 samples at 2 s in minutes reads "30 samples x 2 sec = 1 min". The result is
// empty when the interval cannot be converted.
std::string integratedSpanText(int32_t n, double intervalSeconds, int16_t unit) {
  if (unitIsNone(unit)) return samplesText(n);
  const std::string span = spanInUnit(n, intervalSeconds, unit, rt::gFBFloatMaxDigits);
  if (span.empty()) return "";
  return samplesText(n) + " x " + plainNumber(intervalSeconds, rt::gFBFloatMaxDigits) + " sec = " + span;
}

std::string integratedSpanShort(int32_t n, double intervalSeconds, int16_t unit) {
  if (unitIsNone(unit)) return "over " + samplesText(n);
  if (!unitFactor(intervalSeconds, unit)) return "";
  // In the unit that reads as a plain number: a span of seconds is no small fraction of a day.
  const double seconds = double(n > 0 ? n : 0) * intervalSeconds;
  // The unit is seconds below 10 minutes, minutes below 10 hours, and hours below 48 hours,
  // otherwise days. For example, 30 samples at 30 s make 900 s, which gives "over 15 min".
  const int16_t readable = seconds < 600 ? kUnitSeconds : seconds < 36000 ? kUnitMinutes : seconds < 172800 ? kUnitHours : kUnitDays;
  return "over " + spanInUnit(n, intervalSeconds, readable, 4);
}

std::optional<double> closedSystemRate(double mean, const ClosedSystem& gas) {
  // The mean and the gas fractions are percents and become fractions here. Gas type 1 gives O2
  // uptake; any other type gives CO2 output, which needs a nonzero RQ.
  const double m = mean * 0.01;
  const ChamberGas g{double(gas.FiO2) * 0.01, double(gas.FiCO2) * 0.01, double(gas.RQ)};
  double q;
  if (gas.gasType == 1)
    q = chamberO2Uptake(gas.STPfactor, m, 0.0, gas.absorbCO2upstream ? ChamberCO2::Absorbed : ChamberCO2::FromRQ, g);
  else if (gas.RQ != 0.0f)
    q = chamberCO2OutputFromRQ(gas.STPfactor, m, g);
  else
    return std::nullopt;
  if (!std::isfinite(q)) return std::nullopt;
  return q;
}

StatsText composeStatsText(const StatsTextInput& in) {
  StatsText out;
  const ResultScaling& s = in.scaling;

  // The clock line appears for codes of 1 and up, or whenever the first case is nonzero.
  if (in.analysisCode >= 1 || in.firstCase != 0.0f) {
    const double interval = in.intervalSeconds;
    out.clockLine = "       from" +
                    MakeTimeString(clockMinutes(in.firstCase, interval, in.startMinutes)) + "to" +
                    MakeTimeString(clockMinutes(in.lastCase, interval, in.startMinutes));
  }

  // Row 6 and negative codes get no duration.
  const bool timed = in.row != 6 && in.analysisCode >= 0;
  out.n = std::to_string(in.n > 0 ? in.n : 0);
  if (timed) out.duration = elapsedDuration(in.n, in.intervalSeconds, in.unit).text();

  // With no points, only the clock line, the count and the duration are filled in; every other
  // text stays empty.
  if (in.n < 1) {
    out.noValidCases = true;
    out.mean = "no valid cases";
    return out;
  }

  if (in.closedSystem) {
    const std::optional<double> q = closedSystemRate(in.mean, *in.closedSystem);
    out.mean = q ? numberText(s.level(*q)) + " ml/min" : "**";
  } else {
    out.mean = numberText(s.level(in.mean));
  }

  // SD, CV and SE need at least 3 points. For example, sd 2 at level 40 gives a CV of 5 %, and
  // n=16 gives an SE of 0.5. CV is "**" when the level is 0.
  if (in.n >= 3) {
    const double sd = s.spread(in.sd);
    const double level = s.level(in.mean);
    out.sd = numberText(sd);
    const double cv = std::fabs(100.0 * sd / level);
    out.cv = level != 0.0 && std::isfinite(cv) ? StringFormatter(float(cv)) + " %" : "**";
    out.se = numberText(sd / std::sqrt(double(in.n)));
  }

  out.range = numberText(s.level(in.min)) + "  to " + numberText(s.level(in.max));

  // A closed-chamber mean is a rate, so no total is integrated from it.
  if (in.withIntegratedTotal && !in.closedSystem) {
    // mean × n rebuilds the sum of the values.
    const IntegratedTotal t =
        integratedTotal(in.mean * double(in.n), in.n, s, in.intervalSeconds, in.unit);
    out.integratedTotal = t.text();
    if (t.valid) out.integratedSpan = integratedSpanShort(t.nPoints, in.intervalSeconds, in.unit);
    out.nPoints = t.nPoints;
  }
  return out;
}

// Reads the shared statistics globals. An out-of-range slot leaves the interval and start as
// StatsTextInput has them, and only the first STPfactor entry is used.
StatsTextInput publishedStatsTextInput(int slot, int channel) {
  StatsTextInput in;
  in.n = nrPoints;
  in.mean = meanValue;
  in.sd = StandardDeviation;
  in.min = mi;
  in.max = ma;
  in.firstCase = x1float;
  in.lastCase = SecondXvalue;
  if (slot >= 0 && slot < kSlots) {
    in.intervalSeconds = recording(slot).info.interval;
    in.startMinutes = recording(slot).info.start;
  }
  in.analysisCode = AnalysisCode;
  in.row = row;
  in.unit = IntegrationUnit;
  in.scaling = scalingFor(channel);
  if (DoConstantVolume) {
    ClosedSystem gas;
    gas.gasType = GasType;
    gas.absorbCO2upstream = AbsorbCO2upstream != 0;
    gas.FiO2 = FiO2;
    gas.FiCO2 = FiCO2;
    gas.RQ = RQ;
    gas.STPfactor = STPfactor[0];
    in.closedSystem = gas;
  }
  return in;
}

}  // namespace qv
