// Gas exchange against the physics of each flow set-up: recordings made from the exact dry-N2
// balance of the set-up as its configuration picture draws it, and every result, replayed as a
// script step of the program, brought back from STP must be the true rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/core_files.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/stub_log.h"
#include "plot/plot_state.h"
#include "respirometry/commands.h"
#include "respirometry/gas_settings.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

// Where the flow meter sits: on the incurrent air (push), on the dried excurrent air with its
// CO2 (pull), or behind a CO2 scrubber on the excurrent air (pull).
enum class Meter { Incurrent, Excurrent, BehindCO2Scrubber };

struct Arrangement {
  int16_t gas, mode;
  Meter meter;
  bool o2Scrubbed;  // the O2 analyser reads the sample after its CO2 was taken out
  bool companions;  // a companion gas (rate or %) is offered besides the RQ
};

// As the configuration pictures draw them.
const Arrangement kSetUps[] = {
    {1, 1, Meter::Incurrent, true, false},         {1, 2, Meter::Incurrent, false, true},
    {1, 3, Meter::BehindCO2Scrubber, true, false}, {1, 4, Meter::Excurrent, true, true},
    {1, 5, Meter::Excurrent, false, true},         {1, 6, Meter::Incurrent, true, false},
    {1, 7, Meter::Excurrent, true, true},          {1, 8, Meter::Excurrent, false, true},
    {1, 9, Meter::Excurrent, true, true},          {1, 10, Meter::Excurrent, false, true},
    {2, 1, Meter::Incurrent, false, true},         {2, 2, Meter::Excurrent, false, true},
    {2, 3, Meter::BehindCO2Scrubber, false, true}, {2, 4, Meter::Excurrent, false, true},
    {2, 6, Meter::Excurrent, false, true},         {2, 7, Meter::BehindCO2Scrubber, false, true},
    {2, 8, Meter::Excurrent, false, true},
};

std::string nameOf(int16_t gas, int16_t mode) {
  return std::string(gas == 1 ? "VO2 " : "VCO2 ") +
         (mode > 5 ? "Mask Mode " + std::to_string(mode - 5) : "Mode " + std::to_string(mode));
}

// The animal and the incurrent air: dry incurrent flow (ml/min at the meter's pressure and
// temperature), its O2 and CO2 fractions, VO2 (same units) and the RQ.
struct Truth {
  double FRi = 500, Oi = 0.2095, Ci = 0, VO2 = 1, RQ = 0.85;
};

// What the instruments read: deflections in %, each analyser in its own frame, and the flow at
// each place a meter can sit.
struct Recording {
  double o2Plain, o2Scrubbed, co2;   // FiO2 - FeO2; the same behind a CO2 scrubber; FeCO2 - FiCO2
  double FiO2Plain, FiO2Scrubbed;    // the O2 analyser's baseline in each frame, %
  double flowIn, flowOut, flowScrubbed;
};

Recording simulate(const Truth& t) {
  const double VCO2 = t.RQ * t.VO2;
  const double FRe = t.FRi - t.VO2 + VCO2;  // N2 passes unchanged
  const double FeO2 = (t.FRi * t.Oi - t.VO2) / FRe, FeCO2 = (t.FRi * t.Ci + VCO2) / FRe;
  Recording r;
  r.FiO2Plain = 100 * t.Oi;
  r.FiO2Scrubbed = 100 * t.Oi / (1 - t.Ci);
  r.o2Plain = 100 * (t.Oi - FeO2);
  r.o2Scrubbed = r.FiO2Scrubbed - 100 * FeO2 / (1 - FeCO2);
  r.co2 = 100 * (FeCO2 - t.Ci);
  r.flowIn = t.FRi;
  r.flowOut = FRe;
  r.flowScrubbed = FRe * (1 - FeCO2);
  return r;
}

double flowAt(const Recording& r, Meter m) {
  return m == Meter::Incurrent ? r.flowIn : m == Meter::Excurrent ? r.flowOut : r.flowScrubbed;
}

