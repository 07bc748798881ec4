// Every request to open a file (File > Open, Import, a replayed script step, the start-up
// chooser, the last-file question) comes here: the load itself, then the plot window of the
// new file with its menus, or the previous file back in front when nothing was loaded.
#include "core/channel_selection.h"
#include "core/colors.h"
#include "core/command_table.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/menus.h"
#include "core/notices.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/samples_in_flight.h"
#include "core/sounds.h"
#include "core/undo.h"
#include "datafiles/datafiles.h"
#include "formats/format_detect.h"
#include "datafiles/load_windows.h"
#include "datafiles/open_road.h"
#include "core/open_rules.h"
#include "core/results_scaling.h"
#include "plot/close_roads.h"
#include "plot/plot.h"
#include "plot/menu_rules.h"
#include "plot/plot_state.h"
#include "runtime/windows.h"
#include "core/script_recorder.h"
#include "core/script_state.h"

namespace qv {

namespace {

const int16_t kOpenFileStep = stepOf(Cmd::Open);
constexpr int kScriptStepField = 52;

bool plotWindowOf(int f) { return rt::windowExists(1000 + f); }

// Loads not yet returned: more than one only if a load ever ran inside another.
int gLoadsUnderWay = 0;

struct LoadRunning {
  LoadRunning() { ++gLoadsUnderWay; }
  ~LoadRunning() { --gLoadsUnderWay; }
  LoadRunning(const LoadRunning&) = delete;
  LoadRunning& operator=(const LoadRunning&) = delete;
};

void checkScaleItem(int16_t menu) {
  const int16_t checked = ScaleMode == 0 ? 1 : ScaleMode == 1 ? 2 : 3;
  for (int16_t i = 1; i <= 3; ++i) FBMenu(menu, i, i == checked ? 2 : 1);
}

void menusForLoadedFile(int f) {
  FBMenu(Cmd::ShowComments, prefsArray[kPrefShowComments] == 0 ? 2 : 1);
  checkScaleItem(kScalingActiveMenu);
  checkScaleItem(kScalingAllMenu);
  FBMenu(Cmd::MultipleChannels, 4, nChannels[f] == 1 ? "Full Screen..." : "Show Multiple Channels...");
  offerMenus();
}

// Recording a script ends with the step that opens a file: the script is then armed to run
// on this file and every file opened after it.
void recordOpenStep() {
  if (!RecordScriptStep(kOpenFileStep, {float(TypeOfFile)})) return;
  if (prefsArray[kPrefSoundLevel] && !prefsArray[kPrefQuietScripts]) PlaySound("longclick.mp3");
  const int f = TheFileInUse;
  if (f >= 0 && f < kMaxOpenFiles && plotWindowOf(f)) {
    rt::bringWindowForward(1000 + f);
    rt::removeControl(kScriptStepField);
  }
  for (Cmd c : {Cmd::SaveScript, Cmd::RunScriptAllFiles, Cmd::RunScriptFirstManual}) FBMenu(c, 1);
  ArmScriptForEveryFile();
  ScriptCOUNT = 0;
  DRAWTIMEDATE();
}

// What an open changes of the program before it knows that its arrays are all in, as it was
// before the open: put back when they cannot be read after all, so that a late refusal leaves
// the program as a refusal up front does.
struct BeforeOpen {
  int16_t previous = -1;
  int16_t activeChannel = 1, blockChannel = 1;
  int16_t noUndoChange = 0, markersDrawn = 0, fileJustLoaded = 0;
  bool blockWindowOpen = false;
  float scaleModes[kMaxChannels + 1] = {};

