// Window 500: the values of one step changed, or the step deleted.
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "core/command_table.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/saved_handlers.h"
#include "core/script_state.h"
#include "core/shown_number.h"
#include "core/warning.h"
#include "runtime/checked_whole.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "core/script_recorder.h"
#include "scripts/script_steps.h"
#include "scripts/script_view.h"

namespace qv {

namespace {

constexpr int kCancel = 1, kAccept = 2, kDelete = 3;

void buildEditWindow(int16_t step) {
  BuildWINDOW(kStepEditWindow, " Modify Transform Values for Step" + rt::PSstrLong(step), 40, 140, 1030, 255, 6);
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

// The step's words as the editable fields show them, by field: a field left as it was shown
// gives its word with the full precision the rounded text has lost.
struct ShownWords {
  std::map<int, ShownNumber> byField;

  void take(int field, float word) {
    if (rt::controlExists(field)) byField.insert_or_assign(field, ShownNumber(word, rt::editText(field)));
  }
  bool untouched(int field) const {
    const auto it = byField.find(field);
    return it != byField.end() && rt::controlExists(field) && it->second.leftAsShown(rt::editText(field));
  }
  // A refused field shows its word again; that text is the one shown from now on.
  void showWord(int field, float word) {
    const ShownNumber shown(word);
    rt::setEditText(field, shown.text);
    byField.insert_or_assign(field, shown);
  }
  // The word when the field was not changed, else the number typed (none when it is not one).
  std::optional<float> value(int field) const {
    const auto v = reading(field).value;
    if (!v) return std::nullopt;
    return float(*v);
  }
  TypedReading reading(int field) const {
    const auto it = byField.find(field);
    if (it == byField.end() || !rt::controlExists(field)) return {std::nullopt, "The field is not there."};
    return it->second.reading(rt::editText(field));
  }
};

ShownWords shownWords(int16_t step) {
  ShownWords t;
  const float* words = ScriptSequenceArray[step];
  t.take(kMainValueField + step, words[2]);
  t.take(kValueAField + step, words[8]);
  t.take(kValueBField + step, words[9]);
  t.take(kExponentField + step, words[10]);
  return t;
}

// The typed values go into the step only when every one of them is good.
bool acceptTypedValues(int16_t step, ShownWords& shown) {
  float* words = ScriptSequenceArray[step];
  if (stepCode(step) == stepOf(Cmd::ChangeChannel)) {
    if (shown.untouched(kMainValueField + step)) return true;
    const auto c = shown.value(kMainValueField + step);
    const auto channel = c ? rt::wholeIn<int>(*c, 1, kMaxChannels) : std::nullopt;
    if (!channel || *c != std::trunc(*c)) {
      const TypedReading r = shown.reading(kMainValueField + step);
      Warn(kWarningWindow, "Step not changed: ",
           {"The channel must be a whole number from 1 to 40.", r.value ? "It is" + rt::PSstr(*r.value) + "." : r.why});
      rt::setOutputWindow(kStepEditWindow);
      shown.showWord(kMainValueField + step, words[2]);
      return false;
    }
    words[2] = *c;
  } else if (stepCode(step) == stepOf(Cmd::StandardTransformations)) {
    const auto a = shown.value(kValueAField + step), b = shown.value(kValueBField + step),
               e = shown.value(kExponentField + step);
    if (!a || !b || !e) {
      // Only the refused fields go back to the step's values; the good ones typed stay for
      // the next try.
      std::string refused, why;
      for (const auto& [ok, name, field] : {std::tuple{a.has_value(), "'a'", kValueAField}, std::tuple{b.has_value(), "'b'", kValueBField},
                                            std::tuple{e.has_value(), "the exponent", kExponentField}}) {
        if (ok) continue;
        refused += (refused.empty() ? "" : ", ") + std::string(name);
        if (why.empty()) why = shown.reading(field + step).why;
      }
      Warn(kWarningWindow, "Step not changed: ",
           {"Not a number: " + refused + ".", why, "'a', 'b' and the exponent must be numbers."});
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
  ShownWords shown = shownWords(step);
  installModalHandlers();
  bool deleting = false, changed = false;
  for (;;) {
    const auto [a, id] = takeAction(kStepEditWindow);
    if (a == kActionButton && id == kDelete) {
      deleting = !deleting;
      rt::setControlValue(kDelete, deleting ? 1 : 0);
    } else if (a == kActionButton && id == kCancel) {
      break;
    } else if ((a == kActionButton && id == kAccept) || (a == kActionCloseBox && id == kStepEditWindow)) {
      if (deleting) {
        ScriptSequenceArray[step][1] = float(kStepDeleted);
        changed = true;
        break;
      }
      if (a == kActionCloseBox) break;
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
