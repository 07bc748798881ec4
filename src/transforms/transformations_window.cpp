// Edit > Standard Transformations... and the replay of script op 11.
#include <cmath>
#include <optional>

#include "core/help.h"
#include "core/channel_roles.h"
#include "core/data_generation.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/line_values.h"
#include "core/saved_handlers.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "core/undo.h"
#include "core/view_state.h"
#include "datafiles/datafiles.h"
#include "editing/copy_channel.h"
#include "editing/edit_frame.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "respirometry/gas_settings.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "core/script_recorder.h"
#include "core/stats_state.h"
#include "transforms/commands.h"
#include "transforms/conversion_table.h"
#include "transforms/perform_transforms.h"
#include "transforms/transform_items.h"
#include "transforms/transform_engine.h"
#include "transforms/transform_state.h"
#include "transforms/transform_windows.h"
#include "transforms/transformations_window.h"

namespace qv {

namespace {

constexpr int kWindow = 4;
constexpr const char* kTitle = "Transformations and Conversions";

void openingState(TransformWindow& w) {
  const int f = w.f;
  HelpSubject = 179;
  for (int s = 1; s <= 5; ++s) OldLabelStrings[f][s] = LabelStrings[f][s];
  NewChannelExists = yChan = FlowRateChannel = 0;
  // Another tool (regression, gas exchange) may have left a channel Y behind.
  SecondChannel = 0;
  MakeNewChan = 0;
  Item1 = 17;
  LastChan = ActiveChannel;
  MainDataChannel = w.channelAtOpen = ActiveChannel;
  w.markAtOpen = FileSHORTS[f][kChangeMarkWord];
}

// A picked popup item: the transform or conversion it names.
void pickItem(TransformWindow& w, int id) {
  const int item = rt::controlValueIn(kWindow, id);
  w.customNumber = 0;
  if (id == 146) {
    if (item >= 1 && item <= 30) showConversionItem(w, item);
    return;
  }
  const bool twoChannels = nChannels[w.f] >= 2;
  if (item < 1 || item > 26 || item == 19 || item == 21 || (needsChannelY(item) && !twoChannels)) {
    rt::setControlValue(144, w.item);
    return;
  }
  showTransformItem(w, item);
  if (item == 2) {
    POLYNOMIAL("Polynomial Transformation", w.openStep >= 1 ? w.openStep : w.step);
    w.passThrough = nChannels[w.f] == 1 ? 45 : 44;
    redrawChannelList(w);
  } else if (item == 20) {
    BREAKPOINT();
    if (rt::windowExists(1000 + w.f)) rt::bringWindowForward(1000 + w.f);
  }
  rt::bringWindowForward(kWindow);
  rt::setOutputWindow(kWindow);
}

void toggleScale(TransformWindow& w, int id) {
  int16_t& mine = id == 138 ? w.multiply : w.divide;
  int16_t& other = id == 138 ? w.divide : w.multiply;
  other = 0;
  mine = mine ? 0 : 1;
  rt::setButtonState(id == 138 ? 139 : 138, 1);
  rt::setButtonState(id, mine ? 2 : 1);
}

void showInfo() {
  FILEINFO("", "", "", 3);
  rt::bringWindowForward(kWindow);
  rt::setOutputWindow(kWindow);
}

void button(TransformWindow& w, int id) {
  const int n = nChannels[w.f];
  if (id >= 1 && id <= n) return pickChannelX(w, int16_t(id));
  if (id >= 41 && id <= 40 + n && yChan) return pickChannelY(w, int16_t(id - 40));
  switch (id) {
    case 140: {
      const int item = rt::controlValueIn(kWindow, 140);
      rt::setControlValue(140, 1);
      if (item >= 3 && item <= 6) customItem(w, 137 + item);
      return;
    }
    case 144: case 146: return pickItem(w, id);
    case 199: return showInfo();
    case 135: return enterTransformMode(w);
    case 136: return enterConvertMode(w);
    case 138: case 139: return toggleScale(w, id);
    case 156: if (w.ready) runTransformFromWindow(w, false); return;
    case 134: if (w.ready && FileSHORTS[w.f][kBlockStateWord] == 2) runTransformFromWindow(w, true); return;
    case 133: return viewResult(w);
    case 160: return keepResult(w, false);
    case 159: return keepResult(w, true);
    case 162: return cancelWindow(w);
    case 157: return copyChannelButton(w);
    case 155:
      MakeNewChan = MakeNewChan ? 0 : 1;
      rt::setButtonState(155, MakeNewChan ? 2 : 1);
      return;
    case 158: return blockValueButton(w);
    case 558: rt::setEditText(205, rt::PSstr(meanValue)); return;
    case 299: OpenHelpBook(); return;
    default: return;
  }
}

void handleEvent(TransformWindow& w, int a, int id) {
  if (a == 4) {
    if (id == 444) {
      rt::closeWindow(444);
      rt::bringWindowForward(kWindow);
    } else {
      cancelWindow(w);
    }
    return;
  }
  if (a == 1) {
    rt::setOutputWindow(kWindow);
    button(w, id);
  }
}

// The conversion item of a code (0 when none is).
int conversionItemOf(int16_t code) {
  for (int i = 1; i <= kConversionItems; ++i)
    if (conversionItem(i).code == code) return i;
  return 0;
}

// Field `id` (201..203) shows a step's value; left as shown, it gives the value whole.
void setFieldIfShown(TransformWindow& w, int id, float value) {
  if (!rt::controlExists(id)) return;
  const ShownNumber shown(value);
  rt::setEditText(id, shown.text);
  w.shown[size_t(id - 201)] = shown;
}

// A replayed step shown in the window (a "1st Run Manual" run) starts from what the step
// recorded: its transform or conversion, channels X and Y, a new channel or not, and the values
// typed, so that Return runs the step as an automatic run would. A custom, polynomial or
// breakpoint step opens as from the menu: their values live in windows of their own.
void presetFromStep(TransformWindow& w) {
  const float* words = ScriptSequenceArray[w.step];
  for (int k : {4, 5, 7, 8, 9, 10, 11, 12, 27})
    if (!std::isfinite(words[k])) return;
  const int16_t code = wordToI16(words[4]);
  const bool transform = code >= 1 && code <= 26 && code != 2 && code != 19 && code != 20 && code != 21;
  const int conversion = code >= 40 ? conversionItemOf(code) : 0;
  const int n = nChannels[w.f];
  if (words[27] != 0 || (!transform && conversion == 0) || (needsChannelY(code) && n < 2)) return;
  const int16_t x = wordToI16(words[11]), y = wordToI16(words[5]);
  if (x >= 1 && x <= n) pickChannelX(w, x);
  rt::setOutputWindow(kWindow);
  if (transform) {
    if (needsChannelY(code) && y >= 1 && y <= n) SecondChannel = w.channelY = y;
    showTransformItem(w, code);
    rt::setControlValue(144, code);
    setFieldIfShown(w, 201, words[8]);
    setFieldIfShown(w, 202, code == 16 ? words[10] : words[9]);
    setFieldIfShown(w, 203, words[10]);
  } else {
    enterConvertMode(w);
    showConversionItem(w, conversion);
    rt::setControlValue(146, conversion);
    // Field 201 holds the factor, or the temperature, pressure or mass of items 27-30.
    setFieldIfShown(w, 201, conversionItem(conversion).fieldLabel.empty() ? words[8] : words[12]);
  }
  MakeNewChan = words[7] != 0 && n < kMaxChannels ? 1 : 0;
  if (rt::controlExists(155)) rt::setButtonState(155, MakeNewChan ? 2 : 1);
  if (!StepResultLabel[w.step].empty()) rt::setEditText(204, StepResultLabel[w.step]);
}

void runWindow(TransformWindow& w) {
  SavedHandlers saved;
  w.openStep = RecordScriptStep(kTransformStep);
  openingState(w);
  rt::closeWindow(kWindow);
  HideTheToolBar();
  if (rt::windowExists(1000 + w.f)) rt::bringWindowForward(1000 + w.f);
  buildTransformWindow(w);
  if (stepPresetsWindow(w.step)) presetFromStep(w);
  wssst();
  installModalHandlers();
  while (!w.exit) {
    const auto [a, id] = takeAction(kWindow);
    handleEvent(w, a, id);
    if (!w.exit && rt::windowExists(kWindow)) dimTwoChannelItems();
    rt::setCursor(rt::Cursor::Arrow);
  }
  finishTransformWindow(w);
}

// The words a replayed step is read from are numbers: its code, channels and values, and the
// polynomial's coefficients as far as its degree.
bool stepWordsUsable(int16_t step) {
  if (!stepWordsAreNumbers(step, {4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16}, kTitle)) return false;
  const int degree = boundedPolyDegree(ScriptSequenceArray[step][16]);
  for (int w = 17; w <= 17 + degree && w < kScriptWords; ++w)
    if (!stepWordsAreNumbers(step, {w}, kTitle)) return false;
  return true;
}

// Replays step `step` without a window: the engine takes every parameter from the step and
// stores the result itself.
void replayStep(TransformWindow& w) {
  const int f = w.f;
  const float* words = ScriptSequenceArray[w.step];
  NewChannelExists = yChan = FlowRateChannel = 0;
  MakeNewChan = nChannels[f] < kMaxChannels ? wordToI16(words[7]) : int16_t(0);
  TransformRequest r;
  r.step = r.wordsStep = w.step;
  r.code = wordToI16(words[4]);
  r.channelY = wordToI16(words[5]);
  r.passThrough = wordToI16(words[14]);
  if (PerformTransforms(r) == 1) {
    ++w.runs;
    w.code = wordToI16(words[4]);
    w.channelY = r.channelY;
    w.keptAny = true;
  }
  if (rt::windowExists(1000 + f) && w.runs > 0) {
    rt::bringWindowForward(1000 + f);
    if (FileSHORTS[f][kViewModeWord] != 0) {
      UpdateSCREEN(MakeNewChan, 1);
      RefreshSCREEN();
      DrawALLCHANNELS(0);
    } else {
      FindMinMax();
      DrawPlot(0, 0, 0, 0);
    }
  }
  if (w.runs > 0) {
    raiseDataGeneration(f);
    logRun(w, w.code, rt::PSstr(words[10]));
  }
}

}  // namespace

void TRANSFORMATIONS(int16_t step) {
  const int f = TheFileInUse;
  const bool replay = stepSuppliesParameters(step, true);
  // A replayed step names its own channels; the window starts on the active one.
  if (!slotIsOpen(f) || (!replay && (ActiveChannel < 1 || ActiveChannel > nChannels[f]))) {
    if (step >= 1) refuseEdit(step, kTitle, {"There is no file or channel to transform.", "Nothing was changed."});
    return;
  }
  TransformWindow w;
  w.f = f;
  w.step = step;
  if (replay) {
    if (!stepWordsUsable(step)) return;
    w.markAtOpen = FileSHORTS[f][kChangeMarkWord];
    replayStep(w);
    finishTransformWindow(w);
    return;
  }
  runWindow(w);
}

}  // namespace qv
