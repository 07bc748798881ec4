#pragma once
// What the text of a delimited file's cell looks like before it is read as a sample: a number
// and the decimal marks it can be read with, a gap, a time of day, a date, a unit; and which
// lines are comments. The import judges a layout by how well these agree down each column.
#include <cstddef>
#include <cstdint>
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

// A line the import leaves out between the names and the end of the file, and why: a comment,
// a line of units, a line of text that is no row (a key and its value, a title), or a row above
// the first data line chosen.
struct LeftOutLine {
  enum class Why : uint8_t { Comment, Units, Text, Row };
  int64_t line = 0;
  Why why = Why::Text;
  bool operator==(const LeftOutLine&) const = default;
};

// What a line read is to the table, by the test the import reads each line with: a comment, a
// row (tableRow of the forms of its first kJudgedFields fields), a line of units or of text that
// is no row; Other for a blank line.
enum class LineRole : uint8_t { Other, Row, Comment, Units, Text };
// The lines left out, from the line after the names (from the first data line without names) to
// the last line read: above the first data line every line that is not blank, below it the
// comments and the lines of text.
std::vector<LeftOutLine> leftOutLines(std::span<const LineRole> roles, int firstDataLine, int labelLine);

}  // namespace qv
