/*
 * Turns baseline points into case windows and a table of line segments. Markers of one character,
 * or points spaced by a period, give case numbers. Each case widens to a five-case window clipped
 * to the file, and fillLines fits each pair of neighbouring windows by regression into the later
 * record. Records start at index 1, and record 1 has no line. Periods typed in minutes are
 * converted to whole cases.
 */
#include "editing/baseline_points.h"

#include <algorithm>
#include <cmath>

namespace qv {

std::optional<CaseWindow> pointWindow(int32_t c, int32_t nCases) {
  // Widened in 64 bits so that c ± 2 cannot overflow. With 10 cases, c = 1 gives 1..3 and c = 12
  // gives 10..10, while c = 13 gives none.
  const int64_t first = std::max<int64_t>(int64_t(c) - 2, 1), last = std::min<int64_t>(int64_t(c) + 2, nCases);
  if (first > last) return std::nullopt;
  return CaseWindow{int32_t(first), int32_t(last)};
}

std::vector<int32_t> markerPointCases(std::span<const MarkerAt> markers, const std::string& macRomanText,
                                      int32_t shift, int32_t nCases) {
  std::vector<int32_t> cases;
  // Only a single byte can name a marker; markers are matched on the low byte of their code.
  if (macRomanText.size() != 1) return cases;
  const auto wanted = uint8_t(macRomanText[0]);
  for (const MarkerAt& m : markers) {
    if (uint8_t(m.code & 0xFF) != wanted) continue;
    const int64_t c = int64_t(m.caseNo) + shift;
    // Shifted cases at or past nCases are skipped, as are those below the int32_t range.
    if (c >= nCases || c < INT32_MIN) continue;
    if (pointWindow(int32_t(c), nCases)) cases.push_back(int32_t(c));
  }
  // Sorted and made unique, so two markers shifted onto the same case give one point.
  std::sort(cases.begin(), cases.end());
  cases.erase(std::unique(cases.begin(), cases.end()), cases.end());
  return cases;
}

int64_t periodPointCount(int32_t first, int32_t period, int32_t nCases) {
  if (period < 1 || first > nCases) return 0;
  return (int64_t(nCases) - first) / period + 1;
}

std::vector<int32_t> periodPointCases(int32_t first, int32_t period, int32_t nCases) {
  std::vector<int32_t> cases;
  if (period < 1 || first < 1) return cases;
  cases.reserve(size_t(periodPointCount(first, period, nCases)));
  // The points run first, first + period, and so on, up to nCases.
  for (int64_t c = first; c <= nCases; c += period) cases.push_back(int32_t(c));
  return cases;
}

int32_t shortestFittingPeriod(int32_t first, int32_t nCases) {
  // span / p + 1 points fit while span / p < kMaxBaselinePoints, that is p > span / kMaxBaselinePoints.
  const int64_t span = std::max<int64_t>(int64_t(nCases) - first, 0);
  return int32_t(span / kMaxBaselinePoints + 1);
}

int32_t periodOfMinutes(double minutes, double interval) {
  if (!std::isfinite(minutes) || !std::isfinite(interval) || minutes <= 0 || interval <= 0) return 0;
  // Both divisions are truncated, so a fractional interval never rounds the period up.
  const double d = std::trunc(std::trunc(minutes * 60) / interval);
  return d >= 1 && d <= 2e9 ? int32_t(d) : 0;
}

namespace {

void fillLines(std::span<const float> channel, std::span<BaselineRecord> table, int32_t n) {
  for (int32_t k = 2; k <= n; ++k) {
    const auto fit = baselineRegression(channel, int32_t(table[k - 1][1]), int32_t(table[k - 1][2]),
                                        int32_t(table[k][1]), int32_t(table[k][2]));
    // A failed fit leaves the segment flat at 0.
    table[k][3] = fit ? fit->line.a : 0.0f;
    table[k][4] = fit ? fit->line.b : 0.0f;
  }
}

}  // namespace

int32_t fillPointTable(std::span<const float> channel, std::span<const int32_t> cases,
                       std::span<BaselineRecord> table) {
  const int32_t nCases = int32_t(channel.size()) - 1;
  int32_t n = 0;
  for (int32_t c : cases) {
    const auto w = pointWindow(c, nCases);
    // Stops one short of the table's size, because index 0 is never used.
    if (!w || n + 1 >= int32_t(table.size())) continue;
    ++n;
    table[n] = {0, float(w->first), float(w->last), 0, 0, 0};
  }
  fillLines(channel, table, n);
  return n;
}

int32_t fillPickTable(std::span<const float> channel, std::span<const CaseWindow> picks,
                      std::span<BaselineRecord> table) {
  int32_t n = 0;
  for (const CaseWindow& p : picks) {
    if (n + 1 >= int32_t(table.size())) break;
    ++n;
    table[n] = {0, float(std::max(1, p.first)), float(p.last), 0, 0, 0};
  }
  fillLines(channel, table, n);
  return n;
}

BaselineLine typedLine(double start, double end, int32_t nCases) {
  // The slope is spread over the whole file: start 2 and end 5 over 100 cases give 0.03 per case.
  // With no cases the line is flat.
  return {float(start), nCases > 0 ? float((end - start) / nCases) : 0.0f};
}

}  // namespace qv
