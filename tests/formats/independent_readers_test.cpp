// Files pandas and R wrote, their layout as CleverCSV sniffs it and their frames as the writers
// held them, listed by the run tests/e2e/independent_readers.sh makes (QV_INDEPENDENT_READERS
// names its list; without it there is nothing to check): each file imports with the import
// window's first choices at the separator CleverCSV found (where its table has the fields the
// writer wrote), with every value, gap and caption of its frame.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/text_fields.h"
#include "formats/text_import.h"
#include "runtime/utf8.h"

namespace qvtest {
namespace {

std::vector<std::string> tabFields(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) out.push_back(field);
  if (!line.empty() && line.back() == '\t') out.push_back("");
  return out;
}

std::string bytesOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The frame: its names, then its rows of numbers ("nan" a gap), TAB-separated.
struct Frame {
  std::vector<std::string> names;
  std::vector<std::vector<float>> columns;
};

Frame frameOf(const std::string& path) {
  Frame f;
  std::istringstream in(bytesOfFile(path));
  std::string line;
  std::getline(in, line);
  f.names = tabFields(line);
  f.columns.resize(f.names.size());
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = tabFields(line);
    for (size_t c = 0; c < f.columns.size(); ++c) {
      float v = NAN;
      if (c < cells.size() && cells[c] != "nan") std::from_chars(cells[c].data(), cells[c].data() + cells[c].size(), v);
      f.columns[c].push_back(v);
    }
  }
  return f;
}

// The separator CleverCSV names, as the import names it: a blank is a space either way, and a
// file of one column ("none") is cut at a separator it does not hold.
bool sameSeparator(char ours, const std::string& sniffed, const std::string& text) {
  if (sniffed == "-") return true;  // CleverCSV cut it otherwise than its writer: the frame judges
  if (sniffed == "space") return ours == ' ' || ours == qv::textfields::kSingleBlank;
  if (sniffed == "none") return text.find(ours == qv::textfields::kSingleBlank ? ' ' : ours) == std::string::npos;
  return qv::separatorName(ours) == sniffed;
}

TEST(IndependentReaders, FilesPandasAndRWroteImportWithTheirLayoutAndFrame) {
  const char* list = std::getenv("QV_INDEPENDENT_READERS");
  if (!list) GTEST_SKIP() << "no files listed (tests/e2e/independent_readers.sh lists them)";
  std::istringstream in(bytesOfFile(list));
  std::string line;
  int files = 0;
  while (std::getline(in, line)) {
    // The file, the separator CleverCSV sniffed, the frame.
    const std::vector<std::string> entry = tabFields(line);
    ASSERT_EQ(entry.size(), 3u) << line;
    SCOPED_TRACE(entry[0]);
    ++files;
    const std::string text = bytesOfFile(entry[0]);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const qv::ImportPreview p = qv::previewImport(bytes);
    EXPECT_TRUE(sameSeparator(p.layout.separator, entry[1], text))
        << qv::separatorName(p.layout.separator) << ", CleverCSV: " << entry[1];
    const qv::ImportResult got = qv::stageImport(bytes, qv::defaultImportRequest(p));
    ASSERT_TRUE(got.file) << got.refusal;
    const Frame want = frameOf(entry[2]);
    ASSERT_EQ(size_t(got.file->nChannels), want.names.size());
    for (size_t c = 0; c < want.names.size(); ++c) {
      EXPECT_EQ(qv::rt::trimRight(got.file->meta.labels[c + 1]), want.names[c]);
      ASSERT_EQ(size_t(got.file->nCases) + 1, want.columns[c].size()) << want.names[c];
      for (size_t k = 0; k < want.columns[c].size(); ++k) {
        const float v = got.file->channels[c + 1][k], w = want.columns[c][k];
        EXPECT_TRUE(std::isnan(w) ? std::isnan(v) : v == w) << want.names[c] << " row " << k << ": " << v << ", not " << w;
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace qvtest
