// Edit > Respirometry > VO2 in Water..., and script step 32.
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "core/channel_roles.h"
#include "core/command_table.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/step_words.h"
#include "core/sounds.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "editing/edit_frame.h"
#include "editing/tool_window.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "respirometry/commands.h"
#include "respirometry/water_density.h"
#include "respirometry/water_vo2.h"
#include "respirometry/water_vo2_windows.h"
#include "runtime/windows.h"

namespace qv {

namespace {

const int16_t kOpCode = stepOf(Cmd::VO2InWater);
constexpr const char* kTitle = "VO\u2082 in Water";
// Word 3 marks a step that holds all the pass needs: 2 as this build writes it, 1 as builds wrote
// it whose factor read a ppm as a mg per litre.
constexpr float kCompleteStep = 2.0f, kCompleteStepPpmAsMgPerLitre = 1.0f;

bool completeStep(int16_t step) {
  const float v = ScriptSequenceArray[step][3];
  return v == kCompleteStep || v == kCompleteStepPpmAsMgPerLitre;
}

// What the pass needs, from the windows or from a step.
struct WaterPass {
  WaterChoices c;
  WaterFactor factor;  // F before the closed system's rate factor
  int16_t o2Channel = 0, flowChannel = 0;
  bool newChannel = false;
  std::string label;
  float saturationFraction = 1.0f, solutes = 0, filePressure = 0;
};

bool channelExists(int c) { return c >= 1 && c <= nChannels[TheFileInUse]; }

// Why the pass cannot run on the file in use; empty when it can.
std::string passProblem(const WaterPass& p) {
  const int f = TheFileInUse;
  if (!channelExists(p.o2Channel)) return "The O\u2082 channel " + std::to_string(p.o2Channel) + " is not in the file.";
  if (p.c.open && p.c.flowFromChannel) {
    if (!channelExists(p.flowChannel)) return "The flow channel " + std::to_string(p.flowChannel) + " is not in the file.";
    if (!(p.c.typedFlow > 0) || !std::isfinite(p.c.typedFlow)) return "The typed flow must be greater than 0.";
  }
  if (!std::isfinite(p.factor.F) || p.factor.F == 0.0f) return "The conversion factor is not a number other than 0.";
  if (!p.c.open && p.c.kind == 3 && !(recording(f).info.interval > 0))
    return "The sample interval must be greater than 0 for VO\u2082.";
  return {};
}

void writeWords(int16_t step, const WaterPass& p) {
  if (step < 1 || step > 40) return;
  float* w = ScriptSequenceArray[step];
  w[3] = kCompleteStep;
  w[4] = p.o2Channel, w[5] = p.newChannel ? 1 : 0, w[6] = p.saturationFraction, w[7] = p.c.massUnit;
  w[8] = p.c.outputUnits, w[9] = p.c.flowcon, w[10] = p.c.inputUnits, w[11] = p.c.open ? 1 : 0;
  w[12] = p.c.flowFromChannel ? 1 : 0, w[13] = p.c.kind, w[14] = p.c.negative ? 1 : 0, w[15] = p.factor.F;
  w[16] = p.c.typedFlow, w[17] = p.solutes, w[18] = p.c.absolute ? 1 : 0, w[19] = p.flowChannel;
  w[20] = p.factor.R;
}

WaterPass readWords(int16_t step) {
  const float* w = ScriptSequenceArray[step];
  WaterPass p;
  p.o2Channel = shortWord(w[4]);
  p.newChannel = shortWord(w[5]) == 1;
  p.saturationFraction = w[6];
  p.c.massUnit = shortWord(w[7]);
  p.c.outputUnits = shortWord(w[8]);
  p.c.flowcon = w[9];
  p.c.inputUnits = shortWord(w[10]);
  p.c.open = shortWord(w[11]) == 1;
  p.c.flowFromChannel = shortWord(w[12]) == 1;
  p.c.kind = p.c.open ? int16_t(3) : shortWord(w[13]);
  p.c.negative = shortWord(w[14]) == 1;
  p.factor.F = w[15];
  p.c.typedFlow = w[16];
  p.solutes = w[17];
  p.c.absolute = shortWord(w[18]) == 1;
  p.flowChannel = p.c.flowFromChannel ? shortWord(w[19]) : int16_t(0);
  p.factor.R = w[20];
  if (w[3] == kCompleteStepPpmAsMgPerLitre && p.c.inputUnits == 3) {
    // The factor of such a step took a ppm for a mg per litre: it replays with the water's
    // density, at the file's temperature (where the window's box starts) and the step's solutes.
    const float celsius = recording(TheFileInUse).info.flowTemperature;
    const float density = float(waterDensity(std::isfinite(celsius) ? celsius : 20.0f, p.solutes));
    p.factor.F *= density;
    p.factor.R /= density;
  }
  p.filePressure = recording(TheFileInUse).info.pressure;
  p.label = waterResultLabel(p.c);
  return p;
}

// The settings the run keeps: the windows start from them next time.
void keepSettings(const WaterPass& p) {
  WaterSystem = p.c.open ? 1 : 0;
  WaterFlowRateChannelannel = p.c.flowFromChannel ? 1 : 0;
  prefsArray[kPrefAquaticNegative] = p.c.negative ? 1 : 0;
  WaterUnits = p.c.inputUnits;
  WOUTunits = p.c.outputUnits;
  if (!p.c.open) oH2O = p.c.kind;
  AbsoluteUnits = p.c.absolute ? 1 : 0;
  MassUnit = p.c.massUnit;
  salinity = p.solutes;
}

// Refusal checks, destination, pass, finish. False when refused (nothing changed).
bool runPass(int16_t step, int16_t wordStep, const WaterPass& p) {
  const int f = TheFileInUse;
  if (const std::string problem = passProblem(p); !problem.empty()) {
    refuseEdit(step, kTitle,
               {problem, step >= 1 ? "Nothing was computed. Open a file the step fits, or record the step again."
                                   : "Nothing was computed."});
    return false;
  }
  const int16_t source = p.o2Channel;
  int16_t destination = source;
  if (p.newChannel && nChannels[f] < kMaxChannels) {
    if (!newChannelOrRefuse(step, kTitle)) return false;
    destination = int16_t(nChannels[f]);
  } else {
    // Into the O2 channel itself: its undo copy first. A new channel is Undo's to take away.
    MAKEBACKUP(source);
    LastChan = source;
  }
  SetChannelLabel(f, destination, fixedLabel(p.label));
  if (p.c.open) {
    const std::span<const float> flow = p.c.flowFromChannel ? std::span<const float>(channelSamples(f, p.flowChannel))
                                                            : std::span<const float>();
    waterOpenPass(channelSamples(f, source), flow, p.c.typedFlow, p.factor, p.c.absolute,
                  channelSamples(f, destination));
  } else {
    float F = p.factor.F;
    if (p.c.kind == 3) F *= closedRateFactor(p.c.outputUnits, recording(f).info.interval);
    waterClosedPass(channelSamples(f, source), p.c.kind, F, channelSamples(f, destination));
  }
  if (p.c.open) recording(f).info.flow = p.c.typedFlow;
  if (std::isfinite(p.filePressure) && p.filePressure > 0) recording(f).info.pressure = p.filePressure;
  keepSettings(p);
  logEdit(0, destination, "VO2 in water");
  writeWords(wordStep, p);
  ActiveChannel = destination;
  finishEdit(destination);
  bup();
  return true;
}

// The window's setup as a pass, with its factor; the refusal shown when the numbers give none.
std::optional<WaterPass> passFromSetup(const WaterSetup& s) {
  WaterChoices c = s.c;
  if (c.massUnit != 0) c.mass = recording(TheFileInUse).info.bodyMass;
  if (const auto problem = waterFactorProblem(s.fields, c)) {
    refuseEdit(0, kTitle, {*problem, "Nothing was computed."});
    return std::nullopt;
  }
  WaterPass p;
  p.c = c;
  p.factor = waterFactor(s.fields, c);
  p.o2Channel = s.o2Channel, p.flowChannel = s.flowChannel;
  p.newChannel = s.newChannel;
  p.label = s.label;
  p.saturationFraction = s.fields.saturation * 0.01f;
  p.solutes = s.fields.solutes;
  p.filePressure = s.fields.pressure;
  return p;
}

void finishWindows() {
  closeToolWindows();
  rt::closeWindow(10);
  RestoreTheToolBar();
  const int f = TheFileInUse;
  if (slotIsOpen(f) && FileSHORTS[f][kViewModeWord] != 0) DrawALLCHANNELS(0);
  MakeChannelSelectionsPopUp();
}

// The windows of a replayed step shown to the person start from what the step recorded: its
// choices, channels, destination and solutes (the fields come from the file, as the step's
// factor was made from them). A step lacking words leaves the windows as from the menu.
void presetFromStep(WaterSetup& s, int16_t step) {
  if (!completeStep(step) ||
      firstNonNumberWord(step, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) != 0)
    return;
  const WaterPass p = readWords(step);
  const float mass = s.c.mass;
  s.c = p.c;
  s.c.mass = mass;
  s.fields.solutes = p.solutes;
  s.o2Channel = p.o2Channel;
  s.flowChannel = p.flowChannel;
  s.newChannel = p.newChannel && nChannels[TheFileInUse] < kMaxChannels;
}

}  // namespace

void WATERVO2(int16_t step) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  const bool replay = stepSuppliesParameters(step, true);
  EditRun run(kOpCode);
  const int16_t wordStep = run.step() >= 1 ? run.step() : step;
  HelpSubject = 197;
  HideTheToolBar();
  if (replay) {
    if (!completeStep(step)) {
      refuseEdit(step, kTitle, {"Step " + std::to_string(step) + " lacks the words this build computes from.",
                                "Nothing was computed. To replay it, record the step again (run " +
                                    std::string(kTitle) + " while the script records)."});
    } else if (stepWordsAreNumbers(step, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, kTitle) &&
               runPass(step, step, readWords(step))) {
      run.complete();
    }
    finishWindows();
    return;
  }
  WaterSetup setup = waterSetupFromSettings();
  if (stepPresetsWindow(step)) presetFromStep(setup, step);
  bool done = waterFirstWindow(setup) && waterChannelWindow(setup);
  if (done) {
    done = waterSecondWindow(setup, [&](const WaterSetup& s) {
      const auto p = passFromSetup(s);
      return p && runPass(0, wordStep, *p);
    });
  }
  if (done) run.complete();
  finishWindows();
}

}  // namespace qv
