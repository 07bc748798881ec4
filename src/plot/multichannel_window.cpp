// Window 6 "Multichannel Display": switches the multi-channel view on, chooses its strips
// again or goes back to one channel; and the return to the single-channel view.
#include <algorithm>
#include <string>

#include "core/menu_state.h"
#include "core/menus.h"
#include "core/channel_selection.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/results_scaling.h"
#include "plot/multichannel.h"
#include "plot/plot.h"
#include "plot/menu_rules.h"
#include "plot/plot_state.h"
#include "plot/scale.h"
#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kWindow6 = 6, kOverlayButton = 581;
// Button ids of window 6; the three view radios are built only while the view is on, kStandard
// only while it is off.
enum : int { kNext = 1, kAdjust = 2, kOneChannel = 3, kCustom = 4, kSameView = 5, kAsk = 6, kDontAsk = 7,
             kCancel = 8, kStandard = 20 };

enum class Outcome { Cancel, Next };

// What the dialog gathers; mode 1 keeps or starts the multi-channel view, mode 0 goes back to one
// channel.
struct Choice {
  int radio = kAdjust;  // kSameView, kAdjust or kOneChannel
  int16_t mode = 1;     // kViewModeWord afterwards
};

// Button state 2 marks the chosen option and 1 the others; with One Channel picked, custom heights
// and the ask pair get state 0.
void setRadios(const Choice& c, bool viewOn) {
  if (viewOn)
    for (int id : {kSameView, kAdjust, kOneChannel}) rt::setButtonState(id, c.radio == id ? 2 : 1);
  const bool one = c.radio == kOneChannel;
  rt::setButtonState(kCustom, one ? 0 : CustomScreenPlot ? 2 : 1);
  rt::setButtonState(kAsk, one ? 0 : prefsArray[kPrefMultiChannelAsk] ? 2 : 1);
  // kDontAsk always takes the opposite state of kAsk, so exactly one of the pair is marked.
  rt::setButtonState(kDontAsk, one ? 0 : prefsArray[kPrefMultiChannelAsk] ? 1 : 2);
}

void buildWindow6(bool viewOn) {
  // Left edge is half of ScreenWidth less 500, never below 0: a 1000-pixel screen gives left 250
  // for the 260-pixel window.
  const int left = std::max(0, int((ScreenWidth - 500) * 0.5));
  rt::openWindow(kWindow6, "Multichannel Display", {left, 80, left + 260, 330}, rt::kDocumentWindowClass,
                 rt::kAttrCloseBox);
  rt::textFont(1);
  rt::textSize(12);
  if (viewOn) {
    rt::FBButton(kSameView, 1, "Same view as before", {10, 8, 250, 28}, 3);
    rt::FBButton(kAdjust, 2, "Adjust Channels", {10, 30, 250, 50}, 3);
    // The caption names the active channel, the one the single view would show.
    rt::FBButton(kOneChannel, 1, "One Channel  (Show ch." + rt::PSstrLong(ActiveChannel) + ") ", {10, 52, 250, 72}, 3);
  } else {
    rt::FBButton(kStandard, 1, "Use Standard  Multichan Settings", {10, 8, 250, 36}, 1);
    rt::foreColor({0, 0, 0});
    rt::moveTo(10, 55);
    rt::drawString("Or select options below and click 'Next...'");
  }
  rt::FBButton(kCustom, 1, "Use non-standard plot heights", {10, 90, 250, 110}, 2);
  rt::foreColor({0, 0, 0});
  // The black box behind the new-channel options, printed white on it.
  rt::paintRect({10, 125, 245, 212});
  rt::foreColor({0xFFFF, 0xFFFF, 0xFFFF});
  rt::moveTo(32, 140);
  rt::drawString("If a new channel is created:");
  // The radio buttons' own captions would be dark on the black box: the box prints them white.
  rt::FBButton(kAsk, 1, "", {20, 150, 40, 172}, 3);
  rt::FBButton(kDontAsk, 1, "", {20, 178, 40, 200}, 3);
  rt::moveTo(42, 166);
  rt::drawString("Ask if it Should Be Plotted");
  rt::moveTo(42, 194);
  rt::drawString("Don't Ask (Do Not Plot) ");
  rt::FBButton(kCancel, 1, "Cancel", {20, 220, 110, 242}, 1);
  rt::FBButton(kNext, 1, "Next...", {150, 220, 245, 242}, 4);
}

// Loops on window 6's actions until one ends the dialog; buttons that do not end it redraw the
// radios to match the choice.
Outcome runWindow6(bool viewOn, Choice& c) {
  for (;;) {
    const auto [a, id] = takeAction(kWindow6);
    // A click in another window is taken as Next with the view kept on.
    if (a == kActionWindowClick && id != kWindow6) {
      c.mode = 1;
      return Outcome::Next;
    }
    if (a == kActionCloseBox) return Outcome::Cancel;
    if (a != kActionButton) continue;
    switch (id) {
      case kSameView: c.radio = kSameView; break;
      // Adjust and One Channel set the mode at once; Same view leaves it as it was.
      case kAdjust: c.radio = kAdjust, c.mode = 1; break;
      case kOneChannel: c.radio = kOneChannel, c.mode = 0; break;
      // These write the globals and preferences directly; MultiChannelDisplay puts them back on
      // Cancel.
      case kCustom: CustomScreenPlot = CustomScreenPlot ? 0 : 1; break;
      case kAsk: prefsArray[kPrefMultiChannelAsk] = 1; break;
      case kDontAsk: prefsArray[kPrefMultiChannelAsk] = 0; break;
      // The selector preference set here makes chooseStrips show every channel instead of asking.
      case kStandard:
        prefsArray[kPrefMultiChannelSelector] = 1;
        c.mode = 1;
        DrawAllScaleMode = plot::kNormalScale;
        return Outcome::Next;
      case kNext:
        // Next keeps the view on unless One Channel was chosen.
        if (c.radio != kOneChannel) c.mode = 1;
        return Outcome::Next;
      case kCancel: return Outcome::Cancel;
      default: break;
    }
    setRadios(c, viewOn);
  }
}

