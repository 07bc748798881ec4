#include "formats/format_table.h"

#include <algorithm>
#include <cmath>

#include "core/open_rules.h"
#include "formats/bcd_format.h"
#include "formats/csv_export.h"
#include "formats/format_detect.h"
#include "formats/sable_format.h"
#include "formats/text_data_format.h"
#include "runtime/bytes.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"

namespace qv {

namespace {

// The functions below fit each format's reader and writer to the table's shape.

// --- The own binary format (binary_format.h).

bool isOwnBinary(const FileHead& h) {
  return h.firstNumber == -999 || h.firstNumber == -9999 || h.firstNumber == -99999;
}

FormatRead readOwnBinary(const ReadRequest& q) {
  BinaryDecodeOptions options;
  options.allocate = q.allocate;
  options.repairs = q.repairs;
  options.leaveFillingFrom = q.leaveFillingFrom;
  BinaryLoadResult r = decodeBinaryFile(*q.file, options);
  FormatRead read;
  read.failure = r.failure;
  read.repairedAsRead = true;
  if (!r.ok()) return read;
  read.kind = "  binary data file";
  read.zeroInterval = r.report.zeroInterval;
  read.markersInFile = r.report.markersInFile;
  read.warnings = std::move(r.report.warnings);
  read.filling = std::move(r.filling);
  read.file = std::move(r.file);
  return read;
}

std::string writeOwnBinary(const DataFileView& file, const WriteRequest& q, const ByteSink& sink,
                           const WriteProgress& progress, WriteReport&) {
  BinaryProgress channels;
  if (progress) channels = [&progress](int done, int total) { progress(done, total); };
  return writeFPBinary(file, q.first, q.last, q.channels, q.startDate, q.startTime, sink, channels);
}

// --- The own text format (text_data_format.h).

// A text handed over by the desktop announces at most this many cases: a longer one is opened
// from File > Open.
constexpr int64_t kHandedOverTextLimit = 132768;

// The loading window's bar moves in this many steps through a text.
constexpr int32_t kTextReadingSteps = 232;

bool isOwnText(const FileHead& h) { return h.firstNumber >= kTextMinCases && h.firstNumber <= kMaxCases; }

int64_t textCasesInHead(const FileHead& h) { return h.firstNumber; }

int32_t textReadingSteps(const FileHead&) { return kTextReadingSteps; }

TextProgress textProgress(const std::function<void(int64_t, int64_t)>& progress) {
  if (!progress) return {};
  return [&progress](int32_t done, int32_t total) { progress(done, total); };
}

FormatRead readOwnText(const ReadRequest& q) {
  FormatRead read;
  // A text refused names the type the road gives a refused file.
  read.refusalType = kOpenRefused;
  // The text is walked once from a read-only mapping: no copy of the file is made.
  const std::optional<std::span<const uint8_t>> bytes = q.file->map();
  if (!bytes) {
    read.failure = LoadFailure::Unreadable;
    return read;
  }
  TextReadResult r = decodeTextDataFile(*bytes, textProgress(q.progress));
  if (!r.ok()) {
    read.failure = r.refusal == kRefusedNoMemory ? LoadFailure::OutOfMemory : LoadFailure::Damaged;
    read.refusal = r.refusal;
    return read;
  }
  read.kind = "  text data file";
  read.zeroInterval = !sampleIntervalUsable(r.file->meta.info.interval);
  read.markersInFile = r.markersInFile;
  // Of the markers the table could hold, those the reader did not keep pointed at no case.
  read.markersDropped = std::min(r.markersInFile, kMaxMarkers) - int32_t(r.file->meta.markers.size());
  read.file = std::move(r.file);
  return read;
}

std::string writeOwnText(const DataFileView& file, const WriteRequest& q, const ByteSink& sink,
                         const WriteProgress& progress, WriteReport&) {
  return writeTextDataFile(file, q.first, q.last, q.channels, sink, textProgress(progress));
}

// --- Sable Systems' ExpeData format (sable_format.h).

bool isSable(const FileHead& h) { return hasSableSignature(h.bytes); }

// The case count of the header, before the file is read.
int64_t sableCasesInHead(const FileHead& h) {
  if (h.bytes.size() < size_t(kSableHeaderBytes)) return 0;
  rt::ByteReader r(h.bytes);
  r.skip(12);
  const double cases = std::trunc(double(r.f32le()));
  // Beyond every count the program knows, a count is refused alike; held here so that it converts.
  constexpr double kLimit = 1e15;
  if (std::isnan(cases)) return 0;
  return int64_t(std::clamp(cases, -kLimit, kLimit));
}

FormatRead readSable(const ReadRequest& q) {
  SableLoadResult r = decodeSableFile(*q.file, q.allocate);
  FormatRead read;
  read.failure = r.failure;
  if (!r.ok()) {
    read.refusal = r.report.tooManyCases ? 1 : 0;
    return read;
  }
  read.kind = "  SSCF or ExpeData, V." + rt::PSstr(r.report.version);
  read.zeroInterval = r.report.zeroInterval;
  read.markersInFile = r.report.markersInFile;
  read.channelsInFile = r.report.channelsInFile;
  read.warnings = std::move(r.report.warnings);
  read.file = std::move(r.file);
  return read;
}

std::string writeSable(const DataFileView& file, const WriteRequest& q, const ByteSink& sink,
                       const WriteProgress& progress, WriteReport& report) {
  SableSaveReport saved;
  const std::string error = writeSableFile(
      file, q.first, q.last, q.channels, sink,
      [&progress](int64_t done, int64_t total) {
        if (progress) progress(done, total);
      },
      &saved);
  if (error.empty() && saved.markersLeftOut > 0)
    report.cautions = {rt::PSstrLong(saved.markersLeftOut) + " marker(s) lie beyond case 999,999 of the saved cases;",
                       "a Sable marker word cannot hold them and they were left out."};
  return error;
}

constexpr size_t kZeroedChannelsListed = 8;

// The format has no gaps: the cases it stores as 0 (a gap, or a value beyond 9e10), named per
// channel.
SaveLoss sableLoss(const DataFileView& file, const WriteRequest& q) {
  const std::vector<int32_t> zeroed = sableZeroedCases(file, q.first, q.last, q.channels);
  SaveLoss loss;
  loss.title = "Sable ExpeData Save";
  std::vector<std::string> lines{
      "The Sable format has no gaps: cases that hold a gap, or a value beyond 9e10, will be written as 0."};
  size_t listed = 0, more = 0;
  int64_t moreCases = 0;
  for (size_t i = 0; i < zeroed.size(); ++i) {
    if (zeroed[i] == 0) continue;
    const int c = q.channels[i];
    if (listed++ < kZeroedChannelsListed) {
      std::string label = file.meta ? rt::trimRight(file.meta->labels[size_t(c)]) : std::string();
      label.erase(0, label.find_first_not_of(' '));
      lines.push_back("Channel " + std::to_string(c) + (label.empty() ? "" : " (" + label + ")") + ": " +
                      std::to_string(zeroed[i]) + (zeroed[i] == 1 ? " case" : " cases"));
    } else {
      ++more;
      moreCases += zeroed[i];
    }
  }
  if (listed == 0) return loss;
  if (more > 0)
    lines.push_back("and " + std::to_string(more) + " more channels: " + std::to_string(moreCases) + " cases");
  lines.push_back("The data in memory keep their gaps. Save in Sable format?");
  loss.lines = std::move(lines);
  return loss;
}

// --- The older BCD format, read only (bcd_format.h).

bool isBCD(const FileHead& h) { return h.firstNumber == -99; }

// The channel count of the header, before the file is read: the bar moves a step a channel.
int32_t bcdChannelsInHead(const FileHead& h) {
  const auto cr = std::find(h.bytes.begin(), h.bytes.end(), uint8_t(13));
  const size_t at = size_t(cr - h.bytes.begin()) + 1 + 8;
  if (cr == h.bytes.end() || at + 4 > h.bytes.size()) return 0;
  const float channels = Read_BCD(std::span<const uint8_t, 4>(h.bytes.data() + at, 4));
  return channels >= 1 && channels <= kMaxChannels ? int32_t(channels) : 0;
}

FormatRead readBCD(const ReadRequest& q) {
  const int32_t channels = bcdChannelsInHead(fileHeadOf(q.head));
  BCDLoadResult r = decodeBCDFile(*q.file, q.allocate, [&q, channels](int channel) {
    if (q.progress) q.progress(channel, channels);
  });
  FormatRead read;
  read.failure = r.failure;
  if (!r.ok()) {
    read.refusal = r.badFileKind;
    return read;
  }
  read.kind = "  BCD binary file";
  read.zeroInterval = r.zeroInterval;
  read.markersInFile = r.markersInFile;
  read.markersDropped = r.markersDropped;
  read.file = std::move(r.file);
  return read;
}

// --- Delimited text: the csv export (csv_export.h); the import reads it through its own window.

std::string writeDelimited(const DataFileView& file, const WriteRequest& q, const ByteSink& sink,
                           const WriteProgress& progress, WriteReport&) {
  return writeCsvFile(file, *q.columns, sink, textProgress(progress));
}

constexpr std::string_view kOwnBinaryExtensions[] = {"KXdata", "kxda", "kxsc"};
// The text format has an ending of its own, so that a desktop knows the file by its name as well
// as by its content and opens it with this program rather than a text editor.
constexpr std::string_view kOwnTextExtensions[] = {"KXtext"};
constexpr std::string_view kSableExtensions[] = {"exp", "sabl", "RIVozar"};
constexpr std::string_view kOwnBinaryReplaces[] = {".exp", " SBL", ".kxsc", ".kxda", ".sabl", ".RIVozar", ".KXtext", ".txt"};
// The text format under the recording's own name would write over the recording. (Text recordings
// of earlier versions were saved under ".txt".)
constexpr std::string_view kOwnTextReplaces[] = {".KXdata", ".exp", " SBL", ".kxsc", ".kxda", ".sabl", ".RIVozar", ".txt"};
constexpr std::string_view kSableReplaces[] = {".exp", ".sabl", ".KXdata"};
constexpr std::string_view kDelimitedReplaces[] = {".exp", ".sabl", ".RIvozar", ".KXdata"};

const FileFormat kFormats[] = {
    {
        .id = FormatId::OwnBinary,
        .name = "Kestrix binary",
        .own = true,
        .extensions = kOwnBinaryExtensions,
        .detectedAs = FileKind::OwnBinary,
        .detect = isOwnBinary,
        .read = readOwnBinary,
        .leavesArraysFilling = true,
        .saveCode = kSaveOwnBinary,
        .write = writeOwnBinary,
        .saveButton = 1,
        .saveLabel = "Kestrix Binary Format",
        .savePicture = "KSTX.gif",
        .saveEnding = ".KXdata",
        .endingsReplaced = kOwnBinaryReplaces,
        .macRomanTexts = true,
    },
    {
        .id = FormatId::OwnText,
        .name = "Kestrix text",
        .own = true,
        .extensions = kOwnTextExtensions,
        .detectedAs = FileKind::OwnText,
        .detect = isOwnText,
        .handedOverUpTo = kHandedOverTextLimit,
        .read = readOwnText,
        .casesInHead = textCasesInHead,
        .longReadFrom = 10001,
        .readingSteps = textReadingSteps,
        .saveCode = kSaveOwnText,
        .write = writeOwnText,
        .saveButton = 2,
        .saveLabel = "Kestrix Text Format",
        .savePicture = "KestrixTEXT.gif",
        .saveEnding = ".KXtext",
        .endingsReplaced = kOwnTextReplaces,
        .macRomanTexts = true,
        .oldReadersUpTo = kTextSizeWarningCases,
    },
    {
        .id = FormatId::Sable,
        .name = "Sable ExpeData",
        .maker = "Sable Systems",
        .extensions = kSableExtensions,
        .detectedAs = FileKind::Sable,
        .detect = isSable,
        .read = readSable,
        .casesInHead = sableCasesInHead,
        .longReadFrom = kSableLongLoad,
        .saveCode = kSaveSable,
        .write = writeSable,
        .lossOnSave = sableLoss,
        .saveButton = 8,
        .saveLabel = "SABLE ExpeData Binary Format",
        .savePicture = "SCCF.gif",
        .saveEnding = ".RIVozar",
        .endingsReplaced = kSableReplaces,
        .macRomanTexts = true,
        .announcesValues = true,
        .longSaveFrom = kSableLongSave,
    },
    {
        .id = FormatId::BCD,
        .name = "BCD",
        .own = true,
        .detectedAs = FileKind::BCD,
        .detect = isBCD,
        .read = readBCD,
        .readingSteps = bcdChannelsInHead,
        .readingLine = "Converting BCD... ",
    },
    {
        .id = FormatId::DelimitedText,
        .name = "delimited text",
        .saveCode = kSaveCsv,
        .write = writeDelimited,
        .saveButton = 4,
        .saveLabel = "Text Format (.csv file) ",
        .savePicture = "CSVicon.jpg",
        .saveEnding = " data.csv",
        .endingsReplaced = kDelimitedReplaces,
        .takesColumns = true,
    },
};

}  // namespace

FileHead fileHeadOf(std::span<const uint8_t> bytes) { return {bytes, firstTextNumber(bytes)}; }

namespace {
std::span<const FileFormat> gFormats = kFormats;
}  // namespace

std::span<const FileFormat> fileFormats() { return gFormats; }

void useFileFormats(std::span<const FileFormat> rows) { gFormats = rows.empty() ? std::span<const FileFormat>(kFormats) : rows; }

const FileFormat& fileFormat(FormatId id) {
  for (const FileFormat& f : fileFormats())
    if (f.id == id) return f;
  return kFormats[0];
}

const FileFormat* formatDetectedAs(FileKind kind) {
  if (kind == FileKind::None) return nullptr;
  for (const FileFormat& f : fileFormats())
    if (f.detect && f.detectedAs == kind) return &f;
  return nullptr;
}

const FileFormat* formatSavedAs(int16_t saveCode) {
  if (saveCode == kSaveStandard) return &fileFormat(FormatId::OwnBinary);
  if (saveCode == kSaveNone) return nullptr;
  for (const FileFormat& f : fileFormats())
    if (f.write && f.saveCode == saveCode) return &f;
  return nullptr;
}

}  // namespace qv
