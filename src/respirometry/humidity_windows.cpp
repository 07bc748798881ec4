// The water-vapour windows of gas exchange and of the analyser's humidity compensation: the
// "Humidity Correction" chain (pressure, humidity source), the unit
// and sensor-temperature windows, the water-loss O2/CO2 window and the FiH2O calculator.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/channel_list.h"
#include "core/channel_roles.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/shown_number.h"
#include "core/sounds.h"
#include "core/text_format.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "plot/plot_state.h"
#include "respirometry/flow_system.h"
#include "respirometry/gas_channels.h"
#include "respirometry/gas_settings.h"
#include "respirometry/humidity.h"
#include "respirometry/humidity_windows.h"
#include "respirometry/stand_ins.h"
#include "respirometry/water_fraction.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int16_t kChainWindow = 7, kUnitWindow = 6, kEWLWindow = 4, kFiH2OWindow = 105;

constexpr int kField = 101, kConstant = 123, kOK = 124;
constexpr int kVapourUnits = 201, kRHorDewPoint = 202, kNext = 1, kDoNotCompensate = 2, kChainHelp = 200;
constexpr int kUnitNext = 15;
constexpr int kRQField = 100, kFeO2Field = 101, kFiH2OField = 102, kEWLNext = 15, kEWLHelp = 16, kEstimate = 17;
constexpr int kReadingField = 2, kMeterField = 4, kPressureField = 5, kResultField = 8, kCalculate = 10,
              kDone = 11, kFiH2OHelp = 12;
constexpr int kListWidth = 330, kChainWidth = 440;
constexpr float kStartSensorCelsius = 25.0f;

// The unit a replayed step offers (0 none), and whether it offers its pressure; see
// OfferedHumidityUnit.
int16_t gOfferedUnit = 0;
bool gOfferedPressure = false;

// The button of the first window for the offered unit's kind (0 none).
int offeredKindButton() {
  if (gOfferedUnit == 1 || gOfferedUnit == 2) return kRHorDewPoint;
  return gOfferedUnit == 3 || gOfferedUnit == 4 ? kVapourUnits : 0;
}

int16_t fileInUse() { return TheFileInUse; }
int channelCount() { return nChannels[fileInUse()]; }

// The number in field `id` of the output window, refused (with a message naming `what`) when
// it is not a number or fails `ok`. A field still showing the number `shown` put in it gives
// that number, not its rounded text read back.
std::optional<float> fieldValue(int id, const std::string& what, bool (*ok)(float), const char* rule,
                                const ShownNumber* shown = nullptr) {
  const std::string text = rt::editText(id);
  const TypedReading r = shown ? shown->reading(text) : readTyped(text);
  const auto v = r.value;
  if (v && ok(float(*v))) return float(*v);
  if (v) Warn(kWarningWindow, "Humidity correction: ", {what + " must be " + rule + ".", "Please type it again."});
  else Warn(kWarningWindow, "Humidity correction: ", {what + " must be a number.", r.why, "Please type it again."});
  return std::nullopt;
}

bool positive(float x) { return x > 0.0f; }
bool aboveAbsoluteZero(float x) { return x > -float(units::kKelvinAtZeroCelsius); }
bool anyNumber(float) { return true; }

// One screen of window 7 with its field 101: loops until "Next...", Return or a click into
// another window brings a value that `accept` takes; false when the screen is closed (its
// close box, Escape or Quit): the chain ends there, its value as it was.
template <class Accept>
bool fieldScreen(bool withDoNotCompensate, Accept accept) {
  installModalHandlers();
  bool doNot = false;
  for (;;) {
    const auto [a, id] = takeAction(kChainWindow);
    if (gQuitPending || a == kActionCloseBox) return false;
    if (a == kActionButton && id == kChainHelp) {
      HelpSubject = 254;
      OpenHelpBook();
      HelpSubject = 199;
      rt::setOutputWindow(kChainWindow);
      continue;
    }
    if (a == kActionButton && id == kDoNotCompensate && withDoNotCompensate) {
      doNot = !doNot;
      rt::setButtonState(kDoNotCompensate, doNot ? 2 : 1);
      continue;
    }
    const bool next = (a == kActionButton && id == kNext) || (a == kActionWindowClick && id != kChainWindow);
    if (next && accept(doNot)) return true;
    rt::setOutputWindow(kChainWindow);
  }
}

