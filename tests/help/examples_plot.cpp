// Worked examples of the plot and view pages: the vertical scale a scaling mode gives a
// channel of the shipped recording, the data bar's readouts at a case, the marker list
// View > Markers > Export Markers writes. Cases are given as the program shows them.
#include <string>
#include <vector>

#include "core/filetable.h"
#include "formats/csv_export.h"
#include "formats/datafile.h"
#include "formats/calendar.h"
#include "example_registry.h"
#include "plot/data_bar_texts.h"
#include "plot/scale.h"

using namespace qv;
using namespace helptest;

namespace {

int scaleModeNamed(const std::string& item) {
  if (item == "Normal Scaling") return plot::kNormalScale;
  if (item == "Scale to Include Zero") return plot::kIncludeZero;
  if (item == "High Resolution") return plot::kHighResolution;
  throw ExampleInputError{"no scaling \"" + item + "\""};
}

const FileMeta& exampleMeta() {
  static FileMeta meta;
  exampleInSlot(0);
  viewOfSlot(0, meta);
  return meta;
}

}  // namespace

// View > Scaling [Active Channel]: the scale of the cases the plot shows (first..last).
QV_HELP_EXAMPLE(scaling) {
  const auto samples = exampleChannel(in.integer("channel"));
  const int32_t first = in.integer("first") - 1, last = in.integer("last") - 1;
  if (first < 1 || last > exampleCases() || last < first) throw ExampleInputError{"the cases lie outside the recording"};
  const plot::Extremes e = plot::scanExtremes(samples.data(), first, last);
  const plot::Scale s = plot::scaleFor(e, scaleModeNamed(in.text("scaling")), {});
  return {{"bottom", double(s.minimumValue)}, {"top", double(s.maximumValue)}, {"grid lines", double(s.plotLines)},
          {"lowest", double(e.min)}, {"highest", double(e.max)}};
}

// The data bar with the pointer over a case of the active channel.
QV_HELP_EXAMPLE(data_bar) {
  const auto samples = exampleChannel(in.integer("channel"));
  const int32_t k = in.integer("case") - 1;
  if (k < 1 || k > exampleCases()) throw ExampleInputError{"no such case"};
  const double interval = exampleInterval();
  const double minutesOfDay = interval * k / 60 + startTimeOfDayMinutes(exampleMeta().startTime);
  return {{"case", plot::dataBarCaseText(double(float(k * interval)), k)},
          {"clock", plot::clockText(minutesOfDay)},
          {"value", plot::dataBarValueText(samples[size_t(k)])}};
}

// View > Markers > Export Markers: the header and the first marker lines of the list
// (commas as separators, five significant digits).
QV_HELP_EXAMPLE(marker_list) {
  const FileMeta& m = exampleMeta();
  const std::string text = markerListText(m.markers, m.info.interval, startTimeOfDayMinutes(m.startTime), ',', 5);
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  ExampleResults r{{"markers", double(m.markers.size())}};
  for (size_t i = 0; i < lines.size() && i < 3; ++i) r["line " + std::to_string(i + 1)] = lines[i];
  return r;
}
