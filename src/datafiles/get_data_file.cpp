// The heart of the open road: a slot for the new file, the file chosen and read, the repairs
// of a file just read, and the commit into the slot. Until the commit nothing of the file
// table changes but the slot's description, which slot 21 keeps; a load that does not go
// through puts it back.
#include <array>
#include <functional>
#include <new>
#include <optional>

#include "core/panel_places.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/notices.h"
#include "core/other_instances.h"
#include "core/prefs.h"
#include "core/samples_in_flight.h"
#include "core/sounds.h"
#include "core/undo.h"
#include "datafiles/datafiles.h"
#include "formats/calendar.h"
#include "formats/format_detect.h"
#include "formats/load_fixes.h"
#include "datafiles/load_state.h"
#include "datafiles/load_windows.h"
#include "datafiles/merge_road.h"
#include "datafiles/open_road.h"
#include "core/open_rules.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/panels.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"
#include "core/script_state.h"
#include "core/data_generation.h"

namespace qv {

std::string CLICKEDDataFileCFURL;
int16_t Cancel_Open = 0;
float originalSinterval = 0;
int16_t oldNchan = 0;

namespace {

std::function<void(int)> gCommittedHook;

std::array<bool, kMaxOpenFiles> slotsTaken() {
  std::array<bool, kMaxOpenFiles> taken{};
  for (int s = 0; s < kMaxOpenFiles; ++s) taken[size_t(s)] = slotIsOpen(s) || FileSHORTS[s][kInUseWord] != 0 || nCases[s] > 0;
  return taken;
}

int freeSlot() {
  const auto taken = slotsTaken();
  return lowestFreeSlot(taken);
}

// The repairs of the ends of every channel and of isolated spikes, in the loading window. The
// reader made them as it read each channel (ReadChosenFile), so the bar stands full at once.
void showRepairs(const DataFile& f) {
  if (!rt::windowExists(kLoadingWindow)) return;
  rt::setOutputWindow(kLoadingWindow);
  rt::removeControl(999);
  rt::eraseRect({0, 20, 400, 75});
  SetTextStyle(KestrixFont, 20, 0);
  PrintAt(40, 46, "Fixing aberrant values...");
  MinimumProgressBarValue = 0;
  buildProgressBAR(40, 5, 332, 16, f.nChannels, kLoadingWindow);
  UpdateProgressBar(f.nChannels);
}

// A new file starts with nothing of the one the slot held before: no block, zoom, compacted
// data or channel choices. The view mode stays: the preferences may bring the first file up
// in strips.
void clearSlotState(int slot) {
  const int16_t view = FileSHORTS[slot][kViewModeWord];
  std::fill(std::begin(FileSHORTS[slot]), std::end(FileSHORTS[slot]), int16_t(0));
  FileSHORTS[slot][kViewModeWord] = view;
  BeginBlock[slot] = EndBlock[slot] = 0;
  zoomleft[slot] = zoomright[slot] = 0;
  CompactedChannel[slot] = 0;
  for (auto& row : ParseArray[slot]) std::vector<float>().swap(row);
  for (int c = 1; c <= kMaxChannels; ++c) overlayFlag(slot, 1, c) = 0;
  ActiveChannelArray[slot] = 1;
}

void commitLoadedFile(DataFile&& f, std::unique_ptr<SamplesInFlight> comingIn, int slot, const std::string& path,
                      const rt::FileIdentity& seen) {
  f.meta.name = ThisFileName;
  f.meta.info.start = startTimeOfDayMinutes(f.meta.startTime);
  clearSlotState(slot);
  commitDataFile(std::move(f), slot);
  if (comingIn) putSamplesInFlight(slot, std::move(comingIn));
  FileSHORTS[slot][kInUseWord] = 1;
  FileSHORTS[slot][kPageWord] = 1;
  CFURLarrayMain[slot] = CFURLarrayLast[slot] = CFURLarrayOutput[slot] = path;
  SlotFileOnDisk[slot] = {path, seen};
  for (int s = 1; s <= 5; ++s) OldLabelStrings[slot][s] = LabelStrings[slot][s];
  raiseDataGeneration(slot);
  FileJustLoaded = 1;
  prefsArray[kPrefShowMarkers] = FileSHORTS[slot][kMarkerCountWord] > kMostMarkersDrawn ? 0 : 1;
  NumberOfOpenFiles = int16_t(openFileCount());
  PublishOpenRecordings();
  if (gCommittedHook) gCommittedHook(slot);
}

// The previous file in use once the close chooser has run: itself when still open, else the
// one the chooser put in its place.
int16_t previousAfterChooser(int16_t previous) {
  if (slotIsOpen(previous)) return previous;
  const int16_t g = highestOpenSlot();
  return g >= 0 ? g : previous;
}

// The values of all channels shown under the pointer belong to the file being left.
void closeValueFields(int16_t f) {
  if (!AllValues || !slotIsOpen(f) || nChannels[f] <= 1 || !rt::windowExists(1000 + f)) return;
  const int saved = rt::outputWindow();
  rt::setOutputWindow(1000 + f);
  for (int id = 201; id <= 200 + nChannels[f] - 1; ++id) rt::removeControl(id);
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
}

std::optional<std::string> chooseFile(int16_t fromFinder) {
  if (fromFinder) {
    MergeThisFile = 0;
    if (CLICKEDDataFileCFURL.empty()) return std::nullopt;
    return CLICKEDDataFileCFURL;
  }
  const OpenPanelRequest request = openPanelFor(TypeOfFile);
  // Beside the recording in use, or where the person last opened one.
  return OpenPanelIn(request.prompt, request.extensions, PanelFor::OwnKind, kRecordingsPanel);
}

}  // namespace

void setCommittedHook(std::function<void(int slot)> hook) { gCommittedHook = std::move(hook); }

int16_t highestOpenSlot() {
  for (int16_t s = kMaxOpenFiles - 1; s >= 0; --s)
    if (slotIsOpen(s)) return s;
  return -1;
}

namespace {

// The slot taken for a load goes back to what it described, and the file in use before the
// load is the file in use again.
void giveSlotBack(int16_t previousSlot, int16_t slot) {
  if (slot >= 0 && slot < kMaxOpenFiles) {
    CFURLarrayMain[slot] = CFURLarrayLast[slot];
    copySlotDescription(kBackupSlot, slot);
    PublishOpenRecordings();
  }
  TheFileInUse = previousSlot;
  CasesInFileToMerge = 0;
  ChannelsInFileToMerge = 0;
  rt::setHandler(rt::Vector::FileError, rt::FBFileErrorAlert);
  rt::setFileError(0);
  action = eventID = MenuIDENTIFIER = 0;
  rt::closeWindow(kLoadingWindow);
  rt::closeWindow(kLoadWarningWindow);
  keepFileKeptForLoad();
}

}  // namespace

int16_t FileLoadingError(int16_t previousSlot, int16_t slot) {
  Rip();
  TypeOfFile = kOpenRefused;
  giveSlotBack(previousSlot, slot);
  return 1;
}

int16_t GETDATAFILE(int16_t fromFinder) {
  int16_t previous = TheFileInUse;
  CasesInFileToMerge = 0;
  ChannelsInFileToMerge = 0;
  if (MergeThisFile && !fromFinder) return MergeIntoFileInUse();
  // A document handed over that is open already takes no slot, and asks for no room.
  if (fromFinder) {
    if (const int16_t open = slotHoldingFile(CLICKEDDataFileCFURL); open >= 0) {
      MergeThisFile = 0;
      BringOpenFileForward(open);
      return kFileAlreadyOpen;
    }
  }
  // With every slot taken, the close chooser is the only way on; Cancel abandons the load.
  int slot = freeSlot();
  if (slot < 0) {
    if (chooseFilesToClose(true) != 0 || (slot = freeSlot()) < 0) {
      keepFileKeptForLoad();
      Rip();
      TypeOfFile = kOpenRefused;
      action = eventID = MenuIDENTIFIER = 0;
      return 1;
    }
    previous = previousAfterChooser(previous);
  }

  copySlotDescription(slot, kBackupSlot);
  CasesInOriginalFile = 0;
  ChannelsInOriginalFile = 0;
  FileSHORTS[kBackupSlot][kMarkerCountWord] = 0;
  CFURLarrayLast[slot] = CFURLarrayMain[slot];
  // Kept for a load taken back after the commit, when the arrays cannot be read after all.
  CFURLarrayMain[kBackupSlot] = CFURLarrayMain[slot];
  CFURLarrayOutput[kBackupSlot] = CFURLarrayOutput[slot];
  closeValueFields(previous);
  rt::setHandler(rt::Vector::FileError, HandleFileError);

  const std::optional<std::string> path = chooseFile(fromFinder);
  if (!path) {
    TypeOfFile = kOpenRefused;
    downvip();
    return FileLoadingError(previous, int16_t(slot));
  }
  if (const int16_t open = slotHoldingFile(*path); open >= 0) {
    giveSlotBack(previous, int16_t(slot));
    BringOpenFileForward(open);
    return kFileAlreadyOpen;
  }
  ThisFileName = rt::leftChars(rt::fileNameOf(*path), 255);
  // The version of the file read, taken before reading: a change made while it is read shows
  // as a change at the next save, never the other way round.
  const rt::FileIdentity seen = rt::fileIdentityOf(*path);

  // The slot is the file in use while it is read, so that the loading window describes it.
  TheFileInUse = int16_t(slot);
  nCases[slot] = 0;
  nChannels[slot] = 0;
  FileSHORTS[slot][kInUseWord] = 1;
  const OpenRequest* request = openRequestOf(TypeOfFile);
  const bool import = request && request->importsText;
  // Memory that cannot be had anywhere on the way is a refusal like any other: the slot
  // was free before the load and is given back free.
  try {
    // An own binary file's arrays go on coming in while its plot window is built; LoadIntoNewSlot
    // waits for them before the user has the file.
    FileComingIn read = import ? FileComingIn{ImportTextFile(*path), nullptr} : ReadChosenFileComingIn(int16_t(slot), *path, true);
    std::optional<DataFile>& file = read.file;
    if (!file) return FileLoadingError(previous, int16_t(slot));

    rt::closeWindow(kLoadWarningWindow);
    rt::setFileError(0);
    rt::setHandler(rt::Vector::FileError, rt::FBFileErrorAlert);
    playUnlessSilenced("setup.mp3");
    // An import has its own rule for a wild last value, and says when it fires: it has none of
    // the repairs of acquisition files, which would change the text's numbers.
    if (import) ShowLoadCautions(repairsMadeLines(fixWildLastCases(*file)));
    else showRepairs(*file);
    commitLoadedFile(std::move(*file), std::move(read.comingIn), slot, *path, seen);
  } catch (const std::bad_alloc&) {
    freeSlotArrays(slot);
    NotEnoughMemoryToLoad();
    return FileLoadingError(previous, int16_t(slot));
  }
  rt::closeWindow(kLoadingWindow);
  closeFileKeptForLoad();
  return 0;
}

}  // namespace qv
