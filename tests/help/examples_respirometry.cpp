// Worked examples of the respirometry pages: gas exchange from typed samples and from the
// shipped recording, the output units, the humidity corrections, VO2 in water, the effective
// volume and the closed chamber. Each calls the respirometry computations themselves; the
// settings are read as the windows word them ("Yes", "Mode 3", "Use VCO2" ...).
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/stats_state.h"
#include "editing/baseline_math.h"
#include "example_blocks.h"
#include "example_registry.h"
#include "output/stats_text.h"
#include "respirometry/analyser_humidity.h"
#include "respirometry/constant_volume.h"
#include "respirometry/dissolved_oxygen.h"
#include "respirometry/effective_volume.h"
#include "respirometry/gas_kernel.h"
#include "respirometry/gas_labels.h"
#include "respirometry/heat_equivalence.h"
#include "respirometry/humidity.h"
#include "respirometry/water_density.h"
#include "respirometry/water_vo2.h"
#include "runtime/numtext.h"
#include "stats/block_stats.h"

using namespace qv;
using namespace helptest;

namespace {

double numberOr(const ExampleInputs& in, const std::string& name, double otherwise) {
  return in.has(name) ? in.number(name) : otherwise;
}

int16_t gasNamed(const std::string& gas) {
  if (gas == "VO2") return 1;
  if (gas == "VCO2") return 2;
  if (gas == "EWL") return 3;
  throw ExampleInputError{"no gas \"" + gas + "\""};
}

// "Mode 3" is FlowMode 3, "Mask Mode 2" FlowMode 7.
int16_t modeNamed(const std::string& mode) {
  const bool mask = mode.rfind("Mask Mode ", 0) == 0;
  if (!mask && mode.rfind("Mode ", 0) != 0) throw ExampleInputError{"no configuration \"" + mode + "\""};
  const int n = std::stoi(mode.substr(mask ? 10 : 5));
  if (n < 1 || n > 5) throw ExampleInputError{"no configuration \"" + mode + "\""};
  return int16_t(mask ? 5 + n : n);
}

// The companion window's buttons: "Constant RQ", "Use VCO2" / "Use VO2" (a rate), "Use %CO2" /
// "Use %O2" (a concentration).
int16_t companionNamed(const std::string& c) {
  if (c == "Constant RQ") return 0;
  if (c == "Use VCO2" || c == "Use VO2") return 1;
  if (c == "Use %CO2" || c == "Use %O2") return 2;
  throw ExampleInputError{"no companion \"" + c + "\""};
}

// The humidity units by the words of the humidity windows.
int16_t humidityNamed(const std::string& u) {
  if (u == "% Relative Humidity") return 1;
  if (u == "Dew Point") return 2;
  if (u == "kPa") return 3;
  if (u == "mg/L") return 4;
  throw ExampleInputError{"no humidity unit \"" + u + "\""};
}

// The first window, the companion and the humidity chain's settings, as the run takes them.
GasKernelSettings gasSettings(const ExampleInputs& in) {
  GasKernelSettings s;
  s.gasType = gasNamed(in.text("gas"));
  s.flowMode = in.has("mode") ? modeNamed(in.text("mode")) : int16_t(1);
  s.useVCO2 = in.has("companion") ? companionNamed(in.text("companion")) : int16_t(0);
  s.O = float(numberOr(in, "FiO2", 20.95)) * 0.01f;
  s.C = float(numberOr(in, "FiCO2", 0.038)) * 0.01f;
  s.RQ = float(numberOr(in, "RQ", 0.85));
  s.dryAir = exampleYes(in, "dry", true);
  s.absorbCO2 = exampleYes(in, "absorbed", true);
  s.positive = exampleYes(in, "positive", true);
  s.companionPositive = exampleYes(in, "companion positive", true);
  s.instantaneous = in.has("correction") && in.text("correction") == "Instantaneous";
  s.flow = float(numberOr(in, "flow", 100));
  s.effectiveVolume = float(numberOr(in, "effective volume", 1000));
  s.sampleInterval = float(numberOr(in, "interval", 1));
  if (in.has("humidity unit")) {
    s.humidityUnits = humidityNamed(in.text("humidity unit"));
    s.compRH = float(numberOr(in, "humidity", 20));
    s.RHtemperature = float(numberOr(in, "sensor temp", 25));
    s.realBP = float(numberOr(in, "real B.P.", 760));
  }
  s.filePressure = float(numberOr(in, "B.P.", 760));
  if (in.has("EWL O2 and CO2")) {
    const std::string& e = in.text("EWL O2 and CO2");
    s.ewlCompensation = e == "Use [O2] and [CO2]" ? 1 : e == "Use [O2] and RQ" ? 2 : 3;
  }
  s.ewlO2Positive = exampleYes(in, "O2 positive", true);
  s.ewlCO2Positive = exampleYes(in, "CO2 positive", true);
  s.constantFeO2 = float(numberOr(in, "FeO2", 0.2050));
  s.FiH2O = float(numberOr(in, "FiH2O", 0));
  return s;
}

// The unit item's factor, as the second window takes it (heat equivalence in J/ml, latent heat
// in J/g), scaled to the flow's pressure and temperature for VO2 and VCO2.
GasUnit unitOf(const ExampleInputs& in, int16_t gas) {
  const float mass = float(numberOr(in, "mass", 0));
  const float heat = heatToFlowcon(float(numberOr(in, "heat equivalence", 20.1)));
  const float latent = float(numberOr(in, "latent heat", 2501.2));
  const int unit = in.has("unit") ? in.integer("unit") : 1;
  const GasUnit u = gasUnit(unit, gas, mass, heat, latent, "");
  if (!u.known) throw ExampleInputError{"no output unit " + std::to_string(unit)};
  return u;
}

void scaleToFlow(const ExampleInputs& in, GasKernelSettings& s, float unitFactor) {
  setUnitAtSTP(s, unitFactor, float(numberOr(in, "B.P.", 760)), float(numberOr(in, "flow temp", 0)));
}

// One case of each channel (entry 0 holds the same), through the kernel; with "deflection
// before" (and "companion before") the case is the second, one sample interval after that one,
// as the Instantaneous correction reads it.
float oneCase(const GasKernelSettings& s, const ExampleInputs& in, int32_t* undiluted = nullptr) {
  const float now = float(in.number(s.gasType == 3 ? "reading" : "deflection"));
  const bool before = in.has("deflection before");
  const size_t n = before ? 3 : 2;
  std::vector<float> gas(n, now);
  if (before) gas[0] = gas[1] = float(in.number("deflection before"));
  std::vector<float> companion, humidity, o2, co2, out(n);
  GasKernelInputs k;
  k.gas = gas;
  if (s.gasType != 3 && s.useVCO2 != 0) {
    companion.assign(n, float(in.number("companion value")));
    if (before && in.has("companion before")) companion[0] = companion[1] = float(in.number("companion before"));
    k.companion = companion;
  }
  if (s.gasType != 3 && s.humidityUnits != 0 && in.has("humidity channel")) {
    humidity.assign(n, float(in.number("humidity channel")));
    k.humidity = humidity;
  }
  if (s.gasType == 3 && (s.ewlCompensation == 1 || s.ewlCompensation == 2)) {
    o2.assign(n, float(in.number("O2 deflection")));
    k.ewlO2 = o2;
    if (s.ewlCompensation == 1) {
      co2.assign(n, float(in.number("CO2 deflection")));
      k.ewlCO2 = co2;
    }
  }
  const int32_t outside = computeGasExchange(s, k, out);
  if (undiluted) *undiluted = outside;
  return out.back();
}

ExampleResults meanOverBlock(std::span<const float> result, int32_t begin, int32_t end) {
  const StatsText x = statsTextOf(blockStats(result, begin, end), begin, end);
  return {{"mean", x.mean}, {"sd", x.sd}, {"n", x.n}, {"total", x.integratedTotal}};
}

std::vector<float> numberList(const std::string& text) {
  std::vector<float> values;
  std::stringstream items(text);
  for (std::string item; std::getline(items, item, ';');) values.push_back(std::stof(item));
  return values;
}

}  // namespace

