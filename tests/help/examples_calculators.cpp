// Worked examples of the Special-menu calculators: each takes the fields as typed in its window,
// runs the calculator's own computation and gives its results as the window shows them (the
// field's text where the window composes one).
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/allometry.h"
#include "calculators/altitude.h"
#include "calculators/calculator_frame.h"
#include "calculators/closed_system.h"
#include "calculators/day_of_year.h"
#include "calculators/partial_pressures.h"
#include "calculators/rate_rules.h"
#include "calculators/regression.h"
#include "calculators/regression_plot.h"
#include "calculators/simple_math.h"
#include "calculators/stp_flow.h"
#include "calculators/sun_cycle.h"
#include "calculators/ventilation.h"
#include "calculators/world_map.h"
#include "example_registry.h"
#include "respirometry/dissolved_oxygen.h"
#include "runtime/numtext.h"

using namespace qv;
using namespace helptest;

namespace {

double numberOr(const ExampleInputs& in, const std::string& name, double otherwise) {
  return in.has(name) ? in.number(name) : otherwise;
}

// One of the words a window's radio buttons show; the first is the one a window opens with.
bool chosen(const ExampleInputs& in, const std::string& name, const std::string& yes, const std::string& no) {
  if (!in.has(name)) return false;
  const std::string& t = in.text(name);
  if (t == yes) return true;
  if (t == no) return false;
  throw ExampleInputError{"\"" + name + "\" must be \"" + yes + "\" or \"" + no + "\", not \"" + t + "\""};
}

// A field as the window reads it back: the number its text holds.
float fieldValue(const std::string& text) {
  double v = 0;
  if (!rt::PSvalStrict(text, v)) return NAN;
  return float(v);
}

std::string pictured(std::string_view picture, double v) {
  return std::isfinite(v) ? rt::PSusing(picture, v) : std::string("**");
}

std::string shown(double v) { return std::isfinite(v) ? calculatorNumberText(v) : std::string("**"); }

std::string result(float v) { return std::isfinite(v) ? calculatorResultText(v) : std::string("**"); }

}  // namespace

// Simple Math: a button on the X and Y fields.
QV_HELP_EXAMPLE(simple_math) {
  static const std::map<std::string, int16_t> kButtons = {
      {"X + Y", 1},     {"X - Y", 2},     {"X * Y", 3},       {"X ÷ Y", 4},      {"1/X", 5},       {"Y = π", 6},
      {"ln X", 7},      {"e^X", 8},       {"log X", 9},       {"10^X", 10},      {"√ X", 11},      {"X²", 22},
      {"X^Y", 12},      {"X÷10", 13},     {"X*10", 14},       {"X÷60", 15},      {"X*60", 16},     {"X÷24", 17},
      {"X*24", 18},     {"X÷760", 19},    {"X÷101.325", 20},  {"X÷273.1", 21},   {"X+273.1", 23},  {"X = y", 24},
      {"Y = X", 25},    {"sine (X)", 51}, {"cosine (X)", 52}, {"tangent (X)", 53}};
  const auto b = kButtons.find(in.text("button"));
  if (b == kButtons.end()) throw ExampleInputError{"no button \"" + in.text("button") + "\""};
  const float x = fieldValue(in.text("X")), y = fieldValue(in.text("Y"));
  const MathOutcome o = simpleMathButton(b->second, x, y);
  if (o.error) return {{"X", std::string("***  MATH ERROR !!  ***")}};
  return {{"X", o.setsX ? calculatorNumberText(float(o.x)) : in.text("X")},
          {"Y", o.setsY ? (o.yIsPi ? std::string(kCalcPiText) : calculatorNumberText(o.yWide ? o.y : float(o.y)))
                        : in.text("Y")}};
}

