// What a gas-exchange run says and what it computes, for every configuration: each equation
// page against the number (the formulas below are the pages' own, not the kernel's), and the
// configuration picture, the page, the humidity questions and the number against each other.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/core_files.h"
#include "core/filetable.h"
#include "core/respirometry_settings.h"
#include "core/text_format.h"
#include "plot/plot_state.h"
#include "respirometry/equation_viewer.h"
#include "respirometry/flow_system.h"
#include "respirometry/gas_kernel.h"
#include "respirometry/gas_settings.h"
#include "respirometry/stand_ins.h"
#include "runtime/files.h"
#include "runtime/scripted.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

// The page as a reader sees it: tags dropped, entities as their characters.
std::string plainPage(int16_t page) {
  const auto bytes = rt::readWholeFile(explanatoryTextPath(page));
  if (!bytes) return {};
  std::string text;
  bool tag = false;
  for (char ch : std::string(bytes->begin(), bytes->end())) {
    if (ch == '<') tag = true;
    else if (ch == '>') tag = false;
    else if (!tag) text += ch;
  }
  const std::pair<const char*, const char*> entities[] = {
      {"&times;", "\u00D7"}, {"&minus;", "\u2212"}, {"&Delta;", "\u0394"}, {"&deg;", "\u00B0"},
      {"&nbsp;", " "},       {"&amp;", "&"}};
  for (const auto& [entity, ch] : entities)
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
      text.replace(at, std::string(entity).size(), ch);
  return text;
}

std::string modeName(int16_t mode) { return mode > 5 ? "Mask Mode " + std::to_string(mode - 5) : "Mode " + std::to_string(mode); }

// One run's numbers in the pages' symbols. FR is the flow at STP; d the deflection (dO2 for VO2,
// dCO2 for VCO2) as a fraction; c the companion channel in the unit the page gives it (a rate in
// ml/min at STP, or a deflection as a fraction); C the FiCO2 typed, Ce the FiCO2 of the balance
// (0 when absorbed).
struct GasRun {
  double F = 100, k = 630.0 / 760 * 273.15 / 298.15, d = 0, O = 0.2095, C = 0.004, Ce = 0, RQ = 0.85, c = 0;
  bool absorbed() const { return Ce == 0; }
};

// The page's equation with FR at STP, before the unit factor.
using Formula = double (*)(const GasRun&, double FR);

struct PageCase {
  int16_t gas, companion, page;
  std::vector<int16_t> modes;
  const char* equation;            // as the page prints it
  std::vector<const char*> notes;  // the page's words for the terms of the formula
  Formula formula;
};

constexpr const char* kAbsorbed = "counts as 0 when all incurrent CO2 is absorbed";
constexpr const char* kScrubbedFrame = "as the O2 analyser reads them behind its CO2 scrubber";
constexpr const char* kFeCO2 = "FeCO2 = FiCO2 + \u0394CO2";
constexpr const char* kRateAtSTP = "in ml/min at STP as Compute";
constexpr const char* kK = "k = FiCO2 \u00D7 (1 \u2212 FeO2) / (1 \u2212 FiCO2)";
constexpr const char* kExact = "Exact: the dry-N2 balance of the set-up";