  static BeforeOpen now() {
    BeforeOpen b;
    b.previous = TheFileInUse;
    b.activeChannel = ActiveChannel;
    b.blockChannel = chanB;
    b.noUndoChange = NoUndoChange;
    b.markersDrawn = prefsArray[kPrefShowMarkers];
    b.fileJustLoaded = FileJustLoaded;
    b.blockWindowOpen = rt::windowExists(2);
    for (int c = 1; c <= kMaxChannels; ++c) b.scaleModes[c] = scalingFactorArray[c][4];
    return b;
  }
  void putBack() const {
    ActiveChannel = activeChannel;
    chanB = blockChannel;
    NoUndoChange = noUndoChange;
    prefsArray[kPrefShowMarkers] = markersDrawn;
    FileJustLoaded = fileJustLoaded;
    for (int c = 1; c <= kMaxChannels; ++c) scalingFactorArray[c][4] = scaleModes[c];
  }
};

// The file in front before the open, shown as it was: its window, picture, block, comments,
// menus and the undo copy it had (which the open never replaced).
void showFileBeforeAgain(const BeforeOpen& b) {
  ShowPreviousFileAgain();
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || f != b.previous) return;
  menusForLoadedFile(f);
  ABu = automaticBlockPixels(ABunit, Xstep, ScreenWidth, nCases[f]);
  oldNchan = nChannels[f];
  if (b.blockWindowOpen) {
    OPENBLOCKWINDOW();
    if (FileSHORTS[f][kBlockStateWord] == 2) DrawBLOCK();
  }
  DRAWCOMMENTS();
  SETMENU(1);
}

// The arrays of a file already shown could not be read whole after all (the file shrank or
// the disk failed while they came in): the file goes as a damaged file is refused, its window
// and its place in the Window menu with it. When it is still the file in front, the file
// before it comes back as it was; a file opened or chosen meanwhile stays in front.
void refuseUnreadFile(int16_t loaded, const BeforeOpen& b, const std::string& lastPath, const std::string& outputPath) {
  const bool inFront = TheFileInUse == loaded;
  plot::releaseSlot(loaded);
  NumberOfOpenFiles = int16_t(openFileCount());
  BADFILE(0);
  if (inFront) {
    CFURLarrayLast[loaded] = lastPath;
    CFURLarrayOutput[loaded] = outputPath;
    FileLoadingError(b.previous, loaded);
    b.putBack();
    showFileBeforeAgain(b);
  } else {
    CFURLarrayMain[loaded] = CFURLarrayLast[loaded] = lastPath;
    CFURLarrayOutput[loaded] = outputPath;
    Rip();
  }
  FIxWINDOWSmenu();
}

// The tool windows of the file before are closed once the new file is whole: a late refusal
// leaves them as they were.
void closeWindowsOfFileBefore() {
  for (int w : {4, 6, 41}) rt::closeWindow(w);
}

}  // namespace

void ShowPreviousFileAgain() {
  Cancel_Open = 1;
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  if (plotWindowOf(f)) {
    rt::bringWindowForward(1000 + f);
    rt::setOutputWindow(1000 + f);
  }
  if (TypeOfFile != kOpenRefused) RefreshSCREEN();
  MakeChannelSelectionsPopUp();
  if (nCases[f] > ScreenWidth) MakeSlider();
}

void SetUpLoadedFile() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  ActiveChannel = 1;
  chanB = 1;
  FileSHORTS[f][kZoomedWord] = 0;
  Cancel_Open = 0;
  if (FileSHORTS[f][kPlotWindowWord] == 0) DrawMAINWINDOW(0, 0);
  BaseLineButton = 0;
  action = eventID = 0;
  for (int c = 1; c <= kMaxChannels; ++c) scalingFactorArray[c][4] = float(DefaultScaleMode);
  MakeChannelSelectionsPopUp();
  BeginBlock.inUse() = 0;
  EndBlock.inUse() = 0;
  FileSHORTS[f][kBlockLeftWord] = FileSHORTS[f][kBlockRightWord] = 0;
  NoUndoChange = 0;
  menusForLoadedFile(f);

  rt::backColor(gray);
  rt::closeWindow(kLoadingWindow);
  if (nCases[f] < 10001 || FileSHORTS[f][kViewModeWord] != 0) rt::closeWindow(16);
  FileSHORTS[f][kBlockStateWord] = 0;
  rt::closeWindow(17);
  rt::closeWindow(2);
  OPENBLOCKWINDOW();
  rt::bringWindowForward(1000 + f);
  rt::setOutputWindow(1000 + f);
  if (screenSegmentsOffered(nCases[f], ScreenWidth)) {
    FBMenu(Cmd::ScreenSegments, 1);
    prefsArray[kPrefScreenSegments] = 0;
  }
  if (FileSHORTS[f][kViewModeWord] != 0) {
    // The preferences brought the file up in strips: the user says which channels to show.
    // A new file has no strips chosen yet: offer every channel, as the standard view shows.
    bool anyShown = false;
    for (int c = 1; c <= nChannels[f]; ++c) anyShown = anyShown || overlayFlag(f, 1, c) != 0;
    if (!anyShown)
      for (int c = 1; c <= nChannels[f]; ++c) overlayFlag(f, 1, c) = 1;
    ChannelSelectControlFlag = 1;
    SELECTCHANNELS("Select Channels to Display", 0, kSelectKeepFlags, 0, kModeDisplay);
    if (CustomScreenPlot) ChangeCHARTHITE(1);
    DrawALLCHANNELS(0);
    DRAWCOMMENTS();
  } else {
    DrawPlot(0, 0, 1, 1);
  }
  ABu = automaticBlockPixels(ABunit, Xstep, ScreenWidth, nCases[f]);
  oldNchan = nChannels[f];
  offerMenus();
  if (nCases[f] > ScreenWidth) MakeSlider();
}

