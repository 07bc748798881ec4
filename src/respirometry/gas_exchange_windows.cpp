/*
 * Builds and runs the two modal dialogs that gather the gas-exchange settings. The first asks
 * where results go, where the flow rate comes from, whether the air is dry, whether CO2 is
 * absorbed, which way deflections go, the flow units, the incurrent fractions and the RQ. The
 * second asks for the flow correction and the output units. Each dialog draws its controls, then
 * loops on takeAction, writing globals and preferences as buttons are clicked and keeping paired
 * buttons in step through setPair. gasSecondWindowLoop only handles actions; its controls come
 * from drawGasSecondWindow.
 */
#include "respirometry/gas_exchange_windows.h"

#include <cmath>
#include <string>

#include "core/typed_number.h"
#include "core/help.h"
#include "core/input_limits.h"
#include "core/channel_roles.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "core/text_format.h"
#include "core/warning.h"
#include "output/output.h"
#include "plot/plot_state.h"
#include "respirometry/equation_viewer.h"
#include "respirometry/flow_fields.h"
#include "respirometry/gas_settings.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The one menu id that EWLUnitsPopup or GasUnitsPopup fills and that the popup button shows, so
// both refer to the same menu.
constexpr int kUnitsMenu = 1101;
constexpr int kShowEquation = 34;
// The Yes and No of the questions stand right of the longest question.
constexpr int kAnswerLeft = 224;

// State 2 marks the chosen button and 1 the other, so the left button is chosen when `first` is
// true; the right button starts 50 to the right of the left one.
void radioPair(int yes, int no, bool first, std::string_view a, std::string_view b, int left, int top) {
  rt::FBButton(yes, first ? 2 : 1, a, {left, top, left + 46, top + 18}, 3);
  rt::FBButton(no, first ? 1 : 2, b, {left + 50, top, left + 92, top + 18}, 3);
}

void question(int top, std::string_view text) {
  SetTextStyle(KestrixFont, 11, 0);
  PrintAt(10, top + 13, text);
}

void drawFirstWindow() {
  const int f = TheFileInUse;
  const int n = nChannels[f];
  SetTextStyle(KestrixFont, 12, 1);
  PrintAt(10, 18, "Destination of Results:");
  // A recorded or replayed step has no word for the new channel: it always overwrites.
  const bool scripted = RecordSCRIPT != 0 || RunScript != 0;
  // The new-channel choice appears only while a channel slot is free and no script is recording or
  // running, which is the same test gasFirstWindow uses to set MakeNewChan.
  if (n < kMaxChannels && !scripted) {
    rt::FBButton(4, MakeNewChan ? 2 : 1, "Store Results in New Channel" + rt::PSstrLong(n + 1), {10, 24, 310, 42}, 2);
    question(40, "(Otherwise, replace old channel) ");
  } else {
    question(24, "Results will replace old channel.");
  }
  SetTextStyle(KestrixFont, 12, 1);
  PrintAt(10, 78, "Source of Flow Rate Data:");
  // With fewer than two channels this button gets state 0 instead of 1 or 2, since there is no
  // other channel to hold a flow rate.
  rt::FBButton(2, n < 2 ? 0 : FlowRateChannel ? 2 : 1, "Get Flow Rate from Channel", {10, 84, 300, 102}, 3);
  rt::FBButton(1, FlowRateChannel ? 1 : 2, "Enter Flow Rate Directly", {10, 104, 300, 122}, 3);
  int y = 130;
  // Each question row advances y by 22, so when the dry-air question is left out for GasType 3 the
  // rows below it move up.
  if (GasType != 3) {
    question(y, "Is the incurrent gas flow dry?");
    radioPair(5, 6, DryAir != 0, "Yes", "No", kAnswerLeft, y);
    y += 22;
  }
  DoSubscript(10, y + 13, "Is all incurrent CO", "2", "  absorbed?", 3);
  radioPair(7, 8, AbsorbCO2upstream != 0, "Yes", "No", kAnswerLeft, y);
  y += 22;
  question(y, "Are deflections positive-going?");
  radioPair(9, 10, prefsArray[kPrefPositiveDeflections] != 0, "Yes", "No", kAnswerLeft, y);
  y += 22;
  question(y, "Flow  rate is ");
  // A nonzero kPrefFlowLitres selects liters/min (button 12); setPair in gasFirstWindow follows
  // the same pairing.
  rt::FBButton(11, prefsArray[kPrefFlowLitres] ? 1 : 2, "ml/min", {100, y, 170, y + 18}, 3);
  rt::FBButton(12, prefsArray[kPrefFlowLitres] ? 2 : 1, "liters/min", {176, y, 270, y + 18}, 3);
  y += 34;
  DoSubscript(10, y + 13, "FiO", "2", " = ", 3);
  // Field ids 102, 103 and 101 are the ones readFirstFields reads back into FiO2, FiCO2 and RQ.
  buildef(1, 102, StringFormatter(FiO2), 60, int16_t(y), 120, int16_t(y + 16), 3, 2);
  PrintAt(124, y + 13, "%");
  DoSubscript(150, y + 13, "FiCO", "2", " = ", 3);
  buildef(1, 103, calculatorNumberText(FiCO2), 210, int16_t(y), 270, int16_t(y + 16), 3, 2);
  PrintAt(274, y + 13, "%");
  y += 26;
  question(y, "RQ:");
  buildef(1, 101, calculatorNumberText(RQ), 60, int16_t(y), 120, int16_t(y + 16), 3, 2);
  rt::FBButton(200, 1, "?", {10, 310, 40, 332}, 1);
  rt::FBButton(3, 1, "Next...", {200, 310, 310, 332}, 4);
}

