// The Analyze menu with its submenus Time Series and Analysis Utilities.
#include "app/dispatch_internal.h"
#include "core/sounds.h"
#include "app/menu_bar.h"
#include "core/prefs.h"
#include "fitting/commands.h"
#include "output/commands.h"
#include "plot/plot.h"
#include "rhythm/commands.h"
#include "stats/commands.h"

namespace qv::dispatch {

namespace {

// The interval scans: the row's code says which.
bool scan(const CommandRun& r) {
  // Minimum, Maximum, Most Level and Most Variable all run here. The row's results field tells
  // Minimum_Maximum_Level which scan to do. Returning false leaves the channel list as it is.
  Minimum_Maximum_Level(r.row.results);
  return false;
}

// Mode 0 is Time Integration, 1 is Event Counting and 2 is Selective Integration, as bound in
// kBindings.
template <int16_t Mode>
bool timeIntegrate(const CommandRun&) {
  TIMEINTEGRATE(Mode);
  return false;
}

// Any non-zero value turns the preference off, and 0 turns it on. The menu mark follows: 2 shows a
// check and 1 shows none.
bool autorepeat(const CommandRun&) {
  prefsArray[kPrefAutorepeat] = prefsArray[kPrefAutorepeat] ? 0 : 1;
  FBMenu(Cmd::Autorepeat, prefsArray[kPrefAutorepeat] ? 2 : 1);
  playIfSoundsOn(prefsArray[kPrefAutorepeat] ? "bub3.mp3" : "downvip.mp3");
  return false;
}

bool scaleResults(const CommandRun&) {
  SCALERESULTS(0);
  return false;
}

// Toggled the same way as Autorepeat, with the menu mark and the sound following the new value.
bool noInterpolatedData(const CommandRun&) {
  AvoidInterpolation = AvoidInterpolation ? 0 : 1;
  FBMenu(Cmd::NoInterpolatedData, AvoidInterpolation ? 2 : 1);
  playIfSoundsOn(AvoidInterpolation ? "upvip.mp3" : "downvip.mp3");
  return false;
}

// clang-format off
constexpr CommandBinding kBindings[] = {
  {Cmd::DescriptiveStats, call<AVERAGE>},
  {Cmd::Minimum, scan},
  {Cmd::Maximum, scan},
  {Cmd::MostLevel, scan},
  {Cmd::MostVariable, scan},
  {Cmd::IntegrateBlock, call<GETAREA>},
  {Cmd::RunningAverage, call<RUNAVERAGE>},
  {Cmd::PairsDifference, call<PairsDIFFERENCE>},
  {Cmd::Waveform, call<WAVEFORM>},
  {Cmd::BasicTimeSeries, call<TIMESERIES>},
  {Cmd::SteppedSampling, call<AUTOCORRELATE>},
  {Cmd::FFT, call<FFT>},
  {Cmd::SlopeVsTime, call<TIMESLOPE>},
  {Cmd::Regression, call<REGRESSION>},
  {Cmd::Asymptote, call<ASYMPTOTE>},
  {Cmd::FitPolynomial, call<FITPOLYNOMIAL>},
  {Cmd::TimeIntegration, timeIntegrate<0>},
  {Cmd::EventCounting, timeIntegrate<1>},
  {Cmd::SelectiveIntegration, timeIntegrate<2>},
  {Cmd::CrossChannelSubset, call<SelectSubset>},
  {Cmd::Autorepeat, autorepeat},
  {Cmd::BlockWidth, call<AUTOBLOCK>},
  {Cmd::ScaleResults, scaleResults},
  {Cmd::NoInterpolatedData, noInterpolatedData},
  {Cmd::ShiftBlockLeft, call<ShiftBlockLeft>},
  {Cmd::ShiftBlockRight, call<ShiftBlockRight>},
  {Cmd::ShiftRules, call<ShiftBlockRules>},
};
// clang-format on

}  // namespace

// Returns a view of the static table, which stays valid for the life of the program.
std::span<const CommandBinding> analyzeBindings() { return kBindings; }

}  // namespace qv::dispatch
