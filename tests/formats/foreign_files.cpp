/*
 * Builds the table of foreign files that the import tests run, plus the helpers that make and
 * check them. Small generators write the long or repetitive file texts and their expected channels
 * from the same numbers, so each expected value comes from the very number its text was written
 * from. utf16le makes the UTF-16 variant. importedAsTheWindowOffers decodes, previews and stages a
 * file with the default request. windowDiffersFromImport compares what importNotes and columnHeads
 * say of a preview with what the staged import holds. The table is built on the first call to
 * foreignFiles and shared by reference after that.
 */
#include "foreign_files.h"

#include <charconv>
#include <cmath>
#include <span>

#include "formats/text_fields.h"
#include "runtime/utf8.h"

namespace qvtest {

namespace {

// Expected samples use G for a gap; NaN never compares equal, so sameSample in the test matches it
// with isnan rather than ==.
constexpr float G = NAN;  // a gap

// A logger's rows: "10:00:00,20.9,0.04" and on, `first` rows, then `dropouts` rows of the clock
// alone (the sensor gave nothing), then `after` rows more.
std::string loggerRows(int first, int dropouts, int after) {
  std::string t;
  for (int k = 0; k < first + dropouts + after; ++k) {
    // Seconds are padded to two digits, so k = 7 gives "10:00:07" and k = 12 gives "10:00:12".
    // Past k = 59 the text is no longer a real clock, so the three counts together must stay at 60
    // or below.
    const std::string clock = "10:00:" + std::string(k < 10 ? "0" : "") + std::to_string(k);
    // Dropout rows keep only the clock, followed by two empty fields. Other rows carry O2 as "20."
    // plus (90 − k) and CO2 as "0.0" plus (k mod 10), so k = 3 writes "10:00:03,20.87,0.03".
    t += clock + (k >= first && k < first + dropouts ? ",," : ",20." + std::to_string(90 - k) + ",0.0" + std::to_string(k % 10)) + "\n";
  }
  return t;
}

// Expected O2 column of loggerRows. It runs the same "20." + (90 − k) text through std::stof, so
// each value is the float nearest that decimal, and it puts G in the dropout rows.
std::vector<float> loggerO2(int first, int dropouts, int after) {
  std::vector<float> v;
  for (int k = 0; k < first + dropouts + after; ++k)
    v.push_back(k >= first && k < first + dropouts ? G : std::stof("20." + std::to_string(90 - k)));
  return v;
}

// A header of `n` lines "key k: value", as some loggers write their settings.
std::string settingsLines(int n) {
  std::string t;
  // Line k reads "setting k: 7k units", so k = 3 gives "setting 3: 21 units". The lines hold
  // digits and a colon but no comma, so none of them shares the field count of the "t,O2" table
  // that follows.
  for (int k = 1; k <= n; ++k) t += "setting " + std::to_string(k) + ": " + std::to_string(k * 7) + " units\n";
  return t;
}

// German whole numbers with thousands points: 1.412, 1.411 ... in rows 0 to n - 1, but for one
// row whose number only a thousands point reads (1.234.567).
constexpr int kDecidingRow = 20;
// n must exceed kDecidingRow for the deciding row to appear. Up to n = 313, each 412 − k keeps
// three digits after the point, as a thousands group needs; row 39, for example, writes
// "39;1.373". The header "Zeit;Anzahl" gives the semicolon layout.
std::string germanCounts(int n) {
  std::string t = "Zeit;Anzahl\n";
  for (int k = 0; k < n; ++k)
    t += std::to_string(k) + (k == kDecidingRow ? ";1.234.567" : ";1." + std::to_string(412 - k)) + "\n";
  return t;
}

// Expected Anzahl column under the thousands reading: 1412 − k (1373 in row 39), and 1234567 in
// the deciding row. All are whole numbers below 2^24, so each is exact as a float.
std::vector<float> germanCountValues(int n) {
  std::vector<float> v;
  for (int k = 0; k < n; ++k) v.push_back(k == kDecidingRow ? 1234567.0f : float(1412 - k));
  return v;
}

// Expected Zeit column of germanCounts: row k holds k.
std::vector<float> counting(int n) {
  std::vector<float> v;
  for (int k = 0; k < n; ++k) v.push_back(float(k));
  return v;
}

}  // namespace

// Starts with the bytes FF FE, the little-endian byte-order mark, then writes each code point of
// the UTF-8 input as 16-bit units, low byte first. Code points below 0x10000 take one unit; higher
// ones become a surrogate pair built from the 20 bits left after subtracting 0x10000.
std::string utf16le(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  qv::rt::forEachCodePoint(utf8, [&](char32_t c) {
    auto unit = [&](uint32_t u) { out += char(u & 0xFF), out += char(u >> 8); };
    if (c < 0x10000) {
      unit(uint32_t(c));
    } else {
      // For U+1F600: 0x1F600 − 0x10000 = 0xF600. The high unit is 0xD800 + (0xF600 >> 10) =
      // 0xD83D, and the low unit is 0xDC00 + (0xF600 & 0x3FF) = 0xDE00.
      unit(0xD800 + ((uint32_t(c) - 0x10000) >> 10));
      unit(0xDC00 + ((uint32_t(c) - 0x10000) & 0x3FF));
    }
  });
  return out;
}

// Bytes are replaced by their UTF-8 form only when utf8FromUtf16 returns a value; otherwise they
// pass unchanged. The preview, the default request built from it, and stageImport all see the same
// decoded bytes.
qv::ImportResult importedAsTheWindowOffers(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  if (auto decoded = qv::utf8FromUtf16(bytes)) bytes = *decoded;
  const qv::ImportPreview p = qv::previewImport(bytes);
  return qv::stageImport(bytes, qv::defaultImportRequest(p));
}

std::string windowDiffersFromImport(std::span<const uint8_t> bytes, const qv::ImportPreview& p,
                                    const qv::ImportRequest& r, const qv::ImportResult& got) {
  // What the window names of the lines it read from the first data line on, and what the import did
  // with them.
  const qv::ImportNotes notes = qv::importNotes(bytes, p, r);
  // Keeps the entries whose line lies from r.firstDataLine through p.scannedLines. The generic
  // lambda serves left-out lines, damaged lines and clock steps alike, since each has a line
  // member, and it returns a vector of the type it was given.
  auto read = [&](const auto& lines) {
    std::decay_t<decltype(lines)> out;
    for (const auto& l : lines)
      if (l.line >= r.firstDataLine && l.line <= p.scannedLines) out.push_back(l);
    return out;
  };
  const std::vector<qv::LeftOutLine> named = read(notes.leftOut), left = read(got.leftOut);
  // The three lists are compared in turn, and the first that disagrees is returned. Its message is
  // built from leftOutText, damagedText or clockStepsText of both sides, so later differences go
  // unreported.
  if (named != left)
    return "the window names \"" + qv::leftOutText(named, int64_t(named.size())) + "\", the import left out \"" +
           qv::leftOutText(left, int64_t(left.size())) + "\"";
  const std::vector<qv::DamagedLine> shown = read(notes.damaged), damaged = read(got.damaged);
  if (shown != damaged)
    return "the window names \"" + qv::damagedText(shown, int64_t(shown.size()), r.tableFields) +
           "\", the import read \"" + qv::damagedText(damaged, int64_t(damaged.size()), r.tableFields) + "\"";
  const std::vector<qv::ClockStep> steps = read(notes.clockSteps), stepped = read(got.clockSteps);
  if (steps != stepped)
    return "the window names \"" + qv::clockStepsText(steps, int64_t(steps.size())) + "\", the import \"" +
           qv::clockStepsText(stepped, int64_t(stepped.size())) + "\"";
  // A refused import has no file, so once the notes agree there is nothing more to compare.
  if (!got.file) return {};
  const qv::DataFile& f = *got.file;
  // heads is indexed from 0 by column − 1, while r.load, the labels and the channels are indexed
  // from 1. The loop stops at p.columns or at the end of r.load, whichever comes first.
  const std::vector<qv::ColumnHead> heads = qv::columnHeads(bytes, r, p.columns);
  int channel = 0;
  for (int column = 1; column <= p.columns && size_t(column) < r.load.size(); ++column) {
    if (!r.load[size_t(column)]) continue;
    // channel counts only loaded columns, so when column 1 is not loaded, column 2 fills channel
    // 1.
    ++channel;
    const qv::ColumnHead& h = heads[size_t(column) - 1];
    const std::string label = qv::rt::trimRight(f.meta.labels[size_t(channel)]);
    // The caption is fitted to 30 characters and trimmed on the right before the comparison, so a
    // longer caption is checked only as far as fitChars keeps it.
    if (qv::rt::trimRight(qv::rt::fitChars(h.caption, 30)) != label)
      return "column " + std::to_string(column) + " captioned \"" + h.caption + "\", its channel named \"" + label +
             "\"";
    // Once any cell was text, no column's value strip is checked; its caption still is.
    if (!got.textCells.empty()) continue;
    std::string values;
    // Takes entries 0 to 2, or fewer when nCases is smaller, because k ≤ nCases: with nCases 1,
    // only entries 0 and 1 are shown. Each entry is written in std::to_chars's shortest form, NaN
    // as "NaN", joined by two blanks, so 20.95f, 20.94f and 20.92f give "20.95  20.94  20.92".
    for (int32_t k = 0; k <= f.nCases && k < 3; ++k) {
      const float v = f.channels[size_t(channel)][size_t(k)];
      char buf[32];
      const std::string shown = std::isnan(v) ? "NaN" : std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
      values += (k ? "  " : "") + shown;
    }
    if (values != h.values)
      return "column " + std::to_string(column) + " shows \"" + h.values + "\" over its box, its channel begins \"" +
             values + "\"";
  }
  return {};
}

const std::vector<ForeignFile>& foreignFiles() {
  // Each entry gives its tool, a file name, the bytes, the separator and decimal-comma setting
  // that layout detection must find, and the channels in load order. The two entries that have one
  // also give the expected warning. Columns the default request leaves unloaded, such as R's row
  // names, text notes and times of day, have no expected channel, so the test's channel count
  // checks their absence too. Entries with kSingleBlank treat two blanks around an empty field as
  // a gap, while ' ' entries let runs of blanks align columns.
  static const std::vector<ForeignFile> files = {
      {"R write.table, its defaults: blanks between the fields, quoted names, row names under a "
       "header one field shorter",
       "table.txt",
       "\"time_s\" \"O2 (%)\" \"CO2 (%)\"\n\"1\" 0 20.95 0.04\n\"2\" 1 20.94 NA\n\"3\" 2 20.92 0.05\n",
       ' ', false,
       {{"time_s", {0, 1, 2}}, {"O2 (%)", {20.95f, 20.94f, 20.92f}}, {"CO2 (%)", {0.04f, G, 0.05f}}}},
      {"R write.table with sep = \",\": row names, a header one field shorter",
       "table.csv",
       "\"time_s\",\"O2 (%)\"\n\"1\",0,20.95\n\"2\",1,20.94\n\"3\",2,NA\n",
       ',', false,
       {{"time_s", {0, 1, 2}}, {"O2 (%)", {20.95f, 20.94f, G}}}},
      {"R write.csv: row names under \"\", a text column with a comma in a cell",
       "write.csv.csv",
       "\"\",\"time_s\",\"O2 (%)\",\"note\"\n\"1\",0,20.95,\"ok\"\n\"2\",1,NA,\"door, open\"\n\"3\",2,20.92,\"ok\"\n",
       ',', false,
       {{"time_s", {0, 1, 2}}, {"O2 (%)", {20.95f, G, 20.92f}}}},
      {"R write.csv2: semicolons, decimal commas, row names",
       "write.csv2.csv",
       "\"\";\"time_s\";\"O2 (%)\"\n\"1\";0;20,95\n\"2\";0,5;NA\n\"3\";1;20,92\n",
       ';', true,
       {{"time_s", {0, 0.5f, 1}}, {"O2 (%)", {20.95f, G, 20.92f}}}},
      {"R write.csv: a text column ending in NA",
       "write.csv_note.csv",
       "\"\",\"t\",\"note\",\"v\"\n\"1\",0,\"ok\",1.5\n\"2\",1,\"door, open\",NA\n\"3\",2,\"a;b\",-2\n\"4\",3,NA,0\n",
       ',', false,
       {{"t", {0, 1, 2, 3}}, {"v", {1.5f, G, -2, 0}}}},
      {"R write.table, its defaults: a quote in a name written \\\"",
       "escaped.txt",
       "\"time_s\" \"say \\\"hi\\\"\"\n\"1\" 0 -0.5\n\"2\" 1 NA\n\"3\" 2 -1\n",
       ' ', false,
       {{"time_s", {0, 1, 2}}, {"say \"hi\"", {-0.5f, G, -1}}}},
      {"readr write_csv: NA for a gap",
       "readr.csv",
       "time_s,O2,CO2\n0,20.95,0.04\n1,NA,0.05\n2,20.92,NA\n",
       ',', false,
       {{"time_s", {0, 1, 2}}, {"O2", {20.95f, G, 20.92f}}, {"CO2", {0.04f, 0.05f, G}}}},
      {"readr write_csv of a matrix: the columns named by their numbers, unquoted",
       "matrix.csv",
       "1,2,3\n20.95,0.04,24.5\n20.94,0.05,24.6\n20.92,0.06,24.6\n",
       ',', false,
       {{"1", {20.95f, 20.94f, 20.92f}}, {"2", {0.04f, 0.05f, 0.06f}}, {"3", {24.5f, 24.6f, 24.6f}}}},
      {"pandas to_csv with its index: a missing value written as nothing, a column starting empty",
       "frame.csv",
       ",time_s,O2,CO2\n0,0.0,20.95,\n1,1.0,20.94,\n2,2.0,20.92,0.05\n3,3.0,,0.06\n",
       ',', false,
       {{"time_s", {0, 1, 2, 3}}, {"O2", {20.95f, 20.94f, 20.92f, G}}, {"CO2", {G, G, 0.05f, 0.06f}}}},
      {"pandas to_csv of a frame made from an array: columns named 0, 1, 2 after the index's empty name",
       "array.csv",
       ",0,1,2\n0,0.0,20.95,0.04\n1,1.0,20.94,0.05\n2,2.0,20.92,0.06\n",
       ',', false,
       {{"0", {0, 1, 2}}, {"1", {20.95f, 20.94f, 20.92f}}, {"2", {0.04f, 0.05f, 0.06f}}}},
      {"pandas to_csv of a part of a frame: its index counts on from 100",
       "slice.csv",
       ",t,O2\n100,50.0,19.95\n101,50.5,19.939999999999998\n102,51.0,19.93\n",
       ',', false,
       {{"t", {50, 50.5f, 51}}, {"O2", {19.95f, 19.94f, 19.93f}}}},
      {"pandas to_csv(sep=\" \"): a missing value written as nothing between two blanks",
       "frame.txt",
       "time_s \"O2 (%)\" late\n0.0 20.95 \n0.5  1.0\n1.0 20.93 2.0\n",
       qv::textfields::kSingleBlank, false,
       {{"time_s", {0, 0.5f, 1}}, {"O2 (%)", {20.95f, G, 20.93f}}, {"late", {G, 1, 2}}}},
      {"pandas to_csv(index=False) of a frame made from an array",
       "array_noindex.csv",
       "0,1\n0.0,20.95\n1.0,20.94\n2.0,20.92\n",
       ',', false,
       {{"0", {0, 1, 2}}, {"1", {20.95f, 20.94f, 20.92f}}}},
      {"LibreOffice in English: a text column, a cell holding the separator quoted",
       "calc_en.csv",
       "Time,O2 %,Note\n0,20.95,ok\n1,20.94,\"calibrated, span\"\n2,20.92,\n",
       ',', false,
       {{"Time", {0, 1, 2}}, {"O2 %", {20.95f, 20.94f, 20.92f}}}},
      {"LibreOffice in English, numbers saved as shown: thousands groups in quoted cells",
       "calc_en_grouped.csv",
       "\"Zeit\",\"O2 %\",\"Z\xC3\xA4hler\",\"W\xC3\xA4rme\"\n0,20.95,\"9,990.00\",0.00\n"
       "0.5,20.949,\"9,993.25\",\"-1,234.50\"\n1,20.948,\"9,996.50\",\"-2,469.00\"\n",
       ',', false,
       {{"Zeit", {0, 0.5f, 1}}, {"O2 %", {20.95f, 20.949f, 20.948f}}, {"Z\xC3\xA4hler", {9990, 9993.25f, 9996.5f}},
        {"W\xC3\xA4rme", {0, -1234.5f, -2469}}}},
      {"LibreOffice in French, numbers saved as shown: thousands groups after a no-break space",
       "calc_fr.csv",
       "Zeit;O2 %;Z\xC3\xA4hler;W\xC3\xA4rme\n0;20,95;9\xC2\xA0" "990,00;0,00\n"
       "0,5;20,949;9\xC2\xA0" "993,25;-1\xC2\xA0" "234,50\n1;20,948;9\xC2\xA0" "996,50;-2\xC2\xA0" "469,00\n",
       ';', true,
       {{"Zeit", {0, 0.5f, 1}}, {"O2 %", {20.95f, 20.949f, 20.948f}}, {"Z\xC3\xA4hler", {9990, 9993.25f, 9996.5f}},
        {"W\xC3\xA4rme", {0, -1234.5f, -2469}}}},
      {"LibreOffice in Swiss German, numbers saved as shown: thousands groups after an apostrophe",
       "calc_ch.csv",
       "Zeit;O2 %;Z\xC3\xA4hler;W\xC3\xA4rme\n0;20.95;9'990.00;0.00\n0.5;20.949;9'993.25;-1'234.50\n"
       "1;20.948;9'996.50;-2'469.00\n",
       ';', false,
       {{"Zeit", {0, 0.5f, 1}}, {"O2 %", {20.95f, 20.949f, 20.948f}}, {"Z\xC3\xA4hler", {9990, 9993.25f, 9996.5f}},
        {"W\xC3\xA4rme", {0, -1234.5f, -2469}}}},
      {"LibreOffice in German, comma chosen as the separator: decimal commas in quoted cells",
       "calc_de_comma.csv",
       "Zeit,O2 %,Temp \xC2\xB0" "C\n0,\"20,95\",\"24,5\"\n1,\"20,94\",25\n2,\"20,92\",\"24,5\"\n",
       ',', true,
       {{"Zeit", {0, 1, 2}}, {"O2 %", {20.95f, 20.94f, 20.92f}}, {"Temp \xC2\xB0" "C", {24.5f, 25, 24.5f}}}},
      {"LibreOffice in German, its semicolons: thousands groups with the decimal comma",
       "calc_de.csv",
       "Zeit;O2 %;Z\xC3\xA4hler\n0;20,95;10.000\n1;20,94;12.500\n2;20,92;1.234,5\n",
       ';', true,
       {{"Zeit", {0, 1, 2}}, {"O2 %", {20.95f, 20.94f, 20.92f}}, {"Z\xC3\xA4hler", {10000, 12500, 1234.5f}}}},
      {"a logger's file: \"sep=;\", title lines holding commas, a time of day, decimal commas",
       "logger.csv",
       "sep=;\nLogger 7 export, run 2\nDevice: RX-100, serial 4711\nZeit;O2 %;Temp\n10:00:00;20,95;24,5\n"
       "10:00:01;20,94;24,5\n10:00:02;20,92;24,6\n",
       ';', true,
       {{"O2 %", {20.95f, 20.94f, 20.92f}}, {"Temp", {24.5f, 24.5f, 24.6f}}}},
      {"a logger's space-separated file: comment lines above the names, one of a field for each column",
       "comments.txt",
       "# Logger 3, space separated\n# started 2024-05-01 10:00\ntime O2 CO2 temp\n0 20.95 0.04 -3\n"
       "0.5 20.94 0.05 -2.999\n1 20.93 NA -2.998\n",
       ' ', false,
       {{"time", {0, 0.5f, 1}}, {"O2", {20.95f, 20.94f, 20.93f}}, {"CO2", {0.04f, 0.05f, G}},
        {"temp", {-3, -2.999f, -2.998f}}}},
      {"a data file for gnuplot: the names in a comment line",
       "plot.dat",
       "# t O2\n0 20.95\n1 20.94\n2 20.93\n",
       ' ', false,
       {{"t", {0, 1, 2}}, {"O2", {20.95f, 20.94f, 20.93f}}}},
      {"a semicolon csv with a time column and no \"sep=\" line",
       "times.csv",
       "Zeit;O2;CO2\n10:00:00;20,9;0,04\n10:00:01;20,8;0,05\n10:00:02;20,85;0,04\n",
       ';', true,
       {{"O2", {20.9f, 20.8f, 20.85f}}, {"CO2", {0.04f, 0.05f, 0.04f}}}},
      {"a logger's file of twelve header lines, German dates and times of day with points",
       "long_header.csv",
       "Logger RX-100\nSerial 4711\nFirmware 2.1\nInterval 1 s\nStart 01.05.2024 23:59:50\nSite lab 3\n"
       "Operator AB\nChannels 4\nCalibrated 30.04.2024\nNotes none\nUnits: -; s; %\n"
       "Datum;Zeit;O2;Temp\n01.05.2024;23:59:50.500;20,95;24,5\n01.05.2024;23:59:51.500;20,94;24,5\n"
       "01.05.2024;23:59:52.500;20,92;24,6\n",
       ';', true,
       {{"O2", {20.95f, 20.94f, 20.92f}}, {"Temp", {24.5f, 24.5f, 24.6f}}}},
      {"a comma csv with a TAB in one text cell",
       "tab_in_note.csv",
       "time,O2,note\n0,20.95,ok\n1,20.94,door\topen\n2,20.92,ok\n",
       ',', false,
       {{"time", {0, 1, 2}}, {"O2", {20.95f, 20.94f, 20.92f}}}},
      {"the program's own pair differences caption, a semicolon in it, in a comma csv",
       "pairs.csv",
       "time (seconds; P.D.) ,amplitude (P.D.) \n 1.5, 0.25\n 3, 0.5\n 4.5, 0.75\n",
       ',', false,
       {{"time (seconds; P.D.)", {1.5f, 3, 4.5f}}, {"amplitude (P.D.)", {0.25f, 0.5f, 0.75f}}}},
      {"columns aligned with blanks",
       "aligned.txt",
       "  time     O2    CO2\n   0.0  20.95   0.04\n   1.0  20.94   0.05\n   2.0  20.92     NA\n",
       ' ', false,
       {{"time", {0, 1, 2}}, {"O2", {20.95f, 20.94f, 20.92f}}, {"CO2", {0.04f, 0.05f, G}}}},
      {"a spreadsheet's \"Unicode text\": UTF-16 behind its byte-order mark, TABs",
       "unicode.txt",
       utf16le("time\tO2 %\tTemp \u00B0C\r\n0\t20.95\t24.5\r\n1\t20.94\t24.5\r\n2\t20.92\t24.6\r\n"),
       '\t', false,
       {{"time", {0, 1, 2}}, {"O2 %", {20.95f, 20.94f, 20.92f}}, {"Temp \u00B0C", {24.5f, 24.5f, 24.6f}}}},
      {"the last line shown all negative",
       "negative.csv",
       "dT1,dT2\n0.5,0.25\n-0.1,-0.2\n-0.3,-0.4\n",
       ',', false,
       {{"dT1", {0.5f, -0.1f, -0.3f}}, {"dT2", {0.25f, -0.2f, -0.4f}}}},
      {"pandas to_csv(index=False) of a row holding only gaps",
       "gap_row.csv",
       "t,O2,CO2\n0,20.95,0.04\n,,\n2,20.92,0.05\n",
       ',', false,
       {{"t", {0, G, 2}}, {"O2", {20.95f, G, 20.92f}}, {"CO2", {0.04f, G, 0.05f}}}},
      {"a number column holding \"---\" in its first row",
       "dashes.csv",
       "t,O2\n0,---\n1,20.94\n2,20.92\n",
       ',', false,
       {{"t", {0, 1, 2}}, {"O2", {G, 20.94f, 20.92f}}},
       {"1 cell was not a number and will be a gap:", "column 2 (1)."}},
      {"the program's own csv, Inf in its first row",
       "own_inf.csv",
       "O2,CO2\nInf, 0.04\n 20.94, 0.05\n 20.92, 0.06\n",
       ',', false,
       {{"O2", {INFINITY, 20.94f, 20.92f}}, {"CO2", {0.04f, 0.05f, 0.06f}}}},
      {"a German column mixing thousands groups and decimal points",
       "mixed_points.csv",
       "Zeit;Anzahl;O2\n0;1.234;20,95\n1;20.5;20,94\n2;1.250;20,92\n",
       ';', true,
       {{"Zeit", {0, 1, 2}}, {"Anzahl", {1234, 20.5f, 1250}}, {"O2", {20.95f, 20.94f, 20.92f}}},
       {"Column 2 reads a point both ways with the decimal comma:",
        "as a thousands mark (1.234 as 1234) and as a decimal point (20.5 as 20.5)."}},
      {"the program's own csv of one channel: each number behind the blank the number text puts in front",
       "own_one.csv",
       "O2\n 20.9\n 20.85\n 20.8\n",
       ',', false,
       {{"O2", {20.9f, 20.85f, 20.8f}}}},
      {"pandas to_csv(sep=\" \") of a frame whose first value is missing: a blank in front of the row",
       "first_missing.txt",
       "time_s O2 late\n0.0 20.95 1.0\n 20.94 1.5\n1.0 20.93 2.0\n",
       qv::textfields::kSingleBlank, false,
       {{"time_s", {0, G, 1}}, {"O2", {20.95f, 20.94f, 20.93f}}, {"late", {1, 1.5f, 2}}}},
      {"a logger's dropout: rows of the clock alone in the middle of the data",
       "dropout.csv",
       "time,O2,CO2\n" + loggerRows(15, 3, 6),
       ',', false,
       {{"O2", loggerO2(15, 3, 6)}, {"CO2", [] {
          // CO2 of the dropout entry, 24 = 15 + 3 + 6 rows, kept in step with loggerRows(15, 3,
          // 6). It holds G in rows 15 to 17, and elsewhere std::stof of the "0.0" + (k mod 10)
          // text, so row 13 gives 0.03f.
          std::vector<float> v;
          for (int k = 0; k < 24; ++k) v.push_back(k >= 15 && k < 18 ? G : std::stof("0.0" + std::to_string(k % 10)));
          return v;
        }()}}},
      {"a logger's warm-up: rows of the clock alone at the start",
       "warm_up.csv",
       "time,O2\n10:00:00,\n10:00:01,\n10:00:02,20.9\n10:00:03,20.8\n",
       ',', false,
       {{"O2", {G, G, 20.9f, 20.8f}}}},
      {"the program's own csv of a recording whose first cases are gaps",
       "own_gaps.csv",
       "O2,CO2\nNaN,NaN\nNaN,NaN\n 20.9, 0.04\n 20.8, 0.05\n",
       ',', false,
       {{"O2", {G, G, 20.9f, 20.8f}}, {"CO2", {G, G, 0.04f, 0.05f}}}},
      {"the program's own csv of one channel whose first cases are gaps",
       "own_one_gaps.csv",
       "O2\nNaN\nNaN\n 20.9\n 20.8\n",
       ',', false,
       {{"O2", {G, G, 20.9f, 20.8f}}}},
      {"a device's key/value lines above the names",
       "key_value.csv",
       "Device,OXY-1\nSerial,SN1234\nDate,2024-05-01\ntime_s,O2 (%)\n0,20.9\n1,20.8\n2,20.7\n",
       ',', false,
       {{"time_s", {0, 1, 2}}, {"O2 (%)", {20.9f, 20.8f, 20.7f}}}},
      {"a title line with as many fields as the data above the names",
       "title.csv",
       "Run 3, subject A\ntime,O2\n0,20.9\n1,20.8\n2,20.7\n",
       ',', false,
       {{"time", {0, 1, 2}}, {"O2", {20.9f, 20.8f, 20.7f}}}},
      {"a TAB file under a comment line of as many words as the data have columns",
       "comment_tab.txt",
       "# started 10:00\ntime\tO2\tCO2\n0\t20.9\t0.04\n1\t20.8\t0.05\n2\t20.7\t0.06\n",
       '\t', false,
       {{"time", {0, 1, 2}}, {"O2", {20.9f, 20.8f, 20.7f}}, {"CO2", {0.04f, 0.05f, 0.06f}}}},
      {"LibreOffice in English, whole numbers saved as shown: thousands commas in quoted cells, no decimal point",
       "calc_en_counts.csv",
       "Time,Count\n0,\"1,250\"\n1,\"1,300\"\n2,\"1,275\"\n",
       ',', false,
       {{"Time", {0, 1, 2}}, {"Count", {1250, 1300, 1275}}}},
      {"LibreOffice in English: thousands groups quoted in the first rows, plain numbers below",
       "calc_en_first_grouped.csv",
       "t,W\n0,\"1,020.50\"\n1,\"1,010.25\"\n2,998.75\n3,990.5\n",
       ',', false,
       {{"t", {0, 1, 2, 3}}, {"W", {1020.5f, 1010.25f, 998.75f, 990.5f}}}},
      {"LibreOffice in German, whole numbers saved as shown: thousands points, no decimal comma",
       "calc_de_counts.csv",
       germanCounts(40),
       ';', true,
       {{"Zeit", counting(40)}, {"Anzahl", germanCountValues(40)}}},
      {"LibreOffice in French saved in its code page: thousands after the byte A0",
       "calc_fr_1252.csv",
       "Zeit;Z\xE4hler\n0;9\xA0" "990,00\n1;9\xA0" "993,25\n2;10\xA0" "001,5\n",
       ';', true,
       {{"Zeit", {0, 1, 2}}, {"Z\xC3\xA4hler", {9990, 9993.25f, 10001.5f}}}},
      {"a logger's header of 120 settings lines",
       "long_settings.csv",
       settingsLines(120) + "t,O2\n0,20.9\n1,20.8\n2,20.7\n",
       ',', false,
       {{"t", {0, 1, 2}}, {"O2", {20.9f, 20.8f, 20.7f}}}},
      {"comment lines holding numbers above a space-separated table",
       "numbered_comments.txt",
       "# 2024 05 01\n# 10 Hz 3\nt O2 CO2\n0 20.9 0.04\n1 20.8 0.05\n2 20.7 0.06\n",
       ' ', false,
       {{"t", {0, 1, 2}}, {"O2", {20.9f, 20.8f, 20.7f}}, {"CO2", {0.04f, 0.05f, 0.06f}}}},
      {"a comment line inside the data",
       "inner_comment.csv",
       "t,O2\n0,20.9\n1,20.8\n# door opened\n2,20.7\n3,20.6\n",
       ',', false,
       {{"t", {0, 1, 2, 3}}, {"O2", {20.9f, 20.8f, 20.7f, 20.6f}}}},
      {"a note with an unquoted comma in the first data line",
       "note_comma.csv",
       "time,O2,note\n0,20.9,door, open\n1,20.8,ok\n2,20.7,ok\n",
       ',', false,
       {{"time", {0, 1, 2}}, {"O2", {20.9f, 20.8f, 20.7f}}}},
      {"a logger's status column without a name",
       "status.csv",
       "time,O2\n0,20.9,OK\n1,20.8,OK\n2,20.7,OK\n",
       ',', false,
       {{"time", {0, 1, 2}}, {"O2", {20.9f, 20.8f, 20.7f}}}},
      {"sodium, Na, named alone",
       "sodium.csv",
       "Na\n140.2\n141\n139.8\n",
       ',', false,
       {{"Na", {140.2f, 141, 139.8f}}}},
      {"a label line of empty names",
       "empty_names.csv",
       ",,\n1,2,3\n4,5,6\n7,8,9\n",
       ',', false,
       {{"", {1, 4, 7}}, {"", {2, 5, 8}}, {"", {3, 6, 9}}}},
      {"R write.table(quote = FALSE) of a frame whose row names are words",
       "rownames.txt",
       "O2 CO2\ns1 20.9 0.04\ns2 20.8 NA\ns3 20.7 0.06\n",
       ' ', false,
       {{"O2", {20.9f, 20.8f, 20.7f}}, {"CO2", {0.04f, G, 0.06f}}}},
      {"a logger's file cut off in its last line, the power gone: the field it stopped in is no value",
       "cut.csv",
       "t,O2\n0,20.9\n1,20.8\n2,20.7\n3",
       ',', false,
       {{"t", {0, 1, 2, G}}, {"O2", {20.9f, 20.8f, 20.7f, G}}}},
      {"a logger's event line among its rows: a name in the clock column, a count in the note column",
       "event.csv",
       "time,O2,note\n10:00:00,20.9,ok\n10:00:01,20.8,ok\nCalibration,,2\n10:00:02,20.7,ok\n10:00:03,20.6,ok\n"
       "10:00:04,20.5,ok\n",
       ',', false,
       {{"O2", {20.9f, 20.8f, 20.7f, 20.6f, 20.5f}}}},
      {"pandas to_csv(sep=\" \") of a frame with a column of gaps only",
       "gap_column.txt",
       "a b c\n1.0  3.0\n2.0  4.0\n3.0  5.0\n",
       qv::textfields::kSingleBlank, false,
       {{"a", {1, 2, 3}}, {"b", {G, G, G}}, {"c", {3, 4, 5}}}},
  };
  return files;
}

}  // namespace qvtest
