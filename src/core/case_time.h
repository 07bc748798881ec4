#pragma once
// The time of a sample after the file's start. A file keeps its sample interval as a float,
// whose binary value misses the decimal interval a person set by parts in 10^8 (0.01 s is
// 0.0099999998 s): counted that way, the sample taken at midnight after two minutes at 100 Hz
// lies 3 us before it and reads 23:59:59, hour 24.000000 and the day before. A sample's time
// is counted with the decimal the float stands for, and to the microsecond, so that the
// plot's readout, the clocks, hours and dates of every row and file agree on it.

namespace qv {

// The shortest decimal that reads back as the same float (0.01 for 0.0099999998f); an interval
// that is no float value stays as it is.
double decimalInterval(double interval);

// Seconds rounded to the microsecond (as they stand past a billion seconds, or when no number).
double toMicrosecond(double seconds);

// Seconds from the file's start to stored case `kase` at a `decimal` interval already made by
// decimalInterval (a loop over the cases makes it once).
double secondsAt(double kase, double decimal);

// Seconds from the file's start to stored case `kase` at `interval` seconds a sample (to the
// microsecond at intervals of ten microseconds and more).
double caseSeconds(double kase, double interval);

}  // namespace qv