// Fractions and RQ as typed; a text that is not a number keeps the value before.
void readFirstFields() {
  // On a failed parse `v` is left untouched, and the warning names the field, gives the parser's
  // reason and shows the value that stays.
  auto read = [](int id, float& v, const char* what) {
    const TypedReading x = readTyped(rt::editText(id));
    if (x.value) {
      v = float(*x.value);
      return;
    }
    Warn(kWarningWindow, "Gas exchange: ", {std::string(what) + " must be a number.", x.why, "It stays" + rt::PSstr(v) + "."});
  };
  read(102, FiO2, "FiO2");
  read(103, FiCO2, "FiCO2");
  read(101, RQ, "The RQ");
}

void setPair(int yes, int no, bool first) {
  rt::setButtonState(yes, first ? 2 : 1);
  rt::setButtonState(no, first ? 1 : 2);
}

}  // namespace

// Returns true after reading the typed fields when Next is pressed or another window than 4 is
// clicked, and false on the close box, with the fields unread.
bool gasFirstWindow() {
  const int n = nChannels[TheFileInUse];
  // Each gas's channel has its own answer: an O2 channel corrected by subtraction goes down, a CO2
  // channel goes up.
  if (GasType >= 1 && GasType <= 3) prefsArray[kPrefPositiveDeflections] = PositiveDeflections[GasType];
  // The flow is taken from a channel only when there are at least two channels, and that channel
  // is then always channel 2.
  FlowRateChannel = GetFlowRateFromChannel != 0 && n >= 2 ? 2 : 0;
  const bool scripted = RecordSCRIPT != 0 || RunScript != 0;
  MakeNewChan = prefsArray[kPrefGasNewChannel] != 0 && n < kMaxChannels && !scripted ? 1 : 0;
  drawFirstWindow();
  // The sound plays when the dialog opens with wet incurrent air, and again each time No is chosen
  // for the dry question.
  if (DryAir == 0 && GasType != 3) playIfSoundsOn("bub3.mp3");
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(4, isHelpKey);
    // The close box and Escape are Cancel: what was typed is not taken (nor refused).
    if (a == kActionCloseBox) return false;
    const bool help = (a == kActionButton && id == 200) || (a == kActionKey && isHelpKey(id));
    if (help) {
      HelpSubject = 251;
      OpenHelpBook();
      continue;
    }
    // A click in any window other than 4 counts as Next: the fields are read and the dialog ends.
    if ((a == kActionButton && id == 3) || (a == kActionWindowClick && id != 4)) {
      readFirstFields();
      return true;
    }
    if (a != kActionButton) continue;
    switch (id) {
      // Buttons 1 and 2 form the flow-source pair; choosing the channel sets FlowRateChannel to 2,
      // matching the value set on entry.
      case 1: case 2: FlowRateChannel = id == 2 ? 2 : 0; setPair(2, 1, id == 2); break;
      case 4: MakeNewChan = MakeNewChan ? 0 : 1; rt::setButtonState(4, MakeNewChan ? 2 : 1); break;
      case 5: case 6:
        DryAir = id == 5 ? 1 : 0;
        setPair(5, 6, DryAir != 0);
        if (!DryAir) playIfSoundsOn("bub3.mp3");
        break;
      case 7: case 8: AbsorbCO2upstream = id == 7 ? 1 : 0; setPair(7, 8, AbsorbCO2upstream != 0); break;
      case 9: case 10:
        prefsArray[kPrefPositiveDeflections] = id == 9 ? 1 : 0;
        // The answer is also kept per gas type, so the next gasFirstWindow restores it for this
        // gas before drawing.
        if (GasType >= 1 && GasType <= 3) PositiveDeflections[GasType] = prefsArray[kPrefPositiveDeflections];
        setPair(9, 10, prefsArray[kPrefPositiveDeflections] != 0);
        if (id == 9) upvip(); else downvip();
        break;
      // Button 12 is liters/min, so it is passed as the first of the pair.
      case 11: case 12: prefsArray[kPrefFlowLitres] = id == 12 ? 1 : 0; setPair(12, 11, id == 12); break;
      default: break;
    }
  }
}