const std::vector<PageCase>& pageCases() {
  static const std::vector<PageCase> cases = {
      {1, 0, 146, {1, 6}, "VO2 = FR \u00D7 (1 \u2212 FiCO2) \u00D7 (FiO2 \u2212 FeO2) / (1 \u2212 FeO2)", {kExact, kScrubbedFrame, kAbsorbed},
       [](const GasRun& r, double FR) { return FR * (1 - r.Ce) * r.d / (1 - (r.O - r.d)); }},
      {1, 0, 147, {3}, "VO2 = FR \u00D7 (FiO2 \u2212 FeO2) / (1 \u2212 FiO2)", {kExact, kScrubbedFrame},
       [](const GasRun& r, double FR) { return FR * r.d / (1 - r.O); }},
      {1, 0, 148, {2}, "VO2 = FR \u00D7 (FiO2 \u2212 FeO2) / (1 \u2212 FeO2 \u00D7 (1 \u2212 RQ))", {kExact},
       [](const GasRun& r, double FR) { return FR * r.d / (1 - (r.O - r.d) * (1 - r.RQ)); }},
      {1, 0, 149, {4, 7, 9}, "VO2 = FR \u00D7 (FiO2 \u2212 FeO2) / (1 \u2212 FiO2 + RQ \u00D7 (FiO2 \u2212 FeO2) + k)",
       {kExact, kScrubbedFrame, kK},
       [](const GasRun& r, double FR) {
         const double k = r.Ce * (1 - (r.O - r.d)) / (1 - r.Ce);
         return FR * r.d / (1 - r.O + r.RQ * r.d + k);
       }},
      {1, 0, 156, {5, 8}, "VO2 = FR \u00D7 (FiO2 \u2212 FeO2) / (1 \u2212 FiO2 \u00D7 (1 \u2212 RQ))", {kExact},
       [](const GasRun& r, double FR) { return FR * r.d / (1 - r.O * (1 - r.RQ)); }},
      {1, 0, 157, {10}, "VO2 = FR \u00D7 (FiO2 \u2212 FeO2) / (1 \u2212 FiO2 \u00D7 (1 \u2212 RQ))", {kExact},
       [](const GasRun& r, double FR) { return FR * r.d / (1 - r.O * (1 - r.RQ)); }},
      {1, 1, 158, {2}, "VO2 = (FR \u00D7 (FiO2 \u2212 FeO2) \u2212 FeO2 \u00D7 VCO2) / (1 \u2212 FeO2)", {kExact, kRateAtSTP},
       [](const GasRun& r, double FR) {
         const double FeO2 = r.O - r.d;
         return (FR * r.d - FeO2 * r.c) / (1 - FeO2);
       }},
      {1, 1, 159, {4, 7, 9}, "VO2 = (FR \u2212 VCO2) \u00D7 (FiO2 \u2212 FeO2) / (1 \u2212 FiO2 + k)", {kExact, kScrubbedFrame, kK, kRateAtSTP},
       [](const GasRun& r, double FR) {
         const double k = r.Ce * (1 - (r.O - r.d)) / (1 - r.Ce);
         return (FR - r.c) * r.d / (1 - r.O + k);
       }},
      {1, 1, 160, {5, 8, 10}, "VO2 = (FR \u00D7 (FiO2 \u2212 FeO2) \u2212 FiO2 \u00D7 VCO2) / (1 \u2212 FiO2)", {kExact, kRateAtSTP},
       [](const GasRun& r, double FR) { return (FR * r.d - r.O * r.c) / (1 - r.O); }},
      {1, 2, 161, {2}, "VO2 = FR \u00D7 (\u0394O2 \u00D7 (1 \u2212 FeCO2) \u2212 FeO2 \u00D7 \u0394CO2) / (1 \u2212 FeO2 \u2212 FeCO2)",
       {kExact, kFeCO2, kAbsorbed},
       [](const GasRun& r, double FR) {
         const double FeO2 = r.O - r.d, FeCO2 = r.Ce + r.c;
         return FR * (r.d * (1 - FeCO2) - FeO2 * r.c) / (1 - FeO2 - FeCO2);
       }},
      {1, 2, 162, {4, 7, 9}, "VO2 = FR \u00D7 (FiO2 \u2212 FeO2) \u00D7 (1 \u2212 FeCO2) / (1 \u2212 FiO2)", {kExact, kScrubbedFrame, kFeCO2},
       [](const GasRun& r, double FR) { return FR * r.d * (1 - r.Ce - r.c) / (1 - r.O); }},
      {1, 2, 163, {5, 8, 10}, "VO2 = FR \u00D7 (\u0394O2 \u00D7 (1 \u2212 FiCO2) \u2212 FiO2 \u00D7 \u0394CO2) / (1 \u2212 FiO2 \u2212 FiCO2)",
       {kExact, kAbsorbed},
       [](const GasRun& r, double FR) { return FR * (r.d * (1 - r.Ce) - r.O * r.c) / (1 - r.O - r.Ce); }},
      {2, 0, 164, {1}, "VCO2 = FR \u00D7 \u0394CO2 / (1 \u2212 FeCO2 \u00D7 (1 \u2212 1/RQ))", {kExact, kFeCO2, kAbsorbed},
       [](const GasRun& r, double FR) { return FR * r.d / (1 - (r.Ce + r.d) * (1 - 1 / r.RQ)); }},
      {2, 0, 165, {2, 4, 6}, "VCO2 = FR \u00D7 \u0394CO2 / (1 \u2212 FiCO2 \u00D7 (1 \u2212 1/RQ))", {kExact, kAbsorbed},
       [](const GasRun& r, double FR) { return FR * r.d / (1 - r.Ce * (1 - 1 / r.RQ)); }},
      {2, 0, 166, {3, 7}, "VCO2 = FR \u00D7 \u0394CO2 / ((1 \u2212 FeCO2) \u00D7 (1 \u2212 FiCO2 \u00D7 (1 \u2212 1/RQ)))", {kExact, kFeCO2},
       [](const GasRun& r, double FR) { return FR * r.d / ((1 - r.Ce - r.d) * (1 - r.Ce * (1 - 1 / r.RQ))); }},
      {2, 0, 167, {8}, "VCO2 = FR \u00D7 \u0394CO2 / (1 \u2212 FiCO2 \u00D7 (1 \u2212 1/RQ))", {kExact, kAbsorbed},
       [](const GasRun& r, double FR) { return FR * r.d / (1 - r.Ce * (1 - 1 / r.RQ)); }},
      {2, 1, 168, {1}, "VCO2 = (FR \u00D7 \u0394CO2 \u2212 VO2 \u00D7 FeCO2) / (1 \u2212 FeCO2)", {kExact, kFeCO2, kRateAtSTP},
       [](const GasRun& r, double FR) {
         const double Fe = r.Ce + r.d;
         return (FR * r.d - r.c * Fe) / (1 - Fe);
       }},
      {2, 1, 169, {2, 4, 6, 8}, "VCO2 = (FR \u00D7 \u0394CO2 \u2212 FiCO2 \u00D7 VO2) / (1 \u2212 FiCO2)", {kExact, kAbsorbed, kRateAtSTP},
       [](const GasRun& r, double FR) { return (FR * r.d - r.Ce * r.c) / (1 - r.Ce); }},
      {2, 1, 170, {3, 7}, "VCO2 = (FR \u00D7 \u0394CO2 / (1 \u2212 FeCO2) \u2212 FiCO2 \u00D7 VO2) / (1 \u2212 FiCO2)", {kExact, kFeCO2, kRateAtSTP},
       [](const GasRun& r, double FR) { return (FR * r.d / (1 - (r.Ce + r.d)) - r.Ce * r.c) / (1 - r.Ce); }},
      {2, 2, 171, {3, 7},
       "VCO2 = FR \u00D7 (\u0394CO2 \u00D7 (1 \u2212 FiO2) \u2212 FiCO2 \u00D7 \u0394O2) / ((1 \u2212 FeCO2) \u00D7 (1 \u2212 FiO2 \u2212 FiCO2))",
       {kExact, kFeCO2},
       [](const GasRun& r, double FR) {
         return FR * (r.d * (1 - r.O) - r.Ce * r.c) / ((1 - r.Ce - r.d) * (1 - r.O - r.Ce));
       }},
      {2, 2, 172, {2, 4, 6, 8}, "VCO2 = FR \u00D7 (\u0394CO2 \u00D7 (1 \u2212 FiO2) \u2212 FiCO2 \u00D7 \u0394O2) / (1 \u2212 FiO2 \u2212 FiCO2)",
       {kExact, kAbsorbed},
       [](const GasRun& r, double FR) { return FR * (r.d * (1 - r.O) - r.Ce * r.c) / (1 - r.O - r.Ce); }},
      {2, 2, 173, {1}, "VCO2 = FR \u00D7 (\u0394CO2 \u00D7 (1 \u2212 FeO2) \u2212 FeCO2 \u00D7 \u0394O2) / (1 \u2212 FeO2 \u2212 FeCO2)",
       {kExact, kFeCO2},
       [](const GasRun& r, double FR) {
         const double FeO2 = r.O - r.c, FeCO2 = r.Ce + r.d;
         return FR * (r.d * (1 - FeO2) - FeCO2 * r.c) / (1 - FeO2 - FeCO2);
       }},
  };
  return cases;
}

