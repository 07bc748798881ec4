// Block Width (window 4): normal block selection, or fixed-width blocks of a typed duration
// centred on a click.
#include <cmath>

#include "core/typed_number.h"
#include "core/help.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "core/open_rules.h"
#include "output/output.h"
#include "plot/block_shift.h"
#include "plot/block_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "stats/commands.h"

namespace qv {

namespace {

// Control ids: kResults is the dialog's window, kWidthField is the width field in a plot window,
// and the rest are controls in the dialog.
constexpr int kResults = 4, kDuration = 101, kFixedOK = 111, kNormal = 112, kHelp = 113, kWidthField = 17;

void buildWindow(double offered) {
  OpenResultsWindow(0, 0, "Automatic Block Selection", 0);
  SetTextStyle(KestrixFont, 15, 0);
  rt::moveTo(10, 30);
  rt::drawString("duration of block:");
  rt::moveTo(241, 30);
  rt::drawString("seconds");
  SetTextStyle(KestrixFont, 12, 0);
  rt::FBEditField(kDuration, rt::PSstr(offered), {146, 15, 234, 35}, 3);
  INTERVALCHOICE(nCases[TheFileInUse] / 2);
  rt::FBButton(kFixedOK, 1, "Automatic Block Interval OK", {10, 270, 250, 292}, 1);
  rt::FBButton(kNormal, 1, "Normal Block Selection", {10, 300, 250, 322}, 4);
  rt::FBButton(kHelp, 1, "?", {270, 300, 306, 322}, 1);
  // Selecting characters 0 to 999 takes in the whole offered text, so whatever is typed first
  // replaces it.
  rt::selectEditField(kDuration, 0, 999);
}

// The typed duration as a half-width; false (after saying why) when it cannot be one.
bool takeDuration(int f) {
  const std::string text = rt::editTextIn(kResults, kDuration);
  const TypedReading typed = readTyped(text);
  const double interval = recording(f).info.interval;
  // Text that is not a number goes in as NaN, and the warning then gives readTyped's reason
  // instead of blockHalfWidth's error.
  plot::HalfWidth h = plot::blockHalfWidth(typed.value.value_or(NAN), interval, nCases[f]);
  if (!h.error.empty()) {
    Warn(kWarningWindow, "Block width: ", {"\"" + text + "\" cannot be the duration of a block.",
                                           typed.value ? h.error : typed.why, "The block width stays as it was."});
    rt::setOutputWindow(kResults);
    // The field gets back startsize, the seconds first offered, and returning false keeps the
    // dialog open for another try.
    rt::setEditText(kDuration, rt::PSstr(startsize));
    return false;
  }
  prefsArray[kPrefAutoBlockWidth] = 1;
  // ABunit holds the half-width in cases, and ABu is derived from it in screen pixels using Xstep
  // and ScreenWidth.
  ABunit = h.cases;
  bup();
  ABu = automaticBlockPixels(ABunit, Xstep, ScreenWidth, nCases[f]);
  return true;
}

void showWidth(int f) {
  const int win = plot::kPlotWindowBase + f;
  // The width is written only in fixed-width mode, and only when that file's plot window has the
  // width field.
  if (!prefsArray[kPrefAutoBlockWidth] || !rt::controlExistsIn(win, kWidthField)) return;
  rt::setOutputWindow(win);
  rt::setEditText(kWidthField, plot::fixedWidthText(ABunit, recording(f).info.interval));
  rt::setEditColors(kWidthField, {0, 0, 0}, rgbyellow);
}

}  // namespace

void AUTOBLOCK() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  SavedHandlers savedHandlers;
  ch = ActiveChannel;
  // startsize is shared with takeDuration, which restores it after a refusal, so it must be set
  // before the loop starts.
  startsize = float(plot::offeredBlockSeconds(recording(f).info.interval));
  buildWindow(startsize);
  installModalHandlers();
  // The loop ends on Normal, on an accepted duration, on the dialog's close box, or on a click in
  // any other window.
  for (bool done = false; !done;) {
    const auto [a, id] = takeAction(kResults);
    if (a == kActionButton && id == kHelp) {
      HelpSubject = 139;
      OpenHelpBook();
    } else if (a == kActionButton && id == kNormal) {
      prefsArray[kPrefAutoBlockWidth] = 0;
      done = true;
    } else if (a == kActionButton && id == kFixedOK) {
      done = takeDuration(f);
    } else if (a == kActionButton) {
      // Any other button belongs to the interval choice that buildWindow made.
      SETimeIntVlCHOICE(id);
    } else if ((a == kActionCloseBox && id == kResults) || (a == kActionWindowClick && id != kResults)) {
      done = true;
    }
  }
  EndBeep();
  rt::closeWindow(kResults);
  PlotForward();
  // This runs after PlotForward so the yellow width field shows on the refreshed plot.
  showWidth(f);
  IntBoxLeft = -10;
  IntBoxRight = -5;
}

}  // namespace qv