// A sample typed into a channel (or read off the data bar) and the settings of the windows.
QV_HELP_EXAMPLE(gas_exchange) {
  GasKernelSettings s = gasSettings(in);
  const GasUnit u = unitOf(in, s.gasType);
  scaleToFlow(in, s, u.factor);
  // A rate companion in the unit its label names, as a run of the other gas writes it.
  if (in.has("companion label")) {
    const CompanionUnit c = companionUnitOf(in.text("companion label"), float(numberOr(in, "mass", 0)));
    if (!c.refusal.empty()) throw ExampleInputError{"the companion channel " + c.refusal};
    s.companionUnit = c.mlPerMin;
  }
  int32_t undiluted = 0;
  const float r = oneCase(s, in, &undiluted);
  ExampleResults out{{"result", double(r)}, {"label", u.label}, {"undiluted", double(undiluted)}};
  out["STP factor"] = double(s.stp);
  if (s.humidityUnits != 0 && s.useVCO2 == 0 && s.gasType != 3) {
    // With a constant RQ the result is proportional to the dry fraction 1 - w of the flow.
    GasKernelSettings dry = s;
    dry.humidityUnits = 0;
    dry.dryAir = true;
    const float d = r / oneCase(dry, in);
    out["dry flow"] = double(s.flow * d);
    out["w"] = double(1.0f - d);
  }
  return out;
}