// The strips chosen again: all channels with the standard settings, else the user's choice.
void chooseStrips(int f) {
  // Channels 1 to nChannels are flagged and any slot above them cleared.
  if (prefsArray[kPrefMultiChannelSelector] == 1) {
    for (int c = 1; c <= kMaxChannels; ++c) overlayFlag(f, 1, c) = c <= nChannels[f] ? 1 : 0;
    // Normal scaling for the active channel, as the view's first redraw gave it.
    if (ActiveChannel >= 1 && ActiveChannel <= kMaxChannels) scalingFactorArray[ActiveChannel][4] = plot::kNormalScale;
  } else {
    ChannelSelectControlFlag = 1;
    SELECTCHANNELS("Select Channels To Display", 0, kSelectMultiView, 0, kModeDisplay);
    // The user may clear every channel; channel 1 is then kept so the view has a strip.
    if (plot::shownChannels(f).empty()) overlayFlag(f, 1, 1) = 1;
    if (CustomScreenPlot) ChangeCHARTHITE(1);
  }
}

void showStrips(int f) {
  // The tool bar is restored before the overlay button is set to 0, since the button is looked up
  // in that bar.
  offerCommand(Cmd::ZoomOut);
  RestoreTheToolBar();
  if (rt::controlExistsIn(kToolBarWindow, kOverlayButton)) rt::setButtonStateIn(kToolBarWindow, kOverlayButton, 0);
  DRAWCOMMENTS();
  rt::setOutputWindow(1000 + f);
  rt::backColor(gray);
  DrawALLCHANNELS(0);
  // The block highlight is redrawn over the strips, except when the block alone is being printed.
  if (!printblock) RefreshPLOTBLOCK(0);
}

}  // namespace

// A non-zero single, or a view mode above 2, goes straight back to one channel; files with fewer
// than two channels are left as they are.
void MultiChannelDisplay(int16_t single) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  if (single != 0) {
    plot::returnToSingleView(f);
    return;
  }
  if (nChannels[f] < 2) return;
  if (FileSHORTS[f][kViewModeWord] > 2) {
    plot::returnToSingleView(f);
    return;
  }
  const bool viewOn = FileSHORTS[f][kViewModeWord] != 0;
  // The dialog writes these two settings as the buttons are clicked, so they are kept here for
  // Cancel to restore.
  const int16_t keepCustom = CustomScreenPlot, keepAsk = prefsArray[kPrefMultiChannelAsk];
  if (prefsArray[kPrefSoundLevel]) PlaySound("brrrp.mp3");
  HideTheToolBar();
  Choice c;
  {
    SavedHandlers saved;
    buildWindow6(viewOn);
    // Cleared before the dialog so only the kStandard button can set it, and chooseStrips then
    // reads what this dialog chose.
    prefsArray[kPrefMultiChannelSelector] = 0;
    setRadios(c, viewOn);
    installModalHandlers();
    const Outcome o = runWindow6(viewOn, c);
    rt::closeWindow(kWindow6);
    RestoreTheToolBar();
    if (o == Outcome::Cancel) {
      CustomScreenPlot = keepCustom;
      prefsArray[kPrefMultiChannelAsk] = keepAsk;
      PlotForward();
      return;
    }
  }
  // Mode 0 comes only from One Channel.
  if (c.mode == 0) {
    plot::returnToSingleView(f);
    return;
  }
  FileSHORTS[f][kViewModeWord] = 1;
  // Same view on a view already on keeps the strips as they are and only brings the plot forward.
  if (c.radio == kSameView && viewOn) {
    PlotForward();
    return;
  }
  chooseStrips(f);
  showStrips(f);
}

namespace plot {

// Removes the strip buttons 701-740, closes windows 7 and 4 and the picker, sets the view word to
// 0, and gives the overlay button back state 1.
void returnToSingleView(int f) {
  // Row 2 (the channels to save) is not the view's: only the strips go.
  for (int c = 1; c <= kMaxChannels; ++c) overlayFlag(f, 1, c) = 0;
  if (rt::windowExists(1000 + f)) {
    rt::setOutputWindow(1000 + f);
    for (int id = 701; id <= 740; ++id) rt::removeControl(id);
  }
  printblock = 0;
  rt::closeWindow(7);
  rt::closeWindow(kChannelPickerWindow);
  FileSHORTS[f][kViewModeWord] = 0;
  LastBottom = BottomOfPlotArea;
  // The scale is found again for the single plot before it is drawn, since the strips changed the
  // scale globals.
  FindMinMax();
  DrawPlot(0, 0, 1, 0);
  RestoreTheToolBar();
  if (rt::controlExistsIn(kToolBarWindow, kOverlayButton)) rt::setButtonStateIn(kToolBarWindow, kOverlayButton, 1);
  offerMenus();
  DRAWCOMMENTS();
  rt::closeWindow(4);
  PlotForward();
  BaseLineButton = 0;
  if (AllValues) DoALLVALUES(0);
  RestoreTheToolBar();
}

}  // namespace plot

}  // namespace qv
