// The table of formats and the requests of the open road: each format is one row that the roads
// find by the numbers they keep, and each row alone writes, tells and reads back its files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/open_rules.h"
#include "formats/format_detect.h"
#include "formats/format_table.h"
#include "formats/hand_bytes.h"
#include "formats/open_requests.h"
#include "runtime/files.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

// The sets catch a repeated FormatId and a repeated saveButton. Each row must be the very object,
// compared by address, that fileFormat, formatDetectedAs and formatSavedAs return for its keys.
TEST(FormatTable, EachFormatIsOneRowTheRoadsFindByTheNumbersTheyKeep) {
  std::set<FormatId> ids;
  std::set<int16_t> choices;
  for (const FileFormat& f : fileFormats()) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_TRUE(ids.insert(f.id).second) << "one row a format";
    EXPECT_EQ(&fileFormat(f.id), &f);
    // A row detects exactly when it reads: a row that can recognise a file but not read it, or the
    // reverse, fails here.
    EXPECT_EQ(f.detect != nullptr, f.read != nullptr) << "what the road tells apart it reads";
    if (f.detect) {
      EXPECT_EQ(formatDetectedAs(f.detectedAs), &f);
    }
    if (f.write) {
      EXPECT_EQ(formatSavedAs(f.saveCode), &f);
      EXPECT_FALSE(f.saveLabel.empty());
      EXPECT_FALSE(f.savePicture.empty());
      EXPECT_FALSE(f.saveEnding.empty());
      // A saveButton of 0 counts as no choice, so every writing row needs a non-zero one that no
      // other row shares.
      EXPECT_TRUE(f.saveButton != 0 && choices.insert(f.saveButton).second) << "a choice of the format window a format";
    }
  }
  EXPECT_EQ(formatDetectedAs(FileKind::OwnText)->id, FormatId::OwnText);
  EXPECT_EQ(formatDetectedAs(FileKind::BCD)->id, FormatId::BCD);
  EXPECT_EQ(formatDetectedAs(FileKind::Sable)->id, FormatId::Sable);
  EXPECT_EQ(formatDetectedAs(FileKind::OwnBinary)->id, FormatId::OwnBinary);
  EXPECT_EQ(formatDetectedAs(FileKind::None), nullptr);
  // Save writes the own binary format without the format window.
  EXPECT_EQ(formatSavedAs(kSaveStandard), &fileFormat(FormatId::OwnBinary));
  EXPECT_EQ(formatSavedAs(kSaveCsv)->id, FormatId::DelimitedText);
  // These save codes find no row, and formatSavedAs answers nullptr for them.
  for (int none : {int(kSaveNone), 2, 5, 7}) EXPECT_EQ(formatSavedAs(int16_t(none)), nullptr) << none;
}

// Each head goes through every row's own detect, and at most one row may claim it. That row, or
// nullptr when none does (as for the empty head), must be what detectDataFormat picks.
TEST(FormatTable, TheRowsTellEveryFileApartAsDetectionDoes) {
  qvtest::HandBytes sable;
  // A little-endian float of 1003 followed by 40 zero bytes makes the Sable head.
  sable.f32le(1003.0f).zeros(40);
  const std::vector<std::vector<uint8_t>> heads = {
      sable.b, {'-', '9', '9', '\r'}, {'-', '9', '9', '9', '\r'}, {'-', '9', '9', '9', '9', '9', '\r'}, {'5', ',', '1', '\r'},
      {'6', '1', '0', '0', '0', '0', '0', '\r'}, {'6', '1', '0', '0', '0', '0', '1', '\r'}, {'4', '\r'}, {'T', 'i', 'm', 'e'}, {}};
  for (const std::vector<uint8_t>& head : heads) {
    const FileHead h = fileHeadOf(head);
    int taken = 0;
    const FileFormat* found = nullptr;
    for (const FileFormat& f : fileFormats())
      if (f.detect && f.detect(h)) ++taken, found = &f;
    EXPECT_LE(taken, 1) << "no file is two formats";
    EXPECT_EQ(detectDataFormat(head).format, found);
  }
}

// Writes the bytes to a temp file named name and opens it as a shared FileSource for a
// ReadRequest. A failed write or open gives nullptr.
std::shared_ptr<FileSource> onDisk(const std::vector<uint8_t>& bytes, const std::string& name) {
  const std::string path = qvtest::tempDir("format-table") + "/" + name;
  if (!rt::writeFileAtomic(path, bytes)) return nullptr;
  std::optional<FileSource> file = FileSource::open(path);
  return file ? std::make_shared<FileSource>(std::move(*file)) : nullptr;
}

