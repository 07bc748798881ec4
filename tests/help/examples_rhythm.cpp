// Worked examples of the rhythm pages: the waveform's peaks and valleys, the periodicity test,
// stepped sampling and the FFT, each through the computation its window runs, with the texts
// the window shows.
#include <cmath>
#include <string>
#include <vector>

#include "core/fit_state.h"
#include "core/text_format.h"
#include "example_blocks.h"
#include "example_registry.h"
#include "rhythm/fft_spectrum.h"
#include "rhythm/periodicity.h"
#include "rhythm/stepped_sampling.h"
#include "rhythm/wave_shape.h"
#include "rhythm/waveform.h"
#include "runtime/numtext.h"
#include "stats/block_value_range.h"

using namespace qv;
using namespace helptest;

namespace {

// The units of the period popups by their words.
int periodUnit(const std::string& name) {
  const char* const names[] = {"Frequency [Hz]", "Frequency [mHz]", "Frequency [KHz]", "-",
                               "Period [millisec]", "Period [sec]", "Period [min]", "Period [hours]"};
  for (int u = 1; u <= 8; ++u)
    if (u != 4 && name == names[u - 1]) return u;
  throw ExampleInputError{"no unit \"" + name + "\""};
}

std::string formatted(double v) { return StringFormatter(float(v)); }

}  // namespace

// Peaks and valleys of a block: triggers typed (the levels the pointer picks), or "Default
// Triggers" (the block's extremes, the shape rule).
QV_HELP_EXAMPLE(waveform) {
  const ExampleBlock b = exampleBlock(in);
  WaveformInput w;
  w.x = exampleChannel(b.channel);
  w.first = b.begin;
  w.last = b.end;
  w.dt = exampleInterval();
  const std::string& method = in.text("method");
  if (method == "Default Triggers") {
    const ValueRange r = blockValueRange(w.x, b.begin, b.end);
    w.peakTrigger = r.min, w.valleyTrigger = r.max;
  } else {
    if (method != "Normal Method" && method != "Highest/Lowest 5") throw ExampleInputError{"no method \"" + method + "\""};
    w.method = method == "Normal Method" ? WaveMethod::Normal : WaveMethod::HighestLowest5;
    w.peakTrigger = float(in.number("peak trigger"));
    w.valleyTrigger = float(in.number("valley trigger"));
  }
  w.skip = in.has("skip") ? in.integer("skip") : 0;
  PeakTable table;
  const WaveformResult r = FindPeaksAndValleys(w, table);
  const PeriodInUnit p = periodInUnit(r.P, r.sd, periodUnit(in.text("unit")));
  ExampleResults out{{"peaks", double(r.nPeaks)},
                     {"valleys", double(r.nValleys)},
                     {"intervals", "(peak to peak) N =" + rt::PSstrLong(r.nPeaks - 1)},
                     {"period", formatted(p.value)},
                     {"period S.D.", formatted(p.spread) + p.suffix},
                     {"period C.V.", "C.V. = " + formatted(p.cv) + "%"},
                     {"amplitudes", std::string("Amplitude (peak to ") +
                                        (r.direction == kAmplitudeToPrior ? "prior" : "next") +
                                        " valley)   N =" + rt::PSstrLong(int64_t(r.dn))},
                     {"peak mean", formatted(r.peakMean())},
                     {"valley mean", formatted(r.valleyMean())}};
  if (r.dn > 0) out["amplitude"] = formatted(r.meanAmplitude());
  if (r.dn > 1) out["amplitude S.D."] = formatted(r.dxx);
  return out;
}