// Simple Regression: the pairs "x, y; x, y; ...", the model, and a prediction each way.
QV_HELP_EXAMPLE(simple_regression) {
  std::vector<RegressionPoint> points;
  std::stringstream pairs(in.text("pairs"));
  for (std::string pair; std::getline(pairs, pair, ';');) {
    const size_t comma = pair.find(',');
    if (comma == std::string::npos) throw ExampleInputError{"a pair without a comma: " + pair};
    points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
  }
  const bool quadratic = chosen(in, "model", "2-order polynomial", "Linear model");
  const RegressionFit f = fitRegression(points, quadratic ? RegressionModel::Quadratic : RegressionModel::Line);
  ExampleResults out{{"a", f.fitted ? shown(f.a) : "**"},
                     {"b", f.fitted ? shown(f.b) : "**"},
                     {"c", f.fitted && quadratic ? shown(f.c) : "**"},
                     {"equation", "Y = " + regressionEquationText(f)},
                     {"points", std::to_string(points.size()) + " points; r-squared = " + shown(f.rSquared)}};
  if (in.has("X")) out["Y from X"] = shown(predictY(f, fieldValue(in.text("X"))));
  if (in.has("Y")) out["X from Y"] = shown(predictX(f, fieldValue(in.text("Y"))));
  return out;
}

// Flow System STP Converter.
QV_HELP_EXAMPLE(stp_flow) {
  static const std::map<std::string, int16_t> kUnits = {
      {"torr", kStpTorr}, {"PSI", kStpPsi}, {"KPa", kStpKPa}, {"mm H₂O", kStpMmH2O}};
  StpInputs s;
  s.cumulative = in.has("volume");
  if (s.cumulative) {
    s.volume = float(in.number("volume"));
    s.seconds = float(in.number("elapsed time"));
  } else {
    s.indicated = float(in.number("indicated flow"));
  }
  s.pressure = float(in.number("B.P."));
  s.internal = float(numberOr(in, "internal pressure", 0));
  if (in.has("internal unit")) {
    const auto u = kUnits.find(in.text("internal unit"));
    if (u == kUnits.end()) throw ExampleInputError{"no unit \"" + in.text("internal unit") + "\""};
    s.unit = u->second;
  }
  s.meterT = float(in.number("meter temp"));
  s.calibratedT = float(numberOr(in, "calibrated for", 0));
  s.litres = chosen(in, "units", "SLPM", "SCCM");
  s.massFlow = chosen(in, "meter", "Mass flow (SCCM, SLPM)", "Volumetric");
  return {{"STP flow", result(STPcalc(s))}};
}

// Altitude and Pressure: the altitude of a pressure, or the pressure of an altitude.
QV_HELP_EXAMPLE(altitude_pressure) {
  const bool kPa = chosen(in, "pressure unit", "kPa", "torr");
  const bool feet = chosen(in, "altitude unit", "Feet", "Meters");
  const double perMetre = feet ? kFeetPerMetre : 1.0;
  if (in.has("pressure")) {
    const double h = altitudeFromPressure(typedPressureTorr(fieldValue(in.text("pressure")), kPa)) * perMetre;
    return {{"altitude", pictured(kPa ? "####.###" : "#####.#", h)}};
  }
  const double metres = double(fieldValue(in.text("altitude"))) / perMetre;
  const double torr = pressureFromAltitude(metres);
  if (!kPa) return {{"pressure", pictured("#####.#", torr)}};
  return {{"pressure", metres == 0.0 ? std::string("101.325") : pictured("####.###", torr / kTorrPerKPa)}};
}

// Altitude Simulation: from the two altitudes or from the two pressures.
QV_HELP_EXAMPLE(altitude_simulation) {
  const double c = fieldValue(in.text("concentration"));
  std::string simulated, measurement;
  ExampleResults out;
  if (in.text("compute") == "Compute from Altitude") {
    const SimulatedAltitude s = simulateFromAltitudes(c, fieldValue(in.text("simulated altitude")),
                                                      fieldValue(in.text("measurement altitude")));
    simulated = pictured("####.#", s.simulatedTorr), measurement = pictured("####.#", s.measurementTorr);
    out = {{"simulated pressure", simulated}, {"measurement pressure", measurement},
           {"result", pictured("###.##", s.concentration)}};
  } else {
    simulated = in.text("simulated pressure"), measurement = in.text("measurement pressure");
    const SimulatedAltitude s = simulateFromPressures(c, fieldValue(simulated), fieldValue(measurement));
    out = {{"result", pictured("###.##", s.concentration)},
           {"simulated altitude", pictured("#####.#", s.simulatedAltitude)}};
  }
  // The difference of the pressures as the fields show them.
  const double d = double(fieldValue(simulated)) - double(fieldValue(measurement));
  out["difference"] = std::isfinite(d) ? calculatorNumberText(std::fabs(d)) : std::string("**");
  out["kind"] = std::string(d < 0.0 ? "(hypobaric)" : "(hyperbaric)");
  return out;
}

