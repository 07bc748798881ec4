// The table a delimited text holds, chosen by its consistency: the shapes of its cells, and the
// separator, decimal mark, first data line, names and lines left out of files that rules alone
// read wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/table_choice.h"
#include "formats/text_fields.h"
#include "runtime/utf8.h"

namespace qv {
namespace {

// Copies the text's bytes unchanged. chooseTable, previewImport and stageImport all take bytes.
std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Each cell text is judged alone. "1.412" is Either because grouping point and decimal point both
// read it. "1,250.5" is PointOnly since a comma before a point can only group. "1.234.567" is
// CommaOnly since two points can only group.
TEST(TableChoice, CellShapes) {
  const struct {
    const char* text;
    Marks marks;
    bool time, date, unit;
  } cases[] = {
      {"20.5", Marks::PointOnly, false, false, false},     {"20,9", Marks::CommaOnly, false, false, false},
      {"1.412", Marks::Either, false, false, false},       {"\"1,250\"", Marks::Either, false, false, false},
      {"1,250.5", Marks::PointOnly, false, false, false},  {"1.234,5", Marks::CommaOnly, false, false, false},
      {"1.234.567", Marks::CommaOnly, false, false, false}, {"0.040", Marks::PointOnly, false, false, false},
      {"9'990.00", Marks::PointOnly, false, false, false}, {"9\xC2\xA0" "990", Marks::None, false, false, false},
      {"1234", Marks::None, false, false, false},          {"10:00:12", Marks::None, true, false, false},
      {"23:59:50.500", Marks::None, true, false, false},   {"10:00 PM", Marks::None, true, false, false},
      {"2024-05-01", Marks::None, false, true, false},     {"01.05.2024", Marks::None, false, true, false},
      {"05/14/24", Marks::None, false, true, false},       {"2024-05-01T10:00:00Z", Marks::None, false, true, false},
      {"1.2.3", Marks::None, false, false, false},         {"%", Marks::None, false, false, true},
      {"ml/min", Marks::None, false, false, true},         {"(s)", Marks::None, false, false, true},
      {"umol m-2 s-1", Marks::None, false, false, true},   {"hh:mm:ss", Marks::None, false, false, true},
      {"O2", Marks::None, false, false, false},            {"time_s", Marks::None, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(marksOf(c.text), c.marks) << c.text;
    EXPECT_EQ(timeOfDayText(c.text), c.time) << c.text;
    EXPECT_EQ(dateText(c.text), c.date) << c.text;
    EXPECT_EQ(unitText(c.text), c.unit) << c.text;
  }
  // A leading '#' marks a comment even after blanks. Lines of spreadsheet error cells such as #N/A
  // or #DIV/0! are not comments, and a '#' after text starts nothing.
  EXPECT_TRUE(commentLine("  # started 10:00"));
  EXPECT_TRUE(commentLine("#t O2"));
  EXPECT_FALSE(commentLine("#N/A,#N/A"));
  EXPECT_FALSE(commentLine("#DIV/0!;1"));
  EXPECT_FALSE(commentLine("time # O2"));
}

TEST(TableChoice, TheTableTheFileHolds) {
  const struct {
    const char* what;
    std::string text;
    char separator;
    bool decimalComma;
    int firstDataLine, labelLine;
    std::vector<LeftOutLine> leftOut = {};
  } cases[] = {
      {"a TAB file whose cells hold blanks: not a table of more columns cut at the blanks too",
       "when\tO2 (%)\n2024-05-01 10:00:00\t20.9\n2024-05-01 10:00:01\t20.8\n2024-05-01 10:00:02\t20.7\n", '\t', false,
       2, 1},
      {"one column of decimal commas under a name of none: not two columns of whole numbers",
       "Wert\n20,9\n20,8\n20,75\n", ';', true, 2, 1},
      {"a repeated line of names among the rows is left out",
       "t,O2\n0,20.9\n1,20.8\nt,O2\n2,20.7\n3,20.6\n", ',', false, 2, 1, {{4, LeftOutLine::Why::Names}}},
      {"a row above a line of text that no row lies above is left out with it",
       "Run 3\n0,20.9\nPaused\nt,O2\n1,20.8\n2,20.7\n3,20.6\n", ',', false, 5, 4},
      {"pandas' columns of two levels: the lower names the columns",
       ",O2,CO2\n,mean,mean\n0,20.9,0.04\n1,20.8,0.05\n2,20.7,0.06\n", ',', false, 3, 2},
      {"a short TAB file whose last three rows are damaged, each otherwise: the rows above reach the end",
       "time\tO2 (%)\tnote\tCO2\n10:00:00\t20.95\tcalm, resting\t0.04\n10:00:05\t20.94\t\t0.05\n"
       "10:00:10\t20.93\tdoor opened\t0.04\n10:00:15\t20.92\t\t0.06\n10:00:20\t20.91\tcalm\t0.05\n"
       "10:00:25\t20.90calm\t0.05\n10:00:30\t20.89\t\tfan on\t0.04\t\n10:00:35\t20.8#8\t?\n",
       '\t', false, 2, 1},
      {"a damaged first row under names that hold blanks: a case of the data, not the names",
       "time O2 (%) CO2 (%)\n10:00:00 20.95\n10:00:05 20.94 0.04\n10:00:10 20.93 0.05\n10:00:15 20.92 0.04\n",
       ' ', false, 2, 1},
      {"units under the names in words",
       "time,O2,CO2\nsec,percent,ppm\n0,20.9,400\n1,20.8,401\n", ',', false, 3, 1, {{2, LeftOutLine::Why::Units}}},
      {"columns aligned with blanks, one row with TABs: a row as the import cuts it, at TABs too",
       "t O2 CO2\n0 20.9 0.04\n1\t20.8\t0.05\n2 20.7 0.06\n3 20.6 0.07\n", ' ', false, 2, 1},
      {"a spreadsheet's title row and empty row above the names: the empty row starts nothing",
       "Chamber 2 run,,\n,,\ntime,O2 (%),CO2 (%)\n10:00:00,20.95,0.04\n10:00:05,20.94,0.05\n10:00:10,20.93,0.06\n",
       ',', false, 4, 3},
      {"a one-field title above the names of a table whose first column is text",
       "Experiment 3\nphase,CO2,O2\nbaseline,412,20.95\nbaseline,413,20.94\nrest,420,20.90\nrest,421,20.89\n", ',',
       false, 3, 2},
      {"the same with semicolons", "Experiment 3\nphase;CO2;O2\nbaseline;412;20,95\nbaseline;413;20,94\nrest;420;20,9\n",
       ';', true, 3, 2},
      {"the same with TABs", "Experiment 3\nphase\tCO2\tO2\nbaseline\t412\t20.95\nbaseline\t413\t20.94\nrest\t420\t20.9\n",
       '\t', false, 3, 2},
      {"a pandas frame whose first row is missing: an empty row under the names starts the data",
       "a,b\n,\n1,2\n3,4\n5,6\n", ',', false, 2, 1},
      {"a line after the table is left out; a damaged row within it is a case",
       "t,O2\n0,20.9\n120.8\n2,20.7\n3,20.6\nExported 2024-05-01 by the logger\n", ',', false, 2, 1,
       {{6, LeftOutLine::Why::Text}}},
  };
  for (const auto& c : cases) {
    const TableChoice t = chooseTable(bytesOf(c.text));
    // Compared through separatorName, so a failure message names both separators.
    EXPECT_EQ(separatorName(t.layout.separator), separatorName(c.separator)) << c.what;
    EXPECT_EQ(t.layout.decimalComma, c.decimalComma) << c.what;
    EXPECT_EQ(t.firstDataLine, c.firstDataLine) << c.what;
    EXPECT_EQ(t.labelLine, c.labelLine) << c.what;
    // Left-out lines come from the import path (preview, default request, importNotes), not from
    // chooseTable. This checks that both agree on the same table.
    const ImportPreview p = previewImport(bytesOf(c.text));
    EXPECT_EQ(importNotes(bytesOf(c.text), p, defaultImportRequest(p)).leftOut, c.leftOut) << c.what;
  }
}

// A file quoted throughout (pandas' QUOTE_ALL) whose numbers are empty from the middle on, or
// grow to thousands written with the comma: its quoted numbers are numbers wherever the rows are
// empty, and the data begin under the names.
TEST(TableChoice, QuotedNumbersAreNumbersWhicheverRowsAreEmpty) {
  std::string empty = "\"time\",\"O2\"\n", thousands = "\"time\",\"count\"\n";
  for (int k = 0; k < 20; ++k) {
    // The O2 cells are 20.0 through 20.9 for rows 0–9, then empty quoted cells.
    empty += "\"" + std::to_string(k) + "\",\"" + (k < 10 ? "20." + std::to_string(k) : "") + "\"\n";
    // Counts 535–542 for rows 0–7, then "1,292" onward. The quotes keep the thousands comma from
    // cutting the field.
    thousands += "\"" + std::to_string(k) + "\",\"" + (k < 8 ? std::to_string(535 + k) : "1," + std::to_string(284 + k)) + "\"\n";
  }
  for (const std::string& text : {empty, thousands}) {
    const TableChoice t = chooseTable(bytesOf(text));
    EXPECT_EQ(t.firstDataLine, 2) << text;
    EXPECT_EQ(t.labelLine, 1) << text;
    const ImportPreview p = previewImport(bytesOf(text));
    EXPECT_TRUE(importNotes(bytesOf(text), p, defaultImportRequest(p)).leftOut.empty()) << text;
  }
}

// Single quotes a file writes round its notes throughout are its quote: the note's comma cuts no
// field, and the numbers after it stay in their columns.
TEST(TableChoice, ASingleQuoteTheFileUsesThroughoutIsItsQuote) {
  std::string text = "time,note,O2,CO2\n";
  for (int k = 0; k < 12; ++k)
    text += "10:00:" + std::string(k < 2 ? "0" : "") + std::to_string(5 * k) + ",'start, chamber " + std::to_string(k) +
            "',20.9" + std::to_string(k % 10) + ",0.0" + std::to_string(k % 10) + "\n";
  const TableChoice t = chooseTable(bytesOf(text));
  EXPECT_EQ(t.layout.separator, ',');
  EXPECT_EQ(t.layout.quote, '\'');
  EXPECT_EQ(t.columns, 4);
  const ImportPreview p = previewImport(bytesOf(text));
  const ImportResult got = stageImport(bytesOf(text), defaultImportRequest(p));
  ASSERT_TRUE(got.file) << got.refusal;
  // Of the four columns, only two become channels, the first being O2.
  ASSERT_EQ(got.file->nChannels, 2);
  EXPECT_EQ(rt::trimRight(got.file->meta.labels[1]), "O2");
  // Row k lands in entry k, so entry 11 holds the k = 11 values: "20.91" and "0.01".
  EXPECT_EQ(got.file->channels[1][11], 20.91f);
  EXPECT_EQ(got.file->channels[2][11], 0.01f);
  EXPECT_EQ(got.textCellCount(), 0);
}

// Numbers that read both ways in every line read first and spread over the file (German whole
// numbers of thousands, 1.412): the one line further on that reads only one way decides, and the
// window has nothing to say; without it, nothing decides and the window says which columns.
TEST(TableChoice, TheRestOfTheFileDecidesTheDecimalMark) {
  for (const bool deciding : {true, false}) {
    std::string text = "Zeit,Anzahl\n";
    // Every value has exactly three digits after the point, such as "3.205", so it reads either
    // way. With `deciding`, row 4500 instead holds "1.234,5", which only a decimal comma reads.
    for (int k = 0; k < 5000; ++k)
      text += std::to_string(k) + (deciding && k == 4500 ? ",\"1.234,5\"" : ",\"" + std::to_string(1 + k % 9) + "." +
                                                                          std::to_string(100 + k % 900) + "\"") +
              "\n";
    const TableChoice t = chooseTable(bytesOf(text));
    EXPECT_EQ(t.layout.separator, ',');
    EXPECT_EQ(t.layout.decimalComma, deciding);
    // Undecided columns are 1-based: column 2 is Anzahl.
    EXPECT_EQ(t.undecidedMarks, deciding ? std::vector<int>{} : std::vector<int>{2});
  }
}

}  // namespace
}  // namespace qv
