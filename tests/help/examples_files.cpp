// Worked examples of the file pages: the program's own text format and the block export as
// they write the shipped recording, a text import of typed lines, the time-scale adjustment
// (of the recording and of typed samples), appending a file at another interval, and the
// spreadsheet results header. Cases are given as the program shows them (stored + 1).
#include <bit>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/filetable.h"
#include "formats/binary_format.h"
#include "formats/csv_export.h"
#include "formats/datafile.h"
#include "formats/load_fixes.h"
#include "datafiles/merge.h"
#include "datafiles/resample.h"
#include "formats/text_data_format.h"
#include "formats/text_import.h"
#include "example_registry.h"
#include "output/spreadsheet.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"

using namespace qv;
using namespace helptest;

namespace {

constexpr int kSlot = 0;

// The text's lines (line ends CR, LF or CR LF), the first `count` of them.
std::vector<std::string> linesOf(const std::string& text, size_t count) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size() && lines.size() < count; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty() && lines.size() < count) lines.push_back(line);
  return lines;
}

std::vector<std::string> listOf(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ';');) {
    const size_t a = item.find_first_not_of(' ');
    items.push_back(a == std::string::npos ? "" : item.substr(a, item.find_last_not_of(' ') - a + 1));
  }
  return items;
}

std::vector<int16_t> channelsOf(const ExampleInputs& in) {
  std::vector<int16_t> channels;
  for (const std::string& c : listOf(in.text("channels"))) channels.push_back(int16_t(std::stoi(c)));
  return channels;
}

// A file of typed samples, one channel, at `interval` seconds; entry 0 holds no sample.
DataFile typedFile(const std::string& samples, float interval) {
  const std::vector<std::string> items = listOf(samples);
  DataFile f;
  f.nCases = int32_t(items.size());
  f.nChannels = 1;
  f.channels[1] = allocateSamples(f.nCases);
  f.channels[1][0] = 0.0f;
  for (size_t k = 0; k < items.size(); ++k) f.channels[1][k + 1] = float(rt::PSval(items[k]));
  f.meta.info.interval = interval;
  return f;
}

std::string trimLeft(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

std::string samplesText(const float* s, int32_t cases) {
  std::string out;
  for (int32_t k = 1; k <= cases; ++k) out += (k > 1 ? "; " : "") + trimLeft(rt::PSstr(s[k]));
  return out;
}

}  // namespace

// Save As, "Kestrix Text Format", every channel of the whole file: its first lines.
QV_HELP_EXAMPLE(own_text_format) {
  exampleInSlot(kSlot);
  FileMeta meta;
  const DataFileView v = viewOfSlot(kSlot, meta);
  std::vector<int16_t> channels;
  for (int16_t c = 1; c <= v.nChannels; ++c) channels.push_back(c);
  const TextWriteResult w = encodeTextDataFile(v, 0, v.nCases, channels);
  if (!w.ok()) throw ExampleInputError{w.error};
  const std::string text(w.bytes.begin(), w.bytes.end());
  ExampleResults r;
  const std::vector<std::string> lines = linesOf(text, 200);
  r["line 1"] = lines.at(0);
  r["line 2"] = lines.at(1);
  // The first data row follows the channel records, the file values and the markers.
  const size_t markers = v.meta->markers.size();
  const size_t firstRow = 3 + size_t(v.nChannels) + 1 + 1 + markers;
  r["first data row"] = lines.at(firstRow);
  r["channel line 1"] = lines.at(3);
  return r;
}

// File > Export Block as csv: the header and the first rows, as the export writes them by
// default (day of year, elapsed time and time of day, five significant digits).
QV_HELP_EXAMPLE(csv_block) {
  exampleInSlot(kSlot);
  FileMeta meta;
  const DataFileView v = viewOfSlot(kSlot, meta);
  CsvRequest r;
  r.first = in.integer("first") - 1;
  r.last = in.integer("last") - 1;
  r.headerMode = kCsvTimeColumns;
  r.dateColumn = true;
  r.dateKind = 1;
  r.timeUnits = 0;
  r.channels = channelsOf(in);
  r.digits = 5;
  const std::vector<std::string> lines = linesOf(csvText(v, r), 3);
  return {{"header", lines.at(0)}, {"row 1", lines.at(1)}, {"row 2", lines.at(2)}};
}

// File > Import > Text: typed lines "line 1", "line 2", ... as a file; the first data line, the
// label row and the columns as chosen in the window.
QV_HELP_EXAMPLE(text_import) {
  std::string text;
  for (int k = 1; in.has("line " + std::to_string(k)); ++k) text += in.text("line " + std::to_string(k)) + "\r\n";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  ImportRequest r;
  r.firstDataLine = in.integer("first data line");
  r.labelLine = in.has("label row") ? in.integer("label row") : 0;
  for (int16_t c : channelsOf(in)) r.setLoad(c, true);
  r.layout = detectLayout(bytes);
  const auto interval = importInterval(in.text("interval"));
  if (!interval) throw ExampleInputError{"no interval"};
  r.interval = *interval;
  r.name = "typed";
  ImportResult got = stageImport(bytes, r);
  if (!got.file) return {{"refusal", got.refusal}};
  DataFile& f = *got.file;
  // As the open road takes an import in: its wild last values put right.
  fixWildLastCases(f);
  ExampleResults out{{"cases", double(f.nCases)}, {"channels", double(f.nChannels)}};
  for (int c = 1; c <= f.nChannels; ++c) {
    out["label " + std::to_string(c)] = rt::trimRight(f.meta.labels[size_t(c)]);
    out["samples " + std::to_string(c)] = samplesText(f.channels[size_t(c)].get(), f.nCases);
  }
  return out;
}

