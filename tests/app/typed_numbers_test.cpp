// Every number field of every window over one table: a person types each of the texts below by
// hand into the field, reached through its command, and presses the button that takes it. The
// field gives the whole number the text is, or the text is refused with its reason and the value
// stays as it was; never a part of the text, never 0 for text that is no number.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/main_loop.h"
#include "core/case_filters.h"
#include "core/command_table.h"
#include "core/curve_fit_state.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/line_values.h"
#include "core/prefs.h"
#include "core/results_scaling.h"
#include "core/script_state.h"
#include "core/sounds.h"
#include "core/stats_state.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "datafiles/load_windows.h"
#include "editing/baseline_window.h"
#include "hands.h"
#include "menus_fixture.h"
#include "plot/plot_state.h"
#include "respirometry/commands.h"
#include "respirometry/gas_settings.h"
#include "respirometry/heat_equivalence.h"
#include "runtime/scripted.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"

using namespace qv;

namespace {

using Records = std::vector<std::string>;

// The texts of the rule and what the one reader makes of each.
const char* const kTexts[] = {"20,95", "22,5", "x", "", "1e400", " 5 ", "-0", "1,234.5"};

struct NumberField {
  const char* name;
  std::function<void()> open;     // brings up the command
  Records reach;                  // records that reach the window holding the field
  int window, field;
  Records apply;                  // what takes the text typed
  std::function<double()> value;  // what the field sets
  std::function<void()> data = {};  // the state the field starts from
  // The value a number typed is kept as (a count truncated, a volume of 0 kept as 0.1), when it
  // is not the number itself.
  std::function<double(double)> stores = {};
  // What an empty field means where the window gives it a meaning.
  std::optional<double> empty = std::nullopt;
};

std::function<void()> command(Cmd c) {
  return [c] { DoMENU(commandRow(c).menu, int16_t(commandRow(c).item)); };
}

float& info(float FileInfo::*word) { return recording(0).info.*word; }

std::function<double()> fileWord(float FileInfo::*word) {
  return [word] { return double(info(word)); };
}

const Records kGasSecondWindow{"click 3", "click 1", "click 135", "click 6"};
const Records kGasCompanionWindow{"click 3", "click 1", "click 135", "click 2", "click 6"};
const Records kHumidityPressure{"click 2", "click 1", "click 135", "click 202"};
const Records kWaterLossWindow{"click 1", "click 3", "click 1", "click 135", "click 13", "click 15", "click 13"};

// clang-format off
const NumberField kFields[] = {
  // Edit File Data: the file's description and the gas settings.
  {"file data: sample interval", command(Cmd::EditFileData), {}, 6, 230, {"click 334"}, fileWord(&FileInfo::interval)},
  {"file data: flow", command(Cmd::EditFileData), {}, 6, 225, {"click 334"}, fileWord(&FileInfo::flow)},
  {"file data: flow temperature", command(Cmd::EditFileData), {}, 6, 226, {"click 334"}, fileWord(&FileInfo::flowTemperature)},
  {"file data: effective volume", command(Cmd::EditFileData), {}, 6, 237, {"click 334"}, fileWord(&FileInfo::effectiveVolume)},
  {"file data: body mass", command(Cmd::EditFileData), {}, 6, 234, {"click 334"}, fileWord(&FileInfo::bodyMass)},
  {"file data: pressure", command(Cmd::EditFileData), {}, 6, 233, {"click 334"}, fileWord(&FileInfo::pressure)},
  {"file data: FiO2", command(Cmd::EditFileData), {}, 6, 240, {"click 334"}, [] { return double(FiO2); }},
  {"file data: FiCO2", command(Cmd::EditFileData), {}, 6, 241, {"click 334"}, [] { return double(FiCO2); }},
  {"file data: RQ", command(Cmd::EditFileData), {}, 6, 242, {"click 334"}, [] { return double(RQ); }},
  // Gas exchange: the first window, the flow fields of the second, the companion's RQ, the
  // humidity chain's pressure and the water-loss window.
  {"gas exchange: FiO2", command(Cmd::VO2), {}, 4, 102, {"click 3"}, [] { return double(FiO2); }},
  {"gas exchange: FiCO2", command(Cmd::VO2), {}, 4, 103, {"click 3"}, [] { return double(FiCO2); }},
  {"gas exchange: RQ", command(Cmd::VO2), {}, 4, 101, {"click 3"}, [] { return double(RQ); }},
  {"flow fields: flow", command(Cmd::VO2), kGasSecondWindow, 4, 221, {"click 32"}, fileWord(&FileInfo::flow)},
  {"flow fields: mass", command(Cmd::VO2), kGasSecondWindow, 4, 222, {"click 32"}, fileWord(&FileInfo::bodyMass)},
  {"flow fields: pressure", command(Cmd::VO2), kGasSecondWindow, 4, 223, {"click 32"}, fileWord(&FileInfo::pressure)},
  {"flow fields: temperature", command(Cmd::VO2), kGasSecondWindow, 4, 224, {"click 32"}, fileWord(&FileInfo::flowTemperature)},
  {"flow fields: effective volume", command(Cmd::VO2), kGasSecondWindow, 4, 225, {"click 32"},
   fileWord(&FileInfo::effectiveVolume), {}, [](double v) { return v == 0 ? 0.1 : v; }, 0.1},
  {"companion: RQ", command(Cmd::VO2), kGasCompanionWindow, 6, 101, {"click 13"}, [] { return double(RQ); }},
  {"humidity: pressure", command(Cmd::SensorHumidity), kHumidityPressure, 7, 101, {"click 1"}, [] { return double(realBP); }},
  {"humidity: constant RH", command(Cmd::SensorHumidity), {"click 2", "click 1", "click 135", "click 202", "click 1", "click 123"},
   7, 101, {"click 124"}, [] { return double(compRH); }, {}, [](double v) { return std::clamp(v, 0.0, 100.0); }},
  {"water loss: RQ", command(Cmd::EWL), kWaterLossWindow, 4, 100, {"click 15"}, [] { return double(RQ); }},
  {"water loss: FeO2", command(Cmd::EWL), kWaterLossWindow, 4, 101, {"click 15"}, [] { return double(constantFeO2); }},
  {"water loss: FiH2O", command(Cmd::EWL), kWaterLossWindow, 4, 102, {"click 15"}, [] { return double(FiH2O); }},
  {"heat equivalence", command(Cmd::O2HeatEquivalence), {}, 44, 102, {"click 5"}, [] { return double(flowcon); },
   [] { flowcon = heatToFlowcon(20.1f); }, [](double v) { return double(heatToFlowcon(float(v))); }},
  // Transformations: a parameter and the block value.
  {"transform: a", command(Cmd::StandardTransformations), {"popup 144 7"}, 4, 201, {"click 156"},
   [] { return double(ValueOfA); }, [] { ValueOfA = 7; }},
  {"transform: block value", command(Cmd::StandardTransformations), {}, 4, 205, {"click 158"},
   [] { return double(GetDatum(0, 1, 200)); }},
  // View, analyses, data files.
  {"Y axis: minimum", command(Cmd::ActiveManualScaling), {}, 9, 101, {"click 3"}, [] { return double(scalingFactorArray[1][5]); },
   [] { minimumValue = -10, maximumValue = 3000; }},
  {"Y axis: maximum", command(Cmd::ActiveManualScaling), {}, 9, 102, {"click 3"}, [] { return double(scalingFactorArray[1][6]); },
   [] { minimumValue = -10, maximumValue = 30; }},
  {"results scaling: factor", command(Cmd::ScaleResults), {}, 6, 101, {"click 233"},
   [] { return double(scalingFactorArray[1][2]); }},
  {"cross-channel subset", command(Cmd::CrossChannelSubset), {}, 200, 201, {"click 120"},
   [] { return double(CrossChanSelectionArray[1][4]); }, [] { CrossChanSelectionArray[1][4] = 3; }, {}, 0.0},
  {"baseline: points of a pick", command(Cmd::Baseline), {}, kBaselineWindow, kHalfWidthField, {"click 18"},
   [] { return double(NpointsInBaselineBlock); }, [] { NpointsInBaselineBlock = 5; }},
  {"stepped sampling: size", command(Cmd::SteppedSampling), {}, 4, 104, {"click 141"}, [] { return double(SteppedSampleInterval); }},
  {"stepped sampling: skip", command(Cmd::SteppedSampling), {}, 4, 105, {"click 141"}, [] { return double(SteppedSampleSkip); }},
  {"descriptive statistics: upper limit", command(Cmd::DescriptiveStats), {"click 131"}, 4, 221, {"click 130"},
   [] { return double(UpperScanLimit); }, [] { UpperScanLimit = 20.06f; }},
  {"asymptote: iterations", command(Cmd::Asymptote), {}, 4, 102, {"click 1"}, [] { return double(LastAsymptote.iterations); },
   [] { LastAsymptote.iterations = 12; }, [](double v) { return std::trunc(std::clamp(v, 6.0, 50.0)); }},
  {"time scale", command(Cmd::AdjustTimeScale), {}, 20, 21, {"click 2"}, fileWord(&FileInfo::interval)},
  {"sample interval", [] { CheckSampleInterval(); }, {}, 99, 101, {"click 1"}, fileWord(&FileInfo::interval),
   [] { info(&FileInfo::interval) = 0; }},
  // Calculators that keep what they are given.
  {"closed system: FiO2", command(Cmd::ClosedSystem), {}, 8, 210, {"click 1"}, [] { return double(FiO2); }},
  {"closed system: FiCO2", command(Cmd::ClosedSystem), {}, 8, 211, {"click 1"}, [] { return double(FiCO2); }},
  {"altitude: pressure stored", command(Cmd::AltitudePressure), {}, 8, 111, {"click 3"}, fileWord(&FileInfo::pressure)},
};
// clang-format on

class TypedNumbers : public menutest::MenusTest {
 protected:
  void prepare(const NumberField& f) {
    MenusTest::SetUp();
    ResetMainLoop();
    openFile(0, 3, 2000);
    setBlock(100, 600);
    for (int c = 1; c <= 3; ++c)
      for (int32_t k = 0; k <= 2000; ++k) PutDatum(0, c, k, c == 1 ? 20.0f + float(k % 7) * 0.01f : float(c));
    recording(0).info = {.interval = 1, .flow = 500, .flowTemperature = 20, .pressure = 745, .effectiveVolume = 1000,
                         .bodyMass = 30};
    FiO2 = 20.95f, FiCO2 = 0.038f, RQ = 0.85f;
    prefsArray[kPrefAutorepeat] = 0;
    prefsArray[kPrefGasNewChannel] = 1;
    RecordSCRIPT = RunScript = 0;
    ScriptCOUNT = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
    FileSHORTS[0][kChangeMarkWord] = 0;
    rt::setHandler(rt::Vector::Dialog, DoDIALOG);
    rt::setHandler(rt::Vector::Menu, HANDLEMENU);
    if (f.data) f.data();
  }
};

// The field `id` of `window` as a widget: the line edit where the runtime placed the control.
QLineEdit* fieldWidget(int window, int id) {
  const int saved = rt::outputWindow();
  rt::setOutputWindow(window);
  const rt::Rect r = rt::controlRect(id);
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
  QWidget* top = hands::topOf(window);
  if (!top) return nullptr;
  for (QLineEdit* le : top->findChildren<QLineEdit*>())
    if (le->isVisible() && le->geometry().left() == r.left && le->geometry().top() == r.top) return le;
  return nullptr;
}

// A click into the field, its text selected, and the text typed in its place.
void typeByHand(int window, QLineEdit* field, const std::string& text) {
  hands::byHand([&] {
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    hands::activatedByTheClick(field);
    QTest::keyClick(hands::keyboardOf(window), Qt::Key_Home);
    QTest::keyClick(hands::keyboardOf(window), Qt::Key_End, Qt::ShiftModifier);
    if (text.empty()) QTest::keyClick(hands::keyboardOf(window), Qt::Key_Delete);
    else QTest::keyClicks(hands::keyboardOf(window), QString::fromStdString(text));
  });
}

// The words of a text, for a reason found in a line that words it with the field's name first:
// blanks aside, in lower case.
std::string wordsOf(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// What one run saw: the value the field set (read as soon as the window it led to waited, or when
// the command returned), and the text of each warning shown.
struct Outcome {
  std::optional<double> value;
  std::vector<std::string> warnings;
  bool typed = false;
  int status = 0;
};

Outcome typeInto(const NumberField& f, const std::string& text) {
  Outcome o;
  for (const std::string& r : f.reach) EXPECT_TRUE(rt::script::pushLine(r)) << r;
  int tries = 0;
  std::string shownAtFirst;
  bool putBack = false;
  rt::recordDrawing(true);
  rt::script::setWaitHook([&](rt::script::Wanted what, rt::RecordKind answer) {
    if (what == rt::script::Wanted::Answer) {
      rt::script::pushLine(answer == rt::RecordKind::Open ? "open cancel" : answer == rt::RecordKind::Save ? "save cancel" : "alert 2");
      return;
    }
    if (what != rt::script::Wanted::Action) return;
    const int w = waitingWindow();
    if (w == kWarningWindow) {
      std::string said;
      for (const qvtest::DrawnText& d : qvtest::drawnTexts(w)) said += d.text + " ";
      for (int id = 1; id <= 20; ++id)
        if (rt::controlExistsIn(w, id)) said += rt::editTextIn(w, id) + " ";
      o.warnings.push_back(said);
      rt::script::pushLine("key 13");
      return;
    }
    if (!o.typed) {
      if (w != f.window) {
        rt::script::fail("waits in window " + std::to_string(w) + " before the field's window");
        return;
      }
      QLineEdit* field = fieldWidget(w, f.field);
      if (!field) {
        rt::script::fail("the window has no field " + std::to_string(f.field));
        return;
      }
      shownAtFirst = field->text().toStdString();
      typeByHand(w, field, text);
      o.typed = true;
      for (const std::string& r : f.apply) rt::script::pushLine(r);
      return;
    }
    // The first wait after the field was taken: what it set, before anything ends the command.
    if (!o.value) o.value = f.value();
    // A window that reads a refused field again on its way out (the close box of the humidity
    // source takes the constant) is left with the field as it was shown.
    if (w == f.window && !putBack) {
      if (QLineEdit* field = fieldWidget(w, f.field); field && field->text().toStdString() != shownAtFirst) {
        typeByHand(w, field, shownAtFirst);
        putBack = true;
      }
    }
    if (++tries > 12) {
      rt::script::fail("the window \"" + rt::windowTitle(w) + "\" does not end by Escape");
      return;
    }
    rt::script::pushLine("key 27");
  });
  o.status = qvtest::exitStatusOf(f.open);
  rt::script::setWaitHook(nullptr);
  rt::recordDrawing(false);
  if (!o.value) o.value = f.value();
  rt::script::clear();
  gQuitPending = false;
  return o;
}

bool sameFloat(double a, double b) {
  const float x = float(a), y = float(b);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST_F(TypedNumbers, EveryFieldTakesTheWholeNumberOrRefusesWithItsReason) {
  for (const NumberField& f : kFields) {
    for (const char* text : kTexts) {
      SCOPED_TRACE(std::string(f.name) + ", typed \"" + text + "\"");
      prepare(f);
      const double old = f.value();
      const Outcome o = typeInto(f, text);
      ASSERT_EQ(o.status, -1) << rt::lastFatalMessage();
      ASSERT_TRUE(o.typed) << "the field was never reached";
      const TypedReading reading = readTyped(text);
      const bool emptyMeaning = f.empty && std::string(text).empty();
      if (!reading.value && !emptyMeaning) {
        // Refused: the old value stays, and a warning gives the reason.
        EXPECT_TRUE(sameFloat(*o.value, old)) << "took " << *o.value << " for \"" << text << "\"";
        bool said = false;
        for (const std::string& w : o.warnings) said = said || wordsOf(w).find(wordsOf(reading.why)) != std::string::npos;
        EXPECT_TRUE(said) << "no warning says \"" << reading.why << "\"; " << ::testing::PrintToString(o.warnings);
        continue;
      }
      // A number: taken whole (as the field keeps it), or refused by the field's own rule with the
      // old value kept.
      const double typed = emptyMeaning ? *f.empty : *reading.value;
      const double kept = f.stores && !emptyMeaning ? f.stores(typed) : typed;
      const bool taken = sameFloat(*o.value, kept);
      EXPECT_TRUE(taken || sameFloat(*o.value, old)) << "took " << *o.value << " for \"" << text << "\"";
      if (!taken && !sameFloat(kept, old)) {
        EXPECT_FALSE(o.warnings.empty()) << "kept the old value and said nothing";
      }
      if (taken && kept == 0.0) {
        EXPECT_FALSE(std::signbit(*o.value)) << "-0 is 0";
      }
    }
  }
}

}  // namespace
