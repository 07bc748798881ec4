#pragma once
// The user's settings: the switch table prefsArray and the named settings the preferences
// file keeps, each with its default. The colours the file keeps are in colors.h, the
// edit-field background code EFBackColor in kit.h.
#include <cstdint>

namespace qv {

// The words of prefsArray, 1 to 90 (entry 0 unused), signed: kPrefButtonUnderPointer holds -99.
// Switches are 0 off, non-zero on. Words 1, 42, 78 and 83 to 90 are not used. The preferences
// file keeps some of them (prefs_globals.cpp) at places of their own.
enum PrefWord : int {
  kPrefShowComments = 2,              // comments strip shown
  kPrefSmoothingDefault = 3,          // 0 "3 Samples, 1 Cycle", 1 "Last Values Used"
  kPrefGasLagCorrection = 4,          // gas exchange corrects the lag first
  kPrefGasBaselineCorrection = 5,     // gas exchange corrects the baseline first
  kPrefGasNewChannel = 6,             // gas exchange results go to a new channel
  kPrefSoundLevel = 7,                // 0 off, 25 normal, 50 strange (26 and more pick the strange variants)
  kPrefBaselineMode = 8,              // last baseline-correction mode
  kPrefStripNumbers = 9,              // multi-channel strips numbered
  kPrefShowMarkers = 10,
  kPrefGridLines = 11,
  kPrefScreenSegments = 12,
  kPrefZeroLines = 13,
  kPrefAutorepeat = 14,
  kPrefDashedOverlay = 15,            // overlay traces drawn dashed
  kPrefWarnBeforeClosing = 16,        // warn before closing a changed file
  kPrefAquaticNegative = 17,          // aquatic O2: deflections negative-going
  kPrefPositiveDeflections = 18,      // gas exchange: deflections positive-going
  kPrefTimeSegments = 19,
  kPrefBlockInstructions = 20,
  kPrefTimeScale = 21,                // time scale on plots
  kPrefBlockCursor = 22,              // block cursor drawing of the block and baseline picks
  kPrefMultiChannelAsk = 23,          // the multi-channel display asks before it changes the view
  kPrefAreaPlot = 24,                 // area integration shows its plot
  kPrefOverlay = 25,                  // overlay on
  kPrefExportFilterChannel = 26,      // export only rows whose value in this channel passes a test (0 none)
  kPrefExportFilterTest = 27,         // that test
  kPrefCursorOption = 28,             // point and block cursor option
  kPrefBlockSounds = 29,              // sounds at block selection
  kPrefToolBarLocked = 30,            // tool bar locked to plot windows
  kPrefEmbossedLabels = 31,           // embossed window labels
  kPrefAquaLabels = 32,               // 'aqua' window labels
  kPrefToolBarPosition = 33,          // 0 left, 1 bottom, 2 top
  kPrefNoteButtonsTop = 34,           // note buttons on top (1) or bottom (0)
  kPrefTransforming = 35,             // set by the transformations, read by reference removal
  kPrefAutoBlockWidth = 36,           // automatic block width
  kPrefShowTriggers = 37,             // waveform triggers shown
  kPrefGasInstantaneous = 38,         // gas exchange "(instantaneous)"
  kPrefBlockShiftOverlap = 39,        // block-shift rule: 1 a shifted block overlaps the one before
  kPrefSheetHour = 40,                // spreadsheet column of the hour of day
  kPrefSheetElapsed = 41,             // spreadsheet column of the minutes from the start of the file
  kPrefConserveVariation = 43,        // interactive spike removal conserves variation
  kPrefRecordEdits = 44,              // "Record Edits" in the comments
  kPrefLabelTextSize = 45,            // plot label text size (10 or 12)
  kPrefFilterNewFiles = 46,           // filter newly loaded files for spikes
  kPrefCompactionSD = 47,             // compaction shows the S.D.
  kPrefQuietScripts = 48,             // quiet script runs
  kPrefLargeLabels = 49,              // large label text on plots
  kPrefSheetDate = 50,                // spreadsheet date columns: 0 none, 1 day of year, 2 mm/dd/yyyy
  kPrefSpikeDefaults = 51,            // spike tool "Use as Defaults" (governs the trim fields of the file)
  kPrefBlockInstructionsOption = 52,  // block-instructions option
  kPrefFlowLitres = 53,               // flow rates in L/min
  kPrefGasOutputUnit = 54,            // gas-exchange output unit
  kPrefWindChannel = 55,              // thermoregulation: the wind-speed channel
  kPrefWindUsed = 56,                 // thermoregulation: wind speed recorded
  kPrefSheltered = 57,                // thermoregulation: the animal sheltered from the wind
  kPrefTimingErrors = 58,             // thermoregulation: timing errors of the last run
  kPrefRejectNoShadeTa = 59,          // thermoregulation: reject data without shade Ta
  kPrefRejectNoSunTa = 60,            // thermoregulation: reject data without sun Ta
  kPrefRejectNoWind = 61,             // thermoregulation: reject data without wind speed
  kPrefAppendAsksNothing = 62,        // appending asks nothing on equal channel counts
  kPrefMaxActiveTb = 63,              // thermoregulation: highest active body temperature (0: 44)
  kPrefStartupAsksPrefs = 64,         // 3 while the start-up chooser asks for the preferences
  kPrefWarnBeforeCut = 65,            // warn before cutting a block
  kPrefBlockInstructionsState = 66,   // block-instructions window state
  kPrefSystemVersion = 67,
  kPrefCrossCursor = 68,              // cross-cursor variant
  kPrefExcludeBelow = 69,             // exclude data below the scan limits
  kPrefExcludeAbove = 70,             // exclude data above the scan limits
  kPrefIntegrating = 71,              // time integration running
  kPrefShowZoomFactor = 72,
  kPrefStartupSound = 73,
  kPrefQuartzOnly = 74,               // Quartz drawing only (1 after every reading)
  kPrefWaveNormalMethod = 75,         // waveform triggers by the normal method (0: highest and lowest)
  kPrefHumidityDeflection = 76,       // analyser humidity corrects the O2 deflection (0: CO2 and absolute O2)
  kPrefVapourSensor = 77,             // the humidity sensor reads vapour pressure (0: %RH or dew point)
  kPrefButtonUnderPointer = 79,       // the channel button under the pointer, -99 once the pointer left it
  kPrefExportInterpolation = 80,      // export "Interpolation status" column
  kPrefMultiChannelSelector = 81,     // multi-channel selector state
  kPrefSubplotColors = 82,            // subplot colours of analysis plots, 1 to 4
};
extern int16_t prefsArray[91];

// Fonts of window titles (0 "Lucida Grande", 1 "Century", 2 "Copperplate", 3 the interface font)
// and of windows; tool-bar background code (1 plain, 14 blue-grey, 20 black).
extern int16_t WindowTitleFont;
extern int16_t WindowFont;
extern int16_t ToolBarBackground;
// The text font chosen in the preferences: 0 "Lucida Grande", 1 "Century", 5 "Bookman Old
// Style", 3 "American Typewriter". Not kept in the preferences file.
extern int16_t StandardFont;

// Switches (0/1) and numbers kept in the preferences file.
extern int16_t DsLx;                    // de-spiking default: 0 spike-remove mode, 1 last mode used
extern int16_t AutoSS;                  // autorepeat after smoothing and de-spiking
extern int16_t OpenAsk;                 // the tool bar's Open asks for the file type
extern int16_t GetFlowRateFromChannel;  // gas exchange takes the flow from a channel
extern int16_t DoSMOOTH;                // gas exchange smooths the channel first
extern float FiO2, FiCO2;               // incurrent O2 and CO2 fractions, per cent
extern float RQ;                        // respiratory quotient
extern int16_t SEP;                     // gas exchange shows its conversion equation
extern int16_t MultiHist;               // histograms: a plot for each channel
extern int16_t DumpHist;                // close analysis plots when the analysis is done
extern int16_t AvoidInterpolation;      // analyses skip interpolated samples
extern float SteppedSampleInterval, SteppedSampleSkip;
// Spreadsheet output columns and options.
extern int16_t tabTime, deltatime, tabmass, tabStart, tabChan, tabMode, Note_1, Note_2;
extern int16_t UseMultipleResults;      // several results per output line
extern int16_t UseExcelFormat;          // spreadsheet files: 0 ".csv" with commas, 1 TABs
extern int16_t LastBaselineMarker;      // marker code last used for baseline correction
extern int16_t LastBaselineShift;
// Thermoregulation.
extern int16_t variableTb;
extern float TbChange;                  // °C
extern int16_t CalculationsCanUseTorpor;
extern float MinimumTorporTb;           // °C
extern float TorporEntryTime;           // hours
extern float TorporQ10;
extern int16_t ActiveTimeCostsOnly;
extern float DaytimeStart, DaytimeEnd;  // hours
extern float TorporStartLag, TorporEndLag;
extern float DefaultTb;                 // °C; 0 means 37
extern int16_t ZeroEqualsMissingTemperatures, replacementTb, BMRinWatts, dayActive;
extern int16_t TimeGridLimit;           // time grids only when more than 10 pixels apart
// Trimming and spike removal.
extern float UpTrimLimit, UpTrimValue, LowTrimLimit, LowTrimValue;
extern float threshold;
// Custom allometry: [1] coefficient, [2] exponent.
extern float CustomAllometryArray[3];
// Position in degrees, north and west positive, and the hemisphere flags set on reading.
extern float latitude, longitude;
extern int16_t northLatitude, westLongitude;

// Gives prefsArray, every setting above and the colours the file keeps their defaults.
void SetPreferenceDefaults();

// Flips prefsArray[index] (1 when it was 0, else 0); an index outside 1..90 does nothing.
void TogglePrefs(int16_t index);
// 1 when the argument is 0, else 0.
int16_t ToggleValue(uint16_t value);

}  // namespace qv