const PageCase* caseOf(int16_t gas, int16_t companion, int16_t mode) {
  for (const PageCase& p : pageCases())
    if (p.gas == gas && p.companion == companion)
      for (int16_t m : p.modes)
        if (m == mode) return &p;
  return nullptr;
}

bool offered(int16_t gas, int16_t mode) { return gas == 1 || (mode != 5 && mode < 9); }

// The kernel's number for one case of a dry-air run, its flow read at the file's conditions.
float computed(int16_t gas, int16_t companion, int16_t mode, const GasRun& r) {
  GasKernelSettings s;
  s.gasType = gas, s.flowMode = mode, s.useVCO2 = companion;
  s.O = float(r.O), s.C = float(r.C), s.RQ = float(r.RQ), s.absorbCO2 = r.absorbed();
  s.flow = float(r.F), s.flowcon = float(r.k), s.stp = float(r.k);
  const std::vector<float> gasChannel(2, float(r.d * 100));
  const std::vector<float> companionChannel(2, float(companion == 2 ? r.c * 100 : r.c));
  std::vector<float> out(2);
  GasKernelInputs in;
  in.gas = gasChannel;
  if (companion != 0) in.companion = companionChannel;
  computeGasExchange(s, in, out);
  return out[1];
}

}  // namespace