bool LoadUnderWay() { return gLoadsUnderWay > 0; }

int16_t LoadIntoNewSlot(int16_t fromFinder) {
  const LoadRunning running;
  const BeforeOpen before = BeforeOpen::now();
  const int16_t previous = before.previous;
  if (slotIsOpen(previous)) originalSinterval = recording(previous).info.interval;
  const int16_t result = GETDATAFILE(fromFinder);
  if (result == kFileAlreadyOpen) return result;
  if (result != 0 || TypeOfFile == kOpenRefused) {
    // The file in use is the one before, unless the close chooser closed it.
    if (TheFileInUse == previous) {
      ActiveChannel = before.activeChannel;
      chanB = before.blockChannel;
    }
    ShowPreviousFileAgain();
    return result != 0 ? result : 1;
  }
  if (slotIsOpen(previous) && previous != TheFileInUse) ActiveChannelArray[previous] = before.activeChannel;
  const int16_t loaded = TheFileInUse;
  // This open's own fill, and what the slot described before it: whatever is opened while
  // the window is built has fills and outcomes of its own.
  const uint64_t ticket = samplesTicketOf(loaded);
  const std::string lastPath = CFURLarrayMain[kBackupSlot], outputPath = CFURLarrayOutput[kBackupSlot];
  SetUpLoadedFile();
  // Undo can bring back the first channel as it was loaded: copied once the first picture is
  // up, while the other channels may still be coming in, and kept aside until they are in.
  PrepareLoadedUndo(loaded);
  std::vector<std::string> cautions;
  const bool whole = finishSamplesInFlight(ticket, &cautions);
  SettleLoadedUndo(loaded, whole);
  if (!whole) {
    refuseUnreadFile(loaded, before, lastPath, outputPath);
    return 1;
  }
  closeWindowsOfFileBefore();
  // What was repaired as the arrays came in is known once they are all in.
  ShowLoadCautions(cautions);
  return 0;
}

int16_t LOADFILE(int16_t fromFinder) {
  if (TheFileInUse < 0) TheFileInUse = 0;
  rt::closeWindow(11);
  parse = 0;
  rt::setCursor(rt::Cursor::Arrow);
  ButtonsAreON = 0;
  int16_t result = 1;
  if (const OpenRequest* request = openRequestOf(TypeOfFile)) {
    result = LoadIntoNewSlot(fromFinder);
    // An imported text is shown in its data window.
    if (result == 0 && request->importsText) EditFileData(0);
  }
  TypeOfFile = kOpenNone;
  return result;
}

int16_t FILELOADING() {
  // A merge is no open to replay: it records no step.
  if (RecordSCRIPT && ScriptCOUNT < 41 && !MergeThisFile && isOpeningType(TypeOfFile)) recordOpenStep();
  if (const OpenRequest* request = openRequestOf(TypeOfFile)) {
    if (LOADFILE(0) == 0 && request->labelWarning) LABELwarn();
  }
  MergeThisFile = appendONLY = stackONLY = 0;
  TypeOfFile = kOpenNone;
  return 0;
}

}  // namespace qv
