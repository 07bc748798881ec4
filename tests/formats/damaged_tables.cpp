#include "damaged_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "foreign_files.h"
#include "formats/text_import.h"
#include "runtime/utf8.h"

namespace qvtest {

namespace {

int between(std::mt19937& random, int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); }
bool pick(std::mt19937& random, double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
template <class T>
const T& oneOf(std::mt19937& random, const std::vector<T>& v) { return v[size_t(between(random, 0, int(v.size()) - 1))]; }

enum class Clock { TimeOfDay, DateTime, Elapsed };
enum class Quoting { Needed, All, NonNumeric, R };

// "mantissa / 10^decimals" as a decimal text.
std::string decimalText(int64_t mantissa, int decimals) {
  std::string digits = std::to_string(mantissa < 0 ? -mantissa : mantissa);
  if (decimals > 0) {
    if (int(digits.size()) <= decimals) digits.insert(0, size_t(decimals + 1) - digits.size(), '0');
    digits.insert(digits.size() - size_t(decimals), ".");
  }
  return (mantissa < 0 ? "-" : "") + digits;
}

// The clock of a sample at `seconds` from 10:00:00, written to `decimals` places of its unit and cut
// there (a logger's clock truncates).
std::string clockText(Clock kind, double seconds, double unit, int decimals) {
  const double scale = std::pow(10.0, decimals);
  if (kind == Clock::Elapsed) return decimalText(int64_t(std::floor(seconds / unit * scale + 1e-7)), decimals);
  const int64_t ticks = int64_t(std::floor(seconds * scale + 1e-7));
  const int64_t whole = ticks / int64_t(scale) + 36000;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)(whole / 3600 % 24), (long long)(whole / 60 % 60),
                (long long)(whole % 60));
  std::string out = buf;
  if (decimals > 0) out += "." + decimalText(ticks % int64_t(scale) + int64_t(scale), decimals).substr(2);
  return kind == Clock::DateTime ? "2024-05-01 " + out : out;
}

struct Channel {
  const char* name;
  double level, noise;
  int decimals;
};
constexpr Channel kChannels[] = {{"O2 (%)", 20.9, 0.05, 2},   {"CO2 (%)", 0.6, 0.2, 3}, {"flow (ml/min)", 500, 8, 1},
                                 {"T (\u00B0C)", 25, 0.4, 2}, {"VO2", 2.1, 0.5, 4}};
const std::vector<std::string> kNotes = {"animal resting quietly", "door opened, by tech", "it's calm",
                                         "chamber 2, \"sealed\"",  "sensor check",         "lights off; fan on"};

struct Field {
  std::string text;
  bool number = false;
};