void chainWindow(int height) {
  const rt::Rect r = besidePlotWindow(kChainWidth, height);
  BuildWINDOW(kChainWindow, "Humidity Correction", int16_t(r.left), int16_t(r.top), int16_t(r.right),
              int16_t(r.bottom), 6);
}

// Screen 1: which kind of units the humidity sensor gives; false when it is closed.
bool askUnitKind(int16_t flag) {
  chainWindow(200);
  SetTextStyle(KestrixFont, 12, 0);
  const std::string lead = flag == 1 ? "  Having selected a channel, we must calculate what fraction of"
                                     : "  In this setup, flowrate may be inaccurate due to";
  const std::string more = flag == 1 ? "the analyzed gas volume was water vapor.   To accomplish this, "
                                     : "the water content of incurrent gas.  To compensate, ";
  PrintAt(10, 22, "\u2022" + lead);
  PrintAt(14, 40, more);
  PrintAt(14, 58, "enter humidity data into the following series of windows.");
  const int offered = offeredKindButton();
  rt::FBButton(kVapourUnits, 1, "Click if Using Vapor Pressure Units\u2026", {60, 90, 380, 114},
               offered == kVapourUnits ? 4 : 1);
  rt::FBButton(kRHorDewPoint, 1, "Click if Using %RH or Dew Point\u2026", {60, 126, 380, 150},
               offered == kRHorDewPoint ? 4 : 1);
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(kChainWindow);
    if (gQuitPending || a == kActionCloseBox) return false;
    if (a == kActionButton && (id == kVapourUnits || id == kRHorDewPoint)) {
      prefsArray[kPrefVapourSensor] = id == kVapourUnits ? 1 : 0;
      return true;
    }
  }
}

void fieldScreenLayout(int16_t flag, const std::string& text, const std::string& label, const std::string& value,
                       const std::string& unit) {
  chainWindow(170);
  SetTextStyle(KestrixFont, 12, 0);
  // Widened before the prompt is drawn: what was drawn before stays clipped to the old width.
  WidenWindowTo(10 + rt::stringWidth(rt::trimRight(text)));
  PrintAt(10, 22, text);
  PrintAt(40, 64, label);
  buildef(1, kField, value, 190, 50, 270, 68, 3, 2);
  PrintAt(276, 64, unit);
  rt::FBButton(kChainHelp, 1, "?", {10, 130, 40, 152}, 1);
  if (flag == 0) rt::FBButton(kDoNotCompensate, 1, "DO NOT compensate", {60, 96, 260, 114}, 2);
  rt::FBButton(kNext, 1, "Next\u2026", {320, 130, 426, 152}, 4);
}

// Screen 2: the real barometric pressure. The water-vapour fraction is the vapour's pressure
// over it; no other temperature than the humidity sensor's enters that fraction; false when it
// is closed.
bool askPressure(int16_t flag) {
  const int f = fileInUse();
  // The file's own barometric pressure, the one its recording was made at; a replayed step
  // shown in the windows offers the pressure it was made with.
  const float filePressure = recording(f).info.pressure;
  const bool fromFile = !gOfferedPressure && std::isfinite(filePressure) && filePressure > 0.0f;
  const ShownNumber shown(fromFile ? filePressure : realBP != 0.0f ? realBP : filePressure);
  fieldScreenLayout(flag, "First, enter the REAL ambient barometric pressure (NOT corrected to STP) ",
                    "Ambient pressure:", shown.text, "torr");
  const bool pressure = fieldScreen(flag == 0, [&shown](bool doNot) {
    if (doNot) {
      realBP = 760.0f;
      return true;
    }
    const auto v = fieldValue(kField, "The barometric pressure", positive, "above 0 torr", &shown);
    if (v) realBP = *v;
    return v.has_value();
  });
  return pressure;
}

