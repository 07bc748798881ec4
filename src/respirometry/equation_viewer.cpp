/*
 * Turns the gas type, the companion-data flag and the flow mode into a help-page number, and shows
 * that page in window 14 beside the plot with a key of its symbols drawn underneath.
 * gasEquationPage sends VO2 to vo2Page and VCO2 to vco2Page, gives water loss one fixed page, and
 * falls back to 199 for any combination without an equation. SHOWGASEQUATION loads the page into a
 * text view, lets the view and the window grow to fit the page, draws the key under the view's
 * bottom, then waits for a button, the close box or a click elsewhere. HelpSubject holds the page
 * while the window is open and is set to 199 afterwards.
 */
#include "respirometry/equation_viewer.h"

#include <algorithm>

#include <initializer_list>
#include <string>

#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/text_format.h"
#include "respirometry/flow_system.h"
#include "respirometry/gas_settings.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int16_t kWindow = 14;
constexpr int kTextView = 1, kClose = 10;
constexpr int kWidth = 536, kHeight = 287;
constexpr int16_t kO2Key = 174, kCO2Key = 175, kWaterKey = 176, kNoPage = 199;

// Linear membership test of a mode in a short list.
bool in(int16_t m, std::initializer_list<int> set) {
  for (int v : set)
    if (v == m) return true;
  return false;
}

// With companion data 0 each mode group has its own page; with 1 or 2 the groups share a layout
// offset from 158 or 161, e.g. u = 2, m = 8 gives 161 + 2 = 163; modes 1, 3 and 6 under 1 or 2
// have no page.
int16_t vo2Page(int16_t u, int16_t m) {
  if (u == 0) {
    if (in(m, {1, 6})) return 146;
    if (m == 3) return 147;
    if (m == 2) return 148;
    if (in(m, {4, 7, 9})) return 149;
    if (in(m, {5, 8})) return 156;
    if (m == 10) return 157;
  } else if (u == 1 || u == 2) {
    const int16_t base = u == 1 ? 158 : 161;
    if (m == 2) return base;
    if (in(m, {4, 7, 9})) return int16_t(base + 1);
    if (in(m, {5, 8, 10})) return int16_t(base + 2);
  }
  return kNoPage;
}

// No mode 5, 9 or 10 has a page for VCO2 under any companion setting, matching the modes the VCO2
// windows offer.
int16_t vco2Page(int16_t u, int16_t m) {
  if (u == 0) {
    if (m == 1) return 164;
    if (in(m, {2, 4, 6})) return 165;
    if (in(m, {3, 7})) return 166;
    if (m == 8) return 167;
  } else if (u == 1) {
    if (m == 1) return 168;
    if (in(m, {2, 4, 6, 8})) return 169;
    if (in(m, {3, 7})) return 170;
  } else if (u == 2) {
    if (in(m, {3, 7})) return 171;
    if (in(m, {2, 4, 6, 8})) return 172;
    if (m == 1) return 173;
  }
  return kNoPage;
}

// One key line: the bold label, then the plain explanation; the pen ends after it.
void keyLine(int y, std::string_view label, std::string_view text, int x = 5) {
  // The explanation starts wherever the bold label left the pen, so labels of any width line up
  // their text right after them.
  SetTextStyle(KestrixFont, 14, 1);
  PrintAt(x, y, label);
  const int after = rt::penPosition().x;
  SetTextStyle(KestrixFont, 14, 0);
  PrintAt(after, y, text);
}

// "FeO2, FiO2:    excurrent and incurrent fractional O2 concentrations", and CO2 likewise.
void fractionLine(int y, const std::string& gas, std::string_view words) {
  // Each gas name gets its subscript 2 from MakeSubscript, drawn at the running pen position, so
  // the pieces must be drawn in this order.
  SetTextStyle(KestrixFont, 14, 1);
  rt::moveTo(5, y);
  rt::drawString("Fe" + gas);
  MakeSubscript("2", 14, 3);
  rt::drawString(", Fi" + gas);
  MakeSubscript("2", 14, 3);
  rt::drawString(":    ");
  SetTextStyle(KestrixFont, 14, 0);
  rt::drawString(words);
  rt::drawString(gas);
  MakeSubscript("2", 14, 3);
  rt::drawString(" concentrations");
}

}  // namespace

