#pragma once
// Random tables of a recording (numbers with gaps, a clock or a date column, units, a device's
// key/value lines, comments, dropouts) and the text each tool the import meets writes of them:
// pandas, R, LibreOffice in English, German and French, a logger, the program's own csv export.
// Each writer writes as its tool does by default (the quoting, the gaps, the number text, the
// decimal and thousands marks), so that the import, taking the window's first choices, must
// bring back every value, gap and caption.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qvtest {

// A number as a decimal text ("-20.95", "5000", "0.0012") or a gap ("").
using Decimal = std::string;

struct RandomTable {
  std::vector<std::string> names;           // of the columns of numbers
  std::vector<std::string> units;           // a unit per column ("%", "ppm", "s")
  std::vector<std::vector<Decimal>> cells;  // [column][row]
  std::vector<bool> grouped;                // a column a spreadsheet shows with thousands marks
  int rows = 0;
  // Rows whose every number is a gap: a logger's sensor gave nothing while its clock went on.
  std::vector<bool> dropout;
};

enum class Writer {
  PandasCsv,          // to_csv(index=False)
  PandasIndexed,      // to_csv(): the index first, under an empty name
  PandasSpaces,       // to_csv(sep=" ", index=False)
  RWriteCsv,          // write.csv: quoted names, row names, NA
  RWriteTable,        // write.table: blanks between the fields, row names under a shorter header
  RWriteCsv2,         // write.csv2: semicolons and decimal commas
  CalcEnglish,        // LibreOffice in English, numbers as shown: thousands commas in quoted cells
  CalcGerman,         // LibreOffice in German: semicolons, decimal commas, thousands points
  CalcFrench,         // LibreOffice in French: semicolons, decimal commas, no-break-space thousands
  Logger,             // key/value lines, names, units, a clock, comments and dropouts
  LoggerGerman,       // the same with semicolons and decimal commas
  LoggerTabs,         // the same with TABs
  OwnExport,          // the program's csv export of nine digits
};
constexpr int kWriters = 13;
const char* writerName(Writer w);

// A table of 1 to 6 columns and 3 to 60 rows that `w` can write whole: no row of gaps where its
// text would be a blank line, which pandas and R read past too.
RandomTable randomTable(std::mt19937& random, Writer w);

// The text `w` writes of the table.
std::string writtenBy(const RandomTable& t, Writer w, std::mt19937& random);

// The sample a decimal reads as: the single nearest it, NaN for a gap.
float sampleOf(const Decimal& d);

}  // namespace qvtest