// The channel list of a humidity window with a "constant" radio under it; returns the rows'
// bottom. Channel numbers of another file count as none.
int channelListWithConstant(const char* heading, const char* second, const char* constantLabel,
                            const std::string& value, const char* unit) {
  const int16_t keptFlow = FlowRateChannel, keptMain = MainDataChannel;
  FlowRateChannel = MainDataChannel = 0;
  TRANSCHAN(heading, second, "channel, units", 4, 0, 6, 1);
  FlowRateChannel = keptFlow, MainDataChannel = keptMain;
  const int y = 30 + 18 * channelCount();
  if (constantLabel) {
    rt::FBButton(kConstant, 1, constantLabel, {10, y + 4, 130, y + 22}, 3);
    buildef(1, kField, value, 136, int16_t(y + 4), 196, int16_t(y + 22), 3, 2);
    SetTextStyle(KestrixFont, 12, 0);
    PrintAt(202, y + 18, unit);
    return y + 30;
  }
  return y;
}

void markSource(int pick, bool constant) {
  for (int c = 1; c <= channelCount(); ++c) rt::setButtonState(c, c == pick ? 2 : 1);
  if (constant) rt::setButtonState(kConstant, pick == kConstant ? 2 : 1);
}

// The constant RH field, shown as `shown`, into compRH (held to 0..100 %); false, with the
// message shown, when it is not a number.
bool constantRH(const ShownNumber& shown) {
  const auto v = fieldValue(kField, "The constant RH", anyNumber, "", &shown);
  if (v) compRH = std::clamp(*v, 0.0f, 100.0f);
  return v.has_value();
}

// Screen 4: where the humidity reading comes from, a channel or (for %RH sensors) a constant;
// false when Quit ended it.
bool askHumiditySource(int16_t flag) {
  rt::closeWindow(kChainWindow);
  wsst();
  const bool constant = prefsArray[kPrefVapourSensor] == 0;
  const int n = channelCount();
  const int height = 70 + 18 * n + (constant ? 30 : 0);
  const rt::Rect r = besidePlotWindow(kListWidth, height);
  BuildWINDOW(kChainWindow, flag == 1 ? "Humidity Correction: H\u2082O Channel" : "Flow Compensation: H\u2082O Channel",
              int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom), 6);
  const ShownNumber shownRH(compRH);
  const int y = channelListWithConstant(" H2O", " Flow", constant ? "Constant RH:" : nullptr, shownRH.text, "%");
  int pick = WaterDataChannel >= 1 && WaterDataChannel <= n ? WaterDataChannel : kConstant;
  if (!constant && pick == kConstant) pick = 0;
  rt::FBButton(kOK, pick ? 1 : 0, "OK", {kListWidth - 100, y, kListWidth - 14, y + 22}, 4);
  markSource(pick, constant);
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(kChainWindow);
    if (gQuitPending) {  // Quit: the source stays as it was
      rt::closeWindow(kChainWindow);
      return false;
    }
    if (a == kActionCloseBox) {
      // The close box takes the constant: it must be a number like any other choice of it.
      pick = kConstant;
      markSource(pick, constant);
      if (!constant || constantRH(shownRH)) break;
      rt::setOutputWindow(kChainWindow);
      continue;
    }
    if (a == kActionButton && ((id >= 1 && id <= n) || (constant && id == kConstant))) {
      pick = id;
      markSource(pick, constant);
      rt::setButtonState(kOK, 1);
      continue;
    }
    if (pick && ((a == kActionButton && id == kOK) || (a == kActionWindowClick && id != kChainWindow))) {
      if (pick != kConstant || constantRH(shownRH)) break;
      rt::setOutputWindow(kChainWindow);
    }
  }
  WaterDataChannel = int16_t(pick);
  if (pick == kConstant) HumidityUnits = 1;
  rt::closeWindow(kChainWindow);
  return true;
}

bool sensorCelsiusInRange(double t) { return t >= -40.0 && t < 100.0; }

