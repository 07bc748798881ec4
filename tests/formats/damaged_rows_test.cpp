// Tables of a respirometry run with one row damaged as files of other tools get damaged (a field
// added or lost left of a number, blanks for the separators, a stray quote), a title over an
// empty row above the names, a names line of a field more or less, and tables quoted throughout
// whose numbers are empty or of thousands in part: with the window's first choices every
// undamaged row comes in whole at its own case, the damaged row is whole or a case of gaps at its
// own, no channel holds another column's value, and the window and the Caution name the rows read
// as gaps. A fixed seed runs in the suite; QV_DAMAGED_ROWS_SEED adds one of one's own. And the
// damaged rows of one file, each as a person meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "formats/text_import.h"
#include "damaged_tables.h"
#include "foreign_files.h"
#include "runtime/utf8.h"

namespace qvtest {
namespace {

std::string clock(int seconds) { return loggerClock(seconds); }

// A logger's twelve rows at 5 s, "time,O2 (%),CO2 (%)", row 6 (line 7, 10:00:25) as given.
std::string twelveRows(const std::string& row6, const std::string& after = {}) {
  std::string t = "time,O2 (%),CO2 (%)\n";
  for (int k = 0; k < 12; ++k)
    t += (k == 5 ? row6 : clock(5 * k) + ",20." + std::to_string(95 - k) + ",0.0" + std::to_string(4 + k % 6) + (k == 9 ? after : "")) + "\n";
  return t;
}

TEST(DamagedRows, EachDamagedRowOfALoggersFileIsACaseOfGapsAtItsTimeAndSaid) {
  const struct {
    const char* what;
    std::string row6, after;
    std::string named;  // what the window and the Caution say of line 7; empty: nothing, the row whole
  } cases[] = {
      {"a field added left of a number", "10:00:25,,20.9,0.09", "", "line 7: 4 fields where the table has 3: read as gaps"},
      {"a separator lost", "10:00:2520.9,0.09", "", "line 7: 2 fields where the table has 3: read as gaps"},
      {"a field added at the start", ",10:00:25,20.9,0.09", "", "line 7: 4 fields where the table has 3: read as gaps"},
      {"blanks for the commas", "10:00:25 20.9 0.09", "", "line 7: 1 field where the table has 3: read as gaps"},
      {"a stray quote at the start", "\"10:00:25,20.9,0.09", "", "line 7: 1 field where the table has 3: read as gaps"},
      {"a quote opening an empty last field, a note quoted further down", "10:00:25,20.9,0.09,\"",
       ",\"door opened\"", "line 7: a quote not closed: read as a row"},
      {"an empty field more at the end", "10:00:25,20.9,0.09,", "", ""},
      {"a stray quote before a number, taking the separator after it", "10:00:25,\"20.9,0.09", "",
       "line 7: 2 fields where the table has 3: read as gaps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = twelveRows(c.row6, c.after);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const qv::ImportPreview p = qv::previewImport(bytes);
    const qv::ImportRequest r = qv::defaultImportRequest(p);
    const qv::ImportResult got = qv::stageImport(bytes, r);
    ASSERT_TRUE(got.file) << got.refusal;
    const qv::DataFile& f = *got.file;
    ASSERT_EQ(f.nChannels, 2);
    ASSERT_EQ(f.nCases, 11) << "every row a case, the damaged one at its time";
    for (int k = 0; k < 12; ++k) {
      const float o2 = std::stof("20." + std::to_string(95 - k)), co2 = std::stof("0.0" + std::to_string(4 + k % 6));
      if (k == 5 && !c.named.empty() && c.named.ends_with("gaps")) {
        EXPECT_TRUE(std::isnan(f.channels[1][k]) && std::isnan(f.channels[2][k])) << f.channels[1][k] << " " << f.channels[2][k];
      } else if (k != 5) {
        EXPECT_EQ(f.channels[1][k], o2) << k;
        EXPECT_EQ(f.channels[2][k], co2) << k;
      } else {
        EXPECT_EQ(f.channels[1][k], 20.9f);
        EXPECT_EQ(f.channels[2][k], 0.09f);
      }
    }
    EXPECT_EQ(windowDiffersFromImport(bytes, p, r, got), "");
    EXPECT_EQ(qv::damagedText(got.damaged, got.damagedCount, r.tableFields), c.named);
    const std::vector<std::string> caution = qv::importCaution(bytes, p, r, got);
    EXPECT_EQ(std::count(caution.begin(), caution.end(), c.named + "."), c.named.empty() ? 0 : 1);
  }
}

// A short file: its damaged row may be half the rows the lower part of the file has, and still
// leaves the table the shape of every other row.
TEST(DamagedRows, AShortFilesDamagedRowDoesNotSetTheTablesShape) {
  for (int rows = 3; rows <= 6; ++rows)
    for (int damaged = 0; damaged < rows; ++damaged) {
      SCOPED_TRACE(std::to_string(rows) + " rows, row " + std::to_string(damaged) + " damaged");
      std::string text = "time,O2 (%),CO2 (%)\n";
      for (int k = 0; k < rows; ++k)
        text += clock(5 * k) + (k == damaged ? ",,20.9,0.09\n" : ",20." + std::to_string(95 - k) + ",0.05\n");
      const std::vector<uint8_t> bytes(text.begin(), text.end());
      const qv::ImportPreview p = qv::previewImport(bytes);
      const qv::ImportResult got = qv::stageImport(bytes, qv::defaultImportRequest(p));
      ASSERT_TRUE(got.file) << got.refusal;
      const qv::DataFile& f = *got.file;
      ASSERT_EQ(f.nChannels, 2);
      ASSERT_EQ(f.nCases + 1, rows);
      EXPECT_EQ(qv::rt::trimRight(f.meta.labels[1]), "O2 (%)");
      for (int k = 0; k < rows; ++k)
        if (k == damaged) EXPECT_TRUE(std::isnan(f.channels[1][k]) && std::isnan(f.channels[2][k])) << k;
        else EXPECT_EQ(f.channels[1][k], std::stof("20." + std::to_string(95 - k))) << k;
    }
}

// Generated tables damaged at 1 to 10 % of their rows by every kind of damage (damaged_tables.h):
// every row whole at its own case, every damaged row whole or gaps there, never another column's
// value, no case moved, every line that lost a value or is no row named, the interval right.
TEST(DamagedRows, KeepTheirPlaceAreNamedAndFillNoNeighboursChannel) {
  std::vector<uint32_t> seeds = {109};
  if (const char* seed = std::getenv("QV_DAMAGED_ROWS_SEED")) seeds.push_back(uint32_t(std::strtoul(seed, nullptr, 10)));
  const char* count = std::getenv("QV_DAMAGED_ROWS");
  const int tables = count ? std::atoi(count) : 400;
  for (uint32_t seed : seeds) {
    std::mt19937 random(seed);
    for (int n = 0; n < tables; ++n) {
      const DamagedTable t = damagedTable(random);
      if (const std::string wrong = importWrongs(t); !wrong.empty()) {
        ADD_FAILURE() << t.what << ", seed " << seed << ", table " << n << ": " << wrong << "\n" << t.text.substr(0, 3000);
        return;
      }
    }
  }
}

}  // namespace
}  // namespace qvtest