TEST(EquationPages, EachPageShowsWhatIsComputedInEveryConfiguration) {
  // Every combination with a page has exactly one row, and that row is its page.
  for (int16_t gas = 1; gas <= 2; ++gas)
    for (int16_t u = 0; u <= 2; ++u)
      for (int16_t m = 1; m <= 10; ++m) {
        if (!offered(gas, m)) continue;
        const int16_t page = gasEquationPage(gas, u, m);
        const PageCase* row = caseOf(gas, u, m);
        if (page == 199) {
          EXPECT_EQ(row, nullptr) << gas << " " << u << " " << m;
          continue;
        }
        ASSERT_NE(row, nullptr) << "gas " << gas << " companion " << u << " mode " << m;
        EXPECT_EQ(row->page, page) << "gas " << gas << " companion " << u << " mode " << m;
      }
  for (const PageCase& p : pageCases()) {
    SCOPED_TRACE(testing::Message() << "page " << p.page);
    const std::string text = plainPage(p.page);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find(p.equation), std::string::npos) << p.equation << "\n" << text;
    for (const char* note : p.notes) EXPECT_NE(text.find(note), std::string::npos) << note << "\n" << text;
    EXPECT_EQ(text.find("divided by (1 \u2212 FiCO2)"), std::string::npos) << "no set-up divides by the room air's CO2 again";
    for (int16_t m : p.modes)
      for (bool absorbed : {true, false}) {
        GasRun r;
        r.Ce = absorbed ? 0 : r.C;
        r.d = p.gas == 1 ? 0.01 : 0.008;
        r.c = p.gas == 1 ? (p.companion == 1 ? 0.7 : 0.007) : (p.companion == 1 ? 0.9 : 0.009);
        const double want = p.formula(r, r.F * r.k);
        EXPECT_NEAR(computed(p.gas, p.companion, m, r), want, std::abs(want) * 2e-6)
            << modeName(m) << (absorbed ? ", CO2 absorbed" : ", CO2 not absorbed");
      }
  }
}

namespace {

// The humidity windows chain answered as for a constant 50 %RH at 20 C.
const char* const kChainAnswers[] = {"click 202", "click 1",   "click 123",    "type 101 50",
                                     "click 124", "click 123", "type 101 20", "click 124"};

class HumidityAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    coretest::makeFile(0, 2, 10);
    TheFileInUse = 0;
    ActiveChannel = 1;
    ResetGasExchangeSettings();
    realBP = 760.0f, RHtemperature = 37.5f, compRH = 20.0f;
  }
  void TearDown() override {
    rt::script::clear();
    FreeFileSlot(0);
    TheFileInUse = -1;
  }
};

struct Picture {
  int16_t kind;
  int height, rows, firstMode;
};

// What a configuration picture shows for the row of `mode`: the humidity sensor before the
// flow meter drawn solid (its data always asked for), dashed (asked for when the incurrent
// air is not dried), or none. Read from the window's pixels: the two fills are the sensor's own.
enum class Sensor { None, Always, WhenWet };

Sensor pictureShows(int16_t gas, int16_t mode) {
  const Picture pictures[] = {{kO2Chambers, 442, 5, 1}, {kCO2Chambers, 403, 4, 1}, {kO2Masks, 441, 5, 6},
                              {kCO2Masks, 346, 3, 6}};
  const Picture& p = pictures[(mode > 5 ? 2 : 0) + (gas == 2 ? 1 : 0)];
  buildFlowSystemWindow(p.kind, 0, 40, 590, int16_t(40 + p.height + 40));
  const double rowHeight = (p.height - 23 - 18 - 2) / double(p.rows);
  const int row = mode - p.firstMode;
  const int top = int(23 + rowHeight * row), bottom = int(23 + rowHeight * (row + 1) - 3);
  const rt::RGB solid{200 * 257, 240 * 257, 250 * 257}, dashed{236 * 257, 250 * 257, 226 * 257};
  int solidCount = 0, dashedCount = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < 460; ++x) {
      const rt::RGB c = rt::canvasPixel(6, x, y);
      solidCount += c == solid;
      dashedCount += c == dashed;
    }
  rt::closeWindow(6);
  EXPECT_FALSE(solidCount > 20 && dashedCount > 20) << "gas " << gas << " " << modeName(mode);
  return solidCount > 20 ? Sensor::Always : dashedCount > 20 ? Sensor::WhenWet : Sensor::None;
}

