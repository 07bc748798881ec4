#pragma once
// Importing delimited text (a csv export, a spreadsheet's text, a compacted-data file, a data
// frame written by pandas or R, a logger's file): the lines and fields of the bytes, the
// preview the import window shows, and the staging of the chosen columns into a complete
// DataFile. Lines end at CR, LF or CR LF; a UTF-8 byte-order mark is skipped; UTF-16 is decoded
// first; text is read as UTF-8 when it is valid UTF-8, else as Latin-1. The separator is the
// one a "sep=X" first line names, else the one of TAB, semicolon, comma and space whose table
// reads most consistently (table_choice.h). A field in double quotes is one field. The table is read
// in two steps: its shape from its consistent lines (table_choice.h), then every line of its region
// judged against that shape and the cases placed (table_reading.h); the window, its first values of
// each column and the staging all read the lines so.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/cell_shapes.h"
#include "formats/datafile.h"
#include "formats/line_cursor.h"
#include "formats/table_reading.h"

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
  char quote = '"';             // the quote a field holding the separator is written in: '"', or '\''
                                // where the file quotes so throughout ('start, chamber 2')
};

// The layout of the file: `separator` when given, else the one a "sep=X" first line names, else
// the separator whose table reads most consistently; the decimal mark that reads more of the
// table's cells as numbers ("20,9" and "1.234,50" only with the comma, "20.9" and "9,990.00" only
// with the point; "1.412" and "1,250" either way, which the rest of the file, or else the
// separator, decides). See table_choice.h.
TextLayout detectLayout(std::span<const uint8_t> bytes, std::optional<char> separator = std::nullopt);
// "TAB", "semicolon", "comma", "space", or the character in quotes, as the window names it.
std::string separatorName(char separator);
inline std::string separatorName(const TextLayout& layout) { return separatorName(layout.separator); }

// The text of UTF-16 bytes (a byte-order mark FF FE or FE FF in front, or none and every
// other byte of the head zero) as UTF-8 bytes; nothing when the bytes are not UTF-16.
std::optional<std::vector<uint8_t>> utf8FromUtf16(std::span<const uint8_t> bytes);

// The fields of a line cut at `separator`; a quoted field is one field, its doubled quotes one
// quote.
std::vector<std::string> splitFields(std::string_view line, char separator, char quote = '"');
// A field's text as UTF-8 (Latin-1 taken when the bytes are not UTF-8).
std::string importText(std::string_view bytes);
// A cell's text with the decimal comma of a number made a point, where the layout writes
// numbers so; any other text as it stands.
std::string withDecimalPoint(std::string_view cell, const TextLayout& layout);

// What a field holds. A gap is written as nothing, NA, na, N/A, n/a, <NA>, #N/A, or NaN in any
// case and sign (Na, sodium, is a name);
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
std::string previewLine(std::string_view line, char separator, char quote = '"');

// The name of each column a label line gives, from column `namesFrom`: 1, its fields from the
// first column; 2, "" for the first column (R's row names, which write.table and write.csv write
// under a header one field shorter) and its fields for the columns after it; 0, as the first
// data line has it: from the second column when the label line holds one field fewer than that
// line (a data line ending in an empty field, a separator at the end of each line, taken one
// field shorter). The "#" of a comment line of names names no column. With the rows' `columns`
// given (namesFrom 1 or 2), names of another count are fitted to them where the fit is plain
// (units in brackets kept with their name, an empty name too many left out, a names line of
// one field written with blanks cut at them, a logger's status column at the end without a
// name); `plain` is false where none fits, the names then given from the first column.
std::vector<std::string> columnCaptions(std::string_view labelLine, std::string_view firstDataLine,
                                        const TextLayout& layout, int namesFrom = 0, int columns = 0,
                                        std::span<const ColumnKind> kinds = {}, bool* plain = nullptr);

struct ImportRequest;