// File > Append or Stack > Adjust Time Scale... on the shipped recording.
QV_HELP_EXAMPLE(time_scale) {
  exampleInSlot(kSlot);
  FileMeta meta;
  const DataFileView v = viewOfSlot(kSlot, meta);
  DataFile d;
  d.nCases = v.nCases;
  d.nChannels = v.nChannels;
  d.meta = meta;
  for (int c = 1; c <= v.nChannels; ++c) {
    d.channels[size_t(c)] = allocateSamples(v.nCases);
    std::memcpy(d.channels[size_t(c)].get(), v.channels[size_t(c)], (size_t(v.nCases) + 1) * sizeof(float));
  }
  const TimeScaleRefusal why = adjustTimeScale(d, float(in.number("new interval")));
  if (why != TimeScaleRefusal::None) return {{"refused", std::string("yes")}};
  ExampleResults r{{"cases", double(d.nCases)}};
  for (size_t k = 0; k < d.meta.markers.size() && k < 3; ++k)
    r["marker " + std::to_string(k + 1)] = double(d.meta.markers[k].kase + 1);
  return r;
}

// The same on typed samples: what happens to each case.
QV_HELP_EXAMPLE(time_scale_values) {
  DataFile f = typedFile(in.text("samples"), float(in.number("interval")));
  const TimeScaleRefusal why = adjustTimeScale(f, float(in.number("new interval")));
  if (why != TimeScaleRefusal::None) return {{"result", std::string("refused")}};
  return {{"result", samplesText(f.channels[1].get(), f.nCases)}, {"cases", double(f.nCases)}};
}

// Append or Stack, appending a file of another interval with the choice of the caution window.
QV_HELP_EXAMPLE(append_values) {
  const DataFile a = typedFile(in.text("samples"), float(in.number("interval")));
  const DataFile b = typedFile(in.text("appended samples"), float(in.number("appended interval")));
  MergeChoices c;
  const std::string& choice = in.text("choice");
  c.interval = choice == "Use Original Interval" ? IntervalChoice::Original
               : choice == "Use New Interval"    ? IntervalChoice::New
               : choice == "Adjust New Data to Original Sample Interval"
                   ? IntervalChoice::Adjust
                   : throw ExampleInputError{"no choice \"" + choice + "\""};
  const MergeResult m = appendFiles(viewOf(a), b, c);
  if (!m.file) return {{"result", std::string("refused")}};
  return {{"result", samplesText(m.file->channels[1].get(), m.file->nCases)},
          {"cases", double(m.file->nCases)},
          {"interval", trimLeft(rt::PSstr(m.file->meta.info.interval))}};
}

// Send Results To: > Spreadsheet...: the header row the options give (commas as separators).
QV_HELP_EXAMPLE(spreadsheet_header) {
  SpreadsheetOptions o;
  for (const std::string& name : listOf(in.text("options"))) {
    if (name == "Start and End Time") o.tabTime = 1;
    else if (name == "Block Duration (sec)") o.deltatime = 1;
    else if (name == "Mass (grams)") o.tabmass = 1;
    else if (name == "Start and End Cases") o.tabStart = 1;
    else if (name == "Channel and File") o.tabChan = 1;
    else if (name == "Analysis Mode") o.tabMode = 1;
    else if (name == "User Note 1") o.Note_1 = 1;
    else if (name == "Hour (24h format, e.g. 17.345)") o.hourColumn = 1;
    else if (name == "Date (day of year)") o.dateColumn = 1;
    else if (name == "Elapsed Time from Start of File (min)") o.elapsedColumn = 1;
    else if (!name.empty()) throw ExampleInputError{"no option \"" + name + "\""};
  }
  std::string h = spreadsheetHeader(o, 2);
  if (!h.empty() && h.back() == '\n') h.pop_back();
  return {{"header", h}};
}

// The spike filter of a file being opened, on typed entries (the starting entry first).
QV_HELP_EXAMPLE(spike_filter) {
  std::vector<float> s;
  for (const std::string& v : listOf(in.text("samples"))) s.push_back(float(rt::PSval(v)));
  if (s.size() < 3) throw ExampleInputError{"too few samples"};
  spikeCheckChannel(s);
  std::string out;
  for (size_t k = 0; k < s.size(); ++k) out += (k ? "; " : "") + trimLeft(rt::PSstr(s[k]));
  return {{"result", out}};
}

// Edit > fix Endian Byte Order on one sample: its four bytes end for end, and back.
QV_HELP_EXAMPLE(endian_swap) {
  const float v = float(in.number("value"));
  const float swapped = SwapSingleBigToHost(std::bit_cast<uint32_t>(v));
  const float back = SwapSingleBigToHost(std::bit_cast<uint32_t>(swapped));
  return {{"swapped", trimLeft(rt::PSstr(swapped))}, {"back", trimLeft(rt::PSstr(back))}};
}
