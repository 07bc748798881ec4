// The block's highlight on the plot (an exclusive-or box, or the line of a pending first
// edge), clearing the block and bringing the last one back, and the block-window refresh.
#include <algorithm>
#include <cmath>

#include "core/colors.h"
#include "core/filetable.h"
#include "plot/menu_rules.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "plot/block_support.h"
#include "plot/block_texts.h"
#include "plot/draw_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The top edge, in pixels, of every highlight and edge line. A channel strip is clipped so it
// never starts above it.
constexpr int kTop = 31;
constexpr int kWidthField = 17;
constexpr rt::RGB kBlack{0, 0, 0};

// The block kept for a slot lies inside its file and is not empty.
bool keptBlockIsValid(int f) { return BeginBlock[f] >= 1 && EndBlock[f] > BeginBlock[f] && EndBlock[f] <= nCases[f]; }

// setEditColors works on the output window, so the plot window is made the output window for that
// call and the previous one is restored if it still exists.
void writeWidthField(int f, const std::string& text, rt::RGB background) {
  const int win = plot::kPlotWindowBase + f;
  if (!rt::controlExistsIn(win, kWidthField)) return;
  rt::setEditTextIn(win, kWidthField, text);
  const int saved = rt::outputWindow();
  rt::setOutputWindow(win);
  rt::setEditColors(kWidthField, kBlack, background);
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
}

}  // namespace

// Everything is drawn in exclusive-or, so a second call with the same state and kept edges erases
// what the first drew. Callers use the same call both to show and to remove. With strip set, the
// drawing is limited to that channel's strip, clipped to LastBottom.
void RefreshPLOTBLOCK(int16_t strip) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(plot::kPlotWindowBase + f)) return;
  const int16_t state = FileSHORTS[f][kBlockStateWord];
  if (state != 2 && state != 3) return;
  if (state == 3 && prefsArray[kPrefBlockCursor] == 10) return;  // block picking draws no edge lines

  int top = kTop, bottom = plot::highlightBottom(f);
  if (strip > 0 && strip <= kMaxChannels) {
    const plot::StripEdges e = plot::stripOfChannel(f, strip);
    bottom = std::min(e.bottom, int(LastBottom));
    top = std::max(e.top, kTop);
  }
  const int saved = rt::outputWindow();
  rt::setOutputWindow(plot::kPlotWindowBase + f);
  rt::penNormal();
  rt::penMode(rt::kPatXor);
  rt::foreColor(kBlack);
  const plot::BlockView v = plot::blockViewOfSlot(f);
  if (state == 2) {
    const plot::Highlight h = plot::highlightOf(v, BeginBlock[f], EndBlock[f], FileSHORTS[f][kBlockLeftWord], FileSHORTS[f][kBlockRightWord]);
    // The edges are stored back so the next call, which erases, covers the same pixels.
    FileSHORTS[f][kBlockLeftWord] = h.left;
    FileSHORTS[f][kBlockRightWord] = h.right;
    // boxRight is a drawn column, so the rectangle's right side is one past it.
    if (h.boxLeft && bottom > top) rt::paintRect({*h.boxLeft, top, *h.boxRight + 1, bottom});
  } else if (const auto x = plot::edgeLineOf(v, BeginBlock[f], FileSHORTS[f][kBlockLeftWord])) {
    FileSHORTS[f][kBlockLeftWord] = int16_t(*x);
    rt::moveTo(*x, bottom);
    rt::lineTo(*x, top);
  }
  rt::penNormal();
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
}

void CLEARBLOCK() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  plot::closeHistograms();
  // The highlight is erased while the state still reads 2 or 3. After the state is set to 0 a
  // refresh draws nothing. BeginBlock and EndBlock are kept for ResetLastBlock.
  RefreshPLOTBLOCK(0);
  FileSHORTS[f][kBlockStateWord] = 0;
  downvip();
  if (FileSHORTS[f][kViewModeWord] != 2) {
    const int win = plot::kPlotWindowBase + f;
    if (rt::windowExists(win)) rt::setOutputWindow(win);
    writeWidthField(f, "      none", rgbyellow);
    rt::backColor(gray);
    SETMENU(0);
    OPENBLOCKWINDOW();
    if (rt::windowExists(win)) rt::setOutputWindow(win);
  }
  offerCommand(Cmd::ResetLastBlock);
}

void ResetLastBlock() {
  const int f = TheFileInUse;
  // Does nothing when a block is already set, or when the kept block is outside the file or
  // shorter than two cases.
  if (!slotIsOpen(f) || FileSHORTS[f][kBlockStateWord] == 2 || !keptBlockIsValid(f)) return;
  // The state is set to 2 before the refresh, because RefreshPLOTBLOCK draws nothing in state 0 or
  // 1.
  FileSHORTS[f][kBlockStateWord] = 2;
  RefreshPLOTBLOCK(0);
  ShowBlockWidth(f);
  DrawBLOCK();
  SETMENU(1);
  const int win = plot::kPlotWindowBase + f;
  if (rt::windowExists(win)) rt::setOutputWindow(win);
}

void ShowBlockWidth(int f) {
  if (FileSHORTS[f][kBlockStateWord] != 2) return writeWidthField(f, "      none", rgbyellow);
  // A block from case 100 to 400 at a 0.5 s interval is (400 − 100) × 0.5 = 150 s wide.
  const double seconds = double(EndBlock[f] - BeginBlock[f]) * recording(f).info.interval;
  writeWidthField(f, plot::blockWidthText(seconds), LightGray);
}

void REFRESHBLOCK() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  const bool set = FileSHORTS[f][kBlockStateWord] == 2;
  // With no block set, this goes on only when the block-instructions preference is on. Even then
  // it just selects the block window, since DrawBLOCK runs only for a set block.
  if (!set && !prefsArray[kPrefBlockInstructions]) return;
  if (rt::windowExists(plot::kBlockWindow)) rt::setOutputWindow(plot::kBlockWindow);
  if (set) DrawBLOCK();
}

}  // namespace qv
