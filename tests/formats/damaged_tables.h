#pragma once
// Tables as labs, loggers, spreadsheets and databases write them, damaged as their files get
// damaged: a clock or an elapsed time (to any resolution, coarser than the sampling too), columns of
// numbers, columns of notes and descriptions (commas, quotes and apostrophes in them, empty on some
// rows), every separator, a separator ending every row, the decimal comma, every quoting, LF, CR LF
// or CR; and damaged at 1 to 10 % of their rows: a field added or lost, a separator lost, blanks for
// the separators, a stray quote at a row's start, middle or end, a line garbled or cut off at the end,
// a line written twice, a comment line, a table of another shape. What each line is, so that the
// import can be checked against it.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qvtest {

// A logger's clock `seconds` after 10:00:00: hh:mm:ss.
std::string loggerClock(int seconds);

enum class RowDamage {
  None, FieldAdded, FieldLost, SeparatorLost, Blanks, QuoteAtStart, QuoteInMiddle, QuoteAtEnd, Garbled, Cut
};
enum class LineInserted { None, Repeat, Comment };
const char* damageName(RowDamage d);

struct DamagedTable {
  std::string text;
  std::string what;      // how it was written
  double interval = 1;   // the sampling's, in seconds
  bool clockPlaces = true;  // its clock is written finely enough to tell each sample's place
  // The channels the import's first choices make: caption, and each row's value ("" a gap).
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> values;  // [channel][row]
  int rows = 0;
  std::vector<RowDamage> damage;  // [row]
  std::vector<int64_t> lineOfRow;  // [row]: its line, from 1
  // Lines that are no row of the table: comments, lines written twice, the lines of a table of
  // another shape (its names with them).
  std::vector<int64_t> noRows;
};

// A table of `rows` rows (20 to 60 when 0), `damaged` of them (a share of 1 to 10 % when negative)
// damaged, from the generator.
DamagedTable damagedTable(std::mt19937& random);

// What the import of the table with the window's first choices does wrong, empty when nothing: each
// row whole at its own case, each damaged row whole or gaps there (never another column's value),
// no case moved and no channel added, every damaged row that lost a value and every line that is no
// row named, the window naming what the import does, the interval the sampling's.
std::string importWrongs(const DamagedTable& t);

}  // namespace qvtest
