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
#include "foreign_files.h"
#include "runtime/utf8.h"

namespace qvtest {
namespace {

enum class Writer { Comma, Semicolon, Tabs, RWriteCsv, QuoteAll, QuoteAllThousands };
constexpr int kWriters = 6;
const char* writerName(Writer w) {
  constexpr const char* names[] = {"comma", "semicolon, decimal comma", "TAB", "R write.csv", "quoted throughout",
                                   "quoted throughout, thousands"};
  return names[int(w)];
}

enum class Damage {
  None, FieldAdded, NumberAdded, FieldLost, Blanks, QuoteAtStart, QuoteInMiddle, QuoteAtEmptyEnd,
  TitleAndEmptyRow, NamesMore, NamesLess
};
constexpr int kDamages = 11;
const char* damageName(Damage d) {
  constexpr const char* names[] = {"none", "an empty field added left of a number", "a number added left of a number",
                                   "a separator lost left of a number", "blanks for the separators",
                                   "a stray quote at the start", "a stray quote in the middle",
                                   "a stray quote at an empty end", "a title and an empty row above the names",
                                   "a names line of an empty field more", "a names line of a name less"};
  return names[int(d)];
}

// A run: a clock, then columns of numbers as decimal texts ("" a gap).
struct Recording {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> cells;  // [column][row]
  std::vector<bool> grouped;                     // a count a spreadsheet writes with thousands commas
  int rows = 0, step = 1;
};

int between(std::mt19937& random, int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); }
bool pick(std::mt19937& random, double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

std::string decimal(long mantissa, int decimals) {
  std::string digits = std::to_string(std::labs(mantissa));
  if (decimals > 0) {
    if (int(digits.size()) <= decimals) digits.insert(0, size_t(decimals + 1) - digits.size(), '0');
    digits.insert(digits.size() - size_t(decimals), ".");
  }
  return (mantissa < 0 ? "-" : "") + digits;
}

Recording randomRecording(std::mt19937& random, Writer w) {
  struct Channel {
    const char* name;
    double level, noise;
    int decimals;
  };
  const Channel channels[] = {{"O2 (%)", 20.9, 0.05, 2},     {"CO2 (%)", 0.6, 0.2, 3}, {"flow (ml/min)", 500, 8, 1},
                              {"T (\u00B0C)", 25, 0.4, 2},   {"VO2", 2.1, 0.5, 3}};
  Recording run;
  run.rows = between(random, 12, 40);
  run.step = std::vector<int>{1, 5, 10}[size_t(between(random, 0, 2))];
  const int columns = between(random, 1, 4);
  std::vector<int> order = {0, 1, 2, 3, 4};
  std::shuffle(order.begin(), order.end(), random);
  for (int c = 0; c < columns; ++c) {
    const Channel& ch = channels[order[size_t(c)]];
    run.names.push_back(ch.name);
    run.grouped.push_back(false);
    std::vector<std::string> cells;
    const double scale = std::pow(10.0, ch.decimals);
    for (int k = 0; k < run.rows; ++k) {
      const double v = ch.level + ch.noise * std::normal_distribution<double>(0, 1)(random);
      cells.push_back(pick(random, 0.04) ? std::string() : decimal(std::lround(v * scale), ch.decimals));
    }
    run.cells.push_back(cells);
  }
  // Quoted throughout: a column empty from the middle on (pandas' QUOTE_ALL writes "" for a gap),
  // or counts of a few hundred, then over a thousand with the comma a spreadsheet shows.
  if (w == Writer::QuoteAll)
    for (int k = run.rows / 2; k < run.rows; ++k) run.cells[size_t(columns) - 1][size_t(k)].clear();
  if (w == Writer::QuoteAllThousands) {
    run.names.push_back("count");
    run.grouped.push_back(true);
    std::vector<std::string> counts;
    for (int k = 0; k < run.rows; ++k) counts.push_back(std::to_string(k < run.rows / 2 ? 535 + k : 1284 + 7 * k));
    run.cells.push_back(counts);
  }
  return run;
}

std::string clock(int seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", 10 + seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

char separatorOf(Writer w) { return w == Writer::Semicolon ? ';' : w == Writer::Tabs ? '\t' : ','; }
bool quotedThroughout(Writer w) { return w == Writer::QuoteAll || w == Writer::QuoteAllThousands; }

// The fields of the names and of each row as the writer writes them.
std::vector<std::string> namesOf(const Recording& run, Writer w) {
  std::vector<std::string> f;
  const bool quoted = quotedThroughout(w) || w == Writer::RWriteCsv;
  if (w == Writer::RWriteCsv) f.push_back("\"\"");
  f.push_back(quoted ? "\"time\"" : "time");
  for (const std::string& n : run.names) f.push_back(quoted ? "\"" + n + "\"" : n);
  return f;
}

std::vector<std::string> rowOf(const Recording& run, Writer w, int k) {
  std::vector<std::string> f;
  if (w == Writer::RWriteCsv) f.push_back("\"" + std::to_string(k + 1) + "\"");
  const std::string time = clock(k * run.step);
  f.push_back(quotedThroughout(w) || w == Writer::RWriteCsv ? "\"" + time + "\"" : time);
  for (size_t c = 0; c < run.cells.size(); ++c) {
    std::string cell = run.cells[c][size_t(k)];
    if (w == Writer::RWriteCsv && cell.empty()) cell = "NA";
    if (w == Writer::Semicolon)
      for (char& ch : cell)
        if (ch == '.') ch = ',';
    if (run.grouped[c] && cell.size() > 3) cell.insert(cell.size() - 3, ",");
    f.push_back(quotedThroughout(w) ? "\"" + cell + "\"" : cell);
  }
  return f;
}

std::string joined(const std::vector<std::string>& fields, char sep) {
  std::string line;
  for (size_t k = 0; k < fields.size(); ++k) line += (k ? std::string(1, sep) : "") + fields[k];
  return line;
}

// The first field of the numbers, by the writer.
size_t firstNumberField(Writer w) { return w == Writer::RWriteCsv ? 2 : 1; }

// The row's line damaged so.
std::string damagedRow(std::vector<std::string> f, Writer w, Damage d, std::mt19937& random) {
  const char sep = separatorOf(w);
  const size_t number = firstNumberField(w) + size_t(between(random, 0, int(f.size() - firstNumberField(w)) - 1));
  switch (d) {
    case Damage::FieldAdded:
    case Damage::NumberAdded:
      // Where the row's last value is a gap, a field added before it leaves a row whose extra field
      // is empty at its end, which reads whole as any such row does: a field shifted in is told
      // only by the value it pushes past the table's columns.
      if (f.back().empty() || f.back() == "\"\"") f.back() = w == Writer::Semicolon ? "1,5" : quotedThroughout(w) ? "\"1.5\"" : "1.5";
      f.insert(f.begin() + std::ptrdiff_t(number), d == Damage::FieldAdded ? "" : "7");
      break;
    case Damage::FieldLost:
      f[number - 1] += f[number];
      f.erase(f.begin() + std::ptrdiff_t(number));
      break;
    case Damage::Blanks: return [&] {
        std::string line = joined(f, sep);
        for (char& c : line)
          if (c == sep) c = ' ';
        return line;
      }();
    case Damage::QuoteAtStart: return "\"" + joined(f, sep);
    case Damage::QuoteInMiddle: f[number] = "\"" + f[number]; break;
    case Damage::QuoteAtEmptyEnd: return joined(f, sep) + sep + "\"";
    default: break;
  }
  return joined(f, sep);
}

struct Written {
  std::string text;
  int damagedLine = 0;  // from 1; 0 none
  int damagedRow = -1;
  bool namesDamaged = false;
};

Written written(const Recording& run, Writer w, Damage d, std::mt19937& random) {
  Written out;
  const char sep = separatorOf(w);
  const std::string end = pick(random, 0.3) ? "\r\n" : "\n";
  std::vector<std::string> names = namesOf(run, w);
  int line = 0;
  if (d == Damage::TitleAndEmptyRow) {
    out.text += "Chamber 2 run" + std::string(names.size() - 1, sep) + end + std::string(names.size() - 1, sep) + end;
    line += 2;
  }
  if (d == Damage::NamesMore) {
    names.insert(names.begin() + between(random, 0, int(names.size())), "");
    out.namesDamaged = true;
  }
  if (d == Damage::NamesLess) {
    names.erase(names.begin() + std::ptrdiff_t(firstNumberField(w)) + between(random, 0, int(run.names.size()) - 1));
    out.namesDamaged = true;
  }
  out.text += joined(names, sep) + end;
  ++line;
  const bool rowDamage = d != Damage::None && d != Damage::TitleAndEmptyRow && d != Damage::NamesMore &&
                         d != Damage::NamesLess;
  if (rowDamage) out.damagedRow = between(random, 0, run.rows - 1);
  for (int k = 0; k < run.rows; ++k) {
    const std::vector<std::string> f = rowOf(run, w, k);
    out.text += (k == out.damagedRow ? damagedRow(f, w, d, random) : joined(f, sep)) + end;
    if (k == out.damagedRow) out.damagedLine = line + 1;
    ++line;
  }
  return out;
}

float sampleOf(const std::string& d) {
  if (d.empty()) return NAN;
  std::string digits;
  for (char c : d)
    if (c != ',') digits += c;
  float v = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return v;
}

bool sameSample(float got, float want) { return std::isnan(want) ? std::isnan(got) : got == want; }

// What the import of the written text does wrong, empty when nothing.
std::string wrongs(const Recording& run, const Written& file) {
  const std::vector<uint8_t> bytes(file.text.begin(), file.text.end());
  const qv::ImportPreview p = qv::previewImport(bytes);
  const qv::ImportRequest r = qv::defaultImportRequest(p);
  const qv::ImportResult got = qv::stageImport(bytes, r);
  if (!got.file) return "refused: " + got.refusal;
  if (std::string shown = windowDiffersFromImport(bytes, p, r, got); !shown.empty()) return shown;
  const qv::DataFile& f = *got.file;
  if (size_t(f.nChannels) != run.names.size())
    return std::to_string(f.nChannels) + " channels, not " + std::to_string(run.names.size());
  if (f.nCases + 1 != run.rows) return std::to_string(f.nCases + 1) + " cases, not " + std::to_string(run.rows);
  if (r.interval != run.step) return "the interval starts at " + std::to_string(r.interval);
  const bool namesSaid = !qv::namesNote(bytes, r).empty();
  // The damaged row read as gaps where it held a value: then it is named.
  bool gaps = true, held = false;
  for (size_t c = 0; c < run.names.size(); ++c) {
    const std::string label = qv::rt::trimRight(f.meta.labels[c + 1]);
    if (label != run.names[c] && !(file.namesDamaged && namesSaid))
      return "channel " + std::to_string(c + 1) + " named \"" + label + "\", not \"" + run.names[c] + "\"";
    for (int k = 0; k < run.rows; ++k) {
      const float v = f.channels[c + 1][k];
      const float want = sampleOf(run.cells[c][size_t(k)]);
      if (k == file.damagedRow) {
        gaps = gaps && std::isnan(v);
        held = held || !std::isnan(want);
        if (std::isnan(v) || sameSample(v, want)) continue;
      }
      if (!sameSample(v, want))
        return "channel " + std::to_string(c + 1) + " case " + std::to_string(k) + ": " + std::to_string(v) +
               ", not \"" + run.cells[c][size_t(k)] + "\"";
    }
  }
  // A stray quote that takes a separator into its field leaves the row its count of fields and a
  // cell of text: the window that asks before the data are kept says so ("Not numbers").
  if (file.damagedRow < 0 || !gaps || !held || got.textCellCount() > 0) return {};
  // Read as gaps: named in the window (among the lines it read) and in the Caution.
  bool inWindow = false;
  for (const qv::DamagedLine& d : qv::importNotes(bytes, p, r).damaged) inWindow = inWindow || (d.line == file.damagedLine && d.gaps);
  if (!inWindow && file.damagedLine <= p.scannedLines) return "the window does not name the row read as gaps";
  const std::string named = "line " + std::to_string(file.damagedLine) + ": ";
  bool inCaution = false;
  for (const std::string& line : qv::importCaution(bytes, p, r, got)) inCaution = inCaution || line.starts_with(named);
  if (!inCaution) return "the Caution does not name the row read as gaps";
  return {};
}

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

TEST(DamagedRows, KeepTheirPlaceAreNamedAndFillNoNeighboursChannel) {
  std::vector<uint32_t> seeds = {109};
  if (const char* seed = std::getenv("QV_DAMAGED_ROWS_SEED")) seeds.push_back(uint32_t(std::strtoul(seed, nullptr, 10)));
  for (uint32_t seed : seeds) {
    std::mt19937 random(seed);
    for (int n = 0; n < 8; ++n)
      for (int w = 0; w < kWriters; ++w)
        for (int d = 0; d < kDamages; ++d) {
          const Writer writer = Writer(w);
          const Damage damage = Damage(d);
          // R's row names make a names line one field shorter a header of its own kind.
          if (writer == Writer::RWriteCsv && damage == Damage::NamesLess) continue;
          const Recording run = randomRecording(random, writer);
          const Written file = written(run, writer, damage, random);
          const std::string wrong = wrongs(run, file);
          if (!wrong.empty()) {
            ADD_FAILURE() << writerName(writer) << ", " << damageName(damage) << ", seed " << seed << ", table " << n
                          << ": " << wrong << "\n"
                          << file.text.substr(0, 1500);
            return;
          }
        }
  }
}

}  // namespace
}  // namespace qvtest
