/*
 * Turns a ReportInputs into the text of a report and decides what a report does on the open route.
 * textReport picks a writer by the command table's report kind for the code. Each writer joins the
 * heading, its own lines and the closing rule from the report blocks. draftPrint first checks that
 * the code has a report and some valid cases, then builds either a spreadsheet row with
 * PRINTTABFILE or the text report, and counts the result with countResult. Nothing here writes to
 * a file: the functions return text and flags for the caller.
 */
#include "output/report_writer.h"

#include <cmath>

#include "core/command_table.h"
#include "core/output_state.h"
#include "core/shown_case.h"
#include "output/report_blocks.h"
#include "output/result_text.h"
#include "output/area_integral.h"
#include "output/stats_text.h"

namespace qv {

namespace {

// The statistics' range, where it is not the block (its limits set in the window).
std::string limitsLine(const ReportInputs& in, int32_t begin, int32_t end) {
  // Empty when the range is the whole block; otherwise the count is end − begin + 1, taken in 64
  // bits, so begin 10 and end 19 give N = 10.
  if (begin == in.BeginBlock && end == in.EndBlock) return "";
  return "begin at:" + wholeNumber(shownCase(begin)) + "    end at:" + wholeNumber(shownCase(end)) +
         "   N = " + wholeNumber(int64_t(end) - begin + 1) + "\n";
}

// The heading of a code's report, as the command table names it.
const char* headingOf(int16_t code) {
  const Report* r = reportOf(code);
  // A code the table lacks, or one with no title, gives an empty heading.
  return r && r->title ? r->title : "";
}

// Descriptive Stats: the heading, the statistics' range where it is not the block, the statistics.
std::string statisticsReport(const ReportInputs& in, const StatisticsResult& r) {
  return PrintHeading(in, true, headingOf(in.AnalysisCode)) + limitsLine(in, r.begin, r.end) + PRINTbSTATS(in) +
         PRINTLINE();
}

// An interval scan: the heading, the window found and the channel scanned, the statistics.
std::string scanReport(const ReportInputs& in, const ScanResult& r) {
  const int d = in.significantFigures;
  std::string s = PrintHeading(in, true, headingOf(in.AnalysisCode));
  // The last case is first + points − 1 and the span is points − 1 intervals, so 101 points at
  // 0.01 s give 1 sec.
  s += " at cases " + wholeNumber(shownCase(r.first)) + " to " + wholeNumber(shownCase(int64_t(r.first) + r.points - 1)) +
       " (" + reportNumber(in.interval * (double(r.points) - 1.0), d) + " sec )  \n";
  // The statistics block's time line follows on this line, after the scanned channel's name.
  s += "    Scan is based on channel" + blankedNumber(r.channel) + ":  " + in.label(r.channel);
  return s + PRINTbSTATS(in) + PRINTLINE();
}

std::string waveformReport(const ReportInputs& in) {
  const int d = in.significantFigures;
  std::string s = PrintHeading(in, true, headingOf(in.AnalysisCode)) + "\n";
  // nPeaks peaks bound nPeaks − 1 cycles.
  s += "   PERIOD [" + wholeNumber(int64_t(in.nPeaks) - 1) + " cycles ]: " + reportNumber(in.P, d) +
       " " + std::string(kPlusMinus) + reportNumber(in.StandardDeviation, d) + " sec\n";
  // Frequency comes from the mean period: P = 0.5 s gives 2 Hz and 120 per min.
  s += "       = " + reportNumber(1.0 / in.P, d) + " Hz or" + reportNumber(60.0 / in.P, d) +
       " per min\n";
  s += "   AMPLITUDE [" + reportNumber(in.dn, d) + " amplitudes, peak to " +
       (in.FloatA == 1 ? "prior" : "following") + " valley ]: ";
  // The mean amplitude dw/dn is shown only when more than one amplitude and more than one valley
  // were counted.
  if (in.dn > 1 && in.vn > 1) s += " " + reportNumber(in.dw / in.dn, d);
  if (in.dn > 1) {
    // Sample variance from the sums is (Σx² − (Σx)²/n)/(n − 1). Amplitudes 2 and 4 give (20 −
    // 36/2)/1 = 2, an S.D. of 1.414; a negative variance prints NaN.
    const double variance = (in.ds - in.dw * in.dw / in.dn) / (in.dn - 1);
    s += " +/-" + reportNumber(variance >= 0.0 ? std::sqrt(variance) : NAN, d);
  }
  return s + "\n" + PRINTLINE();
}

// TimeUnits 1, 2 and 3 give minutes, hours and days; any other value is seconds.
const char* timeUnitWord(int16_t TimeUnits) {
  switch (TimeUnits) {
    case 3: return "days";
    case 2: return "hours";
    case 1: return "minutes";
    default: return "seconds";
  }
}

// Both no-unit codes read "none", and any unit not listed is seconds.
const char* integrationUnitWord(int16_t unit) {
  switch (unit) {
    case kUnitDays: return "days";
    case kUnitHours: return "hours";
    case kUnitMinutes: return "minutes";
    case kUnitNone:
    case kUnitNoneArea: return "none";
    default: return "seconds";
  }
}

std::string regressionReport(const ReportInputs& in) {
  std::string s;
  // Slope against time names the analysed channel in the heading. The regression names both
  // channels in its title and leaves the channel suffix out.
  if (in.AnalysisCode == kCodeSlopeVsTime) {
    s = PrintHeading(in, true, std::string("SLOPE VERSUS TIME in ") + timeUnitWord(in.TimeUnits));
  } else {
    s = PrintHeading(in, false,
                     " REGRESSION of channel" + blankedNumber(in.MainDataChannel) + ", " +
                         in.label(in.MainDataChannel) + "     against channel" +
                         blankedNumber(in.SecondChannel) + ", " + in.label(in.SecondChannel)) +
        "\n";
  }
  return s + PRINTrSTATS(in) + PRINTLINE();
}

// A fraction in percent with three digits; "**" where there is none, as the window shows it.
std::string percentText(double percent) {
  return std::isfinite(percent) ? reportNumber(percent, 3) + "%" : std::string("**");
}

std::string limitsReport(const ReportInputs& in) {
  const int d = in.significantFigures;
  const int16_t code = in.AnalysisCode;
  std::string s = PrintHeading(in, true, headingOf(code)) + "\n";
  s += "       upper limit: " + reportNumber(in.ma, d) + "       lower limit: " +
       reportNumber(in.mi, d) + "\n";
  // For time within limits, meanValue holds the time and StandardDeviation the percent; for the
  // other limit codes they hold the sum between limits and its percent.
  if (code == kCodeTimeIntegration) {
    const char* unit = in.IntegrationUnit == kUnitDays      ? " days"
                       : in.IntegrationUnit == kUnitHours   ? " hours"
                       : in.IntegrationUnit == kUnitMinutes ? " minutes"
                                                            : " seconds";
    s += "    time within limits:" + reportNumber(in.meanValue, d) + unit + "\n";
    s += "    fraction of total time:" + percentText(in.StandardDeviation) + "\n";
  } else if (code == kCodeEventCounter) {
    // The event counter's fields are already text and are joined as they stand.
    const EventCounterFields& e = in.events;
    s += "     'positive ' events (above upper limit): " + e.positiveEvents + "\n";
    s += "        'positive ' mean: " + e.positiveMean + "  SD: " + e.positiveSD + "\n";
    s += "               minimum: " + e.positiveMinimum + "     maximum: " + e.positiveMaximum + "\n";
    s += "     'negative ' events (below lower limit): " + e.negativeEvents + "\n";
    s += "        'negative ' mean: " + e.negativeMean + "  SD: " + e.negativeSD + "\n";
    s += "               minimum: " + e.negativeMinimum + "     maximum: " + e.negativeMaximum + "\n";
  } else {
    s += "    " + std::string(kSummation) + " (data between limits): " + reportNumber(in.meanValue, d) +
         "\n";
    s += "    fraction of total:" + percentText(in.StandardDeviation) + "\n";
  }
  return s + PRINTLINE();
}

std::string asymptoteReport(const ReportInputs& in) {
  const int d = in.significantFigures;
  std::string s = PrintHeading(in, true, headingOf(in.AnalysisCode)) + "\n";
  s += "    1st order approximation = " + reportNumber(in.sumy2, d) + "\n";
  s += "    C.D. (" + blankedNumber(in.nrPoints) + " iterations ) = " + reportNumber(in.meanValue, d) +
       "%\n";
  const char* unit = in.TimeUnits == 3 ? "day" : in.TimeUnits == 2 ? "hour" : in.TimeUnits == 1 ? "minute" : "second";
  const double factor = in.TimeUnits == 3 ? 86400.0 : in.TimeUnits == 2 ? 3600.0 : in.TimeUnits == 1 ? 60.0 : 1.0;
  // The per-sample slope b becomes a rate per time unit: b / interval is per second, then times
  // 60, 3600 or 86400. For example, b = −0.001 at 0.5 s in minutes gives −0.12.
  const double k = in.interval != 0.0 ? factor * in.ValueOfB / in.interval : NAN;
  s += "    Slope of ln-transformed data: " + reportNumber(k, d) + "\n";
  // Fractional change is 1 − e^k, so k = −0.12 gives about 0.113.
  std::string rate = reportNumber(1.0 - std::exp(k), d);
  // A rate whose text rounds to " 1" prints as " > .999999" instead.
  if (rate == " 1") rate = " > .999999";
  s += std::string("    Rate constant (fractional change per ") + unit + "): " + rate + "\n";
  static const char* const kPercent[] = {"", "1", "5", "10", "25", "33", "50", "67", "75", "90", "95"};
  // SlopeID 1 to 10 picks the percent from the table; any other value reads 99.
  const char* p = in.SlopeID >= 1 && in.SlopeID <= 10 ? kPercent[in.SlopeID] : "99";
  s += std::string("    Time for ") + p + "% change: " +
       reportNumber(k != 0.0 ? in.slope / k : NAN, d) + " " + unit + "s\n";
  return s + PRINTLINE();
}

std::string polynomialReport(const ReportInputs& in) {
  // With no fit on show, the report is the closing rule alone.
  if (in.polyCoefficients.empty()) return PRINTLINE();
  const int d = in.significantFigures;
  std::string s = PrintHeading(in, true, headingOf(in.AnalysisCode)) + "\n";
  s += "    'X ' Channel: " + in.label(in.MainDataChannel) + "\n";
  s += "    'Y ' Channel: " + in.label(in.SecondChannel) + "\n";
  s += "   r-squared = " + reportNumber(in.polyR2, d) + "\n";
  s += " Model:  Y = " + reportNumber(in.polyCoefficients[0], d) + "\n";
  // One line is added per term, from X^1 up to the degree.
  for (size_t i = 1; i < in.polyCoefficients.size(); ++i)
    s += "          + X^" + std::to_string(i) + " * " + reportNumber(in.polyCoefficients[i], d) + "\n";
  return s + PRINTLINE();
}

std::string areaReport(const ReportInputs& in) {
  const int d = in.significantFigures;
  std::string s = PrintHeading(in, true,
                               std::string("INTEGRATION;  timebase is ") +
                                   integrationUnitWord(in.IntegrationUnit)) +
                  "\n";
  s += "      Baseline is ";
  // Modes 118 to 121 each name their baseline; any other mode reads zero.
  switch (in.IntegrationMode) {
    case 118: s += "block start: " + reportNumber(in.baselineAtBegin, d); break;
    case 119: s += "block end: " + reportNumber(in.baselineAtEnd, d); break;
    case 120:
      s += "linear between" + reportNumber(in.baselineAtBegin, d) + " and" +
           reportNumber(in.baselineAtEnd, d);
      break;
    case 121: s += "user-set at " + in.userBaseline; break;
    default: s += "zero"; break;
  }
  // The averaged range is listed only when it differs from the block.
  s += "\n" + limitsLine(in, in.BeginAverage, in.EndAverage);
  const double total = scaledIntegral(in.meanValue, in.nrPoints, in.scaling, in.IntegrationMode,
                                      in.IntegrationUnit, in.interval);
  // A non-finite total prints as "**".
  s += "      integrated total is: " + (std::isfinite(total) ? reportNumber(total, d) : std::string("**")) + "\n";
  // The elapsed time of the heading runs from the first case to the last; the total covers one
  // interval more, each sample's own.
  if (const std::string span = integratedSpanText(in.nrPoints, in.interval, in.IntegrationUnit); !span.empty())
    s += "      over " + span + "\n";
  return s + PRINTLINE();
}

}  // namespace

std::string reportTitle(int16_t code) {
  const Report* r = reportOf(code);
  if (!r || !r->title) return "analysis " + std::to_string(code);
  std::string t = r->title;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

bool hasReport(int16_t code) {
  // Codes below Descriptive Stats never report; a code at or above it with no table entry counts
  // as having a report.
  if (code < kCodeDescriptiveStats) return false;
  const Report* r = reportOf(code);
  return !r || r->text != TextReport::None;
}

bool reportsStatistics(int16_t code) {
  const Report* r = reportOf(code);
  return r && r->statistics;
}

bool reportsNothing(const ReportInputs& in) {
  // Area integration needs at least one point and the statistics codes need a counted case; every
  // other code always reports something.
  if (in.AnalysisCode == kCodeAreaIntegration) return in.nrPoints < 1;
  return reportsStatistics(in.AnalysisCode) && statisticsOf(in).stats.n < 1;
}

std::string textReport(const ReportInputs& in) {
  const int16_t code = in.AnalysisCode;
  if (!hasReport(code)) return "";
  const Report* r = reportOf(code);
  // A code of 12 or more that no command declares: the closing rule alone.
  switch (r ? r->text : TextReport::RuleOnly) {
    case TextReport::BlockStatistics: return statisticsReport(in, in.statistics);
    case TextReport::Scan: return scanReport(in, in.scan);
    case TextReport::Waveform: return waveformReport(in);
    case TextReport::Regression: return regressionReport(in);
    case TextReport::WithinLimits: return limitsReport(in);
    case TextReport::Asymptote: return asymptoteReport(in);
    case TextReport::Polynomial: return polynomialReport(in);
    case TextReport::Area: return areaReport(in);
    case TextReport::ClickedPoints: return PrintHeading(in, true, headingOf(code)) + PRINTbSTATS(in) + PRINTLINE();
    case TextReport::None:
    case TextReport::RuleOnly: break;
  }
  return PRINTLINE();
}

ResultCount countResult(int16_t Nresults, bool written, bool lineComplete, int16_t screenWidth,
                        int16_t ch, int32_t BeginBlock, int32_t EndBlock) {
  ResultCount c;
  c.Nresults = Nresults;
  if (!written) return c;
  // A result counts only when its line is complete, and the count stops at INT16_MAX.
  if (lineComplete && Nresults < INT16_MAX) {
    c.Nresults = int16_t(Nresults + 1);
    c.counted = true;
  }
  // The status text in field18 is set only for screens 1100 pixels or wider, with cases shown from
  // 1, so block 0 to 99 reads 1 - 100.
  if (screenWidth >= 1100)
    c.field18 = blankedNumber(c.Nresults) + " saved; last = ch." + blankedNumber(ch) + "," +
                blankedNumber(int64_t(BeginBlock) + 1) + " -" + blankedNumber(int64_t(EndBlock) + 1);
  return c;
}

DraftPrintOutcome draftPrint(const ReportInputs& in, int16_t route, std::string_view selector,
                             const SpreadsheetOptions& options, const SpreadsheetLine& line,
                             int16_t Nresults, int16_t screenWidth, const SpreadsheetNotes& notes) {
  DraftPrintOutcome out;
  // These defaults stand when nothing is reported: the line's printed count and the old result
  // count.
  out.NResultsPrinted = line.NResultsPrinted;
  out.count.Nresults = Nresults;
  if (!hasReport(in.AnalysisCode)) return out;
  // With no valid cases the outcome is flagged, no text is produced and the count is unchanged.
  if (reportsNothing(in)) {
    out.noValidCases = true;
    return out;
  }
  out.reported = true;
  bool written = true, lineComplete = true;
  switch (route) {
    case kRouteSpreadsheet: {
      SpreadsheetRow row = PRINTTABFILE(in, options, line, selector, notes);
      written = row.written;
      lineComplete = row.lineComplete;
      out.text = std::move(row.text);
      out.NResultsPrinted = row.line.NResultsPrinted;
      // A row that was written but whose line is not complete leaves the line open for the next
      // report.
      out.lineOpen = written && !lineComplete;
      if (written) out.icon = ReportIcon::Disk;
      break;
    }
    case kRouteTextFile:
    case kRoutePrinter: {
      out.text = textReport(in);
      const Report* r = reportOf(in.AnalysisCode);
      const bool polynomial = r && r->text == TextReport::Polynomial;
      // Polynomial reports get no icon; otherwise the text file gets the disk icon and the printer
      // the page icon.
      if (!polynomial) out.icon = route == kRouteTextFile ? ReportIcon::Disk : ReportIcon::Page;
      break;
    }
    // Any other route is flagged as having no destination, and the count stays as given.
    default: out.noDestination = true; return out;
  }
  // The text routes always count as written and complete, so each of their reports adds one.
  out.count = countResult(Nresults, written, lineComplete, screenWidth, in.ch, in.BeginBlock, in.EndBlock);
  return out;
}

}  // namespace qv
