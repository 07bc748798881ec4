#pragma once
// The program's commands, each declared once in core/command_rows.cpp: where the menu bar shows
// it (menu, item, text, Ctrl key, state as built), when the menus offer it, what its windows keep
// of the menus while they wait, the help page the dispatcher opens it on, the results code its
// reports go under and how the writers lay them out, and the script step it records. The menu
// bar, the menu rules, the dispatcher's routes, the menus' gate, the tool bar's buttons, the
// report writers, the auto repeat, the script's step names and its replay all read this one
// table; the shell binds a handler to every row (app/dispatcher.cpp), the replay an entry to
// every step (scripts/replay_operations.cpp). This header holds no row, so that changing one
// recompiles command_rows.cpp alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/menus.h"

namespace qv {

// A field of a row that every row must give: it has no default, so that a row that leaves it
// out does not build. The checks that read such a field (the menus' gate, the menu rules, the
// replay's entries) then never take a default for a decision nobody made.
template <class T>
struct Given {
  T value;
  constexpr Given(T v) : value(v) {}  // NOLINT: a row gives the value itself
  constexpr operator T() const { return value; }  // NOLINT
};

// Every command, in the order of its row.
enum class Cmd : uint16_t {
  About,
  Open, ImportOwnBinary, ImportText, ImportSable,
  AppendOwn, AppendSableOrOwn, StackAny, AdjustTimeScale,
  Save, SaveAs, ExportBlock, CloseFile, CloseSeveral, FileInfo, PrintImage,
  ResultsToPrinter, ResultsToSpreadsheet, ResultsToTextFile,
  OutputResults, PrintAndClose, Quit,
  Undo, ResetLastBlock, Cut, Copy, Paste, ClearBlock, SelectAll,
  EditFileData, Baseline, LagTime, Integrate, Derivative, Smoothing, RemoveSpikes, RemoveReferences,
  VO2, VCO2, SensorHumidity, EWL, VO2InWater, O2HeatEquivalence, CO2HeatEquivalence, EffectiveVolume,
  StandardTransformations, CustomTransforms, ExpressionTransforms, ScaleToBlock, BlockScale100,
  SampleAveraging, TimeAveraging,
  ChangeBlocks, SelectiveBlockRemoval, CutBlockAllChannels, RemoveChannel,
  CropFile, DuplicateChannel, RearrangeChannels, RecordEdits, FixEndian, Preferences,
  DescriptiveStats, Minimum, Maximum, MostLevel, MostVariable, IntegrateBlock, RunningAverage,
  PairsDifference, Waveform, BasicTimeSeries, SteppedSampling, FFT, SlopeVsTime, Regression, Asymptote,
  FitPolynomial, TimeIntegration, EventCounting, SelectiveIntegration, CrossChannelSubset,
  Autorepeat, BlockWidth, ScaleResults, NoInterpolatedData,
  ShiftBlockLeft, ShiftBlockRight, ShiftRules,
  ShowMarkers, InsertMarkers, RemoveMarkersInBlock, RemoveInterpolationMarkers, ExportMarkers, ShowNotes,
  GridLines, ZeroLines, ScreenSegments, TimeSegments,
  ActiveHighResolution, ActiveIncludeZero, ActiveNormalScaling, ActiveManualScaling, ActiveInteractiveScaling,
  AllHighResolution, AllIncludeZero, AllNormalScaling,
  ZoomIn, ZoomOut, Redraw, Overlay, RemoveOverlay,
  ShowComments, ShowBlockInstructions,
  MultipleChannels, SingleChannel, PlotStyles, PlotAsHistogram, AllChannelValues,
  DigitsFour, DigitsFive, DigitsSix, DigitsSeven, DigitsEight,
  RecordScript, HaltRecording, LoadScript, ViewScript, SaveScript, RunScriptAllFiles, RunScriptFirstManual,
  RunScriptOneFile, InterruptScript, ClearScript, QuietScriptRuns,
  WindowOfFile,
  SimpleMath, SimpleRegression, ExpressionEvaluator, StpAdjustment, AltitudePressure, AltitudeSimulation,
  PartialPressures, DissolvedOxygen, MetabolicAllometry, MinimumFlowrates, ChamberWashout, Q10Adjustment,
  ClosedSystem, Ventilation, ThermoregulatoryCosts, DayOfTheYear, Sunrise, UnitConversions,
  HelpBook, ToolbarKey, MakerWebsite, MailToMaker,
  ChangeChannel, QuitFromDesktop, OpenHandedOver, InteractiveSpikes,
};
constexpr size_t kCommands = size_t(Cmd::InteractiveSpikes) + 1;

// What a tool window keeps of the menus while it waits (the menus dim the rest, see
// core/event_state.h): every set keeps Quit.
enum class MenuKeeps : uint8_t {
  None,                 // the command opens no tool window of its own (a question or a panel at most)
  QuitAndSave,          // File > Save too, which the window takes as its button -99 (noMENU)
  Help,                 // the Help menu (the calculators' windows)
  HelpAndCalculators,   // the Help menu, the calculators opened over it, Load Script stopping a run
  HelpAndScaleResults,  // as HelpAndCalculators, and Scale Results (the block analyses' windows)
  HelpAndUndo,          // as HelpAndCalculators, and Undo (the interactive spike repair)
  Everything,           // every choice the menus leave on (the main loop, start-up, the file-type chooser)
};

// When the menus offer a command (its item, or a whole menu, or the item a submenu hangs from):
// the menu rules (plot/menu_rules.h) read this rule against the recording in use and dim the
// item where it does not hold. A check mark the item shows stays while it is offered.
enum class Offered : uint8_t {
  Always,                       // whenever its menu is on: the rules never dim it
  ByItsCommands,                // its own commands switch it (the results route's items, the
                                // Window menu's files, what a window sets while it is up)
  ScriptCommands,               // dimmed until a recording is open; the first one offers it, then
                                // the Script menu's commands switch it
  WithFile,                     // while a recording is in use
  WithBlock,                    // while the recording in use has a block
  WithBlockCheckedWhenZoomed,   // the same, checked while the view is zoomed in on the block
  WithBlockAndTwoChannels,      // a block, and a second channel to go with the first
  With128Cases,                 // a recording of 128 cases or more
  WhenZoomed,                   // while the single view is zoomed in on a block
  WithTwoChannels,              // a recording of two channels or more
  WithTwoChannelsInSingleView,  // the same, while one channel is shown (not the strips)
  WithRoomForAChannel,          // a recording of fewer channels than it can hold
  WithMarkersCheckedWhenShown,  // a recording with markers, checked while they are shown
  WithThreeFiles,               // three recordings open or more
  WithLastBlock,                // no block, and the last one still lies inside the recording
  WithRoomToAppend,             // a recording short enough for another to be appended to it
};

// The text report (text file, printer) of a results code.
enum class TextReport : uint8_t {
  None,             // nothing to report
  RuleOnly,         // the closing rule alone
  BlockStatistics,  // heading, the statistics range when it differs from the block, statistics
  Scan,             // heading, the interval found, statistics
  Waveform,
  Regression,       // slope against time and regression between channels
  WithinLimits,     // time integration, event counting, selective integration
  Asymptote,
  Polynomial,
  Area,
  ClickedPoints,    // heading and statistics of the points clicked
};

// The spreadsheet row of a results code.
enum class SheetRow : uint8_t {
  None,             // no row
  Statistics,
  Waveform,         // frequency row and amplitude row
  PairDifferences,  // time row and amplitude row
  Events,           // events above and events below
  Asymptote,
  WithinLimits,
};

// What the report writers do with a results code.
struct Report {
  // The analysis as its report's heading names it ("BASIC STATS"); none for a code without one.
  const char* title = nullptr;
  TextReport text = TextReport::None;
  SheetRow sheet = SheetRow::None;
  // The spreadsheet's "Analysis" column, first and second row.
  const char* sheetName = "";
  const char* sheetName2 = "";
  // The report is the statistics of a range: with no case in it there is nothing to report.
  bool statistics = false;
  // The auto repeat runs the command again on a new block under this code.
  bool repeats = false;
};

struct CommandRow {
  Cmd id;
  int16_t menu = 0;
  // 0: every item of the menu, made as the program runs (the open files, the channels).
  int16_t item = 0;
  // The item's text; none for a command that is queued (a tool-bar button, a key) but not shown.
  const char* title = nullptr;
  // The item's Ctrl key.
  char chord = 0;
  // As the menu bar is built: 0 dimmed, 1 on, 2 checked (the rules of the file in use follow).
  int16_t state = 1;
  // When the menus offer it.
  Given<Offered> offered;
  // The platform's Edit menu makes the item (its text, key and what it does in a field).
  bool platform = false;
  // The desktop's application menu shows the item (it reports as this row's pair).
  bool appMenu = false;
  // The command runs while no file is open.
  bool withoutFile = false;
  // A calculator: it opens over a waiting tool window and from the file-type chooser.
  bool overTools = false;
  Given<MenuKeeps> keeps;
  // The help subject the dispatcher sets before the command runs (0: the command sets its own).
  int16_t help = 0;
  // The code AnalysisCode takes when the command runs (its reports' code; below 12 nothing to
  // report), 0 for none; and what the writers make of it.
  int16_t results = 0;
  Report report{};
  // The operation code of the script step the command records (word 1 of the step), 0 none;
  // the step's name in the script's views (none: the step is not listed).
  Given<int16_t> step;
  const char* stepLabel = nullptr;
  // Replayed on a block chosen first, then run as a call.
  bool stepOnBlock = false;
};

// A results code besides a command's own: the same analysis reported in another state.
struct OtherResults {
  int16_t code;
  Cmd command;
  Report report;
  // The code a replayed step of the command runs under, in place of the command's own.
  bool replayed = false;
};

// A menu of the bar: a menu of its own, or a submenu behind an item of its parent.
struct MenuRow {
  int16_t menu;
  const char* title;
  int16_t parent = 0, parentItem = 0;
  int16_t state = 1;
  // When the menus offer it: a menu of the bar whole, a submenu by the item it hangs from.
  Given<Offered> offered;
  // The platform's standard Edit menu (Undo, Cut, Copy, Paste, Select All) is made first.
  bool platformEdit = false;
};

// A script step that no command records.
struct StepWord {
  int16_t code;
  const char* label;
};

// The results codes an analysis reports under besides its own, by name.
enum class OtherCode : uint8_t {
  PolynomialReplayed,        // a replayed polynomial fit
  TimeIntegrating,           // the time integration while it computes
  EventCounting,             // the event counter while it computes
  EffectiveVolumeStored,     // the effective volume once stored in the file
  MostVariablePointToPoint,  // the most variable scan by point-to-point variance
  WaveformOpen,              // the waveform window while it is open: nothing to report
};

// The rows and menus (core/command_rows.cpp).
std::span<const CommandRow> commandRows();
std::span<const MenuRow> menuRows();
std::span<const OtherResults> otherResults();
const OtherResults& otherResults(OtherCode c);
const CommandRow& commandRow(Cmd c);
// A step of this code ends the replay.
const StepWord& endOfScript();

inline int16_t resultsCodeOf(Cmd c) { return commandRow(c).results; }
inline int16_t resultsCodeOf(OtherCode c) { return otherResults(c).code; }
inline int16_t stepOf(Cmd c) { return commandRow(c).step; }

// The command of a menu choice (menu, item), as the menus and the queued picks name it; none
// for a pair no command has.
const CommandRow* commandAt(int menu, int item);
// The choice (menu, item) is the command's.
bool isCommand(int menu, int item, Cmd c);

// The menus' state of a command's item (FBMenu's states), and with a text of its own.
void FBMenu(Cmd c, int16_t state);
void FBMenu(Cmd c, int16_t state, std::string_view text);
// The state of the item a submenu hangs from.
void FBSubmenu(int16_t submenu, int16_t state);

// What the writers make of a results code, and the command it belongs to; none for a code no
// command declares.
const Report* reportOf(int16_t code);
std::optional<Cmd> commandOfResults(int16_t code);

// The command whose script step has this operation code; none for a code no command records.
const CommandRow* commandOfStep(int code);
// The name of a step's operation code in the script's views; "" for a code without one.
std::string_view stepLabelOf(int code);
// The results code a replayed step of the command runs under (its own, or the one for a replay).
int16_t replayedResultsCode(const CommandRow& row);

}  // namespace qv
