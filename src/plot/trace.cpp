#include "plot/trace.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

#include "runtime/checked_whole.h"
#include "runtime/float_lanes.h"
#include "runtime/parallel_runs.h"

namespace qv::plot {

namespace {

bool finite(float v) { return std::fabs(v) <= FLT_MAX; }

int toPixel(double v) { return rt::pixelOf(v); }

// The first case from `from` to `last` holding each of the values lo and hi (as compared: -0
// and +0 are equal), both present there. Eight cases at a time until both are found.
void firstCasesOf(const float* d, int32_t from, int32_t last, float lo, float hi, Column& c) {
  using namespace lanes;
  c.lo = c.hi = -1;
  int32_t i = from;
  const F8 flo = splat8(lo), fhi = splat8(hi);
  for (; int64_t(i) + 7 <= last; i += 8) {
    const F8 v = load8(d + i);
    if (!any((v == flo) | (v == fhi))) continue;
    for (int32_t j = i; j < i + 8; ++j) {
      if (c.lo < 0 && d[j] == lo) c.lo = j;
      if (c.hi < 0 && d[j] == hi) c.hi = j;
    }
    if (c.lo >= 0 && c.hi >= 0) return;
  }
  for (; i <= last; ++i) {
    if (c.lo < 0 && d[i] == lo) c.lo = i;
    if (c.hi < 0 && d[i] == hi) c.hi = i;
  }
}

// A column's finite cases: the first and last, the count, and the first case holding the
// lowest and the highest value (the extremes case by case with strictly lower or higher values
// taking over). The extremes' values come from eight lanes, then their first cases from a
// second look at the column, which is still in cache.
Column scanColumn(const float* d, int32_t a, int32_t b) {
  using namespace lanes;
  Column c;
  int32_t first = a, last = b;
  while (first <= b && !finite(d[first])) ++first;
  if (first > b) return c;
  while (!finite(d[last])) --last;
  c.first = first, c.last = last;
  float mn = d[first], mx = d[first];
  int64_t count = 1;
  int32_t k = first + 1;
  if (last - k >= 31) {
    // Most columns hold no gap: their extremes are the lanes' plain ones, and every case
    // counts. A value that is not finite times 0 is a NaN, whose exponent bits the marks keep;
    // a column that has one is taken again case by case.
    F8 lo = splat8(mn), hi = splat8(mx);
    I8 marks = {};
    int32_t i = k;
    for (; int64_t(i) + 7 <= last; i += 8) {
      const F8 v = load8(d + i);
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
      marks |= I8(v * 0.0f);
    }
    constexpr int32_t kExponent = 0x7F800000;
    if (!any((marks & kExponent) == kExponent)) {
      for (int l = 0; l < 8; ++l) {
        if (lo[l] < mn) mn = lo[l];
        if (hi[l] > mx) mx = hi[l];
      }
      count += i - k;
      k = i;
    }
  }
  for (; k <= last; ++k) {
    const float v = d[k];
    if (!finite(v)) continue;
    ++count;
    if (v < mn) mn = v;
    if (v > mx) mx = v;
  }
  c.finite = count;
  firstCasesOf(d, first, last, mn, mx, c);
  return c;
}

// The last k (from k) whose x = x0 + k * p lies in the same pixel column as k's.
int64_t lastInColumn(double x0, double p, int64_t k, int64_t kMax) {
  const double col = std::floor(x0 + k * p);
  int64_t e = int64_t(std::ceil((col + 1 - x0) / p)) - 1;
  e = std::clamp<int64_t>(e, k, kMax);
  while (e > k && std::floor(x0 + e * p) > col) --e;
  while (e < kMax && std::floor(x0 + (e + 1) * p) <= col) ++e;
  return e;
}

// The cases (k, from 1) of one pixel column.
struct ColumnCases {
  int64_t from = 0, to = 0;
};

// The pixel columns of cases 1..n of a trace, in order.
std::vector<ColumnCases> columnCases(const TraceInput& in, int64_t n) {
  std::vector<ColumnCases> out;
  out.reserve(size_t(std::min<int64_t>(n, int64_t(n * in.pixelsPerCase) + 2)));
  for (int64_t k = 1; k <= n;) {
    const int64_t e = lastInColumn(in.x0, in.pixelsPerCase, k, n);
    out.push_back({k, e});
    k = e + 1;
  }
  return out;
}

// Column arrays given back by the scopes that held them, kept for the next scan. A redraw of 40
// strips would otherwise take some 3 MB of fresh memory each time, and the first touch of fresh
// pages (on a virtual machine above all) cost more than the threads' scan of the samples.
std::mutex gSpareMutex;
std::vector<std::vector<Column>> gSpare;
constexpr size_t kMostSpare = 2 * 40;

std::vector<Column> spareColumns() {
  std::lock_guard lock(gSpareMutex);
  if (gSpare.empty()) return {};
  std::vector<Column> v = std::move(gSpare.back());
  gSpare.pop_back();
  return v;
}

void keepSpare(std::vector<Column>&& v) {
  if (v.capacity() == 0) return;
  v.clear();
  std::lock_guard lock(gSpareMutex);
  if (gSpare.size() < kMostSpare) gSpare.push_back(std::move(v));
}

// Runs of neighbouring columns of about this many cases are what the threads take in turn; a
// scan of fewer cases in all stays on this thread.
constexpr int64_t kCasesPerRun = int64_t(1) << 16;
constexpr int64_t kThreadsFrom = int64_t(1) << 18;

// The columns of each trace (cases 1..n[t] of inputs[t]) that hold a finite case, in order.
std::vector<std::vector<Column>> scanTraces(std::span<const TraceInput> inputs, std::span<const int64_t> n) {
  struct Run {
    size_t trace, first, last;  // columns first..last - 1
  };
  // Traces placed alike (the strips of one file) share their columns' cases.
  std::vector<std::vector<ColumnCases>> placings;
  std::vector<size_t> placing(inputs.size());
  std::vector<std::vector<Column>> scanned(inputs.size());
  std::vector<Run> runs;
  int64_t total = 0;
  for (size_t t = 0; t < inputs.size(); ++t) {
    size_t p = 0;
    while (p < t && !(inputs[p].x0 == inputs[t].x0 && inputs[p].pixelsPerCase == inputs[t].pixelsPerCase &&
                      n[p] == n[t]))
      ++p;
    if (p == t) {
      placing[t] = placings.size();
      placings.push_back(columnCases(inputs[t], n[t]));
    } else {
      placing[t] = placing[p];
    }
    const std::vector<ColumnCases>& cases = placings[placing[t]];
    scanned[t] = spareColumns();
    scanned[t].resize(cases.size());
    for (size_t c = 0; c < cases.size();) {
      const size_t first = c;
      int64_t held = 0;
      while (c < cases.size() && (c == first || held < kCasesPerRun)) held += cases[c].to - cases[c].from + 1, ++c;
      runs.push_back({t, first, c});
      total += held;
    }
  }
  const unsigned threads = total < kThreadsFrom ? 1 : rt::threadsForRuns(runs.size());
  rt::forEachRun(runs.size(), threads, [&](size_t r) {
    const Run& run = runs[r];
    const TraceInput& in = inputs[run.trace];
    for (size_t c = run.first; c < run.last; ++c) {
      const ColumnCases& k = placings[placing[run.trace]][c];
      scanned[run.trace][c] = scanColumn(in.samples, int32_t(in.first + k.from - 1), int32_t(in.first + k.to - 1));
    }
  });
  for (std::vector<Column>& columns : scanned) std::erase_if(columns, [](const Column& c) { return c.empty(); });
  return scanned;
}

// The innermost live reuse scope, and the columns scanned ahead for scopes still to come.
const ColumnReuse* gReuse = nullptr;
const ColumnPrescan* gPrescan = nullptr;

// The columns a reuse scope holds for this input, if any.
const ColumnReuse* reuseFor(const TraceInput& in) {
  return gReuse && gReuse->covers(in) ? gReuse : nullptr;
}

bool sameCases(const TraceInput& a, const TraceInput& b) {
  return a.samples == b.samples && a.first == b.first && a.last == b.last && a.x0 == b.x0 &&
         a.pixelsPerCase == b.pixelsPerCase;
}

bool scannedByColumns(const TraceInput& in) {
  return in.samples && in.last >= in.first && in.pixelsPerCase > 0 && in.pixelsPerCase < 0.5;
}

// Hands visit(column) each pixel column of cases 1..n (case first + k - 1) that holds a finite
// case, in order: from a reuse scope that scanned the same input, else scanned here.
template <class Visit>
void forEachColumn(const TraceInput& in, int64_t n, Visit&& visit) {
  if (const ColumnReuse* r = reuseFor(in)) {
    for (const Column& c : r->columns()) visit(c);
    return;
  }
  const std::vector<std::vector<Column>> scanned = scanTraces({&in, 1}, {&n, 1});
  for (const Column& c : scanned[0]) visit(c);
}

}  // namespace

double traceY(const TraceInput& in, float v) {
  double value = v;
  if (in.clip && value > in.clipValue) value = in.clipValue;
  double y = in.baseY - value * in.yScale;
  if (in.clip) y = std::clamp(y, in.clipTop, in.clipBottom);
  return std::clamp(y, -kFarPixel, kFarPixel);
}

bool polylinePoints(const TraceInput& in, std::vector<PointD>& out) {
  out.clear();
  if (!in.samples || in.last < in.first || !(in.pixelsPerCase > 0)) return false;
  const float* d = in.samples;
  const int64_t n = int64_t(in.last) - in.first + 1;
  const double p = in.pixelsPerCase, x0 = in.x0;
  auto xOf = [&](int64_t k) { return std::clamp(x0 + k * p, -kFarPixel, kFarPixel); };
  if (p >= 0.5) {
    out.reserve(size_t(n));
    for (int64_t k = 1; k <= n; ++k) {
      const float v = d[in.first + k - 1];
      if (finite(v)) out.push_back({xOf(k), traceY(in, v)});
    }
    return false;
  }
  // More cases than half-pixels: a column's first, lowest, highest and last case in the
  // order they come give the same pixels as every case of the column.
  out.reserve(size_t(std::min<int64_t>(n, int64_t(4 * (n * p + 2)))));
  forEachColumn(in, n, [&](const Column& c) {
    int32_t idx[4] = {c.first, std::min(c.lo, c.hi), std::max(c.lo, c.hi), c.last};
    int32_t prev = -1;
    for (int32_t i : idx) {
      if (i == prev) continue;
      prev = i;
      out.push_back({xOf(int64_t(i) - in.first + 1), traceY(in, d[i])});
    }
  });
  return true;
}

void integerTrace(const TraceInput& in, int columnWidth, IntegerTrace& out) {
  out.segments.clear();
  out.line = false;
  if (!in.samples || in.last < in.first || !(in.pixelsPerCase > 0)) return;
  const float* d = in.samples;
  const int64_t cases = int64_t(in.last) - in.first;
  int64_t span = int64_t(std::trunc(std::min(cases * in.pixelsPerCase, 1e12)));
  if (span <= 0) span = std::max(columnWidth, 1);
  const int64_t perColumn = cases / span;
  const int64_t n = cases + 1;
  const double p = in.pixelsPerCase, x0 = in.x0;
  auto xOf = [&](int64_t k) { return toPixel(x0 + k * p); };
  auto yOf = [&](float v) { return toPixel(traceY(in, v)); };

  if (perColumn < 2) {
    out.line = true;
    bool have = false;
    int px = 0, py = 0;
    for (int64_t k = 1; k <= n; ++k) {
      const float v = d[in.first + k - 1];
      if (!finite(v)) continue;
      const int x = xOf(k), y = yOf(v);
      if (have) out.segments.push_back({px, py, x, y});
      else out.segments.push_back({x, y, x, y});
      have = true;
      px = x, py = y;
    }
    return;
  }

  // One bar per column from its lowest to its highest y; where two bars do not overlap, a
  // join from the end of the one before (a pixel left) to the near end of this one.
  bool havePrev = false;
  int prevTop = 0, prevBottom = 0;
  forEachColumn(in, n, [&](const Column& c) {
    const int x = xOf(c.first - in.first + 1);
    const int yHi = yOf(d[c.hi]), yLo = yOf(d[c.lo]);
    const int top = std::min(yHi, yLo), bottom = std::max(yHi, yLo);
    if (havePrev && (top > prevBottom || bottom < prevTop)) {
      if (top > prevBottom) out.segments.push_back({x - 1, prevBottom, x, top});
      else out.segments.push_back({x - 1, prevTop, x, bottom});
    }
    out.segments.push_back({x, yLo, x, yHi});
    havePrev = true;
    prevTop = top, prevBottom = bottom;
    out.lastColumnLow = bottom;
  });
}

void histogramBars(const TraceInput& in, double scaleLow, double scaleHigh, HistogramBars& out) {
  out.bars.clear();
  out.width = std::max(1, int(std::clamp(std::trunc(in.pixelsPerCase), 1.0, 1000.0)));
  if (scaleLow < 0 && scaleHigh > 0) out.start = toPixel(std::clamp(in.baseY, -kFarPixel, kFarPixel));
  else if (scaleLow >= 0) out.start = toPixel(in.clipBottom);
  else out.start = toPixel(in.clipTop + 1);
  if (!in.samples || in.last < in.first || !(in.pixelsPerCase > 0)) return;
  const float* d = in.samples;
  const int64_t n = int64_t(in.last) - in.first + 1;
  const double p = in.pixelsPerCase, x0 = in.x0;
  const int start = out.start;
  if (p >= 0.5) {
    for (int64_t k = 1; k <= n; ++k) {
      const float v = d[in.first + k - 1];
      if (!finite(v)) continue;
      const int x = toPixel(x0 + k * p);
      out.bars.push_back({x, start, x, toPixel(traceY(in, v))});
    }
    return;
  }
  // Per column the bar reaches the value farthest from the bars' start.
  forEachColumn(in, n, [&](const Column& c) {
    const int yHi = toPixel(traceY(in, d[c.hi])), yLo = toPixel(traceY(in, d[c.lo]));
    const int y = std::abs(yHi - start) >= std::abs(yLo - start) ? yHi : yLo;
    const int x = toPixel(x0 + (c.first - in.first + 1) * p);
    out.bars.push_back({x, start, x, y});
  });
}

double traceLineWidth(int64_t n, bool isBlock) {
  if (n < 3000) return 1.5;
  if (isBlock) return 1.25;
  return n < 20000 ? 1.0 : 0.7;
}

ColorF lineCodeColor(int code, bool light, ColorF blockColor) {
  switch (code) {
    case 0: return {1, 1, 1};
    case 1: return light ? ColorF{0.7, 0.7, 1} : ColorF{1, 1, 0};
    case 2: return {0, 0.5, 0};
    case 4: return {0, 0, 1};
    case 6: return {1, 0, 0};
    case 20: return {0.6, 0.6, 0.6};
    case 21: return blockColor;
    default: return {0, 0, 0};
  }
}

void dashByColumns(const std::vector<PointD>& in, std::vector<std::vector<PointD>>& pieces) {
  pieces.clear();
  auto on = [](double x) {
    double m = std::fmod(std::floor(x), 5.0);
    if (m < 0) m += 5;
    return m < 2;
  };
  std::vector<PointD> cur;
  auto flush = [&] {
    if (cur.size() >= 2) pieces.push_back(cur);
    cur.clear();
  };
  std::vector<double> cuts;
  for (size_t i = 1; i < in.size(); ++i) {
    const PointD a = in[i - 1], b = in[i];
    // Cut the segment where it crosses the dash edges 5k and 5k + 2.
    cuts.assign({0.0, 1.0});
    const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
    if (hi > lo && hi - lo < 1e6) {
      for (double e = std::floor(lo / 5) * 5; e < hi; e += 5)
        for (double edge : {e, e + 2})
          if (edge > lo && edge < hi) cuts.push_back((edge - a.x) / (b.x - a.x));
      std::sort(cuts.begin(), cuts.end());
    }
    for (size_t c = 1; c < cuts.size(); ++c) {
      const double t0 = cuts[c - 1], t1 = cuts[c];
      const PointD p0{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
      const PointD p1{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
      if (!on((p0.x + p1.x) / 2)) {
        flush();
        continue;
      }
      if (cur.empty()) cur.push_back(p0);
      cur.push_back(p1);
    }
  }
  flush();
}

ColumnReuse::ColumnReuse(const TraceInput& in) : in_(in) {
  if (!scannedByColumns(in)) return;
  if (gPrescan && gPrescan->take(in, columns_)) {
    scanned_ = true;
  } else {
    const int64_t n = int64_t(in.last) - in.first + 1;
    columns_ = scanTraces({&in, 1}, {&n, 1})[0];
    scanned_ = true;
  }
  previous_ = gReuse;
  gReuse = this;
}

ColumnReuse::~ColumnReuse() {
  if (gReuse == this) gReuse = previous_;
  keepSpare(std::move(columns_));
}

bool ColumnReuse::covers(const TraceInput& in) const { return scanned_ && sameCases(in, in_); }

ColumnPrescan::ColumnPrescan(std::span<const TraceInput> inputs) {
  std::vector<TraceInput> kept;
  std::vector<int64_t> n;
  for (const TraceInput& in : inputs)
    if (scannedByColumns(in)) {
      kept.push_back(in);
      n.push_back(int64_t(in.last) - in.first + 1);
    }
  std::vector<std::vector<Column>> scanned = scanTraces(kept, n);
  for (size_t t = 0; t < kept.size(); ++t) traces_.push_back({kept[t], std::move(scanned[t]), false});
  previous_ = gPrescan;
  gPrescan = this;
}

ColumnPrescan::~ColumnPrescan() {
  if (gPrescan == this) gPrescan = previous_;
  for (Trace& t : traces_) keepSpare(std::move(t.columns));
}

bool ColumnPrescan::take(const TraceInput& in, std::vector<Column>& columns) const {
  for (Trace& t : traces_)
    if (!t.taken && sameCases(t.in, in)) {
      columns = std::move(t.columns);
      t.taken = true;
      return true;
    }
  return false;
}

// Column by column in case order, the first strictly lower (higher) value wins, as case by case.
bool ColumnReuse::extremesOf(const float* samples, int32_t first, int32_t last, Extremes& e) const {
  if (!scanned_ || samples != in_.samples || first != in_.first || last != in_.last) return false;
  e = Extremes{};
  for (const Column& c : columns_) {
    const float lo = in_.samples[c.lo], hi = in_.samples[c.hi];
    if (hi > e.max) e.max = hi;
    if (lo < e.min) e.min = lo;
    e.finite += c.finite;
  }
  return true;
}

}  // namespace qv::plot