// A channel of the shipped recording, baseline-corrected by the line through two blocks (the
// two picks of "Use Cursor: Start AND End"), then gas exchange over the whole channel and the
// mean of the result over a block, as Basic Descriptive Stats shows it.
QV_HELP_EXAMPLE(gas_exchange_recording) {
  GasKernelSettings s = gasSettings(in);
  const GasUnit u = unitOf(in, s.gasType);
  scaleToFlow(in, s, u.factor);
  const auto source = exampleChannel(in.integer("channel"));
  std::vector<float> gas(source.begin(), source.end());
  if (in.has("baseline 1 first")) {
    const auto fit = baselineRegression(gas, in.integer("baseline 1 first") - 1, in.integer("baseline 1 last") - 1,
                                        in.integer("baseline 2 first") - 1, in.integer("baseline 2 last") - 1);
    if (!fit) throw ExampleInputError{"the baseline blocks hold no line"};
    subtractLine(gas, fit->line);
  }
  GasKernelInputs k;
  k.gas = gas;
  if (in.has("flow channel")) k.flow = exampleChannel(in.integer("flow channel"));
  std::vector<float> out(gas.size());
  computeGasExchange(s, k, out);
  ExampleResults r = meanOverBlock(out, in.integer("first") - 1, in.integer("last") - 1);
  r["label"] = (s.instantaneous ? "i" : "") + u.label;
  return r;
}

// The output unit's factor and label (heat equivalence chosen as J/ml).
QV_HELP_EXAMPLE(gas_unit) {
  const GasUnit u = unitOf(in, gasNamed(in.text("gas")));
  return {{"factor", double(u.factor)}, {"label", u.label}};
}

// "Estimate FiH2O...": the incurrent water-vapour fraction from one reading.
QV_HELP_EXAMPLE(fih2o_estimate) {
  const std::string& unit = in.text("humidity unit");
  const int16_t code = unit == "% Relative Humidity" ? 1 : unit == "Dew Point" ? 2 : unit == "kPa" ? 3 : 4;
  const double celsius = numberOr(in, "sensor temp", numberOr(in, "meter temp", 0));
  const auto fi = estimateFiH2O(code, float(in.number("reading")), float(celsius),
                                float(in.number("B.P.")));
  if (!fi) return {{"FiH2O", std::string("none")}};
  return {{"FiH2O", rt::PSstr(*fi)}};
}

// Sensor Humidity Correction of one sample.
QV_HELP_EXAMPLE(analyser_humidity) {
  AnalyserHumiditySettings s;
  s.unit = humidityNamed(in.text("humidity unit"));
  s.pw = 946.369f / float(in.number("real B.P."));
  s.compRH = float(numberOr(in, "humidity", 20));
  s.RHtemperature = float(numberOr(in, "sensor temp", 25));
  const std::vector<float> gas(2, float(in.number("sample")));
  std::vector<float> humidity, out(2);
  AnalyserHumidityInputs k{gas, {}, {}};
  if (in.has("humidity channel")) {
    humidity.assign(2, float(in.number("humidity channel")));
    k.humidity = humidity;
  }
  const int32_t kept = compensateAnalyser(s, k, out);
  const float reading = k.humidity.empty() ? s.compRH : humidity[1];
  return {{"w", double(analyserWaterFraction(s, reading, s.RHtemperature))},
          {"result", double(out[1])},
          {"kept", double(kept)}};
}