// pO2 and pH2O estimates.
QV_HELP_EXAMPLE(partial_pressures) {
  const bool kPa = chosen(in, "unit", "kPa", "torr");
  const double vapour = waterVapourPressure(fieldValue(in.text("temperature")), fieldValue(in.text("saturation")), kPa);
  const double po2 = oxygenPressure(fieldValue(in.text("ambient pressure")), vapour, fieldValue(in.text("gas O2")));
  return {{"pH2O", result(float(vapour))}, {"pO2", result(float(po2))}};
}

// Dissolved Oxygen Content of Water.
QV_HELP_EXAMPLE(dissolved_oxygen) {
  const bool mg = chosen(in, "unit", "mg", "ml STP");
  const O2Content o =
      O2CONTENT(fieldValue(in.text("temperature")), fieldValue(in.text("volume")), fieldValue(in.text("solutes")),
                dissolvedO2Fraction(fieldValue(in.text("saturation")), fieldValue(in.text("B.P.")),
                                    fieldValue(in.text("gas O2"))),
                mg);
  return {{"per litre", result(o.perLitre)}, {"total", result(o.total)}};
}

namespace {

// The taxon popups by the name of their sub-menu in the main popup.
int taxonPopup(const std::string& name) {
  static const std::map<std::string, int> kPopups = {{"Main", kMainTaxonPopup}, {"Land Arthropods", 52}, {"Fish", 53},
                                                     {"Amphibians", 54}, {"Reptiles", 55}, {"Birds", 56},
                                                     {"Mammals", 57}};
  const auto p = kPopups.find(name);
  if (p == kPopups.end()) throw ExampleInputError{"no taxon popup \"" + name + "\""};
  return p->second;
}

struct Allometry {
  AllometryEquation e;
  double massG = 0, rate = 0;
  int unit = 1;
};

// The equation picked in a taxon popup with the mass and temperatures typed: MR in ml O2/min.
Allometry allometryOf(const ExampleInputs& in) {
  Allometry r;
  const auto e = allometryEquation(taxonPopup(in.text("taxon popup")), in.integer("item"));
  if (!e) throw ExampleInputError{"no equation at that item"};
  r.e = *e;
  r.unit = in.has("unit") ? in.integer("unit") : 1;
  r.massG = in.number("mass") * (chosen(in, "mass unit", "Kg", "g") ? 1000.0 : 1.0);
  // The Q10 field shows the equation's own Q10 when it has one; otherwise what it held (2.2 at first).
  const double q10 = numberOr(in, "Q10", e->q10 > 0 ? e->q10 : 2.2);
  r.rate = allometricRate(e->a, rt::PSval(e->b), r.massG, numberOr(in, "T base", e->baseT),
                          numberOr(in, "T real", e->realT), q10);
  return r;
}

}  // namespace

// Resting Metabolism Estimates: the equation shown in a unit and the rate for a mass.
QV_HELP_EXAMPLE(allometry) {
  const Allometry r = allometryOf(in);
  const double b = rt::PSval(r.e.b);
  return {{"a", shown(shownCoefficient(r.e.a, r.unit))},
          {"b", isPerMassUnit(r.unit) ? shown(shownExponent(b, r.unit)) : std::string(r.e.b)},
          {"MR", result(float(r.rate * unitFactor(r.unit, r.massG)))}};
}