// The periodicity test of a block: lag and step in samples, K regressions.
QV_HELP_EXAMPLE(periodicity) {
  const ExampleBlock b = exampleBlock(in);
  const int32_t lag = lagOrStep(in.number("lag")), step = lagOrStep(in.number("step"));
  const int64_t limit = periodicityLimit(b.begin, b.end, lag, step);
  int32_t K = in.integer("K");
  if (limit < 1) throw ExampleInputError{"the block is too short for this lag and step"};
  if (K > limit) K = int32_t(limit);
  const auto r = periodicityRegressions(exampleChannel(b.channel), b.begin, b.end, lag, step, K, exampleInterval());
  const int32_t best = bestRegression(r);
  if (best < 0) return {{"K", double(K)}, {"period", std::string("none")}};
  const LagRegression& x = r[size_t(best)];
  const PeriodTest test = periodTest(x, K);
  ExampleResults out{{"K", double(K)},
                     {"period", periodText(double(x.interval), K)},
                     {"r2", rt::PSstr(x.r2)},
                     {"N", double(x.n)},
                     {"slope", double(x.slope)},
                     {"P", double(test.P)},
                     {"P over K", test.overK}};
  // Show Other Peaks with its threshold: the intervals listed, one after another.
  if (in.has("threshold")) {
    std::string list;
    for (const int32_t k : otherPeaks(r, peakThreshold(in.number("threshold")), maximumR2(r)))
      list += (list.empty() ? "" : "; ") + intervalText(double(r[size_t(k)].interval), " hours");
    out["other peaks"] = list;
  }
  // Regression k, as Show Other Peaks and the saved file give it.
  if (in.has("k")) {
    const int32_t k = in.integer("k");
    if (k < 1 || k > K) throw ExampleInputError{"no regression " + in.text("k")};
    const LagRegression& y = r[size_t(k - 1)];
    out["interval k"] = intervalText(double(y.interval), " hours");
    out["r2 k"] = rt::PSstr(y.r2);
    out["slope k"] = double(y.slope);
  }
  return out;
}

// Stepped sampling's table: end points and start point as the window's sample numbers, size
// and skip in seconds; the block at `position` steps from the start point.
QV_HELP_EXAMPLE(stepped_sampling) {
  const auto v = exampleChannel(in.integer("channel"));
  const auto l = steppedLayout(float(in.number("size")), float(in.number("skip")), exampleInterval(),
                               in.integer("left"), in.integer("start"), in.integer("right"), exampleCases());
  if (!l.error.empty()) return {{"refused", l.error}};
  const auto blocks = steppedBlocks(v, l.layout, in.integer("start"), exampleInterval(), {});
  ExampleResults out{{"blocks", double(blocks.size())}, {"before", double(l.layout.nBefore)},
                     {"after", double(l.layout.nAfter)}, {"step", double(l.layout.step)}};
  if (in.has("position")) {
    const int32_t at = in.integer("position") * l.layout.step;
    for (const SteppedBlock& s : blocks)
      if (s.position == at) {
        out["start block"] = double(s.start), out["end block"] = double(s.end), out["Dt"] = double(s.seconds);
        out["mean"] = double(s.mean), out["min"] = double(s.minimum), out["max"] = double(s.maximum);
        out["SD"] = double(s.sd);
      }
  }
  return out;
}

// The FFT of the first N samples of a channel (the box at the start of the recording): the
// largest element of the part first shown, and a chosen element, as the readout shows them.
QV_HELP_EXAMPLE(fft) {
  const auto v = exampleChannel(in.integer("channel"));
  const int32_t n = in.integer("N");
  if (n > exampleCases()) throw ExampleInputError{"the recording is shorter than N"};
  std::vector<float> work(v.begin(), v.begin() + n + 1);
  if (!fftMagnitudes(work, n)) throw ExampleInputError{"N is no power of two from 4"};
  const int unit = periodUnit(in.text("unit"));
  const int32_t shown = n / 4 - 1;
  int32_t best = 1;
  for (int32_t c = 1; c <= shown; ++c)
    if (work[size_t(c)] > work[size_t(best)]) best = c;
  ExampleResults out{{"largest element", double(best)},
                     {"largest magnitude", rt::PSstr(work[size_t(best)])},
                     {"largest at", rt::PSstr(fftInUnit(unit, fftElementFrequency(best, n, exampleInterval())))},
                     {"largest amplitude", rt::PSstr(fftHarmonicAmplitude(work, best))}};
  if (in.has("element")) {
    const int32_t c = in.integer("element");
    if (c < 1 || c > n) throw ExampleInputError{"no element " + in.text("element")};
    out["magnitude"] = rt::PSstr(work[size_t(c)]);
    out["at"] = rt::PSstr(fftInUnit(unit, fftElementFrequency(c, n, exampleInterval())));
    out["amplitude"] = rt::PSstr(fftHarmonicAmplitude(work, c));
  }
  return out;
}