struct ImportPreview {
  TextLayout layout;
  // The ten lines shown, from line `firstLine` of the file on (fewer when the file has
  // fewer): from line 1, or, when the data begin further down, from the line above the names.
  std::vector<std::string> lines;
  int firstLine = 1;
  int firstDataLine = 0;  // the first line of the file that holds data, 0 none
  int labelLine = 0;      // the line of the columns' names (0 none)
  int namesFrom = 1;      // the column the names line's first field names (2: R's row names first)
  // What any names line is read by: the rows' count of fields (a separator at the end of every
  // row not counted), and whether their first column is R's row names where a names line is one
  // field shorter (namesFromOf).
  int rowFields = 0;
  bool rowNamesFirst = false;
  int tableFields = 0;    // the count of fields the rows have, an empty one at the end counted
  int scannedLines = 0;   // lines read from the top
  bool wholeFile = false;  // they are the whole file
  // The file holds one line that is not blank or a comment, and no data: names alone. Its line, or 0.
  int namesOnly = 0;
  // The columns of the data lines read (of the last line that is not blank when none holds
  // data), every one of them: how many and which are offered.
  int columns = 0;
  std::vector<bool> numericColumns;  // [k - 1] for column k
  // Columns the program's csv export writes beside the channels (elapsed time, time of day,
  // day of year, date, counter, interpolation status, marker), by their names.
  std::vector<bool> timeColumns;
  // The kinds of the table's columns (numbers, times, dates, text), which tell its rows from the
  // lines that are none, and whether its rows end before their last text columns (TableShape).
  std::vector<ColumnKind> kinds;
  bool ragged = false;
  // What each line read is to the table, as its shape judges it alone (fitRow): a row, a damaged
  // row, a comment, units, text.
  std::vector<LineRole> roles;
  // The lines above the names (above the data without names) that are the rows of a table of
  // another shape, with its names: a logger restarted with other columns.
  std::vector<LeftOutLine> otherTables;
  // Columns whose numbers read both ways (1.412, 1,250) when nothing in the file decides, and
  // the first such number.
  std::vector<int> undecidedMarks;
  std::string undecidedExample;
  // The step of the file's clock (a column of times of day, or of dates with one) or of its
  // elapsed time (a column of numbers named so: time, t, Elapsed time (sec), Zeit (min) ...), in
  // seconds: the step its rows take, where at least half of them take it; or, where the clock is
  // written too coarsely to give the step (0.5 s samples under a clock of whole seconds), its span
  // over the rows read divided by their count less one (`clockSpan`, over `clockRows` rows). 0: none
  // found. `clock`: how it places the cases.
  double clockStep = 0;
  int clockColumn = 0;
  std::string clockName;
  bool clockSpan = false;
  int clockRows = 0;
  double clockResolution = 0;  // seconds: the finest the clock's cells are written to
  TableClock clock;
};
// The preview of the bytes, laid out as chooseTable finds them (with `separator` when given):
// the first data line and the label line of its table. The columns offered: every one that
// holds more numbers and gaps than text on the rows read, and one that is empty on every one of
// them while it has a name; not a first column without a name that counts the rows by one
// (0, 1, 2 ..., 1, 2, 3 ..., 100, 101 ...: row names, a data frame's index).
ImportPreview previewImport(std::span<const uint8_t> bytes, std::optional<char> separator = std::nullopt);

// The shape of the table the preview found.
inline TableShape shapeOf(const ImportPreview& p) { return {p.tableFields, p.rowFields, p.kinds, p.ragged}; }

// The column a names line's first field names, as the preview reads its own names line: 2 for a
// line one field shorter than the rows whose first column is row names, else 1.
int namesFromOf(const ImportPreview& preview, std::string_view labelLine);

// What the window says under the captions when the names line the request takes has more or fewer
// names than the rows have columns and no plain fit matches them; empty when it fits.
std::string namesNote(std::span<const uint8_t> bytes, const ImportRequest& request);

// Where the interval the window starts with comes from: "the step of column 1, time", or "the span
// of column 1, time, over 20 rows (written to 1 s)"; empty when the file holds no clock.
std::string intervalSource(const ImportPreview& preview);

struct ImportRequest {
  TextLayout layout;
  int firstDataLine = 1;  // from 1
  int labelLine = 0;      // 0: no label line
  int namesFrom = 0;      // see columnCaptions
  // The table's shape: the kinds of its columns, the count of fields its rows have and of those
  // its columns (one fewer where a separator ends every row), whether its rows end before their
  // last text columns. Every line from the first data line on is judged by it (TableReading): a
  // row, a case of gaps, or a line left out. None given: every line is a row as it stands. A
  // comment line is never one.
  std::vector<ColumnKind> kinds;
  int tableFields = 0, tableColumns = 0;
  bool ragged = false;
  // The clock that places the cases (none: each line of data the next case).
  TableClock clock;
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
  // The lines from the first data line on that were left out: the first of them, and how many.
  std::vector<LeftOutLine> leftOut;
  int64_t leftOutCount = 0;
  // The lines of the data that do not fit the table's shape, read as cases of gaps (or as rows,
  // with a quote that opened nothing or cut short at the file's end): the first of them, and how many.
  std::vector<DamagedLine> damaged;
  int64_t damagedCount = 0;
  // Where the file's clock does not step by one interval: the first of them, and how many.
  std::vector<ClockStep> clockSteps;
  int64_t clockStepCount = 0;
};

