// Edit > Respirometry > Compute VO2, VCO2, EWL, and script steps 8, 9 and 10.
#include <cmath>
#include <string>

#include "core/command_table.h"
#include "core/help.h"
#include "core/menus.h"
#include "respirometry/water_vapour.h"
#include "core/channel_roles.h"
#include "core/cursors.h"
#include "core/filetable.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/step_words.h"
#include "core/sounds.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "editing/copy_channel.h"
#include "editing/edit_frame.h"
#include "output/output.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "respirometry/equation_viewer.h"
#include "respirometry/flow_fields.h"
#include "respirometry/flow_system.h"
#include "respirometry/gas_channels.h"
#include "respirometry/gas_checks.h"
#include "respirometry/gas_exchange_windows.h"
#include "respirometry/gas_kernel.h"
#include "respirometry/gas_labels.h"
#include "respirometry/gas_settings.h"
#include "respirometry/heat_equivalence.h"
#include "respirometry/stand_ins.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

const char* gasWord() { return GasType == 1 ? "O2" : GasType == 2 ? "CO2" : "H2O"; }

std::string runTitle() {
  return GasType == 1 ? "Oxygen Consumption (VO\u2082) " : GasType == 2 ? "CO\u2082 Production (VCO\u2082) "
                                                                      : "Evaporative Water Loss (EWL) ";
}

// The incurrent fractions of the run (in replay they come from the step), and whether a %
// companion's deflections are positive-going (its own gas's answer).
struct Fractions {
  float O, C;
  bool companionPositive = true;
  bool ewlO2Positive = true, ewlCO2Positive = true;  // water loss's O2 and CO2 channels
};

// Word 3 at 2.0 marks a step that also holds the humidity sensor's and the flow meter's
// temperatures (words 26 and 27); at 3.0 it holds them and, in word 2, the answer for a %
// companion channel (1 positive-going, 0 not). An older step leaves the temperatures as they
// stand and read its companion as it always did, positive-going: its one answer (word 25) is
// its own gas channel's. No water fraction reads the flow meter's temperature any more: its word
// is kept so that steps keep one layout. A water-loss step at 4.0 holds in word 2 the answers
// for its O2 and CO2 channels (1 the O2 channel positive-going, + 2 the CO2 channel); an older
// one read both as positive-going, and still does.
constexpr float kTemperaturesStep = 2.0f, kCompanionSignStep = 3.0f, kWaterSignsStep = 4.0f;
enum Word : int { kCompanionSignWord = 2, kMarkWord = 3, kSensorTemperatureWord = 26, kMeterTemperatureWord = 27 };

bool holdsTemperatures(const float* w) {
  return w[kMarkWord] == kTemperaturesStep || w[kMarkWord] == kCompanionSignStep || w[kMarkWord] == kWaterSignsStep;
}
bool holdsSigns(const float* w) { return w[kMarkWord] == kCompanionSignStep || w[kMarkWord] == kWaterSignsStep; }

void writeWords(int16_t step, const Fractions& fr) {
  if (step < 1 || step > 40) return;
  float* w = ScriptSequenceArray[step];
  w[kMarkWord] = GasType == 3 ? kWaterSignsStep : kCompanionSignStep;
  w[kCompanionSignWord] = GasType == 3 ? float((fr.ewlO2Positive ? 1 : 0) + (fr.ewlCO2Positive ? 2 : 0))
                                       : fr.companionPositive ? 1.0f : 0.0f;
  w[kSensorTemperatureWord] = RHtemperature, w[kMeterTemperatureWord] = flowmeterTemperature;
  w[4] = prefsArray[kPrefGasOutputUnit], w[5] = FlowRateChannel, w[6] = RHFactor, w[7] = HumidityUnits,
  w[8] = prefsArray[kPrefGasInstantaneous];
  w[9] = FlowMode, w[10] = RHtemperatureChannel, w[11] = flowcon, w[12] = DryAir, w[13] = WaterDataChannel;
  w[14] = AbsorbCO2upstream, w[15] = RQ, w[16] = realBP, w[17] = fr.O, w[18] = fr.C, w[19] = latent;
  w[20] = compRH, w[21] = Item1, w[22] = MainDataChannel, w[23] = UseVCO2, w[24] = VCO2channel,
  w[25] = prefsArray[kPrefPositiveDeflections];
}

