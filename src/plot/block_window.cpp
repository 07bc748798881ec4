// The block window (window 2): the block of the file in use enlarged for one channel, with
// its zero line, its markers and its extreme values; and the block instructions (window
// 2002) in its place while there is no block.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colors.h"
#include "plot/menu_rules.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/text_format.h"
#include "plot/block_support.h"
#include "plot/block_texts.h"
#include "plot/draw_support.h"
#include "plot/marker_layout.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/trace.h"
#include "runtime/app.h"
#include "runtime/checked_whole.h"
#include "runtime/files.h"
#include "runtime/menus.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"
#include "core/stats_state.h"

namespace qv {

namespace {

constexpr rt::RGB kBlack{0, 0, 0};
constexpr rt::RGB kWhite{65535, 65535, 65535};
constexpr rt::RGB kCyan{0, 65535, 65535};
constexpr char kInstructionsTitle[] = "Setting Data Blocks and Screen Views";
constexpr int kShowInstructionsButton = 10;
constexpr int kInstructionsText = 1;
// The instructions still show a few lines of their page and their scroll bar at this height.
constexpr int kLeastInstructionsHeight = 110;

std::string trimmedLabel(int channel) { return rt::trimRight(RetrieveLabel(channel)); }

// The block of slot f lies inside its file.
bool blockInFile(int f) { return BeginBlock[f] >= 1 && EndBlock[f] >= BeginBlock[f] && EndBlock[f] <= nCases[f]; }

// Keeps the window in front where it is while another window opens or is drawn.
class KeepFront {
 public:
  // Records the front and output windows when it is made and restores both when it goes out of
  // scope, each only if that window still exists.
  KeepFront() : front_(rt::frontWindow()), output_(rt::outputWindow()) {}
  ~KeepFront() {
    if (front_ != 0 && rt::windowExists(front_) && rt::frontWindow() != front_) rt::bringWindowForward(front_);
    if (rt::windowExists(output_)) rt::setOutputWindow(output_);
  }
  KeepFront(const KeepFront&) = delete;
  KeepFront& operator=(const KeepFront&) = delete;

 private:
  int front_, output_;
};

void openBlockWindow(int f, const std::string& title) {
  const rt::Point at = plot::blockWindowOrigin(f);
  const rt::Rect screen = rt::screenRect();
  // UpperLimit starts as the room from the window's corner down to 24 pixels above the screen
  // height, never negative and within int16.
  UpperLimit = int16_t(std::clamp(ScreenHeight - 24 - at.y, 0, 32767));
  int width = LastBlockWindowWidth, height = LastBlockWindowHeight;
  // When no size was kept from an earlier block window, it reaches to BlockWindowRight and down to
  // BlockWindowBottom + 84, but no lower than 30 pixels above the screen's bottom.
  if (width <= 0 || height <= 0) {
    width = BlockWindowRight - at.x;
    height = std::min(BlockWindowBottom + 84, screen.bottom - 30) - at.y;
  }
  width = std::max(width, 320);
  height = std::max(height, 200);
  // The bottom stays 30 pixels above the screen's: a low plot moves the window up.
  const int top = std::max(screen.top, std::min(at.y, screen.bottom - 30 - height));
  rt::openWindow(plot::kBlockWindow, title, {at.x, top, at.x + width, top + height}, rt::kDocumentWindowClass,
                 rt::kAttrCloseBox | rt::kAttrResizable | rt::kAttrBeside);
  rt::setWindowMinSize(plot::kBlockWindow, 320, 200);
  BlockWindowIsOpen = 1;
}

// The trace of the block: every case, or per pixel column its extremes when the cases
// outnumber the pixels, as the plot's traces are drawn.
void drawTrace(const float* samples, int32_t begin, int32_t end, const plot::BlockScale& s) {
  plot::TraceInput in;
  in.samples = samples;
  in.first = begin;
  in.last = end;
  in.x0 = -s.xScale;
  in.pixelsPerCase = s.xScale;
  in.baseY = s.y0;
  in.yScale = s.yScale;
  static std::vector<plot::PointD> points;
  static std::vector<rt::PointF> stroke;
  plot::polylinePoints(in, points);
  stroke.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) stroke[i] = {points[i].x, points[i].y};
  const LineStyle style = SetCGLineColorFromRGB(begin, end, true, false);
  // Stroked in short pieces that share their end points: a long zigzag stroked whole makes
  // one outline crossing itself thousands of times, which takes seconds to fill.
  constexpr size_t kPiece = 16;
  // Each piece starts on the last point of the piece before, so the loop steps by 15: 40 points
  // are stroked as 0–15, 15–30 and 30–39, and an empty trace strokes nothing.
  for (size_t i = 0; i < stroke.size(); i += kPiece - 1) {
    const size_t n = std::min(kPiece, stroke.size() - i);
    rt::strokePolyline(stroke.data() + i, n, style.width, style.color, true);
    if (n < kPiece) break;
  }

