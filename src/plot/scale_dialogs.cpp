// The two tools that fix the Y limits of the active channel: typed (window 9) and picked on
// the plot or widened (window 11). From the multi-channel view both work on the single view
// and go back to the strips afterwards.
#include <cmath>
#include <optional>

#include "core/typed_number.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/undo.h"
#include "core/warning.h"
#include "core/open_rules.h"
#include "plot/level_pick.h"
#include "plot/block_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/scale.h"
#include "plot/scale_limits.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kTypedWindow = 9, kScalingWindow = 11, kResults = 4;
constexpr int kMinField = 101, kMaxField = 102, kFinished = 3, kInteractive = 4;
// These ids match the order of the button titles in buildScalingWindow, which numbers them i + 1.
enum ScalingButton { kUpper = 1, kLower, kExpand2, kExpand3, kDone, kCancel };

// The single view for the length of a tool, and the strips again afterwards.
class SingleViewWhile {
 public:
  // Only a file in the multi-channel view is switched: its view mode is set to 0 and the single
  // plot is drawn.
  explicit SingleViewWhile(int f) : f_(f), multi_(FileSHORTS[f][kViewModeWord] != 0) {
    if (!multi_) return;
    FileSHORTS[f][kViewModeWord] = 0;
    DrawPlot(0, 0, 0, 1);
  }
  // The view mode is set back to 1, the active channel is marked as changed, and the strips are
  // refreshed. This is skipped if the file's slot has closed meanwhile.
  ~SingleViewWhile() {
    if (!multi_ || !slotIsOpen(f_)) return;
    FileSHORTS[f_][kViewModeWord] = 1;
    ChangedChan = ActiveChannel;
    RefreshMULTICHAN();
  }
  // Copying is deleted, so the strips are restored only once.
  SingleViewWhile(const SingleViewWhile&) = delete;
  SingleViewWhile& operator=(const SingleViewWhile&) = delete;

 private:
  int f_;
  bool multi_;
};

void storeFixed(float low, float high) {
  // Only channels 1…kMaxChannels are stored: element 4 gets the fixed mode, element 5 the lower
  // limit and element 6 the upper limit.
  if (ActiveChannel < 1 || ActiveChannel > kMaxChannels) return;
  scalingFactorArray[ActiveChannel][4] = float(plot::kFixedLimits);
  scalingFactorArray[ActiveChannel][5] = low;
  scalingFactorArray[ActiveChannel][6] = high;
}

void applyFixed(const plot::Limits& l) {
  minimumValue = l.low;
  maximumValue = l.high;
  range = l.high - l.low;
  storeFixed(l.low, l.high);
  // Both the single-view and the multi-view scale modes become fixed before the redraw, so the
  // redraw keeps these limits.
  ScaleMode = DrawAllScaleMode = plot::kFixedLimits;
  ScaleChangeREDRAW(ActiveChannel);
}

rt::Rect plotRect() { return rt::windowContentRect(plot::kPlotWindowBase + TheFileInUse); }

void buildTypedWindow() {
  const rt::Rect p = plotRect();
  BuildWINDOW(kTypedWindow, "Y-Axis Scaling for Channel" + rt::PSstrLong(ActiveChannel), int16_t(p.left + 50),
              int16_t(p.top + 40), int16_t(p.left + 350), int16_t(p.top + 290), 6);
  rt::setWindowBackground(kTypedWindow, LightGray);
  SetTextStyle(KestrixFont, 14, 0);
  rt::FBButton(kInteractive, 1, "Set Interactively on Plot Window...", {20, 10, 280, 32}, 1);
  GrayBOX(0, 20, 44, 280, 160);
  PrintAt(40, 66, "Maximum Y:");
  rt::FBEditField(kMaxField, rt::PSstr(maximumValue), {40, 72, 260, 94}, 3);
  PrintAt(40, 120, "Minimum Y:");
  rt::FBEditField(kMinField, rt::PSstr(minimumValue), {40, 126, 260, 148}, 3);
  DrawIcon(129, 20, 200);  // beside the caution, below the fields' frame
  PrintAt(60, 184, "Careful:   ");
  SetTextStyle(KestrixFont, 13, 0);
  PrintAt(130, 184, "All screen segments");
  PrintAt(130, 200, "will use this scaling.");
  rt::FBButton(kFinished, 1, "Click When Finished", {80, 214, 280, 238}, 4);
  // The whole maximum field is selected, so typing replaces it.
  rt::selectEditField(kMaxField, 0, 999);
}