Fractions readWords(int16_t step) {
  const float* w = ScriptSequenceArray[step];
  prefsArray[kPrefGasOutputUnit] = shortWord(w[4]);
  FlowRateChannel = shortWord(w[5]);
  RHFactor = w[6];
  HumidityUnits = shortWord(w[7]);
  prefsArray[kPrefGasInstantaneous] = shortWord(w[8]) != 0 ? 1 : 0;
  FlowMode = shortWord(w[9]);
  RHtemperatureChannel = shortWord(w[10]);
  flowcon = w[11];
  DryAir = shortWord(w[12]) != 0 ? 1 : 0;
  WaterDataChannel = shortWord(w[13]);
  AbsorbCO2upstream = shortWord(w[14]) != 0 ? 1 : 0;
  RQ = w[15];
  realBP = w[16];
  latent = w[19];
  compRH = w[20];
  Item1 = shortWord(w[21]);
  MainDataChannel = shortWord(w[22]);
  UseVCO2 = shortWord(w[23]);
  VCO2channel = shortWord(w[24]);
  prefsArray[kPrefPositiveDeflections] = shortWord(w[25]) != 0 ? 1 : 0;
  if (GasType >= 1 && GasType <= 3) PositiveDeflections[GasType] = prefsArray[kPrefPositiveDeflections];
  noteFlowModeChosen();
  if (holdsTemperatures(w)) {
    RHtemperature = w[kSensorTemperatureWord];
    flowmeterTemperature = w[kMeterTemperatureWord];
  }
  const bool companionPositive = w[kMarkWord] != kCompanionSignStep || shortWord(w[kCompanionSignWord]) != 0;
  const int16_t waterSigns = w[kMarkWord] == kWaterSignsStep ? shortWord(w[kCompanionSignWord]) : int16_t(3);
  return {w[17], w[18], companionPositive, (waterSigns & 1) != 0, (waterSigns & 2) != 0};
}

// The gas a % companion channel holds: CO2 for a VO2 run, O2 for a VCO2 run.
int16_t companionGas() { return GasType == 1 ? 2 : 1; }

GasRunChoice choiceOf(int f, const Fractions& fr) {
  GasRunChoice c;
  c.nChannels = nChannels[f];
  c.gasType = GasType, c.gasChannel = MainDataChannel, c.flowChannel = FlowRateChannel;
  c.useVCO2 = UseVCO2, c.companionChannel = VCO2channel, c.flowMode = FlowMode, c.unit = prefsArray[kPrefGasOutputUnit];
  c.humidityUnits = HumidityUnits, c.waterChannel = WaterDataChannel, c.temperatureChannel = RHtemperatureChannel;
  c.ewlCompensation = EWLO2CO2compensation, c.ewlO2Channel = EWLOxygenChannel, c.ewlCO2Channel = EWLCO2channel;
  c.instantaneous = prefsArray[kPrefGasInstantaneous] != 0;
  c.O = fr.O, c.C = fr.C, c.RQ = RQ, c.realBP = realBP;
  c.sensorTemperature = RHtemperature;
  c.typedFlow = recording(f).info.flow, c.mass = recording(f).info.bodyMass, c.filePressure = recording(f).info.pressure;
  c.flowTemperature = recording(f).info.flowTemperature, c.effectiveVolume = recording(f).info.effectiveVolume;
  c.sampleInterval = recording(f).info.interval;
  return c;
}

std::span<const float> channelSpan(int f, int channel) {
  if (channel < 1 || channel > nChannels[f]) return {};
  return {channelData(f, channel), size_t(nCases[f]) + 1};
}

GasKernelSettings kernelSettings(int f, const Fractions& fr) {
  GasKernelSettings s;
  s.gasType = GasType, s.flowMode = FlowMode, s.useVCO2 = GasType == 3 ? 0 : UseVCO2;
  s.O = fr.O, s.C = fr.C, s.RQ = RQ;
  s.dryAir = DryAir != 0, s.absorbCO2 = AbsorbCO2upstream != 0;
  s.positive = prefsArray[kPrefPositiveDeflections] != 0, s.instantaneous = prefsArray[kPrefGasInstantaneous] != 0,
  s.litres = prefsArray[kPrefFlowLitres] != 0;
  s.companionPositive = fr.companionPositive;
  s.flow = recording(f).info.flow, s.sampleInterval = recording(f).info.interval, s.effectiveVolume = recording(f).info.effectiveVolume;
  s.flowcon = flowcon, s.waterFactor = VH2OUnitFactor;
  s.humidityUnits = HumidityUnits, s.compRH = compRH, s.RHtemperature = RHtemperature;
  s.realBP = realBP, s.filePressure = recording(f).info.pressure;
  s.ewlCompensation = EWLO2CO2compensation, s.constantFeO2 = constantFeO2, s.FiH2O = FiH2O;
  s.ewlO2Positive = fr.ewlO2Positive, s.ewlCO2Positive = fr.ewlCO2Positive;
  return s;
}

