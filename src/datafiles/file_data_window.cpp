// Edit File Data (window 6): the labels, the file's parameters, its start date and time and
// the respirometry settings, written back by UpdateLabels.
#include <algorithm>
#include <string>

#include "core/change_mark.h"
#include "core/command_table.h"
#include "core/help.h"
#include "core/splash.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/input_limits.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/text_constants.h"
#include "core/text_format.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "datafiles/datafiles.h"
#include "datafiles/file_data_values.h"
#include "datafiles/file_data_window.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "core/script_recorder.h"

namespace qv {

namespace {

// The window's number, named by every build, field read and output switch here.
constexpr int kEditWindow = 6;
constexpr int kHelpButton = 336, kInfoButton = 335, kCommentsButton = 333, kDoneButton = 334;
constexpr int16_t kStepEditFileData = stepOf(Cmd::EditFileData);

// The fields of the file values.
constexpr int kIntervalField = 230, kFlowField = 225, kFlowTemperatureField = 226, kPressureField = 233,
              kVolumeField = 237, kMassField = 234;
constexpr int kDateField = 238, kTimeField = 239, kFiO2Field = 240, kFiCO2Field = 241, kRQField = 242;

// What the fields showed when the window was built: a field left alone keeps its value.
FileDataEntry gShown;

std::string numberText(float v) { return rt::PSstr(v); }

// Right-aligns the caption so it ends 6 pixels before the field: a 60-pixel caption for a field at
// 555 starts at 489.
void captionLeftOf(int fieldLeft, int baseline, const std::string& text) {
  PrintAt(fieldLeft - 6 - rt::stringWidth(text), baseline, text);
}

// Both texts are set to what the box shows, so edited() stays false until the user changes it.
void field(int id, const std::string& text, rt::Rect r, FieldText& shown) {
  rt::FBEditField(id, text, r, 0, 0);
  shown.shown = shown.typed = text;
}

// Places the window under the file's plot, offset by the plot's content rectangle; without a plot
// window the offsets are 0 and the plot's bottom is taken as 240.
rt::Rect windowRect(int f, int n) {
  int hOff = 0, vOff = 0, bottomOfPlot = 240;
  if (FileSHORTS[f][kPlotWindowWord] && rt::windowExists(1000 + f)) {
    const rt::Rect plot = rt::windowContentRect(1000 + f);
    hOff = plot.left;
    vOff = plot.top - 20;
    bottomOfPlot = BottomOfPlotArea;
  }
  // From 14 channels on, the top rises 22 pixels per channel. For example, 40 channels with no
  // plot give 264 − 880 + 62 + 240 = −314; that is clamped to 45 with a bottom of 885, which the
  // button rule then lifts to 895.
  int top = (n >= 14 ? 264 - 22 * n : 0) + 62 + vOff + bottomOfPlot, bottom = vOff + bottomOfPlot + 402;
  if (top < 45) top = 45, bottom = 21 * n + 45;
  // The buttons along the bottom stay clear of the last label.
  bottom = std::max(bottom, top + 20 * n + 50);
  return {hOff + 4, top, hOff + 645, bottom};
}

}  // namespace

rt::Rect fileDataWindowRect(int slot) { return windowRect(slot, nChannels[slot]); }

// Draws the channel buttons, fields and captions into the current output window and starts gShown
// afresh, so each field's shown text is exactly what this call put there. Buttons and label fields
// take 20-pixel rows, and the active channel's button is drawn in style 2.
void LabelText() {
  const int f = TheFileInUse, n = nChannels[f];
  gShown = FileDataEntry{};
  gShown.labels.resize(size_t(n));
  SetTextStyle(KestrixFont, 11, 0);
  for (int c = 1; c <= n; ++c) {
    rt::FBButton(c, c == ActiveChannel ? 2 : 1, "Channel" + rt::PSstr(c), {5, 20 * c - 18, 80, 20 * c}, 1);
    field(100 + c, RetrieveLabel(c), {87, 20 * c - 15, 302, 20 * c - 3}, gShown.labels[size_t(c - 1)]);
    rt::setEditFont(100 + c, 4, 10, 0);
  }
  const FileInfo& info = recording(f).info;
  PrintAt(332, 110, "sample interval");
  PrintAt(332, 124, "(seconds):");
  field(kIntervalField, StringFormatter(info.interval), {332, 128, 427, 143}, gShown.interval);
  captionLeftOf(555, 104, "flow (ml/min):");
  field(kFlowField, numberText(info.flow), {555, 92, 622, 107}, gShown.flow);
  captionLeftOf(555, 136, "flow temp (" + degC + "):");
  field(kFlowTemperatureField, numberText(info.flowTemperature), {555, 124, 622, 139}, gShown.flowTemperature);
  captionLeftOf(555, 168, "eff. volume (ml):");
  field(kVolumeField, numberText(info.effectiveVolume), {555, 156, 622, 171}, gShown.effectiveVolume);
  captionLeftOf(388, 72, "mass (g):");
  field(kMassField, numberText(info.bodyMass), {388, 60, 463, 75}, gShown.bodyMass);
  captionLeftOf(555, 72, "B.P. (torr):");
  field(kPressureField, numberText(info.pressure), {555, 60, 622, 75}, gShown.pressure);
  captionLeftOf(390, 206, "FiO2 (%):");
  // FiO2, FiCO2 and RQ are single settings, not kept per file.
  field(kFiO2Field, StringFormatter(FiO2), {390, 193, 457, 210}, gShown.fio2);
  captionLeftOf(555, 206, "FiCO2 (%):");
  field(kFiCO2Field, calculatorNumberText(FiCO2), {555, 193, 622, 207}, gShown.fico2);
  captionLeftOf(390, 231, "RQ:");
  field(kRQField, calculatorNumberText(RQ), {390, 219, 440, 233}, gShown.rq);
  captionLeftOf(500, 256, "start date (mo-day-year):");
  field(kDateField, StartDate[f], {500, 244, 604, 259}, gShown.date);
  captionLeftOf(500, 280, "start time (hr:min:sec):");
  field(kTimeField, StartTime[f], {500, 268, 604, 282}, gShown.time);
  rt::setEditFont(kTimeField, 3, 12, 0);
}

// Returns true only when labels, file values, date or time changed; a new FiO2, FiCO2 or RQ alone
// gives false. The description starts from the stored values and is written back whole, so an
// unedited or refused field keeps its exact stored value.
bool UpdateLabels() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(kEditWindow)) return false;
  // Reads only the labels that both the file and the built fields have, in case the channel count
  // differs from when the fields were made.
  const int n = std::min<int>(nChannels[f], int(gShown.labels.size()));
  // The copy keeps each shown text from the build; only the typed texts are replaced.
  FileDataEntry entry = gShown;
  auto typed = [](FieldText& t, int id) { t.typed = rt::editTextIn(kEditWindow, id); };
  for (int c = 1; c <= n; ++c) typed(entry.labels[size_t(c - 1)], 100 + c);
  typed(entry.interval, kIntervalField);
  typed(entry.flow, kFlowField);
  typed(entry.flowTemperature, kFlowTemperatureField);
  typed(entry.pressure, kPressureField);
  typed(entry.effectiveVolume, kVolumeField);
  typed(entry.bodyMass, kMassField);
  typed(entry.date, kDateField);
  typed(entry.time, kTimeField);
  typed(entry.fio2, kFiO2Field);
  typed(entry.fico2, kFiCO2Field);
  typed(entry.rq, kRQField);

  FileDescription d;
  for (int c = 1; c <= n; ++c) d.labels.push_back(RetrieveLabelOf(f, c));
  d.info = recording(f).info;
  d.date = StartDate[f];
  d.time = StartTime[f];
  d.fio2 = FiO2, d.fico2 = FiCO2, d.rq = RQ;
  const FileDataOutcome out = applyFileData(entry, d);

  for (int c = 1; c <= n; ++c) SetChannelLabel(f, c, d.labels[size_t(c - 1)]);
  recording(f).info = d.info;
  StartDate[f] = d.date;
  StartTime[f] = d.time;
  FiO2 = d.fio2, FiCO2 = d.fico2, RQ = d.rq;
  // What is written back is shown now: a later write-back starts from it.
  gShown = entry;
  // The fields are rebuilt from the stored values so that a refused one shows its old value again.
  // LabelText draws into the output window, hence the switch to this window, and back to the
  // previous one if it still exists.
  if (!out.refused.empty()) {
    Warn(kWarningWindow, "Caution: ", refusedFieldLines(out));
    gShown = FileDataEntry{};
    const int saved = rt::outputWindow();
    rt::setOutputWindow(kEditWindow);
    LabelText();
    if (rt::windowExists(saved)) rt::setOutputWindow(saved);
  }
  return out.fileChanged;
}

