// The typed baselines of the "Baseline Correction" window: a start and an end value over the
// file, or one constant. The values are taken on the OK button beside the fields or Return.
#include <cmath>
#include <string>

#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/line_values.h"
#include "core/script_state.h"
#include "core/shown_number.h"
#include "core/typed_number.h"
#include "core/view_state.h"
#include "editing/baseline.h"
#include "editing/baseline_points.h"
#include "editing/baseline_window.h"
#include "editing/edit_frame.h"
#include "plot/draw_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

const rt::Rect kFieldsArea{230, 148, 322, 222};

// The file shown whole while a typed line is asked for, so the line can be judged on it.
void showWholeFile() {
  const int f = TheFileInUse;
  if (FileSHORTS[f][kCompressedWord] != 0 || nCases[f] <= ScreenWidth) return;
  FileSHORTS[f][kCompressedWord] = 1;
  FileSHORTS[f][kZoomedWord] = 0;
  if (!rt::windowExists(1000 + f)) return;
  plot::takeActiveChannelScale();
  DrawPlot(0, 0, 0, 0);
}

// The numbers the fields start with: 0, or what a replayed step's line gives at case 0 and at
// the last case.
struct FieldTexts {
  ShownNumber start{0, "0"}, end{0, "0"};
  bool fromStep = false;
};

FieldTexts offeredTexts(bool constant, const OfferedBaseline* offered) {
  if (!offered || !std::isfinite(offered->word5) || !std::isfinite(offered->word6)) return {};
  if (constant) return {ShownNumber(0, "0"), ShownNumber(offered->word5), true};
  const double last = double(offered->word5) + double(offered->word6) * double(nCases[TheFileInUse]);
  return {ShownNumber(offered->word5), ShownNumber(last), true};
}

void buildFields(bool constant, const FieldTexts& texts) {
  rt::setOutputWindow(kBaselineWindow);
  SetTextStyle(KestrixFont, 12, 0);
  EFForeColor = EFBackColor = 1;
  if (constant) {
    // In 11 points it stays inside the window's right edge.
    SetTextStyle(KestrixFont, 11, 0);
    PrintAt(234, 162, "Enter baseline:");
    SetTextStyle(KestrixFont, 12, 0);
  } else {
    PrintAt(234, 162, "Start:");
    buildef(1, kTypedStartField, texts.start.text, 272, 150, 312, 168, 3, 1);
    PrintAt(234, 186, "End:");
  }
  buildef(1, kTypedEndField, texts.end.text, constant ? 234 : 272, 174, 312, 192, 3, 1);
  rt::FBButton(kTypedOK, 1, constant ? "Value OK" : "Points OK", {234, 198, 312, 220}, 4);
}

void removeFields() {
  if (!rt::windowExists(kBaselineWindow)) return;
  rt::setOutputWindow(kBaselineWindow);
  for (int id : {kTypedStartField, kTypedEndField, kTypedOK})
    if (rt::controlExists(id)) rt::removeControl(id);
  rt::eraseRect(kFieldsArea);
}

std::optional<double> fieldNumber(int id, const char* name) {
  const std::string text = rt::editTextIn(kBaselineWindow, id);
  const TypedReading r = readTyped(text);
  if (r.value) return r.value;
  refuseEdit(0, "Baseline Correction", {std::string("The ") + name + " must be a number;", r.why, "No line was drawn."});
  return std::nullopt;
}

enum class Wait { Taken, LeaveMethod, LeaveWindow };

// The fields still show what a replayed step offered: its line is taken as the step holds it,
// not as its rounded texts read back, so that Return gives what an automatic run gives.
bool showsOffered(bool constant, const FieldTexts& offered) {
  return offered.end.leftAsShown(rt::editTextIn(kBaselineWindow, kTypedEndField)) &&
         (constant || offered.start.leftAsShown(rt::editTextIn(kBaselineWindow, kTypedStartField)));
}

// Waits for the OK button beside the fields or Return; other buttons of the window do nothing
// meanwhile, except Cancel and the close box, which leave the window.
Wait waitForValues(bool constant, const OfferedBaseline& offered, const FieldTexts& texts) {
  for (;;) {
    const auto [a, id] = takeAction(kBaselineWindow);
    if ((a == kActionCloseBox && id == kBaselineWindow) || (a == kActionButton && id == kBaselineCancel))
      return Wait::LeaveWindow;
    if (a == kActionButton && id == kSelectAgain) return Wait::LeaveMethod;
    if (!(a == kActionButton && id == kTypedOK)) continue;
    if (texts.fromStep && showsOffered(constant, texts)) {
      ValueOfA = offered.word5;
      ValueOfB = offered.word6;
      return Wait::Taken;
    }
    const auto end = fieldNumber(kTypedEndField, constant ? "baseline" : "end value");
    const auto start = constant ? std::optional<double>(0) : fieldNumber(kTypedStartField, "start value");
    if (!start || !end) continue;
    if (constant) {
      ValueOfA = float(*end);
      ValueOfB = 0;
    } else {
      const BaselineLine l = typedLine(*start, *end, nCases[TheFileInUse]);
      ValueOfA = l.a;
      ValueOfB = l.b;
    }
    return Wait::Taken;
  }
}

}  // namespace

MethodEnd typedBaseline(int16_t method, const OfferedBaseline* offered) {
  const bool constant = method == kTypedConstant;
  showWholeFile();
  setBaselineWord(4, method);
  const FieldTexts texts = offeredTexts(constant, offered);
  buildFields(constant, texts);
  const Wait w = waitForValues(constant, offered ? *offered : OfferedBaseline{}, texts);
  removeFields();
  if (w == Wait::LeaveWindow) return MethodEnd::LeaveWindow;
  return w == Wait::Taken ? MethodEnd::Line : MethodEnd::Nothing;
}

int16_t TEXTstartANDendBaseline(int16_t) {
  typedBaseline(kTypedBeginEnd);
  return 0;
}

int16_t ConstantTEXTbaseline(int16_t) {
  typedBaseline(kTypedConstant);
  return 0;
}

}  // namespace qv
