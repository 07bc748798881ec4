#pragma once
// What the text of a delimited file's cell looks like before it is read as a sample: a number
// and the decimal marks it can be read with, a gap, a time of day, a date, a unit; and which
// lines are comments. The import judges a layout by how well these agree down each column.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qv {

// How a number's text writes its marks. "20.5" and "9,990.00" read only with a decimal point,
// "20,9", "1.234,5" and "1.234.567" only with a decimal comma; "1.412" and "1,250" read with
// either, as 1.412 and 1,250 thousands or as decimals (1412 or 1.412, 1250 or 1.25); "1234",
// "1e5" and "9 990" write no mark that a reading could take otherwise.
enum class Marks : uint8_t { None, PointOnly, CommaOnly, Either };
// `f` without its blanks and quotes; None also for a text that is no number either way.
Marks marksOf(std::string_view f);

// A time of day or a duration: 10:00, 10:00:12, 23:59:50.500, 0:00:01,5, 10:00:00 PM.
bool timeOfDayText(std::string_view f);
// A date, with a time of day perhaps: 2024-05-01, 01.05.2024, 05/14/2024, 2024-05-01 10:00:00,
// 2024-05-01T10:00:00Z.
bool dateText(std::string_view f);
// The time a cell of a clock column writes, in seconds from midnight (or from the start, for a
// duration of more than a day's hours): of a time of day (10:00:25, 0:00:01,5, 10:00 PM) or of a
// date's time (2024-05-01 10:00:00); nothing for a date alone or other text.
std::optional<double> clockSeconds(std::string_view f);
// A unit as a line of units under the names writes it: s, %, ppm, °C, ml/min, (s), [%], mV,
// umol m-2 s-1, "-" for none, hh:mm:ss for a clock.
bool unitText(std::string_view f);

// A comment line: "#" first (blanks before it aside), as loggers, gnuplot and R's comment.char
// write one; not a spreadsheet's error value in a first cell (#N/A, #DIV/0!, #VALUE!).
bool commentLine(std::string_view line);

// Text that names nothing ("---", "*", "?"): a mark in place of a number, not a caption (a unit
// such as "%" names one).
bool markText(std::string_view f);

// What a cell holds as the columns of a table are judged: nothing, a gap (a mark such as "---"
// too), a number (read with either decimal mark), a time of day, a date, or other text.
enum class CellForm : uint8_t { Empty, Gap, Number, Time, Date, Text };
CellForm formOf(std::string_view field);
// A cell's form, and how each decimal mark reads it: a number with the decimal point, with the
// comma, and its value with the point where that reads a number, else with the comma.
struct CellReading {
  CellForm form = CellForm::Empty;
  bool pointNumber = false, commaNumber = false;
  float value = 0;
};
CellReading readingOf(std::string_view field);

// The fields of a line that are judged, and that tell a row of a table from a line that is none:
// a line of thousands of fields is counted, not judged.
constexpr size_t kJudgedFields = 256;

// What a column of a table holds: numbers (and gaps), times of day, dates, or text.
enum class ColumnKind : uint8_t { Number, Time, Date, Text };

// A line whose cells have these forms is a row of a table whose columns are of these kinds: one
// of its cells reads as its column's kind (a text column aside), or none reads against it (a
// row of gaps, ",,", a note in a text column with the rest empty). Every line is a row of a
// table of one column: a word there is a gap among the numbers. A column past the kinds given
// is a text column.
bool tableRow(std::span<const CellForm> forms, std::span<const ColumnKind> kinds);

// The shape of a table's rows: how many fields each has, how many of those are its columns (one
// fewer where a separator ends every row, leaving an empty field after the last), and the kinds
// of its columns. With fewer than two fields every line is read as it stands. `ragged`: the table's
// own rows end before their last columns where those are text left empty (the writer leaves empty
// last fields out), so a row of fewer fields is one of them.
struct TableShape {
  int fields = 0;
  int columns = 0;
  std::span<const ColumnKind> kinds;
  bool ragged = false;
};

// A line's fields as the judging reads them: how many, whether the last is empty, and the forms of
// the first kJudgedFields.
struct LineFields {
  int count = 0;
  bool lastEmpty = false;
  std::vector<CellForm> forms;
  std::vector<bool> quoted;  // of the forms: the field is in quotes
};
LineFields lineFields(std::string_view line, char separator, char quote = '"');

// The columns a line of `fields` fields writes in the table: one fewer where a separator ends the
// table's rows and this line ends in an empty field.
int lineColumns(int fields, bool lastEmpty, const TableShape& shape);

