#pragma once
// Files built in memory and committed to the file table, and a clean plot state.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/filetable.h"
#include "formats/notes_table.h"
#include "runtime/geometry.h"

namespace plottest {

// A file in memory: samples and what the plot shows beside them.
struct PlotFile {
  struct Marker {
    int32_t kase = 0, code = 0;
  };
  struct Meta {
    qv::FileInfo info;
    std::string name, startDate, startTime;
    std::array<std::string, qv::kMaxChannels + 1> labels;  // 1..40
    std::vector<Marker> markers;
    std::string comment;
    std::vector<qv::OnlineNote> notes;
  };
  int32_t nCases = 0;
  int16_t nChannels = 0;
  std::vector<qv::SampleArray> channels = std::vector<qv::SampleArray>(qv::kMaxChannels + 1);  // 1..nChannels
  Meta meta;
};

// Clears the file table words, the plot's globals and the preferences the plot reads,
// and restarts the runtime with no window open.
void resetPlotState();

// A file of `cases` cases with one channel per generator (value of case k, from 1).
PlotFile makeFile(int32_t cases, const std::vector<std::function<float(int32_t)>>& channels,
                      const std::string& name = "test.KXdata");

// Puts the file into `slot` as a load leaves it, makes it the file in use and builds its plot
// window.
void openPlot(PlotFile&& f, int slot);

// Resizes the content of the plot window of `slot` (the next redraw reads the width).
void setPlotSize(int slot, int width, int height);

// A one-channel sine of `cases` in slot 0, drawn in a plot `width` pixels wide.
void drawSinePlot(int32_t cases, int width);

// Pixels of a window that match a colour within a tolerance per component (0..65535).
bool near(qv::rt::RGB a, qv::rt::RGB b, int tolerance = 6000);

// Rows of column x (or of columns x0..x1) of the window where the colour is found.
struct Extent {
  int top = -1, bottom = -1;
  bool found() const { return top >= 0; }
};
Extent columnExtent(int window, int x0, int x1, int y0, int y1, qv::rt::RGB color, int tolerance = 6000);
// The PNG bytes of a window's image (to compare two pictures).
std::string windowImage(int window);
// Whether a colour appears anywhere in a rectangle.
bool colorIn(int window, qv::rt::Rect r, qv::rt::RGB color, int tolerance = 6000);

// Pushes event-file lines as scripted input and pumps events, with the plot's mouse handler
// installed, until every line was taken.
void runMouse(const std::vector<std::string>& lines);
// The canvas pixels of a rectangle of a window, row by row (every rowStep-th row), to compare
// two pictures.
std::vector<qv::rt::RGB> pixels(int window, qv::rt::Rect r, int rowStep = 1);

}  // namespace plottest