// Channels of the test file: the three analysers, the flow at the set-up's meter, the
// companion's working copy and the gas's working copy (replay writes over its gas channel).
enum Channel : int16_t { kO2Plain = 1, kO2Scrubbed, kCO2, kFlow, kCompanion, kGas, kChannels = kGas };

// One replayed step of Compute VO2 or VCO2: the gas channel's answer to "Are deflections
// positive-going?" and, for a step of the present layout, the % companion's (-1: a step of the
// layout before, which holds none).
struct Step {
  int16_t gas = 1, mode = 1, companion = 0, gasChannel = kGas, companionChannel = 0, unit = 1;
  double FiO2 = 20.95, FiCO2 = 0.038;
  bool absorbed = true, instantaneous = false;
  double RQ = 0.85;
  int positive = 1, companionPositive = -1;
};

class GasBalance : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::resetRuntime();
    setNotBuiltRecorder([](const std::string&) {});
    ResetGasExchangeSettings();
    prefsArray[kPrefGasNewChannel] = 0, prefsArray[kPrefRecordEdits] = 0, prefsArray[kPrefFlowLitres] = 0;
    RecordSCRIPT = RunScript = 0;
    ScriptCOUNT = 0;
    std::memset(ScriptSequenceArray, 0, sizeof ScriptSequenceArray);
  }
  void TearDown() override {
    setNotBuiltRecorder(nullptr);
    FreeFileSlot(0);
    TheFileInUse = -1;
    autoscript = ScriptRunOnce = 0;
  }
  // A file of `cases` cases at B torr and T deg C, its sample interval 1 s and effective
  // volume 1200 ml.
  static void makeFile(int32_t cases, double torr, double celsius) {
    coretest::makeFile(0, kChannels, cases);
    TheFileInUse = 0;
    ActiveChannel = 1;
    recording(0).info = {.interval = 1,
                         .flow = 500,
                         .flowTemperature = float(celsius),
                         .pressure = float(torr),
                         .effectiveVolume = 1200,
                         .bodyMass = 30};
    const char* labels[] = {"", "O2 %", "O2 scrubbed %", "CO2 %", "Flow", "companion", "gas"};
    for (int c = 1; c <= kChannels; ++c) SetChannelLabel(0, c, labels[c]);
  }
  static void fill(int16_t channel, double value) {
    for (int32_t k = 0; k <= nCases[0]; ++k) PutDatum(0, channel, k, float(value));
  }
  static void copy(int16_t from, int16_t to) {
    for (int32_t k = 0; k <= nCases[0]; ++k) PutDatum(0, to, k, GetDatum(0, from, k));
  }
  // Writes the step as the program records it and replays it.
  static void replay(const Step& s) {
    float* w = ScriptSequenceArray[1];
    std::memset(w, 0, sizeof ScriptSequenceArray[1]);
    w[1] = float(7 + s.gas), w[3] = 1;
    w[4] = s.unit, w[5] = kFlow, w[7] = 0, w[8] = s.instantaneous ? 1 : 0, w[9] = s.mode;
    w[11] = 1, w[12] = 1, w[13] = 0, w[14] = s.absorbed ? 1 : 0, w[15] = float(s.RQ), w[16] = 760;
    w[17] = float(s.FiO2 * 0.01), w[18] = float(s.FiCO2 * 0.01), w[19] = 2501.2f, w[20] = 20, w[21] = s.unit;
    w[22] = s.gasChannel, w[23] = s.companion, w[24] = s.companionChannel, w[25] = float(s.positive);
    if (s.companionPositive >= 0) w[3] = 3, w[2] = float(s.companionPositive);
    GasType = s.gas;
    autoscript = ScriptRunOnce = 1;
    ScriptStepFailed = 0;
    GASEXCHANGE(1);
    autoscript = ScriptRunOnce = 0;
    EXPECT_EQ(ScriptStepFailed, 0) << ScriptFailureText;
  }
};

double stpOf(double torr, double celsius) { return torr / 760 * 273.15 / (celsius + 273.15); }

