/*
 * Writes the recordings the window walk opens: one in the program's binary format, built as an
 * in-memory data file with metadata, markers and a comment and then encoded by the format's binary
 * saver, and one as comma-separated text. Both go to disk through an atomic write, and any failure
 * ends the process with exit status 2.
 */
#include "window_fit/recordings.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "formats/binary_format.h"
#include "runtime/files.h"

namespace fit {

using namespace qv;

namespace {

[[noreturn]] void cannotWrite(const std::string& path) {
  std::cerr << "window_fit: cannot write " << path << "\n";
  std::exit(2);
}

}  // namespace

void writeRecording(const std::string& path, int channels) {
  DataFile f;
  f.nCases = kRecordingCases;
  f.nChannels = int16_t(channels);
  f.meta.info = {
      .interval = 1, .flow = 100, .flowTemperature = 20, .pressure = 760, .effectiveVolume = 1000, .bodyMass = 30};
  for (int c = 1; c <= channels; ++c) {
    SampleArray a = allocateSamples(kRecordingCases);
    a[0] = 0;
    // Index 0 is zeroed above and samples fill 1 to kRecordingCases; channel 1 stays within 20.7 ±
    // 0.2, channel 2 within 0.35 ± 0.25, and channel c from 3 on within 10c ± 3 (27 to 33 for
    // channel 3), each at its own frequency (c + 2) * 0.02.
    for (int32_t k = 1; k <= kRecordingCases; ++k) {
      const double wave = std::sin(k * (c + 2) * 0.02);
      a[k] = c == 1 ? float(20.7 + 0.2 * wave) : c == 2 ? float(0.35 + 0.25 * wave) : float(10 * c + 3 * wave);
    }
    f.channels[size_t(c)] = std::move(a);
    std::string label = c == 1   ? "Excurrent O2 analyser A, % dry"
                        : c == 2 ? "Excurrent CO2 analyser B, % wet"
                                 : "Chamber " + std::to_string(c) + " skin temperature, deg C";
    // Pads or cuts to exactly 30 characters: the O2 label is already 30, while "Chamber 12 skin
    // temperature, deg C" is 34 and loses its last four.
    label.resize(30, ' ');
    f.meta.labels[size_t(c)] = label;
    f.meta.variables[c][3] = 1;
  }
  // The markers sit at cases 100, 250 and 480, and their second values, 65 + k % 7, come to 67, 70
  // and 69.
  for (int32_t k : {100, 250, 480}) f.meta.markers.push_back({k, 65 + k % 7});
  f.meta.comment = "Respirometry run, two animals in series; baseline every 20 minutes.";
  std::vector<int16_t> all;
  for (int c = 1; c <= channels; ++c) all.push_back(int16_t(c));
  const BinarySaveResult r = saveFPBinary(viewOf(f), 0, kRecordingCases, all, "05/14/2024", "10:00:00");
  if (!r.ok() || !rt::writeFileAtomic(path, r.bytes)) cannotWrite(path);
}

void writeTextRecording(const std::string& path, int channels) {
  std::string t = "time";
  for (int c = 1; c <= channels; ++c) t += ",channel " + std::to_string(c);
  t += "\n";
  // 300 rows, each value being 20 + c + sin(0.05 k c), written by std::to_string with six
  // decimals.
  for (int32_t k = 1; k <= 300; ++k) {
    t += std::to_string(k);
    for (int c = 1; c <= channels; ++c) t += "," + std::to_string(20 + c + std::sin(k * 0.05 * c));
    t += "\n";
  }
  if (!rt::writeFileAtomic(path, t.data(), t.size())) cannotWrite(path);
}

}  // namespace fit
