/*
 * Checks and stores the flow settings typed into five edit fields: flow, body mass, barometric
 * pressure, flow temperature and effective volume. FLOWSTUFF draws the rows in a gray box filled
 * from the recording's info, leaving out the flow row when the flow comes from a channel. READFLOW
 * collects the field texts, passes them to checkFlowFields, and writes the values back only when
 * every one is accepted, so a refusal changes nothing.
 */
#include "respirometry/flow_fields.h"

#include <cmath>
#include <cstdint>

#include "core/typed_number.h"
#include "core/unit_constants.h"
#include "core/channel_roles.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/warning.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

// Set by FLOWSTUFF to the effective-volume field's number.
int16_t FieldX = 0;

namespace {

constexpr int kFlowField = 221, kMassField = 222, kPressureField = 223, kTemperatureField = 224, kVolumeField = 225;
// Used in place of an empty or zero effective volume.
constexpr float kSmallestVolume = 0.1f;

// `out` is written only when the text reads as a number.
bool numberIn(const std::string& text, float& out) {
  const std::optional<double> v = typedNumber(text);
  if (!v) return false;
  out = float(*v);
  return true;
}

std::string flowLabel() { return prefsArray[kPrefFlowLitres] ? "flow (L/min):" : "flow (ml/min):"; }

int rowTop(int row) { return 13 + 32 * row; }

}  // namespace

// Fields are checked in the order flow, mass, pressure, temperature, volume; the first failure
// returns with `accepted` false, leaving c.values only partly filled.
FlowFieldCheck checkFlowFields(const FlowFieldTexts& t) {
  FlowFieldCheck c;
  // Text that is no number is refused with its reason beside the rule.
  auto refuse = [&c](const std::string& what, const std::string& text) {
    const TypedReading r = readTyped(text);
    c.message = r.value ? what : what + " " + r.why;
    return c;
  };
  // The flow is checked only when its text was supplied, and c.values.flow stays empty otherwise.
  if (t.flow) {
    float flow = 0;
    if (!numberIn(*t.flow, flow) || flow <= 0) return refuse("The flow rate must be a number greater than 0.", *t.flow);
    c.values.flow = flow;
  }
  if (!numberIn(t.mass, c.values.mass) || c.values.mass < 0)
    return refuse("The body mass must be a number of 0 g or more.", t.mass);
  if (!numberIn(t.pressure, c.values.pressure) || c.values.pressure <= 0)
    return refuse("The barometric pressure must be a number greater than 0 torr.", t.pressure);
  // Refuses temperatures at or below absolute zero, measured in °C.
  if (!numberIn(t.temperature, c.values.temperature) || c.values.temperature <= -float(units::kKelvinAtZeroCelsius))
    return refuse("The flow temperature must be a number above -273.15 \u00B0C.", t.temperature);
  // An empty or all-blank volume and a volume of exactly 0 both become 0.1 ml; only a negative or
  // unreadable volume is refused.
  if (t.volume.find_first_not_of(" \t") == std::string::npos) {
    c.values.volume = kSmallestVolume;
  } else if (!numberIn(t.volume, c.values.volume) || c.values.volume < 0) {
    return refuse("The effective volume must be a number of 0 ml or more.", t.volume);
  } else if (c.values.volume == 0) {
    c.values.volume = kSmallestVolume;
  }
  c.accepted = true;
  return c;
}

void FLOWSTUFF() {
  const int f = TheFileInUse;
  if (f < 0 || f >= kMaxOpenFiles) return;
  const bool typedFlow = FlowRateChannel == 0;
  GrayBOX(1, 134, int16_t(typedFlow ? 7 : 35), 312, 167);
  EFForeColor = EFBackColor = 1;
  struct Row {
    int id;
    std::string label;
    float value;
  };
  // A stored volume of 0 is shown as 0.1, the value READFLOW would store for it.
  float volume = recording(f).info.effectiveVolume == 0 ? kSmallestVolume : recording(f).info.effectiveVolume;
  const Row rows[] = {{kFlowField, flowLabel(), recording(f).info.flow},
                      {kMassField, "mass (g):", recording(f).info.bodyMass},
                      {kPressureField, "B.P. (torr):", recording(f).info.pressure},
                      {kTemperatureField, "flow temp (\u00B0C):", recording(f).info.flowTemperature},
                      {kVolumeField, "ef. volume (ml):", volume}};
  // Rows keep fixed places: row i starts at 13 + 32i, so the volume row is at 141 whether or not
  // the flow row at 13 is drawn, and the gray box starts lower (35) when it is not.
  for (int i = typedFlow ? 0 : 1; i < 5; ++i) {
    const int top = rowTop(i);
    SetTextStyle(KestrixFont, 11, 0);
    PrintAt(140, top + 12, rows[i].label);
    buildef(1, int16_t(rows[i].id), rt::PSstr(rows[i].value), 240, int16_t(top), 305, int16_t(top + 16), 3, 1);
  }
  FieldX = kVolumeField;
}

bool READFLOW() {
  const int f = TheFileInUse;
  if (f < 0 || f >= kMaxOpenFiles) return false;
  FlowFieldTexts t;
  if (FlowRateChannel == 0) t.flow = rt::editText(kFlowField);
  t.mass = rt::editText(kMassField);
  t.pressure = rt::editText(kPressureField);
  t.temperature = rt::editText(kTemperatureField);
  t.volume = rt::editText(kVolumeField);
  const FlowFieldCheck c = checkFlowFields(t);
  if (!c.accepted) {
    Warn(kWarningWindow, "Flow settings: ", {c.message, "None of the flow settings was changed."});
    return false;
  }
  // The flow is written only when its field was read, leaving a channel-driven flow's stored value
  // untouched.
  if (c.values.flow) recording(f).info.flow = *c.values.flow;
  recording(f).info.bodyMass = c.values.mass;
  recording(f).info.pressure = c.values.pressure;
  recording(f).info.flowTemperature = c.values.temperature;
  recording(f).info.effectiveVolume = c.values.volume;
  return true;
}

}  // namespace qv
