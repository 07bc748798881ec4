// What the import window and the Caution after an import say: the cells that were not numbers, the
// points read both ways, the lines left out, the damaged lines, the clock's steps.
#include <charconv>
#include <cmath>

#include "formats/text_import.h"

namespace qv {

std::vector<std::string> textCellsMessage(const ImportResult& r) {
  const int64_t n = r.textCellCount();
  if (n == 0) return {};
  std::string columns;
  size_t shown = 0;
  for (const auto& [column, count] : r.textCells) {
    if (shown == 8) {
      columns += ", ...";
      break;
    }
    columns += (shown++ ? ", " : "") + std::to_string(column) + " (" + std::to_string(count) + ")";
  }
  return {std::to_string(n) + (n == 1 ? " cell was" : " cells were") + " not a number and will be " +
              (n == 1 ? "a gap" : "gaps") + ":",
          std::string(r.textCells.size() == 1 ? "column " : "columns ") + columns + "."};
}

std::vector<std::string> mixedPointsMessage(const ImportResult& r) {
  if (r.mixedPointColumns.empty()) return {};
  std::string columns;
  for (size_t k = 0; k < r.mixedPointColumns.size() && k < 8; ++k)
    columns += (k ? ", " : "") + std::to_string(r.mixedPointColumns[k]);
  if (r.mixedPointColumns.size() > 8) columns += ", ...";
  const bool one = r.mixedPointColumns.size() == 1;
  return {std::string(one ? "Column " : "Columns ") + columns + (one ? " reads" : " read") +
              " a point both ways with the decimal comma:",
          "as a thousands mark (1.234 as 1234) and as a decimal point (20.5 as 20.5)."};
}

std::string leftOutText(const std::vector<LeftOutLine>& lines, int64_t count, size_t ranges) {
  if (count <= 0) return {};
  using Why = LeftOutLine::Why;
  auto why = [](Why w) {
    switch (w) {
      case Why::Comment: return "comment";
      case Why::Units: return "units";
      case Why::Row: return "row";
      case Why::Names: return "names";
      case Why::Repeat: return "repeated line";
      case Why::Unplaced: return "no place";
      default: return "text";
    }
  };
  // Consecutive lines left out for one reason are one range: "5-9 comment"; those of a table of
  // another shape are said after the others.
  std::vector<LeftOutLine> others, tables;
  for (const LeftOutLine& l : lines) (l.why == Why::Table ? tables : others).push_back(l);
  auto rangeEnd = [](const std::vector<LeftOutLine>& v, size_t i) {
    size_t j = i;
    while (j + 1 < v.size() && v[j + 1].why == v[i].why && v[j + 1].fields == v[i].fields && v[j + 1].line == v[j].line + 1) ++j;
    return j;
  };
  std::string out;
  const int64_t otherCount = count - int64_t(tables.size());
  if (otherCount > 0) {
    out = std::to_string(otherCount) + (otherCount == 1 ? " line" : " lines") + " left out:";
    size_t shown = 0;
    for (size_t i = 0; i < others.size(); ++shown) {
      if (shown == ranges) {
        out += ", ...";
        break;
      }
      const size_t j = rangeEnd(others, i);
      out += std::string(i ? ", " : " ") + std::to_string(others[i].line) +
             (j > i ? "-" + std::to_string(others[j].line) : "") + " " + why(others[i].why);
      i = j + 1;
    }
    if (otherCount > int64_t(others.size()) && !out.ends_with("...")) out += others.empty() ? " ..." : ", ...";
  }
  for (size_t i = 0; i < tables.size();) {
    const size_t j = rangeEnd(tables, i);
    out += (out.empty() ? "" : "; ") + std::string(j > i ? "lines " : "line ") + std::to_string(tables[i].line) +
           (j > i ? "-" + std::to_string(tables[j].line) : "") + ": a table of " + std::to_string(tables[i].fields) +
           " columns, not imported";
    i = j + 1;
  }
  return out;
}

std::string damagedLineText(const DamagedLine& d, int tableFields) {
  const std::string fields = std::to_string(d.fields) + (d.fields == 1 ? " field" : " fields") +
                             " where the table has " + std::to_string(tableFields);
  if (d.cut) return "line " + std::to_string(d.line) + ": cut short at the end of the file: its last field read as a gap";
  std::string why = d.openQuote ? "a quote not closed" : "";
  if (d.gaps && d.fields != tableFields) why += (why.empty() ? "" : ", ") + fields;
  // Of the table's count of fields, in a table whose rows end in a separator: a value in the field after it.
  if (why.empty() && d.gaps) why = "a value in the empty last field of the table's rows";
  return "line " + std::to_string(d.line) + ": " + why + (d.gaps ? ": read as gaps" : ": read as a row");
}

std::string damagedText(const std::vector<DamagedLine>& lines, int64_t count, int tableFields) {
  std::string out;
  for (const DamagedLine& d : lines) out += (out.empty() ? "" : "; ") + damagedLineText(d, tableFields);
  if (count > int64_t(lines.size())) out += "; and " + std::to_string(count - int64_t(lines.size())) + " more";
  return out;
}

std::string clockStepText(const ClockStep& s) {
  const std::string line = "line " + std::to_string(s.line) + ": the clock ";
  switch (s.kind) {
    case ClockStep::Kind::Repeats: return line + "repeats " + s.to;
    case ClockStep::Kind::Astray: return line + "reads " + s.to + ", out of step after " + s.from;
    case ClockStep::Kind::Back: return line + "steps back from " + s.from + " to " + s.to;
    default:
      return line + "jumps from " + s.from + " to " + s.to +
             (s.gaps > 0 ? ": " + std::to_string(s.gaps) + (s.gaps == 1 ? " case of gaps" : " cases of gaps") : "");
  }
}

std::string clockStepsText(const std::vector<ClockStep>& steps, int64_t count) {
  std::string out;
  for (const ClockStep& s : steps) out += (out.empty() ? "" : "; ") + clockStepText(s);
  if (count > int64_t(steps.size())) out += "; and " + std::to_string(count - int64_t(steps.size())) + " more";
  return out;
}

namespace {

std::string secondsText(double s) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, s).ptr) + " s";
}

