#include "scripts/script_rows.h"

#include <array>
#include <cmath>

#include "core/command_table.h"
#include "core/filetable.h"
#include "runtime/numtext.h"
#include "core/script_recorder.h"
#include "scripts/replay_words.h"
#include "scripts/script_steps.h"
#include "transforms/conversion_table.h"

namespace qv {

namespace {

// Case numbers and counts go past the range of codes: below 1e9.
int truncated(float w) { return wholeWord(w, std::nextafter(1e9f, 0.0f)); }

std::string num(float w) { return rt::PSstr(w); }

int smoothingWidth(int choice) {
  constexpr std::array<int, 10> kWidths{3, 5, 7, 9, 11, 15, 19, 25, 35, 51};
  if (choice >= 1 && choice <= 10) return kWidths[size_t(choice - 1)];
  return choice == 41 ? 3 : 0;
}

std::vector<std::string> baselineTexts(std::span<const float> w) {
  const std::string head = "baseline method: ";
  switch (truncated(w[4])) {
    case 2: return {head + "automatic"};
    case 3:
    case 7: return {head + "cursor start, end"};
    case 6: return {head + "multi-cursor"};
    case 8: return {head + "periodic"};
    case 5: return {head + "constant", num(w[5])};
    case 4: return {head + "text start, end", num(w[5]), num(w[6])};
    default: return {head};
  }
}

// What a gas-exchange step took the other respiratory gas from: the assumed RQ, or the channel
// of its rate or of its concentration (word 23 says which, word 24 names the channel).
std::string companionText(int code, std::span<const float> w) {
  const int use = truncated(w[23]);
  if (code == stepOf(Cmd::EWL) || (use != 1 && use != 2)) return "RQ:" + num(w[15]);
  const char* gas = code == stepOf(Cmd::VO2) ? (use == 1 ? "VCO2" : "%CO2") : (use == 1 ? "VO2" : "%O2");
  return std::string(gas) + ": ch" + rt::PSstrLong(truncated(w[24]));
}

// The channel a step worked on, where its words keep it: the gas channel of gas exchange and of
// the sensor humidity fix, a transformation's source, the O2 channel of VO2 in water (a step that
// marks its layout in word 3; an older one holds none). 0 when the step keeps none.
int stepChannel(int code, std::span<const float> w) {
  int c = 0;
  if (code == stepOf(Cmd::VO2) || code == stepOf(Cmd::VCO2) || code == stepOf(Cmd::EWL) ||
      code == stepOf(Cmd::SensorHumidity))
    c = truncated(w[22]);
  else if (code == stepOf(Cmd::StandardTransformations)) c = truncated(w[11]);
  else if (code == stepOf(Cmd::VO2InWater) && (w[3] == 1.0f || w[3] == 2.0f)) c = truncated(w[4]);
  return c >= 1 && c <= kMaxChannels ? c : 0;
}

std::vector<std::string> parameterTexts(int code, std::span<const float> w) {
  switch (code) {
    case stepOf(Cmd::Baseline): return baselineTexts(w);
    case stepOf(Cmd::Smoothing):
      return {"cases: " + rt::PSstrLong(smoothingWidth(truncated(w[4]))), "cycles: " + num(w[5])};
    case stepOf(Cmd::RemoveSpikes): return {"threshold: " + num(w[4]), "max: " + num(w[5]), "min:" + num(w[6])};
    case stepOf(Cmd::VO2):
    case stepOf(Cmd::VCO2):
    case stepOf(Cmd::EWL): {
      std::vector<std::string> t{"mode " + num(w[9]), "flow: " + num(w[5]), companionText(code, w)};
      if (w[8] != 0.0f) t.push_back("instantaneous");
      return t;
    }
    case stepOf(Cmd::StandardTransformations): return {transformName(truncated(w[4]))};
    case stepOf(Cmd::VO2InWater):
      return {"mode: " + num(w[11]), "units: " + num(w[8]), "mass unit: " + num(w[7]), "salinity: " + num(w[17])};
    case stepOf(Cmd::RemoveReferences):
      return {"downgoing? " + num(w[4]), "cutoff: " + num(w[6]), "sidepoints: " + num(w[7]),
              w[5] == 0.0f ? "fixed: " + num(w[8]) : std::string("interpolate")};
    case stepOf(Cmd::ScaleToBlock): return {"0-100? " + num(w[5]), "max: " + num(w[6]), "min: " + num(w[7])};
    default: return {};
  }
}

}  // namespace

std::string transformName(int code) {
  switch (code) {
    case 1: return "Z transform";
    case 2: return "polynomial";
    case 3: return "invert";
    case 4: return "change sign";
    case 5: return " a + b * X^c";
    case 6: return "a - X";
    case 7: return "X - a";
    case 8: return "a \u00F7 X";
    case 9: return "X \u00F7 a";
    case 10: return "\u221A X";
    case 11: return " X squared";
    case 12: return " ln (X) ";
    case 13: return "log10 (X) ";
    case 14: return "e ^ X";
    case 15: return "10 ^ X";
    case 16: return "a / (X ^ c) ";
    case 17: return "absolute value";
    case 18: return "fixed Q10";
    case 20: return "breakpoint";
    case 22: return "add channels";
    case 23: return "subtract channels";
    case 24: return "multiply channels";
    case 25: return "divide channels";
    case 26: return "Q10 correction";
    default: break;
  }
  if (code >= 40 && code < 40 + kConversionItems) return conversionLogText(code - 39, "->", "/");
  return {};
}

ScriptRow scriptRow(std::span<const float> w, std::string_view resultLabel) {
  ScriptRow row;
  if (w.size() < 28) return row;
  const int code = truncated(w[1]);
  row.deleted = code == kStepDeleted;
  row.label = ScriptLabel(code);
  row.listed = row.deleted || !row.label.empty();
  if (!row.listed) return row;
  if (row.deleted) {
    row.label = kDeletedStepText;
    return row;
  }
  // The steps whose word 2 is their main value: the channel, the lag, the scans' duration.
  if (code == stepOf(Cmd::ChangeChannel) || code == stepOf(Cmd::LagTime) || code == stepOf(Cmd::Minimum) ||
      code == stepOf(Cmd::Maximum) || code == stepOf(Cmd::MostLevel) || code == stepOf(Cmd::MostVariable)) {
    row.main = w[2];
    row.mainValue = num(w[2]);
  } else if (const int c = stepChannel(code, w)) {
    row.main = float(c);
    row.mainValue = rt::PSstrLong(c);
  }
  row.texts = parameterTexts(code, w);
  if (code == stepOf(Cmd::StandardTransformations)) {
    row.transformValues = true;
    row.a = w[8], row.b = w[9], row.exponent = w[10];
    const int transform = truncated(w[4]);
    if (transform >= 22 && transform <= 26) row.after.push_back("Y: ch" + rt::PSstrLong(truncated(w[5])));
    if (!resultLabel.empty()) row.after.push_back("\u2192 " + std::string(resultLabel));
  }
  return row;
}

}  // namespace qv
