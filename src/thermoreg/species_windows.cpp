// "Read .csv File & Save Results" of the cost window: the table (kept while the cost window is
// open), the roles of its columns, one run per row, the results chosen and the results file.
#include "thermoreg/species_windows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "calculators/sun_cycle.h"
#include "core/panel_places.h"
#include "core/colors.h"
#include "core/destinations.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/text_format.h"
#include "core/warning.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/panels.h"
#include "runtime/windows.h"
#include "thermoreg/commands.h"
#include "thermoreg/species_table.h"
#include "thermoreg/timing_windows.h"
#include "thermoreg/treg_state.h"
#include "thermoreg/treg_texts.h"

namespace qv {

namespace {

// Window ids. The role window's 999 and the count field's 999 do not meet, because the count field
// is only ever addressed inside the cost window (4).
constexpr int16_t kCostWindow = 4, kCautionWindow = 995, kRoleWindow = 999, kChoiceWindow = 990;
constexpr int kUseExisting = 1, kLoadOther = 2;
constexpr int kRoleHelp = 590, kRoleInterval = 591, kRoleNote = 592, kRoleCancel = 595, kRoleOK = 600;
// Button ids of the role window: a role r of 1 to 8 in column k is k + 50*(r-1), so 1..400, with
// role 8 at 351..400. Mass is 401..450 and shelter is 451..500. With at most 50 columns no two
// ranges overlap. Example: Tb (role 2) in column 3 is button 53.
constexpr int kMassBase = 400, kShelterBase = 450;
// Choice window ids. Result boxes use 1..15, so 18..22 stay clear of them.
constexpr int kAll = 18, kNone = 19, kChoiceDone = 20, kExcel = 21, kMetadata = 22;
constexpr int kCountLabel = 998, kCountField = 999;

// The table and its name survive between calls while the cost window is open.
std::optional<SpeciesTable> gTable;

// Check box ids of the results in the order of their columns (n+2..n+16).
constexpr int kResultBoxes[kSpeciesResults] = {0, 1, 2, 3, 12, 13, 14, 15, 7, 8, 4, 5, 6, 9, 10, 11};
// Same index as kResultBoxes. Indices 13..15 are the torpor results, which are hidden when torpor
// cannot be used.
const char* const kResultLabels[kSpeciesResults] = {"",
                                                    " Mean as X BMR",
                                                    " Highest Cost (watts) ",
                                                    " Highest Cost as X BMR",
                                                    " Highest 6 hours (watts) ",
                                                    " Highest  6 hours as X BMR",
                                                    " Highest 12 hours (watts) ",
                                                    " Highest 12 hours as X BMR",
                                                    " Highest Daily Mean (watts) ",
                                                    " Highest Daily Mean as X BMR",
                                                    " % of Time at BMR",
                                                    " Mean When Not at BMR (watts) ",
                                                    " Mean When Not at BMR as X BMR",
                                                    " Mean Torpor MR (watts) ",
                                                    " Mean Torpor MR as X BMR",
                                                    " % of Time in Torpor"};

int savedOutputWindow() { return rt::outputWindow(); }
// Only a window that is nonzero and still open is made the output window again, since modal
// windows drawn in between change it.
void restoreOutput(int w) {
  if (w && rt::windowExists(w)) rt::setOutputWindow(w);
}

// Blocks until a button, which gives its id, or a close box, which gives minus the window id.
// Every other action is ignored.
int waitButton(int window) {
  for (;;) {
    const auto [a, id] = takeAction(window);
    if (a == kActionButton) return id;
    if (a == kActionCloseBox) return -id;
  }
}

// Window 995: 1 the kept table, 2 another, 0 the close box.
int askKeptOrOther() {
  BuildWINDOW(kCautionWindow, "Conductance Data", 30, 100, 480, 220, 6);
  WARNINGSTRIPES(1, 10, 33, 8);
  playIfSoundsOn("bub3.mp3");
  SetTextStyle(KestrixFont, 14, rt::kBold);
  rt::foreColor(RGBred);
  PrintAt(24, 36, "Caution:   ");
  rt::foreColor(RGBblack);
  PrintAt(110, 36, "Data File Already Loaded!");
  std::string name = CSVspreadsheetName;
  // Names over 28 bytes become 27 plus an ellipsis so the button label fits its 410-pixel width.
  if (name.size() > 28) name = name.substr(0, 27) + "\u2026";
  rt::FBButton(kUseExisting, 1, "Use Existing Data from:  '" + name + "'", {20, 50, 430, 72}, 1);
  rt::FBButton(kLoadOther, 1, "Load a Different .csv File", {20, 82, 260, 104}, 1);
  int choice = 0;
  for (;;) {
    const int id = waitButton(kCautionWindow);
    if (id == kUseExisting || id == kLoadOther) choice = id;
    if (id == -kCautionWindow) choice = 0;
    // Loops until one of the two buttons or the close box. The close box yields 0, which the
    // caller treats as cancel.
    if (choice || id == -kCautionWindow) break;
  }
  rt::closeWindow(kCautionWindow);
  return choice;
}

// Text after the last '/', or the whole path when there is none; used for the remembered table
// name and for warnings.
std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// False on a cancelled panel, an unreadable file or a refused table; gTable is then left as it
// was. On success the new table replaces the kept one.
bool loadTable() {
  const std::optional<std::string> path = OpenPanelIn("file with thermal conductance data:", {}, PanelFor::OwnKind);
  if (!path) return false;
  const std::optional<std::vector<uint8_t>> bytes = rt::readWholeFile(*path);
  if (!bytes) {
    Warn(kWarningWindow, "Thermoregulatory Costs: ", {"The file " + baseName(*path) + " could not be read."});
    return false;
  }
  SpeciesTableRead read = readSpeciesTable(*bytes);
  if (!read.table) {
    Warn(kWarningWindow, "Thermoregulatory Costs: ", {read.refusal, "No table was loaded."});
    return false;
  }
  gTable = std::move(*read.table);
  CSVspreadsheetName = baseName(*path);
  // Column numbers chosen for the previous table may not exist in this one, so every role goes
  // back to none. OK then starts unavailable.
  TregCsvSpreadsheetColumns.fill(0);
  return true;
}

// Row k sits at top + step*(k-1). Example: step 21, row 3 is at 44 + 42 = 86. bottom() leaves one
// more step plus 80 pixels for the buttons.
struct RoleLayout {
  int n = 0, step = 21, top = 44;
  bool wind = false, shelter = false;
  int rowY(int k) const { return top + step * (k - 1); }
  int bottom() const { return rowY(n) + step + 80; }
};

int roleButton(int role, int k) {
  if (role == kRoleMass) return k + kMassBase;
  if (role == kRoleShelter) return k + kShelterBase;
  // Roles 1..8 only; mass and shelter have their own bases because their columns are optional.
  return k + 50 * (role - 1);
}

int roleX(int role) {
  if (role == kRoleMass) return 790;
  if (role == kRoleShelter) return 852;
  // Roles 1..8 sit at 300, 360, ..., 720; mass and shelter take fixed places after them.
  return 300 + 60 * (role - 1);
}

void intervalNote() {
  const float v = MaxAverageIntervalinDays;
  // "day" for any value up to 1, so 0.5 also reads "day".
  rt::setEditText(kRoleNote, "Currently" + rt::PSstr(v) + (v <= 1 ? " day" : " days"));
}

// Each role behaves as a radio column: only the button of its assigned column shows state 2. OK
// stays in state 0 until speciesRolesComplete finds Tb, C, LCT and BMR within the n columns.
void markRoles(const RoleLayout& L) {
  for (int role = 1; role <= 10; ++role) {
    if ((role == kRoleMass && !L.wind) || (role == kRoleShelter && !L.shelter)) continue;
    for (int k = 1; k <= L.n; ++k) rt::setButtonState(roleButton(role, k), TregCsvSpreadsheetColumns[size_t(role)] == k ? 2 : 1);
  }
  const bool ok = speciesRolesComplete(TregCsvSpreadsheetColumns, L.n);
  rt::setButtonState(kRoleOK, ok ? 1 : 0);
}

// The column headings of the role window on the base line `y`.
void roleHeadings(const RoleLayout& L, int y) {
  SetTextStyle(KestrixFont, 12, rt::kBold);
  PrintAt(40, y, "variable (maximum of 50) ");
  PrintAt(280, y, "use sun?");
  DoSubscript(358, y, "T", "b", "", 4);
  DoSubscript(417, y, "C", "th", "", 4);
  PrintAt(475, y, "LCT");
  PrintAt(530, y, "BMR");
  PrintAt(580, y, "torpor?");
  DoSubscript(640, y, "min. T", "b", "", 4);
  PrintAt(705, y, "diurnal?");
  if (L.wind) PrintAt(775, y, "mass (g) ");
  if (L.shelter) PrintAt(838, y, "shelter");
  SetTextStyle(KestrixFont, 12, 0);
}

void buildRoleWindow(const RoleLayout& L) {
  // The window widens only for the mass and shelter columns that are shown.
  const int right = L.shelter ? 943 : L.wind ? 890 : 840;
  BuildWINDOW(kRoleWindow, "Assign Spreadsheet Columns to Thermoregulatory Variables", 50, 30, int16_t(50 + right),
              int16_t(30 + L.bottom()), 262);
  roleHeadings(L, 28);
  // A long list has its headings again under its last row.
  const int below = L.n > 6 ? 24 : 0;
  if (below) roleHeadings(L, L.rowY(L.n) + L.step + 14);
  for (int k = 1; k <= L.n; ++k) {
    const int y = L.rowY(k);
    // Every third row gets a gray band to guide the eye across the wide rows.
    if (k % 3 == 0) GrayBOX(1, 10, int16_t(y - 1), int16_t(right - 10), int16_t(y + L.step - 3));
    PrintAt(16, y + 12, std::to_string(k));
    std::string name = gTable->names[size_t(k - 1)];
    if (name.size() > 36) name = name.substr(0, 35) + "\u2026";
    PrintAt(44, y + 12, name);
    // At step 14 the buttons shrink to 12 pixels so rows do not overlap.
    const int h = std::min(16, L.step - 2);
    for (int role = 1; role <= 10; ++role) {
      if ((role == kRoleMass && !L.wind) || (role == kRoleShelter && !L.shelter)) continue;
      const int x = roleX(role);
      rt::FBButton(roleButton(role, k), 1, "", {x, y, x + 16, y + h}, 3);
    }
  }
  // The buttons go below the last row, and 24 pixels lower again when the headings are repeated
  // there.
  const int by = L.rowY(L.n) + L.step + 16 + below;
  rt::FBButton(kRoleHelp, 1, "?", {20, by, 50, by + 22}, 1);
  rt::FBButton(kRoleInterval, 1, "Set Time Average Interval...", {60, by, 280, by + 22}, 1);
  EFForeColor = 0, EFBackColor = 0;
  buildef(0, kRoleNote, "", 290, int16_t(by + 3), 420, int16_t(by + 20), 7, 0);
  intervalNote();
  rt::FBButton(kRoleCancel, 1, "Cancel", {500, by, 590, by + 22}, 1);
  rt::FBButton(kRoleOK, 0, "Selection OK -- Compute Costs", {600, by, 830, by + 22}, 4);
  markRoles(L);
}

// Window 999: true on "Selection OK -- Compute Costs".
bool assignRoles() {
  RoleLayout L;
  L.n = int(gTable->names.size());
  L.wind = prefsArray[kPrefWindUsed] != 0;
  L.shelter = prefsArray[kPrefSheltered] != 0;
  // Over 28 columns the rows close up to 14 pixels. For 50 columns the bottom is 44 + 14*49 + 14 +
  // 80 = 824, against 712 for 28 columns at 21.
  L.step = L.n <= 28 ? 21 : 14;
  // A mass or shelter column kept from an earlier run would otherwise be read with its option now
  // off.
  if (!L.wind) TregCsvSpreadsheetColumns[kRoleMass] = 0;
  if (!L.shelter) TregCsvSpreadsheetColumns[kRoleShelter] = 0;
  buildRoleWindow(L);
  bool go = false;
  for (;;) {
    const auto [a, id] = takeAction(kRoleWindow);
    // Decodes a role button: above 450 is shelter, above 400 is mass, otherwise role (id-1)/50+1
    // and column (id-1)%50+1. Example: 53 gives role 2, column 3. Ids beyond the table's n columns
    // are ignored by the k check.
    if (a == kActionButton && id >= 1 && id <= kShelterBase + L.n) {
      int role = 0, k = 0;
      if (id > kShelterBase) role = kRoleShelter, k = id - kShelterBase;
      else if (id > kMassBase) role = kRoleMass, k = id - kMassBase;
      else role = (id - 1) / 50 + 1, k = (id - 1) % 50 + 1;
      if (k <= L.n) TregCsvSpreadsheetColumns[size_t(role)] = int16_t(k);
      markRoles(L);
    } else if (a == kActionButton && id == kRoleHelp) {
      HelpSubject = 246;
      OpenHelpBook();
    } else if (a == kActionButton && id == kRoleInterval) {
      // The interval dialog comes to the front, so the role window is raised again and its note
      // redrawn.
      SetLongestTimeAverage();
      rt::bringWindowForward(kRoleWindow);
      intervalNote();
    } else if (a == kActionButton && id == kRoleOK) {
      go = true;
      break;
    } else if ((a == kActionButton && id == kRoleCancel) || (a == kActionCloseBox && id == kRoleWindow)) {
      break;
    } else if (a == kActionCloseBox && (id == 14 || id == 1202)) {
      rt::closeWindow(id);
    }
  }
  rt::closeWindow(kRoleWindow);
  // Set on OK and on cancel alike, so the next call asks whether to reuse the kept table.
  csvConductanceFileWasLoaded = 1;
  return go;
}

// Channels count from 1 to the file's channel count. The day channel is needed only when dawn and
// dusk are computed, and the wind channel only with wind. A zero or negative sampling interval is
// refused as well.
bool climateChannelsOk(int shade, int sun) {
  const int f = TheFileInUse, n = nChannels[f];
  auto ok = [n](int c) { return c >= 1 && c <= n; };
  const bool good = ok(shade) && ok(sun) && ok(ChannelforDaytime) && (!ComputeDawnAndDusk || ok(ChannelforJulianDay)) &&
                    (!prefsArray[kPrefWindUsed] || ok(prefsArray[kPrefWindChannel])) && recording(f).info.interval > 0;
  if (!good)
    Warn(kWarningWindow, "Thermoregulatory Costs: ",
         {"Choose the shade, sun and time-of-day channels (and the day and wind channels your options use)",
          "among the channels of this file.", "Nothing was computed."});
  return good;
}

using RowCells = std::optional<std::array<std::string, kSpeciesResults>>;

// One run per row over the climate cases they share; the last computed row's costs stay.
std::vector<RowCells> runRows(int shade, int sun, std::vector<float>& costs, TregResult& last) {
  const int f = TheFileInUse;
  const int32_t n = nCases[f];
  // The sun table must be built before tregPrepare reads SunCycleArray.
  if (ComputeDawnAndDusk) annualSunTable(latitude, longitude);
  const TregChannels ch = climateChannels(shade, sun);
  const TregSettings base = currentTregSettings();
  // The climate cases are prepared once and shared by every row, which differ only in animal and
  // settings.
  const TregCases cases = tregPrepare(ch, n, recording(f).info.interval, base, SunCycleArray);
  // Each row overwrites these globals, so they are saved here and restored after the loop, leaving
  // the window's own settings as they were.
  const int16_t keptTorpor = UseTorpor, keptDay = dayActive, keptShelter = prefsArray[kPrefSheltered];
  const float keptMin = MinimumTorporTb;
  std::vector<RowCells> cells(gTable->rows.size());
  std::vector<float> rowCosts(size_t(n) + 1, 0.0f);
  bool any = false;
  rt::setEditTextIn(kCostWindow, kCountLabel, "count:");
  for (size_t row = 0; row < gTable->rows.size(); ++row) {
    const SpeciesRow r = speciesRow(*gTable, row, TregCsvSpreadsheetColumns, BMRinWatts != 0, base.windUsed,
                                    prefsArray[kPrefSheltered] != 0);
    UseTorpor = r.useTorpor ? 1 : 0;
    dayActive = r.dayActive ? 1 : 0;
    // A row without its own minimum torpor Tb uses the global value held before the run.
    MinimumTorporTb = r.minTorporTb.value_or(keptMin);
    TregSettings s = base;
    s.useTorpor = r.useTorpor, s.dayActive = r.dayActive, s.minTorporTb = MinimumTorporTb;
    if (r.sheltered) s.shelteredWhenInactive = *r.sheltered;
    // A row not computed keeps an empty cell set, which the results file writes as blank result
    // cells.
    if (r.computed) {
      last = tregCompute(cases, r.animal, s, rowCosts);
      cells[row] = speciesResultCells(last, r.animal.bmr, s.canUseTorpor && s.useTorpor, s.activeTimeMean);
      for (const auto& [id, text] : tregSummaryTexts(last, r.animal.bmr, s.canUseTorpor && s.useTorpor, s.activeTimeMean))
        rt::setEditTextIn(kCostWindow, id, text);
      // The swap hands the filled buffer to costs without a copy, and rowCosts is zeroed for the
      // next row. costs therefore ends with the last computed row's series, and stays untouched if
      // no row computes.
      costs.swap(rowCosts);
      rowCosts.assign(size_t(n) + 1, 0.0f);
      any = true;
    }
    rt::setEditTextIn(kCostWindow, kCountField, std::to_string(row + 1));
  }
  UseTorpor = keptTorpor, dayActive = keptDay, MinimumTorporTb = keptMin, prefsArray[kPrefSheltered] = keptShelter;
  // Only when some row computed: the last result is published, and the cost series is copied into
  // channel 0 of the file, whose storage is allocated on first use.
  if (any) {
    publishTregResult(last);
    if (!gPointersToFileData[f][0]) gPointersToFileData[f][0] = allocateSamples(n);
    if (float* work = channelData(f, 0)) std::copy(costs.begin(), costs.end(), work);
  }
  return cells;
}

// Window 990: the results ticked, Excel and metadata; false on nothing chosen to save.
struct Choice {
  // The mean, index 0, is always saved; every other tick starts off.
  SpeciesTicks ticks{};
  bool excel = false, metadata = false;
};

Choice chooseResults() {
  Choice c;
  c.ticks[0] = true;
  BuildWINDOW(kChoiceWindow, "Thermoregulatory Data", 50, 50, 470, 530, 262);
  SetTextStyle(KestrixFont, 20, rt::kBold);
  PrintAt(24, 34, "Select which variables to save");
  SetTextStyle(KestrixFont, 12, 0);
  const bool torpor = CalculationsCanUseTorpor != 0;
  int y = 56;
  for (int k = 1; k < kSpeciesResults; ++k) {
    // Without torpor the three torpor results get no box, so their ticks stay false and they are
    // never written.
    if (k >= 13 && !torpor) continue;
    rt::FBButton(kResultBoxes[k], 1, kResultLabels[k], {30, y, 300, y + 18}, 2);
    y += 22;
  }
  y += 8;
  rt::FBButton(kExcel, 1, "Save in Excel format", {30, y, 250, y + 18}, 2);
  rt::FBButton(kMetadata, 1, "Save Metadata in file", {30, y + 22, 250, y + 40}, 2);
  rt::FBButton(kAll, 1, "All", {320, 56, 400, 78}, 1);
  rt::FBButton(kNone, 1, "None", {320, 86, 400, 108}, 1);
  rt::FBButton(kChoiceDone, 1, "Done", {300, 440, 400, 462}, 4);
  auto boxExists = [&](int k) { return k < 13 || torpor; };
  // Check boxes show their mark as button state 2; the window keeps what is ticked.
  auto mark = [](int id, bool on) { rt::setButtonState(id, on ? 2 : 1); };
  for (;;) {
    const auto [a, id] = takeAction(kChoiceWindow);
    if ((a == kActionButton && id == kChoiceDone) || (a == kActionCloseBox && id == kChoiceWindow)) break;
    if (a != kActionButton) continue;
    if (id == kAll || id == kNone) {
      for (int k = 1; k < kSpeciesResults; ++k)
        if (boxExists(k)) mark(kResultBoxes[k], c.ticks[size_t(k)] = id == kAll);
    } else if (id == kExcel) {
      mark(id, c.excel = !c.excel);
    } else if (id == kMetadata) {
      mark(id, c.metadata = !c.metadata);
    } else {
      for (int k = 1; k < kSpeciesResults; ++k)
        if (kResultBoxes[k] == id && boxExists(k)) mark(id, c.ticks[size_t(k)] = !c.ticks[size_t(k)]);
    }
  }
  rt::closeWindow(kChoiceWindow);
  return c;
}

// Collects the current options and location from globals and the current settings for the METADATA
// block.
SpeciesMetadata metadata() {
  SpeciesMetadata m;
  m.climateFile = FileName[TheFileInUse];
  m.tableName = CSVspreadsheetName;
  m.sunAllowed = SunUseAllowed != 0;
  m.variableTb = variableTb != 0;
  m.variableConductance = variableConductance != 0;
  m.torporAllowed = CalculationsCanUseTorpor != 0;
  m.fromLocation = ComputeDawnAndDusk != 0;
  const TregSettings s = currentTregSettings();
  m.tbChange = TbChange, m.conductanceFactor = s.conductanceFactor, m.torporQ10 = s.torporQ10;
  m.torporStartLag = TorporStartLag, m.torporEndLag = TorporEndLag, m.torporEntry = s.torporEntry;
  m.latitude = latitude, m.longitude = longitude, m.dawn = DaytimeStart, m.dusk = DaytimeEnd;
  return m;
}

void saveResults(const std::vector<RowCells>& cells, const Choice& c) {
  const std::optional<std::string> path =
      ChooseFileToWrite("file for data output:", c.excel ? "TregCosts.xls" : "TregCosts.csv", PanelFor::OwnKind);
  if (!path) return;
  std::string text = speciesResultsText(*gTable, cells, c.ticks, MaxAverageIntervalinDays, c.excel ? '\t' : ',');
  // The METADATA block follows the last data line of the results.
  if (c.metadata) text += speciesMetadataText(metadata());
  std::string error;
  // Any failure is reported with the file name and the error text; nothing else is retried.
  if (!rt::writeFileAtomic(*path, text.data(), text.size(), &error))
    Warn(kWarningWindow, "Thermoregulatory Costs: ", {"The results could not be written to " + baseName(*path) + ".", error});
}

}  // namespace

// Returns "" when cancelled or refused before computing, otherwise the table's name. costs and
// last receive the last computed row.
std::string TregCostsFromSpreadsheet(int16_t shade, int16_t sun, std::vector<float>& costs, TregResult& last) {
  SavedHandlers saved;
  const int output = savedOutputWindow();
  rt::closeWindow(884);
  installModalHandlers();
  // Clears any pending event, so the first modal loop starts fresh.
  action = eventID = 0;
  bool haveTable = false;
  // The kept table is offered only after the role window has been passed once while a table is
  // held.
  if (csvConductanceFileWasLoaded && gTable) {
    const int choice = askKeptOrOther();
    if (choice == 0) {
      restoreOutput(output);
      return "";
    }
    haveTable = choice == kUseExisting;
  }
  if (!haveTable && !loadTable()) {
    restoreOutput(output);
    return "";
  }
  if (!assignRoles() || !climateChannelsOk(shade, sun)) {
    restoreOutput(output);
    return "";
  }
  rt::bringWindowForward(kCostWindow);
  const std::vector<RowCells> cells = runRows(shade, sun, costs, last);
  // When the warning's "Cancel Saving of Results" is ticked, the costs are computed and published,
  // but the choice window and the file are skipped.
  if (prefsArray[kPrefTimingErrors] > 0 && TimingWarning(1)) {
    playIfSoundsOn("bzot.mp3");
    restoreOutput(output);
    return CSVspreadsheetName;
  }
  const Choice c = chooseResults();
  saveResults(cells, c);
  rt::closeWindow(14);
  if (rt::windowExists(kCostWindow)) rt::bringWindowForward(kCostWindow);
  restoreOutput(output);
  return CSVspreadsheetName;
}

}  // namespace qv