// Some of the lines, each a sentence, and how many more.
template <class T, class Text>
void sayLines(std::vector<std::string>& caution, const std::vector<T>& lines, int64_t count, Text&& text) {
  constexpr size_t kNamed = 6;
  for (size_t k = 0; k < lines.size() && k < kNamed; ++k) caution.push_back(text(lines[k]) + ".");
  if (count > int64_t(kNamed)) caution.push_back("and " + std::to_string(count - int64_t(kNamed)) + " more.");
}

}  // namespace

std::vector<std::string> importCaution(std::span<const uint8_t> bytes, const ImportPreview& p, const ImportRequest& r,
                                       const ImportResult& got) {
  std::vector<std::string> caution;
  // The lines past those the window read and named.
  std::vector<LeftOutLine> past;
  for (const LeftOutLine& l : got.leftOut)
    if (l.line > p.scannedLines) past.push_back(l);
  int64_t shown = 0;
  for (const LeftOutLine& l : importNotes(bytes, p, r).leftOut) shown += l.line >= r.firstDataLine;
  if (const int64_t count = got.leftOutCount - shown; count > 0) {
    const std::string lines = leftOutText(past, count, 6);
    caution = {"Lines of the file that are no data were left out:", lines + (lines.ends_with("...") ? "" : ".")};
  }
  if (got.damagedCount > 0) {
    caution.push_back(got.damagedCount == 1 ? "A line does not fit the table's columns:"
                                            : std::to_string(got.damagedCount) + " lines do not fit the table's columns:");
    sayLines(caution, got.damaged, got.damagedCount, [&](const DamagedLine& d) { return damagedLineText(d, r.tableFields); });
  }
  if (got.clockStepCount > 0) {
    caution.push_back(got.clockStepCount == 1 ? "The file's clock does not step by one interval once:"
                                              : "The file's clock does not step by one interval " +
                                                    std::to_string(got.clockStepCount) + " times:");
    sayLines(caution, got.clockSteps, got.clockStepCount, clockStepText);
  }
  if (got.cut) {
    caution.push_back("Only the first " + std::to_string(got.linesRead) + " lines of data were read;");
    caution.push_back("the rest of the file was left out.");
  }
  if (p.clockStep > 0 && std::fabs(r.interval - p.clockStep) > 1e-6 * p.clockStep) {
    caution.push_back("The interval typed, " + secondsText(r.interval) + ", is not " + intervalSource(p) + " (" +
                      secondsText(p.clockStep) + "):");
    caution.push_back("the cases are not at the times the file gives them.");
  }
  return caution;
}

std::string undecidedMarksText(const std::vector<int>& columns, std::string_view example, bool decimalComma) {
  if (columns.empty()) return {};
  std::string list;
  for (size_t k = 0; k < columns.size() && k < 8; ++k) list += (k ? ", " : "") + std::to_string(columns[k]);
  if (columns.size() > 8) list += ", ...";
  auto read = [&](bool comma) {
    float v = 0;
    readCell(example, comma, v);
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };
  return std::string(columns.size() == 1 ? "Column " : "Columns ") + list + ": " + std::string(example) +
         " is read as " + read(decimalComma) + ", not " + read(!decimalComma) +
         "; nothing in the file tells which. Decimal comma reads it the other way.";
}

}  // namespace qv