// The deflection channel and the analyser's baseline that a run of the set-up reads.
int16_t gasChannelOf(const Arrangement& u) { return u.gas == 2 ? kCO2 : u.o2Scrubbed ? kO2Scrubbed : kO2Plain; }
double typedFiO2(const Arrangement& u, const Recording& r) { return u.gas == 1 && u.o2Scrubbed ? r.FiO2Scrubbed : r.FiO2Plain; }

// The run of the other gas, with the true RQ, that makes a rate companion from the same
// recording: the set-up whose meter sits where this one's does (VCO2 behind a CO2 scrubber
// takes its VO2 from an O2 analyser behind that scrubber, Mode 3).
Arrangement companionRunOf(const Arrangement& u) {
  if (u.gas == 1) return u.meter == Meter::Incurrent ? kSetUps[10] : u.meter == Meter::Excurrent ? kSetUps[11] : kSetUps[12];
  return u.meter == Meter::Incurrent ? kSetUps[1] : u.meter == Meter::Excurrent ? kSetUps[4] : kSetUps[2];
}

}  // namespace

TEST_F(GasBalance, EverySetUpAndCompanionGivesTheTrueRate) {
  struct File {
    double torr, celsius;
    int16_t companionUnit;  // the unit the companion run writes its channel in
  };
  const File files[] = {{760, 0, 1}, {630, 25, 3}};
  std::vector<std::string> wrong;
  int checked = 0;
  for (const File& file : files) {
    makeFile(2, file.torr, file.celsius);
    const double stp = stpOf(file.torr, file.celsius);
    for (double Ci : {0.0, 0.001})
      for (double RQ : {0.7, 0.85, 1.0})
        for (double VO2 : {0.5, 2.5, 10.0}) {
          Truth t;
          t.Ci = Ci, t.RQ = RQ, t.VO2 = VO2;
          const Recording r = simulate(t);
          fill(kO2Plain, r.o2Plain), fill(kO2Scrubbed, r.o2Scrubbed), fill(kCO2, r.co2);
          for (const Arrangement& u : kSetUps)
            for (int16_t companion = 0; companion <= (u.companions ? 2 : 0); ++companion) {
              Step s;
              s.gas = u.gas, s.mode = u.mode, s.companion = companion, s.RQ = RQ;
              s.FiO2 = typedFiO2(u, r);
              s.absorbed = Ci == 0;
              s.FiCO2 = Ci == 0 ? 0.038 : 100 * Ci;  // typed as it stood when it was absorbed
              fill(kFlow, flowAt(r, u.meter));
              if (companion == 1) {
                const Arrangement c = companionRunOf(u);
                Step made = s;
                made.gas = c.gas, made.mode = c.mode, made.companion = 0, made.unit = file.companionUnit;
                made.FiO2 = typedFiO2(c, r), made.gasChannel = kCompanion;
                copy(gasChannelOf(c), kCompanion);
                fill(kFlow, flowAt(r, c.meter));
                replay(made);
                fill(kFlow, flowAt(r, u.meter));
                s.companionChannel = kCompanion;
              } else if (companion == 2) {
                s.companionChannel = u.gas == 1 ? kCO2 : kO2Plain;
              }
              copy(gasChannelOf(u), kGas);
              replay(s);
              const double want = u.gas == 1 ? VO2 : RQ * VO2;
              const double got = double(GetDatum(0, kGas, 1)) / stp;
              ++checked;
              if (!(std::abs(got - want) <= 2e-6 * want))
                wrong.push_back(nameOf(u.gas, u.mode) + (companion == 0 ? ", RQ " : companion == 1 ? ", rate, RQ " : ", %, RQ ") +
                                std::to_string(RQ) + ", VO2 " + std::to_string(VO2) + ", FiCO2 " + std::to_string(Ci) +
                                ", " + std::to_string(int(file.torr)) + " torr: " + std::to_string(got) + " for " +
                                std::to_string(want));
            }
        }
  }
  EXPECT_EQ(checked, 2 * 2 * 3 * 3 * (3 * 1 + 14 * 3));
  std::string list;
  for (size_t i = 0; i < wrong.size() && i < 40; ++i) list += "\n  " + wrong[i];
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << checked << " results are not the true rate:" << list;
}

