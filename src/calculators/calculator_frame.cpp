#include "calculators/calculator_frame.h"

#include <cmath>
#include <optional>

#include "core/change_mark.h"
#include "core/help.h"
#include "calculators/commands.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_gate.h"
#include "core/menus.h"
#include "core/text_format.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The "?" button of `window`, 0 when it has none.
int helpButtonOf(int window) {
  if (!rt::windowExists(window)) return 0;
  const int saved = rt::outputWindow();
  rt::setOutputWindow(window);
  int found = 0;
  for (int id = 1; id < 1000 && !found; ++id)
    if (rt::controlExists(id) && rt::controlTitle(id) == "?") found = id;
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
  return found;
}

}  // namespace

void calculatorMenuHandler() {
  const int menu = rt::menuNumber(), item = rt::menuItemNumber();
  // Help > Quorvelant Help opens the page the window's own "?" opens: it is pressed.
  if (menu == kHelpMenu && item == 1) {
    const int window = rt::windowExists(kCalculatorWindow) ? int(kCalculatorWindow) : rt::frontWindow();
    if (const int help = helpButtonOf(window)) {
      rt::FlushEvents();
      MenuIDENTIFIER = MenuItem = 0;
      action = 1;
      eventID = help;
      return;
    }
  }
  KILLSCRIPT_for_Help();
}

namespace {
// Help > Quorvelant Help presses "?"; the rest as the calculators' help handler.
[[maybe_unused]] const bool kCalculatorMenuTakes = menuHandlerKeeps(calculatorMenuHandler, MenuKeeps::Help);
}  // namespace

CalculatorFrame::CalculatorFrame(std::string_view title, int16_t left, int16_t top, int16_t right, int16_t bottom,
                                 int16_t kind, bool arrowCursor, bool hideToolBar)
    : hidToolBar_(hideToolBar) {
  if (arrowCursor) rt::setCursor(rt::Cursor::Arrow);
  // With no file the calculators read and keep their per-file values in the defaults slot.
  if (TheFileInUse < 0) TheFileInUse = 0;
  if (hidToolBar_) HideTheToolBar();
  BuildWINDOW(kCalculatorWindow, title, left, top, right, bottom, kind);
}

CalculatorFrame::~CalculatorFrame() {
  rt::closeWindow(kCalculatorWindow);
  if (hidToolBar_) RestoreTheToolBar();
}

void CalculatorFrame::start(const CalculatorHandlers& h, int16_t field) {
  MathOperation = 0;
  focus(field);
  if (h.menu) rt::setHandler(rt::Vector::Menu, h.menu);
  if (h.dialog) rt::setHandler(rt::Vector::Dialog, h.dialog);
  if (h.mouse) rt::setHandler(rt::Vector::Mouse, h.mouse);
  if (h.edit) rt::setHandler(rt::Vector::Edit, h.edit);
}

CalculatorFrame::Event CalculatorFrame::next(const std::function<void()>& eachPass) {
  const auto [a, id] = takeAction(kCalculatorWindow, [&eachPass] {
    if (eachPass) eachPass();
    // The field the user is typing in, whether the calculator or a click put the focus there.
    if (rt::frontWindow() == kCalculatorWindow) {
      const int f = rt::focusedEditField();
      if (f) currentEF = int16_t(f);
    }
    return MathOperation != 0;
  });
  return {a, id};
}

bool CalculatorFrame::quitting() const { return gQuitPending; }

void CalculatorFrame::focus(int16_t field) {
  rt::setOutputWindow(kCalculatorWindow);
  rt::selectEditField(field, 0, 32767);
  currentEF = field;
}

void markStoredIntoFile() {
  if (slotIsOpen(TheFileInUse)) MarkFileChanged(TheFileInUse);
}

std::string calculatorResultText(float v) {
  std::string s = StringFormatter(v);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

void showCalculatorResult(int16_t field, float v) {
  rt::setEditText(field, std::isfinite(v) ? calculatorResultText(v) : std::string("**"));
}

float calculatorField(int16_t field) {
  const std::optional<double> v = typedNumber(rt::editTextIn(kCalculatorWindow, field));
  return v ? float(*v) : NAN;
}

void refuseInputs(std::string_view heading, const std::string& why, int16_t field) {
  Warn(kWarningWindow, std::string(heading), {why, "Nothing was computed or stored; correct it and try again."});
  if (!rt::windowExists(kCalculatorWindow)) return;
  rt::bringWindowForward(kCalculatorWindow);
  CalculatorFrame::focus(field);
}

bool fieldsWithinLimits(std::string_view heading, std::initializer_list<LimitedField> fields) {
  for (const LimitedField& f : fields) {
    const TypedReading r = readTyped(rt::editTextIn(kCalculatorWindow, f.field));
    if (!r.value) {
      refuseInputs(heading, refusalAbout(f.what, r), f.field);
      return false;
    }
    const float v = float(*r.value);
    if (withinLimit(v, f.limit)) continue;
    refuseInputs(heading, outsideLimitText(f.what, calculatorNumberText(v), f.limit), f.field);
    return false;
  }
  return true;
}

}  // namespace qv