GasKernelInputs kernelInputs(int f) {
  GasKernelInputs in;
  in.gas = channelSpan(f, MainDataChannel);
  in.flow = channelSpan(f, FlowRateChannel);
  if (GasType != 3 && UseVCO2 != 0) in.companion = channelSpan(f, VCO2channel);
  if (GasType != 3) in.humidity = channelSpan(f, WaterDataChannel);
  in.temperature = channelSpan(f, RHtemperatureChannel);
  if (GasType == 3 && (EWLO2CO2compensation == 1 || EWLO2CO2compensation == 2)) {
    in.ewlO2 = channelSpan(f, EWLOxygenChannel);
    if (EWLO2CO2compensation == 1) in.ewlCO2 = channelSpan(f, EWLCO2channel);
  }
  return in;
}

std::string logWords() {
  std::string s;
  if (GasType == 3) {
    if (HumidityUnits == 2 || RHtemperatureChannel != 0) s = "Evaporative water loss";
  } else if (GasType == 2) {
    s = "VCO2 from ";
    s += UseVCO2 == 0 ? "RQ = " + rt::PSstr(RQ) + " mode" : UseVCO2 == 1 ? "VO2, mode" : "FeO2, mode";
    s += rt::PSstrLong(FlowMode);
  } else {
    s = "VO2 ";
    if (FlowMode == 1 || FlowMode == 6) s += "(exact), mode ";
    else s += UseVCO2 == 1 ? " from VCO2, mode" : UseVCO2 == 2 ? " from FeCO2, mode" : " from RQ = " + rt::PSstr(RQ) + ", mode";
    s += rt::PSstrLong(FlowMode);
  }
  if (prefsArray[kPrefGasInstantaneous]) s += " (instantaneous) ";
  return s;
}

// Checks, destination, computation, finish. False when refused (nothing changed).
bool computeRun(int16_t step, const Fractions& fr, bool replay) {
  const int f = TheFileInUse;
  if (const auto p = gasRunProblem(choiceOf(f, fr))) {
    std::string text = p->word > 0 && step >= 1 ? "Word [" + std::to_string(p->word) + "]: " + p->text : p->text;
    refuseEdit(step, "Gas exchange", {text, "Nothing was computed."});
    return false;
  }
  const CompanionUnit companionUnit = GasType != 3 && UseVCO2 == 1
                                          ? companionUnitOf(RetrieveLabelOf(f, VCO2channel), recording(f).info.bodyMass)
                                          : CompanionUnit{};
  if (!companionUnit.refusal.empty()) {
    const std::string text = "The companion channel" + rt::PSstrLong(VCO2channel) + " " + companionUnit.refusal;
    refuseEdit(step, "Gas exchange", {step >= 1 ? "Word [24]: " + text : text, "Nothing was computed."});
    return false;
  }
  if (GasType == 3) WATERCON();
  GASLABELS(gasWord());
  std::string label = (prefsArray[kPrefGasInstantaneous] ? "i" : "") + GasResultLabel;
  const bool fresh = MakeNewChan != 0 && nChannels[f] < kMaxChannels;
  if (fresh) {
    if (!newChannelOrRefuse(step, "Gas exchange")) return false;
    DestinationChannel = nChannels[f];
    SetChannelLabel(f, DestinationChannel, label);
  } else {
    DestinationChannel = MainDataChannel;
    LastChan = MainDataChannel;
    const std::string before = RetrieveLabelOf(f, MainDataChannel);
    SetChannelLabel(f, MainDataChannel, label);
    MAKEBACKUP(MainDataChannel, before);
  }
  if ((DryAir == 0 && GasType < 3) || (GasType == 1 && FlowMode > 8) || (GasType == 2 && FlowMode == 8)) WATERCON();
  rt::setCursor(rt::Cursor::Wait);
  const std::span<float> out(channelData(f, DestinationChannel), size_t(nCases[f]) + 1);
  GasKernelSettings settings = kernelSettings(f, fr);
  setUnitAtSTP(settings, GasType == 3 ? VH2OUnitFactor : flowcon, recording(f).info.pressure, recording(f).info.flowTemperature);
  if (GasType != 3) flowcon = settings.flowcon;
  settings.companionUnit = companionUnit.mlPerMin;
  const int32_t undiluted = computeGasExchange(settings, kernelInputs(f), out);
  tempFloat = out.back();
  skid();
  if (fresh) ActiveChannel = DestinationChannel;
  rt::closeWindow(4);
  std::string words = logWords();
  if (undiluted > 0) words += "; " + std::to_string(undiluted) + " cases without the humidity correction";
  logEdit(0, DestinationChannel, words);
  finishEdit(DestinationChannel);
  if (FileSHORTS[f][kViewModeWord] != 0) DrawALLCHANNELS(0);
  MakeChannelSelectionsPopUp();
  if (undiluted > 0 && !replay)
    Warn(kWarningWindow, "Gas exchange: ",
         {std::to_string(undiluted) + " cases had no water-vapour fraction from 0 to below 1;",
          "they were computed without the humidity correction."});
  return true;
}