// A field as the writer quotes it.
std::string written(const Field& f, char sep, Quoting q) {
  const bool needed = f.text.find_first_of(std::string(1, sep) + "\"\r\n") != std::string::npos;
  const bool quote = q == Quoting::All || (!f.number && (q == Quoting::NonNumeric || q == Quoting::R)) || needed;
  if (!quote) return f.text;
  std::string out = "\"";
  for (char c : f.text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string joined(const std::vector<std::string>& fields, char sep) {
  std::string line;
  for (size_t k = 0; k < fields.size(); ++k) line += (k ? std::string(1, sep) : "") + fields[k];
  return line;
}

// A row's line damaged so; the row's fields as written, the first the clock's (R's row name aside).
std::string damagedLine(std::vector<std::string> f, char sep, bool trailing, RowDamage d, std::mt19937& random) {
  const int n = int(f.size()) - (trailing ? 1 : 0);  // the fields that are columns
  switch (d) {
    case RowDamage::FieldAdded:
      // Where the row's last value is a gap, a field added before it leaves a row whose field more is
      // empty at its end, which reads whole as any such row does: a field shifted in is told only by
      // a value it pushes past the table's columns.
      if (f[size_t(n) - 1].empty() || f[size_t(n) - 1] == "\"\"")
        return damagedLine(f, sep, trailing, RowDamage::SeparatorLost, random);
      f.insert(f.begin() + between(random, 0, n), pick(random, 0.5) ? "" : "7");
      break;
    case RowDamage::FieldLost: f.erase(f.begin() + between(random, 0, n - 1)); break;
    case RowDamage::SeparatorLost: {
      const int j = between(random, 0, n - 2);
      f[size_t(j)] += f[size_t(j) + 1];
      f.erase(f.begin() + j + 1);
      break;
    }
    case RowDamage::Blanks: return joined(f, ' ');
    case RowDamage::QuoteAtStart: return "\"" + joined(f, sep);
    case RowDamage::QuoteInMiddle: f[size_t(between(random, 1, n - 1))].insert(0, "\""); break;
    case RowDamage::QuoteAtEnd: return joined(f, sep) + (pick(random, 0.5) ? std::string(1, sep) : "") + "\"";
    case RowDamage::Garbled: {
      // Bytes after the first field garbled on the line, as a serial line garbles them: in the
      // fields, and a separator perhaps. (A quote garbled too may leave the row its count of fields
      // with its values shifted, which no reading can tell.)
      std::string line = joined(f, sep);
      const size_t from = f[0].size() + 1;
      std::vector<size_t> inFields, separators;
      for (size_t i = from; i < line.size(); ++i) (line[i] == sep ? separators : inFields).push_back(i);
      std::erase_if(inFields, [&](size_t i) { return line[i] == '"'; });
      for (int k = between(random, 1, 3); k > 0 && !inFields.empty(); --k)
        line[oneOf(random, inFields)] = "#@?%*~"[between(random, 0, 5)];
      if (!separators.empty() && pick(random, 0.3)) line[oneOf(random, separators)] = '#';
      return line;
    }
    case RowDamage::Cut: {
      // Cut off after the first field, before its last separator: fields are missing, the last one
      // perhaps cut (20.8 of 20.85). A line cut in its last field alone reads as a whole one.
      const std::string line = joined(f, sep);
      const int last = int(line.rfind(sep));
      if (last <= int(f[0].size())) return line;  // two fields: a cut is in the last, unseen
      return line.substr(0, size_t(between(random, int(f[0].size()) + 1, last)));
    }
    default: break;
  }
  return joined(f, sep);
}

bool sameSample(float got, const std::string& want) {
  if (want.empty()) return std::isnan(got);
  float v = 0;
  std::from_chars(want.data(), want.data() + want.size(), v);
  return got == v;
}

}  // namespace

std::string loggerClock(int seconds) { return clockText(Clock::TimeOfDay, seconds, 1, 0); }

const char* damageName(RowDamage d) {
  constexpr const char* names[] = {"none", "a field added", "a field lost", "a separator lost",
                                   "blanks for the separators", "a stray quote at its start",
                                   "a stray quote in its middle", "a stray quote at its end", "garbled",
                                   "cut off at the end of the file"};
  return names[int(d)];
}

DamagedTable damagedTable(std::mt19937& random) {
  DamagedTable t;
  // The sampling and its clock, written to a resolution at most twice the interval, and fine enough
  // that the span over the rows tells the interval to its last decimal.
  t.interval = oneOf(random, std::vector<double>{0.5, 1, 1.5, 2, 2.5, 5, 10, 30, 60});
  t.rows = between(random, 24, 60);
  const double lastDecimal = t.interval == std::floor(t.interval) ? 1 : 0.1;
  const auto clock = Clock(between(random, 0, 2));
  double unit = 1;
  std::string clockName = "time";
  int decimals = 0;
  double resolution = 1;
  for (;;) {
    if (clock == Clock::Elapsed) {
      const int u = between(random, 0, 2);
      unit = u == 0 ? 1 : u == 1 ? 60 : 3600;
      clockName = oneOf(random, u == 0   ? std::vector<std::string>{"time (s)", "t_s", "Elapsed time (sec)"}
                                : u == 1 ? std::vector<std::string>{"t (min)", "Elapsed time (min)"}
                                         : std::vector<std::string>{"Elapsed time (hr)", "time (h)"});
      decimals = between(random, 0, u == 0 ? 2 : 5);
    } else {
      clockName = clock == Clock::DateTime ? "when" : oneOf(random, std::vector<std::string>{"time", "Zeit", "clock"});
      decimals = between(random, 0, 2);
    }
    resolution = std::pow(10.0, -decimals) * unit;
    if (resolution <= 2 * t.interval && resolution / (t.rows - 1) < lastDecimal / 4) break;
  }
  // The clock tells each sample's place where the interval is a whole number of its steps.
  const double steps = t.interval / resolution;
  t.clockPlaces = std::fabs(steps - std::round(steps)) < 1e-6 && steps >= 1 - 1e-9;

  // The writer.
  const auto quoting = Quoting(between(random, 0, 3));
  const char sep = quoting == Quoting::R ? ',' : oneOf(random, std::vector<char>{',', ',', ';', '\t'});
  const bool decimalComma = (sep == ';' && pick(random, 0.7)) || (sep == '\t' && pick(random, 0.3));
  const bool trailing = quoting != Quoting::R && pick(random, 0.2);
  const std::string end = oneOf(random, std::vector<std::string>{"\n", "\n", "\r\n", "\r"});
  const bool title = pick(random, 0.1);
  t.what = std::string("separator ") + (sep == '\t' ? "TAB" : std::string(1, sep)) +
           (decimalComma ? ", decimal comma" : "") + (trailing ? ", a separator ending each row" : "") +
           ", quoting " + std::to_string(int(quoting)) + ", clock " + std::to_string(int(clock)) + " (" + clockName +
           ", resolution " + std::to_string(resolution) + " s), interval " + std::to_string(t.interval) + " s";

  // The columns after the clock: numbers, and notes at any place among them.
  struct Column {
    const Channel* channel = nullptr;  // null: a column of notes
    std::string name;
  };
  std::vector<Column> columns;
  std::vector<int> order = {0, 1, 2, 3, 4};
  std::shuffle(order.begin(), order.end(), random);
  for (int c = between(random, 1, 4); c > 0; --c) columns.push_back({&kChannels[order[size_t(c)]], kChannels[order[size_t(c)]].name});
  for (int c = between(random, 0, 2); c > 0; --c)
    columns.insert(columns.begin() + between(random, 0, int(columns.size())), {nullptr, c == 1 ? "remark" : "description"});
  if (clock == Clock::Elapsed) t.names.push_back(clockName);
  for (const Column& c : columns)
    if (c.channel) t.names.push_back(c.name);
  t.values.assign(t.names.size(), {});

  // The rows' fields as written, and their values.
  std::vector<std::vector<std::string>> rowFields;
  for (int k = 0; k < t.rows; ++k) {
    std::vector<Field> f;
    if (quoting == Quoting::R) f.push_back({std::to_string(k + 1), false});
    const std::string c = clockText(clock, k * t.interval, unit, decimals);
    size_t channel = 0;
    if (clock == Clock::Elapsed) t.values[channel++].push_back(c);
    auto shown = [&](const std::string& d) {
      std::string s = d;
      if (decimalComma) std::replace(s.begin(), s.end(), '.', ',');
      return s;
    };
    f.push_back({shown(c), clock == Clock::Elapsed});
    for (const Column& col : columns) {
      if (!col.channel) {
        // A note on four rows in ten; the first row holds one, so that the column reads as text.
        f.push_back({k == 0 || pick(random, 0.4) ? oneOf(random, kNotes) : "", false});
        continue;
      }
      const Channel& ch = *col.channel;
      const double v = ch.level + ch.noise * std::normal_distribution<double>(0, 1)(random);
      const std::string d = pick(random, 0.03) ? "" : decimalText(std::llround(v * std::pow(10.0, ch.decimals)), ch.decimals);
      t.values[channel++].push_back(d);
      f.push_back({d.empty() && quoting == Quoting::R ? "NA" : shown(d), true});
    }
    std::vector<std::string> out;
    for (const Field& field : f) out.push_back(written(field, sep, quoting));
    if (trailing) out.push_back("");
    rowFields.push_back(out);
  }
  std::vector<std::string> head;
  if (quoting == Quoting::R) head.push_back("\"\"");
  head.push_back(written({clockName, false}, sep, quoting));
  for (const Column& c : columns) head.push_back(written({c.name, false}, sep, quoting));
  if (trailing) head.push_back("");

  // The damage: rows replaced by damaged lines, lines put in.
  t.damage.assign(size_t(t.rows), RowDamage::None);
  const int damaged = std::max(1, int(std::lround(t.rows * std::uniform_real_distribution<double>(0.01, 0.10)(random))));
  std::vector<LineInserted> after(size_t(t.rows), LineInserted::None);
  for (int n = 0; n < damaged; ++n) {
    const int k = between(random, 0, t.rows - 1);
    if (t.damage[size_t(k)] != RowDamage::None || after[size_t(k)] != LineInserted::None) continue;
    const int kind = between(random, 1, 11);
    if (kind <= 8) t.damage[size_t(k)] = RowDamage(kind);
    // A line written twice, where the clock tells that it was: after a row left whole.
    else if (kind == 9 && t.clockPlaces) after[size_t(k)] = LineInserted::Repeat;
    else if (kind == 10) after[size_t(k)] = LineInserted::Comment;
    else if (kind == 11) t.damage[size_t(t.rows) - 1] = RowDamage::Cut;
  }
  // A table of another shape: the first part of a logger restarted with other columns, or a table
  // after the data.
  const int other = pick(random, 0.2) ? between(random, 1, 2) : 0;
  // Only the file's last line is cut off.
  if (t.damage.back() == RowDamage::Cut && other == 2) t.damage.back() = RowDamage::None;
  // Of another count of columns than the table's, and of fields than its rows'.
  const int ownColumns = int(head.size()) - (trailing ? 1 : 0);
  int otherColumns = ownColumns + (trailing || pick(random, 0.5) ? -1 : 1);
  if (otherColumns < 2) otherColumns = ownColumns + 2;
  auto otherTable = [&](int64_t& line, std::string& text) {
    std::vector<std::string> names;
    for (int c = 0; c < otherColumns; ++c) names.push_back(c == 0 ? "time" : "channel " + std::to_string(c));
    text += joined(names, sep) + end;
    t.noRows.push_back(++line);
    for (int k = between(random, 3, 6); k > 0; --k) {
      std::vector<std::string> row = {clockText(Clock::TimeOfDay, 3600 + k, 1, 0)};
      for (int c = 1; c < otherColumns; ++c) row.push_back(std::to_string(c * 10 + k));
      text += joined(row, sep) + end;
      t.noRows.push_back(++line);
    }
  };

  int64_t line = 0;
  if (other == 1) otherTable(line, t.text);
  if (title) {
    t.text += "Chamber 2 run" + std::string(head.size() - 1, sep) + end + std::string(head.size() - 1, sep) + end;
    line += 2;
  }
  t.text += joined(head, sep) + end;
  ++line;
  for (int k = 0; k < t.rows; ++k) {
    const RowDamage d = t.damage[size_t(k)];
    const std::vector<std::string>& f = rowFields[size_t(k)];
    const bool last = k == t.rows - 1 && other != 2;
    // The first field damage may not move is the clock's (R's row name before it).
    std::vector<std::string> fields = f;
    std::string prefix;
    if (quoting == Quoting::R) prefix = fields.front() + sep, fields.erase(fields.begin());
    std::string text = d == RowDamage::None ? joined(f, sep) : prefix + damagedLine(fields, sep, trailing, d, random);
    // A row of one value, a gap, that lost its clock is a blank line, which no reader reads as one.
    if (text.find_first_not_of(" \t") == std::string::npos) text = prefix + damagedLine(fields, sep, trailing, RowDamage::Blanks, random);
    t.lineOfRow.push_back(++line);
    t.text += text;
    if (last && d == RowDamage::Cut) break;  // the file ends in it
    t.text += end;
    if (after[size_t(k)] == LineInserted::Repeat && d == RowDamage::None) {
      t.text += text + end;
      t.noRows.push_back(++line);
    } else if (after[size_t(k)] == LineInserted::Comment) {
      t.text += "# sensor checked" + end;
      t.noRows.push_back(++line);
    }
  }
  if (other == 2) otherTable(line, t.text);
  return t;
}

namespace {

std::string wrongs(const DamagedTable& t, const std::vector<uint8_t>& bytes, const qv::ImportPreview& p,
                   const qv::ImportRequest& r, const qv::ImportResult& got) {
  if (std::string shown = windowDiffersFromImport(bytes, p, r, got); !shown.empty()) return shown;
  const qv::DataFile& f = *got.file;
  if (size_t(f.nChannels) != t.names.size())
    return std::to_string(f.nChannels) + " channels, not " + std::to_string(t.names.size());
  if (f.nCases + 1 != t.rows) return std::to_string(f.nCases + 1) + " cases, not " + std::to_string(t.rows);
  if (std::fabs(r.interval - t.interval) > 1e-9 * t.interval)
    return "the interval starts at " + std::to_string(r.interval) + " s (" + qv::intervalSource(p) + ")";
  // What the window and the import name.
  const qv::ImportNotes window = qv::importNotes(bytes, p, r);
  auto named = [&](int64_t line) {
    auto at = [&](const auto& lines) {
      return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.line == line; });
    };
    return at(got.leftOut) || at(got.damaged) || at(window.leftOut) || at(window.damaged);
  };
  for (size_t c = 0; c < t.names.size(); ++c) {
    const std::string label = qv::rt::trimRight(f.meta.labels[c + 1]);
    if (label != t.names[c]) return "channel " + std::to_string(c + 1) + " named \"" + label + "\", not \"" + t.names[c] + "\"";
  }
  for (int k = 0; k < t.rows; ++k) {
    bool lost = false;
    for (size_t c = 0; c < t.names.size(); ++c) {
      const float v = f.channels[c + 1][k];
      const std::string& want = t.values[c][size_t(k)];
      if (sameSample(v, want)) continue;
      // A damaged row's case holds its own values or gaps, never another column's.
      if (t.damage[size_t(k)] != RowDamage::None && std::isnan(v)) {
        lost = true;
        continue;
      }
      return "row " + std::to_string(k) + " (line " + std::to_string(t.lineOfRow[size_t(k)]) + ", " +
             damageName(t.damage[size_t(k)]) + "), channel " + std::to_string(c + 1) + ": " + std::to_string(v) +
             ", not \"" + want + "\"";
    }
    // Read as a row whose cells held text: the window that asks before the data are kept counts them
    // by column ("Not numbers").
    if (lost && !named(t.lineOfRow[size_t(k)]) && got.textCellCount() == 0)
      return "line " + std::to_string(t.lineOfRow[size_t(k)]) + " (" + damageName(t.damage[size_t(k)]) +
             ") lost its values unnamed";
  }
  for (int64_t line : t.noRows)
    if (!named(line)) return "line " + std::to_string(line) + ", no row, is not named";
  return {};
}

}  // namespace

std::string importWrongs(const DamagedTable& t) {
  const std::vector<uint8_t> bytes(t.text.begin(), t.text.end());
  const qv::ImportPreview p = qv::previewImport(bytes);
  const qv::ImportRequest r = qv::defaultImportRequest(p);
  const qv::ImportResult got = qv::stageImport(bytes, r);
  if (!got.file) return "refused: " + got.refusal;
  const std::string wrong = wrongs(t, bytes, p, r, got);
  if (wrong.empty()) return {};
  // What the import said, to read the fault by.
  return wrong + "\n  first data line " + std::to_string(r.firstDataLine) + ", names " + std::to_string(r.labelLine) +
         ", " + std::to_string(r.tableFields) + " fields; interval " + std::to_string(r.interval) + " (" +
         qv::intervalSource(p) + ")\n  " + qv::leftOutText(got.leftOut, got.leftOutCount) + "\n  " +
         qv::damagedText(got.damaged, got.damagedCount, r.tableFields) + "\n  " +
         qv::clockStepsText(got.clockSteps, got.clockStepCount);
}

}  // namespace qvtest
