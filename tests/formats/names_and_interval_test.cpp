// What the import window offers besides the data: the captions a names line of a field more or less
// gives the columns (fitted where the fit is plain, said where it is not), the interval the file's
// clock or elapsed time steps by and where it came from, and a file of names alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "formats/text_import.h"
#include "runtime/utf8.h"

namespace qv {
namespace {

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Six rows of a logger under `names`, cut at `sep`: a clock, O2 and CO2.
std::string loggerRows(const std::string& names, char sep = ',') {
  std::string t = names + "\n";
  for (int k = 0; k < 6; ++k)
    t += "10:00:0" + std::to_string(k) + sep + "20.9" + std::to_string(k) + sep + "0.0" + std::to_string(k + 4) + "\n";
  return t;
}

TEST(ImportNames, ANamesLineOfAFieldMoreOrLessFitsTheColumnsOrIsSaid) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> captions;  // of the O2 and CO2 channels
    bool said;
  } cases[] = {
      {"an empty name more in the middle", loggerRows("time,,O2 (%),CO2 (%)"), {"O2 (%)", "CO2 (%)"}, false},
      {"an empty name more at the start", loggerRows(",time,O2 (%),CO2 (%)"), {"O2 (%)", "CO2 (%)"}, false},
      {"an empty name more at the end", loggerRows("time,O2 (%),CO2 (%),"), {"O2 (%)", "CO2 (%)"}, false},
      {"names between blanks over comma rows", loggerRows("time O2 (%) CO2 (%)"), {"O2 (%)", "CO2 (%)"}, false},
      {"names between blanks over blank rows, units in brackets", loggerRows("time O2 (%) CO2 (%)", ' '),
       {"O2 (%)", "CO2 (%)"}, false},
      {"a name less", loggerRows("time,O2 (%)"), {"O2 (%)", ""}, true},
      {"a name more", loggerRows("time,date,O2 (%),CO2 (%)"), {"date", "O2 (%)"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportPreview p = previewImport(bytesOf(c.text));
    const ImportRequest r = defaultImportRequest(p);
    EXPECT_EQ(r.labelLine, 1);
    const ImportResult got = stageImport(bytesOf(c.text), r);
    ASSERT_TRUE(got.file) << got.refusal;
    ASSERT_EQ(got.file->nChannels, 2);
    for (size_t ch = 0; ch < 2; ++ch) EXPECT_EQ(rt::trimRight(got.file->meta.labels[ch + 1]), c.captions[ch]);
    const std::string note = namesNote(bytesOf(c.text), r);
    EXPECT_EQ(!note.empty(), c.said) << note;
  }
  // What is said, under the captions.
  const std::string text = loggerRows("time,O2 (%)");
  EXPECT_EQ(namesNote(bytesOf(text), defaultImportRequest(previewImport(bytesOf(text)))),
            "Line 1 has 2 names for 3 columns: the captions may not be their columns' names.");
}

// The interval the window starts with is the step of the file's clock or elapsed time, in seconds,
// and the window says which column gave it; a typed interval that is not that step is said after
// the import. Where the clock is written too coarsely to give the step, the interval is its span
// over the rows, and the window says so. Without such a column the interval is 1 s, as before.
TEST(ImportInterval, StartsAtTheStepOfTheFilesClock) {
  // Twenty rows whose clock is `clock`(k) and whose O2 is 20.k.
  auto rows = [](const std::string& names, const std::function<std::string(int)>& clock) {
    std::string t = names + "\n";
    for (int k = 0; k < 20; ++k) t += clock(k) + ",20." + std::to_string(10 + k) + "\n";
    return t;
  };
  auto hms = [](double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "10:%02d:%02d", int(s) / 60, int(s) % 60);
    return std::string(buf);
  };
  auto fixed = [](double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return std::string(buf);
  };
  const struct {
    const char* what;
    std::string text;
    double interval;
    std::string source;
    std::vector<std::string> said = {};  // the Caution with that interval
  } cases[] = {
      {"a clock at 5 s", "time,O2\n10:00:00,20.9\n10:00:05,20.8\n10:00:10,20.7\n10:00:15,20.6\n", 5,
       "the step of column 1, time"},
      {"a clock over midnight with a dropout: the sample the file lacks a case of gaps",
       "Zeit;O2\n23:59:50;20,9\n23:59:55;20,8\n00:00:00;20,7\n00:00:10;20,6\n00:00:15;20,5\n", 5,
       "the step of column 1, Zeit",
       {"The file's clock does not step by one interval once:",
        "line 5: the clock jumps from 00:00:00 to 00:00:10: 1 case of gaps."}},
      {"dates with times, each 0.5 s", "when,O2\n2024-05-01 10:00:00.0,20.9\n2024-05-01 10:00:00.5,20.8\n2024-05-01 10:00:01.0,20.7\n",
       0.5, "the step of column 1, when"},
      {"elapsed minutes", "Elapsed time (min),O2\n0,20.9\n0.5,20.8\n1,20.7\n1.5,20.6\n", 30,
       "the step of column 1, Elapsed time (min)"},
      {"elapsed seconds in tenths", "t_s,O2\n0.0,20.9\n0.1,20.8\n0.2,20.7\n0.3,20.6\n", 0.1, "the step of column 1, t_s"},
      {"no clock: a count of the rows", "n,O2\n1,20.9\n2,20.8\n3,20.7\n", 1, ""},
      {"a clock without a regular step", "time,O2\n10:00:00,20.9\n10:00:01,20.8\n10:00:05,20.7\n10:00:12,20.6\n", 1, ""},
      // Clocks coarser than the sampling: the span over the rows.
      {"0.5 s under a clock to the second", rows("time,O2", [&](int k) { return hms(k * 0.5); }), 0.5,
       "the span of column 1, time, over 20 rows"},
      {"1.5 s under a clock to the second", rows("time,O2", [&](int k) { return hms(k * 1.5); }), 1.5,
       "the span of column 1, time, over 20 rows"},
      {"2.5 s under a clock to the second", rows("time,O2", [&](int k) { return hms(k * 2.5); }), 2.5,
       "the span of column 1, time, over 20 rows"},
      {"5 s in minutes to three decimals", rows("t (min),O2", [&](int k) { return fixed(k * 5 / 60.0, 3); }), 5,
       "the span of column 1, t (min), over 20 rows"},
      {"60 s in hours to three decimals", rows("t (h),O2", [&](int k) { return fixed(k / 60.0, 3); }), 60,
       "the span of column 1, t (h), over 20 rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportPreview p = previewImport(bytesOf(c.text));
    const ImportRequest r = defaultImportRequest(p);
    EXPECT_DOUBLE_EQ(r.interval, c.interval);
    EXPECT_EQ(intervalSource(p), c.source);
    ImportRequest typed = r;
    typed.interval = 2;
    const ImportResult got = stageImport(bytesOf(c.text), typed);
    ASSERT_TRUE(got.file) << got.refusal;
    const std::vector<std::string> caution = importCaution(bytesOf(c.text), p, typed, got);
    EXPECT_EQ(caution.size() > c.said.size(), !c.source.empty());
    EXPECT_EQ(importCaution(bytesOf(c.text), p, r, stageImport(bytesOf(c.text), r)), c.said);
  }
  const std::string text = "time,O2\n10:00:00,20.9\n10:00:05,20.8\n10:00:10,20.7\n";
  const ImportPreview p = previewImport(bytesOf(text));
  ImportRequest r = defaultImportRequest(p);
  r.interval = 1;
  EXPECT_EQ(importCaution(bytesOf(text), p, r, stageImport(bytesOf(text), r)),
            (std::vector<std::string>{"The interval typed, 1 s, is not the step of column 1, time (5 s):",
                                      "the cases are not at the times the file gives them."}));
}

// A file of names alone holds no data: the window knows it, so as to say so rather than to ask for
// another separator; a file of words on several lines is not one.
TEST(ImportNames, AFileOfNamesAloneIsKnown) {
  EXPECT_EQ(previewImport(bytesOf("time,O2 (%),CO2 (%)\n")).namesOnly, 1);
  EXPECT_EQ(previewImport(bytesOf("\n# logger 3\ntime,O2 (%),CO2 (%)\n\n")).namesOnly, 3);
  EXPECT_EQ(previewImport(bytesOf("name,kind\nowl,bird\nfox,mammal\n")).namesOnly, 0);
}

}  // namespace
}  // namespace qv
