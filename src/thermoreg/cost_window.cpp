// Special > Thermoregulatory Costs...: window 4. The user picks the climate channels, types
// one animal, runs the cost model, reads the summary and may keep the costs as a new channel;
// the same window opens the options and the species table.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calculators/sun_cycle.h"
#include "calculators/ventilation.h"
#include "core/change_mark.h"
#include "core/colors.h"
#include "core/data_generation.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/text_format.h"
#include "core/typed_number.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "editing/copy_channel.h"
#include "editing/edit_frame.h"
#include "plot/plot.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "thermoreg/commands.h"
#include "thermoreg/species_windows.h"
#include "thermoreg/timing_windows.h"
#include "thermoreg/treg_state.h"
#include "thermoreg/treg_texts.h"

namespace qv {

namespace {

using namespace tregfield;

// Window numbers: the cost window, the totals window rebuilt after each run, and the label prompt
// that store opens.
constexpr int16_t kCostWindow = 4, kTotalsWindow = 884, kLabelWindow = 15;
constexpr int16_t kHelpButton = 254, kReadTable = 255, kCompute = 256, kStore = 257, kOptions = 258, kDone = 259,
                  kCancel = 260;
// Channel k's shade button is k, and its sun, time and date buttons are 40 + k, 500 + k and 600 +
// k. The event loop subtracts the offset to get k back, so channel 3's sun button is 43.
constexpr int kSunColumn = 40, kTimeColumn = 500, kDateColumn = 600;
constexpr int kCountLabel = 998, kCountField = 999;
// kBMRLabel is rewritten after Options, since its units follow BMRinWatts; the last two ids belong
// to askLabel.
constexpr int kBMRLabel = 300, kLabelField = 121, kLabelOK = 1;
// Channel row i sits at y = 44 + 18 × (i − 1), so row 3 is at 80.
constexpr int kRowTop = 44, kRowStep = 18, kPanelLeft = 420;
constexpr const char* kTitle = "Thermoregulatory Costs";

std::string bmrLabel() { return BMRinWatts ? "BMR  (watts) " : "BMR  (ml/min) "; }

// State of one session of the modal window: f is the file slot in use and n its channel count at
// opening. shade and sun are the chosen channel numbers, 0 until a button in that column is
// clicked.
struct CostWindow {
  int f = 0;
  int n = 0;
  int shade = 0, sun = 0;
  // optionsVisited is one of the conditions of gate. computed and stored together decide in done
  // whether the main view moves to the new channel, and storable allows one store per run.
  bool optionsVisited = false, computed = false, stored = false, storable = false;
  std::vector<float> buffer;  // the costs of the last run, entries 1..nCases
  int16_t lastStored = 0;

