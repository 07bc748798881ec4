#pragma once
// The data formats the program reads and writes, one row each: how a file of the format is
// told from its first bytes, read and written, and what the open and save roads and their
// windows say of it. The roads take every fact of a format from its row; a new format is its
// reader and writer (a file set of its own) and one row here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/filetable.h"
#include "core/open_rules.h"
#include "formats/array_reading.h"
#include "formats/binary_format.h"
#include "formats/byte_source.h"
#include "formats/datafile.h"
#include "formats/file_source.h"
#include "formats/load_fixes.h"

namespace qv {

enum class FormatId : int8_t { OwnBinary, OwnText, Sable, BCD, DelimitedText };

// The codes of the save road: the format chosen in the format window, and the own binary
// format as Save writes it, without that window.
enum SaveFormat : int16_t {
  kSaveNone = -1,
  kSaveOwnBinary = 0,
  kSaveOwnText = 1,
  kSaveCsv = 3,
  kSaveSable = 4,
  kSaveStandard = 6,
};

// The start of a file, and its first text item read as a whole number, by which most
// formats are told.
struct FileHead {
  std::span<const uint8_t> bytes;
  int64_t firstNumber = 0;
};
FileHead fileHeadOf(std::span<const uint8_t> bytes);

// What a reader is handed by the open road.
struct ReadRequest {
  std::shared_ptr<FileSource> file;
  std::span<const uint8_t> head;
  SampleArray (*allocate)(int32_t cases) = allocateSamples;
  // The repairs a file just read gets: made by a reader that can as it reads each array
  // (FormatRead::repairedAsRead), by the road after the others.
  LoadRepairs repairs;
  // A reader that can leaves its arrays coming in from this source (FormatRead::filling).
  std::shared_ptr<const ByteSource> leaveFillingFrom;
  // Hears how far the read is (done of total), when the format tells.
  std::function<void(int64_t done, int64_t total)> progress;
};

// What every reader gives back.
struct FormatRead {
  std::optional<DataFile> file;  // nothing: refused, for the reason below
  LoadFailure failure = LoadFailure::None;
  int16_t refusal = 0;      // the refusal window's kind, when Damaged
  int16_t refusalType = 0;  // the file type the refusal window names (0: the kind detected)
  std::string kind;         // what the loading window says the file is
  bool zeroInterval = false;
  int32_t markersInFile = 0;   // above kMaxMarkers: only the first kMaxMarkers were kept
  int32_t markersDropped = 0;  // pointing at no case, said in the load warning
  int32_t channelsInFile = 0;  // above kMaxChannels: only the first kMaxChannels were kept
  std::vector<std::string> warnings;
  bool repairedAsRead = false;
  // The arrays still coming in. Last, so that it is destroyed first.
  std::unique_ptr<ArraysFilling> filling;
  bool ok() const { return file.has_value(); }
};

struct CsvRequest;

// What every writer is handed by the save road: entries first + 1 .. last of the listed
// channels (1..nChannels, in file order).
struct WriteRequest {
  int32_t first = 0, last = 0;
  std::span<const int16_t> channels;
  std::string_view startDate, startTime;  // the header's date and time
  const CsvRequest* columns = nullptr;    // the columns of a delimited export
};
using ByteSink = std::function<bool(std::span<const uint8_t>)>;
using WriteProgress = std::function<void(int64_t done, int64_t total)>;
// Lines the save road shows once the file is written (what it could not keep).
struct WriteReport {
  std::vector<std::string> cautions;
};
// Before a save: what the format would lose of the cases to be written, for the person to
// accept (no lines: nothing).
struct SaveLoss {
  std::string title;
  std::vector<std::string> lines;
};

struct FileFormat {
  FormatId id{};
  std::string_view name{};   // how the windows name the format
  std::string_view maker{};  // another maker's format: its name, which the loading window shows
  bool own = false;          // the program's own: a save of all of a file keeps all of it
  std::span<const std::string_view> extensions{};  // what an open panel offers for it, no dots

  // Reading on the open road (no detect: never told from its bytes; no read: not read there).
  FileKind detectedAs = FileKind::None;  // the kind detection names it by
  bool (*detect)(const FileHead& head) = nullptr;
  // A document handed over by the desktop (or named on the command line) is taken only up to
  // this many cases announced in its head (0: any).
  int64_t handedOverUpTo = 0;
  FormatRead (*read)(const ReadRequest& request) = nullptr;
  bool leavesArraysFilling = false;  // its reader can leave the arrays coming in (leaveFillingFrom)
  // The cases the head announces, from which a read is long enough to be warned of (0: never).
  int64_t (*casesInHead)(const FileHead& head) = nullptr;
  int32_t longReadFrom = 0;
  // The loading window's bar while it reads: its steps (none: no bar) and the line above it.
  int32_t (*readingSteps)(const FileHead& head) = nullptr;
  std::string_view readingLine{};

  // Writing on the save road (no write: never written).
  int16_t saveCode = kSaveNone;
  std::string (*write)(const DataFileView& file, const WriteRequest& request, const ByteSink& sink,
                       const WriteProgress& progress, WriteReport& report) = nullptr;
  SaveLoss (*lossOnSave)(const DataFileView& file, const WriteRequest& request) = nullptr;
  int16_t saveButton = 0;          // its choice's control in the format window (kept: event files name it)
  std::string_view saveLabel{};    // its choice in the format window
  std::string_view savePicture{};  // the format window's picture of it
  std::string_view saveEnding{};   // a saved file's name ends in it
  std::span<const std::string_view> endingsReplaced{};  // name endings it takes the place of
  bool takesColumns = false;     // written with the format window's column options
  bool macRomanTexts = false;    // its texts are kept in Mac Roman (a character it lacks: plain)
  bool announcesValues = false;  // the saving window says how many values it writes
  int32_t longSaveFrom = 0;      // a file of this many cases takes long to save (0: never said)
  int32_t oldReadersUpTo = 0;    // older versions of the program read it only below this many cases
};

// Every format; detection asks them in this order, the save-format window lays out their
// choices in it.
std::span<const FileFormat> fileFormats();
const FileFormat& fileFormat(FormatId id);
// The format detection finds as `kind`; none for a kind no format is detected as.
const FileFormat* formatDetectedAs(FileKind kind);
// Puts another table in the place of the formats' own (the rows given must outlive its use);
// an empty one puts the program's own back. Tests add a format of their own so.
void useFileFormats(std::span<const FileFormat> rows);
// The format a save code writes (kSaveStandard: the own binary); none for no format's code.
const FileFormat* formatSavedAs(int16_t saveCode);
// Cases `first` to `last` saved in `format` are more than older versions of the program read.
inline bool tooLongForOldReaders(const FileFormat& format, int32_t first, int32_t last) {
  return format.oldReadersUpTo > 0 && int64_t(last) - int64_t(first) >= format.oldReadersUpTo;
}

}  // namespace qv
