#include "respirometry/gas_channels.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/help.h"
#include "core/input_limits.h"
#include "core/channel_list.h"
#include "core/channel_roles.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "plot/plot_state.h"
#include "respirometry/gas_settings.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kListWindow = 6, kNext = 135, kCompanionNext = 125, kCompanionYes = 126, kCompanionNo = 127;
constexpr int kListWidth = 330;

// Window 6 at the right of the screen, tall enough for every channel of the file and `below`
// pixels under them.
void buildListWindow(std::string_view title, int rows, int below = 0) {
  const int height = 70 + 18 * rows + below;
  BuildWINDOW(kListWindow, title, int16_t(1440 - kListWidth - 10), 40, int16_t(1440 - 10), int16_t(40 + height), 6);
}

std::string gasTitle(std::string_view gas) {
  return gas == "CO2" ? "CO\u2082" : gas == "H2O" ? "H\u2082O" : "O\u2082";
}

int nextButtonTop(int n) { return 30 + 18 * n; }

// The first choice of a list: the channel chosen for it before, when the file has it and it is
// not `other`; else the first channel but `other` whose label says it holds what the list asks
// for; else none (and Next waits for a click).
int firstChoice(int remembered, LabelHolds holds, int n, int other) {
  if (remembered >= 1 && remembered <= n && remembered != other) return remembered;
  for (int c = 1; c <= n; ++c)
    if (c != other && labelHolds(RetrieveLabelOf(TheFileInUse, c), holds)) return c;
  return 0;
}

// "Are O2 (CO2) deflections positive-going?" under a list of `n` channels, on `gas`'s answer
// (1 O2, 2 CO2); the answer is that gas's wherever its channel is read.
constexpr int kSignQuestionHeight = 28;

void signQuestion(int n, int16_t gas) {
  const int y = nextButtonTop(n);
  SetTextStyle(KestrixFont, 11, 0);
  PrintAt(10, y + 13, gas == 2 ? "Are CO\u2082 deflections positive-going?" : "Are O\u2082 deflections positive-going?");
  const bool yes = PositiveDeflections[gas] != 0;
  rt::FBButton(kCompanionYes, yes ? 2 : 1, "Yes", {224, y, 270, y + 18}, 3);
  rt::FBButton(kCompanionNo, yes ? 1 : 2, "No", {274, y, 316, y + 18}, 3);
}

// A click on the question's Yes or No: true when it was one.
bool answerSign(int a, int id, int16_t gas) {
  if (a != kActionButton || (id != kCompanionYes && id != kCompanionNo)) return false;
  PositiveDeflections[gas] = id == kCompanionYes ? 1 : 0;
  rt::setButtonState(kCompanionYes, id == kCompanionYes ? 2 : 1);
  rt::setButtonState(kCompanionNo, id == kCompanionYes ? 1 : 2);
  if (id == kCompanionYes) upvip();
  else downvip();
  return true;
}

}  // namespace

bool labelHolds(std::string_view label, LabelHolds what) {
  std::string u;
  for (size_t i = 0; i < label.size(); ++i) {
    // A subscript two reads as 2: "O\u2082" names O2.
    if (label.compare(i, 3, "\u2082") == 0) {
      u += '2';
      i += 2;
      continue;
    }
    u += char(std::toupper(static_cast<unsigned char>(label[i])));
  }
  if (what == LabelHolds::Flow) return u.find("FLOW") != std::string::npos;
  bool o2 = u.find("OXYGEN") != std::string::npos, co2 = u.find("CARBON DIOXIDE") != std::string::npos;
  bool o2Rate = false, co2Rate = false;
  for (size_t at = u.find("O2"); at != std::string::npos; at = u.find("O2", at + 1)) {
    const char before = at >= 1 ? u[at - 1] : ' ', twoBefore = at >= 2 ? u[at - 2] : ' ';
    if (before == 'C') (twoBefore == 'V' ? co2Rate : co2) = true;
    else (before == 'V' ? o2Rate : o2) = true;
  }
  switch (what) {
    case LabelHolds::O2Percent: return o2;
    case LabelHolds::CO2Percent: return co2;
    case LabelHolds::O2Rate: return o2Rate;
    case LabelHolds::CO2Rate: return co2Rate;
    case LabelHolds::Flow: break;
  }
  return false;
}