// The humidity sensor's temperature, at which its relative humidity or vapour content was
// read: a channel, or a constant asked again until it lies in -40 <= t < 100; false when the
// window is closed (its close box, Escape or Quit).
bool askSensorTemperature() {
  HideTheToolBar();
  const int n = channelCount();
  float start = sensorCelsiusInRange(RHtemperature) ? RHtemperature : kStartSensorCelsius;
  for (;;) {
    // The field is narrow: it shows the first five characters.
    const ShownNumber shown(start, rt::PSstr(start).substr(0, 5));
    const rt::Rect r = besidePlotWindow(kListWidth, 70 + 18 * n + 30);
    BuildWINDOW(kUnitWindow, HumidityUnits == 4 ? "Vapor sensor temperature" : "RH sensor temperature", int16_t(r.left), int16_t(r.top), int16_t(r.right),
                int16_t(r.bottom), 6);
    const int y = channelListWithConstant("temp", " temp", "Constant:", shown.text, "\u00B0C");
    rt::FBButton(kOK, 1, "Temperature OK", {kListWidth - 140, y, kListWidth - 14, y + 22}, 4);
    int pick = RHtemperatureChannel >= 1 && RHtemperatureChannel <= n ? RHtemperatureChannel : kConstant;
    markSource(pick, true);
    installModalHandlers();
    for (;;) {
      const auto [a, id] = takeAction(kUnitWindow);
      if (gQuitPending || a == kActionCloseBox) {
        rt::closeWindow(kUnitWindow);
        return false;
      }
      if (a == kActionButton && ((id >= 1 && id <= n) || id == kConstant)) {
        pick = id;
        markSource(pick, true);
        continue;
      }
      if ((a == kActionButton && id == kOK) || (a == kActionWindowClick && id != kUnitWindow)) break;
    }
    RHtemperatureChannel = int16_t(pick == kConstant ? 0 : pick);
    const auto typed = shown.read(rt::editText(kField));
    rt::closeWindow(kUnitWindow);
    if (typed && sensorCelsiusInRange(*typed)) {
      RHtemperature = float(*typed);
      return true;
    }
    start = kStartSensorCelsius;
  }
}

struct UnitButton {
  int id;
  const char* text;
};

// The unit radios offered: water loss all four; the flow and analyser corrections the two of
// the kind of sensor the user named.
std::vector<UnitButton> unitButtons() {
  if (GasType == 3)
    return {{11, "% Relative Humidity"}, {12, "Dew Point (\u00B0C) "}, {13, "Water Vapor Pressure in kPa"},
            {14, "Water Vapor Content in \u00B5g/mL "}};
  if (prefsArray[kPrefVapourSensor] == 1)
    return {{13, "Water Vapor Pressure in kPa"}, {14, "Water Vapor Pressure in mg/L "}};
  return {{11, "% Relative Humidity"}, {12, "Dew Point (\u00B0C) "}};
}

void drawUnitExplanation(int16_t mode) {
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(10, 20, "Humidity sensors typically measure vapor pressure (kPa or \u00B5g/mL),");
  PrintAt(10, 36, "relative humidity (% RH), or dew point (the saturation temperature; \u00B0C).");
  PrintAt(10, 52, "Select the correct units for your equipment.");
  PrintAt(10, 72, "If you are using %RH or a vapor content, you will also need to");
  PrintAt(10, 88, "select a humidity sensor temperature (next window).");
  if (mode == 0) {
    PrintAt(10, 118, "Approximate temperature of the evaporating surface (\u00B0C):");
    buildef(1, kField, "30", 372, 104, 432, 122, 3, 2);
    SetTextStyle(KestrixFont, 10, 0);
    PrintAt(10, 136, "(This affects the latent heat of vaporization.) ");
  } else {
    SetTextStyle(KestrixFont, 12, 1);
    PrintAt(10, 122,
            GasType == 99 ? "Compensation for the water vapor fraction of sensor gas"
                          : "Flow rate compensation for water vapor in incurrent gas");
  }
}

// The unit window is titled by what asks for the unit, as the chain's channel window is.
const char* unitWindowTitle() {
  if (GasType == 3) return "Evaporative Water Loss";
  return GasType == 99 ? "Humidity Correction: Sensor Units" : "Flow Compensation: Humidity Units";
}

