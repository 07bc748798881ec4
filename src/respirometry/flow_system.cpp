// Edit > Respirometry > Compute VO2 / VCO2: the flow-system configuration windows.
#include "respirometry/flow_system.h"

#include <algorithm>
#include <string>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "respirometry/flow_modes.h"
#include "respirometry/gas_settings.h"
#include "respirometry/stand_ins.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Window 6 holds the configuration picture; window 14, the equation viewer, is closed together
// with it.
constexpr int16_t kWindow = 6, kEquationWindow = 14;
constexpr int kNext = 6, kOtherSet = 7, kHelp = 8;
// The picture fills the left 460 pixels, the mode buttons a 130-pixel column to its right, and a
// 40-pixel row under the picture holds the other buttons.
constexpr int kPictureWidth = 460, kButtonColumn = 130, kButtonRow = 40;
constexpr int16_t kFlowHelp = 250;

struct Kind {
  int16_t id;
  const char* title;
  const char* picture;
  int height;
  int modes;
};

// Each picture's height and its number of mode buttons; CO2 has four chamber modes and three mask
// modes.
constexpr Kind kKinds[] = {
    {kO2Chambers, "Flow Configuration  (Chambers) ", "O2configurations.png", 442, 5},
    {kCO2Chambers, "Flow Configuration  (Chambers) ", "CO2configurations.png", 403, 4},
    {kO2Masks, "Flow Configuration  (Masks) ", "O2masks.png", 441, 5},
    {kCO2Masks, "Flow Configuration  (Masks) ", "CO2masks.png", 346, 3},
};

const Kind* kindOf(int16_t id) {
  for (const Kind& k : kKinds)
    if (k.id == id) return &k;
  return nullptr;
}

}  // namespace

// Puts a window at the plot window's right edge, pulled left to stay 4 pixels inside the screen,
// with its top level with the plot (20 higher with the tool-bar preference), clamped between 24
// below the screen top and 4 above its bottom. A fixed rectangle stands in when the plot window is
// absent.
rt::Rect besidePlotWindow(int width, int height) {
  const rt::Rect screen = rt::screenRect();
  const int plot = 1000 + TheFileInUse;
  const rt::Rect p = rt::windowExists(plot) ? rt::windowContentRect(plot) : rt::Rect{0, 60, 600, 400};
  int left = std::min(p.right, screen.right - width - 4);
  int top = p.top - (prefsArray[kPrefToolBarPosition] != 0 ? 20 : 0);
  top = std::clamp(top, screen.top + 24, std::max(screen.top + 24, screen.bottom - height - 4));
  left = std::max(left, screen.left);
  return {left, top, left + width, top + height};
}

namespace {

// One configuration window's run: true when accepted, false for the other set (or, in the
// chambers, the close box: `closed` tells which).
bool runWindow(bool masks, bool& closed) {
  // Every gas other than 2 uses the O2 pictures, so the kind is always one in kKinds and the
  // dereference below finds it.
  const bool o2 = GasType != 2;
  const int16_t kind = masks ? (o2 ? kO2Masks : kCO2Masks) : (o2 ? kO2Chambers : kCO2Chambers);
  const Kind& k = *kindOf(kind);
  const int base = masks ? 5 : 0;
  FlowMode = flowModeShown(GasType, masks ? FlowWindow::Masks : FlowWindow::Chambers, FlowMode);
  const rt::Rect r = besidePlotWindow(kPictureWidth + kButtonColumn, k.height + kButtonRow);
  buildFlowSystemWindow(kind, int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom));
  const int x = kPictureWidth + 10, w = kButtonColumn - 20;
  // The picture is cut into equal panels, one button centred in each: O2 chambers give (442 - 40)
  // / 5 = 80, so button 1 sits at 20 + 40 - 11 = 49.
  const int panel = (k.height - 40) / k.modes;
  for (int b = 1; b <= k.modes; ++b) {
    const int y = 20 + panel * (b - 1) + panel / 2 - 11;
    const std::string title = (masks ? "Mask Mode " : "Mode ") + std::to_string(b);
    // The current mode's button is drawn in state 2 and all the others in state 1.
    rt::FBButton(b, FlowMode - base == b ? 2 : 1, title, {x, y, x + w, y + 22}, 3);
  }
  // "?", the other set and "Next..." in a row under the picture.
  const int y = k.height + 9;
  rt::FBButton(kHelp, 1, "?", {10, y, 40, y + 22}, 1);
  rt::FBButton(kOtherSet, 1, masks ? "Chambers" : "Masks", {x - 120, y, x - 10, y + 22}, 1);
  rt::FBButton(kNext, 1, "Next...", {x, y, x + w, y + 22}, 4);
  installModalHandlers();
  closed = false;
  for (;;) {
    const auto [a, id] = takeAction(kWindow);
    if (a == kActionCloseBox) {
      // Only the chambers report the close box as closing; in the masks it goes back like the
      // other-set button.
      closed = !masks;
      return false;
    }
    // A click into another window accepts the chambers but goes back from the masks.
    if (a == kActionWindowClick && id != kWindow) return !masks;
    if (a != kActionButton) continue;
    if (id >= 1 && id <= k.modes) {
      // The mode number is global across both sets: mask button 2 sets FlowMode 7.
      FlowMode = int16_t(base + id);
      for (int b = 1; b <= k.modes; ++b) rt::setButtonState(b, b == id ? 2 : 1);
    } else if (id == kNext) {
      return true;
    } else if (id == kOtherSet) {
      return false;
    } else if (id == kHelp) {
      // Help is opened under the flow help subject, which is then set back to 199, and the window
      // is brought forward again as the output window.
      HelpSubject = kFlowHelp;
      OpenHelpBook();
      HelpSubject = 199;
      rt::bringWindowForward(kWindow);
      rt::setOutputWindow(kWindow);
    }
  }
}

}  // namespace

