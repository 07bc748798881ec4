// The two picking loops the baseline tools call: one case, or one block (or point) through
// the plot's own block selection. Both can be left without a pick.
#include "plot/cursor_pick.h"

#include <algorithm>
#include <optional>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/open_rules.h"
#include "plot/pick_tracking.h"
#include "plot/block_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kBaselineWindow = 9, kEndButton = 131, kCancelButton = 132;
constexpr rt::RGB kWhite{65535, 65535, 65535};
constexpr int kEscape = 27, kReturn = 13, kSpace = 32;
// The pick modes of the baseline tools (prefsArray[kPrefBlockCursor]): 0 a point, 1 a block, 10 a
// block of a fixed width round the case clicked.
constexpr int kDraggedBlock = 1;

// A click into the tool's window ends the picking; its close box (or Quit) cancels it, as it
// cancels the tool: nothing picked is applied.
bool windowNine() { return action == kActionWindowClick && eventID == kBaselineWindow; }
bool windowNineClosed() { return action == kActionCloseBox && eventID == kBaselineWindow; }
bool escape() { return action == kActionKey && eventID == kEscape; }
bool pagingKey() { return action == kActionKey && (eventID == 28 || eventID == 29); }
// The keys of the block pick: Escape cancels it (as the close box does), the arrows page, the
// space bar shows the whole file or the page.
bool blockPickKey(int key) { return key == kEscape || key == 28 || key == 29 || key == kSpace; }
// Return or Space, typed with or without an edit field in front (CHECKRETURN reports Return
// as event 16 and a blank as -990).
bool viewToggleKey() {
  if (action == kActionBlankTyped) return true;
  if (action != kActionKey || escape() || pagingKey()) return false;
  return eventID == kReturn || eventID == kSpace || rt::editKeyCode() == kReturn;
}

// What every pick sets up and puts back: block state 1, prefsArray[kPrefCursorOption] off, the plot's
// buttons held off (PlotDialogMode 99), the menus ignored, the caller's handlers.
class PickSession {
 public:
  explicit PickSession(int f) : savedPref28_(prefsArray[kPrefCursorOption]) {
    FileSHORTS[f][kBlockStateWord] = 1;
    prefsArray[kPrefCursorOption] = 0;
    PlotDialogMode = 99;
    rt::setOutputWindow(plot::kPlotWindowBase + f);
    rt::setHandler(rt::Vector::Menu, noMENU);
    rt::setHandler(rt::Vector::Dialog, DoDIALOG);
    rt::setHandler(rt::Vector::Edit, CHECKRETURN);
    rt::FlushEvents();
    action = eventID = 0;
  }
  ~PickSession() {
    rt::penNormal();
    rt::setCursor(rt::Cursor::Arrow);
    prefsArray[kPrefCursorOption] = savedPref28_;
    PlotDialogMode = 0;
    WithinThePlotRegion = 0;
    action = eventID = 0;
  }
  PickSession(const PickSession&) = delete;
  PickSession& operator=(const PickSession&) = delete;

 private:
  SavedHandlers handlers_;
  uint16_t savedPref28_;
};

void waitForRelease() {
  while (rt::Button()) rt::trackingPump();
}

// The box of a baseline block that follows the pointer, drawn and removed in exclusive-or.
class CursorBox {
 public:
  explicit CursorBox(int f) : f_(f) {}
  void moveTo(int x, int width) {
    if (x_ != kNone && FileSHORTS[f_][kPageWord] == page_) frame();
    x_ = x;
    width_ = width;
    page_ = FileSHORTS[f_][kPageWord];
    frame();
  }
  void forget() { x_ = kNone; }
  void erase() {
    if (x_ != kNone && FileSHORTS[f_][kPageWord] == page_) frame();
    x_ = kNone;
  }

 private:
  static constexpr int kNone = -1000;
  void frame() const {
    rt::setOutputWindow(plot::kPlotWindowBase + f_);
    rt::penMode(rt::kPatXor);
    rt::frameRect({x_ - width_ / 2, 31, x_ + width_ / 2, BottomOfPlotArea - 6});
    rt::penNormal();
  }
  int f_;
  int x_ = kNone, width_ = 2, page_ = 0;
};

int boxWidth(int f, int plotWidth) {
  if (FileSHORTS[f][kCompressedWord] && nCases[f] > 0) {
    const double q = double(plotWidth) / nCases[f];
    return std::max(int(ABu * q + 1), 2);
  }
  return 2 * ABu + 1;
}

void toggleWholeView(int f) {
  FileSHORTS[f][kCompressedWord] = FileSHORTS[f][kCompressedWord] ? 0 : 1;
  DrawPlot(0, 0, 0, 0);
  for (int id : {kEndButton, kCancelButton})
    if (rt::controlExistsIn(kBaselineWindow, id)) rt::setButtonStateIn(kBaselineWindow, id, 1);
  action = eventID = 0;
}

void pageWithPlotButtons(bool key) {
  PlotDialogMode = key ? 2 : 0;
  HandlePlotDIALOG();
  PlotDialogMode = 99;
}

