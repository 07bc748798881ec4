/*
 * Reshapes channel data and tables without touching shared state: callers pass spans and tables
 * and apply what comes back. A channel span is indexed from 1, with entry 0 unused and the last
 * index equal to the case count. A block is the inclusive case range b..e. Marker tables are
 * rebuilt after a cut, a crop or a removal. Clock text converts to seconds and back, and a start
 * time can be moved. Channel maps give each old channel number its new one, or 0, after a deletion
 * or a rearrangement.
 */
#include "editing/file_reshape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qv::reshape {

namespace {

// With size 101, meaning 100 cases, the block 5..100 is valid, while 5..101 and 0..4 are not.
bool validBlock(size_t size, int32_t b, int32_t e) { return b >= 1 && b <= e && size_t(e) < size; }

}  // namespace

// With 10 cases, cutting 3..5 moves cases 6..10 down to 3..7. The kept count is then 7, and
// entries 8..10 are set to 0.
void cutFromChannel(std::span<float> samples, int32_t b, int32_t e) {
  if (!validBlock(samples.size(), b, e)) return;
  const int32_t n = int32_t(samples.size() - 1);
  const int32_t kept = cutCases(samples, b, e);
  std::fill(samples.begin() + kept + 1, samples.begin() + n + 1, 0.0f);
}

int32_t cutCases(std::span<float> samples, int32_t b, int32_t e) {
  const int32_t n = samples.empty() ? 0 : int32_t(samples.size() - 1);
  // An invalid block leaves the data alone and reports the count unchanged.
  if (!validBlock(samples.size(), b, e)) return n;
  const size_t later = size_t(n - e);
  // The later cases overlap their destination, so memmove is used rather than memcpy.
  if (later > 0) std::memmove(&samples[size_t(b)], &samples[size_t(e) + 1], later * sizeof(float));
  return n - (e - b + 1);
}

void cropCases(std::span<float> samples, int32_t b, int32_t e) {
  // A block starting at 1 is already in place. Otherwise block 4..6 moves to 1..3. Entries past
  // the block's new end are left as they were, and the caller sets the new count.
  if (!validBlock(samples.size(), b, e) || b == 1) return;
  std::memmove(&samples[1], &samples[size_t(b)], size_t(e - b + 1) * sizeof(float));
}

bool anyMarkerIn(std::span<const Marker> table, int32_t b, int32_t e) {
  return std::any_of(table.begin(), table.end(), [&](const Marker& m) { return m.kase >= b && m.kase <= e; });
}

std::vector<Marker> markersAfterCut(std::span<const Marker> table, int32_t b, int32_t e, bool insertOne,
                                    int32_t casesAfter) {
  std::vector<Marker> out;
  out.reserve(table.size() + 1);
  std::optional<int32_t> lastDeletedCode;
  const int32_t removed = e - b + 1;
  // Cutting 3..5 removes 3 cases, so a marker at case 8 moves to 5. A marker at 4 is dropped, and
  // its code becomes the one that may be reinserted at case 3.
  for (const Marker& m : table) {
    if (m.kase >= b && m.kase <= e) {
      lastDeletedCode = m.code;
      continue;
    }
    out.push_back(m.kase > e ? Marker{m.kase - removed, m.code} : m);
  }
  // When the block ran to the end of the data, b lies past the new case count and no marker is put
  // back.
  if (insertOne && lastDeletedCode && b <= casesAfter) {
    // It goes where the block was: after every marker before the block, before the later ones.
    const auto at = std::find_if(out.begin(), out.end(), [&](const Marker& m) { return m.kase >= b; });
    out.insert(at, Marker{b, *lastDeletedCode});
  }
  return out;
}

std::vector<Marker> markersAfterCrop(std::span<const Marker> table, int32_t b, int32_t e) {
  std::vector<Marker> out;
  // Case b becomes case 1. With b = 4, a marker at 6 goes to 3. The table order is kept.
  for (const Marker& m : table)
    if (m.kase >= b && m.kase <= e) out.push_back({m.kase - (b - 1), m.code});
  return out;
}

