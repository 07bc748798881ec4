#pragma once
// Importing delimited text (a csv export, a spreadsheet's text, a compacted-data file, a data
// frame written by pandas or R, a logger's file): the lines and fields of the bytes, the
// preview the import window shows, and the staging of the chosen columns into a complete
// DataFile. Lines end at CR, LF or CR LF; a UTF-8 byte-order mark is skipped; UTF-16 is decoded
// first; text is read as UTF-8 when it is valid UTF-8, else as Latin-1. The separator is the
// one a "sep=X" first line names, else the one of comma, semicolon, TAB and space that cuts
// most lines into the same number of fields. A field in double quotes is one field.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datafiles/datafile.h"

namespace qv {

constexpr int kImportColumns = 40;  // columns loaded at most (any of the file's columns)
constexpr int kImportPreviewLines = 10;
// The bytes of a line the preview shows at most (a row of the window holds far fewer).
constexpr size_t kPreviewLineBytes = 400;
// Data lines read at most: one per entry 0..6,100,000 of a channel.
constexpr int64_t kImportMaxLines = int64_t(kMaxCases) + 1;

// How a file's fields are separated and how its numbers write the decimal mark.
struct TextLayout {
  char separator = ',';         // ',', ';', '\t', ' ' (a run of blanks), textfields::kSingleBlank (each
                                // blank), or the one a "sep=" line names
  bool decimalComma = false;    // "20,9" is 20.9 and "1.234,5" 1234.5 (with commas between the fields,
                                // in quoted cells: "20,9")
  bool separatorLine = false;   // the first line is "sep=X": neither data nor labels
};

// The layout of the file's first lines. The separator: the one a "sep=X" first line names;
// else `separator` when given; else the one of TAB, semicolon, comma and space that gives the
// same count of fields (more than one) on most lines, the count being the one of most of the
// last five lines read (the data lie below any header); more numbers break a tie, and space is
// chosen only where no other does as well, each blank a separator only where that cuts more
// lines alike than runs of blanks do. The decimal comma: when the lines hold more
// numbers written with a decimal comma ("20,9", "1.234,50") than with a decimal point
// ("20.9"; thousands groups such as "10.000" count as neither).
TextLayout detectLayout(std::span<const uint8_t> bytes, std::optional<char> separator = std::nullopt);
// "TAB", "semicolon", "comma", "space", or the character in quotes, as the window names it.
std::string separatorName(char separator);
inline std::string separatorName(const TextLayout& layout) { return separatorName(layout.separator); }

// The text of UTF-16 bytes (a byte-order mark FF FE or FE FF in front, or none and every
// other byte of the head zero) as UTF-8 bytes; nothing when the bytes are not UTF-16.
std::optional<std::vector<uint8_t>> utf8FromUtf16(std::span<const uint8_t> bytes);

// Walks the lines of the bytes (byte-order mark skipped), each without its line end. A line
// end inside a quoted field (a quote at the start of a field, closed further on) is part of
// the field, as the csv export writes a label holding one; a quote never closed opens nothing.
class LineCursor {
 public:
  explicit LineCursor(std::span<const uint8_t> bytes, char separator = ',');
  bool next(std::string_view& line);
  size_t position() const { return pos_; }

 private:
  size_t find(char c, size_t from) const;
  size_t nextLineEnd(size_t from);
  size_t lineEndFrom(size_t from);

