// "Residuals" (window 32) and its file, and "Predict Values From Regression" (window 7): the
// last straight-line fit read back from its record, after the slope or regression window.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/colors.h"
#include "core/destinations.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/fit_state.h"
#include "core/kit.h"
#include "core/output_state.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "fitting/commands.h"
#include "fitting/residuals.h"
#include "fitting/slope_panel.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/panels.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// These ids are the ones passed to FBButton and FBEditField below and compared with the id that
// takeAction returns; the two windows reuse 111 and 112 for different controls.
constexpr int kResidualsWindow = 32, kSaveResiduals = 1, kResidualsDone = 2;
constexpr int kTopLabel = 111, kBottomLabel = 112, kZeroLabel = 212;
constexpr int kPredictWindow = 7, kPredictY = 8, kPredictX = 9, kPredictDone = 10, kXField = 111, kYField = 112;
constexpr int kBoxLeft = kResidualBoxLeft, kBoxTop = kResidualBoxTop, kBoxRight = kResidualBoxRight,
              kBoxBottom = kResidualBoxBottom;

// The fit of the open residuals window, the values it was fitted to (the window is modal: they
// stay as they are while it is open) and the residuals' ranges; the file works the residuals out
// again from these.
LineFit gShownFit;
// When the residuals window closes, these are emptied again, so an empty gShownY tells
// SaveResiduals that no residuals are shown.
std::span<const float> gShownY, gShownX;
FitResiduals gShown;

// Gives an empty span for a file or channel out of range, or when no data is loaded. Otherwise the
// span holds nCases + 1 values, because cases run from 1 to nCases and the fit needs a begin of at
// least 1.
std::span<const float> samplesOf(int f, int c) {
  if (f < 0 || f >= kMaxOpenFiles || c < 0 || c > kMaxChannels) return {};
  const float* p = gPointersToFileData[f][c].get();
  return p ? std::span<const float>(p, size_t(nCases[f]) + 1) : std::span<const float>();
}

// A fit with a non-finite intercept or slope, or no cases, opens neither window; the caller beeps
// instead.
bool usable(const LineFit& fit) { return std::isfinite(fit.a) && std::isfinite(fit.b) && fit.n >= 1; }

// Subplot colour schemes 2, 3 and 4 are fixed pairs; any other value falls back to the plot's own
// colours. schemeDots picks the matching dot colour, for example white dots on black for scheme 3.
RGB schemeBackground(int scheme) {
  return scheme == 4 ? manila : scheme == 3 ? RGBblack : scheme == 2 ? RGBwhite : plotBackColor;
}

RGB schemeDots(int scheme) {
  return scheme == 4 ? RGBblue : scheme == 3 ? RGBwhite : scheme == 2 ? RGBblack : PlotDataLineColor;
}

// "**" marks a value that is NaN or infinite, both in the labels and in the prediction fields.
std::string shownNumber(double x) { return std::isfinite(x) ? rt::PSstr(x) : std::string("**"); }

// n only picks the dot size: 500 cases give 3-pixel dots and 501 give 2. The box is painted, then
// framed one pixel outside its edges.
void drawResiduals(int32_t n) {
  const int scheme = prefsArray[kPrefSubplotColors];
  const int dot = residualDotSize(n);
  const ResidualScale s = residualScale(gShown, dot);
  rt::foreColor(schemeBackground(scheme));
  rt::paintRect({kBoxLeft, kBoxTop, kBoxRight, kBoxBottom});
  rt::foreColor(RGBblack);
  rt::frameRect({kBoxLeft - 1, kBoxTop - 1, kBoxRight + 1, kBoxBottom + 1});
  // With no finite residual, the empty framed box is all that is drawn: no zero line, labels or
  // dots.
  if (!gShown.any) return;
  // zeroRow may lie far outside the box when every residual is on one side of zero. Clamping keeps
  // the zero line and its "0" label on the box's edge rows.
  const int y0 = std::clamp(s.zeroRow, kBoxTop, kBoxBottom - 1);
  rt::foreColor(scheme == 2 || scheme == 3 ? SetCGlinecolor(20, false).color : scheme == 4 ? RGBblack : plotForeColor);
  rt::moveTo(101, y0);
  rt::lineTo(kBoxRight, y0);
  // The top label is rmax and the bottom one is rmin, matching the scale, which puts rmax at row
  // 2.
  rt::FBEditField(kTopLabel, shownNumber(gShown.rmax), {0, 1, 97, 16}, 7, 2);
  rt::FBEditField(kBottomLabel, shownNumber(gShown.rmin), {0, 283, 97, 298}, 7, 2);
  rt::FBEditField(kZeroLabel, "0", {0, y0 - 6, 97, y0 + 9}, 7, 2);
  // Every dot goes into the mask first, so each pixel is painted once however long the block.
  const auto mask = residualMask(gShownFit, gShownY, gShownX, gShown, s, dot);
  rt::foreColor(schemeDots(scheme));
  for (int y = 0; y < kResidualMaskHeight; ++y)
    for (int x = 0; x < kResidualMaskWidth; ++x)
      if (mask[size_t(y) * kResidualMaskWidth + size_t(x)]) {
        // Mask column x sits at window column x + 99. Only pixels strictly inside the box's right
        // and bottom edges are painted, so the frame stays whole.
        const int px = x + kResidualMaskLeft;
        if (px >= kBoxLeft && px < kBoxRight && y >= kBoxTop && y < kBoxBottom) rt::paintRect({px, y, px + 1, y + 1});
      }
  rt::foreColor(RGBblack);
}

