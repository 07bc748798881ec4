// Window 500: the values of one step changed, or the step deleted.
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "core/event_state.h"
#include "core/kit.h"
#include "core/saved_handlers.h"
#include "core/script_state.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "core/script_recorder.h"
#include "scripts/script_steps.h"
#include "scripts/script_view.h"

namespace qv {

namespace {

constexpr int kCancel = 1, kAccept = 2, kDelete = 3;

void buildEditWindow(int16_t step) {
  BuildWINDOW(kStepEditWindow, " Modify Transform Values for Step" + rt::PSstrLong(step), 40, 140, 760, 255, 6);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(110, 15, "operation");
  PrintAt(290, 15, "transform");
  PrintAt(420, 15, "'a' value");
  PrintAt(520, 15, "'b' value");
  PrintAt(620, 15, "exponent");
  WriteTheScriptData(step, 28, 5, RowUse::Editor);
  rt::FBButton(kCancel, 1, "Cancel", {400, 80, 500, 100}, 1);
  rt::FBButton(kAccept, 1, "Accept Change", {550, 80, 700, 100}, 4);
  rt::FBButton(kDelete, 1, "Delete", {5, 30, 93, 50}, 2);
}

// The editable fields' texts as the window showed them: a field still showing its text was
// not changed, and its word keeps the full precision the rounded text has lost.
struct ShownTexts {
  std::map<int, std::string> byField;

  void take(int field) {
    if (rt::controlExists(field)) byField[field] = rt::editText(field);
  }
  bool untouched(int field) const {
    const auto it = byField.find(field);
    return it != byField.end() && rt::controlExists(field) && rt::editText(field) == it->second;
  }
  // A refused field shows its word again; that text is the one shown from now on.
  void showWord(int field, float word) {
    rt::setEditText(field, rt::PSstr(word));
    take(field);
  }
};

ShownTexts shownTexts(int16_t step) {
  ShownTexts t;
  for (int field : {kMainValueField, kValueAField, kValueBField, kExponentField}) t.take(field + step);
  return t;
}

// The stored word when the field was not changed, else the number typed (none when it is not one).
std::optional<float> typedValue(const ShownTexts& shown, int field, float stored) {
  if (shown.untouched(field)) return stored;
  if (!rt::controlExists(field)) return std::nullopt;
  const auto v = typedNumber(rt::editText(field));
  if (!v) return std::nullopt;
  return float(*v);
}

// The typed values go into the step only when every one of them is good.
bool acceptTypedValues(int16_t step, ShownTexts& shown) {
  float* words = ScriptSequenceArray[step];
  if (stepCode(step) == 1) {
    if (shown.untouched(kMainValueField + step)) return true;
    const auto c = typedValue(shown, kMainValueField + step, words[2]);
    if (!c || *c != std::trunc(*c) || *c < 1 || *c > 40) {
      Warn(1166, "Step not changed: ", {"The channel must be a whole number from 1 to 40."});
      rt::setOutputWindow(kStepEditWindow);
      shown.showWord(kMainValueField + step, words[2]);
      return false;
    }
    words[2] = *c;
  } else if (stepCode(step) == 11) {
    const auto a = typedValue(shown, kValueAField + step, words[8]),
               b = typedValue(shown, kValueBField + step, words[9]),
               e = typedValue(shown, kExponentField + step, words[10]);
    if (!a || !b || !e) {
      // Only the refused fields go back to the step's values; the good ones typed stay for
      // the next try.
      std::string refused;
      for (const auto& [ok, name] : {std::pair{a.has_value(), "'a'"}, std::pair{b.has_value(), "'b'"},
                                     std::pair{e.has_value(), "the exponent"}})
        if (!ok) refused += (refused.empty() ? "" : ", ") + std::string(name);
      Warn(1166, "Step not changed: ", {"Not a number: " + refused + ".", "'a', 'b' and the exponent must be numbers."});
      rt::setOutputWindow(kStepEditWindow);
      if (!a) shown.showWord(kValueAField + step, words[8]);
      if (!b) shown.showWord(kValueBField + step, words[9]);
      if (!e) shown.showWord(kExponentField + step, words[10]);
      return false;
    }
    words[8] = *a, words[9] = *b, words[10] = *e;
  }
  return true;
}

}  // namespace

bool EditScriptStep(int16_t step) {
  if (step < 1 || step > kMostScriptSteps || !stepIsListed(step)) return false;
  SavedHandlers saved;
  buildEditWindow(step);
  ShownTexts shown = shownTexts(step);
  installModalHandlers();
  bool deleting = false, changed = false;
  for (;;) {
    const auto [a, id] = takeAction(kStepEditWindow);
    if (a == 1 && id == kDelete) {
      deleting = !deleting;
      rt::setControlValue(kDelete, deleting ? 1 : 0);
    } else if (a == 1 && id == kCancel) {
      break;
    } else if ((a == 1 && id == kAccept) || (a == 4 && id == kStepEditWindow)) {
      if (deleting) {
        ScriptSequenceArray[step][1] = float(kStepDeleted);
        changed = true;
        break;
      }
      if (a == 4) break;
      if (acceptTypedValues(step, shown)) {
        changed = true;
        break;
      }
    }
  }
  rt::closeWindow(kStepEditWindow);
  return changed;
}

}  // namespace qv
