/*
 * Gathers what a report prints into a ReportInputs. publishedReportInputs copies a slot's
 * file-table facts and the shared results the last analysis left, adding code-specific fields only
 * for the code in AnalysisCode. statisticsOf then picks which statistics a range report uses:
 * Descriptive Stats and the scans take the result they handed over, with the values of an invalid
 * range zeroed, and every other code takes the shared mean, S.D., count and extremes. For the line
 * fits the slope test runs twice, at the fitted slope and at zero, and the shared slope is
 * restored afterwards.
 */
#include "output/report_inputs.h"

#include <cmath>

#include "core/filetable.h"
#include "core/curve_fit_state.h"
#include "core/fit_state.h"
#include "core/output_state.h"
#include "plot/plot_state.h"
#include "runtime/utf8.h"
#include "core/clicked_points_state.h"
#include "core/scan_state.h"
#include "core/stats_state.h"
#include "core/waveform_state.h"

namespace qv {

std::string ReportInputs::label(int channel) const {
  // A channel below 1 or past the stored labels gives an empty label, so channel 0 and any channel
  // the file lacks print nothing.
  if (channel < 1 || size_t(channel) >= labels.size()) return "";
  return rt::trimRight(labels[size_t(channel)]);
}

namespace {

// A range with no case counted reports no values: zeros, as the window shows them.
StatisticsResult asReported(StatisticsResult r) {
  if (!r.stats.valid()) {
    // Only the value fields are reset to those of a default BlockStats; n, begin, end and channel
    // stay as the analysis left them.
    const BlockStats none;
    r.stats.mean = none.mean;
    r.stats.sd = none.sd;
    r.stats.min = none.min;
    r.stats.max = none.max;
    r.stats.lastValue = none.lastValue;
  }
  return r;
}

}  // namespace

StatisticsResult statisticsOf(const ReportInputs& in) {
  const Report* r = reportOf(in.AnalysisCode);
  // This is checked before the command table, so Descriptive Stats always takes its own
  // handed-over result.
  if (in.AnalysisCode == kCodeDescriptiveStats) return asReported(in.statistics);
  if (r && r->text == TextReport::Scan) return asReported(in.scan.window);
  StatisticsResult s;
  s.stats.n = in.nrPoints;
  s.stats.mean = in.meanValue;
  s.stats.sd = in.StandardDeviation;
  s.stats.min = in.mi;
  s.stats.max = in.ma;
  s.begin = in.BeginAverage;
  s.end = in.EndAverage;
  s.channel = in.ch;
  return s;
}

ReportInputs publishedReportInputs(int slot, int channel) {
  ReportInputs in;
  in.AnalysisCode = AnalysisCode;
  in.ch = int16_t(channel);
  in.scaling = scalingFor(channel);
  // A slot out of range leaves the file facts at their defaults and the labels empty.
  if (slot >= 0 && slot < kSlots) {
    in.fileName = FileName[slot];
    in.StartDate = StartDate[slot];
    in.StartTime = StartTime[slot];
    in.interval = recording(slot).info.interval;
    in.startMinutes = recording(slot).info.start;
    in.mass = recording(slot).info.bodyMass;
    // The channel count is capped at kMaxChannels and a negative count becomes 0. The labels get
    // one extra entry because index 0 is unused, so 4 channels give 5 entries.
    const int n = nChannels[slot] < kMaxChannels ? nChannels[slot] : kMaxChannels;
    in.labels.assign(size_t(n > 0 ? n : 0) + 1, "");
    for (int k = 1; k <= n; ++k) in.labels[size_t(k)] = RetrieveLabelOf(slot, k);
  }
  in.BeginBlock = BeginBlock.inUse();
  in.EndBlock = EndBlock.inUse();
  in.meanValue = meanValue;
  in.StandardDeviation = StandardDeviation;
  in.nrPoints = nrPoints;
  in.nPoints = nPoints;
  in.mi = mi;
  in.ma = ma;
  in.x1float = x1float;
  in.SecondXvalue = SecondXvalue;
  in.BeginAverage = BeginAverage;
  in.EndAverage = EndAverage;
  in.IntegrationUnit = IntegrationUnit;
  in.statistics = LastStatistics;
  in.scan = LastScan;
  if (AnalysisCode == kCodeAreaIntegration) {
    in.IntegrationMode = LastAreaReport.mode;
    in.baselineAtBegin = LastAreaReport.baselineAtBegin;
    in.baselineAtEnd = LastAreaReport.baselineAtEnd;
    in.userBaseline = LastAreaReport.userBaseline;
  }
  if (AnalysisCode == kCodeEventCounter) in.events = LastEventFields;
  if (AnalysisCode == kCodeWaveform) {
    const WaveformRecord& w = LastWaveform;
    in.nPeaks = w.nPeaks;
    in.P = w.P;
    // The waveform's own S.D. replaces the shared one.
    in.StandardDeviation = float(w.sd);
    in.dn = w.dn, in.dw = w.dw, in.ds = w.ds, in.vn = w.vn, in.dxx = w.dxx;
    in.FloatA = w.direction;
  }
  if (AnalysisCode == kCodeRunningAverage || AnalysisCode == kCodePairDifferences) in.REnd = REnd;
  if (AnalysisCode == kCodePairDifferences) {
    // The pair tool's own times: the shared tmFloat belongs to the plot's drag readout.
    in.tmFloat = LastPairTimes.mean;
    in.ts = LastPairTimes.sd;
    in.tmi = LastPairTimes.min;
    in.tma = LastPairTimes.max;
  }
  if (AnalysisCode == kCodeSlopeVsTime || AnalysisCode == kCodeRegression) {
    // The line fits report their own record: the count of the cases fitted, not the block's.
    in.UseLogY = UseLogY;
    in.ValueOfA = LastFit.a;
    in.ValueOfB = LastFit.b;
    in.rsquared = LastFit.r2;
    in.nPoints = LastFit.n;
    // The fitted slope is kept in Pslope so the shared slope can be set to 0 for the second
    // TestSlope call and put back afterwards. The probability read after each call gives the slope
    // test and then the zero test.
    Pslope = slope;
    in.Pslope = Pslope;
    TestSlope();
    in.SlopeTestProb = SlopeTestProb = probability;
    slope = 0.0f;
    TestSlope();
    in.SlopeZeroProb = SlopeZeroProb = probability;
    // A line with r² = 1 tests nothing, as its window says.
    if (in.rsquared == 1.0f) in.SlopeTestProb = SlopeTestProb = in.SlopeZeroProb = SlopeZeroProb = NAN;
    slope = Pslope;
    in.TimeUnits = TimeUnits;
    in.MainDataChannel = RegressionXChannel;
    in.SecondChannel = RegressionYChannel;
  }
  if ((AnalysisCode == kCodePolynomial || AnalysisCode == kCodePolynomialReplay) && LastPolynomial.fitted()) {
    // The fit on show, whatever degree the window's popup was last set to.
    in.polyCoefficients.assign(LastPolynomial.power.begin(), LastPolynomial.power.begin() + LastPolynomial.degree + 1);
    in.polyR2 = LastPolynomial.r2;
    in.MainDataChannel = LastPolynomial.xChannel;
    in.SecondChannel = LastPolynomial.yChannel;
  }
  if (AnalysisCode == kCodeAsymptote && LastAsymptote.found()) {
    // The line at the asymptote reported, which the search's last trial was made at.
    in.sumy2 = float(LastAsymptote.A);
    in.ValueOfB = float(LastAsymptote.b);
    in.SlopeID = SlopeID;
    in.slope = AsymptoteLnRemaining;
    in.TimeUnits = TimeUnits;
  }
  return in;
}

}  // namespace qv