// Where the fields of a line from the first data line on go: the one judgement of a line against the
// table's shape. A line of the table's count of columns is a row (tableRow), or else a damaged row
// where it holds the table's first figure where the shape puts it (leadsAsRow), or no row. A line of
// another count is a row read as it stands where its values all sit in their columns: the fields it
// has past the table's are empty or words (a note cut at its separator, a stray quote at its end),
// or they join, as text, in the one text column they can (a note cut at its commas: `joinAt`, from 1,
// takes `joined` fields more), or the table's rows are ragged and this one lacks only text columns
// (and ends in a value, as such a writer writes it). Where such a reading puts a figure in a text
// column while a field added or lost somewhere would put every value in a column of its own kind
// (10:00:25,,20.90,0.09,resting), or where a field added in front of a column of figures explains
// the line as well and the reading takes words past the table (10:00:25,,20.90,0.09,resting,chamber 2
// under a remark and a place) or puts no more figures in their columns, the line is damaged. A damaged line whose values are the table's
// shifted so, or that holds the table's first figure where the shape puts it (leadsAsRow), is a case
// of gaps, whatever words it also holds; any other line is no row. `cutOff`: the line is the file's last and has no line end: where it lacks
// columns it is read as far as it goes, its last field a gap (`cut`): the writer stopped in it.
enum class RowPlace : uint8_t { Row, Gaps, None };
struct RowFit {
  RowPlace place = RowPlace::Row;
  int joinAt = 0;
  int joined = 0;
  bool cut = false;
  // The column field `k` (from 1) of a row stands in; 0 for a field joined in the text before it.
  int column(int k) const { return joinAt == 0 || k <= joinAt ? k : k <= joinAt + joined ? 0 : k - joined; }
};
RowFit fitRow(const LineFields& line, const TableShape& shape, std::string_view text, bool cutOff = false);

// The line, read alone, is a whole row of the table: of its count of columns, a figure where the
// shape puts one. A quote opens a field across a line end only on a line that is none.
bool wholeRow(std::string_view line, char separator, char quote, const TableShape& shape);
// The line begins as a row of the table does: its first field, of more, a figure of the kind of
// the table's first column (a clock, a number). A quoted field takes in no such line.
bool startsAsRow(std::string_view line, char separator, char quote, const TableShape& shape);
// A record of these fields has the table's count of columns.
bool fieldsFit(std::string_view record, char separator, char quote, const TableShape& shape);

// A damaged line holds the table's first figure where the shape puts it: its first figure, cut at
// any separator, blank or quote (figures run together count as one), reads as the kind of the first
// column that is not text, with only words before it where that column is not the first. Not a note
// at the table's end ("Exported 2024-05-01"), a title or a key and its value.
bool leadsAsRow(std::string_view line, const TableShape& shape);

// The time of day a damaged line gives, in seconds from midnight: the first of its first `tokens`
// figures and words, cut at any separator, blank or quote, that reads as one or begins with one
// where figures ran together (10:00:2520.90 is 10:00:25).
// `commaFraction`: a comma after the time (10:00:00,5) writes its fraction, as where the decimal
// mark is a comma and the separator another.
std::optional<double> leadingTime(std::string_view line, int tokens, bool commaFraction = false);

// The length of the hh:mm:ss (one or two figures of hours) a text begins with, 0 where it begins
// with none.
size_t leadingClockLength(std::string_view text);

// A line the import leaves out, and why: a comment, a line of units, a line of text that is no row
// (a key and its value, a title), a row above the first data line chosen, the names line again, a
// line of a table of another shape (of `fields` fields: a logger restarted with other columns), the
// row before it again (a duplicated line, in a table with a clock), or a line without a clock where
// its neighbours' clocks leave no case for it.
struct LeftOutLine {
  enum class Why : uint8_t { Comment, Units, Text, Row, Names, Table, Repeat, Unplaced };
  int64_t line = 0;
  Why why = Why::Text;
  int fields = 0;
  bool operator==(const LeftOutLine&) const = default;
};

// A line of the data the import reads as a case of gaps, or as a row but with a quote it could
// not close or cut short at the end of the file: how many fields it has, and why.
struct DamagedLine {
  int64_t line = 0;
  int fields = 0;
  bool openQuote = false;  // a quote on it opens no field, though a quote further on could close it
  bool gaps = true;        // a case of gaps at its place; else read as a row
  bool cut = false;        // the file's last line, cut short: read as far as it goes, its last field a gap
  bool operator==(const DamagedLine&) const = default;
};

// What a line read is to the table, by the test the import reads each line with (fitRow of the
// forms of its first kJudgedFields fields): a comment, a row, a case of gaps (a row damaged), a
// line of units or of text that is no row; Other for a blank line.
enum class LineRole : uint8_t { Other, Row, Comment, Units, Text, Gaps };
// The lines left out above the first data line, from the line after the names (the line above it
// without names): every line that is not blank. Those from it on are the reading's (TableReading).
std::vector<LeftOutLine> leftOutLines(std::span<const LineRole> roles, int firstDataLine, int labelLine);

}  // namespace qv