// Both fields as numbers, or nothing after saying which one is not a number; the fields are
// then set back to the limits shown.
std::optional<plot::Limits> readTypedFields() {
  const TypedReading low = readTyped(rt::editTextIn(kTypedWindow, kMinField));
  const TypedReading high = readTyped(rt::editTextIn(kTypedWindow, kMaxField));
  if (low.value && high.value) return plot::Limits{float(*low.value), float(*high.value)};
  // The warning names the minimum when only the maximum was read as a number; otherwise it names
  // the maximum.
  Warn(kWarningWindow, "Y-Axis Scaling: ",
       {high.value ? refusalAbout("minimum", low) : refusalAbout("maximum", high), "The limits stay as they were."});
  rt::setEditTextIn(kTypedWindow, kMaxField, rt::PSstr(maximumValue));
  rt::setEditTextIn(kTypedWindow, kMinField, rt::PSstr(minimumValue));
  return std::nullopt;
}

// Typed limits that are no scale (maximum not above minimum, not finite) fix the limits the
// channel's own mode gives.
void applyTyped(const plot::Limits& typed) {
  if (const auto l = plot::typedLimits(typed.low, typed.high)) {
    applyFixed(*l);
    return;
  }
  Warn(kWarningWindow, "Y-Axis Scaling: ",
       {"The maximum typed," + rt::PSstr(typed.high) + ", is not above the minimum," + rt::PSstr(typed.low) + ": no scale.",
        "The limits shown stay, fixed."});
  // The screen is redrawn with the limits the channel's own mode gives, and those limits are then
  // stored as fixed.
  RefreshSCREEN();
  EndBeep();
  ScaleChangeREDRAW(ActiveChannel);
  storeFixed(minimumValue, maximumValue);
  ScaleMode = DrawAllScaleMode = plot::kFixedLimits;
}

void buildScalingWindow() {
  const rt::Rect p = plotRect();
  const int height = 112;
  // The window sits 10 rows below the plot area but stays at least 10 rows above the screen's
  // bottom. For example, 40 + 562 + 10 = 612 against a 700-row screen becomes 578.
  const int top = std::min(p.top + BottomOfPlotArea + 10, rt::screenRect().bottom - height - 10);
  BuildWINDOW(kScalingWindow, "scaling", int16_t(p.left + 60), int16_t(top), int16_t(p.left + 230),
              int16_t(top + height), 5);
  rt::setWindowBackground(kScalingWindow, darkGray);
  SetTextStyle(1, 10, 0);
  const char* titles[] = {"Upper Limit", "Lower Limit", "Expand 2X", "Expand 3X", "Done", "Cancel"};
  for (int i = 0; i < 6; ++i) {
    // The buttons form two columns 83 apart and three rows 25 apart; button 6 sits at x 87, y 84.
    const int x = 4 + (i % 2) * 83, y = 34 + (i / 2) * 25;
    rt::FBButton(i + 1, 1, titles[i], {x, y, x + 79, y + 22}, 1);
  }
}

// The picked level as a line across the plot, where the user clicked it.
void markLevel(float value) {
  const int win = plot::kPlotWindowBase + TheFileInUse;
  // Each row stands for (maximum − minimum) / PlotHeight. Nothing is drawn unless that is positive
  // and finite.
  const double perRow = double(maximumValue - minimumValue) / std::max<int>(PlotHeight, 1);
  if (!(perRow > 0) || !std::isfinite(perRow)) return;
  // The line is measured up from 8 rows above the plot area's bottom. With limits 0…100,
  // PlotHeight 500 and a bottom of 562, the value 50 lies 250 rows up, at y 304.
  const double y = BottomOfPlotArea - 8 - (double(value) - minimumValue) / perRow;
  if (!std::isfinite(y)) return;
  rt::setOutputWindow(win);
  rt::foreColor(green);
  rt::moveTo(1, int(y));
  rt::lineTo(ScreenWidth, int(y));
  rt::penNormal();
  rt::foreColor({0, 0, 0});
}

}  // namespace

