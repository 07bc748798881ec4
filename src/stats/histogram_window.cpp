// The small and the large histogram windows.
#include "stats/histogram_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/typed_number.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "core/results_scaling.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/checked_whole.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "stats/block_value_range.h"
#include "stats/histogram.h"
#include "core/stats_state.h"
#include "core/shown_case.h"

namespace qv {

namespace {

// The statistics results window. Small histograms are placed beside it, and output is sent back to
// it afterwards.
constexpr int kResultsWindow = 4;
// Controls of the large histogram.
constexpr int kNewBins = 1, kNewWidth = 2, kNormalBox = 3, kCentreBox = 4, kClose = 5;
// Text fields that act as labels and that drawHistoBars refills: the tallest bar's count at the
// top of the axis, "0" at its foot, and the scaled min and max under the axis ends.
constexpr int kTallest = 111, kFoot = 112, kBinsField = 113, kWidthField = 114, kBinsCaption = 115,
              kWidthCaption = 116, kCountCaption = 120, kMinField = 121, kMaxField = 122;
// Pixel bounds of the large histogram's bar frame. PlotMedian and the bar clipping in
// drawHistoBars both depend on them.
constexpr int kAxisLeft = 90, kAxisRight = 591, kFrameTop = 5, kFrameBottom = 278;

bool slotInUse(int f) { return f >= 0 && f < kMaxOpenFiles; }

// The span covers nCases[f] + 1 values, with index 0 included. It is empty for an unused slot, for
// channel 0 or an out-of-range channel, and for a channel without data, so callers can test it
// with empty().
std::span<const float> samplesOf(int f, int c) {
  if (!slotInUse(f) || c < 1 || c > nChannels[f] || c > kMaxChannels) return {};
  const float* x = gPointersToFileData[f][c].get();
  return x ? std::span<const float>(x, size_t(nCases[f]) + 1) : std::span<const float>();
}

// The values counted, by the statistics window's limit switches; the block's own value range
// of the analysed channel where no limit applies.
HistogramWindow valueWindow(std::span<const float> x, bool large, bool limitMode) {
  // The block's own min and max are only the fallback. histogramWindow chooses them or the scan
  // limits depending on the exclude prefs and limitMode.
  const ValueRange block = blockValueRange(x, BeginBlock.inUse(), EndBlock.inUse());
  return histogramWindow(large, limitMode, prefsArray[kPrefExcludeBelow] != 0, prefsArray[kPrefExcludeAbove] != 0,
                         block.min, block.max, LowerScanLimit, UpperScanLimit);
}

rt::Rect placeOfWindow(int window, rt::Rect fallback) {
  return rt::windowExists(window) ? rt::windowContentRect(window) : fallback;
}

// --- The small histogram ----------------------------------------------------------------

void smallHistogram(int32_t begin, int32_t end, double mean, bool limitMode) {
  const int f = TheFileInUse;
  const auto x = samplesOf(f, ch);
  const HistogramWindow window = valueWindow(x, false, limitMode);
  // The first count uses the standard number of small bars. Its N then decides whether to recount
  // with fewer bars.
  HistogramCounts counts = histogramCounts(x, begin, end, mi, ma, kSmallHistogramBins, window, limitMode);
  // Fewer values than bars: one bar per value at most.
  if (counts.N < kSmallHistogramBins) counts = histogramCounts(x, begin, end, mi, ma, counts.N, window, limitMode);

  const rt::Rect screen = rt::screenRect();
  const rt::Rect results = placeOfWindow(kResultsWindow, {10, screen.bottom - 400, 332, screen.bottom - 25});
  // A results window starting more than 404 pixels above the screen bottom leaves room for the
  // titled 310×80 window. Otherwise the plain 130×74 form is used.
  const bool larger = screen.bottom - results.top > 404;
  const int width = larger ? 310 : 130, height = larger ? 80 : 74;
  // Beside the results window, one row per channel so that several stay readable.
  const int rows = std::max(1, (screen.bottom - results.top) / (height + 26));
  // With DumpHist, each channel takes its own row, wrapping every rows channels. Example: with
  // rows = 3, channel 5 lands in row 1, so its top is results.top + height + 26.
  const int row = DumpHist ? (ch - 1) % rows : 0;
  int left = results.right + 8;
  // A window that would run past the screen's right edge goes to the left of the results window
  // instead, and never starts left of 0.
  if (left + width > screen.right) left = std::max(0, results.left - width - 8);
  const int top = results.top + row * (height + 26);
  const std::string number = rt::PSstrLong(ch);
  const int id = smallHistogramWindow(ch);
  BuildWINDOW(int16_t(id), (larger ? "Block Frequency Distribution, channel" : "channel") + number, int16_t(left),
              int16_t(top), int16_t(left + width), int16_t(top + height), 5);

  const SmallHistogramLayout l = smallHistogramLayout(counts, mean, mi, ma, larger);
  rt::penNormal();
  rt::foreColor(plotBackColor);
  rt::paintRect({l.frameLeft, l.frameTop, l.frameRight, l.frameBottom});
  // Bar index 0 is skipped, and empty bars are neither painted nor framed.
  for (size_t b = 1; b < l.bars.size(); ++b) {
    const SmallHistogramBar& bar = l.bars[b];
    if (bar.empty()) continue;
    rt::foreColor(HistogramBarColor);
    rt::paintRect({bar.left, bar.top, bar.right, bar.bottom});
    rt::foreColor(RGBblack);
    rt::frameRect({bar.left, bar.top, bar.right, bar.bottom});
  }
  if (l.hasMeanLine) {
    rt::foreColor(rgbyellow);
    rt::moveTo(l.meanX, l.frameTop + 1);
    rt::lineTo(l.meanX, l.frameBottom - 1);
  }
  rt::foreColor(RGBblack);
  rt::frameRect({l.frameLeft, l.frameTop, l.frameRight, l.frameBottom});
  SetTextStyle(KestrixFont, 9, 0);
  PrintAt(2, l.frameBottom, "0%");
  // Under 10 percent the label gets a leading space, so one-digit and two-digit values line up at
  // the left edge.
  PrintAt(2, l.frameTop + 8, (l.percent < 10 ? " " : "") + std::to_string(l.percent) + "% ");
  rt::flushWindow(id);
  // Window creation and drawing changed the output window, so later text goes back to the results
  // window.
  if (rt::windowExists(kResultsWindow)) rt::setOutputWindow(kResultsWindow);
}

// --- The large histogram ----------------------------------------------------------------

double valueSpan() { return double(ma) - double(mi); }

// Where the bars stand on the value axis has nothing to show.
void emptyNote(const HistogramCounts& counts, double binWidth) {
  std::string note;
  // Only the first matching case is shown. Equal values take precedence over a width wider than
  // the range, and that takes precedence over an empty count.
  if (!(valueSpan() > 0.0)) note = "All the values are equal: there is nothing to sort into bins.";
  else if (counts.bins == 0 && binWidth > 0.0) note = "The bin width is larger than the range of the values.";
  else if (counts.counted == 0) note = "No values to count.";
  if (note.empty()) return;
  SetTextStyle(KestrixFont, 13, 0);
  rt::foreColor(RGBblack);
  // Centred between the axis ends at a fixed height, at the vertical middle of the frame.
  PrintAt(kAxisLeft + (kAxisRight - kAxisLeft - rt::stringWidth(note)) / 2, 140, note);
}

void buildLargeWindow(int32_t begin, int32_t end) {
  rt::closeWindow(kLargeHistogramWindow);
  const int f = TheFileInUse;
  // The window is offset from the file's plot window, or from a fixed rectangle when that window
  // is absent. It is then pulled back so that the whole 600×380 window fits on the screen.
  const rt::Rect plot = placeOfWindow(1000 + f, {10, 40, 1290, 600});
  const rt::Rect screen = rt::screenRect();
  const int left = std::min(plot.left + 330, std::max(0, screen.right - 600));
  const int top = std::min(plot.top + 40, std::max(0, screen.bottom - 380));
  const std::string title = "Histogram of Channel" + rt::PSstrLong(ch) + "; case" + rt::PSstrLong(shownCase(begin)) +
                            " to" + rt::PSstrLong(shownCase(end)) + "     N  = " +
                            rt::PSstrLong(finiteCases(samplesOf(f, ch), begin, end));
  BuildWINDOW(kLargeHistogramWindow, title, int16_t(left), int16_t(top), int16_t(left + 600), int16_t(top + 380), 6);
  SetTextStyle(KestrixFont, 12, 0);
  rt::FBEditField(kTallest, "", {5, 5, 85, 21}, 7, 2);
  rt::FBEditField(kCountCaption, "count", {5, 130, 85, 146}, 7, 2);
  rt::FBEditField(kFoot, "0", {5, 264, 85, 280}, 7, 2);
  rt::FBEditField(kMinField, "", {40, 286, 140, 302}, 7, 1);
  rt::FBEditField(kMaxField, "", {490, 286, 598, 302}, 7, 2);
  rt::FBEditField(kBinsCaption, "number of bins:", {4, 312, 100, 328}, 7, 2);
  // This initial "40" is replaced by the first drawHistoBars, which writes the bin count actually
  // used.
  rt::FBEditField(kBinsField, "40", {104, 312, 182, 328}, 3);
  rt::FBButton(kNewBins, 1, "Use New Bin Number", {188, 310, 328, 330}, 1);
  rt::FBEditField(kWidthCaption, "bin width:", {4, 340, 100, 356}, 7, 2);
  // The width takes a number of the full number of digits.
  rt::FBEditField(kWidthField, "", {104, 340, 198, 356}, 3);
  rt::FBButton(kNewWidth, 1, "Use New Bin Width", {202, 338, 330, 358}, 1);
  rt::setEditFont(kWidthField, KestrixFont, 11, 0);
  rt::FBButton(kNormalBox, 1, "Show Approximate Normal Distribution", {334, 308, 598, 326}, 2);
  rt::FBButton(kCentreBox, 1, "Show Median (- - -)", {334, 328, 598, 346}, 2);
  rt::FBButton(kClose, 1, "Close", {500, 352, 590, 374}, 1);
}

// Return in a bin field applies it, as its button would.
void largeHistogramKeys() {
  const int key = rt::editKeyCode();
  // Only codes 13 and 3 count. The key is rejected so that it never lands in the field, and it is
  // posted as action 1 with the id of the button that field belongs to, which the loop in
  // largeHistogram then handles.
  if (key != 13 && key != 3) return;
  rt::rejectEditKey();
  action = 1;
  eventID = int16_t(rt::editFieldId() == kWidthField ? kNewWidth : kNewBins);
}

// A typed number of the large histogram; text that is not a number is refused with a
// message and the field shows what stood in it before.
std::optional<double> typedField(int field, const std::string& before, const std::string& what) {
  const TypedReading r = readTyped(rt::editText(field));
  if (r.value) return r.value;
  Warn(kWarningWindow, "Caution: ", {refusalAbout(what, r), "The histogram stays as it was."});
  rt::setOutputWindow(kLargeHistogramWindow);
  rt::setEditText(field, before);
  return std::nullopt;
}

void largeHistogram(int32_t begin, int32_t end, double mean, int16_t limitMode) {
  SavedHandlers savedHandlers;
  buildLargeWindow(begin, end);
  installModalHandlers();
  rt::setHandler(rt::Vector::Edit, largeHistogramKeys);
  rt::setHandler(rt::Vector::Menu, ShowSpecificHelpWindow);
  // A binWidth of 0 means the width follows from bins. A positive value means the user's width
  // decides the bin count.
  int16_t bins = kLargeHistogramStartBins, normal = 0, centre = 0;
  float binWidth = 0.0f;
  drawHistoBars(begin, end, mean, limitMode, bins, 0.0f, normal, centre);
  for (;;) {
    const auto [a, id] = takeAction(kLargeHistogramWindow, [] { return MENU_or_ToolBar_PICKED != 0; });
    if (MENU_or_ToolBar_PICKED) break;
    if (a == kActionButton && id == kNewBins) {
      // A refused entry leaves bins and the picture unchanged. An accepted one is clamped, echoed
      // back and drawn with a width derived from it.
      if (const auto v = typedField(kBinsField, std::to_string(bins), "number of bins")) {
        bins = int16_t(clampBinCount(*v));
        rt::setEditText(kBinsField, std::to_string(bins));
        binWidth = 0.0f;
        drawHistoBars(begin, end, mean, limitMode, bins, 0.0f, normal, centre);
      }
    } else if (a == kActionButton && id == kNewWidth) {
      // The text to put back if the entry is refused: the width in use, or span / bins when the
      // width is derived.
      const std::string before = binWidth > 0.0f ? rt::PSstr(binWidth) : rt::PSstr(valueSpan() / bins);
      if (const auto v = typedField(kWidthField, before, "bin width")) {
        if (*v > 0.0) {
          binWidth = float(*v);
          drawHistoBars(begin, end, mean, limitMode, bins, binWidth, normal, centre);
          // Keeping bins in step with the typed width lets a later toggle, which redraws by bin
          // count, show about as many bars.
          if (binsFromWidth(valueSpan(), binWidth) > 0) bins = int16_t(binsFromWidth(valueSpan(), binWidth));
        } else {
          Warn(kWarningWindow, "Caution: ", {"A bin width must be more than 0.", "The histogram stays as it was."});
          rt::setOutputWindow(kLargeHistogramWindow);
          rt::setEditText(kWidthField, before);
        }
      }
    } else if (a == kActionButton && (id == kNormalBox || id == kCentreBox)) {
      (id == kNormalBox ? normal : centre) ^= 1;
      rt::setButtonState(id, (id == kNormalBox ? normal : centre) ? 2 : 1);
      binWidth = 0.0f;
      drawHistoBars(begin, end, mean, limitMode, bins, 0.0f, normal, centre);
    } else if ((a == kActionButton && id == kClose) || (a == kActionCloseBox && id == kLargeHistogramWindow) ||
               (a == kActionWindowClick && id != kLargeHistogramWindow)) {
      break;
    }
  }
  rt::closeWindow(kLargeHistogramWindow);
  // The toolbar and the results window come back to the front, and output goes back to the results
  // window.
  if (rt::windowExists(kToolBarWindow)) rt::bringWindowForward(kToolBarWindow);
  if (rt::windowExists(kResultsWindow)) {
    rt::bringWindowForward(kResultsWindow);
    rt::setOutputWindow(kResultsWindow);
  }
  upvip();
}

}  // namespace

bool isHistogramWindow(int window) {
  // Covers the large window and every per-channel small window. It relies on all small ids lying
  // above kLargeHistogramWindow.
  return window >= kLargeHistogramWindow && window <= smallHistogramWindow(kMaxChannels);
}

void closeHistogramWindows() {
  for (int w = kLargeHistogramWindow; w <= smallHistogramWindow(kMaxChannels); ++w) rt::closeWindow(w);
}

void HISTOGRAM(int32_t begin, int32_t end, double mean, int16_t limitMode, int16_t large) {
  // Without data for the current channel, neither window is built.
  if (samplesOf(TheFileInUse, ch).empty()) return;
  if (large) largeHistogram(begin, end, mean, limitMode);
  else smallHistogram(begin, end, mean, limitMode != 0);
}

void drawHistoBars(int32_t begin, int32_t end, double mean, int16_t limitMode, int16_t bins, float binWidth,
                   int16_t normal, int16_t centre) {
  // Redraws need the large window, so a call after it has closed does nothing.
  if (!rt::windowExists(kLargeHistogramWindow)) return;
  rt::setOutputWindow(kLargeHistogramWindow);
  const double r = valueSpan();
  int n = std::clamp<int>(bins, kMinHistogramBins, kMaxHistogramBins);
  // A positive width sets the bin count and rewrites only the bins field, leaving the typed width
  // in place. Otherwise both fields are set. Example: a span of 100 with 40 bins shows a width of
  // 2.5.
  if (binWidth > 0.0f) {
    n = binsFromWidth(r, binWidth);
    rt::setEditText(kBinsField, std::to_string(n));
  } else {
    // Both fields: a bin width wider than the range left 0 in the bins field.
    rt::setEditText(kBinsField, std::to_string(n));
    rt::setEditText(kWidthField, rt::PSstr(r / n));
  }
  const auto x = samplesOf(TheFileInUse, ch);
  const HistogramCounts counts = histogramCounts(x, begin, end, mi, ma, n, valueWindow(x, true, limitMode != 0),
                                                 limitMode != 0);
  rt::setEditText(kTallest, std::to_string(counts.tallest));
  const ResultScaling s = scalingFor(ch);
  // The min and max are shown after the channel's result scaling, while the bars are counted on
  // the raw values.
  rt::setEditText(kMinField, rt::PSstr(s.level(mi)));
  rt::setEditText(kMaxField, rt::PSstr(s.level(ma)));

  rt::penNormal();
  rt::eraseRect({0, 0, 600, 300});
  rt::foreColor(plotBackColor);
  rt::paintRect({kAxisLeft, kFrameTop, kAxisRight, kFrameBottom});
  rt::foreColor(RGBblack);
  rt::frameRect({kAxisLeft, kFrameTop, kAxisRight, kFrameBottom});
  // Tick marks 5 pixels long sit under both axis ends, with the last one inside the right frame
  // line.
  for (int tick : {kAxisLeft, kAxisRight - 1}) {
    rt::moveTo(tick, kFrameBottom);
    rt::lineTo(tick, kFrameBottom + 5);
  }

  const LargeHistogramLayout l = largeHistogramLayout(counts, mean, mi, ma);
  for (size_t b = 1; b < l.bars.size(); ++b) {
    const HistogramBar& bar = l.bars[b];
    if (bar.height <= 0) continue;
    // The last bar ends inside the frame's right line.
    const rt::Rect box{bar.left + 1, 277 - bar.height,
                       std::min(std::max(rt::pixelOf(bar.left + l.barWidth), bar.left + 2) + 1, kAxisRight - 1), 277};
    rt::foreColor(HistogramBarColor);
    rt::paintRect(box);
    rt::foreColor(RGBblack);
    rt::frameRect(box);
  }
  if (l.hasMeanLine) {
    rt::foreColor(RGBred);
    rt::penSize(2, 2);
    rt::moveTo(l.meanX, kFrameTop);
    rt::lineTo(l.meanX, 276);
    rt::penNormal();
    // A short crossbar near the top, with a bold label beside it, marks the mean line.
    rt::moveTo(l.meanX - 6, 8);
    rt::lineTo(l.meanX + 6, 8);
    SetTextStyle(KestrixFont, 10, rt::kBold);
    PrintAt(l.meanX + 4, 17, "X ");
  }
  emptyNote(counts, binWidth);
  // The mean is mapped onto the axis by hand, and r > 0 keeps the division defined. Example: mi 0,
  // ma 100 and a mean of 25 give 91 + 25 × 5 = 216.
  if (normal && r > 0.0) {
    const double meanX = 91.0 + (mean - double(mi)) * 500.0 / r;
    // A mean that is no number (a block of gaps) draws no curve at a made-up place.
    if (std::isfinite(meanX)) PlotNormalCurve(int16_t(rt::pixelOf(meanX)), r, float(l.area));
  }
  // Drawn last among the overlays, over the bars and the curve.
  if (centre) PlotMedian();
  rt::penNormal();
  rt::foreColor(RGBblack);
  rt::flushWindow(kLargeHistogramWindow);
}

void PlotNormalCurve(int16_t meanX, double range, float barArea) {
  const std::vector<CurvePoint> points = normalCurve(meanX, range, barArea, StandardDeviation);
  // A curve needs two points. With fewer, nothing is drawn.
  if (points.size() < 2) return;
  std::vector<rt::PointF> line;
  line.reserve(points.size());
  for (const CurvePoint& p : points) line.push_back({double(p.x), double(p.y)});
  rt::strokePolyline(line.data(), line.size(), 1.5, SetCGlinecolor(2, false).color, true);
}

void PlotMedian() {
  // (90 + 590) / 2 = 340, the frame's horizontal middle, whatever the values are.
  constexpr int kMiddle = (kAxisLeft + kAxisRight - 1) / 2;
  rt::penNormal();
  rt::foreColor(RGBblack);
  rt::penSize(2, 2);
  // Dashes 5 pixels long every 10 pixels, from y 5 to y 265, ending above the bars' base.
  for (int y = kFrameTop; y + 5 <= 271; y += 10) {
    rt::moveTo(kMiddle, y);
    rt::lineTo(kMiddle, y + 5);
  }
  rt::penNormal();
}

}  // namespace qv
