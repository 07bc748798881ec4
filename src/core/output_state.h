#pragma once
// What every analysis shares with the report writer and the output route.
#include <cstdint>
#include <string>

#include "core/command_table.h"

namespace qv {

// Code of the last analysis: the report the writer composes and the analysis the automatic
// repeat runs again (12 descriptive statistics, 28 area integration, ...). Below 12 and 99:
// nothing to report. Cleared when a route is opened.
extern int16_t AnalysisCode;

// Where reports go: 0 nowhere, 4 text file, 5 spreadsheet file, 6 printer spool file.
extern int16_t PortForResultsOutput;

// Results written since the route was opened (the plot window's data bar shows it).
extern int16_t Nresults;

// Several results per spreadsheet line: how many (2 to 15), and the place of the last result
// written on its line (1..NMultipleResults; 0 right after the header row).
extern int16_t NMultipleResults;
extern int16_t NResultsPrinted;

// The note cells last typed for the spreadsheet, offered again next time.
extern std::string note1, note2;

// 1 when the last duration shown in a results header was given in minutes.
extern int16_t minutes;

// Significant digits of numbers written as text (results, fields, reports); 5 at start.
extern int16_t SignificantFigures;

// The results codes by name, as the command table declares them.
inline const int16_t kCodeDescriptiveStats = resultsCodeOf(Cmd::DescriptiveStats);
inline const int16_t kCodeMeanMinimum = resultsCodeOf(Cmd::Minimum);
inline const int16_t kCodeMeanMaximum = resultsCodeOf(Cmd::Maximum);
inline const int16_t kCodeWaveform = resultsCodeOf(Cmd::Waveform);
inline const int16_t kCodeSlopeVsTime = resultsCodeOf(Cmd::SlopeVsTime);
inline const int16_t kCodeRegression = resultsCodeOf(Cmd::Regression);
inline const int16_t kCodeMostLevel = resultsCodeOf(Cmd::MostLevel);
inline const int16_t kCodeTimeSeries = resultsCodeOf(Cmd::BasicTimeSeries);
inline const int16_t kCodeMostVariable = resultsCodeOf(Cmd::MostVariable);
inline const int16_t kCodeTimeIntegration = resultsCodeOf(Cmd::TimeIntegration);
inline const int16_t kCodeEventCounter = resultsCodeOf(Cmd::EventCounting);
inline const int16_t kCodeAsymptote = resultsCodeOf(Cmd::Asymptote);
inline const int16_t kCodePolynomialReplay = resultsCodeOf(OtherCode::PolynomialReplayed);
inline const int16_t kCodeSelectiveIntegration = resultsCodeOf(Cmd::SelectiveIntegration);
inline const int16_t kCodeAreaIntegration = resultsCodeOf(Cmd::IntegrateBlock);
inline const int16_t kCodeTimeIntegrating = resultsCodeOf(OtherCode::TimeIntegrating);
inline const int16_t kCodeEventCounting = resultsCodeOf(OtherCode::EventCounting);
inline const int16_t kCodePolynomial = resultsCodeOf(Cmd::FitPolynomial);
inline const int16_t kCodeEffectiveVolume = resultsCodeOf(OtherCode::EffectiveVolumeStored);
inline const int16_t kCodeRunningAverage = resultsCodeOf(Cmd::RunningAverage);
inline const int16_t kCodePairDifferences = resultsCodeOf(Cmd::PairsDifference);
inline const int16_t kCodeMostVariablePointToPoint = resultsCodeOf(OtherCode::MostVariablePointToPoint);
inline const int16_t kCodeWaveformOpen = resultsCodeOf(OtherCode::WaveformOpen);

constexpr int16_t kRouteNone = 0;
constexpr int16_t kRouteTextFile = 4;
constexpr int16_t kRouteSpreadsheet = 5;
constexpr int16_t kRoutePrinter = 6;

}  // namespace qv