void calcYvalue() {
  rt::setOutputWindow(kPredictWindow);
  const auto x = typedNumber(rt::editText(kXField));
  // Reads LastFit, not gShownFit. If the typed text is not a number, or the prediction is not
  // finite, "**" is shown.
  rt::setEditText(kYField, x ? shownNumber(predictY(LastFit, *x)) : std::string("**"));
}

void calcXvalue() {
  rt::setOutputWindow(kPredictWindow);
  const auto y = typedNumber(rt::editText(kYField));
  rt::setEditText(kXField, y ? shownNumber(predictX(LastFit, *y)) : std::string("**"));
}

int16_t fileInUse() { return TheFileInUse >= 0 && TheFileInUse < kMaxOpenFiles ? TheFileInUse : -1; }

}  // namespace

void SaveResiduals(int16_t fromChannels) {
  (void)fromChannels;  // the residuals shown know which kind of fit they came from
  // Called with no residuals window open, it only beeps.
  if (gShownY.empty()) {
    bzot();
    return;
  }
  const bool tabs = UseExcelFormat != 0;
  // The Excel-format preference picks a tab delimiter and an .xls name; otherwise commas and .csv
  // are used.
  const auto path = ChooseFileToWrite("Save residuals...", tabs ? "residuals.xls" : "residuals.csv");
  if (!path) return;
  // gShown holds only ranges, so all four columns are worked out again from the stored fit and
  // values.
  const FitResiduals columns = fitResiduals(gShownFit, gShownY, gShownX);
  const std::string text = residualsText(columns, tabs ? '\t' : ',', SignificantFigures);
  std::string error;
  // On failure the warning names the path and the reason; nothing else is reported.
  if (!rt::writeFileAtomic(*path, text.data(), text.size(), &error))
    Warn(kWarningWindow, "The residuals could not be saved: ", {*path, error});
}

void RegressionRESIDS(int32_t n, int16_t fromChannels) {
  const int f = fileInUse();
  if (f < 0 || !usable(LastFit)) {
    bzot();
    return;
  }
  const LineFit& fit = LastFit;
  // Y always comes from channel 0 of the file in use. X comes from RegressionX only for a
  // regression fit; against time it stays empty and is made from elapsed time.
  const auto y = samplesOf(f, 0);
  const std::span<const float> x = fit.againstTime ? std::span<const float>() : std::span<const float>(RegressionX);
  SavedHandlers saved;
  const int keep = rt::outputWindow();
  rt::openWindow(kResidualsWindow, "Residuals", {30, 70, 600, 398}, rt::kDocumentWindowClass, rt::kAttrCloseBox);
  rt::setWindowBackground(kResidualsWindow, LightGray);
  SetTextStyle(KestrixFont, 20, 0);
  PrintAt(140, 140, "computing residuals...");
  rt::flushWindow(kResidualsWindow);
  // These globals must be set before drawResiduals, which reads them for both the ranges and the
  // mask.
  gShownFit = fit;
  gShownY = y;
  gShownX = x;
  gShown = residualRanges(fit, y, x);
  rt::eraseRect({0, 0, 570, 328});
  SetTextStyle(KestrixFont, 10, 0);
  drawResiduals(n);
  // Saving is enabled only when some residual is finite.
  rt::FBButton(kSaveResiduals, gShown.any ? 1 : 0, "Save Residuals...", {110, 303, 260, 323}, 1);
  rt::FBButton(kResidualsDone, 1, "Done ", {470, 303, 566, 323}, 4);
  installModalHandlers();
  rt::setHandler(rt::Vector::Menu, noMENU);
  rt::setHandler(rt::Vector::Mouse, noMOUSE);
  for (;;) {
    const auto [a, id] = takeAction(kResidualsWindow);
    // Saving returns to the loop, so the window stays open after a save.
    if (a == kActionButton && id == kSaveResiduals) {
      SaveResiduals(fromChannels);
      continue;
    }
    // Any window click ends the loop, whatever its id, as do Done and the close box.
    if ((a == kActionButton && id == kResidualsDone) || a == kActionWindowClick ||
        (a == kActionCloseBox && id == kResidualsWindow))
      break;
  }
  rt::closeWindow(kResidualsWindow);
  // Emptying the spans makes a later SaveResiduals call beep instead of saving a fit that is no
  // longer shown.
  gShownY = gShownX = {};
  if (keep && rt::windowExists(keep)) rt::setOutputWindow(keep);
}

