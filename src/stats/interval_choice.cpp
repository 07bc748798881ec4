/*
 * Works out which quick duration buttons a scan dialog shows and the text each one puts into the
 * duration field. A fixed table maps button ids 41 to 53, in four classes of sample interval, to a
 * label and a duration in seconds. A preset is offered only when the recording lasts longer than
 * that duration and the interval is within the preset's limit. Ids 59 to 65 instead halve, double,
 * divide, multiply or add to the number already typed in the field.
 */
#include "core/typed_number.h"
#include "stats/interval_choice.h"

#include <cmath>
#include <cstdio>

#include "runtime/numtext.h"

namespace qv {

namespace {

// A missing label marks an empty cell; presetFor turns it into nullptr. The default maxInterval of
// infinity sets no limit on the interval.
struct Preset {
  const char* label = nullptr;  // none: no button for this class
  double seconds = 0;
  double maxInterval = INFINITY;
};

// Rows: ids 41..53; columns: interval below 0.5 s, below 2 s, below 10 s, from 10 s.
const Preset kPresets[13][4] = {
    {{"1", 1, 0.3}, {"2", 2, 0.75}, {"5", 5, 2}, {"30", 30, 15}},
    {{"2", 2}, {"5", 5}, {"10", 10, 3}, {"60", 60, 20}},
    {{"5", 5}, {"10", 10}, {"30", 30}, {"120", 120, 30}},
    {{"10", 10}, {"30", 30}, {"60", 60}, {"5 min", 300, 60}},
    {{"20", 20}, {"60", 60}, {"2 min", 120}, {"10 min", 600, 120}},
    {{"30", 30}, {"2 min", 120}, {"5 min", 300}, {"20 min", 1200, 300}},
    {{"60", 60}, {"5 min", 300}, {"10 min", 600}, {"30 min", 1800}},
    {{"2 min", 120}, {"10 min", 600}, {"20 min", 1200}, {"1 hour", 3600}},
    {{"5 min", 300}, {"20 min", 1200}, {"30 min", 1800}, {"2 hour", 7200}},
    {{"10 min", 600}, {"30 min", 1800}, {"1 hour", 3600}, {"6 hours", 21600}},
    {{"20 min", 1200}, {"1 hour", 3600}, {"2 hours", 7200}, {"12 hours", 43200}},
    {{"30 min", 1800}, {"2 hours", 7200}, {"6 hours", 21600}, {}},
    {{"1 hour", 3600}, {}, {}, {}},
};

// Picks the table column. For example, an interval of 1 s is class 1 and an interval of exactly 10
// s is class 3.
int classOf(double interval) {
  return interval < 0.5 ? 0 : interval < 2 ? 1 : interval < 10 ? 2 : 3;
}

const Preset* presetFor(int id, double interval) {
  if (id < 41 || id > 53) return nullptr;
  const Preset& p = kPresets[id - 41][classOf(interval)];
  return p.label ? &p : nullptr;
}

}  // namespace

// Example: an interval of 1 s with 100 cases gives 100 s available, so class 1 applies. Id 41
// ("2") is left out because 1 > 0.75. Ids 42 to 45 ("5" to "60") are kept. From id 46 on, 120 s or
// more is longer than the recording.
std::vector<IntervalButton> intervalPresets(double interval, int32_t cases) {
  const double available = double(cases) * interval;
  std::vector<IntervalButton> shown;
  for (int id = 41; id <= 53; ++id)
    if (const Preset* p = presetFor(id, interval))
      if (available > p->seconds && interval <= p->maxInterval) shown.push_back({id, p->label});
  return shown;
}

std::vector<IntervalButton> intervalAdjusters(double interval) {
  // The four scaling adjusters always appear. "+ .1" appears only for intervals under 0.25 s, and
  // the two larger steps always follow it.
  std::vector<IntervalButton> shown{{59, "÷2"}, {60, "*2"}, {61, "÷10"}, {62, " * 10"}};
  if (interval < 0.25) shown.push_back({63, " + .1"});
  shown.push_back({64, " + 1"});
  shown.push_back({65, " + 10"});
  return shown;
}

// Seven significant digits match float precision, so a value narrowed to float prints as its short
// decimal, for example 0.3 rather than 0.300000012.
static std::string numberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", v);
  return text;
}

// A preset wins whenever one applies to the id. Otherwise the id must be an adjuster and the field
// must hold a number. Example: typed 3 with id 61 gives 3 / 10 = 0.3.
std::optional<std::string> intervalChoiceText(int id, double interval, const std::string& field) {
  if (const Preset* p = presetFor(id, interval)) return numberText(p->seconds);
  if (id < 59 || id > 65) return std::nullopt;
  const std::optional<double> typed = typedNumber(field);
  if (!typed) return std::nullopt;
  const double v = *typed;
  const double changed[] = {v * 0.5, v * 2, v / 10, v * 10, v + 0.1, v + 1, v + 10};
  // Narrowing to float can turn a huge result into infinity, and the isfinite check below then
  // refuses it.
  const float result = float(changed[id - 59]);
  if (!std::isfinite(result)) return std::nullopt;
  return numberText(double(result));
}

}  // namespace qv
