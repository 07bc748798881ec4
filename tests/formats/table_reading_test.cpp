// The one reading of a table, line by line, as a person meets its damaged files: a damaged row that
// holds words is a case of gaps at its place; a row with a field lost or added is read shifted
// nowhere, where the rows end with a separator or with a note; a stray quote swallows no rows; the
// clock places the cases (a line written twice, a clock astray, stepping back or jumping, a line
// without a clock, a last line cut short); the lines of a table of another shape are named. Each
// with the window's first choices, the window naming what the import does.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "damaged_tables.h"
#include "foreign_files.h"
#include "formats/text_import.h"

namespace qvtest {
namespace {

std::string clock(int seconds) { return loggerClock(seconds); }

// Twelve rows at 5 s under `names`, each written by `row`(k), row 6 (line 7, 10:00:25) `row6` where given.
template <class Row>
std::string rows(const std::string& names, Row&& row, const std::string& row6 = {}) {
  std::string t = names + "\n";
  for (int k = 0; k < 12; ++k) t += (k == 5 && !row6.empty() ? row6 : row(k)) + "\n";
  return t;
}
std::string o2(int k) { return "20." + std::to_string(95 - k); }
std::string co2(int k) { return "0.0" + std::to_string(4 + k % 6); }
// A note on two rows in three.
std::string noteRow(int k) { return clock(5 * k) + "," + o2(k) + "," + co2(k) + (k % 3 ? ",animal resting quietly" : ","); }
std::string notes(const std::string& row6) { return rows("time,O2 (%),CO2 (%),remark", noteRow, row6); }
std::string endingInSeparator(const std::string& row6) {
  return rows("time,O2 (%),CO2 (%)", [](int k) { return clock(5 * k) + "," + o2(k) + "," + co2(k) + ","; }, row6);
}
std::string plain(const std::string& row6) {
  return rows("time,O2 (%),CO2 (%)", [](int k) { return clock(5 * k) + "," + o2(k) + "," + co2(k); }, row6);
}

// Values as the reading shows them: shortest digits, "NaN" for a gap.
std::string shown(const std::vector<float>& values) {
  std::string out;
  for (float v : values) {
    char buf[32];
    out += (out.empty() ? "" : " ") +
           (std::isnan(v) ? std::string("NaN") : std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr));
  }
  return out;
}

// The O2 channel of the text as the window's first choices import it, and what the import names:
// the lines left out, the damaged lines, the clock's steps.
struct Read {
  std::string values, named;
};
Read imported(const std::string& text) {
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  const qv::ImportPreview p = qv::previewImport(bytes);
  const qv::ImportRequest r = qv::defaultImportRequest(p);
  const qv::ImportResult got = qv::stageImport(bytes, r);
  if (!got.file) return {"refused: " + got.refusal, {}};
  if (std::string differs = windowDiffersFromImport(bytes, p, r, got); !differs.empty()) return {differs, {}};
  Read read;
  // The channel captioned O2 (the first where none is).
  int channel = 1;
  for (int c = 1; c <= got.file->nChannels; ++c)
    if (got.file->meta.labels[size_t(c)].starts_with("O2")) channel = c;
  read.values = shown({got.file->channels[size_t(channel)].get(), got.file->channels[size_t(channel)].get() + got.file->nCases + 1});
  for (const std::string& s : {qv::leftOutText(got.leftOut, got.leftOutCount),
                               qv::damagedText(got.damaged, got.damagedCount, r.tableFields),
                               qv::clockStepsText(got.clockSteps, got.clockStepCount)})
    if (!s.empty()) read.named += (read.named.empty() ? "" : "; ") + s;
  return read;
}

// The twelve rows' O2, those of the rows given gaps.
std::vector<float> o2v(std::vector<int> gaps = {}) {
  std::vector<float> v;
  for (int k = 0; k < 12; ++k) v.push_back(std::find(gaps.begin(), gaps.end(), k) != gaps.end() ? NAN : std::stof(o2(k)));
  return v;
}
std::string o2s(std::vector<int> gaps = {}) { return shown(o2v(std::move(gaps))); }

struct Case {
  const char* what;
  std::string text, values, named;
};

void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = imported(c.text);
    EXPECT_EQ(r.values, c.values);
    EXPECT_EQ(r.named, c.named);
  }
}

