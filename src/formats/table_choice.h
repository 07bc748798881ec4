#pragma once
// The table a delimited text holds, and how it is written: its separator, its decimal mark, the
// line its data begin on and the line of its names. Each candidate separator and decimal mark
// is judged by the consistency of the table it yields, as the data-consistency measure for messy
// csv files does (van den Burg, Nazabal and Sutton, 2019): how alike the rows' counts of fields
// are (the pattern score) times how many cells read as a number, a gap, a time or a date (the
// type score). For each candidate the table begins on the line from which down the rows read
// most consistently as the columns' kinds: the header above it (titles, keys and their values,
// names, units) reads against them. Each separator is tried with double quotes, and with single
// quotes where fields start with one. Rules only break ties: the separators in the order TAB,
// semicolon, comma, space; double quotes before single; a decimal mark nothing decides by the
// separator.
//
// Only a bounded part of the file is read: the lines from the top (up to 2,000 lines or 1 MB,
// enough for a long header and a run of data) and 64 lines spread over the rest, so that a file
// of millions of lines is judged in the time of a few thousand. Where numbers read both ways
// (1.412, "1,250") and none of those lines decides, the rest of the file is read for one that
// does.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/cell_shapes.h"
#include "formats/text_import.h"

namespace qv {

struct TableChoice {
  TextLayout layout;
  int firstDataLine = 0;  // from 1; 0: no line read holds data
  int labelLine = 0;      // the names above the data; 0: none
  int columns = 0;        // the count of fields most rows have
  int rowFields = 0;      // of those, the columns: one fewer where a separator ends every row
  std::vector<ColumnKind> kinds;  // [k - 1] for column k of the rows
  int headLines = 0;              // the lines read from the top
  bool wholeFile = false;         // they are the whole file
  // Its rows end before their last text columns (TableShape).
  bool ragged = false;
  // What each line read is to the table, as its shape judges it alone (fitRow).
  std::vector<LineRole> roles;
  // The lines above the names that are a table of another shape (a logger restarted with other
  // columns), its names with them.
  std::vector<LeftOutLine> otherTables;
  // Columns (from 1) whose numbers read both ways, when nothing in the file decides which, and
  // the first such number.
  std::vector<int> undecidedMarks;
  std::string undecidedExample;
};

// The table of the bytes; with `separator` given, the table it cuts.
TableChoice chooseTable(std::span<const uint8_t> bytes, std::optional<char> separator = std::nullopt);

}  // namespace qv
