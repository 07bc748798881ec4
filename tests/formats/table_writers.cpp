/*
 * Makes random tables of numbers and writes each one as a given tool would, so that the import
 * tests can read the text back. randomTable first draws the columns, names, units, decimal cells
 * and gap pattern, holding back anything the chosen writer cannot express. writtenBy then turns
 * that one table into text: cellText picks each number's spelling, while separatorOf,
 * quotedIfNeeded and shown supply the separators, quoting, and decimal and thousands marks. Both
 * functions draw from the same std::mt19937, so the seed and the order of calls fix the whole
 * output. sampleOf gives the float a cell should import as.
 */
#include "table_writers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/csv_export.h"

namespace qvtest {

namespace {

// Candidate column names. The one holding a comma is offered only where randomTable's commaInName
// allows it, and the degree sign tests UTF-8 captions.
constexpr const char* kNames[] = {"O2 (%)", "CO2 (ppm)", "Temp \u00B0C", "flow, ml/min", "RH",      "Na",
                                  "pressure", "VO2",     "activity",    "H2O (kPa)",   "Chamber C", "O2_dry"};
constexpr const char* kUnits[] = {"%", "ppm", "\u00B0C", "ml/min", "kPa", "s", "mmHg"};

// True with probability p. Each call takes one draw from `random`, so the order of calls decides
// every later value.
bool pick(std::mt19937& random, double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
// An integer from a to b, both ends included: between(r, 1, 6) can return 1 or 6.
int between(std::mt19937& random, int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); }

bool logger(Writer w) { return w == Writer::Logger || w == Writer::LoggerGerman || w == Writer::LoggerTabs; }
bool calc(Writer w) { return w == Writer::CalcEnglish || w == Writer::CalcGerman || w == Writer::CalcFrench; }
// A blank for space-separated pandas and R write.table, a semicolon for the writers of decimal
// commas, a TAB for the TAB logger, and a comma for every other writer.
char separatorOf(Writer w) {
  switch (w) {
    case Writer::PandasSpaces:
    case Writer::RWriteTable: return ' ';
    case Writer::RWriteCsv2:
    case Writer::CalcGerman:
    case Writer::CalcFrench:
    case Writer::LoggerGerman: return ';';
    case Writer::LoggerTabs: return '\t';
    default: return ',';
  }
}

// "mantissa / 10^decimals" as a decimal text.
Decimal decimalText(int64_t mantissa, int decimals) {
  // Works on the magnitude and puts the sign back last. Zeros are padded in front until one digit
  // stands before the point. Mantissa -5 with 3 decimals gives "5", then "0005", then "0.005",
  // returned as "-0.005". 2095 with 2 decimals gives "20.95", and with 0 decimals no point is
  // written.
  std::string digits = std::to_string(mantissa < 0 ? -mantissa : mantissa);
  if (decimals > 0) {
    if (int(digits.size()) <= decimals) digits.insert(0, size_t(decimals + 1) - digits.size(), '0');
    digits.insert(digits.size() - size_t(decimals), ".");
  }
  return (mantissa < 0 ? "-" : "") + digits;
}

// Python's repr of a double: its shortest digits, in fixed form from 1e-4 to below 1e16.
std::string pythonRepr(double v) {
  char buf[64];
  // Takes the shortest round-tripping digits in scientific form, such as "2.095e+01" for 20.95. It
  // splits that into sign, digit string and exponent, then lays the digits out again.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, r.ptr);
  const size_t e = s.find('e');
  const int exponent = std::stoi(s.substr(e + 1));
  std::string mantissa = s.substr(0, e);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  std::string out;
  // Outside the fixed range, the exponent gets a sign and at least two digits: 1e-5 prints as
  // "1e-05".
  if (exponent < -4 || exponent >= 16) {
    out = digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "e" + (exponent < 0 ? "-" : "+") +
          (std::abs(exponent) < 10 ? "0" : "") + std::to_string(std::abs(exponent));
  } else if (exponent < 0) {
    // A negative exponent inside the range shifts the digits right: 0.005, read as "5e-03",
    // becomes "0." plus two zeros plus "5".
    out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
  } else {
    // Whole numbers get trailing zeros and ".0": 5000 ("5e+03") becomes "5000.0". Otherwise the
    // point goes after exponent+1 digits, so "2095" with exponent 1 becomes "20.95".
    if (int(digits.size()) <= exponent + 1) digits += std::string(size_t(exponent + 1) - digits.size(), '0') + ".0";
    else digits.insert(size_t(exponent) + 1, ".");
    out = digits;
  }
  return (negative ? "-" : "") + out;
}

// R's number text: fifteen significant digits at most.
std::string rNumber(double v) {
  char buf[64];
  // %.15g drops trailing zeros and switches to exponent form for very small or very large
  // magnitudes, so 0.5 prints as "0.5".
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// A decimal as a spreadsheet shows it: its own decimals, the decimal mark and the thousands
// groups of its language.
std::string shown(const Decimal& d, char decimal, const std::string& group) {
  std::string whole = d, fraction;
  const size_t point = d.find('.');
  if (point != std::string::npos) whole = d.substr(0, point), fraction = d.substr(point + 1);
  const bool negative = !whole.empty() && whole[0] == '-';
  if (negative) whole.erase(0, 1);
  // Groups are inserted from the right end leftward, so no insertion shifts a position still to
  // come. "1234567" with "." becomes "1.234.567", and a multi-byte group such as a no-break space
  // works the same way.
  if (!group.empty())
    for (int at = int(whole.size()) - 3; at > 0; at -= 3) whole.insert(size_t(at), group);
  return (negative ? "-" : "") + whole + (fraction.empty() ? "" : std::string(1, decimal) + fraction);
}

std::string quotedIfNeeded(const std::string& cell, char sep) {
  // Quotes only a cell holding the separator, a quote or a line end, and doubles any inner quote.
  // With a comma separator, "12,345.67" is quoted; with a semicolon, "12.345,67" is not.
  if (cell.find_first_of(std::string(1, sep) + "\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Wraps the text in quotes without doubling inner ones. None of the names in kNames holds a quote.
std::string rQuoted(const std::string& text) { return "\"" + text + "\""; }

// The clock of row k of a logger: 10:00:00 on, a second a row.
std::string clock(int k) {
  char buf[16];
  // Hours start at 10 and row k adds k seconds, so row 75 would read 10:01:15.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", 10 + k / 3600, k / 60 % 60, k % 60);
  return buf;
}

// A gap is "NA" for the R writers and an empty field for every other writer. pandas and R respell
// the parsed double, and R's semicolon writer swaps its point for a comma. The spreadsheets show
// their own decimal mark, with thousands marks only on grouped columns. The German logger only
// swaps the mark, and the remaining writers copy the decimal text unchanged.
std::string cellText(const RandomTable& t, size_t c, int row, Writer w, const std::string& thousands) {
  const Decimal& d = t.cells[c][size_t(row)];
  const char sep = separatorOf(w);
  if (d.empty()) {
    switch (w) {
      case Writer::RWriteCsv:
      case Writer::RWriteTable:
      case Writer::RWriteCsv2: return "NA";
      default: return "";
    }
  }
  switch (w) {
    case Writer::PandasCsv:
    case Writer::PandasIndexed:
    case Writer::PandasSpaces: return pythonRepr(std::strtod(d.c_str(), nullptr));
    case Writer::RWriteCsv:
    case Writer::RWriteTable: return rNumber(std::strtod(d.c_str(), nullptr));
    case Writer::RWriteCsv2: {
      std::string s = rNumber(std::strtod(d.c_str(), nullptr));
      for (char& ch : s)
        if (ch == '.') ch = ',';
      return s;
    }
    case Writer::CalcEnglish: return quotedIfNeeded(shown(d, '.', t.grouped[c] ? "," : ""), sep);
    case Writer::CalcGerman: return quotedIfNeeded(shown(d, ',', t.grouped[c] ? "." : ""), sep);
    // French grouping uses whichever no-break space writtenBy drew once for the whole text.
    case Writer::CalcFrench: return quotedIfNeeded(shown(d, ',', t.grouped[c] ? thousands : ""), sep);
    case Writer::LoggerGerman: return shown(d, ',', "");
    default: return d;
  }
}

std::string ownExport(const RandomTable& t, std::mt19937& random) {
  qv::DataFile f;
  // Table row k is stored at sample entry k, so entries 0 through rows-1 are filled and the case
  // count is one less than the row count.
  f.nCases = t.rows - 1;
  f.nChannels = int16_t(t.names.size());
  for (size_t c = 0; c < t.names.size(); ++c) {
    f.channels[c + 1] = qv::allocateSamples(f.nCases);
    for (int k = 0; k < t.rows; ++k) f.channels[c + 1][k] = sampleOf(t.cells[c][size_t(k)]);
    f.meta.labels[c + 1] = t.names[c];
  }
  // An interval of one second from 10:00:00 matches what clock() writes for the loggers.
  f.meta.info.interval = 1.0f;
  f.meta.startTime = "10:00:00";
  f.meta.startDate = "05/01/2024";
  qv::CsvRequest r;
  r.first = 0, r.last = f.nCases;
  // The header layout is drawn at random, so different seeds cover both.
  r.headerMode = pick(random, 0.5) ? qv::kCsvLabelsOnly : qv::kCsvIntervalLine;
  for (int16_t c = 1; c <= f.nChannels; ++c) r.channels.push_back(c);
  r.sampleDigits = qv::kEverySampleDigits;
  return qv::csvText(qv::viewOf(f), r);
}

}  // namespace

const char* writerName(Writer w) {
  constexpr const char* names[] = {"pandas to_csv(index=False)", "pandas to_csv()", "pandas to_csv(sep=\" \")",
                                   "R write.csv",   "R write.table", "R write.csv2", "LibreOffice English",
                                   "LibreOffice German", "LibreOffice French", "a logger", "a German logger",
                                   "a logger with TABs", "the program's csv export"};
  // Indexes by the enumerator's value, so this list must keep the enum's order and hold kWriters
  // entries.
  return names[int(w)];
}

float sampleOf(const Decimal& d) {
  // A gap reads as NaN. Text that from_chars cannot parse leaves v at 0.
  if (d.empty()) return NAN;
  float v = 0;
  std::from_chars(d.data(), d.data() + d.size(), v);
  return v;
}

RandomTable randomTable(std::mt19937& random, Writer w) {
  RandomTable t;
  const int columns = between(random, 1, 6);
  t.rows = between(random, 3, 60);
  // A name holding a comma is written as it stands by a logger, and by a spreadsheet of one column
  // where it writes no semicolon: cut at that comma, the name and numbers of decimal commas read
  // as a table of two columns ("flow" and " ml/min" over 15 and 33) as well as of one.
  const bool commaInName = !logger(w) && !(columns == 1 && (w == Writer::CalcGerman || w == Writer::CalcFrench));
  // Indices of the names this table may use, shuffled so that the first `columns` of them are
  // distinct. Only one name holds a comma, so at least eleven remain, more than the six columns
  // drawn at most.
  std::vector<int> pool;
  for (int k = 0; k < int(std::size(kNames)); ++k)
    if (commaInName || !std::strchr(kNames[k], ',')) pool.push_back(k);
  std::shuffle(pool.begin(), pool.end(), random);
  // A gap where the text of its row would be blank is read past by pandas and R too: no row of
  // gaps alone but where a clock or a gap's spelling keeps the line, and none at all in one
  // column of numbers written as nothing.
  const bool gapsWriteSomething = logger(w) || w == Writer::RWriteCsv || w == Writer::RWriteTable ||
                                  w == Writer::RWriteCsv2 || w == Writer::OwnExport || w == Writer::PandasIndexed;
  // A single column from a writer that spells gaps as nothing gets no gaps at all. rowsOfGaps also
  // rules out rows that are all gaps for space-separated pandas, whose line would be blanks.
  const bool gaps = gapsWriteSomething || columns > 1;
  const bool rowsOfGaps = gapsWriteSomething || (columns > 1 && w != Writer::PandasSpaces);
  // dropout is sized before any column is drawn, because each cell checks its row's flag.
  t.dropout.assign(size_t(t.rows), false);
  if (rowsOfGaps)
    for (int k = 0; k < t.rows; ++k) t.dropout[size_t(k)] = pick(random, 0.06);
  for (int c = 0; c < columns; ++c) {
    t.names.push_back(kNames[pool[size_t(c)]]);
    t.units.push_back(kUnits[between(random, 0, int(std::size(kUnits)) - 1)]);
    // Only spreadsheet columns can be grouped, three in ten of them. A grouped column uses 0 or 2
    // decimals and a scale of 5000, so its values reach the thousands and the marks appear.
    const bool grouped = calc(w) && pick(random, 0.3);
    t.grouped.push_back(grouped);
    const int decimals = grouped ? 2 * between(random, 0, 1) : between(random, 0, 4);
    const double scale = grouped ? 5000 : std::vector<double>{1, 20, 400, 5000}[size_t(between(random, 0, 3))];
    // The start is the scale times 0.5 to 1.5, negative one time in five. With scale 400 it starts
    // between 200 and 600 in magnitude.
    double value = scale * std::uniform_real_distribution<double>(0.5, 1.5)(random) * (pick(random, 0.2) ? -1 : 1);
    std::vector<Decimal> cells;
    for (int k = 0; k < t.rows; ++k) {
      // A random walk: each row moves by a normal step whose deviation is 2% of the scale, then
      // rounds to the column's decimals. For example, 20.951 with 2 decimals gives mantissa 2095
      // and the text "20.95".
      value += scale * std::normal_distribution<double>(0, 0.02)(random);
      const int64_t mantissa = std::llround(value * std::pow(10.0, decimals));
      // A cell is a gap on a dropout row, or on its own 6% of the time where gaps are allowed.
      // pick is not called where gaps are not allowed, which changes every later draw.
      const bool gap = t.dropout[size_t(k)] || (gaps && pick(random, 0.06));
      cells.push_back(gap ? Decimal() : decimalText(mantissa, decimals));
    }
    t.cells.push_back(cells);
  }
  // Space-separated pandas: a row keeps one number at least, or it is a line of blanks.
  if (w == Writer::PandasSpaces)
    for (int k = 0; k < t.rows; ++k) {
      bool any = false;
      for (const auto& column : t.cells) any = any || !column[size_t(k)].empty();
      if (!any) t.cells[0][size_t(k)] = "1.5";
    }
  return t;
}

std::string writtenBy(const RandomTable& t, Writer w, std::mt19937& random) {
  // The program's own export builds its text from a data file, so none of the separator, quoting
  // or clock choices below apply to it.
  if (w == Writer::OwnExport) return ownExport(t, random);
  const char sep = separatorOf(w);
  // Only spreadsheets and loggers may end lines with CR LF, in three texts out of ten.
  const std::string end = (calc(w) || logger(w)) && pick(random, 0.3) ? "\r\n" : "\n";
  const std::string s(1, sep);
  // One kind of no-break space per text. cellText uses it only as the French spreadsheet's
  // thousands mark.
  const std::string thousands = pick(random, 0.5) ? "\u00A0" : "\u202F";
  std::string out;
  // A first column that is no channel: a logger's clock, a spreadsheet's time or date, pandas'
  // time stamps, R's dates.
  const int clockKind = logger(w) ? 1 : pick(random, 0.3) ? between(random, 1, 2) : 0;
  // For kind 2 the spelling follows the writer: day-first dotted dates for the semicolon
  // spreadsheets, month-first slashed dates in English, quoted ISO dates for R, and a date with a
  // clock for pandas.
  auto firstCell = [&](int k) -> std::string {
    if (clockKind == 1) return clock(k);
    if (w == Writer::CalcGerman || w == Writer::CalcFrench || w == Writer::LoggerGerman)
      return "0" + std::to_string(1 + k % 9) + ".05.2024";
    if (calc(w)) return "05/0" + std::to_string(1 + k % 9) + "/2024";
    if (w == Writer::RWriteCsv || w == Writer::RWriteTable || w == Writer::RWriteCsv2)
      return rQuoted("2024-05-0" + std::to_string(1 + k % 9));
    return "2024-05-01 " + clock(k);
  };
  // R quotes every name, row name and date. Loggers never quote a name, so a comma in a name would
  // split it, which is why randomTable keeps comma names away from loggers.
  const bool rNames = w == Writer::RWriteCsv || w == Writer::RWriteTable || w == Writer::RWriteCsv2;
  auto name = [&](const std::string& n) {
    if (rNames) return rQuoted(n);
    return logger(w) ? n : quotedIfNeeded(n, sep);
  };
  // A logger text opens with key/value lines and sometimes a comment line, all of which the import
  // must step over to reach the names.
  if (logger(w)) {
    out += "Device" + s + "OXY-1" + end + "Serial" + s + "SN1234" + end;
    out += "Start" + s + (w == Writer::LoggerGerman ? "01.05.2024 10:00:00" : "2024-05-01 10:00:00") + end;
    out += "Channels" + s + std::to_string(t.names.size()) + end;
    if (pick(random, 0.5)) out += "# exported by the logger's own program" + end;
  }
  // The names.
  std::vector<std::string> head;
  // pandas' index column has an empty name. R's comma and semicolon writers give their row-name
  // column a quoted empty name, while write.table gives none, which leaves its header one field
  // shorter than its rows.
  if (w == Writer::PandasIndexed) head.push_back("");
  if (w == Writer::RWriteCsv || w == Writer::RWriteCsv2) head.push_back(rQuoted(""));
  if (clockKind) head.push_back(name(logger(w) ? "time" : "when"));
  for (const std::string& n : t.names) head.push_back(name(n));
  for (size_t k = 0; k < head.size(); ++k) out += (k ? s : "") + head[k];
  out += end;
  // A line of units under the names.
  if ((logger(w) || calc(w)) && pick(random, 0.5)) {
    std::vector<std::string> units;
    if (clockKind) units.push_back(logger(w) ? "hh:mm:ss" : "");
    for (const std::string& u : t.units) units.push_back(u);
    for (size_t k = 0; k < units.size(); ++k) out += (k ? s : "") + units[k];
    out += end;
  }
  for (int k = 0; k < t.rows; ++k) {
    // Comment lines fall only between data rows, never before the first row.
    if (logger(w) && k > 0 && pick(random, 0.05)) out += "# sensor checked" + end;
    std::vector<std::string> row;
    if (w == Writer::PandasIndexed) row.push_back(std::to_string(k));
    if (rNames) row.push_back(rQuoted(std::to_string(k + 1)));
    // Clock cells from writers other than R and the loggers are quoted where they hold the
    // separator. A pandas time stamp written with blanks between fields holds a blank, so it is
    // quoted.
    if (clockKind) row.push_back(rNames || logger(w) ? firstCell(k) : quotedIfNeeded(firstCell(k), sep));
    for (size_t c = 0; c < t.names.size(); ++c) row.push_back(cellText(t, c, k, w, thousands));
    for (size_t c = 0; c < row.size(); ++c) out += (c ? s : "") + row[c];
    out += end;
  }
  return out;
}

}  // namespace qvtest