int16_t gasEquationPage(int16_t gasType, int16_t useVCO2, int16_t flowMode) {
  if (gasType == 3) return 145;
  if (gasType == 1) return vo2Page(useVCO2, flowMode);
  if (gasType == 2) return vco2Page(useVCO2, flowMode);
  return kNoPage;
}

void ShowGasSymbolsKey(int16_t key, int top) {
  // The key's lines follow the page's view, 15 pixels under it and 20 apart.
  const int y0 = top + 15;
  keyLine(y0, "Symbols:  ", "");
  // The flow-rate symbol goes on the same line, starting where "Symbols:" ended.
  const int x = rt::penPosition().x;
  keyLine(y0, "FR:   ", "flow rate   ", x);
  // The water key lists water vapour, O2 and CO2 fractions with no RQ line; the O2 and CO2 keys
  // list RQ and STP and then the one gas's fractions.
  if (key == kWaterKey) {
    keyLine(y0 + 20, "STP:  ", "correction to standard pressure & temperature");
    SetTextStyle(KestrixFont, 14, 1);
    rt::moveTo(5, y0 + 40);
    rt::drawString("FeH");
    MakeSubscript("2", 14, 3);
    rt::drawString("O, FiH");
    MakeSubscript("2", 14, 3);
    rt::drawString("O:    ");
    SetTextStyle(KestrixFont, 14, 0);
    rt::drawString("excurrent and incurrent water vapor concentrations");
    fractionLine(y0 + 60, "O", "excurrent and incurrent fractional ");
    fractionLine(y0 + 80, "CO", "excurrent and incurrent fractional ");
    return;
  }
  keyLine(y0 + 20, "RQ:   ", "respiratory quotient");
  keyLine(y0 + 40, "STP:    ", "correction to standard pressure & temperature");
  if (key == kCO2Key) fractionLine(y0 + 60, "CO", "excurrent and incurrent fractional ");
  else fractionLine(y0 + 60, "O", "excurrent and incurrent fractional ");
}

void SHOWGASEQUATION() {
  const int16_t page = gasEquationPage(GasType, UseVCO2, FlowMode);
  HelpSubject = page;
  const int f = TheFileInUse;
  if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
  SavedHandlers saved;
  const rt::Rect r = besidePlotWindow(kWidth, kHeight);
  const char* title = GasType == 1 ? "Equation for VO\u2082" : GasType == 2 ? "Equation for VCO\u2082" : "Equations for VH\u2082O";
  BuildWINDOW(kWindow, title, int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom), 6);
  rt::FBTextView(kTextView, {8, 4, kWidth - 8, 146}, false);
  TxtViewSetMargins(kTextView, 8, 0, 0, 0);
  TxtViewLoadText(kTextView, page);
  // The page is shown whole: the view, and the window under it, as tall as the page needs (no
  // taller than the screen lets the window be).
  const int screenRoom = rt::screenRect().height() - (kHeight - 146) - 60;
  // The view is at least 146 pixels tall and at most what the screen leaves; on a 900-pixel screen
  // that is 900 - 141 - 60 = 699, so a 300-pixel page gives 304 and a window height of 287 + 304 -
  // 146 = 445.
  const int viewBottom = std::clamp(4 + rt::textViewTextHeight(kTextView), 146, std::max(146, screenRoom));
  const int height = kHeight + viewBottom - 146;
  // The view and window are resized only when the page needs more than the default height.
  if (viewBottom > 146) {
    rt::setControlRect(kTextView, {8, 4, kWidth - 8, viewBottom});
    rt::setWindowContentRect(kWindow, besidePlotWindow(kWidth, height));
  }
  ShowGasSymbolsKey(GasType == 1 ? kO2Key : GasType == 2 ? kCO2Key : kWaterKey, viewBottom);
  rt::FBButton(kClose, 1, "Close", {kWidth - 100, height - 30, kWidth - 10, height - 8}, 4);
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(kWindow);
    // Any button, the close box or a click into another window closes the viewer; other actions
    // are ignored.
    if (a == kActionButton || a == kActionCloseBox || (a == kActionWindowClick && id != kWindow)) break;
  }
  bup();
  rt::closeWindow(kWindow);
  HelpSubject = 199;
}

}  // namespace qv
