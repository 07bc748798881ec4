// Reading the file the user chose: the reader its first bytes call for, reading from the
// file in place, and what the loading window shows meanwhile. A file that cannot be read is
// refused with its reason; nothing of it reaches the file table here.
#include <memory>
#include <optional>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/notices.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "formats/binary_format.h"
#include "datafiles/file_facts.h"
#include "formats/file_source.h"
#include "formats/format_detect.h"
#include "formats/format_table.h"
#include "formats/load_fixes.h"
#include "datafiles/load_state.h"
#include "datafiles/load_windows.h"
#include "datafiles/open_road.h"
#include "core/open_rules.h"
#include "core/prefs.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

SampleArray (*gAllocate)(int32_t) = allocateSamples;
ArraySourceShim gArraySourceShim;

constexpr int kLoadingWindowTop = 100, kLoadingWindowBottom = 305;

// Detection needs the first line (at most 255 characters of its first item) or four bytes.
constexpr size_t kDetectionBytes = 512;

// What the loading window says of the file read: status, maker and kind, date and time,
// counts, interval, markers, and the notes of an own file or the channels another maker's
// file holds beyond those kept.
void showFileFacts(int slot, const FileFormat& format, const FormatRead& r) {
  if (!rt::windowExists(kLoadingWindow)) return;
  const DataFile& f = *r.file;
  const bool own = format.maker.empty();
  rt::setOutputWindow(kLoadingWindow);
  if (own) {
    DataFileLoadStatus(1, "Loading file. . . .");
    EmbossPrint(1, "Kestrix", 22, 22, 102);
    SetTextStyle(KestrixFont, 16, rt::kBold);
    rt::foreColor(RGBred);
    rt::drawString(r.kind);
    rt::foreColor(RGBblack);
    rt::textFace(0);
  } else {
    DataFileLoadStatus(1, "Importing File. . .");
    EmbossPrint(1, format.maker, 18, 15, 116);
    SetTextStyle(KestrixFont, 14, 0);
    rt::foreColor(RGBblue);
    rt::drawString(r.kind);
    rt::foreColor(RGBblack);
  }
  CasesInFileToMerge = f.nCases;
  ChannelsInFileToMerge = f.nChannels;
  recording(slot).info.interval = f.meta.info.interval;
  SHOWFILEDATAx(f.meta.startDate, f.meta.startTime);
  SetTextStyle(KestrixFont, 12, 0);
  if (r.markersInFile > 0) PrintAt(16, 175, markersPresentLine(r.markersInFile));
  if (own && !f.meta.notes.empty()) PrintAt(16, 192, notesPresentLine(int(f.meta.notes.size())));
  if (r.channelsInFile > kMaxChannels) {
    bzot();
    SetTextStyle(KestrixFont, 16, 0);
    rt::foreColor(RGBred);
    PrintAt(16, 195, "(only the first" + rt::PSstrLong(kMaxChannels) + " channels will be read!) ");
    rt::foreColor(RGBblack);
  }
  rt::flushWindow(kLoadingWindow);
}

// The file gives its interval as zero: the user sets it or cancels the load.
bool intervalAccepted(int slot, DataFile& f, bool zeroInFile) {
  recording(slot).info.interval = zeroInFile ? 0.0f : f.meta.info.interval;
  if (CheckSampleInterval() == 0) return false;
  f.meta.info.interval = recording(slot).info.interval;
  return true;
}

// The repairs every file read on this road gets: its aberrant ends, and its spikes when the
// preferences ask for the check.
LoadRepairs roadRepairs() { return {true, prefsArray[kPrefFilterNewFiles] != 0}; }

// The channels of a file whose arrays are still coming in, for the slot it is read into. What
// the reader found, and what the repairs changed as the arrays came in, is said once they are
// in: in one load warning.
class ChannelsFilling final : public SamplesInFlight {
 public:
  ChannelsFilling(std::unique_ptr<ArraysFilling> arrays, std::vector<std::string> cautions)
      : arrays_(std::move(arrays)), cautions_(std::move(cautions)) {}
  bool awaitChannel(int channel) override { return channel < 1 || arrays_->awaitArray(size_t(channel - 1)); }
  bool finish() override { return arrays_->finish(); }
  bool holds(const float* array) const override { return arrays_->holds(array); }
  std::vector<std::string> notices() const override {
    std::vector<std::string> lines = cautions_;
    for (std::string& line : repairsMadeLines(repairsOfChannels(arrays_->repairsMade(), true)))
      lines.push_back(std::move(line));
    return lines;
  }

 private:
  std::unique_ptr<ArraysFilling> arrays_;
  std::vector<std::string> cautions_;
};

// The loading window while the file is read: the warning of a long read, and a bar that
// follows the reader.
struct ReadingShown {
  bool longRead = false;
  bool bar = false;
};

ReadingShown showReading(const FileFormat& format, const FileHead& head, ReadRequest& request) {
  ReadingShown shown;
  shown.longRead = format.longReadFrom > 0;
  shown.bar = format.readingSteps != nullptr;
  if (shown.longRead) {
    const int64_t cases = format.casesInHead(head);
    if (cases >= format.longReadFrom && cases <= kMaxCases) LongLoadTimeWarning(0);
  }
  const int32_t steps = shown.bar ? format.readingSteps(head) : 0;
  if (steps <= 0 || !rt::windowExists(kLoadingWindow)) return shown;
  if (!format.readingLine.empty()) {
    rt::setOutputWindow(kLoadingWindow);
    SetTextStyle(KestrixFont, 14, 0);
    PrintAt(40, 90, format.readingLine);
  }
  MinimumProgressBarValue = 0;
  buildProgressBAR(40, 5, 332, 16, steps, kLoadingWindow);
  request.progress = [steps, lastStep = -1](int64_t done, int64_t total) mutable {
    const int step = total > 0 ? int(done * steps / total) : 0;
    if (step == lastStep) return;
    lastStep = step;
    UpdateProgressBar(step);
    rt::keepResponsive();
  };
  return shown;
}