namespace {

// The toolbar hidden here returns in EditFileData after the window closes. The buttons sit 48 to
// 28 pixels above the window's bottom.
void buildEditWindow(int f) {
  const rt::Rect r = fileDataWindowRect(f);
  HideTheToolBar();
  BuildWINDOW(kEditWindow, "Channel labels  .  .  .  .  .  .  .  .  .  .  and file parameters", int16_t(r.left),
              int16_t(r.top), int16_t(r.right), int16_t(r.bottom), 6);
  rt::setCursor(rt::Cursor::Arrow);
  upvip();
  LabelText();
  const int h = r.height(), top = h - 48, bottom = h - 28;
  rt::FBButton(kHelpButton, 1, "?", {90, top, 120, bottom}, 1);
  rt::FBButton(kInfoButton, 1, "Show Acquisition Data...", {130, top, 340, bottom}, 1);
  rt::FBButton(kCommentsButton, 1, "Edit Comments...", {350, top, 480, bottom}, 1);
  rt::FBButton(kDoneButton, 1, "Done", {490, top, 605, bottom}, 4);
}

void backToEditWindow() {
  HideTheToolBar();
  if (rt::windowExists(kEditWindow)) {
    rt::bringWindowForward(kEditWindow);
    rt::setOutputWindow(kEditWindow);
  }
}

// Labels may have changed, so the channel selection pop-up is rebuilt.
void markChanged(int f) {
  MarkFileChanged(f);
  MakeChannelSelectionsPopUp();
}

// The loop; returns the channel button clicked, 0 for none.
int runEditLoop(int f) {
  SavedHandlers saved;
  installModalHandlers();
  EditFieldWasSelected = 0;
  rt::selectEditField(234, 0, 32767);
  int channel = 0;
  for (;;) {
    auto [a, id] = takeAction(kEditWindow);
    if (a == kActionButton && id >= 1 && id <= nChannels[f]) {
      channel = id;
      break;
    }
    if (a == kActionButton && id == kInfoButton) {
      FILEINFO(FileName[f], StartDate[f], StartTime[f], 1);
      backToEditWindow();
      // The event that ended the information window ends this one too, but for its close
      // box and a click into this window.
      const TakenAction left = takeLeftAction();
      a = left.action;
      id = left.id;
      if (a == kActionCloseBox && id != kEditWindow) a = id = 0;
      if (a == kActionWindowClick && id == kEditWindow) a = id = 0;
    } else if (a == kActionButton && id == kCommentsButton) {
      // Edits are written back and the file is marked before the comments window opens. gShown
      // then holds those texts, so the write-back at closing sees only later edits.
      if (UpdateLabels()) markChanged(f);
      FixCOMMENTS(1);
      backToEditWindow();
    } else if (a == kActionButton && id == kHelpButton) {
      HelpSubject = 277;
      OpenHelpBook();
    }
    // Done, this window's close box or a click into another window ends the loop with no channel.
    // After the information window, these tests see the event it left.
    if ((a == kActionButton && id == kDoneButton) || (a == kActionCloseBox && id == kEditWindow) ||
        (a == kActionWindowClick && id != kEditWindow))
      break;
  }
  return channel;
}

}  // namespace