  void build();
  void markChannels() const;
  void gate() const;
  void compute();
  void store();
  void done() const;
};

// Each field helper sets the shared colour globals right before buildef, so a field never takes
// the colours of the one built before it.
void staticText(int id, std::string_view text, int l, int t, int r) {
  EFForeColor = 0, EFBackColor = 0;
  buildef(0, int16_t(id), text, int16_t(l), int16_t(t), int16_t(r), int16_t(t + 17), 7, 0);
}

void numberField(int id, std::string_view text, int l, int t) {
  EFForeColor = 0, EFBackColor = 6;
  buildef(1, int16_t(id), text, int16_t(l), int16_t(t), int16_t(l + 70), int16_t(t + 17), 3, 2);
}

void resultField(int id, int l, int t, int width = 70) {
  EFForeColor = 0, EFBackColor = 5;
  buildef(0, int16_t(id), "", int16_t(l), int16_t(t), int16_t(l + width), int16_t(t + 17), 7, 2);
}

// The window is never shorter than 600: 20 channels give 44 + 360 + 30 = 434, so 600 is used,
// while 40 channels give 794.
void CostWindow::build() {
  const int height = std::max(600, kRowTop + kRowStep * n + 30);
  BuildWINDOW(kCostWindow, "Estimated Thermoregulatory Costs for Endotherms", 10, 40, 10 + 900, int16_t(40 + height),
              262);
  SetTextStyle(KestrixFont, 12, rt::kBold);
  PrintAt(12, 30, "shade ");
  PrintAt(58, 30, " sun ");
  PrintAt(104, 30, "time");
  PrintAt(148, 30, "date");
  PrintAt(196, 30, "channel labels");
  SetTextStyle(KestrixFont, 12, 0);
  for (int k = 1; k <= n; ++k) {
    const int y = kRowTop + kRowStep * (k - 1);
    rt::FBButton(k, 1, "", {20, y, 36, y + 16}, 3);
    rt::FBButton(k + kSunColumn, 1, "", {64, y, 80, y + 16}, 3);
    rt::FBButton(k + kTimeColumn, 1, "", {108, y, 124, y + 16}, 3);
    rt::FBButton(k + kDateColumn, 1, "", {152, y, 168, y + 16}, 3);
    PrintAt(180, y + 13, std::to_string(k) + "  " + RetrieveLabel(int16_t(k)));
  }
  const int x = kPanelLeft;
  SetTextStyle(KestrixFont, 13, rt::kBold);
  PrintAt(x, 30, "Animal");
  SetTextStyle(KestrixFont, 12, 0);
  staticText(kBMRLabel, bmrLabel(), x, 44, x + 120);
  numberField(kBMR, ".5", x + 125, 44);
  PrintAt(x + 230, 57, "body temp.:");
  numberField(kTb, "39", x + 330, 44);
  PrintAt(x, 83, "C  (watts/\u00B0C):");
  numberField(kC, ".015", x + 125, 70);
  PrintAt(x + 230, 83, "LCT:");
  numberField(kLCT, "28", x + 330, 70);
  PrintAt(x, 109, "mass (g):");
  numberField(kMass, "15.5", x + 125, 96);

  SetTextStyle(KestrixFont, 13, rt::kBold);
  PrintAt(x, 150, "Results");
  SetTextStyle(KestrixFont, 12, 0);
  int y = 160;
  // Lays out one result row. A non-empty label is printed and the cursor moves by its width plus
  // 6; a nonzero id adds a 70-pixel result field and moves 76; id 0 marks a unit text with no
  // field. Each call moves y down 24.
  auto line = [&](std::initializer_list<std::pair<const char*, int>> parts) {
    int cx = x;
    for (const auto& [label, id] : parts) {
      if (label && *label) {
        PrintAt(cx, y + 13, label);
        cx += rt::stringWidth(label) + 6;
      }
      if (id) {
        resultField(id, cx, y);
        cx += 76;
      }
    }
    y += 24;
  };
  line({{"mean Treg cost:", kMean}, {"watts,", 0}});
  line({{" = ", kMeanMl}, {"ml O\u2082/min = ", kMeanXBMR}, {"X BMR", 0}});
  line({{"max:", kHighest}, {"watts;  = ", kHighestXBMR}, {"X BMR", 0}});
  line({{"time in thermoneutrality = ", kAtBMR}, {"%", 0}});
  line({{"mean cost if not thermoneutral:", kOffBMR}, {"watts", 0}});
  line({{"cost when not thermoneutral = ", kOffBMRX}, {"X BMR", 0}});
  line({{"max 6 h", kBest6}, {"watts;", kBest6X}, {"X BMR", 0}});
  line({{"max 12 h ", kBest12}, {"watts;", kBest12X}, {"X BMR", 0}});
  line({{"max day ", kBestDay}, {"watts;", kBestDayX}, {"X BMR", 0}});
  line({{"torpor = ", kTorpor}, {"watts;", kTorporX}, {"X BMR", 0}});
  line({{"time in torpor = ", kTorporTime}, {"%", 0}});
  staticText(kCountLabel, "", x, y, x + 50);
  staticText(kCountField, "", x + 55, y, x + 125);
  y += 24;

  // Compute, Read, Store and Done start disabled. gate enables the first two, and a run or a table
  // read enables Done and, with room in the file, Store.
  const int by = y + 16;
  rt::FBButton(kHelpButton, 1, "?", {x, by, x + 30, by + 22}, 1);
  rt::FBButton(kOptions, 1, "Options...", {x + 40, by, x + 160, by + 22}, 1);
  rt::FBButton(kCompute, 0, "Compute Costs", {x + 170, by, x + 320, by + 22}, 4);
  rt::FBButton(kReadTable, 0, "Read .csv File & Save Results", {x, by + 32, x + 260, by + 54}, 1);
  rt::FBButton(kStore, 0, "Store Costs in New Channel", {x + 270, by + 32, x + 470, by + 54}, 1);
  rt::FBButton(kCancel, 1, "Cancel", {x + 270, by + 64, x + 360, by + 86}, 1);
  rt::FBButton(kDone, 0, "Done", {x + 370, by + 64, x + 470, by + 86}, 1);
  // The time and date columns show global channel choices that may survive from an earlier
  // session.
  markChannels();
}

// Each column acts as a radio group: state 2 on the chosen channel and 1 on the rest, so every
// button shows 1 while the column's choice is 0.
void CostWindow::markChannels() const {
  for (int k = 1; k <= n; ++k) {
    rt::setButtonStateIn(kCostWindow, k, k == shade ? 2 : 1);
    rt::setButtonStateIn(kCostWindow, k + kSunColumn, k == sun ? 2 : 1);
    rt::setButtonStateIn(kCostWindow, k + kTimeColumn, k == ChannelforDaytime ? 2 : 1);
    rt::setButtonStateIn(kCostWindow, k + kDateColumn, k == ChannelforJulianDay ? 2 : 1);
  }
}

// Compute and Read are enabled only once both climate channels are chosen and the options have
// been visited; nothing here disables them.
void CostWindow::gate() const {
  if (shade && sun && optionsVisited) {
    rt::setButtonStateIn(kCostWindow, kCompute, 1);
    rt::setButtonStateIn(kCostWindow, kReadTable, 1);
  }
}

void refuse(const std::vector<std::string>& lines) { Warn(kWarningWindow, "Thermoregulatory Costs: ", lines); }

bool channelOk(int c, int n) { return c >= 1 && c <= n; }

// What Compute needs before it runs: channels of this file and numbers where numbers go.
bool inputsOk(const CostWindow& w, TregAnimal& a) {
  std::vector<std::string> why;
  const int n = w.n;
  auto need = [&](int c, const std::string& what) {
    if (!channelOk(c, n))
      why.push_back("The " + what + " channel (" + std::to_string(c) + ") is not a channel of this file (1 to " +
                    std::to_string(n) + ").");
  };
  need(w.shade, "shade Ta");
  need(w.sun, "sun Ta");
  need(ChannelforDaytime, "time of day");
  // The day-of-year channel matters only with computed dawn and dusk, and the wind channel only
  // with wind.
  if (ComputeDawnAndDusk) need(ChannelforJulianDay, "day of the year");
  if (prefsArray[kPrefWindUsed]) need(prefsArray[kPrefWindChannel], "wind speed");
  const double interval = recording(w.f).info.interval;
  if (!(std::isfinite(interval) && interval > 0)) why.push_back("The sample interval of the file is not above 0.");
  // above0 rejects 0 and negatives. The reason from readTyped is added only when the text is no
  // number, and any failure returns 0.
  auto number = [&](int id, const char* what, bool above0) -> float {
    const TypedReading r = readTyped(rt::editTextIn(kCostWindow, id));
    if (!r.value || (above0 && !(*r.value > 0))) {
      why.push_back(std::string("The ") + what + (above0 ? " must be a number above 0." : " must be a number.") +
                    (r.value ? "" : " " + r.why));
      return 0.0f;
    }
    return float(*r.value);
  };
  const float bmr = number(kBMR, "BMR", true);
  // The model takes BMR in watts, so a value typed in ml/min is multiplied by kWattsPerMlO2.
  a.bmr = BMRinWatts ? bmr : bmr * kWattsPerMlO2;
  a.tb = number(kTb, "body temperature", false);
  a.c = number(kC, "conductance C", true);
  a.lct = number(kLCT, "LCT", false);
  a.mass = prefsArray[kPrefWindUsed] ? number(kMass, "mass", true) : 0.0f;
  a.sunAccess = true;
  if (why.empty()) return true;
  why.push_back("Nothing was computed.");
  refuse(why);
  return false;
}

// The days figure treats the interval as seconds: 600 s × 1440 cases / 86400 = 10 days. The window
// is taller when a third line is needed, either because no case was accepted or because some cases
// were out of range.
void showNumberOfCases(const TregResult& r, int f) {
  rt::closeWindow(kTotalsWindow);
  const bool notes = r.cases == 0 || r.outOfRange > 0;
  BuildWINDOW(kTotalsWindow, "Calculation totals", 450, 400, 680, int16_t(notes ? 506 : 470), 5);
  SetTextStyle(KestrixFont, 12, 0);
  staticText(1, "Accepted cases: " + rt::PSstrLong(r.cases), 10, 8, 220);
  staticText(2, "equivalent to " + StringFormatter(float(recording(f).info.interval * double(r.cases) / 86400.0)) + " days",
             10, 28, 220);
  if (r.cases == 0) staticText(3, "No case was accepted: no means.", 10, 48, 220);
  else if (r.outOfRange > 0)
    staticText(3, rt::PSstrLong(r.outOfRange) + " cases: time or day out of range", 10, 48, 220);
  rt::bringWindowForward(kCostWindow);
  rt::setOutputWindow(kCostWindow);
}

}  // namespace

// Checks the inputs, then sets the sun table and the BodyTemperature global before tregRun. The
// buffer holds cases + 1 entries, so entry k is case k. The typed BMR text is kept and put back
// after the summary texts are written, so the field keeps the user's entry.
void CostWindow::compute() {
  TregAnimal a;
  if (!inputsOk(*this, a)) return;
  const std::string typedBMR = rt::editTextIn(kCostWindow, kBMR);
  // The annual sun table is rebuilt from the kept location on each run.
  if (ComputeDawnAndDusk) annualSunTable(latitude, longitude);
  const int32_t cases = nCases[f];
  const TregChannels ch = climateChannels(shade, sun);
  BodyTemperature = a.tb;
  buffer.assign(size_t(cases) + 1, 0.0f);
  const TregSettings s = currentTregSettings();
  const TregResult r = tregRun(ch, cases, recording(f).info.interval, a, s, buffer, SunCycleArray);
  publishTregResult(r);
  // Channel 0 is the analyses' work column: it holds the costs too.
  if (!gPointersToFileData[f][0]) gPointersToFileData[f][0] = allocateSamples(cases);
  if (float* work = channelData(f, 0)) std::copy(buffer.begin(), buffer.end(), work);
  for (const auto& [id, text] : tregSummaryTexts(r, a.bmr, s.canUseTorpor && s.useTorpor, s.activeTimeMean))
    rt::setEditTextIn(kCostWindow, id, text);
  rt::setEditTextIn(kCostWindow, kBMR, typedBMR);
  rt::setButtonStateIn(kCostWindow, kDone, 1);
  storable = true;
  // Store is enabled only while the file has room for another channel.
  rt::setButtonStateIn(kCostWindow, kStore, nChannels[f] < kMaxChannels ? 1 : 0);
  if (prefsArray[kPrefTimingErrors] > 0) TimingWarning(0);
  showNumberOfCases(r, f);
  computed = true;
}

// Both Label OK and the close box accept the field's text, so closing the prompt does not cancel
// the store. The earlier output window is restored if it still exists.
std::string askLabel() {
  const int savedOutput = rt::outputWindow();
  BuildWINDOW(kLabelWindow, "Label for Thermoregulatory Costs Channel", 200, 200, 560, 300, 6);
  EFForeColor = 0, EFBackColor = 6;
  buildef(1, kLabelField, " Treg costs in watts", 20, 20, 340, 38, 3, 0);
  rt::FBButton(kLabelOK, 1, "Label OK", {240, 56, 340, 78}, 4);
  for (;;) {
    const auto [a, id] = takeAction(kLabelWindow);
    if ((a == kActionButton && id == kLabelOK) || (a == kActionCloseBox && id == kLabelWindow)) break;
  }
  const std::string label = rt::editText(kLabelField);
  rt::closeWindow(kLabelWindow);
  if (savedOutput && rt::windowExists(savedOutput)) rt::setOutputWindow(savedOutput);
  return label;
}

// The label is asked first; if newChannelOrRefuse refuses, nothing is written. The channel count
// read after that call is the channel written to.
void CostWindow::store() {
  if (!storable || nChannels[f] >= kMaxChannels) return;
  const std::string label = askLabel();
  if (!newChannelOrRefuse(0, kTitle)) return;
  const int16_t c = nChannels[f];
  float* out = channelData(f, c);
  // Entry 0 is set to 0 and negative costs are clipped, so a buffer value of -0.2 is stored as 0.
  for (int32_t k = 0; k <= nCases[f]; ++k) out[k] = k == 0 ? 0.0f : std::max(buffer[size_t(k)], 0.0f);
  SetChannelLabel(f, c, label);
  DestinationChannel = lastStored = c;
  MarkFileChanged(f, c);
  raiseDataGeneration(f);
  logEdit(1, c, "thermoregulatory costs");
  stored = true;
  // A second store needs a new run: each run is kept once.
  storable = false;
  rt::setButtonStateIn(kCostWindow, kStore, 0);
  rt::bringWindowForward(kCostWindow);
}

// Closes the cost window and the side windows by number. The main view moves to the stored channel
// only when a run and a store both happened and the file is still open. In view mode 0 the channel
// becomes active and the window is resized; otherwise the screen is redrawn on it.
void CostWindow::done() const {
  csvConductanceFileWasLoaded = 0;
  for (int id : {int(kCostWindow), 14, 777, int(kTotalsWindow), 1202}) rt::closeWindow(id);
  if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
  if (computed && stored && slotIsOpen(f)) {
    MakeChannelSelectionsPopUp();
    if (FileSHORTS[f][kViewModeWord] == 0) {
      ActiveChannel = lastStored;
      ResizeTheMainWindow(0);
    } else {
      UpdateSCREEN(lastStored, 1);
      DrawALLCHANNELS(0);
    }
  }
  ToolBar();
}

// Returns at once when the file in use is not open. The destination is the next free channel, or 0
// when the file is full. After each button click the marks are redrawn and gate is rechecked.
void ComputeThermoregulationCosts() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  HelpSubject = 244;
  rt::closeWindow(kCostWindow);
  HideTheToolBar();
  SavedHandlers saved;
  CostWindow w;
  w.f = f;
  w.n = nChannels[f];
  DestinationChannel = int16_t(w.n < kMaxChannels ? w.n + 1 : 0);
  w.buffer.assign(size_t(nCases[f]) + 1, 0.0f);
  w.build();
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(kCostWindow);
    if (a == kActionButton && id >= 1 && id <= w.n)
      w.shade = id;
    else if (a == kActionButton && id > kSunColumn && id <= kSunColumn + w.n)
      w.sun = id - kSunColumn;
    else if (a == kActionButton && id > kTimeColumn && id <= kTimeColumn + w.n)
      ChannelforDaytime = int16_t(id - kTimeColumn);
    else if (a == kActionButton && id > kDateColumn && id <= kDateColumn + w.n)
      ChannelforJulianDay = int16_t(id - kDateColumn);
    else if (a == kActionButton && id == kHelpButton) {
      HelpSubject = 244;
      OpenHelpBook();
    } else if (a == kActionButton && id == kOptions) {
      TregCostOptions();
      // The location may have left the sun-cycle window open as the output window.
      if (rt::windowExists(kCostWindow)) {
        rt::bringWindowForward(kCostWindow);
        rt::setOutputWindow(kCostWindow);
        rt::setEditTextIn(kCostWindow, kBMRLabel, bmrLabel());
      }
      w.optionsVisited = true;
    } else if (a == kActionButton && id == kCompute) {
      w.compute();
    } else if (a == kActionButton && id == kStore) {
      w.store();
    } else if (a == kActionButton && id == kReadTable) {
      // An empty name from TregCostsFromSpreadsheet changes no run flag. A name sets computed and
      // storable and shows the totals returned in last.
      TregResult last;
      CSVspreadsheetName = TregCostsFromSpreadsheet(int16_t(w.shade), int16_t(w.sun), w.buffer, last);
      rt::setButtonStateIn(kCostWindow, kDone, 1);
      if (!CSVspreadsheetName.empty()) {
        w.computed = w.storable = true;
        rt::setButtonStateIn(kCostWindow, kStore, nChannels[f] < kMaxChannels ? 1 : 0);
        showNumberOfCases(last, f);
      }
    } else if (a == kActionCloseBox && (id == kTotalsWindow || id == 777 || id == 1202 || id == 14)) {
      rt::closeWindow(id);
      rt::setOutputWindow(kCostWindow);
      continue;
    } else if ((a == kActionButton && (id == kDone || id == kCancel)) || (a == kActionCloseBox && id == kCostWindow)) {
      break;
    }
    if (a == kActionButton) {
      w.markChannels();
      w.gate();
    }
  }
  w.done();
  MenuIDENTIFIER = MenuItem = 0;
  action = eventID = 0;
}

}  // namespace qv