// The file is refused (TypeOfFile says so while the refusal shows); a format that does not fit
// is named by the kind detected, or by the number the reader gives.
void refuse(const FileFormat& format, const FormatRead& r) {
  TypeOfFile = kOpenRefused;
  if (r.failure == LoadFailure::OutOfMemory) NotEnoughMemoryToLoad();
  else if (r.failure == LoadFailure::Unreadable) FileCannotBeRead();
  else BADFILE(r.refusal, r.refusalType != 0 ? r.refusalType : int16_t(format.detectedAs));
}

// The file read by the reader of its format, with the loading window meanwhile; the load
// warning says what the reader and the repairs found. A read left coming in (`inBackground`)
// has only begun when its reader returns: its loading window is opened then, so that the
// arrays start coming in at once.
FileComingIn readInFormat(int slot, const FileFormat& format, std::shared_ptr<FileSource> file,
                          std::span<const uint8_t> head, bool inBackground) {
  ReadRequest request;
  request.file = file;
  request.head = head;
  request.allocate = gAllocate;
  request.repairs = roadRepairs();
  if (inBackground) request.leaveFillingFrom = gArraySourceShim ? gArraySourceShim(file) : file;
  const ReadingShown shown = showReading(format, fileHeadOf(head), request);
  FormatRead r = format.read(request);
  if (inBackground) OpenLoadingWindow(slot);
  if (shown.longRead) rt::closeWindow(kLoadWarningWindow);
  if (shown.bar) rt::removeControl(777);
  if (!r.ok()) {
    refuse(format, r);
    return {};
  }
  if (!intervalAccepted(slot, *r.file, r.zeroInterval)) return {};
  showFileFacts(slot, format, r);
  if (r.markersInFile > kMaxMarkers) MarkersWarning();
  std::vector<std::string> cautions = std::move(r.warnings);
  if (r.markersDropped > 0) cautions.push_back(markersDroppedLine(r.markersDropped));
  // A reader that repairs each array as it reads it has said what it changed; the others'
  // arrays are repaired here, whole.
  if (!r.repairedAsRead) {
    for (std::string& line : repairsMadeLines(repairChannels(*r.file, request.repairs)))
      cautions.push_back(std::move(line));
  }
  FileComingIn read;
  if (r.filling) read.comingIn = std::make_unique<ChannelsFilling>(std::move(r.filling), std::move(cautions));
  else ShowLoadCautions(cautions);
  read.file = std::move(r.file);
  return read;
}

}  // namespace

void ShowLoadCautions(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  WarningSpec s;
  s.window = kLoadWarningWindow;
  s.title = "Load Warning";
  s.lines = lines;
  s.buttons = {"Click to Continue"};
  s.width = 520;
  ShowWarning(s);
}

void setLoadAllocator(SampleArray (*allocate)(int32_t cases)) { gAllocate = allocate ? allocate : allocateSamples; }

void setArraySourceShim(ArraySourceShim shim) { gArraySourceShim = std::move(shim); }

// Window 15, beside the slot's plot window when it has one.
void OpenLoadingWindow(int slot) {
  const bool plotExists = FileSHORTS[slot][kPlotWindowWord] == 1 && rt::windowExists(1000 + slot);
  const LoadingWindowEdges e = loadingWindowEdges(plotExists, plotExists ? rt::windowContentRect(1000 + slot).left : 0);
  rt::closeWindow(kLoadingWindow);
  BuildWINDOW(kLoadingWindow, "File  '" + ThisFileName + " '", int16_t(e.left), kLoadingWindowTop, int16_t(e.right),
              kLoadingWindowBottom, 262);
  rt::refreshPump();
}

// Reads the chosen file into a complete file object, telling the user why when it cannot.
// The format is told from the first bytes alone, so a file of no known format is refused
// without reading the rest of it.
FileComingIn ReadChosenFileComingIn(int16_t slot, const std::string& path, bool leaveFilling, FileKind* kind) {
  std::optional<FileSource> file = FileSource::open(path);
  const std::vector<uint8_t> head = file ? file->head(kDetectionBytes) : std::vector<uint8_t>{};
  const bool readable = file && head.size() == std::min<uint64_t>(file->size(), kDetectionBytes);
  const FormatDetection d = readable ? detectDataFormat(head, CasesInOriginalFile) : FormatDetection{};
  const FileFormat* format = d.format;
  const bool inBackground = leaveFilling && format && format->leavesArraysFilling;
  if (leaveFilling && !inBackground) OpenLoadingWindow(slot);
  if (!readable) {
    FileCannotBeRead();
    return {};
  }
  if (kind) *kind = d.kind();
  if (!format) {
    if (d.badFileKind != 1) bzot();
    BADFILE(d.badFileKind == 1 ? 1 : 0);
    return {};
  }
  return readInFormat(slot, *format, std::make_shared<FileSource>(std::move(*file)), head, inBackground);
}

std::optional<DataFile> ReadChosenFile(int16_t slot, const std::string& path, FileKind* kind) {
  return std::move(ReadChosenFileComingIn(slot, path, false, kind).file);
}

}  // namespace qv
