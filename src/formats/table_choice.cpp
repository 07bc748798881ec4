#include "formats/table_choice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "formats/text_fields.h"

namespace qv {

using namespace textfields;

namespace {

// The lines read from the top: a header of hundreds of lines and a run of data below it.
constexpr int kHeadLines = 2000;
constexpr size_t kHeadBytes = size_t(1) << 20;
// Lines taken from further down, evenly spread: the data as most of the file writes them.
constexpr int kSpreadLines = 64;
// The pattern weight of a row of one field. The published measure gives such a row next to none,
// as its candidates include characters that cut nothing; here every candidate is a separator a
// file is written with, and a file of one column is a table like another. A quarter keeps two
// columns (1,5) ahead of one read with a decimal comma (1.5), and one column ahead of two where
// the second is nothing but the blank in front of each number.
constexpr double kOneFieldWeight = 0.25;
// Scores this close are equal: the rules decide.
constexpr double kTie = 1e-9;
// The damaged rows at the end of a short file passed over in judging whether the table reaches it.
constexpr int kDamagedAtEnd = 3;
// Space as the separator of a file that holds TABs too: judged cut at runs of blanks alone, so
// that a TAB file whose cells hold blanks ("2024-05-01 10:00:00", "O2 (%)") is not taken for a
// table of more columns cut at both. The import reads space-separated lines as R's read.table
// does, a TAB a blank too.
constexpr char kSpacesOnly = '\x1E';

char layoutSeparator(char sep) { return sep == kSpacesOnly ? ' ' : sep; }

// Calls take(column, text) for each field of a line as the candidate `sep` cuts it.
template <class Take>
void cutFields(std::string_view line, char sep, Take&& take, char quote = '"') {
  if (sep == kSpacesOnly) return forEachBlankField<false>(line, take, quote);
  forEachField(line, sep, take, quote);
}

// A cell of a line judged.
struct Cell {
  std::string_view text;
  CellForm form = CellForm::Empty;
  bool pointNumber = false, commaNumber = false;  // a number with the decimal point, with the comma
  bool either = false;          // a number the two marks read differently (1.412, 1,250)
  bool quoted = false;          // a number in quotes
  bool enclosed = false;        // a field in quotes
  bool quotedByChoice = false;  // a number in quotes that hold no separator
  bool blanked = false;         // a number not negative with the blank the program's number text puts in front
  bool unblanked = false;       // one without it
};

struct Line {
  std::string_view text;
  bool blank = true;
  bool comment = false;
  bool openQuote = false;  // a quote on it opened no field (LineCursor)
  bool unended = false;    // the file's last line, without a line end
  int fields = 0;
  bool lastEmpty = false;   // its last field is empty
  std::vector<Cell> cells;  // the first kJudgedFields
};

// What a line of the top is to the table before it is judged.
enum class Special : uint8_t { None, SeparatorLine, IntervalLine, Captions, EmptyNames };

Cell cellOf(std::string_view f, char sep) {
  Cell c;
  c.text = f;
  c.enclosed = quotedField(f);
  const CellReading read = readingOf(f);
  c.form = read.form;
  if (c.form != CellForm::Number) return c;
  const Marks marks = marksOf(f);
  c.pointNumber = read.pointNumber && marks != Marks::CommaOnly;
  c.commaNumber = read.commaNumber && marks != Marks::PointOnly;
  c.either = marks == Marks::Either;
  const char cut = sep == kSingleBlank ? ' ' : layoutSeparator(sep);
  c.quoted = quotedField(f);
  c.quotedByChoice = c.quoted && f.find(cut) == std::string_view::npos;
  if (std::isfinite(read.value) && !trimmed(f).starts_with('-')) {
    c.blanked = f.starts_with(' ');
    c.unblanked = !c.blanked;
  }
  return c;
}

Line lineOf(std::string_view text, char sep, char quote) {
  Line l;
  l.text = text;
  l.blank = blankLine(text, sep);
  if (l.blank) return l;
  l.comment = commentLine(text);
  cutFields(
      text, sep,
      [&](int k, std::string_view f) {
        l.fields = k;
        l.lastEmpty = unquotedView(f).empty();
        if (l.cells.size() < kJudgedFields) l.cells.push_back(cellOf(f, sep));
      },
      quote);
  return l;
}

// The lines of the top, read as a table of `shape` where it is known, and where reading stopped.
std::vector<Line> topLines(std::span<const uint8_t> bytes, char sep, char quote, const TableShape* shape, size_t& end) {
  std::vector<Line> lines;
  LineCursor cursor(bytes, layoutSeparator(sep), quote, shape);
  std::string_view line;
  size_t read = 0;
  while (int(lines.size()) < kHeadLines && cursor.next(line)) {
    lines.push_back(lineOf(line, sep, quote));
    lines.back().openQuote = cursor.openQuote();
    lines.back().unended = cursor.unended();
    read += line.size() + 1;
    if (int(lines.size()) >= kImportPreviewLines && read > kHeadBytes) break;
  }
  end = cursor.position();
  return lines;
}

// Lines from evenly spread places below the top, each the whole line after its place.
std::vector<std::string_view> spreadLines(std::span<const uint8_t> bytes, size_t from, char sep, char quote,
                                          const TableShape* shape) {
  std::vector<std::string_view> lines;
  if (from >= bytes.size()) return lines;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const size_t rest = bytes.size() - from;
  size_t last = from;
  for (int j = 1; j <= kSpreadLines; ++j) {
    size_t at = std::max(last, from + size_t(double(rest) * j / (kSpreadLines + 1)));
    // The next line end, looked for no further than it is.
    while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    if (at >= text.size()) break;
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    if (at >= text.size()) break;
    LineCursor cursor(bytes.subspan(at), layoutSeparator(sep), quote, shape);
    std::string_view line;
    if (!cursor.next(line)) break;
    lines.push_back(line);
    last = at + line.size();
  }
  return lines;
}

// The separator a spreadsheet's "sep=;" first line names ("sep=" in any case, the line perhaps
// quoted or followed by more of the separator, as a spreadsheet re-saving it writes it).
std::optional<char> separatorHint(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  if (!line.empty() && line.front() == '"') line.remove_prefix(1);
  if (line.size() < 5 || (line[0] | 0x20) != 's' || (line[1] | 0x20) != 'e' || (line[2] | 0x20) != 'p' ||
      line[3] != '=')
    return std::nullopt;
  const char c = line[4];
  if (digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '"' || c == '.' || c == '-' || c == '+' ||
      uint8_t(c) >= 0x80 || (uint8_t(c) < 0x20 && c != '\t'))
    return std::nullopt;
  for (char rest : line.substr(5))
    if (rest != c && rest != ' ' && rest != '"') return std::nullopt;
  return c;
}

// The line the export writes above its labels when the interval goes in a comment line.
bool exportIntervalLine(std::string_view line) {
  const std::string_view t = unquotedView(line);
  return t.starts_with("interval (") && t.ends_with("channels");
}

// A line naming the columns by their indices, as pandas writes a frame made from an array
// (",0,1,2", or "0,1,2" without its index) and readr a matrix ("1,2,3"): whole numbers from 0
// or from 1 in every field, or in every field after an empty first one.
bool indexCaptions(std::string_view line, char sep, char quote) {
  std::vector<std::string_view> f;
  cutFields(line, sep, [&](int, std::string_view x) { f.push_back(trimmed(x)); }, quote);
  if (f.size() < 2) return false;
  for (size_t skip : {0, 1}) {
    if (skip == 1 && !f[0].empty()) continue;
    for (int base : {0, 1}) {
      bool all = true;
      for (size_t k = skip; k < f.size() && all; ++k) all = f[k] == std::to_string(base + int(k - skip));
      if (all) return true;
    }
  }
  return false;
}

std::optional<double> firstNumber(const Line& l) {
  float x = 0;
  if (!l.cells.empty() && readCell(l.cells[0].text, false, x) == CellKind::Number && std::isfinite(x)) return double(x);
  return std::nullopt;
}

// A line of fields all empty (",,"), as a frame whose columns have no names writes its header.
bool emptyFields(const Line& l) {
  if (l.fields < 2) return false;
  for (const Cell& c : l.cells)
    if (c.form != CellForm::Empty) return false;
  return true;
}

bool datum(const Line& l) {
  for (const Cell& c : l.cells)
    if (c.form == CellForm::Number || c.form == CellForm::Time || c.form == CellForm::Date) return true;
  return false;
}

bool holdsNumberOrGap(const Line& l) {
  for (const Cell& c : l.cells)
    if (c.form == CellForm::Number || c.form == CellForm::Gap) return true;
  return false;
}

bool unitsLine(const Line& l) {
  bool any = false, all = true;
  for (const Cell& c : l.cells) {
    if (!all || trimmed(c.text).empty()) continue;
    any = true;
    all = unitText(c.text);
  }
  return any && all && l.fields >= 1;
}

// The columns as the data lines write them: how many fields most have (and whether a separator
// ends each of them, leaving an empty field after the last), and per column judged
// (kJudgedFields at most) the kind most of its cells read as and how its numbers are written.
struct Columns {
  int count = 0;
  bool trailing = false;
  bool ragged = false;  // rows of fewer fields lack only text columns (TableShape)
  std::vector<ColumnKind> kinds;
  std::vector<bool> blanked, quoted;
};

// Counts as common among the voters are told apart by the data lines of the whole top (`wider`): in
// a short file a damaged row may be half of the lower part's rows.
Columns columnsOf(const std::vector<const Line*>& voters, const std::vector<const Line*>& wider) {
  Columns c;
  std::map<int, int> counts, widerCounts;
  for (const Line* l : voters) ++counts[l->fields];
  for (const Line* l : wider) ++widerCounts[l->fields];
  int most = 0, widest = 0;
  for (const auto& [fields, n] : counts)
    if (n > most || (n == most && widerCounts[fields] >= widest)) most = n, widest = widerCounts[fields], c.count = fields;
  // The kinds are those of the rows of that count: a row of another (a field added or lost) has
  // its values in other columns.
  std::vector<const Line*> votes;
  for (const Line* l : voters)
    if (l->fields == c.count) votes.push_back(l);
  const size_t judged = std::min<size_t>(size_t(c.count), kJudgedFields);
  c.kinds.assign(judged, ColumnKind::Number);
  c.blanked.assign(judged, false);
  c.quoted.assign(judged, false);
  // How the file writes its numbers, for a column that holds none on the lines that vote: a quoted
  // number there is a number when the file quotes its numbers.
  int fileNumbers = 0, fileUnquoted = 0;
  for (const Line* l : votes)
    for (const Cell& cell : l->cells)
      if (cell.form == CellForm::Number) ++fileNumbers, fileUnquoted += !cell.quoted;
  for (size_t k = 0; k < judged; ++k) {
    int forms[4] = {}, blanked = 0, unblanked = 0, unquoted = 0;
    for (const Line* l : votes) {
      if (k >= l->cells.size()) continue;
      const Cell& cell = l->cells[k];
      switch (cell.form) {
        case CellForm::Number: ++forms[0]; break;
        case CellForm::Time: ++forms[1]; break;
        case CellForm::Date: ++forms[2]; break;
        case CellForm::Text: ++forms[3]; break;
        default: break;
      }
      blanked += cell.blanked, unblanked += cell.unblanked, unquoted += cell.form == CellForm::Number && !cell.quoted;
    }
    // A column empty (or of gaps) on every row that votes is of the kind the rows of that count
    // above them give it (a column empty from the middle on); empty on all of them, it holds
    // nothing that tells its kind: a note left empty there is no row's damage.
    if (forms[0] + forms[1] + forms[2] + forms[3] == 0)
      for (const Line* l : wider) {
        if (l->fields != c.count || k >= l->cells.size()) continue;
        const CellForm f = l->cells[k].form;
        forms[0] += f == CellForm::Number, forms[1] += f == CellForm::Time, forms[2] += f == CellForm::Date,
            forms[3] += f == CellForm::Text;
      }
    int best = 0;
    for (int f = 1; f < 4; ++f)
      if (forms[f] > forms[best]) best = f;
    c.kinds[k] = forms[best] == 0 ? ColumnKind::Text : ColumnKind(best);
    c.blanked[k] = blanked > unblanked;
    // Quoted numbers are a column's own unless most of its numbers are written without quotes
    // (a thousands number quoted for its comma counts as quoted): a quoted number among unquoted
    // ones is a name that happens to be a number.
    c.quoted[k] = forms[0] > 0 ? 2 * unquoted <= forms[0] : 2 * fileUnquoted <= fileNumbers;
  }
  return c;
}

// How a line reads against the columns: cells that read as their column's kind (empty cells, gaps
// and any text in a text column do) less cells that read against it. A number written otherwise
// than the column's numbers (without the blank in front of each, or quoted where none is) reads
// against it: it is a name that happens to be a number.
int agreement(const Line& l, const Columns& c, const RowFit& fit = {}) {
  int score = 0;
  for (size_t field = 0; field < l.cells.size(); ++field) {
    const Cell& cell = l.cells[field];
    if (cell.form == CellForm::Empty || cell.form == CellForm::Gap) {
      ++score;
      continue;
    }
    // A row whose note was cut at its separators reads with its fields in their columns.
    const int column = fit.column(int(field) + 1);
    if (column == 0) continue;
    const size_t k = size_t(column) - 1;
    const bool judged = k < c.kinds.size();
    const ColumnKind kind = judged ? c.kinds[k] : ColumnKind::Text;
    bool reads = kind == ColumnKind::Text || (kind == ColumnKind::Number && cell.form == CellForm::Number) ||
                 (kind == ColumnKind::Time && cell.form == CellForm::Time) ||
                 (kind == ColumnKind::Date && cell.form == CellForm::Date);
    if (reads && kind == ColumnKind::Number && judged)
      reads = !(c.blanked[k] && cell.unblanked) && !(cell.quotedByChoice && !c.quoted[k]);
    score += reads ? 1 : -1;
  }
  return score;
}

// One separator's table.
struct Table {
  char sep = ',';
  char quote = '"';
  size_t topEnd = 0;           // where the top ends in the bytes
  bool wholeFile = false;      // the top is the whole file
  std::vector<Line> top;       // the lines of the top
  std::vector<Line> further;   // the spread lines
  std::vector<Special> special;
  Columns columns;
  std::vector<LineRole> roles;  // per line of the top, by fitRow
  int first = -1;         // the first data line (index into top); -1 none
  int names = -1;         // the names (index into top); -1 none
  double pointScore = 0, commaScore = 0;
  int64_t numbers = 0;  // cells that are numbers, for a tie
  bool eitherCells = false;
};

bool considered(const Table& t, size_t i) {
  const Line& l = t.top[i];
  return !l.blank && !l.comment && t.special[i] == Special::None;
}

TableShape shapeOf(const Columns& c) {
  return {c.count, c.count - (c.trailing ? 1 : 0), c.kinds, c.ragged};
}
TableShape shapeOf(const Table& t) { return shapeOf(t.columns); }

// The line has the table's count of columns.
bool ofShape(const Table& t, const Line& l) {
  const TableShape shape = shapeOf(t);
  return lineColumns(l.fields, l.lastEmpty, shape) == shape.columns;
}

LineFields fieldsOf(const Line& l) {
  LineFields f;
  f.count = l.fields;
  f.lastEmpty = l.lastEmpty;
  for (const Cell& c : l.cells) f.forms.push_back(c.form), f.quoted.push_back(c.enclosed);
  return f;
}

RowFit fitOf(const Table& t, const Line& l) { return fitRow(fieldsOf(l), shapeOf(t), l.text, l.unended); }

void markSpecial(Table& t, bool separatorLine) {
  const size_t n = t.top.size();
  t.special.assign(n, Special::None);
  if (separatorLine && n > 0) t.special[0] = Special::SeparatorLine;
  for (size_t i = 0; i < n; ++i)
    if (!t.top[i].blank && exportIntervalLine(t.top[i].text)) t.special[i] = Special::IntervalLine;
  // The first line that is not blank: the columns' indices (unless its first number starts a
  // count that goes on below it), or names that are all empty.
  size_t top = 0;
  while (top < n && (t.top[top].blank || t.special[top] != Special::None)) ++top;
  if (top >= n) return;
  size_t below = top + 1;
  while (below < n && t.top[below].blank) ++below;
  if (below >= n) return;
  const Line& a = t.top[top];
  const Line& b = t.top[below];
  if (indexCaptions(a.text, t.sep, t.quote) && a.fields == b.fields) {
    const std::optional<double> start = firstNumber(a), next = firstNumber(b);
    if (!(start && next && *next == *start + 1)) t.special[top] = Special::Captions;
  } else if (emptyFields(a) && !a.comment && holdsNumberOrGap(b) && !emptyFields(b)) {
    t.special[top] = Special::EmptyNames;
  }
}

// The lines of the top that hold a number, a time or a date.
std::vector<const Line*> dataOfTop(const Table& t) {
  std::vector<const Line*> top;
  for (size_t i = 0; i < t.top.size(); ++i)
    if (considered(t, i) && datum(t.top[i])) top.push_back(&t.top[i]);
  return top;
}

// The data lines of the file vote on the columns: the spread lines and the lower half of the
// lines of the top that hold a number, a time or a date.
std::vector<const Line*> votersOf(const Table& t) {
  const std::vector<const Line*> top = dataOfTop(t);
  std::vector<const Line*> votes;
  for (size_t i = top.size() / 2; i < top.size(); ++i) votes.push_back(top[i]);
  for (const Line& l : t.further)
    if (!l.blank && !l.comment && datum(l)) votes.push_back(&l);
  if (votes.empty())
    for (size_t i = 0; i < t.top.size(); ++i)
      if (considered(t, i)) votes.push_back(&t.top[i]);
  return votes;
}

// A separator at the end of every row of the table's count of fields that holds data leaves an
// empty field after its last column (a column named and empty in part is a column).
void markTrailing(Table& t) {
  Columns& c = t.columns;
  c.trailing = c.count >= 2 && size_t(c.count) <= kJudgedFields;
  auto ends = [&](const Line& l) {
    if (!c.trailing || l.blank || l.comment || l.fields != c.count || !datum(l)) return;
    c.trailing = l.cells.back().form == CellForm::Empty;
  };
  for (size_t i = 0; i < t.top.size(); ++i)
    if (considered(t, i)) ends(t.top[i]);
  for (const Line& l : t.further) ends(l);
}

// Where the lines of the top end before a table of another shape at the end of them: names in two
// fields or more, and two rows or more of their count, not the table's. The end of the top where
// there is none.
size_t beforeTableAfter(const Table& t) {
  size_t i = t.top.size(), rows = 0;
  int count = 0;
  while (i > 0) {
    const Line& l = t.top[i - 1];
    if (!considered(t, i - 1)) {
      --i;
      continue;
    }
    if (count == 0) count = l.fields;
    if (l.fields != count || count < 2 || count == t.columns.count) return t.top.size();
    bool words = true;
    for (const Cell& c : l.cells) words = words && (c.form == CellForm::Text || c.form == CellForm::Empty);
    --i;
    if (words && rows >= 2) return i;
    ++rows;
  }
  return t.top.size();
}

// The table's rows end before their last columns where those are text (a writer that leaves empty
// last fields out): two of the rows that vote do, one in four at least (a few damaged rows that lost
// a field are no writer's way), ending in a value, each of theirs of its column's kind; not the rows
// of a table of another shape after the data.
void markRagged(Table& t, const std::vector<const Line*>& voters) {
  Columns& c = t.columns;
  c.ragged = false;
  const TableShape full = shapeOf(c);
  const Line* after = beforeTableAfter(t) < t.top.size() ? &t.top[beforeTableAfter(t)] : nullptr;
  int short_ = 0;
  for (const Line* l : voters) {
    if (after && l >= after && l < t.top.data() + t.top.size()) continue;
    if (l->fields >= full.columns || l->fields < 1 || l->lastEmpty) continue;
    bool textLacked = true;
    for (int k = l->fields; k < full.columns; ++k)
      textLacked = textLacked && size_t(k) < c.kinds.size() && c.kinds[size_t(k)] == ColumnKind::Text;
    if (!textLacked) continue;
    TableShape ragged = full;
    ragged.ragged = true;
    short_ += fitRow(fieldsOf(*l), ragged, l->text).place == RowPlace::Row;
  }
  c.ragged = short_ >= 2 && 4 * short_ >= int(voters.size());
}

// What each line of the top is to the table, by the test the import reads its lines with (fitRow,
// those only a header holds too: the person may choose the data to begin above them).
void markRoles(Table& t) {
  const size_t n = t.top.size();
  t.roles.assign(n, LineRole::Other);
  for (size_t i = 0; i < n; ++i) {
    const Line& l = t.top[i];
    if (l.blank) continue;
    if (l.comment) {
      t.roles[i] = LineRole::Comment;
      continue;
    }
    const RowPlace place = fitOf(t, l).place;
    t.roles[i] = place == RowPlace::Row ? LineRole::Row : place == RowPlace::Gaps ? LineRole::Gaps
                 : unitsLine(l)         ? LineRole::Units
                                        : LineRole::Text;
  }
}

// The first data line: the row from which down the table reads most consistently, its pattern
// (rows of the columns' count of fields) times its agreement per cell. A line of another count of
// fields adds nothing, so that a title or a damaged row neither starts the data nor moves its
// start, nor does a row of empty fields, which reads as anything (",," under a title); a line that
// reads against the columns as much as it reads as them adds nothing either, and a tie keeps the
// later line: a header line is left above the data, a stray note among them is taken in when rows
// lie above it. Rows of empty fields, damaged rows and rows that lead as rows (leadsAsRow) just above
// the first row, under names (a line of the table's shape, or of words in another count of fields),
// are the data's first cases.
void chooseFirst(Table& t) {
  const size_t n = t.top.size();
  double pattern = 0, agreed = 0, cells = 0;
  // A line of the table's shape, or a row of another count whose fields still sit in their
  // columns (a note cut at its comma), adds its pattern and agreement.
  auto add = [&](const Line& l, bool row) {
    if (emptyFields(l)) return false;
    RowFit fit;
    if (!ofShape(t, l)) {
      if (!row) return false;
      fit = fitOf(t, l);
    }
    pattern += 1;
    agreed += agreement(l, t.columns, fit);
    cells += double(l.cells.size());
    return true;
  };
  for (const Line& l : t.further)
    if (!l.blank && !l.comment) add(l, fitRow(fieldsOf(l), shapeOf(t), l.text).place == RowPlace::Row);
  size_t barrier = 0;
  for (size_t i = 0; i < n; ++i)
    if (t.special[i] != Special::None) barrier = i + 1;
  double best = 0;
  int start = -1;
  for (size_t i = n; i-- > barrier;) {
    if (!considered(t, i) || !add(t.top[i], t.roles[i] == LineRole::Row) || t.roles[i] != LineRole::Row) continue;
    const double q = cells > 0 ? pattern * agreed / cells : 0;
    if (start < 0 || q > best + kTie * std::fabs(best)) best = q, start = int(i);
  }
  // The data start at a row of the table; no data when no row from there holds a number or a gap.
  t.first = start;
  if (start < 0) return;
  bool numbers = false;
  for (size_t i = size_t(std::max(t.first, 0)); t.first >= 0 && i < n && !numbers; ++i)
    numbers = considered(t, i) && t.roles[i] == LineRole::Row && holdsNumberOrGap(t.top[i]);
  if (!numbers) {
    t.first = -1;
    return;
  }
  int above = t.first;
  for (int i = t.first - 1; i >= int(barrier); --i) {
    const Line& l = t.top[size_t(i)];
    if (l.blank) continue;
    if (!considered(t, size_t(i))) break;
    // A row of empty fields, a damaged row, and a row holding the table's first figure where the
    // shape puts it among cells that are not its columns' (a row garbled): cases.
    const bool row = t.roles[size_t(i)] == LineRole::Row;
    if (t.roles[size_t(i)] == LineRole::Gaps || (row && (emptyFields(l) || leadsAsRow(l.text, shapeOf(t))))) {
      above = i;
      continue;
    }
    // Names of the table's shape, or words where the data have figures in another count of fields
    // (names holding blanks, read at blanks), head the data: what lies between is its first cases.
    if (ofShape(t, l) || (l.fields >= 2 && !datum(l))) t.first = above;
    break;
  }
}

// The names: the line nearest above the data that is not data, a line of units under the names
// passed over; a comment line ("# time O2") only where no other line names the columns, and a
// line of one field (a title) only where no line of more does; else the line just above the data.
void chooseNames(Table& t) {
  t.names = -1;
  if (t.first <= 0) return;
  int units = -1, comment = -1, single = -1, nearest = -1;
  for (int i = t.first - 1; i >= 0; --i) {
    const Line& l = t.top[size_t(i)];
    const Special s = t.special[size_t(i)];
    if (l.blank || s == Special::SeparatorLine || s == Special::IntervalLine) continue;
    if (nearest < 0) nearest = i;
    if (s == Special::Captions || s == Special::EmptyNames) {
      t.names = i;
      return;
    }
    if (l.comment) {
      const bool mark = !l.cells.empty() && commentMark(l.cells.front().text);
      const int given = l.fields - (mark ? 1 : 0);
      if (comment < 0 && given >= std::min(2, t.columns.count) && given <= t.columns.count) comment = i;
      continue;
    }
    if (units < 0 && unitsLine(l)) {
      units = i;
      continue;
    }
    if (l.fields >= 2 || t.columns.count < 2) {
      t.names = i;
      return;
    }
    if (single < 0) single = i;
  }
  t.names = comment >= 0 ? comment : single >= 0 ? single : units >= 0 ? units : nearest;
}

// The table's consistency as the published measure scores it, with each decimal mark: the rows'
// pattern (one term per count of fields, each the rows of that count times (count - 1) / count,
// averaged over the counts) times the share of the data's cells that are of a type (empty, a gap,
// a number as that mark reads it, a time, a date). The names line counts in the pattern; a column
// empty on every row is no column of the table, its cells of no type, but for the empty field a
// separator at the end of every row leaves. The data lie at the end of a file, below any header:
// the score is taken by the share of the lines spread over the file that have the table's count of
// fields. A short file has none spread: one of its last three lines must have that count (its last
// line may be cut off, and a ragged table's last rows differ in length), a table of another shape
// after the data (its names and rows of another count) and a few damaged rows passed over.
void score(Table& t) {
  // The table is judged by its consistent lines: its damaged rows (a field lost, blanks for the
  // separators), cases of gaps by its own shape, are none, and its rows read whole with a field
  // more or fewer (an empty field more at the end, a note cut at its comma) are of its count.
  std::vector<const Line*> rows;
  std::vector<bool> whole;
  const size_t from = t.first >= 0 ? size_t(t.first) : 0;
  for (size_t i = from; i < t.top.size(); ++i)
    if (considered(t, i) && t.roles[i] != LineRole::Gaps) rows.push_back(&t.top[i]), whole.push_back(t.roles[i] == LineRole::Row);
  std::vector<const Line*> tail;
  for (const Line& l : t.further)
    if (!l.blank && !l.comment) {
      tail.push_back(&l);
      const RowPlace place = fitOf(t, l).place;
      if (place != RowPlace::Gaps) rows.push_back(&l), whole.push_back(place == RowPlace::Row);
    }
  const bool spread = !tail.empty();
  size_t end = t.top.size();
  if (!spread) end = beforeTableAfter(t);
  // A few damaged rows at the end (cases of gaps by the table's shape) are passed over: the rows
  // above them tell whether the table reaches the end. Lines of one count of fields, or more than a
  // few, are no damage but the rows of a table this shape does not read.
  std::vector<int> passed;
  auto damagedAtEnd = [&](size_t i) {
    const int fields = t.top[i].fields;
    if (t.roles[i] != LineRole::Gaps || int(passed.size()) >= kDamagedAtEnd ||
        std::find(passed.begin(), passed.end(), fields) != passed.end())
      return false;
    passed.push_back(fields);
    return true;
  };
  for (size_t i = end; !spread && tail.size() < 3 && i-- > 0;)
    if (considered(t, i) && !damagedAtEnd(i)) tail.push_back(&t.top[i]);
  // A separator at the end of the table's rows (markTrailing; a named column empty on every row is
  // a column) leaves a field that is none: a line is of the count of its columns, a damaged row
  // ending otherwise of another.
  const TableShape shape = shapeOf(t);
  const bool trailing = t.columns.trailing;
  auto columnsOfLine = [&](const Line* l) { return lineColumns(l->fields, l->lastEmpty, shape); };
  std::map<int, int64_t> counts;
  for (size_t k = 0; k < rows.size(); ++k) ++counts[whole[k] && shape.fields >= 2 ? shape.columns : columnsOfLine(rows[k])];
  if (t.names >= 0) ++counts[columnsOfLine(&t.top[size_t(t.names)])];
  double pattern = 0;
  for (const auto& [fields, n] : counts)
    pattern += double(n) * (fields <= 1 ? kOneFieldWeight : double(fields - 1) / fields);
  if (!counts.empty()) pattern /= double(counts.size());
  // A line at the end is the table's where it has its count of fields, or is one of its rows read
  // whole (the last cut short, an empty field more).
  int64_t atEnd = 0;
  for (const Line* l : tail) {
    const bool top = l >= t.top.data() && l < t.top.data() + t.top.size();
    atEnd += l->fields == t.columns.count || (top && t.roles[size_t(l - t.top.data())] == LineRole::Row);
  }
  if (!tail.empty()) pattern *= spread ? double(atEnd) / double(tail.size()) : atEnd > 0 ? 1.0 : 0.0;

  auto judged = [&](const Line* l) {
    return l->cells.size() - (trailing && l->lastEmpty && l->fields >= 2 && int(l->cells.size()) == l->fields ? 1 : 0);
  };
  size_t widest = 0;
  for (const Line* l : rows) widest = std::max(widest, judged(l));
  std::vector<bool> filled(widest, false);
  for (const Line* l : rows)
    for (size_t k = 0; k < judged(l); ++k) filled[k] = filled[k] || l->cells[k].form != CellForm::Empty;
  int64_t cells = 0, typed = 0, point = 0, comma = 0;
  t.numbers = 0;
  t.eitherCells = false;
  for (const Line* l : rows)
    for (size_t k = 0; k < judged(l); ++k) {
      const Cell& c = l->cells[k];
      ++cells;
      if (c.form == CellForm::Empty) typed += filled[k];
      else if (c.form == CellForm::Gap || c.form == CellForm::Time || c.form == CellForm::Date) ++typed;
      point += c.pointNumber, comma += c.commaNumber;
      t.numbers += c.form == CellForm::Number;
      t.eitherCells = t.eitherCells || c.either;
    }
  t.pointScore = cells > 0 ? pattern * double(typed + point) / double(cells) : 0;
  t.commaScore = cells > 0 ? pattern * double(typed + comma) / double(cells) : 0;
}

// A line of the top or of those spread holds a line end: a quoted field ran on over lines.
bool ranOn(const Table& t) {
  auto across = [](const Line& l) { return l.text.find_first_of("\r\n") != std::string_view::npos; };
  return std::any_of(t.top.begin(), t.top.end(), across) || std::any_of(t.further.begin(), t.further.end(), across);
}

// The table `sep` and `quote` cut, its lines read as rows of the columns `known` where they are.
Table tableOf(std::span<const uint8_t> bytes, char sep, char quote, bool separatorLine, const Columns* known = nullptr) {
  Table t;
  t.sep = sep;
  t.quote = quote;
  const TableShape knownShape = known ? shapeOf(*known) : TableShape{};
  t.top = topLines(bytes, sep, quote, known ? &knownShape : nullptr, t.topEnd);
  t.wholeFile = t.topEnd >= bytes.size();
  for (std::string_view line : spreadLines(bytes, t.topEnd, sep, quote, known ? &knownShape : nullptr))
    t.further.push_back(lineOf(line, sep, quote));
  markSpecial(t, separatorLine);
  const std::vector<const Line*> voters = votersOf(t);
  t.columns = columnsOf(voters, dataOfTop(t));
  markTrailing(t);
  markRagged(t, voters);
  // Where a quoted field ran on over lines, the lines are read again knowing the table's shape: a
  // quote opens a field across a line end only where the shape proves it.
  if (!known && t.columns.count >= 1 && ranOn(t)) {
    const Columns columns = t.columns;
    return tableOf(bytes, sep, quote, separatorLine, &columns);
  }
  markRoles(t);
  chooseFirst(t);
  chooseNames(t);
  // A last column the names name is a column, empty on the rows read (pandas writes a missing value
  // as nothing), not the field a separator at the end of every row leaves.
  if (t.columns.trailing && t.names >= 0) {
    const Line& names = t.top[size_t(t.names)];
    if (names.fields >= t.columns.count && names.cells.size() >= size_t(t.columns.count) &&
        names.cells[size_t(t.columns.count) - 1].form != CellForm::Empty) {
      t.columns.trailing = false;
      markRoles(t);
    }
  }
  score(t);
  return t;
}

bool better(const Table& a, const Table& b) {
  const double qa = std::max(a.pointScore, a.commaScore), qb = std::max(b.pointScore, b.commaScore);
  if (qa > qb + kTie * std::fabs(qb)) return true;
  if (qb > qa + kTie * std::fabs(qa)) return false;
  return a.numbers > b.numbers;
}

// The first number of the rest of the file that only one decimal mark reads: +1 when the comma
// reads it, -1 when the point does, 0 when there is none. The reading stops there.
int markVoteBelow(std::span<const uint8_t> bytes, size_t from, char sep, char quote) {
  if (from >= bytes.size()) return 0;
  LineCursor cursor(bytes.subspan(from), layoutSeparator(sep), quote);
  std::string_view line;
  int vote = 0;
  while (vote == 0 && cursor.next(line)) {
    if (line.find_first_of(".,") == std::string_view::npos || commentLine(line)) continue;
    cutFields(line, sep, [&](int, std::string_view f) {
      if (vote != 0 || f.find_first_of(".,") == std::string_view::npos) return;
      const Marks m = marksOf(f);
      vote = m == Marks::CommaOnly ? 1 : m == Marks::PointOnly ? -1 : 0;
    }, quote);
  }
  return vote;
}

// The decimal mark of the table chosen: the one that reads more of its cells as numbers; where
// they read as many (every number either whole or of both readings), the rest of the file
// decides, and where nothing does, the separator: a semicolon is a decimal-comma language's.
bool decimalComma(const Table& t, std::span<const uint8_t> bytes, std::vector<int>& undecided, std::string& example) {
  if (t.commaScore > t.pointScore + kTie * t.pointScore) return true;
  if (t.pointScore > t.commaScore + kTie * t.commaScore) return false;
  if (!t.eitherCells) return false;
  if (const int vote = markVoteBelow(bytes, t.topEnd, t.sep, t.quote)) return vote > 0;
  std::vector<bool> either;
  const size_t from = t.first >= 0 ? size_t(t.first) : 0;
  for (size_t i = from; i < t.top.size(); ++i) {
    if (!considered(t, i)) continue;
    const Line& l = t.top[i];
    for (size_t k = 0; k < l.cells.size(); ++k)
      if (l.cells[k].either) {
        if (either.size() <= k) either.resize(k + 1, false);
        either[k] = true;
        if (example.empty()) example = std::string(unquotedView(l.cells[k].text));
      }
  }
  for (size_t k = 0; k < either.size(); ++k)
    if (either[k]) undecided.push_back(int(k) + 1);
  return t.sep == ';';
}

// The lines above the names (above the data where none name them) that are a table of another
// shape: runs of lines of one count of fields, two of them or more holding two figures or more
// (not a device's keys and values), with any line of names of that count above them. A logger
// restarted with other columns writes its first part so.
std::vector<LeftOutLine> otherTablesAbove(const Table& t) {
  std::vector<LeftOutLine> out;
  const int limit = t.names >= 0 ? t.names : t.first;
  auto figures = [](const Line& l) {
    int n = 0;
    for (const Cell& c : l.cells) n += c.form == CellForm::Number || c.form == CellForm::Time || c.form == CellForm::Date;
    return n;
  };
  std::vector<size_t> run;
  int rows = 0;
  auto close = [&] {
    if (rows >= 2)
      for (size_t i : run) out.push_back({int64_t(i) + 1, LeftOutLine::Why::Table, t.top[i].fields});
    run.clear(), rows = 0;
  };
  for (int i = 0; i < limit; ++i) {
    if (!considered(t, size_t(i))) continue;
    const Line& l = t.top[size_t(i)];
    if (l.fields < 2 || (!run.empty() && t.top[run.front()].fields != l.fields)) close();
    if (l.fields < 2) continue;
    run.push_back(size_t(i));
    rows += figures(l) >= 2;
  }
  close();
  return out;
}

// The file writes single quotes at the start of fields cut at `sep` ('start, chamber 2'): they are
// a candidate quote as double quotes are.
bool singleQuotes(std::string_view head, char sep) {
  const char cut = sep == kSingleBlank || sep == kSpacesOnly ? ' ' : sep;
  for (size_t at = head.find('\''); at != std::string_view::npos; at = head.find('\'', at + 1)) {
    size_t before = at;
    while (before > 0 && head[before - 1] == ' ') --before;
    if (before == 0 || head[before - 1] == cut || head[before - 1] == '\n' || head[before - 1] == '\r') return true;
  }
  return false;
}

}  // namespace

TableChoice chooseTable(std::span<const uint8_t> bytes, std::optional<char> separator) {
  TableChoice c;
  // A spreadsheet's "sep=;" first line names the separator.
  bool separatorLine = false;
  {
    LineCursor cursor(bytes);
    std::string_view line;
    if (cursor.next(line))
      if (const std::optional<char> named = separatorHint(line)) {
        separatorLine = true;
        if (!separator) separator = named;
      }
  }
  std::vector<char> candidates;
  if (separator) {
    candidates = {*separator};
  } else {
    // The separators the top holds, and one it does not: the file as one column (its commas
    // perhaps decimal commas). A file cut by none of them is read as comma-separated.
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), kHeadBytes));
    auto holds = [&](char sep) { return head.find(sep == kSingleBlank ? ' ' : sep) != std::string_view::npos; };
    for (char sep : {'\t', ';', ',', ' ', kSingleBlank})
      if (sep == ',' || holds(sep)) candidates.push_back(sep == ' ' && holds('\t') ? kSpacesOnly : sep);
    if (holds(',')) {
      for (char none : {';', '\t'})
        if (!holds(none)) {
          candidates.push_back(none);
          break;
        }
    }
  }
  // Each separator with double quotes, and with single quotes where fields start with them; double
  // quotes where both read as consistently.
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), kHeadBytes));
  Table best;
  bool any = false;
  for (char sep : candidates)
    for (char quote : {'"', '\''}) {
      if (quote == '\'' && !singleQuotes(head, sep)) continue;
      Table t = tableOf(bytes, sep, quote, separatorLine);
      if (!any || better(t, best)) best = std::move(t), any = true;
    }
  // Space chosen in a file that holds TABs was judged cut at its blanks alone; the import cuts at
  // TABs too, and the table it is given (the columns' kinds, the lines left out) is the one it reads.
  if (best.sep == kSpacesOnly) best = tableOf(bytes, ' ', best.quote, separatorLine);
  c.layout.separator = layoutSeparator(best.sep);
  c.layout.quote = best.quote;
  c.layout.separatorLine = separatorLine;
  c.layout.decimalComma = decimalComma(best, bytes, c.undecidedMarks, c.undecidedExample);
  c.firstDataLine = best.first + 1;
  c.labelLine = best.names + 1;
  c.columns = best.columns.count;
  c.rowFields = best.columns.count - (best.columns.trailing ? 1 : 0);
  c.kinds = best.columns.kinds;
  c.headLines = int(best.top.size());
  c.wholeFile = best.wholeFile;
  c.roles = best.roles;
  c.ragged = best.columns.ragged;
  c.otherTables = otherTablesAbove(best);
  return c;
}

}  // namespace qv