std::vector<Marker> markersOutside(std::span<const Marker> table, int32_t b, int32_t e) {
  std::vector<Marker> out;
  for (const Marker& m : table)
    if (m.kase < b || m.kase > e) out.push_back(m);
  // The stable sort keeps markers that share a case in their table order.
  std::stable_sort(out.begin(), out.end(), [](const Marker& x, const Marker& y) { return x.kase < y.kase; });
  return out;
}

std::optional<double> secondsOfDay(std::string_view hms) {
  double parts[3] = {};
  int count = 0;
  size_t start = 0;
  // The text must be exactly three colon-separated fields of one or two digits, with spaces
  // allowed around each. For example, " 9: 5:30" gives 9*3600 + 5*60 + 30 = 32730. A fourth field
  // is rejected before it is parsed.
  for (;;) {
    const size_t colon = hms.find(':', start);
    std::string_view part = hms.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    // A sign is no part of a time of day: "-1: 0: 0" is no time at all.
    if (count == 3 || part.empty() || part.size() > 2 || part.front() == '-') return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // from_chars takes no '+' sign and no trailing characters, so "1a" fails.
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    parts[count++] = v;
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (count != 3 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::string clockText(int32_t seconds) {
  // Fields are padded with a space rather than a zero, which is the form secondsOfDay reads back:
  // 3725 gives " 1: 2: 5".
  const auto two = [](int32_t v) { return (v < 10 ? " " : "") + std::to_string(v); };
  return two(seconds / 3600) + ":" + two(seconds % 3600 / 60) + ":" + two(seconds % 60);
}

std::optional<StartTime> startMoved(std::string_view hms, double seconds) {
  const std::optional<double> t0 = secondsOfDay(hms);
  if (!t0 || !std::isfinite(seconds)) return std::nullopt;
  // The sum is floored and then wrapped into 0..86399. "23:59:30" plus 45 gives 86415, which wraps
  // to 15. "0:0:10" minus 20 gives -10, which becomes 86390, or "23:59:50".
  double t = std::fmod(std::floor(*t0 + seconds), 86400.0);
  if (t < 0) t += 86400.0;
  const auto s = int32_t(t);
  // The second value is the minute of the day plus the fraction of a minute: 15 seconds after
  // midnight gives 0.25.
  return StartTime{clockText(s), float(s / 3600 * 60 + s % 3600 / 60) + float(s % 60) / 60.0f};
}

ChannelMap mapAfterDeletion(int16_t n, std::span<const bool> deleted) {
  ChannelMap map{};
  int16_t next = 0;
  for (int16_t c = 1; c <= n && c <= kMaxChannels; ++c)
    if (size_t(c) >= deleted.size() || !deleted[size_t(c)]) map[size_t(c)] = ++next;
  return map;
}

ChannelMap mapAfterRearrange(int16_t n, std::span<const int16_t> order) {
  ChannelMap map{};
  // order[k] is the old channel placed at position k + 1, so {3,1,2} maps 3→1, 1→2 and 2→3.
  // Entries outside 1..n are ignored, and an old channel listed twice keeps its later position.
  for (size_t k = 0; k < order.size() && k < size_t(kMaxChannels); ++k)
    if (order[k] >= 1 && order[k] <= n) map[size_t(order[k])] = int16_t(k + 1);
  return map;
}

int16_t follow(const ChannelMap& map, int32_t channel, int16_t fallback) {
  // Channel 0 stays 0. A channel out of range, or one the map leaves at 0, takes the fallback.
  if (channel == 0) return 0;
  if (channel < 1 || channel > kMaxChannels || map[size_t(channel)] == 0) return fallback;
  return map[size_t(channel)];
}

}  // namespace qv::reshape