// The channels as the pages tell the user to prepare them: each analyser's baseline subtracted,
// so the O2 channel reads FeO2 - FiO2 (down with the animal, answered No) and the CO2 channel
// FeCO2 - FiCO2 (up, answered Yes). The same two channels give the mass balance as VO2's gas and
// VCO2's % companion, and as VCO2's gas and VO2's % companion, in every set-up that takes a
// companion, pushed and pulled in turn: each % companion is read with its own gas's answer.
TEST_F(GasBalance, PreparedChannelsGiveTheBalanceAsGasAndAsCompanion) {
  std::vector<std::string> wrong;
  int checked = 0;
  makeFile(2, 760, 0);
  for (double Ci : {0.0, 0.001})
    for (double RQ : {0.7, 0.85, 1.0})
      for (double VO2 : {1.2, 5.0}) {
        Truth t;
        t.Ci = Ci, t.RQ = RQ, t.VO2 = VO2, t.FRi = 200;
        const Recording r = simulate(t);
        // The O2 channels hold the prepared (negative) deflections here.
        fill(kO2Plain, -r.o2Plain), fill(kO2Scrubbed, -r.o2Scrubbed), fill(kCO2, r.co2);
        for (const Arrangement& u : kSetUps) {
          if (!u.companions) continue;
          Step s;
          s.gas = u.gas, s.mode = u.mode, s.companion = 2, s.RQ = RQ;
          s.FiO2 = typedFiO2(u, r);
          s.absorbed = Ci == 0;
          s.FiCO2 = Ci == 0 ? 0.038 : 100 * Ci;
          s.positive = u.gas == 1 ? 0 : 1;
          s.companionPositive = u.gas == 1 ? 1 : 0;
          s.companionChannel = u.gas == 1 ? kCO2 : kO2Plain;
          fill(kFlow, flowAt(r, u.meter));
          copy(gasChannelOf(u), kGas);
          replay(s);
          const double want = u.gas == 1 ? VO2 : RQ * VO2;
          const double got = GetDatum(0, kGas, 1);
          ++checked;
          if (!(std::abs(got - want) <= 2e-6 * want))
            wrong.push_back(nameOf(u.gas, u.mode) + ", RQ " + std::to_string(RQ) + ", VO2 " + std::to_string(VO2) +
                            ", FiCO2 " + std::to_string(Ci) + ": " + std::to_string(got) + " for " + std::to_string(want));
        }
      }
  EXPECT_EQ(checked, 2 * 3 * 2 * 14);
  std::string list;
  for (size_t i = 0; i < wrong.size() && i < 40; ++i) list += "\n  " + wrong[i];
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << checked << " results miss the balance:" << list;
}