// What the pages of the configuration say: the "Dry flow (...)" line names the set-ups whose
// flow is corrected, "always" or "when the incurrent air is not dry".
Sensor pagesSay(int16_t gas, int16_t mode) {
  std::vector<Sensor> said;
  for (int16_t u = 0; u <= 2; ++u) {
    const int16_t page = gasEquationPage(gas, u, mode);
    if (page == 199) continue;
    const std::string text = plainPage(page);
    Sensor s = Sensor::None;
    const size_t open = text.find("Dry flow (");
    if (open != std::string::npos) {
      const std::string list = text.substr(open + 10, text.find("):", open) - open - 10) + "; ";
      for (size_t at = 0, end; (end = list.find("; ", at)) != std::string::npos; at = end + 2) {
        const std::string item = list.substr(at, end - at);
        const std::string name = modeName(mode);
        if (item == name + " always") s = Sensor::Always;
        if (item == name + " when the incurrent air is not dry") s = Sensor::WhenWet;
      }
    }
    said.push_back(s);
  }
  for (Sensor s : said) EXPECT_EQ(s, said.front()) << "the pages of gas " << gas << " " << modeName(mode) << " differ";
  return said.empty() ? Sensor::None : said.front();
}

// Whether choosing the configuration leads to the humidity questions.
bool chainAsks(int16_t gas, int16_t mode, bool dry) {
  GasType = gas, FlowMode = mode, DryAir = dry ? 1 : 0;
  rt::script::clear();
  qvtest::script({"click 6"});
  for (const char* a : kChainAnswers) qvtest::script({a});
  EXPECT_EQ(FLOWSYSTEM(), 0);
  const size_t left = rt::script::pendingCount();
  EXPECT_TRUE(left == 0 || left == std::size(kChainAnswers)) << left;
  rt::script::clear();
  return left == 0;
}

// Whether the computation corrects the flow with humidity data (50 %RH at 20 C).
bool numberCorrected(int16_t gas, int16_t mode, bool dry) {
  GasKernelSettings s;
  s.gasType = gas, s.flowMode = mode, s.dryAir = dry;
  s.compRH = 50.0f, s.RHtemperature = 20.0f;
  const std::vector<float> gasChannel(2, 0.8f);
  std::vector<float> without(2), with(2);
  GasKernelInputs in;
  in.gas = gasChannel;
  computeGasExchange(s, in, without);
  s.humidityUnits = 1;
  computeGasExchange(s, in, with);
  return with[1] != without[1];
}

}  // namespace

TEST_F(HumidityAgreement, ThePictureThePageTheQuestionAndTheNumberSayTheSame) {
  std::vector<std::string> corrected;
  for (int16_t gas = 1; gas <= 2; ++gas)
    for (int16_t m = 1; m <= 10; ++m) {
      if (!offered(gas, m)) continue;
      const Sensor picture = pictureShows(gas, m), page = pagesSay(gas, m);
      EXPECT_EQ(picture, page) << "gas " << gas << " " << modeName(m);
      for (bool dry : {true, false}) {
        SCOPED_TRACE(testing::Message() << "gas " << gas << " " << modeName(m) << (dry ? ", dry" : ", not dry"));
        const bool shown = picture == Sensor::Always || (picture == Sensor::WhenWet && !dry);
        const bool asked = chainAsks(gas, m, dry);
        const bool number = numberCorrected(gas, m, dry);
        EXPECT_EQ(asked, shown);
        EXPECT_EQ(number, shown);
        if (number) corrected.push_back((gas == 1 ? "VO2 " : "VCO2 ") + modeName(m) + (dry ? " dry" : " wet"));
      }
    }
  EXPECT_EQ(corrected, (std::vector<std::string>{"VO2 Mode 1 wet", "VO2 Mode 2 wet", "VO2 Mask Mode 4 dry",
                                                 "VO2 Mask Mode 4 wet", "VO2 Mask Mode 5 dry", "VO2 Mask Mode 5 wet",
                                                 "VCO2 Mode 1 wet", "VCO2 Mode 4 dry", "VCO2 Mode 4 wet",
                                                 "VCO2 Mask Mode 3 dry", "VCO2 Mask Mode 3 wet"}));
}
