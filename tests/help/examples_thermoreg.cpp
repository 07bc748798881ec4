// Worked examples of the thermoregulatory cost pages: a short climate typed case by case (time
// of day, shade and sun Ta, wind), one animal or the rows of a species table, and the options
// as the options window words them. Options left out are as that window first shows them.
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "example_registry.h"
#include "runtime/numtext.h"
#include "thermoreg/species_table.h"
#include "thermoreg/treg_model.h"
#include "thermoreg/treg_texts.h"

using namespace qv;
using namespace helptest;

namespace {

double numberOr(const ExampleInputs& in, const std::string& name, double otherwise) {
  return in.has(name) ? in.number(name) : otherwise;
}

bool yesOr(const ExampleInputs& in, const std::string& name, bool otherwise) {
  if (!in.has(name)) return otherwise;
  const std::string& t = in.text(name);
  if (t == "Yes") return true;
  if (t == "No") return false;
  throw ExampleInputError{"\"" + name + "\" must be Yes or No, not \"" + t + "\""};
}

std::vector<float> listOf(const ExampleInputs& in, const std::string& name) {
  std::vector<float> v{0.0f};  // entry 0 is no case
  std::stringstream items(in.text(name));
  for (std::string item; std::getline(items, item, ';');) {
    const size_t at = item.find_first_not_of(' ');
    // "M" marks a missing value as the file holds it: 0 or -9999 by the options.
    v.push_back(at != std::string::npos && item[at] == 'M' ? NAN : std::stof(item));
  }
  return v;
}

TregSettings settingsOf(const ExampleInputs& in) {
  TregSettings s;
  s.variableTb = yesOr(in, "Variable Tb", true);
  s.tbChange = float(numberOr(in, "warmer when active", 2));
  s.tbMax = float(numberOr(in, "max", 44));
  s.variableConductance = yesOr(in, "Variable Conductance", true);
  s.conductanceFactor = float(numberOr(in, "Higher in Active Phase", 1.4));
  s.canUseTorpor = s.useTorpor = yesOr(in, "Use Torpor When Inactive", true);
  s.minTorporTb = float(numberOr(in, "Minimum Tb", 12));
  s.torporEntry = float(numberOr(in, "Entry, arousal time", 2));
  s.torporQ10 = float(numberOr(in, "Torpor Q10", 2.2));
  s.torporStartLag = float(numberOr(in, "Torpor Start Lag", 0));
  s.torporEndLag = float(numberOr(in, "Torpor End Lag", 0));
  if (in.has("Active During")) {
    if (in.text("Active During") != "Day" && in.text("Active During") != "Night")
      throw ExampleInputError{"\"Active During\" is Day or Night"};
    s.dayActive = in.text("Active During") == "Day";
  }
  s.dawn = float(numberOr(in, "Dawn is at", 6));
  s.dusk = float(numberOr(in, "Dusk is at", 18));
  s.replacementTb = yesOr(in, "If Tb Is Missing", true);
  s.defaultTb = float(numberOr(in, "Set Tb To", 37));
  s.zeroIsMissing = yesOr(in, "Zero Values = Missing", true);
  s.sunAllowed = yesOr(in, "Use Sunlight if Available", true);
  s.activeTimeMean = yesOr(in, "Show Active Time Mean Only", false);
  s.maxAverageDays = float(numberOr(in, "maximum averaging interval", 1));
  s.windUsed = in.has("wind");
  s.shelteredWhenInactive = yesOr(in, "Sheltered", true);
  s.rejectMissingShade = yesOr(in, "Reject if shade Ta is missing", true);
  s.rejectMissingSun = yesOr(in, "Reject if sun Ta is missing", true);
  s.rejectMissingWind = yesOr(in, "Reject if wind speed is missing", true);
  return s;
}

// The climate as a file would hold it: a missing value is the options' marker.
struct Climate {
  std::vector<float> time, shade, sun, wind;
  int32_t n = 0;
  TregChannels channels() const { return {shade, sun, time, {}, wind}; }
};

Climate climateOf(const ExampleInputs& in, const TregSettings& s) {
  Climate c{listOf(in, "time"), listOf(in, "shade Ta"), listOf(in, "sun Ta"), {}, 0};
  if (s.windUsed) c.wind = listOf(in, "wind");
  c.n = int32_t(c.time.size()) - 1;
  for (auto* v : {&c.shade, &c.sun, &c.wind}) {
    if (!v->empty() && int32_t(v->size()) - 1 != c.n) throw ExampleInputError{"the climate's lists differ in length"};
    for (float& x : *v)
      if (std::isnan(x)) x = s.zeroIsMissing ? 0.0f : -9999.0f;
  }
  return c;
}

float bmrWatts(const ExampleInputs& in, double typed) {
  const bool watts = in.has("BMR units") && in.text("BMR units") == "watts";
  return watts ? float(typed) : float(typed) * kWattsPerMlO2;
}

}  // namespace