// The unit window; with mode 0 also the evaporating surface's temperature (latent heat). False
// when it is closed (its close box, Escape or Quit): the unit stays as it was.
bool askUnit(int16_t mode) {
  const std::vector<UnitButton> units = unitButtons();
  const int height = 160 + 24 * int(units.size()) + 40;
  const rt::Rect r = besidePlotWindow(470, height);
  BuildWINDOW(kUnitWindow, unitWindowTitle(), int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom), 6);
  drawUnitExplanation(mode);
  int y = 152;
  for (const UnitButton& u : units) {
    rt::FBButton(u.id, 1, u.text, {20, y, 330, y + 20}, 3);
    y += 24;
  }
  // A replayed step's unit starts chosen, when the window offers it.
  int chosen = 0;
  for (const UnitButton& u : units)
    if (u.id == gOfferedUnit + 10) chosen = u.id;
  if (chosen) rt::setButtonState(chosen, 2);
  rt::FBButton(kUnitNext, chosen ? 1 : 0, "Next\u2026", {360, y + 6, 456, y + 28}, 4);
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(kUnitWindow);
    if (gQuitPending || a == kActionCloseBox) {
      rt::closeWindow(kUnitWindow);
      return false;
    }
    const bool offered = std::any_of(units.begin(), units.end(), [id = id](const UnitButton& u) { return u.id == id; });
    if (a == kActionButton && offered) {
      chosen = id;
      for (const UnitButton& u : units) rt::setButtonState(u.id, u.id == id ? 2 : 1);
      rt::setButtonState(kUnitNext, 1);
      continue;
    }
    // "Next..." is dimmed until a unit is chosen.
    const bool next = (a == kActionButton && id == kUnitNext && chosen) || (a == kActionWindowClick && id != kUnitWindow);
    if (!next) continue;
    if (!chosen) {
      if (units.front().id != 11) continue;  // a vapour-pressure sensor has no %RH to fall back on
      chosen = 11;
    }
    if (mode == 0) {
      const auto t = fieldValue(kField, "The surface temperature", aboveAbsoluteZero, "above -273.15 \u00B0C");
      if (!t) {
        rt::setOutputWindow(kUnitWindow);
        continue;
      }
      latent = latentHeat(0, *t);
    } else {
      latent = latentHeat(mode, 0.0f);
    }
    break;
  }
  HumidityUnits = int16_t(chosen - 10);
  rt::closeWindow(kUnitWindow);
  return true;
}

// The numbers the EWL window's fields were given.
struct EWLFields {
  ShownNumber rq{RQ}, feO2{constantFeO2}, fiH2O{FiH2O};
};

void drawEWLWindow(const EWLFields& fields) {
  SetTextStyle(KestrixFont, 14, 1);
  DoSubscript(10, 22, "VO", "2", "", 3);
  DoSubscript(40, 22, " and VCO", "2", " Compensation", 3);
  SetTextStyle(KestrixFont, 12, 0);
  const char* lines[] = {"When  you are measuring EWL, the animal is also",
                         "consuming oxygen and producing CO\u2082.   These",
                         "gases affect flow rate and must be accounted for.",
                         "     To do this you can use a channel containing O\u2082",
                         "concentration data plus another containing CO\u2082",
                         "concentration, or just an O\u2082 channel and an RQ.",
                         "Alternately you can use a constant O\u2082 concentration."};
  int y = 46;
  for (const char* l : lines) {
    PrintAt(10, y, l);
    y += 16;
  }
  rt::FBButton(11, 1, "Use [O2] and [CO2]", {10, 170, 180, 190}, 3);
  rt::FBButton(12, 1, "Use [O2] and RQ", {10, 194, 180, 214}, 3);
  rt::FBButton(13, 1, "Use constant [O2]", {10, 218, 180, 238}, 3);
  PrintAt(200, 186, "RQ:");
  buildef(1, kRQField, fields.rq.text, 248, 172, 352, 190, 3, 2);
  DoSubscript(200, 210, "FeO", "2", ":", 3);
  buildef(1, kFeO2Field, fields.feO2.text, 248, 196, 352, 214, 3, 2);
  DoSubscript(200, 234, "FiH", "2", "O:", 3);
  // The fields take a value of the most digits the program shows.
  buildef(1, kFiH2OField, fields.fiH2O.text, 248, 220, 352, 238, 3, 2);
  rt::FBButton(kEWLHelp, 1, "?", {10, 262, 40, 284}, 1);
  rt::FBButton(kEstimate, 1, "Estimate FiH2O\u2026", {60, 262, 200, 284}, 1);
  rt::FBButton(kEWLNext, 0, "Next\u2026", {220, 262, 320, 284}, 4);
}

