// Special > Dissolved Oxygen...: the oxygen held by a volume of water in equilibrium with a gas.
#include <cmath>

#include "calculators/calculator_frame.h"
#include "calculators/commands.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/respirometry_settings.h"
#include "core/sounds.h"
#include "core/text_constants.h"
#include "core/text_format.h"
#include "respirometry/dissolved_oxygen.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int16_t kHelpSubject = 248;
constexpr int16_t kTotal = 101, kPerLitre = 103, kTemperature = 104, kVolume = 105, kPressure = 106, kGasO2 = 107,
                  kSolutes = 108, kSaturation = 109, kPerLitreUnit = 115, kTotalUnit = 116;
constexpr int16_t kHelpButton = 4, kContent = 11, kTotalOnly = 12, kDone = 14, kMl = 15, kMg = 16;

// All six start as NaN, so an Inputs that was never read does not count as all numbers.
struct Inputs {
  float temperature = NAN, volume = NAN, pressure = NAN, gasO2 = NAN, solutes = NAN, saturation = NAN;
};

// mg picks the unit; last holds the inputs last read, so a unit change recomputes them without
// rereading the fields; perLitre is the last per-litre result or NaN, and becomes
// LastCalculatorResult on leaving.
struct OxygenWindow {
  bool mg = false;
  Inputs last;
  bool refused = false;  // the last inputs cannot be: no result in either unit
  float perLitre = NAN;
};

// The file's value, or the display default when it has none; the file is not written.
std::string fileValueOr(float FileInfo::*value, float fallback) {
  // Read through the member pointer from the file in use; zero or a non-finite value counts as
  // none, e.g. a pressure of 0 shows 760.
  const float v = recording(TheFileInUse).info.*value;
  return calculatorNumberText(std::isfinite(v) && v != 0.0f ? v : fallback);
}

void row(int y, int16_t id, std::string_view text) {
  EFForeColor = 0, EFBackColor = 6;
  buildef(1, id, text, 250, int16_t(y - 13), 330, int16_t(y + 4), 3, 2);
}

// A result field with its unit caption beside it; the caption is an edit field so that chooseUnit
// can change its text.
void output(int y, int16_t id, int16_t unitId, std::string_view unit) {
  EFForeColor = 2, EFBackColor = 5;
  buildef(1, id, "", 150, int16_t(y - 14), 240, int16_t(y + 5), 7, 2);
  EFForeColor = 0, EFBackColor = 0;
  buildef(0, unitId, unit, 246, int16_t(y - 13), 330, int16_t(y + 4), 7, 0);
}

void buildWindow() {
  SetTextStyle(KestrixFont, 13, 0);
  PrintAt(12, 26, "temp. (" + degC + "):");
  row(26, kTemperature, fileValueOr(&FileInfo::flowTemperature, 10.0f));
  PrintAt(12, 50, "volume (ml):");
  row(50, kVolume, fileValueOr(&FileInfo::effectiveVolume, 10000.0f));
  PrintAt(12, 74, "B.P. (torr):");
  row(74, kPressure, fileValueOr(&FileInfo::pressure, 760.0f));
  DoSubscript(12, 98, "gas phase %O", "2", ":", 4);
  row(98, kGasO2, "20.95");
  PrintAt(12, 122, "dissolved solutes (parts/thousand):");
  // The solutes start from the shared salinity, the last value accepted.
  row(122, kSolutes, calculatorNumberText(salinity));
  PrintAt(12, 146, "% oxygen saturation:");
  row(146, kSaturation, "100");
  DoubleLINE(0, 348, 160);
  PrintAt(12, 184, "oxygen content in:");
  // ml STP starts selected, matching mg = false.
  rt::FBButton(kMl, 2, "ml STP", {140, 170, 210, 188}, 3);
  rt::FBButton(kMg, 1, "mg", {220, 170, 280, 188}, 3);
  DoSubscript(12, 214, "O", "2", "  content/L:", 4);
  output(214, kPerLitre, kPerLitreUnit, "ml/L STP");
  DoSubscript(12, 240, summation + " O", "2", "  content:", 4);
  output(240, kTotal, kTotalUnit, "ml STP");
  rt::FBButton(kHelpButton, 1, "?", {12, 258, 42, 278}, 1);
  rt::FBButton(kContent, 1, "O₂ Content", {60, 258, 150, 278}, 4);
  rt::FBButton(kTotalOnly, 1, summation + " O₂ only", {160, 258, 250, 278}, 1);
  rt::FBButton(kDone, 1, "Done", {260, 258, 336, 278}, 1);
}