// A first edge placed (state 3) completes the pick: the edge's line goes, the block is set
// around it and shown as the selection of the mode asks.
void completeFromEdge(int f) {
  RefreshPLOTBLOCK(0);  // removes the pending edge's line
  const int32_t c = BeginBlock[f];
  if (prefsArray[kPrefBlockCursor] == 10) {
    const pick::CaseSpan s = pick::blockAround(c, NpointsInBaselineBlock, nCases[f]);
    BeginBlock[f] = s.begin;
    EndBlock[f] = s.end;
  } else {
    EndBlock[f] = c;
  }
  const plot::BlockView v = plot::blockViewOfSlot(f);
  FileSHORTS[f][kBlockLeftWord] = plot::caseColumn(v, BeginBlock[f]);
  FileSHORTS[f][kBlockRightWord] = plot::caseColumn(v, EndBlock[f]);
  FileSHORTS[f][kBlockStateWord] = 2;
  if (prefsArray[kPrefBlockCursor] == 10)
    DrawBLOCK();
  else RefreshPLOTBLOCK(0);
}

}  // namespace

bool GETPoint() {
  const int f = TheFileInUse;
  const int win = plot::kPlotWindowBase + f;
  if (!slotIsOpen(f) || !rt::windowExists(win) || nCases[f] < 2) return false;
  PickSession session(f);
  rt::setHandler(rt::Vector::Mouse, DoMouse);
  int lastX = -1;
  std::optional<bool> picked;
  // Each pass follows the pointer and reads the event it brought, if any.
  const auto pass = [&] {
    const pick::PlotPointer p = pick::followPointer(f, lastX);
    if (escape() || windowNine() || windowNineClosed() || (action == kActionButton && eventID == kCancelButton)) {
      picked = false;
    } else if (action == kActionMouseClick && eventID != 0) {
      waitForRelease();
      if (p.inside && p.kase && *p.kase < nCases[f]) {
        BeginBlock[f] = *p.kase;
        picked = true;
      }
    }
    if (!picked) rt::backColor(kWhite);
    return picked.has_value();
  };
  while (!picked) {
    // Quit ends the pick as the close box of the baseline window does.
    const auto [a, id] = takeAction(kBaselineWindow, pass);
    if (a == kActionCloseBox && id == kBaselineWindow) picked = false;
  }
  return *picked;
}

bool GetBlocksWithCursor(int16_t allowViewToggle, std::initializer_list<int> toolButtons) {
  const int f = TheFileInUse;
  const int win = plot::kPlotWindowBase + f;
  if (!slotIsOpen(f) || !rt::windowExists(win) || nCases[f] < 2) return false;
  if (BaseLineButton > 130) return false;
  std::optional<TakenAction> left;
  {
    PickSession session(f);
    CursorBox box(f);
    int lastX = -1;
    bool ended = false;
    const auto toolButton = [&] {
      if (action != kActionButton || !rt::controlExistsIn(kBaselineWindow, eventID)) return false;
      return std::find(toolButtons.begin(), toolButtons.end(), int(eventID)) != toolButtons.end();
    };
    // Each pass reads the event it brought, if any, and follows the pointer; the handlers
    // place the block's edges meanwhile.
    const auto pass = [&] {
      if (windowNine()) BaseLineButton = kEndButton;
      if (windowNineClosed()) BaseLineButton = kCancelButton;
      if (action == kActionButton && (eventID == kEndButton || eventID == kCancelButton)) BaseLineButton = eventID;
      if (toolButton()) {
        left = TakenAction{action, eventID};
        BaseLineButton = kEndButton;
      }
      if (escape()) BaseLineButton = kCancelButton;
      if (viewToggleKey() && allowViewToggle) {
        toggleWholeView(f);
        box.forget();
      }
      if (pagingKey()) {
        pageWithPlotButtons(true);
      } else if (SliderEvent) {
        pageWithPlotButtons(false);
      }
      const pick::PlotPointer p = pick::followPointer(f, lastX);
      // Clicks off the plot region select nothing.
      rt::setHandler(rt::Vector::Mouse, p.inside ? HandleMOUSE : noMOUSE);
      if (prefsArray[kPrefBlockCursor] == 10 && p.inside)
        box.moveTo(p.x, boxWidth(f, rt::windowContentRect(win).width()));
      // One click is the whole pick of a point or of a block round it; a block is dragged, or
      // clicked at both ends (paging between them), as on the plot itself.
      if (FileSHORTS[f][kBlockStateWord] == 3 && prefsArray[kPrefBlockCursor] != kDraggedBlock) completeFromEdge(f);
      ended = FileSHORTS[f][kBlockStateWord] == 2 || BaseLineButton > 130;
      rt::backColor(kWhite);
      return ended;
    };
    while (!ended) {
      // Quit ends the pick as the close box of the baseline window does.
      const auto [a, id] = takeAction(kBaselineWindow, pass, blockPickKey);
      if (a == kActionCloseBox && id == kBaselineWindow && !ended) {
        BaseLineButton = kCancelButton;
        ended = true;
      }
    }
    box.erase();
    rt::penSize(1, 1);
  }
  if (left) leaveAction(*left);
  return FileSHORTS[f][kBlockStateWord] == 2 && BaseLineButton <= 130;
}

}  // namespace qv