// The cost window: one animal over the typed climate, its costs case by case and the summary.
QV_HELP_EXAMPLE(treg_costs) {
  const TregSettings s = settingsOf(in);
  const Climate c = climateOf(in, s);
  TregAnimal a;
  a.bmr = bmrWatts(in, in.number("BMR"));
  a.tb = float(in.number("body temp."));
  a.c = float(in.number("C"));
  a.lct = float(in.number("LCT"));
  a.mass = s.windUsed ? float(in.number("mass")) : 0.0f;
  std::vector<float> costs(size_t(c.n) + 1);
  const TregResult r = tregRun(c.channels(), c.n, in.number("interval"), a, s, costs);
  using namespace tregfield;
  const auto t = tregSummaryTexts(r, a.bmr, s.canUseTorpor && s.useTorpor, s.activeTimeMean);
  ExampleResults out{{"mean", t.at(kMean)},         {"mean ml", t.at(kMeanMl)},     {"mean X BMR", t.at(kMeanXBMR)},
                     {"max", t.at(kHighest)},       {"max X BMR", t.at(kHighestXBMR)}, {"at BMR", t.at(kAtBMR)},
                     {"not BMR", t.at(kOffBMR)},    {"not BMR X", t.at(kOffBMRX)}, {"6 h", t.at(kBest6)},
                     {"6 h X", t.at(kBest6X)},      {"12 h", t.at(kBest12)},       {"12 h X", t.at(kBest12X)},
                     {"day", t.at(kBestDay)},       {"day X", t.at(kBestDayX)},    {"torpor", t.at(kTorpor)},
                     {"torpor X", t.at(kTorporX)},  {"torpor time", t.at(kTorporTime)},
                     {"accepted", double(r.cases)}, {"rejected", double(r.rejected)}};
  for (int32_t k = 1; k <= c.n; ++k) out["cost " + std::to_string(k)] = double(costs[size_t(k)]);
  return out;
}

// Read .csv File & Save Results: the rows of a species table over the typed climate, each with
// its own animal, torpor, activity and sun access, and the result cells the file gets.
QV_HELP_EXAMPLE(treg_species) {
  const TregSettings base = settingsOf(in);
  const Climate c = climateOf(in, base);
  // Columns: 1 species, 2 use sun?, 3 Tb, 4 C, 5 LCT, 6 BMR, 7 torpor?, 8 min. Tb, 9 diurnal?, 10 mass.
  SpeciesTable table;
  table.names = {"species", "sun", "Tb", "C", "LCT", "BMR", "torpor", "min Tb", "diurnal", "mass"};
  const int rows = in.integer("rows");
  for (int k = 1; k <= rows; ++k) {
    const std::string n = " " + std::to_string(k);
    auto cell = [&](const char* name) { return in.has(name + n) ? in.text(name + n) : std::string(); };
    table.rows.push_back({cell("species"), cell("use sun?"), cell("Tb"), cell("C"), cell("LCT"), cell("BMR"),
                          cell("torpor?"), cell("min. Tb"), cell("diurnal?"), cell("mass")});
  }
  const SpeciesRoles roles{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
  const bool watts = in.has("BMR units") && in.text("BMR units") == "watts";
  const TregCases cases = tregPrepare(c.channels(), c.n, in.number("interval"), base);
  ExampleResults out;
  static const char* const kCells[kSpeciesResults] = {
      "mean",    "X BMR",       "highest", "highest X", "6 h",    "6 h X",    "12 h",    "12 h X",
      "day",     "day X",       "% at BMR", "not BMR",  "not BMR X", "torpor", "torpor X", "% in torpor"};
  for (int k = 1; k <= rows; ++k) {
    const SpeciesRow r = speciesRow(table, size_t(k - 1), roles, watts, base.windUsed, false);
    TregSettings s = base;
    s.useTorpor = r.useTorpor, s.dayActive = r.dayActive;
    s.minTorporTb = r.minTorporTb.value_or(base.minTorporTb);
    std::array<std::string, kSpeciesResults> cells{};
    if (r.computed) {
      std::vector<float> costs(size_t(c.n) + 1);
      const TregResult t = tregCompute(cases, r.animal, s, costs);
      cells = speciesResultCells(t, r.animal.bmr, s.canUseTorpor && s.useTorpor, s.activeTimeMean);
    }
    for (int j = 0; j < kSpeciesResults; ++j) out[std::string(kCells[j]) + " " + std::to_string(k)] = cells[size_t(j)];
  }
  return out;
}
