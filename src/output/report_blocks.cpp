/*
 * Builds the text blocks a report is made of: the heading with the case range and elapsed time,
 * the closing rule, the range statistics, the pair-time statistics and the line-fit statistics.
 * Each block takes a ReportInputs and returns a string for the caller to join. PRINTbSTATS gets
 * its numbers through statisticsOf, and for the pair-differences code it appends PRINTtSTATS.
 * Clicked-points reports leave out the case range and the clock lines.
 */
#include "output/report_blocks.h"

#include <cmath>

#include "core/command_table.h"
#include "core/output_state.h"
#include "core/shown_case.h"
#include "output/result_text.h"
#include "output/stats_text.h"

namespace qv {

namespace {

bool clickedPoints(int16_t code) {
  const Report* r = reportOf(code);
  return r && r->text == TextReport::ClickedPoints;
}

std::string clockAt(const ReportInputs& in, double kase) {
  return MakeTimeString(clockMinutes(kase, in.interval, in.startMinutes));
}

}  // namespace

std::string PrintHeading(const ReportInputs& in, bool withChannel, std::string_view title) {
  const int d = in.significantFigures;
  std::string s = "  " + std::string(title);
  if (withChannel) s += ", CHANNEL" + blankedNumber(in.ch) + ":  " + in.label(in.ch);
  s += "\n";
  // Clicked points stop after the title line, with no case range or elapsed time.
  if (clickedPoints(in.AnalysisCode)) return s;
  const int64_t first = in.BeginBlock, last = in.EndBlock;
  // Blanks between the words and the case numbers, which would otherwise read as one word.
  s += "    Cases " + wholeNumber(shownCase(first)) + " to " + wholeNumber(shownCase(last)) + " (total " +
       wholeNumber(last - first + 1) + "): " + " elapsed time";
  // Elapsed time spans last − first intervals. Cases 0 to 1200 at 0.5 s give 600 s, which prints
  // in seconds; one case more gives 600.5 s, which prints as 10.0083 min.
  const double t = double(last - first) * in.interval;
  if (std::isfinite(t) && t > 600.0)
    s += reportNumber(t / 60.0, d) + " min";
  else
    s += reportNumber(t, d) + " sec";
  return s;
}

std::string PRINTLINE() { return repeated(kEmDash, 80) + "\n"; }

std::string reportIntegratedTotal(const ReportInputs& in) {
  const int16_t unit = clickedPoints(in.AnalysisCode) ? kUnitNone : in.IntegrationUnit;
  const BlockStats st = statisticsOf(in).stats;
  // A negative count is taken as 0, so the sum mean × n is then 0.
  const int32_t n = st.n > 0 ? st.n : 0;
  const IntegratedTotal t = integratedTotal(st.mean * double(n), n, in.scaling, in.interval, unit);
  // A total that is not valid prints as "**".
  return t.valid ? reportNumber(t.total, in.significantFigures) : "**";
}

std::string PRINTbSTATS(const ReportInputs& in) {
  const int d = in.significantFigures;
  const ResultScaling& sc = in.scaling;
  const StatisticsResult r = statisticsOf(in);
  const BlockStats& st = r.stats;
  std::string s;
  // The clock times of the range's first and last cases, the case numbers taken as singles as
  // the results window takes them.
  if (!clickedPoints(in.AnalysisCode))
    s += ", from" + clockAt(in, float(r.begin)) + "to" + clockAt(in, float(r.end)) + "\n";

  const bool any = st.n > 0;
  const double level = sc.level(st.mean);
  // The mean as the window shows it: rounded once, from the double, not first to the nearest
  // single (2450.33508 would print 2450.33 here and 2450.34 in the window).
  s += "     Mean = " + (any ? reportNumber(level, d) : std::string("no valid cases")) +
       "     N = " + wholeNumber(any ? st.n : 0) + "\n";

  // S.D., C.V. and S.E. print only from three cases on. C.V. is NaN for a zero level, and S.E. is
  // S.D./√n, so an S.D. of 4 over 16 cases gives 1.
  if (st.n > 2) {
    const double sd = sc.spread(st.sd);
    const double cv = level != 0.0 ? std::fabs(sd * 100.0 / level) : NAN;
    s += "     S.D. = " + reportNumber(sd, d) + "     C.V. = " + reportNumber(cv, 4) +
         "%       S.E. = " + reportNumber(sd / std::sqrt(double(st.n)), d) + "\n";
  }

  // With no cases, both range limits are NaN.
  const double lo = any ? sc.level(st.min) : NAN, hi = any ? sc.level(st.max) : NAN;
  s += "      Range: " + reportNumber(lo, d) + " to " + reportNumber(hi, d) +
       "     integrated total = " + reportIntegratedTotal(in) + "\n";

  if (in.AnalysisCode == kCodePairDifferences) s += PRINTtSTATS(in);
  return s;
}

std::string PRINTtSTATS(const ReportInputs& in) {
  const int d = in.significantFigures;
  const double mean = in.tmFloat, sd = in.ts;
  std::string s = "         MEAN ELAPSED TIME = " + reportNumber(mean, d) + " sec\n";
  if (in.nrPoints > 2) {
    // C.V. is cut to three decimals, not rounded: sd 1 and mean 3 give 33.3333…, then 33333 after
    // truncation, then 33.333.
    const double cv = mean != 0.0 ? std::trunc(sd * 100.0 / mean * 1000.0) * 0.001 : NAN;
    s += "         S.D. = " + reportNumber(sd, d) + "     C.V. = " + reportNumber(cv, 4) +
         "%       S.E. = " + reportNumber(sd / std::sqrt(double(in.nrPoints)), d) + "\n";
  }
  s += "         time range:  " + reportNumber(in.tmi, d) + " to " + reportNumber(in.tma, d) +
       " sec\n";
  s += "         integrated total time = " +
       reportNumber(double(in.nrPoints > 0 ? in.nrPoints : 0) * mean, d) + " sec\n";
  return s;
}

std::string PRINTrSTATS(const ReportInputs& in) {
  const int d = in.significantFigures;
  std::string s = "      from" + clockAt(in, in.BeginBlock) + "to" + clockAt(in, in.EndBlock) + "\n";
  // UseLogY picks the model line; any value but 1, 2 or 3 gives the plain straight line.
  const char* model = in.UseLogY == 1   ? "log(Y) = a + b*X"
                      : in.UseLogY == 2 ? "Y = a + b*log(X) "
                      : in.UseLogY == 3 ? "log(Y) = a + b*log(X) "
                                        : "Y = a + b*X";
  s += std::string("       Model: ") + model + "\n";
  s += "      value of a: " + reportNumber(in.ValueOfA, d) +
       "    slope (value of b): " + reportNumber(in.ValueOfB, d) + "\n";
  s += "      n = " + wholeNumber(in.nPoints) + "       r^2 = " + reportNumber(in.rsquared, d) + "\n";
  // The slope test never reports less than its lower bound, 0.00001: at the bound it is "<".
  auto probability = [d](float p) {
    return (p <= 0.00001f ? std::string(" <") : std::string()) + reportNumber(p, d);
  };
  s += "     P(slope = 0) is " + probability(in.SlopeZeroProb);
  s += "         P(slope = " + reportNumber(in.Pslope, d) + ") is " + probability(in.SlopeTestProb) +
       "\n";
  return s;
}

}  // namespace qv
