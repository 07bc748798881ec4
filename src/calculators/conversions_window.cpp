// Special > Unit Conversions...: one number between two units of a chosen category.
#include <cmath>
#include <optional>

#include "core/help.h"
#include "calculators/calculator_frame.h"
#include "calculators/commands.h"
#include "calculators/conversions.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "core/stats_state.h"

namespace qv {

namespace {

// Control numbers of the window's fields; the note (115) and problem (116) fields are removed and
// built again for each conversion shown, rather than edited in place.
constexpr int16_t kX = 111, kResult = 112, kFromUnit = 113, kToUnit = 114, kNote = 115, kProblem = 116;
// Built only while the shown conversion asks for a temperature; whether it exists is how compute,
// problemNote and showConversion tell that a %RH conversion is on screen.
constexpr int16_t kTemperature = 200;
constexpr int16_t kStore = 117, kSwap = 118, kCompute = 119, kDone = 120, kHelpButton = 300;
// The four category radio buttons; each one minus kPopupOffset gives its category's popup number,
// e.g. 123 − 58 = 65, kMassConversions.
constexpr int16_t kFirstCategory = 121, kLastCategory = 124;
constexpr int16_t kPopupMenu = 1101;
// A category's radio button and its popup button differ by 58.
constexpr int16_t kPopupOffset = 58;

struct ConversionsWindow {
  // Also the control number of the popup button now built, so an event from this id is a choice of
  // item.
  int16_t category = kEnergyConversions;
  int16_t item = 1;  // the popup opens at item 1
  // The last result as computed, while field 112 still shows its text: Swap and Store take it
  // whole rather than the digits shown.
  std::optional<double> result;
  std::string resultText;
};

// Builds the category's items into the shared menu 1101 and a popup button numbered by the
// category, set to item 1; any number other than the first three gets the pressure menu.
void buildPopup(int16_t category) {
  switch (category) {
    case kEnergyConversions: UnitConvertPopupMenu1(kPopupMenu); break;
    case kSpeedConversions: UnitConvertPopupMenu2(kPopupMenu); break;
    case kMassConversions: UnitConvertPopupMenu3(kPopupMenu); break;
    default: UnitConvertPopupMenu4(kPopupMenu); break;
  }
  rt::FBAppearanceButton(category, 1, 1, kPopupMenu, 0, "", {300, 36, 630, 58}, rt::kControlPopupButton);
}

// Removing both fields first also clears any earlier problem text. With promptOnly the note keeps
// to x 10–190, leaving room for the temperature field (195–255) and a problem note from x 262.
void noteField(std::string_view text, bool promptOnly) {
  if (rt::controlExists(kNote)) rt::removeControl(kNote);
  if (rt::controlExists(kProblem)) rt::removeControl(kProblem);
  EFForeColor = 0, EFBackColor = 0;
  if (promptOnly) buildef(0, kNote, text, 10, 150, 190, 166, 7, 0);
  // Three lines: the longest note takes them.
  else buildef(0, kNote, text, 10, 146, 630, 192, 7, 0);
}

// What went wrong, in the note's place; beside the temperature field when there is one, so
// that the field and its caption stay as they are.
void problemNote(std::string_view text) {
  // Without a temperature field the problem takes the note's place across the full width.
  if (!rt::controlExists(kTemperature)) return noteField(text, false);
  if (rt::controlExists(kProblem)) rt::removeControl(kProblem);
  EFForeColor = 0, EFBackColor = 0;
  buildef(0, kProblem, text, 262, 146, 630, 192, 7, 0);
}

void buildWindow() {
  SetTextStyle(KestrixFont, 12, rt::kBold);
  rt::foreColor(RGBblack);
  PrintAt(10, 18, "Unit category:");
  const char* const kCategories[] = {"Energy, Power, Heat, Temperature", "Speed, Distance, Time, Area",
                                     "Mass, Volume, Light Intensity", "Pressure, Water Vapor Density"};
  for (int i = 0; i < 4; ++i)
    rt::FBButton(kFirstCategory + i, i == 0 ? 2 : 1, kCategories[i], {10, 24 + 21 * i, 290, 42 + 21 * i}, 3);
  buildPopup(kEnergyConversions);
  EFForeColor = 0, EFBackColor = 6;
  buildef(1, kX, "1", 10, 118, 110, 138, 3, 2);
  EFForeColor = 2, EFBackColor = 6;
  // Fixed starting text; w.result stays empty until a conversion is shown, so Swap and Store read
  // these digits as typed.
  buildef(1, kResult, ".23889", 330, 118, 440, 138, 3, 2);
  EFForeColor = 0, EFBackColor = 0;
  buildef(0, kFromUnit, "joules", 118, 121, 300, 137, 7, 0);
  buildef(0, kToUnit, "cal", 446, 121, 636, 137, 7, 0);
  SetTextStyle(KestrixFont, 14, rt::kBold);
  PrintAt(306, 134, " = ");
  noteField(" ", false);
  DoubleLINE(0, 640, 194);
  rt::FBButton(kSwap, 1, "Swap Values", {10, 198, 110, 216}, 1);
  rt::FBButton(kStore, 1, "Store Result", {120, 198, 220, 216}, 1);
  rt::FBButton(kHelpButton, 1, "?", {400, 198, 430, 216}, 1);
  rt::FBButton(kCompute, 1, "Compute", {440, 198, 530, 216}, 4);
  rt::FBButton(kDone, 1, "Done", {540, 198, 630, 216}, 1);
}

// Recomputes from the typed X. Units, note and temperature field are rebuilt before any problem is
// reported, so the problem note lands beside the temperature field or in place of the note.
void showConversion(ConversionsWindow& w) {
  // A message shown before (a refused value) may have left another window the output window.
  rt::setOutputWindow(kCalculatorWindow);
  // Cleared first so that every early return leaves Swap and Store reading the field text, not an
  // older result.
  w.result.reset();
  if (rt::controlExists(kTemperature)) {
    rt::removeControl(kTemperature);
    rt::eraseRect({190, 144, 260, 170});  // its frame goes with it
  }
  const TypedReading typedX = readTyped(rt::editTextIn(kCalculatorWindow, kX));
  const float x = typedX.value ? float(*typedX.value) : NAN;
  // An unreadable X is passed as 0 so that the units and note still follow the chosen item; its
  // result is replaced by "**" below. The temperature used is the shared TemperatureForKPA, which
  // compute updates from the field beforehand.
  const Conversion c = ConversionsCALCULATIONS(w.category, w.item, std::isfinite(x) ? x : 0.0f, TemperatureForKPA);
  rt::setEditText(kFromUnit, c.from);
  rt::setEditText(kToUnit, c.to);
  noteField(c.note, c.asksTemperature);
  if (c.asksTemperature) {
    EFForeColor = 0, EFBackColor = 6;
    buildef(1, kTemperature, calculatorNumberText(TemperatureForKPA), 195, 148, 255, 166, 3, 2);
  }
  if (!std::isfinite(x)) {
    problemNote("• the number to convert: " + typedX.why);
    rt::setEditText(kResult, "**");
    bzot();
    return;
  }
  if (!c.refusal.empty()) problemNote(c.refusal);
  if (c.shown == ConversionShown::Over100 || c.shown == ConversionShown::NotFinite) bzot();
  w.resultText = conversionResultText(c);
  rt::setEditText(kResult, w.resultText);
  // Only a finite number is kept whole; after "nil", " > 100% !!" or "**", shownResult falls back
  // on the field's text.
  if (c.shown == ConversionShown::Number) w.result = c.result;
}

// The value field 112 stands for: the whole result while it shows its text, else the number
// typed there; nothing for "nil", "**" and the like.
std::optional<double> shownResult(const ConversionsWindow& w) {
  const std::string text = rt::editText(kResult);
  // Any edit of field 112 makes the text differ, and then the digits typed there count instead.
  if (w.result && text == w.resultText) return w.result;
  return typedNumber(text);
}

void compute(ConversionsWindow& w) {
  // For pressure items from 22 on, while the temperature field is shown, its text is checked
  // before the shared TemperatureForKPA takes it. A refused temperature keeps the old value, shows
  // "**" and skips the conversion.
  if (w.category == kPressureConversions && w.item >= 22 && rt::controlExists(kTemperature)) {
    const TypedReading typedT = readTyped(rt::editTextIn(kCalculatorWindow, kTemperature));
    const float t = typedT.value ? float(*typedT.value) : NAN;
    if (!std::isfinite(t) || !withinLimit(t, Limit::Temperature)) {
      const std::string what = std::isfinite(t) ? "the temperature is below absolute zero." : "the temperature: " + typedT.why;
      problemNote("• " + what + " It stays " + calculatorNumberText(TemperatureForKPA) + " °C.");
      rt::setEditText(kResult, "**");
      w.result.reset();
      bzot();
      return;
    }
    // Stored only once it is a number not below absolute zero; showConversion then reads it.
    TemperatureForKPA = t;
  }
  showConversion(w);
}

void chooseCategory(ConversionsWindow& w, int16_t radio) {
  // Radio states are set even when the same category is clicked again, which then returns with
  // item and result unchanged.
  for (int16_t b = kFirstCategory; b <= kLastCategory; ++b) rt::setButtonState(b, b == radio ? 2 : 1);
  const int16_t category = int16_t(radio - kPopupOffset);
  if (category == w.category) return;
  // The old popup is removed by its id, which is the old category number; the new one opens at
  // item 1.
  rt::removeControl(w.category);
  w.category = category;
  w.item = 1;
  buildPopup(category);
  showConversion(w);
}

void chooseItem(ConversionsWindow& w) {
  const int item = rt::controlValue(w.category);
  // A value outside 1 to the category's item count is ignored, leaving the item and the result as
  // they were.
  if (item < 1 || item > conversionItemCount(w.category)) return;
  w.item = int16_t(item);
  showConversion(w);
  CalculatorFrame::focus(kX);
}

void swapValues(ConversionsWindow& w) {
  const std::optional<double> r = shownResult(w);
  if (!r) return bzot();
  // X takes the result without a new conversion; Compute must be pressed to convert it.
  rt::setEditText(kX, calculatorNumberText(*r));
  rt::setEditText(kResult, "(swapped) ");
  // Reset so that Swap or Store now read the "(swapped) " text, not the old result.
  w.result.reset();
}

void storeResult(const ConversionsWindow& w) {
  const std::optional<double> r = shownResult(w);
  if (!r) return bzot();
  // Overwrites the shared meanValue; the window's own fields do not change.
  meanValue = *r;
}

}  // namespace

void UnitCONVERSIONS() {
  CalculatorFrame frame("Unit Interconversions", 60, 100, 700, 320, 6, false);
  buildWindow();
  ConversionsWindow w;
  frame.start({calculatorMenuHandler, DoDIALOG, nullptr, CHECKRETURN}, kX);
  bool done = false;
  while (!done && !frame.quitting()) {
    const CalculatorFrame::Event e = frame.next();
    const int id = e.id;
    // The popup is recognised by matching w.category, since its id is the category number; radio
    // ids 121–124 cannot collide with 63–66. A click in any other window also ends the loop.
    if (e.kind == kActionButton && id == kCompute) {
      compute(w);
      CalculatorFrame::focus(kX);
    } else if (e.kind == kActionButton && id >= kFirstCategory && id <= kLastCategory)
      chooseCategory(w, int16_t(id));
    else if (e.kind == kActionButton && id == w.category)
      chooseItem(w);
    else if (e.kind == kActionButton && id == kSwap)
      swapValues(w);
    else if (e.kind == kActionButton && id == kStore)
      storeResult(w);
    else if (e.kind == kActionButton && id == kHelpButton)
      HelpSubject = 273, OpenHelpBook();
    else if ((e.kind == kActionButton && id == kDone) || e.kind == kActionCloseBox ||
             (e.kind == kActionWindowClick && id != kCalculatorWindow))
      done = true;
  }
}

}  // namespace qv