void PredictRegressionValues(int16_t fromTime) {
  const int f = fileInUse();
  if (f < 0 || !usable(LastFit)) {
    bzot();
    return;
  }
  const LineFit& fit = LastFit;
  (void)fromTime;  // the record says which fit it is
  const bool time = fit.againstTime;
  // Against time, both labels name the same channel `ch`; for a regression they name the X and Y
  // channels.
  const std::string xLabel = time ? RetrieveLabel(ch) : RetrieveLabel(RegressionXChannel);
  const std::string yLabel = time ? RetrieveLabel(ch) : RetrieveLabel(RegressionYChannel);
  SavedHandlers saved;
  const int keep = rt::outputWindow();
  if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
  HideTheToolBar();
  // The window is placed 20 pixels right of the file's plot window, or of a default rectangle when
  // no plot is open. Its top is at least 50.
  const rt::Rect plot = rt::windowExists(1000 + f) ? rt::windowContentRect(1000 + f) : rt::Rect{20, 60, 800, 500};
  const int top = std::max(50, plot.top + 40);
  rt::openWindow(kPredictWindow, "Predict Values From Regression", {plot.left + 20, top, plot.left + 330, top + 216},
                 rt::kDocumentWindowClass, rt::kAttrCloseBox);
  rt::setWindowBackground(kPredictWindow, LightGray);
  SetTextStyle(KestrixFont, 14, 0);
  PrintAt(8, 18, std::string("regression type:  ") + predictionModelText(fit));
  DoubleLINE(0, 310, 33);
  SetTextStyle(KestrixFont, 11, 0);
  PrintAt(8, 48, "intercept: " + fitNumber(fit.a) + "     slope: " + fitNumber(fit.b));
  // X and Y on lines of their own: each label may take its full 30 characters.
  rt::foreColor(RGBred);
  PrintAt(8, 62, time ? std::string("X:  elapsed time") : "X:  " + rt::trimRight(xLabel));
  rt::foreColor(RGBblue);
  PrintAt(8, 76, "Y:  " + rt::trimRight(yLabel));
  rt::foreColor(RGBblack);
  DoubleLINE(0, 310, 84);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(10, 109, time ? "    time:" : "X value:");
  rt::FBEditField(kXField, "1", {80, 96, 220, 112}, 3);
  PrintAt(10, 136, "Y value:");
  rt::FBEditField(kYField, "", {80, 123, 220, 139}, 3);
  rt::FBButton(kPredictX, 1, time ? "Predict Time From Y" : "Predict X From Y", {10, 154, 160, 174}, 1);
  rt::FBButton(kPredictY, 1, time ? "Predict Y From Time" : "Predict Y From X", {10, 182, 160, 202}, 1);
  rt::FBButton(kPredictDone, 1, "Done", {220, 182, 300, 202}, 4);
  // Fills Y for the initial X of "1", so the window opens with a prediction already shown.
  calcYvalue();
  installModalHandlers();
  rt::setHandler(rt::Vector::Menu, noMENU);
  rt::setHandler(rt::Vector::Mouse, noMOUSE);
  for (;;) {
    const auto [a, id] = takeAction(kPredictWindow);
    if (a == kActionButton && id == kPredictX) calcXvalue();
    else if (a == kActionButton && id == kPredictY) calcYvalue();
    else if ((a == kActionButton && id == kPredictDone) || (a == kActionWindowClick && id != kPredictWindow) ||
             (a == kActionCloseBox && id == kPredictWindow))
      break;
  }
  rt::closeWindow(kPredictWindow);
  RestoreTheToolBar();
  // Window 4 is the results window, which the slope panel prints to.
  if (rt::windowExists(4)) rt::bringWindowForward(4);
  if (keep && rt::windowExists(keep)) rt::setOutputWindow(keep);
}

}  // namespace qv
