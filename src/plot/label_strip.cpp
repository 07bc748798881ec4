#include "plot/label_strip.h"

#include <string>

#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kStripWidth = 322;
constexpr int kStripHeight = 18;

TextOutputRoute gRoute = nullptr;

// The window the strip was made for, with its channel buttons, and which opening of it: a control
// of a channel's number in another window (an analysis window's Calculate or Done), or in a window
// of that number opened anew since, is no channel button.
int gOwner = 0;
uint64_t gOwnerOpening = 0;

void returnTo(int window) {
  if (rt::windowExists(window)) rt::setOutputWindow(window);
}

// Print-style output into the output window: text at the pen, a line end moves the pen to
// the start of the next line.
void drawIntoOutputWindow(std::string_view text) {
  if (!rt::windowExists(rt::outputWindow())) return;
  const int left = rt::penPosition().x;
  const int lineHeight = rt::currentTextSize() + 4;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t end = text.find('\n', pos);
    rt::drawString(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    if (end == std::string_view::npos) break;
    rt::moveTo(left, rt::penPosition().y + lineHeight);
    pos = end + 1;
  }
}

}  // namespace

namespace {

// The strip is its window's: placed under it, or over its title bar where the screen has no room
// below (a strip moved back onto the screen would cover the window's last row and its buttons),
// and gone with it.
void buildStrip(int16_t returnWindow) {
  returnTo(returnWindow);
  int left = 20, top = 100;
  if (const int w = rt::outputWindow(); rt::windowExists(w)) {
    left = rt::windowFunction(1001) + 2;
    top = rt::windowFunction(1000) + rt::windowFunction(1003) + 4;
    if (top + kStripHeight > rt::screenRect().bottom) top = rt::windowFrameRect(w).top - 4 - kStripHeight;
  }
  rt::openWindow(kLabelStripWindow, "", {left, top, left + kStripWidth, top + kStripHeight}, rt::kStripWindowClass,
                 rt::kAttrHidden);
  rt::setWindowBackground(kLabelStripWindow, {0xECEC, 0xECEC, 0xECEC});
  rt::FBEditField(1, "", {10, 2, 315, 19}, 7);
  rt::setEditFont(1, KestrixFont, 12, 0);
  returnTo(returnWindow);
}

}  // namespace

void MakeButtonChannelLabelWindow(int16_t returnWindow) {
  buildStrip(returnWindow);
  gOwner = returnWindow;
  gOwnerOpening = rt::windowOpening(returnWindow);
  // A new strip names a channel once the pointer comes onto a channel button: one the pointer
  // reached before (while a question of the analysis, such as the scan's duration, waited in
  // another window) is not pointed at until the pointer moves.
  prefsArray[kPrefButtonUnderPointer] = -99;
}

void ShowButtonChannelLabel(int16_t returnWindow) {
  const int c = prefsArray[kPrefButtonUnderPointer];
  // Only a channel button of this window names a channel: another control of the same number,
  // here or in a window gone since, is none.
  const int f = TheFileInUse;
  const bool hasChannelButtons = gOwnerOpening != 0 && returnWindow == gOwner &&
                                 rt::windowOpening(returnWindow) == gOwnerOpening;
  const bool channelButton = hasChannelButtons && c >= 1 && c <= kMaxChannels && f >= 0 && f < kMaxOpenFiles &&
                             c <= nChannels[f] && rt::controlExistsIn(returnWindow, c);
  if (channelButton) {
    if (!rt::windowExists(kLabelStripWindow)) buildStrip(returnWindow);
    rt::setOutputWindow(kLabelStripWindow);
    rt::setEditText(1, "Channel" + rt::PSstrLong(c) + ":   " + RetrieveLabel(c) + std::string(43, ' '));
    rt::showWindow(kLabelStripWindow);
  } else if ((c == -99 || (c >= 1 && c <= kMaxChannels)) && rt::windowExists(kLabelStripWindow)) {
    rt::hideWindow(kLabelStripWindow);
  }
  returnTo(returnWindow);
}

void setTextOutputRoute(TextOutputRoute route) { gRoute = route; }

void PrintText(std::string_view text) {
  if (gRoute) gRoute(text);
  else drawIntoOutputWindow(text);
}

void PrintChannelLabel() { PrintText(RetrieveLabel(ActiveChannel) + "\n"); }

}  // namespace qv