  // A narrow block shows each of its points.
  if (int64_t(end - begin) * 5 >= RightLim) return;
  // XOR mode makes each circle invert whatever it crosses, the trace included.
  rt::penMode(rt::kPatXor);
  for (int32_t k = begin; k <= end; ++k) {
    const float v = samples[k];
    // Non-finite samples get no circle; each other case gets a 6-pixel square frame around its
    // point, with the block's first case at x 0.
    if (!std::isfinite(v)) continue;
    const int x = rt::pixelOf((k - begin) * s.xScale);
    const int y = rt::pixelOf(s.y0 - v * s.yScale);
    rt::frameOval({x - 3, y - 3, x + 3, y + 3});
  }
  rt::penNormal();
}

void drawLabels(int width, int height) {
  // The maximum goes top left in cyan; the minimum and the channel name go in the 17-pixel strip
  // at the bottom, whose top line is drawn last.
  rt::textFont(1);
  rt::textSize(9);
  rt::foreColor(kCyan);
  rt::moveTo(1, 11);
  rt::drawString(StringFormatter(BlockMaxY));
  // The strip reaches the window's bottom: the label's descenders lie in its last rows.
  rt::foreColor(ExtremelyLightGray);
  rt::paintRect({0, height - 17, width, height});
  rt::foreColor(kBlack);
  // UpperLimit is height - 19, so this baseline lies 4 pixels above the bottom: in a 300-pixel
  // window it is at 296, inside the strip that starts at 283.
  rt::moveTo(1, UpperLimit + 15);
  rt::drawString(StringFormatter(BlockMinY));
  if (width >= 281) {
    rt::textFont(KestrixFont);
    rt::textSize(12);
    rt::drawString("         channel" + rt::PSstrLong(chanB) + ":  " + trimmedLabel(chanB));
  }
  rt::moveTo(0, height - 17);
  rt::lineTo(width, height - 17);
}

std::string instructionsHtml() {
  const auto bytes = rt::readWholeFile(rt::resourcePath("RTFfiles", "data blocks.html"));
  if (!bytes) return "<p>Drag across the plot, or click twice, to select a block.</p>";
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

void OPENBLOCKWINDOW() {
  const int f = TheFileInUse;
  KeepFront keep;
  // The window is always closed first, so one left from an earlier block never survives. It
  // reopens only for a finished block (state 2) that lies inside its file and whose plot window is
  // open.
  rt::closeWindow(plot::kBlockWindow);
  if (slotIsOpen(f) && FileSHORTS[f][kBlockStateWord] == 2 && blockInFile(f) &&
      rt::windowExists(plot::kPlotWindowBase + f)) {
    // A chanB outside the file's channels puts channel 1 in the title but leaves chanB itself
    // unchanged.
    const int ch = chanB >= 1 && chanB <= nChannels[f] ? chanB : 1;
    openBlockWindow(f, plot::blockWindowTitle(ch, trimmedLabel(ch), BeginBlock[f], EndBlock[f]));
  } else {
    BlockWindowIsOpen = 0;
    BlockInstructionsWindow();
  }
}

void DrawBLOCK() {
  const int f = TheFileInUse;
  // An EndBlock below 1 means there is no block to draw. An out-of-range chanB is reset to 1 here,
  // unlike in OPENBLOCKWINDOW.
  if (!slotIsOpen(f) || EndBlock[f] < 1) return;
  if (chanB < 1 || chanB > nChannels[f]) chanB = 1;
  // A block that no longer fits its file (cases removed since) is not read.
  if (!blockInFile(f) || !rt::windowExists(plot::kPlotWindowBase + f)) return;
  const int32_t begin = BeginBlock[f], end = EndBlock[f];
  offerCommand(Cmd::ResetLastBlock);
  offerCommand(Cmd::ClearBlock);

  KeepFront keep;
  // An open window only gets the new title, so it keeps the place and size the person gave it.
  if (rt::windowExists(plot::kBlockWindow)) {
    rt::setWindowTitle(plot::kBlockWindow, plot::blockWindowTitle(chanB, trimmedLabel(chanB), begin, end));
  } else {
    openBlockWindow(f, plot::blockWindowTitle(chanB, trimmedLabel(chanB), begin, end));
  }
  rt::closeWindow(plot::kBlockInstructions);
  // Drawing goes to the block window; KeepFront puts the previous output window back when
  // DrawBLOCK returns.
  rt::setOutputWindow(plot::kBlockWindow);
  const rt::Rect r = rt::windowContentRect(plot::kBlockWindow);
  const int width = std::max(r.width(), 1), height = std::max(r.height(), 1);
  RightLim = width;
  LastBlockWindowWidth = int16_t(std::min(width, 32767));
  LastBlockWindowHeight = int16_t(std::min(height, 32767));
  // UpperLimit is kept at 1 or more even for a window only a few pixels high.
  UpperLimit = int16_t(std::max(height - 19, 1));
  rt::penNormal();
  rt::foreColor(BlockBackColor);
  rt::paintRect({0, 0, width, height - 17});

  nPoints = end + 1 - begin;
  const float* samples = plot::channelSamples(f, chanB);
  const plot::BlockScale s = plot::blockScale(samples, begin, end, width, UpperLimit);
  BlockMinY = s.minY;
  BlockMaxY = s.maxY;
  BlockXscale = s.xScale;
  // The zero line is drawn only when the values straddle zero, and before the trace so that the
  // trace lies over it.
  if (BlockMaxY > 0 && BlockMinY < 0) DrawBlockZero();
  // The slot remembers the channel, and blockChannel reads it back when this file becomes the file
  // in use again.
  FileSHORTS[f][kBlockChannelWord] = chanB;
  // PlotAsHistogram is held at 0 while the trace is drawn and restored afterwards, so the person's
  // setting outlasts the drawing.
  const int16_t keepHistogram = PlotAsHistogram;
  PlotAsHistogram = 0;
  if (samples) drawTrace(samples, begin, end, s);
  PlotAsHistogram = keepHistogram;
  drawLabels(width, height);
  if (prefsArray[kPrefShowMarkers] == 1) BLOCKMARKERS();
  OldBeginBlock = begin;
  OldEndBlock = end;
  rt::penNormal();
}

void DrawBlockZero() {
  // The span is computed in double so that the difference of two floats cannot overflow; a span of
  // 0 or NaN fails the test and nothing is drawn.
  const double span = double(BlockMaxY) - double(BlockMinY);
  if (!(span > 0)) return;
  // With UpperLimit 280, a minimum of -10 and a maximum of 30, the span is 40 and the line lies at
  // 280 / 40 * 30 + 1 = 211.
  const int y = rt::pixelOf(UpperLimit / span * BlockMaxY + 1);
  rt::foreColor(kWhite);
  // White dashes of 10 pixels every 20 run across the window; the pen is left in BlockForeColor
  // for what is drawn next.
  for (int x = 1; x < RightLim; x += 20) {
    rt::moveTo(x, y);
    rt::lineTo(x + 9, y);
  }
  rt::foreColor(BlockForeColor);
}

void BLOCKMARKERS() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  // Markers are numbered from 1, with the case in column 1 and the code in column 2.
  const int count = std::clamp<int>(FileSHORTS[f][kMarkerCountWord], 0, kMaxMarkers);
  if (count == 0) return;
  const int32_t begin = BeginBlock[f], end = EndBlock[f];
  std::vector<int> inside;
  for (int k = 1; k <= count; ++k)
    if (MarkersArray[f][k][1] >= begin && MarkersArray[f][k][1] <= end) inside.push_back(k);
  rt::penNormal();
  rt::penMode(rt::kPatXor);
  rt::textFont(KestrixFont);
  rt::textSize(10);
  for (int k : inside) {
    // Positions use BlockXscale from the last DrawBLOCK, so markers are only placed right after
    // their block is drawn.
    const int xi = rt::pixelOf(double(MarkersArray[f][k][1] - begin) * BlockXscale);
    plot::dottedVLine(xi, 12, UpperLimit - 2);
    // With 61 or more markers inside the block, only the dotted lines are drawn and the labels are
    // left out.
    if (inside.size() >= 61) continue;
    const int32_t code = MarkersArray[f][k][2];
    // Labels of codes under 201 start 2 pixels left of their line; all other labels start 2 pixels
    // right of it.
    rt::moveTo(code < 201 ? xi - 2 : xi + 2, 11);
    rt::drawString(plot::markerLabel(code));
  }
  rt::penNormal();
}

void BlockInstructionsWindow() {
  const int f = TheFileInUse;
  // The window shows when it is not open yet and the preference asks for it, or when the state
  // preference forces it. That state is consumed on every call, whether anything shows or not.
  const bool show = (!rt::windowExists(plot::kBlockInstructions) && prefsArray[kPrefBlockInstructions] == 1) ||
                    prefsArray[kPrefBlockInstructionsState] == 1;
  prefsArray[kPrefBlockInstructionsState] = 0;
  if (!show || !slotIsOpen(f) || !rt::windowExists(plot::kPlotWindowBase + f)) return;
  KeepFront keep;
  const rt::Point at = plot::blockWindowOrigin(f);
  const rt::Rect screen = rt::screenRect();
  // The compact option opens a 320 by 40 window that holds only the Show Instructions button.
  if (prefsArray[kPrefBlockInstructionsOption]) {
    rt::openWindow(plot::kBlockInstructions, kInstructionsTitle, {at.x, at.y, at.x + 320, at.y + 40},
                   rt::kDocumentWindowClass, rt::kAttrCloseBox | rt::kAttrBeside);
    rt::FBButton(kShowInstructionsButton, 1, "Show Instructions", {90, 10, 230, 30}, 1);
    return;
  }
  // The width is the screen width (at least 640) less 331, kept between 570 and the room right of
  // the corner. A screen 1440 wide with the corner at x 400 gives min(1109, 1040) = 1040.
  const int width = std::clamp(std::max<int>(ScreenWidth, 640) - 331, 570, std::max(570, screen.right - at.x));
  int height = std::clamp(screen.bottom - 80 - at.y, 200, 319);
  int top = std::max(screen.top, std::min(at.y, screen.bottom - 80 - height));
  if (top < at.y) {
    // A low screen (a large scale): the window gets shorter, down to the screen's foot, before
    // it moves up, where its title bar and close box would lie under the windows above it.
    const rt::Margins m = rt::frameMargins(rt::kDocumentWindowClass);
    height = std::max(kLeastInstructionsHeight, screen.bottom - m.bottom - 4 - at.y);
    top = std::max(screen.top + m.top, std::min(at.y, screen.bottom - m.bottom - 4 - height));
  }
  rt::openWindow(plot::kBlockInstructions, kInstructionsTitle, {at.x, top, at.x + width, top + height},
                 rt::kDocumentWindowClass, rt::kAttrCloseBox | rt::kAttrResizable | rt::kAttrBeside);
  // The least height never exceeds the height the window opened with, which can be as low as 110.
  rt::setWindowMinSize(plot::kBlockInstructions, 570, std::min(200, height));
  rt::FBTextView(kInstructionsText, {8, 8, width - 8, height - 8}, false);
  rt::textViewSetHtml(kInstructionsText, instructionsHtml());
}

void SWITCHtoWINDOW2() {
  // This runs only while the block window exists; it brings the window forward and serves it as a
  // modal loop until the person leaves it.
  if (!rt::windowExists(plot::kBlockWindow)) return;
  // Menus 1 to 6 are dimmed for the loop and enabled again after it, whichever way the loop ends.
  for (int m = 1; m <= 6; ++m)
    if (rt::menuExists(m)) rt::menuSetEnabled(m, false);
  rt::bringWindowForward(plot::kBlockWindow);
  upvip();
  click = 0;
  {
    // The handlers are set inside this block, so saved's lifetime ends with the loop and before
    // the menus come back.
    SavedHandlers saved;
    rt::setHandler(rt::Vector::Menu, noMENU);
    rt::setHandler(rt::Vector::Mouse, noMOUSE);
    rt::setHandler(rt::Vector::Dialog, DoDIALOG);
    for (;;) {
      const auto [a, id] = takeAction(plot::kBlockWindow);
      // The Show Instructions button flips the compact option and forces the instructions to show
      // again, by way of OPENBLOCKWINDOW.
      if (a == kActionButton && id == kShowInstructionsButton) {
        TogglePrefs(kPrefBlockInstructionsOption);
        prefsArray[kPrefBlockInstructionsState] = 1;
        OPENBLOCKWINDOW();
      } else if (a == kActionCloseBox && id == plot::kBlockWindow) {
        prefsArray[kPrefBlockInstructions] = 0;
        FBMenu(Cmd::ShowBlockInstructions, 1);
        rt::closeWindow(plot::kBlockWindow);
        BlockWindowIsOpen = 0;
        break;
      } else if (a == kActionWindowClick && id != plot::kBlockWindow) {
        break;
      }
      // A reopen from inside the loop can leave no block window behind, and then the loop ends.
      if (!rt::windowExists(plot::kBlockWindow)) break;
    }
  }
  for (int m = 1; m <= 6; ++m)
    if (rt::menuExists(m)) rt::menuSetEnabled(m, true);
  click = 1;
  const int f = TheFileInUse;
  if (f >= 0 && f < kMaxOpenFiles && rt::windowExists(plot::kPlotWindowBase + f))
    rt::setOutputWindow(plot::kPlotWindowBase + f);
  downvip();
}

}  // namespace qv