int16_t GasExchangeChannelSelect(std::string_view gasWord, int16_t mode) {
  HelpSubject = 199;
  const int f = TheFileInUse;
  const int n = nChannels[f];
  const bool withFlow = FlowRateChannel != 0 && mode >= 0;
  std::string title = withFlow ? "Channels for " + gasTitle(gasWord) + " and Flow" : "Channel for " + gasTitle(gasWord);
  std::string heading = GasType == 1 ? "  O2" : GasType == 2 ? " CO2" : " H2O";
  if (mode == -1) title = "Channel for FeO\u2082", heading = " FO2";
  else if (mode < 0) title = "Channel for FeCO\u2082", heading = "FCO2";
  // The analyser's humidity compensation adjusts an O2 or a CO2 channel alike.
  else if (GasType == 99) title = "Channel for RH Correction", heading = " gas";
  // The lists of water loss's O2 and CO2 channels ask each gas's sign: a channel prepared as a
  // deflection goes down for O2 and up for CO2.
  const int16_t signGas = mode == -1 ? 1 : mode < 0 ? 2 : 0;
  SavedHandlers saved;
  buildListWindow(title, n, signGas ? kSignQuestionHeight : 0);
  TRANSCHAN(heading, " flow", "channel, units", 4, 1, 6, 1);
  int gas = ActiveChannel >= 1 && ActiveChannel <= n ? ActiveChannel : 0;
  // Water loss's lists are not the humidity channel's (nor the O2 list's, for CO2): each opens on
  // its own gas's channel.
  if (signGas == 1) gas = firstChoice(EWLOxygenChannel, LabelHolds::O2Percent, n, MainDataChannel);
  if (signGas == 2) gas = firstChoice(EWLCO2channel, LabelHolds::CO2Percent, n, MainDataChannel);
  // The flow column opens on the flow channel chosen before, else on one labelled a flow, never
  // on a gas channel.
  const int flowTaken = gas;
  int flow = withFlow ? firstChoice(LastFlowRateChannelannelUsed, LabelHolds::Flow, n, flowTaken) : 0;
  if (signGas) signQuestion(n, signGas);
  const int nextTop = nextButtonTop(n) + (signGas ? kSignQuestionHeight : 0);
  rt::FBButton(kNext, 0, "Next...", {kListWidth - 100, nextTop, kListWidth - 14, nextTop + 22}, 4);
  auto mark = [&] {
    for (int c = 1; c <= n; ++c) {
      rt::setButtonState(c, c == gas ? 2 : c == flow && withFlow ? 0 : 1);
      if (withFlow) rt::setButtonState(n + c, c == flow ? 2 : c == gas ? 0 : 1);
    }
    const bool ok = gas >= 1 && (!withFlow || (flow >= 1 && flow != gas));
    rt::setButtonState(kNext, ok ? 1 : 0);
    return ok;
  };
  bool ok = mark();
  installModalHandlers();
  int16_t result = 1;
  for (;;) {
    const auto [a, id] = takeAction(kListWindow);
    if (a == kActionCloseBox) break;
    if (signGas && answerSign(a, id, signGas)) continue;
    if (a == kActionButton && id >= 1 && id <= n) gas = id;
    else if (a == kActionButton && withFlow && id > n && id <= 2 * n) flow = id - n;
    ok = mark();
    const bool accept = (a == kActionButton && id == kNext) || (a == kActionWindowClick && id != kListWindow);
    if (accept && ok) {
      result = 0;
      break;
    }
  }
  if (result == 0) {
    MainDataChannel = int16_t(gas);
    if (withFlow) SecondChannel = int16_t(n + flow);
  }
  rt::closeWindow(kListWindow);
  return result;
}

