#pragma once
// The fields of a line of delimited text, as the import cuts them: a field in quotes (double
// quotes, or the single quotes of a file written with them) is one field, separators inside it
// included; with the space separator a run of blanks (and TABs)
// is one separator and blanks at either end of the line cut nothing, as R's read.table reads
// whitespace. Also the shapes of a number's text the import tells apart (a decimal comma, a
// decimal point, thousands groups).
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::textfields {

// The separator of a file cut at each blank, not at runs of blanks: pandas' to_csv(sep=" ")
// writes a missing value as nothing between two blanks. Read and named apart from ' ', which
// cuts at runs.
constexpr char kSingleBlank = '\x1F';

inline bool digit(char c) { return c >= '0' && c <= '9'; }
inline bool blank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view trimmed(std::string_view f) {
  while (!f.empty() && blank(f.front())) f.remove_prefix(1);
  while (!f.empty() && blank(f.back())) f.remove_suffix(1);
  return f;
}

// The first field of a comment line that is only its mark: "# time O2" cut at blanks.
inline bool commentMark(std::string_view f) { return trimmed(f) == "#"; }

// The quote marks a field may be enclosed in: double quotes, or single quotes where a file is
// written with them ('start, chamber 2').
inline bool quoteMark(char c) { return c == '"' || c == '\''; }

inline bool quotedField(std::string_view f) {
  f = trimmed(f);
  return f.size() >= 2 && quoteMark(f.front()) && f.back() == f.front();
}

// A field without its blanks and one pair of enclosing quotes, and a quote that opens what is left
// and is never closed (a stray quote: "2.926 and ""2.926" read as the number).
inline std::string_view unquotedView(std::string_view f) {
  f = trimmed(f);
  if (quotedField(f)) f = trimmed(f.substr(1, f.size() - 2));
  if (!f.empty() && quoteMark(f.front()) && f.find(f.front(), 1) == std::string_view::npos) f = trimmed(f.substr(1));
  return f;
}

// A quoted field's text, its doubled quotes one quote, or, where it has none, its quotes
// written \" one quote (R's write.table writes "say \"hi\""); any other field as it stands.
inline std::string unquoted(std::string_view f) {
  if (f.size() < 2 || !quoteMark(f.front()) || f.back() != f.front()) return std::string(f);
  const char q = f.front();
  const std::string_view inner = f.substr(1, f.size() - 2);
  const std::string doubled(2, q), backslashed = std::string("\\") + q;
  const bool escaped = inner.find(backslashed) != std::string_view::npos && inner.find(doubled) == std::string_view::npos;
  std::string out;
  for (size_t i = 0; i < inner.size(); ++i) {
    if (escaped && inner[i] == '\\' && i + 1 < inner.size() && inner[i + 1] == q) ++i;
    out += inner[i];
    if (!escaped && inner[i] == q && i + 1 < inner.size() && inner[i + 1] == q) ++i;
  }
  return out;
}

// Where a quote stands in a field: a quote opens a quoted part only at the field's start (blanks
// before it aside), as a csv reader reads it; inside, a doubled quote is a quote and another closes
// it; a quote elsewhere ("5\" pipe", a stray one after a number) is a character of the field.
// Returns whether the field is quoted after the quote at `i`, and moves `i` past a doubled one.
inline bool quoteAt(std::string_view line, size_t& i, size_t fieldStart, bool quoted, char quote) {
  if (quoted) {
    if (i + 1 < line.size() && line[i + 1] == quote) {
      ++i;
      return true;
    }
    return false;
  }
  for (size_t k = fieldStart; k < i; ++k)
    if (line[k] != ' ') return false;
  return true;
}

// Calls take(column, text) for each field of a line cut at runs of blanks (with kTabsCut false,
// of spaces alone), columns from 1; a line of blanks is one empty field.
template <bool kTabsCut = true, class Take>
void forEachBlankField(std::string_view line, Take&& take, char quote = '"') {
  const auto cut = [](char c) { return kTabsCut ? blank(c) : c == ' '; };
  int column = 0;
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && cut(line[i])) ++i;
    if (i >= n) break;
    const size_t start = i;
    bool quoted = false;
    for (; i < n; ++i) {
      if (line[i] == quote) quoted = quoteAt(line, i, start, quoted, quote);
      else if (!quoted && cut(line[i])) break;
    }
    take(++column, line.substr(start, i - start));
  }
  if (column == 0) take(1, line.substr(0, 0));
}