// The oxygen-content box of VO2 in Water, and the factor of the pass.
QV_HELP_EXAMPLE(water_vo2) {
  WaterFields w;
  w.temperature = float(in.number("temperature"));
  w.flowOrVolume = float(in.number("flow or volume"));
  w.pressure = float(in.number("B.P."));
  w.gasO2 = float(numberOr(in, "gas O2", 20.95));
  w.saturation = float(numberOr(in, "saturation", 100));
  w.solutes = float(numberOr(in, "solutes", 0));
  const O2Content c = O2CONTENT(w.temperature, w.flowOrVolume, w.solutes,
                                supersaturatedO2Fraction(w.saturation, w.pressure, w.gasO2), false);
  w.perLitre = c.perLitre, w.net = c.total;
  ExampleResults out{{"per litre", double(c.perLitre)}, {"net", double(c.total)}};
  if (!in.has("reading")) return out;
  WaterChoices ch;
  ch.open = in.text("system") == "Open-system Measurements";
  ch.inputUnits = int16_t(numberOr(in, "input units", 1));
  ch.outputUnits = int16_t(numberOr(in, "output units", 1));
  ch.absolute = in.has("values") && in.text("values") == "Absolute Value";
  ch.negative = exampleYes(in, "negative", false);
  ch.kind = in.has("result") ? (in.text("result") == "VO2" ? 3 : in.text("result") == "O2 Consumed" ? 2 : 1) : 3;
  if (const auto p = waterFactorProblem(w, ch)) return {{"refused", *p}};
  const WaterFactor f = waterFactor(w, ch);
  out["factor"] = double(f.F);
  std::vector<float> o2{0, float(in.number("reading"))}, result(3);
  if (in.has("next reading")) o2.push_back(float(in.number("next reading")));
  result.resize(o2.size());
  if (ch.open) {
    waterOpenPass(o2, {}, ch.typedFlow, f, ch.absolute, result);
  } else {
    float F = f.F;
    if (ch.kind == 3) F *= closedRateFactor(ch.outputUnits, float(numberOr(in, "interval", 1)));
    waterClosedPass(o2, ch.kind, F, result);
  }
  out["VO2"] = double(result.back());
  if (ch.inputUnits == 3) out["density"] = waterDensity(w.temperature, w.solutes);
  out["label"] = waterResultLabel(ch);
  return out;
}

// The washout of typed samples (%, baseline at zero), one a sample interval apart.
QV_HELP_EXAMPLE(effective_volume) {
  std::vector<float> samples{0};
  for (float v : numberList(in.text("samples"))) samples.push_back(v);
  const int32_t last = int32_t(samples.size()) - 1;
  std::vector<float> volumes(size_t(last - 1));
  const float interval = float(in.number("interval"));
  const WashoutVolumes r = washoutVolumes(samples, 1, last, float(in.number("flow")), interval, volumes);
  std::string each;
  for (float v : volumes) {
    std::string t = v == kUnusableVolume ? std::string("none") : rt::PSstr(v);
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    each += (each.empty() ? "" : "; ") + t;
  }
  return {{"volume", r.volume},
          {"volume SE", r.volumeSE},
          {"left out", double(r.leftOut)},
          {"mean", r.mean},
          {"sd", double(r.sd)},
          {"n", double(r.n)},
          {"unusable", double(r.unusable)},
          {"block", washoutSpan(1, last, r.n, interval).text},
          {"volumes", each}};
}

// The closed chamber's factor.
QV_HELP_EXAMPLE(constant_volume) {
  ChamberDescription c;
  c.volume = float(in.number("volume"));
  c.minutes = float(in.number("minutes"));
  c.pressure = float(in.number("B.P."));
  c.celsius = float(in.number("temperature"));
  c.humidity = float(in.number("R.H."));
  if (const auto p = chamberProblem(c)) return {{"refused", *p}};
  ExampleResults out{{"dry volume", dryChamberVolume(c)}, {"STP factor", double(stpFactor(c))}};
  if (in.has("mean")) {
    // The interval scan's mean (%) as the rate of the closed chamber.
    ClosedSystem gas;
    gas.gasType = in.text("gas species") == "Oxygen" ? 1 : 2;
    gas.absorbCO2upstream = exampleYes(in, "absorbed", true);
    gas.FiO2 = float(numberOr(in, "FiO2", 20.95));
    gas.FiCO2 = float(numberOr(in, "FiCO2", 0.038));
    gas.RQ = float(numberOr(in, "RQ", 0.85));
    gas.STPfactor = stpFactor(c);
    const auto q = closedSystemRate(in.number("mean"), gas);
    out["rate"] = q ? ExampleResult(*q) : ExampleResult(std::string("**"));
  }
  return out;
}
