/*
 * Reads a slot's file tables into the plot's view and a channel's strip, hands out a channel's
 * samples, and draws the plot's shared pieces: dotted lines, counts with separators, static fields
 * and a strip's label button. The slot functions give an empty result for a slot outside
 * 0..kSlots-1.
 */
#include "plot/draw_support.h"

#include <algorithm>
#include <vector>

#include "core/filetable.h"
#include "core/kit.h"
#include "core/samples_in_flight.h"
#include "plot/plot_state.h"
#include "runtime/windows.h"

namespace qv::plot {

PlotView viewOfSlot(int f) {
  PlotView v;
  // An out-of-range slot gets a default-constructed view.
  if (f < 0 || f >= kSlots) return v;
  v.nCases = nCases[f];
  // Width, page and pixels per case are kept at least 1, even when the tables hold 0.
  v.screenWidth = std::max<int>(ScreenWidth, 1);
  v.page = std::max<int>(FileSHORTS[f][kPageWord], 1);
  v.wholeFile = FileSHORTS[f][kCompressedWord] != 0;
  v.zoomed = FileSHORTS[f][kZoomedWord] != 0;
  v.zoomLeft = zoomleft[f];
  v.zoomRight = zoomright[f];
  v.xstep = std::max<int>(Xstep, 1);
  return v;
}

StripEdges stripOfChannel(int f, int channel) {
  if (f < 0 || f >= kSlots) return {};
  // Entries 8 and 9 of the channel's variable array are the strip's two edges.
  const float* w = fileVariableArray[f][std::clamp(channel, 0, kMaxChannels)];
  return stripEdges(w[8], w[9]);
}

const float* channelSamples(int f, int channel) {
  if (f < 0 || f >= kSlots || channel < 0 || channel > kMaxChannels) return nullptr;
  // A channel above the file's count, or one whose samples awaitSamples does not yield, has no
  // data.
  if (channel > nChannels[f] || !awaitSamples(f, channel)) return nullptr;
  return gPointersToFileData[f][channel].get();
}

// Each dot a line of no length, all drawn in one call.
void dottedHLine(int x1, int x2, int y, int every) {
  std::vector<rt::LineSegment> dots;
  if (x2 < x1) std::swap(x1, x2);
  // A step of at least 1 keeps the loop finite when `every` is 0 or negative.
  for (int x = x1; x <= x2; x += std::max(every, 1)) dots.push_back({{x, y}, {x, y}});
  rt::drawLines(dots);
}

void dottedVLine(int x, int y1, int y2, int every) {
  std::vector<rt::LineSegment> dots;
  if (y2 < y1) std::swap(y1, y2);
  for (int y = y1; y <= y2; y += std::max(every, 1)) dots.push_back({{x, y}, {x, y}});
  rt::drawLines(dots);
}

std::string caseCountText(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit with a multiple of three digits left: 1234567 gets commas at
    // i=1 and i=4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

void staticField(int id, const std::string& text, rt::Rect r, rt::RGB textColor, rt::RGB background, int font,
                 int size, int style) {
  rt::FBEditField(id, text, r, 7);
  rt::setEditColors(id, textColor, background);
  rt::setEditFont(id, font, size, style);
}

void stripLabelButton(int channel, const StripEdges& strip) {
  // A strip too narrow for it has none: the picker still hides its channel.
  if (strip.bottom - strip.top < kStripHeightForButton) return;
  const int top = strip.top + 1;
  // Each channel's button is control 700+channel, a 12-pixel-wide square at the window's right
  // edge.
  rt::FBButton(700 + channel, 1, "\u25CA", {ScreenWidth - 12, top, ScreenWidth - 1, top + kStripButtonHeight}, 1);
  rt::setEditFont(700 + channel, KestrixFont, 8, 0);
}

}  // namespace qv::plot
