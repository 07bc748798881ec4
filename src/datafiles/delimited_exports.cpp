// File > Export Block as csv and View > Export Markers: the block's samples with their time
// and date columns, and the list of the file's markers, each written where the user says.
#include <algorithm>
#include <optional>
#include <string>

#include "core/backup_cache.h"
#include "core/channel_selection.h"
#include "core/destinations.h"
#include "core/panel_places.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/warning.h"
#include "formats/csv_export.h"
#include "datafiles/datafiles.h"
#include "datafiles/save_options.h"
#include "datafiles/save_target.h"
#include "datafiles/save_writing.h"
#include "core/fit_state.h"
#include "plot/plot_state.h"
#include "runtime/atomic_file.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/panels.h"
#include "runtime/windows.h"

namespace qv {

namespace {

std::optional<std::string> askWhere(const std::string& prompt, const std::string& name) {
  std::optional<std::string> path = SavePanelIn(prompt, name, PanelFor::Recording);
  if (path && path->empty()) path.reset();
  return path;
}

// The panel, then the file named looked at (a recording open in a window, this file's own
// included, is refused; a protected one asked about as a save asks), and asked again. `seen`:
// the version the person agreed to replace, the only one the export replaces unasked.
// The panel opens beside the recording in use, the one exported.
std::optional<std::string> chooseExportFile(const std::string& prompt, const std::string& name, rt::FileIdentity& seen) {
  const std::optional<std::string> path = askWhere(prompt, name);
  if (!path) return std::nullopt;
  return CheckedDestination(*path, [&] { return askWhere(prompt, name); }, &seen);
}

// The channels ticked in window 6, or nothing when the window was closed (save nothing).
std::optional<std::vector<int16_t>> channelsToSave(int f) {
  const int n = nChannels[f];
  BuildWINDOW(6, "Select Channels to Save", 80, 75, 400, int16_t(n >= 16 ? 18 * n + 206 : 450), 6);
  ChannelSelectControlFlag = 99;
  const int16_t result = ChannelSelectionDialog(0, kSelectSave, 0, kModeExport, 0);
  ChannelSelectControlFlag = 0;
  rt::closeWindow(6);
  if (result == kSelectionClosed) return std::nullopt;
  std::vector<int16_t> channels;
  for (int16_t c = 1; c <= n; ++c)
    if (overlayFlag(f, 2, c)) channels.push_back(c);
  return channels;
}

}  // namespace

void ExportBlockData() {
  const int16_t f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  const int32_t first = std::clamp(BeginBlock[f], 0, nCases[f]);
  const int32_t last = EndBlock[f] == 0 ? nCases[f] : std::clamp(EndBlock[f], 0, nCases[f]);
  // A change while the channels are chosen is asked about.
  rt::FileIdentity seen;
  const std::optional<std::string> path =
      chooseExportFile("Save Block As...", blockExportName(FileName[f], first, last), seen);
  const std::optional<std::vector<int16_t>> chosen = channelsToSave(f);
  if (!path || !chosen) return;
  const std::vector<int16_t>& channels = *chosen;
  if (channels.empty()) {
    Warn(kWarningWindow, "Nothing to save: ", {"No channel was selected."});
    return;
  }
  CsvRequest r;
  r.first = first;
  r.last = last;
  r.headerMode = kCsvTimeColumns;
  r.dateColumn = true;
  r.dateKind = 1;
  r.timeUnits = TimeUnits;
  r.shortNames = eightcharacters != 0;
  r.timeCounter = timecounter != 0;
  r.counterHours = timecountervalue;
  r.interpolation = showinterpolationstatus != 0;
  if (r.interpolation && MakeInterpolationRecord()) r.interpolationFlags = BackupCacheRow(kInterpolationRow);
  r.markerColumn = prefsArray[kPrefExportInterpolation] != 0;
  // The block export writes every case of the block: no window of its own asks for a
  // condition, and one chosen for a Save As is that save's alone.
  r.channels = channels;
  r.digits = rt::gFBFloatMaxDigits;
  r.sampleDigits = ninedigits ? kEverySampleDigits : 0;
  // The file keeps its own name: Save still writes it where it came from.
  writeCsvExport(f, r, *path, seen);
}

void PrintMarkersToFile() {
  const int16_t f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  const char separator = UseExcelFormat ? '\t' : ',';
  const std::string name = "Markers from " + FileName[f] + (UseExcelFormat ? ".xls" : ".csv");
  rt::FileIdentity seen;
  const std::optional<std::string> path = chooseExportFile(".csv file for markers data:", name, seen);
  if (!path) return;
  const FileMeta meta = metaOfSlot(f);
  const std::string text = markerListText(meta.markers, recording(f).info.interval, recording(f).info.start, separator,
                                          rt::gFBFloatMaxDigits);
  rt::AtomicFileWriter out(*path);
  out.expectTarget(seen);
  // Called off while another program held the folder: the person knows nothing was written.
  if ((!out.write(text.data(), text.size()) || !out.commit()) && !out.calledOff())
    Warn(kWarningWindow, "Not saved: ", {"The marker list could not be written as", rt::fileNameOf(*path) + ":",
                               out.error().empty() ? "the disk refused it." : out.error()});
}

}  // namespace qv