// Minimum Flowrate: the rate of the equation times the activity, over the drop allowed.
QV_HELP_EXAMPLE(minimum_flow) {
  const Allometry r = allometryOf(in);
  static const std::map<std::string, int> kWater = {
      {"Freshwater [~ 1 ppt]", 1}, {"Brackish water [~15 ppt]", 15}, {"Ocean water [~35 ppt]", 35}};
  std::optional<double> water;
  if (in.has("water")) {
    const auto w = kWater.find(in.text("water"));
    if (w == kWater.end()) throw ExampleInputError{"no water \"" + in.text("water") + "\""};
    water = O2CONTENT(float(numberOr(in, "T real", r.e.realT)), 1000.0f, float(w->second),
                      dissolvedO2Fraction(100.0f, 760.0f, 20.95f), false)
                .perLitre;
  }
  const bool litres = chosen(in, "flow unit", "L/min", "ml/min");
  const double flow = minimumFlowMlPerMin(r.rate, activityMultiplier(in.integer("activity")),
                                          in.number("maximum change"), water) /
                      (litres ? 1000.0 : 1.0);
  return {{"MR", result(float(r.rate * unitFactor(r.unit, r.massG)))}, {"flow", result(float(flow))}};
}

// Mixing Kinetics: the washout time of a chamber.
QV_HELP_EXAMPLE(washout) {
  const double t =
      washoutMinutes(fieldValue(in.text("volume")), fieldValue(in.text("flow")), in.integer("percentage"));
  return {{"time", std::isfinite(t) ? rt::PSstr(t) + " min" : std::string("**")}};
}

// Q10 Adjustment: the adjusted value, or the Q10 of two values.
QV_HELP_EXAMPLE(q10) {
  const double t1 = fieldValue(in.text("base temp")), t2 = fieldValue(in.text("adjusted temp"));
  const double v1 = fieldValue(in.text("base value"));
  auto text = [](double v) { return std::isfinite(v) ? rt::PSstr(v) : std::string("**"); };
  if (in.text("compute") == "Compute Adjusted Value")
    return {{"adjusted value", text(q10Adjusted(v1, t1, t2, fieldValue(in.text("Q10"))))}};
  return {{"Q10", text(q10Of(v1, fieldValue(in.text("adjusted value")), t1, t2))}};
}

// Closed System Respirometry.
QV_HELP_EXAMPLE(closed_system_calculator) {
  ClosedSystemInputs c;
  c.volume = float(in.number("volume"));
  c.temperature = float(in.number("temperature"));
  c.pressure = float(in.number("pressure"));
  c.humidity = float(in.number("humidity"));
  c.hours = float(in.number("hours"));
  c.minutes = float(in.number("minutes"));
  c.fio2 = float(in.number("FiO2"));
  c.fico2 = float(in.number("FiCO2"));
  c.dO2 = float(in.number("change in O2"));
  c.dCO2 = float(in.number("change in CO2"));
  c.rq = float(in.number("RQ"));
  const std::string& how = in.text("correction");
  if (how != "For VO₂, CO₂ is Absorbed" && how != "Use [CO₂]" && how != "Use RQ")
    throw ExampleInputError{"no correction \"" + how + "\""};
  const ClosedSystemResults r = ClosedSystemRespCalc(c, how == "For VO₂, CO₂ is Absorbed", how == "Use RQ");
  return {{"VO2", result(r.vo2)}, {"VO2 rate", result(r.vo2Rate)}, {"VCO2", result(r.vco2)},
          {"VCO2 rate", result(r.vco2Rate)}, {"STP volume", double(r.vstp)}};
}

