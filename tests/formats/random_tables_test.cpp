// Random tables written as each tool writes them, imported with the window's first choices:
// every value, gap and caption comes back. A fixed seed runs in the suite; QV_RANDOM_TABLES_SEED
// adds a seed of one's own for a longer run (QV_RANDOM_TABLES the tables of each writer).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "formats/text_import.h"
#include "foreign_files.h"
#include "runtime/utf8.h"
#include "table_writers.h"

namespace qvtest {
namespace {

bool sameSample(float got, float want) {
  return std::isnan(want) ? std::isnan(got) : got == want && std::signbit(got) == std::signbit(want);
}

// The import of the text as the request reads it: empty when every channel came back whole and
// the window shows what the import did, else what differs.
std::string differences(const RandomTable& t, const std::vector<uint8_t>& bytes, const qv::ImportPreview& p,
                        const qv::ImportRequest& r) {
  const qv::ImportResult got = qv::stageImport(bytes, r);
  if (!got.file) return "refused: " + got.refusal;
  if (std::string shown = windowDiffersFromImport(bytes, p, r, got); !shown.empty()) return shown;
  const qv::DataFile& f = *got.file;
  if (size_t(f.nChannels) != t.names.size())
    return std::to_string(f.nChannels) + " channels, not " + std::to_string(t.names.size());
  if (f.nCases + 1 != t.rows) return std::to_string(f.nCases + 1) + " rows, not " + std::to_string(t.rows);
  for (size_t c = 0; c < t.names.size(); ++c) {
    const std::string label = qv::rt::trimRight(f.meta.labels[c + 1]);
    if (label != t.names[c]) return "channel " + std::to_string(c + 1) + " named \"" + label + "\", not \"" + t.names[c] + "\"";
    for (int k = 0; k < t.rows; ++k)
      if (!sameSample(f.channels[c + 1][k], sampleOf(t.cells[c][size_t(k)])))
        return "channel " + std::to_string(c + 1) + " row " + std::to_string(k) + ": " +
               std::to_string(f.channels[c + 1][k]) + ", not \"" + t.cells[c][size_t(k)] + "\"";
  }
  if (!got.textCells.empty()) return "cells read as text";
  return {};
}

// The import as the window offers it. Where the window says that numbers read both ways and
// nothing in the file decides (a column of 1.412 alone, which a German sheet writes for 1412 and
// an English one for 1.412), the other reading, a click on Decimal comma away, does as well.
std::string differences(const RandomTable& t, const std::string& text) {
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  const qv::ImportPreview p = qv::previewImport(bytes);
  qv::ImportRequest r = qv::defaultImportRequest(p);
  const std::string wrong = differences(t, bytes, p, r);
  if (wrong.empty() || p.undecidedMarks.empty()) return wrong;
  r.layout.decimalComma = !r.layout.decimalComma;
  return differences(t, bytes, p, r).empty() ? std::string() : wrong;
}

TEST(RandomTables, EveryWriterTheImportMeetsComesBackWhole) {
  std::vector<uint32_t> seeds = {103};
  if (const char* seed = std::getenv("QV_RANDOM_TABLES_SEED")) seeds.push_back(uint32_t(std::strtoul(seed, nullptr, 10)));
  const char* count = std::getenv("QV_RANDOM_TABLES");
  const int tables = count ? std::atoi(count) : 100;
  for (uint32_t seed : seeds) {
    std::mt19937 random(seed);
    for (int n = 0; n < tables; ++n)
      for (int w = 0; w < kWriters; ++w) {
        const Writer writer = Writer(w);
        const RandomTable t = randomTable(random, writer);
        const std::string text = writtenBy(t, writer, random);
        const std::string wrong = differences(t, text);
        if (!wrong.empty()) {
          ADD_FAILURE() << writerName(writer) << ", seed " << seed << ", table " << n << ": " << wrong << "\n"
                        << text.substr(0, 1500);
          return;
        }
      }
  }
}

}  // namespace
}  // namespace qvtest