// Any earlier window 6 is closed first; an unknown kind gets a generic title and no picture.
void buildFlowSystemWindow(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  rt::closeWindow(kWindow);
  const Kind* k = kindOf(kind);
  BuildWINDOW(kWindow, k ? k->title : "Flow Configuration", left, top, right, bottom, 262);
  rt::setWindowBackground(kWindow, rt::RGB{0xE4E4, 0xE4E4, 0xE4E4});
  if (!k) return;
  const rt::Image img = rt::loadImage("DUdoderi", k->picture);
  rt::drawImage(img, {0, 0, kPictureWidth, k->height});
  rt::releaseImage(img);
}

// Returns 3 when the masks were accepted and 2 when they were left, closing both windows either
// way.
int16_t MASKSYSTEMS() {
  bool closed = false;
  const bool accepted = runWindow(true, closed);
  rt::closeWindow(kEquationWindow);
  rt::closeWindow(kWindow);
  return accepted ? 3 : 2;
}

// Returns 1 when the chambers' close box is used; otherwise it records the chosen mode and returns
// 0, or WaterComp(0)'s result when the mode needs the incurrent humidity.
int16_t FLOWSYSTEM() {
  HelpSubject = 199;
  SavedHandlers saved;
  // The configuration last chosen for the other gas opens as this gas's mode of the same set-up.
  if (FlowModeGas != GasType && FlowModeGas >= 1 && FlowModeGas <= 2)
    FlowMode = flowModeCarried(GasType, FlowModeGas, FlowMode, GasType >= 1 && GasType <= 2 ? LastFlowModeOf[GasType] : 0);
  bool accepted = false;
  // A mask mode opens the masks first; leaving them resets the mode to 1 so the chambers open on
  // Mode 1.
  if (FlowMode > 5) {
    accepted = MASKSYSTEMS() == 3;
    if (!accepted) FlowMode = 1;
  }
  // The chambers and the masks alternate until one of them is accepted or the chambers are closed.
  while (!accepted) {
    bool closed = false;
    if (runWindow(false, closed)) break;
    rt::closeWindow(kWindow);
    if (closed) return 1;
    accepted = MASKSYSTEMS() == 3;
  }
  rt::closeWindow(kWindow);
  rt::closeWindow(kEquationWindow);
  noteFlowModeChosen();
  if (flowNeedsHumidity(GasType, FlowMode)) return WaterComp(0);
  return 0;
}

// Remembers the accepted mode and its gas, which FLOWSYSTEM reads to carry the set-up over when
// the other gas opens next.
void noteFlowModeChosen() {
  if (GasType != 1 && GasType != 2) return;
  FlowModeGas = GasType;
  LastFlowModeOf[GasType] = FlowMode;
}

}  // namespace qv