// A new format needs nothing of the roads to be written, told apart and read: its row's
// functions alone do it, as they do for every format the program both writes and reads.
TEST(FormatTable, EachRowWritesAFileItsOwnDetectionTellsAndItsReaderReadsBack) {
  const DataFile original = qvtest::sampleFile(400, 3);
  const std::vector<int16_t> channels{1, 2, 3};
  for (const FileFormat& f : fileFormats()) {
    // Only a row that both writes and reads can make the round trip.
    if (!f.write || !f.read) continue;
    SCOPED_TRACE(std::string(f.name));
    std::vector<uint8_t> bytes;
    WriteRequest request{0, original.nCases, channels, original.meta.startDate, original.meta.startTime};
    WriteReport report;
    // The sink appends each chunk and always returns true, so bytes ends as the whole file.
    const ByteSink sink = [&bytes](std::span<const uint8_t> chunk) {
      bytes.insert(bytes.end(), chunk.begin(), chunk.end());
      return true;
    };
    // lastDone starts at -1, so a writer that never reports progress fails the check against
    // total.
    int64_t lastDone = -1, total = 0;
    const WriteProgress progress = [&](int64_t done, int64_t all) { lastDone = done, total = all; };
    // An empty string means the write succeeded; anything else is its message and stops this row.
    ASSERT_EQ(f.write(viewOf(original), request, sink, progress, report), "");
    EXPECT_TRUE(report.cautions.empty());
    EXPECT_EQ(lastDone, total) << "the progress reaches its end";

    const FormatDetection d = detectDataFormat(bytes);
    // The bytes must be detected as this very row, not merely as some format.
    ASSERT_EQ(d.format, &f);
    ReadRequest read;
    read.file = onDisk(bytes, "file" + std::to_string(int(f.id)));
    ASSERT_NE(read.file, nullptr);
    read.head = bytes;
    FormatRead r = d.format->read(read);
    ASSERT_TRUE(r.ok()) << r.refusal;
    // A read may return a filling still to be run, and finish must succeed before the counts and
    // samples are compared.
    if (r.filling) {
      ASSERT_TRUE(r.filling->finish());
    }
    EXPECT_FALSE(r.kind.empty()) << "the loading window says what the file is";
    ASSERT_EQ(r.file->nCases, original.nCases);
    ASSERT_EQ(r.file->nChannels, original.nChannels);
    // Every sample at its case, to the digits the text keeps.
    for (int c = 1; c <= original.nChannels; ++c)
      for (int32_t k = 1; k <= original.nCases; ++k)
        ASSERT_NEAR(r.file->channels[size_t(c)][k], original.channels[size_t(c)][k], 1e-4) << "channel " << c << " case " << k;
    EXPECT_FLOAT_EQ(r.file->meta.info.interval, original.meta.info.interval);
  }
}

// A NaN at case 7 of channel 2 is the gap. Any row with lossOnSave must be Sable, report it in
// three lines naming the channel's label and one case, and report nothing for the same file
// without the gap.
TEST(FormatTable, TheSableRowSaysWhatASaveWouldLoseAndNoOtherLosesAnything) {
  DataFile withGap = qvtest::sampleFile(50, 2);
  withGap.channels[2][7] = std::nanf("");
  const std::vector<int16_t> channels{1, 2};
  const WriteRequest request{0, withGap.nCases, channels, "", ""};
  for (const FileFormat& f : fileFormats()) {
    if (!f.lossOnSave) continue;
    EXPECT_EQ(f.id, FormatId::Sable);
    const SaveLoss loss = f.lossOnSave(viewOf(withGap), request);
    ASSERT_EQ(loss.lines.size(), 3u);
    EXPECT_EQ(loss.lines[1], "Channel 2 (Channel 2 \u00B0C): 1 case");
    EXPECT_TRUE(f.lossOnSave(viewOf(qvtest::sampleFile(50, 2)), request).lines.empty());
  }
}

// Each request's type and chooser button must be unique, and its panel must list as many
// extensions as its offered formats hold between them. An extension two formats share is counted
// twice.
TEST(OpenRequests, TheRequestsAreTheOnesThatOpenAFileAndTheirPanelsOfferTheirFormats) {
  std::set<int16_t> types, buttons;
  for (const OpenRequest& r : openRequests()) {
    EXPECT_TRUE(isOpeningType(r.type));
    EXPECT_TRUE(types.insert(r.type).second);
    EXPECT_TRUE(buttons.insert(r.chooserButton).second) << "a button of the chooser a request";
    size_t extensions = 0;
    for (FormatId id : r.offered) extensions += fileFormat(id).extensions.size();
    EXPECT_EQ(openPanelFor(r.type).extensions.size(), extensions);
  }
  EXPECT_EQ(types, (std::set<int16_t>{kOpenImportText, kOpenSableOrOwnBinary, kOpenOwnFile, kOpenAnyFile}));
  for (int type : std::initializer_list<int>{kOpenNone, 1, 2, 6, kOpenRefused, 8})
    EXPECT_FALSE(isOpeningType(type)) << type;
  EXPECT_TRUE(openRequestOf(kOpenImportText)->importsText);
  EXPECT_TRUE(openRequestOf(kOpenSableOrOwnBinary)->labelWarning);
}

}  // namespace