// Calls take(column, text) for each field of a line, columns from 1; a field in `quote` marks is
// passed with them.
template <class Take>
void forEachField(std::string_view line, char sep, Take&& take, char quote = '"') {
  if (sep == ' ') return forEachBlankField(line, take, quote);
  if (sep == kSingleBlank) sep = ' ';
  int column = 1;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c != sep && c != quote) continue;  // most bytes are digits, blanks and points
    if (c == quote) quoted = quoteAt(line, i, start, quoted, quote);
    else if (!quoted) {
      take(column++, line.substr(start, i - start));
      start = i + 1;
    }
  }
  take(column, line.substr(start));
}

inline int fieldCount(std::string_view line, char sep, char quote = '"') {
  int n = 0;
  forEachField(line, sep, [&](int k, std::string_view) { n = k; }, quote);
  return n;
}

// A line of nothing but blanks (TABs too, unless they separate the fields).
inline bool blankLine(std::string_view line, char sep) {
  for (char c : line)
    if (c != ' ' && !(c == '\t' && sep != '\t')) return false;
  return true;
}

// From i: nothing, or an exponent ("e-3") and then nothing.
inline bool exponentToEnd(std::string_view f, size_t i) {
  if (i == f.size()) return true;
  if (f[i] != 'e' && f[i] != 'E') return false;
  ++i;
  if (i < f.size() && (f[i] == '-' || f[i] == '+')) ++i;
  const size_t e = i;
  while (i < f.size() && digit(f[i])) ++i;
  return i > e && i == f.size();
}

// From i: one digit or more, then an exponent perhaps, then the end of the text.
inline bool digitsToEnd(std::string_view f, size_t i) {
  const size_t start = i;
  while (i < f.size() && digit(f[i])) ++i;
  return i > start && exponentToEnd(f, i);
}

inline size_t afterSign(std::string_view f) { return !f.empty() && (f[0] == '-' || f[0] == '+') ? 1 : 0; }

// A number written "20,9": digits, one comma, digits, an exponent perhaps; no point.
inline bool commaDecimal(std::string_view f) {
  size_t i = afterSign(f);
  const size_t intStart = i;
  while (i < f.size() && digit(f[i])) ++i;
  return i > intStart && i < f.size() && f[i] == ',' && digitsToEnd(f, i + 1);
}

// The mark between thousands groups at f[i], its length (0: none): `own`, the layout's (a
// point with the decimal comma, a comma with the decimal point), or a mark no decimal is
// written with: an apostrophe (Swiss), a no-break or narrow no-break space (French), the
// no-break space also as the byte A0 a Latin-1 or Windows-1252 text writes it with (in UTF-8
// that byte only ever follows another of 80 or above, never a digit).
inline size_t groupMarkAt(std::string_view f, size_t i, char own) {
  if (i >= f.size()) return 0;
  if (f[i] == own || f[i] == '\'' || f[i] == '\xA0') return 1;
  if (f.substr(i, 2) == "\xC2\xA0") return 2;
  if (f.substr(i, 3) == "\xE2\x80\xAF") return 3;
  return 0;
}

// A number in thousands groups as a decimal-comma language writes it: "10.000", "1.234.567",
// "1.234,50" (a first group of one to three digits, not a lone 0, then groups of three after
// one mark, then a decimal comma perhaps). Without a decimal comma the text reads the same as a
// number with three decimals ("20.950"): which it is, only the file's decimal mark tells.
// With `group` ',' and `decimal` '.', the groups a decimal-point language writes: "9,990.00";
// either way "9'990.00" and "9 990,00" (a no-break space) as a spreadsheet shows them.
inline bool thousandsGrouped(std::string_view f, char group = '.', char decimal = ',') {
  size_t i = afterSign(f);
  const size_t s = i;
  while (i < f.size() && digit(f[i])) ++i;
  if (i == s || i - s > 3 || f[s] == '0') return false;
  int groups = 0;
  std::string_view mark;
  while (const size_t m = groupMarkAt(f, i, group)) {
    if (groups == 0) mark = f.substr(i, m);
    else if (f.substr(i, m) != mark) return false;
    const size_t g = i += m;
    while (i < f.size() && digit(f[i])) ++i;
    if (i - g != 3) return false;
    ++groups;
  }
  if (groups == 0) return false;
  if (i == f.size()) return true;
  return f[i] == decimal && digitsToEnd(f, i + 1);
}

// A number written with a decimal point: digits, a point, digits, an exponent perhaps (".5"
// and "5." too), and nothing else: a date (01.05.2024) or a time (23:59:50.500) is no number.
inline bool pointDecimal(std::string_view f) {
  size_t i = afterSign(f);
  const size_t intStart = i;
  while (i < f.size() && digit(f[i])) ++i;
  const size_t intDigits = i - intStart;
  if (i >= f.size() || f[i] != '.') return false;
  const size_t fracStart = ++i;
  while (i < f.size() && digit(f[i])) ++i;
  if (intDigits + (i - fracStart) == 0) return false;
  return exponentToEnd(f, i);
}

}  // namespace qv::textfields
