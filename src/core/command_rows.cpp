// The rows of the command table (core/command_table.h): every command once, in the order of
// Cmd; the menus of the bar; the results codes an analysis reports under besides its own; the
// script step no command records. The table lives in this one file, so that changing a row
// recompiles it alone.
//
// Adding a command: a name in Cmd, its row here at the same place, its handler in the shell
// (app/dispatch_*.cpp), its replay entry if it records a step (scripts/replay_operations.cpp).
// The menu bar shows it, the dispatcher runs it, the menu rules offer it, the gate knows what
// its window keeps, the writers report its code and the script names and replays its step.
// What a check reads (what its window keeps, when the menus offer it, its script step) has no
// default: every row says it.
#include "core/command_table.h"

#include <iterator>

namespace qv {

namespace {

// clang-format off
constexpr CommandRow kCommandRows[] = {
  {.id = Cmd::About, .menu = kAppMenu, .item = kAboutItem, .title = "About Quorvelant...", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::QuitAndSave, .step = 0},

  // File, with Import, Append or Stack and Send Results To:
  {.id = Cmd::Open, .menu = kFileMenu, .item = 1, .title = "Open Kestrix...", .chord = 'O',
   .offered = Offered::Always, .withoutFile = true, .keeps = MenuKeeps::None, .step = 33, .stepLabel = "OPEN FILE"},
  {.id = Cmd::ImportOwnBinary, .menu = kImportMenu, .item = 1, .title = "Kestrix Binary from 'Classic' OS9...",
   .offered = Offered::Always, .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ImportText, .menu = kImportMenu, .item = 2, .title = "Text [ .csv, ASCII ] File...",
   .offered = Offered::Always, .withoutFile = true, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::ImportSable, .menu = kImportMenu, .item = 3, .title = "Sable File...", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::AppendOwn, .menu = kAppendMenu, .item = 1, .title = "Kestrix File [ .kxda, .kxsc, KXdata ]...",
   .offered = Offered::WithRoomToAppend, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::AppendSableOrOwn, .menu = kAppendMenu, .item = 2, .title = "Sable or Kestrix File [with .extension]...",
   .offered = Offered::WithRoomToAppend, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::StackAny, .menu = kAppendMenu, .item = 3, .title = "Any Kestrix or Sable File...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::AdjustTimeScale, .menu = kAppendMenu, .item = 5, .title = "Adjust Time Scale...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::Save, .menu = kFileMenu, .item = 6, .title = "Save", .chord = 'S', .offered = Offered::WithFile,
   .keeps = MenuKeeps::None, .step = 34, .stepLabel = "SAVE FILE"},
  {.id = Cmd::SaveAs, .menu = kFileMenu, .item = 7, .title = "Save As...", .offered = Offered::WithFile,
   .keeps = MenuKeeps::QuitAndSave, .step = 20, .stepLabel = "SAVE AS"},
  {.id = Cmd::ExportBlock, .menu = kFileMenu, .item = 8, .title = "     Export Block as csv ...", .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::CloseFile, .menu = kFileMenu, .item = 10, .title = "Close File", .state = 0,
   .offered = Offered::WithFile, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::CloseSeveral, .menu = kFileMenu, .item = 11, .title = "Close Several Files", .state = 0,
   .offered = Offered::WithThreeFiles, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::FileInfo, .menu = kFileMenu, .item = 13, .title = "File Information...", .chord = 'I',
   .offered = Offered::WithFile, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::PrintImage, .menu = kFileMenu, .item = 15, .title = "Print File Image...  's'", .chord = 'P',
   .offered = Offered::WithFile, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::ResultsToPrinter, .menu = kSendResultsMenu, .item = 1, .title = "Printer...",
   .offered = Offered::ByItsCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ResultsToSpreadsheet, .menu = kSendResultsMenu, .item = 2, .title = "Spreadsheet...",
   .offered = Offered::ByItsCommands, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::ResultsToTextFile, .menu = kSendResultsMenu, .item = 3, .title = "Text File...",
   .offered = Offered::ByItsCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::OutputResults, .menu = kFileMenu, .item = 18, .title = "     Output Results  'p'", .state = 0,
   .offered = Offered::ByItsCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::PrintAndClose, .menu = kFileMenu, .item = 19, .title = "     Print | Close File", .chord = 'J',
   .state = 0, .offered = Offered::ByItsCommands, .keeps = MenuKeeps::None, .step = 0},
  // Its Ctrl key puts it in the application menu, as the desktop's Quit.
  {.id = Cmd::Quit, .menu = kFileMenu, .item = 21, .title = "Quit", .chord = 'Q', .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},

  // Edit, with Respirometry, Compact & Average and Change or Remove. Items 1 to 8 are the
  // platform's (Redo and Delete keep its key and place under texts of their own).
  {.id = Cmd::Undo, .menu = kEditMenu, .item = 1, .title = "Undo", .chord = 'Z', .offered = Offered::WithFile,
   .platform = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ResetLastBlock, .menu = kEditMenu, .item = 2, .title = "Reset Last Block", .state = 0,
   .offered = Offered::WithLastBlock, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::Cut, .menu = kEditMenu, .item = 4, .title = "Cut", .chord = 'X', .offered = Offered::WithFile,
   .platform = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::Copy, .menu = kEditMenu, .item = 5, .title = "Copy", .chord = 'C', .offered = Offered::WithFile,
   .platform = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::Paste, .menu = kEditMenu, .item = 6, .title = "Paste", .chord = 'V', .offered = Offered::Always,
   .platform = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ClearBlock, .menu = kEditMenu, .item = 7, .title = "Clear Block    'clear',  'esc'\"", .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::SelectAll, .menu = kEditMenu, .item = 8, .title = "Select All", .chord = 'A',
   .offered = Offered::Always, .platform = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::EditFileData, .menu = kEditMenu, .item = 9, .title = "Edit File Data...", .chord = 'E',
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 29, .stepLabel = "EDIT FILE DATA"},
  {.id = Cmd::Baseline, .menu = kEditMenu, .item = 11, .title = "Correct Baseline...", .chord = 'B',
   .offered = Offered::Always, .keeps = MenuKeeps::HelpAndCalculators, .step = 3, .stepLabel = "BASELINE"},
  {.id = Cmd::LagTime, .menu = kEditMenu, .item = 12, .title = "Correct Lag Time...", .offered = Offered::Always,
   .keeps = MenuKeeps::QuitAndSave, .step = 2, .stepLabel = "LAG in seconds:"},
  {.id = Cmd::Integrate, .menu = kEditMenu, .item = 13, .title = "Integrate...", .offered = Offered::Always,
   .keeps = MenuKeeps::QuitAndSave, .step = 4, .stepLabel = "INTEGRATE"},
  {.id = Cmd::Derivative, .menu = kEditMenu, .item = 14, .title = "Derivative...", .chord = 'D',
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 5, .stepLabel = "take DERIVATIVE"},
  {.id = Cmd::Smoothing, .menu = kEditMenu, .item = 16, .title = "Smoothing...", .chord = 'F',
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 6, .stepLabel = "SMOOTHING"},
  {.id = Cmd::RemoveSpikes, .menu = kEditMenu, .item = 17, .title = "Remove Spikes...", .offered = Offered::Always,
   .keeps = MenuKeeps::QuitAndSave, .step = 7, .stepLabel = "remove SPIKES"},
  {.id = Cmd::RemoveReferences, .menu = kEditMenu, .item = 18, .title = "Remove References...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 40, .stepLabel = "remove REFERENCES"},
  {.id = Cmd::VO2, .menu = kRespirometryMenu, .item = 1, .title = "Compute VO\u2082 ...", .chord = 'Y',
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 8, .stepLabel = "O2 CONSUMPTION"},
  {.id = Cmd::VCO2, .menu = kRespirometryMenu, .item = 2, .title = "Compute VCO\u2082 ...", .chord = 'G',
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 9, .stepLabel = "CO2 PRODUCTION"},
  {.id = Cmd::SensorHumidity, .menu = kRespirometryMenu, .item = 3, .title = "Sensor Humidity Correction...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 35, .stepLabel = "SENSOR RH FIX"},
  {.id = Cmd::EWL, .menu = kRespirometryMenu, .item = 5, .title = "Compute EWL [VH\u2082O]...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 10, .stepLabel = "WATER Loss"},
  {.id = Cmd::VO2InWater, .menu = kRespirometryMenu, .item = 7, .title = "VO\u2082 in Water...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 32, .stepLabel = "VO2 in water"},
  {.id = Cmd::O2HeatEquivalence, .menu = kRespirometryMenu, .item = 9, .title = "O\u2082 Heat Equivalence...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::CO2HeatEquivalence, .menu = kRespirometryMenu, .item = 10, .title = "CO\u2082 Heat Equivalence...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  // Code 10 while it asks: nothing to report, and the auto repeat runs nothing.
  {.id = Cmd::EffectiveVolume, .menu = kRespirometryMenu, .item = 12, .title = "Effective Volume...", .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::QuitAndSave, .results = 10, .step = 0},
  {.id = Cmd::StandardTransformations, .menu = kEditMenu, .item = 22, .title = "Standard Transformations...",
   .chord = 'T', .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 11,
   .stepLabel = "TRANSFORMATIONS"},
  {.id = Cmd::CustomTransforms, .menu = kEditMenu, .item = 23, .title = "    Custom Transforms...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::ExpressionTransforms, .menu = kEditMenu, .item = 24, .title = "    Expression Transforms...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::ScaleToBlock, .menu = kEditMenu, .item = 25, .title = "Scale to Block...",
   .offered = Offered::WithBlock, .keeps = MenuKeeps::QuitAndSave, .step = 41, .stepLabel = "SCALE to BLOCK",
   .stepOnBlock = true},
  {.id = Cmd::BlockScale100, .menu = kEditMenu, .item = 26, .title = "    Block Scale, 0-100",
   .offered = Offered::WithBlock, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::SampleAveraging, .menu = kCompactMenu, .item = 1, .title = "Sample Averaging...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::TimeAveraging, .menu = kCompactMenu, .item = 2, .title = "Time Averaging...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::ChangeBlocks, .menu = kChangeRemoveMenu, .item = 1, .title = "Change Blocks...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::SelectiveBlockRemoval, .menu = kChangeRemoveMenu, .item = 2, .title = "Selective Block Removal...",
   .offered = Offered::WithBlock, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::CutBlockAllChannels, .menu = kChangeRemoveMenu, .item = 3, .title = "Cut Block from All Channels",
   .state = 0, .offered = Offered::WithBlock, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::RemoveChannel, .menu = kChangeRemoveMenu, .item = 4, .title = "Remove Channel...", .chord = 'K',
   .offered = Offered::WithTwoChannels, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::CropFile, .menu = kEditMenu, .item = 30, .title = "Crop File to Block...", .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::DuplicateChannel, .menu = kEditMenu, .item = 31, .title = "Duplicate Channel",
   .offered = Offered::WithRoomForAChannel, .keeps = MenuKeeps::None, .step = 18, .stepLabel = "COPY CHANNEL"},
  {.id = Cmd::RearrangeChannels, .menu = kEditMenu, .item = 32, .title = "Re-arrange Channels...", .state = 0,
   .offered = Offered::WithTwoChannels, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::RecordEdits, .menu = kEditMenu, .item = 34, .title = "Record Edits", .state = 2,
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::FixEndian, .menu = kEditMenu, .item = 36, .title = "fix Endian Byte Order", .chord = '&',
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::Preferences, .menu = kEditMenu, .item = 37, .title = "Preferences...", .offered = Offered::Always,
   .appMenu = true, .withoutFile = true, .keeps = MenuKeeps::QuitAndSave, .step = 0},

  // Analyze, with Time Series and Analysis Utilities.
  {.id = Cmd::DescriptiveStats, .menu = kAnalyzeMenu, .item = 1, .title = "Basic Descriptive Stats  ' b'", .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndScaleResults, .results = 12,
   .report = {"BASIC STATS", TextReport::BlockStatistics, SheetRow::Statistics, "Basic stats", "", true, true},
   .step = 12, .stepLabel = "BASIC STATS"},
  {.id = Cmd::Minimum, .menu = kAnalyzeMenu, .item = 2, .title = "Minimum Value...", .chord = 'M', .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndScaleResults, .results = 13,
   .report = {"MEAN MINIMUM", TextReport::Scan, SheetRow::Statistics, "mean minimum", "", true, true}, .step = 13,
   .stepLabel = "MINIMUM; total seconds:"},
  {.id = Cmd::Maximum, .menu = kAnalyzeMenu, .item = 3, .title = "Maximum Value...", .chord = 'U', .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndScaleResults, .results = 14,
   .report = {"MEAN MAXIMUM", TextReport::Scan, SheetRow::Statistics, "mean maximum", "", true, true}, .step = 14,
   .stepLabel = "MAXIMUM; total seconds:"},
  {.id = Cmd::MostLevel, .menu = kAnalyzeMenu, .item = 4, .title = "Most Level...", .chord = '9', .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndScaleResults, .results = 19,
   .report = {"MOST LEVEL", TextReport::Scan, SheetRow::Statistics, "most level", "", true, true}, .step = 19,
   .stepLabel = "most LEVEL; total seconds:"},
  {.id = Cmd::MostVariable, .menu = kAnalyzeMenu, .item = 5, .title = "Most Variable...", .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndScaleResults, .results = 22,
   .report = {"MOST VARIABLE (max. slope) ", TextReport::Scan, SheetRow::Statistics, "most variable", "", true, true},
   .step = 30, .stepLabel = "most VARIABLE; total seconds:"},
  {.id = Cmd::IntegrateBlock, .menu = kAnalyzeMenu, .item = 6, .title = "Integrate Block...", .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndScaleResults, .results = 28,
   .report = {"INTEGRATION", TextReport::Area, SheetRow::Statistics, "integral", "", false, true}, .step = 28,
   .stepLabel = "INTEGRATE BLOCK"},
  // The clicked-point tools report under their codes once a report is asked for.
  {.id = Cmd::RunningAverage, .menu = kAnalyzeMenu, .item = 8, .title = "Running Average...", .chord = '5',
   .offered = Offered::Always, .keeps = MenuKeeps::HelpAndCalculators, .results = 43,
   .report = {"RUNNING AVERAGE", TextReport::ClickedPoints, SheetRow::Statistics, "run.average", "", true, false},
   .step = 0},
  {.id = Cmd::PairsDifference, .menu = kAnalyzeMenu, .item = 9, .title = "Pairs Difference...", .chord = '6',
   .offered = Offered::Always, .keeps = MenuKeeps::HelpAndCalculators, .results = 44,
   .report = {"AVERAGE PAIR DIFFERENCES", TextReport::ClickedPoints, SheetRow::PairDifferences,
              "time (seconds; P.D.) ", "amplitude (P.D.) ", true, false},
   .step = 0},
  // Its code while the window is open is another (kWaveformOpen below).
  {.id = Cmd::Waveform, .menu = kAnalyzeMenu, .item = 11, .title = "Waveform...", .chord = 'W', .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::QuitAndSave, .results = 15,
   .report = {"WAVEFORM ANALYSIS", TextReport::Waveform, SheetRow::Waveform, "frequency/min", "amplitude", false, true},
   .step = 15, .stepLabel = "WAVEFORM"},
  // A step of code 21 replays, but the views list none.
  {.id = Cmd::BasicTimeSeries, .menu = kTimeSeriesMenu, .item = 1, .title = "Basic Time Series...",
   .offered = Offered::Always, .keeps = MenuKeeps::HelpAndCalculators, .results = 21,
   .report = {"TIME SERIES", TextReport::RuleOnly, SheetRow::None, "", "", false, true}, .step = 21},
  {.id = Cmd::SteppedSampling, .menu = kTimeSeriesMenu, .item = 2, .title = "Stepped Sampling...",
   .offered = Offered::Always, .keeps = MenuKeeps::HelpAndCalculators, .step = 0},
  {.id = Cmd::FFT, .menu = kAnalyzeMenu, .item = 13, .title = "FFT...", .offered = Offered::With128Cases,
   .keeps = MenuKeeps::HelpAndCalculators, .step = 0},
  {.id = Cmd::SlopeVsTime, .menu = kAnalyzeMenu, .item = 15, .title = "Slope vs Time...", .chord = '1', .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndCalculators, .results = 16,
   .report = {"SLOPE VERSUS TIME", TextReport::Regression, SheetRow::None, "", "", false, true}, .step = 16,
   .stepLabel = "SLOPE vs. TIME"},
  {.id = Cmd::Regression, .menu = kAnalyzeMenu, .item = 16, .title = "Regress Channels...", .chord = '2', .state = 0,
   .offered = Offered::WithBlockAndTwoChannels, .keeps = MenuKeeps::HelpAndCalculators, .results = 17,
   .report = {"REGRESSION", TextReport::Regression, SheetRow::None, "", "", false, true}, .step = 17,
   .stepLabel = "REGRESS channels"},
  {.id = Cmd::Asymptote, .menu = kAnalyzeMenu, .item = 17, .title = "Find Asymptote...", .chord = '3', .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndCalculators, .results = 25,
   .report = {"ASYMPTOTE", TextReport::Asymptote, SheetRow::Asymptote, "asymptote", "", false, true}, .step = 38,
   .stepLabel = "find ASYMPTOTE"},
  // A replayed step runs under another code (kPolynomialReplayed below).
  {.id = Cmd::FitPolynomial, .menu = kAnalyzeMenu, .item = 18, .title = "Fit Polynomial...", .chord = '4',
   .offered = Offered::WithBlockAndTwoChannels, .keeps = MenuKeeps::HelpAndCalculators, .results = 39,
   .report = {"POLYNOMIAL REGRESSION", TextReport::Polynomial, SheetRow::None, "", "", false, true}, .step = 39,
   .stepLabel = "fit POLYNOMIAL"},
  {.id = Cmd::TimeIntegration, .menu = kAnalyzeMenu, .item = 20, .title = "Time Integration...", .chord = '7',
   .state = 0, .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndScaleResults, .results = 23,
   .report = {"TIME INTEGRATION (within limits)", TextReport::WithinLimits, SheetRow::WithinLimits,
              "time within limits", "", false, true},
   .step = 36, .stepLabel = "TIME INTEGRATION"},
  {.id = Cmd::EventCounting, .menu = kAnalyzeMenu, .item = 21, .title = "Event Counting...", .chord = '8', .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndScaleResults, .results = 24,
   .report = {"EVENT COUNTER (within limits)", TextReport::WithinLimits, SheetRow::Events,
              "events above upper limit (durations, sec)", "events below lower limit (durations, sec)", false, true},
   .step = 37, .stepLabel = "EVENT COUNTING"},
  {.id = Cmd::SelectiveIntegration, .menu = kAnalyzeMenu, .item = 22, .title = "Selective Integration...", .state = 0,
   .offered = Offered::WithBlock, .keeps = MenuKeeps::HelpAndScaleResults, .results = 27,
   .report = {"SELECTIVE INTEGRATION (within limits)", TextReport::WithinLimits, SheetRow::WithinLimits,
              "sum within limits", "", false, true},
   .step = 45, .stepLabel = "selective INTEGRATE"},
  {.id = Cmd::CrossChannelSubset, .menu = kAnalyzeMenu, .item = 24, .title = "Cross-channel Subset Selection...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::Autorepeat, .menu = kAnalysisUtilitiesMenu, .item = 1, .title = "Autorepeat", .chord = 'R',
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::BlockWidth, .menu = kAnalysisUtilitiesMenu, .item = 2, .title = "Block Width...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::ScaleResults, .menu = kAnalysisUtilitiesMenu, .item = 3, .title = "Scale Results...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::NoInterpolatedData, .menu = kAnalysisUtilitiesMenu, .item = 4, .title = "Don't Use Interpolated Data",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ShiftBlockLeft, .menu = kAnalyzeMenu, .item = 27, .title = "Shift Block Left \u00AB", .chord = '<',
   .offered = Offered::WithBlock, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ShiftBlockRight, .menu = kAnalyzeMenu, .item = 28, .title = " Shift Block Right \u00BB", .chord = '>',
   .offered = Offered::WithBlock, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ShiftRules, .menu = kAnalyzeMenu, .item = 29, .title = "   Block Shift Rules...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},

  // View, with its submenus.
  {.id = Cmd::ShowMarkers, .menu = kMarkersMenu, .item = 1, .title = "Show markers", .state = 2,
   .offered = Offered::WithMarkersCheckedWhenShown, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::InsertMarkers, .menu = kMarkersMenu, .item = 2, .title = "    Insert Marker[s]",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::RemoveMarkersInBlock, .menu = kMarkersMenu, .item = 3, .title = "    Remove Markers in Block",
   .state = 0, .offered = Offered::WithBlock, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::RemoveInterpolationMarkers, .menu = kMarkersMenu, .item = 4, .title = "Remove Interpolation Markers",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ExportMarkers, .menu = kMarkersMenu, .item = 5, .title = "Export Markers", .offered = Offered::Always,
   .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ShowNotes, .menu = kMarkersMenu, .item = 7, .title = "Show Real-time Notes", .offered = Offered::Always,
   .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::GridLines, .menu = kGridsMenu, .item = 1, .title = "Show Grid Lines", .offered = Offered::Always,
   .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ZeroLines, .menu = kGridsMenu, .item = 2, .title = "Show Zero Lines", .offered = Offered::Always,
   .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ScreenSegments, .menu = kGridsMenu, .item = 4, .title = "Show Screen Segments",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::TimeSegments, .menu = kGridsMenu, .item = 5, .title = "Show Time Segments", .offered = Offered::Always,
   .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ActiveHighResolution, .menu = kScalingActiveMenu, .item = 1, .title = "High Resolution",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ActiveIncludeZero, .menu = kScalingActiveMenu, .item = 2, .title = "Scale to Include Zero",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ActiveNormalScaling, .menu = kScalingActiveMenu, .item = 3, .title = "Normal Scaling",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ActiveManualScaling, .menu = kScalingActiveMenu, .item = 5, .title = "Manual Scaling...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::ActiveInteractiveScaling, .menu = kScalingActiveMenu, .item = 6, .title = "Set Interactively...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::AllHighResolution, .menu = kScalingAllMenu, .item = 1, .title = "High Resolution",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::AllIncludeZero, .menu = kScalingAllMenu, .item = 2, .title = "Scale to Include Zero",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::AllNormalScaling, .menu = kScalingAllMenu, .item = 3, .title = "Normal Scaling", .chord = 'N',
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ZoomIn, .menu = kViewMenu, .item = 6, .title = "Zoom In     ' + '", .chord = '+', .state = 0,
   .offered = Offered::WithBlockCheckedWhenZoomed, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ZoomOut, .menu = kViewMenu, .item = 7, .title = "Zoom Out   ' - '", .chord = '-', .state = 0,
   .offered = Offered::WhenZoomed, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::Redraw, .menu = kViewMenu, .item = 8, .title = "Redraw", .offered = Offered::Always,
   .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::Overlay, .menu = kViewMenu, .item = 9, .title = "Overlay...", .chord = 'L', .state = 0,
   .offered = Offered::WithTwoChannelsInSingleView, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::RemoveOverlay, .menu = kViewMenu, .item = 10, .title = "      Remove Overlay",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ShowComments, .menu = kCommentsBlocksMenu, .item = 1, .title = "Show Comments",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ShowBlockInstructions, .menu = kCommentsBlocksMenu, .item = 2, .title = "Show Block Instructions",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::MultipleChannels, .menu = kViewMenu, .item = 12, .title = "Show Multiple Channels...", .state = 0,
   .offered = Offered::WithFile, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::SingleChannel, .menu = kViewMenu, .item = 13, .title = "Show Single Channel", .state = 0,
   .offered = Offered::WithTwoChannels, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::PlotStyles, .menu = kViewMenu, .item = 15, .title = "Plot Styles...", .offered = Offered::Always,
   .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::PlotAsHistogram, .menu = kViewMenu, .item = 16, .title = "Plot as Histogram",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::AllChannelValues, .menu = kViewMenu, .item = 18, .title = "Show All Channel Values...",
   .offered = Offered::Always, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::DigitsFour, .menu = kSignificantDigitsMenu, .item = 1, .title = "Four", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::DigitsFive, .menu = kSignificantDigitsMenu, .item = 2, .title = "Five", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::DigitsSix, .menu = kSignificantDigitsMenu, .item = 3, .title = "Six", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::DigitsSeven, .menu = kSignificantDigitsMenu, .item = 4, .title = "Seven", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::DigitsEight, .menu = kSignificantDigitsMenu, .item = 5, .title = "Eight", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},

  // Script.
  {.id = Cmd::RecordScript, .menu = kScriptMenu, .item = 1, .title = "Record a Script",
   .offered = Offered::ScriptCommands, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::HaltRecording, .menu = kScriptMenu, .item = 2, .title = "Halt Script Recording",
   .offered = Offered::ScriptCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::LoadScript, .menu = kScriptMenu, .item = 4, .title = "Load Script...", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ViewScript, .menu = kScriptMenu, .item = 5, .title = "View Script...",
   .offered = Offered::ScriptCommands, .withoutFile = true, .keeps = MenuKeeps::QuitAndSave, .step = 0},
  {.id = Cmd::SaveScript, .menu = kScriptMenu, .item = 6, .title = "Save Script...", .state = 0,
   .offered = Offered::ScriptCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::RunScriptAllFiles, .menu = kScriptMenu, .item = 8, .title = "Run Script [ Automatic, All Files ]",
   .state = 0, .offered = Offered::ScriptCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::RunScriptFirstManual, .menu = kScriptMenu, .item = 9, .title = "Run Script [ 1st Run Manual ]",
   .state = 0, .offered = Offered::ScriptCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::RunScriptOneFile, .menu = kScriptMenu, .item = 10, .title = "Run Script [ Automatic, One File ]",
   .state = 0, .offered = Offered::ScriptCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::InterruptScript, .menu = kScriptMenu, .item = 12, .title = "Interrupt Script", .state = 2,
   .offered = Offered::ScriptCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::ClearScript, .menu = kScriptMenu, .item = 13, .title = "Clear Script",
   .offered = Offered::ScriptCommands, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::QuietScriptRuns, .menu = kScriptMenu, .item = 15, .title = "Quiet Script Runs",
   .offered = Offered::Always, .keeps = MenuKeeps::None, .step = 0},

  // Window: item n is the n-th open file.
  {.id = Cmd::WindowOfFile, .menu = kWindowMenu, .offered = Offered::ByItsCommands, .keeps = MenuKeeps::None,
   .step = 0},

  // Special: the calculators, the Expression Evaluator and the Thermoregulatory Costs.
  {.id = Cmd::SimpleMath, .menu = kSpecialMenu, .item = 1, .title = "   Simple Math...", .offered = Offered::Always,
   .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 204, .step = 0},
  {.id = Cmd::SimpleRegression, .menu = kSpecialMenu, .item = 2, .title = "   Simple Regression...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .step = 0},
  {.id = Cmd::ExpressionEvaluator, .menu = kSpecialMenu, .item = 3, .title = "   Expression Evaluator...",
   .offered = Offered::ByItsCommands, .withoutFile = true, .keeps = MenuKeeps::QuitAndSave, .help = 204, .step = 0},
  {.id = Cmd::StpAdjustment, .menu = kSpecialMenu, .item = 5, .title = "   STP Adjustment...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 205,
   .step = 0},
  {.id = Cmd::AltitudePressure, .menu = kSpecialMenu, .item = 6, .title = "   Altitude & Pressure...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 206,
   .step = 0},
  {.id = Cmd::AltitudeSimulation, .menu = kSpecialMenu, .item = 7, .title = "         Altitude Simulation...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 206,
   .step = 0},
  {.id = Cmd::PartialPressures, .menu = kSpecialMenu, .item = 8, .title = "   pO\u2082 & pH\u2082O Estimates...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 248,
   .step = 0},
  {.id = Cmd::DissolvedOxygen, .menu = kSpecialMenu, .item = 9, .title = "   Dissolved Oxygen...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 248,
   .step = 0},
  {.id = Cmd::MetabolicAllometry, .menu = kSpecialMenu, .item = 11, .title = "   Metabolic Allometry...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 237,
   .step = 0},
  {.id = Cmd::MinimumFlowrates, .menu = kSpecialMenu, .item = 12, .title = "         Minimum Flowrates ...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 237,
   .step = 0},
  {.id = Cmd::ChamberWashout, .menu = kSpecialMenu, .item = 13, .title = "   Chamber Washout...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .step = 0},
  {.id = Cmd::Q10Adjustment, .menu = kSpecialMenu, .item = 14, .title = "   Q10 Adjustment...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 249,
   .step = 0},
  {.id = Cmd::ClosedSystem, .menu = kSpecialMenu, .item = 15, .title = "   Closed System Respirometry...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 235,
   .step = 0},
  {.id = Cmd::Ventilation, .menu = kSpecialMenu, .item = 16, .title = "   Ventilation...", .offered = Offered::Always,
   .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 236, .step = 0},
  {.id = Cmd::ThermoregulatoryCosts, .menu = kSpecialMenu, .item = 17, .title = "   Thermoregulatory Costs...",
   .state = 0, .offered = Offered::ByItsCommands, .withoutFile = true, .keeps = MenuKeeps::Help, .help = 244,
   .step = 0},
  {.id = Cmd::DayOfTheYear, .menu = kSpecialMenu, .item = 19, .title = "   Day of the Year...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 237,
   .step = 0},
  {.id = Cmd::Sunrise, .menu = kSpecialMenu, .item = 20, .title = "   Sunrise, Sunset...", .offered = Offered::Always,
   .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 247, .step = 0},
  {.id = Cmd::UnitConversions, .menu = kSpecialMenu, .item = 21, .title = "   Unit Conversions...",
   .offered = Offered::Always, .withoutFile = true, .overTools = true, .keeps = MenuKeeps::Help, .help = 237,
   .step = 0},

  // Help: the desktop's own help item opens the program's help pages. The maker's pages are
  // dimmed as the bar is built where this build has no address for them.
  {.id = Cmd::HelpBook, .menu = kHelpMenu, .item = 1, .title = "Quorvelant Help", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .help = 1, .step = 0},
  {.id = Cmd::ToolbarKey, .menu = kHelpMenu, .item = 2, .title = "Key to Toolbar Buttons...", .state = 0,
   .offered = Offered::ByItsCommands, .withoutFile = true, .keeps = MenuKeeps::None, .help = 266, .step = 0},
  {.id = Cmd::MakerWebsite, .menu = kHelpMenu, .item = 4, .title = "     Kestrix Website", .offered = Offered::Always,
   .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},
  {.id = Cmd::MailToMaker, .menu = kHelpMenu, .item = 5, .title = "     Send Me an Email...",
   .offered = Offered::Always, .withoutFile = true, .keeps = MenuKeeps::None, .step = 0},

  // Commands that no menu bar item shows. The plot window's channel popup reports as menu 5,
  // item = channel.
  {.id = Cmd::ChangeChannel, .menu = kChannelPopupMenu, .offered = Offered::Always, .keeps = MenuKeeps::None,
   .step = 1, .stepLabel = "CHANGE CHANNEL to:"},
  // The desktop asks the program to quit.
  {.id = Cmd::QuitFromDesktop, .menu = 0, .item = 11, .offered = Offered::Always, .withoutFile = true,
   .keeps = MenuKeeps::None, .step = 0},
  // A file opened with the type already chosen, queued by the program.
  {.id = Cmd::OpenHandedOver, .menu = kFileMenu, .item = 999, .offered = Offered::Always, .withoutFile = true,
   .keeps = MenuKeeps::None, .step = 0},
  // The tool bar's interactive spike repair.
  {.id = Cmd::InteractiveSpikes, .menu = kEditMenu, .item = 38, .offered = Offered::Always,
   .keeps = MenuKeeps::HelpAndUndo, .step = 0},

};


// The codes an analysis reports under besides its own.
constexpr OtherResults kPolynomialReplayed{
    26, Cmd::FitPolynomial, {"POLYNOMIAL REGRESSION", TextReport::Polynomial, SheetRow::None, "", "", false, true},
    true};
// The fields are set by position: the code, the command and the report, with the trailing flag
// (true in kPolynomialReplayed) left at its default. Code 36 is the number of the script step Time
// Integration records, while its own results code is 23. Under 36 it reports only its title's
// rule: a RuleOnly text report with no sheet row, and the report's other fields at their defaults.
constexpr OtherResults kTimeIntegrating{
    36, Cmd::TimeIntegration, {"TIME INTEGRATION (within limits)", TextReport::RuleOnly, SheetRow::None}};
// Built like kTimeIntegrating: 37 is the script step Event Counting records and 24 its own results
// code. Under 37 it reports only its title's rule, with no sheet row.
constexpr OtherResults kEventCounting{
    37, Cmd::EventCounting, {"EVENT COUNTER (within limits)", TextReport::RuleOnly, SheetRow::None}};
// Effective Volume's own row reports under 10 while it asks and has no report of its own. Code 42
// gives a stored effective volume a Statistics sheet row labelled in mL, with a RuleOnly text
// report.
constexpr OtherResults kEffectiveVolumeStored{
    42, Cmd::EffectiveVolume,
    {"EFFECTIVE VOLUME", TextReport::RuleOnly, SheetRow::Statistics, "eff.vol.(mL) ", "", false, false}};
// Most Variable's second code, 47, keeps the command but swaps the title and sheet label for the
// point-to-point measure in place of the max. slope one reported under 22. Its last boolean is
// false, where the command row's is true.
constexpr OtherResults kMostVariablePointToPoint{
    47, Cmd::MostVariable,
    {"MOST VARIABLE (point-to-point) ", TextReport::Scan, SheetRow::Statistics, "most variable (point-to-point)", "",
     true, false}};
// While the waveform window is open: nothing to report.
constexpr OtherResults kWaveformOpen{99, Cmd::Waveform, {}};
// Holds copies of the six constants, in the order of the OtherCode cases below and ascending by
// code: 26, 36, 37, 42, 47, 99. Because these are copies, an entry of otherResults() and the
// reference that otherResults(OtherCode) returns are different objects with equal contents, so
// compare them by code, never by address. A new code needs its constant here and a case in the
// switch below, and nothing checks that the two lists agree.
constexpr OtherResults kOtherResults[] = {kPolynomialReplayed, kTimeIntegrating, kEventCounting,
                                                 kEffectiveVolumeStored, kMostVariablePointToPoint, kWaveformOpen};

// A step of this code ends the replay.
constexpr StepWord kEndOfScript{25, " * END SCRIPT *"};

// The menu bar, its menus in order, each submenu behind its parent's item.
constexpr MenuRow kMenuRows[] = {
  {.menu = kAppMenu, .title = "Quorvelant", .offered = Offered::Always},
  {.menu = kFileMenu, .title = "File", .offered = Offered::Always},
  {.menu = kImportMenu, .title = "Import", .parent = kFileMenu, .parentItem = 2, .offered = Offered::Always},
  {.menu = kAppendMenu, .title = "Append or Stack", .parent = kFileMenu, .parentItem = 4, .offered = Offered::WithFile},
  {.menu = kSendResultsMenu, .title = "Send Results To:", .parent = kFileMenu, .parentItem = 17,
   .offered = Offered::ByItsCommands},
  {.menu = kEditMenu, .title = "Edit", .offered = Offered::WithFile, .platformEdit = true},
  {.menu = kRespirometryMenu, .title = "Respirometry", .parent = kEditMenu, .parentItem = 20,
   .offered = Offered::Always},
  {.menu = kCompactMenu, .title = "Compact & Average", .parent = kEditMenu, .parentItem = 28,
   .offered = Offered::Always},
  {.menu = kChangeRemoveMenu, .title = "Change or Remove", .parent = kEditMenu, .parentItem = 29,
   .offered = Offered::Always},
  {.menu = kAnalyzeMenu, .title = "Analyze", .offered = Offered::WithFile},
  {.menu = kTimeSeriesMenu, .title = "Time Series", .parent = kAnalyzeMenu, .parentItem = 12,
   .offered = Offered::WithBlock},
  {.menu = kAnalysisUtilitiesMenu, .title = "Analysis Utilities", .parent = kAnalyzeMenu, .parentItem = 25,
   .offered = Offered::Always},
  {.menu = kViewMenu, .title = "View", .offered = Offered::WithFile},
  {.menu = kMarkersMenu, .title = "Markers", .parent = kViewMenu, .parentItem = 1, .offered = Offered::Always},
  {.menu = kGridsMenu, .title = "Grids and Segments", .parent = kViewMenu, .parentItem = 2, .offered = Offered::Always},
  {.menu = kScalingActiveMenu, .title = "Scaling [Active Channel]", .parent = kViewMenu, .parentItem = 3,
   .offered = Offered::Always},
  {.menu = kScalingAllMenu, .title = "Scaling [All Channels]", .parent = kViewMenu, .parentItem = 4,
   .offered = Offered::Always},
  {.menu = kCommentsBlocksMenu, .title = "Comments, Blocks", .parent = kViewMenu, .parentItem = 11,
   .offered = Offered::Always},
  {.menu = kSignificantDigitsMenu, .title = "Significant Digits", .parent = kViewMenu, .parentItem = 20,
   .offered = Offered::Always},
  {.menu = kScriptMenu, .title = "Script", .offered = Offered::Always},
  {.menu = kWindowMenu, .title = "Window", .state = 0, .offered = Offered::WithFile},
  {.menu = kSpecialMenu, .title = "Special", .offered = Offered::Always},
  {.menu = kHelpMenu, .title = "Help", .offered = Offered::Always},
};
// clang-format on

// Every row stands at the place of its command, so that a command finds its row at once.
constexpr bool rowsInCommandOrder() {
  // Matching each row's id, cast to size_t, against the row's index fails on a missing, duplicated
  // or swapped row. If the Open row were moved before About, index 0 would hold Cmd::Open, whose
  // value is 1, and the function would return false.
  for (size_t i = 0; i < std::size(kCommandRows); ++i)
    if (size_t(kCommandRows[i].id) != i) return false;
  // Reaching here means that, for every i in the table, row i holds the command whose value is i.
  return true;
}
// Evaluated at compile time, so a table out of order stops the build with this message. This is
// what lets commandRow index directly without landing on another command's row.
static_assert(rowsInCommandOrder(), "command_rows.cpp: the rows follow the order of Cmd");
// The order check fixes the ids to 0 up to the table's length minus one, and this check fixes that
// length to kCommands. Together they give exactly one row for each command value from 0 to
// kCommands - 1, and the build stops if the two counts disagree.
static_assert(std::size(kCommandRows) == kCommands, "command_rows.cpp: a row for every command");

}  // namespace

// The span covers the whole static array, so it stays valid for the program's life. Iterating it
// visits commands in Cmd order, since row i is command i.
std::span<const CommandRow> commandRows() { return kCommandRows; }
// Yields the 23 menus in bar order, each submenu listed after its parent as the array is written.
// Nothing here checks that order, so keep a new submenu after its parent's row.
std::span<const MenuRow> menuRows() { return kMenuRows; }
// The six extra codes in ascending order: 26, 36, 37, 42, 47, 99. A caller holding a bare code
// rather than an OtherCode has to search this span, and a code that is not listed matches no
// entry.
std::span<const OtherResults> otherResults() { return kOtherResults; }
// Indexes in constant time, relying on the static asserts that row c's id is c;
// commandRow(Cmd::About) is row 0, the first in the table. The argument must lie in
// 0..kCommands-1, which any declared command does.
const CommandRow& commandRow(Cmd c) { return kCommandRows[size_t(c)]; }
// Returns a reference to a constant with static storage: code 25 and its label.
const StepWord& endOfScript() { return kEndOfScript; }
// Maps each OtherCode to its named constant, not to the copy in kOtherResults.
// OtherCode::PolynomialReplayed gives code 26 under Cmd::FitPolynomial, whose own row reports
// under 39.
const OtherResults& otherResults(OtherCode c) {
  // The switch has no default case, so each enumerator is listed by name, and a new enumerator
  // needs its own case here.
  switch (c) {
    case OtherCode::PolynomialReplayed: return kPolynomialReplayed;
    case OtherCode::TimeIntegrating: return kTimeIntegrating;
    case OtherCode::EventCounting: return kEventCounting;
    // Code 42 under Effective Volume, whose own row reports under 10 while it asks.
    case OtherCode::EffectiveVolumeStored: return kEffectiveVolumeStored;
    // Code 47 under Most Variable, whose own row reports under 22.
    case OtherCode::MostVariablePointToPoint: return kMostVariablePointToPoint;
    // Code 99 with an empty report, under Waveform, whose own row reports under 15.
    case OtherCode::WaveformOpen: return kWaveformOpen;
  }
  // Reached only for a value outside the named enumerators, such as one cast from an int. Such a
  // value gets the empty report of code 99, so the function still returns a reference to a valid
  // object.
  return kWaveformOpen;
}

}  // namespace qv