// The shape of the table the request reads.
inline TableShape shapeOf(const ImportRequest& r) { return {r.tableFields, r.tableColumns, r.kinds, r.ragged}; }

// What the window offers before the user changes anything: the data from the first line
// that holds them (line 1 when none does), the labels from the names line above them, every
// column offered (the export's own time columns left out first when more than 40 would be
// ticked). The program's own csv export comes back whole with these choices.
ImportRequest defaultImportRequest(const ImportPreview& preview);

// The names from line `labelLine` of the bytes (0: none), as a person chooses them in the window:
// the column their first field names read from that line by namesFromOf.
void takeNamesLine(ImportRequest& r, std::span<const uint8_t> bytes, const ImportPreview& preview, int labelLine);

// The columns selected.
int selectedColumns(const ImportRequest& r);
// The file: one channel per selected column, each case as the reading of the table places it
// (TableReading: a row, a damaged row of gaps, no case for a line that is no row; by the clock where
// the request has one), every value as the text gives it (the open road puts a wild last value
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

// What the window names of the lines it read, as the request reads them: the lines left out from
// the names on (those above the first data line as the table's shape judges them, those from it on
// as the import leaves them out, and the tables of another shape above the names), the lines read
// as gaps or named, and where the clock does not step by one interval.
struct ImportNotes {
  std::vector<LeftOutLine> leftOut;
  std::vector<DamagedLine> damaged;
  std::vector<ClockStep> clockSteps;
};
ImportNotes importNotes(std::span<const uint8_t> bytes, const ImportPreview& preview, const ImportRequest& request);

// How many lines are left out, and which: "4 lines left out: 2 units, 5 comment, 9-10 text"
// (consecutive lines left out for one reason one range, at most `ranges` of them); the lines of a
// table of another shape after it: "lines 2-21: a table of 3 columns, not imported".
std::string leftOutText(const std::vector<LeftOutLine>& lines, int64_t count, size_t ranges = 12);
// What the window and the Caution say of a line of the data that does not fit the table of
// `tableFields` fields: "line 7: 4 fields where the table has 3: read as gaps", "line 9: a quote
// not closed: read as a row", "line 14: cut short at the end of the file: its last field read as a gap".
std::string damagedLineText(const DamagedLine& line, int tableFields);
// Of the lines (`count` of them in all), joined: what the window says under the lines left out.
std::string damagedText(const std::vector<DamagedLine>& lines, int64_t count, int tableFields);
// What they say where the clock does not step by one interval: "line 21: the clock jumps from
// 10:01:05 to 10:01:20: 2 cases of gaps", "line 30: the clock steps back from 10:05:00 to 10:00:00",
// "line 9: the clock repeats 10:00:35", "line 8: the clock reads 10:00:00, out of step after 10:00:25".
std::string clockStepText(const ClockStep& step);
std::string clockStepsText(const std::vector<ClockStep>& steps, int64_t count);

// What the Caution after an import says: the lines past those the window read that are no rows,
// the lines read as gaps or named, where the clock does not step by one interval, a file cut or
// stopped, and an interval that is not the step of the file's clock. Empty: nothing to say.
std::vector<std::string> importCaution(std::span<const uint8_t> bytes, const ImportPreview& preview,
                                       const ImportRequest& request, const ImportResult& result);

// What the window says of columns whose numbers read both ways, `example` one of them, with the
// decimal mark chosen: empty when none.
std::string undecidedMarksText(const std::vector<int>& columns, std::string_view example, bool decimalComma);

// What the window shows of a column over its box: the caption the channel takes and the first
// values the import reads from it (numbers as read, "NaN" for a gap, text as written).
struct ColumnHead {
  std::string caption;
  std::string values;
};
// Of columns 1 .. `columns`, as the request reads them.
std::vector<ColumnHead> columnHeads(std::span<const uint8_t> bytes, const ImportRequest& request, int columns);

// The interval as typed: a number above 0 and finite, or nothing.
std::optional<double> importInterval(std::string_view typed);

}  // namespace qv
