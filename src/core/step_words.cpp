#include "core/step_words.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/command_table.h"
#include "core/filetable.h"
#include "runtime/checked_whole.h"
#include "runtime/numtext.h"

namespace qv {

namespace {

constexpr int16_t kShortLo = -32768, kShortHi = 32767;
// Time integration's units by the numbers of their buttons: seconds, minutes, hours, days.
constexpr std::array<int32_t, 4> kIntegrationUnits{65, 66, 67, 228};

struct Words {
  Cmd command;
  std::span<const int> words;
  int32_t lo, hi;
  bool onlyWhenRun = false;
};

constexpr int kBaselineMethod[] = {4}, kSmoothing[] = {4, 5}, kTransform[] = {4, 5, 7, 11, 14, 15, 16};
constexpr int kGasExchange[] = {2, 4, 5, 7, 8, 9, 10, 12, 13, 14, 21, 22, 23, 24, 25};
constexpr int kWaterVO2[] = {4, 5, 7, 8, 10, 11, 12, 13, 14, 18, 19}, kSensorRH[] = {7, 10, 13, 18, 22};
constexpr int kReferenceSwitches[] = {4, 5, 11}, kReferenceExtras[] = {9, 10};
constexpr int kWord2[] = {2}, kWord3[] = {3}, kWord4[] = {4}, kWord6[] = {6}, kWord7[] = {7}, kWord9[] = {9},
              kWord10[] = {10};
constexpr int32_t kLongLo = std::numeric_limits<int32_t>::min(), kLongHi = std::numeric_limits<int32_t>::max();

constexpr Words kRules[] = {
    // Settings, channels and codes the operations keep as 16-bit numbers.
    {Cmd::Baseline, kBaselineMethod, kShortLo, kShortHi},
    {Cmd::Smoothing, kSmoothing, kShortLo, kShortHi},  // size, cycles
    {Cmd::VO2, kGasExchange, kShortLo, kShortHi},
    {Cmd::VCO2, kGasExchange, kShortLo, kShortHi},
    {Cmd::EWL, kGasExchange, kShortLo, kShortHi},
    {Cmd::StandardTransformations, kTransform, kShortLo, kShortHi},
    {Cmd::VO2InWater, kWaterVO2, kShortLo, kShortHi},
    {Cmd::SensorHumidity, kSensorRH, kShortLo, kShortHi},
    {Cmd::RemoveReferences, kReferenceSwitches, kShortLo, kShortHi},
    // Words with a range of their own.
    {Cmd::ChangeChannel, kWord2, 1, kMaxChannels},        // the channel changed to
    {Cmd::RemoveSpikes, kWord9, 0, 4},                    // spike action
    {Cmd::RemoveSpikes, kWord10, kLongLo, kLongHi},       // spike direction
    {Cmd::SlopeVsTime, kWord4, 0, 3, true},               // slope: time unit
    {Cmd::Regression, kWord6, 0, 3, true},                // regression: log mode
    {Cmd::Asymptote, kWord2, 6, 50, true},                // asymptote: iterations
    {Cmd::Asymptote, kWord3, 0, 3, true},                 // asymptote: time unit
    {Cmd::RemoveReferences, kWord7, 0, kLongHi},          // reference removal: cases left out at the end
    {Cmd::RemoveReferences, kReferenceExtras, 0, 32767},
};

}  // namespace

std::vector<WholeWordRule> wholeWordRules(int code) {
  std::vector<WholeWordRule> rules;
  for (const Words& w : kRules)
    if (stepOf(w.command) == code)
      for (int word : w.words) rules.push_back({code, word, w.lo, w.hi, {}, w.onlyWhenRun});
  // Time integration, event counting, selective integration: the unit.
  if (code == stepOf(Cmd::TimeIntegration) || code == stepOf(Cmd::EventCounting) ||
      code == stepOf(Cmd::SelectiveIntegration))
    rules.push_back({code, 6, 65, 228, kIntegrationUnits, true});
  return rules;
}

int16_t shortWord(float v, int16_t none) { return rt::wholeIn<int16_t>(double(v), kShortLo, kShortHi).value_or(none); }

bool wholeWordRead(const WholeWordRule& rule, const float* words) { return !rule.onlyWhenRun || words[2] > 0.0f; }

std::optional<WholeWordRule> wholeWordRule(int code, int word) {
  for (const WholeWordRule& r : wholeWordRules(code))
    if (r.word == word) return r;
  return std::nullopt;
}

WholeWordRule wholeWordRange(int word, int32_t lo, int32_t hi) { return {0, word, lo, hi, {}}; }

std::optional<int32_t> wholeWordValue(const WholeWordRule& rule, float v) {
  const auto n = rt::wholeIn<int32_t>(double(v), rule.lo, rule.hi);
  if (!n || rule.only.empty()) return n;
  for (int32_t allowed : rule.only)
    if (*n == allowed) return n;
  return std::nullopt;
}

std::string wholeWordProblem(const WholeWordRule& rule, float v) {
  if (!std::isfinite(v)) return "is not a number";
  std::string shown = rt::PSstr(v);
  if (!shown.empty() && shown[0] == ' ') shown.erase(0, 1);
  std::string text = "is " + shown + ", not ";
  if (rule.only.empty()) return text + "a whole number from " + std::to_string(rule.lo) + " to " + std::to_string(rule.hi);
  text += "one of ";
  for (size_t i = 0; i < rule.only.size(); ++i)
    text += (i == 0 ? "" : i + 1 == rule.only.size() ? " or " : ", ") + std::to_string(rule.only[i]);
  return text;
}

}  // namespace qv