Inputs readInputs() {
  return {calculatorField(kTemperature), calculatorField(kVolume),  calculatorField(kPressure),
          calculatorField(kGasO2),       calculatorField(kSolutes), calculatorField(kSaturation)};
}

bool allNumbers(const Inputs& in) {
  for (float v : {in.temperature, in.volume, in.pressure, in.gasO2, in.solutes, in.saturation})
    if (!std::isfinite(v)) return false;
  return true;
}


void showNoResult(OxygenWindow& w) {
  w.perLitre = NAN;
  rt::setEditText(kPerLitre, "**");
  rt::setEditText(kTotal, "**");
}

// Works from w.last, not the fields: after a unit change the result follows the inputs last read
// even if the fields were edited since. Refused inputs give "**" silently; inputs that are not
// numbers give "**" with a sound.
void compute(OxygenWindow& w) {
  const Inputs& in = w.last;
  if (w.refused) return showNoResult(w);
  if (!allNumbers(in)) {
    showNoResult(w);
    return bzot();
  }
  // The solutes enter whole: halving them overstates the oxygen of sea water.
  const O2Content o = O2CONTENT(in.temperature, in.volume, in.solutes,
                                dissolvedO2Fraction(in.saturation, in.pressure, in.gasO2), w.mg);
  // Kept for LastCalculatorResult; showNoResult sets it back to NaN.
  w.perLitre = o.perLitre;
  showCalculatorResult(kPerLitre, o.perLitre);
  showCalculatorResult(kTotal, o.total);
}

// Water that cannot be is refused, and leaves no result in either unit.
void readAndCompute(OxygenWindow& w) {
  w.last = readInputs();
  // Any field outside its limit refuses the whole set, e.g. a volume of 0 fails AboveZero.
  w.refused = !fieldsWithinLimits("Dissolved oxygen: ", {{kTemperature, "water temperature", Limit::Temperature},
                                                         {kVolume, "volume", Limit::AboveZero},
                                                         {kPressure, "barometric pressure", Limit::AboveZero},
                                                         {kGasO2, "gas phase %O₂", Limit::Percent},
                                                         {kSolutes, "dissolved solutes", Limit::NotNegative},
                                                         {kSaturation, "oxygen saturation", Limit::NotNegative}});
  compute(w);
}

// The solutes typed are kept for the next time, unless they were refused.
void computeFromFields(OxygenWindow& w) {
  readAndCompute(w);
  // Only a finite value from accepted inputs replaces the shared salinity.
  if (!w.refused && std::isfinite(w.last.solutes)) salinity = w.last.solutes;
}

// Switches the radio pair and the unit captions, then recomputes from w.last.
void chooseUnit(OxygenWindow& w, bool mg) {
  w.mg = mg;
  rt::setButtonState(kMl, mg ? 1 : 2);
  rt::setButtonState(kMg, mg ? 2 : 1);
  rt::setEditText(kPerLitreUnit, mg ? "mg/L" : "ml/L STP");
  rt::setEditText(kTotalUnit, mg ? "mg" : "ml STP");
  compute(w);
}

}  // namespace

void DissolvedO2CALC() {
  HelpSubject = kHelpSubject;
  OxygenWindow w;
  {
    CalculatorFrame frame("Dissolved Oxygen Content of Water", 105, 95, 453, 384, 6, false);
    buildWindow();
    // The first result comes from the defaults before the frame starts.
    readAndCompute(w);
    frame.start({calculatorMenuHandler, DoDIALOG, nullptr, CHECKRETURN}, kTemperature);
    bool done = false;
    while (!done && !frame.quitting()) {
      const CalculatorFrame::Event e = frame.next();
      // Both buttons read the fields and compute both results.
      if (e.kind == kActionButton && (e.id == kContent || e.id == kTotalOnly)) {
        computeFromFields(w);
      } else if (e.kind == kActionButton && (e.id == kMl || e.id == kMg)) {
        chooseUnit(w, e.id == kMg);
      } else if (e.kind == kActionButton && e.id == kHelpButton) {
        HelpSubject = kHelpSubject;
        OpenHelpBook();
      } else if ((e.kind == kActionButton && e.id == kDone) || e.kind == kActionCloseBox ||
                 (e.kind == kActionWindowClick && e.id != kCalculatorWindow)) {
        done = true;
      }
    }
  }
  // Only a finite per-litre result is passed on; otherwise LastCalculatorResult stays as it was.
  if (std::isfinite(w.perLitre)) LastCalculatorResult = w.perLitre;
  MenuIDENTIFIER = MenuItem = 0;
  action = eventID = 0;
}

}  // namespace qv