void drawGasSecondWindow() {
  const bool water = GasType == 3;
  const char* gas = GasType == 1 ? "O\u2082" : GasType == 2 ? "CO\u2082" : "H\u2082O";
  SetTextStyle(KestrixFont, 12, 1);
  PrintAt(8, 20, "Flow correction:");
  rt::FBButton(30, prefsArray[kPrefGasInstantaneous] ? 1 : 2, "Standard", {8, 28, 128, 46}, 3);
  rt::FBButton(31, prefsArray[kPrefGasInstantaneous] ? 2 : 1, "Instantaneous", {8, 48, 128, 66}, 3);
  // A water channel gets spaces where the O2 and CO2 labels get a %; the flow channel is added
  // only when the flow comes from a channel.
  std::string source = std::string(gas) + ":" + (water ? "  " : "%") + " channel" + rt::PSstrLong(MainDataChannel);
  if (FlowRateChannel != 0) source += ";   flow rate:   channel" + rt::PSstrLong(FlowRateChannel);
  buildef(0, 1001, source, 8, 174, 314, 190, 7, 0);
  buildef(0, 130, std::string("Convert ") + (GasType == 3 ? "water" : gas) + " concentration data into units of:", 8,
          196, 314, 212, 7, 0);
  // Popup 42 shows water-loss units and 41 gas units; both are bound to kUnitsMenu, so
  // gasSecondWindowLoop handles either id the same way.
  const int popup = water ? 42 : 41;
  if (water) EWLUnitsPopup(kUnitsMenu);
  else GasUnitsPopup(kUnitsMenu);
  rt::FBAppearanceButton(popup, 1, Item1, kUnitsMenu, 0, "", {8, 218, 220, 240}, rt::kControlPopupButton);
  rt::FBButton(kShowEquation, 1, "Show Equation", {8, 256, 150, 278}, 1);
  rt::FBButton(200, 1, "?", {8, 300, 38, 322}, 1);
  rt::FBButton(32, 1, "Compute Gas Exchange", {130, 300, 312, 322}, 4);
  FLOWSTUFF();
}

// Returns true on Compute Gas Exchange (32) or a click in another window than 4, and false on the
// close box.
bool gasSecondWindowLoop() {
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(4);
    if (a == kActionCloseBox) return false;
    if ((a == kActionButton && id == 32) || (a == kActionWindowClick && id != 4)) return true;
    if (a != kActionButton) continue;
    if (id == 200) {
      HelpSubject = 253;
      OpenHelpBook();
    } else if (id == kShowEquation) {
      SHOWGASEQUATION();
      rt::setOutputWindow(4);
      rt::bringWindowForward(4);
    } else if (id == 30 || id == 31) {
      prefsArray[kPrefGasInstantaneous] = id == 31 ? 1 : 0;
      setPair(31, 30, id == 31);
    } else if (id == 41 || id == 42) {
      Item1 = int16_t(rt::controlValue(id));
      prefsArray[kPrefGasOutputUnit] = Item1;
      // Units 12 and up are energy units, so for O2 and CO2 the flow is read again and a heat
      // equivalence is chosen before the flow information is redrawn; water loss skips this.
      if (Item1 >= 12 && GasType != 3) {
        READFLOW();
        SelectHeatEquivalence(GasType == 1 ? "O2" : "CO2", 130, 102);
        rt::setOutputWindow(4);
        rt::bringWindowForward(4);
        FLOWSTUFF();
      }
    }
  }
}

}  // namespace qv
