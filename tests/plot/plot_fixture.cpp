/*
 * Gives the plot tests their setup and their probes. resetPlotState clears slot tables, globals
 * and preferences; makeFile builds samples in memory; openPlot moves them into a slot and opens
 * its window; setPlotSize and DrawPlot then size and draw it, the order drawSinePlot follows. The
 * probes read canvas pixels, saved window images and scripted mouse input, so checks go through
 * what was drawn.
 */
#include "plot_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/output_state.h"
#include "core/route_state.h"
#include "formats/notes_table.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace plottest {

void resetPlotState() {
  qvtest::resetRuntime();
  for (int s = 0; s < kSlots; ++s) {
    freeSlotArrays(s);
    nCases[s] = 0;
    nChannels[s] = 0;
    std::memset(FileSHORTS[s], 0, sizeof FileSHORTS[s]);
    recording(s).info = {};
    zoomleft[s] = zoomright[s] = 0;
    CompactedChannel[s] = 0;
    for (auto& row : ParseArray[s]) row.clear();
    ActiveChannelArray[s] = 0;
    BeginBlock[s] = EndBlock[s] = 0;
  }
  for (int s = 0; s <= 20; ++s) NumberOfNotes[s] = 0;
  std::memset(OverlayArray, 0, sizeof OverlayArray);
  std::memset(prefsArray, 0, sizeof prefsArray);
  // Columns 1 and 2 become 1, columns 3, 5 and 6 become 0, and column 4 becomes 2, the value
  // ScaleMode gets below. In the window test, −1 in column 4 makes columns 5 and 6 a fixed scale.
  for (auto& row : scalingFactorArray) {
    row[1] = row[2] = 1;
    row[3] = row[5] = row[6] = 0;
    row[4] = 2;
  }
  DefaultColors();
  SetOverlayColors();
  TheFileInUse = 0;
  ActiveChannel = 1;
  chanB = 1;
  Xstep = 1;
  ScaleMode = 2;
  DrawAllScaleMode = 2;
  PlotAsHistogram = 0;
  printblock = 0;
  OldBeginBlock = OldEndBlock = 0;
  ABunit = ABu = 0;
  BlockWindowIsOpen = 0;
  LastBlockWindowWidth = LastBlockWindowHeight = 0;
  HorizPosition = 0;
  AnalysisCode = 0;
  MergeThisFile = 0;
  AllValues = 0;
  ShowDot = 0;
  parse = 0;
  PortForResultsOutput = 0;
  TimeGridLimit = 1;
}

PlotFile makeFile(int32_t cases, const std::vector<std::function<float(int32_t)>>& channels,
                  const std::string& name) {
  PlotFile f;
  f.nCases = cases;
  f.nChannels = int16_t(channels.size());
  for (size_t c = 0; c < channels.size(); ++c) {
    SampleArray a = allocateSamples(cases);
    // Samples run from index 1 to cases, so index 0 is set to 0 and each generator is called with
    // k from 1; generator c becomes channel c + 1 with its default label.
    a[0] = 0;
    for (int32_t k = 1; k <= cases; ++k) a[k] = channels[c](k);
    f.channels[c + 1] = std::move(a);
    f.meta.labels[c + 1] = "channel " + std::to_string(c + 1);
  }
  f.meta.name = name;
  f.meta.info.interval = 1;
  f.meta.startDate = "05/14/2024";
  f.meta.startTime = "09:15:00";
  return f;
}

