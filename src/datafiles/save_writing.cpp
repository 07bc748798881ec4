#include "datafiles/save_writing.h"

#include <algorithm>
#include <new>
#include <optional>
#include <span>

#include "core/change_mark.h"
#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/other_instances.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "core/backup_cache.h"
#include "core/prefs.h"
#include "formats/binary_format.h"
#include "datafiles/compaction.h"
#include "formats/csv_export.h"
#include "core/fit_state.h"
#include "plot/plot_state.h"
#include "formats/datafile.h"
#include "formats/format_table.h"
#include "datafiles/file_facts.h"
#include "datafiles/load_windows.h"
#include "datafiles/save_target.h"
#include "formats/stored_texts.h"
#include "formats/text_data_format.h"
#include "datafiles/text_size_warning.h"
#include "runtime/atomic_file.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"
#include "core/script_recorder.h"

namespace qv {

namespace {

constexpr int16_t kProgressBar = 777;
constexpr int32_t kTextProgressSteps = 290;
constexpr size_t kLongestFileName = 255;

void openStatusWindow() {
  BuildWINDOW(kSaveStatusWindow, "Save data file", 74, 75, 445, 295, 262);
  SetTextStyle(KestrixFont, 16, 0);
  rt::foreColor(RGBblack);
  PrintAt(16, 60, "  Saving file. . . .");
}

// The version of the file a write may replace, what the person said when the disk held
// another one at the rename, and the version the write put there.
struct RenameCheck {
  std::optional<rt::FileIdentity> seen;  // none: the version there when the write began
  bool saveAsOffered = false;
  ReplaceAnswer answer = ReplaceAnswer::Replace;
  rt::FileIdentity saved;
  bool replaced = false;  // failed, but the new version is in the file's place all the same
};

// write(sink) hands the file's bytes in order to a temporary beside `path`, which takes its
// place once it is complete: a file on its way to the disk is never held whole in memory, and a
// write that fails leaves any file already there as it was. A file changed on the disk while
// this one was written is asked about; when the person keeps it, nothing is written ("", with
// the answer in `check`).
template <class Write>
std::string atomicallyTo(const std::string& path, RenameCheck& check, Write&& write) {
  rt::AtomicFileWriter out(path);
  if (out.failed()) return out.error();
  if (!check.seen) check.seen = rt::fileIdentityOf(out.target());
  out.expectTarget(*check.seen);
  const std::string error =
      write([&out](std::span<const uint8_t> chunk) { return out.write(chunk.data(), chunk.size()); });
  if (!error.empty()) return out.failed() ? out.error() : error;
  while (!out.commit()) {
    // Another program held the folder, and the person called the save off: nothing to add.
    if (out.calledOff()) {
      check.answer = ReplaceAnswer::Cancel;
      return {};
    }
    if (!out.changedOnDisk()) {
      check.replaced = out.replaced();
      return out.error();
    }
    // The version the question shows is the one a Replace replaces: another saved while it
    // waited for its answer is asked about in its turn.
    const rt::FileIdentity now = rt::fileIdentityOf(out.target());
    check.answer = AskAboutChangeWhileSaving(path, now, *check.seen, check.saveAsOffered);
    if (check.answer != ReplaceAnswer::Replace) return {};
    check.seen = now;
    out.expectTarget(now);
  }
  check.saved = out.committed();
  return {};
}

// The count of values being saved as the status window shows it: digits grouped by
// thousands from 10,000 on.
std::string valueCountText(int64_t count) {
  if (count <= 9999) return std::to_string(count);
  static constexpr std::string_view kPictures[] = {"##,###", "###,###", "#,###,###", "##,###,###", "###,###,###"};
  int64_t limit = 99999;
  for (std::string_view picture : kPictures) {
    if (count <= limit || picture == kPictures[4]) return rt::PSusing(picture, double(count));
    limit = limit * 10 + 9;
  }
  return std::to_string(count);
}

}  // namespace

bool lossAccepted(int16_t f, const SaveJob& job) {
  const FileFormat* format = formatSavedAs(job.format);
  if (!format || !format->lossOnSave) return true;
  FileMeta meta;
  const DataFileView view = viewOfSlot(f, meta);
  WriteRequest request{job.range.first, job.range.last, job.channels, StartDate[f], StartTime[f]};
  SaveLoss loss = format->lossOnSave(view, request);
  if (loss.lines.empty()) return true;
  WarningSpec spec;
  spec.title = std::move(loss.title);
  spec.lines = std::move(loss.lines);
  spec.buttons = {"Save", "Cancel"};
  spec.lastLineRed = true;
  return ShowWarning(spec) == 1;
}

namespace {

// A text writer streamed to the disk, its bar following the text.
template <class Write>
std::string streamToDisk(const std::string& path, RenameCheck& check, Write&& write) {
  rt::removeControl(kProgressBar);
  buildProgressBAR(40, 6, 332, 20, kTextProgressSteps, kSaveStatusWindow);
  return atomicallyTo(path, check, [&](const auto& sink) {
    return write(sink, [](int32_t done, int32_t total) {
      if (total > 0) UpdateProgressBar(int32_t(int64_t(done) * kTextProgressSteps / total));
    });
  });
}

// The columns of a delimited export, as the format window chose them: every entry of the whole
// file from entry 0, or the block's cases.
CsvRequest csvColumns(int16_t f, const SaveJob& job) {
  CsvRequest r;
  r.first = job.range.wholeFile ? 0 : job.range.first + 1;
  r.last = job.range.last;
  r.headerMode = job.csv.timeInformation;
  r.dateColumn = job.csv.includeDate != 0;
  r.dateKind = job.csv.dateForm;
  r.timeUnits = TimeUnits;
  r.shortNames = eightcharacters != 0;
  r.timeCounter = timecounter != 0;
  r.counterHours = timecountervalue;
  r.interpolation = showinterpolationstatus != 0;
  if (r.interpolation && f == TheFileInUse && MakeInterpolationRecord()) r.interpolationFlags = BackupCacheRow(kInterpolationRow);
  r.markerColumn = prefsArray[kPrefExportInterpolation] != 0;
  if (job.conditional) {
    r.filterChannel = prefsArray[kPrefExportFilterChannel];
    r.filterTest = prefsArray[kPrefExportFilterTest];
    r.threshold = selectionvalue;
  }
  r.channels = job.channels;
  r.digits = rt::gFBFloatMaxDigits;
  r.sampleDigits = ninedigits ? kEverySampleDigits : 0;
  return r;
}

// The compacted rows of the slot, as the compaction tools made them.
std::string writeCompacted(int16_t f, const SaveJob& job, const std::string& path, RenameCheck& check) {
  CompactedRows rows;
  rows.factor = CompactedChannel[f];
  rows.nCases = nCases[f];
  rows.interval = recording(f).info.interval;
  rows.timeUnits = TimeUnits;
  for (int16_t c : job.channels) {
    rows.labels.push_back(rt::fitChars(RetrieveLabelOf(f, c), kLabelWidth));
    rows.means.emplace_back(ParseArray[f][c]);
    rows.sds.emplace_back(ParseArray[f][c + kMaxChannels]);
  }
  return streamToDisk(path, check, [&](const TextSink& sink, const TextProgress&) {
    return writeCompactedFile(rows, sink, rt::gFBFloatMaxDigits);
  });
}

// The file in its format, streamed to the disk as it is made: the cautions its format calls for
// first, and (unless `quiet`) a bar that follows the writing and the count of values when the
// format says it.
std::string writeInFormat(int16_t f, const SaveJob& job, const FileFormat& format, const DataFileView& view,
                          const std::string& path, RenameCheck& check, bool quiet) {
  const int32_t first = job.range.first, last = job.range.last;
  WriteRequest request{first, last, job.channels, StartDate[f], StartTime[f]};
  CsvRequest columns;
  if (format.takesColumns) {
    columns = csvColumns(f, job);
    request.columns = &columns;
  }
  WriteProgress progress;
  if (!quiet) {
    if (tooLongForOldReaders(format, first, last)) {
      KestRixTextSizeWarning();
      rt::setOutputWindow(kSaveStatusWindow);
    }
    if (format.longSaveFrom > 0 && nCases[f] >= format.longSaveFrom) {
      LongLoadTimeWarning(1);
      rt::bringWindowForward(kSaveStatusWindow);
      rt::setOutputWindow(kSaveStatusWindow);
    }
    rt::removeControl(kProgressBar);
    buildProgressBAR(40, 6, 332, 20, kTextProgressSteps, kSaveStatusWindow);
    if (format.announcesValues) {
      SetTextStyle(KestrixFont, 12, 0);
      PrintAt(40, 90, "Saving " + valueCountText(int64_t(nChannels[f]) * (last - first)) + " values in " +
                          std::string(format.name) + " format...");
    }
    progress = [](int64_t done, int64_t total) {
      if (total > 0) UpdateProgressBar(int32_t(done * kTextProgressSteps / total));
    };
  }
  WriteReport report;
  const std::string error =
      atomicallyTo(path, check, [&](const ByteSink& sink) { return format.write(view, request, sink, progress, report); });
  if (format.longSaveFrom > 0) rt::closeWindow(kLoadWarningWindow);
  if (!error.empty()) return error;
  if (!report.cautions.empty()) Warn(kWarningWindow, "Caution: ", report.cautions);
  return {};
}

// Writes the job in its format at `path`; why not, when it could not. Save writes the own
// binary format quietly.
std::string writeJob(int16_t f, const SaveJob& job, const DataFileView& view, const std::string& path,
                     RenameCheck& check) {
  const bool quiet = job.format == kSaveStandard;
  if (!quiet) {
    // In the status window: the file's facts and a bar that follows the writing.
    SHOWFILEDATAx(StartDate[f], StartTime[f]);
    buildProgressBAR(40, 6, 332, 20, job.range.last / 10, kSaveStatusWindow);
  }
  if (job.compacted) return writeCompacted(f, job, path, check);
  return writeInFormat(f, job, *formatSavedAs(job.format), view, path, check, quiet);
}

// The reason, and what the disk holds now: the file as it was, or (the disk not confirming the
// new version it took) the new one, which a save again puts on the disk for sure.
void refuse(const std::string& path, const std::string& why, bool replaced) {
  Warn(kWarningWindow, "Not saved: ",
       {"The file could not be written as", rt::fileNameOf(path) + ":", why,
        replaced ? "Save again to be sure the disk keeps it; the file stays marked changed."
                 : "Any file already there is as it was."});
}

}  // namespace

SaveResult writeSavedFile(int16_t f, const SaveJob& job, const SavePlace& place, ReplaceAnswer* atRename) {
  const std::string& path = place.path;
  RenameCheck check;
  check.seen = place.seen;
  check.saveAsOffered = atRename != nullptr;
  std::string error;
  std::vector<std::string> plainForms;
  try {
    if (!job.inPlace) openStatusWindow();
    FileMeta meta;
    const DataFileView view = viewOfSlot(f, meta);
    error = writeJob(f, job, view, path, check);
    // The own formats keep Mac Roman; the csv and the compacted rows are UTF-8 and keep all.
    if (error.empty() && !job.compacted && formatSavedAs(job.format)->macRomanTexts)
      plainForms = plainFormNotice(meta, job.channels);
  } catch (const std::bad_alloc&) {
    // Short of memory anywhere on the way: nothing was put on the disk, the slot is as it was.
    error = std::string(kSaveMemoryMessage);
  }
  if (!error.empty()) {
    refuse(path, error, check.replaced);
    return SaveResult::Failed;
  }
  if (check.answer != ReplaceAnswer::Replace) {
    // The version another program put there while this one was written stays.
    rt::closeWindow(kSaveStatusWindow);
    if (atRename) *atRename = check.answer;
    return SaveResult::Cancelled;
  }

  CFURLarrayOutput[f] = path;
  const bool whole = keepsWholeFile(job.format, job.range, int(job.channels.size()), nChannels[f]);
  if (whole) {
    // The slot is now this file: Save writes here next time, and nothing is left unsaved.
    FileName[f] = rt::leftChars(rt::fileNameOf(path), kLongestFileName);
    CFURLarrayMain[f] = path;
    MarkFileSaved(f);
  }
  RememberSavedVersion(f, path, whole, check.saved);
  // The window shows the file saved now: another instance writes over neither it nor its new version.
  PublishOpenRecordings();
  rt::closeWindow(kSaveStatusWindow);
  wsst();
  // Said once, after the save: the file in memory keeps its texts as they are.
  if (!plainForms.empty()) Warn(kWarningWindow, "Saved: ", plainForms);
  RecordScriptStep(job.inPlace ? kStepSaveFile : kStepSaveAs);
  return whole ? SaveResult::Saved : SaveResult::Partial;
}

bool writeCsvExport(int16_t f, const CsvRequest& request, const std::string& path, const rt::FileIdentity& seen) {
  RenameCheck check;
  check.seen = seen;
  std::string error;
  try {
    openStatusWindow();
    FileMeta meta;
    const DataFileView view = viewOfSlot(f, meta);
    SHOWFILEDATAx(StartDate[f], StartTime[f]);
    error = streamToDisk(path, check, [&](const TextSink& sink, const TextProgress& progress) {
      return writeCsvFile(view, request, sink, progress);
    });
  } catch (const std::bad_alloc&) {
    error = std::string(kSaveMemoryMessage);
  }
  rt::closeWindow(kSaveStatusWindow);
  if (!error.empty()) {
    refuse(path, error, check.replaced);
    return false;
  }
  if (check.answer != ReplaceAnswer::Replace) return false;
  wsst();
  return true;
}

}  // namespace qv
