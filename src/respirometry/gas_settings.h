#pragma once
// The gas-exchange settings beyond those the dispatcher and start-up already know
// (respirometry/commands.h): the companion gas, the humidity correction and the water-loss
// compensation. They last for the run of the program.
#include <cstdint>

#include "respirometry/commands.h"

namespace qv {

// Companion gas: 0 constant RQ, 1 a rate channel, 2 a concentration channel.
extern int16_t UseVCO2, VCO2channel;

// "Are deflections positive-going?" answered for each gas's channel, by GasType (1 O2, 2 CO2,
// 3 water): a baseline-corrected O2 channel goes down with the animal while a CO2 channel goes
// up. The first window of a run opens on its gas's answer (prefsArray[kPrefPositiveDeflections] holds the run's), and
// a % companion channel is read with its own gas's answer.
extern int16_t PositiveDeflections[4];

// The gas whose configuration FlowMode holds (0 none yet), and each gas's own last mode (0
// none): a run of the other gas opens on the same set-up (flowModeCarried), not the same number.
extern int16_t FlowModeGas, LastFlowModeOf[3];
extern int16_t LastFlowRateChannelannelUsed;
// The companion channel last chosen for each gas it holds (1 O2, 2 CO2) and each way it is
// read (1 a rate, 2 a concentration, %), 0 none: a VCO2 run's %O2 list opens on the O2
// channel chosen before, never on the %CO2 channel a VO2 run chose.
extern int16_t LastCompanionChannel[3][3];

// Humidity: unit 0 none, 1 %RH, 2 dew point, 3 kPa, 4 ug/ml; the reading's channel (123 or
// 0: the constant compRH); the sensor temperature's channel (0: RHtemperature).
extern int16_t HumidityUnits, SensorCompRHunit, WaterDataChannel, RHtemperatureChannel;
extern float flowmeterTemperature, RHFactor, latent, FiH2O;

// Water loss: 1 O2 and CO2 channels, 2 O2 channel and RQ, 3 constant FeO2.
extern int16_t EWLO2CO2compensation, EWLOxygenChannel, EWLCO2channel;
extern float constantFeO2;

// Output factor of water loss, and the last result written.
extern float VH2OUnitFactor, tempFloat;
// The output-unit item of the gas-exchange window.
extern int16_t Item1;

// The start-up values of the settings above.
void ResetGasExchangeSettings();

}  // namespace qv