void openPlot(PlotFile&& f, int slot) {
  freeSlotArrays(slot);
  nCases[slot] = f.nCases;
  nChannels[slot] = f.nChannels;
  // The sample arrays are moved into the slot, so f is not to be used for samples after this call.
  for (int c = 1; c <= f.nChannels; ++c) gPointersToFileData[slot][c] = std::move(f.channels[size_t(c)]);
  recording(slot).info = f.meta.info;
  FileName[slot] = f.meta.name;
  StartDate[slot] = f.meta.startDate;
  StartTime[slot] = f.meta.startTime;
  // Label rows 1..5 are blanked to 8 × kLabelWidth spaces before each channel label up to
  // kMaxChannels is written from meta.
  for (int s = 1; s <= 5; ++s) LabelStrings[slot][s].assign(8 * kLabelWidth, ' ');
  for (int c = 1; c <= kMaxChannels; ++c) SetChannelLabel(slot, c, f.meta.labels[size_t(c)]);
  std::memset(fileVariableArray[slot], 0, sizeof fileVariableArray[slot]);
  // Marker k of the list goes to row k + 1, with its case in column 1 and its code in column 2;
  // the count word holds the list size.
  for (size_t k = 0; k < f.meta.markers.size(); ++k) {
    MarkersArray[slot][k + 1][1] = f.meta.markers[k].kase;
    MarkersArray[slot][k + 1][2] = f.meta.markers[k].code;
  }
  FileSHORTS[slot][kMarkerCountWord] = int16_t(f.meta.markers.size());
  CommentContainer[slot] = f.meta.comment;
  fileRemarks[slot] = f.meta.notes;
  NumberOfNotes[slot] = int16_t(f.meta.notes.size());
  FileSHORTS[slot][kInUseWord] = 1;
  FileSHORTS[slot][kPageWord] = 1;
  TheFileInUse = int16_t(slot);
  DrawMAINWINDOW(0, 0);
}

void setPlotSize(int slot, int width, int height) {
  const rt::Rect r = rt::windowContentRect(1000 + slot);
  rt::setWindowContentRect(1000 + slot, {r.left, r.top, r.left + width, r.top + height});
  ScreenWidth = int16_t(width);
  // A height of 429 gives a plot area ending at 391 and a plot 351 high, the values the window
  // test reads back.
  BottomOfPlotArea = int16_t(height - 38);
  PlotHeight = int16_t(height - 78);
}

void drawSinePlot(int32_t cases, int width) {
  resetPlotState();
  openPlot(makeFile(cases, {[](int32_t k) { return float(std::sin(k * 0.01)); }}), 0);
  setPlotSize(0, width, 429);
  DrawPlot(0, 0, 0, 1);
}

bool near(rt::RGB a, rt::RGB b, int tolerance) {
  return std::abs(int(a.red) - int(b.red)) <= tolerance && std::abs(int(a.green) - int(b.green)) <= tolerance &&
         std::abs(int(a.blue) - int(b.blue)) <= tolerance;
}

Extent columnExtent(int window, int x0, int x1, int y0, int y1, rt::RGB color, int tolerance) {
  Extent e;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (near(rt::canvasPixel(window, x, y), color, tolerance)) {
        // top starts at −1, so the first match sets it, while bottom only grows.
        if (e.top < 0 || y < e.top) e.top = y;
        if (y > e.bottom) e.bottom = y;
      }
  return e;
}

std::string windowImage(int window) {
  // The counter gives each call its own temporary directory, so two images in one test never share
  // a file; an empty string means the save or the read failed.
  static int serial = 0;
  const std::string path = qvtest::tempDir("shots-" + std::to_string(++serial)) + "/w.png";
  if (!rt::saveWindowImage(window, path)) return {};
  const auto bytes = rt::readWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

bool colorIn(int window, rt::Rect r, rt::RGB color, int tolerance) {
  for (int x = r.left; x < r.right; ++x)
    for (int y = r.top; y < r.bottom; ++y)
      if (near(rt::canvasPixel(window, x, y), color, tolerance)) return true;
  return false;
}

void runMouse(const std::vector<std::string>& lines) {
  rt::setHandler(rt::Vector::Mouse, HandleMOUSE);
  for (const std::string& l : lines)
    if (!rt::script::pushLine(l)) ADD_FAILURE() << "malformed scripted line: " << l;
  // At most 1,000 event passes, so a line that is never taken ends the loop instead of hanging the
  // test.
  for (int guard = 0; rt::script::pendingCount() > 0 && guard < 1000; ++guard) rt::FBHandleEvents();
}

std::vector<rt::RGB> pixels(int window, rt::Rect r, int rowStep) {
  std::vector<rt::RGB> out;
  // The reservation counts every row even when rowStep skips some, a negative width or height
  // counts as 0, and a rowStep below 1 is read as 1.
  out.reserve(size_t(std::max(r.width(), 0)) * size_t(std::max(r.height(), 0)));
  for (int y = r.top; y < r.bottom; y += std::max(rowStep, 1))
    for (int x = r.left; x < r.right; ++x) out.push_back(rt::canvasPixel(window, x, y));
  return out;
}

}  // namespace plottest