TEST(TableReading, ADamagedRowIsACaseOfGapsAtItsPlaceWhateverWordsItHolds) {
  expectAll({
      {"a note table, a separator lost", notes("10:00:2520.90,0.09,animal resting quietly"), o2s({5}),
       "line 7: 3 fields where the table has 4: read as gaps"},
      {"a note table, a stray quote at the start", notes("\"10:00:25,20.90,0.09,animal resting quietly"), o2s({5}),
       "line 7: 1 field where the table has 4: read as gaps"},
      {"a note table, blanks for the separators", notes("10:00:25 20.90 0.09 animal resting quietly"), o2s({5}),
       "line 7: 1 field where the table has 4: read as gaps"},
      {"a note table, a field lost", notes("10:00:25,0.065,"), o2s({5}), "line 7: 3 fields where the table has 4: read as gaps"},
      {"a note table, a field added", notes("10:00:25,,20.90,0.09,animal resting quietly"), o2s({5}),
       "line 7: 5 fields where the table has 4: read as gaps"},
      {"two note columns, a field added",
       rows("time,O2 (%),CO2 (%),remark,place", [](int k) { return clock(5 * k) + "," + o2(k) + "," + co2(k) + ",resting,chamber 2"; },
            "10:00:25,,20.90,0.09,resting,chamber 2"),
       o2s({5}), "line 7: 6 fields where the table has 5: read as gaps"},
      {"rows ending in a separator, a note cut by a stray quote where a value is left empty",
       rows("time,description,remark,O2 (%),CO2 (%),",
            [](int k) { return clock(5 * k) + ",\"door opened, by tech\",," + o2(k) + "," + co2(k) + ","; },
            "10:00:25,\"\"door opened, by tech\",,20.90,,"),
       o2s({5}), "line 7: 7 fields where the table has 6: read as gaps"},
      {"rows ending in a separator, a field lost", endingInSeparator("10:00:25,0.065,"), o2s({5}),
       "line 7: 3 fields where the table has 4: read as gaps"},
      {"rows ending in a separator, a field added", endingInSeparator("10:00:25,,20.90,0.065,"), o2s({5}),
       "line 7: 5 fields where the table has 4: read as gaps"},
      {"the first data row damaged under the names",
       rows("time,O2 (%),CO2 (%),remark", [](int k) { return k ? noteRow(k) : ",10:00:00,20.95,0.04,empty chamber"; }),
       o2s({0}), "line 2: 5 fields where the table has 4: read as gaps"},
      {"a row of gaps with a note, no clock",
       "O2,CO2,note\n20.95,0.04,\n20.94,0.05,\n,,sensor check\n20.92,0.06,\n20.91,0.06,\n", "20.95 20.94 NaN 20.92 20.91",
       ""},
      {"TABs with decimal commas ending every row, one row of blanks",
       rows("O2\tCO2\t", [](int k) { return "20," + std::to_string(95 - k) + "\t0,0" + std::to_string(4 + k % 6) + "\t"; },
            "20,90 0,09 "),
       o2s({5}), "line 7: 1 field where the table has 3: read as gaps"},
  });
}

TEST(TableReading, AStrayQuoteSwallowsNoRows) {
  std::string thirty = "time,O2 (%),CO2 (%)\n";
  for (int k = 0; k < 30; ++k) thirty += std::string(k % 10 == 4 ? "\"" : "") + clock(5 * k) + ",20.5,0.05\n";
  std::string thirtyO2;
  for (int k = 0; k < 30; ++k) thirtyO2 += (k ? " " : "") + std::string(k % 10 == 4 ? "NaN" : "20.5");
  expectAll({
      {"a row ending in a quote above a note quoted further down",
       rows("time,O2 (%),CO2 (%),remark",
            [](int k) { return clock(5 * k) + "," + o2(k) + "," + co2(k) + (k == 3 ? ",\"" : k == 8 ? ",\"door opened by tech\"" : ","); }),
       o2s(), "line 5: a quote not closed: read as a row"},
      {"two damaged rows whose quotes would make one record of the table's count",
       rows("time,O2 (%),remark,CO2 (%)", [](int k) {
         return clock(5 * k) + "," + o2(k) + (k == 5 ? ",\"\"\"," : k == 6 ? ",\"\"door opened, by tech\"," : ",\"ok\",") + co2(k);
       }),
       o2s({5, 6}), "line 7: a quote not closed, 3 fields where the table has 4: read as gaps; line 8: 5 fields where the table has 4: read as gaps"},
      {"three rows starting with a stray quote", thirty, thirtyO2,
       "line 6: a quote not closed, 1 field where the table has 3: read as gaps; "
       "line 16: a quote not closed, 1 field where the table has 3: read as gaps; "
       "line 26: 1 field where the table has 3: read as gaps"},
      {"one quoted column, a quote doubled at a number's end", "\"O2\"\n\"20.90\"\n\"20.85\"\n\"20.80\"\"\n\"20.75\"\n\"20.70\"\n",
       "20.9 20.85 NaN 20.75 20.7", "line 4: a quote not closed: read as a row"},
  });
}

// Twelve rows at 5 s under an elapsed clock, then a last row whose clock reads `last`.
std::string elapsed(const std::string& last) {
  return rows("t (s),O2 (%),CO2 (%)", [](int k) { return std::to_string(5 * k) + "," + o2(k) + "," + co2(k); }) + last +
         ",20.80,0.05\n";
}