// The constant-RQ equation of a set-up is its rate-companion equation with the companion's
// rate held at RQ times (or 1/RQ times) the result: over random recordings, with and without the
// Instantaneous correction, both give the same numbers.
TEST_F(GasBalance, TheConstantRQResultIsTheRateResultFedItsOwnCompanion) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int32_t n = 60;
  std::vector<std::string> wrong;
  for (bool instantaneous : {false, true})
    for (double Ci : {0.0, 0.0008})
      for (const Arrangement& u : kSetUps) {
        if (!u.companions) continue;
        makeFile(n, 630 + 130 * unit(random), 30 * unit(random));
        const double RQ = 0.7 + 0.3 * unit(random);
        // Smooth deflections and flows, as a washed-out chamber gives them.
        const double level = 0.2 + 1.5 * unit(random), flow = 200 + 600 * unit(random);
        for (int32_t k = 0; k <= n; ++k) {
          PutDatum(0, kGas, k, float(level * (1 + 0.3 * std::sin(0.2 * k)) + 0.002 * unit(random)));
          PutDatum(0, kFlow, k, float(flow * (1 + 0.05 * std::cos(0.1 * k))));
        }
        copy(kGas, kO2Plain);  // the deflection as recorded, kept
        Step s;
        s.gas = u.gas, s.mode = u.mode, s.RQ = RQ, s.instantaneous = instantaneous;
        s.absorbed = Ci == 0, s.FiCO2 = Ci == 0 ? 0.038 : 100 * Ci;
        s.FiO2 = 20.95 + unit(random) - 0.5;
        replay(s);
        std::vector<float> fromRQ(size_t(n) + 1);
        for (int32_t k = 0; k <= n; ++k) {
          fromRQ[size_t(k)] = GetDatum(0, kGas, k);
          const double other = u.gas == 1 ? RQ * fromRQ[size_t(k)] : fromRQ[size_t(k)] / RQ;
          PutDatum(0, kCompanion, k, float(other));
        }
        SetChannelLabel(0, kCompanion, u.gas == 1 ? "VCO2; ml/min" : "VO2; ml/min");
        copy(kO2Plain, kGas);
        s.companion = 1, s.companionChannel = kCompanion;
        replay(s);
        for (int32_t k = 1; k <= n; ++k) {
          const double want = fromRQ[size_t(k)], got = GetDatum(0, kGas, k);
          if (!(std::abs(got - want) <= 2e-6 * std::abs(want) + 1e-9))
            wrong.push_back(nameOf(u.gas, u.mode) + (instantaneous ? " instantaneous" : " standard") + ", FiCO2 " +
                            std::to_string(Ci) + ", case " + std::to_string(k) + ": " + std::to_string(got) +
                            " for " + std::to_string(want));
        }
      }
  std::string list;
  for (size_t i = 0; i < wrong.size() && i < 40; ++i) list += "\n  " + wrong[i];
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " cases differ:" << list;
}

namespace {

// A well-mixed chamber of volume V whose animal steps from one VO2 to another at a sample
// time, at a constant RQ. The chamber's dry gas keeps its amount, so the excurrent flow is
// FRe = FRi - VO2 + VCO2, and each fraction follows V dF/dt = FRi Fi - FRe F - (its uptake);
// with the rates constant after the step that is a first-order washout with the rate FRe / V,
// solved exactly: F(t) = Fss + (F0 - Fss) exp(-FRe t / V). The meter holds its flow (a pump
// that pulls FRe, or a push of FRi).
struct SteppedChamber {
  double V = 1200, meterFlow = 500, Oi = 0.2095, Ci = 0, RQ = 0.85, before = 2, after = 6;
  Meter meter = Meter::Excurrent;
  int32_t stepCase = 40;  // the rate changes at this case's time (1 s a case)

  struct Fractions {
    double O2, CO2;
  };
  double excurrentFlow(double vo2) const {
    return meter == Meter::Incurrent ? meterFlow - vo2 * (1 - RQ) : meterFlow;
  }
  Fractions steady(double vo2) const {
    const double FRe = excurrentFlow(vo2), FRi = FRe + vo2 * (1 - RQ);
    return {(FRi * Oi - vo2) / FRe, (FRi * Ci + RQ * vo2) / FRe};
  }
  Fractions at(int32_t k) const {
    const Fractions from = steady(before), to = steady(after);
    if (k <= stepCase) return from;
    const double e = std::exp(-excurrentFlow(after) * (k - stepCase) / 60.0 / V);
    return {to.O2 + (from.O2 - to.O2) * e, to.CO2 + (from.CO2 - to.CO2) * e};
  }
  // The rate over the interval that ends at case k.
  double vo2(int32_t k) const { return k <= stepCase ? before : after; }
};

}  // namespace

