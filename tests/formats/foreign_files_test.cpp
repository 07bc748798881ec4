// Files other tools write, imported with the import window's first choices: every value, gap
// and caption in its own channel.
#include <gtest/gtest.h>

#include <cmath>

#include "foreign_files.h"
#include "runtime/utf8.h"

namespace qvtest {
namespace {

bool sameSample(float got, float want) {
  return std::isnan(want) ? std::isnan(got) : got == want && std::signbit(got) == std::signbit(want);
}

// One file of the table: a file that fails stops its own checks, not those of the files after it.
void checkImport(const ForeignFile& file) {
    std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.end());
    if (auto decoded = qv::utf8FromUtf16(bytes)) bytes = *decoded;
    const qv::TextLayout layout = qv::detectLayout(bytes);
    EXPECT_EQ(qv::separatorName(layout), qv::separatorName(file.separator));
    EXPECT_EQ(layout.decimalComma, file.decimalComma);

    const qv::ImportResult got = importedAsTheWindowOffers(file.bytes);
    ASSERT_TRUE(got.file) << got.refusal;
    const qv::DataFile& f = *got.file;
    ASSERT_EQ(size_t(f.nChannels), file.channels.size());
    for (size_t c = 0; c < file.channels.size(); ++c) {
      const ExpectedChannel& want = file.channels[c];
      EXPECT_EQ(qv::rt::trimRight(f.meta.labels[c + 1]), want.label) << "channel " << c + 1;
      ASSERT_EQ(size_t(f.nCases) + 1, want.samples.size()) << "channel " << c + 1;
      for (size_t k = 0; k < want.samples.size(); ++k)
        EXPECT_TRUE(sameSample(f.channels[c + 1][k], want.samples[k]))
            << want.label << " entry " << k << ": " << f.channels[c + 1][k] << ", not " << want.samples[k];
    }
    std::vector<std::string> warning = qv::textCellsMessage(got);
    for (const std::string& line : qv::mixedPointsMessage(got)) warning.push_back(line);
    EXPECT_EQ(warning, file.warning);
    const qv::ImportPreview p = qv::previewImport(bytes);
    EXPECT_EQ(windowDiffersFromImport(bytes, p, qv::defaultImportRequest(p), got), "");
}

TEST(ForeignFiles, ImportWithEveryValueGapAndCaption) {
  for (const ForeignFile& file : foreignFiles()) {
    SCOPED_TRACE(file.what);
    checkImport(file);
  }
}

}  // namespace
}  // namespace qvtest