TEST(TableReading, TheClockPlacesTheCases) {
  auto replaced = [](int k, const std::string& line) {
    return rows("time,O2 (%),CO2 (%)", [&](int j) { return j == k ? line : clock(5 * j) + "," + o2(j) + "," + co2(j); });
  };
  const std::string row5 = clock(25) + "," + o2(5) + "," + co2(5);
  expectAll({
      {"a line written twice", plain(row5 + "\n" + row5), o2s(), "1 line left out: 8 repeated line"},
      {"a line whose clock is astray", plain(row5 + "\n" + clock(0) + ",20.50,0.05"), o2s(),
       "1 line left out: 8 no place; line 8: the clock reads 10:00:00, out of step after 10:00:25"},
      {"a line without a clock its neighbours step by one across", plain(row5 + "\n,20.50,0.05"), o2s(), "1 line left out: 8 no place"},
      {"a row without a clock where its neighbours leave it room", replaced(5, ",20.50,0.05"), [] {
         std::vector<float> v = o2v();
         v[5] = 20.5f;
         return shown(v);
       }(), ""},
      {"a logger restarted", rows("time,O2 (%),CO2 (%)", [](int k) { return clock(5 * (k >= 6 ? k - 6 : k)) + "," + o2(k) + "," + co2(k); }),
       o2s(), "line 8: the clock steps back from 10:00:25 to 10:00:00"},
      {"three samples the file lacks",
       rows("time,O2 (%),CO2 (%)", [](int k) { return clock(5 * k + (k >= 6 ? 15 : 0)) + "," + o2(k) + "," + co2(k); }),
       [] {
         std::vector<float> v = o2v();
         v.insert(v.begin() + 6, 3, NAN);
         return shown(v);
       }(),
       "line 8: the clock jumps from 10:00:25 to 10:00:45: 3 cases of gaps"},
      {"a run clock past 24:00:00", rows("run time,O2 (%),CO2 (%)", [](int k) {
         char at[16];
         const int s = 86375 + 5 * k;
         std::snprintf(at, sizeof at, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
         return at + ("," + o2(k)) + "," + co2(k);
       }), o2s(), ""},
      {"a damaged row's clock with a decimal comma",
       rows("Zeit;O2 (%);CO2 (%)", [](int k) { return clock(k / 2) + (k % 2 ? ",5" : ",0") + ";20," + std::to_string(95 - k) + ";0,05"; },
            "10:00:02,5;20,90;0,09;1"),
       o2s({5}), "line 7: 4 fields where the table has 3: read as gaps"},
      // A clock no run reaches is no clock; one too far ahead for the cases makes no gaps. Either way
      // the row is the next case, and nothing is written past the channels.
      {"an elapsed clock far past any run", elapsed("1e30"), o2s() + " 20.8", ""},
      {"an elapsed clock centuries ahead", elapsed("3e10"), o2s() + " 20.8", "line 14: the clock jumps from 55 to 3e10"},
      {"the last line cut short in its elapsed clock", elapsed("").substr(0, elapsed("").size() - 12) + "6", o2s() + " NaN",
       "line 14: cut short at the end of the file: its last field read as a gap"},
      {"the last line cut short", plain({}) + clock(60) + ",20.8", o2s() + " NaN",
       "line 14: cut short at the end of the file: its last field read as a gap"},
  });
}

TEST(TableReading, TheLinesOfATableOfAnotherShapeAreNamed) {
  std::string restarted = "time,O2,CO2\n";
  for (int k = 0; k < 20; ++k) restarted += clock(k) + ",20.8,0.04\n";
  restarted += "time,O2,CO2,Flow\n";
  for (int k = 20; k < 30; ++k) restarted += clock(k) + ",20.9,0.04,500\n";
  const std::vector<uint8_t> bytes(restarted.begin(), restarted.end());
  const qv::ImportPreview p = qv::previewImport(bytes);
  const qv::ImportRequest r = qv::defaultImportRequest(p);
  const qv::ImportNotes window = qv::importNotes(bytes, p, r);
  EXPECT_EQ(qv::leftOutText(window.leftOut, int64_t(window.leftOut.size())), "lines 1-21: a table of 3 columns, not imported");
  EXPECT_EQ(imported(restarted).values, "20.9 20.9 20.9 20.9 20.9 20.9 20.9 20.9 20.9 20.9");

  expectAll({{"a table after the data",
              plain({}) + "channel,mean,sd,n\nO2,20.9,0.1,12\nCO2,0.06,0.01,12\nT,25.1,0.2,12\n", o2s(),
              "lines 14-17: a table of 4 columns, not imported"}});
}

}  // namespace
}  // namespace qvtest