  std::string_view text_;
  char separator_;
  size_t pos_ = 0;
  // Where the next line feed and carriage return are (the text's size when there is none):
  // each is looked for again only once the cursor has passed it, so a file of one kind of
  // line end is not searched to its end for the other at every line.
  size_t nextLF_ = 0, nextCR_ = 0, nextQuote_ = 0;
};

// The fields of a line cut at `separator`; a quoted field is one field, its doubled quotes one
// quote.
std::vector<std::string> splitFields(std::string_view line, char separator);
// A field's text as UTF-8 (Latin-1 taken when the bytes are not UTF-8).
std::string importText(std::string_view bytes);
// A cell's text with the decimal comma of a number made a point, where the layout writes
// numbers so; any other text as it stands.
std::string withDecimalPoint(std::string_view cell, const TextLayout& layout);

// What a field holds. A gap is written as nothing, NA, NaN, nan, -nan or #N/A (in any case);
// inf, Inf and -Inf are infinities; a number too small for a sample is 0 of its sign; a number
// with anything after it (a unit, a time of day, a date) is text, as a number too large for a
// sample is. With the decimal comma, "20,9" is 20.9 and thousands groups ("10.000",
// "1.234,50") are read without their points; with the decimal point, "9,990.00" without its
// commas; with either, groups an apostrophe or a no-break space marks ("9'990.00", "9 990,00").
enum class CellKind : uint8_t { Empty, Gap, Number, Text };
CellKind readCell(std::string_view field, bool decimalComma, float& value);
// How a number with a decimal comma setting read its points: none, as thousands marks
// ("1.234" read 1234), or as a decimal point ("20.5" read 20.5).
enum class PointReading : uint8_t { None, Thousands, Decimal };
CellKind readCell(std::string_view field, bool decimalComma, float& value, PointReading& points);

// The preview of a line: its fields (runs of separators counting as one, empty fields left
// out) joined by bullets, then the line-end sign; the line as it is when it has no separator.
std::string previewLine(std::string_view line, char separator);

// The name of each column a label line gives, from column 1: its fields, or, when it holds
// one field fewer than the first data line (R's write.table and write.csv with row names, a
// data frame whose first column is its index), "" for the first column and its fields for the
// columns after it. A data line ending in an empty field (a separator at the end of each
// line) is taken one field shorter.
std::vector<std::string> columnCaptions(std::string_view labelLine, std::string_view firstDataLine,
                                        const TextLayout& layout);

// The lines read to choose the first data line, the label line and the columns.
constexpr int kImportScanLines = 100;

struct ImportPreview {
  TextLayout layout;
  // The ten lines shown, from line `firstLine` of the file on (fewer when the file has
  // fewer): from line 1, or, when the data begin further down, from two lines above them.
  std::vector<std::string> lines;
  int firstLine = 1;
  int firstDataLine = 0;  // the first line of the file that holds data, 0 none
  int labelLine = 0;      // the line of the columns' names (0 none)
  int scannedLines = 0;   // lines read (at most kImportScanLines)
  // The columns of the data lines read (of the last line that is not blank when none holds
  // data), every one of them: how many, which are offered, and the line whose fields the
  // window shows beside the boxes.
  int columns = 0;
  std::vector<bool> numericColumns;  // [k - 1] for column k
  std::string columnLine;
  // Columns the program's csv export writes beside the channels (elapsed time, time of day,
  // day of year, date, counter, interpolation status, marker), by their names.
  std::vector<bool> timeColumns;
  // The text of column k of the column line, as the window shows it beside box k.
  std::string columnText(int k) const;
};
// The preview of the bytes, laid out as detectLayout finds them (with `separator` when given).
// The first data line: walking up from the last line of numbers read, every line that holds
// numbers where the data do (a row of gaps, a mark such as "---" in a number column and a
// stray line between data lines included); a first line naming the columns by their indices
// (",0,1,2" or "1,2,3", as pandas and readr write a frame without names) is the label line.
// The label line: the first line above the data with a field for each column (a comment line,
// "# ...", only where no other line has, its "#" no field), else the line just above them. The
// columns offered: every one that holds more numbers and gaps than text, and one that is empty
// on every line read while it has a name; not a first column without a name that counts the
// rows by one (0, 1, 2 ..., 1, 2, 3 ..., 100, 101 ...: row names, a data frame's index).
ImportPreview previewImport(std::span<const uint8_t> bytes, std::optional<char> separator = std::nullopt);

struct ImportRequest {
  TextLayout layout;
  int firstDataLine = 1;  // from 1
  int labelLine = 0;      // 0: no label line
  std::vector<bool> load = std::vector<bool>(kImportColumns + 1, false);  // [column], from 1
  double interval = 1.0;  // seconds
  std::string name;
  int year = 2026;
  int64_t maxLines = kImportMaxLines;
  void setLoad(int column, bool on);
};

struct ImportResult {
  std::optional<DataFile> file;
  std::string refusal;   // why there is no file
  bool cut = false;      // the file had more data lines than were read
  int64_t linesRead = 0;
  // Cells of the loaded columns that held text, not a number or a gap: now gaps. Per column
  // of the file (column, count), in column order.
  std::vector<std::pair<int, int64_t>> textCells;
  int64_t textCellCount() const;
  // With the decimal comma: loaded columns whose numbers read a point both ways, as a
  // thousands mark in some cells and as a decimal point in others, in column order.
  std::vector<int> mixedPointColumns;
};

// What the window offers before the user changes anything: the data from the first line
// that holds them (line 1 when none does), the labels from the names line above them, every
// column offered (the export's own time columns left out first when more than 40 would be
// ticked). The program's own csv export comes back whole with these choices.
ImportRequest defaultImportRequest(const ImportPreview& preview);

// The columns selected.
int selectedColumns(const ImportRequest& r);
// The file: one channel per selected column, entry j holding data line j + 1 (blank lines are
// no lines of data), every value as the text gives it (the open road puts a wild last value
// right, fixWildLastCases), labels from the label line (columnCaptions; or "input channel" and
// the column). A cell that holds no number is a gap; a row that ends before a column leaves a
// gap there. Refused with fewer than two data lines (blank lines at the end are
// none), no column or more than 40, or a bad interval. `progress` gets the byte position now
// and then; true from it ends the reading there.
ImportResult stageImport(std::span<const uint8_t> bytes, const ImportRequest& request,
                         const std::function<bool(size_t position, int64_t lines)>& progress = {});

// What the window says of the cells that were not numbers: how many, in which columns.
std::vector<std::string> textCellsMessage(const ImportResult& r);
// What it says of the columns whose points read both ways.
std::vector<std::string> mixedPointsMessage(const ImportResult& r);

// The interval as typed: a number above 0 and finite, or nothing.
std::optional<double> importInterval(std::string_view typed);

}  // namespace qv