void MANUALSCALING() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(plot::kPlotWindowBase + f)) return;
  SingleViewWhile single(f);
  HideTheToolBar();
  bool interactive = false;
  std::optional<plot::Limits> typed;
  {
    // The saved handlers live only for this block, so they are already restored when the tools
    // that follow run.
    SavedHandlers handlers;
    installModalHandlers();
    buildTypedWindow();
    for (bool done = false; !done;) {
      const auto [a, id] = takeAction(kTypedWindow);
      // Quit ends the window with the limits as they were.
      if (gQuitPending) break;
      if (a == kActionButton && id == kInteractive) {
        interactive = true;
        done = true;
      } else if ((a == kActionButton && id == kFinished) || (a == kActionCloseBox && id == kTypedWindow) ||
                 (a == kActionWindowClick && id != kTypedWindow)) {
        typed = readTypedFields();
        done = typed.has_value();
      }
    }
  }
  // The interactive tool sets the limits itself; the fields, still showing the old ones,
  // are not read after it.
  rt::closeWindow(kTypedWindow);
  if (interactive) ScaleGRAPHIC();
  else if (typed) applyTyped(*typed);
  rt::closeWindow(kResults);
  PlotForward();
  RestoreTheToolBar();
  // The pending action and event are cleared so that the click that ended the tool is not handled
  // again.
  action = eventID = 0;
}

void ScaleGRAPHIC() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(plot::kPlotWindowBase + f)) return;
  SingleViewWhile single(f);
  // The old limits are kept so that Cancel can put them back.
  const float oldLow = minimumValue, oldHigh = maximumValue;
  float newLow = oldLow, newHigh = oldHigh;
  SavedHandlers handlers;
  installModalHandlers();
  buildScalingWindow();
  bool apply = false;
  for (bool done = false; !done;) {
    const auto [a, id] = takeAction(kScalingWindow);
    if (a == kActionButton && (id == kUpper || id == kLower)) {
      // The level the user picks becomes the new upper or lower limit and is marked across the
      // plot; the scaling window then comes back to the front.
      const float v = GetGscale(0);
      (id == kUpper ? newHigh : newLow) = v;
      id == kUpper ? upvip() : downvip();
      markLevel(v);
      if (rt::windowExists(kScalingWindow)) rt::bringWindowForward(kScalingWindow);
    } else if (a == kActionButton && (id == kExpand2 || id == kExpand3)) {
      // The factor is 0.5 for Expand 2X and 1.0 for Expand 3X. Valid limits are stored as fixed,
      // and the redraw applies them. The new pair is read back from the globals that the redraw
      // has set.
      const plot::Limits e = plot::expanded(minimumValue, maximumValue, id == kExpand2 ? 0.5f : 1.0f);
      if (plot::typedLimits(e.low, e.high)) {
        storeFixed(e.low, e.high);
        DrawPlot(0, 0, 0, 1);
        newLow = minimumValue;
        newHigh = maximumValue;
      } else {
        bzot();
      }
    } else if ((a == kActionButton && id == kDone) || (a == kActionCloseBox && id == kScalingWindow) ||
               (a == kActionWindowClick && id == 1)) {
      apply = done = true;
    } else if (a == kActionButton && id == kCancel) {
      done = true;
    }
  }
  rt::closeWindow(kScalingWindow);
  if (apply) {
    // The picked pair is applied only when orderedLimits accepts it; otherwise the user hears a
    // beep and the limits stay.
    if (const auto l = plot::orderedLimits(newLow, newHigh)) applyFixed(*l);
    else bzot();
  } else {
    minimumValue = oldLow;
    maximumValue = oldHigh;
    range = oldHigh - oldLow;
    // Cancel restores the stored limits in elements 5 and 6; element 4 is left as it is.
    if (ActiveChannel >= 1 && ActiveChannel <= kMaxChannels) {
      scalingFactorArray[ActiveChannel][5] = oldLow;
      scalingFactorArray[ActiveChannel][6] = oldHigh;
    }
    DrawPlot(0, 0, 0, 1);
  }
  PlotForward();
}

}  // namespace qv
