#pragma once
// The shape every Special-menu calculator shares: window 8 opened over a hidden tool bar, its
// own event handlers while it is up, a loop that takes one event at a time, and on leaving the
// window closed, the tool bar back and the handlers that were in force before.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/input_limits.h"
#include "core/saved_handlers.h"
#include "runtime/events.h"

namespace qv {

constexpr int16_t kCalculatorWindow = 8;

struct CalculatorHandlers {
  rt::Handler menu = nullptr;    // nullptr keeps the handler in place
  rt::Handler dialog = nullptr;
  rt::Handler mouse = nullptr;
  rt::Handler edit = nullptr;
};

// The menu handler of the calculators: menu picks wait until the window is closed, but Quit
// ends the calculator and then the program, and the Help menu works at once (its first item
// presses the window's "?", so the calculator's own page opens).
void calculatorMenuHandler();

class CalculatorFrame {
 public:
  struct Event {
    int kind = 0;  // the dialog kind of `action` (16 Return, 1 button, 3 activation, 4 close box)
    int id = 0;
  };

  // Opens window 8 with `title` at (left, top, right, bottom) of kind `kind` (BuildWINDOW's kinds).
  // A small calculator that sits beside the work can leave the tool bar up (`hideToolBar`).
  CalculatorFrame(std::string_view title, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t kind,
                  bool arrowCursor, bool hideToolBar = true);
  ~CalculatorFrame();
  CalculatorFrame(const CalculatorFrame&) = delete;
  CalculatorFrame& operator=(const CalculatorFrame&) = delete;

  // Once the window is drawn: the handlers go in and `field` takes the focus.
  void start(const CalculatorHandlers& handlers, int16_t field);
  // Takes the next event (or a pending reverse-Polish key) of the calculator's window
  // (takeAction); quitting() tells whether Quit was chosen meanwhile. `eachPass` runs on every
  // pass of the wait, so that the window can follow what is typed.
  Event next(const std::function<void()>& eachPass = {});
  bool quitting() const;
  // Gives `field` the focus with its whole text selected.
  static void focus(int16_t field);

 private:
  SavedHandlers saved_;
  bool hidToolBar_;
};

// The number in a field of window 8; NaN when the field holds no number or one past the
// single-precision range.
float calculatorField(int16_t field);

// A field of window 8 and the limit its number must lie within.
struct LimitedField {
  int16_t field;
  std::string_view what;  // as outsideLimitText names it
  Limit limit;
};
// The first field that holds no number (core/typed_number.h says why) or whose number lies
// outside its limit is refused in the warning headed `heading` and takes the focus: false then.
bool fieldsWithinLimits(std::string_view heading, std::initializer_list<LimitedField> fields);
// Refuses a computation whose inputs cannot be: the warning headed `heading` says why, and
// `field` takes the focus.
void refuseInputs(std::string_view heading, const std::string& why, int16_t field);
// After a calculator has stored a value into the file in use: the file has changes to save.
void markStoredIntoFile();
// A result in `field` as calculatorResultText shows it; one that is no number shows "**".
void showCalculatorResult(int16_t field, float v);
// StringFormatter's text of a result without the blanks that align it in a column.
std::string calculatorResultText(float v);

}  // namespace qv