bool readEWLFields(const EWLFields& fields) {
  const auto rq = fieldValue(kRQField, "The RQ", anyNumber, "", &fields.rq);
  if (!rq) return false;
  const auto fe = fieldValue(kFeO2Field, "FeO2", anyNumber, "", &fields.feO2);
  if (!fe) return false;
  const auto fi = fieldValue(kFiH2OField, "FiH2O", anyNumber, "", &fields.fiH2O);
  if (!fi) return false;
  RQ = *rq, constantFeO2 = *fe, FiH2O = *fi;
  return true;
}

}  // namespace

OfferedHumidityUnit::OfferedHumidityUnit(int16_t unit, bool pressure) {
  gOfferedUnit = unit >= 1 && unit <= 4 ? unit : 0;
  gOfferedPressure = pressure;
}
OfferedHumidityUnit::~OfferedHumidityUnit() { gOfferedUnit = 0, gOfferedPressure = false; }

int16_t WaterComp(int16_t flag) {
  HelpSubject = 199;
  const int16_t unitsBefore = HumidityUnits;
  if (GasType == 2 && FlowMode == 4) DryAir = 0;
  bool done = true;
  if (!(DryAir != 0 && FlowMode < 8)) {
    SavedHandlers saved;
    done = askUnitKind(flag) && askPressure(flag) && askHumiditySource(flag);
    if (done && WaterDataChannel >= 1 && WaterDataChannel <= channelCount()) done = RH_Temp_Calcs("", 1, 1) == 0;
    else if (done) done = askSensorTemperature();
    rt::closeWindow(kChainWindow);
    RestoreTheToolBar();
  }
  SensorCompRHunit = HumidityUnits;
  if (flag == 1) HumidityUnits = unitsBefore;
  return done ? 0 : 1;
}

int16_t RH_Temp_Calcs(std::string_view, int16_t mode, int16_t) {
  HelpSubject = 199;
  if (prefsArray[kPrefSoundLevel] != 0) playIfSoundsOn("bub3.mp3");
  SavedHandlers saved;
  bool done = askUnit(mode);
  if (done && unitNeedsSensorTemperature(HumidityUnits)) done = askSensorTemperature();
  if (done && GasType == 3) done = RHVO2andVCO2() == 0;
  RestoreTheToolBar();
  return done ? 0 : 1;
}

int16_t RHVO2andVCO2() {
  const int16_t keptFlow = FlowRateChannel, keptSecond = SecondChannel, keptMain = MainDataChannel;
  if (prefsArray[kPrefSoundLevel] != 0) playIfSoundsOn("bub3.mp3");
  SavedHandlers saved;
  const rt::Rect r = besidePlotWindow(360, 296);
  BuildWINDOW(kEWLWindow, "Evaporative Water Loss", int16_t(r.left), int16_t(r.top), int16_t(r.right),
              int16_t(r.bottom), 6);
  EWLFields fields;
  drawEWLWindow(fields);
  int chosen = 0;
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(kEWLWindow);
    if (gQuitPending || a == kActionCloseBox) {
      rt::closeWindow(kEWLWindow);
      return 1;
    }
    if (a == kActionButton && id >= 11 && id <= 13) {
      chosen = id;
      for (int b = 11; b <= 13; ++b) rt::setButtonState(b, b == id ? 2 : 1);
      rt::setButtonState(kEWLNext, 1);
    } else if (a == kActionButton && id == kEstimate) {
      EstimateFiH2O();
      rt::setOutputWindow(kEWLWindow);
      rt::bringWindowForward(kEWLWindow);
      fields.fiH2O = ShownNumber(FiH2O);
      rt::setEditText(kFiH2OField, fields.fiH2O.text);
    } else if (a == kActionButton && id == kEWLHelp) {
      HelpSubject = 287;
      OpenHelpBook();
      HelpSubject = 199;
      rt::setOutputWindow(kEWLWindow);
    } else if (chosen && a == kActionButton && id == kEWLNext) {
      if (readEWLFields(fields)) break;
      rt::setOutputWindow(kEWLWindow);
    }
  }
  EWLO2CO2compensation = int16_t(chosen - 10);
  rt::closeWindow(kEWLWindow);
  FlowRateChannel = SecondChannel = 0;
  if (EWLO2CO2compensation == 1 || EWLO2CO2compensation == 2) {
    // Closing a channel list leaves no channel to read: the constant FeO2 stands in.
    if (GasExchangeChannelSelect("FeO2", -1) != 0) {
      EWLO2CO2compensation = 3;
    } else {
      EWLOxygenChannel = MainDataChannel;
      if (EWLO2CO2compensation == 1) {
        if (GasExchangeChannelSelect("FeCO2", -2) != 0) EWLO2CO2compensation = 3;
        else EWLCO2channel = MainDataChannel;
      }
    }
  }
  FlowRateChannel = keptFlow, SecondChannel = keptSecond, MainDataChannel = keptMain;
  return 0;
}