// The windows of a run from the menu; false when cancelled.
bool askForRun(Fractions& fr) {
  if (!gasFirstWindow()) return false;
  const int f = TheFileInUse;
  const int n = nChannels[f];
  if (GasExchangeChannelSelect(gasWord(), 0) != 0) return false;
  if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
  UseVCO2 = 0;
  if (GasType != 3) {
    if (FLOWSYSTEM() != 0) return false;
    const int m = FlowMode;
    if (GasType == 2 || m == 2 || m == 4 || m == 5 || m >= 7) GETVCO2CHANNEL();
    if (SEP != 0) SHOWGASEQUATION();
  }
  fr = {FiO2 * 0.01f, FiCO2 * 0.01f, PositiveDeflections[companionGas()] != 0};
  if (FlowRateChannel != 0) {
    FlowRateChannel = int16_t(SecondChannel - n);
    LastFlowRateChannelannelUsed = FlowRateChannel;
  }
  if (GasType == 3) {
    if (RH_Temp_Calcs(gasWord(), 0, 0) != 0) return false;
    fr.ewlO2Positive = PositiveDeflections[1] != 0, fr.ewlCO2Positive = PositiveDeflections[2] != 0;
    if (SEP != 0) SHOWGASEQUATION();
  }
  return true;
}

}  // namespace

void GASEXCHANGE(int16_t step) {
  const bool replay = stepSuppliesParameters(step, true);
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  if (replay) {
    const float* w = ScriptSequenceArray[step];
    if (!stepWordsAreNumbers(step, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
                             "Gas exchange") ||
        (holdsTemperatures(w) &&
         !stepWordsAreNumbers(step, {kSensorTemperatureWord, kMeterTemperatureWord}, "Gas exchange")) ||
        (holdsSigns(w) && !stepWordsAreNumbers(step, {kCompanionSignWord}, "Gas exchange")))
      return;
  }
  EditRun run(stepOf(GasType == 1 ? Cmd::VO2 : GasType == 2 ? Cmd::VCO2 : Cmd::EWL));
  const int16_t wordStep = run.step() >= 1 ? run.step() : step;
  HelpSubject = 199;
  MakeNewChan = 0;
  OpenResultsWindow(0, 0, "", 0);
  rt::setWindowTitle(4, runTitle());
  Fractions fr{FiO2 * 0.01f, FiCO2 * 0.01f};
  bool go = true;
  if (replay) {
    fr = readWords(step);
  } else {
    go = askForRun(fr);
  }
  if (go && !replay) {
    prefsArray[kPrefGasOutputUnit] = 1;
    Item1 = 1;
    // The second window keeps the run's title: untitled, it would show only the program's name.
    OpenResultsWindow(0, 0, runTitle(), 0);
    DestinationChannel = MainDataChannel;
    drawGasSecondWindow();
    for (;;) {
      go = gasSecondWindowLoop();
      writeWords(wordStep, fr);
      if (!go) break;
      if (READFLOW() && computeRun(wordStep, fr, false)) {
        run.complete();
        break;
      }
      rt::setOutputWindow(4);
      rt::bringWindowForward(4);
    }
  } else if (go) {
    FLOWSTUFF();
    if (computeRun(step, fr, true)) run.complete();
  }
  rt::closeWindow(4);
  if (nChannels[f] > 1) FBMenu(4, 7, 1);
  if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
  rt::setCursor(rt::Cursor::Arrow);
  MakeNewChan = 0;
  FlowRateChannel = 0;
}

}  // namespace qv