// The Instantaneous correction against a chamber whose washout is solved exactly: after a
// step of the animal's rate, every set-up and companion must give the rate of each interval.
// Where the analysers and the meter see the excurrent air with its CO2 the washout is the
// correction's own first-order one and the result is exact; with the meter on the incurrent
// air the air washes out at FRe, not at the metered FRi, and the result is within 0.25 % (RQ
// 0.7 to 1, 2 to 6 ml/min at 500 ml/min), as the equation pages say. A %CO2 or %O2 companion
// washes out as the deflection does, so it is corrected the same way.
TEST_F(GasBalance, InstantaneousFollowsAStepOfAnExactlyWashedOutChamber) {
  struct Row {
    int16_t gas, mode;
    double bound;
  };
  const Row rows[] = {{1, 5, 1e-4}, {1, 8, 1e-4}, {1, 10, 1e-4}, {2, 2, 1e-4}, {2, 4, 1e-4},
                      {2, 6, 1e-4}, {2, 8, 1e-4}, {1, 2, 2.5e-3}, {2, 1, 2.5e-3}};
  const int32_t n = 200;
  std::vector<std::string> wrong;
  int checked = 0;
  makeFile(n, 760, 0);
  recording(0).info.effectiveVolume = 1200;
  for (const Row& row : rows) {
    const Arrangement& u = *std::find_if(std::begin(kSetUps), std::end(kSetUps),
                                         [&](const Arrangement& a) { return a.gas == row.gas && a.mode == row.mode; });
    for (double Ci : {0.0, 0.001})
      for (double RQ : {0.7, 1.0})
        for (bool rising : {true, false}) {
          SteppedChamber c;
          c.meter = u.meter, c.Ci = Ci, c.RQ = RQ;
          if (!rising) std::swap(c.before, c.after);
          for (int32_t k = 0; k <= n; ++k) {
            const SteppedChamber::Fractions f = c.at(k);
            PutDatum(0, kO2Plain, k, float(100 * (c.Oi - f.O2)));
            PutDatum(0, kCO2, k, float(100 * (f.CO2 - Ci)));
            PutDatum(0, kFlow, k, float(c.meterFlow));
          }
          for (int16_t companion = 0; companion <= 2; ++companion) {
            Step s;
            s.gas = u.gas, s.mode = u.mode, s.companion = companion, s.RQ = RQ, s.instantaneous = true;
            s.FiO2 = 100 * c.Oi, s.absorbed = Ci == 0, s.FiCO2 = Ci == 0 ? 0.038 : 100 * Ci;
            if (companion == 1) {
              // The other gas's rate, by its own Instantaneous run with the RQ, where its meter
              // sits as this one's does.
              Step made = s;
              made.gas = u.gas == 1 ? 2 : 1, made.companion = 0, made.gasChannel = kCompanion;
              made.mode = u.gas == 1 ? (u.meter == Meter::Incurrent ? 1 : 2) : (u.meter == Meter::Incurrent ? 2 : 5);
              copy(made.gas == 1 ? kO2Plain : kCO2, kCompanion);
              replay(made);
              s.companionChannel = kCompanion;
            } else if (companion == 2) {
              s.companionChannel = u.gas == 1 ? kCO2 : kO2Plain;
            }
            copy(u.gas == 1 ? kO2Plain : kCO2, kGas);
            replay(s);
            for (int32_t k = 2; k <= n; ++k) {
              const double want = (u.gas == 1 ? 1 : RQ) * c.vo2(k), got = GetDatum(0, kGas, k);
              ++checked;
              if (!(std::abs(got - want) <= row.bound * want))
                wrong.push_back(nameOf(u.gas, u.mode) + (companion == 0 ? ", RQ " : companion == 1 ? ", rate, RQ " : ", %, RQ ") +
                                std::to_string(RQ) + ", FiCO2 " + std::to_string(Ci) + (rising ? ", rising" : ", falling") +
                                ", case " + std::to_string(k) + ": " + std::to_string(got) + " for " + std::to_string(want));
            }
          }
        }
  }
  EXPECT_EQ(checked, 9 * 2 * 2 * 2 * 3 * (n - 1));
  std::string list;
  for (size_t i = 0; i < wrong.size() && i < 40; ++i) list += "\n  " + wrong[i];
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << checked << " results miss the chamber's rate:" << list;
}
