/*
 * Drawing and window helpers shared by the program's dialog and tool windows. They build a window
 * with the standard background and font, draw sunken and raised frames and double lines, edit
 * fields, labelled buttons, a striped warning border, progress bars, embossed labels, and small
 * icons in window 4. Most of them draw into the current output window, so callers set that window
 * first. The progress bar keeps its scale and last pixel position in module state from
 * buildProgressBAR to UpdateProgressBar. MakeSlider sizes and places the plot window's page slider
 * from the case count and the header's foot row.
 */
#include "core/kit.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/header_places.h"
#include "core/menu_state.h"
#include "core/prefs.h"
#include "core/screen_place.h"
#include "core/view_state.h"
#include "runtime/checked_whole.h"
#include "runtime/clock.h"
#include "runtime/events.h"
#include "runtime/windows.h"

namespace qv {

int16_t CurrentlyActiveWindow = 0;
float ProgressBarScalingFactor = 1.0f;
int32_t MinimumProgressBarValue = 0;
int16_t ToolbarIsHidden = 0;
// MakeSlider puts it back to -7 each time it places the slider.
int16_t leftedge = -7;
int16_t EFForeColor = 0, EFBackColor = 6;
// Looked up once at static initialization and used by BuildWINDOW, buildef and BUILDBUTTON, and by
// SetWindowTitleFont by default.
int16_t KestrixFont = int16_t(rt::fontNumber("Lucida Grande"));

namespace {

// Tick count before which AutoFlush does not flush again.
uint32_t gNextFlush = 0;
// -1 so that the first update after a bar is built always reaches the widget.
int32_t gLastProgressPixels = -1;
// The value at which the bar is full: no count draws it further.
int32_t gProgressEnd = 0;

rt::Rect R(int l, int t, int r, int b) { return {l, t, r, b}; }

// Frames a rectangle one pixel larger in the light colour, then redraws the top and left edges in
// the dark colour, so the right and bottom edges stay light. Swapping the two colours turns a
// sunken frame into a raised one.
void frameSunken(int l, int t, int r, int b, rt::RGB lightEdge, rt::RGB darkEdge) {
  rt::penNormal();
  rt::foreColor(lightEdge);
  rt::frameRect(R(l, t, r + 1, b + 1));
  rt::foreColor(darkEdge);
  rt::moveTo(r, t);
  rt::lineTo(l, t);
  rt::lineTo(l, b);
  rt::foreColor(RGBblack);
}

}  // namespace

void BuildWINDOW(int16_t id, std::string_view title, int16_t left, int16_t top, int16_t right, int16_t bottom,
                 int16_t kind, unsigned moreAttrs) {
  int cls = rt::kDocumentWindowClass;
  unsigned attrs = rt::kAttrCloseBox;
  // Kind 261 gives a floating window with no attributes, 5 a floating window with a close box, and
  // 262 a document window without one. Any other kind gives a document window with a close box,
  // and moreAttrs is added in every case.
  if (kind == 261) cls = rt::kFloatingWindowClass, attrs = 0;
  else if (kind == 5) cls = rt::kFloatingWindowClass;
  else if (kind == 262) attrs = 0;
  // A window asked for partly off the screen is moved onto it: its buttons must be reachable.
  rt::openWindow(id, title, placeOnScreen(R(left, top, right, bottom), rt::screenRect()), cls, attrs | moreAttrs);
  // Background, clearing and text settings apply to whatever is drawn next, because the new window
  // is now the one being drawn into.
  rt::setWindowBackground(id, {0xECEC, 0xECEC, 0xECEC});
  rt::clearWindow();
  rt::textFont(KestrixFont);
  rt::textSize(12);
  rt::textFace(0);
  rt::foreColor(RGBblack);
  CurrentlyActiveWindow = id;
}

void BuildBOX(int16_t l, int16_t t, int16_t r, int16_t b) { frameSunken(l, t, r, b, RGBwhite, mediumDarkGray); }

void InvertedBox(int16_t l, int16_t t, int16_t r, int16_t b) { frameSunken(l, t, r, b, mediumDarkGray, RGBwhite); }

// The fill is painted before the frame, so the frame's edges stay visible over it.
void GrayBOX(int16_t fill, int16_t l, int16_t t, int16_t r, int16_t b) {
  if (fill) {
    rt::foreColor(LightGray);
    rt::paintRect(R(l, t, r, b));
  }
  BuildBOX(l, t, r, b);
}

// A white line at y and a dark gray line one pixel above it, which together read as an etched
// groove.
void DoubleLINE(int16_t x1, int16_t x2, int16_t y) {
  rt::penNormal();
  rt::foreColor(RGBwhite);
  rt::moveTo(x1, y);
  rt::lineTo(x2, y);
  rt::foreColor(mediumDarkGray);
  rt::moveTo(x1, y - 1);
  rt::lineTo(x2, y - 1);
  rt::foreColor(RGBblack);
}

// Codes 1 and 7 give different colours for text and background; an unknown code gives white for a
// background and black for text.
rt::RGB editColorOfCode(int code, bool background) {
  switch (code) {
    case 0: return RGBblack;
    case 1: return background ? lightBlue : RGBblack;
    case 2: return {65535, 0, 0};
    case 3: return {0, 0, 55535};
    case 4: return rgbyellow;
    case 5: return sunset;
    case 6: return RGBwhite;
    case 7: return background ? VeryLightGray : ExtremelyLightGray;
    case 8: return manila;
    default: return background ? RGBwhite : RGBblack;
  }
}

void buildef(int16_t frame, int16_t id, std::string_view text, int16_t l, int16_t t, int16_t r, int16_t b, int16_t kind,
             int16_t justification) {
  rt::FBEditField(id, text, R(l, t, r, b), kind == 7 ? 7 : 259, justification);
  if (frame) {
    rt::penNormal();
    // Kinds below 5 get a sunken frame two pixels outside the field; other kinds get a raised
    // frame one pixel out.
    if (kind < 5) {
      frameSunken(l - 2, t - 2, r + 1, b + 1, RGBwhite, mediumDarkGray);
      // The text is selected; the keyboard goes to the window's first field when it waits.
      if (kind != 7) rt::setEditSelection(id, 0, 32767);
    } else {
      frameSunken(l - 1, t - 1, r + 1, b + 1, mediumDarkGray, RGBwhite);
    }
  }
  // Colours come from the globals EFForeColor and EFBackColor, so every field built after a change
  // to them shares the new colours.
  rt::RGB fore = editColorOfCode(EFForeColor, false);
  rt::RGB back = editColorOfCode(EFBackColor, true);
  rt::setEditColors(id, fore, back);
  rt::setEditFont(id, KestrixFont, 12, 0);
}

void BUILDBUTTON(int16_t id, int16_t state, std::string_view label, int16_t x, int16_t y, int16_t type) {
  // The button itself has no title; the label is drawn in 14-point type 21 pixels right of the
  // button's left edge.
  rt::FBButton(id, state, "", R(x, y + 1, x + 18, y + 13), type);
  rt::foreColor(RGBblack);
  rt::textFont(KestrixFont);
  rt::textSize(14);
  rt::textFace(0);
  rt::moveTo(x + 21, y + 11);
  rt::drawString(label);
}

void WARNINGSTRIPES(int16_t start, int16_t width, int16_t step, int16_t inset) {
  const int W = rt::windowFunction(2), H = rt::windowFunction(3);
  rt::penNormal();
  rt::colorNumber(1);
  // A window grown past 800 x 750 (a long warning line) gets its border striped to the end.
  rt::paintRect(R(0, 0, std::max(800, W), std::max(750, H)));
  rt::foreColor(RGBblack);
  rt::penSize(width, width);
  // Each stripe runs from (x, -width) to (-width, x), so x must pass W + H to reach the
  // bottom-right corner; it never stops before 1450. Example: W 900, H 800 and width 6 give 1706.
  const int last = std::max(1450, W + H + width);
  if (step > 0) {
    for (int x = start; x <= last; x += step) {
      rt::moveTo(x, -width);
      rt::lineTo(-width, x);
    }
  } else if (step < 0) {
    for (int x = start; x >= 1450; x += step) {
      rt::moveTo(x, -width);
      rt::lineTo(-width, x);
    }
  }
  rt::penNormal();
  // The inner area, inset on every side, is erased and framed, which leaves the stripes only as a
  // border.
  rt::eraseRect(R(inset + 1, inset + 1, W - inset - 2, H - inset - 2));
  BuildBOX(int16_t(inset + 1), int16_t(inset + 1), int16_t(W - inset - 2), int16_t(H - inset - 2));
  rt::foreColor(RGBblack);
  rt::setCursor(rt::Cursor::Arrow);
}

void buildProgressBAR(int16_t l, int16_t t, int16_t r, int16_t b, int32_t maximum, int16_t window) {
  rt::setOutputWindow(window);
  // An empty range would divide by zero: the bar then spans one count.
  const double span = maximum > MinimumProgressBarValue ? double(maximum) - MinimumProgressBarValue : 1.0;
  // The factor is pixels per count; UpdateProgressBar multiplies counts by it later.
  ProgressBarScalingFactor = float((r - l) / span);
  const int lo = rt::pixelOf(MinimumProgressBarValue * double(ProgressBarScalingFactor));
  // The top is kept at least one count above the minimum, so the control's range is never empty.
  const int hi = rt::pixelOf(std::max<double>(maximum, MinimumProgressBarValue + 1) * ProgressBarScalingFactor);
  rt::FBAppearanceButton(777, 1, 0, lo, hi, "", R(l, t, r, b), rt::kControlProgressBar);
  gProgressEnd = hi;
  gLastProgressPixels = -1;
  rt::refreshPump();
}

void UpdateProgressBar(int32_t count) {
  // Only a change of the bar's pixel position reaches the widget: a long loop calls this
  // once per sample.
  // A count past the bar's end draws it full, not at a pixel an int cannot hold.
  const int32_t px = std::min(rt::pixelOf(double(count) * ProgressBarScalingFactor), gProgressEnd);
  if (px == gLastProgressPixels) return;
  gLastProgressPixels = px;
  rt::setControlValue(777, px);
}

void buildUnscaledProgressBAR(int16_t l, int16_t t, int16_t r, int16_t b, int16_t maximum, int16_t window) {
  rt::setOutputWindow(window);
  // The control's range is the counts themselves; no scaling factor is set here.
  int hi = std::max<int>(maximum, MinimumProgressBarValue + 1);
  rt::FBAppearanceButton(777, 1, 0, MinimumProgressBarValue, hi, "", R(l, t, r, b), rt::kControlProgressBar);
  gProgressEnd = hi;
  gLastProgressPixels = -1;
  rt::refreshPump();
}

void DrawIcon(int16_t kind, int16_t x, int16_t y) {
  // Only kinds 128, 129 and 130 have a picture; any other kind draws nothing.
  const char* name = kind == 128 ? "stopIcon.gif" : kind == 129 ? "CautionIcon.gif" : kind == 130 ? "skullIcon.gif" : nullptr;
  if (!name) return;
  // The caution icon is 29 pixels square and the others 32; each is drawn with its top 33 pixels
  // above y.
  const int size = kind == 129 ? 29 : 32;
  rt::Image img = rt::loadImage("DUdoderi", name);
  rt::drawImage(img, R(x, y - 33, x + size, y - 33 + size));
  rt::releaseImage(img);
}

int16_t SetWindowTitleFont() {
  // Settings 2 and 1 prefer named fonts, with fallbacks when those are not installed; any other
  // setting uses the standard font.
  if (WindowTitleFont == 2) {
    int f = rt::fontNumber("Copperplate");
    return int16_t(f ? f : 3);
  }
  if (WindowTitleFont == 1) {
    int f = rt::fontNumber("Century");
    return int16_t(f ? f : rt::fontNumber("Times"));
  }
  return KestrixFont;
}

void EmbossPrint(uint16_t colorFlag, std::string_view text, int16_t size, int16_t x, int16_t y) {
  // Font number 3 is kept whenever the named font is not found.
  int font = 3;
  auto tryFont = [&](const char* name) {
    int f = rt::fontNumber(name);
    if (f) font = f;
  };
  switch (WindowTitleFont) {
    case 3: font = KestrixFont; break;
    case 2: tryFont("Copperplate"); break;
    case 1:
      if (rt::fontNumber("Century")) tryFont("Century");
      else tryFont("Times");
      break;
    default: tryFont("Lucida Grande"); break;
  }
  rt::textFont(font);
  const bool blue = (prefsArray[kPrefAquaLabels] & colorFlag) != 0;
  // Plain black when the setting is 0 or embossing is off; otherwise blue (colour 4) when
  // colorFlag shares a bit with the aqua-labels preference, else very dark gray.
  if (WindowTitleFont == 0 || prefsArray[kPrefEmbossedLabels] == 0) rt::foreColor(RGBblack);
  else if (blue) rt::colorNumber(4);
  else rt::foreColor(VeryDarkGray);
  rt::textSize(size);
  rt::moveTo(x, y);
  rt::drawString(text);
  // The highlight is drawn 2 pixels up-left and the shadow 1 pixel up-left, both after the main
  // text, so the shadow copy lies on top.
  if (prefsArray[kPrefEmbossedLabels]) {
    rt::foreColor(blue ? rt::RGB{0, 55700, 65535} : RGBwhite);
    rt::moveTo(x - 2, y - 2);
    rt::drawString(text);
    rt::foreColor(blue ? rt::RGB{0, 20000, 65535} : gray);
    rt::moveTo(x - 1, y - 1);
    rt::drawString(text);
  }
  rt::foreColor(RGBblack);
}

void AutoFlush() {
  const uint32_t now = rt::TickCount();
  // Flushes at most once per 15 ticks, however often it is called.
  if (now > gNextFlush) {
    gNextFlush = now + 15;
    rt::flushWindow(rt::outputWindow());
  }
}

void HideTheToolBar() {
  if (rt::windowExists(kToolBarWindow)) rt::hideWindow(kToolBarWindow);
  // The flag is set even when there is no toolbar window to hide.
  ToolbarIsHidden = 1;
}

void RestoreTheToolBar() {
  if (rt::windowExists(kToolBarWindow)) {
    rt::showWindow(kToolBarWindow);
    int saved = rt::outputWindow();
    rt::setOutputWindow(kToolBarWindow);
    rt::backColor(ToolBarBackgroundColor);
    rt::setButtonState(598, 1);
    rt::setOutputWindow(saved);
  }
  ToolbarIsHidden = 0;
}

void MakeSlider() {
  const int f = TheFileInUse;
  // Acts only for the file in use, and only when its plot window (id 1000 plus the slot) is open.
  if (f < 0 || f >= kMaxOpenFiles || !rt::windowExists(1000 + f)) return;
  rt::setOutputWindow(1000 + f);
  const int32_t n = nCases[f];
  const int sw = std::max<int>(1, ScreenWidth);
  // When the cases fit in one screen width, there is one page and no slider.
  if (n <= sw) {
    rt::removeControl(kPlotSlider);
    return;
  }
  const int oldPages = FileSHORTS[f][kPageCountWord];
  // Rounds up: 2500 cases on a 1000-pixel screen give 3 pages.
  const int pages = n / sw + (n % sw ? 1 : 0);
  FileSHORTS[f][kPageCountWord] = int16_t(std::min(pages, 32767));
  leftedge = -7;
  rt::removeControl(kPlotSlider);
  // The foot row of a narrow window holds the header's readout and buttons: the slider ends
  // before them.
  const double right = std::min((pages - 1) * double(sw) / (double(n) / sw) + 12, double(headerPlacesOf(f).footLeft - 6));
  rt::FBAppearanceButton(kPlotSlider, 1, 1, 1, pages, "",
                         R(leftedge, BottomOfPlotArea + 23, rt::pixelOf(right), BottomOfPlotArea + 31),
                         pages < 600 ? rt::kControlSliderTicks : rt::kControlSlider);
  int page = FileSHORTS[f][kPageWord];
  // Keeps the same relative place when the page count changes: page 2 of 4 becomes 8 * 2 / 4 + 0.5
  // = 4.5 of 8 before it is made whole and clamped to 1 to 8.
  if (oldPages > 0) page = rt::wholeIn<int>(std::clamp(double(pages) * page / oldPages + 0.5, 1.0, double(pages)), 1, pages).value_or(1);
  else if (page < 1 || page > pages) page = 1;
  page = std::clamp(page, 1, pages);
  FileSHORTS[f][kPageWord] = int16_t(page);
  rt::setControlValue(1010, page);
}

void EraseDiskIcon() {
  int saved = rt::outputWindow();
  // Does nothing when window 4 is not open.
  if (!rt::windowExists(4)) return;
  rt::setOutputWindow(4);
  rt::eraseRect(R(290, 2, 313, 15));
  rt::setOutputWindow(saved);
}

void DRAWDISK(std::string_view) {
  if (!rt::windowExists(4)) return;
  rt::setOutputWindow(4);
  rt::eraseRect(R(290, 2, 313, 15));
  rt::penNormal();
  rt::colorNumber(3);
  rt::paintRect(R(300, 2, 313, 15));
  rt::foreColor(LightGray);
  rt::paintRect(R(302, 2, 310, 8));
  rt::foreColor(RGBblack);
  rt::frameRect(R(300, 2, 313, 15));
  rt::frameRect(R(302, 2, 310, 8));
  rt::foreColor(RGBwhite);
  rt::moveTo(313, 2);
  rt::lineTo(313, 3);
  rt::foreColor(RGBblack);
  rt::moveTo(303, 11);
  rt::lineTo(309, 11);
  rt::moveTo(303, 13);
  rt::lineTo(308, 13);
}

void DRAWPAGE() {
  if (!rt::windowExists(4)) return;
  // A fixed seed, so the pattern of scribbled lines follows the same sequence on every run.
  static std::mt19937 rng(12345);
  rt::setOutputWindow(4);
  rt::penNormal();
  rt::foreColor(RGBwhite);
  rt::paintRect(R(300, 2, 313, 15));
  rt::foreColor(RGBblack);
  rt::frameRect(R(300, 2, 313, 15));
  // Six lines at y 2 to 12, each 1 to 10 pixels long, suggest text on the page icon.
  for (int y = 2; y <= 12; y += 2) {
    int len = 1 + int(rng() % 10);
    rt::moveTo(302, y);
    rt::lineTo(302 + len - 1, y);
  }
}

void PrintAt(int x, int y, std::string_view text) {
  rt::moveTo(x, y);
  rt::drawString(text);
}

void SetTextStyle(int16_t font, int16_t size, int16_t face) {
  rt::textFont(font);
  rt::textSize(size);
  rt::textFace(face);
}

void WidenWindowTo(int right) {
  const int window = rt::outputWindow();
  rt::Rect r = rt::windowContentRect(window);
  // Only grows the window: content already wide enough for right plus the margin is left as it is.
  if (right + kWindowMargin <= r.width()) return;
  r.right = r.left + right + kWindowMargin;
  rt::setWindowContentRect(window, r);
}

}  // namespace qv