// Vt, Vmin, Oxygen Extraction.
QV_HELP_EXAMPLE(ventilation) {
  VentilationInputs v;
  v.vo2 = float(in.number("VO2"));
  v.fio2 = float(in.number("inhaled O2"));
  v.bodyT = float(in.number("Tb"));
  v.airT = float(in.number("Ta"));
  v.pressure = float(in.number("pressure"));
  v.deltaP = float(in.number("delta-P"));
  v.rh = float(in.number("RH"));
  v.rhT = float(in.number("t,RH"));
  v.calVol = float(in.number("calibration volume"));
  v.calGain = float(in.number("calibration gain"));
  v.calDef = float(in.number("calibration volts"));
  v.sampGain = float(in.number("sample gain"));
  v.sampDef = float(in.number("sample volts"));
  v.frequency = float(in.number("frequency"));
  const VentilationResults r = VENTCALC(v);
  return {{"Vt", r.VtShown ? result(r.Vt) : "**"},       {"Vmin", r.VminShown ? result(r.Vmin) : "**"},
          {"EO2", r.EO2Shown ? result(r.EO2) : "**"},    {"kT", double(r.kT)},
          {"kP", double(r.kP)},                          {"Pc", double(r.Pc)},
          {"Pbs", double(r.Pbs)},                        {"Vt BTPS", r.VtShown ? result(r.VtBTPS) : "**"},
          {"Pt", double(r.Pt)},                          {"note", r.note}};
}

// Sunrise, Sunset, and Day Length.
QV_HELP_EXAMPLE(sun_cycle) {
  const float lat = float(in.number("latitude")) * (chosen(in, "north or south", "South", "North") ? -1.0f : 1.0f);
  const float lon = float(in.number("longitude")) * (chosen(in, "west or east", "East", "West") ? -1.0f : 1.0f);
  const SunDay d = SunriseCalc(lat, lon, in.integer("day of the year"), chosen(in, "daylight saving", "Yes", "No"));
  const SunTexts t = sunTexts(d, lat);
  return {{"sunrise", t.sunrise}, {"sunset", t.sunset},   {"daylight", t.daylight},
          {"noon", t.solarNoon},  {"day used", rt::PSstr(d.dayNumber)}};
}

// Day of the Year (and the sun cycle's date fields).
QV_HELP_EXAMPLE(day_of_year) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (in.text("month") == kMonths[m]) month = m + 1;
  if (!month) throw ExampleInputError{"no month \"" + in.text("month") + "\""};
  const auto n = dayOfYearOf(month, in.number("day"), in.number("year"));
  return {{"day of year", n ? std::to_string(*n) : std::string("**")}};
}

// The world map: the position of a pixel of the whole map, as the panel shows it.
QV_HELP_EXAMPLE(map_position) {
  const MapPosition p = mapPosition(MapView{}, in.integer("x"), in.integer("y"));
  return {{"latitude", latitudeText(p.latitude)}, {"longitude", longitudeText(p.longitude)}};
}

// The equations of the taxon popups as the window shows them in ml O2/min: a, b, the two
// temperatures and the Q10 an equation brings ("" where it brings none), by "popup.item".
QV_HELP_EXAMPLE(allometry_equations) {
  ExampleResults out;
  for (int popup = kMainTaxonPopup; popup <= kLastTaxonPopup; ++popup) {
    for (int item = 1; item <= 20; ++item) {
      const auto e = allometryEquation(popup, item);
      if (!e) continue;
      const std::string at = " " + std::to_string(popup) + "." + std::to_string(item);
      out["a" + at] = shown(e->a);
      out["b" + at] = std::string(e->b);
      out["Tbase" + at] = shown(e->baseT);
      out["Treal" + at] = shown(e->realT);
      out["Q10" + at] = e->q10 > 0 ? shown(e->q10) : std::string();
    }
  }
  return out;
}

// The units popup of the allometry window: each unit's factor from ml O2/min of the whole
// animal, before the division by the mass of a unit per mass, by item.
QV_HELP_EXAMPLE(allometry_units) {
  ExampleResults out;
  for (int unit = 1; unit <= kAllometryUnits; ++unit) {
    if (unit == 12 || unit == 22) continue;  // headings
    out["factor " + std::to_string(unit)] = unitFactorPerAnimal(unit);
    out["per mass " + std::to_string(unit)] = std::string(isPerMassUnit(unit) ? "/ M" : "");
  }
  return out;
}