int16_t EstimateFiH2O() {
  HelpSubject = 287;
  SavedHandlers saved;
  const int16_t unit = HumidityUnits;
  const rt::Rect r = besidePlotWindow(360, 250);
  BuildWINDOW(kFiH2OWindow, "FiH2O ", int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom), 6);
  SetTextStyle(KestrixFont, 14, 1);
  DoSubscript(10, 24, "Estimating FiH", "2", "O", 3);
  SetTextStyle(KestrixFont, 12, 0);
  const char* reading = unit == 1   ? "Incurrent relative humidity (%):"
                        : unit == 2 ? "Incurrent dewpoint (\u00B0C):"
                        : unit == 3 ? "Incurrent vapor pressure (KPa):"
                                    : "Incurrent vapor pressure (g/m^3):";
  PrintAt(10, 60, reading);
  buildef(1, kReadingField, unit == 1 ? "1" : "", 240, 46, 350, 64, 3, 2);
  // A relative humidity and a vapour content are read at the sensor's temperature.
  const bool sensorTemperature = unit == 1 || unit > 3 || unit < 1;
  int y = 90;
  if (sensorTemperature) {
    PrintAt(10, y, unit == 1 ? "RH meter temperature (\u00B0C):" : "Sensor temperature (\u00B0C):");
    buildef(1, kMeterField, "30", 240, int16_t(y - 14), 350, int16_t(y + 4), 3, 2);
    y += 30;
  }
  PrintAt(10, y, "Barometric pressure (torr):");
  const ShownNumber shownBP(recording(fileInUse()).info.pressure);
  buildef(1, kPressureField, shownBP.text, 240, int16_t(y - 14), 350, int16_t(y + 4), 3, 2);
  y += 30;
  PrintAt(10, y, "FiH2O:");
  buildef(0, kResultField, rt::PSstr(FiH2O), 240, int16_t(y - 14), 350, int16_t(y + 4), 7, 2);
  rt::FBButton(kFiH2OHelp, 1, "?", {10, 210, 40, 232}, 1);
  rt::FBButton(kCalculate, 1, "Calculate...", {120, 210, 230, 232}, 1);
  rt::FBButton(kDone, 1, "Done", {250, 210, 340, 232}, 4);
  installModalHandlers();
  for (;;) {
    const auto [a, id] = takeAction(kFiH2OWindow);
    if (gQuitPending || a == kActionCloseBox) break;
    if (a != kActionButton) continue;
    if (id == kDone) break;
    if (id == kFiH2OHelp) {
      OpenHelpBook();
      rt::setOutputWindow(kFiH2OWindow);
    } else if (id == kCalculate) {
      const auto x = fieldValue(kReadingField, "The reading", anyNumber, "");
      const auto t = sensorTemperature ? fieldValue(kMeterField, "The sensor temperature", aboveAbsoluteZero,
                                                    "above -273.15 \u00B0C")
                                       : std::optional<float>(0.0f);
      const auto b = x && t ? fieldValue(kPressureField, "The barometric pressure", positive, "above 0 torr", &shownBP)
                            : std::nullopt;
      const auto fi = x && t && b ? estimateFiH2O(unit, *x, *t, *b) : std::nullopt;
      rt::setOutputWindow(kFiH2OWindow);
      if (fi) {
        FiH2O = *fi;
        rt::setEditText(kResultField, rt::PSstr(FiH2O));
      }
    }
  }
  rt::closeWindow(kFiH2OWindow);
  return 0;
}

}  // namespace qv