// A channel clicked in the loop becomes active now and for the file. The interval is read first so
// the redraw can tell whether it changed.
void EditFileData(int16_t redraw) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  if (redraw) {
    PlotForward();
    if (FileSHORTS[f][kBlockStateWord] == 2) REFRESHBLOCK();
  }
  const float interval = recording(f).info.interval;
  FirstDoubleclickLoad = 0;
  RecordScriptStep(kStepEditFileData);
  buildEditWindow(f);
  const int channel = runEditLoop(f);
  if (channel) {
    ActiveChannel = int16_t(channel);
    ActiveChannelArray[f] = int16_t(channel);
  }
  rt::setOutputWindow(kEditWindow);
  const bool changed = UpdateLabels();
  PlotForward();
  if (changed) markChanged(f);
  // With no new channel and the same interval, only the labels are redrawn; otherwise the whole
  // plot is refreshed, as several channels or one, by the file's view mode.
  if (!channel && recording(f).info.interval == interval) DRAWLABELSTUFF();
  else if (FileSHORTS[f][kViewModeWord]) RefreshMULTICHAN();
  else RefreshSCREEN();
  // After closing, the plot comes forward, the block is refreshed in state 2, and the toolbar
  // returns. The date and time, which may have been edited, are redrawn.
  rt::closeWindow(kEditWindow);
  PlotForward();
  if (FileSHORTS[f][kBlockStateWord] == 2) REFRESHBLOCK();
  RestoreTheToolBar();
  DRAWTIMEDATE();
}

}  // namespace qv
