// A sealed chamber simulated from its gas balance: the animal takes up O2 and gives off CO2
// at a known rate, the chamber's dry gas keeps its nitrogen, and the analysers read the dried
// gas. The interval scan's closed-chamber rate (its chamber described in the Constant Volume
// window) and the Closed System calculator must both give the true rates, and so each other's,
// for every way the CO2 is treated.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calculators/closed_system.h"
#include "output/stats_text.h"
#include "respirometry/constant_volume.h"

using namespace qv;

namespace {

struct Chamber {
  double volume, celsius, torr;  // ml, deg C, torr; dry air
  double minutes;
  double vo2Rate, rq;  // true rates: ml O2 / min at STP, and VCO2 / VO2
  bool absorbed;       // the CO2 given off (and that of the start) is taken out of the chamber
  double FiO2 = 0.2095, FiCO2 = 0.0004;
};

struct Readings {
  double dO2, dCO2;  // the fall of O2 and the rise of CO2 in the dried gas, fractions
  double FiCO2;      // CO2 of the dry gas at the start
};

// The chamber's dry gas at STP, the ml of O2 taken up and of CO2 given off, and what the
// analysers read after `minutes`.
Readings simulate(const Chamber& c) {
  const double n0 = c.volume * c.torr / 760.0 * 273.15 / (c.celsius + 273.15);
  const double vo2 = c.vo2Rate * c.minutes, vco2 = c.rq * vo2;
  const double fico2 = c.absorbed ? 0.0 : c.FiCO2;
  const double n1 = c.absorbed ? n0 - vo2 : n0 - vo2 + vco2;
  const double feo2 = (n0 * c.FiO2 - vo2) / n1;
  const double feco2 = c.absorbed ? 0.0 : (n0 * fico2 + vco2) / n1;
  return {c.FiO2 - feo2, feco2 - fico2, fico2};
}

ChamberDescription described(const Chamber& c) {
  return {float(c.volume), float(c.minutes), float(c.torr), float(c.celsius), 0.0f};
}

// The interval scan's mean (a change of %) shown as the chamber's rate.
double scanRate(const Chamber& c, const Readings& r, int16_t gas) {
  ClosedSystem s;
  s.gasType = gas, s.absorbCO2upstream = c.absorbed, s.FiO2 = float(c.FiO2 * 100.0);
  s.FiCO2 = float(r.FiCO2 * 100.0), s.RQ = float(c.rq), s.STPfactor = stpFactor(described(c));
  const auto q = closedSystemRate((gas == 1 ? r.dO2 : r.dCO2) * 100.0, s);
  EXPECT_TRUE(q.has_value());
  return q.value_or(NAN);
}

ClosedSystemResults calculator(const Chamber& c, const Readings& r, bool absorbed, bool useRQ) {
  ClosedSystemInputs in;
  in.volume = float(c.volume), in.temperature = float(c.celsius), in.pressure = float(c.torr), in.humidity = 0.0f;
  in.hours = 0.0f, in.minutes = float(c.minutes);
  in.fio2 = float(c.FiO2 * 100.0), in.fico2 = float(r.FiCO2 * 100.0);
  in.dO2 = float(r.dO2 * 100.0), in.dCO2 = float(r.dCO2 * 100.0), in.rq = float(c.rq);
  return ClosedSystemRespCalc(in, absorbed, useRQ);
}

void expectRate(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, want * 2e-6) << what;
}

}  // namespace

TEST(ClosedChamber, TheScanAndTheCalculatorGiveTheTrueRatesForEveryTreatmentOfCO2) {
  for (bool absorbed : {true, false})
    for (double rq : {0.7, 0.85, 1.0})
      for (const Chamber& base : {Chamber{1000, 0, 760, 10, 0.8, 0, false}, Chamber{2500, 25, 630, 45, 2.5, 0, false},
                                 Chamber{500, 37, 700, 5, 10.0, 0, false}}) {
        Chamber c = base;
        c.rq = rq, c.absorbed = absorbed;
        const Readings r = simulate(c);
        const std::string what = std::string(absorbed ? "absorbed" : "not absorbed") + ", RQ " + std::to_string(rq) +
                                 ", " + std::to_string(c.volume) + " ml at " + std::to_string(c.torr) + " torr";
        const double scanO2 = scanRate(c, r, 1);
        expectRate(scanO2, c.vo2Rate, "scan VO2, " + what);
        if (absorbed) {
          const ClosedSystemResults calc = calculator(c, r, true, false);
          expectRate(calc.vo2Rate, c.vo2Rate, "calculator, CO2 absorbed, " + what);
          expectRate(calc.vo2Rate, scanO2, "calculator and scan, CO2 absorbed, " + what);
          continue;
        }
        const ClosedSystemResults fromRQ = calculator(c, r, false, true);
        expectRate(fromRQ.vo2Rate, c.vo2Rate, "calculator, Use RQ, " + what);
        expectRate(fromRQ.vo2Rate, scanO2, "calculator and scan, Use RQ, " + what);
        const ClosedSystemResults measured = calculator(c, r, false, false);
        expectRate(measured.vo2Rate, c.vo2Rate, "calculator, Use [CO2], " + what);
        expectRate(measured.vco2Rate, c.rq * c.vo2Rate, "calculator VCO2, Use [CO2], " + what);
        expectRate(fromRQ.vco2Rate, c.rq * c.vo2Rate, "calculator VCO2, Use RQ, " + what);
        expectRate(scanRate(c, r, 2), c.rq * c.vo2Rate, "scan VCO2, " + what);
        // Without an O2 reading the calculator takes the RQ for the CO2 as the scan does.
        Readings co2Only = r;
        co2Only.dO2 = 0.0;
        expectRate(calculator(c, co2Only, false, true).vco2Rate, c.rq * c.vo2Rate, "calculator VCO2 from RQ, " + what);
      }
}

TEST(ClosedChamber, ScanAndCalculatorTakeTheSameDryGasOutOfAHumidChamber) {
  ChamberDescription d{1000.0f, 10.0f, 630.0f, 25.0f, 50.0f};
  ClosedSystemInputs in;
  in.volume = 1000.0f, in.temperature = 25.0f, in.pressure = 630.0f, in.humidity = 50.0f;
  in.hours = 0.0f, in.minutes = 10.0f;
  const ClosedSystemResults r = ClosedSystemRespCalc(in, true, false);
  EXPECT_NEAR(r.vstp, stpFactor(d) * 10.0f, r.vstp * 1e-6);
  // 0.5 x 23.76 torr of water at 25 C out of 630 torr, the rest at 0 C and 760 torr.
  EXPECT_NEAR(r.vstp, 1000.0 * (630.0 - 0.5 * 23.756) / 760.0 * 273.15 / 298.15, 0.02);
}
