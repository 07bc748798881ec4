// Worked examples of the transform pages: the standard transformations and conversions, a
// custom transform kept in its file, the breakpoint transform, expressions (over a channel and
// in the calculator) and the unit conversions calculator. Items are named as their popups show
// them; fields are read as the windows read their text.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calculators/conversions.h"
#include "core/popups.h"
#include "example_blocks.h"
#include "example_registry.h"
#include "output/stats_text.h"
#include "runtime/menus.h"
#include "runtime/numtext.h"
#include "stats/block_stats.h"
#include "transforms/custom_file.h"
#include "transforms/expression.h"
#include "transforms/perform_transforms.h"
#include "transforms/transform_engine.h"
#include "transforms/transform_labels.h"

using namespace qv;
using namespace helptest;

namespace {

constexpr int16_t kScratchPopup = 1101;

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A text as a page shows it: blanks at the ends dropped, a run of blanks inside as one.
std::string asShown(const std::string& s) {
  std::string out;
  for (char c : trimmed(s))
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// The item of a popup whose text reads `text` on the page.
int popupItem(void (*build)(int16_t), const std::string& text) {
  build(kScratchPopup);
  for (int i = 1; i <= rt::menuItemCount(kScratchPopup); ++i)
    if (asShown(rt::menuItemText(kScratchPopup, i)) == asShown(text)) return i;
  throw ExampleInputError{"no popup item \"" + text + "\""};
}

// The code a transformation or conversion runs, by the item the window's popup shows.
int16_t transformCode(const ExampleInputs& in) {
  if (in.text("mode") == "Transform") return int16_t(popupItem(TransformsPopupMenu, in.text("transform")));
  if (in.text("mode") == "Convert") return int16_t(popupItem(ConversionsPopupMenu, in.text("transform")) + 39);
  throw ExampleInputError{"mode is Transform or Convert, not \"" + in.text("mode") + "\""};
}

// Channel `c` of the shipped recording, as a work column the transforms may write.
std::vector<float> workCopy(int c) {
  const auto s = exampleChannel(c);
  return {s.begin(), s.end()};
}

// The mean Basic Descriptive Stats shows for cases first..last (as the program counts them).
std::string meanOver(std::span<const float> samples, const ExampleInputs& in) {
  const int32_t begin = in.integer("first") - 1, end = in.integer("last") - 1;
  if (begin < 1 || end > exampleCases() || end < begin) throw ExampleInputError{"the block lies outside the recording"};
  return statsTextOf(blockStats(samples, begin, end), begin, end).mean;
}

// The fields 201..203 as typed: a transform shows at most three.
TransformParams typedParams(int16_t code, const ExampleInputs& in) {
  TransformRequest r;
  r.code = code;
  r.field201 = in.has("field 1") ? in.text("field 1") : "";
  r.field202 = in.has("field 2") ? in.text("field 2") : "";
  r.field203 = in.has("field 3") ? in.text("field 3") : "";
  const WindowParameters w = windowParameters(r);
  if (w.bad) throw ExampleInputError{*w.bad};
  TransformParams p;
  p.code = code;
  p.a = w.a;
  p.b = w.b;
  p.exponent = w.exponent;
  if (code >= 66 && code <= 69) {
    p.a = 1.0f;
    p.temperature = p.pressure = p.mass = w.a;
  }
  p.multiply = in.has("result by") && in.text("result by") == "Multiply";
  p.divide = in.has("result by") && in.text("result by") == "Divide";
  if ((code == 18 || code == 26) && !q10IsUsable(p.b)) p.b = 1.0f;
  return p;
}

ExampleResults runOnRecording(const TransformParams& p, const ExampleInputs& in) {
  std::vector<float> work = workCopy(in.integer("channel"));
  std::vector<float> y;
  if (in.has("channel Y")) y = workCopy(in.integer("channel Y"));
  if (const auto why = transformRefusal(p, !y.empty())) return {{"refusal", *why}};
  const TransformOutcome out = runTransform(p, work, y, 0, int32_t(work.size()) - 1);
  ExampleResults r{{"mean", meanOver(work, in)},
                   {"status", std::string(out.failed ? "Transformation Error!" : p.code <= 39 ? "Transformation OK" : "Conversion OK")}};
  return r;
}

}  // namespace

// Edit > Standard Transformations...: one transform or conversion over the whole channel
// ("Transform All"), then the mean of a block of the result.
QV_HELP_EXAMPLE(transform) {
  return runOnRecording(typedParams(transformCode(in), in), in);
}

// A custom transform: the parameters of the window, kept in the custom-transform file under a
// name, read back, and run from the record as "Retrieve or Edit Transform" runs it.
QV_HELP_EXAMPLE(custom_transform) {
  const int16_t code = transformCode(in);
  const TransformParams typed = typedParams(code, in);
  CustomRecord rec;
  rec.name = in.text("name");
  rec.words = {0, float(in.integer("channel")), 0, float(code), 0, typed.a, typed.b, typed.exponent};
  const CustomFileContents back = decodeCustomTransforms(encodeCustomTransforms({rec}), 40);
  if (back.records.size() != 1 || !back.unusable.empty()) throw ExampleInputError{"the record does not read back"};
  ExampleResults r = runOnRecording(customRecordParams(back.records[0].words), in);
  r["type"] = trimmed(transformTypeName(code));
  r["name"] = trimmed(back.records[0].name);
  return r;
}

// The breakpoint transform of typed values x1, x2, ...: the table as the set-up window fills it.
QV_HELP_EXAMPLE(breakpoint) {
  const auto type = [&](const std::string& name) -> float {
    const std::string& t = in.text(name);
    if (t == "linear") return 1;
    if (t == "2-way poly") return 2;
    if (t == "power") return 3;
    if (t == "exponential") return 4;
    throw ExampleInputError{"no equation type \"" + t + "\""};
  };
  BreakpointTable t{};
  t[24] = float(in.number("breakpoint"));
  t[26] = type("lower type");
  t[27] = float(in.number("lower a")), t[28] = float(in.number("lower b")), t[29] = float(in.number("lower c"));
  t[31] = type("upper type");
  t[32] = float(in.number("upper a")), t[33] = float(in.number("upper b")), t[34] = float(in.number("upper c"));
  TransformParams p;
  p.code = 20;
  p.breakpoint = t;
  ExampleResults r;
  for (int k = 1; in.has("x" + std::to_string(k)); ++k) {
    std::vector<float> w{0.0f, float(in.number("x" + std::to_string(k)))};
    const TransformOutcome out = runTransform(p, w, {}, 1, 1);
    r["y" + std::to_string(k)] = out.failed ? std::string("failed") : rt::PSstr(w[1]);
  }
  return r;
}

// Edit > Expression Transforms...: the checked text run over the whole channel X (with channel
// Y as y, or 0), then the mean of a block of the result.
QV_HELP_EXAMPLE(expression_transform) {
  const expr::Compiled c = expr::compile(in.text("expression"));
  if (!c.ok) return {{"message", c.message}};
  const auto x = exampleChannel(in.integer("channel X"));
  std::span<const float> y;
  const int cy = in.has("channel Y") ? in.integer("channel Y") : 0;
  if (cy > 0) y = exampleChannel(cy);
  std::vector<float> out(x.begin(), x.end());
  const size_t n = x.size() - 1;
  const expr::NonFinite bad =
      expr::evaluateSpan(c.code, x.subspan(1, n), cy > 0 ? y.subspan(1, n) : y, std::span<float>(out).subspan(1, n));
  return {{"mean", meanOver(out, in)}, {"no finite value", double(bad.count)}};
}

// Special > Expression Evaluator...: "Check Expression" then "Evaluate" with typed x and y.
QV_HELP_EXAMPLE(expression_value) {
  const expr::Compiled c = expr::compile(in.text("expression"));
  if (!c.ok) return {{"message", c.message}, {"at", double(c.offset)}};
  return {{"result", rt::PSstr(expr::evaluate(c.code, in.number("x"), in.has("y") ? in.number("y") : 0.0))}};
}

// Special > Unit Conversions...: a category, an item of its popup, the number and (for the %RH
// conversions) the temperature; the result as the field shows it, with the units beside.
QV_HELP_EXAMPLE(unit_conversion) {
  const std::string& category = in.text("category");
  const struct {
    const char* name;
    int id;
    void (*popup)(int16_t);
  } kCategories[] = {{"Energy, Power, Heat, Temperature", kEnergyConversions, UnitConvertPopupMenu1},
                     {"Speed, Distance, Time, Area", kSpeedConversions, UnitConvertPopupMenu2},
                     {"Mass, Volume, Light Intensity", kMassConversions, UnitConvertPopupMenu3},
                     {"Pressure, Water Vapor Density", kPressureConversions, UnitConvertPopupMenu4}};
  for (const auto& k : kCategories) {
    if (category != k.name) continue;
    const int item = popupItem(k.popup, in.text("conversion"));
    const float t = in.has("temperature") ? float(in.number("temperature")) : 25.0f;
    const Conversion c = ConversionsCALCULATIONS(k.id, item, float(in.number("value")), t);
    return {{"result", conversionResultText(c)}, {"from", trimmed(c.from)}, {"to", trimmed(c.to)}};
  }
  throw ExampleInputError{"no category \"" + category + "\""};
}