void GETVCO2CHANNEL() {
  HelpSubject = 199;
  const int16_t keptFlow = FlowRateChannel;
  FlowRateChannel = 0;
  const bool o2run = GasType == 1;
  SavedHandlers saved;
  BuildWINDOW(kListWindow, o2run ? "Select Channel for VCO\u2082 or %CO\u2082" : "Select Channel for VO\u2082 or %O\u2082",
              int16_t(1440 - kListWidth - 10), 40, int16_t(1440 - 10), 200, 6);
  rt::FBButton(11, 1, o2run ? "Use VCO\u2082" : "Use VO\u2082", {20, 20, 160, 42}, 1);
  rt::FBButton(12, 1, o2run ? "Use %CO\u2082" : "Use %O\u2082", {170, 20, 310, 42}, 1);
  rt::FBButton(13, 1, "Constant RQ", {20, 60, 160, 82}, 4);
  rt::FBButton(200, 1, "?", {280, 120, 310, 142}, 1);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(170, 75, "current RQ is:");
  buildef(1, 101, calculatorNumberText(RQ), 260, 62, 310, 78, 3, 1);
  installModalHandlers();
  UseVCO2 = 0;
  for (;;) {
    const auto [a, id] = takeAction(kListWindow);
    if (a == kActionButton && id == 200) {
      HelpSubject = 252;
      OpenHelpBook();
      continue;
    }
    if (a == kActionButton) UseVCO2 = id == 11 ? 1 : id == 12 ? 2 : 0;
    if (a == kActionButton || a == kActionCloseBox || a == kActionWindowClick) break;
  }
  // The RQ typed, read whole; text that is no number is said so and the RQ stays.
  const TypedReading typed = readTyped(rt::editText(101));
  if (typed.value) RQ = float(*typed.value);
  else Warn(kWarningWindow, "Gas exchange: ", {"The RQ must be a number.", typed.why, "It stays" + rt::PSstr(RQ) + "."});
  if (UseVCO2 != 0) {
    upvip();
    const int n = nChannels[TheFileInUse];
    // A % channel is a deflection of the other gas, read as that gas's channel goes: its own
    // answer, asked under the list (and kept for that gas's own runs).
    const bool percent = UseVCO2 == 2;
    const int16_t other = o2run ? 2 : 1;
    const int question = percent ? kSignQuestionHeight : 0;
    BuildWINDOW(kListWindow, o2run ? "Select Channel for VCO\u2082 or %CO\u2082" : "Select Channel for VO\u2082 or %O\u2082",
                int16_t(1440 - kListWidth - 10), 40, int16_t(1440 - 10), int16_t(40 + 70 + 18 * n + question), 6);
    const char* heading = o2run ? (UseVCO2 == 1 ? "VCO2" : "%CO2") : (UseVCO2 == 1 ? "VO2" : "%O2");
    TRANSCHAN(heading, "", "channel, units", 4, 0, 6, 1);
    // The list opens on the channel chosen before for this gas read this way, else on one
    // labelled so; never on the other gas's companion.
    const LabelHolds holds = o2run ? (percent ? LabelHolds::CO2Percent : LabelHolds::CO2Rate)
                                   : (percent ? LabelHolds::O2Percent : LabelHolds::O2Rate);
    int pick = firstChoice(LastCompanionChannel[other][UseVCO2], holds, n, MainDataChannel);
    if (percent) signQuestion(n, other);
    const int nextTop = nextButtonTop(n) + question;
    rt::FBButton(kCompanionNext, pick ? 1 : 0, "Next...", {kListWidth - 100, nextTop, kListWidth - 14, nextTop + 22}, 4);
    for (int c = 1; c <= n; ++c) rt::setButtonState(c, c == pick ? 2 : 1);
    for (;;) {
      const auto [a, id] = takeAction(kListWindow);
      if (a == kActionCloseBox) {
        UseVCO2 = 0;
        break;
      }
      if (a == kActionButton && id >= 1 && id <= n) {
        pick = id;
        for (int c = 1; c <= n; ++c) rt::setButtonState(c, c == pick ? 2 : 1);
        rt::setButtonState(kCompanionNext, 1);
      }
      if (percent) answerSign(a, id, other);
      if (pick && ((a == kActionButton && id == kCompanionNext) || (a == kActionWindowClick && id != kListWindow)))
        break;
    }
    if (UseVCO2 != 0) VCO2channel = LastCompanionChannel[other][UseVCO2] = int16_t(pick);
  }
  rt::closeWindow(kListWindow);
  FlowRateChannel = keptFlow;
  RestoreTheToolBar();
}

}  // namespace qv
