// The two trace renderers: the anti-aliased stroke and the integer lines with one min/max
// bar per pixel column, and the stroke colours and widths of the traces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "plot/draw_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/trace.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Beyond this many cases the integer renderer takes over unless the preference asks for
// the anti-aliased one anyway.
constexpr int64_t kQuartzCaseLimit = 2000001;

// Reused between redraws so that a redraw allocates nothing once it has run.
std::vector<plot::PointD>& pointBuffer() {
  static std::vector<plot::PointD> b;
  return b;
}
// This buffer holds the float points of one piece at a time; each drawPiece call resizes and
// refills it.
std::vector<rt::PointF>& strokeBuffer() {
  static std::vector<rt::PointF> b;
  return b;
}

rt::RGB fromUnit(const plot::ColorF& c) {
  // Each component is clamped to 0…1 and scaled to 16 bits; 0.5 becomes lround(32767.5), which is
  // 32768.
  auto u = [](double v) { return uint16_t(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
  return {u(c.r), u(c.g), u(c.b)};
}

// This is the inverse of fromUnit: 65535 maps to 1.0.
plot::ColorF toUnit(rt::RGB c) { return {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0}; }

void stroke(const std::vector<plot::PointD>& pts, const LineStyle& style) {
  if (pts.empty()) return;
  auto drawPiece = [&](const std::vector<plot::PointD>& piece) {
    auto& out = strokeBuffer();
    out.resize(piece.size());
    for (size_t i = 0; i < piece.size(); ++i) out[i] = {piece[i].x, piece[i].y};
    rt::strokePolyline(out.data(), out.size(), style.width, style.color, true);
  };
  // A solid style strokes the whole polyline in one call. A dashed one is cut by dashByColumns
  // into pieces, and each piece is stroked on its own.
  if (!style.dashed) {
    drawPiece(pts);
    return;
  }
  std::vector<std::vector<plot::PointD>> pieces;
  plot::dashByColumns(pts, pieces);
  for (auto& p : pieces) drawPiece(p);
}

void drawSegments(const std::vector<plot::Segment>& segs) {
  // The static list is cleared on entry, so each call draws only its own segments, with one
  // drawLines call.
  static std::vector<rt::LineSegment> lines;
  lines.clear();
  for (const auto& s : segs) lines.push_back({{s.x1, s.y1}, {s.x2, s.y2}});
  rt::drawLines(lines);
}

// Top and bottom of the area a trace may use: the strip of the channel in the
// multi-channel view, else the plot area.
void clipLimits(int16_t channel, bool quickDraw, double& top, double& bottom) {
  const int f = TheFileInUse;
  const int mode = (f >= 0 && f < kSlots) ? FileSHORTS[f][kViewModeWord] : 0;
  if (mode != 0 && channel >= 0 && channel <= kMaxChannels) {
    const plot::StripEdges e = plot::stripOfChannel(f, channel);
    double b = e.bottom, t = e.top;
    // View mode 3 moves the strip 30 rows down. Every mode except 2 keeps the top at or below 34
    // rows for the integer renderer and 19 for the stroke, plus 30 in mode 3. In mode 3 with the
    // integer renderer, for example, the top is at least 64.
    if (mode == 3) b += 30, t += 30;
    const double least = quickDraw ? 34 : 19;
    if (mode != 2) t = std::max(t, mode == 3 ? least + 30 : least);
    // On screen the stroke's half width stays off the neighbouring strips' rows.
    if (mode == 1) t += 1, b -= 1;
    top = t;
    bottom = b;
    return;
  }
  // The single view uses fixed tops of 34 or 31 and stops 3 rows above the plot area's bottom.
  top = quickDraw ? 34 : 31;
  bottom = BottomOfPlotArea - 3;
}

void drawHistogram(const plot::TraceInput& in) {
  plot::HistogramBars bars;
  plot::histogramBars(in, minimumValue, maximumValue, bars);
  // Each bar is drawn with a pen as wide as the bar; the pen goes back to 1×1 afterwards.
  rt::penSize(bars.width, 1);
  drawSegments(bars.bars);
  rt::penSize(1, 1);
}

plot::TraceInput traceInput(int16_t channel, int32_t first, int32_t last, double baseY, double yScale, double x0,
                            double ppc, bool clip, bool quickDraw) {
  plot::TraceInput in;
  const int f = TheFileInUse;
  in.samples = plot::channelSamples(f, channel);
  const int32_t n = (f >= 0 && f < kSlots) ? nCases[f] : 0;
  // A `last` of 0 means the last case. The range is then clamped to 1…nCases, so first 0 and last
  // 0 on 5000 cases give 1…5000.
  if (last == 0) last = n;
  in.first = std::max<int32_t>(first, 1);
  in.last = std::min<int32_t>(last, n);
  in.x0 = x0;
  in.pixelsPerCase = ppc;
  in.baseY = baseY;
  // A non-finite Y scale becomes 0.
  in.yScale = std::isfinite(yScale) ? yScale : 0;
  in.clip = clip;
  in.clipValue = maximumValue;
  clipLimits(channel, quickDraw, in.clipTop, in.clipBottom);
  return in;
}

void maybeSlider(uint16_t allowSlider) {
  const int f = TheFileInUse;
  // The slider is made only when asked for and when the file has more cases than there are pixels
  // across.
  if (allowSlider && f >= 0 && f < kSlots && nCases[f] > ScreenWidth) MakeSlider();
}

}  // namespace

LineStyle SetCGLineColorFromRGB(int32_t first, int32_t last, bool isBlock, bool inverse) {
  LineStyle s;
  if (inverse) {
    const rt::RGB b = isBlock ? BlockBackColor : plotBackColor;
    // The inverse colour is the complement of the background, channel by channel; a white
    // background gives black.
    s.color = {uint16_t(65535 - b.red), uint16_t(65535 - b.green), uint16_t(65535 - b.blue)};
  } else {
    s.color = isBlock ? BlockForeColor : PlotDataLineColor;
  }
  s.width = plot::traceLineWidth(int64_t(last) - first, isBlock);
  return s;
}

LineStyle SetCGBlackLines() { return {{0, 0, 0}, 0.7, false}; }

LineStyle SetOVERLAYCGLineColorFromRGB(int16_t channel) {
  LineStyle s;
  // Channels 0 through 40 have overlay colours; any other channel gets a default-constructed RGB.
  s.color = (channel >= 0 && channel <= 40) ? OverlayColor[channel] : rt::RGB{};
  s.width = 0.75;
  s.dashed = prefsArray[kPrefDashedOverlay] != 0;
  return s;
}

LineStyle SetCGlinecolor(int16_t code, bool light) {
  return {fromUnit(plot::lineCodeColor(code, light, toUnit(BlockForeColor))), 1.5, false};
}

void PlotCG(double x1, double y1, double x2, double y2, int16_t code, bool light) {
  const LineStyle s = SetCGlinecolor(code, light);
  // Non-finite coordinates become 0, and every coordinate is clamped to ±kFarPixel before
  // stroking.
  auto c = [](double v) { return std::clamp(std::isfinite(v) ? v : 0.0, -plot::kFarPixel, plot::kFarPixel); };
  const rt::PointF pts[2] = {{c(x1), c(y1)}, {c(x2), c(y2)}};
  rt::strokePolyline(pts, 2, s.width, s.color, true);
}

void DrawPlotUsingCoreGraphics(uint16_t forceQuickDraw, uint16_t colourMode, uint16_t allowSlider, int32_t first,
                               int32_t last, double baseY, double yScale, int16_t channel, double x0,
                               double pixelsPerCase, uint16_t clip) {
  const int f = TheFileInUse;
  if (f < 0 || f >= kSlots) return;
  // The integer renderer takes over when forced, or when the span is 2000001 cases or more and the
  // preference does not insist on the stroke. For example, first 1 and last 2000002 switches over.
  // baseY is truncated and clamped to ±1e9 to fit an int32_t.
  if (forceQuickDraw || (int64_t(last) - first >= kQuartzCaseLimit && prefsArray[kPrefQuartzOnly] == 0)) {
    DrawPlotInQuickDraw(allowSlider, first, last, int32_t(std::clamp(std::trunc(baseY), -1e9, 1e9)), yScale,
                        channel, x0, pixelsPerCase, clip);
    return;
  }
  // A zoomed file draws its zoom bounds whatever first and last were passed. Only this stroke path
  // does that; the integer path gets the bounds it was passed.
  if (FileSHORTS[f][kZoomedWord]) {
    first = zoomleft[f];
    last = zoomright[f];
  }
  // Colour mode 99 puts the first case at x = 50, draws in thin black, and never makes the slider.
  // Mode 0 uses the plot's data colour, and any other mode uses the channel's overlay style.
  if (colourMode == 99) x0 = 50 - pixelsPerCase;
  plot::TraceInput in = traceInput(channel, first, last, baseY, yScale, x0, pixelsPerCase, clip, false);
  if (PlotAsHistogram) {
    drawHistogram(in);
  } else {
    auto& pts = pointBuffer();
    plot::polylinePoints(in, pts);
    LineStyle style = colourMode == 0    ? SetCGLineColorFromRGB(in.first, in.last, false, false)
                      : colourMode == 99 ? SetCGBlackLines()
                                         : SetOVERLAYCGLineColorFromRGB(channel);
    stroke(pts, style);
  }
  if (colourMode != 99) maybeSlider(allowSlider);
}

void DrawPlotInQuickDraw(uint16_t allowSlider, int32_t first, int32_t last, int32_t baseY, double yScale,
                         int16_t channel, double x0, double pixelsPerCase, uint16_t clip) {
  const int f = TheFileInUse;
  if (f < 0 || f >= kSlots) return;
  plot::TraceInput in = traceInput(channel, first, last, baseY, yScale, x0, pixelsPerCase, clip, true);
  rt::penSize(1, 1);
  if (PlotAsHistogram) {
    drawHistogram(in);
  } else {
    // The trace buffer is static and is reused across redraws.
    static plot::IntegerTrace trace;
    plot::integerTrace(in, ScreenWidth, trace);
    drawSegments(trace.segments);
    // When the trace is not drawn as a line, MinimumYposition takes the low end of its last
    // column, clamped to int16_t.
    if (!trace.line) MinimumYposition = int16_t(std::clamp(trace.lastColumnLow, -32768, 32767));
  }
  maybeSlider(allowSlider);
  rt::penSize(1, 1);
}

}  // namespace qv
