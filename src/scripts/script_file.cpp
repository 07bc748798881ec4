#include "scripts/script_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/command_table.h"
#include "core/step_words.h"
#include "formats/open_requests.h"
#include "runtime/checked_whole.h"
#include "runtime/bytes.h"
#include "runtime/numtext.h"
#include "core/script_recorder.h"
#include "scripts/script_steps.h"

namespace qv {

namespace {

bool wholeCode(float code) {
  if (!std::isfinite(code) || code != std::trunc(code)) return false;
  return (code >= 0.0f && code <= 45.0f) || code == float(kStepDeleted);
}

std::string stepText(int step) { return "Step" + rt::PSstrLong(step); }

constexpr float kOpenFileStep = float(stepOf(Cmd::Open));
constexpr std::string_view kLabelsMark = "QVrl";

void encodeLabels(rt::ByteWriter& w, const ScriptImage& script) {
  std::vector<int> steps;
  // Only a transformation's label is read back; another step's would be a leftover.
  for (int k = 1; k <= kMostScriptSteps; ++k)
    if (!script.resultLabels[size_t(k)].empty() && script.records[size_t(k)][1] == float(stepOf(Cmd::StandardTransformations)))
      steps.push_back(k);
  if (steps.empty()) return;
  w.bytes(kLabelsMark);
  w.u16be(uint16_t(steps.size()));
  for (int k : steps) {
    const std::string& label = script.resultLabels[size_t(k)];
    const size_t n = std::min(label.size(), kMostResultLabelBytes);
    w.u8(uint8_t(k));
    w.u8(uint8_t(n));
    w.bytes(std::string_view(label).substr(0, n));
  }
}

// The labels after the records; the reason when they are not what a script writes.
std::optional<std::string> decodeLabels(rt::ByteReader& r, ScriptImage& script) {
  const auto mark = r.take(kLabelsMark.size());
  if (r.failed() || std::string_view(reinterpret_cast<const char*>(mark.data()), mark.size()) != kLabelsMark)
    return "What follows its records is not the labels of its steps.";
  const uint16_t count = r.u16be();
  for (uint16_t i = 0; i < count && !r.failed(); ++i) {
    const int step = r.u8();
    const size_t n = r.u8();
    const auto text = r.take(n);
    if (r.failed()) break;
    if (step < 1 || step > kMostScriptSteps || n == 0 || n > kMostResultLabelBytes)
      return "The label of its step " + std::to_string(step) + " is damaged.";
    script.resultLabels[size_t(step)].assign(reinterpret_cast<const char*>(text.data()), text.size());
  }
  if (r.failed() || !r.atEnd()) return "The labels of its steps are cut short or followed by more bytes.";
  return std::nullopt;
}

}  // namespace

std::vector<uint8_t> encodeScript(const ScriptImage& script) {
  rt::ByteWriter w;
  w.reserve(kScriptFileBytes);
  for (const auto& record : script.records)
    for (float word : record) w.f32be(word);
  w.i16be(script.autoscript);
  encodeLabels(w, script);
  return w.take();
}

std::variant<ScriptImage, ScriptFileError> decodeScript(std::span<const uint8_t> bytes) {
  if (bytes.size() != kScriptArrayBytes && (bytes.size() < kScriptFileBytes || bytes.size() > kScriptFileMostBytes))
    return ScriptFileError{"It holds " + std::to_string(bytes.size()) + " bytes; a script file holds " +
                           std::to_string(kScriptFileBytes) + "."};
  rt::ByteReader r(bytes);
  ScriptImage script;
  for (auto& record : script.records)
    for (float& word : record) word = r.f32be();
  script.autoscript = bytes.size() >= kScriptFileBytes ? r.i16be() : int16_t(0);
  if (r.failed()) return ScriptFileError{"It ends before its last record."};
  if (!r.atEnd())
    if (const auto why = decodeLabels(r, script)) return ScriptFileError{*why};
  for (int k = 1; k <= kMostScriptSteps; ++k) {
    const auto& step = script.records[size_t(k)];
    if (step[0] != 0.0f && step[0] != 1.0f)
      return ScriptFileError{stepText(k) + " has a pause flag other than 0 or 1."};
    if (!wholeCode(step[1])) return ScriptFileError{stepText(k) + " has no valid operation code."};
    const auto type = rt::whole(step[2]);
    if (step[1] == kOpenFileStep && !(type && step[2] == std::trunc(step[2]) && isOpeningType(*type)))
      return ScriptFileError{stepText(k) + " opens a file of a type no recording makes."};
    // Every word its operation reads as a whole number (a channel, a unit, a count) is one.
    for (const WholeWordRule& rule : wholeWordRules(int(step[1]))) {
      const float v = step[size_t(rule.word)];
      if (wholeWordRead(rule, step.data()) && !wholeWordValue(rule, v))
        return ScriptFileError{stepText(k) + " (\"" + ScriptLabel(int(step[1])) + "\"): its word [" +
                               std::to_string(rule.word) + "] " + wholeWordProblem(rule, v) + "."};
    }
  }
  if (script.autoscript != 0 && script.autoscript != 1)
    return ScriptFileError{"Its automatic-run switch is " + std::to_string(script.autoscript) + ", not 0 or 1."};
  return script;
}

ScriptImage currentScript() {
  ScriptImage script;
  for (int k = 0; k < kScriptRecords; ++k)
    for (int w = 0; w < kScriptWords; ++w) script.records[size_t(k)][size_t(w)] = ScriptSequenceArray[k][w];
  for (int k = 0; k < kScriptRecords; ++k) script.resultLabels[size_t(k)] = StepResultLabel[k];
  script.autoscript = autoscript;
  return script;
}

void installScript(const ScriptImage& script) {
  for (int k = 0; k < kScriptRecords; ++k)
    for (int w = 0; w < kScriptWords; ++w) ScriptSequenceArray[k][w] = script.records[size_t(k)][size_t(w)];
  for (int k = 0; k < kScriptRecords; ++k) StepResultLabel[k] = script.resultLabels[size_t(k)];
  autoscript = script.autoscript;
  // An edit undone now no longer names a step of these.
  ForgetRecordedSteps();
}

}  // namespace qv
